/*
 * Looks a name or an open handle up with stat, lstat or fstat and hands the result to one shared
 * helper, so all three are judged by the same rules. A failed lookup leaves kind at missing, and
 * error then tells an absent name from another failure.
 */
#include "project/FileStatus.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace {

FileStatus::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileStatus::regular;
    if (S_ISDIR(mode))
        return FileStatus::folder;
    if (S_ISLNK(mode))
        return FileStatus::link;
    return FileStatus::other;
}

FileStatus statusOf(int result, const struct stat &st)
{
    FileStatus status;
    if (result != 0) {
        // ENOTDIR means that a parent in the path is no folder, so the name cannot exist and error
        // stays 0. With EACCES, say, kind is missing too, but error holds the code.
        if (errno != ENOENT && errno != ENOTDIR)
            status.error = errno;
        return status;
    }
    status.kind = kindOf(st.st_mode);
    // The read-only attribute is the owner's write permission.
    status.readOnly = !(st.st_mode & S_IWUSR);
    status.size = st.st_size;
    status.device = st.st_dev;
    status.node = st.st_ino;
    return status;
}

} // namespace

FileStatus FileStatus::Of(const QString &path)
{
    struct stat st
    {
    };
    const int result = ::stat(QFile::encodeName(path).constData(), &st);
    return statusOf(result, st);
}

FileStatus FileStatus::OfLink(const QString &path)
{
    struct stat st
    {
    };
    const int result = ::lstat(QFile::encodeName(path).constData(), &st);
    return statusOf(result, st);
}

FileStatus FileStatus::Of(const QFileDevice &file)
{
    struct stat st
    {
    };
    const int result = ::fstat(file.handle(), &st);
    return statusOf(result, st);
}
