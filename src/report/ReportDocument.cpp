#include "report/ReportDocument.h"

#include "report/ReportFormats.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QScreen>
#include <QTextDocument>

namespace {

// Latin text in DejaVu, Hangul from Nanum when DejaVu lacks it.
QFont reportFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("NanumGothic")});
    font.setPointSizeF(9);
    return font;
}

} // namespace

namespace Report {

void Paint(const ProjectReport &report, QPagedPaintDevice &device)
{
    QTextDocument document;
    document.setDefaultFont(reportFont());
    document.setHtml(ToHtml(report));
    // The page's own margins only, not the document's default frame of 2 cm more.
    document.setDocumentMargin(0);
    // In the document's units: pixels of the screen that text is laid out for.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    document.setPageSize(device.pageLayout().paintRectPoints().size() * dpi / 72.0);
    document.print(&device);
}

QPageLayout DefaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QByteArray ToPdf(const ProjectReport &report, const QPageLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(report.project);
        writer.setCreator(QStringLiteral("Torvane"));
        writer.setPageLayout(layout);
        Paint(report, writer);
    }
    return bytes;
}

} // namespace Report
