/*
 * Works the plug-in's user interface as the host does and checks what the user would see: the
 * monitor and traffic panes, the item images and two of the three option pages. The pane tests
 * make a main window through the shell fixture, then change the current drive or broadcast events
 * and read the labels back. The page tests build a page below a dialog of their own, fill its
 * fields by object name, press its buttons and look at the stored options, the model files and the
 * recorded messages. File choices and answers are queued before the click that needs them.
 */
#include "ShellDoubles.h"

#include "model/DriveModel.h"
#include "model/ModelFileReader.h"
#include "model/ParameterList.h"
#include "model/PluginOptionKeys.h"

#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IModelCatalog.h"
#include "host/IObserverEvent.h"
#include "host/IUIProvider.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace {
const QString kPaneName = QStringLiteral("Drive Monitor");

class UIProviderTest : public ShellTest
{
protected:
    // A missing pane or label gives "(no label)", which differs from the "(none)" of a pane
    // without a drive, so a renamed label cannot pass for an empty one.
    QString shown(const QString &field) const
    {
        const QDockWidget *pane = services->FindPane(kPaneName);
        const QLabel *label = pane ? pane->findChild<QLabel *>(field) : nullptr;
        return label ? label->text() : QStringLiteral("(no label)");
    }
    // The order here is the order of the lists the tests compare with: name, model, version,
    // connection.
    QStringList monitor() const
    {
        return {shown(QStringLiteral("drive")), shown(QStringLiteral("model")), shown(QStringLiteral("version")),
                shown(QStringLiteral("connection"))};
    }
    void broadcastConnectInfo()
    {
        quint32 value = 2;
        CUnsignedEvent event(QString::fromUtf16(Events::kConnectInfo), &value);
        services->Broadcast(&event);
    }
    void broadcastPair(const QString &name, qint32 type)
    {
        const QString text = QStringLiteral("status");
        // The pair carries the text as the address of a local variable, so a receiver can read it
        // only while Broadcast runs and must not keep the address.
        EventPair pair{reinterpret_cast<quintptr>(&text), type};
        CPairEvent event(name, &pair);
        services->Broadcast(&event);
    }
};

// The page's options for one test, at their defaults before and after.
class ScopedOption
{
public:
    // Resetting at both ends keeps a value left by an earlier test out of this one, and this
    // test's values out of the next, even when an assertion ends the test early.
    ScopedOption() { reset(); }
    ~ScopedOption() { reset(); }

private:
    static void reset()
    {
        CAppOptions &options = CAppOptions::GetInstance();
        options.Set(PluginOpt::kDrivePrefix, PluginOpt::kDrivePrefix.defaultValue);
        options.Set(PluginOpt::kLinkHost, PluginOpt::kLinkHost.defaultValue);
        for (const Opt::Number *link : {&PluginOpt::kLinkPort, &PluginOpt::kLinkUnitId, &PluginOpt::kLinkTimeOutMs})
            options.Set(*link, link->defaultValue);
    }
};
} // namespace

TEST_F(UIProviderTest, TheMonitorPaneIsRegisteredByNameAndFollowsTheCurrentDrive)
{
    makeFrame();
    QDockWidget *pane = services->FindPane(kPaneName);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Drive Monitor"));
    EXPECT_TRUE(services->HasObserver(kPaneName));
    EXPECT_EQ(monitor(), QStringList(4, QStringLiteral("(none)")));

    IItem *drive = addDrive(QStringLiteral("Pump"), QStringLiteral("K280"), QStringLiteral("2.0"));
    shellProject->SetCurrentDrive(drive);
    EXPECT_EQ(monitor(), (QStringList{QStringLiteral("Pump"), QStringLiteral("K280"), QStringLiteral("2.0"),
                                      QStringLiteral("Offline")}));
    ASSERT_EQ(doProcess(QString::fromUtf16(ObjectRequest::kDelete), project, {}, 0), 1);
    // As the explorer does once the current drive is gone.
    shellProject->SetCurrentDrive(nullptr);
    EXPECT_EQ(monitor(), QStringList(4, QStringLiteral("(none)")));
}

