/*
 * Keeps two parallel lists, scaled images and their icons made on first request, which must stay
 * equally long because one index serves both.
 */
#include "framework/ImageList.h"

#include <QPixmap>

int CImageList::Add(const QImage *bitmap, QColor mask)
{
    QImage image(m_size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // A null bitmap still takes an index, so later ones do not shift.
    if (bitmap && !bitmap->isNull()) {
        // The aspect ratio is kept, so a 32x16 bitmap in a 16x16 list becomes 16x8.
        image = bitmap->scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
        if (mask.isValid()) {
            // Alpha is left out of the comparison.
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
    m_icons.append(QIcon());
    return int(m_images.size()) - 1;
}

QIcon CImageList::icon(int index) const
{
    if (index < 0 || index >= m_images.size() || m_images[index].isNull())
        return QIcon();
    QIcon &made = m_icons[index];
    if (made.isNull())
        made = QIcon(QPixmap::fromImage(m_images[index]));
    return made;
}

void CImageList::DeleteImageList()
{
    m_images.clear();
    m_icons.clear();
}
