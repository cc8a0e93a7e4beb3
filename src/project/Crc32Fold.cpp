#include "project/Crc32.h"

// Carry-less-multiply folding (as in Intel's "Fast CRC Computation Using
// PCLMULQDQ"), with the constants of our generator: k(e) = rev32(x^e mod P) << 1,
// P = 0x1814141AB. Only these functions use PCLMULQDQ, SSE4.1, AVX2, AVX-512
// and VPCLMULQDQ, through target attributes, so the rest of the build keeps
// the baseline instruction set.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define TORVANE_CLMUL        __attribute__((target("pclmul,sse4.1")))
#define TORVANE_WIDE_CLMUL   __attribute__((target("pclmul,sse4.1,avx2,vpclmulqdq")))
#define TORVANE_WIDEST_CLMUL __attribute__((target("pclmul,sse4.1,avx2,avx512f,vpclmulqdq")))

namespace {
// x^e mod P, bit-reversed and shifted into the reflected domain; never computed at run time.
consteval long long foldConstant(int e)
{
    constexpr unsigned long long generator = 0x1814141AB;
    unsigned long long remainder = 1;
    for (int i = 0; i < e; ++i) {
        remainder <<= 1;
        if (remainder & (1ull << 32))
            remainder ^= generator;
    }
    unsigned long long reflected = 0;
    for (int bit = 0; bit < 32; ++bit)
        reflected |= ((remainder >> bit) & 1) << (31 - bit);
    return static_cast<long long>(reflected << 1);
}

// The pair that moves 128 bits of remainder forward by the given number of bits.
struct FoldPair
{
    long long low;
    long long high;
};

consteval FoldPair foldBy(int bits)
{
    return {foldConstant(bits + 32), foldConstant(bits - 32)};
}

constexpr long long kFold64 = foldConstant(64);
constexpr long long kBarrettP = 0x1AB050503, kBarrettMu = 0x08DFDFEFF; // P', mu'
static_assert(foldConstant(1056) == 0x0648A224A && foldConstant(96) == 0x1E3C32FB2);

constexpr std::size_t kLanes = 8;
constexpr std::size_t kLaneBytes = 16;
constexpr std::size_t kWideLaneBytes = 32;
constexpr std::size_t kWideBlocks = kLanes * kWideLaneBytes / kLaneBytes; // 16-byte blocks per wide round
constexpr std::size_t kWidestLaneBytes = 64;
constexpr std::size_t kWidestBlocks = kLanes * kWidestLaneBytes / kLaneBytes;

TORVANE_CLMUL inline __m128i load(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

TORVANE_CLMUL inline __m128i pair(FoldPair k)
{
    return _mm_set_epi64x(k.high, k.low);
}

// Moves x forward by the distance that k stands for and adds the data there.
TORVANE_CLMUL inline __m128i fold(__m128i x, __m128i k, __m128i data)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), data);
}

// 128 bits of remainder down to the 32-bit CRC register (Barrett reduction).
TORVANE_CLMUL quint32 reduce(__m128i x)
{
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, pair(foldBy(128)), 0x10));
    const __m128i high = _mm_srli_si128(x, 4);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask32), _mm_set_epi64x(0, kFold64), 0x00), high);
    const __m128i barrett = _mm_set_epi64x(kBarrettMu, kBarrettP);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), barrett, 0x00);
    return static_cast<quint32>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// The remainder acc, followed by the given 16-byte blocks, down to the CRC register.
TORVANE_CLMUL quint32 finish(__m128i acc, const unsigned char *p, std::size_t blocks)
{
    const __m128i k128 = pair(foldBy(128));
    for (; blocks > 0; --blocks, p += kLaneBytes)
        acc = fold(acc, k128, load(p));
    return reduce(acc);
}

