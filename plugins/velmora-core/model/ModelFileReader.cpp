/*
 * Turns the JSON text of a drive model into a CDriveModel, or into an error message with its place
 * in the text. Read loads a file and hands the bytes to Parse, which clears the state of the last
 * run and then reads header, word order, identity, link limits and groups. The groups come last
 * because their registers are checked against members that the identity and the link limits set.
 * The helpers return false once fail has recorded a fault, which ends the run without a model;
 * m_path holds the keys and indexes from which fail finds the position in m_bytes.
 */
#include "model/ModelFileReader.h"

#include "model/BoundedFile.h"
#include "model/DriveModel.h"
#include "model/LocalText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {
// CModelFileDraft::Finish writes the same text under "format"; if the two differ, the reader
// refuses what the draft makes.
const QString kFormatName = QStringLiteral("Velmora drive model");

// Model and version names are printed as "MODEL VERSION"; blanks would make
// that ambiguous.
bool isPlainName(const QString &name)
{
    // The empty name also stands for a missing field or one that is no text, since readName
    // converts those to an empty string. The size counts UTF-16 units.
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<CDriveModel> CModelFileReader::Read(const QString &path)
{
    QByteArray bytes;
    QString error;
    // With no bytes kept, fail leaves the position at 0, and Describe then prints no line. Bytes
    // of an earlier file would give the fault a place in the wrong text.
    m_bytes.clear();
    m_position = {0, 0};
    switch (BoundedFile::Read(path, kMaxFileBytes, bytes, error)) {
    case BoundedFile::Outcome::read:
        return Parse(bytes);
    case BoundedFile::Outcome::notAFile:
        fail(QStringLiteral("it is not a regular file (a folder, a device, a pipe or a socket)"));
        break;
    case BoundedFile::Outcome::notOpened:
        fail(error);
        break;
    case BoundedFile::Outcome::tooLarge:
        fail(QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileBytes));
        break;
    }
    return nullptr;
}

std::unique_ptr<CDriveModel> CModelFileReader::Parse(const QByteArray &bytes)
{
    // A reader can be used for several files, so whatever one run collects is cleared here; codes
    // or registers left over would be reported as taken in the next file.
    m_strError.clear();
    m_faultPath.clear();
    m_position = {0, 0};
    m_bytes = bytes;
    m_path.clear();
    m_codes.clear();
    m_registers.clear();
    m_inputRegisters.clear();
    // Lowest address a parameter may have while the identity lies in registers; readIdentity
    // lowers it to 0 for the other kinds.
    m_firstRegister = kFirstParameterRegister;
    // No address equals -1, so without a model code no register is held back.
    m_codeRegister = -1;
    m_neverRead.clear();
    // Holds for format 1 files and for files without "link", where readLinkLimits sets nothing.
    m_maxRegisters = ModelLinkLimits().maxRegisters;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        m_strError = QStringLiteral("JSON error: %1").arg(parseError.errorString());
        // There is no document to follow a path through, so the position comes straight from the
        // parser's offset and the fault path stays empty.
        m_position = JsonPosition::At(bytes, parseError.offset);
        return nullptr;
    }
    if (!document.isObject()) {
        fail(QStringLiteral("the document is not a JSON object"));
        return nullptr;
    }
    const QJsonObject root = document.object();
    QString model, version;
    LocalText description;
    ModelIdentity identity;
    ModelLinkLimits limits;
    QList<ParameterGroupInfo> groups;
    // The header goes first because it sets m_formatVersion, which decides below and in
    // readParameter which fields are read at all.
    if (!readHeader(root, model, version)
        || (root.contains(u"description")
            && !readText(root.value(u"description"), QStringLiteral("description"), description))
        || !readWordOrder(root.value(u"wordOrder"), m_lowWordFirst))
        return nullptr;
    // Format 1 files carry none of these; what they hold besides is ignored, as always.
    if (m_formatVersion >= 2
        && (!readIdentity(root.value(u"identity"), identity) || !readLinkLimits(root.value(u"link"), limits)))
        return nullptr;
    if (!readGroups(root.value(u"groups"), groups))
        return nullptr;
    auto driveModel = std::make_unique<CDriveModel>(model, version, description, groups);
    driveModel->SetLinkSettings(identity, limits);
    return driveModel;
}

