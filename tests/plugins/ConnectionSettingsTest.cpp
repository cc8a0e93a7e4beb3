/*
 * Checks how the connection settings of a drive are edited, checked, stored and read back, and how
 * the option page supplies the defaults for drives without settings of their own. Tests queue an
 * edit of the modal dialog with fillLater or editSettings, open it with the drive's settings
 * command, then read the property group directly or through ConnectionSettings::FromGroup. An
 * input that cannot be used must leave the dialog open and the stored values alone. Several tests
 * also pin the older storage forms, an integer for the host and a number for the serial port, next
 * to the text stored beside them.
 */
#include "ShellDoubles.h"

#include "link/ConnectionSettings.h"
#include "model/PluginOptionKeys.h"

#include "host/Contract.h"
#include "host/DriveCommands.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IUIProvider.h"
#include "link/PtyPair.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "support/ModalDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
const QString kGroup = QString::fromUtf16(kConnectionSettingsGroup);

class ConnectionSettingsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The options are one object for the whole process, so a default stored by an earlier test
        // would otherwise appear in this one. They are cleared before the shell is set up, so that
        // nothing there reads old defaults.
        CAppOptions::GetInstance().Clear();
        ShellTest::SetUp();
    }
    void TearDown() override
    {
        CAppOptions::GetInstance().Clear();
        ShellTest::TearDown();
    }
};

// Fills the modal dialog that the command opens and presses OK.
void fillLater(const QString &host, int port, bool *stayedOpen)
{
    // Captured by value, because the callback runs after fillLater has returned and its parameters
    // are gone. Only the flag behind stayedOpen has to live on in the caller until the command has
    // returned.
    onModal<QDialog>([=](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("host"))->setText(host);
        dialog->findChild<QSpinBox *>(QStringLiteral("port"))->setValue(port);
        // accept() leaves the dialog visible when it refuses the input. The flag has to be read
        // before reject(), which closes the dialog so that the blocked command can return.
        dialog->accept();
        *stayedOpen = dialog->isVisible();
        if (*stayedOpen)
            dialog->reject();
    });
}

QComboBox *comboOf(const QWidget *form, const char *name)
{
    return form->findChild<QComboBox *>(QString::fromLatin1(name));
}

// Opens the drive's dialog, lets edit change its fields and presses OK; the
// dialog's message when OK left it open.
QString editSettings(IItem *drive, const std::function<void(QDialog *)> &edit)
{
    // Stays empty when OK closes the dialog, so an empty result means that the settings were
    // taken. Capturing by reference works here because OnCommand runs the dialog to its end before
    // this function returns.
    QString refusal;
    onModal<QDialog>([&](QDialog *dialog) {
        edit(dialog);
        dialog->accept();
        if (dialog->isVisible()) {
            refusal = dialog->findChild<QLabel *>(QStringLiteral("message"))->text();
            dialog->reject();
        }
    });
    drive->OnCommand(DriveCommands::kSettings);
    return refusal;
}

void chooseRtu(QDialog *dialog)
{
    // Entry 1 is RTU and entry 0 is TCP. The serial fields are checked only with RTU chosen, so
    // tests on them call this first.
    comboOf(dialog, "transport")->setCurrentIndex(1);
}
} // namespace

TEST_F(ConnectionSettingsTest, TheDialogStoresTheDrivesSettingsAndRefusesABadAddress)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *settings = drive->GetDriveData()->GetPropertyGroup(kGroup);
    bool stayedOpen = false;
    fillLater(QStringLiteral("10.1.2.3"), 1502, &stayedOpen);
    ASSERT_TRUE(drive->OnCommand(DriveCommands::kSettings));
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(settings->GetInt(QStringLiteral("Port"), 0), 1502);
    EXPECT_EQ(quint32(settings->GetInt(QStringLiteral("Host"), 0)), 0x0A010203u);
    EXPECT_EQ(notify.count, 1);

    // The port 2000 typed along with the bad address is valid on its own, yet 1502 must stay: a
    // refusal stores none of the fields.
    fillLater(QStringLiteral("not an address"), 2000, &stayedOpen);
    drive->OnCommand(DriveCommands::kSettings);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(settings->GetInt(QStringLiteral("Port"), 0), 1502);
}

