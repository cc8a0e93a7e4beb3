/*
 * Writes values and length-prefixed texts to a growing byte buffer, or reads them back from a
 * view. The mode is fixed at construction. Writes test it before appending; reads go through
 * ReadBytes, which tests the mode and the remaining size and then moves the position. Numbers
 * carry no type tags, so reads must follow the order and widths of the writes. Prefix bytes
 * consumed before a failure stay consumed.
 */
#include "framework/Archive.h"

#include <QtEndian>

namespace {
constexpr std::uint8_t kLongLength = 0xFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kWordEscape = 0xFFFF;
constexpr std::uint32_t kDWordEscape = 0xFFFFFFFF;
// The framework's strings hold at most INT_MAX characters.
constexpr std::uint64_t kMaxWideLength = 0x80000000u;
} // namespace

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(QByteArrayView data, const QString &fileName) : m_mode(load), m_strFileName(fileName), m_data(data)
{
}

void CArchive::throwError(CArchiveException::Cause cause) const
{
    throw CArchiveException(cause, m_strFileName);
}

void CArchive::requireMode(Mode mode) const
{
    // The cause names what the archive is, not what was asked: writing to a loading one gives
    // readOnly, reading from a storing one writeOnly.
    if (m_mode != mode)
        throwError(mode == store ? CArchiveException::readOnly : CArchiveException::writeOnly);
}

template<typename T> void CArchive::writeLittleEndian(T value)
{
    requireMode(store);
    const T le = qToLittleEndian(value);
    m_buffer.append(reinterpret_cast<const char *>(&le), sizeof le);
}

template<typename T> T CArchive::readLittleEndian()
{
    // The view may start at any offset, so the value is decoded from raw bytes instead of through
    // a cast pointer.
    return qFromLittleEndian<T>(ReadBytes(sizeof(T)).data());
}

void CArchive::WriteByte(std::uint8_t value)
{
    writeLittleEndian(value);
}

void CArchive::WriteWord(std::uint16_t value)
{
    writeLittleEndian(value);
}

void CArchive::WriteDWord(std::uint32_t value)
{
    writeLittleEndian(value);
}

void CArchive::WriteQWord(std::uint64_t value)
{
    writeLittleEndian(value);
}

void CArchive::WriteBytes(QByteArrayView bytes)
{
    requireMode(store);
    m_buffer.append(bytes);
}

void CArchive::writeLength(std::uint64_t length)
{
    if (length < kLongLength) {
        WriteByte(static_cast<std::uint8_t>(length));
        return;
    }
    WriteByte(kLongLength);
    // The bound is 0xFFFE, not 0xFFFF, since a WORD of 0xFFFE would be read back as the UTF-16
    // marker. Length 254 gives FE, 255 gives FF FF 00, and 65534 gives FF FF FF FE FF 00 00.
    if (length < kUnicodeMarker) {
        WriteWord(static_cast<std::uint16_t>(length));
        return;
    }
    WriteWord(kWordEscape);
    if (length < kDWordEscape) {
        WriteDWord(static_cast<std::uint32_t>(length));
        return;
    }
    WriteDWord(kDWordEscape);
    WriteQWord(length);
}

void CArchive::WriteString(const QString &text)
{
    // "A" becomes FF FE FF 01 41 00. The length counts UTF-16 units, not bytes; this first write
    // also rejects a loading archive before the direct buffer access below.
    WriteByte(kLongLength);
    WriteWord(kUnicodeMarker);
    writeLength(static_cast<std::uint64_t>(text.size()));
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + text.size() * 2);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), m_buffer.data() + start);
}

void CArchive::WriteString8(QByteArrayView text)
{
    writeLength(static_cast<std::uint64_t>(text.size()));
    WriteBytes(text);
}

std::uint8_t CArchive::ReadByte()
{
    return readLittleEndian<std::uint8_t>();
}

std::uint16_t CArchive::ReadWord()
{
    return readLittleEndian<std::uint16_t>();
}

std::uint32_t CArchive::ReadDWord()
{
    return readLittleEndian<std::uint32_t>();
}

std::uint64_t CArchive::ReadQWord()
{
    return readLittleEndian<std::uint64_t>();
}

QByteArrayView CArchive::ReadBytes(std::uint64_t count)
{
    requireMode(load);
    // Compared unsigned in 64 bits before the cast, so a huge count cannot turn negative; on
    // failure the position stays.
    if (count > static_cast<std::uint64_t>(remaining()))
        throwError(CArchiveException::endOfFile);
    const QByteArrayView bytes = m_data.sliced(m_position, static_cast<qsizetype>(count));
    m_position += bytes.size();
    return bytes;
}

std::uint64_t CArchive::readLength(bool &wide)
{
    wide = false;
    std::uint8_t byteLength = ReadByte();
    if (byteLength < kLongLength)
        return byteLength;
    std::uint16_t wordLength = ReadWord();
    if (wordLength == kUnicodeMarker) {
        // UTF-16 follows; its length starts over, without a second marker.
        wide = true;
        byteLength = ReadByte();
        if (byteLength < kLongLength)
            return byteLength;
        wordLength = ReadWord();
    }
    if (wordLength < kWordEscape)
        return wordLength;
    const std::uint32_t dwordLength = ReadDWord();
    if (dwordLength < kDWordEscape)
        return dwordLength;
    return ReadQWord();
}

QString CArchive::ReadString()
{
    bool wide = false;
    const std::uint64_t length = readLength(wide);
    if (!wide)
        return QString::fromLocal8Bit(ReadBytes(length));
    // Checked before the doubling, which would wrap for a length of 2^63 and ask for 0 bytes.
    if (length >= kMaxWideLength)
        throwError(CArchiveException::badIndex);
    const QByteArrayView bytes = ReadBytes(length * 2);
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.data(), text.size(), text.data());
    return text;
}
