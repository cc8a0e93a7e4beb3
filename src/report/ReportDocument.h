#pragma once

#include "report/ProjectReport.h"

#include <QByteArray>

class QPagedPaintDevice;

// The printed layout of a report, shared by the printer and the PDF file.
namespace Report {
// Lays the report out on the device's pages and paints them.
void Paint(const ProjectReport &report, QPagedPaintDevice &device);
// The report as a PDF document on A4 pages.
QByteArray ToPdf(const ProjectReport &report);
} // namespace Report