TEST_F(ConnectionSettingsTest, TheLinkPageStoresTheDefaultsOnlyWhenApplied)
{
    QList<OptionPageFactory> pages;
    factory->GetUIProvider()->AppendOptionPages(pages);
    ASSERT_EQ(pages.size(), 3);
    CAppOptions &options = CAppOptions::GetInstance();
    // The sheet applies a shown page at OK and drops it at Cancel.
    const auto edit = [&](int port, int interval, bool accept, int tcpAtOnce = 8) {
        // The sheet is the parent of the page and dies at the end of the lambda. Leaving without
        // OnApply is therefore what Cancel amounts to.
        QDialog sheet;
        IOptionPage *page = pages[1](&sheet);
        QWidget *widget = page->GetWidget();
        EXPECT_EQ(widget->windowTitle(), QStringLiteral("Drive link"));
        widget->findChild<QSpinBox *>(QStringLiteral("port"))->setValue(port);
        widget->findChild<QSpinBox *>(QStringLiteral("interval"))->setValue(interval);
        widget->findChild<QSpinBox *>(QStringLiteral("tcpAtOnce"))->setValue(tcpAtOnce);
        if (accept) {
            EXPECT_TRUE(page->OnApply());
        }
    };
    edit(1502, 100, false, 20);
    // The fallback 0 shows that the option is absent; neither 1502 nor 20 was stored by the
    // cancelled page.
    EXPECT_EQ(options.GetOpt(PluginOpt::kLinkPort.name, 0), 0u);
    EXPECT_EQ(options.GetOpt(PluginOpt::kLineParallel.name, 0), 0u);
    edit(1502, 100, true, 20);
    EXPECT_EQ(options.GetOpt(PluginOpt::kLinkPort.name, 0), 1502u);
    EXPECT_EQ(options.GetOpt(PluginOpt::kMonitorIntervalMs.name, 0), 100u);
    EXPECT_EQ(options.GetOpt(PluginOpt::kLineParallel.name, 0), 20u);
    {
        // A fresh page has no edits of its own, so the 20 it shows can come only from the stored
        // option.
        QDialog sheet;
        IOptionPage *page = pages[1](&sheet);
        EXPECT_EQ(page->GetWidget()->findChild<QSpinBox *>(QStringLiteral("tcpAtOnce"))->value(), 20)
            << "the page shows what is stored";
    }
    // A drive without settings of its own takes them up.
    IItem *drive = addDrive(QStringLiteral("Pump"));
    // Also tells that the callback ran: it starts as true and only the callback sets it to false,
    // so a dialog that did not open fails the last check.
    bool stayedOpen = true;
    onModal<QDialog>([&stayedOpen](QDialog *dialog) {
        EXPECT_EQ(dialog->findChild<QSpinBox *>(QStringLiteral("port"))->value(), 1502);
        dialog->reject();
        stayedOpen = false;
    });
    drive->OnCommand(DriveCommands::kSettings);
    EXPECT_FALSE(stayedOpen);
}

// An address the link cannot use is refused with the reason, and the stored
// defaults stay.
TEST_F(ConnectionSettingsTest, TheLinkPageRefusesAnUnusableAddress)
{
    QList<OptionPageFactory> pages;
    factory->GetUIProvider()->AppendOptionPages(pages);
    ASSERT_EQ(pages.size(), 3);
    QDialog sheet;
    IOptionPage *page = pages[1](&sheet);
    auto *host = page->GetWidget()->findChild<QLineEdit *>(QStringLiteral("host"));
    ASSERT_NE(host, nullptr);
    // Stores a usable address first, so that the three refusals below have something to leave
    // unchanged.
    host->setText(QStringLiteral("10.1.2.3"));
    ASSERT_TRUE(page->OnApply());
    for (const char *typed : {"", "not an address", "300.1.1.1"}) {
        SCOPED_TRACE(typed);
        host->setText(QString::fromLatin1(typed));
        // Cleared in each pass, so that the count of 1 covers only the message for the current
        // input.
        prompts.clear();
        EXPECT_FALSE(page->OnApply());
        ASSERT_EQ(prompts.messageTexts().size(), 1);
        EXPECT_TRUE(
            prompts.messageTexts().first().contains(QStringLiteral("is not a host name or an IPv4 or IPv6 address")))
            << qPrintable(prompts.messageTexts().first());
        EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(PluginOpt::kLinkHost.name, {}), QStringLiteral("10.1.2.3"));
    }
}

