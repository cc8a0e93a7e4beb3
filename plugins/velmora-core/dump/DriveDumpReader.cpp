/*
 * Decodes a drive dump from memory in two stages: the frame is checked as a whole, then the body
 * is read front to back through a shared cursor and a count of bytes left. Each helper returns
 * false at the first fault after storing its message, and the callers pass that straight up. The
 * result is handed out only when the entire body has been read, so a caller gets a full content or
 * none.
 */
#include "dump/DriveDumpReader.h"

#include "model/BoundedFile.h"
#include "pellux/NameHelper.h"

#include <QStringDecoder>
#include <QtEndian>

#include <utility>

#include <zlib.h>

namespace {
// The smallest value: a one-byte code and the value.
constexpr qsizetype kMinValueBytes = 2 + 1 + 4;
// The smallest group: a one-byte name and its value count.
constexpr qsizetype kMinGroupBytes = 2 + 1 + 4;

quint32 checksumOf(const char *data, qsizetype size)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(data), uInt(size)));
}
} // namespace

CDriveDumpReader::CDriveDumpReader(TextSource texts) : m_texts(std::move(texts)) {}

std::optional<DriveDumpContent> CDriveDumpReader::Read(const QString &path)
{
    QByteArray bytes;
    QString error;
    switch (BoundedFile::Read(path, DriveDumpFormat::kMaxFileBytes, bytes, error)) {
    case BoundedFile::Outcome::read:
        // Parse clears the old error itself; the other outcomes overwrite it.
        return Parse(bytes);
    case BoundedFile::Outcome::notAFile:
        fail(text(IDS_VELMORA_DUMP_NOT_A_FILE));
        break;
    case BoundedFile::Outcome::notOpened:
        fail(error);
        break;
    case BoundedFile::Outcome::tooLarge:
        fail(text(IDS_VELMORA_DUMP_TOO_LARGE).arg(DriveDumpFormat::kMaxFileBytes));
        break;
    }
    return std::nullopt;
}

std::optional<DriveDumpContent> CDriveDumpReader::Parse(const QByteArray &bytes)
{
    m_strError.clear();
    if (!checkFrame(bytes))
        return std::nullopt;
    // The cursor points into the caller's bytes, which must stay alive and unchanged until the
    // body is read.
    m_pNext = bytes.constData() + DriveDumpFormat::kHeaderBytes;
    // The checksum is left out of the count, so no field can run into it.
    m_nLeft = bytes.size() - DriveDumpFormat::kHeaderBytes - DriveDumpFormat::kChecksumBytes;
    DriveDumpContent content;
    if (!readBody(content))
        return std::nullopt;
    return content;
}

// Returns false so that a check can store its message and leave in one statement.
bool CDriveDumpReader::fail(const QString &error)
{
    m_strError = error;
    return false;
}

// Magic, version, length and checksum, in that order: a foreign or newer
// file is named as such rather than as damaged.
bool CDriveDumpReader::checkFrame(const QByteArray &bytes)
{
    using namespace DriveDumpFormat;
    // Must come first: an empty array is a prefix of the magic and would otherwise be reported as
    // a cut header.
    if (bytes.isEmpty())
        return fail(text(IDS_VELMORA_DUMP_EMPTY));
    const QByteArrayView magic(kMagic, kMagicBytes);
    // A file of only the first four magic bytes passes here and is then reported as cut short, not
    // as foreign.
    const bool cutShort = bytes.size() < kMagicBytes && magic.startsWith(bytes);
    if (!bytes.startsWith(magic) && !cutShort)
        return fail(text(IDS_VELMORA_DUMP_NOT_A_DUMP));
    // The header's 14 bytes and the checksum's 4 make 18 the least size; below that, the
    // fixed-offset reads would leave the array and the body length would be negative.
    if (bytes.size() < kHeaderBytes + kChecksumBytes)
        return fail(text(IDS_VELMORA_DUMP_HEADER_CUT));
    const quint16 version = qFromLittleEndian<quint16>(bytes.constData() + kMagicBytes);
    if (version > kVersion)
        return fail(text(IDS_VELMORA_DUMP_NEWER_FORMAT).arg(version).arg(kVersion));
    if (version < 1)
        return fail(text(IDS_VELMORA_DUMP_NO_SUCH_FORMAT).arg(version));
    const quint32 bodyBytes = qFromLittleEndian<quint32>(bytes.constData() + kMagicBytes + 2);
    const qsizetype actual = bytes.size() - kHeaderBytes - kChecksumBytes;
    // The length must match exactly: a 118-byte file has to state a body of 100.
    if (bodyBytes != quint64(actual))
        return fail(bodyBytes > quint64(actual)
                        ? text(IDS_VELMORA_DUMP_BODY_CUT).arg(bodyBytes).arg(actual)
                        : text(IDS_VELMORA_DUMP_BYTES_AFTER_END).arg(quint64(actual) - bodyBytes));
    // The checksum covers the header as well as the body, everything but its own four bytes.
    const qsizetype checked = bytes.size() - kChecksumBytes;
    if (checksumOf(bytes.constData(), checked) != qFromLittleEndian<quint32>(bytes.constData() + checked))
        return fail(text(IDS_VELMORA_DUMP_CHECKSUM));
    return true;
}

