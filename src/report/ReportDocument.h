#pragma once

#include "report/ProjectReport.h"

#include <QByteArray>
#include <QPageLayout>

class QPagedPaintDevice;

// The printed layout of a report, shared by the printer and the PDF file.
namespace Report {
// Lays the report out on the device's pages and paints them.
void Paint(const ProjectReport &report, QPagedPaintDevice &device);
// The same for any report's HTML document (see ReportFormats.h, RecordReport.h).
void PaintHtml(const QString &html, QPagedPaintDevice &device);
// A4 upright with margins of 15 mm.
QPageLayout DefaultPageLayout();
// The report as a PDF document on pages of that layout.
QByteArray ToPdf(const ProjectReport &report, const QPageLayout &layout = DefaultPageLayout());
QByteArray HtmlToPdf(const QString &title, const QString &html, const QPageLayout &layout = DefaultPageLayout());
} // namespace Report
