/*
 * Renders one commissioning record as a title, CSV, JSON or HTML. Each form walks the record's
 * drives and their values in stored order and keeps a drive without values visible in its own way.
 * Two sets of lookups run side by side: the ones in the unnamed namespace load translated texts
 * for people, while KindWord, OutcomeWord and ResultWord give fixed words for programs. CSV lines
 * and HTML pieces come from ReportCells, which also does the quoting and the escaping of cells.
 */
#include "report/RecordReport.h"

#include "framework/StringTable.h"
#include "report/ReportCells.h"
#include "resource.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString text(unsigned id)
{
    return Utils::LoadStringW(id);
}

// Times for programs are in UTC with a closing Z, so 10:00 at two hours ahead of UTC is written as
// 08:00; RecordTitle shows local time instead.
QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

QString outcomeText(CommissioningDrive::Outcome outcome)
{
    // The outcome is the index, so the order here has to follow the enum's values from 0. A new
    // outcome needs an entry here and in OutcomeWord, or the lookup runs past the end.
    static constexpr unsigned kTexts[] = {IDS_RECORD_DONE, IDS_RECORD_OTHER_DRIVE, IDS_RECORD_FAILED,
                                          IDS_RECORD_CANCELLED, IDS_RECORD_UNCONFIRMED};
    return text(kTexts[outcome]);
}

QString resultText(CommissioningValue::Result result)
{
    // Indexed by the enum's value like the outcomes; ResultWord holds the matching table.
    static constexpr unsigned kTexts[] = {IDS_RECORD_READ, IDS_RECORD_CONFIRMED, IDS_RECORD_REFUSED,
                                          IDS_RECORD_NOT_SENT};
    return text(kTexts[result]);
}

QString driveTitle(const CommissioningDrive &drive)
{
    // The detail joins the outcome in brackets first, so both title texts take it as a single
    // argument.
    QString outcome = outcomeText(drive.outcome);
    if (!drive.detail.isEmpty())
        outcome += QStringLiteral(" (") + drive.detail + u')';
    // A drive without a model gets a text of its own with three arguments, which leaves no gaps
    // where model and version would stand.
    if (drive.model.isEmpty())
        return text(IDS_RECORD_DRIVE_UNTOLD).arg(drive.drive, drive.connection, outcome);
    return text(IDS_RECORD_DRIVE).arg(drive.drive, drive.connection, drive.model, drive.version, outcome);
}

// "Basic/P0.01" as its group and its code.
QStringList keyCells(const QString &key)
{
    // The last slash divides the key, so "A/B/P1" gives "A/B" and "P1". Without a slash the index
    // is -1, which max raises to 0: the group is empty and the code is the whole key. A negative
    // length would make left return the whole key, and it would show in both cells.
    const qsizetype slash = key.lastIndexOf(u'/');
    return {key.left(std::max<qsizetype>(slash, 0)), key.mid(slash + 1)};
}
} // namespace

