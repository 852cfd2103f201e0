// The terrain's draw on the null device: the parameter handles cached by
// effect, the per-node parameter blocks of a draw's data and their playback
// as one indexed draw of the render node's grid each.
#include "engine/terrain/terrain_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/terrain/pr_texture.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_render_nodes.h"
#include "engine/terrain/utility_terrain.h"
#include "platform/d3d11/null_device.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/terrain/terrain_test_support.h"
#include "tools/terrain/terrain_effect.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

// Draws a terrain instance on the null device and checks the recorded commands and parameter bytes
// instead of pixels. The fixture builds the terrain effect and its default material in one
// cluster, and a helper adds an instance whose heightmap has a single resident page. A view is
// prepared by updateForView, taken by renderMeshInstance, turned into one parameter block per
// drawable node and played back by run. The blocks are decoded through the shared parameter cache,
// the same handles by name that the cache test examines on a cache of its own.
class TerrainDraws : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        ZizuzTest::RenderingModuleFixture::SetUp();
        TerrainTest::describeGridMesh(m_heights, m_grid, m_mesh);
        m_effect = ZizuzTools::buildTerrainEffect(m_cluster);
        ASSERT_NE(m_effect, nullptr);
        m_mesh.m_defaultMaterial = m_effect->createMaterial(&m_cluster);
        ASSERT_NE(m_mesh.m_defaultMaterial, nullptr);
        // Straight down over the whole map.
        TerrainTest::lookDownOnMap(m_camera, m_cameraWorld, 600.0f, 900.0f);
    }
    // The instance goes first, since it was made from m_mesh and initialized with m_cluster. The
    // shared cache finds its entries by effect pointer, so it is emptied too: an entry left behind
    // could match a later test's effect allocated at the same address.
    void TearDown() override {
        m_instance.reset();
        m_cluster.releaseContents();
        getTerrainParameterCache().reset(nullptr);
        ZizuzTest::RenderingModuleFixture::TearDown();
    }
    // The instance with its heightmap's top page resident, so that every
    // node has a page to draw with.
    PTerrainDynamicMeshInstance& initialized() {
        m_instance = std::make_unique<PTerrainDynamicMeshInstance>(&m_mesh);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns a reference.
        EXPECT_EQ(m_instance->initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
        // No page is streamed here. The root descriptor is marked by hand as resident in physical
        // page 0, so finer nodes have a coarse ancestor to read.
        PTerrain::PInternal::PPRTexture2DPageTable::PPageDesc* top = m_instance->m_heightmapTexture->m_pageTable.m_root;
        top->m_physicalPage = 0;
        top->m_resident = 1;
        return *m_instance;
    }
    // Reads element index of a parameter, counted in units of T from the parameter's offset: a
    // float at index 3 lies 12 bytes past it. The copy goes through memcpy because the block is
    // raw bytes. The handle is dereferenced unchecked, so it must not be null.
    template <class T>
    static T read(const std::uint8_t* block, const PRendering::PShaderParameterDefinition* handle, std::uint32_t index = 0) {
        T value;
        std::memcpy(&value, block + handle->m_bufferLoc.m_offset + index * sizeof(T), sizeof(T));
        return value;
    }
    // Looks the fixture's effect up in the shared cache, where a miss builds the entry. Gives null
    // if the cache has no entry for the effect or the entry has no such parameter.
    const PRendering::PShaderParameterDefinition* handle(PTerrainParameter parameter) {
        const PTerrainParameterCache::Entry* entry = getTerrainParameterCache().find(m_effect);
        return entry != nullptr ? entry->m_handles[parameter] : nullptr;
    }

    PCluster m_cluster;
    PHeightmapChunked m_heights;
    PGeometry::PMesh m_grid;
    PTerrainDynamicMesh m_mesh;
    PRendering::PEffectVariant* m_effect = nullptr;
    PCamera m_camera;
    Math::Matrix4 m_cameraWorld;
    std::unique_ptr<PTerrainDynamicMeshInstance> m_instance;
};

