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

using UpdateFunction = quint32 (*)(quint32, const void *, std::size_t);

UpdateFunction chooseUpdate()
{
    return Crc32::hasFolding() ? Crc32::updateFolding : Crc32::updateSlicing16;
}
} // namespace

namespace Crc32 {
quint32 updateSlicing16(quint32 crc, const void *data, std::size_t length)
{
    const auto *p = static_cast<const quint8 *>(data);
    quint32 c = ~crc;
    for (; length >= 16; length -= 16, p += 16) {
        c = lookUpWord(loadWord(p) ^ c, 12) ^ lookUpWord(loadWord(p + 4), 8) ^ lookUpWord(loadWord(p + 8), 4)
            ^ lookUpWord(loadWord(p + 12), 0);
    }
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
