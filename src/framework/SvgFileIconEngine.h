#pragma once

#include <QIconEngine>
#include <QString>

#include <memory>

class QSvgRenderer;

// An icon drawn from an SVG file. The file is read and parsed on the first
// draw, not when the icon is made: most commands do not show at start-up.
// Each size and mode is rendered once into the pixmap cache, which icons of
// the same file share; the other modes derive from the normal picture as the
// style makes them.
class CSvgFileIconEngine : public QIconEngine
{
public:
    explicit CSvgFileIconEngine(QString file);
    ~CSvgFileIconEngine() override;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    // The file was found when the icon was made; asking must not read it.
    bool isNull() override { return false; }
    QString key() const override;
    QIconEngine *clone() const override;

private:
    QSvgRenderer &renderer();
    QPixmap rendered(const QSize &size);
    QString cacheKey(const QSize &size, QIcon::Mode mode) const;

    const QString m_file;
    std::unique_ptr<QSvgRenderer> m_pRenderer; // made on the first draw
};
