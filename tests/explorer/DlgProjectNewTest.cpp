/*
 * Checks the new-project dialog from its initial values to the result of OK, Cancel and Browse.
 * Stored options and a model catalogue decide what the dialog shows at first; the tests then fill
 * the fields, click a button and compare the fields, the focus, the messages, the files and the
 * options. A scripted prompt service answers the message boxes and folder pickers, so answers must
 * be queued before the click that asks for them. Most tests use a small fake catalogue, while the
 * last one reads the real plug-in's.
 */
#include "explorer/DlgProjectNew.h"

#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/IModelCatalog.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "project/INV_ProjectUtil.h"
#include "resource.h"
#include "support/PromptFixture.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {
const QString kModelKey = QStringLiteral("App.Model");
const QString kVersionKey = QStringLiteral("App.Version");
const QString kDirectoryKey = QStringLiteral("App.Directory");
// Passed as the default when an option is read; getting it back proves that the option was not
// stored.
const QString kUnset = QStringLiteral("<unset>");

class FakeModel : public IModelDescription
{
public:
    FakeModel(QString model, QString version) : m_model(std::move(model)), m_version(std::move(version)) {}
    QString GetModel() const override { return m_model; }
    QString GetVersion() const override { return m_version; }

private:
    QString m_model;
    QString m_version;
};

// K240 comes back after K280, so the model list must drop the repeat and the
// version list must gather every K240 entry in catalogue order.
class FakeCatalog : public IModelCatalog
{
public:
    FakeCatalog()
    {
        // Only the first pair spells out its type; the braced ones after it take the same type.
        // The entries stay in this order, with K240 at indexes 0, 1 and 4.
        for (const auto &[model, version] : {std::pair{u"K240", u"1.5"},
                                             {u"K240", u"1.6"},
                                             {u"K280", u"2.0"},
                                             {u"K280", u"2.1"},
                                             {u"K240", u"1.7"},
                                             {u"S100", u"1.0"}})
            m_entries.emplace_back(QString::fromUtf16(model), QString::fromUtf16(version));
    }
    int GetCount() const override { return int(m_entries.size()); }
    // The pointer leads into the vector, which does not change after construction, so it holds as
    // long as the catalogue does. An index outside the range, such as -1 or 6 here, gives null.
    const IModelDescription *GetAt(int index) const override
    {
        return index >= 0 && index < GetCount() ? &m_entries[size_t(index)] : nullptr;
    }

private:
    std::vector<FakeModel> m_entries;
};

// Controls are looked up by their decimal id: "1" is OK and "2" is Cancel.
QString name(int id)
{
    return QString::number(id);
}

QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Where new projects go when the options name no folder or a relative one.
QString documentsRoot()
{
    // Ends without a separator; expectations that need one append it themselves.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Torvane Projects");
}

QString tooLong(unsigned label, int limit)
{
    // The label and the limit go in with one arg() call, in that order, so a place marker inside
    // the first text would not be replaced by the second.
    return Utils::LoadStringW(IDS_NAME_TOO_LONG).arg(Utils::LoadStringW(label), QString::number(limit));
}

QString invalidChars(unsigned label)
{
    // The set comes from the project code's own constant, so the expected message follows it when
    // the set changes.
    const QString set = ProjectFile::InvalidNameChars.toString();
    return Utils::LoadStringW(IDS_NAME_INVALID_CHARS).arg(Utils::LoadStringW(label), set);
}