namespace Report {

QString KindWord(CommissioningRecord::Kind kind)
{
    // Every kind other than writeAll counts as a read, here and in RecordTitle.
    return kind == CommissioningRecord::writeAll ? QStringLiteral("write") : QStringLiteral("read");
}

QString OutcomeWord(CommissioningDrive::Outcome outcome)
{
    // Scripts depend on these words, so they stay the same in every language; their order has to
    // follow the enum.
    static const char *const kWords[] = {"done", "other-drive", "failed", "cancelled", "unconfirmed"};
    return QString::fromLatin1(kWords[outcome]);
}

QString ResultWord(CommissioningValue::Result result)
{
    static const char *const kWords[] = {"read", "confirmed", "refused", "not-sent"};
    return QString::fromLatin1(kWords[result]);
}

QString RecordTitle(const CommissioningRecord &record, const QString &project)
{
    const unsigned title = record.kind == CommissioningRecord::writeAll ? IDS_RECORD_TITLE_WRITE
                                                                        : IDS_RECORD_TITLE_READ;
    // All four values are filled in by one call, so a "%" sequence in a project or user name is
    // left as it is.
    return text(title).arg(project, record.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           record.user, record.computer);
}

QString RecordToCsv(const CommissioningRecord &record, const QString &project)
{
    QString csv;
    // These sixteen names have to keep the order of the fields in the line lambda below; a column
    // added to one needs its partner in the other.
    ReportCells::AppendCsvLine(csv, {u"project", u"record", u"time", u"user", u"computer", u"drive", u"connection",
                                     u"model", u"version", u"outcome", u"drive detail", u"key", u"before", u"after",
                                     u"result", u"detail"});
    const QString kind = KindWord(record.kind);
    const QString time = timeText(record.time);
    for (const CommissioningDrive &drive : record.drives) {
        const QString outcome = OutcomeWord(drive.outcome);
        const auto line = [&](const CommissioningValue &value, const QString &result) {
            ReportCells::AppendCsvLine(csv, {project, kind, time, record.user, record.computer, drive.drive,
                                             drive.connection, drive.model, drive.version, outcome, drive.detail,
                                             value.key, value.before, value.after, result, value.detail});
        };
        // An empty value stands in for the missing ones, and the result is passed as empty text
        // because ResultWord would name a real result for it. The loop below then adds nothing.
        if (drive.values.empty())
            line({}, {});
        for (const CommissioningValue &value : drive.values)
            line(value, ResultWord(value.result));
    }
    return csv;
}

QJsonObject RecordJson(const CommissioningRecord &record)
{
    QJsonArray drives;
    for (const CommissioningDrive &drive : record.drives) {
        // A drive without values keeps an empty array, so the field is present for every drive.
        QJsonArray values;
        for (const CommissioningValue &value : drive.values)
            values.append(QJsonObject{{QStringLiteral("key"), value.key},
                                      {QStringLiteral("before"), value.before},
                                      {QStringLiteral("after"), value.after},
                                      {QStringLiteral("result"), ResultWord(value.result)},
                                      {QStringLiteral("detail"), value.detail}});
        drives.append(QJsonObject{{QStringLiteral("drive"), drive.drive},
                                  {QStringLiteral("connection"), drive.connection},
                                  {QStringLiteral("model"), drive.model},
                                  {QStringLiteral("version"), drive.version},
                                  {QStringLiteral("outcome"), OutcomeWord(drive.outcome)},
                                  {QStringLiteral("detail"), drive.detail},
                                  {QStringLiteral("values"), values}});
    }
    return {{QStringLiteral("record"), KindWord(record.kind)},
            {QStringLiteral("time"), timeText(record.time)},
            {QStringLiteral("user"), record.user},
            {QStringLiteral("computer"), record.computer},
            {QStringLiteral("drives"), drives}};
}

QByteArray RecordToJson(const CommissioningRecord &record, const QString &project)
{
    QJsonObject root = RecordJson(record);
    // QJsonObject orders its keys itself, so adding the project last does not put it last in the
    // output.
    root.insert(QStringLiteral("project"), project);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString RecordToHtml(const CommissioningRecord &record, const QString &project, const HistoryTexts::ValueText &shown)
{
    // HtmlHead inserts the title as it is given, so it is escaped here. Cells passed to HtmlRow
    // are not, since it escapes them itself and a second pass would show "&amp;" for "&".
    QString html = ReportCells::HtmlHead(RecordTitle(record, project).toHtmlEscaped());
    const QStringList columns{text(IDS_REPORT_GROUP), text(IDS_REPORT_CODE),   text(IDS_RECORD_BEFORE),
                              text(IDS_RECORD_AFTER), text(IDS_RECORD_RESULT), text(IDS_RECORD_DETAIL)};
    for (const CommissioningDrive &drive : record.drives) {
        html += QStringLiteral("<h2>") + driveTitle(drive).toHtmlEscaped() + QStringLiteral("</h2>\n");
        // The paragraph replaces the whole table, so this has to come before the table is opened.
        if (drive.values.empty()) {
            html += QStringLiteral("<p>") + text(IDS_REPORT_NO_VALUES).toHtmlEscaped() + QStringLiteral("</p>\n");
            continue;
        }
        html += ReportCells::HtmlTableHead(columns);
        // The two key cells and the four that follow match the six columns above, in that order.
        for (const CommissioningValue &value : drive.values)
            html +=
                ReportCells::HtmlRow(keyCells(value.key)
                                         + QStringList{HistoryTexts::Value(drive.drive, value.key, value.before, shown),
                                                       HistoryTexts::Value(drive.drive, value.key, value.after, shown),
                                                       resultText(value.result), value.detail},
                                     QStringLiteral("td"));
        // HtmlTableHead leaves the table open for the rows, and HtmlHead leaves the body open
        // until the end of the document.
        html += QStringLiteral("</table>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}

} // namespace Report