TEST_F(UIProviderTest, TheMonitorPaneUpdatesOnTheStatusAndConnectionEvents)
{
    makeFrame();
    IItem *drive = addDrive(QStringLiteral("Pump"));
    shellProject->SetCurrentDrive(drive);
    const auto renameTo = [&](const char *name) {
        drive->SetName(QString::fromUtf8(name));
        return QString::fromUtf8(name);
    };

    const QString old = shown(QStringLiteral("drive"));
    renameTo("Fan");
    EXPECT_EQ(shown(QStringLiteral("drive")), old) << "nothing told the pane yet";
    broadcastConnectInfo();
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Fan"));
    broadcastPair(QString::fromUtf16(Events::kStatusBar), 1);
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Fan"));
    // The order in which the two arguments are evaluated does not matter: the drive is already
    // called Fan, so the renaming changes nothing and the pane shows Fan either way.
    EXPECT_EQ(shown(QStringLiteral("drive")), renameTo("Fan")) << "unchanged name";

    // The pane still shows Fan while the drive is called Blower, so only the status event can
    // bring the new name across.
    renameTo("Blower");
    broadcastPair(QString::fromUtf16(Events::kStatusBar), 1);
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Blower"));

    // Another name, or the right name with the other payload kind, is not for the pane.
    renameTo("Mixer");
    broadcastPair(QStringLiteral("OBSSERVER::AppLookAndFeel"), 1);
    quint32 value = 0;
    // The pane has to look at the kind of the event as well as its name: this one has the status
    // bar's name but carries a single number instead of a pair.
    CUnsignedEvent wrongKind(QString::fromUtf16(Events::kStatusBar), &value);
    services->Broadcast(&wrongKind);
    EXPECT_EQ(shown(QStringLiteral("drive")), QStringLiteral("Blower"));
}

// The clear button's picture is loaded only once there is text to clear.
TEST_F(UIProviderTest, TheTrafficFilterGetsItsClearButtonWithItsFirstText)
{
    QMainWindow *frame = makeFrame();
    auto *pane = frame->findChild<QDockWidget *>(QStringLiteral("VelmoraLinkTraffic"));
    ASSERT_NE(pane, nullptr);
    auto *filter = pane->findChild<QLineEdit *>(QStringLiteral("filter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->isClearButtonEnabled());
    filter->setText(QStringLiteral("03"));
    EXPECT_TRUE(filter->isClearButtonEnabled());
    // Only the first enabling waits for text. Emptying the field leaves the button enabled, and
    // the line edit itself hides it while there is nothing to clear.
    filter->clear();
    EXPECT_TRUE(filter->isClearButtonEnabled());
}

TEST_F(UIProviderTest, ImagesOfEveryItemTypeAreRegisteredWhenThePanesAreMade)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    // The root is given to no parent, so the test owns it, while the drive belongs to the project
    // it was added to.
    std::unique_ptr<IItem> root(creator->CreateRoot(QStringLiteral("R")));
    const QStringList keys = {root->GetTypeKey(), project->GetTypeKey(), drive->GetTypeKey(),
                              drive->GetChildren().first()->GetTypeKey()};
    EXPECT_TRUE(services->GetImageIndices().empty()) << "loading the plug-in draws nothing";

    makeFrame();
    // The set drops repeated indices, so its size of 4 at the end shows that each type has an
    // index of its own. The list compares pixels, which also catches two types that have different
    // indices but the same picture.
    std::set<int> indices;
    QList<QImage> images;
    for (const QString &key : keys) {
        SCOPED_TRACE(qPrintable(key));
        ASSERT_EQ(services->GetImageIndices().count(key), 1u);
        const int index = services->GetImageIndex(key);
        indices.insert(index);
        const QImage image = services->GetImageList().image(index);
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the mask colour is transparent";
        EXPECT_FALSE(images.contains(image));
        images.append(image);
    }
    EXPECT_EQ(indices.size(), 4u);
}

// Relative luminance from 0 for black to 1 for white: each channel is made linear first, then
// weighted, and the three weights add up to 1. For the dark tree's 0x1E, 30 / 255 is 0.118, which
// becomes about 0.013 in every channel and so about 0.013 in all.
double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The share of the image's visible pixels that stand out from the background
// by a contrast ratio of at least 3:1, as graphical objects should.
double standingOut(const QImage &image, QRgb background)
{
    const double back = luminance(background);
    int visible = 0;
    int contrasting = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A fully transparent pixel shows the tree behind it and says nothing about the image.
            // A partly transparent one counts with its own colour, not blended with the
            // background.
            if (qAlpha(pixel) == 0)
                continue;
            ++visible;
            const double front = luminance(pixel);
            // Putting the brighter of the two on top makes one formula serve dark on light and
            // light on dark; the 0.05 also keeps a black pixel from dividing by zero. On white
            // (1.0) a pixel reaches 3:1 at a luminance of 0.30 or less, on the dark tree (0.013)
            // at about 0.14 or more, so only tones in between count on both.
            const double ratio = (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
            contrasting += ratio >= 3.0 ? 1 : 0;
        }
    }
    // An image without a visible pixel scores 0 and so fails the test, instead of dividing by
    // zero.
    return visible ? double(contrasting) / visible : 0.0;
}

