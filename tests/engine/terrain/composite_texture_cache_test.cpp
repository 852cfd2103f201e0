// The composite texture cache on the null device: its set-up and refusals,
// a terrain instance's cache and companion texture, the compositing of
// committed pages into dispatches and block copies, and the texturing switch.
#include "engine/terrain/composite_texture_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/texture_format.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"
#include "engine/terrain/utility_terrain.h"
#include "platform/d3d11/null_device.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/terrain/terrain_test_support.h"
#include "tools/terrain/terrain_effect.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

// Null-device fixture: a 1024 height map and splat map, a grid, a terrain effect with its default
// material and a two-layer array, all bound to one dynamic mesh except the palette and its layers.
// A test that wants compositing must attach m_palette and m_layers itself, so a fresh fixture
// stands for a terrain without a palette.
class CompositeCaches : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        ZizuzTest::RenderingModuleFixture::SetUp();
        registerTerrainClasses();
        TerrainTest::describeMap(m_heights, 1024, 1024, 128, 4);
        TerrainTest::describeMap(m_splats, 1024, 1024, 128, 4);
        m_splats.m_farMaterialUpsamplingFactor = 32;
        m_splats.m_nearMaterialUpsamplingFactor = 512;
        m_mesh.m_heightmap = &m_heights;
        m_mesh.m_splatmap = &m_splats;
        m_mesh.m_mesh = &m_grid;
        m_mesh.m_renderNodeSize = 32;
        m_effect = ZizuzTools::buildTerrainEffect(m_cluster);
        ASSERT_NE(m_effect, nullptr);
        m_material = m_effect->createMaterial(&m_cluster);
        ASSERT_NE(m_material, nullptr);
        m_mesh.m_defaultMaterial = m_material;
        m_layers.m_textureFlags = 0;
        m_layers.m_format = PRendering::findTextureFormat("RGBA8");
        m_layers.m_width = 64;
        m_layers.m_height = 64;
        m_layers.m_slices = 2;
        // Two slices of 64 x 64 texels at 4 bytes make 32768 bytes, all of them 0x80. The tests
        // here look at bindings and command arguments, so the colour does not matter.
        const std::vector<std::uint8_t> texels(64 * 64 * 4 * 2, 0x80);
        // The guard lives until the end of SetUp, so the array is created with the device context
        // lock held.
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(m_layers.create(texels.data(), true, false, false), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        // The instance was set up with the cluster and draws with a material created in it, so it
        // has to go before the cluster's contents, and both before the base fixture takes the
        // device down.
        m_instance.reset();
        m_cluster.releaseContents();
        ZizuzTest::RenderingModuleFixture::TearDown();
    }
    // Makes the instance at the first call, which lets a test change m_mesh beforehand, and hands
    // back the same object afterwards. Releasing it does not replace it, so a test can initialize
    // it a second time.
    PTerrainDynamicMeshInstance& instance() {
        if (!m_instance) {
            m_instance = std::make_unique<PTerrainDynamicMeshInstance>(&m_mesh);
        }
        return *m_instance;
    }
    // A description that initializeCache accepts: pages of 1024 texels with 4 of padding on either
    // side give 1032-texel pages, 8 x 7 of them, in a block-compressed format. 1032 divides by 4,
    // so a padded page is a whole number of blocks.
    PCompositeCacheDescription description() const {
        PCompositeCacheDescription made;
        made.m_pageSize = 1024;
        made.m_padding = 4;
        made.m_pagesAcross = 8;
        made.m_pagesDown = 7;
        made.m_uploadPagesAcross = 1;
        made.m_uploadPagesDown = 1;
        made.m_uploadBuffers = 1;
        made.m_format = "DXT5";
        return made;
    }
    // The terrain set up with its maps; the mask's top page made resident
    // in physical page 0, so that the cache's top-level page finds it.
    void initializeWithResidentMask() {
        // An ASSERT in a helper ends the helper and not the test, so the caller has to check
        // HasFatalFailure() before it uses the cache.
        ASSERT_EQ(instance().initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
        PTerrain::PInternal::PPRTexture2D* masks = instance().m_maskTexture;
        ASSERT_NE(masks, nullptr);
        PTerrain::PInternal::PPRTexture2DPageTable::PPageDesc* top = masks->m_pageTable.m_root;
        ASSERT_NE(top, nullptr);
        // The descriptor is marked by hand, without a commit, and no texel is written. That is
        // enough here, since the null device is asked for its commands and not for colours.
        top->m_physicalPage = 0;
        top->m_resident = 1;
    }
    // A commit record of the cache's top-level page (level 5, the whole map)
    // into physical page 0.
    PTerrain::PInternal::PPRCommitRecord topPage() {
        // Needs an instance that was initialized with a splat map; without one the cache pointer
        // is null.
        PCompositeTextureCache& cache = *instance().m_compositeCache;
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        PTerrain::PInternal::PPRCommitRecord record{};
        // Page 0 lies at column 0, row 0, so the physical position in the record can stay at its
        // initial value and column and row go unused.
        record.m_physicalTexture = cache.physicalTextureOf(0, column, row);
        // A 1024-texel page at level 5 spans 1024 << 5 = 32768 texels, the full width of the
        // cache.
        record.m_pageLevel = 5;
        record.m_pageSize = cache.m_pageSize;
        record.m_padding = cache.m_padding;
        return record;
    }
    std::vector<PRendering::PRenderCommand*> dispatches() const {
        std::vector<PRendering::PRenderCommand*> found;
        // The commands lie side by side from m_listFirst up to m_listEnd. The pointers collected
        // lead into that list, so they must be read before run() plays it; an empty list with a
        // null start gives an empty result.
        for (PRendering::PRenderCommand* command = m_renderer.m_listFirst;
             command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == PRendering::kOpcodeDispatch) {
                found.push_back(command);
            }
        }
        return found;
    }

    PCluster m_cluster;
    PHeightmapChunked m_heights;
    PSplatmapChunked m_splats;
    // Left off the mesh by SetUp, and without arrays until a test sets them.
    PTerrainPalette m_palette;
    PRendering::PTexture2DArray m_layers;
    PGeometry::PMesh m_grid;
    PTerrainDynamicMesh m_mesh;
    PRendering::PEffectVariant* m_effect = nullptr;
    PRendering::PMaterial* m_material = nullptr;
    std::unique_ptr<PTerrainDynamicMeshInstance> m_instance;
};

