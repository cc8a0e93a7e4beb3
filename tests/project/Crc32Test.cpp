/*
 * Checks each CRC path and the additive checksum against slow loops written here, which serve as
 * reference. The CRC tests are parameterised over a table of function pointers, so a new path
 * needs one more row to get the same checks. The random bytes come from fixed seeds, so a failure
 * repeats on the next run. The sweeps copy one source to different offsets of a second buffer,
 * which lets one expected value per length serve all alignments.
 */
#include "project/AdditiveChecksum.h"
#include "project/Crc32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {
// The CRC exactly as defined, one table look-up per byte: the oracle for every fast path.
quint32 bytewiseCrc(quint32 crc, const unsigned char *data, std::size_t length)
{
    // Built once, on the first call. Entry i is what remains of i after eight right shifts, with
    // the generator mixed in whenever a set bit falls out. For i = 0x80, seven shifts give 1, and
    // the eighth drops that bit and leaves 0xD5828281.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? (c >> 1) ^ 0xD5828281u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverted here and again on return, so the result of one call can be the start of the next:
    // the two inversions between calls cancel. With length 0 the given crc comes back unchanged.
    quint32 c = ~crc;
    for (std::size_t i = 0; i < length; ++i)
        c = (c >> 8) ^ table[(c ^ data[i]) & 0xFF];
    return ~c;
}

quint32 wordwiseSum(const unsigned char *data, std::size_t length)
{
    quint32 sum = 0;
    // Written as i + 4 <= length because length - 4 would wrap round for an unsigned length below
    // 4. Of 7 bytes only the word at 0 is read.
    for (std::size_t i = 0; i + 4 <= length; i += 4)
        sum += quint32(data[i]) | quint32(data[i + 1]) << 8 | quint32(data[i + 2]) << 16 | quint32(data[i + 3]) << 24;
    return sum;
}

bool always()
{
    return true;
}

struct CrcPath
{
    const char *name;
    quint32 (*update)(quint32, const void *, std::size_t);
    bool (*available)(); // whether this processor can run the path
};

void PrintTo(const CrcPath &path, std::ostream *os)
{
    *os << path.name;
}

const CrcPath kCrcPaths[] = {
    {"dispatch", Crc32::update, always},
    {"slicing16", Crc32::updateSlicing16, always},
    {"folding", Crc32::updateFolding, Crc32::hasFolding},
    {"wideFolding", Crc32::updateWideFolding, Crc32::hasWideFolding},
    {"widestFolding", Crc32::updateWidestFolding, Crc32::hasWidestFolding},
};

std::vector<unsigned char> randomBytes(std::size_t length, unsigned seed)
{
    std::mt19937 engine(seed);
    std::vector<unsigned char> bytes(length);
    for (unsigned char &b : bytes)
        b = static_cast<unsigned char>(engine());
    return bytes;
}

constexpr std::size_t kMaxLength = 3072;
constexpr std::size_t kAlignments = 64; // a cache line covers every vector alignment

class Crc32PathTest : public ::testing::TestWithParam<CrcPath>
{
protected:
    // A skip in SetUp keeps the test body from running, so a path is not called on a processor
    // without its instructions.
    void SetUp() override
    {
        if (!GetParam().available())
            GTEST_SKIP() << "this processor lacks the instructions of the " << GetParam().name << " path";
    }
};

TEST_P(Crc32PathTest, GivesTheCheckValues)
{
    const CrcPath path = GetParam();
    EXPECT_EQ(path.update(0, "abc", 3), 0x5D8F8B4Du);
    EXPECT_EQ(path.update(0, "123456789", 9), 0xA9CC8179u);
    // No bytes means no read through the null pointer and the start value handed back.
    EXPECT_EQ(path.update(0, nullptr, 0), 0u);
}

// Every length and every alignment, continuing from a non-zero CRC, against the oracle.
TEST_P(Crc32PathTest, MatchesBytewiseAtEveryLengthAndAlignment)
{
    const CrcPath path = GetParam();
    const std::vector<unsigned char> source = randomBytes(kMaxLength + kAlignments, 1);
    std::vector<unsigned char> buffer(kMaxLength + kAlignments);
    std::mt19937 engine(2);
    for (std::size_t length = 0; length <= kMaxLength; ++length) {
        // The set low bit rules out 0, so a path that ignores its start value shows up as a
        // mismatch.
        const quint32 start = static_cast<quint32>(engine()) | 1u;
        const quint32 expected = bytewiseCrc(start, source.data(), length);
        for (std::size_t offset = 0; offset < kAlignments; ++offset) {
            std::memcpy(buffer.data() + offset, source.data(), length);
            ASSERT_EQ(path.update(start, buffer.data() + offset, length), expected)
                << path.name << " length " << length << " offset " << offset;
        }
    }
}

// The folding loop runs many rounds and the result goes on across chunk borders.
TEST_P(Crc32PathTest, ContinuesAcrossChunksOfALargeBuffer)
{
    const CrcPath path = GetParam();
    // The 13 extra bytes leave a tail after blocks of 16, 64 or 128 bytes.
    const std::vector<unsigned char> data = randomBytes((1 << 20) + 13, 3);
    const quint32 whole = bytewiseCrc(0, data.data(), data.size());
    EXPECT_EQ(path.update(0, data.data(), data.size()), whole);
    for (const std::size_t split :
         {std::size_t(1), std::size_t(127), std::size_t(128), std::size_t(4099), data.size() / 2}) {
        const quint32 first = path.update(0, data.data(), split);
        EXPECT_EQ(path.update(first, data.data() + split, data.size() - split), whole) << "split " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Crc32PathTest, ::testing::ValuesIn(kCrcPaths),
                         [](const ::testing::TestParamInfo<CrcPath> &info) { return std::string(info.param.name); });

TEST(Crc32Test, IsNotTheZipCrc)
{
    // The zip CRC-32 of "123456789" is 0xCBF43926: same structure, another generator.
    EXPECT_NE(Crc32::compute("123456789", 9), 0xCBF43926u);
}

TEST(AdditiveChecksumTest, WrapsAround)
{
    // Two little-endian words, 0xFFFFFFFF and 2: their sum 0x100000001 keeps its low 32 bits,
    // which is 1.
    const unsigned char words[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00};
    EXPECT_EQ(AdditiveChecksum::compute(words, sizeof words), 0x00000001u);
}

// The vectorised sum against a plain word loop; a tail of fewer than four bytes never counts.
TEST(AdditiveChecksumTest, MatchesWordwiseAtEveryLengthAndAlignment)
{
    const std::vector<unsigned char> source = randomBytes(kMaxLength + kAlignments, 4);
    std::vector<unsigned char> buffer(kMaxLength + kAlignments);
    for (std::size_t length = 0; length <= kMaxLength; ++length) {
        const quint32 expected = wordwiseSum(source.data(), length);
        for (std::size_t offset = 0; offset < kAlignments; ++offset) {
            std::memcpy(buffer.data() + offset, source.data(), length);
            ASSERT_EQ(AdditiveChecksum::compute(buffer.data() + offset, length), expected)
                << "length " << length << " offset " << offset;
        }
    }
}
} // namespace
