/*
 * Draws an icon from an SVG file on demand and keeps the results in QPixmapCache. paint() and
 * scaledPixmap() go through pixmap(), which gets the normal picture from rendered() and lets the
 * style derive the other modes. rendered() fits the size to the picture before it looks in the
 * cache, so requests that fit to the same size share one pixmap.
 */
#include "framework/SvgFileIconEngine.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

CSvgFileIconEngine::CSvgFileIconEngine(QString file) : m_file(std::move(file)) {}

// Defined here because unique_ptr needs the complete QSvgRenderer to delete it.
CSvgFileIconEngine::~CSvgFileIconEngine() = default;

QString CSvgFileIconEngine::key() const
{
    return QStringLiteral("CSvgFileIconEngine");
}

QIconEngine *CSvgFileIconEngine::clone() const
{
    // The copy parses the file itself when needed, but finds the same cached pixmaps.
    return new CSvgFileIconEngine(m_file);
}

QSvgRenderer &CSvgFileIconEngine::renderer()
{
    if (!m_pRenderer)
        m_pRenderer = std::make_unique<QSvgRenderer>(m_file);
    return *m_pRenderer;
}

QString CSvgFileIconEngine::cacheKey(const QSize &size, QIcon::Mode mode) const
{
    return QStringLiteral("svgicon:%1:%2x%3:%4").arg(m_file).arg(size.width()).arg(size.height()).arg(int(mode));
}

QSize CSvgFileIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // The picture's own proportions within the size asked for.
    QSize actual = renderer().defaultSize();
    // A 48 x 24 picture asked for at 32 x 32 becomes 32 x 16.
    if (!actual.isNull())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QList<QSize> CSvgFileIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {}; // drawn at any size
}

QPixmap CSvgFileIconEngine::rendered(const QSize &size)
{
    const QSize actual = actualSize(size, QIcon::Normal, QIcon::Off);
    // A file that fails to parse gives a null pixmap and leaves nothing in the cache.
    if (actual.isEmpty() || !renderer().isValid())
        return {};
    const QString key = cacheKey(actual, QIcon::Normal);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImage image(actual, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer().render(&painter);
    // The painter has to let go of the image before it is moved away.
    painter.end();
    cached = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, cached);
    return cached;
}

QPixmap CSvgFileIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const QPixmap normal = rendered(size);
    if (mode == QIcon::Normal || normal.isNull())
        return normal;
    const QString key = cacheKey(normal.size(), mode);
    QPixmap derived;
    if (QPixmapCache::find(key, &derived))
        return derived;
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    derived = QApplication::style()->generatedIconPixmap(mode, normal, &option);
    if (derived.isNull())
        derived = normal;
    QPixmapCache::insert(key, derived);
    return derived;
}

QPixmap CSvgFileIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    QPixmap drawn = pixmap(size, mode, state);
    // Set on this copy only; the cached pixmap keeps its own ratio.
    drawn.setDevicePixelRatio(scale);
    return drawn;
}

void CSvgFileIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    QSize size = rect.size();
    // A 16 x 16 rectangle on a screen of ratio 2 needs 32 x 32 pixels to look sharp.
    if (painter->device())
        size *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(size, mode, state));
}
