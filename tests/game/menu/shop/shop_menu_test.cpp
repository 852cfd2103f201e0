// The shop on the demo field: the opens it refuses, the command list it
// builds, the close that gives the field back, the button test with the
// right stick's counters and the lock, the command column's moves, and
// buying and selling through the counter and the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

// The four ids miss something different each, and one screen object takes them in a row, so a
// refused open that left state behind would show in the next round or in the normal open at the
// end.
TEST_F(ShopOnDemo, AnOpenThatLacksARowOrACommandStaysClosedAndLeavesTheFieldAlone) {
    // The field holds its shop through the base type ShopMenu, while the checks below read members
    // of ShopMenuScreen, so the test stops here if another kind of shop is installed.
    ASSERT_NE(dynamic_cast<ShopMenuScreen*>(field().getHeapMembers().shopMenu), nullptr) << "the installed maker's";
    for (const std::uint16_t id : {std::uint16_t{999}, kNoKindShop, kNoRatesShop, kEmptyShop}) {
        shop().open(id, 0, 0.0f);
        EXPECT_FALSE(shop().isOpen()) << "shop " << id;
        // The value -1 is what m_state holds while the shop is closed, both before a first open
        // and after a close.
        EXPECT_EQ(shop().m_state, -1) << "shop " << id;
        EXPECT_FALSE(field().isMenuOpen(0x2)) << "shop " << id;
        EXPECT_FALSE(shop().isPausedByMenu()) << "shop " << id << ": beginMenu never ran";
    }
    // A shop that opens afterwards opens normally.
    openShop(kPlainShop);
    EXPECT_EQ(shop().state(), ShopState::Command);
    EXPECT_TRUE(field().isMenuOpen(0x2));
}

TEST_F(ShopOnDemo, TheCommandListTakesSevenIdsAndAnIdAboveSixteenHasNoButton) {
    openShop(kLongShop);
    ASSERT_EQ(shop().m_commandList.count(), 7u);
    // These are command ids in display order, not sorted. Id 20 has no widget but keeps its place
    // as the third entry, so id 2 is still the fifth entry and its button is expected at the fifth
    // position.
    const std::uint16_t expected[] = {0, 1, 20, 4, 2, 3, 9};
    for (std::uint32_t n = 0; n < 7; ++n) {
        EXPECT_EQ(shop().m_commandList[n], expected[n]) << n;
    }
    // The widget arrays are indexed by command id and end below 20, so the loop runs over ids and
    // leaves 20 out. Buttons of unlisted commands exist too and have to be hidden.
    for (std::uint16_t id = 0; id < ShopMenuScreen::kCommandCount; ++id) {
        const bool listed = id == 0 || id == 1 || id == 4 || id == 2 || id == 3 || id == 9;
        EXPECT_EQ(shop().m_uiCommand[id]->isHiddenInTree(), !listed) << "command " << id;
    }
    // The fifth entry's button stands at the fifth place.
    EXPECT_FLOAT_EQ(shop().m_uiCommand[2]->getPosition().getX(), 404.0f);
    EXPECT_FLOAT_EQ(shop().m_uiCommand[2]->getPosition().getY(), 510.0f);
}

TEST_F(ShopOnDemo, OpeningTwiceIsRefusedAndClosingGivesTheFieldBack) {
    openShop(kPlainShop);
    EXPECT_TRUE(shop().isPausedByMenu());
    // The second open names a different shop, because opening kPlainShop again would leave the
    // same title id whether or not the call was refused.
    shop().open(kLeaveShop, 0, 0.0f);
    EXPECT_EQ(shop().m_shopTitle->id, kPlainShop) << "the second open changed nothing";
    // The timer is zeroed first, so a value above 0.4 afterwards can only have been set by the
    // close. The bound lies a tenth of a second under the half second, which leaves room for
    // frames counted off since.
    field().m_campCloseTimer = 0.0f;
    // Action 1001 is cancel, and on the command list it closes the whole shop; on a page such as
    // Sell it only goes back to the list.
    pressAction(1001);
    EXPECT_FALSE(shop().isOpen());
    EXPECT_EQ(shop().m_state, -1);
    EXPECT_EQ(shop().m_shopTitle, nullptr);
    EXPECT_EQ(shop().m_isIngredient, 0);
    EXPECT_FALSE(field().isMenuOpen(0x2));
    EXPECT_GT(field().m_campCloseTimer, 0.4f) << "the field's menu waits half a second";
    // Open again: the cycle repeats.
    openShop(kPlainShop);
    EXPECT_TRUE(shop().isOpen());
}

