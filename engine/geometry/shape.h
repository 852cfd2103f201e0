// Triangle-list shapes: indices of 16 or 32 bits and vertex values of one
// render data type, unpacked on request to 32-bit indices and float positions.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PGeometry {

class PShape : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint8_t kIndexFormat32 = 8;
    static constexpr std::uint8_t kIndexFormat16 = 12;
    static constexpr std::uint8_t kNoFormat = 52;
    // Three 32-bit floats per vertex.
    static constexpr std::uint8_t kVertexFormatFloat3 = 2;

    PShape() = default;
    ~PShape();
    PShape(const PShape&) = delete;
    PShape& operator=(const PShape&) = delete;

    // A triangle list: 1 for null indices with a count, 5 when the count is
    // no multiple of 3, 13 without memory (nothing changes). 16-bit storage
    // unless an index exceeds 65535.
    PResult setIndices(const std::uint32_t* indices, std::uint32_t count);
    // count values of the render data type format, copied; 1 for null data
    // with a count, 13 without memory.
    PResult setVertices(const void* data, std::uint32_t count, std::uint8_t format);
    // The stored indices when they are 16-bit, else null. Every getter
    // answers null when the counts claim more than the arrays hold.
    const std::uint16_t* getIndices16() const;
    // m_indexCount 32-bit indices: the shape's own storage for 32-bit
    // indices, else widened into the caller's array. Null for another format,
    // 16-bit indices without an array, or when the array cannot be sized.
    const std::uint32_t* getIndices32(PArray<std::uint32_t>* scratch) const;
    // 3 x m_vertexCount floats: the shape's own storage for three floats per
    // vertex, else every vertex converted from its data type into the
    // caller's array (missing components 0); null without an array or for
    // vertices without a data type.
    const float* getVertexPositions(PArray<float>* scratch) const;
    // The names the occluder and physics builders use.
    const std::uint32_t* getIndicesAsUInt32(PArray<std::uint32_t>* scratch) const { return getIndices32(scratch); }
    const float* getPositionsAsFloat3(PArray<float>* scratch) const { return getVertexPositions(scratch); }

    // The counts fit in the stored bytes; the getters answer null otherwise.
    bool indicesFit() const;
    bool verticesFit() const;

    std::uint32_t m_indexCount = 0;
    PArray<std::uint8_t> m_indices;
    std::uint32_t m_vertexCount = 0;
    PArray<std::uint8_t> m_vertexData;
    std::uint8_t m_vertexFormat = kNoFormat;
    std::uint8_t m_indexFormat = kNoFormat;
};

}  // namespace PGeometry
}  // namespace Zizuz
