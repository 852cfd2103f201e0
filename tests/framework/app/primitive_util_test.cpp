/*
 * Tests how primitive meshes are laid out, created, refilled and drawn. A dynamic mesh keeps four
 * copies of its data: a refill writes the copy at the write slot, publishing makes it the render
 * slot's copy, and the render thread splits that copy into one stream per attribute. The first
 * tests check layouts and single steps on the main thread. The later ones run the draw path in a
 * render thread callback and compare what arrives with what was refilled, including while refills
 * go on.
 */
#include "framework/app/primitive_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_thread.h"
#include "framework/app/dynamic_primitive_mesh.h"
#include "framework/app/primitive_layout.h"
#include "framework/app/primitive_renderer.h"
#include "platform/d3d11/null_device.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"

namespace {

using Zizuz::PGeometry::PMesh;
using Zizuz::PRendering::PMeshInstance;

// One layout with its expected vertex size in bytes and number of attributes; each set bit of the
// flags adds one attribute.
struct LayoutCase {
    std::uint32_t flags;
    std::uint32_t stride;
    std::uint32_t streams;
};

TEST(PrimitiveLayout, StridesAndStreamsFollowTheSetBits) {
    // The sizes add up bit by bit. 0x1005 has bits 0, 2 and 12 set: position 12, texture
    // coordinates 8 and colour 16 make 36 bytes in 3 streams. 0x1007 adds bit 1 with another 12
    // bytes, giving 48. 0x3FFF sets all 14 defined bits.
    const LayoutCase cases[] = {
        {0x0, 0, 0},       {0x1, 12, 1},   {0x1005, 36, 3},  {0x1007, 48, 4},
        {0x2001, 28, 2},   {0x3FFF, 136, 14}, {0x800, 8, 1},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(primitiveLayoutStride(c.flags), c.stride) << std::hex << c.flags;
        EXPECT_EQ(primitiveLayoutStreamCount(c.flags), c.streams) << std::hex << c.flags;
    }
    FPrimitiveAttribute attributes[kPrimitiveMaxStreams];
    ASSERT_EQ(primitiveLayoutAttributes(0x1007, attributes), 4u);
    EXPECT_EQ(attributes[2].semantic, &Zizuz::PGeometry::g_renderDataTypeST);
    // Offsets are running sums in bit order: 12 bytes for bit 0 and 12 for bit 1 put the texture
    // coordinates at 24, and their 8 bytes put the colour at 32.
    EXPECT_EQ(attributes[2].offset, 24u);
    EXPECT_EQ(attributes[3].semantic, &Zizuz::PGeometry::g_renderDataTypeColor);
    EXPECT_EQ(attributes[3].offset, 32u);
}

// One interleaved 0x1005 vertex: position, texture coordinates, colour.
struct Vertex1005 {
    float position[3];
    float st[2];
    float colour[4];
};
// Nine floats without padding. The tests pass arrays of this struct to code that steps through
// them by the layout's stride, so the two sizes must agree.
static_assert(sizeof(Vertex1005) == 36);

// Offsets most components from the base value so that a swapped or shifted attribute is noticed.
// Value 4 gives position (4, 4.25, 4.5), texture coordinates (5, 6) and a colour of four 4s. These
// fractions are exact in a float, so the tests can compare with ==.
Vertex1005 vertexOf(float value) {
    return {{value, value + 0.25f, value + 0.5f}, {value + 1.0f, value + 2.0f}, {value, value, value, value}};
}

class PrimitiveMeshes : public ::testing::Test {
protected:
    void TearDown() override { m_cluster.releaseContents(); }

