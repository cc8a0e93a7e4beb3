/*
 * Turns a CANopen data sheet into the bytes of a model file. An EdsMapRule, parsed from its text,
 * says which objects are taken, how they are grouped and where their registers lie, either counted
 * up from a start or read from a table. ToModelFile parses the sheet, sorts its objects, has
 * readValue and readLimits make a parameter of each that fits and collects them in a draft that
 * writes the file. A fault ends the import with one error and its place; an object that is merely
 * unsuitable is left out, which may add a note.
 */
#include "model/EdsImport.h"

#include "model/BoundedFile.h"
#include "model/CsvRows.h"
#include "model/ModelFileReader.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
// The CiA 301 data types that a register or a pair holds: BOOLEAN,
// INTEGER8, INTEGER16, INTEGER32, UNSIGNED8, UNSIGNED16, UNSIGNED32.
struct DataType
{
    int code;
    const char *type; // the model file's
    // The range of the CANopen type, which may be narrower than the model's type: INTEGER8 becomes
    // s16 but keeps -128 to 127.
    qint64 low, high;
};
constexpr DataType kFitting[] = {
    {0x01, "u16", 0, 1},
    {0x02, "s16", -0x80, 0x7F},
    {0x03, "s16", -0x8000, 0x7FFF},
    {0x04, "s32", -0x80000000LL, 0x7FFFFFFF},
    {0x05, "u16", 0, 0xFF},
    {0x06, "u16", 0, 0xFFFF},
    {0x07, "u32", 0, 0xFFFFFFFFLL},
};
// The others, by name for the notes.
constexpr std::pair<int, const char *> kOthers[] = {
    {0x08, "REAL32"},      {0x09, "VISIBLE_STRING"},  {0x0A, "OCTET_STRING"}, {0x0B, "UNICODE_STRING"},
    {0x0C, "TIME_OF_DAY"}, {0x0D, "TIME_DIFFERENCE"}, {0x0F, "DOMAIN"},       {0x10, "INTEGER24"},
    {0x11, "REAL64"},      {0x12, "INTEGER40"},       {0x13, "INTEGER48"},    {0x14, "INTEGER56"},
    {0x15, "INTEGER64"},   {0x16, "UNSIGNED24"},      {0x18, "UNSIGNED40"},   {0x19, "UNSIGNED48"},
    {0x1A, "UNSIGNED56"},  {0x1B, "UNSIGNED64"},
};
// A number missing here is a fault in the data sheet; a listed one other than VAR only leaves the
// object out.
constexpr std::pair<int, const char *> kObjectTypes[] = {{0x0, "NULL"},      {0x2, "DOMAIN"}, {0x5, "DEFTYPE"},
                                                         {0x6, "DEFSTRUCT"}, {0x7, "VAR"},    {0x8, "ARRAY"},
                                                         {0x9, "RECORD"}};
constexpr int kVar = 0x7;
constexpr qint64 kModelHigh = std::numeric_limits<int>::max();

int keyOf(int index, int sub)
{
    // A plain object counts as its sub-object 0, so a table without subindexes finds it: 0x2000
    // gives 0x200000 and 0x2000 sub 3 gives 0x200003.
    return index << 8 | std::max(sub, 0);
}

// A whole number as CiA 306 writes it: decimal, hexadecimal after "0x",
// octal after a leading 0, and terms joined by '+', "$NODEID" among them.
std::optional<qint64> numberOf(const QString &text, int nodeId)
{
    // For node 5, "$NODEID+0x200" gives 5 + 512 = 517. "010" gives 8, and "08" is refused, as 8 is
    // no octal digit.
    const QStringList terms = text.trimmed().split(u'+');
    qint64 sum = 0;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        QString term = terms[i].trimmed();
        if (term.compare(u"$NODEID", Qt::CaseInsensitive) == 0) {
            sum += nodeId;
            continue;
        }
        // A minus is taken before the first term only.
        const bool negative = i == 0 && term.startsWith(u'-');
        if (negative)
            term = term.mid(1);
        int base = 10;
        if (term.startsWith(u"0x", Qt::CaseInsensitive)) {
            base = 16;
            term = term.mid(2);
        } else if (term.size() > 1 && term.startsWith(u'0')) {
            base = 8;
        }
        bool ok = false;
        // Forty bits hold every value of a 32-bit type with room for a sum.
        const qint64 magnitude = term.toLongLong(&ok, base);
        // toLongLong would take a sign or a space of its own, so the first character after the
        // prefix must be a letter or a digit: "0x-5" is refused.
        if (!ok || term.isEmpty() || !term.at(0).isLetterOrNumber() || magnitude >= (1LL << 40))
            return std::nullopt;
        sum += negative ? -magnitude : magnitude;
    }
    return sum;
}

