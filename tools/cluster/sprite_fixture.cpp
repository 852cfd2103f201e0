// The sprite fixture's objects.
#include "tools/cluster/sprite_fixture.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"
#include "tools/cluster/effect_objects.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"

namespace Zizuz {
namespace PRendering {
// The embedded SPIR-V of shaders/sprite_{vs,ps}.hlsl; each stored length
// counts two bytes past the code.
extern const unsigned char kSpriteVertexShaderCode[];
extern const std::uint32_t kSpriteVertexShaderCodeStoredLength;
extern const unsigned char kSpritePixelShaderCode[];
extern const std::uint32_t kSpritePixelShaderCodeStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using namespace SpriteFixtureLayout;

// Must agree with the 5 in kObjectBytes, which sizes the object block: 16 + 5 * 24 = 136 bytes.
constexpr std::uint32_t kStreamCount = 5;

// One table serves both defineStreams in fillVariant and addStreamInputs in attachSpritePrograms,
// so the shader's stream parameters and the vertex program's inputs cannot drift apart. The corner
// is two floats; each instance stream is four. A change of order or format here has to be matched
// by the inputs of the vertex shader.
const ProgramStream kStreams[kStreamCount] = {
    {"POSITION", &PGeometry::g_renderDataTypeVertex, "POSITION", 0, DXGI_FORMAT_R32G32_FLOAT},
    {"TEXCOORD1", &PGeometry::g_renderDataTypeInstanceTransform0, "TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD2", &PGeometry::g_renderDataTypeInstanceTransform1, "TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD3", &PGeometry::g_renderDataTypeInstanceTransform2, "TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD4", &PGeometry::g_renderDataTypeInstanceColor, "TEXCOORD", 4, DXGI_FORMAT_R32G32B32A32_FLOAT},
};

// Gives each array its size before indexing it. On false the variant may be half filled, and
// buildSpriteEffect then stops before making a material from it.
bool fillVariant(PEffectVariant& variant) {
    if (variant.m_tweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(1) != ZE_RESULT_NO_ERROR ||
        variant.m_sceneRenderPasses.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    // The offsets leave no gaps: the texture record at 32 takes 24 bytes and ends at 56, where the
    // sampler record starts, and that one ends at 80, which is kMaterialBytes. The matrix at 16
    // takes 64 bytes and ends at 80, which is kTransformBytes. Moving one record means moving the
    // others and the block size.
    if (!defineParameter(tweakable[0], "TextureSampler", kCaptureTexture2D, kShaderDataTypeNone, kMaterialTexture, 24) ||
        !defineParameter(tweakable[1], "LinearClampSampler", kCaptureSampler, kShaderDataTypeNone, kMaterialSampler, 24) ||
        !defineParameter(variant.m_untweakableShaderParameterDefinitions[0], "modelviewproj", 132, kDataMatrix4x4,
                         kModelViewProjection, 64)) {
        return false;
    }
    variant.m_tweakableParameterBufferSize = kMaterialBytes;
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
    shader.m_parameterBufferSize = kObjectBytes;
    // The single shader pass is only made here; its programs, location tables and state come later
    // from attachSpritePrograms.
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR || !defineStreams(shader, kStreams, kStreamCount, kObjectStreams)) {
        return false;
    }
    // Has to follow the size given to the shader's m_passes above.
    variant.m_largestShaderPassCount = 1;
    return true;
}

}  // namespace

// The fixture is written only after every step has succeeded, so a failed call leaves its pointers
// as they were. Objects made before the failure are not removed here and stay with the cluster.
bool buildSpriteEffect(PCluster& cluster, SpriteFixture& fixture, std::uint32_t textureWidth, std::uint32_t textureHeight) {
    auto* effect = make<PEffect>(cluster);
    auto* texture = make<PTexture2D>(cluster);
    if (effect == nullptr || texture == nullptr || !fillPlainEffect(*effect, "sprite_fixture.fx")) {
        return false;
    }
    PEffectVariant* variant = placeFirstVariant(cluster, *effect);
    if (variant == nullptr) {
        return false;
    }
    // The variant gets its parameter definitions and buffer sizes before createMaterial is called
    // on it below.
    if (!fillVariant(*variant) ||
        texture->setDimensions(textureWidth, textureHeight, findBuiltInTextureFormat("RGBA8"), 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PMaterial* material = variant->createMaterial(&cluster);
    if (material == nullptr) {
        return false;
    }
    fixture.m_variant = variant;
    fixture.m_material = material;
    fixture.m_texture = texture;
    return true;
}

// Needs a fixture that buildSpriteEffect has completed, because the first pass, shader and shader
// pass are indexed without a count test. The shader pass keeps the addresses of the two programs,
// so the caller's SpriteFixturePrograms must stay in place for as long as the pass is used.
bool attachSpritePrograms(const SpriteFixture& fixture, SpriteFixturePrograms& programs) {
    if (fixture.m_variant == nullptr) {
        return false;
    }
    PShaderPass& pass = fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0];
    // Copies the 64 bytes at offset 16 of the transform block to the start of the vertex
    // constants, whose size is the 64 handed to setProgramCode below. The fragment program has no
    // constants and passes 0.
    const LevelEntry vertexConstants[] = {{kParameterLevelTransforms, kModelViewProjection, 0, 64, kDataMatrix4x4}};
    // Both entries can name slot 0 because textures and samplers are numbered separately in D3D11.
    const LevelEntry fragmentResources[] = {{kParameterLevelMaterial, kMaterialTexture, 0, 0, 0},
                                            {kParameterLevelMaterial, kMaterialSampler, 0, 0, 0}};
    if (!setProgramCode(programs.m_vertex, kSpriteVertexShaderCode, kSpriteVertexShaderCodeStoredLength, 64) ||
        !setProgramCode(programs.m_fragment, kSpritePixelShaderCode, kSpritePixelShaderCodeStoredLength, 0) ||
        !fillTable(pass.m_vertexParameterLocation, vertexConstants, 1) ||
        !fillTable(pass.m_fragmentTexParameterLocation, fragmentResources, 2) ||
        !addStreamInputs(programs.m_vertex, pass, kStreams, kStreamCount, kObjectStreams)) {
        return false;
    }
    // Set only once code, tables and inputs are all in place, so a failure above leaves the pass's
    // program pointers unchanged.
    pass.m_vertexProgram = &programs.m_vertex;
    pass.m_fragmentProgram = &programs.m_fragment;
    PShaderPassStateD3D11& state = pass.m_state;
    state.m_depthDesc.DepthEnable = FALSE;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    state.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    // The flags name exactly the settings assigned above. Of the blend description only the write
    // mask is set, and no blending flag is raised.
    state.m_importantState = kPassStateDepth | kPassStateDepthWrite | kPassStateCull | kPassStateColourWrite;
    return true;
}

}  // namespace ZizuzTools
