// The post effects' shader effects, their passes and programs.
#include "tools/cluster/post_effect_writer.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/render_data_type.h"
#include "engine/lighting/post_processing/post_effect_base.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"
#include "tools/cluster/rendering_fixture.h"

// X-macro list of the embedded programs this file refers to. Each name must stand for two symbols
// in Zizuz::PRendering: the code bytes under the name itself and their length under the name plus
// StoredLength. To add a program, define both symbols and put the name here; the PROGRAM macro
// further down can then pick them up.
#define POST_PROGRAMS(X)                                                                                              \
    X(kPostFullScreenVertex) X(kPostFullScreenVertexInverted) X(kPostRgblPixel) X(kPostFxaaPixel) X(kPostFxaaGreenPixel) \
    X(kPostGammaPixel) X(kPostHdrRemapPixel) X(kPostGlowBrightPixel) X(kPostGlowBlurXPixel) X(kPostGlowBlurYPixel)          \
    X(kPostGlowCombinePixel) X(kPostCelPixel) X(kPostDepthTintPixel) X(kPostMotionBlurPixel)  \
    X(kPostDofHorizontalPixel) X(kPostDofVerticalPixel) X(kPostDofCompositePixel) X(kPostLinearDepthCompute)         \
    X(kPostSaoPixel) X(kPostSaoNormalsPixel) X(kPostSaoBlurPixel) X(kPostSsaoApplyPixel) X(kPostSsaoOnlyPixel)      \
    X(kPostSsaoCopyPixel) X(kPostSsrPrePassPixel) X(kPostSsrDepthPixel) X(kPostSsrMarchPixel) X(kPostSsrCompositePixel)  \
    X(kPostAtmosphereResetCompute) X(kPostAtmosphereTransmittanceCompute) X(kPostAtmosphereSingleIrradianceCompute)   \
    X(kPostAtmosphereSingleScatteringCompute) X(kPostAtmosphereInitialiseCompute) X(kPostAtmosphereRadianceCompute)   \
    X(kPostAtmosphereMultipleIrradianceCompute) X(kPostAtmosphereMultipleScatteringCompute)                          \
    X(kPostAtmosphereCopyIrradianceCompute) X(kPostAtmosphereCopyInscatterCompute) X(kPostAtmosphereAddIrradianceCompute) \
    X(kPostAtmosphereAddInscatterCompute) X(kPostAtmospherePixel) X(kPostAtmosphereTexturesPixel)                     \
    X(kPostDeferredTiledCompute) X(kPostDeferredDirectCompute) X(kPostDeferredLightCountCompute) X(kPostDeferredInstantCompute)                      \
    X(kPostDeferredCompositePixel) X(kPostDeferredCompositeClassicPixel) X(kPostDeferredCompositeAddPixel)            \
    X(kPostDeferredPointPixel) X(kPostDeferredSpotPixel) X(kPostDeferredDirectionalPixel) X(kPostDeferredVolumeVertex) \
    X(kPostDeferredDirectionalVertex) X(kPostDeferredCopyDepthPixel) X(kPostDeferredScatteringPixel) X(kPostDeferredInstantScatteringPixel) X(kPostGBufferFillPixel) X(kPostGBufferShadowPixel) X(kPostInstantFillCompute) \
    X(kPostTemporalFilterPixel) X(kPostTemporalRenderPixel) X(kPostTemporalUnjitterPixel) X(kPostGBufferFillPBRPixel) X(kPostGBufferFillDepthPixel) \
    X(kPostDeferredPBRTiledCompute) X(kPostDeferredPBRDirectCompute) X(kPostDeferredPBRLightCountCompute)             \
    X(kPostDeferredPBRProbeCompute) X(kPostDeferredPBRVolumeCompute) X(kPostDeferredPBRCompositePixel)               \
    X(kPostDeferredPBRCompositeClassicPixel) X(kPostDeferredPBRCompositeAddPixel) X(kPostDeferredPBRCopyAddPixel)     \
    X(kPostDeferredPBRPointPixel) X(kPostDeferredPBRSpotPixel) X(kPostDeferredPBRDirectionalPixel)                    \
    X(kPostDeferredPBRDiscPixel) X(kPostDeferredPBRSpherePixel) X(kPostDeferredPBRRectanglePixel)                     \
    X(kPostDeferredPBRTubePixel) X(kPostDeferredPBREmissionPixel) X(kPostDeferredTiledComputeMS)                   \
    X(kPostDeferredDirectComputeMS) X(kPostDeferredLightCountComputeMS) X(kPostDeferredInstantComputeMS)              \
    X(kPostDeferredCompositePixelMS) X(kPostDeferredCompositeClassicPixelMS) X(kPostDeferredCompositeAddPixelMS)      \
    X(kPostDeferredPointPixelMS) X(kPostDeferredSpotPixelMS) X(kPostDeferredDirectionalPixelMS)                       \
    X(kPostDeferredDownsampleDepthPixel) X(kPostDeferredScatteringPixelMS) X(kPostDeferredInstantScatteringPixelMS)  \
    X(kPostDeferredPBRProbePixel) X(kPostDeferredPBRRadianceVolumePixel) X(kPostDeferredPBRTiledComputeMS)           \
    X(kPostDeferredPBRDirectComputeMS) X(kPostDeferredPBRLightCountComputeMS) X(kPostDeferredPBRProbeComputeMS)        \
    X(kPostDeferredPBRVolumeComputeMS) X(kPostDeferredPBRCompositePixelMS) X(kPostDeferredPBRCompositeClassicPixelMS)  \
    X(kPostDeferredPBRCompositeAddPixelMS) X(kPostDeferredPBRCopyAddPixelMS) X(kPostDeferredPBRPointPixelMS)          \
    X(kPostDeferredPBRSpotPixelMS) X(kPostDeferredPBRDirectionalPixelMS) X(kPostDeferredPBRDiscPixelMS)               \
    X(kPostDeferredPBRSpherePixelMS) X(kPostDeferredPBRRectanglePixelMS) X(kPostDeferredPBRTubePixelMS)               \
    X(kPostDeferredPBRProbePixelMS) X(kPostDeferredPBRRadianceVolumePixelMS)                                          \
    X(kPostDeferredPBRDownsampleDepthPixel) X(kPostGBufferFillEdgePixel)