TEST_F(ConnectionSettingsTest, TheDialogStoresThePauseBetweenRequestsWithinItsBounds)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    // A group without the key gives 0, no pause, so projects saved earlier keep their timing.
    EXPECT_EQ(ConnectionSettings::FromGroup(group, {}).pauseMs, 0); // as before the setting existed
    onModal<QDialog>([](QDialog *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("pause"))->setValue(250);
        dialog->accept();
    });
    ASSERT_TRUE(drive->OnCommand(DriveCommands::kSettings));
    EXPECT_EQ(group->GetInt(QStringLiteral("Pause"), -1), 250);
    ConnectionSettings settings = ConnectionSettings::FromGroup(group, {});
    EXPECT_EQ(settings.pauseMs, 250);
    EXPECT_TRUE(settings.IsUsable());
    // One above the upper bound. The dialog cannot produce such a number, but a stored group can
    // hold one, so IsUsable has to check it as well.
    settings.pauseMs = ConnectionSettings::kMaxPauseMs + 1;
    EXPECT_FALSE(settings.IsUsable());
}

TEST_F(ConnectionSettingsTest, TheDialogStoresSevenOrEightDataBitsAndEightStaysTheDefault)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    EXPECT_EQ(ConnectionSettings::FromGroup(group, {}).dataBits, 8); // what a project of before meant
    onModal<QDialog>([](QDialog *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("transport"))->setCurrentIndex(1);
        auto *bits = dialog->findChild<QSpinBox *>(QStringLiteral("dataBits"));
        // The spin box clamps to its range, so 6 becomes 7, the smallest number of data bits
        // offered.
        bits->setValue(6);
        EXPECT_EQ(bits->value(), 7);
        dialog->accept();
    });
    ASSERT_TRUE(drive->OnCommand(DriveCommands::kSettings));
    EXPECT_EQ(group->GetInt(QStringLiteral("DataBits"), -1), 7);
    ConnectionSettings settings = ConnectionSettings::FromGroup(group, {});
    EXPECT_TRUE(settings.IsUsable());
    // Set past the dialog's limits, to show that IsUsable checks the range by itself.
    settings.dataBits = 9;
    EXPECT_FALSE(settings.IsUsable());
}

TEST(ConnectionSettingsHostTest, AcceptsNamesAndAddressesAndRefusesMalformedHosts)
{
    // Host names with dots and hyphens pass, as do IPv4 and IPv6 addresses, with or without the
    // shortened zeros.
    for (const char *host : {"localhost", "drive-1.plant.example", "10.1.2.3", "::1", "fe80::1", "2001:db8::7"})
        EXPECT_TRUE(ConnectionSettings::IsHostUsable(QString::fromLatin1(host))) << host;
    for (const char *host : {"", "300.1.1.1", "-drive", "drive-", "a b", "drive..plant", "::1::2", "drive_1"})
        EXPECT_FALSE(ConnectionSettings::IsHostUsable(QString::fromLatin1(host))) << host;
}

TEST_F(ConnectionSettingsTest, AStoredIpv4IntegerKeepsItsMeaningAndTextHostsRoundTrip)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup &group = *drive->GetDriveData()->GetPropertyGroup(kGroup);
    // As older versions stored it: the integer alone.
    group.SetInt(QStringLiteral("Host"), int(0x0A010203u));
    EXPECT_EQ(ConnectionSettings::FromGroup(&group, {}).host, QStringLiteral("10.1.2.3"));

    // 60 letters and 14 more characters make 74 in all, while the first label stays within the 63
    // that DNS allows.
    const QString longName = QStringLiteral("a").repeated(60) + QStringLiteral(".drive-7.plant");
    for (const QString &host : {QStringLiteral("drive-7.plant"), QStringLiteral("::1"), longName,
                                QStringLiteral("10.9.8.7"), QStringLiteral("localhost")}) {
        ConnectionSettings settings;
        settings.host = host;
        // Stores into the same group each time, so each host has to replace what the previous one
        // left, also when a plain IPv4 address follows a text host.
        settings.Store(group);
        EXPECT_EQ(ConnectionSettings::FromGroup(&group, {}).host, host);
    }
    // The integer older versions read stays the last IPv4 address stored.
    EXPECT_EQ(quint32(group.GetInt(QStringLiteral("Host"), 0)), 0x0A090807u);
}

