/*
 * Converts between a QImage and a flat byte layout of header and pixels, and loads such bytes from
 * the Qt resources. encode() and decode() share the size constants and the byte order, so a change
 * to the layout has to be made in both. fromResource() finds the bytes and leaves checking their
 * content to decode().
 */
#include "framework/RawPicture.h"

#include <QResource>
#include <QtEndian>

#include <cstring>

namespace {
constexpr char kMarker[] = "TVRAWPIC";
// The terminating null is left out: 9 - 1 = 8 marker bytes, and with two sides of 4 bytes the
// header is 16.
constexpr qsizetype kMarkerSize = sizeof(kMarker) - 1;
constexpr qsizetype kHeaderSize = kMarkerSize + 2 * sizeof(quint32);
// Format_RGB32 expects 0xff in the top byte, so decode() forces it over whatever was stored.
constexpr QRgb kOpaque = 0xff000000;

quint32 readSide(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}
} // namespace

namespace RawPicture {

QByteArray encode(const QImage &image)
{
    // Gives 32-bit pixels whatever the source format, which the QRgb cast below relies on.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes(kMarker, kMarkerSize);
    bytes.reserve(kHeaderSize + qsizetype(pixels.width()) * pixels.height() * 4);
    char side[sizeof(quint32)];
    for (const int length : {pixels.width(), pixels.height()}) {
        qToLittleEndian<quint32>(quint32(length), side);
        bytes.append(side, sizeof side);
    }
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            qToLittleEndian<quint32>(line[x], side);
            bytes.append(side, sizeof side);
        }
    }
    return bytes;
}

QImage decode(QByteArrayView bytes)
{
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMarker, kMarkerSize) != 0)
        return {};
    const quint32 width = readSide(bytes, kMarkerSize);
    const quint32 height = readSide(bytes, kMarkerSize + sizeof(quint32));
    // The sides are limited before their product is used; at most it is 16384 * 16384 * 4 =
    // 1073741824 bytes. A 2 x 3 picture needs exactly 16 + 24 = 40 bytes in all.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide
        || bytes.size() - kHeaderSize != qsizetype(width) * qsizetype(height) * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const char *pixel = bytes.data() + kHeaderSize;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, pixel += 4)
            line[x] = kOpaque | qFromLittleEndian<quint32>(pixel);
    }
    return image;
}

QImage fromResource(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    // Stored uncompressed in the bundles, so the mapped bytes are read in place.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return decode(QByteArrayView(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return decode(resource.uncompressedData());
}

} // namespace RawPicture
