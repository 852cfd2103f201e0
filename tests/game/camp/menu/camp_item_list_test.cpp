// The item page's list: which tab lists which categories, the state of a
// row, and on the demo field the rows the tabs show as the player steps
// through them, with the rebuild and position rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/field/char_lists.h"
#include "game/field/field_map.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_list.h"
#include "framework/core/asset_loader.h"
#include "tests/game/camp/menu/camp_item_page_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_camp_stage.h"

namespace {

using CampItemList::kLockedRow;
using CampItemList::kNoticeRow;

// Checks each category against each of the ordinary tabs, so a category that turns up on a second
// tab fails as well as one that is missing.
TEST(CampItemList, EachCategoryBelongsToOneTabAtMost) {
    struct Case {
        std::uint8_t category;
        std::int32_t tab;  // -1: none
    };
    // The values sit on both sides of the borders between tabs: 134 is on tab 6 and 135 on tab 7,
    // while 195 is on tab 5, 196 on none and 197 on tab 6.
    const Case cases[] = {
        {129, 0}, {211, 0}, {215, 0}, {140, 1}, {150, 2}, {190, 3}, {192, 3}, {200, 4}, {201, 4},
        {193, 5}, {195, 5}, {130, 6}, {134, 6}, {197, 6}, {199, 6}, {220, 6}, {223, 6}, {230, 6},
        {135, 7}, {139, 7}, {141, 7}, {210, 7}, {216, 7}, {0, -1},  {128, -1}, {142, -1}, {151, -1},
        {196, -1}, {202, -1}, {217, -1}, {224, -1}, {231, -1},
    };
    for (const Case& c : cases) {
        for (std::int32_t tab = 0; tab < CampItemList::kPackTab; ++tab) {
            // A case with tab -1 never equals the loop's tab, so it expects false on each of them
            // without a branch of its own.
            EXPECT_EQ(CampItemList::tabHoldsCategory(tab, c.category), tab == c.tab)
                << "category " << int(c.category) << " on tab " << tab;
        }
        EXPECT_FALSE(CampItemList::tabHoldsCategory(CampItemList::kPackTab, c.category)) << "the packs' tab";
    }
}

// Checks the row state from the flags and the two switches alone; a default ItemData is enough and
// no application is needed.
TEST(CampItemList, ARowIsLockedUnlessTheMenuMayUseOrDiscardIt) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool notice, grey;
        std::uint32_t state;
    };
    // Bit 0x20 or 0x4000 is enough to keep a row open. Greying locks a row that has 0x2000 even
    // though 0x20 is set, and leaves a row without 0x2000 as it was. The notice bit is stronger
    // than both.
    const Case cases[] = {
        {"usable", 0x20, false, false, 0},
        {"discardable", 0x4000, false, false, 0},
        {"neither", 0x0, false, false, kLockedRow},
        {"an event item, usable", 0x2020, false, false, 0},
        {"an event item while the menu greys them", 0x2020, false, true, kLockedRow},
        {"greying leaves other items", 0x20, false, true, 0},
        {"the notice bit wins", 0x2020, true, true, kNoticeRow},
        {"the notice bit on a locked row", 0x0, true, false, kNoticeRow},
    };
    for (const Case& c : cases) {
        ItemData row;
        row.action.flags = c.flags;
        EXPECT_EQ(CampItemList::rowState(row, c.notice, c.grey), c.state) << c.what;
    }
}

using CampTest::CampItemPageOnDemo;

