// The reward menu on the null device with the demo's sheet: opening and
// closing, the early confirm, refusals, buying an item with the exact
// currency, an upgrade's presentation hand-shake with the script command's
// two waits (and a skip during it), the upgrade without presentation, the
// gauge's pips and the value texts.
#include "game/modes/infinity/screens/inf_rf_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/tables/inf_rf_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/modes/infinity/screens/inf_rf_rows.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_inf_rf.h"
#include "tools/demo/demo_assets.h"

namespace {

using InfRFRows::item;
using InfRFRows::N;
using InfRFRows::upgrade;
using Menu = InfRFMenu;

// Action numbers handed to frame(), which passes them to the fixture's screenFrame() for that one
// frame; a frame without an argument runs with no action pressed.
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kDown = 14;
// Work slots in which the test upgrades keep their present value: an upgrade with steps {1, 2}
// starts at 0 and stands at its top once its slot holds 2.
constexpr N kWork = 300;
constexpr N kWork2 = 301;
constexpr std::uint16_t kCurrency = 303;

// The menu under test with its own small catalogue and purse. A test sets the work slots, the
// catalogue and the currency first and calls open() last, because the list is there as soon as the
// menu has opened; frame() and confirmAndBuy() use m_menu and so need open() before them.
class InfRFMenuTest : public PanelTest::PanelTest {
protected:
    // Appends to the base fixture's texts instead of replacing them. The tests compare shown
    // messages with these strings after formatting: 1365 with the entry's name becomes "Received
    // Item2.".
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> out = PanelTest::PanelTest::texts();
        out.insert(out.end(), {{1357, "Base Rewards"}, {1358, "Not enough medals."}, {1359, "Spend %d?"},
                               {1360, "Upgrade"}, {1361, "Not now"}, {1362, "Spend %d on %s?"}, {1363, "Buy"},
                               {1365, "Received %s."}, {1368, "At its best."}, {1369, " turns"}, {1370, "Full"},
                               {1371, "Revive"}});
        return out;
    }
    std::vector<std::int64_t> soundIds() const override {
        std::vector<std::int64_t> ids = PanelTest::PanelTest::soundIds();
        ids.push_back(6046);
        return ids;
    }
    // A fatal assertion inside a called helper leaves just that helper, so HasFatalFailure() is
    // asked after the steps that can fail; without it the set-up would run on with half its files.
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
        m_app->getTextureMgr().setAssetLoader(m_loader);
        writePackage("I_MENU_INFRF", "I_MENU_INFRF.tex.clu", "p_texture",
                     DemoTool::textureCluster(DemoTool::infRfMenuPicture()));
        ASSERT_FALSE(HasFatalFailure());
        // Item 100 is what a bought item entry hands over; the currency is an ordinary party item
        // too, so it has to be installed before currency() can add it.
        installItems({1, 100, kCurrency});
    }
    void TearDown() override {
        // The menu goes first, while the app and the texture manager it draws on still exist; the
        // base fixture is torn down last.
        m_menu.reset();
        m_app->getTextureMgr().releaseAll();
        m_app->getTextureMgr().setAssetLoader(nullptr);
        PanelTest::PanelTest::TearDown();
    }
    // The file is written before the new table is built, so the table finds the new rows. The
    // tables hold a plain owning pointer, hence the delete; on a null pointer it does nothing.
    void catalogue(const std::vector<TblTool::Row>& rows) {
        writeTable("t_infrf", rows);
        delete m_app->getTables().infRf;
        m_app->getTables().infRf = new InfRFTable();
    }
    ItemManager& items() { return *m_app->getItemManager(); }
    // Sets the count instead of adding to it: whatever the party holds is taken away first, so 99
    // followed by 10,000 leaves 10,000 and not 10,099. The assertion catches an add that was cut
    // short, for example by a stack limit.
    void currency(std::uint32_t count) {
        items().subPartyItem(kCurrency, items().getPartyItemCount(kCurrency));
        if (count != 0) {
            ASSERT_EQ(items().addPartyItem(kCurrency, count), count);
        }
    }
    void frame(std::uint32_t action = kNoAction) { screenFrame(*m_menu, action); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            frame();
        }
    }
    // A true result does not mean the menu is showing: without its sheet open() still returns true
    // and the state is kClosed. The returned reference lasts until m_menu is reset or open() is
    // called again.
    Menu& open() {
        m_menu = std::make_unique<Menu>();
        EXPECT_TRUE(m_menu->open());
        return *m_menu;
    }
    // The confirmation answered with its first choice (buy).
    void confirmAndBuy() {
        // Callers let about 15 frames pass after open(), or this first confirm falls into the time
        // in which the menu ignores it. The assertion ends this helper alone, so the callers check
        // the state that follows.
        frame(kConfirm);
        ASSERT_TRUE(m_menu->dialogOpen);
        frames(20);
        frame(kConfirm);
    }
    std::unique_ptr<Menu> m_menu;
};

