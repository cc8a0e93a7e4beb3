/*
 * Exercises the checks and file preparation behind a new project: name, path length, drive,
 * folders and the target file. The instance checks leave their reason in GetMessage(), and their
 * results run in opposite directions: CheckName and CheckPathLength give 0 for accepted input,
 * while CheckDrive gives 1. CreateDirectories and PrepareFile are static and give 1 on success;
 * PrepareFile reports through the prompt service instead. Tests that touch the disk therefore
 * queue an answer in m_prompts before the call and read the shown prompts after it.
 */
#include "ReadOnlyMount.h"

#include "framework/PromptService.h"
#include "framework/ScriptedPromptService.h"
#include "project/INV_ProjectUtil.h"
#include "project/SharedFile.h"
#include "support/PromptFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kLabel = QStringLiteral("The project name");

// One CheckName call and what it must give: 0 accepts and leaves no message, 1 means too long, 2 a
// refused character, 3 empty.
struct NameCase
{
    const char *what;
    QString label;
    QString name;
    QString invalid;
    int result;
    QString message;
};

TEST(ProjectUtilTest, CheckNameCases)
{
    const QString set = ProjectFile::InvalidNameChars.toString();
    // 60 + 1 + 59 = 120 characters with a colon inside, so the name breaks two rules at once. The
    // expected 1, not 2, fixes that length is tested before characters.
    const QString colonLong = QString(60, u'a') + u':' + QString(59, u'b');
    // The rows also fix the order of the rules: 120 blanks give 3 and not 1, so blanks, including
    // a tab and U+3000, are discounted before the length is taken. Control characters give 2 like
    // the listed ones but have their own text, since they could not be shown in a list.
    const NameCase cases[] = {
        {"empty", kLabel, QString(), set, 3, QStringLiteral("This field cannot be empty.")},
        {"empty without label or set", QString(), QString(), QString(), 3,
         QStringLiteral("This field cannot be empty.")},
        {"only blanks", kLabel, QStringLiteral(" \t\u3000 "), set, 3, QStringLiteral("This field cannot be empty.")},
        {"120 blanks: empty before too long", kLabel, QString(120, u' '), set, 3,
         QStringLiteral("This field cannot be empty.")},
        {"blanks around a name", kLabel, QStringLiteral(" a "), set, 0, QString()},
        {"100 characters", kLabel, QString(100, u'a'), set, 0, QString()},
        {"101 characters", kLabel, QString(101, u'a'), set, 1,
         QStringLiteral("The project name can be at most 100 characters long.")},
        {"length before characters", kLabel, colonLong, set, 1,
         QStringLiteral("The project name can be at most 100 characters long.")},
        {"colon", kLabel, QStringLiteral("a:b"), set, 2,
         QStringLiteral("The project name cannot contain any of these characters: /*?<>|\"\\:")},
        {"empty set accepts anything", kLabel, QStringLiteral("a:b/c\\d"), QString(), 0, QString()},
        {"Korean", kLabel, QStringLiteral("프로젝트 1"), set, 0, QString()},
        {"U+0000", kLabel, QStringLiteral("nul") + QChar(0), set, 2,
         QStringLiteral("The project name cannot contain control characters (such as a line break, a tab or U+0000).")},
        {"a tab inside", kLabel, QStringLiteral("North\tPlant"), set, 2,
         QStringLiteral("The project name cannot contain control characters (such as a line break, a tab or U+0000).")},
    };
    for (const NameCase &c : cases) {
        CINV_ProjectUtil util;
        // A message left from earlier must not survive: the accepted rows expect an empty one,
        // which holds only if CheckName clears it.
        util.SetMessage(QStringLiteral("left over"));
        EXPECT_EQ(util.CheckName(c.label, c.name, 0, c.invalid), c.result) << c.what;
        EXPECT_EQ(util.GetMessage(), c.message) << c.what;
    }
}

TEST(ProjectUtilTest, EachInvalidCharacterIsRefused)
{
    // Pins the set itself; with an empty set the loop below would pass without testing anything.
    ASSERT_EQ(ProjectFile::InvalidNameChars, u"/*?<>|\"\\:");
    CINV_ProjectUtil util;
    for (QChar c : ProjectFile::InvalidNameChars) {
        const QString name = u"Drive" + QString(c) + u"1";
        EXPECT_EQ(util.CheckName(kLabel, name, 0, ProjectFile::InvalidNameChars), 2) << name.toStdString();
    }
    // A blank, a dot and a tilde are allowed. The same object has just refused nine names, so the
    // empty message also shows that an accepted name clears the last refusal.
    EXPECT_EQ(util.CheckName(kLabel, QStringLiteral("Drive 1.~x"), 0, ProjectFile::InvalidNameChars), 0);
    EXPECT_TRUE(util.GetMessage().isEmpty());
}