// With one entry the first and the last are the same, so wrapping up or down and jumping left or
// right must all end on index 0.
TEST_F(ShopOnDemo, TheLeaveCommandClosesAndAOneEntryListNeverMoves) {
    openShop(kLeaveShop);
    for (const std::uint32_t pad : {kPadUp, kPadDown, kPadLeft, kPadRight}) {
        press(pad);
        EXPECT_EQ(shop().m_commandCursor, 0u) << "pad " << pad;
    }
    // Decide acts on entry 0, which is the leave command in this shop, so it closes the screen as
    // cancel would.
    pressAction(1000);
    EXPECT_FALSE(shop().isOpen());
}

TEST_F(ShopOnDemo, TheCommandCursorWrapsAndJumpsAndComesBackToTheSavedCommand) {
    openShop(kPlainShop);
    struct Case {
        std::uint32_t from;
        std::uint32_t pad;
        std::uint32_t to;
    };
    // The plain shop has three entries, 0 to 2. Up from 0 wraps to 2 and down from 2 wraps to 0,
    // while left goes to the first entry and right jumps to the last, from 0 straight to 2.
    for (const Case c : {Case{0, kPadUp, 2}, Case{2, kPadDown, 0}, Case{1, kPadLeft, 0}, Case{0, kPadRight, 2},
                         Case{0, kPadDown, 1}}) {
        // The cursor is written directly, so a case does not depend on where the one before it
        // ended.
        shop().m_commandCursor = c.from;
        press(c.pad);
        EXPECT_EQ(shop().m_commandCursor, c.to) << c.from << " by pad " << c.pad;
    }
    // On Sell (the second command), then back: the cursor is on Sell and it is lit.
    shop().m_commandCursor = 1;
    pressAction(1000);
    ASSERT_EQ(shop().state(), ShopState::Sell);
    settle();
    pressAction(1001);
    ASSERT_EQ(shop().state(), ShopState::Command);
    EXPECT_EQ(shop().m_commandCursor, 1u);
    // The lit button is tracked apart from the cursor, so both are checked: a restored cursor with
    // another button lit would mislead the player.
    EXPECT_EQ(shop().m_litCommand, shop().m_uiCommand[1]);
}

TEST_F(ShopOnDemo, TheRightStickCountersFireOnFrameOneThenEveryOtherFrameFromFifteen) {
    openShop(kPlainShop);
    // The lock is cleared by hand so that the hold counter alone decides the answers below.
    shop().m_inputLocked = 0;
    // Button 20 is the stick pushed up (counter 0).
    std::vector<std::uint32_t> pressFrames;
    std::vector<std::uint32_t> repeatFrames;
    for (std::uint32_t held = 1; held <= 21; ++held) {
        // Writing the counter stands in for holding the stick, which makes the held frame exact
        // and needs no stepping of the screen.
        shop().m_stickHold[0] = held;
        // With 1 as the last argument the test answers on the first held frame only; with 2, as
        // below, it also answers on the repeats of a button kept down.
        if (shop().isButtonTriggered(20, 1000, 1)) {
            pressFrames.push_back(held);
        }
        if (shop().isButtonTriggered(20, 1000, 2)) {
            repeatFrames.push_back(held);
        }
    }
    EXPECT_EQ(pressFrames, (std::vector<std::uint32_t>{1}));
    // The repeats start at frame 15 and then come on every second frame, so 14 and 16 give
    // nothing. Running up to 21 takes in four repeats, enough to show the spacing.
    EXPECT_EQ(repeatFrames, (std::vector<std::uint32_t>{1, 15, 17, 19, 21}));
}

