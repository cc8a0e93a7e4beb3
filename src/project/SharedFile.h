#pragma once

#include <QFile>
#include <QString>

#include <memory>

// A file opened with one of the framework's sharing modes. The modes are
// whole-file OFD locks (fcntl F_OFD_SETLK, never waiting), which conflict
// between any two opens, in this process or another:
//   exclusive        (share exclusive)  = exclusive lock
//   hold             (deny write)       = shared lock on a read/write open
//   shared read      (read, deny none)  = shared lock
// So a held file can be read with OpenSharedRead but not opened exclusively;
// an exclusively opened file cannot be opened in any mode.
//
// Every Open* either returns an open file that holds its lock until it is
// closed or destroyed, or throws CFileException (framework/Exceptions.h):
//   - the file cannot be opened: the cause for errno (fileNotFound,
//     accessDenied, ...), m_lOsError = errno, m_strFileName = path;
//   - the lock conflicts: cause sharingViolation, m_lOsError = the errno of
//     the failed fcntl (EAGAIN); std::system_category().message(m_lOsError)
//     is the system's text.
// fileName() of the returned file is the path given.
class CSharedFile : public QFile
{
public:
    ~CSharedFile() override;

    // The path given to Open*; the file is opened by descriptor, which
    // leaves QFile's own name empty.
    QString fileName() const override { return m_path; }

    // Read access, share exclusive: an existing file that nobody else has open
    // in any mode. The lock needs a read/write descriptor; a file that cannot
    // be opened for writing (read-only attribute or read-only mount) is read
    // under a shared lock instead, which still keeps out every writer.
    static std::unique_ptr<CSharedFile> OpenExclusiveRead(const QString &path);

    // Read access, deny none: an existing file that nobody has open
    // exclusively (a held file can be read).
    static std::unique_ptr<CSharedFile> OpenSharedRead(const QString &path);

    // Read/write access, share exclusive, positioned at the start. With
    // createAlways the file is created when missing and truncated only after
    // the lock was taken, so a file that someone else has open is never
    // touched; with openExisting a missing file throws fileNotFound.
    enum Creation { openExisting, createAlways };
    static std::unique_ptr<CSharedFile> OpenExclusiveWrite(const QString &path, Creation creation);

    // Read/write access, deny write: the hold mode of the project's file lock.
    // Takes the shared lock without asking whether someone else holds it; ask
    // first (CFileLock::IsLockedByOther).
    static std::unique_ptr<CSharedFile> OpenHold(const QString &path);

    // Guard for replacing a file by renaming another over it (QSaveFile::commit
    // or rename()): holds the exclusive lock on the existing target, so a file
    // that another instance holds makes the save fail with sharingViolation
    // before anything is renamed. Returns null when the target does not exist.
    // Keep the guard until the rename is done, then drop it.
    static std::unique_ptr<CSharedFile> LockForReplace(const QString &path);

    // Turns this open's shared lock into the exclusive one, never waiting, so
    // the holder of a file can replace it without letting go of it first. A
    // conflict throws sharingViolation and leaves the shared lock held.
    void LockExclusively();
    // Turns the exclusive lock back into the shared one.
    void LockShared();

private:
    explicit CSharedFile(const QString &path) : m_path(path) {}

    enum LockKind { sharedLock, exclusiveLock };
    static std::unique_ptr<CSharedFile> openLocked(const QString &path, int flags, LockKind lock,
                                                   bool truncate = false);

    QString m_path;
};
