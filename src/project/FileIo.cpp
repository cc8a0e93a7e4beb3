#include "project/FileIo.h"

#include "framework/Exceptions.h"
#include "project/SharedFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void throwErrno(const QString &path)
{
    CFileException::ThrowOsError(errno, path);
}

int openFile(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes everything and closes; on failure closes and throws, errno kept.
void writeAndClose(int fd, QByteArrayView bytes, bool sync, const QString &path)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            CFileException::ThrowOsError(error, path);
        }
        done += n;
    }
    int error = sync && ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        CFileException::ThrowOsError(error, path);
}

// The real file behind a symbolic link, so that the link survives the rename.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

// A new, unused name beside target; the descriptor is open for writing.
int createBeside(const QString &target, QString &tempPath)
{
    for (;;) {
        tempPath = target + QStringLiteral(".~save") + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = openFile(tempPath, O_WRONLY | O_CREAT | O_EXCL);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

// The permissions that the replacement takes over. The read-only attribute
// keeps a file from being replaced, even for root.
mode_t writableMode(const CSharedFile &guard, const QString &path)
{
    struct stat st {};
    if (::fstat(guard.handle(), &st) != 0)
        throwErrno(path);
    if (!(st.st_mode & S_IWUSR))
        throw CFileException(CFileException::accessDenied, EACCES, path);
    return st.st_mode & 07777;
}

void unlinkQuietly(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

namespace FileIo {

QByteArray ReadUpTo(QFile &file, qint64 maxSize)
{
    // QIODevice::read(maxSize) would allocate maxSize up front; read what is there.
    QByteArray bytes;
    while (bytes.size() < maxSize) {
        const qsizetype start = bytes.size();
        const qint64 want = std::min(maxSize - start, std::max<qint64>(file.size() - file.pos(), 0) + 1);
        bytes.resize(start + want);
        const qint64 got = file.read(bytes.data() + start, want);
        if (got < 0)
            throw CFileException(CFileException::hardIO, EIO, file.fileName());
        bytes.resize(start + got);
        if (got == 0)
            break;
    }
    return bytes;
}

void WriteLocal(const QString &path, QByteArrayView bytes)
{
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    if (fd < 0)
        throwErrno(path);
    try {
        writeAndClose(fd, bytes, false, path);
    } catch (...) {
        // A half-written local file would stay behind: nobody knows it.
        unlinkQuietly(path);
        throw;
    }
}

void ReplaceAtomically(const QString &path, QByteArrayView bytes)
{
    const QString target = resolvedTarget(path);
    // Held until the rename is done, so no other instance's lock is bypassed.
    const std::unique_ptr<CSharedFile> guard = CSharedFile::LockForReplace(target);
    const mode_t mode = guard ? writableMode(*guard, path) : 0;
    QString tempPath;
    const int fd = createBeside(target, tempPath);
    if (fd < 0)
        throwErrno(path);
    try {
        if (guard && ::fchmod(fd, mode) != 0) {
            const int error = errno;
            ::close(fd);
            CFileException::ThrowOsError(error, path);
        }
        writeAndClose(fd, bytes, true, path);
    } catch (...) {
        unlinkQuietly(tempPath);
        throw;
    }
    if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        unlinkQuietly(tempPath);
        CFileException::ThrowOsError(error, path);
    }
}

} // namespace FileIo
