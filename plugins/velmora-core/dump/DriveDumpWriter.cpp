/*
 * Turns a drive's state into the bytes of a dump file in two steps: ContentOf copies the names and
 * values into a plain content structure, and Encode lays that out as header, body and checksum.
 * The body is built first because the header carries its length. The first text or count that does
 * not fit stops the work, and Encode then returns an empty array with the reason in error.
 */
#include "dump/DriveDumpWriter.h"

#include "model/DriveState.h"

#include <QtEndian>

#include <zlib.h>

namespace {
// Writes the low byte first on every host. The argument's type sets the width, so the casts at the
// calls are part of the format: quint16(258) becomes the bytes 02 01.
template<typename T> void append(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

// The limit and the length prefix count UTF-8 bytes, not characters: "Hz" becomes 02 00 48 7A.
bool appendText(QByteArray &bytes, const QString &text, QString &error)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || utf8.size() > DriveDumpFormat::kMaxTextBytes) {
        error = QStringLiteral("the text \"%1\" is empty or longer than %2 bytes")
                    .arg(text.left(40))
                    .arg(DriveDumpFormat::kMaxTextBytes);
        return false;
    }
    append(bytes, quint16(utf8.size()));
    bytes.append(utf8);
    return true;
}

bool appendGroup(QByteArray &bytes, const DriveDumpContent::Group &group, QString &error)
{
    if (!appendText(bytes, group.name, error))
        return false;
    append(bytes, quint32(group.values.size()));
    for (const DriveDumpContent::Value &value : group.values) {
        if (!appendText(bytes, value.code, error))
            return false;
        append(bytes, value.value);
    }
    return true;
}

QByteArray encodeBody(const DriveDumpContent &content, QString &error)
{
    QByteArray body;
    if (!appendText(body, content.model, error) || !appendText(body, content.version, error)
        || !appendText(body, content.name, error))
        return {};
    // Checked before the count is narrowed to 16 bits below.
    if (content.groups.size() > DriveDumpFormat::kMaxGroups) {
        error = QStringLiteral("more than %1 groups").arg(DriveDumpFormat::kMaxGroups);
        return {};
    }
    append(body, quint16(content.groups.size()));
    for (const DriveDumpContent::Group &group : content.groups) {
        if (!appendGroup(body, group, error))
            return {};
    }
    return body;
}
} // namespace

DriveDumpContent CDriveDumpWriter::ContentOf(const QString &name, const DriveState &drive)
{
    DriveDumpContent content{drive.modelName, drive.versionName, name, {}};
    for (const auto &[groupName, entries] : drive.groups) {
        DriveDumpContent::Group group{groupName, {}};
        for (const CPropertyGroup::Entry &entry : entries)
            group.values.append({entry.name, entry.value});
        content.groups.append(group);
    }
    return content;
}

QByteArray CDriveDumpWriter::Encode(const DriveDumpContent &content, QString &error)
{
    const QByteArray body = encodeBody(content, error);
    // Empty can only mean failure: a good body has three non-empty texts and a group count, at
    // least 11 bytes.
    if (body.isEmpty())
        return {};
    // Every file written must read back.
    if (body.size()
        > DriveDumpFormat::kMaxFileBytes - DriveDumpFormat::kHeaderBytes - DriveDumpFormat::kChecksumBytes) {
        error = QStringLiteral("the drive holds more than %1 bytes of values").arg(DriveDumpFormat::kMaxFileBytes);
        return {};
    }
    QByteArray bytes(DriveDumpFormat::kMagic, DriveDumpFormat::kMagicBytes);
    append(bytes, DriveDumpFormat::kVersion);
    append(bytes, quint32(body.size()));
    bytes.append(body);
    // The checksum covers header and body, so it is computed last and appended after them.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    append(bytes, quint32(crc));
    return bytes;
}
