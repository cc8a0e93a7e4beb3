/*
 * Builds CSV lines and HTML fragments as text, from fields and cells given in order. AppendCsvLine
 * guards each field through appendCsvField, and HtmlTableHead makes its head row with HtmlRow. The
 * HTML functions return pieces that the caller joins and closes.
 */
#include "report/ReportCells.h"

#include <algorithm>
#include <utility>

namespace {
// A text field that a spreadsheet would take for a formula is kept as text;
// numbers, also negative ones, stay as they are.
void appendCsvField(QString &out, QStringView field)
{
    // Only a field that starts like a formula is read as a number.
    bool number = false;
    const bool formula = !field.isEmpty() && QStringView(u"=+-@\t\r").contains(field.front())
                         && (static_cast<void>(field.toDouble(&number)), !number);
    const bool quoted = std::any_of(field.begin(), field.end(),
                                    [](QChar c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; });
    if (quoted)
        out += u'"';
    // The apostrophe goes inside the quotes, so =SUM(1,2) becomes "'=SUM(1,2)".
    if (formula)
        out += u'\'';
    // A quote inside a quoted field is doubled, so a"b is written as "a""b".
    if (quoted)
        out += field.toString().replace(u'"', QStringLiteral("\"\""));
    else
        out += field;
    if (quoted)
        out += u'"';
}
} // namespace

namespace ReportCells {

void AppendCsvLine(QString &out, std::initializer_list<QStringView> fields)
{
    bool first = true;
    for (const QStringView field : fields) {
        // exchange returns true for the first field alone, so commas stand between fields and an
        // empty field still keeps its place.
        if (!std::exchange(first, false))
            out += u',';
        appendCsvField(out, field);
    }
    out += QStringLiteral("\r\n");
}

QString HtmlRow(const QStringList &row, const QString &tag)
{
    QString html = QStringLiteral("<tr>");
    // Cells are escaped here, but the tag is inserted unchanged and has to be a plain element
    // name.
    for (const QString &cell : row)
        html += u'<' + tag + u'>' + cell.toHtmlEscaped() + QStringLiteral("</") + tag + u'>';
    return html + QStringLiteral("</tr>\n");
}

QString HtmlHead(const QString &escapedTitle)
{
    // The title lands in both the title element and the heading without escaping.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + escapedTitle
           + QStringLiteral("</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #888;"
                            "padding:2px 6px;text-align:left}</style></head>\n<body>\n<h1>")
           + escapedTitle + QStringLiteral("</h1>\n");
}

QString HtmlTableHead(const QStringList &columns)
{
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">\n<thead>")
           + HtmlRow(columns, QStringLiteral("th")) + QStringLiteral("</thead>\n");
}

} // namespace ReportCells
