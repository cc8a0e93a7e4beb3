#pragma once

#include "framework/Exceptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The framework's archive encodings over a byte buffer: little-endian WORD,
// DWORD and QWORD, and texts with the framework's length prefix (a byte, else
// 0xFF and a WORD, else 0xFFFF and a DWORD, else 0xFFFFFFFF and a QWORD; a
// 0xFF byte followed by the WORD 0xFFFE marks UTF-16).
//
// A storing archive appends to its own buffer; a loading archive reads a
// buffer that the caller keeps alive. Reading past the end raises
// CArchiveException endOfFile; every announced length is checked against the
// bytes that remain before anything is allocated.
class CArchive
{
public:
    enum Mode { store, load };

    // A storing archive with an empty buffer.
    CArchive();
    // A loading archive over data; fileName only names the source in errors.
    explicit CArchive(QByteArrayView data, const QString &fileName = {});

    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDWord(std::uint32_t value);
    void WriteQWord(std::uint64_t value);
    void WriteBytes(QByteArrayView bytes);
    // The wide form that the framework writes: FF FE FF, the length, UTF-16LE.
    void WriteString(const QString &text);
    // The 8-bit form: the length, then the bytes as they are.
    void WriteString8(QByteArrayView text);
    // What a storing archive has written so far.
    const QByteArray &buffer() const { return m_buffer; }

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDWord();
    std::uint64_t ReadQWord();
    // The next count bytes, pointing into the loaded data.
    QByteArrayView ReadBytes(std::uint64_t count);
    // A text in either form; 8-bit texts are converted from the locale's
    // encoding. A UTF-16 length of 2^31 characters or more is an overflow
    // (CArchiveException badIndex).
    QString ReadString();

    // Bytes not yet read of a loading archive.
    qsizetype remaining() const { return m_data.size() - m_position; }

private:
    [[noreturn]] void throwError(CArchiveException::Cause cause) const;
    void requireMode(Mode mode) const;
    void writeLength(std::uint64_t length);
    // A length prefix; wide tells whether the UTF-16 marker came first.
    std::uint64_t readLength(bool &wide);
    template<typename T> T readLittleEndian();
    template<typename T> void writeLittleEndian(T value);

    Mode m_mode;
    QString m_strFileName;
    QByteArray m_buffer;   // storing
    QByteArrayView m_data; // loading, not owned
    qsizetype m_position = 0;
};