QString CModelFileReader::Describe(const QString &file) const
{
    if (m_position.line == 0)
        return QStringLiteral("%1: %2").arg(file, m_strError);
    return QStringLiteral("%1:%2:%3: %4").arg(file).arg(m_position.line).arg(m_position.column).arg(m_strError);
}

// Records the fault at the element m_path names. It returns false so that a caller can report and
// leave in one statement. The path is copied, as failAt shortens m_path again right afterwards.
bool CModelFileReader::fail(const QString &error)
{
    m_strError = error;
    m_faultPath = m_path;
    // A fault of the file as a whole has no place in it.
    if (!m_bytes.isEmpty())
        m_position = JsonPosition::At(m_bytes, JsonPosition::Find(m_bytes, m_path));
    return false;
}

// Reports a fault of one field of the element at m_path. The key is part of the path only while
// fail runs: m_faultPath keeps it, and m_path is afterwards what it was before.
bool CModelFileReader::failAt(const QString &key, const QString &error)
{
    m_path.append(key);
    fail(error);
    m_path.removeLast();
    return false;
}

bool CModelFileReader::readHeader(const QJsonObject &root, QString &model, QString &version)
{
    if (root.value(u"format").toString() != kFormatName)
        return failAt(QStringLiteral("format"), QStringLiteral("\"format\" is not \"%1\"").arg(kFormatName));
    if (!readInt(root, QStringLiteral("formatVersion"), m_formatVersion))
        return false;
    // A newer format is refused as a whole rather than read in part, since its fields could change
    // the meaning of those known here.
    if (m_formatVersion < 1 || m_formatVersion > kFormatVersion)
        return failAt(QStringLiteral("formatVersion"),
                      QStringLiteral("format version %1 is not supported").arg(m_formatVersion));
    return readName(root, QStringLiteral("model"), model) && readName(root, QStringLiteral("version"), version);
}

// Absent means high word first, as Modbus drives mostly send them.
bool CModelFileReader::readWordOrder(const QJsonValue &value, bool &lowWordFirst)
{
    // Set before the check for an absent field, because the target is a member that may still hold
    // the order of the file read before.
    lowWordFirst = false;
    if (value.isUndefined())
        return true;
    // A value that is no text equals neither name and is refused here as well.
    if (value != QStringLiteral("high-first") && value != QStringLiteral("low-first"))
        return fail(QStringLiteral("\"wordOrder\" must be \"high-first\" or \"low-first\""));
    lowWordFirst = value == QStringLiteral("low-first");
    return true;
}

bool CModelFileReader::readName(const QJsonObject &object, const QString &key, QString &name)
{
    // A missing field or a number becomes an empty string, which isPlainName refuses, so one
    // message covers these cases too.
    name = object.value(key).toString();
    if (!isPlainName(name))
        return failAt(key, QStringLiteral("\"%1\" must be a text of 1 to 64 characters without blanks").arg(key));
    return true;
}

bool CModelFileReader::readGroups(const QJsonValue &value, QList<ParameterGroupInfo> &groups)
{
    const QJsonArray array = value.toArray();
    // toArray gives an empty array for a missing field and for a value of another type, so this
    // one check catches all three.
    if (array.isEmpty())
        return failAt(QStringLiteral("groups"), QStringLiteral("\"groups\" must be a non-empty array"));
    for (int index = 0; index < array.size(); ++index) {
        // The path is set anew for each group, so nothing of the group before remains in it.
        m_path = {QStringLiteral("groups"), index};
        ParameterGroupInfo group;
        if (!readGroup(array.at(index), group))
            return false;
        for (const ParameterGroupInfo &other : groups) {
            // Groups are told apart by their exact English name; equal Korean names are let
            // through. The fault is placed at the later of the two groups.
            if (other.name.en == group.name.en)
                return fail(QStringLiteral("group \"%1\" appears twice").arg(group.name.en));
        }
        groups.append(group);
    }
    return true;
}

