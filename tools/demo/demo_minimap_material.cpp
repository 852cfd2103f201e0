/*
 * Makes the effect, shader, programs, texture and material that draw the minimap's areas, all as
 * objects of the caller's cluster. buildMinimapMaterial creates the effect and passes its first
 * variant to fillMinimapVariant, which declares the parameters and the one scene pass and has
 * fillMinimapShader wire up the programs. The offsets of MinimapMaterialLayout serve twice, to
 * define each parameter and to copy it into the pixel constants, so both uses must stay in step. A
 * failed step returns false and leaves the objects already made in the cluster, for the caller to
 * release.
 */
#include "tools/demo/demo_minimap_material.h"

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
// The compiled programs are declared without a bound, so sizeof cannot measure them and each needs
// its stored length beside it.
extern const unsigned char kDemoMinimapVertex[];
extern const std::uint32_t kDemoMinimapVertexStoredLength;
extern const unsigned char kDemoMinimapPixel[];
extern const std::uint32_t kDemoMinimapPixelStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {
namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
namespace MinimapLayout = MinimapMaterialLayout;
using ZizuzTools::LevelEntry;
using ZizuzTools::ProgramStream;

// The object block: the mesh streams' records.
constexpr std::uint16_t kMinimapStreamRecords = 16;
// Each mesh stream adds a 24-byte record after the first 16 bytes; four streams, for instance,
// would take 16 + 96 = 112 bytes.
constexpr std::uint32_t kMinimapObjectBytes = kMinimapStreamRecords + 24 * kMeshStreamCount;
constexpr std::uint32_t kMinimapVertexConstantBytes = 128;
// The last pixel constant ends at byte 40 + 4 = 44; the size is rounded up to 48 because a D3D11
// constant buffer is a multiple of 16 bytes.
constexpr std::uint32_t kMinimapPixelConstantBytes = 48;
constexpr std::uint8_t kMinimapConstant = 64;
constexpr std::uint8_t kMinimapColourParameter = 65;

// Gives the shader its single pass. defineStreams and addStreamInputs get the same streams, count
// and record offset, because the vertex inputs refer to the records the streams define; a change
// to one call must be made to the other.
bool fillMinimapShader(PCluster& cluster, PShader& shader) {
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    shader.m_parameterBufferSize = kMinimapObjectBytes;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR ||
        !ZizuzTools::defineStreams(shader, meshStreams().data(), kMeshStreamCount, kMinimapStreamRecords)) {
        return false;
    }
    // The reference is taken after the resize above, and the passes must not be resized again
    // while it is in use.
    PShaderPass& pass = shader.m_passes[0];
    auto* vertex = ZizuzTools::makeProgram<PShaderVertexProgram>(cluster);
    auto* fragment = ZizuzTools::makeProgram<PShaderFragmentProgram>(cluster);
    if (vertex == nullptr || fragment == nullptr ||
        !ZizuzTools::setProgramCode(*vertex, kDemoMinimapVertex, kDemoMinimapVertexStoredLength,
                                    kMinimapVertexConstantBytes) ||
        !ZizuzTools::setProgramCode(*fragment, kDemoMinimapPixel, kDemoMinimapPixelStoredLength,
                                    kMinimapPixelConstantBytes) ||
        !ZizuzTools::addStreamInputs(*vertex, pass, meshStreams().data(), kMeshStreamCount, kMinimapStreamRecords)) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = fragment;
    using ZizuzTools::kParameterLevelMaterial;
    // Each entry leads from a byte of the material's buffer to a byte of the pixel constants: the
    // look position goes from 48 to 16 and ends at 28. The input height then starts at 32, since
    // an HLSL constant may not straddle a 16-byte register.
    const LevelEntry pixelConstants[] = {
        {kParameterLevelMaterial, MinimapLayout::kColour, 0, 16, ZizuzTools::kDataFloat4},
        {kParameterLevelMaterial, MinimapLayout::kLookPosition, 16, 12, ZizuzTools::kDataFloat3},
        {kParameterLevelMaterial, MinimapLayout::kInputHeight, 32, 8, ZizuzTools::kDataFloat2},
        {kParameterLevelMaterial, MinimapLayout::kColourShiftHeight, 40, 4, ZizuzTools::kDataFloat},
    };
    // The entry counts 2 and 4 are written by hand and must follow the tables when an entry is
    // added or removed.
    if (!ZizuzTools::fillTable(pass.m_vertexParameterLocation, transformBlockConstants().data(), 2) ||
        !ZizuzTools::fillTable(pass.m_fragmentParameterLocation, pixelConstants, 4)) {
        return false;
    }
    // Colour writes are the pass's; depth, blending and culling are left
    // to the renderer's states, which the minimap's passes set.
    pass.m_state.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    pass.m_state.m_importantState = 0;
    return true;
}

