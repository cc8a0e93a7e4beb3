#include "views/ItemIcons.h"

#include "items/ItemTypes.h"

#include "host/IAppImpl.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace {
// The background the host's image list makes transparent.
const QColor kMask(255, 0, 255);
const QColor kOutline(0x37, 0x47, 0x4f);

QImage draw(const std::function<void(QPainter &)> &shape)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(kMask);
    QPainter painter(&image);
    painter.setPen(kOutline);
    shape(painter);
    return image;
}

// A closed box: the workspace that holds the project.
void root(QPainter &p)
{
    p.setBrush(QColor(0xb0, 0xbe, 0xc5));
    p.drawRect(1, 4, 13, 10);
    p.drawLine(1, 7, 14, 7);
}

// A folder.
void project(QPainter &p)
{
    p.setBrush(QColor(0xff, 0xca, 0x28));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
}

// An inverter: a housing with a display and two keys.
void drive(QPainter &p)
{
    p.setBrush(QColor(0x54, 0x6e, 0x7a));
    p.drawRect(3, 1, 9, 14);
    p.setBrush(QColor(0x66, 0xbb, 0x6a));
    p.drawRect(5, 3, 5, 3);
    p.fillRect(5, 9, 2, 2, QColor(0xec, 0xef, 0xf1));
    p.fillRect(8, 9, 2, 2, QColor(0xec, 0xef, 0xf1));
}

// A sheet with rows of values.
void group(QPainter &p)
{
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawRect(2, 1, 11, 14);
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(4, y, 11, y);
}
} // namespace

namespace ItemIcons {

void Register(IAppImpl &services)
{
    const std::pair<const char16_t *, void (*)(QPainter &)> kIcons[] = {{ItemTypes::kRoot, root},
                                                                        {ItemTypes::kProject, project},
                                                                        {ItemTypes::kDrive, drive},
                                                                        {ItemTypes::kParameterGroup, group}};
    for (const auto &[key, shape] : kIcons) {
        const QImage image = draw(shape);
        services.AddImage(QString::fromUtf16(key), &image, kMask);
    }
}

} // namespace ItemIcons
