// Stream resolution: the instance's bindings by name and input set, the
// render-type search with instance data, the report of a missing stream,
// and the stream states and index block of dynamic geometry.
#include "engine/rendering/renderer/stream_resolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/shader.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/test_dynamic_mesh.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Zizuz::PGeometry::PRenderDataType;

// Resolves vertex streams against hand-built segments and reads back the records written into an
// object block. A test lists the data blocks with addBlocks and the shader's inputs with define,
// may add an instance binding with bind, and then calls the resolver. Each definition's offset
// says where its record goes, and recordAt reads it from the same offset. The render context
// points at the fixture's own members, so changes to a segment, the shader or the binding take
// effect at the next call without setting the context up again. This size is what the block
// itself, the shader and the bounds test agree on.
constexpr std::uint32_t kBlockBytes = 256;

// What a data block offers: a type and the input set that tells apart streams of equal type.
struct StreamSpec {
    PRenderDataType* m_type;
    std::uint8_t m_inputSet;
};

// One data block per list of streams, 16-byte vertices.
void addBlocks(PGeometry::PMeshSegment& segment, const std::vector<std::vector<StreamSpec>>& blocks,
               std::uint32_t elements = 4) {
    // An ASSERT in this helper leaves only the helper; the calling test goes on with whatever was
    // built so far.
    ASSERT_EQ(segment.m_vertexData.resize(static_cast<std::uint32_t>(blocks.size())), ZE_RESULT_NO_ERROR);
    for (std::uint32_t b = 0; b < blocks.size(); ++b) {
        PGeometry::PDataBlockD3D11& block = segment.m_vertexData[b];
        // The stream count is passed in here, before the loop below writes that many entries of
        // m_streams.
        ASSERT_EQ(block.initialize(16, elements, static_cast<std::int32_t>(blocks[b].size()), nullptr), ZE_RESULT_NO_ERROR);
        for (std::uint32_t s = 0; s < blocks[b].size(); ++s) {
            block.m_streams[s].m_renderDataType = blocks[b][s].m_type;
            block.m_streams[s].m_streamSet = blocks[b][s].m_inputSet;
        }
    }
}

// What the shader asks for. The hashes are plain numbers picked by the tests, not computed from
// the names, so a test can let hash and name disagree. The offset is the byte position of the
// record in the object block.
struct DefinitionSpec {
    PRenderDataType* m_type;
    std::uint8_t m_index;
    const char* m_name;
    std::uint16_t m_nameHash;
    std::uint16_t m_offset;
};

class StreamResolution : public ::testing::Test {
protected:
    void SetUp() override {
        // The 1024 bytes extra hold what dynamic geometry puts behind the object block, and up to
        // 15 bytes lost to alignment.
        m_objectBlock.assign(kBlockBytes + 1024, 0);
        // The block's first four bytes hold its size. The tests place their records from offset 8
        // on, so they do not overwrite it.
        std::memcpy(block(), &kBlockBytes, sizeof kBlockBytes);
        m_context.m_meshSegment = &m_segment;
        m_context.m_passData = &m_passData;
        m_passData.m_parameterBufferSize = kBlockBytes;
        m_context.m_meshInstance = &m_instance;
        m_context.m_segmentIndex = 0;
        // One entry for segment index 0; bind() writes into it.
        ASSERT_EQ(m_instance.m_segmentContext.resize(1), ZE_RESULT_NO_ERROR);
    }
    // The names were assigned into raw string buffers by define(), so they are released by hand.
    void TearDown() override {
        for (PShaderStreamDefinition& definition : m_passData.m_streamDefinitionsForPasses) {
            PString::release(definition.m_string.m_buffer);
        }
    }
    std::uint8_t* block() {
        // 16-byte aligned inside the vector.
        const auto address = reinterpret_cast<std::uintptr_t>(m_objectBlock.data());
        // An address ending in 8 is moved by 16 - 8 = 8 bytes. The outer modulo keeps an aligned
        // address where it is, since 16 - 0 would otherwise move it by 16. The vector is not
        // resized after SetUp, so repeated calls give the same pointer.
        return m_objectBlock.data() + ((16 - address % 16) % 16);
    }
    void define(const std::vector<DefinitionSpec>& specs) {
        PArray<PShaderStreamDefinition>& definitions = m_passData.m_streamDefinitionsForPasses;
        ASSERT_EQ(definitions.resize(static_cast<std::uint32_t>(specs.size())), ZE_RESULT_NO_ERROR);
        // The order of the specs matters: a definition's position is the stream number in the
        // missing-stream report.
        for (std::uint32_t index = 0; index < specs.size(); ++index) {
            PShaderStreamDefinition& definition = definitions[index];
            definition.m_renderType = specs[index].m_type;
            definition.m_index = specs[index].m_index;
            definition.m_nameHash = specs[index].m_nameHash;
            definition.m_bufferLoc.m_offset = specs[index].m_offset;
            ASSERT_EQ(PString::assign(definition.m_string.m_buffer, specs[index].m_name), ZE_RESULT_NO_ERROR);
        }
    }
    // The instance's one stream binding of segment 0.
    void bind(PRenderDataType* type, std::uint8_t index, const char* name, std::uint16_t hash, std::uint8_t inputSet) {
        m_binding.m_renderDataType = type;
        m_binding.m_index = index;
        m_binding.m_nameHash = hash;
        m_binding.m_inputSet = inputSet;
        ASSERT_EQ(PString::assign(m_binding.m_name.m_buffer, name), ZE_RESULT_NO_ERROR);
        PSharray<PMeshInstanceSegmentStreamBinding*>& bindings = m_instance.m_segmentContext[0].m_streamBindings;
        // A single element is stored in the array itself instead of in a list, so the pointer goes
        // into m_single.
        bindings.m_u.m_single = &m_binding;
        // The count shares its word with the ownership flag. kNotOwned marks the element as not
        // the array's to free, as m_binding is a member of the fixture.
        bindings.m_count = 1 | PSharray<PMeshInstanceSegmentStreamBinding*>::kNotOwned;
    }
    PCapturedStream recordAt(std::uint32_t offset) {
        PCapturedStream record{};
        std::memcpy(&record, block() + offset, sizeof record);
        return record;
    }

