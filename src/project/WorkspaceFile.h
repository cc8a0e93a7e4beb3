#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

class CArchive;

// The project file: a framed file of named entries, each the whole content of
// a local file, with the body in a CRC-checked block. Saving copies the named
// local files in; opening copies every entry out into a scratch folder of the
// object's own. Every local file that the object knows about, given or
// extracted, is deleted when the object goes away, and the scratch folder
// with them.
//
// The scratch folder is private (mode 0700, in the user's temporary folder,
// made when first needed), so what lies beside the container is never read,
// written or followed, a read-only folder does not matter, and no two
// objects, in this process or another, share a local file. Its files are
// numbered, never named after entries, so no two entries can share one.
class CWorkspaceFile
{
public:
    // Kinds of the last failure of Open.
    enum Error { errorNone = 0, errorNotWorkspace = 1, errorNewerVersion = 2, errorDamaged = 3 };
    // An entry of this type is read and dropped.
    static constexpr quint32 kSkippedEntryType = 1;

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

    // Writes the container; returns 1. Everything is assembled before the
    // target is touched and the target is replaced as a whole, so a failure
    // leaves the old file intact. Throws CFileException or CArchiveException.
    int Save(const QString &path);
    // Reads the container and extracts its entries; returns 1, or 0 with the
    // kind in GetError(). Throws CFileException, and CArchiveException when
    // the file or the body ends early.
    int Open(const QString &path, int sharedRead);

    int GetError() const { return m_nError; }
    // The text for the last failure; empty when there was none.
    QString GetErrorText() const;
    // The rows in name order (ordinal comparison of UTF-16 code units).
    const std::map<QString, QString> &GetEntries() const { return m_mapEntries; }

    // False for names that could address a file outside the container's
    // folder: empty or only dots, or holding a backslash, a slash, a colon
    // or a NUL (which ends a path).
    static bool IsPlainEntryName(const QString &name);

private:
    QByteArray BuildBody() const;
    int ReadHeader(CArchive &archive) const;
    int ReadBlock(QByteArrayView block, const QString &path);
    // 0 when an entry name is not a plain file name.
    int ReadBody(const QByteArray &payload, const QString &path);
    // The local file that a row of this name takes: its own scratch file
    // again, or the next numbered one.
    QString ScratchPathFor(const QString &name);
    void RemoveLocalFiles();

    int m_nError = errorNone;
    std::map<QString, QString> m_mapEntries;   // entry name -> full path of its local file
    std::unique_ptr<QTemporaryDir> m_pScratch; // null until a local file is needed
    int m_nScratchFiles = 0;
};
