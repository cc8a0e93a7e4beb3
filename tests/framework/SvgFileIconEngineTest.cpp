/*
 * Checks an icon engine for SVG files against the icon that QIcon itself makes from the same file.
 * The fixture picks a path in a temporary folder but writes nothing there, so each test decides
 * when the file appears.
 */
#include "framework/SvgFileIconEngine.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Not square, with a stroke and a fill, so that scaling and colours show.
const QByteArray kPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="24" viewBox="0 0 32 24">
  <rect x="2" y="2" width="28" height="20" fill="#3a7bd5" stroke="#37424d" stroke-width="2"/>
  <circle cx="16" cy="12" r="6" fill="#f0c020"/>
</svg>)";

class SvgFileIconEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath(QStringLiteral("picture.svg"));
    }

    // A failed ASSERT leaves this helper but not the test that called it.
    void writePicture() const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(kPicture), kPicture.size());
    }

    QTemporaryDir folder;
    QString file;
};

TEST_F(SvgFileIconEngineTest, DrawsWhatTheStandardSvgIconDrawsInEveryModeAndSize)
{
    writePicture();
    // The icon takes ownership of the engine, so nothing deletes it here.
    const QIcon ours(new CSvgFileIconEngine(file));
    const QIcon standard(file);
    for (const int side : {16, 24, 32, 48}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            const QSize size(side, side);
            // Both images go to one format first, because QImage treats images of different
            // formats as unequal.
            const QImage drawn = ours.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage expected = standard.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(ours.actualSize(size, mode), standard.actualSize(size, mode)) << side << ' ' << int(mode);
            // Two null images would compare equal, so this check shows that something was drawn at
            // all.
            EXPECT_FALSE(drawn.isNull()) << side << ' ' << int(mode);
            EXPECT_EQ(drawn, expected) << side << ' ' << int(mode);
        }
    }
}

TEST_F(SvgFileIconEngineTest, ReadsTheFileOnlyWhenFirstDrawn)
{
    const QIcon icon(new CSvgFileIconEngine(file)); // the file is not there yet
    EXPECT_FALSE(icon.isNull());
    writePicture();
    // The 32 by 24 picture keeps its shape: a width of 16 gives a height of 16 * 24 / 32 = 12.
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 12));
}

TEST_F(SvgFileIconEngineTest, IconsOfOneFileShareEachRenderedSize)
{
    writePicture();
    const QIcon first(new CSvgFileIconEngine(file));
    const QIcon second(new CSvgFileIconEngine(file));
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        // The two icons have separate engines, so an equal cache key means that they share one
        // rendered pixmap. The smaller size must have a key of its own.
        const QPixmap drawn = first.pixmap(QSize(32, 32), mode);
        EXPECT_EQ(second.pixmap(QSize(32, 32), mode).cacheKey(), drawn.cacheKey()) << int(mode);
        EXPECT_NE(first.pixmap(QSize(16, 16), mode).cacheKey(), drawn.cacheKey()) << int(mode);
    }
}

} // namespace
