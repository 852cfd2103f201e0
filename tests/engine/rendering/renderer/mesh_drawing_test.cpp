// Mesh-instance drawing on the direct path: what a textured cube records,
// the pass tests, missing materials, skipped game materials, pass filters,
// the draw's sizes and the pending-use counters.
#include "engine/rendering/renderer/mesh_drawing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/renderer/default_resources.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tools/cluster/effect_fixture.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"
#include "tests/engine/rendering/renderer/test_dynamic_mesh.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
namespace Layout = ZizuzTools::DrawFixtureLayout;

// Counts lines that contain the text, not occurrences. Tests compare the number before and after a
// second draw, so one sink can cover several draws.
std::size_t countLogLines(ZizuzTest::RecordingSink& sink, const std::string& text) {
    std::size_t count = 0;
    for (const std::string& line : sink.lines()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Reads a T from a raw parameter block. The copy by bytes works at offsets that are not aligned
// for T, and T has to be a type that may be copied this way. The offset is not checked against the
// block's size.
template <class T>
T valueAt(const void* block, std::uint32_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(block) + offset, sizeof value);
    return value;
}

// The matrix form of valueAt. The cast to void* marks the byte copy over a class object as
// intended.
Math::Matrix4 matrixValueAt(const void* block, std::uint32_t offset) {
    Math::Matrix4 m;
    std::memcpy(static_cast<void*>(&m), static_cast<const std::uint8_t*>(block) + offset, sizeof m);
    return m;
}

// The expected product is computed again by the test, so elements are compared with a tolerance. A
// failure prints column and row.
void expectMatrixNear(const Math::Matrix4& actual, const Math::Matrix4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-5f) << column << "," << row;
        }
    }
}

class MeshDrawing : public ZizuzTest::MeshDrawingFixture {
protected:
    // Builds a cube with the fixture's material, moved by x along the first axis. Failure is
    // reported with EXPECT and gives null, which the calling test does not get stopped by.
    PMeshInstance* cube(float x = 0.0f) {
        PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
        PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, mesh, x);
        EXPECT_NE(instance, nullptr);
        return instance;
    }
};