bool CModelFileReader::readGroup(const QJsonValue &value, ParameterGroupInfo &group)
{
    const QJsonObject object = value.toObject();
    // An entry that is no object was turned into an empty one above, so it is refused here for
    // lacking a name.
    if (!readText(object.value(u"name"), QStringLiteral("group name"), group.name))
        return false;
    const QJsonValue maker = object.value(u"maker");
    if (!maker.isUndefined() && !maker.isBool())
        return failAt(QStringLiteral("maker"),
                      QStringLiteral("\"maker\" of group \"%1\" must be true or false").arg(group.name.en));
    group.maker = maker.toBool(false);
    const QJsonArray parameters = object.value(u"parameters").toArray();
    if (parameters.isEmpty())
        return failAt(QStringLiteral("parameters"),
                      QStringLiteral("group \"%1\" has no parameters").arg(group.name.en));
    // Each parameter's path is built from this copy, not from m_path, which would otherwise grow
    // by two parts with each round.
    const QList<QVariant> groupPath = m_path;
    for (int index = 0; index < parameters.size(); ++index) {
        m_path = groupPath + QList<QVariant>{QStringLiteral("parameters"), index};
        ParameterInfo parameter;
        if (!readParameter(parameters.at(index), parameter))
            return false;
        group.parameters.append(parameter);
    }
    // readGroups may still report this group as a duplicate; without the reset that fault would be
    // placed at the group's last parameter.
    m_path = groupPath;
    return true;
}

bool CModelFileReader::readParameter(const QJsonValue &value, ParameterInfo &parameter)
{
    const QJsonObject object = value.toObject();
    if (!readName(object, QStringLiteral("code"), parameter.code))
        return false;
    // m_codes is cleared once per file and not per group, so a code must be unique in the whole
    // model. The comparison is exact.
    if (m_codes.contains(parameter.code))
        return failAt(QStringLiteral("code"), QStringLiteral("parameter code %1 appears twice").arg(parameter.code));
    m_codes.append(parameter.code);
    if (!readText(object.value(u"name"), QStringLiteral("name of %1").arg(parameter.code), parameter.name))
        return false;
    const QJsonValue unit = object.value(u"unit");
    if (!unit.isUndefined() && !unit.isString())
        return failAt(QStringLiteral("unit"), QStringLiteral("\"unit\" of %1 must be a text").arg(parameter.code));
    parameter.unit = unit.toString();
    // The model's order is the starting value; readValueLayout may replace it, so it has to be set
    // before that call.
    parameter.lowWordFirst = m_lowWordFirst;
    // The order matters: readValueLayout compares the limits with the type and chooses the
    // register table, and readRegister needs that table. A parameter without "register" claims no
    // address and skips the check.
    return readLimits(object, parameter) && (m_formatVersion < 2 || readValueLayout(object, parameter))
           && (!object.contains(u"register") || readRegister(parameter));
}

bool CModelFileReader::readLimits(const QJsonObject &object, ParameterInfo &parameter)
{
    // The two optional fields, "decimals" and "register", keep the values ParameterInfo starts
    // with when they are absent; the other three must be there.
    if (!readInt(object, QStringLiteral("decimals"), parameter.decimals, true)
        || !readInt(object, QStringLiteral("default"), parameter.defaultValue)
        || !readInt(object, QStringLiteral("min"), parameter.minimum)
        || !readInt(object, QStringLiteral("max"), parameter.maximum)
        || !readInt(object, QStringLiteral("register"), parameter.registerAddress, true))
        return false;
    if (parameter.decimals < 0 || parameter.decimals > kMaxDecimals)
        return failAt(
            QStringLiteral("decimals"),
            QStringLiteral("\"decimals\" of %1 must lie between 0 and %2").arg(parameter.code).arg(kMaxDecimals));
    // With min 0 and max 100 a default of 150 is refused. The fault is placed at "default" even
    // when min and max are the wrong way round.
    if (parameter.minimum > parameter.maximum || !parameter.InRange(parameter.defaultValue))
        return failAt(QStringLiteral("default"), QStringLiteral("%1 needs min <= default <= max").arg(parameter.code));
    return true;
}

