// The rendering fixture's objects and its cluster file.
#include "tools/cluster/rendering_fixture.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/lighting/utility_pbr.h"
#include "engine/rendering/light.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/object_graph_writer.h"

namespace ZizuzTools {
namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Classes that are no C++ PBase have their base pointer at their first byte.
template <class T>
T* objectAt(void* basePointer) {
    // An object that derives from PBase may hold that base away from its first byte, so the
    // pointer goes void* to PBase* to T* and the second cast applies the offset. A direct cast
    // from void* to T* would skip that step and give a wrong address.
    if constexpr (std::is_base_of_v<PBase, T>) {
        return static_cast<T*>(static_cast<PBase*>(basePointer));
    } else {
        return static_cast<T*>(basePointer);
    }
}

// Creates one object of the class T in the cluster, which keeps it. A null from create passes
// through both casts of objectAt unchanged, so callers test the result itself.
template <class T>
T* make(PCluster& cluster) {
    return objectAt<T>(cluster.create(1, T::getStaticClassDescriptor(), 0));
}

// Programs have no default constructor: their slot is built in place.
template <class T>
T* makeProgram(PCluster& cluster) {
    // The slot is raw storage until the placement new below runs; a null one must be turned away
    // first, since constructing at a null address is undefined.
    void* slot = cluster.allocateObject(T::getStaticClassDescriptor(), 1);
    if (slot == nullptr) {
        return nullptr;
    }
    // Being static, the string outlives the program constructed from it, whatever the constructor
    // keeps of it.
    static const PString kUnused;
    return ::new (static_cast<void*>(objectAt<T>(slot))) T(kUnused);
}

// Packs the images tightly one after another at four bytes a texel, all with the same pattern: the
// six 4 by 4 faces of a cube take 4 * 4 * 4 * 6 = 384 bytes. The product starts from a size_t, so
// it is not worked out in 32 bits first.
std::vector<std::uint8_t> checkerImage(std::uint32_t width, std::uint32_t height, std::uint32_t images) {
    std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4 * images);
    for (std::uint32_t image = 0; image < images; ++image) {
        // Image n starts at n * width * height * 4, so the third 4 by 4 image starts at byte 128;
        // its rows are width * 4 bytes apart with no padding.
        fillCheckerPattern(bytes.data() + std::size_t{image} * width * height * 4, width, height, width * 4);
    }
    return bytes;
}

