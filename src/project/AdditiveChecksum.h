#pragma once

#include <QtGlobal>

#include <cstddef>

namespace AdditiveChecksum {
// Wrapping 32-bit sum of the length / 4 little-endian words at data; a tail of
// fewer than four bytes does not count.
quint32 compute(const void *data, std::size_t length);
} // namespace AdditiveChecksum
