#include "project/FileIo.h"

#include "framework/Exceptions.h"
#include "project/Crc32.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

// The platform's own half, creating, syncing and renaming, is FileReplace_<platform>.cpp.
namespace FileIo {

QByteArray ReadUpTo(QFile &file, qint64 maxSize)
{
    // QIODevice::read(maxSize) would allocate maxSize up front; read what is
    // there, in pieces that keep a file that claims no size (a device, a file
    // of /proc) from taking a call per byte.
    constexpr qint64 kPiece = qint64(64) << 10;
    QByteArray bytes;
    while (bytes.size() < maxSize) {
        const qsizetype start = bytes.size();
        const qint64 want = std::min(maxSize - start, std::max<qint64>(file.size() - file.pos() + 1, kPiece));
        bytes.resize(start + want);
        const qint64 got = file.read(bytes.data() + start, want);
        if (got < 0)
            throw CFileException(CFileException::hardIO, EIO, file.fileName());
        bytes.resize(start + got);
        if (got == 0)
            break;
    }
    return bytes;
}

QString TemporaryPrefix(const QString &target)
{
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    const quint32 crc = Crc32::compute(name.constData(), static_cast<std::size_t>(name.size()));
    return QStringLiteral(".~torvane-%1-").arg(crc, 8, 16, QLatin1Char('0'));
}

} // namespace FileIo
