// Draws the splash picture (bitmap 1051) of the bundles:
//   torvane-splash-art resources/common/bitmaps/1051.png
// Kept as a program so that the picture can be redrawn at another size or in
// other colours instead of being retouched by hand.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr int kWidth = 500;
constexpr int kHeight = 300;
constexpr int kBandTop = 262; // the progress text sits in this darker band
// The glow and the motor drawing share this centre. The largest circle, radius 104, reaches x =
// 496 and y = 232, so it stays inside the picture and above the band at 262.
const QPointF kRotorCentre(392, 128);

void drawBackground(QPainter &p)
{
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, QColor(0x0A, 0x1C, 0x36));
    sky.setColorAt(0.55, QColor(0x0F, 0x33, 0x5C));
    sky.setColorAt(1.0, QColor(0x0B, 0x4F, 0x6C));
    p.fillRect(0, 0, kWidth, kHeight, sky);
    // Past radius 190 the gradient goes on with its last colour, which has alpha 0, so filling the
    // whole picture tints the area around the rotor and leaves the rest as it was.
    QRadialGradient glow(kRotorCentre, 190);
    glow.setColorAt(0.0, QColor(0x3F, 0xA9, 0xD8, 90));
    glow.setColorAt(1.0, QColor(0x3F, 0xA9, 0xD8, 0));
    p.fillRect(0, 0, kWidth, kHeight, glow);
}

void drawStator(QPainter &p)
{
    constexpr int kSlots = 24;
    p.save();
    // Moves the origin to the rotor's centre, so that each rotation below turns a shape about it.
    p.translate(kRotorCentre);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 104, 104);
    p.drawEllipse(QPointF(0, 0), 70, 70);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kSlots; ++i) {
        p.save();
        // 24 slots give steps of 15 degrees. Each slot spans radius 76 to 100, between the two
        // circles, and odd and even slots differ in opacity.
        p.rotate(360.0 * i / kSlots);
        p.setBrush(QColor(255, 255, 255, i % 2 ? 34 : 56));
        p.drawRoundedRect(QRectF(-5, -100, 10, 24), 3, 3);
        p.restore();
    }
    // The rotor: a hub with four poles.
    for (int i = 0; i < 4; ++i) {
        p.save();
        // The poles sit at 22.5, 112.5, 202.5 and 292.5 degrees and span radius 22 to 62, clear of
        // the hub (18) and the inner circle (70).
        p.rotate(90.0 * i + 22.5);
        p.setBrush(QColor(0x5C, 0xC8, 0xF0, 120));
        p.drawRoundedRect(QRectF(-13, -62, 26, 40), 6, 6);
        p.restore();
    }
    p.setBrush(QColor(0x0A, 0x1C, 0x36));
    p.setPen(QPen(QColor(0x5C, 0xC8, 0xF0, 200), 2));
    p.drawEllipse(QPointF(0, 0), 18, 18);
    p.restore();
}

void drawPhases(QPainter &p)
{
    const QColor phases[] = {QColor(0xF2, 0x9E, 0x4C, 170), QColor(0x4C, 0xD6, 0xB0, 150),
                             QColor(0x7F, 0xB8, 0xFF, 150)};
    // With a brush set, drawPath would also fill the open curve as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        for (int x = 0; x <= kWidth; x += 2) {
            // One period is 62 * 2 * pi, about 390 pixels, and each wave lags the one before by a
            // third of it. The curves stay between y = 206 and 238.
            const double angle = x / 62.0 - k * 2.0 * std::numbers::pi / 3.0;
            const QPointF point(x, 222 + 16 * std::sin(angle));
            if (x == 0)
                wave.moveTo(point);
            else
                wave.lineTo(point);
        }
        p.setPen(QPen(phases[k], 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wave);
    }
}

void drawTitle(QPainter &p)
{
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(46);
    title.setWeight(QFont::Bold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPointF(30, 104), QStringLiteral("Torvane"));
    p.fillRect(QRectF(32, 118, 56, 3), QColor(0xF2, 0x9E, 0x4C));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    p.setFont(subtitle);
    p.setPen(QColor(0xB4, 0xD4, 0xEC));
    p.drawText(QPointF(32, 146), QStringLiteral("Drive configuration workspace"));
}

void drawBand(QPainter &p)
{
    p.fillRect(QRectF(0, kBandTop, kWidth, kHeight - kBandTop), QColor(0, 0, 0, 110));
    p.fillRect(QRectF(0, kBandTop, kWidth, 1), QColor(255, 255, 255, 40));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 150));
    // The box ends at 330 + 155 = 485, which leaves 15 pixels to the right edge.
    p.drawText(QRectF(330, kBandTop, kWidth - 345, kHeight - kBandTop), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Kestrin"));
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    // Lets the program run without a display. Qt picks its platform when the application object is
    // built, so this must come first; a value already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The image starts with undefined pixels, so the background, which covers all of it, has to be
    // drawn first. The later steps paint over the earlier ones: the stator lies on top of the
    // waves.
    drawBackground(painter);
    drawPhases(painter);
    drawStator(painter);
    drawTitle(painter);
    drawBand(painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
