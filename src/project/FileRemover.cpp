/*
 * Deletes a path depth first. A folder's entries go before the folder, and a single file passes
 * the read-only check before it is unlinked. Failures travel as CFExeption through the recursion
 * up to Remove, which turns them into its return value and the error fields. A user's cancel takes
 * the same road with code 0, so it stops the whole walk at once.
 */
#include "project/FileRemover.h"

#include "framework/PromptService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void throwLastError()
{
    // Reads errno, so it must directly follow the failed call, before another call can change it.
    throw CFExeption(static_cast<quint32>(errno));
}

// Sets the owner's write permission, which stands for clearing the read-only attribute.
bool clearReadOnly(const QString &path, unsigned mode)
{
    // The mask drops the file type bits that lstat reports: 0100444 becomes 0444, and with the
    // owner's write bit 0644.
    return ::chmod(nativeName(path).constData(), (mode & 07777) | S_IWUSR) == 0;
}

int askToDelete(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // "olny" stays as spelt: peers that answer this prompt recognise it by its exact text.
    return Prompt::service().messageBox(name + u" is read olny. Do you want delete it?", QStringLiteral("Warning"),
                                        IPromptService::YesNoCancel, IPromptService::Question);
}

} // namespace

CFExeption::CFExeption(quint32 code)
    : m_strErrorText(QString::fromStdString(std::system_category().message(static_cast<int>(code)))),
      m_dwErrorCode(code)
{
}

int CFileRemover::Remove(const QString &path)
{
    try {
        removePath(path);
    } catch (const CFExeption &e) {
        m_strErrorText = e.m_strErrorText;
        m_dwErrorCode = e.m_dwErrorCode;
        // Code 0 is the cancel thrown by mayDelete and counts as done; what was deleted before it
        // stays deleted.
        return e.m_dwErrorCode != 0 ? 0 : 1;
    }
    return 1;
}

void CFileRemover::removePath(const QString &path)
{
    // lstat: a link is removed itself and never followed out of the folder.
    struct stat st
    {
    };
    if (path.isEmpty()) {
        // No system call has failed here, so errno is set by hand for throwLastError.
        errno = ENOENT;
        throwLastError();
    }
    if (::lstat(nativeName(path).constData(), &st) != 0)
        throwLastError();
    if (S_ISDIR(st.st_mode)) {
        removeFolder(path);
        return;
    }
    if (!mayDelete(path, st.st_mode)) {
        m_bKept = 1;
        return;
    }
    if (::unlink(nativeName(path).constData()) != 0)
        throwLastError();
}

void CFileRemover::removeFolder(const QString &path)
{
    const QDir folder(path);
    // The list is complete before the first deletion. Hidden and system entries, broken links
    // among them, must be in it, or rmdir would find the folder not empty.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted);
    for (const QString &entry : entries)
        removePath(folder.filePath(entry));
    // A kept file leaves its folder non-empty, so a failing rmdir is expected then and not
    // reported.
    if (::rmdir(nativeName(path).constData()) != 0 && !m_bKept)
        throwLastError();
}

bool CFileRemover::mayDelete(const QString &path, unsigned mode)
{
    // A link's own mode says nothing about its target, and chmod would follow it and change the
    // target, so links skip the check.
    if (S_ISLNK(mode) || (mode & S_IWUSR))
        return true;
    if (!m_bAskIfReadOnly)
        return clearReadOnly(path, mode);
    switch (askToDelete(path)) {
    case IPromptService::IdYes:
        // If the permission cannot be changed, the result is false and the file is kept like one
        // the user refused, without an error code.
        return clearReadOnly(path, mode);
    case IPromptService::IdCancel:
        m_bKept = 1;
        throw CFExeption(0);
    default:
        return false;
    }
}
