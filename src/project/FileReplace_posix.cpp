#include "project/FileIo.h"

#include "framework/Exceptions.h"
#include "project/FileSystemCalls.h"
#include "project/SharedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SystemCalls final : public IFileSystemCalls
{
public:
    int open(const char *path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t write(int fd, const void *data, size_t size) override { return ::write(fd, data, size); }
    int fsync(int fd) override { return ::fsync(fd); }
    int rename(const char *from, const char *to) override { return ::rename(from, to); }
    int close(int fd) override { return ::close(fd); }
};

SystemCalls s_systemCalls;
IFileSystemCalls *s_calls = &s_systemCalls;

IFileSystemCalls &sys()
{
    return *s_calls;
}

// New names are random; this many taken ones in a row means something else
// is wrong with the folder.
constexpr int kMaxTemporaryAttempts = 100;

[[noreturn]] void throwErrno(const QString &path)
{
    CFileException::ThrowOsError(errno, path);
}

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

int openFile(const QString &path, int flags)
{
    const QByteArray name = nativeName(path);
    int fd;
    do {
        fd = sys().open(name.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0 when every byte was written, else the errno value.
int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = sys().write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

void unlinkQuietly(const QString &path)
{
    ::unlink(nativeName(path).constData());
}

enum class LockResult { locked, busy, unsupported };

// The whole file under an exclusive OFD lock, never waiting.
LockResult lockExclusively(int fd)
{
    struct flock fl
    {
    };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return LockResult::locked;
    return errno == EAGAIN || errno == EACCES ? LockResult::busy : LockResult::unsupported;
}

// The real file behind a symbolic link, so that the link survives the rename.
// A link that names no file is refused: what it names could be anywhere.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    if (!info.exists())
        throw CFileException(CFileException::badPath, ENOENT, path);
    return info.canonicalFilePath();
}

QString temporaryPattern(const QString &target)
{
    return QFileInfo(target).dir().filePath(FileIo::TemporaryPrefix(target));
}

// A save's temporary beside its target. It is locked for as long as it is
// open, which is what tells a live temporary from a stale one; unless it was
// renamed over the target it is removed again.
class SaveTemporary
{
public:
    SaveTemporary(const QString &target, const QString &errorPath) : m_errorPath(errorPath)
    {
        const QString pattern = temporaryPattern(target);
        for (int attempt = 0; attempt < kMaxTemporaryAttempts; ++attempt) {
            m_path = pattern + QString::number(QRandomGenerator::global()->generate(), 36);
            const int fd = openFile(m_path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
            if (fd < 0 && errno != EEXIST)
                throwErrno(errorPath);
            if (fd >= 0 && takeOver(fd))
                return;
        }
        CFileException::ThrowOsError(EEXIST, errorPath);
    }
    ~SaveTemporary()
    {
        // Removed while still locked, so no sweep can have put another file there.
        if (!m_renamed)
            unlinkQuietly(m_path);
        // Synced before the rename: a failed close loses nothing.
        sys().close(m_fd);
    }
    SaveTemporary(const SaveTemporary &) = delete;
    SaveTemporary &operator=(const SaveTemporary &) = delete;

    int fd() const { return m_fd; }

    void write(const std::vector<QByteArrayView> &pieces)
    {
        for (const QByteArrayView bytes : pieces) {
            if (const int error = writeAll(m_fd, bytes))
                CFileException::ThrowOsError(error, m_errorPath);
        }
        if (sys().fsync(m_fd) != 0)
            throwErrno(m_errorPath);
    }

    void renameOver(const QString &target)
    {
        if (sys().rename(nativeName(m_path).constData(), nativeName(target).constData()) != 0)
            throwErrno(m_errorPath);
        m_renamed = true;
        syncFolder(QFileInfo(target).path());
    }

private:
    // False when another save's sweep got to the new file first (it locked
    // or removed it in the moment between the create and the lock).
    bool takeOver(int fd)
    {
        struct stat st
        {
        };
        if (lockExclusively(fd) != LockResult::busy && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_fd = fd;
            return true;
        }
        sys().close(fd);
        return false;
    }

    // Without it a power loss can undo the rename. A folder that cannot be
    // opened or a file system that cannot sync one is not an error.
    void syncFolder(const QString &folder) const
    {
        const int fd = openFile(folder, O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        const int error = sys().fsync(fd) != 0 ? errno : 0;
        sys().close(fd);
        if (error != 0 && error != EINVAL && error != ENOTSUP)
            throw CFolderSyncException(CFileException::causeFromErrno(error), error, m_errorPath);
    }

    QString m_errorPath;
    QString m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

// A temporary of ours that nobody writes any more: a regular file of this
// user with no other name, and not locked by a save in progress.
void removeIfStale(const QString &path)
{
    const int fd = openFile(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    struct stat named
    {
    };
    const QByteArray name = nativeName(path);
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid()
                       && lockExclusively(fd) == LockResult::locked && ::lstat(name.constData(), &named) == 0
                       && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    if (stale)
        ::unlink(name.constData());
    sys().close(fd);
}

void removeStaleTemporaries(const QString &target)
{
    const QDir folder = QFileInfo(target).dir();
    const QStringList names = folder.entryList({FileIo::TemporaryPrefix(target) + u'*'}, QDir::Files | QDir::Hidden,
                                               QDir::Unsorted);
    for (const QString &name : names)
        removeIfStale(folder.filePath(name));
}

// The permissions that the replacement takes over. The read-only attribute
// keeps a file from being replaced, even for root.
mode_t writableMode(const CSharedFile &guard, const QString &path)
{
    struct stat st
    {
    };
    if (::fstat(guard.handle(), &st) != 0)
        throwErrno(path);
    if (!(st.st_mode & S_IWUSR))
        throw CFileException(CFileException::accessDenied, EACCES, path);
    return st.st_mode & 07777;
}

// The caller's hold on the target, exclusive for as long as this lives; its
// kind comes back when the file was not replaced, as the hold then still
// names the target.
class HeldExclusively
{
public:
    explicit HeldExclusively(CSharedFile *held) : m_held(held)
    {
        if (m_held)
            m_held->LockExclusively();
    }
    ~HeldExclusively()
    {
        if (m_held)
            m_held->LockShared();
    }
    HeldExclusively(const HeldExclusively &) = delete;
    HeldExclusively &operator=(const HeldExclusively &) = delete;

private:
    CSharedFile *m_held;
};

// Creates the missing target under its own name and removes it again.
void probeNewName(const QString &target, const QString &path)
{
    const int fd = openFile(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd < 0)
        throwErrno(path);
    unlinkQuietly(target);
    sys().close(fd);
}

} // namespace

namespace FileIo {

void InstallSystemCalls(IFileSystemCalls *calls)
{
    s_calls = calls ? calls : &s_systemCalls;
}

void WriteLocal(const QString &path, QByteArrayView bytes)
{
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (fd < 0)
        throwErrno(path);
    int error = writeAll(fd, bytes);
    if (sys().close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        // A half-written local file would stay behind: nobody knows it.
        unlinkQuietly(path);
        CFileException::ThrowOsError(error, path);
    }
}

void ReplaceAtomically(const QString &path, QByteArrayView bytes)
{
    ReplaceAtomically(path, std::vector<QByteArrayView>{bytes});
}

void ReplaceAtomically(const QString &path, const std::vector<QByteArrayView> &pieces, CSharedFile *held)
{
    const QString target = resolvedTarget(path);
    // Held until the rename is done, so no other instance's lock is bypassed
    // and no other save of this target runs meanwhile.
    const std::unique_ptr<CSharedFile> opened = held ? nullptr : CSharedFile::LockForReplace(target);
    const HeldExclusively upgraded(held);
    const CSharedFile *guard = held ? held : opened.get();
    const mode_t mode = guard ? writableMode(*guard, path) : 0;
    if (guard)
        removeStaleTemporaries(target);
    SaveTemporary temporary(target, path);
    if (guard && ::fchmod(temporary.fd(), mode) != 0)
        throwErrno(path);
    temporary.write(pieces);
    temporary.renameOver(target);
}

void CheckReplaceable(const QString &path)
{
    const QString target = resolvedTarget(path);
    const std::unique_ptr<CSharedFile> guard = CSharedFile::LockForReplace(target);
    if (!guard) {
        probeNewName(target, path);
        return;
    }
    writableMode(*guard, path);
    // The folder must take the temporary; it goes again with the object.
    const SaveTemporary probe(target, path);
}

} // namespace FileIo
