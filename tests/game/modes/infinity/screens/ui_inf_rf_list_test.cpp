// The reward list on the null device: the catalogue's levels and prices,
// the order the list offers the rows in with its seen count, the cursor and
// page moves with their wraps and scrolls, and each frame's prices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/tables/inf_rf_table.h"
#include "game/ui/ui_num.h"
#include "tests/game/modes/infinity/screens/inf_rf_rows.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using InfRFRows::item;
using InfRFRows::N;
using InfRFRows::upgrade;

// Each work index holds one upgrade's value, so rows on different indices can be set apart. Rows
// that share one, as several below share kWorkC, change together.
constexpr N kWorkA = 300;
constexpr N kWorkB = 301;
constexpr N kWorkC = 302;

// Tests install a catalogue first and then call make(), because creating the list already fills
// its order from the tables. Work values and flags that matter to the first order must be set
// before make() as well.
class InfRFListTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so the failure
        // has to be checked here before the texture and items are made.
        ASSERT_FALSE(HasFatalFailure());
        m_texture = UITest::sizedTexture(2048, 1024);
        // Item 100 is the itemId that every item() row carries.
        installItems({100, 303});
    }
    void TearDown() override {
        // The list must go while the base fixture is still up. Left to the member destructors, it
        // would be destroyed only after the base TearDown had run.
        m_list.reset();
        PanelTest::PanelTest::TearDown();
    }
    // Writes the rows as the table and loads a new InfRFTable in place of the old one. Row
    // pointers taken from the earlier table are dead after this call.
    void catalogue(const std::vector<TblTool::Row>& rows) {
        writeTable("t_infrf", rows);
        delete m_app->getTables().infRf;
        m_app->getTables().infRf = new InfRFTable();
    }
    UIItem_InfRFList& make() {
        // The new list is created before reset() destroys the previous one, so two exist for a
        // moment. The returned reference holds until the next make() or TearDown.
        m_list.reset(UIItem_InfRFList::create(nullptr, m_texture.get()));
        return *m_list;
    }
    // Only the first count entries of order are in use, so the copy stops there; marked() cuts
    // marks the same way to keep both comparable by position.
    std::vector<std::uint16_t> shown() const {
        return std::vector<std::uint16_t>(m_list->order.begin(), m_list->order.begin() + m_list->count);
    }
    std::vector<std::uint8_t> marked() const {
        return std::vector<std::uint8_t>(m_list->marks.begin(), m_list->marks.begin() + m_list->count);
    }
    // Steps the list until its scroll has run out.
    void settle() {
        // Thirty steps of 1/60 s make half a second, more than the 0.225 s of a page scroll. The
        // limit keeps a scroll that never ends from hanging the test; the checks after it would
        // then fail.
        for (int n = 0; n < 30 && m_list->scrolling != 0; ++n) {
            (void)m_list->update(1.0f / 60.0f);
        }
    }
    // Declared before m_list so that it is destroyed after it, since the list is created with a
    // raw pointer to this texture.
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_texture;
    std::unique_ptr<UIItem_InfRFList> m_list;
};