// Each item image shows on the white tree of the light themes and on the
// near-black tree of the dark one.
TEST_F(UIProviderTest, ItemImagesStandOutOnLightAndDarkTrees)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    makeFrame();
    const QString keys[] = {project->GetTypeKey(), drive->GetTypeKey(), drive->GetChildren().first()->GetTypeKey()};
    for (const QString &key : keys) {
        const QImage image =
            services->GetImageList().image(services->GetImageIndex(key)).convertToFormat(QImage::Format_ARGB32);
        for (const QRgb background : {qRgb(0xFF, 0xFF, 0xFF), qRgb(0x1E, 0x1E, 0x1E)}) {
            // The limit is a share of the visible pixels: with 100 of them, 30 must stand out. An
            // outline or a fill in a suitable tone is enough; the rest may blend in with one of
            // the backgrounds.
            EXPECT_GE(standingOut(image, background), 0.3)
                << qPrintable(key) << " on " << qPrintable(QColor(background).name());
        }
    }
}

// The option page as the options sheet runs it: made below the sheet and
// applied only when the sheet is closed with OK.
class DriveDefaultsPageTest : public UIProviderTest
{
protected:
    void SetUp() override
    {
        UIProviderTest::SetUp();
        QList<OptionPageFactory> pages;
        factory->GetUIProvider()->AppendOptionPages(pages);
        ASSERT_EQ(pages.size(), 3) << "drive defaults, the drive link, then the drive models";
        sheet = std::make_unique<QDialog>();
        page = pages.first()(sheet.get());
        ASSERT_NE(page, nullptr);
        widget = page->GetWidget();
        // As a child of the sheet the widget is deleted with it, so neither it nor a field found
        // in it may be used once TearDown has reset the sheet.
        ASSERT_EQ(widget->parentWidget(), sheet.get());
    }
    // The page's code goes with the plug-in.
    void TearDown() override
    {
        sheet.reset();
        UIProviderTest::TearDown();
    }
    template<typename T> T *field(const char *name) const { return widget->findChild<T *>(QString::fromLatin1(name)); }
    // OnApply's result and the message it showed (empty: none).
    std::pair<bool, QString> apply()
    {
        // Earlier messages are dropped first, so the text returned comes from this OnApply alone;
        // several messages are joined with a bar.
        prompts.clear();
        const bool applied = page->OnApply();
        return {applied, prompts.messageTexts().join(u'|')};
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the page is made
    // while the options stand at their defaults, and they are reset only once the page is gone.
    const ScopedOption option;
    std::unique_ptr<QDialog> sheet;
    IOptionPage *page = nullptr;
    QWidget *widget = nullptr;
};

TEST_F(DriveDefaultsPageTest, ThePrefixIsStoredAtApplyAndAnUnusableOneKeepsThePageOpen)
{
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Drive defaults"));
    field<QLineEdit>("prefix")->setText(QStringLiteral("Fan"));
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(PluginOpt::kDrivePrefix.name, {}), QStringLiteral("Drive"))
        << "only OK applies";
    EXPECT_EQ(apply(), std::make_pair(true, QString()));
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(PluginOpt::kDrivePrefix.name, {}), QStringLiteral("Fan"));

    field<QLineEdit>("prefix")->setText(QStringLiteral("Fan|2"));
    // The label gives the reason as soon as the text changes, before anything is applied; apply
    // then has to refuse with the same words and leave the stored Fan as it was.
    EXPECT_TRUE(field<QLabel>("message")->text().startsWith(QStringLiteral("\"Fan|2\" cannot be used")));
    const auto [applied, message] = apply();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(message.startsWith(QStringLiteral("\"Fan|2\" cannot be used"))) << qPrintable(message);
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(PluginOpt::kDrivePrefix.name, {}), QStringLiteral("Fan"));

    // The request names a model and version and the text is empty, so the new drive gets its name
    // from the stored prefix. This shows that the option reaches the code that makes drives, not
    // just the options store.
    ASSERT_EQ(doProcess(QStringLiteral("K240 1.6"), project, QString()), 1);
    EXPECT_EQ(project->GetChildren().last()->GetName(), QStringLiteral("Fan"));
}