TEST_F(ShopOnDemo, WhileTheScreenMovesOnlyTheLockedButtonsAreIgnored) {
    openShop(kPlainShop);
    // Decide is down: a button it may be bound to answers unless locked.
    m_app->setActionHoldFrames(static_cast<std::uint32_t>(KX3App::getActionButton(1000)), 1);
    struct Case {
        std::int32_t button;
        bool honoured;
    };
    // Only the button bound to decide is held, yet every number in this table must answer once
    // unlocked. The press is therefore found through the action, and the number passed in settles
    // whether the lock applies.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{6, false}, Case{10, false}, Case{24, false},
                         Case{25, false}, Case{4, true}, Case{5, true}, Case{11, true}}) {
        // The lock is set again for each case and lifted for the second call. That second call is
        // the control: it shows that a refusal came from the lock and not from a missing press.
        shop().m_inputLocked = 1;
        EXPECT_EQ(shop().isButtonTriggered(c.button, 1000, 2), c.honoured) << "button " << c.button;
        shop().m_inputLocked = 0;
        EXPECT_TRUE(shop().isButtonTriggered(c.button, 1000, 2)) << "button " << c.button << " unlocked";
    }
    m_app->setActionHoldFrames(static_cast<std::uint32_t>(KX3App::getActionButton(1000)), 0);
}

TEST_F(ShopOnDemo, AnOpenMessageWindowTakesTheFrame) {
    openShop(kPlainShop);
    m_app->showSystemMessage("A message.");
    // The message gets thirty frames to open before the first press, so that the press meets the
    // window and not the page.
    frames(30);
    const std::uint32_t before = shop().m_commandCursor;
    press(kPadDown);
    EXPECT_EQ(shop().m_commandCursor, before) << "the page under the message saw nothing";
    pressAction(1000);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    // The cursor still stands on the first command, Buy, so a press that leaked through the
    // message would have changed the state to Buy.
    EXPECT_EQ(shop().state(), ShopState::Command) << "the press only closed the message";
}

TEST_F(ShopOnDemo, BuyingTwoWithTheCounterAndSellingOne) {
    ItemManager& items = *m_app->getItemManager();
    items.setVuve(5000);
    // The party's rods are taken away first, so the counts of 2 and 1 further down are exact and
    // do not depend on what the demo starts with.
    items.subPartyItem(kRod, items.getPartyItemCount(kRod));
    openShop(kPlainShop);
    pressAction(1000);
    ASSERT_EQ(shop().state(), ShopState::Buy);
    settle();
    UIItem_List* goods = shop().m_uiShopItemList;
    ASSERT_GE(goods->menu.getCount(), 2);
    // The rod is the second of the goods.
    press(kPadDown);
    ASSERT_EQ(ShopMenuScreen::cursorItem(goods), kRod);
    settle();
    pressAction(1000);
    ASSERT_EQ(shop().m_step, 1u) << "the counter";
    // A rod costs 1000 here: 5000 / 1000 gives the limit of 5, and buying two leaves 5000 - 2 x
    // 1000 = 3000.
    EXPECT_EQ(shop().m_uiCounter->maxValue, 5) << "5000 Vuve buys five";
    press(kPadUp);
    // The counter starts at 1, so a single press up makes it 2.
    EXPECT_EQ(shop().m_uiCounter->value, 2);
    settle();
    pressAction(1000);
    ASSERT_EQ(shop().m_step, 2u) << "the question";
    answerYes();
    EXPECT_EQ(items.getVuve(), 3000u);
    EXPECT_EQ(items.getPartyItemCount(kRod), 2u);
    // A weapon of slot 0: the target choice follows; cancel ends it.
    EXPECT_NE(shop().m_targetStep, 0);
    settle();
    // Cancel is needed twice. This first one ends only the target choice and stays on the Buy
    // page; the second one, after the screen has settled, returns to the command list.
    pressAction(1001);
    EXPECT_EQ(shop().m_targetStep, 0);
    settle();
    pressAction(1001);
    ASSERT_EQ(shop().state(), ShopState::Command);
    settle();
    // Sell: the rod is on the third tab (category 150).
    press(kPadDown);
    pressAction(1000);
    ASSERT_EQ(shop().state(), ShopState::Sell);
    EXPECT_EQ(shop().m_uiSellList->menu.tabs.current, 0u) << "Sell opens on the first tab";
    settle();
    // Button 5 moves one tab on. It is held for one frame and released for one, twice over,
    // because a button kept down would not count as two presses; the tabs go 0, 1, 2.
    m_app->setActionHoldFrames(5, 1);
    step(kFrame);
    m_app->setActionHoldFrames(5, 0);
    step(kFrame);
    m_app->setActionHoldFrames(5, 1);
    step(kFrame);
    m_app->setActionHoldFrames(5, 0);
    step(kFrame);
    ASSERT_EQ(shop().m_uiSellList->menu.tabs.current, 2u);
    ASSERT_EQ(ShopMenuScreen::cursorItem(shop().m_uiSellList), kRod);
    settle();
    pressAction(1000);
    ASSERT_EQ(shop().m_step, 1u);
    // When selling, the limit comes from the units owned, which are the two rods just bought.
    EXPECT_EQ(shop().m_uiCounter->maxValue, 2);
    settle();
    pressAction(1000);
    answerYes();
    // One rod sells for 1000 / 4 = 250, so 3000 becomes 3250.
    EXPECT_EQ(items.getVuve(), 3250u) << "a quarter of the price";
    EXPECT_EQ(items.getPartyItemCount(kRod), 1u);
}

