// Opens arbitrary bytes as a project file. Input that begins with the magic
// word is the whole file; anything else is a body that gets a valid header
// and CRC block, so the body reader is reached past the checksum.
#include "FuzzFolder.h"

#include "framework/Exceptions.h"
#include "project/ParameterCRC32.h"
#include "project/WorkspaceFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray fileBytes(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (input.startsWith("MV"))
        return input;
    QByteArray file("MV\xFF\xFE\xFF\x14", 6);
    const QString header = QStringLiteral("DRIVE WORKSPACE FILE");
    for (QChar c : header) {
        file.append(static_cast<char>(c.unicode() & 0xFF));
        file.append(static_cast<char>(c.unicode() >> 8));
    }
    file.append(QByteArray("\x00\x00\x01\x00", 4));
    CParameterCRC32 block;
    block.Build(input);
    return file + block.Block();
}

// The temporary location of this process, where the scratch folders go.
QString tempFolder()
{
    return FuzzFolder::path() + QStringLiteral("/tmp");
}

// Nothing but the container may be left in the folder after the object is
// gone, and nothing at all in the temporary location.
void checkFolderEmpty(const QString &container)
{
    const QStringList left = QDir(FuzzFolder::path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (left.size() != 1 || FuzzFolder::path() + u'/' + left.first() != container)
        __builtin_trap();
    if (!QDir(tempFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        __builtin_trap();
}

// A local file lies in a scratch folder directly below the temporary location.
bool inScratchFolder(const QString &localPath)
{
    return QFileInfo(QFileInfo(localPath).absolutePath()).absolutePath() == tempFolder();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The block's diagnostics would cost more than the reading.
    QLoggingCategory::setFilterRules(QStringLiteral("torvane.*.debug=false"));
    QDir().mkpath(tempFolder());
    qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzFolder::path() + QStringLiteral("/p.vmproj");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(fileBytes(data, size));
    }
    try {
        CWorkspaceFile workspace;
        if (workspace.Open(path, 0) == 0 && workspace.GetError() == CWorkspaceFile::errorNone)
            __builtin_trap();
        for (const auto &[name, localPath] : workspace.GetEntries()) {
            if (!CWorkspaceFile::IsPlainEntryName(name) || !inScratchFolder(localPath))
                __builtin_trap();
        }
    } catch (const CArchiveException &) {
    } catch (const CFileException &) {
        // A temporary location that is full.
    }
    checkFolderEmpty(path);
    return 0;
}