namespace Zizuz {
namespace PRendering {
// Both declarations need extern, because a const at namespace scope otherwise has internal linkage
// in C++ and could not refer to an array defined in another source file. For kPostCelPixel the
// macro yields kPostCelPixel[] and kPostCelPixelStoredLength.
#define DECLARE_PROGRAM(name)          \
    extern const unsigned char name[]; \
    extern const std::uint32_t name##StoredLength;
// The expansion has to stand inside Zizuz::PRendering, so that the declared symbols have the same
// qualified names as their definitions.
POST_PROGRAMS(DECLARE_PROGRAM)
#undef DECLARE_PROGRAM
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

// Leaves the vertex and pixel programs empty. The non-null compute code is what later sends the
// technique to fillComputePass, since fillShader tests it before it looks at the pass kind. With
// an empty resource list the program sees the effect's whole resource table; otherwise the order
// of the names decides the register numbers, as techniqueResources explains.
PostEffectTechnique computeTechnique(const char* name, PostEffectProgram program, std::vector<const char*> resources) {
    // The strings in the name and the resource list are held as plain pointers, so they must
    // outlive the description. String literals, as used below, do.
    return {name, PostEffectProgram{}, PostEffectProgram{}, program, std::move(resources)};
}

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Pastes the length symbol's name together, so the argument has to be the bare identifier of a
// listed program and not an expression. PROGRAM(kPostCelPixel) becomes
// PostEffectProgram{kPostCelPixel, kPostCelPixelStoredLength}.
#define PROGRAM(name) PostEffectProgram{name, name##StoredLength}

// A null code pointer marks a program as absent. fillShader reads it as "not a compute technique",
// and switchedTechnique reads it as "keep the normal program".
constexpr PostEffectProgram kNoProgram{};

// The inverted flag changes the vertex program alone; the pixel program stays what the caller
// passes. RenderFXAA and RenderFXAAInverted, for example, both draw with kPostFxaaPixel. The pass
// kind keeps its default here, so callers that need depth writes or added blending set m_kind on
// the returned technique.
PostEffectTechnique fullScreen(const char* name, PostEffectProgram pixel, bool inverted = false,
                               std::vector<const char*> resources = {}) {
    return {name, inverted ? PROGRAM(kPostFullScreenVertexInverted) : PROGRAM(kPostFullScreenVertex), pixel, kNoProgram,
            std::move(resources)};
}

// Techniques with a second program for the description's switch.
PostEffectTechnique switchedFullScreen(const char* name, PostEffectProgram pixel, PostEffectProgram switched,
                                       std::vector<const char*> resources) {
    // Starts from the normal technique and adds just the replacement pixel program. The vertex
    // program, the resource list and the kind are thereby the same in both variants, so the two
    // pixel programs must agree on register numbers and on the constant layout.
    PostEffectTechnique technique = fullScreen(name, pixel, false, std::move(resources));
    technique.m_switchedPixel = switched;
    return technique;
}

// Passes no resource list, so both compute programs see the effect's whole resource table,
// read-write entries included. The replacement is used for the second context variant and takes
// effect only when the description names a switch, because fillPass otherwise builds a single
// variant.
PostEffectTechnique switchedCompute(const char* name, PostEffectProgram program, PostEffectProgram switched) {
    PostEffectTechnique technique = computeTechnique(name, program);
    technique.m_switchedCompute = switched;
    return technique;
}

// A texture takes 24 bytes in the parameter buffer and has no data type, as it is bound to a
// register and not copied into the constant buffer. layOut rounds the 24 bytes up to a 32-byte
// step.
PostEffectParameter texture(const char* name) {
    return {name, kPostParameterTexture, kShaderDataTypeNone, 24};
}
// Takes the same room as a texture but is numbered by its own counter, so the first sampler of an
// effect gets register 0 whatever number of textures precede it.
PostEffectParameter sampler(const char* name) {
    return {name, kPostParameterSampler, kShaderDataTypeNone, 24};
}
// The size must fit the data type, for instance 4 bytes for kDataFloat, 8 for kDataFloat2 and 64
// for kDataMatrix4x4. It decides both the bytes copied and the number of constant rows the value
// takes.
PostEffectParameter value(const char* name, std::uint8_t dataType, std::uint16_t size) {
    return {name, kPostParameterValue, dataType, size};
}

// The object block's two stream records.
constexpr std::uint16_t kStreamRecords = 16;
// With two streams the records lie at bytes 16 and 40 and end at 64; with one stream the record
// ends at 40.
constexpr std::uint16_t kStreamRecordBytes = 24;
// Material values begin behind the buffer's fixed part.
constexpr std::uint32_t kFirstSlot = 32;

// Where the parameters go: their buffer slots and the programs' places.
struct Layout {
    // Runs parallel to the description's m_parameters: entry n is the byte of parameter n in the
    // material buffer. techniqueResources, fillLightVolumePass and buildPostEffect rely on that
    // shared index.
    std::vector<std::uint16_t> m_offsets;
    // The plain values, each with its byte in the program's constant buffer. This table is given
    // whole to each pass, even when the technique names its own resources.
    std::vector<LevelEntry> m_constants;
    // The registers for the whole effect, used by techniques with an empty resource list.
    std::vector<LevelEntry> m_resources;
    // Never below one 16-byte row, even for an effect without values, since Direct3D 11 sizes
    // constant buffers in steps of 16 bytes.
    std::uint32_t m_constantBytes = 16;
    // The end of the last parameter, counted from the start of the buffer, so it includes the
    // fixed part in front of the first slot.
    std::uint32_t m_bufferBytes = kFirstSlot;
};

// Walks the parameters once and gives each a slot in the material buffer, plus either a register
// or constant rows. The order in the description therefore fixes the binding. For fxaa.fx,
// ColorBuffer goes to byte 32 and texture 0, InvColorBufferSize to byte 64 and constant byte 0,
// LinearClampSampler to byte 80 and sampler 0, PointClampSampler to byte 112 and sampler 1, and
// the buffer ends at 144. Moving a parameter can renumber those after it, which the compiled
// programs must then match.
Layout layOut(const PostEffectDescription& description) {
    Layout layout;
    std::uint32_t offset = kFirstSlot;
    // Counts constant rows of 16 bytes. It advances for plain values only, so the resources
    // between two values leave no gap in the constant buffer.
    std::uint32_t row = 0;
    std::uint32_t textures = 0;
    std::uint32_t samplers = 0;
    std::uint32_t unordered = 0;
    // Starts at 1 so that a bound constant buffer never takes register 0; the plain values have
    // their places in the program's own constant buffer.
    std::uint32_t constantBuffers = 1;
    for (const PostEffectParameter& parameter : description.m_parameters) {
        // Offsets are stored in 16 bits, here and in the location tables, so the whole material
        // buffer has to stay below 65536 bytes.
        layout.m_offsets.push_back(static_cast<std::uint16_t>(offset));
        switch (parameter.m_type) {
            case kPostParameterTexture:
            case kPostParameterVolumeTexture:
            case kPostParameterCubeTexture:
            case kPostParameterTextureArray:
            case kPostParameterStructuredBuffer:
                // Read-only views share one counter across their kinds: Direct3D 11 binds plain,
                // volume, cube and array textures as well as structured buffers through the same
                // set of shader-resource registers. The size and type of a resource entry are 0,
                // as no bytes are copied into constants for it.
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), textures++, 0, 0});
                break;
            case kPostParameterReadWriteTexture:
            case kPostParameterReadWriteVolume:
            case kPostParameterReadWriteStructuredBuffer:
                // Read-write textures, volumes and structured buffers share the unordered-access
                // registers, which are numbered apart from the read-only ones. A first read-write
                // entry gets 0 even when textures come before it.
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), unordered++, 0, 0});
                break;
            case kPostParameterConstantBuffer:
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), constantBuffers++, 0, 0});
                break;
            case kPostParameterSampler:
                layout.m_resources.push_back({kParameterLevelMaterial, static_cast<std::uint16_t>(offset), samplers++, 0, 0});
                break;
            default:
                // Each value begins a new row, so two neighbouring floats lie 16 bytes apart. HLSL
                // would by default pack them into one row, so the programs have to declare their
                // constants with this spacing.
                layout.m_constants.push_back(
                    {kParameterLevelMaterial, static_cast<std::uint16_t>(offset), row * 16, parameter.m_size, parameter.m_dataType});
                // Rounds the size up to whole rows: 4, 8, 12 and 16 bytes all take one row, and a
                // 64-byte matrix takes four.
                row += (parameter.m_size + 15u) / 16u;
                break;
        }
        // Rounds the slot up to a multiple of 16, which keeps each following parameter aligned: 4
        // bytes advance by 16, 24 by 32 and 64 by 64.
        offset += (parameter.m_size + 15u) & ~15u;
    }
    layout.m_constantBytes = row == 0 ? 16 : row * 16;
    layout.m_bufferBytes = offset;
    return layout;
}

// The programs made so far, shared by the passes that use the same code.
struct ProgramCache {
    // Ties the address of embedded code to the program made from it. The program is created in the
    // cluster; the entry merely refers to it.
    struct Entry {
        const unsigned char* m_code;
        PShaderProgramD3D11* m_program;
    };
    std::vector<Entry> m_entries;

