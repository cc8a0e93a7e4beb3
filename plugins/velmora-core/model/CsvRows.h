#pragma once

#include "model/JsonPosition.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The rows of a CSV or TSV text as a spreadsheet writes it (RFC 4180: a cell
// in double quotes may hold the delimiter, line breaks and doubled quotes; a
// byte order mark and CR LF line ends are taken), each cell with its place.
namespace CsvRows {
struct Cell
{
    QString text;
    JsonPosition::LineColumn at;
};
using Row = QList<Cell>;

struct Fault
{
    QString error;
    JsonPosition::LineColumn at{0, 0};
};

// A tab in the first line makes the text TSV, a semicolon without a comma
// semicolon-separated, anything else comma-separated. False with the fault
// when a quote is never closed or text follows a quoted cell.
bool Split(const QByteArray &bytes, QList<Row> &rows, Fault &fault);
} // namespace CsvRows