TEST_F(ShopOnDemo, ASaleStopsAtTheMoneysCap) {
    ItemManager& items = *m_app->getItemManager();
    // The money starts 500 below the cap. Ten rods at 250 each would bring 2500, so the room under
    // the cap has to limit the counter and not the stock.
    items.setVuve(ShopMenuScreen::kMoneyCap - 500);
    items.subPartyItem(kRod, items.getPartyItemCount(kRod));
    (void)items.addPartyItem(kRod, 10);
    openShop(kPlainShop);
    shop().setState(ShopState::Sell);
    shop().m_uiSellList->menu.tabs.setCurrent(2);
    // The list holds the goods of the tab that was current when it was built, so it is built again
    // after the tab has been set directly.
    shop().buildItemList(static_cast<std::int32_t>(ShopState::Sell), false);
    settle();
    ASSERT_EQ(ShopMenuScreen::cursorItem(shop().m_uiSellList), kRod);
    pressAction(1000);
    ASSERT_EQ(shop().m_step, 1u);
    EXPECT_EQ(shop().m_uiCounter->maxValue, 2) << "two sales of 250 fill the room of 500";
}

TEST_F(ShopOnDemo, AnItemThatMayNotBeSoldIsListedGreyAndRefused) {
    ItemManager& items = *m_app->getItemManager();
    (void)items.addPartyItem(kLongRod, 1);
    (void)items.addPartyItem(kBait, 1);
    openShop(kPlainShop);
    shop().setState(ShopState::Sell);
    shop().m_uiSellList->menu.tabs.setCurrent(7);
    shop().buildItemList(static_cast<std::int32_t>(ShopState::Sell), false);
    const ListMenuEntry* longRod = shop().m_uiSellList->menu.findEntry(kLongRod);
    const ListMenuEntry* bait = shop().m_uiSellList->menu.findEntry(kBait);
    ASSERT_NE(longRod, nullptr);
    ASSERT_NE(bait, nullptr);
    // Comparing the masked flags with the mask itself asks for every bit of kGreyed, while the
    // bait below must have none of them.
    EXPECT_EQ(longRod->flags & ShopMenuScreen::kGreyed, ShopMenuScreen::kGreyed) << "no sellable flag";
    EXPECT_EQ(bait->flags & ShopMenuScreen::kGreyed, 0u) << "3 x 100 reaches 100";
    settle();
    // The cursor is placed by item id, so the case does not rely on the order of the rows in this
    // tab.
    shop().m_uiSellList->menu.setCursorByValue(kLongRod);
    pressAction(1000);
    // Step 0 is the list itself: a refused item opens neither the counter (step 1) nor the
    // question (step 2).
    EXPECT_EQ(shop().m_step, 0u);
    EXPECT_TRUE(m_app->isSystemMessageOpen(false) || m_app->isSystemMessageOpen(true));
}

TEST_F(ShopOnDemo, AOneTimeItemIsASingleUnitAndRefusedOnceBoughtEvenAfterItWasSold) {
    ItemManager& items = *m_app->getItemManager();
    items.setVuve(1000);
    items.subPartyItem(kPotion, items.getPartyItemCount(kPotion));
    openShop(kPlainShop);
    pressAction(1000);
    settle();
    shop().m_uiShopItemList->menu.setCursorByValue(kPotion);
    pressAction(1000);
    // The step goes from 0 to 2, since a single unit leaves nothing to count.
    ASSERT_EQ(shop().m_step, 2u) << "a row of kind 1 asks at once";
    answerYes();
    EXPECT_EQ(items.getPartyItemCount(kPotion), 1u);
    EXPECT_TRUE(m_app->checkFlag(kOneTimeFlag));
    // The potion is removed again so that the refusal below cannot come from owning one; what
    // remains from the purchase is the one-time flag.
    items.subPartyItem(kPotion, 1);
    settle();
    pressAction(1000);
    EXPECT_EQ(shop().m_step, 0u) << "refused";
    EXPECT_EQ(items.getPartyItemCount(kPotion), 0u);
    // The potion costs 100 and is charged once: 1000 - 100 = 900, and the refused second try takes
    // nothing.
    EXPECT_EQ(items.getVuve(), 900u);
}

