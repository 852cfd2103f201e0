// Collecting and drawing effects on the null device: which list a node
// enters, the sorted insertion, the instanced batches and their overflow,
// the render states by mode flags, the technique table, the particle
// shader switches a node draw sets, the packed
// instance colour and the immediate draw.
#include <string>
#include <vector>

#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/generic_shader.h"
#include "game/objects/game_context_switches.h"
#include "tests/game/camera_effects/effect_play_support.h"

// Declared at global scope on purpose of linkage: inside the unnamed namespace below, the same
// declaration would name a different function.
float effectPackedColour(float colour, float add);

namespace {

using namespace EffectPlayTest;
using Zizuz::PRendering::PRenderCommand;

// Adds a recording renderer to the shared fixture. Draw calls append commands to m_commands, and a
// test reads the resulting states back from there instead of looking at an image.
class EffectDrawTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        m_data.resize(1 << 20);
        m_commands.resize(1 << 20);
        ASSERT_EQ(m_renderer.setBuffers(m_data.data(), m_commands.data(), 1 << 20, 1 << 20, 16),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // A global pointer to a member of this fixture. It must be cleared again in TearDown,
        // before the renderer and its buffers are destroyed.
        FPrimitiveRenderer::setRenderer(&m_renderer);
    }
    void TearDown() override {
        FPrimitiveRenderer::setRenderer(nullptr);
        Fixture::TearDown();
    }
    // Lists holding the node work, by index.
    std::vector<std::uint32_t> listsOf(const EffectNodeWork* node) {
        std::vector<std::uint32_t> found;
        for (std::uint32_t n = 0; n < kEffectDrawListCount; ++n) {
            const EffectDrawList& list = m_manager->getDrawList(n);
            // Just the first `used` items belong to the current collection; the array itself may
            // be longer. Results come in ascending list order, with a node repeated if a list
            // holds it twice, so comparing with the expected vector also catches duplicates.
            for (std::uint32_t i = 0; i < list.used; ++i) {
                if (list.items[i] == node) {
                    found.push_back(n);
                }
            }
        }
        return found;
    }
    // The operands of the last command with the opcode since the mark.
    const PRenderCommand* lastCommand(std::uint32_t opcode, const std::uint8_t* mark) {
        // Walks fixed-size records from the mark to the write position and keeps the last match,
        // since a later command replaces the state set by an earlier one. Returns null when the
        // opcode was not recorded.
        const PRenderCommand* last = nullptr;
        for (const std::uint8_t* at = mark; at < m_renderer.m_commandNext; at += PRenderCommand::kSize) {
            const auto* command = reinterpret_cast<const PRenderCommand*>(at);
            if (command->m_opcode == opcode) {
                last = command;
            }
        }
        return last;
    }

    // Both buffers are declared before the renderer, which holds pointers into them, so they are
    // destroyed after it.
    std::vector<std::uint8_t> m_data;
    std::vector<std::uint8_t> m_commands;
    Zizuz::PRendering::PRendererBase m_renderer;
};

TEST_F(EffectDrawTest, WhichListANodeEnters) {
    // Render kind and node type can redirect a node: with draw list 2, type 28 goes to list 13 and
    // kind 2 to list 6. List 20 yields no entry unless kFront2 sends the node to list 3. A glow of
    // 0.5 adds list 4 beside list 1, while 0.0005 on list 10 adds nothing.
    const struct {
        std::uint8_t drawList, renderKind, nodeType;
        std::uint32_t playFlags;
        float glow;
        std::vector<std::uint32_t> lists;
    } cases[] = {
        {0, 0, 0, 0, 0.0f, {0}},
        {20, 0, 0, 0, 0.0f, {}},
        {20, 0, 0, EffectPlayWork::kFront2, 0.0f, {3}},
        {2, 4, 0, 0, 0.0f, {11}},
        {2, 0, 28, 0, 0.0f, {13}},
        {2, 0, 25, 0, 0.0f, {12}},
        {2, 11, 0, 0, 0.0f, {12}},
        {2, 2, 0, 0, 0.0f, {6}},
        {1, 0, 0, 0, 0.5f, {1, 4}},
        {10, 0, 0, 0, 0.0005f, {10}},
    };
    for (const auto& c : cases) {
        KX3EffectData effect;
        EffectNode& node = addNode(effect, "n", c.nodeType, 0.0f);
        node.drawList = c.drawList;
        node.renderKind = c.renderKind;
        // The glow is passed as the node's parameter 1.
        setParam(node, 1, c.glow);
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &effect, 0, nullptr,
                                                     nullptr, nullptr, c.playFlags, 0, 0.0f);
        ASSERT_NE(work, nullptr);
        m_manager->collectDrawLists();
        EXPECT_EQ(listsOf(work->nodes), c.lists) << int(c.drawList) << " " << int(c.renderKind) << " " << int(c.nodeType);
        // The effect is a local of this iteration and the work refers to its nodes, so the work is
        // stopped and an update run before the effect goes out of scope.
        work->stop(true);
        m_manager->update(0.0f);
    }
    // Dummies, immediate-only works and culled nodes stay out.
    addNode(m_effect, "plain", 0, 0.0f);
    EffectPlayWork* immediate = play(EffectPlayWork::kImmediateOnly);
    EffectPlayWork* hidden = play();
    hidden->setVisible(false);
    m_manager->collectDrawLists();
    EXPECT_TRUE(listsOf(immediate->nodes).empty());
    EXPECT_TRUE(listsOf(hidden->nodes).empty());
    EXPECT_EQ(hidden->shown, 0);
}