TEST_F(TerrainDraws, TheCacheKeepsFourEffectsAndAFifthTakesTheRotatingEntry) {
    // A cache of the test's own, so the rotating index starts at 0 whatever the fixture's shared
    // cache holds.
    PTerrainParameterCache cache;
    PCluster clusters[5];
    PRendering::PEffectVariant* effects[5];
    for (int index = 0; index < 5; ++index) {
        effects[index] = ZizuzTools::buildTerrainEffect(clusters[index]);
        ASSERT_NE(effects[index], nullptr);
    }
    // Each miss fills the entry at the rotating index and moves the index on by one: effects 0 to
    // 3 take entries 0 to 3, and the index wraps from 3 to 0.
    for (int index = 0; index < 4; ++index) {
        const PTerrainParameterCache::Entry* entry = cache.find(effects[index]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry, &cache.getEntry(index));
    }
    EXPECT_EQ(cache.getRotatingIndex(), 0u) << "four entries taken, round to the first";
    EXPECT_EQ(cache.find(effects[2]), &cache.getEntry(2)) << "a hit moves nothing";
    EXPECT_EQ(cache.getRotatingIndex(), 0u);
    const PTerrainParameterCache::Entry* fifth = cache.find(effects[4]);
    EXPECT_EQ(fifth, &cache.getEntry(0));
    EXPECT_EQ(fifth->m_effect, effects[4]);
    EXPECT_EQ(cache.getRotatingIndex(), 1u);
    // Effect 0 lost entry 0 to the fifth effect, so this lookup misses and takes entry 1, which
    // evicts effect 1. The pointer in fifth still refers to entry 0 and effect 4.
    EXPECT_EQ(cache.find(effects[0]), &cache.getEntry(1)) << "the evicted effect is built again";
    // Every handle of the terrain effect is found, by its exact name.
    for (std::uint32_t parameter = 0; parameter < kTerrainParameterCount; ++parameter) {
        ASSERT_NE(fifth->m_handles[parameter], nullptr) << terrainParameterName(static_cast<PTerrainParameter>(parameter));
        EXPECT_STREQ(fifth->m_handles[parameter]->getName(), terrainParameterName(static_cast<PTerrainParameter>(parameter)));
    }
    EXPECT_EQ(cache.find(nullptr), nullptr);

    // A reset with a material builds its entry and clears the palette arrays
    // in the material's own block.
    PRendering::PMaterial* material = effects[1]->createMaterial(&clusters[1]);
    ASSERT_NE(material, nullptr);
    PRendering::PTexture2DArray layers;
    // Fetched before the reset, which refills entry 0. The handle belongs to effect 4 but locates
    // the slot in a material of effect 1 as well, since both effects come from the same builder.
    const PRendering::PShaderParameterDefinition* array = fifth->m_handles[kTerrainPaletteTextureArray0];
    auto* record = reinterpret_cast<PRendering::PShaderParameterCaptureBufferTexture2DArray*>(
        material->m_parameterBuffer->slotOf(*array));
    ASSERT_NE(record, nullptr);
    // A non-null pointer is planted so that the null found after the reset proves the slot was
    // cleared.
    record->m_textureArray = &layers;
    cache.reset(material);
    // The reset drops all entries before it builds one, so the material's effect lands in entry 0,
    // the index stands at 1, and entry 1, which held effect 0, is empty.
    EXPECT_EQ(cache.getRotatingIndex(), 1u);
    EXPECT_EQ(cache.getEntry(0).m_effect, effects[1]);
    EXPECT_EQ(cache.getEntry(1).m_effect, nullptr);
    EXPECT_EQ(record->m_textureArray, nullptr);
    for (PCluster& cluster : clusters) {
        cluster.releaseContents();
    }
}

