/*
 * Checks how the project options page validates and stores the project folder, the recent count,
 * the reopen flag and the history bound. The fixture opens a sheet with the page before each test,
 * so a test edits the fields and calls pressOk, which reports whether the sheet closed. An
 * accepted OK must write the values, while a refused one must write nothing, show one prompt and
 * put the focus back in the offending field. Tables of cases reuse the same page and reopen the
 * sheet after an accepted row has closed it.
 */
#include "options/ProjectOptionPage.h"

#include "OptionsTestSupport.h"
#include "framework/AppOptionKeys.h"
#include "project/ProjectFolder.h"
#include "resource.h"
#include "support/QtPrinters.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Both refusal texts are compared in full with what the page shows, so a change of wording there
// must be made here too.
const QString kFolderRefused = QStringLiteral(
    "The folder is not on an existing drive that can be written to. Choose a full path on a writable drive.");
const QString kCountRefused = QStringLiteral("Enter a whole number from 0 to 10.");

class ProjectOptionPageTest : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // The page goes in before the sheet is shown. open() also waits until the window is
        // active, which the later focusWidget() checks depend on.
        m_page = addPage<CProjectOptionPage>();
        open();
    }
    QLineEdit *edit(int id) const { return m_page->findChild<QLineEdit *>(QString::number(id)); }
    QLineEdit *folder() const { return edit(IDC_OPTIONS_DIRECTORY); }
    QLineEdit *count() const { return edit(IDC_OPTIONS_RECENT_COUNT); }
    QCheckBox *openRecent() const { return m_page->findChild<QCheckBox *>(QString::number(IDC_OPTIONS_OPEN_RECENT)); }
    // The stored values, as texts: folder, count, flag ("-" when absent).
    static QStringList stored()
    {
        // Reads with "-" as the fallback, so a value that was never written differs from one
        // written as empty or as "0".
        const CAppOptions &options = CAppOptions::GetInstance();
        const QString none = QStringLiteral("-");
        return {options.GetOptStr(Opt::kDirectory.name, none), options.GetOptStr(Opt::kMru.name, none),
                options.GetOptStr(Opt::kOpenRecent.name, none)};
    }

    CProjectOptionPage *m_page = nullptr;
};

TEST_F(ProjectOptionPageTest, WithNothingStoredThePageShowsWhereNewProjectsGoFourAndNoReopening)
{
    // The expected folder is computed, because the default for an empty setting depends on the
    // machine.
    EXPECT_EQ(folder()->text(), ProjectFolder::resolve(QString()));
    EXPECT_TRUE(QDir::isAbsolutePath(folder()->text()));
    EXPECT_EQ(count()->text(), QStringLiteral("4"));
    EXPECT_FALSE(openRecent()->isChecked());
    // Two places are enough for 10 but also let 11 to 99 in, so the range still has to be checked
    // on OK.
    EXPECT_EQ(count()->maxLength(), 2);
    EXPECT_TRUE(pressOk()) << "the folder shown passes the check";
    EXPECT_EQ(stored(), (QStringList{ProjectFolder::resolve(QString()), QStringLiteral("4"), QStringLiteral("0")}));
}

TEST_F(ProjectOptionPageTest, AFolderThatIsNotAnAbsolutePathOnAWritableFileSystemIsRefused)
{
    const struct
    {
        const char *name;
        // The last row names a folder that does not exist yet below a writable one. It is accepted
        // and stored as typed, with its trailing slash.
        QString folder;
        bool accepted;
    } cases[] = {
        {"relative", QStringLiteral("Project"), false},
        {"empty", QString(), false},
        {"network style", QStringLiteral("\\\\server\\share"), false},
        {"the test's folder", m_folder.path(), true},
        {"a folder still to be made", m_folder.filePath(QStringLiteral("new/deeper/")), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.clear();
        // Cleared for each row, so that the "-" entries below prove that this very OK wrote
        // nothing.
        CAppOptions::GetInstance().Clear();
        // An accepted row closed the sheet; a refused one left it open.
        if (!sheet().isVisible())
            open();
        folder()->setText(c.folder);
        EXPECT_EQ(pressOk(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(stored().first(), c.folder);
            EXPECT_TRUE(m_prompts.shown().isEmpty());
            continue;
        }
        // The count and the flag were valid, yet they are not written either: one bad field holds
        // back the whole page.
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}));
        ASSERT_EQ(m_prompts.shown().size(), 1);
        EXPECT_EQ(m_prompts.shown().first().text, kFolderRefused);
        EXPECT_EQ(m_prompts.shown().first().icon, IPromptService::Critical);
        EXPECT_EQ(QApplication::focusWidget(), folder());
        // The whole text is selected, so the next key typed replaces it.
        EXPECT_EQ(folder()->selectedText(), c.folder);
    }
}

