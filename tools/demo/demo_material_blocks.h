// What the demo's materials share: the three streams every demo mesh
// carries (position, normal, texture coordinates), which each material's
// vertex program reads first, and the transform block of the materials
// drawn by a model-view-projection and a model matrix (the map's and the
// minimap's).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tools/cluster/pass_building.h"

namespace Zizuz::PRendering {
class PShaderParameterDefinition;
}

namespace DemoTool {

inline constexpr std::uint32_t kMeshStreamCount = 3;
const std::array<ZizuzTools::ProgramStream, kMeshStreamCount>& meshStreams();

// The mesh's streams, then a material's own, in input-slot order.
template <std::size_t N>
std::array<ZizuzTools::ProgramStream, kMeshStreamCount + N> meshStreamsThen(
    const std::array<ZizuzTools::ProgramStream, N>& own) {
    std::array<ZizuzTools::ProgramStream, kMeshStreamCount + N> streams{};
    for (std::uint32_t n = 0; n < kMeshStreamCount; ++n) {
        streams[n] = meshStreams()[n];
    }
    for (std::size_t n = 0; n < N; ++n) {
        streams[kMeshStreamCount + n] = own[n];
    }
    return streams;
}

// The transform block: "modelviewproj" at byte 16, "model" at byte 80.
namespace TransformBlock {
constexpr std::uint16_t kModelViewProjection = 16;
constexpr std::uint16_t kModel = 80;
constexpr std::uint32_t kBytes = 144;
}  // namespace TransformBlock

// The block's two untweakable definitions, into definitions[0] and [1].
bool defineTransformBlock(Zizuz::PRendering::PShaderParameterDefinition* definitions);
// The vertex program's two constants from the block (its first 128 bytes).
const std::array<ZizuzTools::LevelEntry, 2>& transformBlockConstants();

}  // namespace DemoTool
