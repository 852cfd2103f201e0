// Little-endian fields at any byte offset of a save image or record, so that
// unaligned fields (such as the brave-point bytes) are read and written
// exactly; and fixed texts that always keep their terminating NUL.
#pragma once

#include <cstdint>
#include <cstring>

namespace SaveBytes {

inline void putU8(std::uint8_t* at, std::uint8_t value) { at[0] = value; }
inline void putU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void putU32(std::uint8_t* at, std::uint32_t value) {
    for (int n = 0; n < 4; ++n) {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}
inline void putU64(std::uint8_t* at, std::uint64_t value) {
    for (int n = 0; n < 8; ++n) {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}
inline void putI32(std::uint8_t* at, std::int32_t value) { putU32(at, static_cast<std::uint32_t>(value)); }
inline void putF32(std::uint8_t* at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    putU32(at, bits);
}
inline void putF64(std::uint8_t* at, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    putU64(at, bits);
}

inline std::uint8_t getU8(const std::uint8_t* at) { return at[0]; }
inline std::uint16_t getU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
inline std::uint32_t getU32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int n = 3; n >= 0; --n) {
        value = (value << 8) | at[n];
    }
    return value;
}
inline std::uint64_t getU64(const std::uint8_t* at) {
    std::uint64_t value = 0;
    for (int n = 7; n >= 0; --n) {
        value = (value << 8) | at[n];
    }
    return value;
}
inline std::int32_t getI32(const std::uint8_t* at) { return static_cast<std::int32_t>(getU32(at)); }
inline float getF32(const std::uint8_t* at) {
    const std::uint32_t bits = getU32(at);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}
inline double getF64(const std::uint8_t* at) {
    const std::uint64_t bits = getU64(at);
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// Writes at most size - 1 bytes of text and zeroes the rest of the field.
inline void putText(std::uint8_t* at, std::uint32_t size, const char* text) {
    std::memset(at, 0, size);
    if (text != nullptr && size > 0) {
        std::memcpy(at, text, strnlen(text, size - 1));
    }
}
// Copies a stored text into out (size bytes) with a NUL forced at its end,
// since a stored field may have lost its own.
inline void getText(const std::uint8_t* at, std::uint32_t size, char* out) {
    if (size == 0) {
        return;
    }
    std::memcpy(out, at, size - 1);
    out[size - 1] = '\0';
}

// Three-word vectors as a save keeps placements: raw words, or floats (read
// into four floats with the fourth cleared, as the setters take them).
inline void putVector3(std::uint8_t* out, const std::uint32_t* words) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        putU32(out + 4 * n, words[n]);
    }
}
inline void putFloat3(std::uint8_t* out, const float* values) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        putF32(out + 4 * n, values[n]);
    }
}
inline void getVector3(const std::uint8_t* in, std::uint32_t* words) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        words[n] = getU32(in + 4 * n);
    }
}
inline void getFloat4(const std::uint8_t* in, float* values) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        values[n] = getF32(in + 4 * n);
    }
    values[3] = 0.0f;
}

}  // namespace SaveBytes
