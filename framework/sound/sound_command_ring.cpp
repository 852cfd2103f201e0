// Byte-wise reading and writing of the sound command ring.
#include "framework/sound/sound_command_ring.h"

#include <cstring>

#include "engine/core/memory_base.h"

// Moves bytes through a circular buffer, with wider values built on writeByte and readByte, so a
// value may wrap past the end at any byte. Equal positions mean either full or empty, and count
// tells which. Apart from readString, nothing here checks bounds: callers make sure of the room or
// the queued bytes first, and do their own locking. Allocating drops an earlier buffer and its
// contents.
bool SoundCommandRing::allocate(std::uint32_t size) {
    release();
    bytes = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(size, 16));
    if (bytes == nullptr) {
        return false;
    }
    capacity = size;
    return true;
}

void SoundCommandRing::release() {
    Zizuz::PMemoryBase::operator delete(bytes);
    // Null bytes are how the queueing code recognises a ring that is not allocated.
    bytes = nullptr;
    capacity = 0;
    writePosition = 0;
    readPosition = 0;
    count = 0;
}

void SoundCommandRing::writeByte(std::uint8_t value) {
    bytes[writePosition] = value;
    writePosition = (writePosition + 1) % capacity;
    ++count;
}

void SoundCommandRing::writeU32(std::uint32_t value) {
    for (int n = 0; n < 4; ++n) {
        // 0x12345678 goes out as 78 56 34 12.
        writeByte(static_cast<std::uint8_t>(value >> (8 * n)));
    }
}

void SoundCommandRing::writeU64(std::uint64_t value) {
    writeU32(static_cast<std::uint32_t>(value));
    writeU32(static_cast<std::uint32_t>(value >> 32));
}

void SoundCommandRing::writeFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    writeU32(bits);
}

void SoundCommandRing::writeString(const char* text) {
    if (text != nullptr) {
        for (; *text != '\0'; ++text) {
            writeByte(static_cast<std::uint8_t>(*text));
        }
    }
    writeByte(0);
}

void SoundCommandRing::writeBytes(const void* source, std::uint32_t size) {
    const auto* in = static_cast<const std::uint8_t*>(source);
    for (std::uint32_t n = 0; n < size; ++n) {
        writeByte(in[n]);
    }
}

std::uint8_t SoundCommandRing::readByte() {
    const std::uint8_t value = bytes[readPosition];
    readPosition = (readPosition + 1) % capacity;
    --count;
    return value;
}

std::uint32_t SoundCommandRing::readU32() {
    std::uint32_t value = 0;
    for (int n = 0; n < 4; ++n) {
        value |= std::uint32_t{readByte()} << (8 * n);
    }
    return value;
}

std::uint64_t SoundCommandRing::readU64() {
    // Read in a statement of its own: within one expression the two halves could be read in either
    // order.
    const std::uint64_t low = readU32();
    return low | (std::uint64_t{readU32()} << 32);
}

float SoundCommandRing::readFloat() {
    const std::uint32_t bits = readU32();
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

void SoundCommandRing::readString(char* out, std::uint32_t outCapacity) {
    std::uint32_t length = 0;
    // A ring always holds the NUL the writer put there; count bounds a
    // damaged one.
    while (count > 0) {
        const std::uint8_t c = readByte();
        if (c == 0) {
            break;
        }
        // Keeps one place for the NUL: with outCapacity 4, "abcdef" gives "abc" while all 7 bytes
        // leave the ring.
        if (length + 1 < outCapacity) {
            out[length++] = static_cast<char>(c);
        }
    }
    if (outCapacity != 0) {
        out[length] = '\0';
    }
}

void SoundCommandRing::readBytes(void* destination, std::uint32_t size) {
    auto* out = static_cast<std::uint8_t*>(destination);
    for (std::uint32_t n = 0; n < size; ++n) {
        out[n] = readByte();
    }
}

void SoundCommandRing::skip(std::uint32_t size) {
    // With capacity 16, skipping 5 from position 14 lands on 3; size must not exceed count.
    readPosition = (readPosition + size) % capacity;
    count -= size;
}
