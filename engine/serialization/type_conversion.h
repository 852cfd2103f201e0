// Conversion of stored scalar member values into the current scalar type of
// their member: one registry entry per ordered pair of the twelve scalar
// types, found by (stored type, current type).
#pragma once

#include <cstdint>

#include "engine/core/red_black_tree.h"

namespace Zizuz {
class PType;
namespace PSerialization {

// One block of instances whose member values are copied or converted.
struct PMemberCopyRequest {
    std::uint32_t m_count = 0;
    std::uint32_t m_sourceStride = 0;
    std::uint32_t m_destinationStride = 0;
    // 1: source in the stored layout, destination in the current one.
    std::uint8_t m_direction = 1;
    std::uint8_t m_readerFlag = 0;
};

// Where one member lies in a stored and in a current instance.
struct PMemberPair {
    std::uint32_t m_storedOffset = 0;
    std::uint32_t m_currentOffset = 0;
    // Bytes the reader's block copy moves per instance; conversions ignore it.
    std::uint32_t m_byteCount = 0;
};

using PTypeConversionFunction = void (*)(const unsigned char* sourceBlock, unsigned char* destinationBlock,
                                         const PMemberCopyRequest* request, const PMemberPair* pair);

struct PTypeConversion : PRedBlackTreeNode {
    PTypeConversion(PType* sourceType, PType* destinationType, PTypeConversionFunction convert)
        : m_sourceType(sourceType), m_destinationType(destinationType), m_convert(convert) {}

    PType* m_sourceType;
    PType* m_destinationType;
    PTypeConversionFunction m_convert;
};

// Inserts the twelve entries whose source type is T (one of the scalar types).
template <class T>
void registerConversionsFrom();

// Fills the registry once (until it is emptied again).
void ensureTypeConversions();
// The conversion of that exact pair, or null.
PTypeConversionFunction findTypeConversion(PType* sourceType, PType* destinationType);
// Unlinks every entry and clears the filled flag; the entries stay built.
void clearTypeConversions();
// The number of entries linked into the registry.
std::uint32_t countTypeConversions();

// Copies one byte per instance unchanged.
void copyMemberByte(const unsigned char* sourceBlock, unsigned char* destinationBlock,
                    const PMemberCopyRequest* request, const PMemberPair* pair);

}  // namespace PSerialization
}  // namespace Zizuz