bool CModelFileReader::readRegister(const ParameterInfo &parameter)
{
    // Checks the addresses of one parameter and claims them, so that a later parameter cannot use
    // them. It relies on readLimits having filled in the address.
    const int first = parameter.registerAddress;
    // Wide, so that an address at the top of int does not wrap past the limit.
    const qint64 last = qint64(first) + parameter.RegisterCount() - 1;
    const QString key = QStringLiteral("register");
    // A value of two registers at 65535 would end at 65536 and is refused. The lower limit holds
    // for input registers as well. Past this check both ends fit an int, which the loop below
    // counts on.
    if (first < m_firstRegister || last > 0xFFFF)
        return failAt(key, QStringLiteral("\"register\" of %1 must lie between %2 and 65535")
                               .arg(parameter.code)
                               .arg(m_firstRegister));
    // With "maxRegisters" 1, a 32-bit value could not be fetched in one read.
    if (parameter.RegisterCount() > m_maxRegisters)
        return failAt(key, QStringLiteral("%1 takes two registers, more than \"maxRegisters\" lets a read ask for")
                               .arg(parameter.code));
    // Holding and input registers are separate tables in Modbus, so holding register 100 and input
    // register 100 may both be in use.
    QSet<int> &taken = parameter.inputRegister ? m_inputRegisters : m_registers;
    for (int address = first; address <= last; ++address) {
        // The model code lies in a holding register, so an input register with the same number
        // does not clash with it.
        if (taken.contains(address) || (!parameter.inputRegister && address == m_codeRegister))
            return failAt(key, QStringLiteral("register %1 of %2 is taken").arg(address).arg(parameter.code));
        // Both ends belong to the range, and it bars the address in both tables: with [100, 110],
        // a two-register value at 99 is refused because of register 100.
        for (const auto &[from, to] : m_neverRead) {
            if (address >= from && address <= to)
                return failAt(key, QStringLiteral("register %1 of %2 lies in a range never to be read")
                                       .arg(address)
                                       .arg(parameter.code));
        }
        taken.insert(address);
    }
    return true;
}

