// Triangle-list shapes and the unpacking of their indices and positions.
#include "engine/geometry/shape.h"

#include <algorithm>
#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/data_type.h"

namespace Zizuz {
namespace PGeometry {
namespace {

// IEEE half to float: zero, subnormals, infinities and NaN included.
float halfToFloat(std::uint16_t half) {
    const std::uint32_t sign = (half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1Fu;
    std::uint32_t mantissa = half & 0x3FFu;
    std::uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else {
            // Subnormal: normalise into the float's range.
            std::int32_t shift = 0;
            while ((mantissa & 0x400u) == 0) {
                mantissa <<= 1;
                ++shift;
            }
            mantissa &= 0x3FFu;
            bits = sign | static_cast<std::uint32_t>(127 - 15 - shift + 1) << 23 | mantissa << 13;
        }
    } else if (exponent == 0x1F) {
        bits = sign | 0x7F800000u | mantissa << 13;
    } else {
        bits = sign | (exponent + 127 - 15) << 23 | mantissa << 13;
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class T>
T load(const std::uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::int32_t signExtend(std::uint32_t value, std::uint32_t bits) {
    const std::uint32_t shift = 32 - bits;
    return static_cast<std::int32_t>(value << shift) >> shift;
}

// Group bases of the data-type codes and the width of one component.
constexpr std::uint32_t kFloat = 0, kHalf = 4, kUInt32 = 8, kUNorm16 = 12, kUNorm8 = 16, kUInt16 = 20, kUInt8 = 24,
                        kInt32 = 28, kSNorm16 = 32, kSNorm8 = 36, kInt16 = 40, kInt8 = 44, kPacked111110 = 51;

std::uint32_t componentSize(std::uint32_t kind) {
    switch (kind) {
        case kHalf: case kUNorm16: case kUInt16: case kSNorm16: case kInt16: return 2;
        case kUNorm8: case kUInt8: case kSNorm8: case kInt8: return 1;
        case kFloat: case kUInt32: case kInt32: case kPacked111110: default: return 4;
    }
}

float component(std::uint32_t kind, const std::uint8_t* bytes) {
    switch (kind) {
        case kHalf: return halfToFloat(load<std::uint16_t>(bytes));
        case kUInt32: return static_cast<float>(load<std::uint32_t>(bytes));
        case kUNorm16: return static_cast<float>(load<std::uint16_t>(bytes)) / 65535.0f;
        case kUNorm8: return static_cast<float>(*bytes) / 255.0f;
        case kUInt16: return static_cast<float>(load<std::uint16_t>(bytes));
        case kUInt8: return static_cast<float>(*bytes);
        case kInt32: return static_cast<float>(load<std::int32_t>(bytes));
        case kSNorm16: return static_cast<float>(load<std::int16_t>(bytes)) * (1.0f / 32768.0f);
        case kSNorm8: return static_cast<float>(static_cast<std::int8_t>(*bytes)) * (1.0f / 128.0f);
        case kInt16: return static_cast<float>(load<std::int16_t>(bytes));
        case kInt8: return static_cast<float>(static_cast<std::int8_t>(*bytes));
        default: return load<float>(bytes);
    }
}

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

// A loaded shape's counts need not match its arrays: one that claims more
// than its bytes hold gives no data rather than a read past them.
bool PShape::indicesFit() const {
    const std::uint64_t size = m_indexFormat == kIndexFormat32 ? 4 : 2;
    return std::uint64_t{m_indexCount} * size <= m_indices.count();
}

bool PShape::verticesFit() const {
    return std::uint64_t{m_vertexCount} * getDataTypeSize(m_vertexFormat) <= m_vertexData.count();
}

const std::uint16_t* PShape::getIndices16() const {
    return m_indexFormat == kIndexFormat16 && indicesFit() ? reinterpret_cast<const std::uint16_t*>(m_indices.m_els)
                                                           : nullptr;
}

const std::uint32_t* PShape::getIndices32(PArray<std::uint32_t>* scratch) const {
    if (!indicesFit()) {
        return nullptr;
    }
    if (m_indexFormat == kIndexFormat32) {
        return reinterpret_cast<const std::uint32_t*>(m_indices.m_els);
    }
    if (m_indexFormat != kIndexFormat16 || scratch == nullptr ||
        scratch->resize(m_indexCount) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < m_indexCount; ++index) {
        (*scratch)[index] = load<std::uint16_t>(m_indices.m_els + index * 2);
    }
    return scratch->m_els;
}

const float* PShape::getVertexPositions(PArray<float>* scratch) const {
    if (!verticesFit()) {
        return nullptr;
    }
    if (m_vertexFormat == kVertexFormatFloat3) {
        return reinterpret_cast<const float*>(m_vertexData.m_els);
    }
    const std::uint32_t vertexSize = getDataTypeSize(m_vertexFormat);
    // Vertices without a data type hold nothing to convert.
    if (scratch == nullptr || (vertexSize == 0 && m_vertexCount != 0) ||
        scratch->resize(3 * m_vertexCount) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    std::fill(scratch->begin(), scratch->end(), 0.0f);
    const std::uint32_t kind = getDataTypeGroupBase(m_vertexFormat);
    const std::uint32_t width = componentSize(kind);
    const std::uint32_t components = std::min<std::uint32_t>(3, vertexSize / width);
    for (std::uint32_t vertex = 0; vertex < m_vertexCount; ++vertex) {
        const std::uint8_t* bytes = m_vertexData.m_els + std::uint64_t{vertex} * vertexSize;
        float* out = scratch->m_els + 3 * vertex;
        if (kind == kPacked111110) {
            const std::uint32_t packed = load<std::uint32_t>(bytes);
            out[0] = static_cast<float>(signExtend(packed & 0x7FFu, 11)) / 1023.0f;
            out[1] = static_cast<float>(signExtend((packed >> 11) & 0x7FFu, 11)) / 1023.0f;
            out[2] = static_cast<float>(signExtend(packed >> 22, 10)) / 511.0f;
            continue;
        }
        for (std::uint32_t axis = 0; axis < components; ++axis) {
            out[axis] = component(kind, bytes + axis * width);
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
