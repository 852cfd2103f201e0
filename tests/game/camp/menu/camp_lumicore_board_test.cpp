// The Lumicore board column on the demo field: quartz set from the quartz
// list and taken from another member, the master quartz's refusals, and
// the automatic setting. Three demo items stand in for quartz: two of the
// first slot's element (priorities 5 and 9), one of the second's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/draw/windows/window.h"
#include "game/camp/menu/camp_lumicore_board.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_quartz_list.h"
#include "tests/game/camp/menu/camp_lumicore_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_puzzle.h"

namespace {

// Low and High name the priorities SetUp gives the rows, 5 and 9, not an order of the ids. The
// automatic setting picks kQuartzHigh first because of its 9.
constexpr std::uint16_t kQuartzLow = DemoTool::kDemoBattleSalve.id;
constexpr std::uint16_t kQuartzHigh = DemoTool::kDemoPotion.id;
constexpr std::uint16_t kQuartzOther = DemoTool::kDemoAntidote.id;
// Marks an empty quartz slot. In quartzKind the same value ends an upgrade chain.
constexpr std::uint16_t kNone = 9999;
// A menu flag of one character that locks all seven slots at once. The test of the master quartz's
// move uses 0x200000 instead, which locks the wearer's main slot.
constexpr std::uint32_t kAllQuartzLocked = 0x800000;

// The tests turn plain item rows into quartz by writing to the shared item table, so a row goes
// through save() before it is changed and TearDown puts it back. A test then walks the page as a
// player would: openSlot() reaches the list of one slot, pick() places the cursor, confirm() acts,
// and the result is read from the stage's state, the members' slots and the party's stock.
class QuartzBoardOnDemo : public CampTest::LumicorePageOnDemo {
protected:
    // The fields of a row that makeQuartz or a test may change, together with the row they go back
    // to. The member next keeps quartzKind, the following link of the upgrade chain.
    struct Saved {
        ItemData* row;
        MagicData action;
        std::uint16_t values[4];
        std::uint16_t next;
    };
    // The base class comes first, since it sets up the party this code builds on. The stock is
    // cleared before the three quartz go in, so held() counts only what the test knows about.
    void SetUp() override {
        CampTest::LumicorePageOnDemo::SetUp();
        ItemManager& items = *m_app->getItemManager();
        items.clearPartyItems();
        makeQuartz(kQuartzLow, 1, 5);
        makeQuartz(kQuartzHigh, 1, 9);
        makeQuartz(kQuartzOther, 2, 3);
        // Both members start with bare boards, so a quartz found in a slot later was put there by
        // the test or by the code it runs.
        for (std::uint16_t id : {0, 1}) {
            for (std::uint32_t slot = 0; slot < ItemArea::kQuartzSlots; ++slot) {
                items.area().quartz[id][slot] = kNone;
                items.area().quartzSlotLevel[id][slot] = 4;
            }
        }
        // One copy of each: setting a quartz brings its stock to 0 and taking it off brings it
        // back to 1, which is how the tests see where the copy went.
        for (std::uint16_t id : {kQuartzLow, kQuartzHigh, kQuartzOther}) {
            ASSERT_GT(items.addPartyItem(id, 1), 0u) << id;
        }
        // Tests that rearrange quartz by hand before opening the page repeat this call afterwards.
        m_app->clearPendingList();
    }
    void TearDown() override {
        // Restored from the last save to the first, so a row saved twice ends with its oldest,
        // unchanged values.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            saved->row->action = saved->action;
            std::copy(saved->values, saved->values + 4, saved->row->quartzValues);
            saved->row->quartzKind = saved->next;
        }
        // A test that locks the slots may stop at a failed ASSERT before its own unlock, so the
        // flag is cleared here as well.
        m_app->reset_menu_chr_flag(0, kAllQuartzLocked, -1);
        CampTest::LumicorePageOnDemo::TearDown();
    }
    // Gives write access to the table's own row, not to a copy, so a change is seen by all code
    // that looks the item up until TearDown restores it.
    ItemData* row(std::uint16_t id) { return const_cast<ItemData*>(items().getItemData(id)); }
    // Must run before the first change to a row, because it records whatever the row holds at that
    // moment.
    void save(std::uint16_t id) {
        ItemData* r = row(id);
        ASSERT_NE(r, nullptr) << id;
        // An array member cannot be initialised from another array, so the values start as zeros
        // and are copied in on the next line.
        Saved saved{r, r->action, {}, r->quartzKind};
        std::copy(r->quartzValues, r->quartzValues + 4, saved.values);
        m_saved.push_back(saved);
    }
    // Only the first of the four quartz values is overwritten, as the priority. The other three
    // keep what the item row had.
    void makeQuartz(std::uint16_t id, std::uint8_t element, std::uint16_t priority) {
        save(id);
        ItemData* r = row(id);
        r->action.category = 200;
        r->action.element = element;
        r->action.flags = 0;
        r->action.range = 0.0f;
        // Bound to nobody. The test of the bound master quartz writes a member's number here to
        // get the refusal.
        r->action.ownerId = 0xFFFF;
        r->quartzValues[0] = priority;
        // No following link, so an upgrade finds nothing until a test joins two rows.
        r->quartzKind = kNone;
    }
    ItemManager& items() { return *m_app->getItemManager(); }
    std::uint16_t quartz(std::uint16_t id, std::uint32_t slot) { return items().getQuartz(id, slot); }
    // Counts the stock only. A worn quartz is not part of it, so setting the only copy gives 0.
    std::uint32_t held(std::uint16_t id) { return items().getPartyItemCount(id); }
    // The entry must be a UIItem_List, since the result of the cast is used without a check.
    UIItem_List& list(std::uint32_t entry) { return *dynamic_cast<UIItem_List*>(stage().slot(entry)); }
    // Over to the board column, the slot list's cursor on the row of the slot.
    void openSlot(std::uint32_t slot) {
        // The page opens on the arts column. One step right selects the board column and confirm
        // enters it.
        openPage();
        hold(kPadRight);
        confirm();
        ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kSlotChoiceState);
        auto* slots = dynamic_cast<UIItem_QuartzList*>(stage().slot(CampLumicoreBoard::kSlotList));
        ASSERT_NE(slots, nullptr);
        // The row is looked up in boardSlots instead of being taken as equal to the slot number.
        // The first match is kept: if boardSlots[4] is the slot sought, row turns from -1 to 4 and
        // later rounds leave it alone. A row still at -1 means the slot is not on the board.
        std::int16_t row = -1;
        for (std::int16_t n = 0; n < 9; ++n) {
            row = row < 0 && slots->boardSlots[n] == slot ? n : row;
        }
        ASSERT_GE(row, 0) << "slot " << slot << " is on the board";
        // The cursor is written directly, without navigation input. The confirm that follows opens
        // the list for that slot: the master list for slot 0, the quartz list for slot 2.
        slots->cursor = row;
        confirm();
    }
    // The list's cursor onto the row of the value.
    void pick(UIItem_List& list, std::int64_t value) {
        // Only the cursor moves; the caller confirms. A missing value records a failure but does
        // not stop the test, and the cursor stays where it was.
        for (std::int32_t n = 0; n < list.menu.getCount(); ++n) {
            if (list.menu.getEntry(n)->value == value) {
                list.setCursor(static_cast<std::int16_t>(n), 0);
                return;
            }
        }
        ADD_FAILURE() << "no row " << value;
    }
    // The values come in row order, so element 0 is the list's first row.
    std::vector<std::int64_t> values(UIItem_List& list) {
        std::vector<std::int64_t> out;
        for (std::int32_t n = 0; n < list.menu.getCount(); ++n) {
            out.push_back(list.menu.getEntry(n)->value);
        }
        return out;
    }
    std::string shownText() {
        // The text is read only once the window has finished opening. The limit of 60 ticks keeps
        // a window that never finishes from hanging the test, and with no message open the result
        // is an empty string.
        for (int k = 0; k < 60 && (m_app->messageWindow.m_flags & Window::kOpening) != 0; ++k) {
            tick();
        }
        return m_app->isSystemMessageOpen(false) ? m_app->messageWindow.getShownText() : std::string();
    }
    std::vector<Saved> m_saved;
};

