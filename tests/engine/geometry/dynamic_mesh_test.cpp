/*
 * Exercises dynamic meshes from a list of vertex streams through to recorded draw commands. A mesh
 * subclass with a predictable fill stands in for real geometry, and the tests describe one segment
 * on it, then ask for its data and index blocks. The blocks live in storage the test owns.
 * Creating them sets sizes and strides only; prepareSegment then places them in memory and runs
 * the fill, so it has to follow beginDynamicGeometry and precede the draws.
 */
#include "engine/geometry/dynamic_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/geometry/mesh_segment.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "tests/engine/geometry/geometry_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PGeometry;

// Writes byte b + element into every byte of element e of block b, and
// indices 0, 1, 2, ... into the index block.
class PatternMesh : public PDynamicMesh {
public:
    // Hands back what it was given, so a null existing instance gives null.
    PRendering::PDynamicMeshInstance* createInstance(PCluster*, PRendering::PDynamicMeshInstance* existing) override {
        return existing;
    }
    // The byte written is b * 16 + e, so block 1, element 2 holds 18. Blocks keep distinct values
    // as long as they have at most 16 elements.
    void* fillSegment(std::uint32_t, void*, PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                      PIndexDataBlockD3D11* indexBlock) override {
        // Recorded before the null check below, so a test can also see which slots arrived empty.
        m_filled.assign(blocks, blocks + blockCount);
        for (std::uint32_t b = 0; b < blockCount; ++b) {
            // The slot number still advances past a null block, so the pattern follows the slot
            // and not the count of real blocks.
            if (blocks[b] == nullptr) {
                continue;
            }
            auto* bytes = static_cast<std::uint8_t*>(blocks[b]->m_cpuData);
            for (std::uint32_t e = 0; e < blocks[b]->m_elementCount; ++e) {
                std::memset(bytes + e * blocks[b]->m_stride, static_cast<int>(b * 16 + e), blocks[b]->m_stride);
            }
        }
        // Indices are written as 16 bits, the width a negative index count selects. A mesh that
        // goes through this fill with an index block should therefore be described with a negative
        // count.
        if (indexBlock != nullptr && indexBlock->m_cpuData != nullptr) {
            for (std::uint32_t i = 0; i < indexBlock->m_elementCount; ++i) {
                static_cast<std::uint16_t*>(indexBlock->m_cpuData)[i] = static_cast<std::uint16_t>(i);
            }
        }
        return nullptr;
    }
    // Fills at once on the calling thread and stores the completion value last, so whoever sees
    // the value finds the data written. That leaves waitForFill nothing to wait for.
    void fillSegmentDeferred(std::uint32_t segment, void* userData, PDataBlockD3D11* const* blocks,
                             std::uint32_t blockCount, PIndexDataBlockD3D11* indexBlock,
                             const PFillCompletion& completion) override {
        fillSegment(segment, userData, blocks, blockCount, indexBlock);
        *completion.m_word = completion.m_value;
    }
    void waitForFill(void*) override {}

    // One segment over the given streams.
    void describe(const std::vector<PVertexStream>& streams, std::uint32_t elementCount, std::int32_t indexCount) {
        // A failed ASSERT returns from describe alone; the calling test carries on with a
        // half-described mesh.
        ASSERT_EQ(m_dynamicStreams.resize(static_cast<std::uint32_t>(streams.size())), ZE_RESULT_NO_ERROR);
        std::copy(streams.begin(), streams.end(), m_dynamicStreams.begin());
        ASSERT_EQ(m_segments.resize(1), ZE_RESULT_NO_ERROR);
        m_segments[0].m_startStreamIndex = 0;
        m_segments[0].m_streamCount = static_cast<std::uint32_t>(streams.size());
        m_segments[0].m_elementCount = elementCount;
        m_segments[0].m_indexCount = indexCount;
    }

    // Blocks as the latest fill received them, nulls included. It stays empty until a fill runs,
    // which shows whether prepareSegment got that far.
    std::vector<PDataBlockD3D11*> m_filled;
};

// An offset of 0 opens a new group, and other offsets join the current one. In these tests data
// type 1 takes 8 bytes, type 2 takes 12 and type 3 takes 16.
PVertexStream stream(std::uint32_t offset, PRenderDataType* type, std::uint8_t dataType) {
    PVertexStream value;
    value.m_offset = offset;
    value.m_renderDataType = type;
    value.m_type = dataType;
    return value;
}

class DynamicMeshes : public GeometryTest::GeometryDeviceTest {};

