// Bounded copies into the fixed name and text buffers of scripts and threads.
#pragma once

#include <cstdint>
#include <cstring>

// Copies at most capacity - 1 characters and clears the rest; null copies "".
inline void copyBounded(char* destination, std::uint32_t capacity, const char* source) {
    std::memset(destination, 0, capacity);
    if (source != nullptr) {
        std::memcpy(destination, source, strnlen(source, capacity - 1));
    }
}
