/*
 * Checks how image indexes become icons: solid-colour images go in through Add, come back through
 * icon(), and are told apart by a centre pixel and by cacheKey. Each test builds its own list, so
 * the first image added there has index 0.
 */
#include "framework/ImageList.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {
QImage filled(QColor colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QRgb centreOf(const QIcon &icon)
{
    return icon.pixmap(16).toImage().pixel(8, 8);
}

TEST(ImageList, EachImageHasOneIconThatEveryCallerShares)
{
    CImageList list;
    const QImage red = filled(Qt::red);
    const QImage blue = filled(Qt::blue);
    const int first = list.Add(&red, QColor());
    const int second = list.Add(&blue, QColor());
    const QIcon icon = list.icon(first);
    // Equal cache keys mean the same shared icon data, not merely equal pixels.
    EXPECT_EQ(list.icon(first).cacheKey(), icon.cacheKey());
    EXPECT_NE(list.icon(second).cacheKey(), icon.cacheKey());
    EXPECT_EQ(centreOf(icon), QColor(Qt::red).rgb());
    EXPECT_EQ(centreOf(list.icon(second)), QColor(Qt::blue).rgb());
}

TEST(ImageList, IndexesWithoutAnImageGiveNoIcon)
{
    CImageList list;
    const QImage red = filled(Qt::red);
    list.Add(&red, QColor());
    for (int index : {-1, 1, 7})
        EXPECT_TRUE(list.icon(index).isNull()) << index;
}

TEST(ImageList, AnEmptiedListShowsTheImagesAddedAfterwards)
{
    CImageList list;
    const QImage red = filled(Qt::red);
    const QImage blue = filled(Qt::blue);
    list.Add(&red, QColor());
    // This call must come before the list is emptied: an icon kept from here would show as red at
    // the end.
    ASSERT_EQ(centreOf(list.icon(0)), QColor(Qt::red).rgb());
    list.DeleteImageList();
    EXPECT_TRUE(list.icon(0).isNull());
    list.Add(&blue, QColor());
    EXPECT_EQ(centreOf(list.icon(0)), QColor(Qt::blue).rgb());
}
} // namespace