class DlgProjectNewTest : public PromptFixture
{
protected:
    // Shows the dialog as NewProject runs it, with the focus in it.
    void open(IModelCatalog *catalog = nullptr)
    {
        // The tests open the dialog once per case. Each call replaces the former dialog, so it
        // also picks up the options as they stand at that moment.
        m_dialog = std::make_unique<CDlgProjectNew>();
        // The catalogue is handed over before show(), so the model and version lists have their
        // source when the dialog comes up.
        m_dialog->m_pModelCatalog = catalog ? catalog : &m_catalog;
        m_dialog->show();
        m_dialog->activateWindow();
        // Activation is asynchronous, and QApplication::focusWidget() gives a usable answer only
        // once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    }

    // Gives null when the dialog has no such control, which the test of the template's controls
    // relies on.
    QLineEdit *edit(int id) { return m_dialog->findChild<QLineEdit *>(name(id)); }
    QComboBox *combo(int id) { return m_dialog->findChild<QComboBox *>(name(id)); }
    QPushButton *button(int id) { return m_dialog->findChild<QPushButton *>(name(id)); }
    QComboBox *models() { return combo(IDC_PROJECT_NEW_MODEL); }
    QComboBox *versions() { return combo(IDC_PROJECT_NEW_VERSION); }

    void fill(const QString &project, const QString &drive, const QString &folder)
    {
        // setText() replaces the whole content, so the proposed names do not mix with the given
        // ones.
        edit(IDC_PROJECT_NEW_NAME)->setText(project);
        edit(IDC_PROJECT_NEW_DRIVE_NAME)->setText(drive);
        edit(IDC_PROJECT_NEW_DIRECTORY)->setText(folder);
    }
    // Clicking moves the focus to the button, so a check must bring it back.
    void clickOk() { QTest::mouseClick(button(1), Qt::LeftButton); }
    // Both halves count: a dialog kept open by a failed check is still visible, and a cancelled
    // one is hidden but rejected.
    bool closedWithOk() const { return !m_dialog->isVisible() && m_dialog->result() == QDialog::Accepted; }
    QString folder() const { return m_folder.path() + u'/'; }
    // An absolute folder, ending with a separator, of exactly that length.
    QString folderOfLength(int length) const
    {
        // With a 20-character start and length 248, 228 characters remain. Five levels of 40 plus
        // a separator take 205, and the last level takes 22 plus its separator, which gives
        // exactly 248. The length must be that of folder() or at least two more; a shorter one
        // returns folder() as it is.
        QString path = folder();
        while (path.size() < length) {
            // Leave at least two characters, so that no level is empty.
            const qsizetype remaining = length - path.size();
            // With 42 remaining, a level of 40 would leave a single character, enough only for a
            // separator. So the level becomes 39, and the two characters left hold one letter and
            // its separator.
            const qsizetype level = remaining > 41 ? std::min<qsizetype>(40, remaining - 3) : remaining - 1;
            path += QString(level, u'f') + u'/';
        }
        return path;
    }

    FakeCatalog m_catalog;
    // Declared after the catalogue and so destroyed before it, which keeps the dialog's raw
    // catalogue pointer valid for its whole life.
    std::unique_ptr<CDlgProjectNew> m_dialog;
};

TEST_F(DlgProjectNewTest, ShowsTheControlsOfTheTemplateWithTheirInitialValues)
{
    open();
    EXPECT_EQ(m_dialog->GetTemplateId(), 1111u);
    for (int id : {IDC_PROJECT_NEW_NAME, IDC_PROJECT_NEW_DRIVE_NAME, IDC_PROJECT_NEW_DIRECTORY})
        EXPECT_NE(edit(id), nullptr) << id;
    for (int id : {IDC_PROJECT_NEW_BROWSE, 1, 2})
        EXPECT_NE(button(id), nullptr) << id;
    EXPECT_EQ(edit(IDC_PROJECT_NEW_NAME)->text(), QStringLiteral("NewProject"));
    EXPECT_EQ(edit(IDC_PROJECT_NEW_DRIVE_NAME)->text(), QStringLiteral("NewDrive"));
    // With no folder stored, the dialog proposes the documents root, ending with a separator.
    EXPECT_EQ(edit(IDC_PROJECT_NEW_DIRECTORY)->text(), documentsRoot() + u'/');
    EXPECT_EQ(itemsOf(models()), (QStringList{QStringLiteral("K240"), QStringLiteral("K280"), QStringLiteral("S100")}));
    EXPECT_EQ(models()->currentText(), QStringLiteral("K240"));
    // The three K240 versions come from entries that are not adjacent, yet form one list in
    // catalogue order.
    EXPECT_EQ(itemsOf(versions()), (QStringList{QStringLiteral("1.5"), QStringLiteral("1.6"), QStringLiteral("1.7")}));
    // Without stored options the initial version is 1.6, not the last one in the list. Taking the
    // last applies when the stored version is not on offer or the user changes the model.
    EXPECT_EQ(versions()->currentText(), QStringLiteral("1.6"));
    EXPECT_TRUE(versions()->isEnabled());
}

TEST_F(DlgProjectNewTest, StoredOptionsChooseTheInitialModelVersionAndFolder)
{
    // The first two members are stored as options; the rest is what the dialog must show for them.
    struct Case
    {
        QString model;
        QString version;
        QString shownModel;
        QStringList versions;
        QString shownVersion;
        bool versionsEnabled;
    };
    const Case cases[] = {
        {QStringLiteral("K280"),
         QStringLiteral("2.0"),
         QStringLiteral("K280"),
         {QStringLiteral("2.0"), QStringLiteral("2.1")},
         QStringLiteral("2.0"),
         true},
        // A version the model does not offer: its last one.
        {QStringLiteral("K280"),
         QStringLiteral("9.9"),
         QStringLiteral("K280"),
         {QStringLiteral("2.0"), QStringLiteral("2.1")},
         QStringLiteral("2.1"),
         true},
        // The version is found by its beginning, letter case aside.
        {QStringLiteral("S100"),
         QStringLiteral("1"),
         QStringLiteral("S100"),
         {QStringLiteral("1.0")},
         QStringLiteral("1.0"),
         true},
        // A model the plug-in does not offer: the first model, and no version.
        {QStringLiteral("X9"),
         QStringLiteral("1.0"),
         QStringLiteral("K240"),
         {QStringLiteral("--")},
         QStringLiteral("--"),
         false},
    };
    for (const Case &c : cases) {
        // Stored before open(), since they decide the initial choice. Each round overwrites all
        // three options, so no case sees the values of the one before.
        CAppOptions::GetInstance().SetOptStr(kModelKey, c.model);
        CAppOptions::GetInstance().SetOptStr(kVersionKey, c.version);
        CAppOptions::GetInstance().SetOptStr(kDirectoryKey, folder());
        open();
        EXPECT_EQ(models()->currentText(), c.shownModel) << c.model.toStdString();
        EXPECT_EQ(itemsOf(versions()), c.versions) << c.model.toStdString();
        EXPECT_EQ(versions()->currentText(), c.shownVersion) << c.model.toStdString();
        EXPECT_EQ(versions()->isEnabled(), c.versionsEnabled) << c.model.toStdString();
        EXPECT_EQ(edit(IDC_PROJECT_NEW_DIRECTORY)->text(), folder());
    }
}

TEST_F(DlgProjectNewTest, ChoosingAModelFillsItsVersionsAndSelectsTheLast)
{
    // An unknown stored model leaves K240 shown with the version list disabled, so the test also
    // proves that choosing a model enables the list again.
    CAppOptions::GetInstance().SetOptStr(kModelKey, QStringLiteral("X9"));
    open();
    ASSERT_FALSE(versions()->isEnabled());
    // A key press moves the choice from K240 to K280 as a user would. Unlike setCurrentIndex(), it
    // also makes the combo box emit activated(), so the test holds whichever of the signals the
    // dialog listens to.
    QTest::keyClick(models(), Qt::Key_Down);
    EXPECT_EQ(models()->currentText(), QStringLiteral("K280"));
    EXPECT_EQ(itemsOf(versions()), (QStringList{QStringLiteral("2.0"), QStringLiteral("2.1")}));
    EXPECT_EQ(versions()->currentText(), QStringLiteral("2.1"));
    EXPECT_TRUE(versions()->isEnabled());
}

// Every check of OK keeps the dialog open, says why and puts the focus back
// into the field at fault, with its text selected.
TEST_F(DlgProjectNewTest, EachFailedCheckKeepsTheDialogOpenWithTheFocusInTheField)
{
    // One character more than the limit of 100 that the expected message names.
    const QString nameTooLong(101, u'n');
    struct Case
    {
        const char *what;
        QString project;
        QString drive;
        QString folder;
        QString message;
        // The field that must get the focus. A path that is too long counts against the project
        // name, although the folder adds most of its length.
        int field;
    };
    // Each case breaks a single rule and keeps the other fields valid, so exactly one message is
    // expected. A name of blanks gets the message for an empty one, because names are trimmed
    // before they are checked.
    const Case cases[] = {
        {"empty project name", QString(), QStringLiteral("D1"), folder(), Utils::LoadStringW(IDS_NAME_EMPTY),
         IDC_PROJECT_NEW_NAME},
        {"blank project name", QStringLiteral("   "), QStringLiteral("D1"), folder(),
         Utils::LoadStringW(IDS_NAME_EMPTY), IDC_PROJECT_NEW_NAME},
        {"question mark", QStringLiteral("What?"), QStringLiteral("D1"), folder(), invalidChars(IDS_LABEL_PROJECT_NAME),
         IDC_PROJECT_NEW_NAME},
        {"101 characters", nameTooLong, QStringLiteral("D1"), folder(), tooLong(IDS_LABEL_PROJECT_NAME, 100),
         IDC_PROJECT_NEW_NAME},
        {"empty drive name", QStringLiteral("P"), QString(), folder(), Utils::LoadStringW(IDS_NAME_EMPTY),
         IDC_PROJECT_NEW_DRIVE_NAME},
        {"colon in drive name", QStringLiteral("P"), QStringLiteral("D:1"), folder(),
         invalidChars(IDS_LABEL_DRIVE_NAME), IDC_PROJECT_NEW_DRIVE_NAME},
        // Folder, "P" and ".vmproj": one more than a path may have.
        {"path of 256 characters", QStringLiteral("P"), QStringLiteral("D1"), folderOfLength(248),
         tooLong(IDS_LABEL_PROJECT_PATH, 255), IDC_PROJECT_NEW_NAME},
    };
    for (const Case &c : cases) {
        // Messages add up in the prompt service, so the list is emptied to hold only those of this
        // case.
        m_prompts.clear();
        open();
        fill(c.project, c.drive, c.folder);
        clickOk();
        EXPECT_TRUE(m_dialog->isVisible()) << c.what;
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{c.message}) << c.what;
        QLineEdit *field = edit(c.field);
        EXPECT_EQ(QApplication::focusWidget(), field) << c.what;
        // Holds for an empty field too, as both texts are then empty.
        EXPECT_EQ(field->selectedText(), field->text()) << c.what;
        // A refused OK must not store the model; options are written only when the dialog closes
        // with OK.
        EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kModelKey, kUnset), kUnset) << c.what;
    }
}

