/*
 * Builds the effect, texture and material that skinned figures are drawn with. buildFigureMaterial
 * creates the objects, and fillVariant lays out the parameter blocks and fills three scene passes
 * through fillPass and fillShader. The three passes share one vertex program, made by the first
 * and handed on by reference, while each gets its own fragment program. The byte offsets below tie
 * the parameter definitions to the tables that feed the shader constants, so both have to change
 * together. figureLightShare gives the figure's light level on the CPU.
 */
#include "tools/demo/demo_figure_material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/texture_format.h"
#include "tools/cluster/effect_objects.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"
#include "tools/demo/demo_material_blocks.h"

namespace Zizuz {
namespace PRendering {
// Const objects at namespace scope have internal linkage by default, so the definitions must be
// extern too, in this same namespace, for these to link.
extern const unsigned char kDemoFigureVertex[];
extern const std::uint32_t kDemoFigureVertexStoredLength;
extern const unsigned char kDemoFigurePixel[];
extern const std::uint32_t kDemoFigurePixelStoredLength;
extern const unsigned char kDemoFigurePixelDepth[];
extern const std::uint32_t kDemoFigurePixelDepthStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {
namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using ZizuzTools::LevelEntry;
using ZizuzTools::ProgramStream;

// The material's parameters.
constexpr std::uint16_t kColour = 32;
// The offsets run on without gaps: the colour's 16 bytes from 32 end at 48, the texture's 24 at 72
// and the sampler's 24 at 96, which is the block's size. A new parameter moves everything after
// it.
constexpr std::uint16_t kTexture = 48;
constexpr std::uint16_t kSampler = 72;
constexpr std::uint32_t kMaterialBytes = 96;
// The transform block: the model-view-projection, the world-to-object
// matrix and the segment's bone matrices.
constexpr std::uint16_t kModelViewProjection = 16;
constexpr std::uint16_t kWorldToObject = 80;
constexpr std::uint16_t kBones = 144;
// Each bone slot takes a 4x4 float matrix, 64 bytes, so the block grows with kFigureBoneSlots.
constexpr std::uint32_t kTransformBytes = kBones + 64 * kFigureBoneSlots;
// The object block: the instance's colour, then the stream records.
constexpr std::uint16_t kNodeColour = 16;
constexpr std::uint16_t kStreamRecords = 32;
constexpr std::uint32_t kStreamCount = 5;
// 32 + 24 * 5 = 152 bytes. A further stream has to raise kStreamCount, which sizes this block as
// well as kStreams.
constexpr std::uint32_t kObjectBytes = kStreamRecords + 24 * kStreamCount;
// The constant buffer has no leading gap, unlike the transform block: the two matrices fill bytes
// 0 to 127 and the bones start at 128.
constexpr std::uint32_t kVertexConstantBytes = 128 + 64 * kFigureBoneSlots;
constexpr std::uint32_t kPixelConstantBytes = 32;
// The engine's "Shadow".
constexpr std::uint32_t kEngineShadowPass = 2;

// The two skinning streams follow the mesh's own. Indices and weights both arrive as four floats,
// so a vertex can name up to four bones and the indices are floats too.
const std::array<ProgramStream, kStreamCount> kStreams = meshStreamsThen<2>({{
    {"BLENDINDICES", &PGeometry::g_renderDataTypeSkinIndices, "BLENDINDICES", 0, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {"BLENDWEIGHT", &PGeometry::g_renderDataTypeSkinWeights, "BLENDWEIGHT", 0, DXGI_FORMAT_R32G32B32A32_FLOAT},
}});

// Fills one shader with a single pass. vertex is both input and output: when null, a program is
// made and left in it for the next call; otherwise the existing one is reused.
bool fillShader(PCluster& cluster, PShader& shader, PShaderVertexProgram*& vertex, bool depthOnly) {
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    shader.m_parameterBufferSize = kObjectBytes;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR ||
        !ZizuzTools::defineStreams(shader, kStreams.data(), kStreamCount, kStreamRecords) ||
        shader.m_parameterDefinitionsForPasses.resize(1) != ZE_RESULT_NO_ERROR ||
        !ZizuzTools::defineParameter(shader.m_parameterDefinitionsForPasses[0], "nodeMaterialDiffuse", 239,
                                     ZizuzTools::kDataFloat4, kNodeColour, 16)) {
        return false;
    }
    // Taken only after the resize above, as the element doesn't exist before it.
    PShaderPass& pass = shader.m_passes[0];
    if (vertex == nullptr) {
        vertex = ZizuzTools::makeProgram<PShaderVertexProgram>(cluster);
        if (vertex == nullptr || !ZizuzTools::setProgramCode(*vertex, kDemoFigureVertex, kDemoFigureVertexStoredLength,
                                                             kVertexConstantBytes)) {
            return false;
        }
    }
    auto* fragment = ZizuzTools::makeProgram<PShaderFragmentProgram>(cluster);
    // The depth-only program is given 0 constant bytes, which is why its fragment tables are left
    // unfilled further down. Stream inputs are added on every call, even for a reused vertex
    // program, because the call also takes this pass.
    if (fragment == nullptr ||
        !(depthOnly ? ZizuzTools::setProgramCode(*fragment, kDemoFigurePixelDepth, kDemoFigurePixelDepthStoredLength, 0)
                    : ZizuzTools::setProgramCode(*fragment, kDemoFigurePixel, kDemoFigurePixelStoredLength,
                                                 kPixelConstantBytes)) ||
        !ZizuzTools::addStreamInputs(*vertex, pass, kStreams.data(), kStreamCount, kStreamRecords)) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = fragment;
    using ZizuzTools::kParameterLevelMaterial;
    using ZizuzTools::kParameterLevelObject;
    using ZizuzTools::kParameterLevelTransforms;
    // Each entry pairs an offset in a parameter block with one in the constant buffer: the bones
    // go from 144 in the transform block to 128. The sizes must add up to kVertexConstantBytes.
    const LevelEntry vertexConstants[] = {
        {kParameterLevelTransforms, kModelViewProjection, 0, 64, ZizuzTools::kDataMatrix4x4},
        {kParameterLevelTransforms, kWorldToObject, 64, 64, ZizuzTools::kDataMatrix4x4},
        {kParameterLevelTransforms, kBones, 128, 64 * kFigureBoneSlots, ZizuzTools::kDataMatrix4x4},
    };
    // The material's colour and the instance's colour come from different blocks and sit side by
    // side, 16 bytes each, filling kPixelConstantBytes.
    const LevelEntry pixelConstants[] = {{kParameterLevelMaterial, kColour, 0, 16, ZizuzTools::kDataFloat4},
                                         {kParameterLevelObject, kNodeColour, 16, 16, ZizuzTools::kDataFloat4}};
    const LevelEntry pixelResources[] = {{kParameterLevelMaterial, kTexture, 0, 0, 0},
                                         {kParameterLevelMaterial, kSampler, 0, 0, 0}};
    // The literal counts have to match the lengths of the arrays above.
    if (!ZizuzTools::fillTable(pass.m_vertexParameterLocation, vertexConstants, 3) ||
        (!depthOnly && (!ZizuzTools::fillTable(pass.m_fragmentParameterLocation, pixelConstants, 2) ||
                        !ZizuzTools::fillTable(pass.m_fragmentTexParameterLocation, pixelResources, 2)))) {
        return false;
    }
    // A less-or-equal depth test that writes; the colour pass blends by the
    // instance colour's alpha, so a fading character fades.
    PShaderPassStateD3D11& state = pass.m_state;
    state.m_depthDesc.DepthEnable = TRUE;
    state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    // Depth is written even while a figure fades, so it still hides whatever is drawn behind it
    // later.
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    state.m_importantState = ZizuzTools::kPassStateDepth | ZizuzTools::kPassStateDepthWrite;
    if (!depthOnly) {
        D3D11_RENDER_TARGET_BLEND_DESC& target = state.m_blendDesc.RenderTarget[0];
        target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
        target.BlendEnable = TRUE;
        target.SrcBlend = D3D11_BLEND_SRC_ALPHA;
        target.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
        // Alpha uses ONE instead of SRC_ALPHA so that coverage builds up: with additive blending,
        // 0.25 over 0.5 gives 0.25 + 0.75 * 0.5 = 0.625.
        target.SrcBlendAlpha = D3D11_BLEND_ONE;
        target.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
        // Adds to the depth flags, so it must come after the plain assignment above.
        state.m_importantState |= ZizuzTools::kPassStateBlend | ZizuzTools::kPassStateColourWrite;
    }
    return true;
}

bool fillPass(PCluster& cluster, PSceneRenderPass& pass, PSceneRenderPassType* type, PShaderVertexProgram*& vertex,
              bool depthOnly) {
    pass.m_passType = type;
    pass.m_flags = 0;
    // The null check on type is made here, so callers can pass the result of a pass type lookup
    // straight in.
    if (type == nullptr || pass.m_shaders.resize(1) != ZE_RESULT_NO_ERROR ||
        pass.m_variantsFoldingTable.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    pass.m_variantsFoldingTable[0] = {};
    return fillShader(cluster, pass.m_shaders[0], vertex, depthOnly);
}

bool fillVariant(PCluster& cluster, PEffectVariant& variant) {
    using ZizuzTools::defineParameter;
    if (variant.m_tweakableShaderParameterDefinitions.resize(3) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(3) != ZE_RESULT_NO_ERROR ||
        variant.m_sceneRenderPasses.resize(3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Fetched after the resizes, since resizing may replace the storage that m_els points to.
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    PShaderParameterDefinition* untweakable = variant.m_untweakableShaderParameterDefinitions.m_els;
    variant.m_tweakableParameterBufferSize = kMaterialBytes;
    variant.m_untweakableParameterBufferSize = kTransformBytes;
    // Starts out null so that the first fillPass makes the program and the other two reuse it.
    PShaderVertexProgram* vertex = nullptr;
    // && runs left to right and stops at the first failure, so the passes are filled in order and
    // the shared vertex program exists before the second needs it. The bone array's size is cast
    // to 16 bits, which holds up to 1023 slots: 1023 * 64 = 65472, while 1024 * 64 would wrap to
    // 0.
    return defineParameter(tweakable[0], "DiffuseColour", 65, ZizuzTools::kDataFloat4, kColour, 16) &&
           defineParameter(tweakable[1], "DiffuseTexture", 66, kShaderDataTypeNone, kTexture, 24) &&
           defineParameter(tweakable[2], "DiffuseSampler", 71, kShaderDataTypeNone, kSampler, 24) &&
           defineParameter(untweakable[0], "modelviewproj", 132, ZizuzTools::kDataMatrix4x4, kModelViewProjection, 64) &&
           defineParameter(untweakable[1], "worldToObject", 133, ZizuzTools::kDataMatrix4x4, kWorldToObject, 64) &&
           defineParameter(untweakable[2], "boneTransforms", 143, ZizuzTools::kDataMatrix4x4, kBones,
                           static_cast<std::uint16_t>(64 * kFigureBoneSlots), kFigureBoneSlots) &&
           fillPass(cluster, variant.m_sceneRenderPasses[0], findOrCreateSceneRenderPassType("OpaqueChr"), vertex, false) &&
           fillPass(cluster, variant.m_sceneRenderPasses[1], getEngineSceneRenderPassType(kEngineShadowPass), vertex, true) &&
           fillPass(cluster, variant.m_sceneRenderPasses[2], findOrCreateSceneRenderPassType("PortraitOpaque"), vertex,
                    false);
}

}  // namespace

float figureLightShare(float nx, float ny, float nz) {
    // As shaders/figure/figure_ps.hlsl: kLight and kAmbient.
    const float light[3] = {0.38f, 0.8f, 0.46f};
    // Only the light direction is normalised; the normal passed in must already have unit length.
    const float length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    const float facing = (nx * light[0] + ny * light[1] + nz * light[2]) / length;
    constexpr float kAmbient = 0.62f;
    // Ranges from 0.62 facing away to 1 facing the light. For the normal (0, 1, 0), facing is 0.8
    // / 0.998 = 0.80 and the share 0.62 + 0.38 * 0.80 = 0.92.
    return kAmbient + (1.0f - kAmbient) * std::clamp(facing, 0.0f, 1.0f);
}

// Writes to out only once everything has succeeded; on false it is left as it was.
bool buildFigureMaterial(PCluster& cluster, FigureMaterial& out) {
    auto* effect = ZizuzTools::make<PEffect>(cluster);
    auto* texture = ZizuzTools::make<PTexture2D>(cluster);
    if (effect == nullptr || texture == nullptr || !ZizuzTools::fillPlainEffect(*effect, "figure.fx")) {
        return false;
    }
    PEffectVariant* variant = ZizuzTools::placeFirstVariant(cluster, *effect);
    // Gives the texture its size and format; nothing here writes its texels.
    if (variant == nullptr || !fillVariant(cluster, *variant) ||
        texture->setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Matches the single pass fillShader gives each shader, and has to grow if one gets more.
    variant->m_largestShaderPassCount = 1;
    // Created after fillVariant, when the variant already has its parameter definitions and buffer
    // sizes.
    PMaterial* material = variant->createMaterial(&cluster);
    if (material == nullptr || !ZizuzTools::bindMaterialTexture(*material, *variant, "DiffuseTexture", texture)) {
        return false;
    }
    // Parameters are found by name, so this string must equal the one defined in fillVariant.
    material->setParameterVector4("DiffuseColour", Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    out.m_variant = variant;
    out.m_material = material;
    out.m_texture = texture;
    return true;
}

}  // namespace DemoTool