// A level is found by matching the work value exactly: the base is level 1 and values[k] is level
// k + 2. The price is the cost at index level - 1, so work 20 on row 1 is level 3 and costs 300.
TEST_F(InfRFListTest, LevelsAndPricesFollowTheWorkValueAndThePurchaseCount) {
    // Row 3 fills all eight value slots, so its last value, 8, reaches level 9, for which there is
    // no ninth cost. Row 5 has no price at all.
    catalogue({upgrade(1, 0, kWorkA, 5, {10, 20}), upgrade(2, 0, kWorkB, 7, {}),
               upgrade(3, 0, kWorkC, 0, {1, 2, 3, 4, 5, 6, 7, 8}), item(4, 0, 0, {50, 60}), item(5, 0, 0, {})});
    UIItem_InfRFList& list = make();
    struct Case {
        std::uint16_t id;
        std::int32_t work;
        std::uint16_t level;
        std::uint16_t price;
    } cases[] = {
        {1, 5, 1, 100},  {1, 10, 2, 200}, {1, 20, 3, 300},  {1, 7, 0, 0},  // between levels: level 0, price 0
        {2, 7, 1, 100},                                                   // only level 1: its base
        {3, 8, 9, 0xFFFF},                                                // level 9 is the end
    };
    for (const Case& c : cases) {
        const InfRFTable::InfRFData* row = m_app->getTables().infRf->find(c.id);
        ASSERT_NE(row, nullptr);
        // The work index is read from the loaded row, so this also relies on the table having kept
        // the workIndex written by upgrade().
        m_app->setWork(static_cast<std::uint32_t>(row->workIndex), c.work);
        EXPECT_EQ(list.getLevel(c.id), c.level) << c.id << " at " << c.work;
        EXPECT_EQ(list.getPrice(c.id), c.price) << c.id << " at " << c.work;
    }
    // Two values after the base make three levels; the -1 slots are not counted.
    EXPECT_EQ(m_app->getTables().infRf->getMaxLevel(1), 3u);
    EXPECT_EQ(m_app->getTables().infRf->getMaxLevel(4), 0u) << "items have no levels";
    // Items: the price of the next purchase; after the list its last price;
    // a saved count above 15 reads as 15; a row of no price cannot be bought.
    const std::pair<std::uint8_t, std::uint16_t> purchases[] = {{0, 50}, {1, 60}, {2, 60}, {15, 60}, {200, 60}};
    // Row 4 has prices only for counts 0 and 1. Counts 2 and 15 land on 0xFFFF fillers and fall
    // back to 60, and 200 is first limited to 15.
    for (const auto& [bought, price] : purchases) {
        m_app->setRewardPurchaseCount(4, bought);
        EXPECT_EQ(list.getPrice(4), price) << int{bought} << " bought";
        EXPECT_EQ(list.getLevel(4), 0);
    }
    m_app->setRewardPurchaseCount(5, 3);
    EXPECT_EQ(list.getPrice(5), 0xFFFF);
}

// Sort keys only order rows within a group. Row 1 has key 5 and still comes last because it is
// maxed, and item 4 with key 8 follows upgrade 2 with key 9.
TEST_F(InfRFListTest, TheListOffersUpgradesThenItemsThenMaxedUpgradesEachByItsKey) {
    m_app->setWork(kWorkA, 20);  // row 1 at its maximum (level 3: 3 steps... of 1 + 2)
    m_app->setWork(kWorkB, 7);   // row 2 at level 1
    m_app->setWork(kWorkC, 0);
    catalogue({upgrade(1, 5, kWorkA, 5, {10, 20}), upgrade(2, 9, kWorkB, 7, {}), upgrade(6, 1, kWorkC, 0, {1}),
               upgrade(7, 0, kWorkC, 0, {1, 2, 3, 4, 5, 6, 7, 8}), item(4, 8, 2, {50}), item(5, 3, 3, {50}),
               item(8, 4, 0, {50}, 900), upgrade(9, 2, kWorkC, 0, {1}, 0, 901)});
    // The stored seen count is 2 and the list will offer four rows, so creating it must raise
    // newEntries and write 4 back.
    m_app->setWork(UIItem_InfRFList::kSeenCountWork, 2);
    UIItem_InfRFList& list = make();
    // Bought steps: row 1 at values[1] gives 2, the others none; item 4 needs
    // 2, item 5 three; rows 8 and 9 wait for their flags; row 7 has no end.
    EXPECT_EQ(shown(), (std::vector<std::uint16_t>{6, 2, 4, 1}));
    EXPECT_EQ(marked(), (std::vector<std::uint8_t>{0, 0, 0, 1}));
    EXPECT_EQ(list.visibleRows, 4);
    EXPECT_EQ(m_app->getWork(UIItem_InfRFList::kSeenCountWork), 4);
    EXPECT_EQ(list.newEntries, 1) << "two more than seen";

    // Cleared by hand so that the next check shows what this rebuild does. The stored count
    // already equals the four rows, so the flag stays 0.
    list.newEntries = 0;
    list.rebuild(true);
    EXPECT_EQ(list.newEntries, 0) << "nothing new";
    // The flags release upgrade 9 (key 2), which goes between 6 (key 1) and 2 (key 9), and item 8
    // (key 4), which goes before item 4 (key 8). Item 5 still needs three steps and only two are
    // bought.
    m_app->setFlag(900);
    m_app->setFlag(901);
    list.rebuild(true);
    EXPECT_EQ(shown(), (std::vector<std::uint16_t>{6, 9, 2, 8, 4, 1}));
    EXPECT_EQ(m_app->getWork(UIItem_InfRFList::kSeenCountWork), 6);
    EXPECT_EQ(list.newEntries, 1);
}