TEST_F(DlgProjectNewTest, NamesAreTrimmedAndTheFieldsShowThemTrimmed)
{
    open();
    // Blanks and a tab are both trimmed, at either end.
    fill(QStringLiteral("  Alpha \t"), QStringLiteral(" D1 "), folder());
    clickOk();
    ASSERT_TRUE(closedWithOk());
    EXPECT_EQ(m_dialog->GetProjectName(), QStringLiteral("Alpha"));
    EXPECT_EQ(m_dialog->GetDriveName(), QStringLiteral("D1"));
    // Closing only hides the dialog, so its fields can still be read and must show the trimmed
    // names.
    EXPECT_EQ(edit(IDC_PROJECT_NEW_NAME)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(edit(IDC_PROJECT_NEW_DRIVE_NAME)->text(), QStringLiteral("D1"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(DlgProjectNewTest, TheFilePathJoinsFolderAndNameAndTheMissingFoldersAreMade)
{
    struct Case
    {
        QString folder;
        QString project;
        QString path;
    };
    // The longest path that may be: 247 + 1 + 7 characters.
    const QString longest = folderOfLength(247);
    // The first folder exists and ends with a separator. The second ends without one and has two
    // levels to be made, and the path must still get exactly one separator before the file name.
    // The third reaches the limit of 255 characters exactly.
    const Case cases[] = {
        {folder(), QStringLiteral("Alpha"), folder() + QStringLiteral("Alpha.vmproj")},
        {m_folder.filePath(QStringLiteral("a/b")), QStringLiteral("Alpha"),
         m_folder.filePath(QStringLiteral("a/b/Alpha.vmproj"))},
        {longest, QStringLiteral("P"), longest + QStringLiteral("P.vmproj")},
    };
    for (const Case &c : cases) {
        open();
        fill(c.project, QStringLiteral("D1"), c.folder);
        clickOk();
        ASSERT_TRUE(closedWithOk()) << c.folder.toStdString();
        EXPECT_EQ(m_dialog->GetProjectFilePath(), c.path);
        EXPECT_TRUE(QDir(c.folder).exists());
        // OK makes the folders but must leave no file at the project path; the text is printed if
        // one is found there.
        EXPECT_FALSE(QFile::exists(c.path)) << "the probe file stays behind";
    }
}

TEST_F(DlgProjectNewTest, AnExistingProjectFileIsReplacedOnlyWhenTheUserAgrees)
{
    const QString path = folder() + QStringLiteral("Alpha.vmproj");
    // No and Yes run against the same path, and each round writes the file anew, so both start
    // from the same content.
    for (int answer : {int(IPromptService::IdNo), int(IPromptService::IdYes)}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        m_prompts.clear();
        // The question comes up while OK is being handled, so its answer has to be waiting before
        // the click.
        m_prompts.queueAnswer(answer);
        open();
        fill(QStringLiteral("Alpha"), QStringLiteral("D1"), folder());
        clickOk();
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_FILE_REPLACE_QUESTION).arg(path)});
        // After No the dialog stays open with the focus in the project name, ready for another
        // name.
        if (answer == IPromptService::IdNo) {
            EXPECT_TRUE(m_dialog->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), edit(IDC_PROJECT_NEW_NAME));
            EXPECT_TRUE(QFile::exists(path));
        } else {
            EXPECT_TRUE(closedWithOk());
        }
        // The dialog leaves the file in place either way: only the project's
        // atomic save replaces it.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The content is compared, not just the file's presence, because a file truncated by the
        // dialog would still exist.
        EXPECT_EQ(file.readAll(), "old");
        file.close();
    }
}