// CRC register over blocks * 16 bytes; blocks >= kLanes. Eight independent lanes
// keep the multiplier busy; they are then folded into one.
TORVANE_CLMUL quint32 foldBlocks(quint32 reg, const unsigned char *p, std::size_t blocks)
{
    __m128i x[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i)
        x[i] = load(p + i * kLaneBytes);
    x[0] = _mm_xor_si128(x[0], _mm_cvtsi32_si128(static_cast<int>(reg)));
    p += kLanes * kLaneBytes;
    blocks -= kLanes;

    const __m128i k1024 = pair(foldBy(1024));
    for (; blocks >= kLanes; blocks -= kLanes, p += kLanes * kLaneBytes) {
        for (std::size_t i = 0; i < kLanes; ++i)
            x[i] = fold(x[i], k1024, load(p + i * kLaneBytes));
    }

    const __m128i k512 = pair(foldBy(512));
    for (std::size_t i = 0; i < kLanes / 2; ++i)
        x[i] = fold(x[i], k512, x[i + kLanes / 2]);
    const __m128i k128 = pair(foldBy(128));
    __m128i acc = x[0];
    for (std::size_t i = 1; i < kLanes / 2; ++i)
        acc = fold(acc, k128, x[i]);
    return finish(acc, p, blocks);
}

TORVANE_WIDE_CLMUL inline __m256i loadWide(const unsigned char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

TORVANE_WIDE_CLMUL inline __m256i widePair(FoldPair k)
{
    return _mm256_broadcastsi128_si256(pair(k));
}

// fold() on both 128-bit halves at once.
TORVANE_WIDE_CLMUL inline __m256i foldWide(__m256i x, __m256i k, __m256i data)
{
    return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(x, k, 0x00),
                                             _mm256_clmulepi64_epi128(x, k, 0x11)),
                            data);
}

// The low 128 bits moved over the high 128 bits.
TORVANE_WIDE_CLMUL inline __m128i foldHalves(__m256i x)
{
    return fold(_mm256_castsi256_si128(x), pair(foldBy(128)), _mm256_extracti128_si256(x, 1));
}

// foldBlocks() with 256-bit lanes, 256 bytes a round; blocks >= kWideBlocks.
TORVANE_WIDE_CLMUL quint32 foldWideBlocks(quint32 reg, const unsigned char *p, std::size_t blocks)
{
    __m256i x[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i)
        x[i] = loadWide(p + i * kWideLaneBytes);
    x[0] = _mm256_xor_si256(x[0], _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(reg))));
    p += kLanes * kWideLaneBytes;
    blocks -= kWideBlocks;

    const __m256i k2048 = widePair(foldBy(2048));
    for (; blocks >= kWideBlocks; blocks -= kWideBlocks, p += kLanes * kWideLaneBytes) {
        for (std::size_t i = 0; i < kLanes; ++i)
            x[i] = foldWide(x[i], k2048, loadWide(p + i * kWideLaneBytes));
    }

    // A balanced tree keeps the folds of the lanes independent of each other: each
    // level moves the first half of the lanes over the second half.
    constexpr FoldPair kTree[] = {foldBy(1024), foldBy(512), foldBy(256)};
    std::size_t half = kLanes / 2;
    for (const FoldPair &level : kTree) {
        const __m256i k = widePair(level);
        for (std::size_t i = 0; i < half; ++i)
            x[i] = foldWide(x[i], k, x[i + half]);
        half /= 2;
    }
    return finish(foldHalves(x[0]), p, blocks);
}

TORVANE_WIDEST_CLMUL inline __m512i loadWidest(const unsigned char *p)
{
    return _mm512_loadu_si512(p);
}

// Zero-masked forms throughout: GCC 12 takes the undefined source of the plain
// broadcast and extract for a read of an uninitialised value.
TORVANE_WIDEST_CLMUL inline __m512i widestPair(FoldPair k)
{
    return _mm512_maskz_broadcast_i32x4(__mmask16(0xFFFF), pair(k));
}

TORVANE_WIDEST_CLMUL inline __m256i halfOf(__m512i x, int which)
{
    return which == 0 ? _mm512_maskz_extracti64x4_epi64(__mmask8(0xFF), x, 0)
                      : _mm512_maskz_extracti64x4_epi64(__mmask8(0xFF), x, 1);
}

