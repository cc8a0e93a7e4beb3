/*
 * Checks how CFileRemover deletes files and folder trees, and when it asks about read-only files.
 * Tests create files under the fixture's folder, queue an answer in the scripted prompt service
 * before they call Remove, and then compare the disk, the recorded prompts and the remover's
 * fields. A return of 1 does not prove that the target is gone: a file kept by the user's answer
 * also gives 1, and only m_bKept tells the two apart.
 */
#include "framework/PromptService.h"
#include "framework/ScriptedPromptService.h"
#include "project/FileRemover.h"
#include "support/PromptFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class FileRemoverTest : public PromptFixture
{
protected:
    QString makeFile(const QString &relative, bool readOnly = false) const
    {
        const QString name = path(relative);
        // Creates missing parent folders, so callers can pass nested names such as tree/sub/b.txt.
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        // Permissions come last, because a file that is already read-only could not be opened for
        // writing here.
        if (readOnly)
            QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup);
        return name;
    }
};

TEST_F(FileRemoverTest, StartsWithoutError)
{
    CFileRemover remover;
    EXPECT_EQ(remover.m_strErrorText, u"No error");
    EXPECT_EQ(remover.m_dwErrorCode, 0u);
    EXPECT_EQ(remover.m_bAskIfReadOnly, 0);
    EXPECT_EQ(remover.m_bKept, 0);
}

TEST_F(FileRemoverTest, RemovesWritableFileWithoutAsking)
{
    const QString file = makeFile(QStringLiteral("contents.~tmpx"));
    CFileRemover remover;
    // Asking is switched on, yet a writable file must go without a prompt.
    remover.m_bAskIfReadOnly = 1;
    EXPECT_EQ(remover.Remove(file), 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(FileRemoverTest, ReadOnlyFileAnswers)
{
    // No and Cancel end alike for a single file: it stays, m_bKept is 1, and the call still
    // returns 1 with error code 0.
    const struct
    {
        const char *what;
        int answer;
        bool deleted;
        quint8 kept;
    } cases[] = {
        {"Yes", IPromptService::IdYes, true, 0},
        {"No", IPromptService::IdNo, false, 1},
        {"Cancel", IPromptService::IdCancel, false, 1},
    };
    for (const auto &c : cases) {
        const QString file = makeFile(QStringLiteral("contents.~tmpx"), true);
        // Drops the prompts of the previous round, so that the count of one below refers to this
        // round alone.
        m_prompts.clear();
        m_prompts.queueAnswer(c.answer);
        CFileRemover remover;
        remover.m_bAskIfReadOnly = 1;
        EXPECT_EQ(remover.Remove(file), 1) << c.what;
        EXPECT_EQ(QFileInfo::exists(file), !c.deleted) << c.what;
        EXPECT_EQ(remover.m_bKept, c.kept) << c.what;
        EXPECT_EQ(remover.m_dwErrorCode, 0u) << c.what;
        ASSERT_EQ(m_prompts.shown().size(), 1) << c.what;
        const auto &shown = m_prompts.shown().first();
        EXPECT_EQ(shown.caption, u"Warning");
        // The prompt shows the bare file name without its folder, and the text is compared letter
        // by letter.
        EXPECT_EQ(shown.text, u"contents.~tmpx is read olny. Do you want delete it?");
        EXPECT_EQ(shown.buttons, IPromptService::YesNoCancel);
        EXPECT_EQ(shown.icon, IPromptService::Question);
        // A kept file has to go before the next round, since makeFile could not open the same
        // read-only name for writing. After Yes the file is already gone and both calls just fail.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(file);
    }
}

TEST_F(FileRemoverTest, ReadOnlyFileGoesWithoutAskingWhenNotAsked)
{
    const QString file = makeFile(QStringLiteral("contents.~tmpx"), true);
    CFileRemover remover;
    EXPECT_EQ(remover.Remove(file), 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(FileRemoverTest, RemovesFolderTree)
{
    makeFile(QStringLiteral("tree/a.txt"));
    makeFile(QStringLiteral("tree/sub/b.txt"));
    // Dot files and empty folders have to be found too; a folder with one overlooked entry is not
    // empty and could not be removed.
    makeFile(QStringLiteral("tree/sub/.hidden"), true);
    QDir().mkpath(path(QStringLiteral("tree/empty")));
    CFileRemover remover;
    EXPECT_EQ(remover.Remove(path(QStringLiteral("tree"))), 1);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree"))));
}

TEST_F(FileRemoverTest, KeptFileLeavesItsFoldersWithoutError)
{
    makeFile(QStringLiteral("tree/a.txt"));
    const QString kept = makeFile(QStringLiteral("tree/sub/locked.txt"), true);
    // One answer is enough, as only locked.txt is read-only.
    m_prompts.queueAnswer(IPromptService::IdNo);
    CFileRemover remover;
    remover.m_bAskIfReadOnly = 1;
    EXPECT_EQ(remover.Remove(path(QStringLiteral("tree"))), 1);
    // The kept file also keeps tree/sub and tree, while its writable neighbour a.txt is still
    // deleted. Folders that stay for this reason are not an error.
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree/a.txt"))));
    EXPECT_EQ(remover.m_bKept, 1);
    EXPECT_EQ(remover.m_dwErrorCode, 0u);
}

TEST_F(FileRemoverTest, MissingOrEmptyPathFails)
{
    // A file next to the missing targets, to show that a failed call, above all one with an empty
    // path, deletes nothing else.
    makeFile(QStringLiteral("bystander"));
    for (const QString &target : {QString(), path(QStringLiteral("missing")), path(QStringLiteral("no/such/file"))}) {
        CFileRemover remover;
        EXPECT_EQ(remover.Remove(target), 0) << target.toStdString();
        EXPECT_EQ(remover.m_dwErrorCode, quint32(ENOENT)) << target.toStdString();
        EXPECT_FALSE(remover.m_strErrorText.isEmpty());
        EXPECT_NE(remover.m_strErrorText, u"No error");
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("bystander"))));
}

// A link inside the folder goes, never what it points to.
TEST_F(FileRemoverTest, LinksAreNotFollowed)
{
    const QString outside = makeFile(QStringLiteral("outside/keep.txt"));
    QDir().mkpath(path(QStringLiteral("tree")));
    // The link points to a folder, so a walk that followed it would delete outside/keep.txt.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/link"))));
    CFileRemover remover;
    EXPECT_EQ(remover.Remove(path(QStringLiteral("tree"))), 1);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree"))));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST(FExeptionTest, CarriesSystemText)
{
    // The exception takes the system error number and looks up its text itself.
    const CFExeption e(ENOENT);
    EXPECT_EQ(e.m_dwErrorCode, quint32(ENOENT));
    EXPECT_EQ(e.m_strErrorText, u"No such file or directory");
}

} // namespace