TEST_F(DlgProjectNewTest, TheFirstTypedNameReplacesTheProposedOne)
{
    open();
    ASSERT_EQ(QApplication::focusWidget(), edit(IDC_PROJECT_NEW_NAME));
    // The proposed name starts out selected, so the first key replaces it: the field ends as
    // "Plant", not "NewProjectPlant".
    QTest::keyClicks(edit(IDC_PROJECT_NEW_NAME), QStringLiteral("Plant"));
    EXPECT_EQ(edit(IDC_PROJECT_NEW_NAME)->text(), QStringLiteral("Plant"));
}

TEST_F(DlgProjectNewTest, AFolderThatCannotBeMadeKeepsTheDialogOpen)
{
    // A plain file stands where a folder is needed, so making "sub" below it fails whatever rights
    // the user running the tests has.
    const QString blocker = m_folder.filePath(QStringLiteral("file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    open();
    fill(QStringLiteral("Alpha"), QStringLiteral("D1"), blocker + QStringLiteral("/sub/"));
    clickOk();
    EXPECT_TRUE(m_dialog->isVisible());
    // One message is expected, but its text is not compared. The focus goes to the project name,
    // although the folder is what failed.
    EXPECT_EQ(m_prompts.messageTexts().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), edit(IDC_PROJECT_NEW_NAME));
}

TEST_F(DlgProjectNewTest, OkStoresTheChosenModelAndVersionButNotTheFolder)
{
    struct Case
    {
        // The option as it stands before the dialog opens; the other two members are what OK must
        // return and store.
        QString storedModel;
        QString model;
        QString version;
    };
    const Case cases[] = {
        {QStringLiteral("K280"), QStringLiteral("K280"), QStringLiteral("2.1")},
        // A model without versions stores the placeholder.
        {QStringLiteral("X9"), QStringLiteral("K240"), QStringLiteral("--")},
    };
    for (const Case &c : cases) {
        // Removes what OK stored in the round before. No folder is stored afterwards, so finding
        // one at the end would mean that the dialog had written it.
        CAppOptions::GetInstance().Clear();
        CAppOptions::GetInstance().SetOptStr(kModelKey, c.storedModel);
        open();
        // The placeholder case has no version to choose, so its list is left alone. For K280 the
        // test picks 2.1 itself.
        if (c.version != u"--")
            versions()->setCurrentIndex(versions()->findText(c.version));
        fill(QStringLiteral("Alpha"), QStringLiteral("D1"), folder());
        clickOk();
        ASSERT_TRUE(closedWithOk());
        EXPECT_EQ(m_dialog->GetSelectedModel(), c.model);
        // The placeholder "--" is handed back like a real version, so callers of
        // GetSelectedVersion() must expect it.
        EXPECT_EQ(m_dialog->GetSelectedVersion(), c.version);
        EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kModelKey, kUnset), c.model);
        EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kVersionKey, kUnset), c.version);
        EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kDirectoryKey, kUnset), kUnset);
    }
}

