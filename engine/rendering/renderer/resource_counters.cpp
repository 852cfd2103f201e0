// Which counter a capture record pins, by the record's own kind.
#include "engine/rendering/renderer/resource_counters.h"

#include <cstring>

#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Byte offsets of the pointers within a capture record. Which of them holds something, and of what
// type, depends on the record's kind.
constexpr std::uint32_t kResourceOffset = 16;
constexpr std::uint32_t kSupplierOffset = 24;
constexpr std::uint32_t kArgumentsOffset = 32;

// Reads a pointer stored in the record, or gives null if the record is too short to hold it. With
// 8-byte pointers, a 24-byte record can supply offset 16 but not 24. The bytes are copied out
// because the record need not be aligned for a pointer.
template <class T>
T* pointerAt(const std::uint8_t* record, std::uint32_t bytes, std::uint32_t offset) {
    if (offset + sizeof(T*) > bytes) {
        return nullptr;
    }
    T* value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

}  // namespace

// The record must hold at least eight bytes: the kind at 0 and the copy number at 4 are read
// without a length check, while the pointers after them are checked by pointerAt.
std::int32_t* findRecordCounter(const std::uint8_t* record, std::uint32_t bytes) {
    std::uint32_t kind;
    std::uint32_t copy;
    std::memcpy(&kind, record, sizeof kind);
    std::memcpy(&copy, record + 4, sizeof copy);
    // The kind decides the type that the stored address is read as, so a kind listed under the
    // wrong case would reach a counter through the wrong class.
    switch (kind) {
        case 66: case 77: case 18: case 22: case 23: case 27: case 28: case 218: case 219: case 220: case 221:
            return copyCounterOf(pointerAt<PTexture2D>(record, bytes, kResourceOffset), copy);
        case 67: case 78:
            return copyCounterOf(pointerAt<PTexture3D>(record, bytes, kResourceOffset), copy);
        case 68:
            return copyCounterOf(pointerAt<PTextureCubeMap>(record, bytes, kResourceOffset), copy);
        case 74: case 19: case 20: case 144: case 145:
            return copyCounterOf(pointerAt<PConstantBuffer>(record, bytes, kResourceOffset), copy);
        // These kinds can be backed by a structured buffer or by a geometry data block. The buffer
        // wins if present; otherwise the block is taken from the supplier offset.
        case 72: case 73: case 75: case 21: {
            if (auto* buffer = pointerAt<PStructuredBuffer>(record, bytes, kResourceOffset)) {
                return copyCounterOf(buffer, copy);
            }
            return copyCounterOf(pointerAt<PGeometry::PDataBlock>(record, bytes, kSupplierOffset), copy);
        }
        // Tries three owners in turn: structured buffer, argument buffer, data block. The argument
        // buffer has a single use count, so the copy number plays no part there.
        case 76: {
            if (auto* buffer = pointerAt<PStructuredBuffer>(record, bytes, kResourceOffset)) {
                return copyCounterOf(buffer, copy);
            }
            if (auto* arguments = pointerAt<PIndirectArgsBuffer>(record, bytes, kArgumentsOffset)) {
                return &arguments->m_useCount;
            }
            return copyCounterOf(pointerAt<PGeometry::PDataBlock>(record, bytes, kSupplierOffset), copy);
        }
        // Here the data block itself is the resource, so it is read from offset 16 and not from
        // the supplier offset used above.
        case 232: case 233: case 234: case 235:
            return copyCounterOf(pointerAt<PGeometry::PDataBlock>(record, bytes, kResourceOffset), copy);
        case 236:
            return copyCounterOf(pointerAt<PGeometry::PIndexDataBlock>(record, bytes, kResourceOffset), copy);
        // A kind not listed here has no counter, so the caller must be ready for null.
        default:
            return nullptr;
    }
}

}  // namespace PRendering
}  // namespace Zizuz