// Each refused case differs from the accepted one in a single value, so the last row shows that
// the rest of the description was not the cause of a refusal. The null format checks that a
// missing name is refused like a wrong one.
TEST_F(CompositeCaches, InitializeCacheRefusesWhatCannotWorkAndSizesItsBlocks) {
    struct Case {
        const char* what;
        bool splatmap;
        const char* format;
        std::uint32_t uploadAcross;
        PResult expected;
    };
    const Case cases[] = {
        {"no splat map", false, "DXT5", 1, ZE_RESULT_INVALID_ARGUMENT},
        {"another format", true, "RGBA8", 1, ZE_RESULT_UNSUPPORTED},
        {"no format", true, nullptr, 1, ZE_RESULT_UNSUPPORTED},
        {"no upload pages", true, "DXT5", 0, ZE_RESULT_INVALID_ARGUMENT},
        {"fit", true, "DXT5", 1, ZE_RESULT_NO_ERROR},
    };
    for (const Case& entry : cases) {
        // The cache takes its splat map from the mesh, so the mesh is changed for each case and
        // not the description.
        m_mesh.m_splatmap = entry.splatmap ? &m_splats : nullptr;
        // A new cache per case is needed because a cache that has been set up answers
        // ZE_RESULT_ALREADY_SET.
        PCompositeTextureCache cache;
        PCompositeCacheDescription wanted = description();
        wanted.m_format = entry.format;
        wanted.m_uploadPagesAcross = entry.uploadAcross;
        EXPECT_EQ(cache.initializeCache(m_mesh, wanted), entry.expected) << entry.what;
        if (entry.expected == ZE_RESULT_NO_ERROR) {
            EXPECT_EQ(cache.initializeCache(m_mesh, wanted), ZE_RESULT_ALREADY_SET) << "a second set-up";
            EXPECT_EQ(cache.m_splatmap, &m_splats);
            // One texel per block of the 1032-texel padded page.
            EXPECT_EQ(cache.m_blockTexture.m_width, 258u);
            EXPECT_EQ(cache.m_blockTexture.m_height, 258u);
            // A DXT5 block is 16 bytes, as is a texel of four 32-bit channels, so a shader can
            // write a whole block as one texel and a copy can then move it into the compressed
            // page.
            EXPECT_EQ(cache.m_blockTexture.m_format, PRendering::findBuiltInTextureFormat("RGBA32"));
            EXPECT_TRUE(cache.m_blockTexture.isCreated());
            EXPECT_EQ(cache.m_copyRing.count(), 6u);
            // The read index names the slot read last, one behind the write index: with six slots
            // and nothing written, 0 - 1 wraps round to 5.
            EXPECT_EQ(cache.getReadIndex(), 5u) << "the ring starts empty";
            EXPECT_EQ(cache.m_writeIndex, 0u);
        }
    }
}