// One slot goes through set, refused replacement and emptying. Each accepted choice returns to the
// slot choice with the cursor still on the same slot, so a bare confirm() opens the list again.
TEST_F(QuartzBoardOnDemo, TheQuartzListSetsAQuartzAndItsFirstRowEmptiesTheSlot) {
    openSlot(2);
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kQuartzListState);
    EXPECT_EQ(stage().m_editSlot, 2);
    UIItem_List& quartzList = list(CampLumicoreBoard::kQuartzList);
    const std::vector<std::int64_t> rows = values(quartzList);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], -1) << "the empty row first";
    for (std::uint16_t id : {kQuartzLow, kQuartzHigh, kQuartzOther}) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), id), rows.end()) << id;
    }
    (void)takeSounds();
    pick(quartzList, kQuartzLow);
    confirm();
    EXPECT_EQ(quartz(0, 2), kQuartzLow);
    EXPECT_EQ(held(kQuartzLow), 0u);
    EXPECT_EQ(stage().m_stageState, CampLumicoreBoard::kSlotChoiceState);

    // The element of the second slot's quartz does not fit: refused, the
    // slot keeps its quartz.
    confirm();
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kQuartzListState);
    // The list also shows quartz that do not fit the slot. The element is checked only on confirm,
    // and a refusal stays in the list so another row can be picked.
    pick(quartzList, kQuartzOther);
    confirm();
    EXPECT_EQ(quartz(0, 2), kQuartzLow);
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    EXPECT_EQ(stage().m_stageState, CampLumicoreBoard::kQuartzListState);
    pick(quartzList, -1);
    confirm();
    EXPECT_EQ(quartz(0, 2), kNone) << "the first row empties the slot";
    // The copy taken off returns to the stock.
    EXPECT_EQ(held(kQuartzLow), 1u);
}

