// The manager's own parts on the null device: its creation and pools, the
// draw lists and the states they record, the play-work finders, the screen
// mapping and id names, and the texture-side choices of the node draw.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/allocation_failure.h"
#include "engine/core/matrix4x3.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_draw_choice.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/system_data.h"

namespace {

using Zizuz::PRendering::PRenderCommand;

// No effect files are written here. The tests put works, nodes and list items into the manager's
// pools by hand and look at what it finds, records or refuses.
class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        m_manager = std::make_unique<KX3EffectMgr>();
        ASSERT_EQ(m_manager->create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Also runs after a test that has called destroy() itself, so a second destroy() on the same
    // manager has to be harmless.
    void TearDown() override {
        m_manager->destroy();
        m_manager.reset();
        terminateSpriteRenderer();
    }

    ZizuzTest::RecordingSink m_sink;
    std::unique_ptr<KX3EffectMgr> m_manager;
};

TEST_F(EffectManagerTest, CreateFillsEveryPool) {
    // The row number is the list number used elsewhere: drawList(10) is "after map" and
    // beginDrawList(4) is "glow".
    const struct {
        const char* name;
        std::uint32_t capacity;
    } lists[] = {{"normal", 1600}, {"back", 400},     {"front1", 200},   {"front2", 300},  {"glow", 400},
                 {"mapalpha", 1600}, {"stealth", 400}, {"front3", 200},  {"prechr", 1600}, {"blur", 200},
                 {"after map", 10}, {"soft", 1600},    {"decal", 300},   {"sys_blur", 200}, {"rendernow", 1600}};
    // The loop indexes the table up to kEffectDrawListCount, so a list added to the manager needs
    // its row here, in the same position.
    for (std::uint32_t n = 0; n < kEffectDrawListCount; ++n) {
        const EffectDrawList& list = m_manager->getDrawList(n);
        EXPECT_EQ(list.index, static_cast<std::int32_t>(n));
        EXPECT_STREQ(list.name, lists[n].name);
        EXPECT_EQ(list.capacity(), lists[n].capacity);
        EXPECT_EQ(list.used, 0u);
    }
    for (std::uint32_t n = 0; n < KX3EffectMgr::kMeshEntryCount; ++n) {
        ASSERT_NE(m_manager->getMeshEntry(n), nullptr);
        EXPECT_TRUE(m_manager->getMeshEntry(n)->isFree());
    }
    for (std::uint32_t n = 0; n < KX3EffectMgr::kModelEntryCount; ++n) {
        ASSERT_NE(m_manager->getModelEntry(n), nullptr);
    }
    EXPECT_NE(m_manager->getSharedCylinder(), nullptr);
    EXPECT_TRUE(m_manager->getLoadThread().isRunning());
    EXPECT_TRUE(m_manager->isGroundCollisionEnabled());
    EXPECT_TRUE(m_manager->isDrawEnabled());
    // Mode 2 is one of the four for which blendState() turns blending on; a layer left at zero
    // would have mode 0 and blending off.
    const EffectTextureLayer& layer = m_manager->getDefaultTextureLayer();
    EXPECT_EQ(layer.mode, 2);
    EXPECT_EQ(layer.uvRect[2], 1.0f);
    EXPECT_EQ(layer.uvRect[0], 0.0f);

    // Created again over filled lists: fresh zeroed buffers of the same size.
    EffectDrawList& normal = m_manager->getDrawList(0);
    // Serves as a non-null pointer and nothing more. createDrawLists() replaces the buffer behind
    // the list but not the list object, so the reference normal stays valid and slot 3 must read
    // null again.
    EffectNodeWork* marker = &m_manager->getNodeWork(0);
    normal.items[3] = marker;
    m_manager->createDrawLists();
    EXPECT_EQ(normal.capacity(), 1600u);
    EXPECT_EQ(normal.items[3], nullptr);

    m_manager->destroy();
    EXPECT_FALSE(m_manager->getLoadThread().isRunning());
    KX3EffectData* slot = nullptr;
    // Must return at once with nothing. A request accepted here would wait for a thread that has
    // ended.
    EXPECT_EQ(m_manager->requestLoad(&slot, "x.eff"), nullptr) << "no thread to read it";
    EXPECT_EQ(m_manager->getSharedCylinder(), nullptr);
    EXPECT_EQ(m_manager->getDrawList(0).capacity(), 0u);
}

// Commands recorded between two marks of the renderer.
std::vector<std::uint32_t> opcodesSince(const Zizuz::PRendering::PRendererBase& renderer, const std::uint8_t* mark) {
    // Commands lie back to back, kSize bytes each. The mark has to be an earlier value of
    // m_commandNext in the same buffer; if nothing was recorded since, the two are equal and the
    // result is empty.
    std::vector<std::uint32_t> opcodes;
    for (const std::uint8_t* at = mark; at < renderer.m_commandNext; at += PRenderCommand::kSize) {
        opcodes.push_back(reinterpret_cast<const PRenderCommand*>(at)->m_opcode);
    }
    return opcodes;
}

// Every allocation of a creation failed in turn: a mesh or model entry that
// cannot be made ends the creation with 13 and its line, the manager torn
// down again; whatever else fails leaves a manager that destroys cleanly.
TEST(EffectManagerCreation, AnEntryThatCannotBeMadeFailsTheCreationWith13) {
    // A plain TEST without the fixture, so it sets up the sprite buffers itself and ends with
    // terminateSpriteRenderer().
    GameAppTest::startSystemDataReading();
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    ZizuzTest::RecordingSink sink;
    std::uint32_t refused = 0;
    // n is the number of the allocation to fail, counted from 1. The bound just keeps the loop
    // finite; the break at its end is the normal way out.
    for (std::uint32_t n = 1; n < 100000; ++n) {
        // A new manager for each round, made before the failure is armed so that its own
        // allocation is not among those counted.
        auto manager = std::make_unique<KX3EffectMgr>();
        sink.clear();
        FailNthAllocationOnThisThread(n);
        const Zizuz::PResult result = manager->create(nullptr);
        // Disarms the failure before the checks allocate anything themselves. A return of 0 means
        // the armed failure was used up inside create(); anything else means create() made fewer
        // than n allocations.
        const bool failed = FailNthAllocationOnThisThread(0) == 0;
        if (result == Zizuz::ZE_RESULT_OUT_OF_MEMORY) {
            ++refused;
            EXPECT_TRUE(sink.contains(1, "KX3EffectMgr::create: the mesh and model entries could not be allocated"));
            EXPECT_FALSE(manager->getLoadThread().isRunning()) << "allocation " << n;
            EXPECT_EQ(manager->getMeshEntry(0), nullptr) << "allocation " << n;
        } else {
            // Other allocations may fail without failing the creation. The manager then reports
            // success, and the destroy() below has to cope with whatever part it lacks.
            ASSERT_EQ(result, Zizuz::ZE_RESULT_NO_ERROR) << "allocation " << n;
        }
        // Runs on both paths, so also on a manager whose failed create() has already torn itself
        // down.
        manager->destroy();
        if (!failed) {
            break;  // every allocation of the creation has had its turn
        }
    }
    // Ties the failures to the entries: one refused creation for each mesh entry and each model
    // entry. An extra allocation in an entry that also ended in this error would raise the count.
    EXPECT_EQ(refused, KX3EffectMgr::kMeshEntryCount + KX3EffectMgr::kModelEntryCount) << "each entry in turn";
    terminateSpriteRenderer();
}

TEST_F(EffectManagerTest, AnEmptyOrDisabledListRecordsNothing) {
    std::vector<std::uint8_t> data(16384);
    std::vector<std::uint8_t> commands(16384);
    Zizuz::PRendering::PRendererBase renderer;
    ASSERT_EQ(renderer.setBuffers(data.data(), commands.data(), 16384, 16384, 16), Zizuz::ZE_RESULT_NO_ERROR);
    FPrimitiveRenderer::setRenderer(&renderer);
    // Taken after the buffers are set, and kept for the whole test. It stays usable for the later
    // checks because the lists before them must record nothing.
    const std::uint8_t* mark = renderer.m_commandNext;
    for (std::uint32_t n = 0; n < kEffectDrawListCount; ++n) {
        m_manager->drawList(n);
    }
    EXPECT_TRUE(opcodesSince(renderer, mark).empty());

    EffectDrawList& afterMap = m_manager->getDrawList(10);
    // One item is enough to make the list count as filled. The work comes straight from the pool
    // and was given no node, so the commands expected further down are state changes without a
    // draw.
    afterMap.items[0] = &m_manager->getNodeWork(0);
    afterMap.used = 1;
    m_manager->setDrawEnabled(false);
    m_manager->drawList(10);
    EXPECT_TRUE(opcodesSince(renderer, mark).empty()) << "switched off";

    m_manager->setDrawEnabled(true);
    m_manager->drawList(10);
    using namespace Zizuz::PRendering;
    // The order matters as well as the set: polygon mode and alpha test each appear twice, and
    // comparing whole vectors catches a swapped or dropped command.
    const std::vector<std::uint32_t> expected = {kOpcodeSetPolygonMode, kOpcodeSetAlphaTest,      kOpcodeSetPolygonMode,
                                                 kOpcodeSetCullMode,    kOpcodeSetBlendOperation, kOpcodeSetBlendMode,
                                                 kOpcodeSetAlphaTest};
    EXPECT_EQ(opcodesSince(renderer, mark), expected);
    EXPECT_FALSE(m_manager->isGlowPass());
    // The glow flag belongs to list 4 and lasts from begin to end. The full drawList(10) before it
    // had to leave it off.
    m_manager->beginDrawList(4);
    EXPECT_TRUE(m_manager->isGlowPass());
    m_manager->endDrawList();
    EXPECT_FALSE(m_manager->isGlowPass());
    afterMap.used = 0;
    // The renderer is local to this test, so the global pointer is taken back before it goes out
    // of scope.
    FPrimitiveRenderer::setRenderer(nullptr);
}

TEST_F(EffectManagerTest, TheBillboardUndoesTheEffectCamerasViewRotation) {
    m_manager->updateBillboardMatrix();
    // Checks the state before any camera is set: the update must return without one and leave the
    // first column as in an identity matrix.
    EXPECT_EQ(m_manager->getBillboardMatrix().getCol(0).getX(), 1.0f) << "no camera, nothing";
    Zizuz::PCamera camera;
    // The view turns by 0.5 and also moves by (4, 5, 6). The expected matrix is a turn by -0.5
    // with no movement, so the rotation is inverted and the translation dropped.
    const Zizuz::Math::Matrix4 view(Zizuz::Math::Matrix3::rotationY(0.5f), Zizuz::Math::Vector3(4.0f, 5.0f, 6.0f));
    camera.m_viewMatrix = Zizuz::PMatrix4x3(view);
    m_manager->setEffectCamera(&camera, true);
    EXPECT_EQ(m_manager->getEffectCamera(), &camera);
    EXPECT_TRUE(m_manager->isCulling());
    m_manager->updateBillboardMatrix();
    const Zizuz::Math::Matrix4& billboard = m_manager->getBillboardMatrix();
    const Zizuz::Math::Matrix4 expected = Zizuz::Math::Matrix4::rotationY(-0.5f);
    // Compares all 16 elements, so a translation left in the fourth column would fail too.
    for (std::uint32_t c = 0; c < 4; ++c) {
        for (std::uint32_t r = 0; r < 4; ++r) {
            EXPECT_NEAR(billboard.getCol(static_cast<int>(c))[static_cast<int>(r)], expected.getCol(static_cast<int>(c))[static_cast<int>(r)], 1e-6f) << c << "," << r;
        }
    }
    // The camera is a local variable, and the manager keeps a pointer to it; it has to be cleared
    // before the test ends.
    m_manager->setEffectCamera(nullptr, false);
    EXPECT_FALSE(m_manager->isCulling());
}

TEST_F(EffectManagerTest, InstanceBatchesHoldOneBlockOfFourStreamsInThreeCopies) {
    for (std::uint32_t n : {0u, 99u}) {
        EffectInstanceBatch& batch = m_manager->getInstanceBatch(n);
        ASSERT_EQ(batch.segment.m_vertexData.count(), 1u);
        Zizuz::PGeometry::PDataBlockD3D11& block = *batch.dataBlock();
        // The stride is the four streams together, 4 * 16 = 64 bytes, which makes 512 * 64 = 32768
        // bytes for one copy of the block.
        EXPECT_EQ(block.m_stride, 64u);
        EXPECT_EQ(block.m_elementCount, 512u);
        EXPECT_EQ(block.m_dataSize, 512u * 64u);
        EXPECT_EQ(block.m_buffers.count(), 3u);
        ASSERT_EQ(block.m_streams.count(), 4u);
        const char* names[] = {"InstanceTransform0", "InstanceTransform1", "InstanceTransform2", "InstanceColor"};
        for (std::uint32_t s = 0; s < 4; ++s) {
            // The streams lie one after another inside an element, at offsets 0, 16, 32 and 48.
            EXPECT_EQ(block.m_streams[s].m_offset, s * 16);
            ASSERT_NE(block.m_streams[s].m_renderDataType, nullptr);
            EXPECT_EQ(block.m_streams[s].m_renderDataType, Zizuz::PGeometry::findRenderDataType(names[s])) << names[s];
        }
        EXPECT_EQ(batch.members.count(), 512u);
    }
    // Set up again for another size: the same block, resized.
    m_manager->createInstanceBatches(16);
    // 16 * 64 = 1024 bytes. The buffer count checked next must still be 3: a second call that
    // added buffers without dropping the old ones would give 6.
    EXPECT_EQ(m_manager->getInstanceBatch(5).dataBlock()->m_dataSize, 16u * 64u);
    EXPECT_EQ(m_manager->getInstanceBatch(5).dataBlock()->m_buffers.count(), 3u);
}

TEST(EffectManagerTables, PixelsMapIntoTheTwoDimensionalEffectSpace) {
    // The cases fit x = (px - 960) / 540 and y = (540 - py) / 540. Pixel 480, 270 gives -480 / 540
    // = -0.889 and 270 / 540 = 0.5; both axes are divided by half the height, so x reaches 1.778
    // at the edge.
    const struct {
        float x, y, ex, ey;
    } cases[] = {{960, 540, 0, 0}, {0, 0, -1.7777778f, 1}, {1920, 1080, 1.7777778f, -1}, {480, 270, -0.8888889f, 0.5f}};
    for (const auto& c : cases) {
        const Zizuz::Math::Vector3 p = KX3EffectMgr::pixelToScreen(c.x, c.y);
        EXPECT_NEAR(p.getX(), c.ex, 1e-6f) << c.x;
        EXPECT_NEAR(p.getY(), c.ey, 1e-6f) << c.y;
        EXPECT_EQ(p.getZ(), 0.0f);
    }
}

TEST(EffectManagerTables, EffectIdNames) {
    // The numbered names count from the start of their range: 163 - 64 = 99 gives EFF_EVENTDATA99,
    // and 183 - 174 = 9 gives EFF_GIMICDATA09. Ids in the gaps between ranges, such as 169, have
    // no name and give null.
    const struct {
        std::uint32_t id;
        const char* name;
    } cases[] = {{45, "EFF_DATA_EXCHANGE1"}, {47, nullptr},          {2000, "EFF_ID"},          {1000, "EFF_ID"},
                 {0, "-"},                   {32, "EFF_DATA_CHARGE"}, {40, "EFF_DATA_S06"},     {63, "EFF_DATA_C15"},
                 {64, "EFF_EVENTDATA00"},    {163, "EFF_EVENTDATA99"}, {165, "EFF_ENVDATA01"},  {168, "EFF_ENVDATA04"},
                 {169, nullptr},             {174, "EFF_GIMICDATA00"}, {183, "EFF_GIMICDATA09"}, {999, nullptr}};
    for (const auto& c : cases) {
        const char* name = KX3EffectMgr::getEffectIdName(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << c.id;
        } else {
            ASSERT_NE(name, nullptr) << c.id;
            EXPECT_STREQ(name, c.name) << c.id;
        }
    }
}

// Walks one pool through its states by hand: playing, finished, and idle with a playing child.
// allocPlayWork() must pass over all three and return the first work that is in none of them.
TEST_F(EffectManagerTest, PlayWorksAreTakenWhenNeitherBusyNorFinished) {
    KX3EffectData effect;
    auto* tagged = new EffectNode();
    tagged->extentBlock = new EffectExtentBlock();
    tagged->extentBlock->tag = 77;
    auto* plain = new EffectNode();
    // plain goes in before tagged, and the works are chained in the same order further down, so
    // index 0 means plain and index 1 tagged whichever way it is counted.
    ASSERT_EQ(effect.nodes.pushBack(plain), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(effect.nodes.pushBack(tagged), Zizuz::ZE_RESULT_NO_ERROR);

    EffectPlayWork* first = m_manager->allocPlayWork();
    ASSERT_EQ(first, &m_manager->getPlayWork(0));
    EXPECT_EQ(m_manager->findEffectByNodeTag(0), nullptr) << "nothing plays";
    // The test fills in effect and state itself, as no playback runs here. Before this, even tag 0
    // finds nothing, although it is the tag of a node without a block.
    first->effect = &effect;
    first->state = EffectPlayWork::kStatePlaying;
    EffectNodeWork& a = m_manager->getNodeWork(0);
    EffectNodeWork& b = m_manager->getNodeWork(1);
    a.node = plain;
    b.node = tagged;
    a.next = &b;
    first->nodes = &a;
    EXPECT_EQ(m_manager->findEffectByNodeTag(77), first);
    EXPECT_EQ(m_manager->findEffectByNodeTag(0), first) << "a node without the block has tag 0";
    EXPECT_EQ(m_manager->findEffectByNodeTag(5), nullptr);
    EXPECT_EQ(first->findNodeByIndex(1), &b);
    EXPECT_EQ(first->findNodeByIndex(0), &a);
    EXPECT_EQ(first->findNodeByIndex(2), nullptr);

    // A finished work waits for the update that clears it.
    m_manager->getPlayWork(1).state = EffectPlayWork::kStateFinished;
    EXPECT_EQ(m_manager->allocPlayWork(), &m_manager->getPlayWork(2));
    // With work 0 playing and work 1 finished, filling from 2 to the end leaves nothing to hand
    // out.
    for (std::uint32_t n = 2; n < KX3EffectMgr::kPlayWorkCount; ++n) {
        m_manager->getPlayWork(n).effect = &effect;
        m_manager->getPlayWork(n).state = EffectPlayWork::kStatePlaying;
    }
    EXPECT_EQ(m_manager->allocPlayWork(), nullptr);
    // A work whose own effect ended but whose child plays is busy too.
    EffectPlayWork& parent = m_manager->getPlayWork(2);
    // Work 2 is idle by its own state, but child 3 points to work 5, which is playing. Once that
    // link is removed, 2 is the lowest free work again.
    parent.state = 0;
    parent.children[3] = &m_manager->getPlayWork(5);
    EXPECT_EQ(m_manager->allocPlayWork(), nullptr);
    parent.children[3] = nullptr;
    EXPECT_EQ(m_manager->allocPlayWork(), &parent);

    // Stopped at once; the effect that is about to go is forgotten.
    m_manager->stopEffectsOf(&effect);
    EXPECT_EQ(m_manager->getPlayWork(0).state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(m_manager->getPlayWork(7).state, EffectPlayWork::kStateFinished);
    EXPECT_EQ(m_manager->getPlayWork(7).effect, nullptr);
    // Both node works point at nodes of the local effect and live in the pool, which outlasts it,
    // so they are emptied before the test returns.
    a.reset();
    b.reset();
}

// ---- The texture side of the node draw ----

EffectTextureLayer layerOf(const char* name, std::uint16_t mode) {
    // Fields not set below stay zero, so the view selector is 0 unless a test changes it. The name
    // must be shorter than its field, because strncpy adds no terminator to one that fills it.
    EffectTextureLayer layer = {};
    std::strncpy(layer.name, name, sizeof layer.name);
    layer.mode = mode;
    layer.combine[0] = mode * 10.0f;
    layer.combine[1] = mode * 10.0f + 1.0f;
    return layer;
}

TEST(EffectDrawChoices, BlendStateByTheFirstLayersMode) {
    // Modes 1 to 4 turn blending on. Other values, up to the 16-bit maximum 65535, report it off
    // but still carry the factors of mode 1. Mode 4 has the factors of mode 2 and differs in its
    // two operations.
    const struct {
        std::uint16_t mode;
        bool enabled;
        std::uint32_t cs, cd, as, ad, co, ao;
    } cases[] = {{1, true, 6, 7, 1, 1, 0, 0},  {2, true, 6, 1, 1, 1, 0, 0}, {3, true, 0, 2, 1, 1, 0, 0},
                 {4, true, 6, 1, 1, 1, 2, 2},  {0, false, 6, 7, 1, 1, 0, 0}, {5, false, 6, 7, 1, 1, 0, 0},
                 {65535, false, 6, 7, 1, 1, 0, 0}};
    for (const auto& c : cases) {
        const EffectBlendState s = EffectDrawChoice::blendState(c.mode);
        EXPECT_EQ(s.enabled, c.enabled) << c.mode;
        EXPECT_EQ(s.colourSource, c.cs) << c.mode;
        EXPECT_EQ(s.colourDestination, c.cd) << c.mode;
        EXPECT_EQ(s.alphaSource, c.as) << c.mode;
        EXPECT_EQ(s.alphaDestination, c.ad) << c.mode;
        EXPECT_EQ(s.colourOperation, c.co) << c.mode;
        EXPECT_EQ(s.alphaOperation, c.ao) << c.mode;
    }
    EffectNode bare;
    const EffectTextureLayer stand = layerOf("", 2);
    // Addresses are compared, not contents: firstLayer() returns a reference to the layer passed
    // in or to the node's own, so neither may go away while the result is in use.
    EXPECT_EQ(&EffectDrawChoice::firstLayer(bare, stand), &stand);
    ASSERT_EQ(bare.textureLayers.pushBack(layerOf("TEX", 1)), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(&EffectDrawChoice::firstLayer(bare, stand), &bare.textureLayers[0]);
    EffectTextureLayer view = layerOf("TEX", 1);
    view.viewSelector = 1;
    EXPECT_EQ(EffectDrawChoice::spriteViewIndex(view), 1);
    view.viewSelector = 2;
    EXPECT_EQ(EffectDrawChoice::spriteViewIndex(view), 0);
}

TEST(EffectDrawChoices, MultiTextureTechniques) {
    constexpr std::int32_t kMissing = -1;
    constexpr std::int32_t kNoName = -2;  // a layer named "" in mode 2
    // f is the mode of the second layer and g that of the third. f picks the first letter and g
    // the second: 2 and 7 give A and U. Where f gives no letter, as with 0 or 7, g is ignored.
    const struct {
        std::int32_t f;
        std::int32_t g;
        // Decides the case of f = 6 with g = 1: without the third slot the choice is a supported
        // D, with it the all-blank name comes back as unsupported.
        bool thirdSlot;
        const char* technique;
        bool supported;
        // Index of the layer whose combine values are wanted. Mode 6 in the second layer gives 1,
        // even with mode 7 in the third; otherwise mode 6 or 7 in the third gives 2.
        std::int32_t combineLayer;  // -1 none
    } cases[] = {
        {1, 3, true, "PositionNormalTextureColor3DMT_B_xM_x__", true, -1},
        {2, 7, true, "PositionNormalTextureColor3DMT_A_xU_x__", true, 2},
        {5, 6, false, "PositionNormalTextureColor3DMT_N_xD_x__", true, 2},
        {4, kMissing, true, "PositionNormalTextureColor3DMT_S_x__x__", true, -1},
        {3, 0, true, "PositionNormalTextureColor3DMT_M_x__x__", true, -1},
        {1, 8, true, "PositionNormalTextureColor3DMT_B_x__x__", true, -1},
        {1, 65535, true, "PositionNormalTextureColor3DMT_B_x__x__", true, -1},
        {6, 1, false, "PositionNormalTextureColor3DMT_D_x__x__", true, 1},
        {6, 1, true, "PositionNormalTextureColor3DMT_________", false, 1},
        {6, 0, true, "PositionNormalTextureColor3DMT_________", false, 1},
        {6, 2, true, "PositionNormalTextureColor3DMT_D_xA_x__", true, 1},
        {6, 5, true, "PositionNormalTextureColor3DMT_D_xN_x__", true, 1},
        {6, 7, true, "PositionNormalTextureColor3DMT_D_x__x__", true, 1},
        {6, kMissing, true, "PositionNormalTextureColor3DMT_D_x__x__", true, 1},
        {kNoName, 1, true, "PositionNormalTextureColor3DMT___x__x__", true, -1},
        {kMissing, 1, true, "PositionNormalTextureColor3DMT___x__x__", true, -1},
        {7, 1, true, "PositionNormalTextureColor3DMT___x__x__", true, -1},
        {0, 2, true, "PositionNormalTextureColor3DMT___x__x__", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.f) + "," + std::to_string(c.g));
        EffectNode node;
        node.renderKind = 5;
        // The base layer takes index 0, so f lands at index 1 and g at index 2, the numbers used
        // in the combineLayer column.
        ASSERT_EQ(node.textureLayers.pushBack(layerOf("BASE", 1)), Zizuz::ZE_RESULT_NO_ERROR);
        if (c.f != kMissing) {
            ASSERT_EQ(node.textureLayers.pushBack(c.f == kNoName ? layerOf("", 2) : layerOf("SECOND", c.f)),
                      Zizuz::ZE_RESULT_NO_ERROR);
            // Nested because a third layer cannot exist without a second: in the row with f
            // missing, g = 1 is not added and the node has one layer.
            if (c.g != kMissing) {
                ASSERT_EQ(node.textureLayers.pushBack(layerOf("THIRD", static_cast<std::uint16_t>(c.g))),
                          Zizuz::ZE_RESULT_NO_ERROR);
            }
        }
        const EffectTechniqueChoice choice = EffectDrawChoice::multiTexture(node, c.thirdSlot);
        EXPECT_STREQ(choice.name, c.technique);
        EXPECT_EQ(choice.supported, c.supported);
        // Equal numbers alone could both be -1 for an unknown name; the next check rules that out.
        EXPECT_EQ(choice.number, EffectDrawChoice::techniqueNumber(c.technique));
        EXPECT_GE(choice.number, 0) << "every name the choice gives is one of the generic shader's";
        if (c.combineLayer < 0) {
            EXPECT_EQ(choice.combineLayer, nullptr);
        } else {
            ASSERT_NE(choice.combineLayer, nullptr);
            // The choice points into the node's own layers, so it is valid only as long as the
            // node lives and its layer list is unchanged.
            EXPECT_EQ(choice.combineLayer, &node.textureLayers[static_cast<std::uint32_t>(c.combineLayer)]);
        }
    }
    EXPECT_EQ(EffectDrawChoice::techniqueNumber("NoSuchTechnique"), -1);

    ZizuzTest::RecordingSink sink;
    KX3EffectData effect;
    std::strcpy(effect.name, "fx.eff");
    EffectNode node;
    std::strcpy(node.name, "ring");
    node.id = 12;
    // Modes 2, 6 and 1 with a third slot are the unsupported pair from the table, f = 6 and g = 1.
    // The logged line must list all three modes in layer order, after the effect name, node name
    // and id.
    ASSERT_EQ(node.textureLayers.pushBack(layerOf("BASE", 2)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(node.textureLayers.pushBack(layerOf("SECOND", 6)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(node.textureLayers.pushBack(layerOf("THIRD", 1)), Zizuz::ZE_RESULT_NO_ERROR);
    const EffectTechniqueChoice choice = EffectDrawChoice::multiTexture(node, true);
    ASSERT_FALSE(choice.supported);
    EffectDrawChoice::reportUnsupported(&effect, node, 2, choice);
    EXPECT_TRUE(sink.contains(1, "fx.eff (ring)(id:12): マルチテクスチャ合成方法の組み合わせが対応していません。(2,6,1)\n"));
}

}  // namespace