std::optional<int> numberIn(const QString &text, qint64 low, qint64 high)
{
    // $NODEID counts as 0 here. The limits have to lie within an int, as the result is narrowed to
    // one.
    const std::optional<qint64> value = numberOf(text, 0);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

QString hex(qint64 value, int digits = 4)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
}

template<typename Table> const char *nameIn(const Table &table, int code)
{
    for (const auto &[candidate, name] : table) {
        if (candidate == code)
            return name;
    }
    return nullptr;
}

const DataType *fitting(int code)
{
    for (const DataType &type : kFitting) {
        if (type.code == code)
            return &type;
    }
    return nullptr;
}
} // namespace

bool EdsMapRule::Parse(const QString &text, EdsMapRule &rule, QString &error)
{
    // error has to come in empty: a text already in it would displace the one for a missing '='.
    rule = EdsMapRule();
    bool startOrStep = false;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf(u',', at);
        end = end < 0 ? text.size() : end;
        const QString part = text.mid(at, end - at);
        const qsizetype equals = part.indexOf(u'=');
        // Without an '=' the whole part becomes the key, so that a bare "step" is recognised and
        // gets the message on how to write it.
        const QString key = part.left(equals).trimmed().toLower();
        // A table's path may hold commas: it takes the rest of the rule.
        if (key == u"table")
            end = text.size();
        // In "from=0x2000" the '=' is at 4 and the end at 11, so the value is the 6 characters
        // from 5 on.
        const QString value = text.mid(at + equals + 1, end - at - equals - 1).trimmed();
        at = end + 1;
        if (part.trimmed().isEmpty())
            continue;
        const auto take = [&](int &field, qint64 low, qint64 high) {
            const std::optional<int> number = numberIn(value, low, high);
            if (number)
                field = *number;
            else
                error = QStringLiteral("\"%1\" needs a whole number from %2 to %3").arg(key).arg(low).arg(high);
            return number.has_value();
        };
        bool ok = equals > 0;
        if (key == u"start" || key == u"step") {
            startOrStep = true;
            ok = ok && (key == u"start" ? take(rule.start, 0, 0xFFFF) : take(rule.step, 1, 0xFFFF));
        } else if (key == u"from") {
            ok = ok && take(rule.from, 0, 0xFFFF);
        } else if (key == u"node") {
            ok = ok && take(rule.nodeId, 1, 127);
        } else if (key == u"group") {
            if (value.compare(u"object", Qt::CaseInsensitive) == 0)
                rule.groupSpan = 1;
            else
                ok = ok && take(rule.groupSpan, 1, 0x10000);
        } else if (key == u"table") {
            rule.table = value;
            ok = ok && !value.isEmpty();
        } else {
            error = QStringLiteral("\"%1\" is none of start, step, from, group, node and table").arg(part.trimmed());
            return false;
        }
        if (!ok) {
            if (error.isEmpty())
                error = QStringLiteral("\"%1\" is written \"%1=VALUE\"").arg(key);
            return false;
        }
    }
    if (startOrStep && !rule.table.isEmpty()) {
        error = QStringLiteral("a table gives every register: it takes no start or step");
        return false;
    }
    return true;
}

QString CEdsImport::Describe(const QString &file) const
{
    // An empty file name in a fault stands for the data sheet itself, whose path only the caller
    // knows.
    const QString name = m_faultFile.isEmpty() ? file : m_faultFile;
    if (m_position.line == 0)
        return QStringLiteral("%1: %2").arg(name, m_strError);
    return QStringLiteral("%1:%2:%3: %4").arg(name).arg(m_position.line).arg(m_position.column).arg(m_strError);
}

QStringList CEdsImport::DescribeNotes(const QString &file) const
{
    QStringList lines;
    for (const Note &entry : m_notes) {
        lines.append(entry.line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(entry.line).arg(entry.text)
                                    : QStringLiteral("%1: %2").arg(file, entry.text));
    }
    return lines;
}

bool CEdsImport::fail(const CModelFileDraft::Place &at, const QString &error)
{
    // A later call replaces the fault before it, so callers have to return at once.
    m_faultFile = at.file;
    m_position = at.at;
    m_strError = error;
    return false;
}

void CEdsImport::note(const Object &object, const QString &text)
{
    m_notes.append({object.section->line, text});
}

