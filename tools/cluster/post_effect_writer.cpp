// The post effects' shader effects, their passes and programs.
#include "tools/cluster/post_effect_writer.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"
#include "tools/cluster/rendering_fixture.h"

#define POST_PROGRAMS(X)                                                                                              \
    X(kPostFullScreenVertex) X(kPostFullScreenVertexInverted) X(kPostRgblPixel) X(kPostFxaaPixel) X(kPostFxaaGreenPixel) \
    X(kPostGammaPixel) X(kPostHdrRemapPixel)

namespace Zizuz {
namespace PRendering {
#define DECLARE_PROGRAM(name)          \
    extern const unsigned char name[]; \
    extern const std::uint32_t name##StoredLength;
POST_PROGRAMS(DECLARE_PROGRAM)
#undef DECLARE_PROGRAM
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {
namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

#define PROGRAM(name) PostEffectProgram{name, name##StoredLength}

constexpr PostEffectProgram kNoProgram{};

PostEffectTechnique fullScreen(const char* name, PostEffectProgram pixel, bool inverted = false) {
    return {name, inverted ? PROGRAM(kPostFullScreenVertexInverted) : PROGRAM(kPostFullScreenVertex), pixel, kNoProgram};
}

PostEffectParameter texture(const char* name) {
    return {name, kPostParameterTexture, kShaderDataTypeNone, 24};
}
PostEffectParameter sampler(const char* name) {
    return {name, kPostParameterSampler, kShaderDataTypeNone, 24};
}
PostEffectParameter value(const char* name, std::uint8_t dataType, std::uint16_t size) {
    return {name, kPostParameterValue, dataType, size};
}

// The object block's two stream records.
constexpr std::uint16_t kStreamRecords = 16;
constexpr std::uint16_t kStreamRecordBytes = 24;
// Material values begin behind the buffer's fixed part.
constexpr std::uint32_t kFirstSlot = 32;

// Where the parameters go: their buffer slots and the programs' places.
struct Layout {
    std::vector<std::uint16_t> m_offsets;
    std::vector<LevelEntry> m_constants;
    std::vector<LevelEntry> m_resources;
    std::uint32_t m_constantBytes = 16;
    std::uint32_t m_bufferBytes = kFirstSlot;
};

Layout layOut(const PostEffectDescription& description) {
    Layout layout;
    std::uint32_t offset = kFirstSlot;
    std::uint32_t row = 0;
    std::uint32_t textures = 0;
    std::uint32_t samplers = 0;
    std::uint32_t unordered = 0;
    for (const PostEffectParameter& parameter : description.m_parameters) {
        layout.m_offsets.push_back(static_cast<std::uint16_t>(offset));
        switch (parameter.m_type) {
            case kPostParameterTexture:
            case kPostParameterVolumeTexture:
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), textures++, 0, 0});
                break;
            case kPostParameterReadWriteTexture:
            case kPostParameterReadWriteVolume:
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), unordered++, 0, 0});
                break;
            case kPostParameterSampler:
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), samplers++, 0, 0});
                break;
            default:
                layout.m_constants.push_back(
                    {kParameterLevelMaterial, static_cast<std::uint16_t>(offset), row * 16, parameter.m_size, parameter.m_dataType});
                row += (parameter.m_size + 15u) / 16u;
                break;
        }
        offset += (parameter.m_size + 15u) & ~15u;
    }
    layout.m_constantBytes = row == 0 ? 16 : row * 16;
    layout.m_bufferBytes = offset;
    return layout;
}

// The programs made so far, shared by the passes that use the same code.
struct ProgramCache {
    struct Entry {
        const unsigned char* m_code;
        PShaderProgramD3D11* m_program;
    };
    std::vector<Entry> m_entries;

    template <class T>
    T* get(PCluster& cluster, const PostEffectProgram& code, std::uint32_t constantBytes) {
        for (const Entry& entry : m_entries) {
            if (entry.m_code == code.m_code) {
                return static_cast<T*>(entry.m_program);
            }
        }
        auto* program = makeProgram<T>(cluster);
        if (program == nullptr || !setProgramCode(*program, code.m_code, code.m_storedLength, constantBytes)) {
            return nullptr;
        }
        m_entries.push_back({code.m_code, program});
        return program;
    }
};

