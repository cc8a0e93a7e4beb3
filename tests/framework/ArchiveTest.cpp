/*
 * Pins down the archive's byte format by comparing written buffers with literal bytes and then
 * reading them back. An archive built without data writes into a buffer, and one built over a byte
 * array reads from it. Text comes in two forms, 8-bit and UTF-16 behind a three-byte marker; both
 * start with a length that grows from a byte to wider fields, and ReadString() takes either. The
 * remaining tests feed damaged or short data and check the cause carried by the exception.
 */
#include "framework/Archive.h"
#include "framework/Exceptions.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Takes ints so that values above 0x7F can be listed without a narrowing error; the cast keeps the
// low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QString text(qsizetype length)
{
    // The string starts uninitialized and the loop fills each position. The pattern runs from a to
    // z and repeats, so lost or shifted characters show up in a comparison, and a text that isn't
    // empty begins with 'a'.
    QString s(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        s[i] = QChar(u'a' + static_cast<char16_t>(i % 26));
    return s;
}

// The cause of the archive exception that reading raises, or none.
CArchiveException::Cause readFailure(const QByteArray &data, const std::function<void(CArchive &)> &read)
{
    // The file name is given so that the handler can check that the exception carries it.
    // Exceptions of other types are not caught here.
    CArchive archive(data, QStringLiteral("in.bin"));
    try {
        read(archive);
    } catch (const CArchiveException &e) {
        EXPECT_EQ(e.m_strFileName, QStringLiteral("in.bin"));
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(ArchiveTest, IntegersAreLittleEndian)
{
    CArchive out;
    out.WriteByte(0x12);
    out.WriteWord(0x564D);
    out.WriteDWord(0x00010000);
    out.WriteQWord(0x0102030405060708ull);
    // The low byte comes first: 0x564D is stored as 4D 56.
    EXPECT_EQ(out.buffer(), bytes({0x12, 0x4D, 0x56, 0x00, 0x00, 0x01, 0x00, 8, 7, 6, 5, 4, 3, 2, 1}));

    CArchive in(out.buffer());
    EXPECT_EQ(in.ReadByte(), 0x12);
    EXPECT_EQ(in.ReadWord(), 0x564D);
    EXPECT_EQ(in.ReadDWord(), 0x00010000u);
    EXPECT_EQ(in.ReadQWord(), 0x0102030405060708ull);
    EXPECT_EQ(in.remaining(), 0);
}

// An all-ones field means that a wider one follows: 254 is the single byte FE, while 255 becomes
// FF and then the WORD FF 00. 0xFFFE can't use the WORD form, because FF followed by FE FF is the
// marker for wide text, so it moves on to the DWORD.
struct LengthCase
{
    qsizetype length;
    QByteArray prefix; // the length prefix alone, without the UTF-16 marker
};

// Each boundary of the prefix: byte below 0xFF, WORD below 0xFFFE, then DWORD.
const LengthCase kLengthCases[] = {
    {0, bytes({0x00})},
    {20, bytes({0x14})},
    {254, bytes({0xFE})},
    {255, bytes({0xFF, 0xFF, 0x00})},
    {0xFFFD, bytes({0xFF, 0xFD, 0xFF})},
    {0xFFFE, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
    {0x12345, bytes({0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
};

TEST(ArchiveTest, WideTextHasMarkerPrefixAndUtf16AndReadsBack)
{
    for (const LengthCase &c : kLengthCases) {
        const QString original = text(c.length);
        CArchive out;
        out.WriteString(original);
        const QByteArray &written = out.buffer();
        // Fatal, because the checks below count their offsets from the end of the marker.
        ASSERT_EQ(written.left(3), bytes({0xFF, 0xFE, 0xFF})) << c.length;
        EXPECT_EQ(written.mid(3, c.prefix.size()), c.prefix) << c.length;
        // Two bytes per UTF-16 unit: 255 characters take 3 + 3 + 510 = 516 bytes.
        EXPECT_EQ(written.size(), 3 + c.prefix.size() + 2 * c.length) << c.length;
        if (c.length > 0) {
            // The first character, 'a' with its low byte first, must follow the prefix directly.
            // An empty text has none to check.
            EXPECT_EQ(written.mid(3 + c.prefix.size(), 2), bytes({'a', 0})) << c.length;
        }

        CArchive in(written);
        EXPECT_EQ(in.ReadString(), original) << c.length;
        EXPECT_EQ(in.remaining(), 0) << c.length;
    }
}

TEST(ArchiveTest, EightBitTextHasPrefixAndBytesAndReadsBack)
{
    for (const LengthCase &c : kLengthCases) {
        const QByteArray original = text(c.length).toLatin1();
        CArchive out;
        out.WriteString8(original);
        // No marker here; its absence is how ReadString() knows that the bytes are 8-bit text.
        EXPECT_EQ(out.buffer(), c.prefix + original) << c.length;

        CArchive in(out.buffer());
        EXPECT_EQ(in.ReadString(), QString::fromLatin1(original)) << c.length;
        EXPECT_EQ(in.remaining(), 0) << c.length;
    }
}

TEST(ArchiveTest, EmptyWideTextIsFourBytes)
{
    CArchive out;
    out.WriteString(QString());
    EXPECT_EQ(out.buffer(), bytes({0xFF, 0xFE, 0xFF, 0x00}));
}

TEST(ArchiveTest, WideTextKeepsCodeUnitsAsTheyAre)
{
    // A lone surrogate, a byte-order mark and a NUL survive unchanged.
    const QString original = QString(QChar(0xD800)) + QChar(0xFEFF) + QChar(0) + QStringLiteral("한글");
    CArchive out;
    out.WriteString(original);
    CArchive in(out.buffer());
    EXPECT_EQ(in.ReadString(), original);
}

TEST(ArchiveTest, EightBitTextIsConvertedFromTheLocaleEncoding)
{
    // The bytes are in the locale's encoding, whatever the variable's name says, so the test does
    // not depend on one locale.
    const QByteArray utf8 = QStringLiteral("Größe").toLocal8Bit();
    CArchive out;
    out.WriteString8(utf8);
    CArchive in(out.buffer());
    EXPECT_EQ(in.ReadString(), QStringLiteral("Größe"));
}

struct ReadCase
{
    const char *what;
    QByteArray data;
    QString expected;
};

TEST(ArchiveTest, ReaderAcceptsEveryLengthForm)
{
    // The writer uses a wide field only when the length needs it, but the reader must also take a
    // small length in a wide one. A length of 2 may come as FF 02 00, or after the all-ones byte,
    // WORD and DWORD as an eight-byte number.
    const ReadCase cases[] = {
        {"WORD length of 8-bit text", bytes({0xFF, 0x02, 0x00, 'h', 'i'}), QStringLiteral("hi")},
        {"DWORD length of 8-bit text", bytes({0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 'h', 'i'}), QStringLiteral("hi")},
        {"QWORD length of 8-bit text",
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 'h', 'i'}), QStringLiteral("hi")},
        {"WORD length after the marker", bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 'h', 0}), QStringLiteral("h")},
        {"QWORD length after the marker",
         bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 'h', 0}),
         QStringLiteral("h")},
    };
    for (const ReadCase &c : cases) {
        CArchive in(c.data);
        EXPECT_EQ(in.ReadString(), c.expected) << c.what;
        EXPECT_EQ(in.remaining(), 0) << c.what;
    }
}

TEST(ArchiveTest, MarkerWordAfterTheMarkerIsALengthNotASecondMarker)
{
    // After the marker, FF announces a WORD, and FE FF is then the length 0xFFFE, or 65534
    // characters. Taking it for another marker would misread the text.
    QByteArray data = bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF});
    data.append(QByteArray(2 * 0xFFFE, 'x'));
    CArchive in(data);
    EXPECT_EQ(in.ReadString().size(), 0xFFFE);
}