    std::vector<std::uint8_t> m_objectBlock;
    PGeometry::PMeshSegment m_segment;
    // Not linked to the context by SetUp; the instancing test does that itself.
    PGeometry::PMeshSegment m_instanceSegment;
    PShader m_passData;
    PMeshInstance m_instance;
    PMeshInstanceSegmentStreamBinding m_binding;
    PRenderContext m_context;
    PRendererBase m_renderer;
};

TEST_F(StreamResolution, ABindingWhoseNameMatchesTakesThatDefinitionAndItsInputSet) {
    // Block 0 has the position of input set 0, block 1 that of input set 1.
    addBlocks(m_segment, {{{&PGeometry::g_renderDataTypeVertex, 0}}, {{&PGeometry::g_renderDataTypeVertex, 1}}});
    define({{&PGeometry::g_renderDataTypeVertex, 0, "POSITION0", 11, 8},
            {&PGeometry::g_renderDataTypeVertex, 1, "POSITION1", 22, 32}});
    // Index 0 would pick the first definition; the name picks the second.
    bind(&PGeometry::g_renderDataTypeVertex, 0, "POSITION1", 22, 1);
    // Starts at zero and has to stay there, because no instanced stream takes part.
    std::uint32_t instances = 0;
    ASSERT_EQ(resolveVertexStreams(m_renderer, block(), m_context, &instances, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordAt(32).m_dataBlock, &m_segment.m_vertexData[1]) << "the bound definition takes the binding's input set";
    EXPECT_EQ(recordAt(32).m_stream, &m_segment.m_vertexData[1].m_streams[0]);
    EXPECT_EQ(recordAt(8).m_dataBlock, &m_segment.m_vertexData[0]) << "the other one the first stream of its type";
    EXPECT_EQ(instances, 0u);

    // A hash that matches but a name that does not falls back to the index.
    std::fill(m_objectBlock.begin() + 16, m_objectBlock.end(), 0);
    // Hash 22 matches the second definition but the name does not, so index 0 decides and the
    // first definition gets input set 1. The two records therefore trade blocks compared with the
    // first half.
    bind(&PGeometry::g_renderDataTypeVertex, 0, "POSITION9", 22, 1);
    ASSERT_EQ(resolveVertexStreams(m_renderer, block(), m_context, &instances, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordAt(8).m_dataBlock, &m_segment.m_vertexData[1]);
    EXPECT_EQ(recordAt(32).m_dataBlock, &m_segment.m_vertexData[0]);
}

TEST_F(StreamResolution, AnInstancedStreamComesFromTheInstanceSegmentAndCountsItsElements) {
    // The mesh segment offers the instance transform too, so the test shows that the instance
    // segment is preferred. The element counts differ, 4 against 40, which reveals the source of
    // the instance count as well.
    addBlocks(m_segment, {{{&PGeometry::g_renderDataTypeVertex, 0}, {&PGeometry::g_renderDataTypeInstanceTransform0, 0}}});
    addBlocks(m_instanceSegment, {{{&PGeometry::g_renderDataTypeInstanceTransform0, 0}}}, 40);
    m_context.m_instanceSegment = &m_instanceSegment;
    define({{&PGeometry::g_renderDataTypeVertex, 0, "POSITION", 1, 8},
            {&PGeometry::g_renderDataTypeInstanceTransform0, 0, "TEXCOORD4", 2, 32}});
    std::uint32_t instances = 0;
    ASSERT_EQ(resolveVertexStreams(m_renderer, block(), m_context, &instances, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instances, 40u);
    EXPECT_EQ(recordAt(32).m_dataBlock, &m_instanceSegment.m_vertexData[0]);
    // The record also keeps which copy of the data block was current when it was resolved.
    EXPECT_EQ(recordAt(8).m_copyIndex, m_segment.m_vertexData[0].m_currentBuffer);
}

TEST_F(StreamResolution, AMissingStreamIsReportedWithTheBlocksSearchedAndAnUntypedOneSilently) {
    addBlocks(m_segment, {{{&PGeometry::g_renderDataTypeVertex, 0}, {&PGeometry::g_renderDataTypeST, 0}}});
    define({{&PGeometry::g_renderDataTypeVertex, 0, "POSITION", 1, 8}, {&PGeometry::g_renderDataTypeNormal, 0, "NORMAL", 2, 32}});
    ZizuzTest::RecordingSink sink;
    std::uint32_t instances = 0;
    EXPECT_EQ(resolveVertexStreams(m_renderer, block(), m_context, &instances, 0), ZE_RESULT_OBJECT_NOT_FOUND);
    std::vector<std::string> lines = sink.lines();
    // One line for the missing stream and one for each of the two streams searched. The ASSERT
    // protects the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Failed to find datablock or vertex stream to satisfy RDT 'Normal' for stream 1 in mesh segment on "
                        "mesh 'unknown mesh name'.\n   Shader : ''\n");
    EXPECT_EQ(lines[1], "      Block 0, Stream 0 : Type Vertex\n");
    EXPECT_EQ(lines[2], "      Block 0, Stream 1 : Type ST\n");

    // A definition without a render type matches nothing and has no type name to report: same
    // result code, no lines.
    define({{nullptr, 0, "ANY", 1, 8}});
    ZizuzTest::RecordingSink quiet;
    EXPECT_EQ(resolveVertexStreams(m_renderer, block(), m_context, &instances, 0), ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_TRUE(quiet.lines().empty());
}

TEST_F(StreamResolution, ADefinitionOutsideTheObjectBlockIsNotWritten) {
    addBlocks(m_segment, {{{&PGeometry::g_renderDataTypeVertex, 0}}});
    // Offset 248 leaves 8 bytes in the block of 256, too few for a record with two pointers and a
    // copy index.
    define({{&PGeometry::g_renderDataTypeVertex, 0, "POSITION", 1, kBlockBytes - 8}});
    ZizuzTest::RecordingSink sink;
    // The copy includes the bytes behind the object block, so a write running over its end shows
    // up too.
    const std::vector<std::uint8_t> before(m_objectBlock);
    std::uint32_t instances = 0;
    // Resolution still succeeds; the skipped record shows only as one reported line.
    EXPECT_EQ(resolveVertexStreams(m_renderer, block(), m_context, &instances, 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_objectBlock, before);
    EXPECT_EQ(sink.lines().size(), 1u);
}

TEST_F(StreamResolution, DynamicGeometryGetsItsStateArrayAndIndexBlockBehindTheObjectBlock) {
    // Eight vertices of 16 bytes make the 128 bytes expected below. The negative index count
    // stands for 300 indices of 16 bits, hence 600 bytes.
    ZizuzTest::TestDynamicMesh mesh(8, -300);
    PDynamicMeshInstance instance(PDynamicMeshInstance::getStaticClassDescriptor(), &mesh);
    define({{&PGeometry::g_renderDataTypeVertex, 0, "POSITION", 1, 8}, {&PGeometry::g_renderDataTypeNormal, 0, "NORMAL", 2, 32}});
    bool instanced = false;
    void* statesOut = nullptr;
    void* indicesOut = nullptr;
    const std::uint32_t mask = resolveDynamicStreams(m_renderer, block(), m_context, &instanced, &instance, &statesOut, &indicesOut);
    auto* states = static_cast<PGeometry::PDataBlock*>(statesOut);
    auto* indices = static_cast<PGeometry::PIndexDataBlock*>(indicesOut);
    // Bit 0 belongs to the first definition. The clear bit 1 tells the caller that the second
    // still needs a stream from elsewhere.
    EXPECT_EQ(mask, 0x1u) << "the mesh gives positions only; normals are left to the mesh segment";
    EXPECT_FALSE(instanced);
    // The state array starts exactly at the end of the object block, so the memory behind it has
    // to belong to the caller.
    ASSERT_EQ(reinterpret_cast<std::uint8_t*>(states), block() + kBlockBytes);
    EXPECT_EQ(states[0].m_mapState, PGeometry::PDataBlockBase::kMapTransient) << "awaits its job";
    EXPECT_EQ(states[0].m_dataSize, 8u * 16u);
    EXPECT_EQ(recordAt(8).m_dataBlock, &states[0]);
    EXPECT_EQ(recordAt(8).m_copyIndex, 0u);
    ASSERT_NE(indices, nullptr);
    // The index block follows the single stream state at the next multiple of 16: a state of 40
    // bytes, for example, would put it 48 bytes behind the object block.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(indices), block() + kBlockBytes + ((sizeof(PGeometry::PDataBlock) + 15) & ~15u));
    EXPECT_EQ(indices->m_type, PGeometry::PIndexDataBlockBase::kIndex16);
    EXPECT_EQ(indices->m_elementCount, 300u);
    EXPECT_EQ(indices->m_dataSize, 600u);
    EXPECT_EQ(indices->m_mapState, PGeometry::PDataBlockBase::kMapTransient);
}

}  // namespace
