// The growable text buffer.
#include "engine/core/string_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/memory_base.h"

namespace Zizuz {
namespace {

// Keeps one NUL-terminated text in a buffer that grows with spare room, so that a run of short
// appends seldom allocates. The other append forms work out a byte count and pass it to append,
// which alone grows the buffer. m_length counts the NUL, so the next byte goes to m_length - 1,
// and 0 means that no text was ever stored.
constexpr std::uint32_t kGrowthSlack = 128;
constexpr std::uint64_t kMaxCapacity = PArray<char>::kCountMask;

}  // namespace

PStringBuilder::PStringBuilder(const char* text) {
    if (text == nullptr) {
        return;
    }
    // For "ab" the capacity is 2 + 1 + 128 = 131 and m_length becomes 3.
    std::uint64_t length = std::strlen(text);
    std::uint64_t capacity = length + 1 + kGrowthSlack;
    if (capacity > kMaxCapacity || m_buffer.resize(static_cast<std::uint32_t>(capacity)) != ZE_RESULT_NO_ERROR) {
        return;
    }
    std::memcpy(m_buffer.m_els, text, length + 1);
    m_length = static_cast<std::uint32_t>(length + 1);
}

PResult PStringBuilder::append(const void* bytes, std::uint32_t n) {
    // An empty append to a builder without text goes on, and stores a lone NUL with m_length 1.
    if (n == 0 && m_length != 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // The first text needs one extra byte for its NUL; later ones overwrite the old NUL. With "ab"
    // stored, m_length is 3 and "cd" goes to index 2, giving length 5 with the NUL at index 4.
    std::uint32_t extra = m_length == 0 ? 1 : 0;
    std::uint32_t at = m_length == 0 ? 0 : m_length - 1;
    std::uint32_t capacity = m_buffer.count();
    char* target = m_buffer.m_els;
    std::uint64_t newCapacity = std::uint64_t{m_length} + n + kGrowthSlack;
    // Summed in 64 bits, so large lengths cannot wrap and pass as fitting.
    if (std::uint64_t{m_length} + extra + n > capacity) {
        if (newCapacity > kMaxCapacity) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        target = static_cast<char*>(memAlignedAlloc(newCapacity, 1));
        if (target == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::uint64_t kept = std::min<std::uint64_t>(newCapacity, capacity);
        if (kept != 0) {
            std::memcpy(target, m_buffer.m_els, kept);
        }
    }
    // The bytes go in before an old buffer is freed: they may lie in it.
    if (n != 0) {
        std::memmove(target + at, bytes, n);
    }
    if (target != m_buffer.m_els) {
        m_buffer.adopt(target, static_cast<std::uint32_t>(newCapacity));
    }
    m_length += extra + n;
    m_buffer.m_els[m_length - 1] = '\0';
    // Searches the copy in the buffer, since bytes may have pointed into the old one. Appending
    // the three bytes x, NUL, y to "ab" finds the NUL at index 3 and sets the length to 4, leaving
    // "abx".
    const void* firstNul = n != 0 ? std::memchr(m_buffer.m_els + at, '\0', n) : nullptr;
    if (firstNul != nullptr) {
        m_length = static_cast<std::uint32_t>(static_cast<const char*>(firstNul) - m_buffer.m_els) + 1;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PStringBuilder::appendCString(const char* text) {
    if (text == nullptr) {
        text = "NULL Pointer";
    }
    std::size_t length = std::strlen(text);
    // Checked before the cast below, which would cut a longer length down to 32 bits.
    if (length > kMaxCapacity) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return append(text, static_cast<std::uint32_t>(length));
}

PResult PStringBuilder::appendUnsigned(std::uint32_t value) {
    // A 32-bit value has at most 10 digits, so snprintf never truncates here.
    char digits[50];
    int length = std::snprintf(digits, sizeof(digits), "%u", value);
    return append(digits, static_cast<std::uint32_t>(length));
}

PResult PStringBuilder::appendRange(const char* begin, const char* end) {
    if (begin == nullptr || end < begin) {
        return ZE_RESULT_NO_ERROR;
    }
    if (static_cast<std::uint64_t>(end - begin) > kMaxCapacity) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return append(begin, static_cast<std::uint32_t>(end - begin));
}

}  // namespace Zizuz