// A folder that is empty or relative would put the project wherever the
// program was started; it is taken below the user's documents folder instead.
TEST_F(DlgProjectNewTest, AnEmptyOrRelativeFolderIsTakenBelowTheDocumentsFolder)
{
    struct Case
    {
        // A QVariant can tell an absent value from an empty one: QVariant() is invalid, while one
        // holding an empty QString is valid and is stored or typed as such.
        QVariant stored; // invalid: the option is absent
        QVariant typed;  // invalid: the field is left as the dialog filled it
        QString folder;
    };
    const Case cases[] = {
        {QVariant(), QVariant(), documentsRoot() + u'/'},
        {QString(), QVariant(), documentsRoot() + u'/'},
        {QStringLiteral("Project"), QVariant(), documentsRoot() + QStringLiteral("/Project")},
        {QVariant(), QStringLiteral("a/b/"), documentsRoot() + QStringLiteral("/a/b/")},
        {QVariant(), QString(), documentsRoot() + u'/'},
    };
    for (const Case &c : cases) {
        // Folders made in an earlier round would let the last check pass without the dialog doing
        // anything, so the root is removed first.
        QDir(documentsRoot()).removeRecursively();
        CAppOptions::GetInstance().Clear();
        if (c.stored.isValid())
            CAppOptions::GetInstance().SetOptStr(kDirectoryKey, c.stored.toString());
        open();
        // A typed folder is resolved only on OK, whereas a stored one already shows resolved when
        // the dialog opens. So the field is compared before the click only when nothing is typed.
        if (c.typed.isValid())
            edit(IDC_PROJECT_NEW_DIRECTORY)->setText(c.typed.toString());
        else
            EXPECT_EQ(edit(IDC_PROJECT_NEW_DIRECTORY)->text(), c.folder);
        clickOk();
        ASSERT_TRUE(closedWithOk()) << c.folder.toStdString();
        // OK writes the resolved folder back into the field: "a/b/" becomes the documents root
        // followed by "/a/b/".
        EXPECT_EQ(edit(IDC_PROJECT_NEW_DIRECTORY)->text(), c.folder);
        const QString file = m_dialog->GetProjectFilePath();
        // cleanPath() drops a trailing separator, so folders given with and without one lead to
        // the same form of path. The project name is the untouched proposal.
        EXPECT_EQ(file, QDir::cleanPath(c.folder) + QStringLiteral("/NewProject.vmproj"));
        EXPECT_TRUE(QDir(c.folder).exists()) << "made on first use";
    }
}

