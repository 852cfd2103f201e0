// The equipment board: one holder however often it is made, the demo's
// board with a quartz on each core and slot node, everything but the
// holder given back on release, and nothing drawn or forwarded without a
// holder.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/objects/object_ui.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_lumicore.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_panel_models.h"

namespace {

class LumicoreTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
        writePackage(DemoTool::kDemoBoardAsset, "o_board.scene.clu", "p_scene", DemoTool::boardModelCluster());
        writePackage(DemoTool::kDemoQuartzAsset, "o_quartz.scene.clu", "p_scene", DemoTool::quartzModelCluster());
        for (std::uint32_t slot = 0; slot < UIItem_Lumicore::kSlots; ++slot) {
            m_app->getItemManager()->area().quartz[2][slot] = static_cast<std::uint16_t>(3570 + slot);
        }
    }
    void TearDown() override {
        m_board.reset();
        PanelTest::PanelTest::TearDown();
    }
    std::unique_ptr<UIItem_Lumicore> m_board{UIItem_Lumicore::create(nullptr)};
};

TEST_F(LumicoreTest, OneHolderHoweverOftenItIsMade) {
    m_board->createHolder();
    UIItem_3D* first = m_board->holder;
    ASSERT_NE(first, nullptr);
    m_board->createHolder();
    EXPECT_EQ(m_board->holder, first);
    EXPECT_EQ(first->getParent(), m_board.get());
}

TEST_F(LumicoreTest, TheBoardTakesAQuartzOnEachNodeAndReleaseGivesThemBack) {
    ASSERT_TRUE(m_board->loadBoard(2));
    EXPECT_EQ(m_board->quartzCount(), 9u);
    ObjectUI& board = m_board->holder->model;
    ASSERT_EQ(board.getAttachmentCount(), 9u);
    for (std::uint32_t slot = 0; slot < UIItem_Lumicore::kSlots; ++slot) {
        EXPECT_NE(board.findAttachment(m_board->quartz[slot]), nullptr) << slot;
    }
    char node[16];
    UIItem_Lumicore::slotNodeName(0, node, sizeof node);
    EXPECT_STREQ(node, "Core1");
    UIItem_Lumicore::slotNodeName(8, node, sizeof node);
    EXPECT_STREQ(node, "slot7");
    m_board->selectSlot(1);
    EXPECT_FLOAT_EQ(m_board->slotHighlight(1), 1.0f);
    m_board->selectSlot(4);
    EXPECT_FLOAT_EQ(m_board->slotHighlight(4), 0.65f);
    EXPECT_FLOAT_EQ(m_board->slotHighlight(1), 0.0f);

    UIItem_3D* holder = m_board->holder;
    m_board->releaseModel();
    EXPECT_EQ(m_board->holder, holder) << "the holder stays";
    EXPECT_EQ(m_board->quartzCount(), 0u);
    EXPECT_EQ(board.getAttachmentCount(), 0u);
    EXPECT_EQ(board.assetHandle, 0u);
    m_board->releaseModel();
    ASSERT_TRUE(m_board->loadBoard(2)) << "and the board loads again";
    EXPECT_EQ(m_board->quartzCount(), 9u);
}

TEST_F(LumicoreTest, WithoutAHolderNothingIsDrawnOrForwarded) {
    ASSERT_TRUE(m_board->update(1.0f / 60.0f));
    m_board->render3D();
    m_board->render();
    EXPECT_TRUE(m_recorder.calls.empty());
    EXPECT_EQ(m_board->getObject3D(), nullptr);
    m_board->createHolder();
    m_board->destroyModel();
    EXPECT_EQ(m_board->holder, nullptr);
    m_board->render3D();
}

TEST_F(LumicoreTest, LinePiecesFollowTheConnectionTableEitherWayRound) {
    const struct {
        std::int32_t from, to, node;
        float scale;
    } pairs[] = {{2, 0, 1, 0.9f},   {8, 0, 7, 0.9f},  {0, 5, -4, 0.9f}, {2, 3, 8, 0.75f},
                 {7, 8, 13, 0.75f}, {3, 2, -8, 0.75f}, {2, 5, 0, 0.0f},  {8, 9, 0, 0.0f}};
    for (const auto& p : pairs) {
        float scale = 0.0f;
        EXPECT_EQ(UIItem_Lumicore::connectionNode(p.from, p.to, &scale), p.node) << p.from << "-" << p.to;
        if (p.node != 0) {
            EXPECT_FLOAT_EQ(scale, p.scale);
        }
    }
    // A line going 2, 3, 2: from the centre to 2 (node 1 turned round), node
    // 8 forwards, then node 8 again turned round.
    const std::int16_t line[7] = {2, 3, 2, -1, 5, 6, 7};
    std::int32_t nodes[7];
    float scales[7];
    ASSERT_EQ(UIItem_Lumicore::lineNodes(line, nodes, scales), 3u);
    EXPECT_EQ(nodes[0], -1);
    EXPECT_EQ(nodes[1], 8);
    EXPECT_EQ(nodes[2], -8);
    EXPECT_FLOAT_EQ(scales[2], 0.75f);
    // A pair the board cannot join takes no piece; the walk goes on.
    const std::int16_t broken[7] = {2, 5, 6, -1, -1, -1, -1};
    ASSERT_EQ(UIItem_Lumicore::lineNodes(broken, nodes, scales), 2u);
    EXPECT_EQ(nodes[1], 11);
}

TEST_F(LumicoreTest, EachSlotShowsItsQuartzByElementOrTheSealedLook) {
    const struct {
        std::uint32_t slot;
        std::uint16_t level, quartz;
        std::uint8_t element;
        std::uint16_t model;
        bool shown;
        const char* name;
        float scale;
    } cases[] = {
        {4, 2, 4100, 3, 0, true, "I_3D_QUARTZ3", 1.0f},
        {4, 1, 4100, 12, 0, true, "I_3D_QUARTZ9", 1.0f},  // compound elements look alike
        {4, 1, 4100, 15, 0, true, "I_3D_QUARTZ9", 1.0f},
        {0, 3, 3575, 0, 7, true, "I_3D_MQUARTZ07", 1.0f},
        {4, 1, 9999, 0, 0, false, "", 0.0f},              // open and empty: none
        {4, 0, 4100, 3, 0, true, "I_3D_QUARTZ8", 1.0f},   // closed: sealed
        {1, 0, 9999, 0, 0, true, "I_3D_QUARTZ8", 1.5f},   // the second core's sealed look is larger
        {0, 0, 9999, 0, 0, true, "I_3D_QUARTZ8", 1.0f},
    };
    for (const auto& c : cases) {
        char name[32] = {};
        float scale = 0.0f;
        EXPECT_EQ(UIItem_Lumicore::quartzModelFor(c.slot, c.level, c.quartz, c.element, c.model, name, sizeof name,
                                                  &scale),
                  c.shown)
            << c.slot << " at level " << c.level;
        if (c.shown) {
            EXPECT_STREQ(name, c.name);
            EXPECT_FLOAT_EQ(scale, c.scale);
        }
    }
}

}  // namespace