TEST_F(EffectDrawTest, SortedInsertion) {
    addNode(m_effect, "a", 0, 0.0f);
    EffectNode& prioritised = addNode(m_effect, "b", 0, 0.0f);
    prioritised.drawPriority = 1;
    // Depth grows along negative z: 2, 5 and 9 units. The plays below are deliberately not in that
    // order, so the expected order can come only from sorting.
    const Vector3 near(0, 0, -2), middle(0, 0, -5), far(0, 0, -9);
    EffectPlayWork* first = play(0, nullptr, &middle, 0);
    EffectPlayWork* second = play(0, nullptr, &near, 0);
    EffectPlayWork* third = play(0, nullptr, &far, 0);
    EffectPlayWork* fourth = play(0, nullptr, &far, 1);
    // Same position as the second work. For equal depth the one collected earlier stays in front,
    // so `second` is expected before `fifth`.
    EffectPlayWork* fifth = play(0, nullptr, &near, 0);
    m_manager->collectDrawLists();
    const EffectDrawList& list = m_manager->getDrawList(0);
    ASSERT_EQ(list.used, 5u);
    // Priority 0 far to near, then the prioritised one after them all.
    const std::vector<const EffectNodeWork*> expected = {third->nodes, first->nodes, second->nodes, fifth->nodes,
                                                          fourth->nodes};
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(list.items[n], expected[n]) << n;
    }

    // Equal non-zero priorities keep their order; a lower one goes first.
    EffectDrawList sorted;
    // Room for four entries. All insertions use the same position, which leaves the priority to
    // decide: x and y with 2 keep their order, and z with 1 moves in front of them.
    ASSERT_EQ(sorted.items.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
    EffectNode low, high;
    low.drawPriority = 1;
    high.drawPriority = 2;
    EffectNodeWork x, y, z;
    x.node = &high;
    y.node = &high;
    z.node = &low;
    sorted.insertSorted(&x, Vector3::zero());
    sorted.insertSorted(&y, Vector3::zero());
    sorted.insertSorted(&z, Vector3::zero());
    EXPECT_EQ(sorted.items[0], &z);
    EXPECT_EQ(sorted.items[1], &x);
    EXPECT_EQ(sorted.items[2], &y);
    // The first of these takes the fourth and last place; the second finds the list full, and
    // `used` stays at 4.
    sorted.insertSorted(&x, Vector3::zero());
    sorted.insertSorted(&x, Vector3::zero());
    EXPECT_EQ(sorted.used, 4u) << "a full list drops entries";
}

