/*
 * Turns failures into texts for the user: an errno value is mapped to a cause, the cause picks a
 * string from the string table, and the file name is filled in where the exception carries one.
 * The text is loaded when GetErrorMessage is called, not when the exception is made, so it follows
 * the string table of that moment. what() gives the same text as UTF-8.
 */
#include "framework/Exceptions.h"

#include "framework/StringTable.h"
#include "resource.h"

#include <cerrno>

namespace {
// The framework leaves the name out of its texts when it does not know the file.
QString withFileName(int id, const QString &fileName)
{
    if (!fileName.isEmpty())
        return Utils::LoadStringW(id).arg(fileName); // the path as typed, never capitalised
    QString text = Utils::LoadStringW(id).arg(Utils::LoadStringW(IDS_UNKNOWN_FILE_NAME));
    // "an unnamed file" may open the sentence.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
} // namespace

const char *CException::what() const noexcept
{
    // The bytes stay in the member because the returned pointer must outlive this call; another
    // call of what() on the same object replaces them.
    m_what = GetErrorMessage().toUtf8();
    return m_what.constData();
}

CFileException::Cause CFileException::causeFromErrno(int error)
{
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return removeCurrentDir;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case EWOULDBLOCK:
        return sharingViolation;
    case ENOLCK:
    case EDEADLK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(int error, const QString &fileName)
{
    throw CFileException(causeFromErrno(error), error, fileName);
}

QString CFileException::GetErrorMessage() const
{
    // The cause is an offset from the first ID, so the strings must be numbered in the order of
    // the enum: fileNotFound is 2 and takes AFX_IDP_FILE_NONE + 2.
    return withFileName(AFX_IDP_FILE_NONE + m_cause, m_strFileName);
}

QString CFolderSyncException::GetErrorMessage() const
{
    return withFileName(IDS_FOLDER_NOT_SYNCED, m_strFileName);
}

QString CNotAFileException::GetErrorMessage() const
{
    return withFileName(IDS_NOT_A_REGULAR_FILE, m_strFileName);
}

QString CArchiveException::GetErrorMessage() const
{
    return withFileName(AFX_IDP_ARCH_NONE + m_cause, m_strFileName);
}

QString CMemoryException::GetErrorMessage() const
{
    return Utils::LoadStringW(AFX_IDS_MEMORY_EXCEPTION);
}

QString CInvalidArgException::GetErrorMessage() const
{
    return Utils::LoadStringW(AFX_IDS_INVALID_ARG_EXCEPTION);
}
