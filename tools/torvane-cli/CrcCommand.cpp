/*
 * Reads a regular file in chunks, carries the CRC from one chunk to the next and prints it only
 * when the whole file has been read, so that a read error gives a message and no number.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "project/Crc32.h"
#include "project/FileStatus.h"
#include "project/PageBuffer.h"

#include <QFile>

namespace {
constexpr std::size_t kChunkSize = 1 << 20;

int readFailure(const QFile &file)
{
    Cli::err() << "torvane-cli: cannot read " << file.fileName() << ": " << file.errorString() << Qt::endl;
    return Cli::kFailure;
}

int runCrc(const QStringList &args)
{
    if (args.size() != 1)
        return Cli::usageError(kCrcCommand);
    QFile file(args.first());
    // A FIFO would block the open and a device may never end.
    if (const FileStatus status = FileStatus::Of(file.fileName());
        status.exists() && status.kind != FileStatus::regular) {
        Cli::err() << "torvane-cli: cannot read " << file.fileName()
                   << ": it is not a regular file (a folder, a device, a pipe or a socket)." << Qt::endl;
        return Cli::kFailure;
    }
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(file);
    const PageBuffer chunk(kChunkSize);
    quint32 crc = 0;
    qint64 got = 0;
    while ((got = file.read(chunk.data(), qint64(kChunkSize))) > 0)
        crc = Crc32::update(crc, chunk.data(), static_cast<std::size_t>(got));
    // read returns 0 at the end and -1 on an error; both end the loop, and only the sign tells a
    // complete CRC from a partial one.
    if (got < 0)
        return readFailure(file);
    // Padded to keep the width: 0x1A2B prints as 00001A2B, and an empty file, for which the loop
    // never runs, as 00000000.
    Cli::out() << QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper() << '\n';
    return Cli::kSuccess;
}
} // namespace

const CliCommand kCrcCommand = {
    "crc", "FILE",
    "Prints the CRC of the file's bytes as eight upper-case hexadecimal digits (the CRC that guards project files).",
    runCrc};
