// SoundCommandRing: the byte ring that carries sound commands from game
// threads to the sound update thread. Values travel byte by byte, least
// significant first; floats as their bit patterns; strings with their NUL.
#pragma once

#include <cstdint>

struct SoundCommandRing {
    // Allocates capacity bytes, empty; false (no bytes) when memory is short.
    bool allocate(std::uint32_t size);
    void release();
    std::uint32_t freeBytes() const { return capacity - count; }

    void writeByte(std::uint8_t value);
    void writeU32(std::uint32_t value);
    void writeU64(std::uint64_t value);
    void writeI32(std::int32_t value) { writeU32(static_cast<std::uint32_t>(value)); }
    void writeFloat(float value);
    void writeString(const char* text);
    void writeBytes(const void* source, std::uint32_t size);

    std::uint8_t readByte();
    std::uint32_t readU32();
    std::uint64_t readU64();
    std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }
    float readFloat();
    // Copies up to capacity - 1 characters of the string at the read position
    // into out (always terminated) and consumes the whole string.
    void readString(char* out, std::uint32_t outCapacity);
    void readBytes(void* destination, std::uint32_t size);
    void skip(std::uint32_t size);

    std::uint8_t* bytes = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t writePosition = 0;
    std::uint32_t readPosition = 0;
    std::uint32_t count = 0;
};
