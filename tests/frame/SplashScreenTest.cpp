/*
 * Checks the splash window from placing its picture through showing, fading and text steps to its
 * own destruction. A splash is created, given a picture, shown, and then hidden by a call or by
 * its time-out, after which it deletes itself once events are processed. Fading depends on both
 * the constructor flag and a running event loop, so the tests cover each side of that condition.
 * The start-up variant comes ready-made and shown, and its tests look at which pixels and
 * rectangles a text step touches.
 */
#include "frame/SplashScreenEx.h"

#include "framework/RawPicture.h"
#include "resource.h"

#include <QEventLoop>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The expected corner is the area's origin plus half the difference in size, with integer division
// cutting toward zero. For the second screen, x is 1920 + (1280 - 500) / 2 = 2310 and y is (1024 -
// 300) / 2 = 362. A picture larger than the area gets a negative offset: (800 - 1000) / 2 = -100.
TEST(SplashPlacement, CentresThePictureInTheScreenArea)
{
    struct Case
    {
        QSize picture;
        QRect area;
        QPoint expected;
    };
    const Case cases[] = {
        {{500, 300}, {0, 0, 1920, 1040}, {710, 370}},
        {{501, 301}, {0, 0, 1920, 1040}, {709, 369}},     // odd differences drop the half
        {{500, 300}, {1920, 0, 1280, 1024}, {2310, 362}}, // a second screen to the right
        {{500, 300}, {0, 40, 1920, 1000}, {710, 390}},    // a task bar at the top
        {{801, 601}, {0, 0, 800, 600}, {0, 0}},           // larger by one: the half of -1 is 0
        {{1000, 700}, {0, 0, 800, 600}, {-100, -50}},
        {{0, 0}, {0, 0, 1920, 1040}, {960, 520}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(CSplashScreenEx::CentredPosition(c.picture, c.area), c.expected);
    }
}

// Platforms without window opacity warn at every step of a fade; the test
// forces fading on there, so those warnings are expected and kept quiet.
class QuietOpacityWarnings
{
public:
    // The destructor puts the old handler back, even when an assertion leaves the test early. The
    // saved handler is static, so two of these objects must not overlap.
    QuietOpacityWarnings() { s_previous = qInstallMessageHandler(&filter); }
    ~QuietOpacityWarnings() { qInstallMessageHandler(s_previous); }

private:
    // A Qt message handler is a plain function pointer, so this has to be static and can reach the
    // saved handler only through a static member.
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_previous && !text.contains(QStringLiteral("window opacity")))
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// The splash deletes itself after hiding, so the fixture holds it in a QPointer, which turns null
// at that moment. That is how destruction is observed without touching a dead object.
class SplashScreenTest : public ::testing::Test
{
protected:
    // Made as the main frame makes it; fading as the test asks.
    CSplashScreenEx *make(bool canAnimate)
    {
        auto *splash = new CSplashScreenEx(canAnimate);
        m_splash = splash;
        EXPECT_EQ(splash->Create(nullptr), 1);
        return splash;
    }
    bool destroyed()
    {
        // Processes events for up to 3 seconds, which also lets timers and deferred deletion run.
        return QTest::qWaitFor([this] { return m_splash.isNull(); }, 3000);
    }
    // Deletes a splash that is still alive at the end of a test; when it has already gone, the
    // pointer is null and the delete does nothing.
    void TearDown() override { delete m_splash.data(); }

    QPointer<CSplashScreenEx> m_splash;
};

TEST_F(SplashScreenTest, CreateSetsTheDefaults)
{
    CSplashScreenEx *splash = make(false);
    EXPECT_EQ(splash->GetStyle(), 15u);
    EXPECT_EQ(splash->m_nTimeout, 2000);
    EXPECT_TRUE(splash->m_strText.isEmpty());
    EXPECT_EQ(splash->m_crTextColor, QColor(Qt::black));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(splash->isWindow());
}

TEST_F(SplashScreenTest, TheTextFontDrawsTheFaceThatItsFamilyOrItsFallbackGives)
{
    CSplashScreenEx *splash = make(false);
    ASSERT_EQ(splash->SetTextFont(), 1);
    const QFont font = splash->TextFont();
    // The asked family may not be installed, so the comparison uses the resolved QFontInfo of both
    // fonts and holds with a substitute face as well.
    QFont asked(QStringLiteral("Segoe UI"), 9, QFont::Normal, false);
    asked.setStyleHint(QFont::SansSerif);
    const QFontInfo drawn(font);
    const QFontInfo expected(asked);
    EXPECT_EQ(drawn.family(), expected.family());
    EXPECT_EQ(drawn.pixelSize(), expected.pixelSize());
    EXPECT_EQ(drawn.weight(), expected.weight());
    EXPECT_FALSE(drawn.italic());
    EXPECT_FALSE(font.underline());
}

TEST_F(SplashScreenTest, PictureSetsSizeTextAreaAndCentredPlace)
{
    CSplashScreenEx *splash = make(false);
    ASSERT_EQ(splash->SetBitmap(), 1);
    const QSize size = splash->GetPictureSize();
    EXPECT_EQ(size, QImage(QStringLiteral(":/bitmaps/%1.png").arg(IDB_SPLASH)).size());
    // Until a caller narrows it, the text area covers the whole picture.
    EXPECT_EQ(splash->m_rcText, QRect(QPoint(0, 0), size));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(splash->GetPosition(), CSplashScreenEx::CentredPosition(size, area));
    // A time-out of 0 means the splash stays until it is hidden.
    splash->m_nTimeout = 0;
    splash->Show();
    EXPECT_EQ(splash->geometry(), QRect(splash->GetPosition(), size));
}

// The bundle keeps the picture as bare pixels for start-up; they are the PNG's.
TEST(SplashPicture, TheStoredPixelsAreThoseOfThePng)
{
    // QImage equality takes the pixel format into account, so the PNG is brought to the format
    // expected of the raw picture.
    const QImage png = QImage(QStringLiteral(":/bitmaps/%1.png").arg(IDB_SPLASH)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(RawPicture::fromResource(QStringLiteral(":/bitmaps/%1.raw").arg(IDB_SPLASH)), png);
}

TEST_F(SplashScreenTest, MissingPictureLeavesNoSize)
{
    CSplashScreenEx *splash = make(false);
    EXPECT_EQ(splash->SetBitmap(9999), 0);
    EXPECT_EQ(splash->GetPictureSize(), QSize(0, 0));
}

TEST_F(SplashScreenTest, TimeOutHidesAndDestroysIt)
{
    CSplashScreenEx *splash = make(false);
    splash->SetBitmap();
    splash->m_nTimeout = 50;
    splash->Show();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(destroyed());
}

TEST_F(SplashScreenTest, WithoutTimeOutItStays)
{
    CSplashScreenEx *splash = make(false);
    splash->SetBitmap();
    splash->m_nTimeout = 0;
    splash->Show();
    // Only a short wait, but longer than the 50 ms with which the time-out test sees its splash
    // vanish.
    QTest::qWait(150);
    EXPECT_FALSE(m_splash.isNull());
    EXPECT_TRUE(splash->isVisible());
}

TEST_F(SplashScreenTest, WithoutFadingShowAndHideAreImmediate)
{
    CSplashScreenEx *splash = make(false);
    splash->SetBitmap();
    splash->Show();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowOpacity(), 1.0);
    splash->Hide();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(destroyed());
}

TEST_F(SplashScreenTest, FadesInAndOutWhereOpacityWorksAndTheEventLoopRuns)
{
    QuietOpacityWarnings quiet;
    CSplashScreenEx *splash = make(true);
    splash->SetBitmap();
    qreal shownWith = -1;
    bool fadingOut = false;
    QEventLoop loop;
    // The zero timer fires only once exec() is running, so Show finds a live event loop and may
    // fade.
    QTimer::singleShot(0, &loop, [&] {
        splash->Show();
        shownWith = splash->windowOpacity();
        // Hiding waits until the fade-in should be over. The splash must still be visible right
        // after Hide, since the fade-out has only begun.
        QTimer::singleShot(CSplashScreenEx::kFadeInMs + 100, &loop, [&] {
            splash->Hide();
            fadingOut = splash->isVisible();
            loop.quit();
        });
    });
    loop.exec();
    EXPECT_LT(shownWith, 1.0);
    EXPECT_TRUE(fadingOut);
    EXPECT_TRUE(destroyed());
}

TEST_F(SplashScreenTest, BeforeTheEventLoopItShowsAtFullOpacityThroughEveryStep)
{
    QuietOpacityWarnings quiet;
    CSplashScreenEx *splash = make(true);
    splash->SetBitmap();
    // The test body runs outside any event loop, as start-up code does, so a fade would have
    // nothing to drive its steps.
    ASSERT_FALSE(CSplashScreenEx::EventLoopRuns());
    splash->Show();
    EXPECT_EQ(splash->windowOpacity(), 1.0);
    for (const QString &step : {QStringLiteral("Loading styles"), QStringLiteral("Creating panes")}) {
        splash->ShowText(step);
        EXPECT_EQ(splash->windowOpacity(), 1.0) << qPrintable(step);
    }
    splash->Hide();
    EXPECT_FALSE(splash->isVisible()) << "no fade without the event loop";
    EXPECT_TRUE(destroyed());
}

TEST_F(SplashScreenTest, ASecondSplashIsMadeToo)
{
    CSplashScreenEx *first = make(false);
    first->Hide();
    // The first splash must be gone before make() points m_splash at the second, or the fixture
    // would lose track of it.
    ASSERT_TRUE(destroyed());
    CSplashScreenEx *second = make(false);
    EXPECT_EQ(second->SetBitmap(), 1);
    second->Show();
    EXPECT_TRUE(second->isVisible());
}

TEST_F(SplashScreenTest, StartupSplashDrawsWhiteTextOnOneLine)
{
    QWidget owner;
    CSplashScreenEx *splash = CSplashScreenEx::CreateStartupSplash(&owner);
    // The owner is a local, so it deletes its child splash when the test body ends; the QPointer
    // is then null and TearDown deletes nothing twice.
    m_splash = splash;
    const int height = splash->GetPictureSize().height();
    ASSERT_GT(height, 0);
    // The line starts 15 pixels from the left and 25 above the bottom edge. With a height of 20 it
    // leaves 5 pixels free below: in a picture 300 high it would cover rows 275 to 294.
    EXPECT_EQ(splash->m_rcText, QRect(15, height - 25, 300, 20));
    EXPECT_EQ(splash->m_crTextColor, QColor(Qt::white));
    EXPECT_EQ(splash->m_uTextFormat, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->parentWidget(), &owner);
}

// Records the rectangles that a widget is asked to paint.
class PaintRecorder : public QObject
{
public:
    QList<QRect> rects;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent *>(event)->rect());
        // Returning false lets the paint event continue to the splash, so recording does not stop
        // the drawing.
        return false;
    }
};

