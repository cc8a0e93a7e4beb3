#include "framework/Exceptions.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/FileSystemCalls.h"
#include "project/INV_Project.h"
#include "support/FileBytes.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"
#include "support/TestEnvironment.h"
#include "tools/torvane-cli/CliCommand.h"
#include "tools/torvane-cli/CorePlugin.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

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

namespace {
// A writer of the command-line tool, run in this process so that its file
// calls go through the failing ones: OUT as it was before, and the command.
struct CliWriter
{
    const char *what;
    std::optional<QByteArray> old; // none: OUT does not exist before
    std::function<QStringList(const QString &project, const QString &out)> args;
};

const CliCommand &commandNamed(const QString &name)
{
    for (const CliCommand *command : {&kExportCommand, &kDumpCommand, &kMigrateCommand, &kPackCommand, &kNewCommand}) {
        if (name == QLatin1String(command->name))
            return *command;
    }
    throw std::invalid_argument("no such command");
}
} // namespace

// The same for every other file the tool writes: before the rename a failure
// exits 1 and leaves OUT as it was; after it, OUT holds the whole new file,
// and a failed sync of its folder exits 3; nothing is left beside OUT.
TEST_F(SaveFaultTest, EveryWriterOfTheToolKeepsItsOldFileOrWritesTheNewOneWhole)
{
    const CliWriter writers[] = {
        {"export csv", QByteArray("old report\n"),
         [](const QString &project, const QString &out) {
             return QStringList{QStringLiteral("export"),   project, QStringLiteral("--format"), QStringLiteral("csv"),
                                QStringLiteral("--output"), out};
         }},
        {"export pdf", QByteArray("old report\n"),
         [](const QString &project, const QString &out) {
             return QStringList{QStringLiteral("export"),   project, QStringLiteral("--format"), QStringLiteral("pdf"),
                                QStringLiteral("--output"), out};
         }},
        {"dump", std::nullopt,
         [](const QString &, const QString &out) {
             return QStringList{QStringLiteral("dump"), QStringLiteral("K240"), QStringLiteral("1.6"),
                                QStringLiteral("Pump"), out};
         }},
        {"migrate", QByteArray("old project\n"),
         [](const QString &project, const QString &out) {
             return QStringList{QStringLiteral("migrate"),
                                project,
                                out,
                                QStringLiteral("--drive"),
                                QStringLiteral("Pump"),
                                QStringLiteral("--to"),
                                QStringLiteral("1.5")};
         }},
        {"pack", QByteArray("old container\n"),
         [](const QString &project, const QString &out) {
             return QStringList{QStringLiteral("pack"), out, QStringLiteral("a=") + project};
         }},
        {"new", std::nullopt,
         [](const QString &, const QString &out) {
             return QStringList{QStringLiteral("new"),       out,
                                QStringLiteral("--name"),    QStringLiteral("Plant"),
                                QStringLiteral("--drive"),   QStringLiteral("Pump"),
                                QStringLiteral("--model"),   QStringLiteral("K240"),
                                QStringLiteral("--version"), QStringLiteral("1.6")};
         }},
    };
    Cli::CorePlugin::SetPath(TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so"));
    const QString out = path(QStringLiteral("out.file"));
    const auto reset = [&](const CliWriter &writer) {
        QFile::remove(out);
        if (writer.old)
            FileBytes::write(out, *writer.old);
    };
    const auto runThrough = [&](const CliWriter &writer, FailingCalls &calls) {
        QStringList args = writer.args(m_file, out);
        const CliCommand &command = commandNamed(args.takeFirst());
        FileIo::InstallSystemCalls(&calls);
        const int code = command.run(args);
        FileIo::InstallSystemCalls(nullptr);
        return code;
    };
    for (const CliWriter &writer : writers) {
        SCOPED_TRACE(writer.what);
        reset(writer);
        FailingCalls clean;
        ASSERT_EQ(runThrough(writer, clean), Cli::kSuccess);
        const QByteArray written = FileBytes::read(out);
        const qsizetype renameAt = clean.calls.indexOf(QStringLiteral("rename")) + 1;
        ASSERT_GT(renameAt, 0) << clean.calls.join(u' ').toStdString();
        for (int point = 1; point <= clean.calls.size(); ++point) {
            SCOPED_TRACE(QStringLiteral("failing call %1 (%2) of %3")
                             .arg(point)
                             .arg(clean.calls.at(point - 1), clean.calls.join(u' '))
                             .toStdString());
            reset(writer);
            FailingCalls failing(point);
            const int code = runThrough(writer, failing);
            QStringList left = folderContents();
            left.removeAll(QStringLiteral("out.file"));
            EXPECT_EQ(left, QStringList{QStringLiteral("plant.vmproj")}) << "a temporary was left";
            if (point < renameAt || (point == renameAt && code != Cli::kSuccess)) {
                EXPECT_EQ(code, Cli::kFailure);
                EXPECT_EQ(QFile::exists(out), writer.old.has_value());
                if (writer.old) {
                    EXPECT_EQ(FileBytes::read(out), *writer.old);
                }
                continue;
            }
            EXPECT_NE(code, Cli::kFailure) << "the new file is in place";
            EXPECT_EQ(code == Cli::kWrittenNotSynced, clean.calls.at(point - 1) == u"fsync");
            // A PDF carries the time it was made, a new project its own identity, a
            // migrated one the time of its save in its history.
            if (writer.what != std::string_view("export pdf") && writer.what != std::string_view("new")
                && writer.what != std::string_view("migrate")) {
                EXPECT_EQ(FileBytes::read(out), written);
            }
        }
    }
}
