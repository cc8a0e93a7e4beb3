#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class CArchive;
class QFile;

// What a reader of a container does with each entry that it does not skip.
class IWorkspaceEntrySink
{
public:
    virtual ~IWorkspaceEntrySink() = default;
    // An entry whose size was checked against what remains of the body: where
    // its bytes go (size bytes), or null when they only pass the CRC.
    virtual char *BeginEntry(const QString &name, qint64 size) = 0;
    // Every byte of the entry that BeginEntry announced is in place.
    virtual void EndEntry() = 0;
    // The same for an entry of the skipped type: by default its bytes only pass the CRC.
    virtual char *BeginSkippedEntry(const QString &, qint64) { return nullptr; }
    virtual void EndSkippedEntry() {}
};

// Reads a container file front to back, once: the header, then the checked
// block, whose payload passes the CRC piece by piece as the body is parsed,
// so nothing of it is held beyond one entry's bytes where the sink wants
// them. The results are those of reading the whole file and checking the
// block first: a damaged block is reported as damage even where the body
// would also have failed, so a failure of the body (an end of file, a name
// that is not plain, the sink's own exception) counts only once the CRC held.
// After a damaged block the caller drops what the sink was given.
class CWorkspaceStream
{
public:
    // The file is open and positioned at its start; path names it in errors.
    CWorkspaceStream(QFile &file, const QString &path);
    ~CWorkspaceStream();
    CWorkspaceStream(const CWorkspaceStream &) = delete;
    CWorkspaceStream &operator=(const CWorkspaceStream &) = delete;

    // A kind of CWorkspaceFile::Error. Throws CArchiveException when the
    // header or the body ends early, CFileException when the file cannot be
    // read, and what the sink throws.
    int Read(IWorkspaceEntrySink &sink);

private:
    class Window;

    int ReadHeader();
    // 0 when an entry name is not a plain file name.
    int ReadBody(IWorkspaceEntrySink &sink);
    quint32 WordAt(qint64 offset) const;

    QFile &m_file;
    QString m_path;
    std::unique_ptr<Window> m_pWindow;
};