TEST_F(ConnectionSettingsTest, TheDialogStoresAHostNameAndAnIpv6Address)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    for (const QString &host : {QStringLiteral("drive-7.plant"), QStringLiteral("::1")}) {
        // Starts as true, so the check below fails if the callback never ran.
        bool stayedOpen = true;
        fillLater(host, 502, &stayedOpen);
        ASSERT_TRUE(drive->OnCommand(DriveCommands::kSettings));
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(ConnectionSettings::FromGroup(group, {}).host, host);
    }
}

// Rates the list lacks, as older versions or other tools may have stored them.
TEST_F(ConnectionSettingsTest, AnyStoredBaudRateShowsAsItselfAndSurvivesOk)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    // 1200 and 230400 are in the list offered by the dialog, the other three are not. Pressing OK
    // without an edit must not move a rate to the nearest listed one.
    for (const int stored : {14400, 250000, 1200, 230400, 3000000}) {
        SCOPED_TRACE(stored);
        group->SetInt(QStringLiteral("BaudRate"), stored);
        QString shown;
        EXPECT_EQ(editSettings(drive, [&](QDialog *dialog) { shown = comboOf(dialog, "baudRate")->currentText(); }),
                  QString());
        EXPECT_EQ(shown, QString::number(stored));
        EXPECT_EQ(group->GetInt(QStringLiteral("BaudRate"), -1), stored);
    }
}

TEST_F(ConnectionSettingsTest, TheBaudRateIsChosenFromTheListOrTypedAndNonsenseIsRefused)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    QStringList offered;
    editSettings(drive, [&](QDialog *dialog) {
        QComboBox *baud = comboOf(dialog, "baudRate");
        // Collected before a rate is chosen, so the list is seen as the dialog built it.
        for (int i = 0; i < baud->count(); ++i)
            offered.append(baud->itemText(i));
        chooseRtu(dialog);
        baud->setCurrentIndex(baud->findText(QStringLiteral("230400")));
    });
    EXPECT_EQ(offered.join(u' '), QStringLiteral("1200 2400 4800 9600 19200 38400 57600 115200 230400"));
    EXPECT_EQ(group->GetInt(QStringLiteral("BaudRate"), -1), 230400);

    EXPECT_EQ(editSettings(drive,
                           [](QDialog *dialog) {
                               // Blanks around a typed rate are dropped: " 250000 " is stored as
                               // 250000.
                               comboOf(dialog, "baudRate")->setEditText(QStringLiteral(" 250000 "));
                           }),
              QString());
    EXPECT_EQ(group->GetInt(QStringLiteral("BaudRate"), -1), 250000);

    // setEditText puts the text in without asking the validator, so these inputs reach the check
    // behind OK. Each has to be refused there and leave the 250000 stored before.
    for (const char *typed : {"", "fast", "-9600", "0"}) {
        SCOPED_TRACE(typed);
        const QString refusal = editSettings(drive, [typed](QDialog *dialog) {
            comboOf(dialog, "baudRate")->setEditText(QString::fromLatin1(typed));
        });
        EXPECT_TRUE(refusal.contains(QStringLiteral("is not a baud rate"))) << qPrintable(refusal);
        EXPECT_EQ(group->GetInt(QStringLiteral("BaudRate"), -1), 250000);
    }
    // Typed keys go through the validator: letters never reach the field.
    editSettings(drive, [](QDialog *dialog) {
        QLineEdit *edit = comboOf(dialog, "baudRate")->lineEdit();
        edit->clear();
        // Key by key the validator does apply: the x is dropped and 96x00 arrives as 9600.
        QTest::keyClicks(edit, QStringLiteral("96x00"));
        EXPECT_EQ(edit->text(), QStringLiteral("9600"));
    });
    EXPECT_EQ(group->GetInt(QStringLiteral("BaudRate"), -1), 9600);
}

