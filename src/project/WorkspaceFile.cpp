/*
 * Saves named entries into one container file and reads them back. Rows lie in three tables by
 * name: local paths, bytes in memory and side entries; each setter takes the name out of the other
 * two, so a name has one row. Save merges the tables in name order and passes views of the pieces
 * to an atomic replace. Open, OpenInMemory and Check share ReadWith and differ in the sink that
 * receives the entries. Local files, including those of replaced memory rows, are collected and
 * deleted by the destructor.
 */
#include "project/WorkspaceFile.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "pellux/Utils.h"
#include "project/Crc32.h"
#include "project/FileIo.h"
#include "project/FileRemover.h"
#include "project/Parameter.h"
#include "project/SharedFile.h"
#include "project/WorkspaceStream.h"
#include "resource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace {
// Counts against kMaxLength together with the padded payload, see the check in Save.
constexpr qint64 kBlockOverhead = CParameter::kHeaderSize + CParameter::kTrailerSize;

QByteArray readLocalFile(const QString &path)
{
    const std::unique_ptr<CSharedFile> file = CSharedFile::OpenSharedRead(path);
    // More than a block can hold makes Save refuse it.
    return FileIo::ReadUpTo(*file, CParameter::kMaxLength + 1);
}

// QTemporaryDir makes it with mode 0700 under a name nobody can guess.
std::unique_ptr<QTemporaryDir> makeScratchFolder()
{
    // Cleared first so that an older errno is not reported; EIO stands in when the failure set
    // none.
    errno = 0;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/torvane-XXXXXX"));
    if (!folder->isValid())
        CFileException::ThrowOsError(errno != 0 ? errno : EIO, QDir::tempPath());
    // Its files go by the remover's rules, so the folder goes only once they have.
    folder->setAutoRemove(false);
    return folder;
}

QByteArray uninitialized(qint64 size)
{
    // Turns a failed allocation, for instance for a huge entry size, into the framework's
    // exception that callers handle.
    try {
        return QByteArray(qsizetype(size), Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        throw CMemoryException();
    }
}

QByteArray littleEndianWord(quint32 value)
{
    // The byte order is fixed whatever the host: 0x01020304 is stored as 04 03 02 01.
    QByteArray word(4, Qt::Uninitialized);
    qToLittleEndian(value, word.data());
    return word;
}

// Remembers the rows it put, so that the rows of a damaged file can go again.
class RowSink : public IWorkspaceEntrySink
{
public:
    // ReadWith holds a reference to this list, so it sees the names that were added during the
    // read.
    std::vector<QString> added;

protected:
    char *begin(const QString &name, qint64 size)
    {
        m_name = name;
        m_bytes = uninitialized(size);
        return m_bytes.data();
    }

    QString m_name;
    QByteArray m_bytes;
};

// Each entry into its own local file.
class ExtractingSink : public RowSink
{
public:
    explicit ExtractingSink(CWorkspaceFile &workspace) : m_workspace(workspace) {}
    char *BeginEntry(const QString &name, qint64 size) override { return begin(name, size); }
    void EndEntry() override
    {
        // The name is noted only after the row exists; a throw while writing the file leaves it
        // out. Resetting m_bytes then frees this entry's memory before the next one begins.
        m_workspace.SetEntryData(m_name, m_bytes);
        added.push_back(m_name);
        m_bytes = QByteArray();
    }

private:
    CWorkspaceFile &m_workspace;
};

// Each entry into a row held in memory.
class MemorySink : public RowSink
{
public:
    explicit MemorySink(CWorkspaceFile &workspace) : m_workspace(workspace) {}
    char *BeginEntry(const QString &name, qint64 size) override { return begin(name, size); }
    void EndEntry() override
    {
        // The exchange empties m_bytes, so the row shares its bytes with nobody once the call
        // returns.
        m_workspace.SetEntryBytes(m_name, std::exchange(m_bytes, QByteArray()));
        added.push_back(m_name);
    }
    // Skipped entries are buffered like ordinary ones; only the matching End call decides which
    // table they go to.
    char *BeginSkippedEntry(const QString &name, qint64 size) override { return begin(name, size); }
    void EndSkippedEntry() override
    {
        m_workspace.SetSideEntry(m_name, std::exchange(m_bytes, QByteArray()));
        added.push_back(m_name);
    }

private:
    CWorkspaceFile &m_workspace;
};

// Only the sizes; the bytes pass the CRC and are gone.
class SizeSink : public IWorkspaceEntrySink
{
public:
    explicit SizeSink(std::map<QString, qint64> &sizes) : m_sizes(sizes) {}
    char *BeginEntry(const QString &name, qint64 size) override
    {
        // A name that comes twice overwrites its earlier size, as a later row would replace the
        // earlier one in Open.
        m_sizes[name] = size;
        return nullptr;
    }
    void EndEntry() override {}

private:
    std::map<QString, qint64> &m_sizes;
};
} // namespace

