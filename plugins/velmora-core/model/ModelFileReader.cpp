#include "model/ModelFileReader.h"

#include "model/BoundedFile.h"
#include "model/DriveModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {
const QString kFormatName = QStringLiteral("Velmora drive model");

// Model and version names are printed as "MODEL VERSION"; blanks would make
// that ambiguous.
bool isPlainName(const QString &name)
{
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
    m_strError.clear();
    m_codes.clear();
    m_registers.clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(QStringLiteral("JSON error at offset %1: %2").arg(parseError.offset).arg(parseError.errorString()));
        return nullptr;
    }
    if (!document.isObject()) {
        fail(QStringLiteral("the document is not a JSON object"));
        return nullptr;
    }
    const QJsonObject root = document.object();
    QString model, version;
    LocalText description;
    QList<ParameterGroupInfo> groups;
    bool lowWordFirst = false;
    if (!readHeader(root, model, version)
        || (root.contains(u"description")
            && !readText(root.value(u"description"), QStringLiteral("description"), description))
        || !readWordOrder(root.value(u"wordOrder"), lowWordFirst) || !readGroups(root.value(u"groups"), groups))
        return nullptr;
    for (ParameterGroupInfo &group : groups) {
        for (ParameterInfo &parameter : group.parameters)
            parameter.lowWordFirst = lowWordFirst;
    }
    return std::make_unique<CDriveModel>(model, version, description, groups);
}

bool CModelFileReader::fail(const QString &error)
{
    m_strError = error;
    return false;
}

bool CModelFileReader::readHeader(const QJsonObject &root, QString &model, QString &version)
{
    if (root.value(u"format").toString() != kFormatName)
        return fail(QStringLiteral("\"format\" is not \"%1\"").arg(kFormatName));
    int formatVersion = 0;
    if (!readInt(root, QStringLiteral("formatVersion"), formatVersion))
        return false;
    if (formatVersion != kFormatVersion)
        return fail(QStringLiteral("format version %1 is not supported").arg(formatVersion));
    return readName(root, QStringLiteral("model"), model) && readName(root, QStringLiteral("version"), version);
}

// Absent means high word first, as Modbus drives mostly send them.
bool CModelFileReader::readWordOrder(const QJsonValue &value, bool &lowWordFirst)
{
    if (value.isUndefined())
        return true;
    if (value != QStringLiteral("high-first") && value != QStringLiteral("low-first"))
        return fail(QStringLiteral("\"wordOrder\" must be \"high-first\" or \"low-first\""));
    lowWordFirst = value == QStringLiteral("low-first");
    return true;
}

bool CModelFileReader::readName(const QJsonObject &object, const QString &key, QString &name)
{
    name = object.value(key).toString();
    if (!isPlainName(name))
        return fail(QStringLiteral("\"%1\" must be a text of 1 to 64 characters without blanks").arg(key));
    return true;
}

bool CModelFileReader::readGroups(const QJsonValue &value, QList<ParameterGroupInfo> &groups)
{
    const QJsonArray array = value.toArray();
    if (array.isEmpty())
        return fail(QStringLiteral("\"groups\" must be a non-empty array"));
    for (const QJsonValue &entry : array) {
        ParameterGroupInfo group;
        if (!readGroup(entry, group))
            return false;
        for (const ParameterGroupInfo &other : groups) {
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
    if (!readText(object.value(u"name"), QStringLiteral("group name"), group.name))
        return false;
    const QJsonValue maker = object.value(u"maker");
    if (!maker.isUndefined() && !maker.isBool())
        return fail(QStringLiteral("\"maker\" of group \"%1\" must be true or false").arg(group.name.en));
    group.maker = maker.toBool(false);
    const QJsonArray parameters = object.value(u"parameters").toArray();
    if (parameters.isEmpty())
        return fail(QStringLiteral("group \"%1\" has no parameters").arg(group.name.en));
    for (const QJsonValue &entry : parameters) {
        ParameterInfo parameter;
        if (!readParameter(entry, parameter))
            return false;
        group.parameters.append(parameter);
    }
    return true;
}

bool CModelFileReader::readParameter(const QJsonValue &value, ParameterInfo &parameter)
{
    const QJsonObject object = value.toObject();
    if (!readName(object, QStringLiteral("code"), parameter.code))
        return false;
    if (m_codes.contains(parameter.code))
        return fail(QStringLiteral("parameter code %1 appears twice").arg(parameter.code));
    m_codes.append(parameter.code);
    if (!readText(object.value(u"name"), QStringLiteral("name of %1").arg(parameter.code), parameter.name))
        return false;
    const QJsonValue unit = object.value(u"unit");
    if (!unit.isUndefined() && !unit.isString())
        return fail(QStringLiteral("\"unit\" of %1 must be a text").arg(parameter.code));
    parameter.unit = unit.toString();
    return readLimits(object, parameter);
}

bool CModelFileReader::readLimits(const QJsonObject &object, ParameterInfo &parameter)
{
    if (!readInt(object, QStringLiteral("decimals"), parameter.decimals, true)
        || !readInt(object, QStringLiteral("default"), parameter.defaultValue)
        || !readInt(object, QStringLiteral("min"), parameter.minimum)
        || !readInt(object, QStringLiteral("max"), parameter.maximum)
        || !readInt(object, QStringLiteral("register"), parameter.registerAddress, true))
        return false;
    if (object.contains(u"register") && !readRegister(parameter))
        return false;
    if (parameter.decimals < 0 || parameter.decimals > kMaxDecimals)
        return fail(
            QStringLiteral("\"decimals\" of %1 must lie between 0 and %2").arg(parameter.code).arg(kMaxDecimals));
    if (parameter.minimum > parameter.maximum || !parameter.InRange(parameter.defaultValue))
        return fail(QStringLiteral("%1 needs min <= default <= max").arg(parameter.code));
    return true;
}

bool CModelFileReader::readRegister(const ParameterInfo &parameter)
{
    const int first = parameter.registerAddress;
    // Wide, so that an address at the top of int does not wrap past the limit.
    const qint64 last = qint64(first) + parameter.RegisterCount() - 1;
    if (first < kFirstParameterRegister || last > 0xFFFF)
        return fail(QStringLiteral("\"register\" of %1 must lie between %2 and 65535")
                        .arg(parameter.code)
                        .arg(kFirstParameterRegister));
    for (int address = first; address <= last; ++address) {
        if (m_registers.contains(address))
            return fail(QStringLiteral("register %1 of %2 is taken").arg(address).arg(parameter.code));
        m_registers.insert(address);
    }
    return true;
}

bool CModelFileReader::readInt(const QJsonObject &object, const QString &key, int &value, bool optional)
{
    const QJsonValue entry = object.value(key);
    if (optional && entry.isUndefined())
        return true;
    const double number = entry.toDouble(std::nan(""));
    if (!entry.isDouble() || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return fail(QStringLiteral("\"%1\" must be a 32-bit whole number").arg(key));
    value = static_cast<int>(number);
    return true;
}

bool CModelFileReader::readText(const QJsonValue &value, const QString &what, LocalText &text)
{
    const QJsonObject object = value.toObject();
    text.en = object.value(u"en").toString();
    text.ko = object.value(u"ko").toString();
    if (text.en.trimmed().isEmpty())
        return fail(QStringLiteral("%1 needs an English text (\"en\")").arg(what));
    return true;
}