// The page "Drive Models" on the tests' private user folder: a list imported
// from a parameter list appears as a user model and can be removed again;
// the plug-in's models cannot.
class DriveModelsPageTest : public UIProviderTest
{
protected:
    void SetUp() override
    {
        UIProviderTest::SetUp();
        QList<OptionPageFactory> pages;
        factory->GetUIProvider()->AppendOptionPages(pages);
        ASSERT_EQ(pages.size(), 3);
        sheet = std::make_unique<QDialog>();
        page = pages[2](sheet.get());
        widget = page->GetWidget();
        ASSERT_TRUE(folder.isValid());
        // The folder has to lie in the data home set up for the tests, because they import models
        // into it and TearDown removes it with all it holds.
        ASSERT_TRUE(userFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));
    }
    void TearDown() override
    {
        sheet.reset();
        QDir(userFolder()).removeRecursively();
        UIProviderTest::TearDown();
    }
    static QString userFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/models");
    }
    // Every call writes the same path and replaces what was there. The file is closed when the
    // function returns, so the page finds all the bytes on the disk when it opens the path.
    QString writeList(const QByteArray &bytes)
    {
        const QString path = folder.filePath(QStringLiteral("list.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // One line for each top-level row, made of the model's name and, from the third column, where
    // it comes from, such as "K240 Program" or "MINE User".
    QStringList rows() const
    {
        QStringList lines;
        const auto *list = widget->findChild<QTreeWidget *>(QStringLiteral("models"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            lines.append(list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(2));
        return lines;
    }
    // Only the first column is searched and the whole name must match; if several rows bear the
    // name, the first one is made current.
    void select(const QString &model)
    {
        auto *list = widget->findChild<QTreeWidget *>(QStringLiteral("models"));
        const QList<QTreeWidgetItem *> found = list->findItems(model, Qt::MatchExactly, 0);
        ASSERT_FALSE(found.isEmpty());
        list->setCurrentItem(found.first());
    }
    // The click returns when the button's handler has finished, including any dialog it runs, so
    // paths, answers and dialog handlers must be in place beforehand and results can be checked
    // right after.
    void click(const char *name) { widget->findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    void setNames(const QString &model, const QString &version)
    {
        widget->findChild<QLineEdit *>(QStringLiteral("newModel"))->setText(model);
        widget->findChild<QLineEdit *>(QStringLiteral("newVersion"))->setText(version);
    }

    QTemporaryDir folder;
    std::unique_ptr<QDialog> sheet;
    IOptionPage *page = nullptr;
    QWidget *widget = nullptr;
};

TEST_F(DriveModelsPageTest, AnImportedListIsAUserModelThatCanBeRemoved)
{
    EXPECT_TRUE(rows().contains(QStringLiteral("K240 Program")));
    select(QStringLiteral("K240"));
    EXPECT_FALSE(widget->findChild<QPushButton *>(QStringLiteral("remove"))->isEnabled());

    setNames(QStringLiteral("MINE"), QStringLiteral("1.0"));
    // The template offered to users is imported as it is, so this also checks that it is a valid
    // list.
    prompts.queuePath(writeList(CParameterList::Template()));
    click("import");
    const QString file = userFolder() + QStringLiteral("/MINE_1.0.json");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(rows().contains(QStringLiteral("MINE User"))) << qPrintable(rows().join(u'|'));
    EXPECT_TRUE(prompts.messageTexts().join(u'|').contains(QStringLiteral("was imported")));
    // The catalogue in use takes up the import at once. Without a user model it counts 5, the
    // number to which the removal at the end must bring it back; a new built-in model changes both
    // checks.
    EXPECT_NE(factory->GetModelCatalog()->GetCount(), 5);

    prompts.clear();
    click("import");
    EXPECT_TRUE(prompts.messageTexts().join(u'|').contains(QStringLiteral("Remove it first")));

    select(QStringLiteral("MINE"));
    EXPECT_TRUE(widget->findChild<QPushButton *>(QStringLiteral("remove"))->isEnabled());
    // Removing asks first, so the yes is queued before the click.
    prompts.queueAnswer(IPromptService::IdYes);
    click("remove");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(rows().contains(QStringLiteral("MINE User")));
    EXPECT_EQ(factory->GetModelCatalog()->GetCount(), 5);
}

// The page names how the imported model's drives identify: the two numbers
// show for the ways that need them, and the model file holds the way.
TEST_F(DriveModelsPageTest, AnImportedModelIdentifiesTheWayThePageNames)
{
    auto *identity = widget->findChild<QComboBox *>(QStringLiteral("identity"));
    auto *first = widget->findChild<QSpinBox *>(QStringLiteral("identityFirst"));
    auto *second = widget->findChild<QSpinBox *>(QStringLiteral("identitySecond"));
    ASSERT_TRUE(identity && first && second);
    EXPECT_EQ(identity->count(), 4);
    // The sheet is never shown, so isVisible would be false for every field. isHidden tells
    // whether the page itself has hidden the field, which is what is meant here.
    EXPECT_TRUE(first->isHidden());
    identity->setCurrentIndex(identity->findData(QStringLiteral("device-id")));
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(std::pair(first->value(), second->value()), std::pair(1, 2));
    // The same two boxes now stand for other things: the register that holds the code, and the
    // code. The 5 and the 42 must come back from the model file as codeRegister and code.
    identity->setCurrentIndex(identity->findData(QStringLiteral("model-code")));
    first->setValue(5);
    second->setValue(42);

    setNames(QStringLiteral("CODED"), QStringLiteral("1.0"));
    prompts.queuePath(writeList("group,code,name,default,min,max,register\nA,X,x,0,0,9,0\n"));
    click("import");
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Read(userFolder() + QStringLiteral("/CODED_1.0.json"));
    ASSERT_NE(model, nullptr) << qPrintable(prompts.messageTexts().join(u'|'));
    EXPECT_EQ(model->GetIdentity().kind, ModelIdentity::Kind::modelCode);
    EXPECT_EQ(model->GetIdentity().codeRegister, 5);
    EXPECT_EQ(model->GetIdentity().code, 42);
    // With the code at register 5, nothing reserves register 0, and the list's only parameter
    // keeps the address 0 given in its last column.
    EXPECT_EQ(model->GetGroups().at(0).parameters.at(0).registerAddress, 0) << "register 0 is free of the identity";

    identity->setCurrentIndex(identity->findData(QStringLiteral("none")));
    EXPECT_TRUE(second->isHidden());
}

TEST_F(DriveModelsPageTest, AFaultyListIsNamedByLineAndColumnAndWritesNothing)
{
    setNames(QStringLiteral("BAD"), QStringLiteral("1"));
    // The maximum in the second line is a letter. Lines and columns count from 1, and the five
    // one-character fields before it, each with its comma, take ten columns, so the message must
    // point to 2:11.
    const QString list = writeList("group,code,name,default,min,max\nA,X,x,0,0,q\n");
    prompts.queuePath(list);
    click("import");
    EXPECT_TRUE(prompts.messageTexts().join(u'|').contains(list + QStringLiteral(":2:11:")))
        << qPrintable(prompts.messageTexts().join(u'|'));
    EXPECT_FALSE(QFile::exists(userFolder() + QStringLiteral("/BAD_1.json")));

    prompts.clear();
    // The button works although nothing was imported; comparing the whole list also shows that the
    // folder was opened exactly once.
    click("openFolder");
    EXPECT_EQ(prompts.openedDocuments(), QStringList{userFolder()});
}

namespace {
QString smallDrive()
{
    return TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/eds/small-drive.eds");
}
} // namespace

// A device description asks for its name, version and register rule in a
// dialog; the model it makes maps by that rule, and the message lists what
// was left out.
TEST_F(DriveModelsPageTest, ADeviceDescriptionIsImportedByTheRuleOfItsDialog)
{
    setNames(QStringLiteral("SD"), QString());
    prompts.queuePath(smallDrive());
    bool asked = false;
    // The handler is set up before the click because the import waits inside the click until the
    // dialog is closed. The flag then proves that it was the import dialog that opened.
    onModal<QDialog>([&asked](QDialog *dialog) {
        asked = dialog->objectName() == QStringLiteral("VelmoraEdsImport");
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("model"))->text(), QStringLiteral("SD"));
        EXPECT_FALSE(ok->isEnabled()); // no version yet
        // The dialog starts with the name from the page, but what is entered in it counts: the
        // file is written as SD-402_1.2.json, not under SD.
        dialog->findChild<QLineEdit *>(QStringLiteral("model"))->setText(QStringLiteral("SD-402"));
        dialog->findChild<QLineEdit *>(QStringLiteral("version"))->setText(QStringLiteral("1.2"));
        dialog->findChild<QSpinBox *>(QStringLiteral("start"))->setValue(1000);
        dialog->findChild<QSpinBox *>(QStringLiteral("step"))->setValue(2);
        dialog->findChild<QComboBox *>(QStringLiteral("groups"))->setCurrentIndex(2);
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    });
    click("import");
    EXPECT_TRUE(asked);
    const QString file = userFolder() + QStringLiteral("/SD-402_1.2.json");
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Read(file);
    ASSERT_NE(model, nullptr) << qPrintable(reader.GetError());
    EXPECT_EQ(model->GetGroups().first().name.en, QStringLiteral("2000 Current loop gain"));
    EXPECT_EQ(model->GetGroups().last().parameters.first().code, QStringLiteral("60FF"));
    // The address follows from the rule entered above: 1016 is 1000 + 8 × 2, eight steps of 2
    // after the start.
    EXPECT_EQ(model->GetGroups().last().parameters.first().registerAddress, 1016);
    EXPECT_TRUE(rows().contains(QStringLiteral("SD-402 User"))) << qPrintable(rows().join(u'|'));
    const QString message = prompts.messageTexts().join(u'|');
    EXPECT_TRUE(message.contains(QStringLiteral("was imported"))) << qPrintable(message);
    // The 82 is the line of the entry in the fixture file, so lines added above it there change
    // the expected message.
    EXPECT_TRUE(message.contains(QStringLiteral("Left out:\n") + smallDrive()
                                 + QStringLiteral(":82: 2002 \"Serial number\" is left out")))
        << qPrintable(message);
}

// A faulty description is named by line and column; a cancelled dialog
// imports nothing and says nothing.
TEST_F(DriveModelsPageTest, AFaultyOrCancelledDescriptionWritesNothing)
{
    const QString eds = folder.filePath(QStringLiteral("bad.eds"));
    QFile bad(eds);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[2000]\nParameterName=Gain\nDataType=0x0002\nAccessType=rw\nHighLimit=300\n");
    bad.close();
    setNames(QStringLiteral("BAD"), QStringLiteral("1"));
    prompts.queuePath(eds);
    onModal<QDialog>([](QDialog *dialog) { dialog->accept(); });
    click("import");
    EXPECT_TRUE(prompts.messageTexts().join(u'|').contains(eds + QStringLiteral(":5:11: HighLimit of 2000")))
        << qPrintable(prompts.messageTexts().join(u'|'));
    EXPECT_FALSE(QFile::exists(userFolder() + QStringLiteral("/BAD_1.json")));

    // Without a name on the page, the product's name is proposed.
    prompts.clear();
    setNames(QString(), QString());
    prompts.queuePath(smallDrive());
    QString proposed;
    onModal<QDialog>([&proposed](QDialog *dialog) {
        // The proposed name is read before the dialog is rejected and kept in a variable outside
        // the handler, as the check runs only after the click has returned.
        proposed = dialog->findChild<QLineEdit *>(QStringLiteral("model"))->text();
        dialog->reject();
    });
    click("import");
    EXPECT_EQ(proposed, QStringLiteral("SD-402"));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    EXPECT_FALSE(QFile::exists(userFolder() + QStringLiteral("/BAD_1.json")));
}
