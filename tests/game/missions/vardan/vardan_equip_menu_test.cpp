// The giant-robot equipment screen on the inventory fixture's items: the
// list of giant-robot items, equipping and emptying a slot through the item
// manager (the item decided on marked seen), the slot cursor's wrap and the
// close.
#include "game/missions/vardan/vardan_equip_menu.h"

#include <gtest/gtest.h>

#include "game/app/viewer_progress.h"
#include "game/draw/draw_object.h"
#include "game/ui/ui_list.h"
#include "tests/game/missions/inventory_fixture.h"

namespace VardanEquipTest {

using namespace InventoryTest;
using Menu = VardanEquipMenu;

// These numbers go to setActionHoldFrames as the pad actions. None of them may be 99, which
// frame() takes to mean that nothing is pressed.
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kDown = 14;
constexpr float kFrame = 1.0f / 30.0f;

// The fixture puts one pilot into the main party, and each test drives the menu through frame()
// and settle(). Input and time reach the menu by that path, so a test has to settle between
// presses wherever a slide or fade is running.
class VardanEquipMenuTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        KX3App::VardanList& main = m_app.editVardanParty();
        main.records[0] = {10, 810, 0xFFFF};
        main.count = 1;
    }
    // A press lasts one frame: the hold count is 1 during the update and goes back to 0
    // afterwards, so the next frame doesn't see the same press again.
    void frame(std::uint32_t action = 99) {
        if (action != 99) {
            m_app.setActionHoldFrames(action, 1);
        }
        m_menu.update(kFrame);
        m_menu.render();
        if (action != 99) {
            m_app.setActionHoldFrames(action, 0);
        }
    }
    // Fifteen frames of 1/30 s let half a second pass without input, enough for the slides and
    // fades these tests wait on.
    void settle() {
        for (int n = 0; n < 15; ++n) {
            frame();
        }
    }
    void openSettled() {
        m_menu.open(false, false);
        settle();
        ASSERT_EQ(m_menu.state, Menu::kSlots);
    }
    // Returns the entry values in list order. An item's entry carries the item's id, and the entry
    // that empties the slot carries -1.
    std::vector<std::int64_t> listValues() {
        std::vector<std::int64_t> out;
        for (std::int32_t n = 0; n < m_menu.list->menu.getCount(); ++n) {
            out.push_back(m_menu.list->menu.getEntry(n)->value);
        }
        return out;
    }
    Menu m_menu;
};

TEST_F(VardanEquipMenuTest, TheListHoldsTheEmptyingEntryAndTheInventorysGiantRobotItems) {
    openSettled();
    frame(kConfirm);
    ASSERT_EQ(m_menu.state, Menu::kItems);
    EXPECT_EQ(listValues(), (std::vector<std::int64_t>{-1})) << "no category-197 item held";
    frame(kCancel);
    EXPECT_EQ(m_menu.state, Menu::kItems) << "no input while the list slides in";
    settle();
    frame(kCancel);
    settle();
    ASSERT_EQ(m_menu.state, Menu::kSlots);

    // The potion is there to be filtered out. The two parts share one entry, and since they are
    // added after the first opening, the list has to be gathered anew at each opening.
    ASSERT_EQ(items().addPartyItem(kPotion, 3), 3u);
    ASSERT_EQ(items().addPartyItem(kVardanPart, 2), 2u);
    frame(kConfirm);
    EXPECT_EQ(listValues(), (std::vector<std::int64_t>{-1, kVardanPart}));
}

TEST_F(VardanEquipMenuTest, EquippingAndEmptyingASlotGoThroughTheInventory) {
    ASSERT_EQ(items().addPartyItem(kVardanPart, 1), 1u);
    openSettled();
    frame(kDown);
    ASSERT_EQ(m_menu.slotCursor, 1);
    frame(kConfirm);
    settle();
    frame(kDown);  // to the giant-robot item
    settle();
    // The cursor already rests on the part here, so this shows that moving onto an entry doesn't
    // mark it seen; the confirm that follows does.
    EXPECT_FALSE(ViewerProgress(m_app.getSystemSaveData()).isItemSeen(kVardanPart));
    frame(kConfirm);
    EXPECT_EQ(items().getVardanEquip(1), kVardanPart);
    EXPECT_EQ(items().getPartyItemCount(kVardanPart), 0u);
    EXPECT_TRUE(ViewerProgress(m_app.getSystemSaveData()).isItemSeen(kVardanPart)) << "the entry decided on was seen";
    settle();
    EXPECT_EQ(m_menu.state, Menu::kSlots) << "the list leaves after a change";

    frame(kConfirm);
    settle();
    frame(kConfirm);  // the emptying entry
    // 9999 is what an empty slot reads as. The part taken off goes back into the inventory, so its
    // count rises from 0 to 1.
    EXPECT_EQ(items().getVardanEquip(1), 9999);
    EXPECT_EQ(items().getPartyItemCount(kVardanPart), 1u);
    settle();

    // Emptying an empty slot succeeds as well.
    frame(kUp);
    frame(kConfirm);
    settle();
    frame(kConfirm);
    settle();
    EXPECT_EQ(m_menu.state, Menu::kSlots);
}

TEST_F(VardanEquipMenuTest, TheSlotCursorWrapsAndCancelClosesAfterTheFade) {
    openSettled();
    frame(kUp);
    EXPECT_EQ(m_menu.slotCursor, 2) << "up from slot 0";
    frame(kDown);
    EXPECT_EQ(m_menu.slotCursor, 0) << "down from slot 2";
    frame(kCancel);
    EXPECT_EQ(m_menu.state, Menu::kClosing);
    EXPECT_TRUE(m_menu.isScreenOpen(true));
    settle();
    EXPECT_EQ(m_menu.state, Menu::kClosed);
    EXPECT_FALSE(m_menu.isScreenOpen(true));
}

// The one main record of SetUp and six reserve records make seven. All of them count for the
// width, unlike on the party screen, where seven records give six cards of width 282.
TEST_F(VardanEquipMenuTest, CardWidthCountsEveryWorkingRecord) {
    KX3App::VardanList& reserve = m_app.editVardanPartyExtra();
    for (std::uint16_t n = 0; n < 6; ++n) {
        reserve.records[n] = {static_cast<std::uint16_t>(11 + n), static_cast<std::uint16_t>(811 + n), 0xFFFF};
    }
    reserve.count = 6;
    m_menu.open(false, false);
    EXPECT_EQ(m_menu.working.size(), 7u);
    EXPECT_FLOAT_EQ(m_menu.cardWidth, 276.0f) << "(3 - 7) x 6 + 300";
}

}  // namespace VardanEquipTest