    FrameworkTest::LogCapture m_log;
    Zizuz::PCluster m_cluster;
    // Set by CreateMesh when a test passes its address; the mesh it points to is then created in
    // m_cluster and is not deleted by hand.
    FDynamicMesh* m_dynamic = nullptr;
};

TEST_F(PrimitiveMeshes, AStaticMeshHasOneBlockPerStreamAndAU16IndexBlock) {
    PMesh* mesh = FPrimitiveUtil::CreateMesh(&m_cluster, 0x1005, 4, 6, kPrimitiveTriangleList, 2, nullptr);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->m_meshSegments.count(), 1u);
    Zizuz::PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    EXPECT_EQ(segment.m_primitiveType, kPrimitiveTriangleList);
    ASSERT_EQ(segment.m_vertexData.count(), 3u);
    // The position stream takes 16 bytes per vertex in a static mesh, although the layout counts
    // 12 for it. For four vertices the blocks are therefore 64, 32 and 64 bytes.
    const std::uint32_t strides[] = {16, 8, 16};
    Zizuz::PGeometry::PRenderDataType* semantics[] = {&Zizuz::PGeometry::g_renderDataTypeVertex,
                                                     &Zizuz::PGeometry::g_renderDataTypeST,
                                                     &Zizuz::PGeometry::g_renderDataTypeColor};
    for (std::uint32_t stream = 0; stream < 3; ++stream) {
        const Zizuz::PGeometry::PDataBlockD3D11& block = segment.m_vertexData[stream];
        EXPECT_EQ(block.m_stride, strides[stream]);
        EXPECT_EQ(block.m_elementCount, 4u);
        EXPECT_EQ(block.m_dataSize, strides[stream] * 4);
        EXPECT_EQ(block.m_memoryType, 2);
        ASSERT_EQ(block.m_streams.count(), 1u);
        EXPECT_EQ(block.m_streams[0].m_renderDataType, semantics[stream]);
    }
    EXPECT_EQ(segment.m_indexData.m_type, Zizuz::PGeometry::PIndexDataBlockBase::kIndex16);
    EXPECT_EQ(segment.m_indexData.m_elementCount, 6u);
    // Equal to the index count less one, 6 - 1. The block's 12 bytes are six indices of two bytes
    // each.
    EXPECT_EQ(segment.m_indexData.m_maximumIndex, 5u);
    EXPECT_EQ(segment.m_indexData.m_dataSize, 12u);

    // Neither streams nor indices is a valid request: the mesh still has its one segment, with
    // empty blocks.
    PMesh* empty = FPrimitiveUtil::CreateMesh(&m_cluster, 0, 4, 0, kPrimitiveFullScreenQuad, 0, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_meshSegments[0].m_vertexData.count(), 0u) << "layout 0 has no streams";
    EXPECT_EQ(empty->m_meshSegments[0].m_indexData.m_dataSize, 0u);
}

TEST_F(PrimitiveMeshes, UndefinedLayoutBitsLeaveNoMeshBehind) {
    // 0x4001 sets bit 14, just above the highest defined bit. It is tried as a static and as a
    // dynamic mesh, and the log is cleared each time so that each attempt must report its own
    // failure.
    for (FDynamicMesh** dynamicOut : {static_cast<FDynamicMesh**>(nullptr), &m_dynamic}) {
        m_log.clear();
        EXPECT_EQ(FPrimitiveUtil::CreateMesh(nullptr, 0x4001, 4, 6, kPrimitiveTriangleList, 0, dynamicOut), nullptr);
        EXPECT_TRUE(m_log.contains("1:FPrimitiveUtil::CreateMesh is Failed!!! \n"));
    }
    EXPECT_EQ(m_dynamic, nullptr);
}

