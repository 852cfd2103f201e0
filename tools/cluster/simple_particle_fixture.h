// The simple-particle fixture: the effect of "SIMPLE_PARTICLE_SHADER". One
// variant whose material holds "TextureSampler" (a texture record) and
// "TextureSamplerState" (its sampler record), a transform block with the
// model-view-projection and model-view matrices, and an "Opaque" pass of two
// shaders chosen by the "SP_SPRITE" context switch: 0 world space, 1 screen
// space. Their object block takes the quad's corner and texture
// coordinates and the four instance streams. The programs are compiled at
// build time from shaders/simple_particle_{vs,ps}.hlsl (the screen-space
// vertex program with -DSP_SPRITE).
#pragma once

#include <cstdint>

#include "engine/d3d11/shader_program_d3d11.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PContextSwitch;
class PEffectVariant;
class PMaterial;
class PSamplerState;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

// The variant in the cluster (the rendering module started), its effect
// keyed on that switch; null when an object cannot be made.
Zizuz::PRendering::PEffectVariant* buildSimpleParticleEffect(Zizuz::PCluster& cluster,
                                                             Zizuz::PRendering::PContextSwitch* spriteSwitch);

struct SimpleParticlePrograms {
    Zizuz::PRendering::PShaderVertexProgram m_worldVertex;
    Zizuz::PRendering::PShaderVertexProgram m_screenVertex;
    Zizuz::PRendering::PShaderFragmentProgram m_fragment;
    void releaseResources();
};

// Gives both shaders their programs: vertex constants the two matrices of
// the transform level; streams corner (slot 0), texture coordinates (slot
// 1) and the instance streams (slots 2 to 5); fragment resources the
// texture at t0 and its sampler at s0. Blending, depth, culling and colour
// writes are left to the renderer's state.
bool attachSimpleParticlePrograms(Zizuz::PRendering::PEffectVariant* variant, SimpleParticlePrograms& programs);

// The sampler the shader pairs with "TextureSampler", written into a
// material of the variant; false when it has no such parameter.
bool bindSimpleParticleSampler(Zizuz::PRendering::PMaterial* material, Zizuz::PRendering::PSamplerState* sampler);

}  // namespace ZizuzTools