// The record is read between the draw and run(), because that is when its blocks are filled and
// its counters raised. After run() the test looks at the counters and the previous matrix, which
// are outside the record.
TEST_F(MeshDrawing, ATexturedCubeRecordsItsBlocksAndItsCountersReturnToZero) {
    PMeshInstance* instance = cube(2.0f);
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    const PRenderInstanceFields fields = readRenderInstanceRecord(*records[0]);
    PGeometry::PMeshSegment& segment = instance->m_mesh->m_meshSegments[0];
    // The shader data of the variant's first scene pass. The record has to point into this array
    // itself, so it is taken by reference and compared by address.
    PShader& passData = m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0];
    EXPECT_EQ(records[0]->m_opcode, static_cast<std::uint32_t>(kOpcodeRenderInstance));
    EXPECT_EQ(fields.m_effectVariant, m_fixture.m_variant);
    EXPECT_EQ(fields.m_shaderPass, &passData.m_passes[0]);
    EXPECT_EQ(fields.m_meshSegment, &segment);
    EXPECT_EQ(fields.m_indexDataBlock, &segment.m_indexData);
    EXPECT_EQ(fields.m_elementCount, ZizuzTools::kDrawFixtureCubeIndices);
    EXPECT_EQ(fields.m_dynamicMeshInstance, nullptr);
    // Every set has to be present before the sets are read one by one below.
    for (void* set : fields.m_parameterSets) {
        EXPECT_NE(set, nullptr);
    }

    // The material snapshot: its own colour, the texture at its current
    // copy, and the default sampler for the sampler it never set.
    const void* material = fields.m_parameterSets[kParameterSetMaterial];
    // Four bytes past the start of the colour is its second float.
    EXPECT_EQ(valueAt<float>(material, Layout::kMaterialColour + 4), 0.5f);
    EXPECT_EQ(valueAt<std::uint32_t>(material, Layout::kMaterialTexture), 66u);
    // A texture record starts with its kind word and has the texture pointer 16 bytes in. A
    // sampler record has its pointer at 8, hence the different offsets here and two lines on.
    EXPECT_EQ(valueAt<PTexture2D*>(material, Layout::kMaterialTexture + 16), m_fixture.m_texture);
    EXPECT_EQ(valueAt<std::uint32_t>(material, Layout::kMaterialSampler), 71u);
    EXPECT_EQ(valueAt<PSamplerState*>(material, Layout::kMaterialSampler + 8), getDefaultSamplerState());

    // The transform block: the device view-projection times the world matrix.
    const void* transforms = fields.m_parameterSets[kParameterSetTransforms];
    // The first word of a parameter block is its own size in bytes.
    EXPECT_EQ(valueAt<std::uint32_t>(transforms, 0), Layout::kTransformBytes);
    const Math::Matrix4 world = Math::Matrix4::translation(Math::Vector3(2.0f, 0.0f, 0.0f));
    // The world matrix stands on the right, so it is applied to a vertex first. The reverse order
    // would give another matrix, because this cube is moved by 2.
    expectMatrixNear(matrixValueAt(transforms, Layout::kModelViewProjection), getDeviceViewProjection(m_camera) * world);
    expectMatrixNear(matrixValueAt(transforms, Layout::kModel), world);

    // The object block's stream records name the cube's vertex block.
    const void* object = fields.m_parameterSets[kParameterSetObject];
    const PCapturedStream position = valueAt<PCapturedStream>(object, Layout::kObjectPosition);
    const PCapturedStream texCoord = valueAt<PCapturedStream>(object, Layout::kObjectTexCoord);
    // The two pointers have different static types, so they are compared as plain addresses.
    EXPECT_EQ(static_cast<void*>(position.m_dataBlock), static_cast<void*>(&segment.m_vertexData[0]));
    EXPECT_EQ(position.m_stream, &segment.m_vertexData[0].m_streams[0]);
    // Positions come from stream 0 and texture coordinates from stream 2 of the same vertex block.
    // That is why one counter is raised twice below.
    EXPECT_EQ(texCoord.m_stream, &segment.m_vertexData[0].m_streams[2]);

    // The scene constants, the two streams, the texture and the indices.
    PPendingUseList* list = fields.m_pendingUseList;
    ASSERT_NE(list, nullptr);
    // One for the scene constants, two for the streams, one for the texture and one for the
    // indices. The default sampler takes no entry.
    EXPECT_EQ(list->m_count, 5u);
    // These are the counters of the buffer copies themselves. Recording raises them and execution
    // lowers them again, so a copy with a count above zero still has a draw waiting for it.
    std::int32_t* texture = &m_fixture.m_texture->m_buffers.at(0)->m_useCount;
    std::int32_t* vertices = &segment.m_vertexData[0].m_buffers.at(0)->m_useCount;
    std::int32_t* indices = &segment.m_indexData.m_buffers.at(0)->m_useCount;
    auto* constants = static_cast<PSceneWideParameterBuffer*>(fields.m_parameterSets[kParameterSetSceneConstants]);
    EXPECT_EQ(*texture, 1);
    EXPECT_EQ(*vertices, 2) << "both streams pin the block's copy";
    EXPECT_EQ(*indices, 1);
    EXPECT_EQ(constants->m_fifoReferenceCount, 1u);
    // Execution has to give back exactly what recording took. A counter that stayed above zero
    // would mark its copy as in use for good.
    run();
    EXPECT_EQ(executed().size(), 1u);
    EXPECT_EQ(*texture, 0);
    EXPECT_EQ(*vertices, 0);
    EXPECT_EQ(*indices, 0);
    EXPECT_EQ(constants->m_fifoReferenceCount, 0u);
    // Column 3, row 0 is the x translation, here the 2 given to cube().
    EXPECT_EQ(instance->m_prevWorldMatrix.toMatrix4().getElem(3, 0), 2.0f) << "the palette becomes the previous matrices";
}

