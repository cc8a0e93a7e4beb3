#include "project/SharedFile.h"

#include "framework/Exceptions.h"
#include "project/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor and throws the exception for an errno value.
[[noreturn]] void closeAndThrow(int fd, int error, CFileException::Cause cause, const QString &path)
{
    ::close(fd);
    throw CFileException(cause, error, path);
}

int openDescriptor(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // O_NONBLOCK keeps a FIFO given as path from blocking the open; it
        // changes nothing for the regular files that are let through.
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        CFileException::ThrowOsError(errno, path);
    return fd;
}

// A folder opens for reading on POSIX; the framework's file refuses it.
void requireRegularFile(int fd, const QString &path)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        closeAndThrow(fd, errno, CFileException::causeFromErrno(errno), path);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw CNotAFileException(path);
    }
}

// 0, or the errno of a failed lock. Programs that lock with flock() (editors,
// scripts through flock(1)) do not see fcntl locks, nor these those, so both
// kinds are taken; a file system without flock() leaves the fcntl lock alone.
int flockDescriptor(int fd, short type)
{
    int result;
    do {
        result = ::flock(fd, (type == F_WRLCK ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0 || errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        return 0;
    return errno;
}

// 0, or the errno of a failed OFD lock of the whole file.
int fcntlDescriptor(int fd, short type)
{
    struct flock fl
    {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

bool isConflict(int error)
{
    return error == EAGAIN || error == EACCES || error == EWOULDBLOCK;
}

CFileException::Cause lockFailure(int error)
{
    return isConflict(error) ? CFileException::sharingViolation : CFileException::causeFromErrno(error);
}

// Whole file, never waiting. A conflict is the sharing violation.
void lockDescriptor(int fd, short type, const QString &path)
{
    int error = fcntlDescriptor(fd, type);
    if (error == 0)
        error = flockDescriptor(fd, type);
    if (error != 0)
        closeAndThrow(fd, error, lockFailure(error), path);
}

bool cannotWrite(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

} // namespace

CSharedFile::~CSharedFile() = default;

std::unique_ptr<CSharedFile> CSharedFile::openLocked(const QString &path, int flags, LockKind lock, bool truncate)
{
    const int fd = openDescriptor(path, flags);
    requireRegularFile(fd, path);
    lockDescriptor(fd, lock == exclusiveLock ? F_WRLCK : F_RDLCK, path);
    if (truncate) {
        // Only now that nobody else can have the file open.
        if (::ftruncate(fd, 0) != 0)
            closeAndThrow(fd, errno, CFileException::causeFromErrno(errno), path);
    }
    std::unique_ptr<CSharedFile> file(new CSharedFile(path));
    const QIODevice::OpenMode mode = (flags & O_ACCMODE) == O_RDONLY ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    if (!file->QFile::open(fd, mode, QFileDevice::AutoCloseHandle))
        closeAndThrow(fd, 0, CFileException::genericException, path);
    return file;
}

std::unique_ptr<CSharedFile> CSharedFile::OpenExclusiveRead(const QString &path)
{
    try {
        return openLocked(path, O_RDWR, exclusiveLock);
    } catch (const CFileException &e) {
        if (!cannotWrite(static_cast<int>(e.m_lOsError)) || e.m_cause == CFileException::sharingViolation)
            throw;
    }
    return openLocked(path, O_RDONLY, sharedLock);
}

std::unique_ptr<CSharedFile> CSharedFile::OpenSharedRead(const QString &path)
{
    return openLocked(path, O_RDONLY, sharedLock);
}

std::unique_ptr<CSharedFile> CSharedFile::OpenExclusiveWrite(const QString &path, Creation creation)
{
    const bool always = creation == createAlways;
    return openLocked(path, always ? O_RDWR | O_CREAT : O_RDWR, exclusiveLock, always);
}

std::unique_ptr<CSharedFile> CSharedFile::OpenHold(const QString &path)
{
    return openLocked(path, O_RDWR, sharedLock);
}

std::unique_ptr<CSharedFile> CSharedFile::LockForReplace(const QString &path)
{
    try {
        return OpenExclusiveWrite(path, openExisting);
    } catch (const CFileException &e) {
        if (e.m_cause == CFileException::fileNotFound)
            return nullptr;
        throw;
    }
}

void CSharedFile::LockExclusively()
{
    // An OFD lock changes its kind in one step and stays as it was on a conflict.
    int error = fcntlDescriptor(handle(), F_WRLCK);
    if (error == 0) {
        // flock() may drop the shared lock before it fails; it is taken again.
        error = flockDescriptor(handle(), F_WRLCK);
        if (error != 0)
            LockShared();
    }
    if (error != 0)
        throw CFileException(lockFailure(error), error, m_path);
}

void CSharedFile::LockShared()
{
    fcntlDescriptor(handle(), F_RDLCK);
    flockDescriptor(handle(), F_RDLCK);
}

int CFileLock::IsHeldElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return 0;
    // Asks whether a write lock could be taken; any lock of another open file conflicts.
    struct flock query
    {
    };
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    bool held = ::fcntl(fd, F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    // flock() has no query: a lock that cannot be taken is held elsewhere;
    // one that can is released by the close.
    held = held || (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
    ::close(fd);
    return held ? 1 : 0;
}
