#include "frame/SplashScreenEx.h"

#include "framework/RawPicture.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QThread>
#include <QTimerEvent>

namespace {
const QString kSplashFont = QStringLiteral("Segoe UI");
constexpr int kSplashFontPoints = 9;

// Bare pixels, read in place: decoding a PNG would be the splash's largest cost.
QString bitmapPath(unsigned id)
{
    return QStringLiteral(":/bitmaps/%1.raw").arg(id);
}

QRect screenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

CSplashScreenEx::CSplashScreenEx(bool canAnimate)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bCanAnimate(canAnimate),
      m_font(QGuiApplication::font()),
      m_pFade(new QPropertyAnimation(this, "windowOpacity", this))
{
    // The picture covers the whole window: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

int CSplashScreenEx::Create(QWidget *owner)
{
    m_strText.clear();
    m_nTimeout = kDefaultTimeoutMs;
    m_dwStyle = FadeIn | FadeOut | DropShadow | CentreOnScreen;
    m_pParentWnd = owner;
    // With the window flags kept, the parent becomes the owner of a top-level
    // window; the window system draws its shadow, as style bit 4 asks.
    setParent(owner, windowFlags());
    return 1;
}

int CSplashScreenEx::SetBitmap(unsigned id)
{
    const QPixmap picture = QPixmap::fromImage(RawPicture::fromResource(bitmapPath(id)));
    if (picture.isNull())
        return 0;
    m_bitmap = picture;
    m_nWidth = picture.width();
    m_nHeight = picture.height();
    m_rcText = QRect(0, 0, m_nWidth, m_nHeight);
    if (m_dwStyle & CentreOnScreen) {
        const QPoint corner = CentredPosition(picture.size(), screenArea());
        m_nX = corner.x();
        m_nY = corner.y();
    }
    return 1;
}

int CSplashScreenEx::SetTextFont()
{
    if (QFontDatabase::hasFamily(kSplashFont)) {
        QFont font(kSplashFont, kSplashFontPoints, QFont::Normal, false);
        font.setStyleHint(QFont::SansSerif);
        m_font = font;
    } else {
        // Without the family the sans-serif fallback is the application's
        // own font: asking for that one shares its loaded glyphs with every
        // window instead of matching and loading a second face.
        m_font = QGuiApplication::font();
        m_font.setPointSize(kSplashFontPoints);
        m_font.setWeight(QFont::Normal);
        m_font.setItalic(false);
    }
    m_font.setUnderline(false);
    return 1;
}

bool CSplashScreenEx::EventLoopRuns()
{
    return QThread::currentThread()->loopLevel() > 0;
}

void CSplashScreenEx::Show()
{
    setGeometry(m_nX, m_nY, m_nWidth, m_nHeight);
    // A fade needs the event loop; at start-up it does not run yet, and a
    // window left at opacity 0 is never seen.
    if ((m_dwStyle & FadeIn) && m_bCanAnimate && EventLoopRuns()) {
        setWindowOpacity(0.0);
        show();
        fadeTo(1.0, kFadeInMs);
    } else {
        setWindowOpacity(1.0);
        show();
    }
    if (m_nTimeout != 0)
        m_timer.start(m_nTimeout, this);
}

void CSplashScreenEx::Hide()
{
    if (m_bHiding)
        return;
    m_bHiding = true;
    m_timer.stop();
    if ((m_dwStyle & FadeOut) && m_bCanAnimate && isVisible() && EventLoopRuns()) {
        connect(m_pFade, &QPropertyAnimation::finished, this, &CSplashScreenEx::destroyWindow);
        fadeTo(0.0, kFadeOutMs);
        return;
    }
    destroyWindow();
}

void CSplashScreenEx::ShowText(const QString &text)
{
    // Only the line of text changes: the picture around it stays on screen.
    if (text != m_strText) {
        m_strText = text;
        repaint(m_rcText);
    }
    // Lets the window system map and draw the window while start-up, which
    // runs before the event loop, goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CSplashScreenEx *CSplashScreenEx::CreateStartupSplash(QWidget *owner)
{
    auto *splash = new CSplashScreenEx;
    splash->Create(owner);
    splash->SetBitmap();
    splash->SetTextFont();
    splash->m_rcText = StartupTextRect(splash->m_nHeight);
    splash->m_crTextColor = Qt::white;
    splash->m_uTextFormat = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    splash->Show();
    splash->activateWindow();
    return splash;
}

QRect CSplashScreenEx::StartupTextRect(int pictureHeight)
{
    // Device-independent pixels: the scaled length of x is x.
    return QRect(15, pictureHeight - 25, 300, 20);
}

QPoint CSplashScreenEx::CentredPosition(QSize picture, const QRect &area)
{
    return {area.x() + (area.width() - picture.width()) / 2, area.y() + (area.height() - picture.height()) / 2};
}

bool CSplashScreenEx::WindowOpacitySupported()
{
    // The platforms whose windows can be made translucent; offscreen, minimal
    // and Wayland cannot.
    const QString platform = QGuiApplication::platformName();
    return platform == u"xcb" || platform == u"windows" || platform == u"cocoa";
}

void CSplashScreenEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
    painter.setFont(m_font);
    painter.setPen(m_crTextColor);
    painter.drawText(m_rcText, m_uTextFormat, m_strText);
}

void CSplashScreenEx::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_timer.stop();
    Hide();
}

void CSplashScreenEx::fadeTo(qreal opacity, int milliseconds)
{
    m_pFade->stop();
    m_pFade->setDuration(milliseconds);
    m_pFade->setStartValue(windowOpacity());
    m_pFade->setEndValue(opacity);
    m_pFade->start();
}

void CSplashScreenEx::destroyWindow()
{
    hide();
    deleteLater();
}
