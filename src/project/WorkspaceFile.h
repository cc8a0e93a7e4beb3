#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

class CSharedFile;

class IWorkspaceEntrySink;

// The project file: a framed file of named entries, each the whole content of
// a local file, with the body in a CRC-checked block. Saving copies the named
// local files in; opening copies every entry out into a scratch folder of the
// object's own. Every local file that the object knows about, given or
// extracted, is deleted when the object goes away, and the scratch folder
// with them.
//
// Rows can also hold their bytes in memory (SetEntryBytes, OpenInMemory), for
// callers that need no file: then nothing is written but the container.
//
// The scratch folder is private (mode 0700, in the user's temporary folder,
// made when first needed), so what lies beside the container is never read,
// written or followed, a read-only folder does not matter, and no two
// objects, in this process or another, share a local file. Its files are
// numbered, never named after entries, so no two entries can share one.
//
// Reading goes through the file once (CWorkspaceStream): the bytes of an
// entry are held only where they are wanted, never a copy of the whole file.
class CWorkspaceFile
{
public:
    // Kinds of the last failure of Open.
    enum Error { errorNone = 0, errorNotWorkspace = 1, errorNewerVersion = 2, errorDamaged = 3 };
    // Readers pass an entry of this type by; only OpenInMemory keeps it, as a side entry.
    static constexpr quint32 kSkippedEntryType = 1;
    static constexpr quint16 kMagic = 0x564D;
    static constexpr quint32 kVersion = 0x10000;
    // "DRIVE WORKSPACE FILE", the text after the magic word.
    static QString HeaderText();

    CWorkspaceFile() = default;
    CWorkspaceFile(const CWorkspaceFile &) = delete;
    CWorkspaceFile &operator=(const CWorkspaceFile &) = delete;
    virtual ~CWorkspaceFile();

    // Puts a row into the table, replacing a row of the same name.
    void SetEntry(const QString &name, const QString &localPath);
    // The local path of an entry, or the empty text.
    QString GetEntry(const QString &name) const;
    // Writes bytes to a local file of the scratch folder and puts the row
    // for it. Throws CFileException.
    void SetEntryData(const QString &name, QByteArrayView bytes);

    // Puts a row whose bytes stay in memory (shared with the caller, not
    // copied), replacing a row of the same name.
    void SetEntryBytes(const QString &name, const QByteArray &bytes);
    bool HasEntryBytes(const QString &name) const { return m_mapBytes.count(name) != 0; }
    // Removes a row held in memory and hands over its bytes; empty when there is none.
    QByteArray TakeEntryBytes(const QString &name);

    // A row of the skipped type, held in memory: what readers that do not
    // know it pass by. A name is either a side entry or an ordinary one.
    void SetSideEntry(const QString &name, const QByteArray &bytes);
    const std::map<QString, QByteArray> &GetSideEntries() const { return m_mapSide; }

    // Writes the container; returns 1. Everything is assembled before the
    // target is touched and the target is replaced as a whole, so a failure
    // leaves the old file intact. Throws CFileException or CArchiveException,
    // and CMemoryException when the body is too large for the block. hold is
    // the caller's lock on the target, if it has one (FileIo::ReplaceAtomically).
    int Save(const QString &path, CSharedFile *hold = nullptr);
    // Reads the container and extracts its entries; returns 1, or 0 with the
    // kind in GetError(). Throws CFileException, and CArchiveException when
    // the file or the body ends early.
    int Open(const QString &path, int sharedRead);
    // Open that keeps every entry in memory (HasEntryBytes, TakeEntryBytes):
    // no local file is written.
    int OpenInMemory(const QString &path, int sharedRead);
    // Open that keeps nothing: sizes gets the byte count of every entry that
    // Open would extract (the last of a name counts), and is empty after a
    // failure. Holds no more of the file than a small window at a time.
    int Check(const QString &path, int sharedRead, std::map<QString, qint64> &sizes);

    int GetError() const { return m_nError; }
    // The text for the last failure; empty when there was none.
    QString GetErrorText() const;
    // The rows with local files, in name order (ordinal comparison of UTF-16 code units).
    const std::map<QString, QString> &GetEntries() const { return m_mapEntries; }

    // False for names that could address a file outside the container's
    // folder: empty or only dots, or holding a backslash, a slash, a colon
    // or a NUL (which ends a path).
    static bool IsPlainEntryName(const QString &name);

private:
    // The rows in name order with their bytes; local files are read into held.
    struct SavedRow
    {
        QString name;
        quint32 type;
        QByteArrayView bytes;
    };
    std::vector<SavedRow> SavedRows(std::vector<QByteArray> &held) const;
    // Reads the file through the sink; rows that a damaged file gave are dropped.
    int ReadWith(const QString &path, int sharedRead, IWorkspaceEntrySink &sink, const std::vector<QString> &added);
    void DropRows(const std::vector<QString> &names);
    // A local file that a row held in memory replaces goes with the others.
    void RetireLocalFile(const QString &name);
    // The local file that a row of this name takes: its own scratch file
    // again, or the next numbered one.
    QString ScratchPathFor(const QString &name);
    void RemoveLocalFiles();

    int m_nError = errorNone;
    std::map<QString, QString> m_mapEntries;   // entry name -> full path of its local file
    std::map<QString, QByteArray> m_mapBytes;  // entry name -> its bytes, for rows held in memory
    std::map<QString, QByteArray> m_mapSide;   // entry name -> its bytes, for rows of the skipped type
    std::vector<QString> m_retiredPaths;       // local files of rows that memory rows replaced
    std::unique_ptr<QTemporaryDir> m_pScratch; // null until a local file is needed
    int m_nScratchFiles = 0;
};
