// The sprite fixture: the effect a sprite collection's material comes from.
// One variant whose material holds "TextureSampler" (a texture record) and
// "LinearClampSampler" (a sampler record), a transform block with the
// model-view-projection matrix, and an "Opaque" pass whose object block
// takes the quad's corner and the four instance streams. Its programs are
// compiled at build time from shaders/sprite_{vs,ps}.hlsl.
#pragma once

#include <cstdint>

#include "engine/d3d11/shader_program_d3d11.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

namespace SpriteFixtureLayout {
constexpr std::uint32_t kMaterialTexture = 32;
constexpr std::uint32_t kMaterialSampler = 56;
constexpr std::uint32_t kMaterialBytes = 80;
constexpr std::uint32_t kModelViewProjection = 16;
constexpr std::uint32_t kTransformBytes = 80;
// The object block's stream records: the corner, then the instance streams.
constexpr std::uint32_t kObjectStreams = 16;
constexpr std::uint32_t kObjectStreamBytes = 24;
constexpr std::uint32_t kObjectBytes = kObjectStreams + 5 * kObjectStreamBytes;
}  // namespace SpriteFixtureLayout

struct SpriteFixture {
    Zizuz::PRendering::PEffectVariant* m_variant = nullptr;
    Zizuz::PRendering::PMaterial* m_material = nullptr;
    // width x height "RGBA8", not created on a device.
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
};

// The effect, a material of it and a texture of that size in the cluster
// (the rendering module started); false when an object cannot be made.
bool buildSpriteEffect(Zizuz::PCluster& cluster, SpriteFixture& fixture, std::uint32_t textureWidth = 4,
                       std::uint32_t textureHeight = 4);

struct SpriteFixturePrograms {
    Zizuz::PRendering::PShaderVertexProgram m_vertex;
    Zizuz::PRendering::PShaderFragmentProgram m_fragment;
};

// Gives the pass the programs: vertex constants level 2's matrix at byte 0;
// streams corner (slot 0) and the four instance streams (slots 1 to 4);
// fragment resources the texture at t0 and the sampler at s0. No depth
// test, so sprites cover each other in the order they are drawn; no
// culling; every colour channel written. False when an array cannot be made.
bool attachSpritePrograms(const SpriteFixture& fixture, SpriteFixturePrograms& programs);

}  // namespace ZizuzTools