// The rate and the device the options hold stay as they are when the page is
// applied without touching them.
TEST_F(ConnectionSettingsTest, TheLinkPageKeepsTheDefaultsItCannotList)
{
    CAppOptions &options = CAppOptions::GetInstance();
    // 14400 is missing from the list of rates, and the device need not exist on the machine. A
    // page that fell back to a listed entry would overwrite both options on OnApply.
    options.Set(PluginOpt::kLinkBaudRate, 14400u);
    options.Set(PluginOpt::kLinkSerialDevice, QStringLiteral("/dev/ttyACM3"));
    QList<OptionPageFactory> pages;
    factory->GetUIProvider()->AppendOptionPages(pages);
    ASSERT_EQ(pages.size(), 3);
    QDialog sheet;
    IOptionPage *page = pages[1](&sheet);
    EXPECT_EQ(comboOf(page->GetWidget(), "baudRate")->currentText(), QStringLiteral("14400"));
    EXPECT_EQ(comboOf(page->GetWidget(), "serialPort")->currentText(), QStringLiteral("/dev/ttyACM3"));
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(options.Get(PluginOpt::kLinkBaudRate), 14400u);
    EXPECT_EQ(options.Get(PluginOpt::kLinkSerialDevice), QStringLiteral("/dev/ttyACM3"));
}

TEST(ConnectionSettingsSerialPortTest, AnyDevicePathIsKeptAndTtyUsbKeepsItsNumber)
{
    // Only the plain form /dev/ttyUSB<n> is reduced to its number. /dev/ttyUSB03 is kept as a
    // path, since the number 3 would give back /dev/ttyUSB3, a different name.
    struct Case
    {
        const char *typed;
        int serialPort;     // what older versions read
        const char *device; // the path kept besides
    };
    const Case cases[] = {
        {"/dev/ttyUSB3", 3, ""},
        {"/dev/ttyUSB0", 0, ""},
        {"/dev/ttyS0", 7, "/dev/ttyS0"},
        {"/dev/ttyACM0", 7, "/dev/ttyACM0"},
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", 7,
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        {"/dev/ttyUSB03", 7, "/dev/ttyUSB03"},
        {"/dev/ttyUSB3x", 7, "/dev/ttyUSB3x"},
        {"COM3", 7, "COM3"},
        {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", 7,
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_TRUE(ConnectionSettings::IsSerialPortUsable(typed));
        ConnectionSettings settings;
        settings.transport = ConnectionSettings::Rtu;
        // Both fields start with foreign values. The 7 shows that a path leaves the number alone,
        // and /dev/ttyS9 shows that a plain ttyUSB name clears the old path, which would otherwise
        // win.
        settings.serialPort = 7;
        settings.serialDevice = QStringLiteral("/dev/ttyS9");
        settings.SetSerialPortName(typed);
        EXPECT_EQ(settings.serialPort, c.serialPort);
        EXPECT_EQ(settings.serialDevice, QString::fromLatin1(c.device));
        EXPECT_EQ(settings.SerialPortName(), typed);
        EXPECT_TRUE(settings.IsUsable());
    }
    // 5 and 251 characters make 256, one too many; the last check takes one off and passes at 255.
    const QString tooLong = QStringLiteral("/dev/") + QStringLiteral("x").repeated(251);
    // Refused are an empty name, blanks at either end, control characters including the delete
    // character 0x7f, and a path that is too long.
    for (const QString &typed : {QString(), QStringLiteral(" /dev/ttyS0"), QStringLiteral("/dev/ttyS0\t"),
                                 QStringLiteral("/dev/tty\nS0"), QStringLiteral("/dev/tty\x7fS0"), tooLong}) {
        SCOPED_TRACE(qPrintable(typed));
        EXPECT_FALSE(ConnectionSettings::IsSerialPortUsable(typed));
        ConnectionSettings settings;
        settings.transport = ConnectionSettings::Rtu;
        settings.serialDevice = typed;
        // The same text has two meanings: empty is no port name, but as serialDevice it only says
        // that the number is in use, so those settings stay usable.
        EXPECT_EQ(settings.IsUsable(), typed.isEmpty()) << "an empty path is /dev/ttyUSB<n>";
    }
    EXPECT_TRUE(ConnectionSettings::IsSerialPortUsable(tooLong.chopped(1)));
}

TEST_F(ConnectionSettingsTest, ADrivesOwnDevicePathRoundTripsAndOlderGroupsKeepTheirMeaning)
{
    ConnectionSettings defaults;
    defaults.serialDevice = QStringLiteral("/dev/ttyACM1");
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup &group = *drive->GetDriveData()->GetPropertyGroup(kGroup);
    // The group holds no port of its own yet, so the path from the defaults applies.
    EXPECT_EQ(ConnectionSettings::FromGroup(&group, defaults).SerialPortName(), QStringLiteral("/dev/ttyACM1"));
    // As older versions stored it: the number alone, which a default path does not override.
    group.SetInt(QStringLiteral("SerialPort"), 2);
    EXPECT_EQ(ConnectionSettings::FromGroup(&group, defaults).SerialPortName(), QStringLiteral("/dev/ttyUSB2"));

    // Letters outside Latin-1 have to come back from the group unchanged.
    const QString unicode = QStringLiteral("/dev/serial/by-id/usb-\u00dcbertr\u00e4ger_\uc9c1\ub82c-if00");
    // The order matters: /dev/ttyUSB5 follows stored paths and must clear them, and /dev/ttyACM0
    // comes last to show that a path does not change the number 5.
    for (const QString &port : {QStringLiteral("/dev/ttyS1"), unicode, QStringLiteral("COM12"),
                                QStringLiteral("/dev/ttyUSB5"), QStringLiteral("/dev/ttyACM0")}) {
        SCOPED_TRACE(qPrintable(port));
        // Read back from the group in each round, so the port is changed on settings that still
        // carry the previous one.
        ConnectionSettings settings = ConnectionSettings::FromGroup(&group, defaults);
        settings.SetSerialPortName(port);
        settings.Store(group);
        EXPECT_EQ(ConnectionSettings::FromGroup(&group, defaults).SerialPortName(), port);
    }
    // The number older versions read stays the last /dev/ttyUSB<n> stored.
    EXPECT_EQ(group.GetInt(QStringLiteral("SerialPort"), -1), 5);
}

TEST_F(ConnectionSettingsTest, APortTypedInTheDialogSurvivesSavingAndReopeningTheProject)
{
    // The drive sits in a project below a root, so the whole tree goes through the serializer and
    // the drive is found again by name.
    IItem *root = keep(creator->CreateRoot(QStringLiteral("Root")));
    IItem *line = creator->CreateProject({QStringLiteral("Line"), {}, {}, {}, {}});
    root->AddChild(line);
    IItem *drive = creator->CreateDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6"));
    line->AddChild(drive);
    const QString port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_EQ(editSettings(drive,
                           [&](QDialog *dialog) {
                               chooseRtu(dialog);
                               comboOf(dialog, "serialPort")->setEditText(port);
                           }),
              QString());

    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, root), 1);
    // Set by Load, then handed to keep() like the root created above.
    IItem *loaded = nullptr;
    ASSERT_EQ(CXMLSerializer::Load(bytes, loaded), 1);
    keep(loaded);
    IItem *reopened = VelmoraTest::child(VelmoraTest::child(loaded, QStringLiteral("Line")), QStringLiteral("Pump"));
    ASSERT_NE(reopened, nullptr);
    // Called by hand here, before the settings of the loaded drive are read.
    reopened->AfterSerialize(1);
    const ConnectionSettings settings =
        ConnectionSettings::FromGroup(reopened->GetDriveData()->GetPropertyGroup(kGroup), {});
    EXPECT_EQ(settings.transport, ConnectionSettings::Rtu);
    EXPECT_EQ(settings.SerialPortName(), port);
    QString shown;
    editSettings(reopened, [&](QDialog *dialog) { shown = comboOf(dialog, "serialPort")->currentText(); });
    EXPECT_EQ(shown, port);
}

