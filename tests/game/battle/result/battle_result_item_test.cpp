// The item result panel: its eight entries and their caps, its lines, the
// inventory left to the victory (it hands the items over once) and the
// pending item drops.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/ui_btl_result_item.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

// Drives one item panel per case, through addItem and by writing its state directly where a battle
// would sequence it. Entry n is shown on line n, so the checks use the same index for both arrays.
// Stepping carries the panel from kOpen through kFadingIn to kShown, and from kClose to kHidden.
// The pending drops are a separate list of enemy pointers, which clear empties along with the
// entries.
class BattleResultItemPanel : public ResultTest::ResultPanelTest {};

TEST_F(BattleResultItemPanel, EntriesAddUpToTheCapAndANinthItemIsRefused) {
    BattleResultItem panel(m_table.get(), nullptr);
    EXPECT_TRUE(panel.addItem(100, 6000));
    EXPECT_TRUE(panel.addItem(100, 5000));
    EXPECT_EQ(panel.entries[0].count, 9999) << "6000 + 5000 saturates";
    EXPECT_TRUE(panel.addItem(101, 12000));
    EXPECT_EQ(panel.entries[1].count, 9999) << "a first count above the cap too";
    // Ids 102 to 107 fill the six slots left by 100 and 101, so 107 lands in entries[7] and 108
    // finds no slot.
    for (std::uint16_t id = 102; id < 108; ++id) {
        EXPECT_TRUE(panel.addItem(id, 1));
    }
    EXPECT_FALSE(panel.addItem(108, 1)) << "a ninth different item";
    EXPECT_TRUE(panel.addItem(107, 2)) << "one already listed still adds";
    EXPECT_EQ(panel.entries[7].count, 3);
    panel.clear();
    for (const auto& entry : panel.entries) {
        // As an id, 9999 marks an empty entry; it only shares its number with the count cap.
        EXPECT_EQ(entry.itemId, 9999);
        EXPECT_EQ(entry.count, 0);
    }
}

TEST_F(BattleResultItemPanel, OpeningShowsTheLinesAndLeavesTheInventoryToTheVictory) {
    installItems({100, 101});
    BattleResultItem panel(m_table.get(), nullptr);
    ASSERT_TRUE(panel.addItem(100, 3));
    ASSERT_TRUE(panel.addItem(101, 12));
    ASSERT_TRUE(panel.addItem(555, 1)) << "no row for this one";
    ItemManager* items = m_app->getItemManager();
    const std::uint32_t before = items->getPartyItemCount(100);
    panel.state = BattleResultItem::kOpen;
    step(panel, 1);
    EXPECT_EQ(panel.state, BattleResultItem::kFadingIn);
    // The victory hands them over once (to the battle's inventory, which
    // the battle's end writes): the panel itself only shows them.
    EXPECT_EQ(items->getPartyItemCount(100), before);
    EXPECT_EQ(items->getPartyItemCount(101), 0u);
    EXPECT_STREQ(panel.lines[1]->countText->getText(), "x  12") << "the sign, then four digits";
    EXPECT_EQ(std::string(panel.lines[0]->nameText->getText()).rfind("#", 0), 0u) << "the icon tag first";
    EXPECT_FALSE(isUIItemHidden(panel.lines[0]));
    EXPECT_FALSE(isUIItemHidden(panel.lines[1]));
    EXPECT_STREQ(panel.lines[2]->countText->getText(), "") << "an item without a row changes nothing";
    EXPECT_TRUE(isUIItemHidden(panel.lines[3])) << "an empty entry's line";
    step(panel, 10);
    EXPECT_EQ(panel.state, BattleResultItem::kShown);
    EXPECT_FLOAT_EQ(panel.lines[0]->getWorldAlpha(true), 1.0f);
    step(panel, 30);
    EXPECT_EQ(items->getPartyItemCount(100), before) << "nothing on the way either";
    panel.state = BattleResultItem::kClose;
    step(panel, 12);
    EXPECT_EQ(panel.state, BattleResultItem::kHidden);
    // The earlier steps may have recorded draws, so the list is emptied to make the check cover
    // this render alone.
    m_recorder.calls.clear();
    panel.render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "state 0 draws nothing";
}

TEST_F(BattleResultItemPanel, MissingRowsBuildThePanelWithoutTheirSprites) {
    writeTable("t_btlsys", ResultTest::resultLayoutRows({10503, 10506, 10507}));
    // The table is built again after the rows are written, and before the panel, whose constructor
    // takes its layout from it.
    m_table = std::make_unique<BattleTable>();
    BattleResultItem panel(m_table.get(), nullptr);
    EXPECT_EQ(panel.frame, nullptr);
    EXPECT_EQ(panel.caption, nullptr);
    ASSERT_TRUE(panel.addItem(100, 1));
    panel.state = BattleResultItem::kOpen;
    step(panel, 20);
    panel.render();
    EXPECT_EQ(panel.state, BattleResultItem::kShown);
}

TEST_F(BattleResultItemPanel, OnlyAPendingEnemyShowsItsDropOnce) {
    BattleResultItem panel(m_table.get(), nullptr);
    BattleCharWork a(nullptr);
    BattleCharWork b(nullptr);
    BattleCharWork c(nullptr);
    BattleCharWork stranger(nullptr);
    // Enemy a is marked twice, so four calls leave three entries in the order a, b, c.
    for (BattleCharWork* enemy : {&a, &b, &a, &c}) {
        panel.addPendingDrop(enemy);
    }
    EXPECT_EQ(panel.pendingDrops.count(), 3u) << "each marked once";
    panel.showDropEffect(nullptr);
    panel.showDropEffect(&stranger);
    EXPECT_EQ(panel.pendingDrops.count(), 3u) << "an enemy not marked shows nothing";
    // Taking b out of the middle shows that the list closes up: c moves from index 2 to 1 and a
    // stays first.
    panel.showDropEffect(&b);
    ASSERT_EQ(panel.pendingDrops.count(), 2u);
    EXPECT_EQ(panel.pendingDrops[0], &a) << "the others keep their order";
    EXPECT_EQ(panel.pendingDrops[1], &c);
    panel.showDropEffect(&b);
    EXPECT_EQ(panel.pendingDrops.count(), 2u) << "once only";
    panel.clear();
    EXPECT_EQ(panel.pendingDrops.count(), 0u);
}

}  // namespace
