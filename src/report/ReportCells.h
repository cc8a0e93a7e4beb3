#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

// The cells every report form writes, shared by the project's and the
// commissioning record's reports.
namespace ReportCells {
// Appends a comma-separated line ending in CR LF; a text field that a
// spreadsheet would take for a formula is kept as text, numbers stay as they are.
void AppendCsvLine(QString &out, std::initializer_list<QStringView> fields);
QString HtmlRow(const QStringList &row, const QString &tag);
// The document's head with its style, the body opened with the title.
QString HtmlHead(const QString &escapedTitle);
// A table opened with its head row, which is repeated on every page that the table runs onto.
QString HtmlTableHead(const QStringList &columns);
} // namespace ReportCells