bool CEdsImport::readTable(const QString &path)
{
    QByteArray bytes;
    QString error;
    // A file that is too large or not regular comes back without a system text, hence the message
    // of its own.
    if (BoundedFile::Read(path, CModelFileReader::kMaxFileBytes, bytes, error) != BoundedFile::Outcome::read)
        return fail({path, {0, 0}}, error.isEmpty() ? QStringLiteral("no regular file, or too large") : error);
    QList<CsvRows::Row> rows;
    CsvRows::Fault fault;
    if (!CsvRows::Split(bytes, rows, fault))
        return fail({path, fault.at}, fault.error);
    const QStringList columns = {QStringLiteral("index"), QStringLiteral("subindex"), QStringLiteral("register")};
    // For each known column its place in the header, or -1; the columns may stand in any order,
    // and only subindex may be missing.
    QList<int> columnOf(columns.size(), -1);
    const CsvRows::Row header = rows.value(0);
    const QString headerRule = QStringLiteral("the header of a register table is \"index,subindex,register\"");
    for (int i = 0; i < header.size(); ++i) {
        const qsizetype column = columns.indexOf(header[i].text.trimmed().toLower());
        if (column < 0 || columnOf[column] >= 0)
            return fail({path, header[i].at}, headerRule);
        columnOf[column] = i;
    }
    if (columnOf[0] < 0 || columnOf[2] < 0)
        return fail({path, header.value(0).at}, headerRule);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const CsvRows::Row &row = rows[r];
        // A blank line arrives as a row of one empty cell.
        if (row.size() == 1 && row[0].text.trimmed().isEmpty())
            continue;
        // Without a subindex column the subindex stays 0.
        int numbers[3] = {0, 0, 0};
        const qint64 highs[3] = {0xFFFF, 0xFF, 0xFFFF};
        for (int column = 0; column < 3; ++column) {
            if (columnOf[column] < 0)
                continue;
            // A row that is too short gives an empty cell at the row's start, which is then
            // refused as no number.
            const CsvRows::Cell cell = row.value(columnOf[column], {{}, row.value(0).at});
            const std::optional<int> number = numberIn(cell.text, 0, highs[column]);
            if (!number)
                return fail(
                    {path, cell.at},
                    QStringLiteral("the %1 needs a whole number from 0 to %2").arg(columns[column]).arg(highs[column]));
            numbers[column] = *number;
        }
        const int key = keyOf(numbers[0], numbers[1]);
        const CModelFileDraft::Place at{path, row.value(columnOf[0]).at};
        if (m_table.contains(key))
            return fail(at, QStringLiteral("object %1 sub %2 appears twice; the first is on line %3")
                                .arg(hex(numbers[0]))
                                .arg(numbers[1])
                                .arg(m_tablePlaces.value(key).at.line));
        m_table.insert(key, numbers[2]);
        // This list keeps the order of the rows, so that checkTable reports the first bad one in
        // the file.
        m_tableOrder.append(key);
        m_tablePlaces.insert(key, {path, row.value(columnOf[2], {{}, at.at}).at});
    }
    return true;
}

// Every row of the table names an object of the data sheet: a row that names
// none is a slip of the pen.
bool CEdsImport::checkTable(const QList<Object> &objects)
{
    // The set also holds objects that are left out later, so a row for a string object passes here
    // and ends in a note.
    QSet<int> known;
    for (const Object &object : objects)
        known.insert(keyOf(object.index, object.sub));
    for (const int key : m_tableOrder) {
        if (!known.contains(key))
            return fail(m_tablePlaces.value(key),
                        QStringLiteral("the data sheet has no object %1 sub %2").arg(hex(key >> 8)).arg(key & 0xFF));
    }
    return true;
}

QString CEdsImport::groupName(const Object &object, const EdsMapRule &rule) const
{
    if (rule.groupSpan > 1) {
        // Groups start at multiples of the span, not at the rule's first object: with a span of
        // 0x100, 0x2105 falls into 2100-21FF.
        const int first = object.index / rule.groupSpan * rule.groupSpan;
        const int last = std::min(first + rule.groupSpan - 1, 0xFFFF);
        return QStringLiteral("%1-%2").arg(hex(first).mid(2), hex(last).mid(2));
    }
    // One group per object, named as the object itself is.
    const CEdsFile::Section *own = m_file.Find(QStringLiteral("%1").arg(object.index, 4, 16, QLatin1Char('0')));
    // For a sub-object too, own is the section of the main object, so an array's values share one
    // group. The index in front of the name keeps objects with the same name apart.
    const QString name = own ? own->keys.value(QStringLiteral("parametername")).value.trimmed() : QString();
    return name.isEmpty() ? hex(object.index).mid(2) : hex(object.index).mid(2) + u' ' + name;
}

