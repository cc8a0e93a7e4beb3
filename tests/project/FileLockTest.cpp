/*
 * Checks CFileLock and the CSharedFile open functions against real locks, both inside one process
 * and between processes. The fixture writes a small file into a temporary folder; the tests take
 * it through one route and look at what another route gets. The other side is either the helper
 * program at LOCK_HOLDER_PATH or the flock command, driven through its standard input and output.
 * A test has to read "ready" before it goes on, since only then is the file known to be held. The
 * helper objects let go in their destructors, so scopes decide how long the file stays held.
 */
#include "framework/Exceptions.h"
#include "project/FileLock.h"
#include "project/SharedFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

QString helperPath()
{
    // QStringLiteral builds its string at compile time, so the macro has to expand to a string
    // literal, not to a variable.
    return QStringLiteral(LOCK_HOLDER_PATH);
}

// The lock holder, a second process with the file open in one sharing mode.
class OtherProcess
{
public:
    // Starts the holder and waits for its first line ("ready" or "refused N").
    QString start(const QString &mode, const QString &path)
    {
        m_process.start(helperPath(), {mode, path});
        // Each wait is limited to five seconds, so a helper that is absent or silent gives "no
        // answer" and fails the caller's comparison instead of hanging the run.
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            return QStringLiteral("no answer");
        // readLine keeps the line ending; trimming it lets callers compare with plain "ready".
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    ~OtherProcess()
    {
        // A helper that never started or has already ended has no input to write to and no lock to
        // give up.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The newline ends the helper's getline and closing the channel gives it end of file. The
        // wait matters most: the system drops the lock when the process is gone, so code after
        // this scope may rely on a free file.
        m_process.write("\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// What another process's CFileLock makes of the file.
QString probeFromOtherProcess(const QString &path)
{
    QProcess probe;
    probe.start(helperPath(), {QStringLiteral("probe"), path});
    // The probe ends without input, so its complete output is there after this wait. If it could
    // not start, the result is an empty string, which matches none of the expected texts.
    probe.waitForFinished(5000);
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

class FileLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("project.vmproj"));
        // This QFile is local, so it is flushed and closed on return and the fixture itself keeps
        // no open handle that could disturb a lock. Later tests compare the file with these eight
        // bytes.
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contents");
    }

    QString m_path;
    // Deletes the folder with its content when the fixture goes. GoogleTest builds a new fixture
    // for each test, so changed permissions and truncated files do not carry over.
    QTemporaryDir m_dir;
};

TEST_F(FileLockTest, MissingFileIsNotLockedNorCreated)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.vmproj"));
    CFileLock lock;
    // A failed Lock still remembers the path it was given, and a missing file is not reported as
    // held by somebody else.
    EXPECT_EQ(lock.Lock(missing), 0);
    EXPECT_EQ(lock.isLocked(), 0);
    EXPECT_EQ(lock.path(), missing);
    EXPECT_EQ(lock.IsLockedByOther(), 0);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(FileLockTest, EmptyPathIsNotLocked)
{
    CFileLock lock;
    EXPECT_EQ(lock.Lock(QString()), 0);
    EXPECT_EQ(lock.IsLockedByOther(), 0);
}

TEST_F(FileLockTest, ReadOnlyFileCountsAsHeld)
{
    // No process has the file open here, yet IsLockedByOther gives 1, because missing write
    // permission counts too. IsHeldElsewhere draws the line differently and gives 0 for the same
    // permissions.
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup));
    CFileLock lock;
    EXPECT_EQ(lock.Lock(m_path), 0);
    EXPECT_EQ(lock.isLocked(), 0);
    EXPECT_EQ(lock.IsLockedByOther(), 1);
}

TEST_F(FileLockTest, LockTwiceTakesTheHoldAgain)
{
    CFileLock lock;
    EXPECT_EQ(lock.Lock(m_path), 1);
    // An object's own hold does not block its second Lock, although the hold of a different
    // CFileLock would.
    EXPECT_EQ(lock.Lock(m_path), 1);
    EXPECT_EQ(lock.isLocked(), 1);
    EXPECT_EQ(lock.IsLockedByOther(), 0);
}

TEST_F(FileLockTest, UnlockAndDestructorRelease)
{
    CFileLock first;
    ASSERT_EQ(first.Lock(m_path), 1);
    first.Unlock();
    EXPECT_EQ(first.isLocked(), 0);
    EXPECT_EQ(first.path(), m_path);
    {
        // Locking through a second object proves that Unlock really released the file and did not
        // just reset a flag. Its destructor has to release as well, or the last Lock below would
        // be refused.
        CFileLock second;
        EXPECT_EQ(second.Lock(m_path), 1);
    }
    EXPECT_EQ(first.Lock(m_path), 1);
}