QString CWorkspaceFile::HeaderText()
{
    return QStringLiteral("DRIVE WORKSPACE FILE");
}

CWorkspaceFile::~CWorkspaceFile()
{
    RemoveLocalFiles();
}

void CWorkspaceFile::SetEntry(const QString &name, const QString &localPath)
{
    m_mapBytes.erase(name);
    m_mapSide.erase(name);
    m_mapEntries[name] = localPath;
}

QString CWorkspaceFile::GetEntry(const QString &name) const
{
    const auto it = m_mapEntries.find(name);
    return it == m_mapEntries.end() ? QString() : it->second;
}

void CWorkspaceFile::SetEntryData(const QString &name, QByteArrayView bytes)
{
    const QString localPath = ScratchPathFor(name);
    // The file is written before the row is put, so a failed write leaves the tables unchanged.
    FileIo::WriteLocal(localPath, bytes);
    SetEntry(name, localPath);
}

void CWorkspaceFile::SetEntryBytes(const QString &name, const QByteArray &bytes)
{
    RetireLocalFile(name);
    m_mapSide.erase(name);
    m_mapBytes[name] = bytes;
}

void CWorkspaceFile::SetSideEntry(const QString &name, const QByteArray &bytes)
{
    RetireLocalFile(name);
    m_mapBytes.erase(name);
    m_mapSide[name] = bytes;
}

void CWorkspaceFile::RetireLocalFile(const QString &name)
{
    const auto local = m_mapEntries.find(name);
    if (local != m_mapEntries.end()) {
        // The path is kept because the row was the only place that named the file;
        // RemoveLocalFiles still has to find it.
        m_retiredPaths.push_back(local->second);
        m_mapEntries.erase(local);
    }
}

QByteArray CWorkspaceFile::TakeEntryBytes(const QString &name)
{
    const auto it = m_mapBytes.find(name);
    if (it == m_mapBytes.end())
        return {};
    // Moved out before the erase destroys the row. The name is then gone from the table, so a
    // later Save does not write it.
    QByteArray bytes = std::move(it->second);
    m_mapBytes.erase(it);
    return bytes;
}

QString CWorkspaceFile::ScratchPathFor(const QString &name)
{
    if (!m_pScratch)
        m_pScratch = makeScratchFolder();
    const auto it = m_mapEntries.find(name);
    const QString folder = m_pScratch->path() + u'/';
    // Only a file inside the scratch folder is used again; a path given through SetEntry is the
    // caller's file and must not be overwritten, so the row gets a new number. The slash at the
    // end of folder keeps a sibling whose name merely starts alike from matching.
    if (it != m_mapEntries.end() && it->second.startsWith(folder))
        return it->second;
    return folder + QString::number(m_nScratchFiles++);
}

bool CWorkspaceFile::IsPlainEntryName(const QString &name)
{
    // all_of is true for an empty range, so the empty name is refused here along with "." and
    // "..", while "a.b" goes on to the next test.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.'; }))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'\\' || c == u'/' || c == u':' || c == u'\0'; });
}

QString CWorkspaceFile::GetErrorText() const
{
    switch (m_nError) {
    case errorNotWorkspace:
        return Utils::LoadStringW(IDS_WORKSPACE_NOT_WORKSPACE);
    case errorNewerVersion:
        return Utils::LoadStringW(IDS_WORKSPACE_VERSION_NEWER);
    case errorDamaged:
        return Utils::LoadStringW(IDS_WORKSPACE_BODY_DAMAGED);
    default:
        return {};
    }
}