// The refusals are tested one at a time: first no scene with a pass set, then a scene without a
// pass. With both missing at once the test could not tell which check answered.
TEST_F(MeshDrawing, ScenesPassesAndThePartitionDecideWhetherAnythingIsDrawn) {
    PMeshInstance* instance = cube();
    (void)m_renderer.endScene();
    EXPECT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_ALREADY_SET);
    // A new scene is begun first, so that the next error can come from the missing pass alone.
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    PSceneRenderPassType* opaque = m_renderer.m_sceneRenderPass;
    m_renderer.m_sceneRenderPass = nullptr;
    EXPECT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NOT_INITIALIZED);
    m_renderer.m_sceneRenderPass = opaque;

    // A translucent instance only in a pass whose word has bit 0x80.
    struct Case {
        std::uint32_t exFlags;
        std::uint32_t passMask;
        std::size_t records;
    };
    // The instance's flag and the pass's bit have to agree. The last row is the less obvious half:
    // an opaque instance is kept out of a translucent pass, just as a translucent one is kept out
    // of an opaque pass.
    const Case cases[] = {{0, 0, 1}, {1, 0, 0}, {1, 0x80, 1}, {0, 0x80, 0}};
    const std::uint32_t savedMask = opaque->m_mask;
    for (const Case& test : cases) {
        instance->m_exFlags = test.exFlags;
        opaque->m_mask = test.passMask;
        // Clears the records of the previous case, because the count below covers everything still
        // waiting.
        run();
        // An instance in the wrong partition is passed over without an error. The record count is
        // what shows it.
        ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(recordedInstances().size(), test.records) << test.exFlags << " in " << test.passMask;
    }
    // The changed word belongs to the pass type and not to this test's instance, so it is put
    // back.
    opaque->m_mask = savedMask;
}

// Of three segments the middle one names material 5, which its set does not have. Segment 0 is
// recorded, then the draw stops: segment 2 has a valid material and is still not drawn.
TEST_F(MeshDrawing, AMissingMaterialStopsTheInstanceAndIsReportedByEachDraw) {
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 3);
    ASSERT_NE(mesh, nullptr);
    mesh->m_meshSegments[1].m_materialIndex = 5;
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, mesh);
    ZizuzTest::RecordingSink sink;
    // The missing material is reported in the log and not in the result, so a caller cannot detect
    // it from the return value.
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(readRenderInstanceRecord(*records[0]).m_segmentIndex, 0u);
    EXPECT_EQ(countLogLines(sink, "Mesh 'Unknown' segment/material set does not have a material"), 1u);
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    // The same instance is reported again by the second draw, so the total goes from 1 to 2. The
    // message is not held back after its first use.
    EXPECT_EQ(countLogLines(sink, "Mesh 'Unknown' segment/material set does not have a material"), 2u);
}