struct FailureCase
{
    const char *what;
    QByteArray data;
    CArchiveException::Cause cause;
};

TEST(ArchiveTest, OversizedAndShortTextsFailBeforeAnyAllocation)
{
    // The cause depends on which check fails first. A wide length of 2^31 is over the limit and
    // gives badIndex, while 2^31-1 is allowed and fails only because the characters are absent. An
    // 8-bit length of 2^64-1 counts as endOfFile.
    const FailureCase cases[] = {
        {"wide length 2^31 in a DWORD", bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}),
         CArchiveException::badIndex},
        {"wide length 2^64-1 in a QWORD",
         bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                0xFF}),
         CArchiveException::badIndex},
        {"wide length 2^31-1 with no characters", bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         CArchiveException::endOfFile},
        {"8-bit length 2^64-1 with no characters",
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         CArchiveException::endOfFile},
        {"one character missing", bytes({0x03, 'a', 'b'}), CArchiveException::endOfFile},
        {"half a UTF-16 character missing", bytes({0xFF, 0xFE, 0xFF, 0x01, 'a'}), CArchiveException::endOfFile},
    };
    for (const FailureCase &c : cases)
        EXPECT_EQ(readFailure(c.data, [](CArchive &a) { a.ReadString(); }), c.cause) << c.what;
}

TEST(ArchiveTest, EveryTruncationOfATextIsEndOfFile)
{
    CArchive out;
    out.WriteString(text(300));
    const QByteArray full = out.buffer();
    // 300 characters make 3 + 3 + 600 = 606 bytes, so the cuts fall inside the marker, the length
    // and the characters. The full size is left out, since that read succeeds.
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_EQ(readFailure(full.left(n), [](CArchive &a) { a.ReadString(); }), CArchiveException::endOfFile) << n;
}

TEST(ArchiveTest, ShortIntegersAndBytesAreEndOfFile)
{
    const QByteArray three = bytes({1, 2, 3});
    EXPECT_EQ(readFailure(three, [](CArchive &a) { a.ReadDWord(); }), CArchiveException::endOfFile);
    EXPECT_EQ(readFailure(three, [](CArchive &a) { a.ReadQWord(); }), CArchiveException::endOfFile);
    EXPECT_EQ(readFailure(three, [](CArchive &a) { a.ReadBytes(4); }), CArchiveException::endOfFile);
    // The largest 64-bit count: added to a read position it would wrap round to a small number, so
    // it has to fail as a request for too much data.
    EXPECT_EQ(readFailure(three, [](CArchive &a) { a.ReadBytes(~0ull); }), CArchiveException::endOfFile);
    EXPECT_EQ(readFailure({}, [](CArchive &a) { a.ReadByte(); }), CArchiveException::endOfFile);
    // The counterpart to the failures above: asking for exactly what is left succeeds.
    EXPECT_EQ(readFailure(three, [&](CArchive &a) { EXPECT_EQ(a.ReadBytes(3), QByteArrayView(three)); }),
              CArchiveException::none);
}

TEST(ArchiveTest, WrongDirectionIsRefused)
{
    // An archive over data can only be read, even when that data is empty.
    EXPECT_EQ(readFailure({}, [](CArchive &a) { a.WriteDWord(1); }), CArchiveException::readOnly);
    CArchive out;
    EXPECT_THROW(out.ReadByte(), CArchiveException);
    try {
        out.ReadWord();
    } catch (const CArchiveException &e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
}
} // namespace
