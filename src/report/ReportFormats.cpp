/*
 * Renders a ProjectReport as sorted text lines, CSV, Markdown, HTML or JSON. The helpers in the
 * unnamed namespace make a heading, a cell, a row or an object, and the functions in Report walk
 * the drives and their values and join those pieces into a document. WriteTextLines and WriteCsv
 * start from the project item instead, build reports for a drive or a few drives at a time and
 * hand the text to a callback. They use the same helpers as the whole-report functions, which
 * keeps both ways alike.
 */
#include "report/ReportFormats.h"

#include "report/ReportCells.h"

#include "framework/StringTable.h"
#include "pellux/IItem.h"
#include "resource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

QString heading(unsigned id)
{
    return Utils::LoadStringW(id);
}

// The order and number of columns here must match cells(), which fills the rows below these
// headings in Markdown and HTML.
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

// Passing the three texts to one arg() call fills them in a single pass, so a drive named "%2" is
// not replaced by its model.
QString driveTitle(const DriveReport &drive)
{
    return heading(IDS_REPORT_DRIVE).arg(drive.name, drive.model, drive.version);
}

QString reportTitle(const ProjectReport &report)
{
    return heading(IDS_REPORT_TITLE).arg(report.project);
}

// Tabs and line breaks inside a field would split it or its line.
QString textLine(std::initializer_list<QStringView> fields)
{
    // Room for the texts plus one character a field: "ab" and "c" reserve 2 + 3 = 5, while the
    // finished line needs 4, so it does not grow while it is filled.
    qsizetype length = qsizetype(fields.size());
    for (const QStringView field : fields)
        length += field.size();
    QString line;
    line.reserve(length);
    bool first = true;
    for (const QStringView field : fields) {
        if (!std::exchange(first, false))
            line += u'\t';
        // Taken after the separator, so that the loop below blanks tabs in this field and leaves
        // the separating tab.
        const qsizetype start = line.size();
        line += field;
        for (QChar *c = line.data() + start, *end = line.data() + line.size(); c != end; ++c) {
            if (*c == u'\t' || *c == u'\n' || *c == u'\r')
                *c = u' ';
        }
    }
    return line;
}

QString csvHead()
{
    QString head;
    // These keys are in the order in which appendCsvRows passes its fields; a column added to one
    // needs the same place in the other.
    ReportCells::AppendCsvLine(head, {u"project", u"drive", u"model", u"version", u"group", u"code", u"name", u"value",
                                      u"unit", u"default", u"minimum", u"maximum", u"changed", u"value text",
                                      u"default text"});
    return head;
}

void appendCsvRows(QString &csv, const QString &project, const DriveReport &drive)
{
    for (const ParameterValue &value : drive.values)
        ReportCells::AppendCsvLine(csv, {project, drive.name, drive.model, drive.version, value.group, value.code,
                                         value.name, value.value, value.unit, value.defaultValue, value.minimum,
                                         value.maximum, value.changed ? u"1" : u"0", value.shown, value.shownDefault});
}

QString markdownCell(QString text)
{
    // Backslashes go first: "a|b" becomes "a\|b", but with the pipe escaped earlier its new
    // backslash would be doubled and the pipe would end the cell again.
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

QJsonObject jsonValue(const ParameterValue &value)
{
    // The order here does not reach the output, since QJsonObject keeps its keys sorted.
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
    // QString compares by UTF-16 code units, not by locale, so the order is the same on every
    // machine.
    std::sort(lines.begin(), lines.end());
    // The closing line break lets WriteTextLines write several of these results one after another;
    // without values the result is empty, not a blank line.
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

QString ToCsv(const ProjectReport &report)
{
    QString csv = csvHead();
    for (const DriveReport &drive : report.drives)
        appendCsvRows(csv, report.project, drive);
    return csv;
}

// Every line starts with the project and the drive's name as textLine gives
// it, then a tab, which no such name holds: the sorted lines are those of the
// drives sorted by that name and a tab, where the drives of one such name
// share one sort.
void WriteTextLines(const IItem *projectItem, const TextWriter &write)
{
    if (!projectItem)
        return;
    const QString project = projectItem->GetName();
    std::vector<std::pair<QString, const IItem *>> drives;
    // The key is cleaned as in the output. Its tab matters against characters that sort below it:
    // "Pump" followed by U+0001 must come before plain "Pump", as it does in the sorted lines.
    for (const IItem *drive : DrivesOf(projectItem, {}))
        drives.emplace_back(textLine({drive->GetName()}) + u'\t', drive);
    std::stable_sort(drives.begin(), drives.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto first = drives.begin(); first != drives.end();) {
        // Lines of two drives named "Pump" can interleave by group and code, so drives with equal
        // keys go into one part that ToTextLines sorts as a whole.
        const auto last = std::find_if(first, drives.end(),
                                       [&first](const auto &d) { return d.first != first->first; });
        ProjectReport part{project, {}};
        for (auto drive = first; drive != last; ++drive)
            part.drives.append(FromDrive(*drive->second, false));
        write(ToTextLines(part));
        first = last;
    }
}

void WriteCsv(const IItem *projectItem, const ReportFilter &filter, const TextWriter &write)
{
    // Written ahead of the null check, so that a null project still gives the heading line, as
    // ToCsv does for a report without drives.
    write(csvHead());
    if (!projectItem)
        return;
    const QString project = projectItem->GetName();
    QString rows; // one buffer for every drive's rows keeps the allocator out of the loop
    for (const IItem *drive : DrivesOf(projectItem, filter)) {
        // resize(0) keeps the allocated buffer, which clear() would give up. A drive without rows
        // still leads to a call of write, with an empty text.
        rows.resize(0);
        appendCsvRows(rows, project, FromDrive(*drive, filter.changedOnly));
        write(rows);
    }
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
        // Markdown needs the line of dashes to have as many cells as the headings; "---" holds
        // nothing that markdownCell would change.
        markdown += markdownRow(columns) + markdownRow(QStringList(columns.size(), QStringLiteral("---")));
        for (const ParameterValue &value : drive.values)
            markdown += markdownRow(cells(value));
    }
    return markdown;
}

QString ToHtml(const ProjectReport &report)
{
    const QString title = reportTitle(report).toHtmlEscaped();
    QString html = ReportCells::HtmlHead(title);
    const QStringList columns = headings();
    for (const DriveReport &drive : report.drives) {
        html += QStringLiteral("<h2>") + driveTitle(drive).toHtmlEscaped() + QStringLiteral("</h2>\n");
        if (drive.values.isEmpty()) {
            html += QStringLiteral("<p>") + heading(IDS_REPORT_NO_VALUES).toHtmlEscaped() + QStringLiteral("</p>\n");
            continue;
        }
        html += ReportCells::HtmlTableHead(columns);
        for (const ParameterValue &value : drive.values)
            html += ReportCells::HtmlRow(cells(value), QStringLiteral("td"));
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
        // The array is complete by now, as the object takes its own copy; a drive without values
        // keeps an empty "values" array.
        drives.append(QJsonObject{{QStringLiteral("name"), drive.name},
                                  {QStringLiteral("model"), drive.model},
                                  {QStringLiteral("version"), drive.version},
                                  {QStringLiteral("values"), values}});
    }
    const QJsonObject root{{QStringLiteral("project"), report.project}, {QStringLiteral("drives"), drives}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace Report
