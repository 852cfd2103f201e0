// Decoding of the packed fix-up streams: bounded varints and the group
// encodings that expand into array, pointer-array and pointer records.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PSerialization {

// Array and pointer-array fix-up.
struct PArrayFixupRecord {
    std::uint32_t m_member = 0;
    std::uint32_t m_object = 0;
    std::uint32_t m_elementCount = 0;
    std::uint32_t m_arrayOffset = 0;
};

struct PPointerFixupRecord {
    std::uint32_t m_member = 0;
    std::uint32_t m_object = 0;
    std::uint32_t m_targetObject = 0;
    std::uint32_t m_targetList = 0;
    std::uint32_t m_targetOffset = 0;
    std::uint32_t m_element = 0;
    std::uint32_t m_userFixup = 0xFFFFFFFFu;
};

// A read position that never passes the end of its section.
struct PByteCursor {
    const unsigned char* m_position = nullptr;
    const unsigned char* m_end = nullptr;

    bool readByte(std::uint8_t& value) {
        if (m_position >= m_end) {
            return false;
        }
        value = *m_position++;
        return true;
    }
    // LEB128, at most ten bytes; the low 32 bits are kept. Most values take
    // one to three bytes: those are read here without a bound check per byte
    // when the section has room for them.
    bool readVarint(std::uint32_t& value) {
        if (m_end - m_position >= 3) {
            const unsigned char* bytes = m_position;
            std::uint32_t first = bytes[0];
            if (first < 0x80) {
                value = first;
                m_position += 1;
                return true;
            }
            std::uint32_t second = bytes[1];
            if (second < 0x80) {
                value = (first & 0x7Fu) | (second << 7);
                m_position += 2;
                return true;
            }
            std::uint32_t third = bytes[2];
            if (third < 0x80) {
                value = (first & 0x7Fu) | ((second & 0x7Fu) << 7) | (third << 14);
                m_position += 3;
                return true;
            }
        }
        return readLongVarint(value);
    }
    // The byte-by-byte form, for long values and the end of a section.
    bool readLongVarint(std::uint32_t& value);
};

// Decodes one list's records. 6 when the stream ends early, a varint runs
// on, or the groups give more records than the list states.
PResult decodeArrayFixups(PByteCursor& cursor, PArrayFixupRecord* records, std::uint32_t recordCount,
                          std::uint32_t objectCount);
PResult decodePointerFixups(PByteCursor& cursor, PPointerFixupRecord* records, std::uint32_t recordCount,
                            std::uint32_t objectCount);

}  // namespace PSerialization
}  // namespace Zizuz