TEST_F(CompositeCaches, ATerrainWithASplatMapGetsItsCacheAndCompanion) {
    ASSERT_EQ(instance().initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    PCompositeTextureCache* cache = instance().m_compositeCache;
    ASSERT_NE(cache, nullptr);
    // 1024 map texels times the far upsampling factor of 32 from SetUp.
    EXPECT_EQ(cache->m_width, 32768u);
    EXPECT_EQ(cache->m_height, 32768u);
    EXPECT_EQ(cache->m_pageSize, 1024u);
    EXPECT_EQ(cache->getStride(), 1032u);
    EXPECT_EQ(cache->m_format, PRendering::findBuiltInTextureFormat("DXT5"));
    // There is nothing to read from a file: the pages are made at commit time by compositePages.
    EXPECT_EQ(cache->m_readCallback, nullptr);
    EXPECT_EQ(cache->m_commitCallback, &compositePages);
    EXPECT_EQ(instance().m_views[3].m_compositeCache, cache);
    // The companion matches the cache's physical pages in size, 8256 x 7224 texels, so that a page
    // can sit at the same place in both.
    PRendering::PTexture2D* companion = instance().m_companionTexture;
    ASSERT_NE(companion, nullptr);
    // The composite row of a 1024 map: 8 x 7 physical pages.
    EXPECT_EQ(companion->m_width, 8u * 1032u);
    EXPECT_EQ(companion->m_height, 7u * 1032u);
    EXPECT_TRUE(companion->isCreated());
    // The video report counts the cache's pages and blocks.
    EXPECT_GE(instance().getVideoMemorySize(), cache->getVideoMemorySize() + PTerrain::PInternal::textureBytes(*companion));

    ASSERT_EQ(instance().release(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance().m_compositeCache, nullptr);
    EXPECT_EQ(instance().m_views[3].m_compositeCache, nullptr);
    // The splat map is taken away between release and the second set-up, since initialize decides
    // by the mesh whether to make a cache. Both pointers must come out null and not keep their
    // former values.
    m_mesh.m_splatmap = nullptr;
    ASSERT_EQ(instance().initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance().m_compositeCache, nullptr) << "no splat map, no cache";
    EXPECT_EQ(instance().m_companionTexture, nullptr);
}

// Calls compositePages directly, without the request queue, and follows one page twice: first as
// recorded commands, then as what the device received once run() has played them. The second half
// adds the palette's second array and expects the companion's pass too.
TEST_F(CompositeCaches, APageDispatchesItsBlocksAndCopiesThemIntoThePage) {
    m_palette.m_array0 = &m_layers;
    m_mesh.m_palette = &m_palette;
    initializeWithResidentMask();
    ASSERT_FALSE(HasFatalFailure());
    PCompositeTextureCache& cache = *instance().m_compositeCache;
    PTerrain::PInternal::PPRCommitRecord record = topPage();
    commandLog().clear();
    ASSERT_EQ(compositePages(m_renderer, &record, 1, &instance()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(record.m_failed, 0);
    const std::vector<PRendering::PRenderCommand*> computed = dispatches();
    ASSERT_EQ(computed.size(), 1u) << "no second array, no companion pass";
    // The page has 258 blocks a side; 258 / 8 = 32.25, rounded up to 33 groups so that the last
    // two columns and rows are covered.
    EXPECT_EQ(computed[0]->get<std::uint32_t>(64), 33u);
    EXPECT_EQ(computed[0]->get<std::uint32_t>(68), 33u);
    EXPECT_EQ(computed[0]->get<std::uint32_t>(72), 1u);
    // The write index moves when the copy is recorded and the read index when it is played, so
    // between the two the ring slot must keep its contents.
    EXPECT_EQ(cache.m_writeIndex, 1u);
    EXPECT_EQ(cache.m_copyRing[0].m_destination, record.m_physicalTexture);
    EXPECT_EQ(cache.m_copyRing[0].m_width, 1032.0f);
    run();
    EXPECT_EQ(cache.getReadIndex(), 0u) << "the copy took its ring record";
    const Platform::D3D11::NullCommand* dispatched = commandLog().last(Platform::D3D11::NullCommandKind::Dispatch);
    ASSERT_NE(dispatched, nullptr);
    EXPECT_EQ(dispatched->args[0], 33u);
    EXPECT_EQ(dispatched->args[1], 33u);
    // The program writes the block texture and reads the mask page and the palette.
    const Platform::D3D11::NullCommand* written =
        commandLog().last(Platform::D3D11::NullCommandKind::SetUnorderedAccessViews);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->objects[0], cache.m_blockTexture.getUnorderedAccessView(0));
    const Platform::D3D11::NullCommand* read = commandLog().last(Platform::D3D11::NullCommandKind::SetShaderResources);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->stage, Platform::D3D11::NullStage::Compute);
    EXPECT_NE(read->objects[0], nullptr) << "the mask page";
    EXPECT_EQ(read->objects[1], m_layers.getShaderResourceView(0)) << "the palette";

    // With the second array the companion texture gets the same page.
    m_palette.m_array1 = &m_layers;
    // The first run() emptied the list, so the two dispatches counted below both belong to this
    // commit: the cache page and its companion.
    record = topPage();
    ASSERT_EQ(compositePages(m_renderer, &record, 1, &instance()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(dispatches().size(), 2u);
    // Slot 0 was used by the first commit and slot 1 by this commit's cache page, which leaves
    // slot 2 for the companion. Playing both copies brings the read index to 2.
    EXPECT_EQ(cache.m_copyRing[2].m_destination, instance().m_companionTexture);
    run();
    EXPECT_EQ(cache.getReadIndex(), 2u);
}

// Tells two reasons for not compositing apart. A missing mask page marks the record as failed, so
// that the page can be asked for again; a missing palette leaves it unmarked. In both cases the
// call itself returns no error.
TEST_F(CompositeCaches, PagesWithoutTheirMaskPageComeBackAndAMissingPaletteIsToldOnce) {
    m_palette.m_array0 = &m_layers;
    m_mesh.m_palette = &m_palette;
    ASSERT_EQ(instance().initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    PTerrain::PInternal::PPRCommitRecord record = topPage();
    ASSERT_EQ(compositePages(m_renderer, &record, 1, &instance()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(record.m_failed, 1) << "the mask page is not resident";
    EXPECT_TRUE(dispatches().empty());

    // The mask page is still not resident here, yet the record is expected to stay unmarked, so
    // the palette has to be checked before the mask.
    m_mesh.m_palette = nullptr;
    ZizuzTest::RecordingSink sink;
    for (int commit = 0; commit < 3; ++commit) {
        record = topPage();
        ASSERT_EQ(compositePages(m_renderer, &record, 1, &instance()), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(record.m_failed, 0) << "the record stays unmarked";
    }
    // The report comes once a process: a repeat of the test (--gtest_repeat)
    // hears nothing.
    static bool firstRun = true;
    const std::vector<std::string> told = {"No palette found for rendering the terrain composite texture cache\n"};
    EXPECT_EQ(sink.lines(), firstRun ? told : std::vector<std::string>{});
    firstRun = false;
    EXPECT_TRUE(dispatches().empty());
}

// The switch is asked through appendKey with one drawn instance after another, while the terrain's
// mesh is changed step by step from no palette to a full set and then to no splat map.
TEST_F(CompositeCaches, TheTexturingSwitchIsOffOnlyForATerrainWithoutPaletteOrSplatMap) {
    ASSERT_EQ(instance().initialize(&m_cluster, buildTerrainInitSettings(1024, 1024)), ZE_RESULT_NO_ERROR);
    PRendering::PMeshInstance plain(&m_grid);
    PTerrain::PInternal::PContextSwitchTexturingEnabled& texturing = PTerrain::PInternal::getTexturingEnabledSwitch();
    EXPECT_STREQ(texturing.getName(), "TEXTURING_ENABLED");
    EXPECT_TRUE(texturing.getValue());
    EXPECT_FALSE(PTerrain::PInternal::getMipDebuggingSwitch().getValue());
    EXPECT_FALSE(PTerrain::PInternal::getSplatmapDebuggingSwitch().getValue());
    // Returns the key word that the switch writes for a drawn instance. Both words start at 7, so
    // an unwritten one would show, and the cursor must move on by exactly one word or the keys
    // after it would shift.
    auto word = [&](const PRendering::PMeshInstance* drawn) {
        std::uint32_t words[2] = {7, 7};
        std::uint32_t* cursor = words;
        EXPECT_EQ(texturing.appendKey(nullptr, drawn, nullptr, &cursor, nullptr, nullptr), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(cursor, words + 1);
        return words[0];
    };
    PRendering::PMeshInstance* terrain = instance().m_meshInstance;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(word(&plain), 1u) << "not a terrain";
    EXPECT_EQ(word(terrain), 0u) << "no palette";
    // The mesh is changed after the instance was initialized, and the next key already shows it:
    // the switch looks at the mesh at each call and needs no new set-up.
    m_mesh.m_palette = &m_palette;
    EXPECT_EQ(word(terrain), 0u) << "a palette without its first array";
    m_palette.m_array0 = &m_layers;
    EXPECT_EQ(word(terrain), 1u);
    m_mesh.m_splatmap = nullptr;
    EXPECT_EQ(word(terrain), 0u) << "no splat map";
}

}  // namespace
