#include "project/AdditiveChecksum.h"

#include <QtEndian>

#include <cstring>

// Built at -O3 (see CMakeLists.txt): the sixteen independent partial sums below
// then become four vector accumulators, which keeps the sum at memory speed.
namespace {
constexpr std::size_t kLanes = 16;

quint32 wordAt(const unsigned char *p)
{
    quint32 w;
    std::memcpy(&w, p, sizeof w);
    return qFromLittleEndian(w);
}
} // namespace

namespace AdditiveChecksum {
quint32 compute(const void *data, std::size_t length)
{
    const auto *p = static_cast<const unsigned char *>(data);
    const std::size_t words = length / 4;
    quint32 lanes[kLanes] = {};
    std::size_t i = 0;
    for (; i + kLanes <= words; i += kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            lanes[lane] += wordAt(p + 4 * (i + lane));
    }
    quint32 sum = 0;
    for (const quint32 lane : lanes)
        sum += lane;
    for (; i < words; ++i)
        sum += wordAt(p + 4 * i);
    return sum;
}
} // namespace AdditiveChecksum
