/*
 * Splits the text into rows in one pass over its characters, with the delimiter chosen beforehand
 * from the first line. The pass keeps one open cell and one open row; a delimiter closes the cell
 * and a line feed closes both. Rows already finished stay in the caller's list when a fault ends
 * the pass early.
 */
#include "model/CsvRows.h"

namespace {
char delimiterOf(const QByteArray &bytes)
{
    const QByteArray header = bytes.left(bytes.indexOf('\n'));
    if (header.contains('\t'))
        return '\t';
    return header.contains(';') && !header.contains(',') ? ';' : ',';
}

bool refuse(CsvRows::Fault &fault, const JsonPosition::LineColumn &at, const QString &error)
{
    fault = {error, at};
    return false;
}
} // namespace

bool CsvRows::Split(const QByteArray &bytes, QList<Row> &rows, Fault &fault)
{
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    const QChar delimiter = QChar::fromLatin1(delimiterOf(bytes));
    Row row;
    Cell cell{{}, {1, 1}};
    JsonPosition::LineColumn at{1, 1};
    bool quoted = false, wasQuoted = false;
    // The next cell starts at the current place, so a line break must move the place to the new
    // line before it ends the cell.
    const auto endCell = [&] {
        row.append(cell);
        cell = {{}, at};
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        ++at.column;
        if (quoted) {
            // A doubled quote is one character of the text: "a""b" reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell.text += u'"';
                ++i;
                ++at.column;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell.text += c;
                if (c == u'\n')
                    at = {at.line + 1, 1};
            }
        } else if (c == u'"' && cell.text.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == delimiter) {
            endCell();
        } else if (c == u'\n') {
            at = {at.line + 1, 1};
            endCell();
            rows.append(row);
            row.clear();
        } else if (c != u'\r') {
            if (wasQuoted)
                return refuse(fault, at, QStringLiteral("text after a quoted cell"));
            cell.text += c;
        }
    }
    if (quoted)
        return refuse(fault, cell.at, QStringLiteral("a quote that is never closed"));
    // The last row may lack its line feed; a text that ends with one adds no empty row.
    if (!cell.text.isEmpty() || !row.isEmpty()) {
        endCell();
        rows.append(row);
    }
    return true;
}
