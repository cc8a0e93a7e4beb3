#include "project/PageBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {
// Sizes below, at and past a page, as the readers ask for them.
TEST(PageBufferTest, StartsOnAPageBoundaryAndHoldsItsSize)
{
    for (const std::size_t size : {std::size_t(1), std::size_t(16), std::size_t(4095), std::size_t(4096),
                                   std::size_t(4097), std::size_t(256) << 10, std::size_t(1) << 20}) {
        const PageBuffer buffer(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % PageBuffer::kAlignment, 0u) << size;
        EXPECT_EQ(buffer.size(), size);
        std::memset(buffer.data(), 0xA5, size); // every byte is the buffer's own (ASan)
        EXPECT_EQ(static_cast<unsigned char>(buffer.data()[size - 1]), 0xA5u) << size;
    }
}
} // namespace
