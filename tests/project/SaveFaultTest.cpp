#include "framework/Exceptions.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/FileSystemCalls.h"
#include "project/INV_Project.h"
#include "support/FileBytes.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The system's calls, recorded by name; the call numbered failAt (from 1)
// fails with the error that a full or failing disk gives for it.
class FailingCalls : public IFileSystemCalls
{
public:
    explicit FailingCalls(int failAt = 0) : m_failAt(failAt) {}

    int open(const char *path, int flags, mode_t mode) override
    {
        return fails("open", EACCES) ? -1 : ::open(path, flags, mode);
    }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        return fails("write", ENOSPC) ? -1 : ::write(fd, data, size);
    }
    int fsync(int fd) override { return fails("fsync", EIO) ? -1 : ::fsync(fd); }
    int rename(const char *from, const char *to) override { return fails("rename", EIO) ? -1 : ::rename(from, to); }
    int close(int fd) override
    {
        // The descriptor goes even when close reports an error.
        const bool failed = fails("close", EIO);
        ::close(fd);
        return failed ? -1 : 0;
    }

    QStringList calls;
    int injectedError = 0;

private:
    bool fails(const char *name, int error)
    {
        calls.append(QString::fromLatin1(name));
        if (calls.size() != m_failAt)
            return false;
        injectedError = error;
        errno = error;
        return true;
    }
    int m_failAt;
};

class SaveFaultTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        m_file = path(QStringLiteral("plant.vmproj"));
        ASSERT_EQ(m_project.Create({QStringLiteral("Plant"), m_file, QStringLiteral("Pump"), QStringLiteral("K240"),
                                    QStringLiteral("1.6")}),
                  1);
        m_project.GetProjectItem()->AddChild(m_project.GetItemCreator()->CreateDrive(QStringLiteral("Fan"),
                                                                                     QStringLiteral("K280"),
                                                                                     QStringLiteral("2.0")));
        ASSERT_EQ(m_project.Save(), 1);
        m_old = FileBytes::read(m_file);
    }
    void TearDown() override
    {
        FileIo::InstallSystemCalls(nullptr);
        PromptFixture::TearDown();
    }

    // A change that the next save writes.
    void changeAValue(int value)
    {
        IItem *pump = m_project.GetProjectItem()->GetChildren().first();
        pump->GetDriveData()
            ->GetPropertyGroup(QStringLiteral("Acceleration/Deceleration"))
            ->SetInt(QStringLiteral("P2.00"), value);
        m_project.GetProjectItem()->MarkModified();
    }
    QStringList folderContents() const
    {
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // What a save through calls gives: 1, or the OS error it reported.
    int saveThrough(FailingCalls &calls, QString *message)
    {
        FileIo::InstallSystemCalls(&calls);
        int outcome = 0;
        try {
            outcome = m_project.Save() == 1 ? 1 : -1;
        } catch (const CFileException &e) {
            outcome = -int(e.m_lOsError);
            *message = e.GetErrorMessage();
        }
        FileIo::InstallSystemCalls(nullptr);
        return outcome;
    }

    CINV_Project m_project{LoadedPlugin::projectLinks()};
    QString m_file;
    QByteArray m_old;
};
} // namespace

// The new file is synced between its last write and the rename. Every
// system call of a save fails once, in its own save: up to the rename
// the old file stays byte for byte, and the failure comes back with the
// error of the call; no failure leaves a temporary behind, and a save that
// reports success has written the whole new file.
TEST_F(SaveFaultTest, EveryFailurePointKeepsTheOldFileOrWritesTheNewOneWhole)
{
    FailingCalls clean;
    changeAValue(150);
    QString message;
    ASSERT_EQ(saveThrough(clean, &message), 1);
    const QByteArray saved = FileBytes::read(m_file);
    const qsizetype renameAt = clean.calls.indexOf(QStringLiteral("rename")) + 1;
    ASSERT_GT(renameAt, 0) << clean.calls.join(u' ').toStdString();
    ASSERT_GE(clean.calls.size(), 5) << "create, write, sync, rename and sync the folder";
    // Without the file's own sync a power loss after the rename can leave an empty file.
    const qsizetype lastWrite = clean.calls.lastIndexOf(QStringLiteral("write"));
    const qsizetype fileSync = clean.calls.indexOf(QStringLiteral("fsync"), lastWrite);
    EXPECT_TRUE(lastWrite >= 0 && fileSync > lastWrite && fileSync < renameAt - 1)
        << clean.calls.join(u' ').toStdString();
    RecordProperty("failure_points", int(clean.calls.size()));

    for (int point = 1; point <= clean.calls.size(); ++point) {
        SCOPED_TRACE(QStringLiteral("failing call %1 (%2) of %3")
                         .arg(point)
                         .arg(clean.calls.at(point - 1), clean.calls.join(u' '))
                         .toStdString());
        FileBytes::write(m_file, m_old);
        FailingCalls failing(point);
        message.clear();
        const int outcome = saveThrough(failing, &message);
        EXPECT_EQ(folderContents(), QStringList{QStringLiteral("plant.vmproj")}) << "a temporary was left";
        if (outcome == 1) {
            EXPECT_EQ(FileBytes::read(m_file), saved);
            continue;
        }
        EXPECT_EQ(outcome, -failing.injectedError) << "the failure names the error of the failed call";
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(m_file))) << message.toStdString();
        EXPECT_EQ(FileBytes::read(m_file), point <= renameAt ? m_old : saved);
    }
}
