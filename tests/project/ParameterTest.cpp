/*
 * Checks the block format that CParameter builds and verifies, with both the additive checksum and
 * the Crc32 one. A block is the word "HEAD", the padded payload length, the payload filled with
 * zeros to a multiple of four, the checksum and the word "FOOT", which makes 16 bytes around the
 * payload. The parameterized tests run for each entry of kKinds: they build a block, copy or
 * damage its bytes, load them into a fresh object with SetBlock, and look at IsValid and the debug
 * lines.
 */
#include "project/AdditiveChecksum.h"
#include "project/Crc32.h"
#include "project/Parameter.h"
#include "project/ParameterCRC32.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {
// Plain function pointers keep this struct copyable, and lambdas without captures convert to them.
// The checksum entry calls the algorithm directly, so the block's own result is compared with a
// second route.
struct BlockKind
{
    const char *name;
    std::unique_ptr<CParameter> (*make)();
    quint32 (*checksum)(const QByteArray &);
};

void PrintTo(const BlockKind &kind, std::ostream *os)
{
    *os << kind.name;
}

// The CRC32 factory has to spell out its return type: otherwise the lambda would return a pointer
// to the derived class and not convert to the type of make.
const BlockKind kKinds[] = {
    {"BCC", [] { return std::make_unique<CParameter>(); },
     [](const QByteArray &b) { return AdditiveChecksum::compute(b.constData(), size_t(b.size())); }},
    {"CRC32", []() -> std::unique_ptr<CParameter> { return std::make_unique<CParameterCRC32>(); },
     [](const QByteArray &b) { return Crc32::compute(b.constData(), size_t(b.size())); }},
};

