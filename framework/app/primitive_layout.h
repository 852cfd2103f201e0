// Vertex layout flags of primitive meshes: one bit per attribute (position,
// normal, ten texture-coordinate sets, two colour sets), attributes in bit
// order both in the interleaved source vertices and in the streams.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PGeometry {
class PRenderDataType;
}
}  // namespace Zizuz

constexpr std::uint32_t kPrimitivePosition = 0x1;
constexpr std::uint32_t kPrimitiveNormal = 0x2;
constexpr std::uint32_t kPrimitiveTexCoord0 = 0x4;
constexpr std::uint32_t kPrimitiveColour0 = 0x1000;
// Bits 0-13; the others must be 0.
constexpr std::uint32_t kPrimitiveDefinedBits = 0x3FFF;
constexpr std::uint32_t kPrimitiveMaxStreams = 14;

// One attribute of a layout as the draw sees it.
struct FPrimitiveAttribute {
    std::uint32_t bit;
    // Offset and size in the interleaved source vertex.
    std::uint32_t offset;
    std::uint32_t size;
    Zizuz::PGeometry::PRenderDataType* semantic;
    // The index among attributes of its semantic (texture set k, colour set k).
    std::uint8_t semanticIndex;
    // The engine's component kind of the stream: 1 two floats, 2 three, 3 four.
    std::uint8_t componentKind;
};

// The interleaved stride: the sum of the sizes of the set defined bits.
std::uint32_t primitiveLayoutStride(std::uint32_t flags);
// The number of set bits among bits 0-13.
std::uint32_t primitiveLayoutStreamCount(std::uint32_t flags);
// The attributes of the layout in bit order into out (room for
// kPrimitiveMaxStreams); their number.
std::uint32_t primitiveLayoutAttributes(std::uint32_t flags, FPrimitiveAttribute* out);
