/*
 * Checks the raw picture format both ways: an encoded picture decodes to the same pixels, and
 * bytes that are not exactly one picture decode to a null image. The layout is an eight-byte
 * marker, width and height as little-endian 32-bit numbers, then four bytes a pixel. The tests
 * build their input from an encoded sample or from a header with bytes added.
 */
#include "framework/RawPicture.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {
QImage sample()
{
    QImage image(3, 2, QImage::Format_RGB32);
    // Six different colours make swapped rows or columns show; index 4 lands at x 1, y 1.
    const QRgb colours[] = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0, 0xffd0e0f0, 0xff010203};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

QByteArray header(quint32 width, quint32 height)
{
    QByteArray bytes("TVRAWPIC");
    char side[4];
    for (const quint32 length : {width, height}) {
        qToLittleEndian(length, side);
        bytes.append(side, 4);
    }
    return bytes;
}

TEST(RawPicture, KeepsEveryPixel)
{
    const QImage picture = sample();
    const QByteArray bytes = RawPicture::encode(picture);
    EXPECT_EQ(bytes.size(), 16 + 3 * 2 * 4);
    EXPECT_TRUE(bytes.startsWith("TVRAWPIC"));
    EXPECT_EQ(RawPicture::decode(bytes), picture);
}

TEST(RawPicture, PixelsAreLittleEndianAndShowOpaque)
{
    QByteArray bytes = header(1, 1);
    // The length is given because the last byte is zero and must be kept.
    bytes.append("\x30\x20\x10\x00", 4); // blue, green, red, no alpha
    const QImage picture = RawPicture::decode(bytes);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(0, 0), 0xff102030u);
}

TEST(RawPicture, RefusesWhatIsNotAWholePicture)
{
    const QByteArray good = RawPicture::encode(sample());
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // The picture beyond the limit has all its pixel bytes, so its length gives no ground for
    // refusal. In the last case the byte count would wrap to 4 in 32 bits.
    const Case cases[] = {
        {"nothing", QByteArray()},
        {"a marker alone", QByteArray("TVRAWPIC")},
        {"another marker", QByteArray("TVRAWPIX") + good.mid(8)},
        {"a pixel short", good.chopped(4)},
        {"a byte too many", good + '\0'},
        {"no width", header(0, 2)},
        {"no height", header(3, 0)},
        {"a side beyond the limit",
         header(RawPicture::kMaxSide + 1, 1) + QByteArray((RawPicture::kMaxSide + 1) * 4, '\0')},
        {"sides whose pixels overflow 32 bits", header(0xffffffffu, 0xffffffffu)},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(RawPicture::decode(c.bytes).isNull()) << c.what;
}

TEST(RawPicture, AMissingResourceGivesNoPicture)
{
    EXPECT_TRUE(RawPicture::fromResource(QStringLiteral(":/no/such/picture.raw")).isNull());
}
} // namespace