TEST_F(QuartzBoardOnDemo, TheQuartzTabsWrapAndListOnlyTheirRank) {
    openSlot(2);
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kQuartzListState);
    UIItem_List& quartzList = list(CampLumicoreBoard::kQuartzList);
    ASSERT_EQ(CampLumicoreBoard::selectedTab(quartzList), CampLumicoreBoard::kAllRanks);
    // Action 4 goes one tab back and action 5 one tab forward.
    hold(4);
    EXPECT_EQ(CampLumicoreBoard::selectedTab(quartzList), 3) << "back from the first tab: the last";
    EXPECT_EQ(values(quartzList), std::vector<std::int64_t>{-1}) << "no quartz of rank 3";
    // Two steps are needed: the first wraps from the last tab, 3, to the tab of all ranks, the
    // second reaches rank 0.
    hold(5);
    hold(5);
    EXPECT_EQ(CampLumicoreBoard::selectedTab(quartzList), 0);
    // Four rows are the empty row and the three quartz.
    EXPECT_EQ(values(quartzList).size(), 4u) << "the three of rank 0";
}

TEST_F(QuartzBoardOnDemo, AQuartzWornOnlyByAnotherIsTakenFromItsHolder) {
    // With the stock copy gone and the quartz written into the second member's slot, the only copy
    // is a worn one. That sends the confirm to the holder list instead of setting the quartz at
    // once.
    items().subPartyItem(kQuartzLow, 1);
    items().area().quartz[1][2] = kQuartzLow;
    m_app->clearPendingList();
    openSlot(2);
    UIItem_List& quartzList = list(CampLumicoreBoard::kQuartzList);
    pick(quartzList, kQuartzLow);
    confirm();
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kHolderListState) << "every copy is worn";
    UIItem_List& holders = list(CampLumicoreBoard::kQuartzHolders);
    // The empty row and one holder.
    ASSERT_EQ(holders.menu.getCount(), 2);
    EXPECT_EQ(holders.menu.getEntry(0)->value, -1);
    // The member's number sits above the low four bits of extra, so it is shifted down before the
    // comparison.
    EXPECT_EQ(holders.menu.getEntry(1)->extra >> 4, 1) << "the second member wears it";
    holders.setCursor(1, 0);
    confirm();
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kTakeOverState);
    ASSERT_TRUE(m_app->isChoiceOpen());
    // The choice gets 20 frames before it is answered, then up to 120 to close, and two more for
    // the stage to act on the answer.
    frames(20);
    confirm();
    ASSERT_TRUE(runUntil([this] { return !m_app->isChoiceOpen(); }, 120));
    frames(2);
    EXPECT_EQ(quartz(1, 2), kNone) << "the holder gave it up";
    EXPECT_EQ(quartz(0, 2), kQuartzLow);
    // The copy goes from one board to the other and leaves nothing behind in the stock.
    EXPECT_EQ(held(kQuartzLow), 0u);
    EXPECT_EQ(stage().m_stageState, CampLumicoreBoard::kSlotChoiceState);
}

