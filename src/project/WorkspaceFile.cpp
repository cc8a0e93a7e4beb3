#include "project/WorkspaceFile.h"

#include "framework/Archive.h"
#include "framework/Exceptions.h"
#include "pellux/Utils.h"
#include "project/FileIo.h"
#include "project/FileRemover.h"
#include "project/ParameterCRC32.h"
#include "project/SharedFile.h"
#include "resource.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {
constexpr quint16 kMagic = 0x564D;
constexpr quint32 kVersion = 0x10000;
const QString kHeaderText = QStringLiteral("DRIVE WORKSPACE FILE");

// The block's length is an int; the header before it takes at most 64 bytes
// (magic, the text with the longest length prefix, version).
constexpr qint64 kMaxBlockSize = std::numeric_limits<int>::max();
constexpr qint64 kMaxFileSize = 64 + kMaxBlockSize;

bool isAllZero(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

QByteArray readLocalFile(const QString &path)
{
    const std::unique_ptr<CSharedFile> file = CSharedFile::OpenSharedRead(path);
    // More than a block can hold makes the block's Build refuse it.
    return FileIo::ReadUpTo(*file, kMaxBlockSize + 1);
}

QByteArray readContainer(const QString &path, int sharedRead)
{
    const std::unique_ptr<CSharedFile> file = sharedRead == 1 ? CSharedFile::OpenSharedRead(path)
                                                              : CSharedFile::OpenExclusiveRead(path);
    return FileIo::ReadUpTo(*file, kMaxFileSize + 1);
}

// QTemporaryDir makes it with mode 0700 under a name nobody can guess.
std::unique_ptr<QTemporaryDir> makeScratchFolder()
{
    errno = 0;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/torvane-XXXXXX"));
    if (!folder->isValid())
        CFileException::ThrowOsError(errno != 0 ? errno : EIO, QDir::tempPath());
    // Its files go by the remover's rules, so the folder goes only once they have.
    folder->setAutoRemove(false);
    return folder;
}
} // namespace

CWorkspaceFile::~CWorkspaceFile()
{
    RemoveLocalFiles();
}

void CWorkspaceFile::SetEntry(const QString &name, const QString &localPath)
{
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
    FileIo::WriteLocal(localPath, bytes);
    m_mapEntries[name] = localPath;
}

QString CWorkspaceFile::ScratchPathFor(const QString &name)
{
    if (!m_pScratch)
        m_pScratch = makeScratchFolder();
    const auto it = m_mapEntries.find(name);
    const QString folder = m_pScratch->path() + u'/';
    if (it != m_mapEntries.end() && it->second.startsWith(folder))
        return it->second;
    return folder + QString::number(m_nScratchFiles++);
}

bool CWorkspaceFile::IsPlainEntryName(const QString &name)
{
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

int CWorkspaceFile::Save(const QString &path)
{
    m_nError = errorNone;
    CParameterCRC32 block;
    block.Build(BuildBody());
    CArchive archive;
    archive.WriteWord(kMagic);
    archive.WriteString(kHeaderText);
    archive.WriteDWord(kVersion);
    archive.WriteBytes(block.Block());
    FileIo::ReplaceAtomically(path, archive.buffer());
    return 1;
}

QByteArray CWorkspaceFile::BuildBody() const
{
    CArchive archive;
    archive.WriteString(QString()); // reserved
    archive.WriteDWord(static_cast<quint32>(m_mapEntries.size()));
    for (const auto &[name, localPath] : m_mapEntries) {
        const QByteArray bytes = readLocalFile(localPath);
        archive.WriteString(name);
        archive.WriteDWord(0);
        archive.WriteDWord(static_cast<quint32>(bytes.size()));
        archive.WriteBytes(bytes);
    }
    return archive.buffer();
}

int CWorkspaceFile::Open(const QString &path, int sharedRead)
{
    m_nError = errorNone;
    const QByteArray bytes = readContainer(path, sharedRead);
    CArchive archive(bytes, path);
    m_nError = ReadHeader(archive);
    if (m_nError == errorNone)
        m_nError = ReadBlock(archive.ReadBytes(static_cast<quint64>(archive.remaining())), path);
    return m_nError == errorNone ? 1 : 0;
}

int CWorkspaceFile::ReadHeader(CArchive &archive) const
{
    if (archive.ReadWord() != kMagic || archive.ReadString() != kHeaderText)
        return errorNotWorkspace;
    // Compared as signed: values with the top bit set pass.
    if (static_cast<qint32>(archive.ReadDWord()) > static_cast<qint32>(kVersion))
        return errorNewerVersion;
    return errorNone;
}

int CWorkspaceFile::ReadBlock(QByteArrayView block, const QString &path)
{
    CParameterCRC32 parameter;
    if (block.size() < parameter.GetOverhead() || block.size() > kMaxBlockSize)
        return errorDamaged;
    parameter.SetBlock(block.data(), block.size());
    if (!parameter.IsValid())
        return errorDamaged;
    // A block of zero bytes passes the check but frames no body.
    if (isAllZero(block))
        return errorNone;
    return ReadBody(parameter.Payload(), path) ? errorNone : errorDamaged;
}

int CWorkspaceFile::ReadBody(const QByteArray &payload, const QString &path)
{
    CArchive archive(payload, path);
    archive.ReadString(); // reserved
    const quint32 count = archive.ReadDWord();
    // Every entry takes at least nine bytes, so a large count ends at the end of the payload.
    for (quint32 i = 0; i < count; ++i) {
        const QString name = archive.ReadString();
        const quint32 type = archive.ReadDWord();
        const QByteArrayView bytes = archive.ReadBytes(archive.ReadDWord());
        if (!IsPlainEntryName(name))
            return 0;
        if (type != kSkippedEntryType)
            SetEntryData(name, bytes);
    }
    return 1;
}

void CWorkspaceFile::RemoveLocalFiles()
{
    CFileRemover remover;
    remover.m_bAskIfReadOnly = 1;
    for (const auto &[name, localPath] : m_mapEntries) {
        if (!localPath.isEmpty() && QFileInfo::exists(localPath))
            remover.Remove(localPath);
    }
    m_mapEntries.clear();
    // A file that the user chose to keep stays with its folder.
    if (m_pScratch && !remover.m_bKept)
        remover.Remove(m_pScratch->path());
}
