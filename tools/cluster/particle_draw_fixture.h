// The particle drawing fixture: the effects an emitter's materials come
// from. One variant each, with a transform block holding the
// model-view-projection matrix and an "Opaque" pass whose object block takes
// the streams drawn: for quads, the positions (three floats) and colours
// (four floats) the quad and colour operations write; for meshes, the
// mesh's positions and the three rows of each particle's instance
// transform. Their programs are compiled at build time from
// shaders/particle_{vs,mesh_vs,ps}.hlsl.
#pragma once

#include <cstdint>

#include "engine/d3d11/shader_program_d3d11.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PEffectVariant;
class PMaterial;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

namespace ParticleDrawFixtureLayout {
constexpr std::uint32_t kModelViewProjection = 16;
constexpr std::uint32_t kTransformBytes = 80;
constexpr std::uint32_t kObjectStreams = 16;
constexpr std::uint32_t kObjectStreamBytes = 24;
// Room for the mesh kind's four stream records; quads use two.
constexpr std::uint32_t kObjectBytes = kObjectStreams + 4 * kObjectStreamBytes;
}  // namespace ParticleDrawFixtureLayout

enum class ParticleDrawKind { kQuads, kMeshes };

struct ParticleDrawFixture {
    ParticleDrawKind m_kind = ParticleDrawKind::kQuads;
    Zizuz::PRendering::PEffectVariant* m_variant = nullptr;
    Zizuz::PRendering::PMaterial* m_material = nullptr;
};

// The effect of the kind and a material of it in the cluster (the rendering
// module started); false when an object cannot be made.
bool buildParticleDrawEffect(Zizuz::PCluster& cluster, ParticleDrawFixture& fixture,
                             ParticleDrawKind kind = ParticleDrawKind::kQuads);

struct ParticleDrawPrograms {
    Zizuz::PRendering::PShaderVertexProgram m_vertex;
    Zizuz::PRendering::PShaderFragmentProgram m_fragment;
};

// Gives the pass the programs: vertex constants level 2's matrix at byte 0;
// streams position (slot 0) and colour (slot 1), or position and the
// instance rows (slots 1 to 3, stepping once a particle). No depth test and no
// culling, so particles cover each other in the order they are drawn; the
// colour is blended over the target by its alpha. False when an array
// cannot be made.
bool attachParticleDrawPrograms(const ParticleDrawFixture& fixture, ParticleDrawPrograms& programs);

}  // namespace ZizuzTools