// Checks the object's limits and default against low to high, the range of its data type, and puts
// them into the parameter. The steps go from single values to pairs: a number is read and checked
// against the type first, the upper limit is then lowered to what a model holds, and only after
// that are the three compared with one another.
bool CEdsImport::readLimits(const Object &object, const EdsMapRule &rule, qint64 low, qint64 high, Value &value)
{
    const QString code = value.parameter.value(u"code").toString();
    const auto &keys = object.section->keys;
    qint64 limits[3] = {low, high, 0};
    const QString names[3] = {QStringLiteral("LowLimit"), QStringLiteral("HighLimit"), QStringLiteral("DefaultValue")};
    const char *fields[3] = {"min", "max", "default"};
    for (int i = 0; i < 3; ++i) {
        const CEdsFile::Entry entry = keys.value(names[i].toLower());
        if (entry.value.trimmed().isEmpty())
            continue;
        // Set before the number is read, and only for a line that has a value; otherwise min and
        // max keep the place of the data type that readValue gave them.
        value.places.insert(QString::fromLatin1(fields[i]), {{}, entry.at});
        // Only here does the node ID of the rule count: with node 5 a default of "$NODEID+0x600"
        // becomes 1541.
        const std::optional<qint64> number = numberOf(entry.value, rule.nodeId);
        if (!number)
            return fail({{}, entry.at}, QStringLiteral("\"%1\" is no whole number (decimal, 0x hexadecimal, octal or "
                                                       "$NODEID+N)")
                                            .arg(entry.value.trimmed()));
        if (*number < low || *number > high)
            return fail({{}, entry.at}, QStringLiteral("%1 of %2 lies outside its data type (%3 to %4)")
                                            .arg(names[i], code)
                                            .arg(low)
                                            .arg(high));
        limits[i] = *number;
    }
    if (keys.value(QStringLiteral("defaultvalue")).value.trimmed().isEmpty())
        limits[2] = std::clamp<qint64>(0, limits[0], limits[1]);
    // This test comes before the upper limit is lowered: a default of 3000000000 would otherwise
    // be reported as outside a HighLimit that allows it.
    if (limits[2] > kModelHigh)
        return fail(value.places.value(QStringLiteral("default")),
                    QStringLiteral("DefaultValue %1 of %2 lies above %3, the most a model holds")
                        .arg(limits[2])
                        .arg(code)
                        .arg(kModelHigh));
    // An unsigned 32-bit value is held within what a model's limits hold.
    if (limits[1] > kModelHigh) {
        // Without a HighLimit line the 4294967295 of UNSIGNED32 is lowered without a note, as the
        // sheet named no limit that is lost.
        if (keys.contains(QStringLiteral("highlimit")))
            note(object, QStringLiteral("%1: HighLimit %2 is held at %3, the most a model holds")
                             .arg(code)
                             .arg(limits[1])
                             .arg(kModelHigh));
        limits[1] = kModelHigh;
    }
    if (limits[0] > limits[1])
        return fail(value.places.value(QStringLiteral("min")),
                    QStringLiteral("LowLimit of %1 lies above its HighLimit").arg(code));
    if (limits[2] < limits[0] || limits[2] > limits[1])
        return fail(value.places.value(QStringLiteral("default")),
                    QStringLiteral("DefaultValue of %1 lies outside LowLimit and HighLimit").arg(code));
    value.parameter.insert(QStringLiteral("min"), limits[0]);
    value.parameter.insert(QStringLiteral("max"), limits[1]);
    value.parameter.insert(QStringLiteral("default"), limits[2]);
    return true;
}