// A start-up step draws its line of text only; the same text again draws nothing.
TEST_F(SplashScreenTest, AStepRepaintsOnlyItsTextRectangle)
{
    QWidget owner;
    CSplashScreenEx *splash = CSplashScreenEx::CreateStartupSplash(&owner);
    m_splash = splash;
    // The first full paint belongs to showing the window, so the recorder is installed only after
    // the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    PaintRecorder paints;
    splash->installEventFilter(&paints);
    splash->ShowText(QStringLiteral("Creating StatusBar"));
    // No events are processed between the call and this check, so ShowText has to repaint at once
    // and not just schedule an update.
    ASSERT_EQ(paints.rects.size(), 1);
    EXPECT_TRUE(splash->m_rcText.contains(paints.rects.first()));
    EXPECT_EQ(splash->m_strText, QStringLiteral("Creating StatusBar"));
    splash->ShowText(QStringLiteral("Creating StatusBar"));
    EXPECT_EQ(paints.rects.size(), 1);
    splash->removeEventFilter(&paints);
}

// A text wider than the rectangle is cut at its edge and not wrapped below it.
TEST_F(SplashScreenTest, LongTextIsClippedToItsRectangle)
{
    QWidget owner;
    CSplashScreenEx *splash = CSplashScreenEx::CreateStartupSplash(&owner);
    m_splash = splash;
    splash->m_nTimeout = 0;
    const QImage plain = splash->grab().toImage();
    // The phrase has 27 characters, so eight copies make 216, far more than fits in a rectangle
    // 300 pixels wide.
    splash->ShowText(QStringLiteral("Initializing Drive's Model ").repeated(8));
    const QImage drawn = splash->grab().toImage();
    const QRect text = splash->m_rcText;
    // Comparing the picture before and after the text, pixel by pixel, needs both counts: a change
    // inside proves that text was drawn, and none outside proves that it was cut at the rectangle.
    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (plain.pixel(x, y) != drawn.pixel(x, y))
                ++(text.contains(x, y) ? changedInside : changedOutside);
        }
    }
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);
}
} // namespace