    // Returns the program already made for this code or makes one and remembers it. The constant
    // size counts only when the program is made, so code shared by several passes must ask for the
    // same size each time. A failure gives null and leaves no entry behind.
    template <class T>
    T* get(PCluster& cluster, const PostEffectProgram& code, std::uint32_t constantBytes) {
        for (const Entry& entry : m_entries) {
            // Compares the address and not the bytes, which suffices because each embedded program
            // is a single array. Equal bytes held in two arrays would give two programs.
            if (entry.m_code == code.m_code) {
                // The entry keeps just the base type, so the cast is right only if one piece of
                // code is always asked for as the same kind of program: a vertex program's code as
                // vertex, a pixel program's as fragment.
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

// The resource places a technique's program sees: the effect's whole
// table, or only the named parameters numbered by kind in that order.
std::vector<LevelEntry> techniqueResources(const PostEffectDescription& description, const PostEffectTechnique& technique,
                                           const Layout& layout) {
    // An empty list means "everything", not "nothing"; a technique cannot use it to say that it
    // binds no resources.
    if (technique.m_resources.empty()) {
        return layout.m_resources;
    }
    std::vector<LevelEntry> entries;
    std::uint32_t textures = 0;
    std::uint32_t samplers = 0;
    std::uint32_t unordered = 0;
    std::uint32_t constantBuffers = 1;
    // Numbers follow the order of the names and not the order in the description. With
    // "RWDeltaRadiance", "TransmittanceBuffer", "DeltaIrradiance", "DeltaSR", "DeltaSM",
    // "LinearClampSampler" the program gets read-write 0, textures 0 to 3 and sampler 0. A name
    // that matches no parameter adds no entry and uses up no number, so the later resources move
    // down by one; spelling matters.
    for (const char* name : technique.m_resources) {
        for (std::size_t index = 0; index < description.m_parameters.size(); ++index) {
            const PostEffectParameter& parameter = description.m_parameters[index];
            if (std::strcmp(parameter.m_name, name) != 0) {
                continue;
            }
            // Picks the counter by the same grouping as layOut's switch; the last branch takes the
            // read-only views. A new parameter kind has to be sorted alike in both places, or a
            // named list and the whole table would number it differently. A plain value would fall
            // into the texture branch, so lists should hold resources only.
            std::uint32_t* counter = parameter.m_type == kPostParameterSampler ? &samplers
                                     : parameter.m_type == kPostParameterReadWriteTexture ||
                                             parameter.m_type == kPostParameterReadWriteVolume ||
                                             parameter.m_type == kPostParameterReadWriteStructuredBuffer
                                         ? &unordered
                                     : parameter.m_type == kPostParameterConstantBuffer ? &constantBuffers
                                                                                         : &textures;
            // The buffer byte still comes from the effect-wide layout; only the register is
            // particular to this technique. All entries are at material level, which keeps the
            // level order fillTable asks for.
            entries.push_back({kParameterLevelMaterial, layout.m_offsets[index], (*counter)++, 0, 0});
        }
    }
    return entries;
}

// Builds the single pass of a full-screen technique: two vertex streams, the vertex and pixel
// programs, the location tables and then the fixed state. The kind is applied last, as changes on
// top of the plain full-screen state. Any failure gives false and leaves the shader partly filled,
// so the caller has to give up the whole effect.
bool fillFullScreenPass(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectTechnique& technique,
                        const Layout& layout, const std::vector<LevelEntry>& resources) {
    // 16 bytes in front plus two records of 24 make 64, which is already a multiple of 16.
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
        // The definition and the pass location must name the same byte, 16 for the position and 40
        // for the texture coordinate.
        const auto offset = static_cast<std::uint16_t>(kStreamRecords + kStreamRecordBytes * index);
        if (!defineStream(shader.m_streamDefinitionsForPasses[index], streams[index].m_name, streams[index].m_type, offset)) {
            return false;
        }
        pass.m_streamLocations[index] = {};
        pass.m_streamLocations[index].m_offset = offset;
    }
    // The vertex program gets no parameter table, so the smallest constant size is enough. The
    // pixel program's size must cover the rows that layOut handed out.
    auto* vertex = cache.get<PShaderVertexProgram>(cluster, technique.m_vertex, 16);
    auto* pixel = cache.get<PShaderFragmentProgram>(cluster, technique.m_pixel, layout.m_constantBytes);
    if (vertex == nullptr || pixel == nullptr) {
        return false;
    }
    // The cache hands the same vertex program to many techniques, so its inputs are added on first
    // use only; a second round would declare each semantic twice. Input slots 0 and 1 follow the
    // order of the two streams above.
    if (vertex->m_inputLayout.m_streams.count() == 0 &&
        (!addProgramInput(vertex->m_inputLayout, "POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 0) ||
         !addProgramInput(vertex->m_inputLayout, "TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 1))) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = pixel;
    if (!fillTable(pass.m_fragmentParameterLocation, layout.m_constants.data(), static_cast<std::uint32_t>(layout.m_constants.size())) ||
        !fillTable(pass.m_fragmentTexParameterLocation, resources.data(), static_cast<std::uint32_t>(resources.size()))) {
        return false;
    }
    // Full-screen passes neither test nor write depth, draw both faces and
    // write every channel; blending follows the renderer's state.
    pass.m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    pass.m_state.m_depthDesc.DepthEnable = FALSE;
    pass.m_state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    for (D3D11_RENDER_TARGET_BLEND_DESC& target : pass.m_state.m_blendDesc.RenderTarget) {
        target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    }
    // Blending is left out of the owned parts, and the branch for added passes puts it in.
    pass.m_state.m_importantState = kPassStateCull | kPassStateDepth | kPassStateDepthWrite | kPassStateColourWrite;
    // Adds the colour to the target and keeps the target's alpha, because the source alpha is
    // weighted by zero and the target's by one. A pixel of 0.2 over 0.5 gives 0.7, while an alpha
    // of 0.25 stays 0.25 whatever the program writes.
    if (technique.m_kind == PostEffectPassKind::kFullScreenAdd) {
        D3D11_RENDER_TARGET_BLEND_DESC& target = pass.m_state.m_blendDesc.RenderTarget[0];
        target.BlendEnable = TRUE;
        target.SrcBlend = D3D11_BLEND_ONE;
        target.DestBlend = D3D11_BLEND_ONE;
        target.BlendOp = D3D11_BLEND_OP_ADD;
        target.SrcBlendAlpha = D3D11_BLEND_ZERO;
        target.DestBlendAlpha = D3D11_BLEND_ONE;
        target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
        pass.m_state.m_importantState |= kPassStateBlend;
    }
    // Writes colour and depth together. Direct3D 11 writes no depth while the depth test is off,
    // so the test is switched on and made to pass always.
    if (technique.m_kind == PostEffectPassKind::kFullScreenWithDepth) {
        pass.m_state.m_depthDesc.DepthEnable = TRUE;
        pass.m_state.m_depthDesc.DepthFunc = D3D11_COMPARISON_ALWAYS;
        pass.m_state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    }
    if (technique.m_kind == PostEffectPassKind::kDepthWrite) {
        // Depth alone, whatever the target held.
        pass.m_state.m_depthDesc.DepthEnable = TRUE;
        pass.m_state.m_depthDesc.DepthFunc = D3D11_COMPARISON_ALWAYS;
        pass.m_state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
        // Clearing the write mask of all targets keeps the colours as they are, even if the pixel
        // program returns one. The colour-write bit set above makes the pass impose this mask.
        for (D3D11_RENDER_TARGET_BLEND_DESC& target : pass.m_state.m_blendDesc.RenderTarget) {
            target.RenderTargetWriteMask = 0;
        }
    }
    return true;
}

// The light volumes add their light up over what the target holds and
// test no depth. They draw their far faces, so a viewer inside a volume is
// lit too: the volumes' outer faces turn counter-clockwise toward a viewer,
// which the rasteriser takes for back faces, so culling those leaves the
// far half.
void setLightVolumeState(PShaderPass& pass, bool fullScreen) {
    // A full-screen shape has no far half to select, so neither face is culled there.
    pass.m_state.m_rasterDesc.CullMode = fullScreen ? D3D11_CULL_NONE : D3D11_CULL_BACK;
    pass.m_state.m_depthDesc.DepthEnable = FALSE;
    pass.m_state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    D3D11_RENDER_TARGET_BLEND_DESC& target = pass.m_state.m_blendDesc.RenderTarget[0];
    target.BlendEnable = TRUE;
    target.SrcBlend = D3D11_BLEND_ONE;
    target.DestBlend = D3D11_BLEND_ONE;
    target.BlendOp = D3D11_BLEND_OP_ADD;
    // Unlike the added full-screen passes, light volumes sum alpha too, so whatever the light
    // programs put in that channel builds up over the lights.
    target.SrcBlendAlpha = D3D11_BLEND_ONE;
    target.DestBlendAlpha = D3D11_BLEND_ONE;
    target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    // Blending is among the owned parts here, so the additive setup does not depend on what the
    // renderer last set.
    pass.m_state.m_importantState =
        kPassStateBlend | kPassStateCull | kPassStateDepth | kPassStateDepthWrite | kPassStateColourWrite;
}

// Where the transform block keeps its two matrices.
constexpr std::uint16_t kTransformView = 16;
// The view matrix fills bytes 16 to 79, so this one starts at 80 and ends at 144, the size of the
// block. buildPostEffect defines the engine's parameters at the same bytes, which is why both use
// these constants.
constexpr std::uint16_t kTransformModelViewProjection = 80;
constexpr std::uint16_t kTransformBytes = 144;

// Serves light volumes, full-screen lights and the emission shapes, which share one position
// stream and a vertex program that takes three matrices. Two of the matrices come from the
// transform block, so a description with such techniques has to set m_transforms; the third is the
// effect's own "DeferredWorldTransform" value. The pixel side is filled as for a full-screen pass.
bool fillLightVolumePass(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectDescription& description,
                         const PostEffectTechnique& technique, const Layout& layout, const std::vector<LevelEntry>& resources) {
    // 16 bytes in front plus one 24-byte record make 40, rounded up to 48.
    shader.m_parameterBufferSize = (kStreamRecords + kStreamRecordBytes + 15u) & ~15u;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR || shader.m_streamDefinitionsForPasses.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderPass& pass = shader.m_passes[0];
    if (pass.m_streamLocations.resize(1) != ZE_RESULT_NO_ERROR ||
        !defineStream(shader.m_streamDefinitionsForPasses[0], "POSITION", &PGeometry::g_renderDataTypeVertex, kStreamRecords)) {
        return false;
    }
    pass.m_streamLocations[0] = {};
    pass.m_streamLocations[0].m_offset = kStreamRecords;
    std::uint16_t placement = 0;
    // The placement matrix is looked up by name because its byte depends on all parameters in
    // front of it. In deferred.fx, 17 resources of 32 bytes and ten values of 16 bytes come first,
    // which puts it at 32 + 544 + 160 = 736.
    for (std::size_t index = 0; index < description.m_parameters.size(); ++index) {
        if (std::strcmp(description.m_parameters[index].m_name, "DeferredWorldTransform") == 0) {
            placement = layout.m_offsets[index];
        }
    }
    // Zero can stand for "not found", since layOut never gives out an offset below 32. Full-screen
    // lights need the parameter as well, because they pass through the same check.
    if (placement == 0) {
        return false;
    }
    // The vertex program's rows: view, model-view-projection, placement.
    const LevelEntry vertexConstants[] = {{kParameterLevelMaterial, placement, 128, 64, kDataMatrix4x4},
                                          {kParameterLevelTransforms, kTransformView, 0, 64, kDataMatrix4x4},
                                          {kParameterLevelTransforms, kTransformModelViewProjection, 64, 64, kDataMatrix4x4}};
    // 192 bytes hold the three 64-byte matrices at 0, 64 and 128. The table above lists the
    // placement first although it lies last in the constants, because fillTable wants the entries
    // in level order and material comes before transforms.
    auto* vertex = cache.get<PShaderVertexProgram>(cluster, technique.m_vertex, 192);
    auto* pixel = cache.get<PShaderFragmentProgram>(cluster, technique.m_pixel, layout.m_constantBytes);
    if (vertex == nullptr || pixel == nullptr) {
        return false;
    }
    // The light volume techniques of an effect share their vertex program through the cache, so
    // the input is added only while the layout is still empty.
    if (vertex->m_inputLayout.m_streams.count() == 0 &&
        !addProgramInput(vertex->m_inputLayout, "POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 0)) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = pixel;
    if (!fillTable(pass.m_vertexParameterLocation, vertexConstants, 3) ||
        !fillTable(pass.m_fragmentParameterLocation, layout.m_constants.data(), static_cast<std::uint32_t>(layout.m_constants.size())) ||
        !fillTable(pass.m_fragmentTexParameterLocation, resources.data(), static_cast<std::uint32_t>(resources.size()))) {
        return false;
    }
    setLightVolumeState(pass, technique.m_kind == PostEffectPassKind::kFullScreenLight);
    // Emission shapes are drawn as solid objects: both faces, tested against the depth already
    // there and replacing the colour beneath. These lines must follow setLightVolumeState, which
    // would otherwise undo them. The depth write mask stays zero, so the shapes are hidden by
    // nearer surfaces but leave no depth of their own, and the owned blend bit now enforces that
    // blending is off.
    if (technique.m_kind == PostEffectPassKind::kEmission) {
        pass.m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
        pass.m_state.m_depthDesc.DepthEnable = TRUE;
        pass.m_state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
        pass.m_state.m_blendDesc.RenderTarget[0].BlendEnable = FALSE;
    }
    return true;
}

// Builds a pass whose vertex program reads the effect's values and resources as well as the pixel
// program does, in addition to the model-view-projection matrix. It tests and writes depth like
// ordinary geometry. The matrix comes from the transform block, so the description has to set
// m_transforms.
bool fillMeshGridPass(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectTechnique& technique,
                      const Layout& layout, const std::vector<LevelEntry>& resources) {
    shader.m_parameterBufferSize = (kStreamRecords + kStreamRecordBytes + 15u) & ~15u;
    if (shader.m_passes.resize(1) != ZE_RESULT_NO_ERROR || shader.m_streamDefinitionsForPasses.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PShaderPass& pass = shader.m_passes[0];
    if (pass.m_streamLocations.resize(1) != ZE_RESULT_NO_ERROR ||
        !defineStream(shader.m_streamDefinitionsForPasses[0], "POSITION", &PGeometry::g_renderDataTypeVertex, kStreamRecords)) {
        return false;
    }
    pass.m_streamLocations[0] = {};
    pass.m_streamLocations[0].m_offset = kStreamRecords;
    // The vertex table is a copy of the value table with the matrix put behind it. With 96 bytes
    // of values, for example, the matrix lands at byte 96 and the vertex constants take 160 bytes.
    // Adding it last also keeps the level order, material before transforms.
    std::vector<LevelEntry> vertexConstants = layout.m_constants;
    vertexConstants.push_back({kParameterLevelTransforms, kTransformModelViewProjection, layout.m_constantBytes, 64, kDataMatrix4x4});
    auto* vertex = cache.get<PShaderVertexProgram>(cluster, technique.m_vertex, layout.m_constantBytes + 64);
    auto* pixel = cache.get<PShaderFragmentProgram>(cluster, technique.m_pixel, layout.m_constantBytes);
    if (vertex == nullptr || pixel == nullptr) {
        return false;
    }
    // The grid's positions have two components only, so the format differs from the
    // three-component position of the other passes although the stream has the same meaning.
    if (vertex->m_inputLayout.m_streams.count() == 0 &&
        !addProgramInput(vertex->m_inputLayout, "POSITION", DXGI_FORMAT_R32G32_FLOAT, 0)) {
        return false;
    }
    pass.m_vertexProgram = vertex;
    pass.m_fragmentProgram = pixel;
    const auto resourceCount = static_cast<std::uint32_t>(resources.size());
    // Both stages get the same resource table, so a texture has the same register number in the
    // vertex program as in the pixel program.
    if (!fillTable(pass.m_vertexParameterLocation, vertexConstants.data(), static_cast<std::uint32_t>(vertexConstants.size())) ||
        !fillTable(pass.m_vertexTexParameterLocation, resources.data(), resourceCount) ||
        !fillTable(pass.m_fragmentParameterLocation, layout.m_constants.data(), static_cast<std::uint32_t>(layout.m_constants.size())) ||
        !fillTable(pass.m_fragmentTexParameterLocation, resources.data(), resourceCount)) {
        return false;
    }
    pass.m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    pass.m_state.m_depthDesc.DepthEnable = TRUE;
    pass.m_state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    pass.m_state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    for (D3D11_RENDER_TARGET_BLEND_DESC& target : pass.m_state.m_blendDesc.RenderTarget) {
        target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    }
    pass.m_state.m_importantState = kPassStateCull | kPassStateDepth | kPassStateDepthWrite | kPassStateColourWrite;
    return true;
}

// A compute pass has no streams, raster state or targets, so just the program and its two tables
// are set. Read-write resources go through the same resource table as textures and samplers; their
// numbers were already counted apart.
bool fillComputePass(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectTechnique& technique,
                     const Layout& layout, const std::vector<LevelEntry>& resources) {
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
           fillTable(pass.m_computeTexParameterLocation, resources.data(), static_cast<std::uint32_t>(resources.size()));
}

bool fillShader(PCluster& cluster, ProgramCache& cache, PShader& shader, const PostEffectDescription& description,
                const PostEffectTechnique& technique, const Layout& layout) {
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    const std::vector<LevelEntry> resources = techniqueResources(description, technique, layout);
    // The compute test comes first and overrides the kind, so a technique that carries compute
    // code never reaches the drawing branches, whatever m_kind holds.
    if (technique.m_compute.m_code != nullptr) {
        return fillComputePass(cluster, cache, shader, technique, layout, resources);
    }
    if (technique.m_kind == PostEffectPassKind::kMeshGrid) {
        return fillMeshGridPass(cluster, cache, shader, technique, layout, resources);
    }
    // These kinds need the description too, to find the placement matrix by name. Kinds not caught
    // by any branch, such as the added and the depth-writing ones, go to fillFullScreenPass, which
    // tells them apart itself.
    if (technique.m_kind == PostEffectPassKind::kLightVolume || technique.m_kind == PostEffectPassKind::kFullScreenLight ||
        technique.m_kind == PostEffectPassKind::kEmission) {
        return fillLightVolumePass(cluster, cache, shader, description, technique, layout, resources);
    }
    return fillFullScreenPass(cluster, cache, shader, technique, layout, resources);
}

// The technique as its switched variant draws it.
PostEffectTechnique switchedTechnique(const PostEffectTechnique& technique) {
    // Works on a copy, since the description is also used for the unswitched variant. The name,
    // resource list and kind carry over unchanged.
    PostEffectTechnique switched = technique;
    auto take = [](PostEffectProgram& program, const PostEffectProgram& replacement) {
        // Without a replacement the normal program stays, so a technique may switch one stage only
        // or none. CopyDepth, for example, draws the same in both variants, and the cache then
        // gives both the same program object.
        if (replacement.m_code != nullptr) {
            program = replacement;
        }
    };
    take(switched.m_vertex, technique.m_switchedVertex);
    take(switched.m_pixel, technique.m_switchedPixel);
    take(switched.m_compute, technique.m_switchedCompute);
    return switched;
}

// One shader per context variant: the technique's, and with a switch its
// switched one.
bool fillPass(PCluster& cluster, ProgramCache& cache, PSceneRenderPass& scenePass, const PostEffectDescription& description,
              const PostEffectTechnique& technique, const Layout& layout) {
    // The pass type is found by the technique's name, so the names in the descriptions are what
    // ties a pass to the code that asks for it. Renaming a technique creates or selects another
    // type.
    scenePass.m_passType = findOrCreateSceneRenderPassType(technique.m_name);
    scenePass.m_flags = 0;
    // A description with a switch gets two shaders in every technique, even where no switched
    // program exists, because the count has to match the two keys fillSwitch writes for the
    // effect.
    const std::uint32_t variants = description.m_switch != nullptr ? 2 : 1;
    if (scenePass.m_passType == nullptr || scenePass.m_shaders.resize(variants) != ZE_RESULT_NO_ERROR ||
        scenePass.m_variantsFoldingTable.resize(variants) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < variants; ++index) {
        scenePass.m_variantsFoldingTable[index] = {};
        // Variant n uses shader n, so the folding table is the identity. Variant 0 is the switch
        // off and variant 1 the switch on, in the order of the keys in fillSwitch.
        scenePass.m_variantsFoldingTable[index].m_contextVariantIndex = index;
        if (!fillShader(cluster, cache, scenePass.m_shaders[index], description,
                        index == 0 ? technique : switchedTechnique(technique), layout)) {
            return false;
        }
    }
    return true;
}

// The effect's switch and its keys, off then on; none without a switch.
bool fillSwitch(PEffect& effect, const char* name) {
    // An effect without a switch still has one context variant, whose key is empty; the single
    // shader per pass in fillPass belongs to it.
    if (name == nullptr) {
        return effect.m_contextVariantSwitches.resize(1) == ZE_RESULT_NO_ERROR &&
               effect.m_contextVariantSwitches[0].setWords(nullptr, 0) == ZE_RESULT_NO_ERROR;
    }
    PContextSwitch* found = findOrCreateContextSwitch(name);
    if (found == nullptr || effect.m_contextSwitches.resize(1) != ZE_RESULT_NO_ERROR ||
        effect.m_contextVariantSwitches.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    effect.m_contextSwitches[0] = found;
    // The value itself is the key word: 0 for off and 1 for on. With a single switch, the variant
    // index and the key are the same number, and fillPass depends on that order.
    for (std::uint32_t value = 0; value < 2; ++value) {
        if (effect.m_contextVariantSwitches[value].setWords(&value, 1) != ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The linear sampler is listed before the point sampler here, so it takes sampler 0, while several
// of the other effects list them the other way round. The programs are bound by these numbers, so
// the order is part of the contract with them.
PostEffectDescription fxaaEffectDescription() {
    return {"fxaa.fx",
            {texture("ColorBuffer"), value("InvColorBufferSize", kDataFloat4, 16), sampler("LinearClampSampler"),
             sampler("PointClampSampler")},
            {fullScreen("RenderRGBL", PROGRAM(kPostRgblPixel)), fullScreen("RenderFXAA", PROGRAM(kPostFxaaPixel)),
             fullScreen("RenderFXAAInverted", PROGRAM(kPostFxaaPixel), true),
             fullScreen("RenderFXAAGreenAsLuma", PROGRAM(kPostFxaaGreenPixel)),
             fullScreen("RenderFXAAGreenAsLumaInverted", PROGRAM(kPostFxaaGreenPixel), true)}};
}

// Point sampling takes register 0 and linear 1. The gamma value alone fills the single 16-byte
// constant row.
PostEffectDescription gammaCorrectionEffectDescription() {
    return {"gamma.fx",
            {texture("ColorBuffer"), value("RecipGammaValue", kDataFloat, 4), sampler("PointClampSampler"),
             sampler("LinearClampSampler")},
            {fullScreen("RenderGammaCorrection", PROGRAM(kPostGammaPixel))}};
}

// RemapScale lies at constant byte 0 and RemapBias at 16, which makes 32 bytes of constants.
PostEffectDescription hdrRemappingEffectDescription() {
    return {"hdr_remap.fx",
            {texture("ColorBuffer"), value("RemapScale", kDataFloat4, 16), value("RemapBias", kDataFloat4, 16),
             sampler("PointClampSampler"), sampler("LinearClampSampler")},
            {fullScreen("RenderHDRRemap", PROGRAM(kPostHdrRemapPixel))}};
}

// The five values take a row each, at constant bytes 0, 16, 32, 48 and 64, though two of them are
// single floats and one is a pair; the constants come to 80 bytes. RenderGaussianBlurY and
// RenderGaussianBlurYComposite are built alike from one program and differ in their pass type
// alone, so any difference in how they blend has to come from the renderer.
PostEffectDescription glowEffectDescription() {
    return {"glow.fx",
            {texture("GlowBuffer"), texture("ColorBuffer"), value("GaussianOutputScale", kDataFloat4, 16),
             value("GaussianBlurBufferSize", kDataFloat2, 8), value("UvScaleBias", kDataFloat4, 16),
             value("LuminanceThreshold", kDataFloat, 4), value("LuminanceScale", kDataFloat, 4), sampler("PointClampSampler"),
             sampler("LinearClampSampler")},
            {fullScreen("GenerateGlowBuffer", PROGRAM(kPostGlowBrightPixel)),
             fullScreen("RenderGaussianBlurX", PROGRAM(kPostGlowBlurXPixel)),
             fullScreen("RenderGaussianBlurY", PROGRAM(kPostGlowBlurYPixel)),
             fullScreen("RenderGaussianBlurYComposite", PROGRAM(kPostGlowBlurYPixel)),
             fullScreen("RenderGaussianBlurYCompositeCombine", PROGRAM(kPostGlowCombinePixel))}};
}

// The three leading floats take rows of their own, so CelColor starts at constant byte 48,
// EdgeColor at 64 and InvProjXY at 80, for 96 bytes in all.
PostEffectDescription celShadingEffectDescription() {
    return {"cel.fx",
            {texture("ColorBuffer"), value("LineThickness", kDataFloat, 4), value("Threshold", kDataFloat, 4),
             value("Gamma", kDataFloat, 4), value("CelColor", kDataFloat4, 16), value("EdgeColor", kDataFloat4, 16),
             value("InvProjXY", kDataFloat4, 16), sampler("PointClampSampler"), sampler("LinearClampSampler")},
            {fullScreen("Cel", PROGRAM(kPostCelPixel)), fullScreen("CelInverted", PROGRAM(kPostCelPixel), true)}};
}

// ColorBuffer takes texture 0 and DepthBuffer texture 1. Both techniques use one pixel program, so
// the upright and the inverted form cannot differ in anything but the vertex program.
PostEffectDescription depthTintEffectDescription() {
    return {"depth_tint.fx",
            {texture("ColorBuffer"), texture("DepthBuffer"), value("TintColor", kDataFloat4, 16), sampler("PointClampSampler"),
             sampler("LinearClampSampler")},
            {fullScreen("MaterialPostEffect", PROGRAM(kPostDepthTintPixel)),
             fullScreen("MaterialPostEffectInverted", PROGRAM(kPostDepthTintPixel), true)}};
}

// Matrices take four rows each: the weights, offsets and scale use bytes 0 to 47, the first matrix
// starts at 48 and the second at 112, and the constants end at 176.
PostEffectDescription motionBlurEffectDescription() {
    return {"motion_blur.fx",
            {texture("ColorBuffer"), texture("DepthBuffer"), texture("VelocityBuffer"), value("GaussianBlurWeights", kDataFloat4, 16),
             value("GaussianBlurOffsets", kDataFloat4, 16), value("VelocityScale", kDataFloat, 4),
             value("ViewToPreviousViewProjection", kDataMatrix4x4, 64),
             value("ObjectViewToPreviousViewProjection", kDataMatrix4x4, 64), sampler("PointClampSampler"),
             sampler("LinearClampSampler")},
            {fullScreen("RenderCameraMotionBlur", PROGRAM(kPostMotionBlurPixel)),
             fullScreen("RenderCameraMotionBlurInverted", PROGRAM(kPostMotionBlurPixel), true)}};
}

// Each of the three programs sees all six textures at fixed numbers 0 to 5, even those it does not
// sample, because no technique here names its own resources.
PostEffectDescription depthOfFieldEffectDescription() {
    return {"depth_of_field.fx",
            {texture("ColorInput"), texture("DepthBuffer"), texture("NearProcessed"), texture("DoFCompositeNearInput"),
             texture("DoFCompositeBlurInput"), texture("DoFCompositeColorInput"), value("FocusPlaneDistance", kDataFloat, 4),
             value("FocusRange", kDataFloat, 4), value("FocusBlurRange", kDataFloat, 4), sampler("PointClampSampler"),
             sampler("LinearClampSampler")},
            {fullScreen("RenderDoFHorizontal", PROGRAM(kPostDofHorizontalPixel)),
             fullScreen("RenderDoFVertical", PROGRAM(kPostDofVerticalPixel)),
             fullScreen("RenderDoFComposite", PROGRAM(kPostDofCompositePixel))}};
}

// Resources may stand between values without disturbing them. BlurBuffer follows three values and
// still becomes texture 4, and blurAxis follows it at constant byte 48. The linear depth appears
// twice, as texture 5 for reading and as read-write 0 for writing.
PostEffectDescription ambientOcclusionEffectDescription() {
    return {"ssao.fx",
            {texture("ColorBuffer"), texture("DepthBuffer"), texture("NormalBuffer"), texture("SSAOBuffer"),
             value("InvProjXY", kDataFloat4, 16), value("depthBias", kDataFloat, 4), value("uRadius", kDataFloat, 4),
             texture("BlurBuffer"), value("blurAxis", kDataFloat4, 16), value("edgeSharpness", kDataFloat, 4),
             texture("LinearDepthBuffer"), {"RWLinearDepthBuffer", kPostParameterReadWriteTexture, kShaderDataTypeNone, 24},
             sampler("PointClampSampler"), sampler("LinearClampSampler")},
            {computeTechnique("GenerateLinearDepthCS", PROGRAM(kPostLinearDepthCompute)),
             fullScreen("SAO", PROGRAM(kPostSaoPixel)),
             fullScreen("SAOWithNormalBuffer", PROGRAM(kPostSaoNormalsPixel)), fullScreen("SAOBlur", PROGRAM(kPostSaoBlurPixel)),
             fullScreen("ApplySSAO", PROGRAM(kPostSsaoApplyPixel)), fullScreen("OnlySSAO", PROGRAM(kPostSsaoOnlyPixel)),
             fullScreen("CopyColorBuffer", PROGRAM(kPostSsaoCopyPixel))}};
}

// MarchStepFactor fills the first constant row by itself, so ProjectionScale begins at byte 16.
// The five textures keep numbers 0 to 4 in all four passes.
PostEffectDescription screenSpaceReflectionEffectDescription() {
    return {"ssr.fx",
            {texture("ColorBuffer"), texture("DepthBuffer"), texture("DownsampledDepthBuffer"), texture("NormalDepthBuffer"),
             texture("ResultBuffer"), value("MarchStepFactor", kDataFloat, 4), value("ProjectionScale", kDataFloat4, 16),
             sampler("PointClampSampler"), sampler("LinearClampSampler")},
            {fullScreen("ScreenSpaceReflectionPrePass", PROGRAM(kPostSsrPrePassPixel)),
             fullScreen("DownsampleScreenSpaceReflectionDepth", PROGRAM(kPostSsrDepthPixel)),
             fullScreen("RenderScreenSpaceReflection", PROGRAM(kPostSsrMarchPixel)),
             fullScreen("CompositeScreenSpaceReflection", PROGRAM(kPostSsrCompositePixel))}};
}

// The compute techniques here name their resources, because many volumes and textures appear in
// both a read and a read-write form. No list names both forms of one buffer, in keeping with
// Direct3D 11, which does not let a resource be read and written through views in one pass. Adding
// to a buffer therefore takes two techniques: CopyIrradiance fills IrradianceCopy, then
// AddToIrradiance reads the copy and writes RWIrradianceBuffer.
PostEffectDescription atmosphericsEffectDescription() {
    auto readWrite = [](const char* name) {
        return PostEffectParameter{name, kPostParameterReadWriteTexture, kShaderDataTypeNone, 24};
    };
    auto readWriteVolume = [](const char* name) {
        return PostEffectParameter{name, kPostParameterReadWriteVolume, kShaderDataTypeNone, 24};
    };
    auto volume = [](const char* name) {
        return PostEffectParameter{name, kPostParameterVolumeTexture, kShaderDataTypeNone, 24};
    };
    // The drawing passes use this order for their numbers: textures 0 to 4, then the linear
    // sampler as 0 and the point sampler as 1. In the description below the samplers stand the
    // other way round, so these programs would bind them swapped if the list were dropped in
    // favour of the whole table.
    const std::vector<const char*> final = {"ColorBuffer", "DepthBuffer", "TransmittanceBuffer", "IrradianceBuffer",
                                            "InscatterBuffer", "LinearClampSampler", "PointClampSampler"};
    // Nine read-write resources are declared, which the whole table would number 0 to 8, while a
    // compute shader at Direct3D feature level 11_0 has eight such registers. The named lists
    // avoid that: ResetTextures, which binds the most, uses 0 to 3. The constants are not cut down
    // this way; each technique gets all 15 rows, 240 bytes.
    return {"atmospherics.fx",
            {texture("ColorBuffer"), texture("DepthBuffer"), readWrite("RWTransmittanceBuffer"), readWrite("RWIrradianceBuffer"),
             readWriteVolume("RWInscatterBuffer"), texture("TransmittanceBuffer"), texture("IrradianceBuffer"),
             volume("InscatterBuffer"), texture("DeltaIrradiance"), readWrite("RWDeltaIrradiance"), volume("DeltaRadiance"),
             readWriteVolume("RWDeltaRadiance"), volume("DeltaSR"), readWriteVolume("RWDeltaSR"), volume("DeltaSM"),
             readWriteVolume("RWDeltaSM"), texture("IrradianceCopy"), readWrite("RWIrradianceCopy"), volume("InscatterCopy"),
             readWriteVolume("RWInscatterCopy"), value("InnerRadius", kDataFloat, 4), value("InnerRadiusSq", kDataFloat, 4),
             value("OuterRadius", kDataFloat, 4), value("OuterRadiusSq", kDataFloat, 4), value("Asymmetry", kDataFloat, 4),
             value("BetaR", kDataFloat4, 16), value("BetaM", kDataFloat4, 16), value("Resolutions", kDataFloat4, 16),
             value("InverseHR", kDataFloat, 4), value("InverseHM", kDataFloat, 4), value("SunIntensity", kDataFloat, 4),
             value("SunDir", kDataFloat4, 16), value("FogParams", kDataFloat4, 16), value("NumSamples", kDataFloat, 4),
             value("FirstOrder", kDataFloat, 4), sampler("PointClampSampler"), sampler("LinearClampSampler")},
            {computeTechnique("ResetTextures", PROGRAM(kPostAtmosphereResetCompute),
                              {"RWIrradianceCopy", "RWInscatterCopy", "RWIrradianceBuffer", "RWInscatterBuffer"}),
             computeTechnique("PrecomputeTransmittance", PROGRAM(kPostAtmosphereTransmittanceCompute),
                              {"RWTransmittanceBuffer"}),
             computeTechnique("PrecomputeSingleIrradiance", PROGRAM(kPostAtmosphereSingleIrradianceCompute),
                              {"RWDeltaIrradiance", "TransmittanceBuffer", "LinearClampSampler"}),
             computeTechnique("PrecomputeSingleScattering", PROGRAM(kPostAtmosphereSingleScatteringCompute),
                              {"RWDeltaSR", "RWDeltaSM", "TransmittanceBuffer", "LinearClampSampler"}),
             computeTechnique("InitialiseInscattering", PROGRAM(kPostAtmosphereInitialiseCompute),
                              {"RWInscatterBuffer", "DeltaSR", "DeltaSM"}),
             computeTechnique("PrecomputeRadiance", PROGRAM(kPostAtmosphereRadianceCompute),
                              {"RWDeltaRadiance", "TransmittanceBuffer", "DeltaIrradiance", "DeltaSR", "DeltaSM", "LinearClampSampler"}),
             computeTechnique("PrecomputeMultipleIrradiance", PROGRAM(kPostAtmosphereMultipleIrradianceCompute),
                              {"RWDeltaIrradiance", "DeltaSR", "DeltaSM", "LinearClampSampler"}),
             computeTechnique("PrecomputeMultipleScattering", PROGRAM(kPostAtmosphereMultipleScatteringCompute),
                              {"RWDeltaSR", "TransmittanceBuffer", "DeltaRadiance", "LinearClampSampler"}),
             computeTechnique("CopyIrradiance", PROGRAM(kPostAtmosphereCopyIrradianceCompute),
                              {"RWIrradianceCopy", "IrradianceBuffer"}),
             computeTechnique("CopyInscatter", PROGRAM(kPostAtmosphereCopyInscatterCompute),
                              {"RWInscatterCopy", "InscatterBuffer"}),
             computeTechnique("AddToIrradiance", PROGRAM(kPostAtmosphereAddIrradianceCompute),
                              {"RWIrradianceBuffer", "IrradianceCopy", "DeltaIrradiance"}),
             computeTechnique("AddToInscatter", PROGRAM(kPostAtmosphereAddInscatterCompute),
                              {"RWInscatterBuffer", "InscatterCopy", "DeltaSR"}),
             fullScreen("RenderAtmosphere", PROGRAM(kPostAtmospherePixel), false, final),
             fullScreen("RenderAtmosphereInverted", PROGRAM(kPostAtmospherePixel), true, final),
             fullScreen("RenderTextures", PROGRAM(kPostAtmosphereTexturesPixel), false, final)}};
}

// Describes the tiled compute passes together with the light volumes drawn one by one, over the
// same parameters. The compute passes see the whole table and the drawn ones the shorter list, and
// both number alike: textures 0 to 10, constant buffers 1 to 3 and samplers 0 and 1. A texture or
// buffer put into one of the two lists must go to the same relative place in the other.
PostEffectDescription deferredLightingEffectDescription() {
    auto buffer = [](const char* name) {
        // Structured buffers ask for 32 bytes against a texture's 24, but both advance the
        // material buffer by 32 after rounding.
        return PostEffectParameter{name, kPostParameterStructuredBuffer, kShaderDataTypeNone, 32};
    };
    auto readWriteBuffer = [](const char* name) {
        return PostEffectParameter{name, kPostParameterReadWriteStructuredBuffer, kShaderDataTypeNone, 32};
    };
    auto constantBuffer = [](const char* name) {
        return PostEffectParameter{name, kPostParameterConstantBuffer, kShaderDataTypeNone, 24};
    };
    // Everything but the read-write resources, which only the compute
    // passes bind.
    const std::vector<const char*> drawn = {"ColorBuffer", "NormalDepthBuffer", "ShadowBuffer", "LightBuffer", "DepthBuffer",
                                            "ColorBufferMS", "NormalDepthBufferMS", "DepthBufferMS", "LightingOutputBuffer",
                                            "DeferredInstantLights", "DeferredLightCount", "DeferredPointLightConstantBuffer",
                                            "DeferredSpotLightConstantBuffer", "DeferredDirectionalLightConstantBuffer",
                                            "PointClampSampler", "ShadowMapSampler"};
    // Each program has its form for a multisampled G-buffer, which
    // "DEFERRED_MULTISAMPLE" chooses.
    auto pixel = [&](const char* name, PostEffectProgram program, PostEffectProgram multisampled) {
        return switchedFullScreen(name, program, multisampled, drawn);
    };
    auto volume = [&](const char* name, PostEffectProgram program, PostEffectProgram multisampled, bool fullScreenLight) {
        // The vertex program and the kind are chosen by the same flag and belong together: the
        // kind turns culling off for full-screen lights, while volumes rely on culling to draw
        // just their far half.
        PostEffectTechnique technique{name,
                                      fullScreenLight ? PROGRAM(kPostDeferredDirectionalVertex) : PROGRAM(kPostDeferredVolumeVertex),
                                      program,
                                      kNoProgram,
                                      drawn,
                                      fullScreenLight ? PostEffectPassKind::kFullScreenLight : PostEffectPassKind::kLightVolume};
        technique.m_switchedPixel = multisampled;
        return technique;
    };
    auto added = [&](const char* name, PostEffectProgram program, PostEffectProgram multisampled) {
        PostEffectTechnique technique = pixel(name, program, multisampled);
        // Only the blend state separates these from the plain pixel techniques. The scattered
        // light is added to the target's colour and its alpha is kept.
        technique.m_kind = PostEffectPassKind::kFullScreenAdd;
        return technique;
    };
    // The lighter copies a G-buffer without samples and downsamples one with.
    PostEffectTechnique copyDepth = fullScreen("CopyDepth", PROGRAM(kPostDeferredCopyDepthPixel), false, drawn);
    // Has to be set before the copy below is taken, so that DownsampleDepth inherits the
    // depth-only state as well.
    copyDepth.m_kind = PostEffectPassKind::kDepthWrite;
    PostEffectTechnique downsampleDepth = copyDepth;
    downsampleDepth.m_name = "DownsampleDepth";
    // With the switch off this technique is the same as CopyDepth; with it on, the pixel program
    // for multisampled depth takes over.
    downsampleDepth.m_switchedPixel = PROGRAM(kPostDeferredDownsampleDepthPixel);
    // The values fill 20 constant rows, 320 bytes: the placement matrix lies at 160 and the
    // three-component DeferredPos and DeferredDir take a full row each at 224 and 240. Some
    // techniques share their programs, such as GenerateLightingTiled with RenderDeferredLightOnly,
    // and are told apart by their pass types.
    PostEffectDescription description{
        "deferred.fx",
        {texture("ColorBuffer"), texture("NormalDepthBuffer"), texture("ShadowBuffer"), texture("LightBuffer"),
         texture("DepthBuffer"), texture("ColorBufferMS"), texture("NormalDepthBufferMS"), texture("DepthBufferMS"),
         buffer("LightingOutputBuffer"), buffer("DeferredInstantLights"), buffer("DeferredLightCount"),
         {"CompositeTarget", kPostParameterReadWriteTexture, kShaderDataTypeNone, 24}, readWriteBuffer("RWLightingOutputBuffer"),
         readWriteBuffer("RWScatteredLightingOutputBuffer"), constantBuffer("DeferredPointLightConstantBuffer"),
         constantBuffer("DeferredSpotLightConstantBuffer"), constantBuffer("DeferredDirectionalLightConstantBuffer"),
         value("InvProjXY", kDataFloat4, 16), value("FogCoefficients", kDataFloat4, 16), value("FogColor", kDataFloat4, 16),
         value("AlphaGlowThreshold", kDataFloat4, 16), value("DeferredAmbientColor", kDataFloat4, 16),
         value("NumDeferredSpotLights", kDataFloat, 4), value("NumDeferredPointLights", kDataFloat, 4),
         value("NumDeferredDirectionalLights", kDataFloat, 4), value("DeferredInstantIntensity", kDataFloat, 4),
         value("DeferredInstantScatteringIntensity", kDataFloat, 4), value("DeferredWorldTransform", kDataMatrix4x4, 64),
         value("DeferredPos", kDataFloat3, 12), value("DeferredDir", kDataFloat3, 12), value("DeferredColor", kDataFloat4, 16),
         value("DeferredSpotAngles", kDataFloat4, 16), value("DeferredAttenParams", kDataFloat4, 16),
         value("DeferredShadowMask", kDataFloat4, 16), sampler("PointClampSampler"), sampler("ShadowMapSampler")},
        {switchedCompute("GenerateLightingTiled", PROGRAM(kPostDeferredTiledCompute), PROGRAM(kPostDeferredTiledComputeMS)),
         switchedCompute("GenerateAndCompositeLightingTiled", PROGRAM(kPostDeferredDirectCompute), PROGRAM(kPostDeferredDirectComputeMS)),
         switchedCompute("RenderDeferredLightCount", PROGRAM(kPostDeferredLightCountCompute), PROGRAM(kPostDeferredLightCountComputeMS)),
         switchedCompute("RenderDeferredLightOnly", PROGRAM(kPostDeferredTiledCompute), PROGRAM(kPostDeferredTiledComputeMS)),
         switchedCompute("GenerateLightingInstantLightsTiled", PROGRAM(kPostDeferredInstantCompute), PROGRAM(kPostDeferredInstantComputeMS)),
         pixel("CompositeToScreenTiled", PROGRAM(kPostDeferredCompositePixel), PROGRAM(kPostDeferredCompositePixelMS)),
         pixel("CopyLitToScreen", PROGRAM(kPostDeferredCompositePixel), PROGRAM(kPostDeferredCompositePixelMS)),
         pixel("CompositeToScreenAddTiled", PROGRAM(kPostDeferredCompositeAddPixel), PROGRAM(kPostDeferredCompositeAddPixelMS)),
         pixel("CompositeToScreen", PROGRAM(kPostDeferredCompositeClassicPixel), PROGRAM(kPostDeferredCompositeClassicPixelMS)),
         volume("RenderPointLight", PROGRAM(kPostDeferredPointPixel), PROGRAM(kPostDeferredPointPixelMS), false),
         volume("RenderSpotLight", PROGRAM(kPostDeferredSpotPixel), PROGRAM(kPostDeferredSpotPixelMS), false),
         volume("RenderDirectionalLight", PROGRAM(kPostDeferredDirectionalPixel), PROGRAM(kPostDeferredDirectionalPixelMS), true),
         copyDepth, downsampleDepth,
         added("GenerateLightScattering", PROGRAM(kPostDeferredScatteringPixel), PROGRAM(kPostDeferredScatteringPixelMS)),
         added("GenerateLightScatteringInstantLights", PROGRAM(kPostDeferredInstantScatteringPixel),
               PROGRAM(kPostDeferredInstantScatteringPixelMS))}};
    // Needed by the light volume and full-screen light techniques, whose vertex tables read the
    // view and model-view-projection matrices from the transform block. Without it the block is
    // defined as 16 bytes without parameters.
    description.m_transforms = true;
    // Setting the name is what makes buildPostEffect create two variants of each technique and
    // lets the switched programs come into use.
    description.m_switch = "DEFERRED_MULTISAMPLE";
    return description;
}

// Has neither textures nor samplers: the pixel programs draw from the nine values alone, which
// fill 144 bytes of constants, and the compute program writes through read-write register 0.
// "FillInstantLights" names both a parameter and a technique; they do not clash, since parameters
// are looked up by name among parameters only and techniques become pass types.
PostEffectDescription gbufferFillEffectDescription() {
    PostEffectTechnique fillWithDepth = fullScreen("FillGBufferWithDepth", PROGRAM(kPostGBufferFillDepthPixel));
    // This one alone leaves the default kind, so that it writes depth along with the colours.
    fillWithDepth.m_kind = PostEffectPassKind::kFullScreenWithDepth;
    return {"gbuffer_fill.fx",
            {value("FillPlane", kDataFloat4, 16), value("FillColour", kDataFloat4, 16), value("FillInvProjXY", kDataFloat4, 16),
             value("FillShadowLeft", kDataFloat4, 16), value("FillInstantLight", kDataFloat4, 16),
             value("FillInstantColour", kDataFloat4, 16), value("FillSpecularRough", kDataFloat4, 16),
             value("FillEdge", kDataFloat4, 16), value("FillEdgeColour", kDataFloat4, 16),
             {"FillInstantLights", kPostParameterReadWriteStructuredBuffer, kShaderDataTypeNone, 32}},
            {fullScreen("FillGBuffer", PROGRAM(kPostGBufferFillPixel)), fullScreen("FillShadowMask", PROGRAM(kPostGBufferShadowPixel)),
             fullScreen("FillGBufferEdge", PROGRAM(kPostGBufferFillEdgePixel)),
             fullScreen("FillGBufferPBR", PROGRAM(kPostGBufferFillPBRPixel)), fillWithDepth,
             computeTechnique("FillInstantLights", PROGRAM(kPostInstantFillCompute))}};
}

// Follows the same plan as deferredLightingEffectDescription, with more textures and light kinds.
// The light constant buffers are numbered differently, with the directional lights at 1 and the
// point lights at 3 instead of the reverse, so light programs cannot be exchanged between the two
// effects.
PostEffectDescription deferredLightingPBREffectDescription() {
    auto buffer = [](const char* name) {
        return PostEffectParameter{name, kPostParameterStructuredBuffer, kShaderDataTypeNone, 32};
    };
    auto readWriteBuffer = [](const char* name) {
        return PostEffectParameter{name, kPostParameterReadWriteStructuredBuffer, kShaderDataTypeNone, 32};
    };
    auto constantBuffer = [](const char* name) {
        return PostEffectParameter{name, kPostParameterConstantBuffer, kShaderDataTypeNone, 24};
    };
    auto cube = [](const char* name) {
        return PostEffectParameter{name, kPostParameterCubeTexture, kShaderDataTypeNone, 24};
    };
    // The drawn passes see the G-buffer, the light targets and buffers, the
    // light buffers and the samplers, numbered as the compute passes see
    // them.
    const std::vector<const char*> drawn = {
        "ColorBuffer", "NormalDepthBuffer", "ShadowBuffer", "SpecularRoughBuffer", "DepthBuffer", "LightDiffuseBuffer",
        "LightSpecularBuffer", "LightingDiffuseOutputBuffer", "LightingSpecularOutputBuffer", "DeferredDiffBuf",
        "DeferredSpecIbl", "DeferredDiffIbl", "ColorBufferMS", "NormalDepthBufferMS", "DepthBufferMS", "SpecularRoughBufferMS",
        "DeferredDirectionalLightConstantBuffer", "DeferredSpotLightConstantBuffer", "DeferredPointLightConstantBuffer",
        "DeferredAreaRectangleLightConstantBuffer", "DeferredAreaSphereLightConstantBuffer", "DeferredAreaDiscLightConstantBuffer",
        "DeferredAreaTubeLightConstantBuffer", "PointClampSampler", "ShadowMapSampler"};
    // Each program has its form for a multisampled G-buffer, which
    // "DEFERRED_MULTISAMPLE" chooses.
    auto pixel = [&](const char* name, PostEffectProgram program, PostEffectProgram multisampled) {
        return switchedFullScreen(name, program, multisampled, drawn);
    };
    auto single = [&](const char* name, PostEffectProgram program, PostEffectProgram multisampled, PostEffectPassKind kind) {
        // Light volumes and emission shapes share the volume vertex program, and the remaining
        // lights use the full-screen one. Area lights, probes and radiance volumes are drawn as
        // full-screen lights, so they cover the target and their pixel programs have to limit the
        // light themselves.
        PostEffectTechnique technique{name,
                                      kind == PostEffectPassKind::kFullScreenLight ? PROGRAM(kPostDeferredDirectionalVertex)
                                                                                    : PROGRAM(kPostDeferredVolumeVertex),
                                      program, kNoProgram, drawn, kind};
        // May be an empty program, as for RenderLightEmission; both variants then draw with the
        // same pixel program.
        technique.m_switchedPixel = multisampled;
        return technique;
    };
    // The pixel program is the one deferred.fx uses, so the places it reads must agree in both
    // effects. DepthBuffer, for instance, is texture 4 in each, whereas texture 3 is a different
    // buffer.
    PostEffectTechnique copyDepth = fullScreen("CopyDepth", PROGRAM(kPostDeferredCopyDepthPixel), false, drawn);
    copyDepth.m_kind = PostEffectPassKind::kDepthWrite;
    PostEffectTechnique downsampleDepth = copyDepth;
    downsampleDepth.m_name = "DownsampleDepth";
    downsampleDepth.m_switchedPixel = PROGRAM(kPostDeferredPBRDownsampleDepthPixel);
    // DeferredLightingTileIDs is the one read-only resource that the drawn list leaves out. It
    // stands last among them, as texture 16, so its absence shifts no other number; a new texture
    // placed before it has to go into both lists. The values take 32 rows, 512 bytes, with the
    // placement matrix at 272.
    PostEffectDescription description{
        "deferred_pbr.fx",
        {texture("ColorBuffer"), texture("NormalDepthBuffer"), texture("ShadowBuffer"), texture("SpecularRoughBuffer"),
         texture("DepthBuffer"), texture("LightDiffuseBuffer"), texture("LightSpecularBuffer"), buffer("LightingDiffuseOutputBuffer"),
         buffer("LightingSpecularOutputBuffer"), buffer("DeferredDiffBuf"), cube("DeferredSpecIbl"), cube("DeferredDiffIbl"),
         texture("ColorBufferMS"), texture("NormalDepthBufferMS"), texture("DepthBufferMS"), texture("SpecularRoughBufferMS"),
         buffer("DeferredLightingTileIDs"),
         {"CompositeTarget", kPostParameterReadWriteTexture, kShaderDataTypeNone, 24}, readWriteBuffer("RWLightingDiffuseOutputBuffer"),
         readWriteBuffer("RWLightingSpecularOutputBuffer"), constantBuffer("DeferredDirectionalLightConstantBuffer"),
         constantBuffer("DeferredSpotLightConstantBuffer"), constantBuffer("DeferredPointLightConstantBuffer"),
         constantBuffer("DeferredAreaRectangleLightConstantBuffer"), constantBuffer("DeferredAreaSphereLightConstantBuffer"),
         constantBuffer("DeferredAreaDiscLightConstantBuffer"), constantBuffer("DeferredAreaTubeLightConstantBuffer"),
         value("InvProjXY", kDataFloat4, 16), value("FogCoefficients", kDataFloat4, 16), value("FogColor", kDataFloat4, 16),
         value("HaveBackgroundLight", kDataFloat, 4), value("NumDeferredDirectionalLights", kDataFloat, 4),
         value("NumDeferredSpotLights", kDataFloat, 4), value("NumDeferredPointLights", kDataFloat, 4),
         value("NumDeferredAreaRectangleLights", kDataFloat, 4), value("NumDeferredAreaSphereLights", kDataFloat, 4),
         value("NumDeferredAreaDiscLights", kDataFloat, 4), value("NumDeferredAreaTubeLights", kDataFloat, 4),
         value("NumDeferredLocalLightProbes", kDataFloat, 4), value("NumDeferredGlobalLightProbes", kDataFloat, 4),
         value("NumDeferredRadianceVolumes", kDataFloat, 4), value("TargetEyeIndex", kDataFloat, 4),
         value("ViewportOrigin", kDataFloat2, 8), value("OutputViewportOffset", kDataFloat2, 8),
         value("DeferredWorldTransform", kDataMatrix4x4, 64), value("DeferredPos", kDataFloat4, 16), value("DeferredDir", kDataFloat4, 16),
         value("DeferredColor", kDataFloat4, 16), value("DeferredHalfWidth", kDataFloat4, 16), value("DeferredHalfHeight", kDataFloat4, 16),
         value("DeferredHalfDepth", kDataFloat4, 16), value("DeferredRadius", kDataFloat, 4), value("DeferredSpotAngles", kDataFloat4, 16),
         value("DeferredAttenParams", kDataFloat4, 16), value("DeferredLog2ProbeRes", kDataFloat, 4),
         value("DeferredShadowMask", kDataFloat4, 16), sampler("PointClampSampler"), sampler("ShadowMapSampler")},
        {switchedCompute("GenerateLightingTiled", PROGRAM(kPostDeferredPBRTiledCompute), PROGRAM(kPostDeferredPBRTiledComputeMS)),
         switchedCompute("GenerateAndCompositeLightingTiled", PROGRAM(kPostDeferredPBRDirectCompute), PROGRAM(kPostDeferredPBRDirectComputeMS)),
         switchedCompute("RenderDeferredLightCount", PROGRAM(kPostDeferredPBRLightCountCompute), PROGRAM(kPostDeferredPBRLightCountComputeMS)),
         switchedCompute("RenderLocalLightProbeTiled", PROGRAM(kPostDeferredPBRProbeCompute), PROGRAM(kPostDeferredPBRProbeComputeMS)),
         switchedCompute("RenderGlobalLightProbeTiled", PROGRAM(kPostDeferredPBRProbeCompute), PROGRAM(kPostDeferredPBRProbeComputeMS)),
         switchedCompute("RenderRadianceVolumeTiled", PROGRAM(kPostDeferredPBRVolumeCompute), PROGRAM(kPostDeferredPBRVolumeComputeMS)),
         pixel("CompositeToScreenTiled", PROGRAM(kPostDeferredPBRCompositePixel), PROGRAM(kPostDeferredPBRCompositePixelMS)),
         pixel("CompositeToScreen", PROGRAM(kPostDeferredPBRCompositeClassicPixel), PROGRAM(kPostDeferredPBRCompositeClassicPixelMS)),
         pixel("CompositeToScreenAddTiled", PROGRAM(kPostDeferredPBRCompositeAddPixel), PROGRAM(kPostDeferredPBRCompositeAddPixelMS)),
         pixel("CopyToScreenAddTiled", PROGRAM(kPostDeferredPBRCopyAddPixel), PROGRAM(kPostDeferredPBRCopyAddPixelMS)),
         single("RenderPointLight", PROGRAM(kPostDeferredPBRPointPixel), PROGRAM(kPostDeferredPBRPointPixelMS),
                PostEffectPassKind::kLightVolume),
         single("RenderSpotLight", PROGRAM(kPostDeferredPBRSpotPixel), PROGRAM(kPostDeferredPBRSpotPixelMS),
                PostEffectPassKind::kLightVolume),
         single("RenderDirectionalLight", PROGRAM(kPostDeferredPBRDirectionalPixel), PROGRAM(kPostDeferredPBRDirectionalPixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderAreaDiscLight", PROGRAM(kPostDeferredPBRDiscPixel), PROGRAM(kPostDeferredPBRDiscPixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderAreaSphereLight", PROGRAM(kPostDeferredPBRSpherePixel), PROGRAM(kPostDeferredPBRSpherePixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderAreaRectangleLight", PROGRAM(kPostDeferredPBRRectanglePixel), PROGRAM(kPostDeferredPBRRectanglePixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderAreaTubeLight", PROGRAM(kPostDeferredPBRTubePixel), PROGRAM(kPostDeferredPBRTubePixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderLocalLightProbe", PROGRAM(kPostDeferredPBRProbePixel), PROGRAM(kPostDeferredPBRProbePixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderGlobalLightProbe", PROGRAM(kPostDeferredPBRProbePixel), PROGRAM(kPostDeferredPBRProbePixelMS),
                PostEffectPassKind::kFullScreenLight),
         single("RenderRadianceVolume", PROGRAM(kPostDeferredPBRRadianceVolumePixel), PROGRAM(kPostDeferredPBRRadianceVolumePixelMS),
                PostEffectPassKind::kFullScreenLight),
         // The shapes read no G-buffer.
         single("RenderLightEmission", PROGRAM(kPostDeferredPBREmissionPixel), kNoProgram, PostEffectPassKind::kEmission),
         copyDepth, downsampleDepth}};
    // Makes the second variant of each technique, for which the programs ending in MS and the
    // depth downsampling are given.
    description.m_switch = "DEFERRED_MULTISAMPLE";
    // The single lights and the emission shapes take two of their three vertex matrices from the
    // transform block, so the engine parameters have to be defined.
    description.m_transforms = true;
    return description;
}

// Declares nine textures, numbered 0 to 8, and no samplers, so the programs cannot count on a
// sampler being bound by this effect. TexelSize starts a row of its own at constant byte 48, and
// the constants end at 80.
PostEffectDescription temporalAntiAliasingEffectDescription() {
    return {"taa.fx",
            {texture("ColorBuffer"), texture("DepthBuffer"), texture("HistoryBuffer"), texture("VelocityBuffer"),
             texture("PreviousColorBuffer"), texture("PreviousVelocityBuffer1"), texture("PreviousVelocityBuffer2"),
             texture("PreviousVelocityBuffer3"), texture("DebugBuffer"), value("Gamma", kDataFloat, 4),
             value("SampleCount", kDataFloat, 4), value("Sharpness", kDataFloat, 4), value("TexelSize", kDataFloat2, 8),
             value("VelocityWeight", kDataFloat, 4)},
            {fullScreen("TemporalFilter", PROGRAM(kPostTemporalFilterPixel)),
             fullScreen("TemporalRender", PROGRAM(kPostTemporalRenderPixel)),
             fullScreen("TemporalUnjitter", PROGRAM(kPostTemporalUnjitterPixel))}};
}

// Turns a description into an effect with one variant in the given cluster and returns that
// variant, or null on the first failure. What was created before a failure remains in the cluster,
// so a null result means that the cluster as a whole must not be used. The objects belong to the
// cluster, not to the caller.
PEffectVariant* buildPostEffect(PCluster& cluster, const PostEffectDescription& description) {
    auto* effect = make<PEffect>(cluster);
    PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    PInstanceList* variants = cluster.allocateInstances(1, variantClass, 0);
    // Resizing to one variant and setting the switch keys happen before the variant is built; the
    // number of keys has to match the number of shaders that fillPass makes later.
    if (effect == nullptr || variants == nullptr || effect->m_effectVariants.resize(1) != ZE_RESULT_NO_ERROR ||
        !fillSwitch(*effect, description.m_switch) ||
        PString::assign(effect->m_effectFile.m_buffer, description.m_file) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // The cluster supplies raw room for the variant and the constructor runs in it, because the
    // variant takes its effect as an argument. The effect must therefore exist first.
    auto* variant = ::new (objectAt<unsigned char>(variantClass, variants->m_firstInstance)) PEffectVariant(effect);
    effect->m_effectVariants[0] = variant;
    // One layout serves both the parameter definitions and the passes' location tables. That is
    // what makes the byte where a value is stored the same byte the program's table reads from.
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
    // Narrowed to 16 bits like the offsets, so the same limit applies: the end of the last
    // parameter has to lie below 65536.
    variant->m_tweakableParameterBufferSize = static_cast<std::uint16_t>(layout.m_bufferBytes);
    variant->m_untweakableParameterBufferSize = 16;
    // Gives the engine's own matrices their places, at the bytes the light volume and mesh grid
    // tables read. Effects without such passes keep the 16-byte block with no parameters.
    if (description.m_transforms) {
        if (variant->m_untweakableShaderParameterDefinitions.resize(2) != ZE_RESULT_NO_ERROR ||
            !defineParameter(variant->m_untweakableShaderParameterDefinitions[0], "modelview", 131, kDataMatrix4x4, kTransformView, 64) ||
            !defineParameter(variant->m_untweakableShaderParameterDefinitions[1], "modelviewproj", 132, kDataMatrix4x4,
                             kTransformModelViewProjection, 64)) {
            return nullptr;
        }
        variant->m_untweakableParameterBufferSize = kTransformBytes;
    }
    const auto techniques = static_cast<std::uint32_t>(description.m_techniques.size());
    if (variant->m_sceneRenderPasses.resize(techniques) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // Lives for one effect only. Its programs are created in this cluster, so keeping it for
    // another cluster would hand out pointers to foreign objects, and the same code may need
    // another constant size there: the shared depth copy asks for 320 bytes in deferred.fx and 512
    // in deferred_pbr.fx.
    ProgramCache cache;
    for (std::uint32_t index = 0; index < techniques; ++index) {
        if (!fillPass(cluster, cache, variant->m_sceneRenderPasses[index], description, description.m_techniques[index], layout)) {
            return nullptr;
        }
    }
    // Each of the fill functions gives its shader exactly one pass, so the largest count is 1. A
    // technique with more passes would have to raise it.
    variant->m_largestShaderPassCount = 1;
    return variant;
}

// Writes a cluster holding the effect, one material made from it and one object of each given
// class. The array must hold at least count classes, and each has to derive from PPostEffectBase,
// because the cast below does not check it.
std::vector<std::uint8_t> writePostEffectInstancesCluster(ByteOrder order, const PostEffectDescription& description,
                                                          PClassDescriptor* const* classes, std::uint32_t count,
                                                          std::vector<std::string>* problems) {
    return writeBuiltCluster(
        order,
        [&](PCluster& cluster) {
            PEffectVariant* variant = buildPostEffect(cluster, description);
            // The material is made in the same cluster, and a failed build skips this step, so one
            // null test covers both failures.
            PMaterial* material = variant != nullptr ? variant->createMaterial(&cluster) : nullptr;
            if (material == nullptr) {
                return false;
            }
            for (std::uint32_t index = 0; index < count; ++index) {
                void* base = cluster.create(1, classes[index], 0);
                if (base == nullptr) {
                    return false;
                }
                // All the objects share the one material, so a change to its parameters reaches
                // every one of them. The cast goes through PBase because the cluster returns an
                // untyped pointer; the second step then applies whatever adjustment lies between
                // the base and the derived class.
                static_cast<PPostProcessing::PPostEffectBase*>(static_cast<PBase*>(base))->m_effectMaterial = material;
            }
            return true;
        },
        "post effects'", problems);
}

// Writes the effect by itself, without a material or any post effect objects. The built variant is
// needed only as a sign of success, since the cluster already holds it.
std::vector<std::uint8_t> writePostEffectCluster(ByteOrder order, const PostEffectDescription& description,
                                                 std::vector<std::string>* problems) {
    return writeBuiltCluster(
        order, [&](PCluster& cluster) { return buildPostEffect(cluster, description) != nullptr; }, "post effect's",
        problems);
}

}  // namespace ZizuzTools
