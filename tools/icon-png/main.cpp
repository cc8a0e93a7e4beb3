// Renders an SVG icon to a square PNG for the desktop's icon theme:
//   torvane-icon-png ICON.svg SIZE OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    // Qt has already taken out its own options here, so the positions below count only the
    // program's arguments.
    const QStringList args = QGuiApplication::arguments();
    bool sized = false;
    // With a wrong number of arguments sized stays false, and toInt clears it for text such as
    // "12px".
    const int size = args.size() == 4 ? args[2].toInt(&sized) : 0;
    if (!sized || size < 1 || size > 1024) {
        std::fputs("Usage: torvane-icon-png ICON.svg SIZE OUT.png\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "torvane-icon-png: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so areas the icon leaves open must be cleared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // Painting has to end before the image is saved.
    painter.end();
    if (!image.save(args[3], "PNG")) {
        std::fprintf(stderr, "torvane-icon-png: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