TEST_F(ShopOnDemo, ReleasingANeverOpenedShopDeletesItsWidgets) {
    // The widgets exist before a first open, so release has them to delete even here. Its members
    // must come back as null, because the open below runs on the same object.
    EXPECT_EQ(shop().release(), 0);
    EXPECT_EQ(shop().m_state, -1);
    EXPECT_EQ(shop().m_uiRoot, nullptr);
    EXPECT_EQ(shop().m_uiCommand[0], nullptr);
    EXPECT_EQ(shop().getUIItems(), nullptr);
    // Opening after the release finds no widgets and still works its rows.
    shop().open(kPlainShop, 0, 0.0f);
    // With the widgets gone, open and close must cope with null widget pointers and still go
    // through the shop's rows and state.
    EXPECT_TRUE(shop().isOpen());
    EXPECT_EQ(shop().close(), 0);
}

TEST_F(ShopOnDemo, TheHelpLineFollowsTheCommandUnderTheCursor) {
    useTexts({{384, "Buy goods"}, {385, "Sell items"}, {386, "Exchange"}, {387, "Equip"}, {392, "Quartz"},
              {394, "Rest for %d Vuve"}, {397, "Leave"}, {401, "Break down"}});
    openShop(kLongShop);
    // The texts follow the list order 0, 1, 20, 4, 2, 3, 9. The third entry is empty because id 20
    // has no help text, and the fourth is Leave because its id is 4.
    const char* expected[] = {"Buy goods", "Sell items", "", "Leave", "Exchange", "Equip", "Quartz"};
    for (std::uint32_t n = 0; n < 7; ++n) {
        shop().m_commandCursor = n;
        // The help line is brought up to date during a frame, so one must run after the cursor is
        // moved by hand.
        frames(1);
        EXPECT_STREQ(shop().m_uiHelpText->getText(), expected[n]) << "entry " << n;
    }
    (void)shop().close();
    settle();
    // The inn's help takes the shop's rate field as its number.
    openShop(kWorkShop);
    shop().m_commandCursor = 1;
    frames(1);
    EXPECT_STREQ(shop().m_uiHelpText->getText(), "Rest for 40 Vuve");
    shop().m_commandCursor = 0;
    frames(1);
    EXPECT_STREQ(shop().m_uiHelpText->getText(), "Break down");
}

TEST_F(ShopOnDemo, AnEmptyBreakDownPageShowsItsTextAndDisablesTheListUntilItIsLeft) {
    useTexts({{383, "Nothing to break down"}});
    ItemManager& items = *m_app->getItemManager();
    // The rod and the rod part are what the party could break down in the demo, so both have to be
    // gone for the page to come up empty.
    for (const std::uint16_t id : {kRod, std::uint16_t{3380}}) {
        items.subPartyItem(id, items.getPartyItemCount(id));
    }
    openShop(kWorkShop);
    pressAction(1000);
    ASSERT_EQ(shop().state(), ShopState::BreakDown);
    EXPECT_EQ(shop().m_uiShopItemList->menu.getCount(), 0);
    EXPECT_FALSE(shop().m_uiEmptyText->isHiddenInTree() && shop().m_uiEmptyText->getParent() == nullptr);
    EXPECT_EQ(shop().m_uiEmptyText->getFlags() & UIItem::kHidden, 0u);
    EXPECT_STREQ(shop().m_uiEmptyText->getText(), "Nothing to break down");
    EXPECT_NE(shop().m_uiShopItemList->menu.m_flags & 0x800u, 0u) << "the list is disabled";
    EXPECT_NE(static_cast<UIItem*>(shop().m_uiCursor)->getFlags() & UIItem::kHidden, 0u);
    settle();
    pressAction(1001);
    // Leaving must undo all of it: text hidden, list enabled, cursor visible. The Buy page uses
    // the same list widget, so a flag left behind would disable buying as well.
    ASSERT_EQ(shop().state(), ShopState::Command);
    EXPECT_NE(shop().m_uiEmptyText->getFlags() & UIItem::kHidden, 0u);
    EXPECT_EQ(shop().m_uiShopItemList->menu.m_flags & 0x800u, 0u);
    EXPECT_EQ(static_cast<UIItem*>(shop().m_uiCursor)->getFlags() & UIItem::kHidden, 0u);
}

