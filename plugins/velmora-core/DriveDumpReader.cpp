/*
 * Decodes a drive dump from a file or a byte array into a DriveDumpContent, or returns nothing and
 * keeps the reason in m_strError. Parse() first lets checkFrame() verify the envelope, then sets a
 * cursor, m_pNext with m_nLeft, on the body between header and checksum. The read methods move
 * that cursor forward in file order: model, version, drive name, group count, then each group with
 * its values. Every one of them checks the remaining bytes before it reads and reports failure
 * through fail(), which ends the whole parse.
 */
#include "DriveDumpReader.h"

#include "pellux/NameHelper.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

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

std::optional<DriveDumpContent> CDriveDumpReader::Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(file.errorString());
        return std::nullopt;
    }
    // The size is tested before readAll(), so an oversized file is refused without being loaded
    // into memory.
    if (file.size() > DriveDumpFormat::kMaxFileBytes) {
        fail(QStringLiteral("the file is larger than %1 bytes").arg(DriveDumpFormat::kMaxFileBytes));
        return std::nullopt;
    }
    return Parse(file.readAll());
}

std::optional<DriveDumpContent> CDriveDumpReader::Parse(const QByteArray &bytes)
{
    m_strError.clear();
    if (!checkFrame(bytes))
        return std::nullopt;
    // checkFrame() has proved that header and checksum are both present, so m_nLeft cannot become
    // negative. The cursor points into the caller's array, which must stay unchanged until
    // readBody() returns.
    m_pNext = bytes.constData() + DriveDumpFormat::kHeaderBytes;
    m_nLeft = bytes.size() - DriveDumpFormat::kHeaderBytes - DriveDumpFormat::kChecksumBytes;
    DriveDumpContent content;
    if (!readBody(content))
        return std::nullopt;
    return content;
}

// Returns false so that callers can record the reason and leave in one statement.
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
    if (bytes.isEmpty())
        return fail(QStringLiteral("the file is empty"));
    const QByteArrayView magic(kMagic, kMagicBytes);
    // A file shorter than the magic whose bytes match its beginning passes this test, so that the
    // size test below calls it truncated rather than foreign.
    const bool cutShort = bytes.size() < kMagicBytes && magic.startsWith(bytes);
    if (!bytes.startsWith(magic) && !cutShort)
        return fail(QStringLiteral("the file is not a drive dump file"));
    if (bytes.size() < kHeaderBytes + kChecksumBytes)
        return fail(QStringLiteral("the file is truncated: it ends inside its header"));
    const quint16 version = qFromLittleEndian<quint16>(bytes.constData() + kMagicBytes);
    if (version > kVersion)
        return fail(QStringLiteral("the file has format version %1, made by a newer version of the plug-in "
                                   "(this one reads version %2)")
                        .arg(version)
                        .arg(kVersion));
    if (version < 1)
        return fail(QStringLiteral("format version %1 does not exist").arg(version));
    // The length follows the two-byte version, hence the offset of 2 after the magic.
    const quint32 bodyBytes = qFromLittleEndian<quint32>(bytes.constData() + kMagicBytes + 2);
    const qsizetype actual = bytes.size() - kHeaderBytes - kChecksumBytes;
    // The announced length must match exactly. With 100 announced and 80 present the file is
    // truncated; with 100 announced and 103 present, 3 bytes follow its end.
    if (bodyBytes != quint64(actual))
        return fail(bodyBytes > quint64(actual)
                        ? QStringLiteral("the file is truncated: its header announces %1 bytes of data, %2 are there")
                              .arg(bodyBytes)
                              .arg(actual)
                        : QStringLiteral("the file has %1 bytes after its end").arg(quint64(actual) - bodyBytes));
    // The checksum covers the header as well as the body, that is, everything except its own bytes
    // at the end.
    const qsizetype checked = bytes.size() - kChecksumBytes;
    if (checksumOf(bytes.constData(), checked) != qFromLittleEndian<quint32>(bytes.constData() + checked))
        return fail(QStringLiteral("the checksum does not match: the file is damaged"));
    return true;
}

