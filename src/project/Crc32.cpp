#include "project/Crc32.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {
constexpr quint32 kGenerator = 0xD5828281; // reflected form of 0x814141AB

using Table = std::array<std::array<quint32, 256>, 16>;

// Table k gives the effect of a byte followed by k zero bytes, so sixteen
// bytes are folded in with sixteen independent look-ups.
constexpr Table makeTables()
{
    Table t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ kGenerator : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < t.size(); ++k) {
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
    return t;
}

constexpr Table kTables = makeTables();

quint32 loadWord(const quint8 *p)
{
    quint32 w;
    std::memcpy(&w, p, sizeof w);
    return qFromLittleEndian(w);
}

quint32 lookUpWord(quint32 w, std::size_t k)
{
    return kTables[k + 3][w & 0xFF] ^ kTables[k + 2][(w >> 8) & 0xFF] ^ kTables[k + 1][(w >> 16) & 0xFF]
           ^ kTables[k][w >> 24];
}

quint32 sliceBy16(quint32 c, const quint8 *p)
{
    return lookUpWord(loadWord(p) ^ c, 12) ^ lookUpWord(loadWord(p + 4), 8) ^ lookUpWord(loadWord(p + 8), 4)
           ^ lookUpWord(loadWord(p + 12), 0);
}

// Several streams over neighbouring stretches run side by side, so that the
// look-ups of one wait for no other; their registers are joined after each block.
constexpr std::size_t kStreams = 4;
constexpr std::size_t kStreamBytes = 256;
constexpr std::size_t kBlockBytes = kStreams * kStreamBytes;

// Table j gives the effect of kStreamBytes zero bytes on the register's byte j.
using ShiftTable = std::array<std::array<quint32, 256>, 4>;

constexpr ShiftTable makeShiftTable()
{
    std::array<quint32, 32> shiftedBit{};
    for (std::size_t bit = 0; bit < shiftedBit.size(); ++bit) {
        quint32 c = quint32(1) << bit;
        for (std::size_t n = 0; n < kStreamBytes; ++n)
            c = (c >> 8) ^ kTables[0][c & 0xFF];
        shiftedBit[bit] = c;
    }
    ShiftTable t{};
    for (std::size_t j = 0; j < t.size(); ++j) {
        for (std::size_t i = 0; i < 256; ++i) {
            for (std::size_t bit = 0; bit < 8; ++bit) {
                if ((i >> bit) & 1)
                    t[j][i] ^= shiftedBit[8 * j + bit];
            }
        }
    }
    return t;
}

constexpr ShiftTable kShiftOverStream = makeShiftTable();

quint32 shiftOverStream(quint32 c)
{
    return kShiftOverStream[0][c & 0xFF] ^ kShiftOverStream[1][(c >> 8) & 0xFF] ^ kShiftOverStream[2][(c >> 16) & 0xFF]
           ^ kShiftOverStream[3][c >> 24];
}

// The register c over one block of kBlockBytes.
quint32 updateBlock(quint32 c, const quint8 *p)
{
    std::array<quint32, kStreams> streams{c};
    for (std::size_t offset = 0; offset < kStreamBytes; offset += 16) {
        for (std::size_t s = 0; s < kStreams; ++s)
            streams[s] = sliceBy16(streams[s], p + s * kStreamBytes + offset);
    }
    c = streams[0];
    for (std::size_t s = 1; s < kStreams; ++s)
        c = shiftOverStream(c) ^ streams[s];
    return c;
}

using UpdateFunction = quint32 (*)(quint32, const void *, std::size_t);

UpdateFunction chooseUpdate()
{
    if (Crc32::hasWidestFolding())
        return Crc32::updateWidestFolding;
    if (Crc32::hasWideFolding())
        return Crc32::updateWideFolding;
    return Crc32::hasFolding() ? Crc32::updateFolding : Crc32::updateSlicing16;
}
} // namespace

namespace Crc32 {
quint32 updateSlicing16(quint32 crc, const void *data, std::size_t length)
{
    const auto *p = static_cast<const quint8 *>(data);
    quint32 c = ~crc;
    for (; length >= kBlockBytes; length -= kBlockBytes, p += kBlockBytes)
        c = updateBlock(c, p);
    for (; length >= 16; length -= 16, p += 16)
        c = sliceBy16(c, p);
    for (; length > 0; --length, ++p)
        c = (c >> 8) ^ kTables[0][(c ^ *p) & 0xFF];
    return ~c;
}

quint32 update(quint32 crc, const void *data, std::size_t length)
{
    static const UpdateFunction best = chooseUpdate();
    return best(crc, data, length);
}
} // namespace Crc32