// One object as a value of the model; skipped, with a note, when it is none
// a register holds.
bool CEdsImport::readValue(const Object &object, const EdsMapRule &rule, Value &value, bool &skipped)
{
    const auto &keys = object.section->keys;
    const CModelFileDraft::Place header{{}, {object.section->line, 1}};
    // The section name comes in lower case: "60ffsub0a" becomes "60FFsub0A".
    const QString code = object.section->name.toUpper().replace(QStringLiteral("SUB"), QStringLiteral("sub"));
    const CEdsFile::Entry name = keys.value(QStringLiteral("parametername"));
    // A blank name is reported at its own line, a missing one at the section's header.
    if (name.value.trimmed().isEmpty())
        return fail(name.at.line > 0 ? CModelFileDraft::Place{{}, name.at} : header,
                    QStringLiteral("object %1 needs a ParameterName").arg(code));
    value.parameter = {{QStringLiteral("code"), code},
                       {QStringLiteral("name"), QJsonObject{{QStringLiteral("en"), name.value.trimmed()}}}};
    value.places = {{QString(), header}, {QStringLiteral("name"), {{}, name.at}}};
    // From here on a plain return of true leaves the object out; skipped is cleared once kind,
    // data type and access have all passed.
    skipped = true;
    const CEdsFile::Entry objectType = keys.value(QStringLiteral("objecttype"));
    // A missing or blank ObjectType counts as VAR.
    const std::optional<int> kind = objectType.value.trimmed().isEmpty() ? kVar : numberIn(objectType.value, 0, 0xFF);
    if (!kind || !nameIn(kObjectTypes, *kind))
        return fail({{}, objectType.at}, QStringLiteral("\"%1\" is no ObjectType of CiA 306").arg(objectType.value));
    // The main entry of an array or record is passed over without a note unless it is compact,
    // since its sub-objects have sections of their own.
    if (*kind != kVar) {
        // An array's or record's values are its sub-objects.
        if (object.sub >= 0 || (*kind != 0x8 && *kind != 0x9))
            note(object, QStringLiteral("%1 \"%2\" is left out: a %3 is no single value")
                             .arg(code, name.value.trimmed(), QString::fromLatin1(nameIn(kObjectTypes, *kind))));
        else if (keys.contains(QStringLiteral("compactsubobj")))
            note(object, QStringLiteral("%1 \"%2\" is left out: its sub-objects are written compactly (CompactSubObj)")
                             .arg(code, name.value.trimmed()));
        return true;
    }
    const CEdsFile::Entry dataType = keys.value(QStringLiteral("datatype"));
    const CEdsFile::Entry access = keys.value(QStringLiteral("accesstype"));
    if (dataType.value.trimmed().isEmpty() || access.value.trimmed().isEmpty())
        return fail(header, QStringLiteral("object %1 has no %2")
                                .arg(code, dataType.value.trimmed().isEmpty() ? QStringLiteral("DataType")
                                                                              : QStringLiteral("AccessType")));
    const std::optional<int> typeCode = numberIn(dataType.value, 0, 0xFFFF);
    if (!typeCode)
        return fail({{}, dataType.at}, QStringLiteral("\"%1\" is no data type number").arg(dataType.value));
    const DataType *type = fitting(*typeCode);
    if (!type) {
        const char *other = nameIn(kOthers, *typeCode);
        note(object, QStringLiteral("%1 \"%2\" is left out: %3 is no whole number of 16 or 32 bits")
                         .arg(code, name.value.trimmed(),
                              other ? QString::fromLatin1(other) : QStringLiteral("data type ") + hex(*typeCode)));
        return true;
    }
    const QString accessType = access.value.trimmed().toLower();
    const QStringList readOnly = {QStringLiteral("ro"), QStringLiteral("const")};
    const QStringList writable = {QStringLiteral("rw"), QStringLiteral("wo"), QStringLiteral("rww"),
                                  QStringLiteral("rwr")};
    if (!readOnly.contains(accessType) && !writable.contains(accessType))
        return fail({{}, access.at}, QStringLiteral("\"%1\" is no AccessType (ro, const, rw, wo, rww, rwr)")
                                         .arg(access.value.trimmed()));
    skipped = false;
    value.parameter.insert(QStringLiteral("type"), QString::fromLatin1(type->type));
    // "wo" counts as writable; only "ro" and "const" make a value read-only.
    value.parameter.insert(QStringLiteral("readOnly"), readOnly.contains(accessType));
    value.places.insert(QStringLiteral("type"), {{}, dataType.at});
    value.places.insert(QStringLiteral("min"), {{}, dataType.at});
    value.places.insert(QStringLiteral("max"), {{}, dataType.at});
    value.places.insert(QStringLiteral("readOnly"), {{}, access.at});
    // The type's full range decides, not the object's limits: an UNSIGNED32 limited to 0 to 10
    // still takes two registers.
    value.registers = type->high > 0xFFFF || type->low < -0x8000 ? 2 : 1;
    return readLimits(object, rule, type->low, type->high, value);
}

