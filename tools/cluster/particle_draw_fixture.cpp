// The particle drawing fixture's objects.
#include "tools/cluster/particle_draw_fixture.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "tools/cluster/effect_objects.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"

namespace Zizuz {
namespace PRendering {
// The embedded SPIR-V of shaders/particle_{vs,ps}.hlsl; each stored length
// counts two bytes past the code.
extern const unsigned char kParticleVertexShaderCode[];
extern const std::uint32_t kParticleVertexShaderCodeStoredLength;
extern const unsigned char kParticlePixelShaderCode[];
extern const std::uint32_t kParticlePixelShaderCodeStoredLength;
extern const unsigned char kParticleMeshVertexShaderCode[];
extern const std::uint32_t kParticleMeshVertexShaderCodeStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using namespace ParticleDrawFixtureLayout;

// A view of one of the static arrays in streamsOf. It owns nothing, and count has to equal the
// array's length because the loops that use the table have no other bound.
struct StreamTable {
    const ProgramStream* entries;
    std::uint32_t count;
};

// The effect's object block and the vertex program's inputs are both built from this table, so an
// entry's place in it fixes its stream record and its input slot together. Reordering an array
// moves both.
StreamTable streamsOf(ParticleDrawKind kind) {
    static const ProgramStream quads[] = {
        {"POSITION", &PGeometry::g_renderDataTypeVertex, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT},
        {"COLOR", &PGeometry::g_renderDataTypeColor, "COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT},
    };
    static const ProgramStream meshes[] = {
        {"POSITION", &PGeometry::g_renderDataTypeVertex, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT},
        {"TEXCOORD1", &PGeometry::g_renderDataTypeInstanceTransform0, "TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT},
        {"TEXCOORD2", &PGeometry::g_renderDataTypeInstanceTransform1, "TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT},
        {"TEXCOORD3", &PGeometry::g_renderDataTypeInstanceTransform2, "TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT},
    };
    // The counts are written by hand and must change with the arrays above.
    return kind == ParticleDrawKind::kQuads ? StreamTable{quads, 2} : StreamTable{meshes, 4};
}

// Gives the variant exactly one parameter, one scene pass, one shader and one shader pass.
// attachParticleDrawPrograms later takes element 0 at each of these levels without a check, so it
// depends on this having succeeded. A false return can leave the variant partly filled.
bool fillVariant(PEffectVariant& variant, ParticleDrawKind kind) {
    if (variant.m_untweakableShaderParameterDefinitions.resize(1) != ZE_RESULT_NO_ERROR ||
        variant.m_sceneRenderPasses.resize(1) != ZE_RESULT_NO_ERROR ||
        !defineParameter(variant.m_untweakableShaderParameterDefinitions[0], "modelviewproj", 132, kDataMatrix4x4,
                         kModelViewProjection, 64)) {
        return false;
    }
    variant.m_tweakableParameterBufferSize = 0;
    // The matrix starts at byte 16 and takes 64 bytes, so it ends at 80, the size of the whole
    // block.
    variant.m_untweakableParameterBufferSize = kTransformBytes;
    PSceneRenderPass& pass = variant.m_sceneRenderPasses[0];
    pass.m_passType = findOrCreateSceneRenderPassType("Opaque");
    pass.m_flags = 0;
    if (pass.m_passType == nullptr || pass.m_shaders.resize(1) != ZE_RESULT_NO_ERROR ||
        pass.m_variantsFoldingTable.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    pass.m_variantsFoldingTable[0] = {};
    PShader& shader = pass.m_shaders[0];
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    // Both kinds get the same size: 16 + 4 * 24 = 112 bytes. Quads fill two 24-byte records of it
    // and leave the rest unused.
    shader.m_parameterBufferSize = kObjectBytes;
    const StreamTable streams = streamsOf(kind);
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR ||
        !defineStreams(shader, streams.entries, streams.count, kObjectStreams)) {
        return false;
    }
    variant.m_largestShaderPassCount = 1;
    return true;
}

}  // namespace

// The fixture is written only after the last step that can fail, so a false return leaves it as
// the caller passed it.
bool buildParticleDrawEffect(PCluster& cluster, ParticleDrawFixture& fixture, ParticleDrawKind kind) {
    auto* effect = make<PEffect>(cluster);
    if (effect == nullptr || !fillPlainEffect(*effect, "particle_fixture.fx")) {
        return false;
    }
    PEffectVariant* variant = placeFirstVariant(cluster, *effect);
    if (variant == nullptr) {
        return false;
    }
    if (!fillVariant(*variant, kind)) {
        return false;
    }
    // The variant is filled first, so the material is made from final parameter definitions and
    // buffer sizes.
    PMaterial* material = variant->createMaterial(&cluster);
    if (material == nullptr) {
        return false;
    }
    fixture.m_kind = kind;
    fixture.m_variant = variant;
    fixture.m_material = material;
    return true;
}

// The fixture must come from a successful buildParticleDrawEffect; one without a variant gives
// false. The pass is changed in place.
bool attachParticleDrawPrograms(const ParticleDrawFixture& fixture, ParticleDrawPrograms& programs) {
    if (fixture.m_variant == nullptr) {
        return false;
    }
    PShaderPass& pass = fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0];
    // Copies 64 bytes from offset 16 of the transform block to byte 0 of the vertex constants.
    const LevelEntry vertexConstants[] = {{kParameterLevelTransforms, kModelViewProjection, 0, 64, kDataMatrix4x4}};
    const bool quads = fixture.m_kind == ParticleDrawKind::kQuads;
    const StreamTable streams = streamsOf(fixture.m_kind);
    // The vertex program's 64 constant bytes hold just the matrix, and the pixel program, shared
    // by both kinds, has none. The chain stops at the first failure, before the pass is pointed at
    // either program.
    if (!setProgramCode(programs.m_vertex, quads ? kParticleVertexShaderCode : kParticleMeshVertexShaderCode,
                        quads ? kParticleVertexShaderCodeStoredLength : kParticleMeshVertexShaderCodeStoredLength, 64) ||
        !setProgramCode(programs.m_fragment, kParticlePixelShaderCode, kParticlePixelShaderCodeStoredLength, 0) ||
        !fillTable(pass.m_vertexParameterLocation, vertexConstants, 1) ||
        !addStreamInputs(programs.m_vertex, pass, streams.entries, streams.count, kObjectStreams)) {
        return false;
    }
    // The pass keeps plain pointers into programs, so that object must stay at its address for as
    // long as the pass is used.
    pass.m_vertexProgram = &programs.m_vertex;
    pass.m_fragmentProgram = &programs.m_fragment;
    PShaderPassStateD3D11& state = pass.m_state;
    state.m_depthDesc.DepthEnable = FALSE;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    D3D11_RENDER_TARGET_BLEND_DESC& blend = state.m_blendDesc.RenderTarget[0];
    // Colour is source * alpha + target * (1 - alpha): a source of 1.0 at alpha 0.25 over a target
    // of 0.2 gives 0.25 + 0.15 = 0.4. The target's alpha is simply replaced by the source's.
    blend.BlendEnable = TRUE;
    blend.SrcBlend = D3D11_BLEND_SRC_ALPHA;
    blend.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    blend.BlendOp = D3D11_BLEND_OP_ADD;
    blend.SrcBlendAlpha = D3D11_BLEND_ONE;
    blend.DestBlendAlpha = D3D11_BLEND_ZERO;
    blend.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    blend.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    // Names the groups of state set above: blending, depth test, depth write, culling and colour
    // write.
    state.m_importantState =
        kPassStateBlend | kPassStateDepth | kPassStateDepthWrite | kPassStateCull | kPassStateColourWrite;
    return true;
}

}  // namespace ZizuzTools