bool fillFullScreenPass(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectTechnique& technique,
                        const Layout& layout) {
    shader.m_parameterBufferSize = (kStreamRecords + kStreamRecordBytes * 2 + 15u) & ~15u;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR || shader.m_streamDefinitionsForPasses.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderPass& pass = shader.m_passes[0];
    if (pass.m_streamLocations.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    const struct {
        const char* m_name;
        PGeometry::PRenderDataType* m_type;
    } streams[2] = {{"POSITION", &PGeometry::g_renderDataTypeVertex}, {"TEXCOORD0", &PGeometry::g_renderDataTypeST}};
    for (std::uint32_t index = 0; index < 2; ++index) {
        const auto offset = static_cast<std::uint16_t>(kStreamRecords + kStreamRecordBytes * index);
        if (!defineStream(shader.m_streamDefinitionsForPasses[index], streams[index].m_name, streams[index].m_type, offset)) {
            return false;
        }
        pass.m_streamLocations[index] = {};
        pass.m_streamLocations[index].m_offset = offset;
    }
    auto* vertex = cache.get<PShaderVertexProgram>(cluster, technique.m_vertex, 16);
    auto* pixel = cache.get<PShaderFragmentProgram>(cluster, technique.m_pixel, layout.m_constantBytes);
    if (vertex == nullptr || pixel == nullptr) {
        return false;
    }
    if (vertex->m_inputLayout.m_streams.count() == 0 &&
        (!addProgramInput(vertex->m_inputLayout, "POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 0) ||
         !addProgramInput(vertex->m_inputLayout, "TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 1))) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = pixel;
    if (!fillTable(pass.m_fragmentParameterLocation, layout.m_constants.data(), static_cast<std::uint32_t>(layout.m_constants.size())) ||
        !fillTable(pass.m_fragmentTexParameterLocation, layout.m_resources.data(), static_cast<std::uint32_t>(layout.m_resources.size()))) {
        return false;
    }
    // Full-screen passes neither test nor write depth, draw both faces and
    // write every channel; blending follows the renderer's state.
    pass.m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    pass.m_state.m_depthDesc.DepthEnable = FALSE;
    pass.m_state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    pass.m_state.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    pass.m_state.m_importantState = kPassStateCull | kPassStateDepth | kPassStateDepthWrite | kPassStateColourWrite;
    return true;
}

bool fillComputePass(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectTechnique& technique,
                     const Layout& layout) {
    shader.m_parameterBufferSize = 16;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderPass& pass = shader.m_passes[0];
    auto* compute = cache.get<PShaderComputeProgram>(cluster, technique.m_compute, layout.m_constantBytes);
    if (compute == nullptr) {
        return false;
    }
    pass.m_computeProgram = compute;
    return fillTable(pass.m_computeParameterLocation, layout.m_constants.data(), static_cast<std::uint32_t>(layout.m_constants.size())) &&
           fillTable(pass.m_computeTexParameterLocation, layout.m_resources.data(), static_cast<std::uint32_t>(layout.m_resources.size()));
}

bool fillPass(PCluster& cluster, ProgramCache& cache, PSceneRenderPass& scenePass, const PostEffectTechnique& technique,
              const Layout& layout) {
    scenePass.m_passType = findOrCreateSceneRenderPassType(technique.m_name);
    scenePass.m_flags = 0;
    if (scenePass.m_passType == nullptr || scenePass.m_shaders.resize(1) != ZE_RESULT_NO_ERROR ||
        scenePass.m_variantsFoldingTable.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    scenePass.m_variantsFoldingTable[0] = {};
    PShader& shader = scenePass.m_shaders[0];
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    return technique.m_compute.m_code != nullptr ? fillComputePass(cluster, cache, shader, technique, layout)
                                                 : fillFullScreenPass(cluster, cache, shader, technique, layout);
}

}  // namespace

PostEffectDescription fxaaEffectDescription() {
    return {"fxaa.fx",
            {texture("ColorBuffer"), value("InvColorBufferSize", kDataFloat4, 16), sampler("LinearClampSampler"),
             sampler("PointClampSampler")},
            {fullScreen("RenderRGBL", PROGRAM(kPostRgblPixel)), fullScreen("RenderFXAA", PROGRAM(kPostFxaaPixel)),
             fullScreen("RenderFXAAInverted", PROGRAM(kPostFxaaPixel), true),
             fullScreen("RenderFXAAGreenAsLuma", PROGRAM(kPostFxaaGreenPixel)),
             fullScreen("RenderFXAAGreenAsLumaInverted", PROGRAM(kPostFxaaGreenPixel), true)}};
}

PostEffectDescription gammaCorrectionEffectDescription() {
    return {"gamma.fx",
            {texture("ColorBuffer"), value("RecipGammaValue", kDataFloat, 4), sampler("PointClampSampler"),
             sampler("LinearClampSampler")},
            {fullScreen("RenderGammaCorrection", PROGRAM(kPostGammaPixel))}};
}

PostEffectDescription hdrRemappingEffectDescription() {
    return {"hdr_remap.fx",
            {texture("ColorBuffer"), value("RemapScale", kDataFloat4, 16), value("RemapBias", kDataFloat4, 16),
             sampler("PointClampSampler"), sampler("LinearClampSampler")},
            {fullScreen("RenderHDRRemap", PROGRAM(kPostHdrRemapPixel))}};
}

PEffectVariant* buildPostEffect(PCluster& cluster, const PostEffectDescription& description) {
    auto* effect = make<PEffect>(cluster);
    PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    PInstanceList* variants = cluster.allocateInstances(1, variantClass, 0);
    if (effect == nullptr || variants == nullptr || effect->m_effectVariants.resize(1) != ZE_RESULT_NO_ERROR ||
        effect->m_contextVariantSwitches.resize(1) != ZE_RESULT_NO_ERROR ||
        effect->m_contextVariantSwitches[0].setWords(nullptr, 0) != ZE_RESULT_NO_ERROR ||
        PString::assign(effect->m_effectFile.m_buffer, description.m_file) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    auto* variant = ::new (objectAt<unsigned char>(variantClass, variants->m_firstInstance)) PEffectVariant(effect);
    effect->m_effectVariants[0] = variant;
    const Layout layout = layOut(description);
    const auto count = static_cast<std::uint32_t>(description.m_parameters.size());
    if (variant->m_tweakableShaderParameterDefinitions.resize(count) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const PostEffectParameter& parameter = description.m_parameters[index];
        if (!defineParameter(variant->m_tweakableShaderParameterDefinitions[index], parameter.m_name, parameter.m_type,
                             parameter.m_dataType, layout.m_offsets[index], parameter.m_size)) {
            return nullptr;
        }
    }
    variant->m_tweakableParameterBufferSize = static_cast<std::uint16_t>(layout.m_bufferBytes);
    variant->m_untweakableParameterBufferSize = 16;
    const auto techniques = static_cast<std::uint32_t>(description.m_techniques.size());
    if (variant->m_sceneRenderPasses.resize(techniques) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    ProgramCache cache;
    for (std::uint32_t index = 0; index < techniques; ++index) {
        if (!fillPass(cluster, cache, variant->m_sceneRenderPasses[index], description.m_techniques[index], layout)) {
            return nullptr;
        }
    }
    variant->m_largestShaderPassCount = 1;
    return variant;
}

std::vector<std::uint8_t> writePostEffectCluster(ByteOrder order, const PostEffectDescription& description,
                                                 std::vector<std::string>* problems) {
    return writeBuiltCluster(
        order, [&](PCluster& cluster) { return buildPostEffect(cluster, description) != nullptr; }, "post effect's",
        problems);
}

}  // namespace ZizuzTools