// The smallest module the devices take: a SPIR-V header whose generator
// word tells the programs apart.
bool giveCode(PShaderProgramD3D11* program, std::uint32_t profile, std::uint8_t mark) {
    // Five words, 20 bytes, in the order of a SPIR-V header: magic number, version, generator, id
    // bound, schema. No instructions follow, so this is enough to be stored and told apart by
    // mark, not to draw.
    const std::uint32_t words[5] = {0x07230203, 0x00010000, mark, 1, 0};
    // The null test comes first, so a result of makeProgram can be handed straight in;
    // buildShaders relies on this and does not test its programs itself.
    if (program == nullptr || program->m_compiledCode.resize(sizeof words) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    std::memcpy(program->m_compiledCode.begin(), words, sizeof words);
    program->m_shaderProfile = profile;
    return true;
}

// Gives a table two 16-byte entries, one behind the other in both places: with first = 32 their
// offsets are 32 and 48 and their constant buffer locations 0 and 16. The table is left half made
// when the resize fails, and callers then give up the whole build.
bool fillLocations(PShaderPassParameterLocationTypesConstantBuffer& table, std::uint16_t first) {
    if (table.m_parameterLocations.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < 2; ++index) {
        // Resetting the entry gives the fields not named below their default value instead of
        // whatever the resize left there.
        table.m_parameterLocations[index] = {};
        table.m_parameterLocations[index].m_offset = static_cast<std::uint16_t>(first + 16 * index);
        table.m_parameterLocations[index].m_constantBufferLocation = 16 * index;
        table.m_parameterLocations[index].m_size = 16;
        table.m_parameterLocations[index].m_type = 3;
    }
    // Entries are found through a start and a count for each group; group 1 takes both entries
    // here and the other groups stay as constructed.
    table.m_parameterStart[1] = 0;
    table.m_parameterCount[1] = 2;
    return true;
}

// Descriptions that differ from a constructed pass state in every group.
void describePass(PShaderPassStateD3D11& state) {
    // These values are there to be stored and compared, not to draw anything sensible. A field set
    // back to its constructed value would no longer show whether it survived the trip through the
    // file.
    state.m_rasterDesc.CullMode = D3D11_CULL_BACK;
    state.m_rasterDesc.DepthBias = 7;
    state.m_depthDesc.DepthEnable = TRUE;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    state.m_depthDesc.StencilReadMask = 0xF0;
    state.m_depthDesc.BackFace.StencilPassOp = D3D11_STENCIL_OP_INCR;
    D3D11_RENDER_TARGET_BLEND_DESC& target = state.m_blendDesc.RenderTarget[0];
    target.BlendEnable = TRUE;
    target.SrcBlend = D3D11_BLEND_SRC_ALPHA;
    target.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    target.RenderTargetWriteMask = 0xF;
    // Slot 7 is the last of Direct3D 11's eight render target descriptions, so with slot 0 above
    // both ends of the array carry a changed value.
    state.m_blendDesc.RenderTarget[7].BlendOpAlpha = D3D11_BLEND_OP_MAX;
    state.m_stencilRef = 3;
}

// Positions per vertex, an unused element, and an instance colour per
// instance from slot 1.
bool describeInputs(PStreamInputLayoutD3D11& layout) {
    // The rows below are copied by position into the layout's streams, so the count 3 in the
    // resize and in the loop has to follow the table.
    struct Element {
        const char* m_semantic;
        PGeometry::PRenderDataType* m_type;
        std::uint32_t m_index;
        DXGI_FORMAT m_format;
        std::uint32_t m_slot;
    };
    const Element elements[] = {
        {"POSITION", &PGeometry::g_renderDataTypeVertex, 0, DXGI_FORMAT_R32G32B32_FLOAT, 0},
        {"", nullptr, 0, DXGI_FORMAT_R32_FLOAT, 0},
        {"COLOR", &PGeometry::g_renderDataTypeInstanceColor, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 1},
    };
    if (resizeStreamInputs(layout.m_streams, 3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < 3; ++index) {
        PStreamInputDescD3D11& element = layout.m_streams[index];
        // The unused element has an empty semantic: it skips the assignment and its string stays
        // as constructed, while its null type and its format are still stored.
        if (elements[index].m_semantic[0] != '\0' &&
            PString::assign(element.m_string.m_buffer, elements[index].m_semantic) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        element.m_renderType = elements[index].m_type;
        element.m_semanticIndex = elements[index].m_index;
        element.m_d3dFormat = elements[index].m_format;
        element.m_inputSlot = elements[index].m_slot;
    }
    return true;
}

// Adds one entry to images for each texture made, seven in all: three from the table, then the
// volume, cube, 2D array and cube array. Nothing but position ties an image to its texture, so a
// new texture needs its image pushed at the matching place. *firstTexture must come in null, or it
// is left as it was. After a false return both the cluster and images may hold part of the set.
bool buildTextures(PCluster& cluster, std::vector<std::vector<std::uint8_t>>& images, PTexture2D** firstTexture) {
    for (const RenderingFixtureTexture& spec : kRenderingFixtureTextures) {
        auto* texture = make<PTexture2D>(cluster);
        PTextureFormatBase* format = findBuiltInTextureFormat(spec.m_format);
        if (texture == nullptr || texture->setDimensions(spec.m_width, spec.m_height, format, 0) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        if (*firstTexture == nullptr) {
            *firstTexture = texture;
        }
        // This size serves the depth and block-compressed images; the checker branch works out its
        // own.
        std::uint64_t bytes = getTextureImageSize(format, spec.m_width, spec.m_height, 1, 0);
        if (format->isDepth()) {
            // A depth target: its texture is bound as depth-stencil output.
            texture->m_textureFlags = PTextureCommonBase::kFlagRenderTarget;
            images.emplace_back(bytes, 0);
        } else if (format->isBlockCompressed()) {
            // A DXT1 block filled with one repeated byte has two equal endpoint colours, so the
            // image is a single flat colour.
            images.emplace_back(bytes, 0x55);
        } else {
            // checkerImage assumes four bytes a texel, so an uncompressed format of another size
            // in the table would get an image of the wrong length here.
            images.push_back(checkerImage(spec.m_width, spec.m_height, 1));
        }
    }
    auto* volume = make<PTexture3D>(cluster);
    auto* cube = make<PTextureCubeMap>(cluster);
    auto* array = make<PTexture2DArray>(cluster);
    auto* cubeArray = make<PTextureCubeMapArray>(cluster);
    if (volume == nullptr || cube == nullptr || array == nullptr || cubeArray == nullptr ||
        volume->setDimensions(4, 4, 4, findBuiltInTextureFormat("RGBA8"), 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The volume's four depth slices are stored as four 4 by 4 images: 256 bytes.
    images.push_back(checkerImage(4, 4, 4));
    // The cube and the two arrays get their format and extent field by field, so the image pushed
    // for each must be sized by hand to match.
    cube->m_format = findBuiltInTextureFormat("RGBA8");
    cube->m_size = 4;
    images.push_back(checkerImage(4, 4, 6));
    array->m_format = findBuiltInTextureFormat("RGBA16F");
    array->m_width = 2;
    array->m_height = 2;
    array->m_slices = 3;
    // 2 by 2 texels of 8 bytes (four 16-bit channels) in 3 slices: 96 bytes. A change of size,
    // format or m_slices above has to be carried into this product.
    images.emplace_back(2 * 2 * 8 * 3, 0x3C);
    cubeArray->m_format = findBuiltInTextureFormat("L8");
    cubeArray->m_size = 2;
    cubeArray->m_slices = 1;
    // One byte a texel, 2 by 2, six faces and one cube: 24 bytes. With more slices the product
    // would need m_slices as a further factor.
    images.emplace_back(2 * 2 * 6, 0x80);
    return true;
}

// Makes a graphics pass with its programs, layout and twelve location tables, a compute pass, the
// definitions, and the capture records. sampler and texture must already be in the cluster, as the
// records made at the end point at them.
bool buildShaders(PCluster& cluster, PSamplerState* sampler, PTexture2D* texture) {
    auto* vertex = makeProgram<PShaderVertexProgram>(cluster);
    auto* fragment = makeProgram<PShaderFragmentProgram>(cluster);
    auto* compute = makeProgram<PShaderComputeProgram>(cluster);
    if (!giveCode(vertex, kProfileVS50, 0x11) || !giveCode(fragment, kProfilePS41, 0x22) ||
        !giveCode(compute, kProfileCS50, 0x33)) {
        return false;
    }
    auto* pass = make<PShaderPass>(cluster);
    auto* computePass = make<PShaderPass>(cluster);
    if (pass == nullptr || computePass == nullptr || pass->m_streamLocations.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    pass->m_vertexProgram = vertex;
    pass->m_fragmentProgram = fragment;
    // The offsets 0 and 24 are those the two stream definitions get further down (24 * index);
    // both places must change together.
    pass->m_streamLocations[0].m_offset = 0;
    pass->m_streamLocations[1].m_offset = 24;
    pass->m_state.m_importantState = 0x5;
    describePass(pass->m_state);
    if (!describeInputs(vertex->m_inputLayout)) {
        return false;
    }
    // The order of this list sets the numbers: table n starts at 32 + 64 * n, so the vertex table
    // holds 32 and 48, the fragment table 96 and 112, the last one 736 and 752. No two tables
    // share an offset, so tables swapped on reading would show.
    PShaderPassParameterLocationTypesConstantBuffer* tables[] = {
        &pass->m_vertexParameterLocation,      &pass->m_fragmentParameterLocation,
        &pass->m_geometryParameterLocation,    &pass->m_computeParameterLocation,
        &pass->m_hullParameterLocation,        &pass->m_domainParameterLocation,
        &pass->m_vertexTexParameterLocation,   &pass->m_fragmentTexParameterLocation,
        &pass->m_geometryTexParameterLocation, &pass->m_computeTexParameterLocation,
        &pass->m_hullTexParameterLocation,     &pass->m_domainTexParameterLocation,
    };
    for (std::uint32_t index = 0; index < 12; ++index) {
        if (!fillLocations(*tables[index], static_cast<std::uint16_t>(32 + 64 * index))) {
            return false;
        }
    }
    // The compute pass gets its program and nothing else; its state and tables stay as
    // constructed.
    computePass->m_computeProgram = compute;

    auto* info = make<PShaderPassInfo>(cluster);
    auto* definitions = make<PShaderProgramParamsAndStreams>(cluster);
    // The bare assign results count as failure when nonzero, which relies on ZE_RESULT_NO_ERROR
    // being zero. The null tests stand first because the later terms reach through info and
    // definitions.
    if (info == nullptr || definitions == nullptr || PString::assign(info->m_vertexEntryPoint.m_buffer, "vsMain") ||
        PString::assign(info->m_fragmentEntryPoint.m_buffer, "psMain") ||
        definitions->m_streamDefinitions.resize(2) != ZE_RESULT_NO_ERROR ||
        definitions->m_parameterDefinitions.resize(3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The same profiles were given to the vertex and fragment programs by giveCode above.
    info->m_vertexProfile = kProfileVS50;
    info->m_fragmentProfile = kProfilePS41;
    const char* streams[] = {"POSITION", "TEXCOORD"};
    PGeometry::PRenderDataType* semantics[] = {&PGeometry::g_renderDataTypeVertex, &PGeometry::g_renderDataTypeST};
    for (std::uint32_t index = 0; index < 2; ++index) {
        PShaderStreamDefinition& stream = definitions->m_streamDefinitions[index];
        stream = {};
        if (PString::assign(stream.m_string.m_buffer, streams[index]) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        stream.m_renderType = semantics[index];
        stream.m_dataType = index == 0 ? 2 : 1;
        stream.m_bufferLoc.m_offset = static_cast<std::uint16_t>(24 * index);
        stream.m_bufferLoc.m_size = 24;
        // Fixed marks, 0x1234 and 0x1235, not worked out from the stream names.
        stream.m_nameHash = static_cast<std::uint16_t>(0x1234 + index);
    }
    struct Parameter {
        const char* m_name;
        std::uint8_t m_type;
        std::uint8_t m_dataType;
        std::uint16_t m_offset;
        std::uint16_t m_size;
    };
    // The offsets run on without gaps: 32 + 16 = 48 for the texture, 48 + 24 = 72 for the sampler,
    // which ends at 96. A changed size moves the rows after it.
    const Parameter parameters[] = {
        {"tint", 65, 3, 32, 16}, {"diffuseMap", 66, kShaderDataTypeNone, 48, 24}, {"diffuseSampler", 71, 52, 72, 24}};
    for (std::uint32_t index = 0; index < 3; ++index) {
        PShaderParameterDefinition& definition = definitions->m_parameterDefinitions[index];
        definition = {};
        if (PString::assign(definition.m_string.m_buffer, parameters[index].m_name) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        definition.m_parameterType = parameters[index].m_type;
        definition.m_dataType = parameters[index].m_dataType;
        definition.m_bufferLoc.m_offset = parameters[index].m_offset;
        definition.m_bufferLoc.m_size = parameters[index].m_size;
        // All three definitions get a location, 0, 16 and 32, the texture and the sampler
        // included.
        definition.m_constantBufferLocation = 16 * index;
    }

    auto* textureCapture = make<PShaderParameterCaptureBufferTexture2D>(cluster);
    auto* samplerCapture = make<PShaderParameterCaptureBufferSampler>(cluster);
    auto* constants = make<PConstantBuffer>(cluster);
    auto* constantCapture = make<PShaderParameterCaptureConstantBuffer>(cluster);
    if (textureCapture == nullptr || samplerCapture == nullptr || constants == nullptr || constantCapture == nullptr) {
        return false;
    }
    textureCapture->m_texture = texture;
    // Both capture records point at the one sampler, so the graph reaches the same object along
    // two paths and has to keep it a single object.
    textureCapture->m_samplerState = sampler;
    samplerCapture->m_samplerState = sampler;
    constants->m_size = 64;
    constantCapture->m_constantBuffer = constants;
    return true;
}

// Makes two lights that differ in what they point at: the sun has a placement, a probe and a
// radiance volume, the spot none of them, so set and unset pointers are both covered. sampler must
// not be null; the caller has tested it.
bool buildLights(PCluster& cluster, PSamplerState* sampler) {
    auto* sun = make<PLight>(cluster);
    auto* spot = make<PLight>(cluster);
    auto* sunCaster = make<PShadowCaster>(cluster);
    auto* spotCaster = make<PShadowCaster>(cluster);
    auto* placement = make<PWorldMatrix>(cluster);
    auto* probe = make<PPBR::PPBRLightProbe>(cluster);
    auto* volume = make<PPBR::PPBRRadianceVolume>(cluster);
    if (sun == nullptr || spot == nullptr || sunCaster == nullptr || spotCaster == nullptr || placement == nullptr ||
        probe == nullptr || volume == nullptr) {
        return false;
    }
    sun->m_lightType = getDirectionalLightType();
    sun->setColorRGBA(1.0f, 0.9f, 0.8f, 1.0f);
    sun->m_localToWorldMatrix = placement;
    sun->m_lightProbe = probe;
    sun->m_radianceVolume = volume;
    volume->m_log2ProbeRes = 5;
    spot->m_lightType = getSpotLightType();
    spot->setConeAnglesFromFalloffAndPenumbra(1.0f, 0.2f);
    spot->setRange(1.0f, 25.0f);
    // The caster types are looked up by name, and each caster takes its light here: the sun's with
    // 3 as its last argument, the spot's with 1.
    if (sunCaster->setLight(sun, PShadowCasterType::find("CascadedShadowMap"), 3) != ZE_RESULT_NO_ERROR ||
        spotCaster->setLight(spot, PShadowCasterType::find("PCFShadowMap"), 1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The spot's caster keeps its constructed bias, so the two casters differ in this field too.
    sunCaster->m_zbias = 0.002f;
    // This is the sampler the capture records already point at; they see the change because they
    // hold its address.
    sampler->setMaxAnisotropy(4.0f);
    return true;
}

}  // namespace

// Has to run before objects are made in a cluster or built-in formats are looked up, as both
// writers below do it. Further calls are cheap: they do the lookup at the end and start something
// only when it fails.
void startRenderingForClusters() {
    // The initialiser of a function's static runs once, even when several threads arrive together,
    // so the classes are not registered a second time.
    static const bool started = [] {
        PRendering::getUtilityRendering().initialize();
        PPBR::getUtilityPBR().initialize();
        PRendering::registerRenderingClasses();
        PGeometry::registerGeometryClasses();
        PGeometry::getUtilityGeometry().initialize();
        return true;
    }();
    (void)started;
    // A test's rendering module may have stopped since (its formats went with
    // it): the next reader of clusters starts it again.
    if (findTextureFormat("UNKNOWN") != getUnknownTextureFormat()) {
        (void)PRendering::getUtilityRendering().initialize();
    }
}

// Textures come first because the capture records need the first one, and the samplers before the
// shaders and lights that use them. On false the cluster and images may be partly filled, so the
// caller should drop both.
bool buildRenderingCluster(PCluster& cluster, std::vector<std::vector<std::uint8_t>>& images) {
    PTexture2D* firstTexture = nullptr;
    if (!buildTextures(cluster, images, &firstTexture)) {
        return false;
    }
    auto* sampler = make<PSamplerState>(cluster);
    auto* comparing = make<PSamplerState>(cluster);
    if (sampler == nullptr || comparing == nullptr) {
        return false;
    }
    sampler->setMinFilter(4);
    sampler->setWrapS(3);
    sampler->setBorderColor(0xFF00FF00u);
    // Neither builder below receives this sampler; no object points at it and the cluster alone
    // holds it.
    comparing->setEnableCompare(true);
    return buildShaders(cluster, sampler, firstTexture) && buildLights(cluster, sampler);
}

// Objects go from the live cluster through the graph writer into writer, the images are handed
// over beside them, and write turns it all into bytes. Empty bytes mean the build failed; bytes
// may also come back together with problems, so a caller that cares has to look at both.
std::vector<std::uint8_t> writeRenderingCluster(ByteOrder order, std::vector<std::string>* problems) {
    startRenderingForClusters();
    PCluster cluster;
    std::vector<std::vector<std::uint8_t>> images;
    if (!buildRenderingCluster(cluster, images)) {
        if (problems != nullptr) {
            problems->push_back("the rendering objects could not be built");
        }
        return {};
    }
    ClusterWriter writer;
    ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    std::vector<std::string> found = graph.finish();
    if (problems != nullptr) {
        // Appended, so what the caller had gathered before stays.
        problems->insert(problems->end(), found.begin(), found.end());
    }
    // The images do not pass through the graph: they must be in the writer before write is called,
    // and images is spent after the move.
    writer.m_textureImages = std::move(images);
    return writer.write(order);
}

// For builders without texture images: the graph is written as it stands and no images go with it.
// build must hold a function, as calling an empty one throws, and what must not be null because it
// is joined into the message.
std::vector<std::uint8_t> writeBuiltCluster(ByteOrder order, const std::function<bool(Zizuz::PCluster&)>& build,
                                            const char* what, std::vector<std::string>* problems) {
    startRenderingForClusters();
    Zizuz::PCluster cluster;
    if (!build(cluster)) {
        if (problems != nullptr) {
            problems->push_back(std::string("the ") + what + " objects could not be built");
        }
        return {};
    }
    // A local list is always passed on, so the graph writer has somewhere to report even when the
    // caller gave no problems.
    std::vector<std::string> found;
    std::vector<std::uint8_t> bytes = writeObjectGraph(cluster, order, &found);
    if (problems != nullptr) {
        problems->insert(problems->end(), found.begin(), found.end());
    }
    return bytes;
}

}  // namespace ZizuzTools