TEST_F(TerrainDraws, EachDrawableNodeIsOneBlockAndOneDrawOfTheGrid) {
    PTerrainDynamicMeshInstance& terrain = initialized();
    ASSERT_FALSE(HasFatalFailure());
    // The render node's grid: 33 x 33 vertices, two triangles a cell.
    ASSERT_EQ(m_grid.m_meshSegments.count(), 1u);
    // 32 cells a side need 33 vertices a side, and 32 x 32 cells of 6 indices make 6144.
    EXPECT_EQ(m_grid.m_meshSegments[0].m_vertexData[0].m_elementCount, 33u * 33u);
    EXPECT_EQ(m_grid.m_meshSegments[0].m_indexData.m_elementCount, 32u * 32u * 6u);
    // The description holds the index count negated, -6144, while the recorded draw at the end
    // carries it as a positive number.
    EXPECT_EQ(m_mesh.m_dynamicSegmentDesc.m_indexCount, -static_cast<std::int32_t>(32 * 32 * 6));

    // The quadtree splits a level an update.
    for (int update = 0; update < 6; ++update) {
        ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
        terrain.takeViewForDraw();
    }
    // This view is not taken here, unlike the six before it. The draw below has to take it, and
    // the check of the read index depends on that.
    ASSERT_EQ(terrain.updateForView(m_camera, m_cameraWorld), ZE_RESULT_NO_ERROR);
    const std::uint32_t written = terrain.m_writeIndex;
    // The views form a ring of eight and the write index names the slot after the newest view.
    // Adding 7 modulo 8 steps back one: 3 gives 2, and 0 gives 7.
    PTerrainViewContext& prepared = terrain.m_views[(written + 7) & 7];
    // One node is taken out of the draw below, so at least two are needed for something to be
    // left.
    ASSERT_GT(prepared.m_renderNodeCount, 1u);
    const std::uint32_t nodes = prepared.m_renderNodeCount;
    // One node without a page is left out of the draw.
    prepared.m_renderNodes[nodes - 1].m_heightmapPage.m_texture = nullptr;

    m_renderer.m_sceneRenderPass = PRendering::findOrCreateSceneRenderPassType("Opaque");
    m_renderer.setCamera(&m_camera, 0);
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PRendering::renderMeshInstance(m_renderer, terrain.m_meshInstance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(terrain.m_readIndex, written) << "the draw took the prepared view";

    const PRendering::PRenderCommand* drawn = nullptr;
    // Walks the recorded commands up to the end of the list and keeps the last instance command.
    for (PRendering::PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd;
         ++command) {
        if (command->m_opcode == PRendering::kOpcodeRenderInstance) {
            drawn = command;
        }
    }
    ASSERT_NE(drawn, nullptr);
    const auto* data = static_cast<const std::uint8_t*>(PRendering::readRenderInstanceRecord(*drawn).m_instanceData);
    ASSERT_NE(data, nullptr);
    // The instance data is a header followed by m_count blocks of m_blockBytes each, packed one
    // after the other.
    PTerrainDrawHeader header;
    std::memcpy(&header, data, sizeof header);
    EXPECT_EQ(header.m_count, nodes - 1);
    // The block size is the material's parameter size rounded up to a multiple of 16: 100 bytes
    // would become 112, and 96 would stay 96.
    EXPECT_EQ(header.m_blockBytes, (m_mesh.m_defaultMaterial->m_parameterBuffer->m_parameterBufferSize + 15u) & ~15u);
    const PTerrainViewContext& list = terrain.m_drawList;
    // The node without a page was the last of the list, so block index and node index agree for
    // all the blocks written.
    for (std::uint32_t index = 0; index < header.m_count; ++index) {
        const std::uint8_t* block = data + sizeof header + index * header.m_blockBytes;
        const PTerrainRenderNode& record = list.m_renderNodes[index];
        const PQuadtreeNode& node = *record.m_node;
        EXPECT_EQ(read<float>(block, handle(kTerrainBlockPosition), 0), node.m_boundsMin[0]);
        EXPECT_EQ(read<float>(block, handle(kTerrainBlockPosition), 3), node.m_boundsSize[2]);
        EXPECT_EQ(read<std::uint32_t>(block, handle(kTerrainBlockSize)), 32u);
        EXPECT_EQ(read<std::uint32_t>(block, handle(kTerrainHeightmapMipLevel)), record.m_level);
        EXPECT_EQ(read<std::uint32_t>(block, handle(kTerrainHeightmapPosition), 2), 1024u);
        EXPECT_EQ(read<std::uint32_t>(block, handle(kTerrainBlockAdjacencyMask)), record.m_adjacencyMask);
        std::uint32_t clip[4];
        // The expected clip comes from the engine's own function, so this checks that the values
        // reach the block, not how they are computed.
        terrainBlockClip(node, record.m_level, 32, 1024, 1024, clip);
        for (std::uint32_t side = 0; side < 4; ++side) {
            EXPECT_EQ(read<std::uint32_t>(block, handle(kTerrainBlockClip), side), clip[side]);
        }
        // A texture parameter occupies its place in the block as a capture record, with a type tag
        // and the texture pointer, not as plain numbers.
        const auto mesh = read<PRendering::PShaderParameterCaptureBufferTexture2D>(block, handle(kTerrainMeshTexture));
        EXPECT_EQ(mesh.m_parameterType, static_cast<std::uint32_t>(PRendering::kCaptureTexture2D));
        EXPECT_EQ(mesh.m_texture, record.m_heightmapPage.m_texture);
        EXPECT_EQ(read<float>(block, handle(kTerrainMeshVirtualToPhysical), 2), record.m_heightmapPage.m_placement[2]);
        // Untextured: the palette's values stay the material's.
        EXPECT_EQ(read<float>(block, handle(kTerrainNearMaterialUpsamplingFactor)), 0.0f);
    }
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    // The blocks name the heightmap's physical texture: until the draw has
    // run, it is in use once (however many nodes read it), and a release waits.
    const std::int32_t* pageUses = &terrain.m_heightmapTexture->m_physicalTextures[0].m_buffers.at(0)->m_useCount;
    EXPECT_EQ(PRendering::readPendingUse(pageUses), 1);
    // Cleared so that the counts below cover only what the playback issues.
    commandLog().clear();
    run();
    EXPECT_EQ(PRendering::readPendingUse(pageUses), 0);
    // One indexed draw of the whole grid a node, each after its own block.
    EXPECT_EQ(commandLog().count(Platform::D3D11::NullCommandKind::DrawIndexed), nodes - 1);
    const Platform::D3D11::NullCommand* last = commandLog().last(Platform::D3D11::NullCommandKind::DrawIndexed);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->args[0], 32u * 32u * 6u);

    // Drawn again with no new view: the same list, the read index stays.
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PRendering::renderMeshInstance(m_renderer, terrain.m_meshInstance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    commandLog().clear();
    run();
    // The kept list still has its node without a page, so the second frame also issues one draw
    // fewer than there are nodes.
    EXPECT_EQ(terrain.m_readIndex, written);
    EXPECT_EQ(commandLog().count(Platform::D3D11::NullCommandKind::DrawIndexed), nodes - 1);
}

}  // namespace