TEST_F(DynamicMeshes, OffsetsZeroStartGroupsThatShareOneBlock) {
    PatternMesh mesh;
    // Offsets 0, 12, 0 make two groups: 12 + 12 = 24 bytes per element, then 8. With 5 elements
    // that is 120 and 40 bytes.
    mesh.describe({stream(0, &g_renderDataTypeVertex, 2), stream(12, &g_renderDataTypeNormal, 2),
                   stream(0, &g_renderDataTypeST, 1)},
                  5, 0);
    ASSERT_EQ(mesh.getSegmentDataBlockCount(0), 2u);
    EXPECT_EQ(mesh.getSegmentDataBlockCount(1), 0u) << "no such segment";
    PDataBlock storage[2];
    PDataBlockD3D11* out[2] = {};
    // The normal stream is not among the inputs, yet it stays in block 0: one stream that is read
    // keeps its whole group.
    PRenderDataType* inputs[] = {&g_renderDataTypeVertex, &g_renderDataTypeST};
    ASSERT_EQ(mesh.createSegmentDataBlocks(inputs, 2, 0, storage, out), 2u);
    ASSERT_EQ(out[0], &storage[0]);
    ASSERT_EQ(out[1], &storage[1]);
    EXPECT_EQ(storage[0].m_streams.count(), 2u);
    // The block points into the mesh's own stream array without owning it, so the mesh must
    // outlive the block and its stream list must not be resized meanwhile.
    EXPECT_EQ(storage[0].m_streams.m_els, mesh.m_dynamicStreams.m_els);
    EXPECT_FALSE(storage[0].m_streams.isOwned());
    EXPECT_EQ(storage[0].m_stride, 24u);
    EXPECT_EQ(storage[0].m_dataSize, 120u);
    EXPECT_EQ(storage[1].m_stride, 8u);
    EXPECT_EQ(storage[1].m_dataSize, 40u);
    for (const PDataBlock& block : storage) {
        EXPECT_EQ(block.m_mapState, PDataBlockBase::kMapTransient);
        EXPECT_EQ(block.m_memoryType, 2);
        EXPECT_EQ(block.m_elementCount, 5u);
    }
}

TEST_F(DynamicMeshes, AGroupTheShaderDoesNotReadTakesASlotButNoBlock) {
    PatternMesh mesh;
    mesh.describe({stream(0, &g_renderDataTypeColor, 3), stream(0, &g_renderDataTypeVertex, 2),
                   stream(0, nullptr, 1)},
                  4, 0);
    PDataBlock storage[3];
    PDataBlockD3D11* out[3] = {};
    PRenderDataType* inputs[] = {&g_renderDataTypeVertex};
    // The result counts groups, not blocks made, so it is 3 although slot 0 stays null.
    ASSERT_EQ(mesh.createSegmentDataBlocks(inputs, 1, 0, storage, out), 3u);
    EXPECT_EQ(out[0], nullptr);
    EXPECT_EQ(out[1], &storage[1]) << "the next group's block goes into the following slot";
    EXPECT_EQ(out[2], &storage[2]) << "a stream without a type is always needed";
    EXPECT_EQ(storage[0].m_dataSize, 0u);
}

TEST_F(DynamicMeshes, TheSignOfTheIndexCountPicksTheIndexWidth) {
    struct Case {
        std::int32_t m_indexCount;
        bool m_hasBlock;
        std::uint8_t m_type;
        std::uint32_t m_bytes;
    };
    // Six indices take 6 * 2 = 12 bytes when the count is negative and 6 * 4 = 24 when it is
    // positive. A count of zero gives no block and returns false.
    const Case cases[] = {{-6, true, 12, 12}, {6, true, 8, 24}, {0, false, 52, 0}};
    for (const Case& c : cases) {
        PatternMesh mesh;
        mesh.describe({stream(0, &g_renderDataTypeVertex, 2)}, 3, c.m_indexCount);
        PIndexDataBlock block;
        EXPECT_EQ(mesh.createSegmentIndexBlock(0, block), c.m_hasBlock) << c.m_indexCount;
        EXPECT_EQ(block.m_type, c.m_type);
        EXPECT_EQ(block.m_dataSize, c.m_bytes);
        EXPECT_EQ(block.m_elementCount, c.m_hasBlock ? 6u : 0u);
        EXPECT_EQ(block.m_mapState, c.m_hasBlock ? 4 : 0);
    }
}