// The hold conflicts with a second open inside this process as well, which is
// why the project unlocks before it writes its own file.
TEST_F(FileLockTest, HoldConflictsWithinTheProcess)
{
    CFileLock lock;
    ASSERT_EQ(lock.Lock(m_path), 1);
    CFileLock other;
    EXPECT_EQ(other.Lock(m_path), 0);
    EXPECT_EQ(other.IsLockedByOther(), 1);
    // The hold shuts out writers but lets readers in, even when both are in the same process.
    EXPECT_THROW(CSharedFile::OpenExclusiveWrite(m_path, CSharedFile::openExisting), CFileException);
    EXPECT_NO_THROW(CSharedFile::OpenSharedRead(m_path));
}

TEST_F(FileLockTest, HeldByOtherProcess)
{
    OtherProcess other;
    // An assertion, not an expectation: without a confirmed holder the checks below would say
    // nothing about conflicts.
    ASSERT_EQ(other.start(QStringLiteral("hold"), m_path), u"ready");
    CFileLock lock;
    EXPECT_EQ(lock.Lock(m_path), 0);
    EXPECT_EQ(lock.isLocked(), 0);
    EXPECT_EQ(lock.IsLockedByOther(), 1);
}

TEST_F(FileLockTest, HeldElsewhereSeesOnlyLocksOfOtherOpens)
{
    // The static call needs no lock object and reports 0 both for a free file and for a missing
    // one.
    EXPECT_EQ(CFileLock::IsHeldElsewhere(m_path), 0);
    EXPECT_EQ(CFileLock::IsHeldElsewhere(m_dir.filePath(QStringLiteral("missing.vmproj"))), 0);
    {
        CFileLock ours; // another open in this process counts as well
        ASSERT_EQ(ours.Lock(m_path), 1);
        EXPECT_EQ(CFileLock::IsHeldElsewhere(m_path), 1);
    }
    {
        OtherProcess other;
        ASSERT_EQ(other.start(QStringLiteral("hold"), m_path), u"ready");
        EXPECT_EQ(CFileLock::IsHeldElsewhere(m_path), 1);
    }
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_EQ(CFileLock::IsHeldElsewhere(m_path), 0) << "read-only is not held";
}

TEST_F(FileLockTest, OpenedExclusivelyByOtherProcess)
{
    OtherProcess other;
    ASSERT_EQ(other.start(QStringLiteral("exclusive"), m_path), u"ready");
    CFileLock lock;
    EXPECT_EQ(lock.Lock(m_path), 0);
    // An exclusive open makes Lock fail but is not reported here, unlike a hold, which gives 1. So
    // 0 from IsLockedByOther does not mean that Lock would succeed.
    EXPECT_EQ(lock.IsLockedByOther(), 0);
}

TEST_F(FileLockTest, OtherProcessSeesOurHold)
{
    CFileLock lock;
    ASSERT_EQ(lock.Lock(m_path), 1);
    // The helper tries Lock first, releases, then asks through a fresh object. While we hold the
    // file it prints lock=0 other=1; after Unlock the same steps print lock=1 other=0.
    EXPECT_EQ(probeFromOtherProcess(m_path), u"lock=0 other=1");
    lock.Unlock();
    EXPECT_EQ(probeFromOtherProcess(m_path), u"lock=1 other=0");
}

TEST_F(FileLockTest, SecondInstanceReadsButCannotWriteOurHeldFile)
{
    // A second instance reads the held project with shared reading but takes no lock.
    CFileLock lock;
    ASSERT_EQ(lock.Lock(m_path), 1);
    OtherProcess reader;
    EXPECT_EQ(reader.start(QStringLiteral("shared"), m_path), u"ready");
    OtherProcess writer;
    // The helper prints the cause as a number, so the expected text is built from the enum value.
    EXPECT_EQ(writer.start(QStringLiteral("exclusive"), m_path),
              QStringLiteral("refused %1").arg(int(CFileException::sharingViolation)));
}