TEST_F(ShopOnDemo, ClosingOnlyPlaysTheOldPagesWayOut) {
    openShop(kPlainShop);
    pressAction(1000);
    ASSERT_EQ(shop().state(), ShopState::Buy);
    settle();
    const std::int32_t before = shop().m_uiShopItemList->menu.getCount();
    // The state is set directly from an open page, which takes the path where an old page leaves
    // and no new page is built.
    shop().setState(ShopState::Closed);
    EXPECT_EQ(shop().m_state, -1);
    EXPECT_FALSE(shop().isOpen());
    // The target of the colour animation is read, not its current value, because the fade itself
    // needs frames that this test does not run.
    EXPECT_FLOAT_EQ(shop().m_uiBuyPage->getColorValue().target.getW(), 0.0f) << "the buy page fades out";
    EXPECT_EQ(shop().m_uiShopItemList->menu.getCount(), before) << "no list was built";
}

TEST_F(ShopOnDemo, WidgetsAreRegisteredInTheirDrawingOrder) {
    const ShopMenuScreen& s = shop();
    std::vector<const UIItem*> order;
    // The screen's widgets form a linked list through m_next, and their order in it is the order
    // they are drawn in, so later ones cover earlier ones.
    for (const UIItem* item = s.getUIItems(); item != nullptr; item = item->m_next) {
        order.push_back(item);
    }
    // This gives a widget's index in the list. A widget that is not registered fails the check
    // inside and yields the list's length.
    const auto at = [&](const UIItem* item) {
        const auto found = std::find(order.begin(), order.end(), item);
        EXPECT_NE(found, order.end());
        return found - order.begin();
    };
    EXPECT_EQ(at(s.m_uiRoot), 0);
    EXPECT_EQ(at(s.m_uiCommandPanel), 1);
    // Each command's button, then its title, by command id.
    for (std::uint32_t n = 0; n + 1 < ShopMenuScreen::kCommandCount; ++n) {
        EXPECT_EQ(at(s.m_uiPageTitle[n]), at(s.m_uiCommand[n]) + 1) << n;
        EXPECT_EQ(at(s.m_uiCommand[n + 1]), at(s.m_uiPageTitle[n]) + 1) << n;
    }
    const UIItem* chain[] = {s.m_uiPageTitle[16], s.m_uiBuyPage,     s.m_uiShopItemList, s.m_uiSellPage,
                             s.m_uiSellList,      s.m_uiExchangePage,
                             static_cast<const UIItem*>(s.m_uiExchangeWindow),
                             static_cast<const UIItem*>(s.m_uiExchangeWindow2), s.m_uiTradePage,   s.m_uiShopItemListTrade,
                             static_cast<const UIItem*>(s.m_uiTradeWindow), s.m_uiEmptyText, s.m_uiHeaderLine,
                             static_cast<const UIItem*>(s.m_uiRecipeWindow), s.m_uiTargetList,
                             static_cast<const UIItem*>(s.m_uiCounter), s.m_uiShopName, s.m_uiHeaderBar,
                             s.m_uiHelpText, static_cast<const UIItem*>(s.m_uiVuveWindow), s.m_uiMoneyText,
                             s.m_uiDim, s.m_uiCursor, s.m_uiBlack};
    // Only the order is checked here, not adjacency, so other widgets may stand between two links
    // of the chain.
    for (std::size_t n = 0; n + 1 < std::size(chain); ++n) {
        EXPECT_LT(at(chain[n]), at(chain[n + 1])) << n;
    }
    // The black widget has to come last so that it can cover the whole screen.
    EXPECT_EQ(order.back(), s.m_uiBlack);
    // The open effect goes into the second list, not the first.
    EXPECT_EQ(std::find(order.begin(), order.end(), static_cast<const UIItem*>(s.m_uiOpenEffect)), order.end());
    EXPECT_EQ(s.getBackItems(), static_cast<const UIItem*>(s.m_uiOpenEffect));
}

