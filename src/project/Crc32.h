#pragma once

#include <QtGlobal>

#include <cstddef>

// The CRC of the checked parameter block: 32 bits, least significant bit first,
// reflected generator 0xD5828281, initial value and final complement 0xFFFFFFFF.
// "abc" gives 0x5D8F8B4D, "123456789" gives 0xA9CC8179; no bytes give 0.
//
// Every function continues a CRC the way zlib's crc32() does: pass 0 to start,
// or the result of the previous call to go on over the next chunk.
namespace Crc32 {
// The fastest path this processor offers.
quint32 update(quint32 crc, const void *data, std::size_t length);
inline quint32 compute(const void *data, std::size_t length)
{
    return update(0, data, length);
}

// The single paths, for tests and benchmarks.
quint32 updateSlicing16(quint32 crc, const void *data, std::size_t length);
// Carry-less-multiply folding, 128 bits a multiply; call only when hasFolding() is true.
quint32 updateFolding(quint32 crc, const void *data, std::size_t length);
bool hasFolding();
// The same with 256-bit multiplies (AVX2 and VPCLMULQDQ); call only when hasWideFolding() is true.
quint32 updateWideFolding(quint32 crc, const void *data, std::size_t length);
bool hasWideFolding();
// The same with 512-bit multiplies (AVX-512 and VPCLMULQDQ); call only when hasWidestFolding() is true.
quint32 updateWidestFolding(quint32 crc, const void *data, std::size_t length);
bool hasWidestFolding();
} // namespace Crc32