// A node that only places others has a mesh without segments and no material
// set: it asks for no material, so nothing is drawn and nothing reported;
// with segments the missing set is reported by each draw.
TEST_F(MeshDrawing, AnInstanceWithoutMaterialSetIsReportedOnlyWhenItHasSegments) {
    const std::string missing = "Mesh 'Unknown' segment/material set does not have a material";
    // Zero segments: the loop over segments has nothing to ask a material for, so the missing set
    // goes unnoticed.
    PMeshInstance* empty = ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 0));
    PMeshInstance* cube = ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 2));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(cube, nullptr);
    empty->m_materialSet = nullptr;
    cube->m_materialSet = nullptr;
    ZizuzTest::RecordingSink sink;
    ASSERT_EQ(renderMeshInstance(m_renderer, empty, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(countLogLines(sink, missing), 0u);
    ASSERT_EQ(renderMeshInstance(m_renderer, cube, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    // The cube has two segments but gives one line, as the draw stops at the first segment without
    // a material.
    EXPECT_EQ(countLogLines(sink, missing), 1u);
    // There was no run() in between, so this covers both draws.
    EXPECT_TRUE(recordedInstances().empty());
}

// The pending-use list of a draw is sized by the material buffer's own
// definitions; a material whose buffer was laid out by another variant (one
// made here, not loaded: a loaded one is refused) keeps its list in its block.
TEST_F(MeshDrawing, TheListOfAMaterialWhoseBufferBelongsToAnotherVariantStaysInItsBlock) {
    PEffectVariant* variant = m_fixture.m_variant;
    // Three more texture definitions over the texture record, so that the
    // variant's definitions would name four textures where the buffer's name none.
    ASSERT_EQ(variant->m_tweakableShaderParameterDefinitions.resize(6), ZE_RESULT_NO_ERROR);
    // Definition 1 is the texture. With its three copies in slots 3 to 5 the variant names four
    // textures, all at the same place in the buffer.
    for (std::uint32_t index = 3; index < 6; ++index) {
        variant->m_tweakableShaderParameterDefinitions[index] = variant->m_tweakableShaderParameterDefinitions[1];
    }
    PParameterBuffer* own = m_fixture.m_material->m_parameterBuffer;
    // The material's own buffer is bound again because the variant's definitions have just
    // changed.
    own->bindDefinitions(variant);
    // Same effect and same buffer size, but no definitions are given to this variant. A buffer
    // made from it has the right layout in bytes and names no texture.
    PEffectVariant other(variant->m_effect);
    other.m_tweakableParameterBufferSize = variant->m_tweakableParameterBufferSize;
    PParameterBuffer* buffer = other.createParameterBuffer(&m_cluster);
    ASSERT_NE(buffer, nullptr);
    // Copies the parameter values and leaves out the fixed part, which belongs to the buffer
    // object itself. Copying that as well would overwrite the new buffer's own definitions with
    // those of the old one.
    std::memcpy(buffer->bytes() + PParameterBuffer::kFixedPartSize, own->bytes() + PParameterBuffer::kFixedPartSize,
                own->m_parameterBufferSize - PParameterBuffer::kFixedPartSize);
    // This is the mismatch under test: the material names one variant, while its buffer was made
    // by the other.
    PMaterial material(variant, buffer);
    PMaterial* materials[] = {&material};
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(ZizuzTools::setMeshMaterials(*mesh, materials, 1));
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, mesh);
    ASSERT_NE(instance, nullptr);

    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    const PPendingUseList* list = readRenderInstanceRecord(*records[0]).m_pendingUseList;
    ASSERT_NE(list, nullptr);
    PShader& passData = variant->m_sceneRenderPasses[0].m_shaders[0];
    // The list is an 8-byte head followed by 8 bytes for each entry, so this turns its measured
    // size back into the number of entries it has room for. A list of 96 bytes, for example, has
    // room for 11.
    const std::uint32_t room = (measureDrawData(kFrequencyAll, buffer, variant, &passData, 0, nullptr).m_listBytes - 8) / 8;
    // Had the draw walked the variant's definitions while the size came from the buffer's, up to
    // four textures more could be written than were measured, running past the end of the list.
    EXPECT_LE(list->m_count, room);
    EXPECT_EQ(list->m_count, 4u) << "the scene constants, the two streams and the indices: no texture of the buffer";
}

// The same cube is drawn twice with the same material. Just the listed id changes, so the missing
// record in the second draw is due to the id.
TEST_F(MeshDrawing, ASegmentWhoseGameMaterialIsListedIsSkipped) {
    // The effect fixture's first material has "GameMaterialID" 7.9.
    ASSERT_TRUE(ZizuzTools::buildEffectCluster(m_cluster));
    PEffectVariant* variant = nullptr;
    // The cluster now holds the variants of both fixtures. The first one that is not the drawing
    // fixture's own is taken.
    for (PEffectVariant* candidate : ZizuzTest::objectsOf<PEffectVariant>(m_cluster)) {
        if (candidate != m_fixture.m_variant && variant == nullptr) {
            variant = candidate;
        }
    }
    ASSERT_NE(variant, nullptr);
    PMaterial* tagged = nullptr;
    // Takes the first material of that variant, which relies on the order of objects in the
    // cluster.
    for (PMaterial* candidate : ZizuzTest::objectsOf<PMaterial>(m_cluster)) {
        if (candidate->m_effectVariant == variant && tagged == nullptr) {
            tagged = candidate;
        }
    }
    ASSERT_NE(tagged, nullptr);
    PMeshInstance* instance = cube();
    // The selector puts this material in place of the one in the instance's set, so the cube need
    // not be built with it.
    PMaterialSelectorSingleMaterial selector(tagged);
    ASSERT_EQ(instance->m_skipGameMaterialIDs.resize(1), ZE_RESULT_NO_ERROR);
    instance->m_skipGameMaterialIDs[0] = 3;
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, &selector, nullptr, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedInstances().size(), 1u) << "3 is not the material's id";
    // Without this the record of the first draw would still be counted, and the zero expected
    // below could not be reached.
    run();
    // The id is a float parameter and the list holds integers. 7.9 is cut to 7 and matches;
    // rounding would give 8 and the cube would be drawn.
    instance->m_skipGameMaterialIDs[0] = 7;
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, &selector, nullptr, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedInstances().size(), 0u) << "7.9 truncates to 7";
}