TEST_F(ConnectionSettingsTest, TheDialogListsThePortsPresentAndTakesATypedPath)
{
    // A pair of pseudo-terminals gives a device path that exists without any hardware.
    PtyPair line;
    ASSERT_TRUE(line.IsReady());
    IItem *drive = addDrive(QStringLiteral("Pump"));
    QStringList listed;
    QStringList shown;
    editSettings(drive, [&](QDialog *dialog) {
        QComboBox *ports = comboOf(dialog, "serialPort");
        for (int i = 0; i < ports->count(); ++i) {
            // In an editable combo box itemText reads the edit role, which is the bare path. The
            // display role, read on the next line, may add the description of the port, so the two
            // are collected apart.
            listed.append(ports->itemText(i));
            shown.append(ports->itemData(i, Qt::DisplayRole).toString());
        }
        chooseRtu(dialog);
        // Choosing from the list puts the path alone in the field.
        if (ports->count() > 0) {
            ports->setCurrentIndex(ports->count() - 1);
            EXPECT_EQ(ports->currentText(), listed.last());
        }
        // Typed over the entry just chosen, so the path stored at the end must be the typed one,
        // whether or not the list has it.
        ports->setEditText(line.First());
    });
    // Enumerated again to compare with the dialog's list, entry by entry and in the same order.
    const QList<QSerialPortInfo> present = QSerialPortInfo::availablePorts();
    ASSERT_EQ(listed.size(), present.size());
    for (qsizetype i = 0; i < present.size(); ++i) {
        EXPECT_EQ(listed[i], present[i].systemLocation());
        EXPECT_TRUE(shown[i].startsWith(present[i].systemLocation()));
        EXPECT_TRUE(shown[i].endsWith(present[i].description()));
    }
    // A pseudo-terminal is listed where the system enumerates it.
    const bool ptyPresent = std::any_of(present.begin(), present.end(), [&](const QSerialPortInfo &port) {
        return port.systemLocation() == line.First();
    });
    EXPECT_EQ(listed.contains(line.First()), ptyPresent);
    EXPECT_EQ(ConnectionSettings::FromGroup(drive->GetDriveData()->GetPropertyGroup(kGroup), {}).SerialPortName(),
              line.First());
}

