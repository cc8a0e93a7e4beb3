#include "model/BoundedFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace BoundedFile {

Outcome Read(const QString &path, qint64 limit, QByteArray &bytes, QString &error)
{
    bytes.clear();
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return Outcome::notAFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return Outcome::notOpened;
    }
    // One byte past the limit tells a file that claims a smaller size than it has.
    constexpr qint64 kPiece = qint64(64) << 10;
    while (bytes.size() <= limit) {
        const QByteArray piece = file.read(std::min(kPiece, limit + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes.append(piece);
    }
    if (bytes.size() > limit) {
        bytes.clear();
        return Outcome::tooLarge;
    }
    return Outcome::read;
}

} // namespace BoundedFile