TEST(ProjectUtilTest, CheckPathLengthCases)
{
    const QString label = QStringLiteral("The project path");
    // Both sides of the limit: 255 characters is the longest path accepted and 256 the first
    // refused, while 0 gets the text for an empty field.
    const struct
    {
        int length;
        int result;
        QString message;
    } cases[] = {
        {0, 3, QStringLiteral("This field cannot be empty.")},
        {1, 0, QString()},
        {255, 0, QString()},
        {256, 1, QStringLiteral("The project path can be at most 255 characters long.")},
    };
    for (const auto &c : cases) {
        CINV_ProjectUtil util;
        EXPECT_EQ(util.CheckPathLength(label, QString(c.length, u'p'), 0), c.result) << c.length;
        EXPECT_EQ(util.GetMessage(), c.message) << c.length;
    }
    // The extension includes its dot, so it can be appended to a bare name as it is.
    EXPECT_EQ(ProjectFile::Extension, u".vmproj");
}

// Adds a file writer to the prompt fixture, whose temporary folder and recorded prompts the tests
// below use.
class ProjectFolderTest : public PromptFixture
{
protected:
    // Opening with WriteOnly truncates, so a second call restores the same content. A failed
    // ASSERT here returns from this helper only; the calling test goes on.
    static void writeFile(const QString &name)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old project");
    }
};

TEST_F(ProjectFolderTest, CheckDriveCases)
{
    const QString refused = QStringLiteral(
        "The folder is not on an existing drive that can be written to. Choose a full path on a writable drive.");
    // Relative and empty paths are refused even though the current folder may be writable. A full
    // path whose last levels do not exist yet is accepted, because the project's folders are
    // created later.
    const struct
    {
        QString path;
        int result;
    } cases[] = {
        {QStringLiteral("Project"), 0}, {QStringLiteral("Projects/Drive"), 0},      {QString(), 0},
        {m_folder.path(), 1},           {path(QStringLiteral("not/yet/there")), 1},
    };
    for (const auto &c : cases) {
        CINV_ProjectUtil util;
        EXPECT_EQ(util.CheckDrive(c.path), c.result) << c.path.toStdString();
        // Here 0 is the refusal, so the message is expected to be empty when the result is 1.
        EXPECT_EQ(util.GetMessage(), c.result ? QString() : refused) << c.path.toStdString();
    }
}

TEST_F(ProjectFolderTest, CheckDriveRefusesReadOnlyMount)
{
    ReadOnlyMount mount(path(QStringLiteral("ro")));
    // A folder that merely lacks write permission is not enough for this test, so it asks
    // isMount() and not only whether path() is set.
    if (!mount.isMount())
        GTEST_SKIP() << "no read-only mount can be made here";
    CINV_ProjectUtil util;
    EXPECT_EQ(util.CheckDrive(mount.path()), 0);
    // Neither Projects nor New exists, so the refusal has to come from the mount above them.
    EXPECT_EQ(util.CheckDrive(mount.path() + u"/Projects/New"), 0);
    EXPECT_FALSE(util.GetMessage().isEmpty());
}

TEST_F(ProjectFolderTest, CreateDirectoriesMakesEveryLevel)
{
    const QString deep = path(QStringLiteral("a/b/c"));
    // The doubled slash at the end must not count as a further, unnamed level.
    EXPECT_EQ(CINV_ProjectUtil::CreateDirectories(deep + u"//"), 1);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(CINV_ProjectUtil::CreateDirectories(deep), 1); // existing levels are fine
}

TEST_F(ProjectFolderTest, CreateDirectoriesInReadOnlyFolderFails)
{
    ReadOnlyMount mount(path(QStringLiteral("ro")));
    // Either kind of read-only folder will do here, since creating a folder fails in both.
    if (mount.path().isEmpty())
        GTEST_SKIP() << "no read-only folder can be made here";
    EXPECT_EQ(CINV_ProjectUtil::CreateDirectories(mount.path() + u"/x/y"), 0);
    // Looks at the first level: a failed call must not leave part of the path behind.
    EXPECT_FALSE(QFileInfo::exists(mount.path() + u"/x"));
}

TEST_F(ProjectFolderTest, CreateDirectoriesBelowAFileFails)
{
    writeFile(path(QStringLiteral("file")));
    // "file" is a regular file, so no folder can be made below it.
    EXPECT_EQ(CINV_ProjectUtil::CreateDirectories(path(QStringLiteral("file/sub"))), 0);
}

