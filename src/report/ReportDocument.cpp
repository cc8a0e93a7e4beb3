#include "report/ReportDocument.h"

#include "report/ReportFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Latin text in DejaVu, Hangul from Nanum when DejaVu lacks it.
QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("NanumGothic")});
    font.setPointSizeF(9);
    return font;
}

// The resolution that the document lays its text out for: its units are
// pixels of the screen.
qreal layoutDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// "page / pages" at the foot of the page, right-aligned.
void paintPageNumber(QPainter &painter, const QRectF &foot, int page, int pages)
{
    QFont font = reportFont();
    // In the document's units, which the painter scales to the device.
    font.setPixelSize(qRound(font.pointSizeF() * layoutDpi() / 72.0));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("%1 / %2").arg(page).arg(pages));
}

// Paper is dark text on white, whatever the screen's theme.
QPalette paperPalette()
{
    QPalette palette(Qt::black, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Link, Qt::darkBlue);
    return palette;
}

} // namespace

namespace Report {

void Paint(const ProjectReport &report, QPagedPaintDevice &device)
{
    PaintHtml(ToHtml(report), device);
}

void PaintHtml(const QString &html, QPagedPaintDevice &device)
{
    QTextDocument document;
    document.setDefaultFont(reportFont());
    document.setHtml(html);
    // The page's own margins only, not the document's default frame of 2 cm more.
    document.setDocumentMargin(0);
    const qreal dpi = layoutDpi();
    const QSizeF page = device.pageLayout().paintRectPoints().size() * dpi / 72.0;
    const qreal footHeight = 2 * QFontMetricsF(reportFont()).height();
    const QSizeF body(page.width(), page.height() - footHeight);
    document.setPageSize(body);
    const int pages = document.pageCount();

    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / dpi, device.logicalDpiY() / dpi);
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        const QRectF shown(QPointF(0, index * body.height()), body);
        painter.save();
        painter.translate(0, -shown.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = paperPalette();
        context.clip = shown.adjusted(0, 0, 0, 2);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        paintPageNumber(painter, QRectF(0, body.height(), page.width(), footHeight), index + 1, pages);
    }
}

QPageLayout DefaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QByteArray ToPdf(const ProjectReport &report, const QPageLayout &layout)
{
    return HtmlToPdf(report.project, ToHtml(report), layout);
}

QByteArray HtmlToPdf(const QString &title, const QString &html, const QPageLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Torvane"));
        writer.setPageLayout(layout);
        PaintHtml(html, writer);
    }
    return bytes;
}

} // namespace Report