TEST_F(ShopOnDemo, NothingIsDrawnBeforeTheFirstUpdateAfterTheOpen) {
    // open is called directly because openShop runs frames until the screen has settled, and by
    // then the flag would already be set.
    shop().open(kPlainShop, 0, 0.0f);
    EXPECT_EQ(shop().m_firstUpdateDone, 0);
    frames(1);
    EXPECT_EQ(shop().m_firstUpdateDone, 1);
    (void)shop().close();
    shop().open(kPlainShop, 0, 0.0f);
    // The first open left the flag at 1, so this shows that open itself resets it.
    EXPECT_EQ(shop().m_firstUpdateDone, 0) << "every open starts undrawn";
}

TEST_F(ShopOnDemo, AMissingTextIsEmptyWithOneLineForIt) {
    useTexts({{384, "Buy goods"}});
    openShop(kPlainShop);
    // The log is emptied after the open, so the count below covers only what the thirty frames
    // write.
    m_sink.clear();
    shop().m_commandCursor = 1;
    frames(30);
    EXPECT_STREQ(shop().m_uiHelpText->getText(), "") << "text 385 is missing";
    const std::vector<std::string> lines = m_sink.lines();
    // The missing text is looked up on frame after frame, but it may be reported just once or the
    // log would fill up.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("the text 385 is missing") != std::string::npos; }),
              1)
        << "one line over thirty frames";
    shop().m_commandCursor = 0;
    frames(1);
    EXPECT_STREQ(shop().m_uiHelpText->getText(), "Buy goods");
}

TEST_F(ShopOnDemo, TheOpeningEffectFollowsTheMenuVariantAndEachVoiceRunsOnce) {
    struct Case {
        bool infinity;
        std::int32_t route;
        const char* effect;
    };
    // The first and last cases share route 1 and differ in the flag alone, which shows that the
    // flag wins over the route: with it the effect is ui_camp00, without it ui_camp01.
    for (const Case c : {Case{true, 1, "system/ui_camp00.eff"}, Case{false, 2, "system/ui_camp03.eff"},
                         Case{false, 1, "system/ui_camp01.eff"}}) {
        if (c.infinity) {
            m_app->setFlag(29256);
        } else {
            m_app->resetFlag(29256);
        }
        m_app->setWork(92, c.route);
        // The voice counts keep growing from one case to the next, so each case compares with the
        // values read just before its own open.
        const std::int32_t opened = m_app->getWork(kOpenVoiceWork);
        const std::int32_t closed = m_app->getWork(kCloseVoiceWork);
        m_sink.clear();
        openShop(kPlainShop);
        const std::vector<std::string> lines = m_sink.lines();
        // The effect is recognised by its file name in the log lines written during the open.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(c.effect) != std::string::npos; }))
            << c.effect;
        EXPECT_EQ(m_app->getWork(kOpenVoiceWork), opened + 1) << "the open voice ran once";
        EXPECT_EQ(m_app->getWork(kCloseVoiceWork), closed);
        (void)shop().close();
        EXPECT_EQ(m_app->getWork(kCloseVoiceWork), closed + 1) << "the close voice ran once";
        settle();
    }
    m_app->resetFlag(29256);
}

// formatChoice is static and needs no screen, so this test runs without the field fixture.
TEST(ShopChoiceText, LanguageOneSwapsTheNameAndTheTotal) {
    ComposedText text;
    ShopMenuScreen::formatChoice(text, "%s x%d for %d?", "Rod", 2, 2000, 0);
    EXPECT_STREQ(text.c_str(), "Rod x2 for 2000?");
    // In language 1 the arguments are passed as total, count, name, so this format must begin with
    // the number: 2000, 2, Rod.
    ShopMenuScreen::formatChoice(text, "%d for %d of %s?", "Rod", 2, 2000, 1);
    EXPECT_STREQ(text.c_str(), "2000 for 2 of Rod?");
    // A format that asks for more than three takes nothing more.
    ShopMenuScreen::formatChoice(text, "%s %d %d %s!", "Rod", 2, 2000, 0);
    // The fourth placeholder finds no argument left and prints as nothing, which leaves the space
    // before the exclamation mark.
    EXPECT_STREQ(text.c_str(), "Rod 2 2000 !");
}

}  // namespace
}  // namespace ShopTest
