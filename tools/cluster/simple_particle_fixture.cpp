// The simple-particle fixture's objects.
#include "tools/cluster/simple_particle_fixture.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"

namespace Zizuz {
namespace PRendering {
// The embedded SPIR-V of shaders/simple_particle_{vs,ps}.hlsl; each stored
// length counts two bytes past the code.
extern const unsigned char kSimpleParticleVertexShaderCode[];
extern const std::uint32_t kSimpleParticleVertexShaderCodeStoredLength;
extern const unsigned char kSimpleParticleScreenVertexShaderCode[];
extern const std::uint32_t kSimpleParticleScreenVertexShaderCodeStoredLength;
extern const unsigned char kSimpleParticlePixelShaderCode[];
extern const std::uint32_t kSimpleParticlePixelShaderCodeStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Used for the stream table, the size of the object buffer, the definitions and the vertex inputs
// alike, so a new stream needs its row in kStreams and this count raised together.
constexpr std::uint32_t kStreamCount = 6;
// One shader for each value of the sprite switch: index 0 draws with the world vertex program,
// index 1 with the screen one.
constexpr std::uint32_t kShaderCount = 2;
// Layout of the material buffer: the texture record takes 24 bytes from 32, so the sampler starts
// at 56 and ends at 80, which is kMaterialBytes.
constexpr std::uint16_t kMaterialTexture = 32;
constexpr std::uint16_t kMaterialSampler = 56;
constexpr std::uint32_t kMaterialBytes = 80;
// Layout of the transform block: two matrices of 64 bytes from byte 16, so the second starts at 80
// and the block ends at 144.
constexpr std::uint16_t kModelViewProjection = 16;
constexpr std::uint16_t kModelView = 80;
constexpr std::uint32_t kTransformBytes = 144;
constexpr std::uint16_t kObjectStreams = 16;
// The offset of the record one past the last stream is where the records end, and so the size of
// the buffer.
constexpr std::uint32_t kObjectBytes = streamRecordOffset(kObjectStreams, kStreamCount);

// Engine stream names carry the number (TEXCOORD3), while a Direct3D semantic is a name and an
// index (TEXCOORD, 3). The row order decides where a stream's record lies, and both fillShader and
// attachTo read this table with the same start, so they agree.
const ProgramStream kStreams[kStreamCount] = {
    {"POSITION", &PGeometry::g_renderDataTypeVertex, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT},
    {"TEXCOORD0", &PGeometry::g_renderDataTypeST, "TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT},
    {"TEXCOORD1", &PGeometry::g_renderDataTypeInstanceTransform0, "TEXCOORD", 1, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD2", &PGeometry::g_renderDataTypeInstanceTransform1, "TEXCOORD", 2, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD3", &PGeometry::g_renderDataTypeInstanceTransform2, "TEXCOORD", 3, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"TEXCOORD4", &PGeometry::g_renderDataTypeInstanceColor, "TEXCOORD", 4, DXGI_FORMAT_R32G32B32A32_FLOAT},
};

// The pass is made here but stays without programs; attachSimpleParticlePrograms fills it later as
// m_passes[0].
bool fillShader(PShader& shader) {
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    shader.m_parameterBufferSize = kObjectBytes;
    return shader.m_passes.resize(1) == ZE_RESULT_NO_ERROR && defineStreams(shader, kStreams, kStreamCount, kObjectStreams);
}

// Sets up the parts that need no programs: material and transform parameters, and one "Opaque"
// scene pass with a shader for each switch value.
bool fillVariant(PEffectVariant& variant) {
    if (variant.m_tweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR ||
        variant.m_sceneRenderPasses.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Taken after the resizes, since a resize may move the elements and leave an earlier pointer
    // dangling.
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    PShaderParameterDefinition* untweakable = variant.m_untweakableShaderParameterDefinitions.m_els;
    // The offsets here are the ones attachTo reads from, so both use the same constants; a
    // parameter moved in one place alone would feed a program the wrong bytes.
    if (!defineParameter(tweakable[0], "TextureSampler", kCaptureTexture2D, kShaderDataTypeNone, kMaterialTexture, 24) ||
        !defineParameter(tweakable[1], "TextureSamplerState", kCaptureSampler, kShaderDataTypeNone, kMaterialSampler, 24) ||
        !defineParameter(untweakable[0], "modelviewproj", 132, kDataMatrix4x4, kModelViewProjection, 64) ||
        !defineParameter(untweakable[1], "modelview", 131, kDataMatrix4x4, kModelView, 64)) {
        return false;
    }
    variant.m_tweakableParameterBufferSize = kMaterialBytes;
    variant.m_untweakableParameterBufferSize = kTransformBytes;
    PSceneRenderPass& pass = variant.m_sceneRenderPasses[0];
    pass.m_passType = findOrCreateSceneRenderPassType("Opaque");
    pass.m_flags = 0;
    if (pass.m_passType == nullptr || pass.m_shaders.resize(kShaderCount) != ZE_RESULT_NO_ERROR ||
        pass.m_variantsFoldingTable.resize(kShaderCount) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < kShaderCount; ++n) {
        pass.m_variantsFoldingTable[n] = {};
        if (!fillShader(pass.m_shaders[n])) {
            return false;
        }
    }
    // Matches the single pass fillShader gives each shader.
    variant.m_largestShaderPassCount = 1;
    return true;
}

// Ties one shader's pass to its programs. The matrices move from bytes 16 and 80 of the transform
// block to bytes 0 and 64 of the vertex constants, 128 bytes together, which is the size given
// with the vertex programs' code below. The texture and sampler entries have no place in a
// constant buffer, so their remaining fields are 0.
bool attachTo(PShaderPass& pass, PShaderVertexProgram& vertex, PShaderFragmentProgram& fragment) {
    const LevelEntry vertexConstants[] = {{kParameterLevelTransforms, kModelViewProjection, 0, 64, kDataMatrix4x4},
                                          {kParameterLevelTransforms, kModelView, 64, 64, kDataMatrix4x4}};
    const LevelEntry fragmentResources[] = {{kParameterLevelMaterial, kMaterialTexture, 0, 0, 0},
                                            {kParameterLevelMaterial, kMaterialSampler, 0, 0, 0}};
    if (!fillTable(pass.m_vertexParameterLocation, vertexConstants, 2) ||
        !fillTable(pass.m_fragmentTexParameterLocation, fragmentResources, 2) ||
        !addStreamInputs(vertex, pass, kStreams, kStreamCount, kObjectStreams)) {
        return false;
    }
    // The pass keeps plain addresses, so both programs must outlive its use.
    pass.m_vertexProgram = &vertex;
    pass.m_fragmentProgram = &fragment;
    // The renderer's blending, depth, culling and colour writes hold.
    pass.m_state.m_importantState = 0;
    return true;
}

}  // namespace

// Builds the effect, its single variant and the switch keys in the cluster. On a null return,
// objects already made stay in the cluster, so a caller should drop it and not try again in the
// same one.
PEffectVariant* buildSimpleParticleEffect(PCluster& cluster, PContextSwitch* spriteSwitch) {
    auto* effect = make<PEffect>(cluster);
    PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    // Only storage is taken here: the variant's constructor needs the effect, so it is run by hand
    // below, once the effect is known to exist.
    PInstanceList* variants = cluster.allocateInstances(1, variantClass, 0);
    if (effect == nullptr || variants == nullptr || spriteSwitch == nullptr ||
        effect->m_effectVariants.resize(1) != ZE_RESULT_NO_ERROR ||
        effect->m_contextSwitches.resize(1) != ZE_RESULT_NO_ERROR ||
        effect->m_contextVariantSwitches.resize(kShaderCount) != ZE_RESULT_NO_ERROR ||
        PString::assign(effect->m_effectFile.m_buffer, "simple_particle_fixture.fx") != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    effect->m_contextSwitches[0] = spriteSwitch;
    // Keys in order: the switch's word 0, then 1.
    for (std::uint32_t n = 0; n < kShaderCount; ++n) {
        // Key n holds the one word n, and its position is also the index of the shader in the
        // scene pass; reordering either would swap the world and screen drawing.
        if (effect->m_contextVariantSwitches[n].setWords(&n, 1) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
    }
    auto* variant = ::new (objectAt<unsigned char>(variantClass, variants->m_firstInstance)) PEffectVariant(effect);
    // The effect refers to the variant before it is filled, and still does so when fillVariant
    // fails and null is returned.
    effect->m_effectVariants[0] = variant;
    return fillVariant(*variant) ? variant : nullptr;
}

// The programs are members of this struct and not objects of the cluster, so whoever holds the
// struct has to release them.
void SimpleParticlePrograms::releaseResources() {
    m_worldVertex.releaseResources();
    m_screenVertex.releaseResources();
    m_fragment.releaseResources();
}

// Expects a variant shaped by buildSimpleParticleEffect; the counts tested here turn away others.
// programs must stay alive and in place while the variant draws, since the passes hold addresses
// into it.
bool attachSimpleParticlePrograms(PEffectVariant* variant, SimpleParticlePrograms& programs) {
    if (variant == nullptr || variant->m_sceneRenderPasses.count() != 1 ||
        variant->m_sceneRenderPasses[0].m_shaders.count() != kShaderCount) {
        return false;
    }
    PSceneRenderPass& pass = variant->m_sceneRenderPasses[0];
    // The code is set for all three programs before any pass is touched, and the first failure
    // ends the chain. Both passes share the pixel program, which has no constants and so gets 0
    // where the vertex programs get 128.
    return setProgramCode(programs.m_worldVertex, kSimpleParticleVertexShaderCode,
                          kSimpleParticleVertexShaderCodeStoredLength, 128) &&
           setProgramCode(programs.m_screenVertex, kSimpleParticleScreenVertexShaderCode,
                          kSimpleParticleScreenVertexShaderCodeStoredLength, 128) &&
           setProgramCode(programs.m_fragment, kSimpleParticlePixelShaderCode, kSimpleParticlePixelShaderCodeStoredLength,
                          0) &&
           attachTo(pass.m_shaders[0].m_passes[0], programs.m_worldVertex, programs.m_fragment) &&
           attachTo(pass.m_shaders[1].m_passes[0], programs.m_screenVertex, programs.m_fragment);
}

// Looks the sampler's place up by name in the material's variant, so a null material or an effect
// without "TextureSamplerState" gives false. A null sampler is not turned away: the record is then
// written with a null pointer.
bool bindSimpleParticleSampler(PMaterial* material, PSamplerState* sampler) {
    const PShaderParameterDefinition* slot =
        material != nullptr ? findMaterialParameter(material->m_effectVariant, "TextureSamplerState") : nullptr;
    if (slot == nullptr) {
        return false;
    }
    PShaderParameterCaptureBufferSampler record;
    record.m_samplerState = sampler;
    return setMaterialParameter(material->m_parameterBuffer, slot, &record, sizeof record) == ZE_RESULT_NO_ERROR;
}

}  // namespace ZizuzTools
