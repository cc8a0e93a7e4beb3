/*
 * Deletes a tree depth first: removePath() sends a folder to removeFolder(), which calls it back
 * for each entry before removing the folder itself. The first failure is thrown as CFExeption and
 * ends the walk in Remove(), which turns it into a result and the error fields; what was deleted
 * by then stays deleted.
 */
#include "project/FileRemover.h"

#include "framework/PromptService.h"
#include "project/FileStatus.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <system_error>

namespace {

void throwIfFailed(int error)
{
    if (error != 0)
        throw CFExeption(static_cast<quint32>(error));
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
        return e.m_dwErrorCode != 0 ? 0 : 1;
    }
    return 1;
}

void CFileRemover::removePath(const QString &path)
{
    // A link is removed itself and never followed out of the folder.
    const FileStatus status = path.isEmpty() ? FileStatus() : FileStatus::OfLink(path);
    // The code passed is never 0, so this always throws and nothing below sees a missing entry.
    if (!status.exists())
        throwIfFailed(status.error != 0 ? status.error : ENOENT);
    if (status.kind == FileStatus::folder) {
        removeFolder(path);
        return;
    }
    if (!mayDelete(path, status)) {
        m_bKept = 1;
        return;
    }
    throwIfFailed(FileRemoval::RemoveFile(path));
}

void CFileRemover::removeFolder(const QString &path)
{
    const QDir folder(path);
    // Hidden and System entries, broken links among them, must be listed too, or the folder would
    // not be empty afterwards.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted);
    for (const QString &entry : entries)
        removePath(folder.filePath(entry));
    const int error = FileRemoval::RemoveEmptyFolder(path);
    // A kept file makes this removal fail as expected: with a.txt deleted and b.txt refused, the
    // folder stays and no error is raised.
    if (!m_bKept)
        throwIfFailed(error);
}

bool CFileRemover::mayDelete(const QString &path, const FileStatus &status)
{
    // A link's own removal needs no change of permissions, and ClearReadOnly() could reach the
    // file behind it.
    if (status.kind == FileStatus::link || !status.readOnly)
        return true;
    if (!m_bAskIfReadOnly)
        return FileRemoval::ClearReadOnly(path) == 0;
    switch (askToDelete(path)) {
    case IPromptService::IdYes:
        return FileRemoval::ClearReadOnly(path) == 0;
    case IPromptService::IdCancel:
        m_bKept = 1;
        // Unwinds every folder level at once; Remove() turns code 0 into 1.
        throw CFExeption(0);
    default:
        return false;
    }
}