quint32 wordAt(const QByteArray &bytes, qsizetype offset)
{
    // Reads little-endian on any host. There is no bounds check, so four bytes must exist from the
    // offset on.
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QByteArray payloadOf(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    // Neighbouring bytes differ, so a shifted or lost byte shows up: the sequence starts 0xA5,
    // 0x80, 0xEF.
    for (int i = 0; i < n; ++i)
        bytes[i] = char(0xA5 ^ (i * 37));
    return bytes;
}

// Collects the block's debug lines, which never reach the user.
class DebugLines
{
public:
    DebugLines()
    {
        // The list is static because a Qt message handler is a plain function without an object.
        // Two collectors alive at once would share it, and the second would wipe the lines of the
        // first.
        s_lines.clear();
        // Debug output of this category has to be enabled, or the messages would never reach the
        // handler. The rule stays in force after the object is gone; only the handler is restored.
        QLoggingCategory::setFilterRules(QStringLiteral("torvane.parameter.debug=true"));
        m_previous = qInstallMessageHandler(&DebugLines::collect);
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }
    static const QStringList &lines() { return s_lines; }

private:
    static void collect(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Messages of other categories are dropped while a collector is alive, not passed to the
        // previous handler.
        if (qstrcmp(context.category, "torvane.parameter") == 0)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

class ParameterTest : public ::testing::TestWithParam<BlockKind>
{
protected:
    std::unique_ptr<CParameter> make() const { return GetParam().make(); }

    // A fresh object holding the given bytes, as a reader fills it.
    std::unique_ptr<CParameter> received(const QByteArray &bytes) const
    {
        // NewInstance keeps the kind under test, so the bytes are verified with the same checksum
        // that built them.
        std::unique_ptr<CParameter> block = make()->NewInstance();
        block->SetBlock(bytes);
        return block;
    }
};

TEST_P(ParameterTest, NewInstanceIsEmptyAndOfTheSameKind)
{
    std::unique_ptr<CParameter> original = make();
    original->Build(payloadOf(9));
    // Moves the source away from the default, to show that the new object starts with 1 and does
    // not inherit the setting.
    original->m_bAcceptZero = 0;
    std::unique_ptr<CParameter> copy = original->NewInstance();
    // typeid needs the objects themselves to report their dynamic type; applied to the smart
    // pointers it would only name the pointer type.
    const CParameter &copied = *copy;
    const CParameter &source = *original;
    EXPECT_EQ(typeid(copied), typeid(source));
    EXPECT_EQ(copy->m_nLength, 0);
    EXPECT_EQ(copy->m_pData, nullptr);
    EXPECT_EQ(copy->m_bAcceptZero, 1);
    // In little-endian order these numbers are the bytes "HEAD" and "FOOT".
    EXPECT_EQ(copy->GetHeadCode(), 0x44414548u);
    EXPECT_EQ(copy->GetFootCode(), 0x544F4F46u);
    EXPECT_EQ(copy->GetHeaderSize(), 8);
    EXPECT_EQ(copy->GetTrailerSize(), 8);
    EXPECT_EQ(copy->GetOverhead(), 16);
}

// Sizes, padding, the four words and the checksum over the padded payload.
TEST_P(ParameterTest, BuildLaysOutTheBlock)
{
    const struct
    {
        int payload;
        int padded;
    } cases[] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {13, 16}, {1000, 1000}, {1001, 1004}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload);
        std::unique_ptr<CParameter> block = make();
        const QByteArray payload = payloadOf(c.payload);
        block->Build(payload);
        const QByteArray bytes = block->Block();
        ASSERT_EQ(block->m_nLength, c.padded + 16);
        ASSERT_EQ(bytes.size(), c.padded + 16);
        EXPECT_EQ(bytes.left(4), QByteArray("HEAD"));
        // The length word holds the padded size: 5 bytes are stored as 8 in a block of 24. The
        // original length is not kept, so Payload returns the zeros too.
        EXPECT_EQ(wordAt(bytes, 4), quint32(c.padded));
        EXPECT_EQ(bytes.mid(8, c.payload), payload);
        EXPECT_EQ(bytes.mid(8 + c.payload, c.padded - c.payload), QByteArray(c.padded - c.payload, '\0'));
        const QByteArray padded = bytes.mid(8, c.padded);
        // The checksum follows the padding and covers it, so a changed padding byte is noticed as
        // well.
        EXPECT_EQ(wordAt(bytes, 8 + c.padded), GetParam().checksum(padded));
        EXPECT_EQ(bytes.right(4), QByteArray("FOOT"));
        EXPECT_EQ(block->Payload(), padded);
        EXPECT_EQ(block->IsValid(), 1);
        EXPECT_EQ(received(bytes)->IsValid(), 1);
    }
}

TEST_P(ParameterTest, EmptyPayloadHasAZeroChecksum)
{
    std::unique_ptr<CParameter> block = make();
    block->Build(QByteArray());
    const QByteArray bytes = block->Block();
    // The explicit size is needed because the literal contains zero bytes, at which a plain
    // constructor would stop.
    EXPECT_EQ(bytes, QByteArray("HEAD\0\0\0\0\0\0\0\0FOOT", 16));
}

TEST_P(ParameterTest, BuildReplacesTheBlock)
{
    std::unique_ptr<CParameter> block = make();
    block->Build(payloadOf(100));
    block->Build(payloadOf(2));
    // Two bytes are padded to 4 and 16 are added, giving 20; nothing of the longer first block may
    // remain.
    EXPECT_EQ(block->m_nLength, 20);
    EXPECT_EQ(block->Payload(), payloadOf(2) + QByteArray(2, '\0'));
}

// Every single flipped bit is caught, and the debug line names the part that broke.
TEST_P(ParameterTest, FlippedBitIsCaughtByTheRightCheck)
{
    std::unique_ptr<CParameter> built = make();
    built->Build(payloadOf(5));
    const QByteArray good = built->Block();
    for (int bit = 0; bit < good.size() * 8; ++bit) {
        SCOPED_TRACE(bit);
        QByteArray bad = good;
        bad[bit / 8] = char(bad[bit / 8] ^ (1 << (bit % 8)));
        const int offset = bit / 8;
        // The order mirrors the checks for this 24-byte block: bytes 0 to 3 are the head, 4 to 7
        // the size, 20 to 23 the foot, and 8 to 19 payload, padding or checksum. Exactly one line
        // is expected, so verification has to stop at the first failure. The checksum message says
        // BCC for both kinds.
        const QString expected = offset < 4                  ? QStringLiteral("Missing HEAD CODE!!")
                                 : offset < 8                ? QStringLiteral("Parameter size mismatch!!")
                                 : offset >= good.size() - 4 ? QStringLiteral("Missing FOOT CODE!!")
                                                             : QStringLiteral("Parameter corrupted! BCC mismatch!!");
        // Created anew for each bit, which empties the list.
        DebugLines log;
        EXPECT_EQ(received(bad)->IsValid(), 0);
        EXPECT_EQ(log.lines(), QStringList{expected});
    }
}

TEST_P(ParameterTest, ValidBlockLogsNothing)
{
    std::unique_ptr<CParameter> block = make();
    block->Build(payloadOf(33));
    DebugLines log;
    EXPECT_EQ(block->IsValid(), 1);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_P(ParameterTest, ZeroBlockCountsOnlyWhenAccepted)
{
    for (const int length : {0, 3, 16, 64}) {
        SCOPED_TRACE(length);
        std::unique_ptr<CParameter> block = received(QByteArray(length, '\0'));
        EXPECT_EQ(block->IsValid(), 1);
        block->m_bAcceptZero = 0;
        DebugLines log;
        EXPECT_EQ(block->IsValid(), 0);
        // Lengths 0 and 3 are below the 16 bytes of overhead and fail without a message; 16 and 64
        // get as far as the head check.
        EXPECT_EQ(log.lines(), length >= 16 ? QStringList{QStringLiteral("Missing HEAD CODE!!")} : QStringList{});
    }
}

TEST_P(ParameterTest, LengthNotAWholeNumberOfWordsFailsTheSizeCheck)
{
    std::unique_ptr<CParameter> built = make();
    built->Build(payloadOf(8));
    DebugLines log;
    // One extra byte turns the valid 24 into 25. The head is intact, so the size check is the
    // first to object.
    EXPECT_EQ(received(built->Block() + QByteArray(1, '\0'))->IsValid(), 0);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Parameter size mismatch!!")});
}

// A cut-off block of any length fails cleanly; only the empty one counts as "all zero".
TEST_P(ParameterTest, TruncatedBlockFailsAtEveryLength)
{
    std::unique_ptr<CParameter> built = make();
    built->Build(payloadOf(21));
    const QByteArray good = built->Block();
    for (qsizetype length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        std::unique_ptr<CParameter> block = received(good.left(length));
        EXPECT_EQ(block->IsValid(), length == 0 ? 1 : 0);
        // The payload size follows from the bytes present, not from the stored length word: a
        // 40-byte block cut to 30 gives 14. Below 16 it has to be empty, never negative.
        EXPECT_TRUE(length < 16 ? block->Payload().isEmpty() : block->Payload().size() == length - 16);
        block->m_bAcceptZero = 0;
        EXPECT_EQ(block->IsValid(), 0);
    }
}

TEST_P(ParameterTest, VerifyRefusesBlocksShorterThanTheOverhead)
{
    std::unique_ptr<CParameter> built = make();
    built->Build(payloadOf(4));
    // Points into the buffer of built, so built must not be rebuilt while the pointer is in use.
    const auto *data = built->m_pData.get();
    for (int length = 0; length < 16; ++length)
        EXPECT_EQ(built->Verify(data, length), 0) << length;
    // 20 would be a valid length, so only the null pointer can cause this refusal.
    EXPECT_EQ(built->Verify(nullptr, 20), 0);
    EXPECT_EQ(built->Verify(data, built->m_nLength), 1);
}

TEST_P(ParameterTest, ChecksumGoesToTheOutputAndBack)
{
    std::unique_ptr<CParameter> block = make();
    const QByteArray data = payloadOf(12);
    const auto *bytes = reinterpret_cast<const quint8 *>(data.constData());
    const quint32 expected = GetParam().checksum(data);
    quint8 out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // With room for two bytes the full checksum is still returned, but only its two low bytes are
    // stored.
    EXPECT_EQ(block->ComputeChecksum(bytes, 12, out, 2), expected);
    EXPECT_EQ(out[0], quint8(expected));
    EXPECT_EQ(out[1], quint8(expected >> 8));
    EXPECT_EQ(out[2], 0xEE); // only the room that was given is written
    block->WriteChecksum(bytes, 12, out);
    EXPECT_EQ(qFromLittleEndian<quint32>(out), expected);
    EXPECT_EQ(block->CheckChecksum(bytes, 12, out), 1);
    // Changes only the top bit of the last byte, which shows that all four bytes are compared.
    out[3] ^= 0x80;
    EXPECT_EQ(block->CheckChecksum(bytes, 12, out), 0);
    EXPECT_EQ(block->ComputeChecksum(nullptr, 0, out, 4), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParameterTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<BlockKind> &info) { return std::string(info.param.name); });

TEST(ParameterChecksumTest, AdditiveSumWraps)
{
    CParameter block;
    // Two little-endian words, 0xFFFFFFFF and 2. Their sum is 0x100000001, and dropping the carry
    // leaves 1.
    const quint8 words[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00};
    quint8 out[4];
    block.WriteChecksum(words, 8, out);
    EXPECT_EQ(qFromLittleEndian<quint32>(out), 0x00000001u);
}

TEST(ParameterChecksumTest, CrcIsTheBlockChecksum)
{
    CParameterCRC32 block;
    quint8 out[4];
    // Three bytes, so the length need not be a multiple of four here. The value differs from the
    // common CRC-32 of "abc", 0x352441C2, so a stock library routine cannot simply take the place
    // of this one.
    EXPECT_EQ(block.ComputeChecksum(reinterpret_cast<const quint8 *>("abc"), 3, out, 4), 0x5D8F8B4Du);
    EXPECT_EQ(qFromLittleEndian<quint32>(out), 0x5D8F8B4Du);
}
} // namespace
