/*
 * Converts a spreadsheet's rows into a model file by way of a draft. The header is read first and
 * fixes which cell of a row belongs to which column; each later row then becomes one JSON
 * parameter, filed under the group it names. Every group and parameter enters the draft with the
 * list positions of its cells, so that a fault found when the draft is finished can still be
 * placed in the list. The first fault ends the conversion and is kept, with its position, for
 * Describe.
 */
#include "model/ParameterList.h"

#include "model/ModelFileDraft.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <optional>

namespace {
// The order must match Columns(): readHeader takes a name's index there as the enumerator, and the
// same number indexes columnOf. A new column goes into both at the same place, before columnCount,
// which gives the size of columnOf.
enum Column {
    group,
    groupKo,
    maker,
    code,
    name,
    nameKo,
    unit,
    decimals,
    scale,
    defaultValue,
    minimum,
    maximum,
    address,
    type,
    wordOrder,
    registerType,
    readOnly,
    choices,
    columnCount
};

// The model file's key of each column that is one of a parameter's fields.
const std::map<int, QString> kParameterKeys = {{code, QStringLiteral("code")},
                                               {unit, QStringLiteral("unit")},
                                               {decimals, QStringLiteral("decimals")},
                                               {scale, QStringLiteral("scale")},
                                               {defaultValue, QStringLiteral("default")},
                                               {minimum, QStringLiteral("min")},
                                               {maximum, QStringLiteral("max")},
                                               {address, QStringLiteral("register")},
                                               {type, QStringLiteral("type")},
                                               {wordOrder, QStringLiteral("wordOrder")},
                                               {registerType, QStringLiteral("registerType")},
                                               {readOnly, QStringLiteral("readOnly")},
                                               {choices, QStringLiteral("choices")}};
const QList<int> kNumberColumns = {decimals, scale, defaultValue, minimum, maximum, address};
// Only the header is tested for these. An empty code, default, min or max cell does not stop the
// row here; its key is just left out of the parameter.
const QList<int> kRequired = {group, code, name, defaultValue, minimum, maximum};

} // namespace

const QStringList &CParameterList::Columns()
{
    static const QStringList columns = {QStringLiteral("group"),     QStringLiteral("group_ko"),
                                        QStringLiteral("maker"),     QStringLiteral("code"),
                                        QStringLiteral("name"),      QStringLiteral("name_ko"),
                                        QStringLiteral("unit"),      QStringLiteral("decimals"),
                                        QStringLiteral("scale"),     QStringLiteral("default"),
                                        QStringLiteral("min"),       QStringLiteral("max"),
                                        QStringLiteral("register"),  QStringLiteral("type"),
                                        QStringLiteral("wordOrder"), QStringLiteral("registerType"),
                                        QStringLiteral("readOnly"),  QStringLiteral("choices")};
    return columns;
}

// The cells follow the order of Columns(), an empty one still keeping its place between commas.
// The first example takes register 16 alone and the second, an s32, takes 17 and 18, so the two do
// not overlap.
QByteArray CParameterList::Template()
{
    return Columns().join(u',').toUtf8() + "\n"
           + "Basic,기본,false,P0.00,Control mode,제어 방식,,0,,0,0,1,16,u16,,holding,false,0=V/f;1=Vector\n"
           + "Basic,기본,false,P0.01,Position offset,위치 "
             "옵셋,mm,2,,0,-100000,100000,17,s32,low-first,holding,false,\n";
}

QString CParameterList::Describe(const QString &file) const
{
    if (m_position.line == 0)
        return QStringLiteral("%1: %2").arg(file, m_strError);
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(m_position.line).arg(m_position.column).arg(m_strError);
}

// Returns false so that a caller can record the fault and leave in one statement; refuse does the
// same for methods that return a file.
bool CParameterList::fail(const JsonPosition::LineColumn &at, const QString &error)
{
    m_position = at;
    m_strError = error;
    return false;
}

QByteArray CParameterList::refuse(const JsonPosition::LineColumn &at, const QString &error)
{
    fail(at, error);
    return {};
}