// Declares four parameters a material can set and two for the transform block, then one scene pass
// with one shader.
bool fillMinimapVariant(PCluster& cluster, PEffectVariant& variant) {
    using ZizuzTools::defineParameter;
    if (variant.m_tweakableShaderParameterDefinitions.resize(4) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR ||
        variant.m_sceneRenderPasses.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The element pointers are fetched only once the arrays have their final size, as a resize may
    // move the elements.
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    PShaderParameterDefinition* untweakable = variant.m_untweakableShaderParameterDefinitions.m_els;
    // The last tweakable parameter ends at 72 + 4 = 76, inside the 80 bytes reserved here.
    variant.m_tweakableParameterBufferSize = MinimapLayout::kMaterialBytes;
    variant.m_untweakableParameterBufferSize = TransformBlock::kBytes;
    PSceneRenderPass& pass = variant.m_sceneRenderPasses[0];
    // The pass type is found by its name, so the renderer's side has to use the same string for
    // these models to be drawn.
    pass.m_passType = findOrCreateSceneRenderPassType(kMinimapPassName);
    pass.m_flags = 0;
    if (pass.m_passType == nullptr || pass.m_shaders.resize(1) != ZE_RESULT_NO_ERROR ||
        pass.m_variantsFoldingTable.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    pass.m_variantsFoldingTable[0] = {};
    return defineParameter(tweakable[0], "DiffuseColour", kMinimapColourParameter, ZizuzTools::kDataFloat4, MinimapLayout::kColour,
                           16) &&
           defineParameter(tweakable[1], "lookPosition", kMinimapConstant, ZizuzTools::kDataFloat3, MinimapLayout::kLookPosition, 12) &&
           defineParameter(tweakable[2], "inputHeight", kMinimapConstant, ZizuzTools::kDataFloat2, MinimapLayout::kInputHeight, 8) &&
           defineParameter(tweakable[3], "inputColorShiftHeight", kMinimapConstant, ZizuzTools::kDataFloat,
                           MinimapLayout::kColourShiftHeight, 4) &&
           defineTransformBlock(untweakable) &&
           fillMinimapShader(cluster, pass.m_shaders[0]);
}

}  // namespace

// The fixture is written only at the end, so a false return leaves it as it was. The colour must
// point at four floats.
bool buildMinimapMaterial(PCluster& cluster, ZizuzTools::DrawFixture& out, const float colour[4]) {
    auto* effect = ZizuzTools::make<PEffect>(cluster);
    auto* texture = ZizuzTools::make<PTexture2D>(cluster);
    if (effect == nullptr || texture == nullptr || !ZizuzTools::fillPlainEffect(*effect, "minimap.fx")) {
        return false;
    }
    PEffectVariant* variant = ZizuzTools::placeFirstVariant(cluster, *effect);
    // The texture gets its size and format but no texels here; 4 x 4 in RGBA8 is 64 bytes, which
    // minimapModelCluster supplies when it writes the cluster.
    if (variant == nullptr || !fillMinimapVariant(cluster, *variant) ||
        texture->setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Matches the single pass fillMinimapShader gives the only shader.
    variant->m_largestShaderPassCount = 1;
    // The material is created after the variant has its definitions and buffer sizes, which
    // describe the parameters it holds.
    PMaterial* material = variant->createMaterial(&cluster);
    if (material == nullptr) {
        return false;
    }
    // The name must equal the one defined in fillMinimapVariant. The three height parameters get
    // no value here, as the minimap sets them on each area it draws.
    material->setParameterVector4("DiffuseColour", Math::Vector4(colour[0], colour[1], colour[2], colour[3]));
    out.m_variant = variant;
    out.m_material = material;
    out.m_texture = texture;
    return true;
}

}  // namespace DemoTool