TEST_F(PrimitiveMeshes, HeapAndClusterInstancesLinkTheirDynamicHalf) {
    // Runs once with objects placed in the cluster and once with a null cluster, where they come
    // from the heap and the caller owns them.
    for (Zizuz::PCluster* cluster : {&m_cluster, static_cast<Zizuz::PCluster*>(nullptr)}) {
        PMesh* mesh = nullptr;
        PMeshInstance* instance = nullptr;
        const Vertex1005 vertices[3] = {vertexOf(1), vertexOf(2), vertexOf(3)};
        ASSERT_TRUE(createPrimitiveBuffers(cluster, &mesh, &instance, 0x1005, 3, vertices, 0, nullptr,
                                           kPrimitiveTriangleList, 0, true));
        ASSERT_NE(instance->m_dynamicMeshInstance, nullptr);
        auto* dynamic = static_cast<FDynamicMesh*>(instance->m_dynamicMeshInstance->m_dynamicMesh);
        ASSERT_NE(dynamic, nullptr);
        EXPECT_EQ(dynamic->m_mesh, mesh);
        EXPECT_EQ(instance->m_mesh, mesh);
        EXPECT_EQ(dynamic->m_stride, 36u);
        // Creation already counts as a refill: the vertices sit in the write slot's copy and the
        // mesh is marked dirty, but nothing has been published yet.
        EXPECT_EQ(dynamic->m_vertexCounts[dynamic->m_writeSlot], 3u) << "the initial vertices are filled";
        EXPECT_EQ(dynamic->m_dirty, 1);
        EXPECT_EQ(instance->m_dynamicMeshInstance->getDrawDataSize(nullptr), 1u);
        if (cluster == nullptr) {
            // Four separate heap objects, each deleted once. The instances point at the meshes, so
            // they go first. The casts name the concrete types that the instance holds through
            // base pointers.
            delete static_cast<FDynamicMeshInstance*>(instance->m_dynamicMeshInstance);
            delete instance;
            delete dynamic;
            delete mesh;
        }
    }
    EXPECT_EQ(createPrimitiveInstance(&m_cluster, nullptr, nullptr), nullptr);
}