TEST_F(InfRFMenuTest, TheMenuOpensOnItsListAndIgnoresAConfirmInItsFirstFifthOfASecond) {
    catalogue({upgrade(1, 0, kWork, 0, {1, 2}), item(2, 1, 0, {50})});
    currency(1000);
    Menu& menu = open();
    EXPECT_EQ(menu.state, Menu::kBrowse);
    EXPECT_TRUE(menu.isOpen());
    ASSERT_NE(menu.list, nullptr);
    EXPECT_EQ(menu.list->count, 2);
    frame(kConfirm);
    EXPECT_FALSE(menu.dialogOpen) << "0.4 timer units are 0.2 s";
    frames(12);
    frame(kConfirm);
    EXPECT_TRUE(menu.dialogOpen);
    frames(20);
    frame(kCancel);
    EXPECT_FALSE(menu.dialogOpen) << "cancelling the choice only closes it";
    EXPECT_EQ(menu.state, Menu::kBrowse);
    frames(30);
    frame(kCancel);
    EXPECT_EQ(menu.state, Menu::kClosing);
    // Closing takes one more frame after the cancel; the sheet's pointer is dropped by the time
    // the state is kClosed.
    frame();
    EXPECT_EQ(menu.state, Menu::kClosed);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.menuTexture, nullptr);
}

TEST_F(InfRFMenuTest, WithoutItsSheetTheMenuStaysClosedSoTheScriptsWaitEnds) {
    catalogue({upgrade(1, 0, kWork, 0, {1})});
    m_app->getTextureMgr().setAssetLoader(nullptr);
    Menu& menu = open();
    EXPECT_EQ(menu.state, Menu::kClosed);
    EXPECT_EQ(menu.browseItems.count(), 0u);
    EXPECT_TRUE(m_log.contains(1, "InfRFMenu::open: no menu texture \"I_MENU_INFRF\""));
}