TEST_F(EffectDrawTest, InstancedBatches) {
    // The value 0x21 makes the node batchable here and in the overflow test.
    EffectNode& node = addNode(m_effect, "spark", 0, 0.0f, 0x21);
    for (int n = 0; n < 300; ++n) {
        // Spreads the works over a grid of 20 by 15 at one depth; n = 299 lands at about (1.9,
        // 1.4). Different positions do not keep them out of a common batch.
        const Vector3 at(static_cast<float>(n % 20) * 0.1f, static_cast<float>(n / 20) * 0.1f, -5.0f);
        ASSERT_NE(play(0, nullptr, &at), nullptr);
    }
    m_manager->collectDrawLists();
    EXPECT_EQ(m_manager->getDrawList(0).used, 1u) << "one entry starts the batch";
    EXPECT_EQ(m_manager->getInstanceBatch(0).memberCount, 300u);
    EXPECT_EQ(m_manager->getInstanceBatch(1).memberCount, 0u);
    EXPECT_EQ(m_manager->getBatchOverflow(), 0u);
    m_manager->setBatchingEnabled(false);
    // Collecting starts afresh: the count is 300, one entry per node, and not 300 added to the
    // entry from before.
    m_manager->collectDrawLists();
    EXPECT_EQ(m_manager->getDrawList(0).used, 300u);
    m_manager->setBatchingEnabled(true);
    // Beyond 512 a second batch; a render kind of 1 never batches.
    EffectPlayWork* more = &m_manager->getPlayWork(0);
    for (int n = 0; n < 250; ++n) {
        ASSERT_NE(more->createNode(0, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, nullptr), nullptr);
    }
    m_manager->collectDrawLists();
    EXPECT_EQ(m_manager->getInstanceBatch(0).memberCount, 512u);
    EXPECT_EQ(m_manager->getInstanceBatch(1).memberCount, 38u);
    EXPECT_EQ(m_manager->getDrawList(0).used, 2u);
    // The reference still points at the effect's node, so the change applies to all 550 running
    // instances at the next collection, and the batch counts drop back to 0.
    node.renderKind = 1;
    m_manager->collectDrawLists();
    EXPECT_EQ(m_manager->getDrawList(0).used, 550u);
    EXPECT_EQ(m_manager->getInstanceBatch(0).memberCount, 0u);
}

TEST_F(EffectDrawTest, BatchOverflow) {
    // 101 different batchable nodes: one more than there are batches.
    for (int n = 0; n < 101; ++n) {
        addNode(m_effect, "spark", 0, 0.0f, 0x21);
        // Starts node n, so each work shows a different effect node. They share the name "spark",
        // yet no two are batched together: the batch goes by the node, not by its name.
        ASSERT_NE(play(0, nullptr, nullptr, n), nullptr);
    }
    m_manager->collectDrawLists();
    EXPECT_EQ(m_manager->getBatchOverflow(), 1u);
    // 100 entries that start a batch, plus the node left over, which is not dropped but drawn on
    // its own.
    EXPECT_EQ(m_manager->getDrawList(0).used, 101u);
    EXPECT_EQ(m_manager->getInstanceBatch(99).memberCount, 1u);
}

