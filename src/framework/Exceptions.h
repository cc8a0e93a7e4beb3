#pragma once

#include <QString>

#include <cerrno>

#include <exception>

// Stand-ins for the framework's exception classes. Each carries a cause and
// gives the framework's error text for it in the current language.
class CException : public std::exception
{
public:
    // The text to show the user.
    virtual QString GetErrorMessage() const = 0;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

class CFileException : public CException
{
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(Cause cause, long osError = -1, const QString &fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    // The cause that an errno value stands for.
    static Cause causeFromErrno(int error);
    // Throws the exception for an errno value.
    [[noreturn]] static void ThrowOsError(int error, const QString &fileName = {});

    QString GetErrorMessage() const override;

    Cause m_cause;
    long m_lOsError;
    QString m_strFileName;
};

// A file was replaced, but its folder could not be synced: the new file is in
// place, though a power loss may still undo the replace.
class CFolderSyncException : public CFileException
{
public:
    using CFileException::CFileException;
    QString GetErrorMessage() const override;
};

// What was to be read or replaced is no regular file: a folder, a device, a
// FIFO or a socket, which may block a reader or never end.
class CNotAFileException : public CFileException
{
public:
    explicit CNotAFileException(const QString &fileName) : CFileException(accessDenied, EISDIR, fileName) {}
    QString GetErrorMessage() const override;
};

class CArchiveException : public CException
{
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(Cause cause, const QString &fileName = {}) : m_cause(cause), m_strFileName(fileName) {}

    QString GetErrorMessage() const override;

    Cause m_cause;
    QString m_strFileName;
};

class CMemoryException : public CException
{
public:
    QString GetErrorMessage() const override;
};

class CInvalidArgException : public CException
{
public:
    QString GetErrorMessage() const override;
};
