#include "project/FileLock.h"

#include "framework/Exceptions.h"
#include "project/SharedFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a test open in the given mode succeeds; the file is closed again.
template<typename Open> bool opens(Open open)
{
    try {
        open();
        return true;
    } catch (const CFileException &) {
        return false;
    }
}

} // namespace

CFileLock::CFileLock() = default;

CFileLock::~CFileLock() = default;

int CFileLock::Lock(const QString &path)
{
    Unlock();
    m_strPath = path;
    if (IsLockedByOther())
        return 0;
    try {
        m_file = CSharedFile::OpenHold(m_strPath);
    } catch (const CFileException &) {
        return 0;
    }
    m_bLocked = 1;
    return 1;
}

void CFileLock::Unlock()
{
    m_file.reset();
    m_bLocked = 0;
}

int CFileLock::IsLockedByOther() const
{
    if (m_bLocked)
        return 0;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(m_strPath).constData(), &st) != 0)
        return 0;
    // The read-only attribute is the owner's write permission.
    if (!(st.st_mode & S_IWUSR))
        return 1;
    if (opens([this] { CSharedFile::OpenExclusiveWrite(m_strPath, CSharedFile::openExisting); }))
        return 0;
    if (opens([this] { CSharedFile::OpenSharedRead(m_strPath); }))
        return 1;
    return 0;
}

int CFileLock::IsHeldElsewhere(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