TEST_F(CampItemPageOnDemo, TheTabsStepThroughTheInventoryAndTheEquipmentTabCountsWhatIsWorn) {
    using Rows = std::vector<std::pair<std::int64_t, std::uint32_t>>;
    // Set before the menu opens, so the rows are built with it. The antidote has no use or discard
    // flag and would otherwise show as kLockedRow.
    m_app->getItemManager()->setItemInfoFlags(DemoTool::kDemoAntidote.id, 1);
    camp().open(CampMenu::kMainPage, 0);
    settle();
    camp().setPage(CampMenu::kItemPage);
    settle();
    ASSERT_NE(camp().m_uiPanels[CampItemList::kListPanel], nullptr);
    ASSERT_EQ(list().menu.tabs.getVisibleCount(), 9u);
    EXPECT_EQ(camp().m_itemTab, 0);
    EXPECT_EQ(rows(), (Rows{{DemoTool::kDemoPotion.id, 0}, {DemoTool::kDemoAntidote.id, kNoticeRow}}))
        << "the salve is never listed; the antidote's refusal would say why";
    EXPECT_EQ(list().menu.visibleRows, 2) << "as many rows as there are, up to 14";

    hold(5);
    EXPECT_EQ(camp().m_itemTab, 1);
    EXPECT_TRUE(rows().empty());
    // From tab 1 the first press goes to tab 0 and the second wraps round to the packs' tab, 8.
    hold(4);
    hold(4);
    EXPECT_EQ(camp().m_itemTab, CampItemList::kPackTab) << "the previous tab of the first is the last";
    EXPECT_EQ(list().menu.dataKind, 4);
    // Three steps forward from tab 8 wrap round too: 0, 1, then 2.
    hold(5);
    hold(5);
    hold(5);
    ASSERT_EQ(camp().m_itemTab, 2);
    const Rows weapons = rows();
    // Looks for the id alone. The fixture does not set the swords' flags, so their row states are
    // left out of the comparison.
    const auto lists = [&weapons](std::uint16_t id) {
        return std::any_of(weapons.begin(), weapons.end(), [id](const auto& row) { return row.first == id; });
    };
    EXPECT_TRUE(lists(DemoTool::kDemoSecondSword.id)) << "the carried sword";
    EXPECT_TRUE(lists(DemoTool::kDemoFirstSword.id)) << "the worn one as well";
    EXPECT_FALSE(lists(DemoTool::kDemoPotion.id));

    settle();
    hold(KX3App::getActionButton(1001));
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

// Adds an item behind the list's back and then asks for the list in three ways. The first argument
// forces the rebuild and the second keeps the cursor's place.
TEST_F(CampItemPageOnDemo, TheListIsBuiltAgainOnlyWhenForcedOrItsTabChangedAndMayKeepItsPlace) {
    camp().open(CampMenu::kMainPage, 0);
    settle();
    camp().setPage(CampMenu::kItemPage);
    settle();
    ASSERT_EQ(list().menu.getCount(), 2);
    // The cursor leaves row 0 first; otherwise a kept place and a reset one would look the same.
    list().setCursor(1, 0);
    // The inventory now holds a third item for tab 0 while the list still shows two rows, so the
    // row count tells whether a rebuild took place.
    ASSERT_GT(m_app->getItemManager()->addPartyItem(DemoTool::kDemoEscapeItem.id, 1), 0u);
    recategorise(DemoTool::kDemoEscapeItem.id, 129, 0x20);

    camp().buildItemList(false, false, true);
    EXPECT_EQ(list().menu.getCount(), 2) << "the tab's rows are shown already";
    EXPECT_EQ(list().menu.cursorRow, 1);

    camp().buildItemList(true, true, true);
    EXPECT_EQ(list().menu.getCount(), 3) << "forced: the new item is there";
    EXPECT_EQ(list().menu.cursorRow, 1) << "kept where it was";

    camp().buildItemList(true, false, true);
    EXPECT_EQ(list().menu.cursorRow, 0) << "back on the first row";

    // Entering the page again starts from the first tab whatever was shown.
    hold(5);
    // Tab 1 is empty here. Leaving from it shows that the page remembers neither that tab nor its
    // rows when it is entered again.
    ASSERT_EQ(camp().m_itemTab, 1);
    settle();
    hold(KX3App::getActionButton(1001));
    ASSERT_EQ(camp().m_page, CampMenu::kMainPage);
    settle();
    camp().setPage(CampMenu::kItemPage);
    settle();
    EXPECT_EQ(camp().m_itemTab, 0);
    EXPECT_EQ(list().menu.getCount(), 3);
}

}  // namespace