TEST_F(PrimitiveMeshes, TheFirstRefillWithIndicesFillsAllFourIndexCopies) {
    PMesh* mesh = FPrimitiveUtil::CreateMesh(&m_cluster, 0x1005, 8, 12, kPrimitiveTriangleList, 0, &m_dynamic);
    ASSERT_NE(mesh, nullptr);
    PMeshInstance* instance = createPrimitiveInstance(&m_cluster, mesh, m_dynamic);
    ASSERT_NE(instance, nullptr);
    const Vertex1005 vertices[4] = {vertexOf(0), vertexOf(1), vertexOf(2), vertexOf(3)};
    const std::uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(updateDynamicPrimitive(instance, 0x1005, vertices, 4, quad, 6), Zizuz::ZE_RESULT_NO_ERROR);
    // Later refills may bring vertices without indices, and they can land in any of the four
    // copies. Filling every copy the first time gives each one a usable index list.
    for (std::uint32_t copy = 0; copy < FDynamicMesh::kCopyCount; ++copy) {
        ASSERT_EQ(m_dynamic->m_indexCounts[copy], 6u) << "copy " << copy;
        EXPECT_EQ(std::memcmp(m_dynamic->m_indexCopies[copy], quad, sizeof quad), 0) << "copy " << copy;
    }
    // A second refill with other indices changes only its own copy.
    ASSERT_EQ(FPrimitiveRenderer::drawPrimitive(instance, nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT)
        << "published, but there is no renderer to draw with";
    const std::uint16_t triangle[3] = {3, 2, 1};
    const std::uint32_t second = m_dynamic->m_writeSlot;
    ASSERT_EQ(updateDynamicPrimitive(instance, 0x1005, vertices, 4, triangle, 3), Zizuz::ZE_RESULT_NO_ERROR);
    for (std::uint32_t copy = 0; copy < FDynamicMesh::kCopyCount; ++copy) {
        // The copy just refilled has the triangle's 3 indices, while the other three still have
        // the quad's 6.
        EXPECT_EQ(m_dynamic->m_indexCounts[copy], copy == second ? 3u : 6u) << "copy " << copy;
    }
    EXPECT_EQ(updateDynamicPrimitive(instance, 0x1007, vertices, 4, nullptr, 0), Zizuz::ZE_RESULT_INVALID_ARGUMENT)
        << "a layout that is not the mesh's";
    EXPECT_EQ(updateDynamicPrimitive(instance, 0x1005, nullptr, 4, nullptr, 0),
              Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST_F(PrimitiveMeshes, PublishingMovesTheRenderSlotToTheNewestCopy) {
    ASSERT_NE(FPrimitiveUtil::CreateMesh(&m_cluster, 0x1, 4, 0, kPrimitiveTriangleList, 0, &m_dynamic), nullptr);
    // With equal slots the first refill would write into the very copy that the render thread may
    // be reading.
    EXPECT_NE(m_dynamic->m_writeSlot, m_dynamic->m_renderSlot) << "the render thread never reads the first fill's copy";
    EXPECT_FALSE(m_dynamic->publish()) << "nothing filled yet";
    std::uint32_t previousWrite = m_dynamic->m_writeSlot;
    // Six rounds take the write slot past the end of the four copies at least once. The mask wraps
    // it: from slot 3, (3 + 1) & 3 is 0.
    for (int round = 0; round < 6; ++round) {
        const float position[3] = {1, 2, 3};
        {
            // refill() is called directly here, so the test takes the lock itself. The scope ends
            // before publish() is called.
            FPrimitiveMutexLock lock;
            m_dynamic->refill(position, 1, nullptr, 0);
        }
        ASSERT_TRUE(m_dynamic->publish());
        EXPECT_EQ(m_dynamic->m_renderSlot, previousWrite);
        EXPECT_EQ(m_dynamic->m_writeSlot, (previousWrite + 1) & 3u);
        EXPECT_FALSE(m_dynamic->publish()) << "a copy is published once";
        previousWrite = m_dynamic->m_writeSlot;
    }
}

TEST_F(PrimitiveMeshes, ThirtyTwoBitIndexBlocksGetWidenedIndices) {
    ASSERT_NE(FPrimitiveUtil::CreateMesh(&m_cluster, 0x1, 4, 3, kPrimitiveTriangleList, 0, &m_dynamic), nullptr);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // 65535 is the telling value. Widened as unsigned it stays 65535; treated as signed it would
    // turn into 4294967295. The index need not name a real vertex, since nothing is drawn.
    const std::uint16_t indices[3] = {2, 65535, 0};
    {
        FPrimitiveMutexLock lock;
        m_dynamic->refill(positions, 3, indices, 3);
    }
    ASSERT_TRUE(m_dynamic->publish());
    std::uint32_t wide[3] = {};
    float stream[12] = {};
    // Blocks set up by hand over local arrays, so that fillSegment() can be run on this thread
    // without a renderer.
    Zizuz::PGeometry::PIndexDataBlockD3D11 indexBlock;
    indexBlock.m_type = Zizuz::PGeometry::PIndexDataBlockBase::kIndex32;
    indexBlock.m_cpuData = wide;
    Zizuz::PGeometry::PDataBlockD3D11 block;
    block.m_cpuData = stream;
    Zizuz::PGeometry::PDataBlockD3D11* blocks[1] = {&block};
    EXPECT_EQ(m_dynamic->fillSegment(0, nullptr, blocks, 1, &indexBlock), nullptr);
    EXPECT_EQ(wide[1], 65535u);
    EXPECT_EQ(wide[0], 2u);
    EXPECT_EQ(indexBlock.m_elementCount, 3u);
    EXPECT_EQ(block.m_elementCount, 3u);
    // Element 7 is y of the third vertex with three floats per vertex, 2 * 3 + 1. With the four
    // floats of a static position stream, that value would be at element 9.
    EXPECT_EQ(stream[7], 1.0f) << "positions stay three floats in the dynamic streams";
    // The blocks only borrow the local arrays, so they must not hold these pointers when they are
    // destroyed.
    indexBlock.m_cpuData = nullptr;
    block.m_cpuData = nullptr;
}

// The engine's draw path of a dynamic mesh, run by the render thread: the
// segment's per-draw blocks are placed and filled, and what the fill wrote
// is checked there, while the main thread goes on refilling.
struct RenderThreadDraw {
    FDynamicMesh* mesh = nullptr;
    Zizuz::PGeometry::PDataBlock storage[3];
    Zizuz::PGeometry::PDataBlockD3D11* blocks[3] = {};
    Zizuz::PGeometry::PIndexDataBlock indices;
    // The counters are atomic because the render thread updates them while the main thread may
    // read them. A torn fill adds 1 to torn and a draw that could not be set up adds 1000, so a
    // failure's size hints at its kind.
    std::atomic<std::uint32_t> draws{0};
    std::atomic<std::uint32_t> torn{0};
    std::atomic<std::uint32_t> lastVertexCount{0};
    std::atomic<bool> drawn{false};
    // Off while a test mixes one refill's vertices with another's indices.
    std::atomic<bool> verify{true};
    // Plain vectors, written by the render thread on each draw. The main thread may read them only
    // after waitForRenderThread() has returned.
    std::vector<float> lastPositions;
    std::vector<std::uint16_t> lastIndices;

    // After a draw the blocks still point at that draw's memory, which they do not own. Pointers
    // and stream lists are cleared before the member blocks are destroyed.
    ~RenderThreadDraw() {
        for (Zizuz::PGeometry::PDataBlock& block : storage) {
            block.m_cpuData = nullptr;
            block.m_streams.reset();
        }
        indices.m_cpuData = nullptr;
    }

    // Static so that it can be passed as a callback; the object comes back through the user
    // pointer and must live until the render thread has finished with it.
    static void run(Zizuz::PRendering::PRenderCallbackArguments* arguments) {
        auto* self = static_cast<RenderThreadDraw*>(arguments->m_user);
        Zizuz::PRendering::PRenderInterface& ri = *arguments->m_renderInterface;
        Zizuz::PGeometry::PRenderDataType* inputs[] = {&Zizuz::PGeometry::g_renderDataTypeVertex,
                                                       &Zizuz::PGeometry::g_renderDataTypeST,
                                                       &Zizuz::PGeometry::g_renderDataTypeColor};
        const std::uint32_t groups = self->mesh->createSegmentDataBlocks(inputs, 3, 0, self->storage, self->blocks);
        // A mesh without index capacity draws its vertices in order.
        Zizuz::PGeometry::PIndexDataBlock* indices =
            self->mesh->createSegmentIndexBlock(0, self->indices) ? &self->indices : nullptr;
        // A wrong group count or a failed prepare returns before draws is raised, so a test sees
        // it both as a missing draw and as a large torn count.
        if (groups != 3) {
            self->torn.fetch_add(1000);
            return;
        }
        ri.beginDynamicGeometry(0);
        void* fill = nullptr;
        std::uint32_t instances = 0;
        if (self->mesh->prepareSegment(&ri, &fill, &instances, 0, nullptr, self->blocks, 3, indices) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            self->torn.fetch_add(1000);
            return;
        }
        // The filled blocks are read between prepareSegment() and drawSegment(). Without indices
        // there is no pattern to verify, and just the positions are kept for the test.
        if (indices != nullptr) {
            self->check();
        } else {
            self->lastVertexCount.store(self->blocks[0]->m_elementCount);
            const auto* positions = static_cast<const float*>(self->blocks[0]->m_cpuData);
            self->lastPositions.assign(positions, positions + self->blocks[0]->m_elementCount * 3);
        }
        self->drawn = self->mesh->drawSegment(&ri, nullptr, nullptr, &self->mesh->m_mesh->m_meshSegments[0],
                                              self->blocks, 3, indices, 0);
        self->draws.fetch_add(1);
    }

    // Every vertex and index of one fill comes from one refill: value v
    // everywhere, v % 5 + 3 vertices, indices all v % 3.
    void check() {
        const std::uint32_t count = blocks[0]->m_elementCount;
        const auto* positions = static_cast<const float*>(blocks[0]->m_cpuData);
        const auto* st = static_cast<const float*>(blocks[1]->m_cpuData);
        const auto* colours = static_cast<const float*>(blocks[2]->m_cpuData);
        const auto* index = static_cast<const std::uint16_t*>(indices.m_cpuData);
        // Recorded before the early return, so tests that switch verification off can still look
        // at the vertices and indices of the last draw.
        lastVertexCount.store(count);
        lastPositions.assign(positions, positions + count * 3);
        lastIndices.assign(index, index + indices.m_elementCount);
        if (count == 0 || !verify.load()) {
            return;
        }
        // The first x tells which refill this copy should belong to, and all the rest is derived
        // from it. For 4 that means 4 % 5 + 3 = 7 vertices and indices of 4 % 3 = 1. Anything else
        // means that two refills were mixed.
        const float value = positions[0];
        bool same = count == static_cast<std::uint32_t>(value) % 5 + 3 && blocks[1]->m_elementCount == count &&
                    blocks[2]->m_elementCount == count;
        for (std::uint32_t v = 0; v < count && same; ++v) {
            same = positions[v * 3] == value && positions[v * 3 + 2] == value + 0.5f && st[v * 2 + 1] == value + 2.0f &&
                   colours[v * 4 + 3] == value;
        }
        // Both loops stop at the first mismatch, so a torn draw is counted once, however many
        // values are wrong.
        for (std::uint32_t i = 0; i < indices.m_elementCount && same; ++i) {
            same = index[i] == static_cast<std::uint32_t>(value) % 3;
        }
        if (!same) {
            torn.fetch_add(1);
        }
    }
};

// The lock covers just finding the log, not using it afterwards. Callers wait for the render
// thread first, so that nothing is being added while they clear or read it.
Platform::D3D11::NullCommandLog* commandLog() {
    Zizuz::PDeviceContextLockGuard lock;
    return Platform::D3D11::nullCommandLog(Zizuz::PRendering::getRenderInterfaceLocked().m_context);
}

class PrimitiveRenderThread : public ::testing::Test {
protected:
    void SetUp() override {
        // Room for 8 vertices and 9 indices. refill() below sends at most 4 + 3 = 7 vertices and
        // exactly 9 indices, so it stays within both.
        m_mesh = FPrimitiveUtil::CreateMesh(&m_cluster, 0x1005, 8, 9, kPrimitiveTriangleList, 0, &m_draw.mesh);
        ASSERT_NE(m_mesh, nullptr);
        m_instance = createPrimitiveInstance(&m_cluster, m_mesh, m_draw.mesh);
        ASSERT_NE(m_instance, nullptr);
        FPrimitiveRenderer::setRenderer(&m_game.renderer);
    }
    void TearDown() override {
        // Commands still running may use the mesh and m_draw, so the render thread has to be idle
        // before the renderer is cleared and the cluster released.
        EXPECT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
        FPrimitiveRenderer::setRenderer(nullptr);
        m_cluster.releaseContents();
    }

    // Writes the pattern that RenderThreadDraw::check() expects: value % 5 + 3 equal vertices and
    // nine equal indices of value % 3. Without indices a null pointer and a count of 0 are passed.
    // Nothing is published here.
    void refill(std::uint32_t value, bool withIndices) {
        std::vector<Vertex1005> vertices(value % 5 + 3, vertexOf(static_cast<float>(value)));
        std::vector<std::uint16_t> indices(9, static_cast<std::uint16_t>(value % 3));
        ASSERT_EQ(updateDynamicPrimitive(m_instance, 0x1005, vertices.data(), static_cast<std::uint32_t>(vertices.size()),
                                         withIndices ? indices.data() : nullptr, withIndices ? 9 : 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    void drawOnRenderThread() {
        // Publishes; the draw itself is mesh drawing's.
        (void)FPrimitiveRenderer::drawPrimitive(m_instance);
        // Returns without waiting for the draw. A test that needs the results calls
        // waitForRenderThread() itself.
        ASSERT_EQ(m_game.renderer.recordCallback(&RenderThreadDraw::run, &m_draw), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_game.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    }

    FrameworkTest::IdleGame m_game;
    // Declared after m_game, which it uses, and therefore destroyed before it.
    FrameworkTest::StartedRenderer m_renderer{m_game};
    Zizuz::PCluster m_cluster;
    RenderThreadDraw m_draw;
    PMesh* m_mesh = nullptr;
    PMeshInstance* m_instance = nullptr;
};

TEST_F(PrimitiveRenderThread, TheFillDeinterleavesThePublishedCopy) {
    refill(4, true);
    drawOnRenderThread();
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_draw.draws.load(), 1u);
    EXPECT_EQ(m_draw.torn.load(), 0u);
    ASSERT_EQ(m_draw.lastVertexCount.load(), 7u);
    // Vertex 6 starts at float 18, so its y is at 19: 4 + 0.25.
    EXPECT_EQ(m_draw.lastPositions[3 * 6 + 1], 4.25f) << "y of the last vertex";
    EXPECT_EQ(m_draw.lastIndices, std::vector<std::uint16_t>(9, 1));

    // Without indices the copies of the first refill still serve.
    m_draw.verify = false;
    refill(5, false);
    drawOnRenderThread();
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_draw.lastVertexCount.load(), 3u);
    EXPECT_EQ(m_draw.lastIndices, std::vector<std::uint16_t>(9, 1));

    // A draw without a new refill shows the published copy again.
    drawOnRenderThread();
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_draw.lastVertexCount.load(), 3u);
    EXPECT_EQ(m_draw.lastPositions[0], 5.0f);
}

TEST_F(PrimitiveRenderThread, ADynamicQuadDrawsItsFourCornersAsAStrip) {
    PMesh* mesh = nullptr;
    PMeshInstance* quad = nullptr;
    // A draw object of its own, because the fixture's m_draw belongs to the indexed mesh. Each
    // frame waits for the render thread, so the callback is done with it before it goes out of
    // scope.
    RenderThreadDraw draw;
    const Vertex1005 corners[4] = {vertexOf(-1), vertexOf(1), vertexOf(-2), vertexOf(2)};
    ASSERT_TRUE(createPrimitiveBuffers(&m_cluster, &mesh, &quad, 0x1005, 4, corners, 0, nullptr,
                                       kPrimitiveFullScreenQuad, 0, true));
    draw.mesh = static_cast<FDynamicMesh*>(quad->m_dynamicMeshInstance->m_dynamicMesh);
    for (int frame = 0; frame < 3; ++frame) {
        // Other corners each frame, so stale data is noticed: frame 2 uses 20 to 23, and the
        // fourth corner's x, at float 9, must be 23.
        const Vertex1005 moved[4] = {vertexOf(frame * 10.0f), vertexOf(frame * 10.0f + 1), vertexOf(frame * 10.0f + 2),
                                     vertexOf(frame * 10.0f + 3)};
        ASSERT_EQ(updateDynamicPrimitive(quad, 0x1005, moved, 4, nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
        (void)FPrimitiveRenderer::drawPrimitive(quad);
        // The render thread is idle before the log is cleared, so a Draw found below comes from
        // this frame's callback.
        ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
        commandLog()->clear();
        ASSERT_EQ(m_game.renderer.recordCallback(&RenderThreadDraw::run, &draw), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_game.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(draw.lastVertexCount.load(), 4u);
        EXPECT_EQ(draw.lastPositions[9], frame * 10.0f + 3) << "the newest corners";
        EXPECT_TRUE(draw.drawn.load());
        const Platform::D3D11::NullCommand* drawn = commandLog()->last(Platform::D3D11::NullCommandKind::Draw);
        ASSERT_NE(drawn, nullptr);
        // A non-indexed draw of four vertices. As a strip they form two triangles, 0-1-2 and
        // 1-2-3, which is why the topology is checked as well.
        EXPECT_EQ(drawn->args[0], 4u);
        Zizuz::PDeviceContextLockGuard lock;
        EXPECT_EQ(Platform::D3D11::nullPipelineState(Zizuz::PRendering::getRenderInterfaceLocked().m_context)->topology,
                  D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    }
}

TEST_F(PrimitiveRenderThread, RefillsRacingTheFillNeverTearACopy) {
    // Bounded: the main thread refills and publishes while the render
    // thread fills from the copy published last.
    constexpr std::uint32_t kRounds = 3000;
    // There is no explicit wait inside the loop, so refills overlap with fills, and the write slot
    // comes round to the same copy every four publishes.
    for (std::uint32_t round = 0; round < kRounds; ++round) {
        refill(round, true);
        drawOnRenderThread();
        if (round % 4 == 1) {
            // A refill that is never published must not reach the fill.
            refill(round + 1, true);
        }
    }
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    // Every recorded callback completed its draw, so the zero below is not due to draws that never
    // ran.
    EXPECT_EQ(m_draw.draws.load(), kRounds);
    EXPECT_EQ(m_draw.torn.load(), 0u);
}

}  // namespace
