/*
 * Folds the values of one frame into a running FNV-1a hash and, when there is a dump stream,
 * prints the same values as indented text. Each add call hashes first and prints second, so the
 * checksum is the same with or without a dump. The names of parts go into the hash, while the
 * names of values reach only the text. The hash depends on order, so two frames match only when
 * the same values are added in the same sequence.
 */
#include "engine/framework/session/session_state.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/serialization/file_stream.h"

namespace Zizuz {
namespace PFramework {

std::uint64_t PSessionState::fnv1a(std::uint64_t hash, const void* bytes, std::uint64_t size) {
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    for (std::uint64_t index = 0; index < size; ++index) {
        hash ^= at[index];
        hash *= kPrime;
    }
    return hash;
}

void PSessionState::line(const char* format, ...) {
    if (m_dump == nullptr) {
        return;
    }
    char text[1024];
    int indent = static_cast<int>(m_depth * 2 < 64 ? m_depth * 2 : 64);
    std::memset(text, ' ', static_cast<std::size_t>(indent));
    va_list arguments;
    va_start(arguments, format);
    // The size given here keeps one byte back for the newline. At depth 3 the indent is 6 and the
    // limit 1017, so the text ends by index 1022 and the newline still fits.
    const int written = std::vsnprintf(text + indent, sizeof(text) - static_cast<std::size_t>(indent) - 1, format,
                                       arguments);
    va_end(arguments);
    if (written < 0) {
        return;
    }
    // Measured again because vsnprintf returns the length the text would have had uncut, which can
    // exceed the buffer.
    std::size_t length = std::strlen(text);
    text[length++] = '\n';
    m_dump->write(text, length);
}

void PSessionState::beginPart(const char* name, std::int64_t index) {
    // The terminating zero is hashed too, so a name cannot run into the bytes that follow it.
    hash(name, std::strlen(name) + 1);
    hash(&index, sizeof(index));
    if (index >= 0) {
        line("%s #%" PRId64, name, index);
    } else {
        line("%s", name);
    }
    ++m_depth;
}

void PSessionState::endPart() {
    // The closing byte makes nesting count: a value added after the part hashes differently from
    // the same value added inside it.
    static const char kEnd = '}';
    hash(&kEnd, 1);
    if (m_depth > 0) {
        --m_depth;
    }
}

void PSessionState::addUnsigned(const char* name, std::uint64_t value) {
    hash(&value, sizeof(value));
    line("%s = %" PRIu64, name, value);
}

void PSessionState::addInteger(const char* name, std::int64_t value) {
    hash(&value, sizeof(value));
    line("%s = %" PRId64, name, value);
}

void PSessionState::addFloat(const char* name, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    hash(&bits, sizeof(bits));
    line("%s = %a (%g)", name, static_cast<double>(value), static_cast<double>(value));
}

void PSessionState::addDouble(const char* name, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    hash(&bits, sizeof(bits));
    line("%s = %a (%g)", name, value, value);
}

void PSessionState::addBytes(const char* name, const void* bytes, std::uint32_t size) {
    hash(bytes, size);
    if (m_dump == nullptr) {
        return;
    }
    // Long runs are shown in pieces of 64 bytes.
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    // The test for start 0 lets an empty run through once, so its name still appears in the dump.
    // A run of 100 bytes gives the pieces 0 to 63 and 64 to 99.
    for (std::uint32_t start = 0; start < size || start == 0; start += 64) {
        char hex[129] = {};
        const std::uint32_t end = size - start < 64 ? size : start + 64;
        for (std::uint32_t index = start; index < end; ++index) {
            std::snprintf(hex + (index - start) * 2, 3, "%02x", at[index]);
        }
        if (size <= 64) {
            line("%s = %s", name, hex);
        } else {
            line("%s[%u] = %s", name, start, hex);
        }
        if (size == 0) {
            break;
        }
    }
}

void PSessionState::addText(const char* name, const char* text) {
    const char* shown = text != nullptr ? text : "";
    hash(shown, std::strlen(shown) + 1);
    // The cut at 900 characters affects the dump alone; the hash above covers the whole text, and
    // null counts as an empty text.
    line("%s = \"%.900s\"", name, shown);
}

}  // namespace PFramework
}  // namespace Zizuz