// fold() on all four 128-bit parts at once; one three-way XOR joins the products and the data.
TORVANE_WIDEST_CLMUL inline __m512i foldWidest(__m512i x, __m512i k, __m512i data)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11), data,
                                     0x96);
}

// foldBlocks() with 512-bit lanes, 512 bytes a round; blocks >= kWidestBlocks.
TORVANE_WIDEST_CLMUL quint32 foldWidestBlocks(quint32 reg, const unsigned char *p, std::size_t blocks)
{
    __m512i x[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i)
        x[i] = loadWidest(p + i * kWidestLaneBytes);
    x[0] = _mm512_xor_si512(x[0], _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(reg))));
    p += kLanes * kWidestLaneBytes;
    blocks -= kWidestBlocks;

    const __m512i k4096 = widestPair(foldBy(4096));
    for (; blocks >= kWidestBlocks; blocks -= kWidestBlocks, p += kLanes * kWidestLaneBytes) {
        for (std::size_t i = 0; i < kLanes; ++i)
            x[i] = foldWidest(x[i], k4096, loadWidest(p + i * kWidestLaneBytes));
    }

    constexpr FoldPair kTree[] = {foldBy(2048), foldBy(1024), foldBy(512)};
    std::size_t half = kLanes / 2;
    for (const FoldPair &level : kTree) {
        const __m512i k = widestPair(level);
        for (std::size_t i = 0; i < half; ++i)
            x[i] = foldWidest(x[i], k, x[i + half]);
        half /= 2;
    }
    const __m256i folded = foldWide(halfOf(x[0], 0), widePair(foldBy(256)), halfOf(x[0], 1));
    return finish(foldHalves(folded), p, blocks);
}
} // namespace

namespace Crc32 {
bool hasFolding()
{
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

bool hasWideFolding()
{
    static const bool supported = hasFolding() && __builtin_cpu_supports("avx2")
                                  && __builtin_cpu_supports("vpclmulqdq");
    return supported;
}

bool hasWidestFolding()
{
    static const bool supported = hasWideFolding() && __builtin_cpu_supports("avx512f");
    return supported;
}

quint32 updateFolding(quint32 crc, const void *data, std::size_t length)
{
    const auto *p = static_cast<const unsigned char *>(data);
    const std::size_t blocks = length / kLaneBytes;
    if (blocks < kLanes)
        return updateSlicing16(crc, p, length);
    const quint32 reg = foldBlocks(~crc, p, blocks);
    const std::size_t done = blocks * kLaneBytes;
    return updateSlicing16(~reg, p + done, length - done);
}

quint32 updateWideFolding(quint32 crc, const void *data, std::size_t length)
{
    const auto *p = static_cast<const unsigned char *>(data);
    const std::size_t blocks = length / kLaneBytes;
    if (blocks < kWideBlocks)
        return updateFolding(crc, p, length);
    const quint32 reg = foldWideBlocks(~crc, p, blocks);
    const std::size_t done = blocks * kLaneBytes;
    return updateSlicing16(~reg, p + done, length - done);
}

quint32 updateWidestFolding(quint32 crc, const void *data, std::size_t length)
{
    const auto *p = static_cast<const unsigned char *>(data);
    const std::size_t blocks = length / kLaneBytes;
    if (blocks < kWidestBlocks)
        return updateWideFolding(crc, p, length);
    const quint32 reg = foldWidestBlocks(~crc, p, blocks);
    const std::size_t done = blocks * kLaneBytes;
    return updateSlicing16(~reg, p + done, length - done);
}
} // namespace Crc32

#else

namespace Crc32 {
bool hasFolding()
{
    return false;
}

bool hasWideFolding()
{
    return false;
}

bool hasWidestFolding()
{
    return false;
}

quint32 updateFolding(quint32 crc, const void *data, std::size_t length)
{
    return updateSlicing16(crc, data, length);
}

quint32 updateWideFolding(quint32 crc, const void *data, std::size_t length)
{
    return updateSlicing16(crc, data, length);
}

quint32 updateWidestFolding(quint32 crc, const void *data, std::size_t length)
{
    return updateSlicing16(crc, data, length);
}
} // namespace Crc32

#endif
