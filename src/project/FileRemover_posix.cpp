/*
 * Carries out the remover's system calls with unlink, rmdir and chmod, reading errno straight
 * after a failed call, before another call can change it.
 */
#include "project/FileRemover.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {
int errorOf(int result)
{
    return result == 0 ? 0 : errno;
}
} // namespace

namespace FileRemoval {

int RemoveFile(const QString &path)
{
    return errorOf(::unlink(QFile::encodeName(path).constData()));
}

int RemoveEmptyFolder(const QString &path)
{
    return errorOf(::rmdir(QFile::encodeName(path).constData()));
}

// The owner's write permission stands for the read-only attribute.
int ClearReadOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) != 0)
        return errno;
    // The mask drops the file type and keeps the other permissions: 0100444 becomes 0644.
    return errorOf(::chmod(name.constData(), (st.st_mode & 07777) | S_IWUSR));
}

} // namespace FileRemoval
