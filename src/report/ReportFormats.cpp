#include "report/ReportFormats.h"

#include "framework/StringTable.h"
#include "resource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace {

QString heading(unsigned id)
{
    return Utils::LoadStringW(id);
}

QStringList headings()
{
    return {heading(IDS_REPORT_GROUP), heading(IDS_REPORT_CODE),   heading(IDS_REPORT_NAME),
            heading(IDS_REPORT_VALUE), heading(IDS_REPORT_UNIT),   heading(IDS_REPORT_DEFAULT),
            heading(IDS_REPORT_RANGE), heading(IDS_REPORT_CHANGED)};
}

QString range(const ParameterValue &value)
{
    return value.minimum + QStringLiteral(" … ") + value.maximum;
}

QStringList cells(const ParameterValue &value)
{
    return {value.groupName, value.code,
            value.name,      value.shown,
            value.unit,      value.shownDefault,
            range(value),    value.changed ? heading(IDS_REPORT_CHANGED_MARK) : QString()};
}

QString driveTitle(const DriveReport &drive)
{
    return heading(IDS_REPORT_DRIVE).arg(drive.name, drive.model, drive.version);
}

QString reportTitle(const ProjectReport &report)
{
    return heading(IDS_REPORT_TITLE).arg(report.project);
}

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

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(u',') + QStringLiteral("\r\n");
}

// Tabs and line breaks inside a field would split it or its line.
QString textLine(QStringList fields)
{
    for (QString &field : fields) {
        for (const QChar separator : {u'\t', u'\n', u'\r'})
            field.replace(separator, u' ');
    }
    return fields.join(u'\t');
}

QString markdownCell(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'|', QStringLiteral("\\|"));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

QString markdownRow(const QStringList &row)
{
    QStringList escaped;
    for (const QString &cell : row)
        escaped.append(markdownCell(cell));
    return QStringLiteral("| ") + escaped.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

QString htmlRow(const QStringList &row, const QString &tag)
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : row)
        html += u'<' + tag + u'>' + cell.toHtmlEscaped() + QStringLiteral("</") + tag + u'>';
    return html + QStringLiteral("</tr>\n");
}

QJsonObject jsonValue(const ParameterValue &value)
{
    return {{QStringLiteral("group"), value.group},
            {QStringLiteral("code"), value.code},
            {QStringLiteral("name"), value.name},
            {QStringLiteral("value"), value.value},
            {QStringLiteral("unit"), value.unit},
            {QStringLiteral("default"), value.defaultValue},
            {QStringLiteral("minimum"), value.minimum},
            {QStringLiteral("maximum"), value.maximum},
            {QStringLiteral("changed"), value.changed},
            {QStringLiteral("valueText"), value.shown},
            {QStringLiteral("defaultText"), value.shownDefault}};
}

} // namespace

namespace Report {

QString ToTextLines(const ProjectReport &report)
{
    QStringList lines;
    for (const DriveReport &drive : report.drives) {
        for (const ParameterValue &value : drive.values)
            lines.append(
                textLine({report.project, drive.name, value.group, value.code, value.name, value.shown, value.unit}));
    }
    std::sort(lines.begin(), lines.end());
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

QString ToCsv(const ProjectReport &report)
{
    QString csv = csvLine({QStringLiteral("project"), QStringLiteral("drive"), QStringLiteral("model"),
                           QStringLiteral("version"), QStringLiteral("group"), QStringLiteral("code"),
                           QStringLiteral("name"), QStringLiteral("value"), QStringLiteral("unit"),
                           QStringLiteral("default"), QStringLiteral("minimum"), QStringLiteral("maximum"),
                           QStringLiteral("changed"), QStringLiteral("value text"), QStringLiteral("default text")});
    for (const DriveReport &drive : report.drives) {
        for (const ParameterValue &value : drive.values)
            csv += csvLine({report.project, drive.name, drive.model, drive.version, value.group, value.code, value.name,
                            value.value, value.unit, value.defaultValue, value.minimum, value.maximum,
                            value.changed ? QStringLiteral("1") : QStringLiteral("0"), value.shown,
                            value.shownDefault});
    }
    return csv;
}

QString ToMarkdown(const ProjectReport &report)
{
    QString markdown = QStringLiteral("# ") + markdownCell(reportTitle(report)) + u'\n';
    const QStringList columns = headings();
    for (const DriveReport &drive : report.drives) {
        markdown += QStringLiteral("\n## ") + markdownCell(driveTitle(drive)) + QStringLiteral("\n\n");
        if (drive.values.isEmpty()) {
            markdown += heading(IDS_REPORT_NO_VALUES) + u'\n';
            continue;
        }
        markdown += markdownRow(columns) + markdownRow(QStringList(columns.size(), QStringLiteral("---")));
        for (const ParameterValue &value : drive.values)
            markdown += markdownRow(cells(value));
    }
    return markdown;
}

QString ToHtml(const ProjectReport &report)
{
    const QString title = reportTitle(report).toHtmlEscaped();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + title
                   + QStringLiteral("</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #888;"
                                    "padding:2px 6px;text-align:left}</style></head>\n<body>\n<h1>")
                   + title + QStringLiteral("</h1>\n");
    const QStringList columns = headings();
    for (const DriveReport &drive : report.drives) {
        html += QStringLiteral("<h2>") + driveTitle(drive).toHtmlEscaped() + QStringLiteral("</h2>\n");
        if (drive.values.isEmpty()) {
            html += QStringLiteral("<p>") + heading(IDS_REPORT_NO_VALUES).toHtmlEscaped() + QStringLiteral("</p>\n");
            continue;
        }
        // The head row is repeated on every page that the table runs onto.
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">\n<thead>")
                + htmlRow(columns, QStringLiteral("th")) + QStringLiteral("</thead>\n");
        for (const ParameterValue &value : drive.values)
            html += htmlRow(cells(value), QStringLiteral("td"));
        html += QStringLiteral("</table>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}

QByteArray ToJson(const ProjectReport &report)
{
    QJsonArray drives;
    for (const DriveReport &drive : report.drives) {
        QJsonArray values;
        for (const ParameterValue &value : drive.values)
            values.append(jsonValue(value));
        drives.append(QJsonObject{{QStringLiteral("name"), drive.name},
                                  {QStringLiteral("model"), drive.model},
                                  {QStringLiteral("version"), drive.version},
                                  {QStringLiteral("values"), values}});
    }
    const QJsonObject root{{QStringLiteral("project"), report.project}, {QStringLiteral("drives"), drives}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace Report
