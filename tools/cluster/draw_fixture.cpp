// The drawing fixture's objects.
#include "tools/cluster/draw_fixture.h"

#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/effect_objects.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/pass_building.h"

namespace Zizuz {
namespace PRendering {
// The embedded SPIR-V of shaders/draw_cube_{vs,ps}.hlsl, that pixel shader
// built for the node colour and for depth alone, and that vertex shader
// built for one and two bones; each stored
// length counts two bytes past the code.
extern const unsigned char kDrawCubeVertexShaderCode[];
extern const std::uint32_t kDrawCubeVertexShaderCodeStoredLength;
extern const unsigned char kDrawCubePixelShaderCode[];
extern const std::uint32_t kDrawCubePixelShaderCodeStoredLength;
extern const unsigned char kDrawNodeColourPixelShaderCode[];
extern const std::uint32_t kDrawNodeColourPixelShaderCodeStoredLength;
extern const unsigned char kDrawDepthPixelShaderCode[];
extern const std::uint32_t kDrawDepthPixelShaderCodeStoredLength;
extern const unsigned char kDrawOneBoneVertexShaderCode[];
extern const std::uint32_t kDrawOneBoneVertexShaderCodeStoredLength;
extern const unsigned char kDrawTwoBoneVertexShaderCode[];
extern const std::uint32_t kDrawTwoBoneVertexShaderCodeStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace ZizuzTools {

// Wraps the caller's pointer array in a local PSharray, then copies that into the mesh's default
// material list. The copy is tried only if the wrapping succeeded. The const_cast is there because
// the wrapper takes a mutable pointer; nothing in this function writes through it.
bool setMeshMaterials(Zizuz::PGeometry::PMesh& mesh, Zizuz::PRendering::PMaterial* const* materials, std::uint32_t count) {
    Zizuz::PSharray<Zizuz::PRendering::PMaterial*> borrowed;
    const bool set = Zizuz::PEngineArrayStorage::adoptSharray(&borrowed, const_cast<Zizuz::PRendering::PMaterial**>(materials), count, false) ==
                         Zizuz::ZE_RESULT_NO_ERROR &&
                     Zizuz::PEngineArrayStorage::copySharray(&mesh.m_defaultMaterials.m_materials, &borrowed, false) == Zizuz::ZE_RESULT_NO_ERROR;
    // Emptied on failure as well as on success, before the local array goes out of scope, so that
    // it no longer counts the caller's pointers as its elements.
    borrowed.m_count = 0;
    return set;
}

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using namespace DrawFixtureLayout;

constexpr std::uint8_t kFloat2 = kDataFloat2;
constexpr std::uint8_t kFloat3 = kDataFloat3;
constexpr std::uint8_t kFloat4 = kDataFloat4;
constexpr std::uint8_t kMatrix4x4 = kDataMatrix4x4;
// Goes into each cube segment's m_primitiveType and matches the index order of writeCubeGeometry,
// which writes three indices per triangle.
constexpr std::uint32_t kTriangleList = 2;
// The engine's "Shadow", the pass the shadow map draws its casters in.
constexpr std::uint32_t kEngineShadowPass = 2;

// One scene pass of the effect: a shader with the object block's colour and
// the two streams.
bool fillScenePass(PSceneRenderPass& pass, PSceneRenderPassType* type, bool nodeColour) {
    pass.m_passType = type;
    pass.m_flags = 0;
    // A null pass type is refused here, which covers both type lookups that fillVariant passes
    // straight in. The resizes must succeed before element 0 of either array is touched below.
    if (pass.m_passType == nullptr || pass.m_shaders.resize(1) != ZE_RESULT_NO_ERROR ||
        pass.m_variantsFoldingTable.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    pass.m_variantsFoldingTable[0] = {};
    PShader& shader = pass.m_shaders[0];
    shader.m_parameterBufferFrequenciesRequired = kFrequencyAll;
    shader.m_parameterBufferSize = kObjectBytes;
    // Either parameter takes the same 16 bytes at kObjectAmbient. The fragment table in
    // fillDrawPass can therefore read that one offset whether the colour comes from the node or
    // from the ambient light.
    return shader.m_passes.resize(1) == ZE_RESULT_NO_ERROR &&
           shader.m_parameterDefinitionsForPasses.resize(1) == ZE_RESULT_NO_ERROR &&
           shader.m_streamDefinitionsForPasses.resize(2) == ZE_RESULT_NO_ERROR &&
           (nodeColour ? defineParameter(shader.m_parameterDefinitionsForPasses[0], "nodeMaterialDiffuse", 239, kFloat4,
                                         kObjectAmbient, 16)
                       : defineParameter(shader.m_parameterDefinitionsForPasses[0], "globalAmbientColor", 192, kFloat4,
                                         kObjectAmbient, 16)) &&
           defineStream(shader.m_streamDefinitionsForPasses[0], "POSITION", &PGeometry::g_renderDataTypeVertex,
                        kObjectPosition) &&
           defineStream(shader.m_streamDefinitionsForPasses[1], "TEXCOORD0", &PGeometry::g_renderDataTypeST,
                        kObjectTexCoord);
}

// Declares the variant's parameters, buffer sizes and scene passes. A game material id of exactly
// 0 means that the effect has no such parameter: there are then three tweakable definitions
// instead of four, and the smaller material buffer.
bool fillVariant(PEffectVariant& variant, const DrawEffectOptions& options) {
    const bool withId = options.m_gameMaterialId != 0.0f;
    if (variant.m_tweakableShaderParameterDefinitions.resize(withId ? 4 : 3) != ZE_RESULT_NO_ERROR ||
        variant.m_untweakableShaderParameterDefinitions.resize(4) != ZE_RESULT_NO_ERROR ||
        variant.m_sceneRenderPasses.resize(options.m_shadowPass ? 2 : 1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Taken after the resizes above, so that both pointers refer to the final storage of the
    // arrays.
    PShaderParameterDefinition* tweakable = variant.m_tweakableShaderParameterDefinitions.m_els;
    PShaderParameterDefinition* untweakable = variant.m_untweakableShaderParameterDefinitions.m_els;
    // The offsets given here are the ones that the tables of fillDrawPass read, so the two must
    // change together. The texture's name comes from the options, and buildDrawEffect binds the
    // texture by that same name. Element 3 of the tweakable array exists only with an id, hence
    // the withId test before it is touched.
    if (!defineParameter(tweakable[0], "DiffuseColour", 65, kFloat4, kMaterialColour, 16) ||
        !defineParameter(tweakable[1], options.m_textureName, 66, kShaderDataTypeNone, kMaterialTexture, 24) ||
        !defineParameter(tweakable[2], "DiffuseSampler", 71, kShaderDataTypeNone, kMaterialSampler, 24) ||
        !defineParameter(untweakable[0], "modelviewproj", 132, kMatrix4x4, kModelViewProjection, 64) ||
        !defineParameter(untweakable[1], "model", 130, kMatrix4x4, kModel, 64) ||
        !defineParameter(untweakable[2], "boneTransforms", 143, kMatrix4x4, kBoneMatrices, 64 * kDrawFixtureBoneSlots,
                kDrawFixtureBoneSlots) ||
        !defineParameter(untweakable[3], "BoneTransformConstantBuffer", 144, kShaderDataTypeNone, kBonePalette, 32) ||
        (withId && !defineParameter(tweakable[3], "GameMaterialID", 64, 0, kMaterialGameId, 4))) {
        return false;
    }
    // Chosen by the same flag as the number of definitions, so that the buffer has its larger size
    // exactly when GameMaterialID is declared.
    variant.m_tweakableParameterBufferSize = withId ? kMaterialBytesWithId : kMaterialBytes;
    variant.m_untweakableParameterBufferSize = kTransformBytes;
    // The order is fixed: fillDrawPass takes scene pass 0 as the colour pass and fillShadowPass
    // takes scene pass 1 as the shadow pass. The shadow pass is declared without the node colour,
    // whatever the options say.
    if (!fillScenePass(variant.m_sceneRenderPasses[0], findOrCreateSceneRenderPassType(options.m_passName),
                       options.m_nodeColour) ||
        (options.m_shadowPass &&
         !fillScenePass(variant.m_sceneRenderPasses[1], getEngineSceneRenderPassType(kEngineShadowPass), false))) {
        return false;
    }
    // fillScenePass gives each shader exactly one pass, so the largest count is 1 with or without
    // the shadow pass.
    variant.m_largestShaderPassCount = 1;
    return true;
}

// Describes one cube's vertex and index blocks without writing any vertex or index data. The
// strides, offsets and counts must agree with what writeCubeGeometry puts into the caller's
// buffers.
bool fillCubeSegment(PGeometry::PMeshSegment& segment) {
    segment.m_materialIndex = 0;
    // Stays -1 in a mesh without matrices; otherwise buildCubeMesh replaces it.
    segment.m_matrixIndex = -1;
    segment.m_primitiveType = kTriangleList;
    if (segment.m_vertexData.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PGeometry::PDataBlockD3D11& vertices = segment.m_vertexData[0];
    vertices.m_stride = kDrawFixtureVertexStride;
    vertices.m_elementCount = kDrawFixtureCubeVertices;
    vertices.m_dataSize = kDrawFixtureVertexStride * kDrawFixtureCubeVertices;
    if (PGeometry::resizeVertexStreams(vertices.m_streams, 3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // One interleaved block: the position takes bytes 0 to 11, the normal 12 to 23 and the texture
    // coordinates 24 to 31. This is the order of the eight floats that writeCubeGeometry copies
    // for a vertex.
    const struct {
        std::uint32_t offset;
        PGeometry::PRenderDataType* meaning;
        std::uint8_t type;
    } streams[] = {{0, &PGeometry::g_renderDataTypeVertex, kFloat3},
                   {12, &PGeometry::g_renderDataTypeNormal, kFloat3},
                   {24, &PGeometry::g_renderDataTypeST, kFloat2}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        vertices.m_streams[n].m_offset = streams[n].offset;
        vertices.m_streams[n].m_renderDataType = streams[n].meaning;
        vertices.m_streams[n].m_type = streams[n].type;
        vertices.m_streams[n].m_streamSet = 0;
    }
    PGeometry::PIndexDataBlockD3D11& indices = segment.m_indexData;
    indices.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
    indices.m_elementCount = kDrawFixtureCubeIndices;
    // The highest index in use, not a count. writeCubeGeometry makes 6 x 4 = 24 vertices; its last
    // face starts at vertex 20 and reaches 23.
    indices.m_maximumIndex = kDrawFixtureCubeVertices - 1;
    // Two bytes per index, as the 16-bit index type above demands; the 36 indices of six faces
    // take 72 bytes.
    indices.m_dataSize = kDrawFixtureCubeIndices * 2;
    return true;
}

// One material is enough because fillCubeSegment gives every segment material index 0. The
// fixture's material must already be set, so buildDrawEffect has to run before a mesh is built.
bool useFixtureMaterial(PGeometry::PMesh& mesh, const DrawFixture& fixture) {
    PMaterial* materials[] = {fixture.m_material};
    return setMeshMaterials(mesh, materials, 1);
}

// Builds a single chain of joints, each one unit above its parent. With no matrices the four
// arrays are sized to zero and the call still succeeds.
bool fillMatrices(PGeometry::PMesh& mesh, std::uint32_t matrices) {
    if (mesh.m_defaultPose.resize(matrices) != ZE_RESULT_NO_ERROR || mesh.m_matrixNames.resize(matrices) != ZE_RESULT_NO_ERROR ||
        mesh.m_matrixParents.resize(matrices) != ZE_RESULT_NO_ERROR ||
        mesh.m_skeletonMatrices.resize(matrices) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < matrices; ++index) {
        // Relative to the parent, so the steps add up along the chain: joint 0 ends at height 1
        // and joint 1 at height 2. The skeleton matrix of joint 1 moves down by 2, so in the
        // default pose the two cancel and a vertex stays where it was.
        mesh.m_defaultPose[index] = PMatrix4(Math::Matrix4::translation(Math::Vector3(0.0f, 1.0f, 0.0f)));
        // The bind pose: matrix i sits i + 1 units up.
        mesh.m_skeletonMatrices[index] =
            PMatrix4(Math::Matrix4::translation(Math::Vector3(0.0f, -static_cast<float>(index + 1), 0.0f)));
        // Joint 0 gets -1, having no parent; joint 1 gets 0. A parent thus comes before its child
        // in the arrays.
        mesh.m_matrixParents[index] = static_cast<std::int32_t>(index) - 1;
        if (PString::assign(mesh.m_matrixNames[index].m_buffer, "Joint") != ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// The vertex program's table: the model-view-projection, and with bones
// the bone matrices after it.
const LevelEntry kVertexConstants[] = {{kParameterLevelTransforms, kModelViewProjection, 0, 64, kMatrix4x4},
                                       {kParameterLevelTransforms, kBoneMatrices, 64, 64 * kDrawFixtureBoneSlots, kMatrix4x4}};

// Fills the two programs and connects them to the colour pass. The pass keeps plain pointers to
// both, so they must live as long as the pass is used. The number of bones selects the vertex
// shader; unlit changes where the pixel shader's second constant comes from, not its code.
bool fillDrawPass(const DrawFixture& fixture, PShaderVertexProgram& vertex, PShaderFragmentProgram& fragment,
                  std::uint32_t bones, bool unlit) {
    if (fixture.m_variant == nullptr) {
        return false;
    }
    PShaderPass& pass = fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0];
    // Must come before the lookups below, because bones indexes arrays of three entries.
    if (bones > 2) {
        return false;
    }
    const unsigned char* const codes[] = {kDrawCubeVertexShaderCode, kDrawOneBoneVertexShaderCode, kDrawTwoBoneVertexShaderCode};
    const std::uint32_t lengths[] = {kDrawCubeVertexShaderCodeStoredLength, kDrawOneBoneVertexShaderCodeStoredLength,
                                     kDrawTwoBoneVertexShaderCodeStoredLength};
    const unsigned char* vertexCode = codes[bones];
    const std::uint32_t vertexLength = lengths[bones];
    // Without bones only the first entry of kVertexConstants is used, and the bone matrices are
    // left out of both the table and the buffer size.
    const std::uint32_t vertexEntries = bones != 0 ? 2 : 1;
    // Each entry names the source block, the offset in it, the offset in the program's constants,
    // the size and the type. Two four-float values at 0 and 16 make the 32 bytes given to the
    // fragment program.
    const LevelEntry fragmentConstants[] = {{kParameterLevelMaterial, kMaterialColour, 0, 16, kFloat4},
                                            {kParameterLevelObject, kObjectAmbient, 16, 16, kFloat4}};
    // The same layout as the lit table, but the value at 16 is the material's colour again. The
    // unlit result therefore does not depend on the colour in the object block.
    const LevelEntry unlitFragmentConstants[] = {{kParameterLevelMaterial, kMaterialColour, 0, 16, kFloat4},
                                                 {kParameterLevelMaterial, kMaterialColour, 16, 16, kFloat4}};
    const LevelEntry fragmentResources[] = {{kParameterLevelMaterial, kMaterialTexture, 0, 0, 0},
                                            {kParameterLevelMaterial, kMaterialSampler, 0, 0, 0}};
    // The vertex constants take 64 bytes for the model-view-projection alone; with bones, 64 more
    // for each bone slot. The inputs are numbered 0 for position and 1 for texture coordinates, in
    // step with the two stream locations set below. The segment's normals are not an input of this
    // pass.
    if (!setProgramCode(vertex, vertexCode, vertexLength, 64 + (vertexEntries - 1) * 64 * kDrawFixtureBoneSlots) ||
        !(fixture.m_nodeColour
              ? setProgramCode(fragment, kDrawNodeColourPixelShaderCode, kDrawNodeColourPixelShaderCodeStoredLength, 32)
              : setProgramCode(fragment, kDrawCubePixelShaderCode, kDrawCubePixelShaderCodeStoredLength, 32)) ||
        !addProgramInput(vertex.m_inputLayout, "POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 0) ||
        !addProgramInput(vertex.m_inputLayout, "TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 1) ||
        !fillTable(pass.m_vertexParameterLocation, kVertexConstants, vertexEntries) ||
        !fillTable(pass.m_fragmentParameterLocation, unlit ? unlitFragmentConstants : fragmentConstants, 2) ||
        !fillTable(pass.m_fragmentTexParameterLocation, fragmentResources, 2) || pass.m_streamLocations.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Cleared first, so that every field other than the offset has its default value.
    pass.m_streamLocations[0] = {};
    pass.m_streamLocations[0].m_offset = kObjectPosition;
    pass.m_streamLocations[1] = {};
    pass.m_streamLocations[1].m_offset = kObjectTexCoord;
    pass.m_vertexProgram = &vertex;
    pass.m_fragmentProgram = &fragment;
    // Opaque drawing: a less-or-equal depth test that writes, back faces
    // culled, every colour channel written.
    PShaderPassStateD3D11& state = pass.m_state;
    state.m_depthDesc.DepthEnable = TRUE;
    state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    state.m_rasterDesc.CullMode = D3D11_CULL_BACK;
    state.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    // Names the parts of the state that were set above. A part filled in later needs its bit here
    // too, as blending gets below.
    state.m_importantState = kPassStateDepth | kPassStateDepthWrite | kPassStateCull | kPassStateColourWrite;
    // The node colour's alpha blends the cube over the target. With a source alpha of 0.25 the
    // colour factors are 0.25 for the source and 0.75 for the target; for the alpha channel the
    // source factor is 1 instead.
    if (fixture.m_nodeColour) {
        D3D11_RENDER_TARGET_BLEND_DESC& target = state.m_blendDesc.RenderTarget[0];
        target.BlendEnable = TRUE;
        target.SrcBlend = D3D11_BLEND_SRC_ALPHA;
        target.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
        target.SrcBlendAlpha = D3D11_BLEND_ONE;
        target.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
        state.m_importantState |= kPassStateBlend;
    }
    return true;
}

// The shadow pass, when the effect has one: the colour pass's vertex
// program and tables, a program that writes depth alone, the depth test and
// writes its own and culling left to the caller, as the map's shadow pass.
bool fillShadowPass(const DrawFixture& fixture, PShaderVertexProgram& vertex, PShaderFragmentProgram& depth,
                    std::uint32_t bones) {
    // An effect without a shadow pass counts as success and leaves the depth program untouched.
    // The variant is not tested for null here: both callers run fillDrawPass first, which refuses
    // a null one.
    if (fixture.m_variant->m_sceneRenderPasses.count() < 2) {
        return true;
    }
    const PShaderPass& colour = fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0];
    PShaderPass& pass = fixture.m_variant->m_sceneRenderPasses[1].m_shaders[0].m_passes[0];
    // The depth program gets a constant size of 0, and no fragment table is filled for it. The
    // vertex table must have as many entries as in the colour pass, since both passes share one
    // vertex program.
    if (!setProgramCode(depth, kDrawDepthPixelShaderCode, kDrawDepthPixelShaderCodeStoredLength, 0) ||
        !fillTable(pass.m_vertexParameterLocation, kVertexConstants, bones != 0 ? 2 : 1) ||
        pass.m_streamLocations.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Copied from the colour pass, so fillDrawPass must have set them before this runs.
    pass.m_streamLocations[0] = colour.m_streamLocations[0];
    pass.m_streamLocations[1] = colour.m_streamLocations[1];
    pass.m_vertexProgram = &vertex;
    pass.m_fragmentProgram = &depth;
    PShaderPassStateD3D11& state = pass.m_state;
    state.m_depthDesc.DepthEnable = TRUE;
    state.m_depthDesc.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    state.m_depthDesc.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    state.m_importantState = kPassStateDepth | kPassStateDepthWrite;
    return true;
}

}  // namespace

// Uses programs held by the caller. The effect's passes point into that object afterwards, so it
// must outlive any drawing with the fixture. The colour pass is filled first because the shadow
// pass copies from it.
bool attachDrawPrograms(const DrawFixture& fixture, DrawFixturePrograms& programs, std::uint32_t bones) {
    return fillDrawPass(fixture, programs.m_vertex, programs.m_fragment, bones, false) &&
           fillShadowPass(fixture, programs.m_vertex, programs.m_depthFragment, bones);
}

// Like attachDrawPrograms, but the programs are made in the cluster, so the caller has none to
// keep. It always uses the vertex shader without bones.
bool attachClusterDrawPrograms(PCluster& cluster, const DrawFixture& fixture, bool unlit) {
    auto* vertex = makeProgram<PShaderVertexProgram>(cluster);
    auto* fragment = makeProgram<PShaderFragmentProgram>(cluster);
    if (vertex == nullptr || fragment == nullptr || !fillDrawPass(fixture, *vertex, *fragment, 0, unlit)) {
        return false;
    }
    if (fixture.m_variant->m_sceneRenderPasses.count() < 2) {
        return true;
    }
    // Made only once a shadow pass is known to exist, so an effect with one pass adds no unused
    // program to the cluster.
    auto* depth = makeProgram<PShaderFragmentProgram>(cluster);
    return depth != nullptr && fillShadowPass(fixture, *vertex, *depth, 0);
}

// Creates the effect, its variant, a texture and a material in the cluster. The fixture's three
// pointers are set only at the very end, so a failed call leaves them as they were, although
// m_nodeColour has changed and nothing here removes objects already made.
bool buildDrawEffect(PCluster& cluster, DrawFixture& fixture, const DrawEffectOptions& options) {
    // Kept for later: fillDrawPass reads it to choose the pixel shader and blending that match the
    // parameter declared by fillVariant.
    fixture.m_nodeColour = options.m_nodeColour;
    auto* effect = make<PEffect>(cluster);
    auto* texture = make<PTexture2D>(cluster);
    if (effect == nullptr || texture == nullptr || !fillPlainEffect(*effect, "draw_fixture.fx")) {
        return false;
    }
    PEffectVariant* variant = placeFirstVariant(cluster, *effect);
    if (variant == nullptr) {
        return false;
    }
    if (!fillVariant(*variant, options) || texture->setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 0) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Must follow fillVariant, which sets the parameter definitions and buffer sizes that the
    // material's values below depend on.
    PMaterial* material = variant->createMaterial(&cluster);
    if (material == nullptr) {
        return false;
    }
    material->setParameterVector4("DiffuseColour", Math::Vector4(0.25f, 0.5f, 0.75f, 1.0f));
    // The same test against 0 as in fillVariant, so the value is set only when the parameter has
    // been declared.
    if (options.m_gameMaterialId != 0.0f) {
        material->setParameterFloat("GameMaterialID", options.m_gameMaterialId);
    }
    if (!bindMaterialTexture(*material, *variant, options.m_textureName, texture)) {
        return false;
    }
    fixture.m_variant = variant;
    fixture.m_material = material;
    fixture.m_texture = texture;
    return true;
}

// Builds a mesh of identical cubes that share the fixture's one material. Returns null if any step
// fails. The segments differ only in the matrix that places them.
PGeometry::PMesh* buildCubeMesh(PCluster& cluster, const DrawFixture& fixture, std::uint32_t segments, std::uint32_t matrices) {
    auto* mesh = make<PGeometry::PMesh>(cluster);
    if (mesh == nullptr || mesh->m_meshSegments.resize(segments) != ZE_RESULT_NO_ERROR || !fillMatrices(*mesh, matrices) ||
        !useFixtureMaterial(*mesh, fixture)) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < segments; ++index) {
        if (!fillCubeSegment(mesh->m_meshSegments[index])) {
            return nullptr;
        }
        if (matrices != 0) {
            // Segment 0 gets no matrix, the following ones get matrices 0, 1 and so on, and any
            // left over share the last. With 2 matrices and 4 segments the indices are -1, 0, 1
            // and 1.
            const std::uint32_t placed = index < matrices ? index : matrices;
            mesh->m_meshSegments[index].m_matrixIndex = static_cast<std::int32_t>(placed) - 1;
        }
    }
    return mesh;
}

// Three cubes over a chain of two joints, covering segments with two bones, one bone and none. The
// third segment's bone list is left as buildCubeMesh made it.
PGeometry::PMesh* buildSkinnedMesh(PCluster& cluster, const DrawFixture& fixture) {
    PGeometry::PMesh* mesh = buildCubeMesh(cluster, fixture, 3, 2);
    if (mesh == nullptr || mesh->m_meshSegments[0].m_skinBones.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_meshSegments[1].m_skinBones.resize(1) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // buildCubeMesh has given the segments the matrices -1, 0 and 1. They are reset so that no
    // segment is tied to a single matrix as well as to its bones.
    for (PGeometry::PMeshSegment& segment : mesh->m_meshSegments) {
        segment.m_matrixIndex = -1;
    }
    mesh->m_meshSegments[0].m_skinBones[0] = {0, 0};
    mesh->m_meshSegments[0].m_skinBones[1] = {1, 1};
    // The only bone of this segment is joint 1, so its position in the list, 0, differs from the
    // joint's number. Code that confuses the two gives a different result here, but not for
    // segment 0.
    mesh->m_meshSegments[1].m_skinBones[0] = {1, 1};
    return mesh;
}

// Writes 24 vertices and 36 indices into buffers that the caller has sized; nothing is checked
// here. Corners are not shared between faces, because each face needs its own normal and texture
// coordinates.
void writeCubeGeometry(std::uint8_t* vertices, std::uint16_t* indices) {
    // Each face's normal n and the axes u (right) and v (up) seen from
    // outside, u x v = n.
    const float faces[6][3][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    // Bottom left, top left, top right, bottom right.
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (std::uint32_t face = 0; face < 6; ++face) {
        const float (&axes)[3][3] = faces[face];
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            const float su = corners[corner][0];
            const float sv = corners[corner][1];
            float vertex[8];
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                // Starts at the centre of the face and moves one unit along each axis. For the
                // first face and its bottom left corner this is (1,0,0) - (0,0,-1) - (0,1,0) =
                // (1,-1,1). Every coordinate is thus -1 or 1.
                vertex[axis] = axes[0][axis] + su * axes[1][axis] + sv * axes[2][axis];
                vertex[3 + axis] = axes[0][axis];
            }
            // Maps -1..1 to 0..1, with the vertical direction turned round so that 0 is at the
            // top. Bottom left becomes (0, 1) and top right (1, 0).
            vertex[6] = (su + 1.0f) * 0.5f;
            vertex[7] = (1.0f - sv) * 0.5f;
            std::memcpy(vertices + (face * 4 + corner) * kDrawFixtureVertexStride, vertex, sizeof vertex);
        }
        const std::uint16_t first = static_cast<std::uint16_t>(face * 4);
        // Two triangles that share the diagonal from bottom left to top right; face 1 gives 4, 5,
        // 6 and 4, 6, 7. Seen from outside they run clockwise. The colour pass culls back faces,
        // so reversing this order would change which sides are drawn.
        const std::uint16_t quad[6] = {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
                                       first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)};
        std::memcpy(indices + face * 6, quad, sizeof quad);
    }
}

// Places an instance of the mesh at the given position. The null checks come after both
// allocations, so a null mesh also returns null but leaves the allocated objects in the cluster.
PMeshInstance* buildInstance(PCluster& cluster, PGeometry::PMesh* mesh, float x, float y, float z) {
    PClassDescriptor* descriptor = PMeshInstance::getStaticClassDescriptor();
    PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    auto* placement = make<PWorldMatrix>(cluster);
    if (list == nullptr || placement == nullptr || mesh == nullptr) {
        return nullptr;
    }
    // Constructed in place in the list's storage because the constructor needs the mesh, while the
    // make calls here pass nothing but the cluster.
    auto* instance = ::new (objectAt<PMeshInstance>(descriptor, list->m_firstInstance)) PMeshInstance(mesh);
    placement->setMatrix(Math::Matrix4::translation(Math::Vector3(x, y, z)));
    // The instance refers to the matrix object instead of holding its own; both come from the same
    // cluster.
    instance->m_localToWorldMatrix = placement;
    instance->m_renderPassAttr = 0xFFFFFFFFu;
    return instance;
}

// Gives the instance a box around one cube of writeCubeGeometry. The position passed to
// buildInstance plays no part in the numbers.
bool attachCubeBounds(PCluster& cluster, PMeshInstance& instance) {
    auto* bounds = make<PRendering::PMeshInstanceBounds>(cluster);
    if (bounds == nullptr) {
        return false;
    }
    bounds->attachTo(instance);
    for (int axis = 0; axis < 3; ++axis) {
        bounds->m_min[axis] = -1.0f;
        // An extent, not a maximum: from -1 a size of 2 reaches 1, the cube's far side.
        bounds->m_size[axis] = 2.0f;
    }
    return true;
}

}  // namespace ZizuzTools