TEST_F(DynamicMeshes, PrepareSegmentPlacesFillsAndCountsInstances) {
    // Group 0 interleaves two streams; group 1's first stream is stream 2,
    // which advances per instance.
    PatternMesh mesh;
    mesh.describe({stream(0, &g_renderDataTypeVertex, 2), stream(12, &g_renderDataTypeNormal, 2),
                   stream(0, &g_renderDataTypeInstanceColor, 3)},
                  3, -3);
    PDataBlock storage[2];
    PDataBlockD3D11* out[2] = {};
    PRenderDataType* inputs[] = {&g_renderDataTypeVertex, &g_renderDataTypeInstanceColor};
    ASSERT_EQ(mesh.createSegmentDataBlocks(inputs, 2, 0, storage, out), 2u);
    PIndexDataBlock indices;
    ASSERT_TRUE(mesh.createSegmentIndexBlock(0, indices));
    ri().beginDynamicGeometry(0);
    // Both results start at values the call should replace, so the null and the 3 checked below
    // must come from prepareSegment.
    void* fill = &fill;
    std::uint32_t instances = 99;
    ASSERT_EQ(mesh.prepareSegment(&ri(), &fill, &instances, 0, nullptr, out, 2, &indices), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(fill, nullptr);
    EXPECT_EQ(instances, 3u);
    for (PDataBlock& block : storage) {
        EXPECT_EQ(block.m_mapState, 0) << "placed";
        ASSERT_NE(block.m_cpuData, nullptr);
    }
    // The per-instance block has a 16-byte stride, so element 2 starts at byte 32.
    EXPECT_EQ(static_cast<std::uint8_t*>(storage[1].m_cpuData)[16 * 2], 16 + 2) << "the fill wrote block 1, element 2";
    EXPECT_EQ(static_cast<std::uint16_t*>(indices.m_cpuData)[2], 2);
    ASSERT_EQ(mesh.m_filled.size(), 2u);

    PMeshSegment segment;
    segment.m_primitiveType = 4;
    // Draws are compared as a difference, so those counted earlier do not matter.
    const std::uint32_t drawsBefore = PRendering::getBoundState().m_statistics.m_drawCalls;
    EXPECT_TRUE(mesh.drawSegment(&ri(), nullptr, nullptr, &segment, out, 2, &indices, 0));
    // Passing null for the index block turns this into a non-indexed draw, whose first argument is
    // the 3 vertices.
    EXPECT_TRUE(mesh.drawSegmentInstanced(&ri(), nullptr, nullptr, &segment, out, 2, nullptr, 0, instances));
    EXPECT_EQ(PRendering::getBoundState().m_statistics.m_drawCalls, drawsBefore + 2);
    EXPECT_EQ(log()->last(Platform::D3D11::NullCommandKind::DrawIndexed)->args[0], 3u);
    EXPECT_EQ(log()->last(Platform::D3D11::NullCommandKind::DrawInstanced)->args[0], 3u);
}

TEST_F(DynamicMeshes, OnlyThePerInstanceGroupSetsTheInstanceCount) {
    PatternMesh mesh;
    mesh.describe({stream(0, &g_renderDataTypeVertex, 2), stream(0, &g_renderDataTypeInstanceTransform0, 3)}, 4, 0);
    PDataBlock storage[2];
    PDataBlockD3D11* out[2] = {};
    ASSERT_EQ(mesh.createSegmentDataBlocks(nullptr, 0, 0, storage, out), 2u);
    EXPECT_EQ(out[0], nullptr);
    // Slot 0 is filled by hand, because with no shader inputs its group got no block. Zero sizes
    // then make it an empty block rather than a missing one.
    out[0] = &storage[0];
    storage[0].m_dataSize = 0;
    storage[1].m_dataSize = 0;
    ri().beginDynamicGeometry(1);
    void* fill = nullptr;
    std::uint32_t instances = 7;
    ASSERT_EQ(mesh.prepareSegment(&ri(), &fill, &instances, 0, nullptr, out, 2, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instances, 0u) << "empty blocks are handed to the fill as null";
    ASSERT_EQ(mesh.m_filled.size(), 2u);
    EXPECT_EQ(mesh.m_filled[0], nullptr);
    EXPECT_EQ(mesh.m_filled[1], nullptr);
}

TEST_F(DynamicMeshes, AFullDynamicBufferRefusesTheSegment) {
    PatternMesh mesh;
    // 0x100000 / 16 + 1 is 65537 elements of 16 bytes, one element more than 0x100000 bytes can
    // hold.
    mesh.describe({stream(0, &g_renderDataTypeVertex, 3)}, 0x100000 / 16 + 1, 0);
    PDataBlock storage[1];
    PDataBlockD3D11* out[1] = {};
    PRenderDataType* inputs[] = {&g_renderDataTypeVertex};
    // Creating the block still succeeds, since no memory is taken until prepareSegment.
    ASSERT_EQ(mesh.createSegmentDataBlocks(inputs, 1, 0, storage, out), 1u);
    ri().beginDynamicGeometry(0);
    void* fill = nullptr;
    std::uint32_t instances = 0;
    EXPECT_EQ(mesh.prepareSegment(&ri(), &fill, &instances, 0, nullptr, out, 1, nullptr), ZE_RESULT_OUT_OF_MEMORY);
    // The refusal comes before the fill, and the block keeps its unplaced state.
    EXPECT_TRUE(mesh.m_filled.empty());
    EXPECT_EQ(storage[0].m_mapState, PDataBlockBase::kMapTransient);
}

TEST_F(DynamicMeshes, StreamsOutsideTheListGiveNoGroups) {
    PatternMesh mesh;
    mesh.describe({stream(0, &g_renderDataTypeVertex, 2)}, 3, 0);
    // The list has one stream, so a start of 4 lies past its end and no group is found.
    mesh.m_segments[0].m_startStreamIndex = 4;
    EXPECT_EQ(mesh.getSegmentDataBlockCount(0), 0u);
    mesh.m_segments[0].m_startStreamIndex = 0;
    mesh.m_segments[0].m_streamCount = 9;
    EXPECT_EQ(mesh.getSegmentDataBlockCount(0), 1u) << "a count past the list is cut to it";
}

}  // namespace
