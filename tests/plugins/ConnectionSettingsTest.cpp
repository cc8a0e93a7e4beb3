#include "ShellDoubles.h"

#include "link/ConnectionSettings.h"
#include "model/PluginOptionKeys.h"

#include "host/Contract.h"
#include "host/DriveCommands.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IUIProvider.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "support/ModalDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kGroup = QString::fromUtf16(kConnectionSettingsGroup);

class ConnectionSettingsTest : public ShellTest
{
protected:
    void SetUp() override
    {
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
    onModal<QDialog>([=](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("host"))->setText(host);
        dialog->findChild<QSpinBox *>(QStringLiteral("port"))->setValue(port);
        dialog->accept();
        *stayedOpen = dialog->isVisible();
        if (*stayedOpen)
            dialog->reject();
    });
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
    EXPECT_EQ(options.GetOpt(PluginOpt::kLinkPort.name, 0), 0u);
    EXPECT_EQ(options.GetOpt(PluginOpt::kLineTcpDrivesAtOnce.name, 0), 0u);
    edit(1502, 100, true, 20);
    EXPECT_EQ(options.GetOpt(PluginOpt::kLinkPort.name, 0), 1502u);
    EXPECT_EQ(options.GetOpt(PluginOpt::kMonitorIntervalMs.name, 0), 100u);
    EXPECT_EQ(options.GetOpt(PluginOpt::kLineTcpDrivesAtOnce.name, 0), 20u);
    {
        QDialog sheet;
        IOptionPage *page = pages[1](&sheet);
        EXPECT_EQ(page->GetWidget()->findChild<QSpinBox *>(QStringLiteral("tcpAtOnce"))->value(), 20)
            << "the page shows what is stored";
    }
    // A drive without settings of its own takes them up.
    IItem *drive = addDrive(QStringLiteral("Pump"));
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
    host->setText(QStringLiteral("10.1.2.3"));
    ASSERT_TRUE(page->OnApply());
    for (const char *typed : {"", "not an address", "300.1.1.1"}) {
        SCOPED_TRACE(typed);
        host->setText(QString::fromLatin1(typed));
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
        bits->setValue(6);
        EXPECT_EQ(bits->value(), 7);
        dialog->accept();
    });
    ASSERT_TRUE(drive->OnCommand(DriveCommands::kSettings));
    EXPECT_EQ(group->GetInt(QStringLiteral("DataBits"), -1), 7);
    ConnectionSettings settings = ConnectionSettings::FromGroup(group, {});
    EXPECT_TRUE(settings.IsUsable());
    settings.dataBits = 9;
    EXPECT_FALSE(settings.IsUsable());
}

TEST(ConnectionSettingsHostTest, AcceptsNamesAndAddressesAndRefusesMalformedHosts)
{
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

    const QString longName = QStringLiteral("a").repeated(60) + QStringLiteral(".drive-7.plant");
    for (const QString &host : {QStringLiteral("drive-7.plant"), QStringLiteral("::1"), longName,
                                QStringLiteral("10.9.8.7"), QStringLiteral("localhost")}) {
        ConnectionSettings settings;
        settings.host = host;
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
        bool stayedOpen = true;
        fillLater(host, 502, &stayedOpen);
        ASSERT_TRUE(drive->OnCommand(DriveCommands::kSettings));
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(ConnectionSettings::FromGroup(group, {}).host, host);
    }
}
