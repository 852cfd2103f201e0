/*
 * Turns layout flags into vertex attributes: attributeOf() gives the fixed properties of one bit,
 * and primitiveLayoutAttributes() packs the chosen ones without padding. The stride is read off
 * the last packed attribute, so it cannot disagree with the offsets.
 */
#include "framework/app/primitive_layout.h"

#include "engine/geometry/render_data_type.h"

namespace {

constexpr std::uint8_t kTwoFloats = 1;
constexpr std::uint8_t kThreeFloats = 2;
constexpr std::uint8_t kFourFloats = 3;

FPrimitiveAttribute attributeOf(std::uint32_t bitIndex) {
    if (bitIndex == 0) {
        return {kPrimitivePosition, 0, 12, &Zizuz::PGeometry::g_renderDataTypeVertex, 0, kThreeFloats};
    }
    if (bitIndex == 1) {
        return {kPrimitiveNormal, 0, 12, &Zizuz::PGeometry::g_renderDataTypeNormal, 0, kThreeFloats};
    }
    // Bits 2-11 are texture sets 0-9, so bit 5 is set 3; bits 12 and 13 are colour sets 0 and 1.
    if (bitIndex < 12) {
        return {1u << bitIndex, 0, 8, &Zizuz::PGeometry::g_renderDataTypeST, static_cast<std::uint8_t>(bitIndex - 2),
                kTwoFloats};
    }
    return {1u << bitIndex, 0, 16, &Zizuz::PGeometry::g_renderDataTypeColor,
            static_cast<std::uint8_t>(bitIndex - 12), kFourFloats};
}

}  // namespace

std::uint32_t primitiveLayoutAttributes(std::uint32_t flags, FPrimitiveAttribute* out) {
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
    for (std::uint32_t bit = 0; bit < kPrimitiveMaxStreams; ++bit) {
        if ((flags & (1u << bit)) == 0) {
            continue;
        }
        FPrimitiveAttribute attribute = attributeOf(bit);
        // Flags 0x1005 give position at 0, texture set 0 at 12 and colour at 20: stride 36.
        attribute.offset = offset;
        offset += attribute.size;
        out[count++] = attribute;
    }
    return count;
}

std::uint32_t primitiveLayoutStride(std::uint32_t flags) {
    FPrimitiveAttribute attributes[kPrimitiveMaxStreams];
    const std::uint32_t count = primitiveLayoutAttributes(flags, attributes);
    return count == 0 ? 0 : attributes[count - 1].offset + attributes[count - 1].size;
}

std::uint32_t primitiveLayoutStreamCount(std::uint32_t flags) {
    return static_cast<std::uint32_t>(__builtin_popcount(flags & kPrimitiveDefinedBits));
}
