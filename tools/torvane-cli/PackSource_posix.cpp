#include "tools/torvane-cli/PackSource.h"

#include "tools/torvane-cli/CliCommand.h"

#include <QFile>

#include <cerrno>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// An entry's bytes travel in one block, whose length is an int.
constexpr qsizetype kMaxSourceSize = std::numeric_limits<int>::max();
constexpr qsizetype kChunkSize = 64 * 1024;

bool fail(const QString &path, const QString &why)
{
    Cli::err() << "torvane-cli: cannot read " << path << ": " << why << Qt::endl;
    return false;
}

bool failErrno(const QString &path, int error)
{
    return fail(path, QString::fromStdString(std::system_category().message(error)));
}

// A pipe made by pipe(2) has a writer already; a FIFO in the file system
// may never get one.
bool isAnonymousPipe(int fd)
{
    struct statfs fs
    {
    };
    return ::fstatfs(fd, &fs) == 0 && fs.f_type == PIPEFS_MAGIC;
}

// Regular files as they are; a pipe waits for its writer from here on.
bool mayRead(int fd, const QString &path)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return failErrno(path, errno);
    if (S_ISREG(st.st_mode))
        return true;
    if (S_ISFIFO(st.st_mode) && isAnonymousPipe(fd)) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return failErrno(path, errno);
        return true;
    }
    return fail(path, QStringLiteral("neither a regular file nor a pipe"));
}

bool readToEnd(int fd, const QString &path, QByteArray &bytes)
{
    bytes.clear();
    for (;;) {
        const qsizetype start = bytes.size();
        bytes.resize(start + kChunkSize);
        const ssize_t got = ::read(fd, bytes.data() + start, kChunkSize);
        if (got < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        if (got < 0)
            return failErrno(path, errno);
        bytes.resize(start + got);
        if (got == 0)
            return true;
        if (bytes.size() > kMaxSourceSize)
            return fail(path, QStringLiteral("more bytes than a project file can hold"));
    }
}

} // namespace

namespace Cli {

bool ReadPackSource(const QString &path, QByteArray &bytes)
{
    // Non-blocking, so that opening a FIFO without a writer does not wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failErrno(path, errno);
    const bool read = mayRead(fd, path) && readToEnd(fd, path, bytes);
    ::close(fd);
    return read;
}

} // namespace Cli
