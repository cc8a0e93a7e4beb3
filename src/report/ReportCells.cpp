#include "report/ReportCells.h"

namespace {
// A text field that a spreadsheet would take for a formula is kept as text;
// numbers, also negative ones, stay as they are.
QString csvField(const QString &text)
{
    QString field = text;
    bool number = false;
    field.toDouble(&number);
    if (!number && !field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front()))
        field.prepend(u'\'');
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
        field.replace(u'"', QStringLiteral("\"\""));
        field = u'"' + field + u'"';
    }
    return field;
}
} // namespace

namespace ReportCells {

QString CsvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(u',') + QStringLiteral("\r\n");
}

QString HtmlRow(const QStringList &row, const QString &tag)
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : row)
        html += u'<' + tag + u'>' + cell.toHtmlEscaped() + QStringLiteral("</") + tag + u'>';
    return html + QStringLiteral("</tr>\n");
}

QString HtmlHead(const QString &escapedTitle)
{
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