TEST_F(InfRFMenuTest, APurchaseThePartyCannotPayIsRefusedWithTheRightMessage) {
    struct Case {
        std::int32_t work;
        std::uint32_t currency;
        const char* message;
    } cases[] = {
        {0, 99, "Not enough medals."},  // level 1 costs 100
        {2, 10'000, "At its best."},    // level 3 of 3, however rich
    };
    for (const Case& c : cases) {
        m_app->setWork(kWork, c.work);
        catalogue({upgrade(1, 0, kWork, 0, {1, 2})});
        currency(c.currency);
        Menu& menu = open();
        frames(15);
        (void)takeSounds();
        // The sounds gathered while opening were taken just before, so the refusal's sound must be
        // the one thing left here.
        frame(kConfirm);
        EXPECT_FALSE(menu.dialogOpen);
        EXPECT_EQ(takeSounds(), std::vector<int>{35004});
        EXPECT_TRUE(m_app->isSystemMessageOpen(false));
        EXPECT_STREQ(m_app->messageWindow.getShownText(), c.message);
        EXPECT_EQ(menu.state, Menu::kBrowse);
        // Left open, this message would satisfy the next case's isSystemMessageOpen() check
        // without a refusal of its own.
        m_app->closeSystemMessage();
        frames(20);
    }
}

TEST_F(InfRFMenuTest, AnItemBoughtWithExactlyItsPriceLeavesNothingAndCountsThePurchase) {
    // The prices go by the number of purchases made: 50 while the count is 0, 80 once it is 1.
    catalogue({item(2, 1, 0, {50, 80})});
    currency(50);
    Menu& menu = open();
    frames(15);
    confirmAndBuy();
    EXPECT_EQ(menu.state, Menu::kItemBought);
    EXPECT_FALSE(menu.dialogOpen);
    EXPECT_EQ(items().getPartyItemCount(kCurrency), 0u);
    EXPECT_EQ(items().getPartyItemCount(100), 1u);
    EXPECT_EQ(m_app->getRewardPurchaseCount(2), 1);
    EXPECT_STREQ(m_app->messageWindow.getShownText(), "Received Item2.");
    frame();
    ASSERT_NE(menu.currencyNumber, nullptr);
    EXPECT_STREQ(menu.currencyNumber->shownText, "0");
    // The message closed, the screen fades out and in over the new list.
    frames(40);
    frame(kConfirm);
    frames(40);
    EXPECT_EQ(menu.state, Menu::kBrowse);
    EXPECT_EQ(menu.list->getPrice(2), 80) << "the second purchase's price";
}

TEST_F(InfRFMenuTest, AnUpgradeWaitsForItsPresentationAndRisesWhenTheResultIsConfirmed) {
    catalogue({upgrade(1, 0, kWork, 0, {1}), upgrade(2, 1, kWork2, 0, {1, 2})});
    currency(1000);
    Menu& menu = open();
    frames(15);
    confirmAndBuy();
    ASSERT_EQ(menu.state, Menu::kResultRunning);
    EXPECT_EQ(items().getPartyItemCount(kCurrency), 900u) << "paid as the presentation starts";
    EXPECT_EQ(m_app->getWork(kWork), 0) << "the level rises only once confirmed";

    // The field function's first wait (sub-command 41) holds until the gauge
    // has run and the message is up.
    int shownWaits = 0;
    // Polls once a frame, as the script does. The cap of 300 turns a wait that never ends into a
    // failed check instead of a hang, and the lower bound below shows that the wait really held.
    while (menu.waitResultShown() && shownWaits < 300) {
        frame();
        ++shownWaits;
    }
    EXPECT_GT(shownWaits, 10);
    EXPECT_LT(shownWaits, 300);
    EXPECT_EQ(menu.state, Menu::kResultShown);
    EXPECT_EQ(menu.resultPhase, 1);
    EXPECT_STREQ(m_app->messageWindow.getShownText(), "Done1");
    EXPECT_TRUE(menu.waitResultClosed());
    // No frame ran since the phase was 1, so the call to waitResultClosed() itself moved the
    // hand-shake on; it is more than a query.
    EXPECT_EQ(menu.resultPhase, 2);
    frames(40);
    frame(kConfirm);
    EXPECT_EQ(m_app->getWork(kWork), 1);
    EXPECT_EQ(menu.state, Menu::kReturning);
    EXPECT_FALSE(menu.waitResultClosed());
    // Level 2 of 2: the maxed upgrade stays under the cursor, marked.
    EXPECT_EQ(menu.list->currentId(), 1);
    EXPECT_TRUE(menu.list->isMaxed(0));
    frames(40);
    EXPECT_EQ(menu.state, Menu::kBrowse);
    EXPECT_EQ(menu.resultPhase, 0);
    EXPECT_EQ(menu.list->currentId(), 1);
}

TEST_F(InfRFMenuTest, AnUpgradeMarkedSoWaitsForTheFieldsEventBeforeTheListComesBack) {
    // The 0x2 flag is what sends the confirmed result to kWaitEvent; the same upgrade without it
    // goes straight to kReturning.
    catalogue({upgrade(1, 0, kWork, 0, {1, 2}, 0x2)});
    currency(1000);
    Menu& menu = open();
    frames(15);
    confirmAndBuy();
    while (menu.waitResultShown()) {
        frame();
    }
    frames(40);
    frame(kConfirm);
    EXPECT_EQ(menu.state, Menu::kWaitEvent);
    EXPECT_FALSE(menu.waitResultClosed()) << "the function may end";
    frame();
    EXPECT_EQ(menu.state, Menu::kReturning) << "no event runs without a field";
}

TEST_F(InfRFMenuTest, ASkipDuringThePresentationEndsTheFirstWaitAndStillShowsTheResult) {
    catalogue({upgrade(1, 0, kWork, 0, {1, 2})});
    currency(1000);
    Menu& menu = open();
    frames(15);
    confirmAndBuy();
    ASSERT_EQ(menu.state, Menu::kResultRunning);
    // The screen still black from the event when the function starts.
    m_app->fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    EXPECT_FALSE(menu.waitResultShown());
    EXPECT_TRUE(menu.skipResult);
    EXPECT_EQ(menu.state, Menu::kResultShown);
    // After a skip the state reaches kResultShown before the message is up; it takes this further
    // frame, and the level still waits for the confirm.
    frame();
    EXPECT_TRUE(m_app->isSystemMessageOpen(false)) << "the result still comes to be confirmed";
    frames(40);
    frame(kConfirm);
    EXPECT_EQ(m_app->getWork(kWork), 1);
    EXPECT_EQ(menu.state, Menu::kReturning);
}

TEST_F(InfRFMenuTest, AnUpgradeWithoutPresentationRisesAtOnceAndClosesTheMenu) {
    // The final 2 selects the upgrade without presentation. The price of 100 leaves 50 of 150, and
    // the work slot rises without a result to confirm.
    catalogue({upgrade(1, 0, kWork, 0, {1, 2}, 0, 0, 2)});
    currency(150);
    Menu& menu = open();
    frames(15);
    confirmAndBuy();
    EXPECT_EQ(m_app->getWork(kWork), 1);
    EXPECT_EQ(items().getPartyItemCount(kCurrency), 50u);
    EXPECT_EQ(menu.state, Menu::kClosing);
}

// There is one pip more than there are steps, 33 apart, so the first stands at middle - 33 * (pips
// - 1) / 2. About 1421 in the list view, three pips start at 1388 and four at 1371.5; the result
// view does the same about 932.
TEST_F(InfRFMenuTest, TheGaugesPipsStandCentredOnTheirViewsMiddle) {
    struct Case {
        std::vector<N> values;
        std::vector<float> listX;
        std::vector<float> resultX;
    } cases[] = {
        {{1, 2}, {1388.0f, 1421.0f, 1454.0f}, {899.0f, 932.0f, 965.0f}},
        {{1, 2, 3}, {1371.5f, 1404.5f, 1437.5f, 1470.5f}, {882.5f, 915.5f, 948.5f, 981.5f}},
    };
    for (const Case& c : cases) {
        m_app->setWork(kWork, 0);
        catalogue({upgrade(1, 0, kWork, 0, c.values)});
        currency(1000);
        Menu& menu = open();
        frames(15);
        for (std::size_t j = 0; j < c.listX.size(); ++j) {
            EXPECT_FLOAT_EQ(menu.pipX[j], c.listX[j]) << j;
        }
        confirmAndBuy();
        (void)menu.waitResultShown();
        frames(30);
        for (std::size_t j = 0; j < c.resultX.size(); ++j) {
            EXPECT_FLOAT_EQ(menu.resultPipX[j], c.resultX[j]) << j;
        }
        // The menu is destroyed before the next pass replaces the table, and a result message
        // still up is closed with it.
        m_menu.reset();
        m_app->closeSystemMessage();
    }
}

TEST_F(InfRFMenuTest, ThePartySizesValuesReadFourLessAndItemsShowOwnedAndAfter) {
    // Slot 49 gets the four-less reading: its 5 is shown as 1 and the next step, 6, as 2. Item 100
    // is shown unchanged, 3 owned and 4 after buying.
    m_app->setWork(49, 5);
    catalogue({upgrade(1, 0, 49, 5, {6, 7}), item(2, 1, 0, {50})});
    ASSERT_EQ(items().addPartyItem(100, 3), 3u);
    Menu& menu = open();
    frames(15);
    UIDraw::Recorder recorder;
    UIDraw::setRecorder(&recorder);
    menu.render();
    auto texts = [&] {
        std::vector<std::string> out;
        for (const UIDraw::Call& call : recorder.ofKind(UIDraw::Call::kText)) {
            out.push_back(call.text);
        }
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{" 1", "#9C 2"})) << "5 and 6 less 4";
    frame(kDown);
    frames(15);
    // The recorder keeps adding calls, so the first render's texts must go before the second is
    // compared.
    recorder.calls.clear();
    menu.render();
    EXPECT_EQ(texts(), (std::vector<std::string>{" 3", "#9C 4"}));
    // The recorder is a local object that UIDraw holds by pointer; it is taken out before it goes
    // out of scope.
    UIDraw::setRecorder(nullptr);
}

}  // namespace
