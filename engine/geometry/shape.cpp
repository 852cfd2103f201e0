// Triangle-list shapes and the unpacking of their indices and positions.
#include "engine/geometry/shape.h"

#include <algorithm>
#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/data_type.h"

namespace Zizuz {
namespace PGeometry {
namespace {

// Codes 0 to 3 hold one to four 32-bit floats; they are the vertex values
// whose meaning as positions is known.
constexpr std::uint8_t kFirstFloatFormat = 0;
constexpr std::uint8_t kLastFloatFormat = 3;

}  // namespace

PShape::~PShape() {
    m_indices.reset();
    m_vertexData.reset();
}

PResult PShape::setIndices(const std::uint32_t* indices, std::uint32_t count) {
    if (indices == nullptr && count != 0) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (count % 3 != 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (count == 0) {
        m_indices.reset();
        m_indexCount = 0;
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t largest = *std::max_element(indices, indices + count);
    const bool wide = largest > 0xFFFF;
    const std::uint32_t width = wide ? 4 : 2;
    if (m_indices.resize(count * width) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (wide) {
            std::memcpy(m_indices.m_els + index * 4, &indices[index], 4);
        } else {
            const auto narrow = static_cast<std::uint16_t>(indices[index]);
            std::memcpy(m_indices.m_els + index * 2, &narrow, 2);
        }
    }
    m_indexFormat = wide ? kIndexFormat32 : kIndexFormat16;
    m_indexCount = count;
    return ZE_RESULT_NO_ERROR;
}

PResult PShape::setVertices(const void* data, std::uint32_t count, std::uint8_t format) {
    if (data == nullptr && count != 0) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const std::uint64_t bytes = std::uint64_t{count} * getDataTypeSize(format);
    if (bytes > PArray<std::uint8_t>::kCountMask ||
        m_vertexData.resize(static_cast<std::uint32_t>(bytes)) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (bytes != 0) {
        std::memcpy(m_vertexData.m_els, data, bytes);
    }
    m_vertexFormat = format;
    m_vertexCount = count;
    return ZE_RESULT_NO_ERROR;
}

const std::uint32_t* PShape::getIndicesAsUInt32(PArray<std::uint32_t>* scratch) const {
    if (m_indexFormat == kIndexFormat32) {
        return reinterpret_cast<const std::uint32_t*>(m_indices.m_els);
    }
    if (m_indexFormat != kIndexFormat16 || scratch == nullptr ||
        scratch->resize(m_indexCount) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < m_indexCount; ++index) {
        std::uint16_t narrow;
        std::memcpy(&narrow, m_indices.m_els + index * 2, 2);
        (*scratch)[index] = narrow;
    }
    return scratch->m_els;
}

const float* PShape::getPositionsAsFloat3(PArray<float>* scratch) const {
    if (m_vertexFormat == kVertexFormatFloat3) {
        return reinterpret_cast<const float*>(m_vertexData.m_els);
    }
    if (scratch == nullptr || m_vertexFormat < kFirstFloatFormat || m_vertexFormat > kLastFloatFormat ||
        scratch->resize(3 * m_vertexCount) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    const std::uint32_t components = m_vertexFormat + 1u;
    for (std::uint32_t vertex = 0; vertex < m_vertexCount; ++vertex) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            float value = 0.0f;
            if (axis < components) {
                std::memcpy(&value, m_vertexData.m_els + (vertex * components + axis) * sizeof(float), sizeof(float));
            }
            (*scratch)[3 * vertex + axis] = value;
        }
    }
    return scratch->m_els;
}

ZIZUZ_DEFINE_CLASS(PShape, PClassDescriptorConcrete, PBase, "PShape")
void PShape::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShape, m_indices, 0);
    ZIZUZ_DATA_MEMBER(PShape, m_indexFormat, 0);
    ZIZUZ_DATA_MEMBER(PShape, m_indexCount, 0);
    ZIZUZ_DATA_MEMBER(PShape, m_vertexData, 0);
    ZIZUZ_DATA_MEMBER(PShape, m_vertexFormat, 0);
    ZIZUZ_DATA_MEMBER(PShape, m_vertexCount, 0);
}

}  // namespace PGeometry
}  // namespace Zizuz