// Reads a whole number that fits an int. An absent optional field leaves value untouched, so what
// the caller put there before serves as the default.
bool CModelFileReader::readInt(const QJsonObject &object, const QString &key, int &value, bool optional)
{
    const QJsonValue entry = object.value(key);
    if (optional && entry.isUndefined())
        return true;
    const double number = entry.toDouble(std::nan(""));
    // JSON has one number type, read here as a double: 3.0 passes as 3, while 3.5 and 2147483648
    // are refused. The limits must be checked before the cast below, because converting a double
    // outside the range of int is undefined.
    if (!entry.isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return failAt(key, QStringLiteral("\"%1\" must be a 32-bit whole number").arg(key));
    value = static_cast<int>(number);
    return true;
}

// The Korean text may be missing and is then empty; the English one must hold more than blanks,
// but is kept untrimmed. The fault is placed at the element m_path names, not at the text itself,
// which is why the message carries what.
bool CModelFileReader::readText(const QJsonValue &value, const QString &what, LocalText &text)
{
    const QJsonObject object = value.toObject();
    text.en = object.value(u"en").toString();
    text.ko = object.value(u"ko").toString();
    if (text.en.trimmed().isEmpty())
        return fail(QStringLiteral("%1 needs an English text (\"en\")").arg(what));
    return true;
}

// The one of names that the text field key holds; absent gives index 0.
bool CModelFileReader::readChoice(const QJsonObject &object, const QString &key, const QStringList &names, int &index)
{
    const QJsonValue value = object.value(key);
    // With the names of "type", an absent field gives 0, "s16" gives 2 and "float" gives -1, which
    // is refused. The first name in a list is therefore the default.
    index = value.isUndefined() ? 0 : int(names.indexOf(value.toString()));
    if (index < 0 || (!value.isUndefined() && !value.isString()))
        return failAt(key, QStringLiteral("\"%1\" must be one of \"%2\"").arg(key, names.join(u"\", \"")));
    return true;
}

bool CModelFileReader::readIdentity(const QJsonValue &value, ModelIdentity &identity)
{
    // Without an identity the defaults of ModelIdentity stay, and parameters must keep clear of
    // the registers below m_firstRegister.
    if (value.isUndefined())
        return true;
    m_path = {QStringLiteral("identity")};
    const QJsonObject object = value.toObject();
    int kind = 0;
    // When the value is no object, readChoice is not called and has reported nothing, so the
    // return below reports it; otherwise the fault of readChoice stands and must not be
    // overwritten.
    if (!value.isObject()
        || !readChoice(object, QStringLiteral("kind"),
                       {QStringLiteral("registers"), QStringLiteral("device-id"), QStringLiteral("model-code"),
                        QStringLiteral("none")},
                       kind))
        return value.isObject() ? false : fail(QStringLiteral("\"identity\" must be an object"));
    // The cast needs the names above to stand in the order of the enumerators of Kind; a new kind
    // has to be added at the same position in both.
    identity.kind = ModelIdentity::Kind(kind);
    if (identity.kind != ModelIdentity::Kind::registers)
        m_firstRegister = 0; // nothing of the identity lies in the holding registers below 16
    switch (identity.kind) {
    case ModelIdentity::Kind::deviceId:
        // Both objects are optional, and the checks below run on the result, defaults included. A
        // file that gives only one of them is refused if it equals the default of the other.
        if (!readInt(object, QStringLiteral("modelObject"), identity.modelObject, true)
            || !readInt(object, QStringLiteral("versionObject"), identity.versionObject, true))
            return false;
        // Objects 0 to 255 (function 43/14); the two must differ.
        for (const auto &[key, id] : {std::pair{QStringLiteral("modelObject"), identity.modelObject},
                                      std::pair{QStringLiteral("versionObject"), identity.versionObject}}) {
            if (id < 0 || id > 255)
                return failAt(key, QStringLiteral("\"%1\" must lie between 0 and 255").arg(key));
        }
        if (identity.modelObject == identity.versionObject)
            return failAt(QStringLiteral("versionObject"),
                          QStringLiteral("the model and the version need two objects"));
        break;
    case ModelIdentity::Kind::modelCode:
        if (!readInt(object, QStringLiteral("register"), identity.codeRegister)
            || !readInt(object, QStringLiteral("code"), identity.code))
            return false;
        if (identity.codeRegister < 0 || identity.codeRegister > 0xFFFF)
            return failAt(QStringLiteral("register"), QStringLiteral("\"register\" must lie between 0 and 65535"));
        if (identity.code < 0 || identity.code > 0xFFFF)
            return failAt(QStringLiteral("code"), QStringLiteral("\"code\" must lie between 0 and 65535"));
        // Kept for readRegister, which then refuses a holding parameter at this address.
        m_codeRegister = identity.codeRegister;
        break;
    case ModelIdentity::Kind::registers:
    case ModelIdentity::Kind::none:
        break;
    }
    return true;
}

bool CModelFileReader::readLinkLimits(const QJsonValue &value, ModelLinkLimits &limits)
{
    if (value.isUndefined())
        return true;
    m_path = {QStringLiteral("link")};
    if (!value.isObject())
        return fail(QStringLiteral("\"link\" must be an object"));
    const QJsonObject object = value.toObject();
    // Absent fields keep the defaults of ModelLinkLimits, which then pass through the same range
    // checks as given ones.
    if (!readInt(object, QStringLiteral("maxRegisters"), limits.maxRegisters, true)
        || !readInt(object, QStringLiteral("pauseMs"), limits.pauseMs, true))
        return false;
    // 125 is what one Modbus read may answer.
    if (limits.maxRegisters < 1 || limits.maxRegisters > 125)
        return failAt(QStringLiteral("maxRegisters"), QStringLiteral("\"maxRegisters\" must lie between 1 and 125"));
    if (limits.pauseMs < 0 || limits.pauseMs > 10000)
        return failAt(QStringLiteral("pauseMs"), QStringLiteral("\"pauseMs\" must lie between 0 and 10000"));
    const QJsonValue ranges = object.value(u"neverRead");
    if (!ranges.isUndefined() && !ranges.isArray())
        return failAt(QStringLiteral("neverRead"), QStringLiteral("\"neverRead\" must be an array"));
    // An absent "neverRead" becomes an empty array here, so the loop does not run and no range is
    // barred.
    const QJsonArray array = ranges.toArray();
    for (int index = 0; index < array.size(); ++index) {
        // The index is part of the path, so a fault in the third range is placed at that range and
        // not at "link".
        m_path = {QStringLiteral("link"), QStringLiteral("neverRead"), index};
        std::pair<int, int> range;
        if (!readRange(array.at(index), range))
            return false;
        limits.neverRead.append(range);
    }
    // limits goes into the finished model; these copies are for readRegister, which checks the
    // parameters of this file against them.
    m_neverRead = limits.neverRead;
    m_maxRegisters = limits.maxRegisters;
    return true;
}

bool CModelFileReader::readRange(const QJsonValue &value, std::pair<int, int> &range)
{
    const QJsonArray pair = value.toArray();
    // readInt works on a field of an object, so the two numbers are given keys for the moment.
    const QJsonObject object{{QStringLiteral("from"), pair.at(0)}, {QStringLiteral("to"), pair.at(1)}};
    int first = 0, last = 0;
    if (pair.size() != 2 || !object.value(u"from").isDouble() || !object.value(u"to").isDouble())
        return fail(QStringLiteral("a range never to be read is a pair [first, last] of registers"));
    // readInt has by now recorded a fault at "from" or "to", keys that do not exist in the file.
    // This call replaces it with one at the range itself.
    if (!readInt(object, QStringLiteral("from"), first) || !readInt(object, QStringLiteral("to"), last))
        return fail(QStringLiteral("a range never to be read needs whole numbers"));
    // Equal ends are allowed: [200, 200] bars one register.
    if (first < 0 || first > last || last > 0xFFFF)
        return fail(QStringLiteral("a range never to be read needs 0 <= first <= last <= 65535"));
    range = {first, last};
    return true;
}

// Reads the fields that came with format 2: type, word order, table, write protection, scale and
// choices. It needs the limits and the default from readLimits, and it must run before
// readRegister.
bool CModelFileReader::readValueLayout(const QJsonObject &object, ParameterInfo &parameter)
{
    int type = 0, order = 0, table = 0;
    if (!readChoice(object, QStringLiteral("type"),
                    {QStringLiteral("auto"), QStringLiteral("u16"), QStringLiteral("s16"), QStringLiteral("u32"),
                     QStringLiteral("s32")},
                    type)
        || !readChoice(object, QStringLiteral("wordOrder"), {QStringLiteral("high-first"), QStringLiteral("low-first")},
                       order)
        || !readChoice(object, QStringLiteral("registerType"), {QStringLiteral("holding"), QStringLiteral("input")},
                       table))
        return false;
    // As with the identity, the type names must stand in the order of the enumerators of
    // ValueWidth.
    parameter.width = ValueWidth(type);
    // A value that states no order of its own keeps the model's.
    if (object.contains(u"wordOrder"))
        parameter.lowWordFirst = order == 1;
    parameter.inputRegister = table == 1;
    const QJsonValue readOnly = object.value(u"readOnly");
    if (!readOnly.isUndefined() && !readOnly.isBool())
        return failAt(QStringLiteral("readOnly"),
                      QStringLiteral("\"readOnly\" of %1 must be true or false").arg(parameter.code));
    // An input register cannot be written at all.
    parameter.readOnly = readOnly.toBool(false) || parameter.inputRegister;
    struct Room
    {
        qint64 low, high;
    };
    // One row per type name, in the same order, as type is the index: row 2 is "s16" with -32768
    // to 32767. A new type needs its row here too. The numbers are 64 bits wide because the upper
    // limit of "u32" does not fit an int.
    const Room rooms[] = {{0, 0}, {0, 0xFFFF}, {-0x8000, 0x7FFF}, {0, 0xFFFFFFFFLL}, {-0x80000000LL, 0x7FFFFFFF}};
    const Room room = rooms[type];
    // Must come before the check of the type, which compares the numbers as they stand in the
    // registers: with scale 10, a maximum of 400000 is 40000 there and fits "u16".
    if (!readScale(object, parameter))
        return false;
    if (parameter.width != ValueWidth::byRange
        && (parameter.ToRegisters(parameter.minimum) < room.low
            || parameter.ToRegisters(parameter.maximum) > room.high))
        return failAt(QStringLiteral("type"),
                      QStringLiteral("the range of %1 does not fit its type").arg(parameter.code));
    // Choices come last because they are checked against the scale, which readScale has by now
    // shown to be at least 1; a scale of 0 would make the remainder there a division by zero.
    return readChoices(object.value(u"choices"), parameter);
}

// The registers hold value / scale, so the default must be a multiple of it.
bool CModelFileReader::readScale(const QJsonObject &object, ParameterInfo &parameter)
{
    const QString key = QStringLiteral("scale");
    if (!readInt(object, key, parameter.scale, true))
        return false;
    if (parameter.scale < 1 || parameter.scale > kMaxScale)
        return failAt(key,
                      QStringLiteral("\"scale\" of %1 must lie between 1 and %2").arg(parameter.code).arg(kMaxScale));
    // With scale 10 a default of 30 passes and 25 is refused, since the registers could not hold
    // 2.5. Min and max are not held to this rule.
    if (parameter.defaultValue % parameter.scale != 0)
        return failAt(QStringLiteral("default"),
                      QStringLiteral("the default of %1 must be a multiple of its scale").arg(parameter.code));
    return true;
}

bool CModelFileReader::readChoices(const QJsonValue &value, ParameterInfo &parameter)
{
    // An absent list and an empty one are both accepted and leave the parameter without choices.
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return failAt(QStringLiteral("choices"),
                      QStringLiteral("\"choices\" of %1 must be an array").arg(parameter.code));
    const QJsonArray array = value.toArray();
    const QList<QVariant> parameterPath = m_path;
    for (int index = 0; index < array.size(); ++index) {
        m_path = parameterPath + QList<QVariant>{QStringLiteral("choices"), index};
        // An entry that is no object becomes an empty one and is refused for its missing "value".
        const QJsonObject entry = array.at(index).toObject();
        ParameterChoice choice;
        int number = 0;
        if (!readInt(entry, QStringLiteral("value"), number)
            || !readText(entry.value(u"text"), QStringLiteral("choice %1 of %2").arg(index).arg(parameter.code),
                         choice.text))
            return false;
        choice.value = number;
        if (!parameter.InRange(choice.value))
            return failAt(QStringLiteral("value"),
                          QStringLiteral("choice %1 of %2 lies outside min and max").arg(number).arg(parameter.code));
        // Negative values work too: with scale 10, -30 leaves 0 and passes, -25 leaves -5 and is
        // refused.
        if (choice.value % parameter.scale != 0)
            return failAt(
                QStringLiteral("value"),
                QStringLiteral("choice %1 of %2 is no multiple of its scale").arg(number).arg(parameter.code));
        // Looks among the choices accepted so far, so the new one may be appended only after this
        // check, or it would find itself.
        if (parameter.ChoiceText(choice.value))
            return failAt(QStringLiteral("value"),
                          QStringLiteral("choice %1 of %2 appears twice").arg(number).arg(parameter.code));
        parameter.choices.append(choice);
    }
    // readRegister runs next and adds "register" to m_path; without the reset its faults would be
    // looked up inside the last choice.
    m_path = parameterPath;
    return true;
}