// Fills columnOf with the cell index of each column, or -1 for one the header lacks, so columns
// may come in any order: "code,group" gives code 0 and group 1.
bool CParameterList::readHeader(const Row &header, QList<int> &columnOf)
{
    columnOf = QList<int>(columnCount, -1);
    for (int i = 0; i < header.size(); ++i) {
        // The match is case-sensitive, and an empty header cell is refused as an unknown column
        // too.
        const int column = int(Columns().indexOf(header[i].text.trimmed()));
        if (column < 0)
            return fail(header[i].at, QStringLiteral("\"%1\" is no column of a parameter list").arg(header[i].text));
        if (columnOf[column] >= 0)
            return fail(header[i].at, QStringLiteral("column \"%1\" appears twice").arg(header[i].text));
        columnOf[column] = i;
    }
    for (const int column : kRequired) {
        if (columnOf[column] < 0)
            return fail(header.value(0).at,
                        QStringLiteral("the header lacks the column \"%1\"").arg(Columns()[column]));
    }
    return true;
}

namespace {
QJsonObject textPair(const QString &en, const QString &ko)
{
    QJsonObject pair{{QStringLiteral("en"), en}};
    if (!ko.isEmpty())
        pair.insert(QStringLiteral("ko"), ko);
    return pair;
}

// An empty text is neither, so callers deal with empty cells before they ask.
std::optional<bool> truth(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"true" || lower == u"yes" || lower == u"1")
        return true;
    if (lower == u"false" || lower == u"no" || lower == u"0")
        return false;
    return std::nullopt;
}
} // namespace

