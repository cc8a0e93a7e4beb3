#pragma once

#include "host/CommissioningRecord.h"
#include "project/HistoryTexts.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

// Exports to a file the user picks through the prompt service, written as a
// project is saved; a failure is told there too.
namespace Report {
// Writes the bytes to the path and tells the user when that fails.
void WriteTold(const QString &path, const QByteArray &bytes);
// Asks for the file; its ending chooses PDF (on pages of the layout, the
// values as shown says), CSV or JSON (the values as stored, for programs).
void ExportRecord(const QString &project, const CommissioningRecord &record, const QPageLayout &layout,
                  const HistoryTexts::ValueText &shown);
} // namespace Report