TEST_F(InfRFListTest, AnUpgradeJustMaxedStaysUnderTheCursorUntilTheNextFullRebuild) {
    m_app->setWork(kWorkA, 10);
    catalogue({upgrade(1, 0, kWorkA, 5, {10, 20}), upgrade(2, 1, kWorkB, 0, {1}), item(3, 0, 0, {50})});
    UIItem_InfRFList& list = make();
    ASSERT_EQ(shown(), (std::vector<std::uint16_t>{1, 2, 3}));
    ASSERT_EQ(list.currentId(), 1);
    // 20 is values[1] of row 1, its highest level. A rebuild with false refreshes the marks but
    // keeps the places, so the cursor stays on the row just bought; true sorts it to the end.
    m_app->setWork(kWorkA, 20);
    list.rebuild(false);
    EXPECT_EQ(shown(), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(marked(), (std::vector<std::uint8_t>{1, 0, 0}));
    list.rebuild(true);
    EXPECT_EQ(shown(), (std::vector<std::uint16_t>{2, 3, 1}));
    EXPECT_EQ(marked(), (std::vector<std::uint8_t>{0, 0, 1}));
}

TEST_F(InfRFListTest, AShrunkenListKeepsItsCursorOnAnEntry) {
    std::vector<TblTool::Row> rows;
    // Rows 4 to 10 depend on flag 900 and rows 1 to 3 on none, so resetting the flag shrinks the
    // list from ten rows to three.
    for (N id = 1; id <= 10; ++id) {
        rows.push_back(item(id, id, 0, {1}, id > 3 ? 900 : 0));
    }
    m_app->setFlag(900);
    catalogue(rows);
    UIItem_InfRFList& list = make();
    ASSERT_EQ(list.count, 10);
    // top 3 plus cursorRow 6 is index 9, the last of ten rows. With three rows left both must be
    // pulled back, to top 0 and row 2, or currentId() would read past the entries.
    list.top = 3;
    list.cursorRow = 6;
    m_app->resetFlag(900);
    list.rebuild(true);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.cursorRow, 2);
    EXPECT_EQ(list.currentId(), 3);
}

