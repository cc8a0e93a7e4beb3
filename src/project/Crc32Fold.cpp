#include "project/Crc32.h"

// Carry-less-multiply folding (as in Intel's "Fast CRC Computation Using
// PCLMULQDQ"), with the constants of our generator: k(e) = rev32(x^e mod P) << 1,
// P = 0x1814141AB. Only these functions use PCLMULQDQ and SSE4.1, through target
// attributes, so the rest of the build keeps the baseline instruction set.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define TORVANE_CLMUL __attribute__((target("pclmul,sse4.1")))

namespace {
constexpr long long kFold1024Lo = 0x0648A224A, kFold1024Hi = 0x18FB02AA8; // k(1056), k(992)
constexpr long long kFold512Lo = 0x1B1C20558, kFold512Hi = 0x1A2F09E5C;   // k(544), k(480)
constexpr long long kFold128Lo = 0x04ECA9B42, kFold128Hi = 0x1E3C32FB2;   // k(160), k(96)
constexpr long long kFold64 = 0x0DF47EF1A;                                // k(64)
constexpr long long kBarrettP = 0x1AB050503, kBarrettMu = 0x08DFDFEFF;    // P', mu'
constexpr std::size_t kLanes = 8;
constexpr std::size_t kLaneBytes = 16;

TORVANE_CLMUL inline __m128i load(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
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
    const __m128i k128 = _mm_set_epi64x(kFold128Hi, kFold128Lo);
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, k128, 0x10));
    const __m128i high = _mm_srli_si128(x, 4);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask32), _mm_set_epi64x(0, kFold64), 0x00), high);
    const __m128i barrett = _mm_set_epi64x(kBarrettMu, kBarrettP);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), barrett, 0x00);
    return static_cast<quint32>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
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

    const __m128i k1024 = _mm_set_epi64x(kFold1024Hi, kFold1024Lo);
    for (; blocks >= kLanes; blocks -= kLanes, p += kLanes * kLaneBytes) {
        for (std::size_t i = 0; i < kLanes; ++i)
            x[i] = fold(x[i], k1024, load(p + i * kLaneBytes));
    }

    const __m128i k512 = _mm_set_epi64x(kFold512Hi, kFold512Lo);
    for (std::size_t i = 0; i < kLanes / 2; ++i)
        x[i] = fold(x[i], k512, x[i + kLanes / 2]);
    const __m128i k128 = _mm_set_epi64x(kFold128Hi, kFold128Lo);
    __m128i acc = x[0];
    for (std::size_t i = 1; i < kLanes / 2; ++i)
        acc = fold(acc, k128, x[i]);
    for (; blocks > 0; --blocks, p += kLaneBytes)
        acc = fold(acc, k128, load(p));
    return reduce(acc);
}
} // namespace

namespace Crc32 {
bool hasFolding()
{
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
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
} // namespace Crc32

#else

namespace Crc32 {
bool hasFolding()
{
    return false;
}

quint32 updateFolding(quint32 crc, const void *data, std::size_t length)
{
    return updateSlicing16(crc, data, length);
}
} // namespace Crc32

#endif
