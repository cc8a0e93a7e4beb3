#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

// A read buffer that starts on a page boundary. The kernel copies a file's
// pages from its cache several times faster into such a buffer than into one
// a few bytes past a boundary, where the allocator puts a large block.
class PageBuffer
{
public:
    static constexpr std::size_t kAlignment = 4096;

    explicit PageBuffer(std::size_t size)
        : m_size(size), m_bytes(static_cast<char *>(std::aligned_alloc(kAlignment, roundedUp(size))))
    {
        if (!m_bytes)
            throw std::bad_alloc();
    }

    char *data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }

private:
    // aligned_alloc takes only whole multiples of the alignment.
    static std::size_t roundedUp(std::size_t size)
    {
        return (std::max<std::size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
    }

    struct Free
    {
        void operator()(char *bytes) const { std::free(bytes); }
    };

    std::size_t m_size;
    std::unique_ptr<char, Free> m_bytes;
};