// Returns the model file, or empty bytes with the fault kept for Describe. The results of an
// earlier run are cleared first, so that one importer can serve several sheets. The sheet is
// parsed before the table is read, and its objects are collected before the table is checked
// against them.
QByteArray CEdsImport::ToModelFile(const QByteArray &eds, const QString &model, const QString &version,
                                   const EdsMapRule &rule, const QJsonObject &identity)
{
    m_notes.clear();
    m_table.clear();
    m_tableOrder.clear();
    m_tablePlaces.clear();
    m_strError.clear();
    m_faultFile.clear();
    m_position = {0, 0};
    // m_file must stay unchanged until the end: the objects point into its sections, and groupName
    // looks names up in it.
    if (!m_file.Parse(eds)) {
        fail({{}, m_file.GetPosition()}, m_file.GetError());
        return {};
    }
    if (!rule.table.isEmpty() && !readTable(rule.table))
        return {};
    // Section names are already in lower case; sections such as [FileInfo] do not match and are
    // passed over.
    static const QRegularExpression objectName(QStringLiteral("^([0-9a-f]{4})(?:sub([0-9a-f]{1,2}))?$"));
    QList<Object> objects;
    for (const CEdsFile::Section &section : m_file.GetSections()) {
        const QRegularExpressionMatch match = objectName.match(section.name);
        if (match.hasMatch())
            objects.append({match.captured(1).toInt(nullptr, 16),
                            match.captured(2).isEmpty() ? -1 : match.captured(2).toInt(nullptr, 16), &section});
    }
    // Registers are handed out in this order, so the order of the sections in the sheet does not
    // matter. A main object has -1 and comes before its sub-object 0.
    std::sort(objects.begin(), objects.end(),
              [](const Object &a, const Object &b) { return std::pair(a.index, a.sub) < std::pair(b.index, b.sub); });
    if (!rule.table.isEmpty() && !checkTable(objects))
        return {};

    CModelFileDraft draft;
    QHash<QString, int> groups;
    qint64 next = rule.start;
    int below = 0;
    for (const Object &object : objects) {
        const int key = keyOf(object.index, object.sub);
        // With a table the table alone chooses: from is not looked at, and objects that it does
        // not name are not counted.
        if (rule.table.isEmpty() ? object.index < rule.from : !m_table.contains(key)) {
            below += rule.table.isEmpty() ? 1 : 0;
            continue;
        }
        Value value;
        bool skipped = false;
        if (!readValue(object, rule, value, skipped))
            return {};
        // An object left out takes no register, so the next value moves up.
        if (skipped)
            continue;
        qint64 address = next;
        if (rule.table.isEmpty()) {
            // step is the least distance: with start 100 and step 1, a 32-bit value takes 100 and
            // 101 and the next starts at 102; with step 10 it starts at 110.
            next = address + std::max(rule.step, value.registers);
            // A pair may start at 65534 but not at 65535, where its second half would be register
            // 65536.
            if (address + value.registers - 1 > 0xFFFF) {
                fail(value.places.value(QString()), QStringLiteral("%1 would take register %2, past 65535")
                                                        .arg(value.parameter.value(u"code").toString())
                                                        .arg(address + value.registers - 1));
                return {};
            }
        } else {
            address = m_table.value(key);
            // The register's place lies in the table's file, unlike the others, which lie in the
            // sheet.
            value.places.insert(QStringLiteral("register"), m_tablePlaces.value(key));
        }
        value.parameter.insert(QStringLiteral("register"), address);
        const QString group = groupName(object, rule);
        // A group is made only when its first value is ready, so none is empty, and the groups
        // follow the order of their lowest objects.
        if (!groups.contains(group))
            groups.insert(group, draft.AddGroup(QJsonObject{{QStringLiteral("name"),
                                                             QJsonObject{{QStringLiteral("en"), group}}}},
                                                value.places.value(QString())));
        draft.AddParameter(groups.value(group), value.parameter, value.places);
    }
    if (below > 0)
        m_notes.append({0, QStringLiteral("%1 objects below %2 (the communication profile) are left out; the rule "
                                          "\"from=0x1000\" takes them")
                               .arg(below)
                               .arg(hex(rule.from))});
    if (groups.isEmpty()) {
        fail({}, QStringLiteral("no object of the data sheet became a value"));
        return {};
    }
    CModelFileDraft::Place faultAt;
    // Finish puts its text straight into m_strError; fail then adds the place.
    const QByteArray file = draft.Finish(model, version, identity, faultAt, m_strError);
    if (file.isEmpty())
        fail(faultAt, m_strError);
    return file;
}
