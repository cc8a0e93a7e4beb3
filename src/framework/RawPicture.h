#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// Pictures kept as their bare pixels, for the one that must show before
// anything else at start-up: decoding a compressed picture costs
// milliseconds there, these cost one copy. The bytes: the marker
// "TVRAWPIC", the width and the height as 32-bit little-endian numbers, then
// the rows of pixels, 4 bytes each (0xAARRGGBB, little-endian), alpha ignored.
namespace RawPicture {

constexpr int kMaxSide = 16384;

QByteArray encode(const QImage &image);
// A null image unless the bytes are a whole picture: the marker, both sides
// from 1 to kMaxSide, and exactly the pixels they call for.
QImage decode(QByteArrayView bytes);
// The picture stored under the resource path; null when there is none.
QImage fromResource(const QString &path);

} // namespace RawPicture