// The draw asks this filter about each pass. A result of 1 leaves the pass out and 0 keeps it, so
// pass 0 is drawn and pass 1 is not. The result is written in both cases, so nothing depends on
// what the record held before.
void leaveOutPassOne(PDrawPassFilterRecord* record) {
    record->m_result = record->m_passIndex == 1 ? 1 : 0;
}

// Covers both sides of the filter without a run() in between, so the second half counts on top of
// the first: one record with the filter, then two without it.
TEST_F(MeshDrawing, APassFilterLeavesOutAPassAndTheCountersRiseOncePerRecord) {
    PShader& passData = m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0];
    // The shader gets a second pass before anything is drawn, since each pass of the shader gives
    // a record of its own.
    ASSERT_EQ(passData.m_passes.resize(2), ZE_RESULT_NO_ERROR);
    PMeshInstance* instance = cube();
    instance->m_drawPassFilter = &leaveOutPassOne;
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(readRenderInstanceRecord(*records[0]).m_shaderPass, &passData.m_passes[0]);
    // The pass that was left out must not raise the counter, as no record would ever lower it.
    EXPECT_EQ(m_fixture.m_texture->m_buffers.at(0)->m_useCount, 1);

    instance->m_drawPassFilter = nullptr;
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    // One filtered record plus two new ones.
    EXPECT_EQ(recordedInstances().size(), 3u);
    // Three waiting records, three uses of the texture: the counter follows records and not draw
    // calls, although both passes of a draw use the same texture.
    EXPECT_EQ(m_fixture.m_texture->m_buffers.at(0)->m_useCount, 3);
    run();
    EXPECT_EQ(m_fixture.m_texture->m_buffers.at(0)->m_useCount, 0);
}