TEST_F(QuartzBoardOnDemo, ABoundMasterQuartzWornByAnotherIsRefusedBeforeAnyQuestion) {
    save(DemoTool::kDemoLeaderQuartz);
    // Bound to member 1 while member 0 asks for it. With 0xFFFF here, as in the next test, the
    // question would open instead.
    row(DemoTool::kDemoLeaderQuartz)->action.ownerId = 1;
    items().area().quartz[1][0] = DemoTool::kDemoLeaderQuartz;
    m_app->clearPendingList();
    // Slot 0 takes the master quartz, so confirming it opens the master list.
    openSlot(0);
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kMasterListState);
    UIItem_List& masters = list(CampLumicoreBoard::kMasterList);
    pick(masters, DemoTool::kDemoLeaderQuartz);
    (void)takeSounds();
    confirm();
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    // Sound and text come straight from the confirm, and the state never leaves the master list.
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_EQ(shownText(), getSystemText(182));
    EXPECT_EQ(quartz(1, 0), DemoTool::kDemoLeaderQuartz);
    EXPECT_EQ(quartz(0, 0), kNone);
    EXPECT_EQ(stage().m_stageState, CampLumicoreBoard::kMasterListState);
}

TEST_F(QuartzBoardOnDemo, AMasterQuartzMovesFromItsWearerOnYesAndALockedSlotRefusesUntilTheTextIsRead) {
    save(DemoTool::kDemoLeaderQuartz);
    // Bound to nobody, so the page asks before it moves the quartz. The lock on the wearer's slot
    // is met only after the yes.
    row(DemoTool::kDemoLeaderQuartz)->action.ownerId = 0xFFFF;
    items().area().quartz[1][0] = DemoTool::kDemoLeaderQuartz;
    m_app->clearPendingList();
    // The wearer's main slot is locked first: the move is refused after the
    // question, the list comes back once the text was read.
    m_app->set_menu_chr_flag(1, 0x200000, -1);
    openSlot(0);
    UIItem_List& masters = list(CampLumicoreBoard::kMasterList);
    pick(masters, DemoTool::kDemoLeaderQuartz);
    confirm();
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kMasterAnswerState);
    ASSERT_TRUE(m_app->isChoiceOpen());
    frames(20);
    confirm();
    ASSERT_TRUE(runUntil([this] { return m_app->isSystemMessageOpen(false); }, 120));
    EXPECT_EQ(shownText(), "merel's slot is locked.") << "the holder's name in text 184";
    EXPECT_EQ(quartz(1, 0), DemoTool::kDemoLeaderQuartz);
    EXPECT_EQ(stage().m_stageState, CampLumicoreBoard::kMasterAnswerState) << "waiting for the text";
    // Closes the text. Only then does the stage go from the answer state back to the list, which
    // the next line waits for.
    confirm();
    ASSERT_TRUE(runUntil([this] { return stage().m_stageState == CampLumicoreBoard::kMasterListState; }, 120));

    // With the lock gone, the same row and the same answer now go through.
    m_app->reset_menu_chr_flag(1, 0x200000, -1);
    pick(masters, DemoTool::kDemoLeaderQuartz);
    confirm();
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kMasterAnswerState);
    frames(20);
    confirm();
    ASSERT_TRUE(runUntil([this] { return stage().m_stageState == CampLumicoreBoard::kSlotChoiceState; }, 120));
    EXPECT_EQ(quartz(0, 0), DemoTool::kDemoLeaderQuartz) << "moved over";
    EXPECT_EQ(quartz(1, 0), kNone) << "the wearer takes what the slot held: nothing";
}

TEST_F(QuartzBoardOnDemo, TheAutomaticChoiceRefusedWithAllSlotsLockedReturnsOnceItsTextIsRead) {
    m_app->set_menu_chr_flag(0, kAllQuartzLocked, -1);
    openPage();
    hold(kPadRight);
    confirm();
    ASSERT_EQ(stage().m_stageState, CampLumicoreBoard::kSlotChoiceState);
    (void)takeSounds();
    // Action 11 asks for the automatic setting from the slot choice. The state changes even though
    // no choice opens, because the refusal text has to be read first.
    hold(11);
    EXPECT_EQ(stage().m_stageState, CampLumicoreBoard::kAutoQuartzState);
    EXPECT_FALSE(m_app->isChoiceOpen()) << "no choice opens";
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    EXPECT_EQ(shownText(), getSystemText(150));
    confirm();
    ASSERT_TRUE(runUntil([this] { return stage().m_stageState == CampLumicoreBoard::kSlotChoiceState; }, 120));
}