TEST_F(EffectDrawTest, PackedColour) {
    EXPECT_FLOAT_EQ(effectPackedColour(0.5f, 0.0f), 50000.0f);
    // The colour is scaled by 100000 and floored, and the second value goes into the fraction at a
    // tenth: 1.0 and 0.5 give 100000 + 0.05. The fraction survives because floats near 100000 are
    // about 0.008 apart.
    EXPECT_FLOAT_EQ(effectPackedColour(1.0f, 0.5f), 100000.05f);
    EXPECT_FLOAT_EQ(effectPackedColour(-3.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(effectPackedColour(1.0e30f, 0.0f), 1.0e7f) << "clamped before it is floored";
}

TEST_F(EffectDrawTest, RenderStatesByModeFlags) {
    // Mirroring exchanges cull modes 1 and 2: 0x40 gives 2, and 1 when mirrored. With 0x18, kind 3
    // has depth test and depth write on, whereas kind 4 and node type 25 leave both off.
    const struct {
        std::uint32_t modeFlags;
        std::uint8_t renderKind, nodeType;
        std::uint32_t playFlags;
        std::uint32_t depthTest, compare, depthWrite, cull;
    } cases[] = {
        {0x8, 0, 0, 0, 1, 1, 0, 1},
        {0x18, 3, 0, 0, 1, 2, 1, 1},
        {0x400, 0, 0, 0, 1, 7, 0, 1},
        {0x20, 0, 0, 0, 0, 1, 0, 0},
        {0x40, 0, 0, 0, 0, 1, 0, 2},
        {0x40, 0, 0, EffectPlayWork::kMirror, 0, 1, 0, 1},
        {0x0, 0, 0, EffectPlayWork::kMirror, 0, 1, 0, 2},
        {0x18, 4, 0, 0, 0, 1, 0, 1},
        {0x18, 0, 25, 0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        KX3EffectData effect;
        EffectNode& node = addNode(effect, "n", c.nodeType, 0.0f);
        node.modeFlags = c.modeFlags;
        node.renderKind = c.renderKind;
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &effect, 0, nullptr,
                                                     nullptr, nullptr, c.playFlags, 0, 0.0f);
        // All rows append to the same command buffer. The mark limits the search to this row's
        // draw, so a state recorded by an earlier row cannot pass for this one.
        const std::uint8_t* mark = m_renderer.m_commandNext;
        work->nodes->draw();
        using namespace Zizuz::PRendering;
        const PRenderCommand* depth = lastCommand(kOpcodeSetDepthTest, mark);
        const PRenderCommand* write = lastCommand(kOpcodeSetDepthWrite, mark);
        const PRenderCommand* cull = lastCommand(kOpcodeSetCullMode, mark);
        ASSERT_NE(depth, nullptr);
        ASSERT_NE(write, nullptr);
        ASSERT_NE(cull, nullptr);
        // The operands are read by byte offset: the depth test has its enable value at 8 and its
        // compare function at 12; the other two commands have their one value at 8.
        EXPECT_EQ(depth->get<std::uint32_t>(8), c.depthTest) << std::hex << c.modeFlags;
        EXPECT_EQ(depth->get<std::uint32_t>(12), c.compare) << std::hex << c.modeFlags;
        EXPECT_EQ(write->get<std::uint32_t>(8), c.depthWrite) << std::hex << c.modeFlags;
        EXPECT_EQ(cull->get<std::uint32_t>(8), c.cull) << std::hex << c.modeFlags << " " << c.playFlags;
        work->stop(true);
        m_manager->update(0.0f);
    }
}

TEST_F(EffectDrawTest, TechniqueTable) {
    // Each row sets a render kind or a node type that selects a technique; 17 is the result when
    // neither does, as for kind 0 with type 0 and for kind 1 with type 12.
    const struct {
        std::uint8_t renderKind, nodeType;
        std::int32_t technique;
    } cases[] = {
        {2, 0, 6}, {6, 0, 7}, {10, 0, 8}, {11, 0, 16}, {9, 0, 15}, {0, 28, 15},
        {0, 25, 10}, {0, 26, 11}, {4, 0, 9}, {0, 0, 17}, {1, 12, 17},
    };
    for (const auto& c : cases) {
        KX3EffectData effect;
        EffectNode& node = addNode(effect, "n", c.nodeType, 0.0f);
        node.renderKind = c.renderKind;
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &effect, 0, nullptr,
                                                     nullptr, nullptr, 0, 0, 0.0f);
        // techniqueOf() also fills in parameters for the draw, which is why it takes this object;
        // for render kind 4 the first soft depth value is checked too.
        SpritePendingParameters pending;
        EXPECT_EQ(work->nodes->techniqueOf(pending), c.technique) << int(c.renderKind) << " " << int(c.nodeType);
        if (c.renderKind == 4) {
            EXPECT_EQ(pending.softDepthParam[0], 1.0f) << "at least 1";
        }
        work->stop(true);
        m_manager->update(0.0f);
    }
}

TEST_F(EffectDrawTest, GlowAndImmediateDraws) {
    EffectNode& node = addNode(m_effect, "n", 0, 0.0f);
    node.drawList = 2;
    EffectPlayWork* normal = play();
    EffectPlayWork* immediate = play(EffectPlayWork::kImmediateOnly);
    m_manager->collectDrawLists();
    // Holds what drawImmediate() picked in its latest call. The reference stays valid across the
    // calls below, so each check reads the current content.
    EffectDrawList& renderNow = m_manager->getDrawList(14);
    normal->drawImmediate(15);
    EXPECT_EQ(renderNow.used, 0u) << "only works that play for it";
    immediate->drawImmediate(3);
    EXPECT_EQ(renderNow.used, 0u) << "the key names another list";
    immediate->drawImmediate(2);
    EXPECT_EQ(renderNow.used, 1u);
    // Key 15 accepts the node although its draw list is 2, as key 2 did. The count is 1 and not 2
    // because each call empties the list before filling it.
    immediate->drawImmediate(15);
    EXPECT_EQ(renderNow.used, 1u) << "emptied first";
    EXPECT_EQ(renderNow.items[0], immediate->nodes);
    // A screen-space work draws nothing in VR.
    EXPECT_EQ(m_manager->getSpriteViewIndex(), 0);
}

// The node draw leaves the game's particle switches set for its own draw:
// screen UV from layer 0's flag 0x200, rim fade from a non-zero first kind
// parameter, dither while a draw distance fades the mesh out; the end of the
// list switches all three off again.
TEST_F(EffectDrawTest, ParticleShaderSwitchesFollowTheNodeDraw) {
    // The last row sets a further bit beside 0x200, so the flag must be tested as a bit and not by
    // equality. The value -0.5 shows that a negative kind parameter counts as non-zero.
    const struct {
        std::uint16_t layerFlags;
        float kind;
        bool screenUv, rimFade;
    } cases[] = {
        {0, 0.0f, false, false},
        {0x200, 0.0f, true, false},
        {0, -0.5f, false, true},
        {0x280, 2.0f, true, true},
    };
    for (const auto& c : cases) {
        KX3EffectData effect;
        EffectNode& node = addNode(effect, "n", 0, 0.0f);
        node.kindParams[0] = c.kind;
        EffectTextureLayer layer{};
        layer.flags = c.layerFlags;
        ASSERT_EQ(node.textureLayers.pushBack(layer), Zizuz::ZE_RESULT_NO_ERROR);
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, &effect, 0, nullptr,
                                                     nullptr, nullptr, 0, 0, 0.0f);
        ASSERT_NE(work, nullptr);
        work->nodes->draw();
        EXPECT_EQ(g_contextSwitchParticleUVScreen.getValue(), c.screenUv) << c.layerFlags;
        EXPECT_EQ(g_contextSwitchParticleRimFade.getValue(), c.rimFade) << c.kind;
        // No collectDrawLists() runs in this test; the call is made for what it does when the list
        // ends. The node was drawn directly above, and its switches must be off before the next
        // row.
        m_manager->drawListItems(m_manager->getDrawList(0));
        EXPECT_FALSE(g_contextSwitchParticleUVScreen.getValue());
        EXPECT_FALSE(g_contextSwitchParticleRimFade.getValue());
        work->stop(true);
        m_manager->update(0.0f);
    }

    Zizuz::PRendering::PMeshInstance mesh;
    // The fade ends at the given distance and starts 2.5 units before it: 40 - 2.5 = 37.5 in X and
    // 40 in Z.
    m_manager->setDistanceFade(&mesh, 40.0f);
    EXPECT_TRUE(g_contextSwitchParticleDither.getValue());
    EXPECT_TRUE(m_manager->isDitherOn());
    EXPECT_EQ(mesh.m_ditherParameters.getX(), 37.5f) << "fades over the last 2.5 units";
    EXPECT_EQ(mesh.m_ditherParameters.getZ(), 40.0f);
    m_manager->drawListItems(m_manager->getDrawList(0));
    EXPECT_FALSE(g_contextSwitchParticleDither.getValue());
    // A distance of 0 means no limit: dither stays off and the end of the fade is moved out to
    // 10000.
    m_manager->setDistanceFade(&mesh, 0.0f);
    EXPECT_FALSE(g_contextSwitchParticleDither.getValue()) << "no distance, no dither";
    EXPECT_EQ(mesh.m_ditherParameters.getZ(), 10000.0f);
}

}  // namespace