bool CDriveDumpReader::readBody(DriveDumpContent &content)
{
    quint16 groups = 0;
    // The short-circuit order is the field order of the file; moving a call would read the wrong
    // bytes.
    if (!readText(content.model, IDS_VELMORA_DUMP_WHAT_MODEL)
        || !readText(content.version, IDS_VELMORA_DUMP_WHAT_VERSION) || !readDriveName(content.name)
        || !readNumber(groups) || !checkCount(groups, kMinGroupBytes, text(IDS_VELMORA_DUMP_WHAT_GROUPS)))
        return false;
    for (quint16 i = 0; i < groups; ++i) {
        DriveDumpContent::Group group;
        if (!readGroup(group))
            return false;
        content.groups.append(group);
    }
    // Leftover bytes mean that the counts and the body length disagree, even though the checksum
    // matched.
    if (m_nLeft != 0)
        return fail(text(IDS_VELMORA_DUMP_AFTER_LAST_GROUP).arg(m_nLeft));
    return true;
}

// Trimmed, and held to the rule for every name brought in.
bool CDriveDumpReader::readDriveName(QString &name)
{
    if (!readText(name, IDS_VELMORA_DUMP_WHAT_DRIVE_NAME))
        return false;
    // A name of spaces alone passes the length test in readText and becomes empty only here, where
    // it is refused as blank.
    name = name.trimmed();
    switch (ItemNames::Check(name)) {
    case ItemNames::Fault::None:
        return true;
    case ItemNames::Fault::Empty:
        return fail(text(IDS_VELMORA_DUMP_NAME_BLANK));
    case ItemNames::Fault::TooLong:
        return fail(text(IDS_VELMORA_DUMP_NAME_TOO_LONG).arg(ItemNames::MaxLength));
    case ItemNames::Fault::ControlChar:
        return fail(text(IDS_VELMORA_DUMP_NAME_CONTROL));
    case ItemNames::Fault::InvalidChar:
        break;
    }
    return fail(text(IDS_VELMORA_DUMP_NAME_CHARACTER).arg(name, ItemNames::InvalidChars.toString()));
}

bool CDriveDumpReader::readGroup(DriveDumpContent::Group &group)
{
    quint32 count = 0;
    if (!readText(group.name, IDS_VELMORA_DUMP_WHAT_GROUP_NAME) || !readNumber(count)
        || !checkCount(count, kMinValueBytes, text(IDS_VELMORA_DUMP_WHAT_GROUP_VALUES).arg(group.name)))
        return false;
    // Reserving by a number from the file is bounded by the count check above, so it has to come
    // after it.
    group.values.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        DriveDumpContent::Value value;
        if (!readText(value.code, IDS_VELMORA_DUMP_WHAT_CODE) || !readNumber(value.value))
            return false;
        group.values.append(value);
    }
    return true;
}

bool CDriveDumpReader::checkCount(quint64 count, qsizetype minBytes, const QString &what)
{
    // Dividing avoids an overflow that multiplying the count could cause. With 20 bytes left and 7
    // per value, two values are possible and a count of 3 is refused before any is read.
    if (count > quint64(m_nLeft / minBytes))
        return fail(text(IDS_VELMORA_DUMP_COUNT_TOO_LARGE).arg(count).arg(what).arg(m_nLeft));
    return true;
}

template<typename T> bool CDriveDumpReader::readNumber(T &value)
{
    if (m_nLeft < qsizetype(sizeof(T)))
        return fail(text(IDS_VELMORA_DUMP_NUMBER_CUT));
    // Reads byte by byte order, not by host layout, so the cursor needs no alignment.
    value = qFromLittleEndian<T>(m_pNext);
    m_pNext += sizeof(T);
    m_nLeft -= sizeof(T);
    return true;
}

bool CDriveDumpReader::readText(QString &result, PluginStringId whatId)
{
    const QString what = text(whatId);
    quint16 length = 0;
    if (!readNumber(length))
        return false;
    // The length counts bytes, not characters, and zero is refused, which is why the minimum sizes
    // above allow for one byte of text.
    if (length == 0 || length > m_nLeft)
        return fail(length == 0 ? text(IDS_VELMORA_DUMP_TEXT_EMPTY).arg(what)
                                : text(IDS_VELMORA_DUMP_TEXT_CUT).arg(what).arg(length));
    // Stateless decoding makes a character cut off at the end an error instead of waiting for more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoding takes place on this assignment, so hasError means something only after it.
    result = decoder.decode(QByteArrayView(m_pNext, length));
    if (decoder.hasError())
        return fail(text(IDS_VELMORA_DUMP_TEXT_NOT_UTF8).arg(what));
    m_pNext += length;
    m_nLeft -= length;
    return true;
}