// What each of our opens gets while another process has the file open in a
// given mode.
struct SharingCase
{
    // The mode word handed to the helper. The flags after it tell whether each of our own opens
    // should succeed while the helper keeps the file in that mode.
    const char *heldAs;
    bool exclusiveWrite, exclusiveRead, sharedRead, hold;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages; without it
// the parameter would be shown as raw bytes.
void PrintTo(const SharingCase &c, std::ostream *os)
{
    *os << "held as " << c.heldAs;
}

class SharingModesTest : public FileLockTest, public ::testing::WithParamInterface<SharingCase>
{
};

using Open = std::function<std::unique_ptr<CSharedFile>(const QString &)>;

// True when the open works; a refusal must be the sharing violation.
testing::AssertionResult opens(const Open &open, const QString &path)
{
    try {
        // The returned file is a temporary and is closed at the end of this statement. Were it
        // kept, one successful open could block the next one that the caller tries.
        open(path);
        return testing::AssertionSuccess();
    } catch (const CFileException &e) {
        if (e.m_cause != CFileException::sharingViolation)
            return testing::AssertionFailure() << "cause " << e.m_cause << " instead of a sharing violation";
        return testing::AssertionFailure() << "sharing violation";
    }
}

TEST_P(SharingModesTest, OpensAgainstOtherProcess)
{
    const SharingCase &c = GetParam();
    OtherProcess other;
    ASSERT_EQ(other.start(QString::fromLatin1(c.heldAs), m_path), u"ready");
    // The wrapper fixes the second argument, so that this open fits the one-argument Open
    // signature like the others.
    const auto exclusiveWrite = [](const QString &p) {
        return CSharedFile::OpenExclusiveWrite(p, CSharedFile::openExisting);
    };
    EXPECT_EQ(bool(opens(exclusiveWrite, m_path)), c.exclusiveWrite);
    EXPECT_EQ(bool(opens(&CSharedFile::OpenExclusiveRead, m_path)), c.exclusiveRead);
    EXPECT_EQ(bool(opens(&CSharedFile::OpenSharedRead, m_path)), c.sharedRead);
    EXPECT_EQ(bool(opens(&CSharedFile::OpenHold, m_path)), c.hold);
    // Taking a file for replacement is expected to succeed exactly where an exclusive write does,
    // so it shares that column.
    EXPECT_EQ(bool(opens(&CSharedFile::LockForReplace, m_path)), c.exclusiveWrite);
}

// "hold" and "shared" let in a shared read and a further hold but no exclusive open. The two
// exclusive modes let in nothing, so "exclusive-read" turns away even other readers.
INSTANTIATE_TEST_SUITE_P(HeldModes, SharingModesTest,
                         ::testing::Values(SharingCase{"hold", false, false, true, true},
                                           SharingCase{"shared", false, false, true, true},
                                           SharingCase{"exclusive", false, false, false, false},
                                           SharingCase{"exclusive-read", false, false, false, false}),
                         [](const auto &info) {
                             std::string name = info.param.heldAs;
                             // GoogleTest allows no dash in a test name, so "exclusive-read"
                             // becomes "exclusiveread".
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(FileLockTest, ErrorCarriesSystemCodeAndPath)
{
    OtherProcess other;
    ASSERT_EQ(other.start(QStringLiteral("exclusive"), m_path), u"ready");
    try {
        CSharedFile::OpenSharedRead(m_path);
        // FAIL leaves the test at once, so an open that wrongly succeeds cannot pass by skipping
        // the handler.
        FAIL() << "the open should be refused";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        EXPECT_GT(e.m_lOsError, 0);
        EXPECT_EQ(e.m_strFileName, m_path);
        EXPECT_TRUE(e.GetErrorMessage().contains(m_path));
    }
}

TEST_F(FileLockTest, CreateAlwaysLeavesAHeldFileUntouched)
{
    OtherProcess other;
    ASSERT_EQ(other.start(QStringLiteral("hold"), m_path), u"ready");
    // createAlways may empty the file only after it has won the lock. If it truncated while
    // opening, the refused call would already have destroyed the holder's data, and the comparison
    // below would find no "contents".
    EXPECT_THROW(CSharedFile::OpenExclusiveWrite(m_path, CSharedFile::createAlways), CFileException);
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "contents");
}

TEST_F(FileLockTest, CreateAlwaysTruncatesAFreeFileAndCreatesAMissingOne)
{
    // The eight bytes from SetUp are gone as soon as the open returns, before anything is written.
    auto existing = CSharedFile::OpenExclusiveWrite(m_path, CSharedFile::createAlways);
    EXPECT_EQ(existing->size(), 0);
    EXPECT_EQ(existing->fileName(), m_path);
    const QString fresh = m_dir.filePath(QStringLiteral("new.vmproj"));
    auto created = CSharedFile::OpenExclusiveWrite(fresh, CSharedFile::createAlways);
    EXPECT_TRUE(created->isWritable());
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(FileLockTest, OpenErrorsNameTheirCause)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing"));
    // Two failures that must stay distinct: a path that does not exist, and a folder where a file
    // is expected.
    struct Case
    {
        QString path;
        CFileException::Cause cause;
    } cases[] = {{missing, CFileException::fileNotFound}, {m_dir.path(), CFileException::accessDenied}};
    for (const Case &c : cases) {
        try {
            CSharedFile::OpenSharedRead(c.path);
            // Unlike FAIL, this records the error and lets the loop go on to the next case.
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.path.toStdString();
        }
    }
    // LockForReplace treats a missing file as nothing to protect: it returns null instead of
    // throwing and creates no file. Callers therefore have to allow for null.
    EXPECT_EQ(CSharedFile::LockForReplace(missing), nullptr);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(FileLockTest, ExclusiveReadOfReadOnlyFileReads)
{
    ASSERT_TRUE(QFile::setPermissions(m_path, QFile::ReadOwner));
    // Exclusive reading has to work without write permission, while the exclusive write below
    // still fails for lack of it.
    auto file = CSharedFile::OpenExclusiveRead(m_path);
    EXPECT_EQ(file->readAll(), "contents");
    EXPECT_THROW(CSharedFile::OpenExclusiveWrite(m_path, CSharedFile::openExisting), CFileException);
}

// Another program that locks with flock(1): "ready" once it holds the file,
// which it keeps until its standard input closes.
class FlockProgram
{
public:
    QString start(const QString &kind, const QString &path)
    {
        // flock runs the shell command only after it has the lock, so "ready" proves the hold.
        // With --nonblock it gives up at once on a conflict instead of waiting, and the shell's
        // read then keeps the lock in place.
        m_process.start(QStringLiteral("flock"), {kind, QStringLiteral("--nonblock"), path, QStringLiteral("-c"),
                                                  QStringLiteral("echo ready; read line")});
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(5000))
            return QStringLiteral("no answer");
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~FlockProgram()
    {
        // End of input ends the shell's read; the shell and flock then exit, and the lock goes
        // with them.
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

int flockExitCode(const QString &kind, const QString &path)
{
    QProcess flock;
    // Gives 0 when the lock was free and "true" ran, and 1 when --nonblock met a conflicting lock.
    flock.start(QStringLiteral("flock"), {kind, QStringLiteral("--nonblock"), path, QStringLiteral("true")});
    flock.waitForFinished(5000);
    return flock.exitCode();
}

TEST_F(FileLockTest, AFlockOfAnotherProgramIsHonoured)
{
    {
        FlockProgram reader;
        ASSERT_EQ(reader.start(QStringLiteral("--shared"), m_path), u"ready");
        // Even a shared lock of another program counts as held, though it still lets us read.
        EXPECT_EQ(CFileLock::IsHeldElsewhere(m_path), 1);
        EXPECT_NO_THROW(CSharedFile::OpenSharedRead(m_path)) << "readers share the file";
        try {
            CSharedFile::LockForReplace(m_path);
            ADD_FAILURE() << "a save replaced a file that another program holds";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        }
    }
    {
        FlockProgram writer;
        ASSERT_EQ(writer.start(QStringLiteral("--exclusive"), m_path), u"ready");
        // Against an exclusive flock even shared reading is refused.
        EXPECT_THROW(CSharedFile::OpenSharedRead(m_path), CFileException);
        CFileLock lock;
        EXPECT_EQ(lock.Lock(m_path), 0);
    }
    // Reached only after both programs have ended, so a lock found here could only come from our
    // own calls above.
    EXPECT_EQ(CFileLock::IsHeldElsewhere(m_path), 0) << "the probe leaves no lock behind";
    EXPECT_NE(CSharedFile::LockForReplace(m_path), nullptr);
}

TEST_F(FileLockTest, AProgramThatLocksWithFlockSeesOurHold)
{
    CFileLock lock;
    ASSERT_EQ(lock.Lock(m_path), 1);
    // To flock a hold looks like a shared lock: an exclusive request fails with 1, a shared one
    // gets 0.
    EXPECT_EQ(flockExitCode(QStringLiteral("--exclusive"), m_path), 1);
    EXPECT_EQ(flockExitCode(QStringLiteral("--shared"), m_path), 0) << "a hold lets others read";
    lock.Unlock();
    EXPECT_EQ(flockExitCode(QStringLiteral("--exclusive"), m_path), 0);
}

TEST_F(FileLockTest, ReplaceGuardStopsRenameOverHeldFile)
{
    {
        auto guard = CSharedFile::LockForReplace(m_path);
        ASSERT_NE(guard, nullptr);
        // The guard blocks Lock in the other process but is not reported as a hold, the same
        // picture an exclusive open gives.
        EXPECT_EQ(probeFromOtherProcess(m_path), u"lock=0 other=0");
    }
    OtherProcess other;
    ASSERT_EQ(other.start(QStringLiteral("hold"), m_path), u"ready");
    EXPECT_THROW(CSharedFile::LockForReplace(m_path), CFileException);
}

} // namespace