// The flags choose which blocks a draw builds anew, but the list of pending uses has to name the
// resources of the reused blocks too. Its size therefore stays at 96 for every set of flags, and
// just the total changes.
TEST_F(MeshDrawing, TheDrawsSizesCountEveryDefinitionWhateverTheFlags) {
    PShader passData;
    ASSERT_EQ(passData.m_streamDefinitionsForPasses.resize(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(passData.m_parameterDefinitionsForPasses.resize(6), ZE_RESULT_NO_ERROR);
    // Four counted resource codes, a sampler and a value.
    const std::uint8_t codes[6] = {66, 218, 236, 72, 71, 192};
    for (std::uint32_t index = 0; index < 6; ++index) {
        passData.m_parameterDefinitionsForPasses[index].m_parameterType = codes[index];
    }
    // Block sizes are rounded up to a multiple of 16, so these 40 bytes count as 48.
    passData.m_parameterBufferSize = 40;
    PParameterBuffer buffer;
    // In the same way 100 bytes become the 112 expected for the snapshot.
    buffer.m_parameterBufferSize = 100;
    ASSERT_EQ(buffer.m_tweakableShaderParameterDefinitions.resize(4), ZE_RESULT_NO_ERROR);
    const std::uint8_t materialCodes[4] = {66, 68, 74, 65};
    for (std::uint32_t index = 0; index < 4; ++index) {
        buffer.m_tweakableShaderParameterDefinitions[index].m_parameterType = materialCodes[index];
    }
    PEffectVariant* variant = m_fixture.m_variant;
    struct Case {
        std::uint32_t flags;
        std::uint32_t dataBytes;
    };
    // The list alone is 8 + 8 x 11 = 96 bytes; the snapshot 112, the
    // transforms 688, the object block 48.
    const Case cases[] = {{0, 96}, {kFrequencyMaterial, 96 + 112}, {kFrequencyVariant, 96 + Layout::kTransformBytes},
                          {kFrequencyInstance, 96 + 48}, {kFrequencyAll, 96 + 112 + Layout::kTransformBytes + 48}};
    // The total is the list plus the blocks whose flag is set. With all flags that is 96 + 112 +
    // 688 + 48 = 944 bytes.
    for (const Case& test : cases) {
        const PDrawDataSizes sizes = measureDrawData(test.flags, &buffer, variant, &passData, 0, nullptr);
        EXPECT_EQ(sizes.m_listBytes, 96u) << test.flags;
        EXPECT_EQ(sizes.m_dataBytes, test.dataBytes) << test.flags;
        // No dynamic instance was passed, so no room is asked for dynamic geometry.
        EXPECT_EQ(sizes.m_dynamicBytes, 0u);
    }
    PShader bare;
    // A null buffer, a null variant and a pass without definitions are accepted. The list still
    // has a fixed part for what a draw needs in addition to its parameters, such as the scene
    // constants.
    EXPECT_EQ(measureDrawData(kFrequencyAll, nullptr, nullptr, &bare, 0, nullptr).m_listBytes, 32u);

    // Dynamic geometry of 3 stream groups: 3 stream states of 112 bytes as
    // this build lays them out (blocks of 104 bytes would give 320), and an
    // index block when the segment has indices.
    for (const std::int32_t indices : {0, -300}) {
        // A negative index count still means that the segment has indices: what matters is whether
        // it is zero, as in the condition below.
        ZizuzTest::TestDynamicMesh geometry(24, indices);
        ASSERT_EQ(geometry.m_dynamicStreams.resize(3), ZE_RESULT_NO_ERROR);
        for (PGeometry::PVertexStream& stream : geometry.m_dynamicStreams) {
            stream.m_offset = 0;
            stream.m_renderDataType = &PGeometry::g_renderDataTypeVertex;
        }
        // The segment has to state as many streams as were put into the geometry above, since the
        // room depends on this number.
        geometry.m_segments[0].m_streamCount = 3;
        PDynamicMeshInstance dynamic(PDynamicMeshInstance::getStaticClassDescriptor(), &geometry);
        const PDrawDataSizes sizes = measureDrawData(0, &buffer, variant, &passData, 0, &dynamic);
        // The index block is rounded up to 16 bytes by itself before it is added. The three stream
        // states take 3 x 112 = 336 bytes, already a multiple of 16, so the two parts can simply
        // be summed.
        const std::uint32_t indexBlock = indices != 0 ? (sizeof(PGeometry::PIndexDataBlock) + 15) & ~15u : 0;
        EXPECT_EQ(sizes.m_dynamicBytes, 336u + indexBlock) << indices;
        // The flags are 0 here, so apart from the list the dynamic part is all there is. It is
        // added whatever the flags say.
        EXPECT_EQ(sizes.m_dataBytes, sizes.m_listBytes + sizes.m_dynamicBytes) << indices;
    }
}

}  // namespace