// The file is written from its pieces as they lie: the entries' bytes are
// neither copied into a body nor into a block.
int CWorkspaceFile::Save(const QString &path, CSharedFile *hold)
{
    m_nError = errorNone;
    // The pieces below are views. held, heads, body, padding, trailer and head own the bytes and
    // must live until ReplaceAtomically returns.
    std::vector<QByteArray> held;
    const std::vector<SavedRow> rows = SavedRows(held);
    CArchive body;
    body.WriteString(QString()); // reserved
    body.WriteDWord(static_cast<quint32>(rows.size()));
    std::vector<CArchive> heads(rows.size());
    qint64 bodySize = body.buffer().size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        heads[i].WriteString(rows[i].name);
        heads[i].WriteDWord(rows[i].type);
        heads[i].WriteDWord(static_cast<quint32>(rows[i].bytes.size()));
        bodySize += heads[i].buffer().size() + rows[i].bytes.size();
    }
    // Rounds up to a multiple of four: a body of 41 bytes gives a payload of 44 with three zero
    // bytes of padding, and one of 44 stays as it is.
    const qint64 payload = (bodySize + 3) & ~qint64(3);
    if (kBlockOverhead + payload > CParameter::kMaxLength)
        throw CMemoryException();

    // The first piece is a placeholder for the file head, which is filled in last.
    std::vector<QByteArrayView> pieces{QByteArrayView(), body.buffer()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        pieces.push_back(heads[i].buffer());
        pieces.push_back(rows[i].bytes);
    }
    const QByteArray padding(qsizetype(payload - bodySize), '\0');
    pieces.push_back(padding);
    // Starts at piece 1 to leave out the head. The padding is covered, the trailer is not, since
    // it is added only afterwards.
    quint32 crc = 0;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        crc = Crc32::update(crc, pieces[i].data(), std::size_t(pieces[i].size()));
    const QByteArray trailer = littleEndianWord(crc) + littleEndianWord(CParameter::kFootCode);
    pieces.push_back(trailer);

    // The block's length field holds the padded payload, without the head and trailer of the
    // block.
    CArchive head;
    head.WriteWord(kMagic);
    head.WriteString(HeaderText());
    head.WriteDWord(kVersion);
    head.WriteDWord(CParameter::kHeadCode);
    head.WriteDWord(static_cast<quint32>(payload));
    pieces.front() = head.buffer();
    FileIo::ReplaceAtomically(path, pieces, hold);
    return 1;
}

std::vector<CWorkspaceFile::SavedRow> CWorkspaceFile::SavedRows(std::vector<QByteArray> &held) const
{
    // A name is in one of the three tables; merged, they give the name order.
    std::vector<SavedRow> rows;
    held.reserve(m_mapEntries.size());
    for (const auto &[name, localPath] : m_mapEntries) {
        held.push_back(readLocalFile(localPath));
        rows.push_back({name, 0, held.back()});
    }
    // These views point into the tables themselves, so no row may be changed while the result is
    // in use.
    for (const auto &[name, bytes] : m_mapBytes)
        rows.push_back({name, 0, bytes});
    for (const auto &[name, bytes] : m_mapSide)
        rows.push_back({name, kSkippedEntryType, bytes});
    // The rows were appended table by table; a file row "b" and a memory row "a" change places
    // here.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return rows;
}

int CWorkspaceFile::Open(const QString &path, int sharedRead)
{
    ExtractingSink sink(*this);
    return ReadWith(path, sharedRead, sink, sink.added);
}

int CWorkspaceFile::OpenInMemory(const QString &path, int sharedRead)
{
    MemorySink sink(*this);
    return ReadWith(path, sharedRead, sink, sink.added);
}

int CWorkspaceFile::Check(const QString &path, int sharedRead, std::map<QString, qint64> &sizes)
{
    sizes.clear();
    SizeSink sink(sizes);
    // The list is empty because SizeSink puts no rows that would have to be dropped.
    const int result = ReadWith(path, sharedRead, sink, {});
    if (!result)
        sizes.clear();
    return result;
}

int CWorkspaceFile::ReadWith(const QString &path, int sharedRead, IWorkspaceEntrySink &sink,
                             const std::vector<QString> &added)
{
    m_nError = errorNone;
    // Any value but 1 asks for an exclusive lock, which falls back to a shared one when the file
    // cannot be opened for writing.
    const std::unique_ptr<CSharedFile> file = sharedRead == 1 ? CSharedFile::OpenSharedRead(path)
                                                              : CSharedFile::OpenExclusiveRead(path);
    m_nError = CWorkspaceStream(*file, path).Read(sink);
    // The sink puts rows while the file is still being read, so damage that shows up later has to
    // take them out again.
    if (m_nError == errorDamaged)
        DropRows(added);
    return m_nError == errorNone ? 1 : 0;
}

void CWorkspaceFile::DropRows(const std::vector<QString> &names)
{
    // A name may be listed twice; the second time no table holds it and nothing happens.
    for (const QString &name : names) {
        m_mapBytes.erase(name);
        m_mapSide.erase(name);
        const auto local = m_mapEntries.find(name);
        if (local == m_mapEntries.end())
            continue;
        QFile::remove(local->second);
        m_mapEntries.erase(local);
    }
}

void CWorkspaceFile::RemoveLocalFiles()
{
    CFileRemover remover;
    remover.m_bAskIfReadOnly = 1;
    // Joins the files of the present rows to the retired ones, so that one loop removes both.
    for (const auto &[name, localPath] : m_mapEntries)
        m_retiredPaths.push_back(localPath);
    for (const QString &localPath : m_retiredPaths) {
        if (!localPath.isEmpty() && QFileInfo::exists(localPath))
            remover.Remove(localPath);
    }
    // Cleared so that a path is not handled again.
    m_mapEntries.clear();
    m_retiredPaths.clear();
    // A file that the user chose to keep stays with its folder.
    if (m_pScratch && !remover.m_bKept)
        remover.Remove(m_pScratch->path());
}