TEST_F(ConnectionSettingsTest, AnUnusableSerialPortKeepsTheDialogOpen)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    // A usable path is stored first, so the refusals below have something to preserve. This also
    // leaves the drive on RTU, which the loop relies on.
    ASSERT_EQ(editSettings(drive,
                           [](QDialog *dialog) {
                               chooseRtu(dialog);
                               comboOf(dialog, "serialPort")->setEditText(QStringLiteral("/dev/ttyS4"));
                           }),
              QString());
    // The second input holds the control character 0x01; the escape ends there, since S is no
    // hexadecimal digit.
    for (const QString &typed : {QString(), QStringLiteral("/dev/tty\x01S0")}) {
        const QString refusal = editSettings(drive, [&](QDialog *dialog) {
            comboOf(dialog, "serialPort")->setEditText(typed);
        });
        EXPECT_TRUE(refusal.contains(QStringLiteral("is not a serial port"))) << qPrintable(refusal);
    }
    EXPECT_EQ(ConnectionSettings::FromGroup(group, {}).SerialPortName(), QStringLiteral("/dev/ttyS4"));
    // On TCP the serial fields are not in use, so they do not stand in the way.
    EXPECT_EQ(editSettings(drive,
                           [](QDialog *dialog) {
                               comboOf(dialog, "transport")->setCurrentIndex(0);
                               comboOf(dialog, "serialPort")->setEditText(QString());
                           }),
              QString());
    // The empty field is accepted on TCP but does not wipe the stored port, so going back to RTU
    // finds /dev/ttyS4 again.
    EXPECT_EQ(ConnectionSettings::FromGroup(group, {}).SerialPortName(), QStringLiteral("/dev/ttyS4"));
}

// TCP takes units up to 255, and the link any time-out from 1 ms.
TEST_F(ConnectionSettingsTest, AStoredUnitOrTimeOutTheLinkTakesShowsAsItselfAndSurvivesOk)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IPropertyGroup *group = drive->GetDriveData()->GetPropertyGroup(kGroup);
    // A spin box silently clamps a number outside its range. With a narrower range than the link
    // takes, opening the dialog and pressing OK would change 255 or 20 without any edit by the
    // user.
    group->SetInt(QStringLiteral("UnitId"), 255);
    group->SetInt(QStringLiteral("TimeOut"), 20);
    int unit = -1;
    int timeout = -1;
    EXPECT_EQ(editSettings(drive,
                           [&](QDialog *dialog) {
                               unit = dialog->findChild<QSpinBox *>(QStringLiteral("unit"))->value();
                               timeout = dialog->findChild<QSpinBox *>(QStringLiteral("timeout"))->value();
                           }),
              QString());
    EXPECT_EQ(unit, 255);
    EXPECT_EQ(timeout, 20);
    EXPECT_EQ(group->GetInt(QStringLiteral("UnitId"), -1), 255);
    EXPECT_EQ(group->GetInt(QStringLiteral("TimeOut"), -1), 20);
    // The settings are on TCP, where the unit 255 is allowed.
    EXPECT_TRUE(ConnectionSettings::FromGroup(group, {}).IsUsable());
}