std::optional<QJsonObject> CParameterList::IdentityOf(const QString &text)
{
    const QStringList parts = text.split(u':');
    const QString &kind = parts.first();
    QList<int> numbers;
    // Each part after the kind must be a whole number, so "device-id:" fails on its empty second
    // part.
    for (const QString &part : parts.mid(1)) {
        bool ok = false;
        numbers.append(part.toInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    QJsonObject identity{{QStringLiteral("kind"), kind}};
    if ((kind == u"registers" || kind == u"none") && numbers.isEmpty())
        return identity;
    const bool deviceId = kind == u"device-id" && (numbers.isEmpty() || numbers.size() == 2);
    if (!deviceId && !(kind == u"model-code" && numbers.size() == 2))
        return std::nullopt;
    // The two numbers go under keys that depend on the kind: "model-code:40:7" gives register 40
    // and code 7. A bare "device-id" names no objects.
    if (!numbers.isEmpty()) {
        identity.insert(deviceId ? QStringLiteral("modelObject") : QStringLiteral("register"), numbers[0]);
        identity.insert(deviceId ? QStringLiteral("versionObject") : QStringLiteral("code"), numbers[1]);
    }
    return identity;
}

QByteArray CParameterList::ToModelFile(const QByteArray &list, const QString &model, const QString &version,
                                       const QJsonObject &identity)
{
    // Cleared first, so that an object used again does not report the fault of an earlier list.
    m_strError.clear();
    m_position = {0, 0};
    QList<Row> rows;
    QList<int> columnOf;
    CsvRows::Fault fault;
    if (!CsvRows::Split(list, rows, fault))
        return refuse(fault.at, fault.error);
    if (rows.isEmpty())
        return refuse({0, 0}, QStringLiteral("the list is empty"));
    if (!readHeader(rows.first(), columnOf))
        return {};

    CModelFileDraft draft;
    QStringList groupNames;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const Row &row = rows[r];
        // A missing column or a row that ends early has no cell to point at, so the row's first
        // cell stands in for the place.
        const auto placeOf = [&](int column) {
            const int index = columnOf[column];
            return index >= 0 && index < row.size() ? row[index].at : row.value(0).at;
        };
        const auto cellOf = [&](int column) {
            const int index = columnOf[column];
            return index >= 0 && index < row.size() ? row[index] : Cell{{}, row.value(0).at};
        };
        // Blank rows are passed over before the length test, so a row of nothing but separators
        // does no harm even when it is too long.
        if (std::all_of(row.begin(), row.end(), [](const Cell &cell) { return cell.text.trimmed().isEmpty(); }))
            continue;
        if (row.size() > rows.first().size())
            return refuse(row[rows.first().size()].at, QStringLiteral("the row has more cells than the header"));
        QJsonObject parameter{{QStringLiteral("name"), textPair(cellOf(name).text, cellOf(nameKo).text)}};
        // The empty key holds the place of the parameter as a whole, here its name cell.
        CModelFileDraft::Places places{{QString(), {{}, placeOf(name)}}};
        // The map runs in the order of Column, not of the list, so of two bad cells in a row the
        // one with the lower enumerator is reported. Group, maker and name columns are not in it
        // and are handled apart.
        for (const auto &[column, key] : kParameterKeys) {
            // Recorded even for an empty cell, so that a fault about a key left out still has a
            // place.
            places.insert(key, {{}, placeOf(column)});
            const Cell cell = cellOf(column);
            const QString text = cell.text.trimmed();
            if (text.isEmpty())
                continue;
            bool ok = true;
            if (kNumberColumns.contains(column)) {
                // Numbers are the stored integers, without a point: 60.00 with two decimals is
                // written 6000, and "60.00" is refused.
                parameter.insert(key, text.toInt(&ok));
                if (!ok)
                    return refuse(cell.at, QStringLiteral("\"%1\" is not a 32-bit whole number").arg(text));
            } else if (column == readOnly) {
                const std::optional<bool> value = truth(text);
                if (!value)
                    return refuse(cell.at, QStringLiteral("\"%1\" is neither true nor false").arg(text));
                parameter.insert(key, *value);
            } else if (column == choices) {
                QJsonArray entries;
                // "0=V/f;1=Vector" gives two entries, 0 and 1, with English text only. Empty parts
                // are skipped, so a closing ';' is allowed.
                for (const QString &entry : text.split(u';', Qt::SkipEmptyParts)) {
                    const qsizetype equals = entry.indexOf(u'=');
                    const int value = entry.left(equals).trimmed().toInt(&ok);
                    // The test of equals is needed as well: without a '=', left(-1) returns the
                    // whole entry, and "5" would pass as a number. Only the first '=' divides, so
                    // the text may hold others.
                    if (equals < 0 || !ok)
                        return refuse(cell.at, QStringLiteral("choices are written \"VALUE=TEXT;VALUE=TEXT\""));
                    entries.append(
                        QJsonObject{{QStringLiteral("value"), value},
                                    {QStringLiteral("text"), textPair(entry.mid(equals + 1).trimmed(), {})}});
                }
                parameter.insert(key, entries);
            } else {
                parameter.insert(key, text);
            }
        }
        const QString groupName = cellOf(group).text.trimmed();
        // Rows of one group need not be adjacent. The index in groupNames serves as the draft's
        // group index, so both must grow together, in the same order.
        qsizetype at = groupNames.indexOf(groupName);
        if (at < 0) {
            // Read only from the row that first names the group, as is the Korean name; later
            // rows' cells for them are ignored. An empty or absent maker means false.
            const std::optional<bool> isMaker = truth(
                cellOf(maker).text.trimmed().isEmpty() ? QStringLiteral("false") : cellOf(maker).text.trimmed());
            if (!isMaker)
                return refuse(cellOf(maker).at, QStringLiteral("\"maker\" is neither true nor false"));
            groupNames.append(groupName);
            at = draft.AddGroup(QJsonObject{{QStringLiteral("name"),
                                             textPair(groupName, cellOf(groupKo).text.trimmed())},
                                            {QStringLiteral("maker"), *isMaker}},
                                {{}, placeOf(group)});
        }
        draft.AddParameter(int(at), parameter, places);
    }
    CModelFileDraft::Place faultAt;
    QString error;
    const QByteArray file = draft.Finish(model, version, identity, faultAt, error);
    // An empty result is the draft's sign of a fault; its place already carries the list position.
    if (file.isEmpty())
        return refuse(faultAt.at, error);
    return file;
}