TEST_F(ProjectOptionPageTest, TheCountTakesAtMostTwoDigitsFromZeroToTen)
{
    // A folder that passes, so a refusal below can come from the count alone.
    folder()->setText(m_folder.path());
    count()->clear();
    // Of the four keys, x is dropped, 1 and 2 fill the two places and 3 finds no room, which
    // leaves "12".
    QTest::keyClicks(count(), QStringLiteral("1x23"));
    EXPECT_EQ(count()->text(), QStringLiteral("12")) << "digits only, two of them";
    const struct
    {
        const char *text;
        bool accepted;
    } cases[] = {{"0", true}, {"10", true}, {"11", false}, {"99", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        m_prompts.clear();
        if (!sheet().isVisible())
            open();
        count()->setText(QString::fromLatin1(c.text));
        // Taken anew for each row, since accepted rows change the store: at "11" the stored count
        // is the 10 of the row before.
        const QStringList before = stored();
        EXPECT_EQ(pressOk(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(stored().at(1), QString::fromLatin1(c.text));
            continue;
        }
        EXPECT_EQ(stored(), before) << "nothing is written";
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{kCountRefused});
        EXPECT_EQ(QApplication::focusWidget(), count());
    }
}

TEST_F(ProjectOptionPageTest, TheFlagAndTheValuesAreStoredTogether)
{
    folder()->setText(m_folder.path());
    count()->setText(QStringLiteral("7"));
    openRecent()->setChecked(true);
    EXPECT_TRUE(pressOk());
    EXPECT_EQ(stored(), (QStringList{m_folder.path(), QStringLiteral("7"), QStringLiteral("1")}));
}

TEST_F(ProjectOptionPageTest, APickedFolderEndsInExactlyOneSeparator)
{
    const struct
    {
        QString picked; // empty: cancelled
        QString shown;
    } cases[] = {
        {QStringLiteral("/data/projects"), QStringLiteral("/data/projects/")},
        {QStringLiteral("/data/projects///"), QStringLiteral("/data/projects/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QString(), QStringLiteral("/typed")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.picked));
        m_prompts.clear();
        folder()->setText(QStringLiteral("/typed"));
        // With no path queued the folder prompt counts as cancelled. The field then keeps "/typed"
        // as it was, without a separator added.
        if (!c.picked.isEmpty())
            m_prompts.queuePath(c.picked);
        QTest::mouseClick(m_page->findChild<QPushButton *>(QString::number(ID_OPTIONS_BROWSE)), Qt::LeftButton);
        // Three trailing slashes shrink to one, a missing one is added, and the root "/" must
        // become neither "//" nor empty.
        EXPECT_EQ(folder()->text(), c.shown);
        ASSERT_EQ(m_prompts.shown().size(), 1);
        EXPECT_EQ(m_prompts.shown().first().kind, CScriptedPromptService::Folder);
        EXPECT_EQ(m_prompts.shown().first().caption, QStringLiteral("/typed")) << "starts at the typed folder";
    }
}
} // namespace

TEST_F(ProjectOptionPageTest, TheHistoryBoundShowsInMiBAndABoundBetweenWholeMiBStaysUntilTheFieldChanges)
{
    auto *bound = m_page->findChild<QSpinBox *>(QStringLiteral("historyLimit"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->value(), 5);
    EXPECT_EQ(bound->suffix(), QStringLiteral(" MiB"));
    bound->setValue(12);
    EXPECT_TRUE(pressOk());
    CAppOptions &options = CAppOptions::GetInstance();
    // The field counts in MiB and the option in bytes: 12 is stored as 12,582,912.
    EXPECT_EQ(options.Get(Opt::kHistoryLimit), 12u * 1024 * 1024);

    options.Set(Opt::kHistoryLimit, 600);
    // Made after the option is set, so that it reads the 600. It needs no sheet, because OnApply
    // is called directly.
    CProjectOptionPage unchanged;
    auto *shown = unchanged.findChild<QSpinBox *>(QStringLiteral("historyLimit"));
    EXPECT_EQ(shown->value(), 1) << "600 bytes show as the next whole MiB";
    // Writing the shown 1 MiB back would turn 600 into 1,048,576, so the page must notice that the
    // field was not changed.
    EXPECT_TRUE(unchanged.OnApply());
    EXPECT_EQ(options.Get(Opt::kHistoryLimit), 600u) << "a field left alone keeps the stored bound";
    shown->setValue(2);
    EXPECT_TRUE(unchanged.OnApply());
    EXPECT_EQ(options.Get(Opt::kHistoryLimit), 2u * 1024 * 1024);
}