TEST_F(DlgProjectNewTest, CancelClosesWithoutChecksOrOptions)
{
    open();
    // OK would refuse these empty fields, so the missing message shows that Cancel skips the
    // checks.
    fill(QString(), QString(), QString());
    QTest::mouseClick(button(2), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
    EXPECT_EQ(CAppOptions::GetInstance().GetOptStr(kModelKey, kUnset), kUnset);
}

TEST_F(DlgProjectNewTest, BrowseStartsInTheTypedFolderAndEndsTheChoiceWithOneSeparator)
{
    struct Case
    {
        QString typed;
        QString chosen; // empty: the picker is cancelled
        QString shown;
        QString start;
    };
    // The picker starts in the typed folder, resolved below the documents root when it is empty or
    // relative. A chosen folder ends with one separator: "/data/projects///" loses two, and "/"
    // stays as it is. Cancelling leaves the text untouched, even a relative one.
    const Case cases[] = {
        {QStringLiteral("/old"), QStringLiteral("/data/projects"), QStringLiteral("/data/projects/"),
         QStringLiteral("/old")},
        {QString(), QStringLiteral("/data/projects///"), QStringLiteral("/data/projects/"), documentsRoot() + u'/'},
        {QStringLiteral("/old"), QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/old")},
        {QStringLiteral("/typed/but/not/taken"), QString(), QStringLiteral("/typed/but/not/taken"),
         QStringLiteral("/typed/but/not/taken")},
        {QStringLiteral("Project"), QString(), QStringLiteral("Project"), documentsRoot() + QStringLiteral("/Project")},
    };
    for (const Case &c : cases) {
        m_prompts.clear();
        // Queued before the click, because the picker is answered while the click is handled. An
        // empty path stands for a cancelled picker.
        m_prompts.queuePath(c.chosen);
        open();
        edit(IDC_PROJECT_NEW_NAME)->setText(QStringLiteral("Typed"));
        edit(IDC_PROJECT_NEW_DIRECTORY)->setText(c.typed);
        QTest::mouseClick(button(IDC_PROJECT_NEW_BROWSE), Qt::LeftButton);
        // Exactly one prompt, the picker itself, so Browse neither checks the typed folder nor
        // complains about it.
        ASSERT_EQ(m_prompts.shown().size(), 1);
        const CScriptedPromptService::Shown &picker = m_prompts.shown().first();
        EXPECT_EQ(picker.kind, CScriptedPromptService::Folder);
        EXPECT_EQ(picker.text, Utils::LoadStringW(IDS_PROJECT_NEW_PICK_FOLDER));
        // For a folder picker the scripted service records the starting folder as the caption.
        EXPECT_EQ(picker.caption, c.start);
        EXPECT_EQ(edit(IDC_PROJECT_NEW_DIRECTORY)->text(), c.shown) << c.chosen.toStdString();
        // The other fields keep what was typed.
        EXPECT_EQ(edit(IDC_PROJECT_NEW_NAME)->text(), QStringLiteral("Typed"));
        EXPECT_TRUE(m_dialog->isVisible());
    }
}

// The lists as the real plug-in fills them.
TEST(DlgProjectNewPluginTest, ListsTheModelsOfTheCorePluginAndProposesTheDefault)
{
    // This test has no fixture, so it loads the plug-in into a manager of its own and unloads it
    // at the end.
    CApplicationManager manager;
    manager.LoadPlugin(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
    IAppFactory *factory = manager.GetDriveFactory();
    ASSERT_NE(factory, nullptr) << "the core plug-in did not load";
    IModelCatalog *catalog = factory->GetModelCatalog();
    QStringList expectedModels;
    for (int i = 0; i < catalog->GetCount(); ++i) {
        // Repeated models are dropped and catalogue order is kept, which is how the dialog must
        // fill its list.
        if (!expectedModels.contains(catalog->GetAt(i)->GetModel()))
            expectedModels.append(catalog->GetAt(i)->GetModel());
    }
    // Stored options would override the default model and version that this test expects.
    CAppOptions::GetInstance().Clear();
    {
        // The inner block destroys the dialog before UnloadAll(), while the catalogue it points to
        // still exists.
        CDlgProjectNew dialog;
        dialog.m_pModelCatalog = catalog;
        dialog.show();
        const auto *models = dialog.findChild<QComboBox *>(name(IDC_PROJECT_NEW_MODEL));
        const auto *versions = dialog.findChild<QComboBox *>(name(IDC_PROJECT_NEW_VERSION));
        EXPECT_EQ(itemsOf(models), expectedModels);
        EXPECT_EQ(models->currentText(), QStringLiteral("K240"));
        // Only one version is looked for, so the test does not depend on the full list the plug-in
        // offers.
        EXPECT_TRUE(itemsOf(versions).contains(QStringLiteral("1.5")));
        EXPECT_EQ(versions->currentText(), QStringLiteral("1.6"));
    }
    manager.UnloadAll();
}
} // namespace
