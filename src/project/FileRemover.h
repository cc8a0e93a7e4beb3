#pragma once

#include <QString>
#include <QtGlobal>

struct FileStatus;

// The remover's failure: a system error code (an errno value here) and the
// system's text for it. Code 0 means the user cancelled.
class CFExeption
{
public:
    explicit CFExeption(quint32 code);

    QString m_strErrorText;
    quint32 m_dwErrorCode;
};

// Deletes a file, or a folder with everything in it, asking before a
// read-only file goes when m_bAskIfReadOnly is set. Never shows an error.
class CFileRemover
{
public:
    // 1 when done or cancelled by the user, 0 after a system error (kept in
    // m_strErrorText and m_dwErrorCode).
    int Remove(const QString &path);

    QString m_strErrorText = QStringLiteral("No error");
    quint32 m_dwErrorCode = 0;
    quint8 m_bAskIfReadOnly = 0;
    quint8 m_bKept = 0; // something stayed because of the read-only rules or the user

private:
    void removePath(const QString &path);
    void removeFolder(const QString &path);
    bool mayDelete(const QString &path, const FileStatus &status);
};

// The system's calls that the remover makes, one file per platform; each
// returns 0 or the system's error code.
namespace FileRemoval {
int RemoveFile(const QString &path); // a file or a link, never what it points to
int RemoveEmptyFolder(const QString &path);
int ClearReadOnly(const QString &path);
} // namespace FileRemoval