bool CDriveDumpReader::readBody(DriveDumpContent &content)
{
    quint16 groups = 0;
    // The order of these calls is the order of the fields in the file, and || stops at the first
    // failure, so no field is read from a wrong position.
    if (!readText(content.model, QStringLiteral("model")) || !readText(content.version, QStringLiteral("version"))
        || !readDriveName(content.name) || !readNumber(groups)
        || !checkCount(groups, kMinGroupBytes, QStringLiteral("groups")))
        return false;
    for (quint16 i = 0; i < groups; ++i) {
        DriveDumpContent::Group group;
        if (!readGroup(group))
            return false;
        content.groups.append(group);
    }
    // The frame can be intact while the counts inside describe less data than the body holds; such
    // leftover bytes are an error.
    if (m_nLeft != 0)
        return fail(QStringLiteral("%1 bytes follow the last group").arg(m_nLeft));
    return true;
}

// Trimmed, and held to the rule for every name brought in.
bool CDriveDumpReader::readDriveName(QString &name)
{
    if (!readText(name, QStringLiteral("drive name")))
        return false;
    // readText() has already refused a text of zero bytes, so the Empty fault below means a name
    // made only of white space.
    name = name.trimmed();
    switch (ItemNames::Check(name)) {
    case ItemNames::Fault::None:
        return true;
    case ItemNames::Fault::Empty:
        return fail(QStringLiteral("the drive name is blank"));
    case ItemNames::Fault::TooLong:
        return fail(QStringLiteral("the drive name is longer than %1 characters").arg(ItemNames::MaxLength));
    case ItemNames::Fault::InvalidChar:
        break;
    }
    return fail(QStringLiteral("the drive name \"%1\" holds one of the characters %2")
                    .arg(name, ItemNames::InvalidChars.toString()));
}

bool CDriveDumpReader::readGroup(DriveDumpContent::Group &group)
{
    quint32 count = 0;
    if (!readText(group.name, QStringLiteral("group name")) || !readNumber(count)
        || !checkCount(count, kMinValueBytes, QStringLiteral("values in group \"%1\"").arg(group.name)))
        return false;
    // Reserving is bounded because checkCount() came first: a damaged count cannot ask for more
    // entries than the remaining bytes could hold.
    group.values.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        DriveDumpContent::Value value;
        if (!readText(value.code, QStringLiteral("parameter code")) || !readNumber(value.value))
            return false;
        group.values.append(value);
    }
    return true;
}

bool CDriveDumpReader::checkCount(quint64 count, qsizetype minBytes, const QString &what)
{
    // An early plausibility test with the smallest possible entry. With 20 bytes left and 7 per
    // value, 20 / 7 gives 2, so a count of 3 is refused. Passing does not prove that the entries
    // fit, since codes may be longer; the reads still check for themselves.
    if (count > quint64(m_nLeft / minBytes))
        return fail(QStringLiteral("%1 %2 cannot fit in the %3 bytes that remain").arg(count).arg(what).arg(m_nLeft));
    return true;
}

template<typename T> bool CDriveDumpReader::readNumber(T &value)
{
    if (m_nLeft < qsizetype(sizeof(T)))
        return fail(QStringLiteral("the data ends inside a number"));
    // The type of the target decides how many bytes are taken. Texts of any length precede the
    // numbers, so the position may be unaligned, which qFromLittleEndian() accepts.
    value = qFromLittleEndian<T>(m_pNext);
    m_pNext += sizeof(T);
    m_nLeft -= sizeof(T);
    return true;
}

bool CDriveDumpReader::readText(QString &text, const QString &what)
{
    quint16 length = 0;
    if (!readNumber(length))
        return false;
    // The length counts UTF-8 bytes, not characters, and must lie within the remaining data before
    // the decoder may touch it.
    if (length == 0 || length > m_nLeft)
        return fail(length == 0
                        ? QStringLiteral("the %1 is empty").arg(what)
                        : QStringLiteral("the %1 of %2 bytes runs past the end of the data").arg(what).arg(length));
    // Stateless makes a character cut off at the end of the text an error instead of a remainder
    // kept for a next call. The conversion happens on assignment to the QString, so hasError() has
    // to be asked afterwards.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    text = decoder.decode(QByteArrayView(m_pNext, length));
    if (decoder.hasError())
        return fail(QStringLiteral("the %1 is not valid UTF-8").arg(what));
    m_pNext += length;
    m_nLeft -= length;
    return true;
}
