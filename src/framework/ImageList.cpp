#include "framework/ImageList.h"

#include <QPixmap>

int CImageList::Add(const QImage *bitmap, QColor mask)
{
    QImage image(m_size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (bitmap && !bitmap->isNull()) {
        image = bitmap->scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
        if (mask.isValid()) {
            const QRgb key = mask.rgb() & RGB_MASK;
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if ((line[x] & RGB_MASK) == key)
                        line[x] = 0;
                }
            }
        }
    }
    m_images.append(image);
    return int(m_images.size()) - 1;
}

QIcon CImageList::icon(int index) const
{
    const QImage image = m_images.value(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