// The bool argument tells a fresh press from a held one. Moves are ignored while a scroll runs, so
// settle() is called between steps that scroll.
TEST_F(InfRFListTest, CursorAndPageMovesWrapOnlyOnAFreshPressAndScrollByRowsOrPages) {
    std::vector<TblTool::Row> rows;
    for (N id = 1; id <= 10; ++id) {
        rows.push_back(item(id, id, 0, {1}));
    }
    catalogue(rows);
    UIItem_InfRFList& list = make();
    // Ten rows in a window of seven give a last top of 10 - 7 = 3, the limit for the moves below.
    ASSERT_EQ(list.visibleRows, 7);
    // Six steps take the cursor from row 0 to row 6, the last visible one, without scrolling; the
    // seventh step has to move the window.
    for (int n = 0; n < 6; ++n) {
        list.cursorDown(false);
    }
    EXPECT_EQ(list.cursorRow, 6);
    list.cursorDown(false);
    EXPECT_EQ(list.top, 1) << "the window scrolls a row";
    EXPECT_EQ(list.scrolling, 1);
    list.cursorDown(false);
    EXPECT_EQ(list.top, 1) << "no move while the scroll runs";
    (void)list.update(0.05f);
    EXPECT_EQ(list.scrolling, 1);
    (void)list.update(0.05f);
    EXPECT_EQ(list.scrolling, 0) << "a one-row scroll takes 0.09375 s";
    // Two more one-row scrolls take top from 1 to 3 while the cursor stays on row 6, so the
    // current entry is index 3 + 6 = 9, id 10.
    for (int n = 0; n < 2; ++n) {
        list.cursorDown(false);
        settle();
    }
    ASSERT_EQ(list.top, 3);
    ASSERT_EQ(list.currentId(), 10);
    list.cursorDown(false);
    settle();
    EXPECT_EQ(list.currentId(), 10) << "held at the end it stays";
    list.cursorDown(true);
    settle();
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.cursorRow, 0) << "a fresh press wraps to the first";
    list.cursorUp(true);
    settle();
    EXPECT_EQ(list.currentId(), 10) << "and back to the last";
    EXPECT_EQ(list.top, 3);

    // The page is seven rows and top is 3, so the move stops at 0. The 0.1 s that follows would
    // have finished a one-row scroll but not a page scroll.
    list.pageUp(false);
    EXPECT_EQ(list.top, 0) << "a top below a page goes to 0";
    (void)list.update(0.1f);
    EXPECT_EQ(list.scrolling, 1) << "a page scroll takes 0.225 s";
    settle();
    // With top already 0 there is nothing to scroll, so a page up moves the cursor to the first
    // row instead.
    list.pageUp(false);
    EXPECT_EQ(list.cursorRow, 0);
    list.pageDown(false);
    EXPECT_EQ(list.top, 3) << "a page down, limited to the last top";
    settle();
    list.pageDown(false);
    EXPECT_EQ(list.cursorRow, 6) << "at the last top the cursor goes to the last row";
}

TEST_F(InfRFListTest, FewRowsPageOnlyTheCursor) {
    // Three rows fit the window, so top can only be 0. Page moves then jump the cursor to the last
    // or first row and start no scroll, which is why no settle() is needed.
    catalogue({item(1, 1, 0, {1}), item(2, 2, 0, {1}), item(3, 3, 0, {1})});
    UIItem_InfRFList& list = make();
    list.pageDown(false);
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.cursorRow, 2);
    list.pageUp(false);
    EXPECT_EQ(list.cursorRow, 0);
    EXPECT_EQ(list.scrolling, 0);
}

TEST_F(InfRFListTest, EachFrameShowsThePriceRedWhenTheCurrencyFallsShort) {
    // The party will hold 50 of the currency, so 40 can be paid and 60 cannot, while row 3 has
    // only 0xFFFF fillers.
    catalogue({item(1, 1, 0, {40}), item(2, 2, 0, {60}), item(3, 3, 0, {})});
    UIItem_InfRFList& list = make();
    (void)m_app->getItemManager()->addPartyItem(UIItem_InfRFList::kCurrencyItem, 50);
    (void)list.update(1.0f / 60.0f);
    ASSERT_EQ(list.costNumbers.count(), 3u);
    EXPECT_STREQ(list.costNumbers[0]->shownText, "40");
    EXPECT_STREQ(list.costNumbers[2]->shownText, "-1") << "no price shows as -1";
    // Reads the target of the colour value, which is what the update has asked for. The second
    // component tells the two states apart, 1.0 for white and 0.6 for red.
    const auto colour = [](const UIItem_Num* n) { return n->getColorValue().target; };
    EXPECT_EQ(colour(list.costNumbers[0]).getY(), 1.0f) << "affordable: white";
    EXPECT_EQ(colour(list.costNumbers[1]).getY(), 0.6f) << "60 of 50: red";
    // The cursor row is lit, the others not.
    EXPECT_GT(list.rowBackgrounds[0]->getAddColorValue().target.getW(), 0.0f);
    EXPECT_EQ(list.rowBackgrounds[1]->getAddColorValue().target.getW(), 0.0f);
}

}  // namespace