TEST_F(QuartzBoardOnDemo, TheAutomaticSettingFillsUpgradesAndTakesOff) {
    CampCharStage& s = stage();
    // The second argument picks the kind of setting: in these calls 2 fills empty slots and 1
    // upgrades along the quartzKind chain. Both kQuartzLow and kQuartzHigh fit slot 2, and 9 beats
    // 5.
    s.autoSetQuartz(0, 2, false);
    EXPECT_EQ(quartz(0, 2), kQuartzHigh) << "the higher first priority";
    EXPECT_EQ(quartz(0, 3), kQuartzOther) << "the one of the second element";
    EXPECT_EQ(held(kQuartzHigh), 0u);

    // Filled slots stay; an upgrade without a chain changes nothing; one
    // along the chain takes its last held link.
    s.autoSetQuartz(0, 3, false);
    EXPECT_EQ(quartz(0, 2), kQuartzHigh);
    s.autoSetQuartz(0, 1, false);
    EXPECT_EQ(quartz(0, 2), kQuartzHigh);
    // The chain now runs from kQuartzHigh to kQuartzLow. The slot holds the first and the stock
    // has one of the second, so the upgrade swaps them and kQuartzHigh returns to the stock.
    row(kQuartzHigh)->quartzKind = kQuartzLow;
    s.autoSetQuartz(0, 1, false);
    EXPECT_EQ(quartz(0, 2), kQuartzLow);
    EXPECT_EQ(held(kQuartzHigh), 1u);
    // A chain back on itself ends with nothing held along it.
    row(kQuartzLow)->quartzKind = kQuartzHigh;
    // The chain now circles between the two rows. kQuartzLow is worn and kQuartzHigh is out of the
    // stock, so no link is held: the search must end and leave the slot as it is.
    items().subPartyItem(kQuartzHigh, 1);
    s.autoSetQuartz(0, 1, false);
    EXPECT_EQ(quartz(0, 2), kQuartzLow);

    // Locked slots keep theirs; else everything comes off.
    m_app->set_menu_chr_flag(0, kAllQuartzLocked, -1);
    s.removeAllQuartz(0);
    EXPECT_EQ(quartz(0, 2), kQuartzLow);
    (void)takeSounds();
    EXPECT_FALSE(s.openAutoQuartzChoice(0, false)) << "all seven locked";
    EXPECT_TRUE(holds(takeSounds(), se(35004)));
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_EQ(shownText(), getSystemText(150));
    m_app->reset_menu_chr_flag(0, kAllQuartzLocked, -1);
    s.removeAllQuartz(0);
    EXPECT_EQ(quartz(0, 2), kNone);
    EXPECT_EQ(quartz(0, 3), kNone);
    // Both quartz taken off are back in the stock. The kQuartzHigh copy was removed from it by
    // hand above.
    EXPECT_EQ(held(kQuartzLow), 1u);
    EXPECT_EQ(held(kQuartzOther), 1u);
}

TEST(QuartzRefusalTexts, ByCodeAndTheElementPairs) {
    struct Case {
        std::int32_t code;
        std::uint16_t quartz;
        std::int32_t text;
    };
    // For code -2 the quartz decides: 4148 and 4154 give text 426, 4153 and 4159 give 431, and
    // 4000 gives 0, no text. Codes -1 and 65535 give 0 even for 4153, which has a text under -2.
    const Case cases[] = {{-10, 4000, 1305}, {-8, 4000, 377}, {-5, 4000, 374}, {-4, 4000, 376},
                          {-3, 4000, 375},   {-2, 4148, 426}, {-2, 4154, 426}, {-2, 4153, 431},
                          {-2, 4159, 431},   {-2, 4000, 0},   {-1, 4153, 0},   {65535, 4153, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CampLumicoreBoard::quartzRefusalText(c.code, c.quartz), c.text) << c.code << " " << c.quartz;
    }
}

}  // namespace