// Needs no fixture, since both functions are called on the class without a manager. The
// translucent flag makes no difference for kind 3 but selects another set of buckets for kind 12.
TEST(EffectModelNodes, EachPassDrawsTheModelInItsOwnBucket) {
    struct Case {
        std::uint8_t renderKind;
        bool translucent;
        std::vector<std::string> buckets;
    };
    const Case cases[] = {
        {3, false, {"PortraitOpaque"}},
        {3, true, {"PortraitOpaque"}},
        {12, false, {"TransparentDelay", "OpaqueChr", "OpaqueChrAlphaTest", "ForceTransparent"}},
        {12, true, {"PortraitOpaqueAlphaTest", "PortraitTransparent"}},
        {0, false, {"PortraitOpaque", "PortraitOpaqueAlphaTest", "PortraitTransparent", "TransparentNoDepthMask"}},
        {7, true, {"PortraitOpaqueAlphaTest"}},
    };
    for (const Case& entry : cases) {
        // The passes are a run of consecutive buckets, given by a first index and a count. Runs
        // overlap: kind 12 translucent uses two buckets that lie in the middle of the run for kind
        // 0, so the order of the bucket table matters to several kinds at once.
        const KX3EffectMgr::ModelNodePasses passes = KX3EffectMgr::modelNodePasses(entry.renderKind, entry.translucent);
        std::vector<std::string> buckets;
        for (std::uint32_t pass = 0; pass < passes.count; ++pass) {
            // Checked before the lookup, so a run reaching past the table stops the test instead
            // of reading beyond its end.
            ASSERT_LT(passes.firstBucket + pass, KX3EffectMgr::kModelNodeBucketCount);
            buckets.emplace_back(KX3EffectMgr::modelNodeBucket(passes.firstBucket + pass));
        }
        EXPECT_EQ(buckets, entry.buckets) << int(entry.renderKind) << (entry.translucent ? " translucent" : " opaque");
    }
}