TEST_F(ProjectFolderTest, PrepareFileInNewFolderLeavesNoFile)
{
    // Both Projects and P1 are missing, so PrepareFile has to create two levels. With no file to
    // replace it asks nothing, and it must not leave an empty target behind.
    const QString target = path(QStringLiteral("Projects/P1/P1.vmproj"));
    EXPECT_EQ(CINV_ProjectUtil::PrepareFile(target), 1);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Projects/P1"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

// The existing file stays either way: the new project's save replaces it, so
// a creation that fails after the Yes loses nothing.
TEST_F(ProjectFolderTest, PrepareFileAsksBeforeReplacingAndKeepsTheFile)
{
    const QString target = path(QStringLiteral("P1.vmproj"));
    const struct
    {
        int answer;
        int result;
    } cases[] = {{IPromptService::IdNo, 0}, {IPromptService::IdYes, 1}};
    for (const auto &c : cases) {
        // Each row starts from the same content and an empty prompt list, so the single prompt
        // counted below belongs to this row.
        writeFile(target);
        m_prompts.clear();
        m_prompts.queueAnswer(c.answer);
        EXPECT_EQ(CINV_ProjectUtil::PrepareFile(target), c.result);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.answer;
        EXPECT_EQ(file.readAll(), "old project") << c.answer;
        // Hidden files are listed too, so that a leftover under a dotted name would also be
        // noticed.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("P1.vmproj")});
        ASSERT_EQ(m_prompts.shown().size(), 1);
        const auto &shown = m_prompts.shown().first();
        EXPECT_EQ(shown.text, target + u" already exists.\nDo you want to replace it?");
        EXPECT_EQ(shown.buttons, IPromptService::YesNo);
        EXPECT_EQ(shown.icon, IPromptService::Question);
    }
}

// What the save would refuse is refused here, after the question.
TEST_F(ProjectFolderTest, PrepareFileRefusesWhatCannotBeSavedThere)
{
    const QString readOnly = path(QStringLiteral("ReadOnly.vmproj"));
    writeFile(readOnly);
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    // 100 Korean syllables take 300 bytes: more than a file name may have.
    const QString tooLong = path(QString(100, u'한') + ProjectFile::Extension);
    for (const QString &target : {readOnly, tooLong}) {
        m_prompts.clear();
        // The Yes is for the read-only file, which exists and is asked about. The checks look at
        // the last prompt, so they hold whether or not a question came before the warning.
        m_prompts.queueAnswer(IPromptService::IdYes);
        EXPECT_EQ(CINV_ProjectUtil::PrepareFile(target), 0) << target.toStdString();
        ASSERT_FALSE(m_prompts.shown().isEmpty());
        EXPECT_EQ(m_prompts.shown().last().icon, IPromptService::Warning);
        EXPECT_FALSE(m_prompts.shown().last().text.isEmpty());
    }
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ReadOnly.vmproj")});
}

TEST_F(ProjectFolderTest, PrepareFileOnHeldFileShowsErrorAndKeepsIt)
{
    const QString target = path(QStringLiteral("P1.vmproj"));
    writeFile(target);
    // The hold lasts as long as this object, so it must stay alive across PrepareFile.
    auto held = CSharedFile::OpenHold(target);
    EXPECT_EQ(CINV_ProjectUtil::PrepareFile(target), 0);
    ASSERT_EQ(m_prompts.shown().size(), 1); // no replace question, only the error
    EXPECT_EQ(m_prompts.shown().first().icon, IPromptService::Warning);
    EXPECT_TRUE(m_prompts.shown().first().text.contains(target));
    // Released before the file is read back, so that the reading does not depend on what a hold
    // lets others do.
    held.reset();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old project");
}

TEST_F(ProjectFolderTest, PrepareFileInReadOnlyFolderShowsSystemError)
{
    ReadOnlyMount mount(path(QStringLiteral("ro")));
    if (mount.path().isEmpty())
        GTEST_SKIP() << "no read-only folder can be made here";
    EXPECT_EQ(CINV_ProjectUtil::PrepareFile(mount.path() + u"/P1.vmproj"), 0);
    // P1.vmproj does not exist there, so no question comes first and the warning is the only
    // prompt. Its wording depends on the system, hence only a check that there is some.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.shown().first().icon, IPromptService::Warning);
    EXPECT_FALSE(m_prompts.shown().first().text.isEmpty());
}

} // namespace
