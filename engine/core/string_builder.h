// A growable text buffer that keeps its text NUL-terminated.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"

namespace Zizuz {

class PStringBuilder {
public:
    // Starts with a copy of text in a buffer of its length + 129 bytes, or
    // empty for null (or when that buffer cannot be had).
    explicit PStringBuilder(const char* text = nullptr);
    PStringBuilder(const PStringBuilder&) = delete;
    PStringBuilder& operator=(const PStringBuilder&) = delete;

    // Appends n bytes; the text ends at the first NUL among them. When the
    // buffer must grow it grows to length + n + 128 bytes. 13 when it cannot
    // grow: the text is then left as it was.
    PResult append(const void* bytes, std::uint32_t n);
    // Appends the text without its NUL; "NULL Pointer" for null.
    PResult appendCString(const char* text);
    PResult appendUnsigned(std::uint32_t value);
    // Appends end - begin bytes; nothing when begin is null or end lies below it.
    PResult appendRange(const char* begin, const char* end);

    // The text; empty for a builder that never held text.
    const char* c_str() const { return m_length != 0 ? m_buffer.m_els : ""; }
    // Bytes in use including the terminating NUL, 0 when it never held text.
    std::uint32_t length() const { return m_length; }
    std::uint32_t capacity() const { return m_buffer.count(); }

    // Count word = capacity in bytes, bit 31 set when the buffer is not owned.
    PArray<char> m_buffer;
    std::uint32_t m_length = 0;
};

}  // namespace Zizuz
