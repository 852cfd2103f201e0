// The shop's price, stock and quantity rules on the demo field's shops:
// unit prices with their truncations, what greys a goods entry, the
// counters' limits and the materials a trade takes.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/shop_tables.h"
#include "game/ui/ui_list.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

// The tests edit the live item rows, trade rows and party state that the shop reads, then call its
// rule functions directly or rerun its list passes, mostly without driving the menu by input. Rows
// and flags changed in one round of a loop are still there in the next, so each round sets the
// values it depends on.
class ShopRulesOnDemo : public ShopOnDemo {
protected:
    ItemManager& items() { return *m_app->getItemManager(); }
    // Takes away exactly the count held, so the bag ends at zero whatever the demo party started
    // with. Equipped pieces are not part of that count and stay on.
    void clearHeld(std::uint16_t id) { items().subPartyItem(id, items().getPartyItemCount(id)); }
    // A missing entry records a failure and returns false, so an EXPECT_FALSE around this call
    // still fails the test when the item is not listed. The mask comparison needs every bit of
    // kGreyed to be set, not just one of them.
    bool greyed(std::uint16_t id) {
        const ListMenuEntry* entry = shop().m_uiShopItemList->menu.findEntry(id);
        EXPECT_NE(entry, nullptr) << "item " << id;
        return entry != nullptr && (entry->flags & ShopMenuScreen::kGreyed) == ShopMenuScreen::kGreyed;
    }
    // Reruns the marking pass over the list that is already built, so a test can change money or
    // flags and read the entries again without reopening the shop.
    void mark() { shop().markUnavailableEntries(shop().m_uiShopItemList, true, false); }
};

TEST_F(ShopRulesOnDemo, UnitPricesTruncate) {
    struct Case {
        std::uint16_t shop;
        std::uint32_t price;
        std::uint32_t vuve;
        std::uint32_t medals;
        std::uint32_t sale;
    };
    // The medal price follows the shop's rate and the sale value does not. 250 in the plain shop
    // gives 250 / 5 = 50 medals and 250 / 4 = 62 on sale. 4000000000 at half rate gives
    // 2000000000, a fifth of that in medals, but still a quarter of the full price on sale. That
    // last price does not fit a signed 32-bit integer, and scaling it by a percentage in 32 bits
    // would wrap.
    for (const Case c : {Case{kPlainShop, 250, 250, 50, 62}, Case{kHalfRateShop, 1, 0, 0, 0},
                         Case{kHalfRateShop, 3, 1, 0, 0}, Case{kPlainShop, 4, 4, 0, 1},
                         Case{kHalfRateShop, 4000000000u, 2000000000u, 400000000u, 1000000000u}}) {
        openShop(c.shop);
        // Set after the shop is open: the price functions have to read the row when they are
        // called, not a price kept from the opening.
        item(kTonic).price = c.price;
        EXPECT_EQ(shop().vuveUnitPrice(item(kTonic)), c.vuve) << c.shop << " at " << c.price;
        EXPECT_EQ(shop().medalUnitPrice(item(kTonic)), c.medals) << c.shop << " at " << c.price;
        EXPECT_EQ(ShopMenuScreen::saleUnitValue(item(kTonic)), c.sale) << c.price;
        (void)shop().close();
        settle();
    }
}

// Goes from 250 to 249 and back because the marking pass works on entries that keep their flags
// between passes. It has to clear the grey as well as set it.
TEST_F(ShopRulesOnDemo, MoneyGreysAnEntryAndComesBackOnTheNextPass) {
    openShop(kPlainShop);
    shop().setState(ShopState::Buy);
    items().setVuve(250);
    mark();
    EXPECT_FALSE(greyed(kTonic)) << "the unit price equals the money";
    items().setVuve(249);
    mark();
    EXPECT_TRUE(greyed(kTonic));
    items().setVuve(250);
    mark();
    EXPECT_FALSE(greyed(kTonic)) << "enabled again";
    // A one-time item with its flag set stays grey whatever the money.
    items().setVuve(100000);
    // The money is already far above the price, so a grey entry here can only come from the flag.
    m_app->setFlag(kOneTimeFlag);
    mark();
    EXPECT_TRUE(greyed(kPotion));
}

TEST_F(ShopRulesOnDemo, ALimitedItemWithFlagNumberZeroGreysOnceOneIsHeldAnywhere) {
    item(kRod).action.flags |= ShopMenuScreen::kLimitedHolding;
    // With no flag number there is nothing to record that the item was obtained, so the rule has
    // to look at what the party holds and wears.
    item(kRod).action.flagNo = 0;
    clearHeld(kRod);
    items().setVuve(100000);
    openShop(kPlainShop);
    shop().setState(ShopState::Buy);
    mark();
    EXPECT_FALSE(greyed(kRod));
    EXPECT_FALSE(shop().isPossessionBlocked(item(kRod), false));
    // Worn by a character, none in the bag.
    items().area().equipment[5][0] = kRod;
    m_app->clearPendingList();
    mark();
    EXPECT_TRUE(greyed(kRod));
    EXPECT_TRUE(shop().isPossessionBlocked(item(kRod), false)) << "the purchase is refused too";
    // With a flag number the party may hold a full stack but one.
    items().area().equipment[5][0] = ShopMenuScreen::kNoItem;
    // Under flag number zero a single rod was enough to grey the entry. With number 5, three in
    // the bag leave it enabled.
    item(kRod).action.flagNo = 5;
    (void)items().addPartyItem(kRod, 3);
    m_app->clearPendingList();
    mark();
    EXPECT_FALSE(greyed(kRod));
}

TEST_F(ShopRulesOnDemo, TheBuyCountersLimit) {
    openShop(kPlainShop);
    clearHeld(kRod);
    struct Case {
        std::uint32_t vuve;
        std::uint32_t stack;
        std::uint32_t held;
        std::uint32_t limit;
    };
    // The rod costs 1000, so the limit is the smaller of money / 1000 and stack - held, raised to
    // at least 1. 5000 gives 5, 100000 gives 100 cut to 99, and 7 held of 10 leaves 3. No money or
    // a full stack still gives 1, so the result is a range for the counter and does not tell
    // whether a purchase is possible.
    for (const Case c : {Case{0, 99, 0, 1}, Case{999, 99, 0, 1}, Case{5000, 99, 0, 5}, Case{100000, 99, 0, 99},
                         Case{100000, 10, 7, 3}, Case{100000, 10, 10, 1}}) {
        items().setVuve(c.vuve);
        item(kRod).stackMax = c.stack;
        // Without this the rods of the previous round would add up: the last case would start from
        // 7 and ask for 10 more.
        clearHeld(kRod);
        if (c.held != 0) {
            (void)items().addPartyItem(kRod, c.held);
        }
        EXPECT_EQ(shop().getMaxBuyQuantity(kRod), c.limit) << c.vuve << " Vuve, " << c.held << " of " << c.stack;
    }
    EXPECT_EQ(shop().getMaxBuyQuantity(ShopMenuScreen::kNoItem), 1u);
    // The medal shop: medals over the medal price; no Vuve still gives 1.
    item(kRod).stackMax = 99;
    clearHeld(kRod);
    (void)shop().close();
    settle();
    openShop(kMedalShop);
    shop().setState(ShopState::MedalShop);
    items().setVuve(0);
    // The 5 expected below needs a balance from 1000 to 1199 at 200 medals each.
    items().addMedal(1000);
    EXPECT_EQ(shop().getMaxBuyQuantity(kRod), 1u) << "no Vuve";
    // One Vuve is enough to lift the limit from 1 to 5 although the rod costs 1000. Here the money
    // is only checked for being there and is not divided by the price.
    items().setVuve(1);
    EXPECT_EQ(shop().getMaxBuyQuantity(kRod), 5u) << "1000 medals at 200 each";
    // 4 / 5 truncates to 0, which must not be used as a divisor.
    item(kRod).price = 4;
    EXPECT_EQ(shop().getMaxBuyQuantity(kRod), 1u) << "a medal price of 0 buys one at a time";
}

// The limit is the smallest of 99, the room in the stack, the trades each material allows and the
// trades the money allows. Each step below adds one bound that is tighter than the ones before it.
TEST_F(ShopRulesOnDemo, TheTradeCountersLimitAndTheMaterialsTaken) {
    TradeTable& trades = *m_app->getTables().trade;
    // find() returns a const row. The cast lets the test edit the very row that the shop looks up
    // by this id.
    TradeTable::TradeData* trade = const_cast<TradeTable::TradeData*>(trades.find(1));
    ASSERT_NE(trade, nullptr);
    openShop(kPlainShop);
    clearHeld(kTonic);
    clearHeld(kBait);
    // With no money and a price of 0 the limit is still 99, so a free trade must skip the money
    // bound.
    items().setVuve(0);
    // No price and no materials: 99, then the stack.
    trade->price = 0;
    for (TradeTable::Pair& pair : trade->materials) {
        pair.itemId = ShopMenuScreen::kNoItem;
    }
    item(kTonic).stackMax = 99;
    EXPECT_EQ(shop().getMaxTradeQuantity(1), 99u);
    item(kTonic).stackMax = 40;
    EXPECT_EQ(shop().getMaxTradeQuantity(1), 40u);
    // Two baits a trade, seven held: three trades.
    trade->materials[0] = {kBait, 2};
    (void)items().addPartyItem(kBait, 7);
    EXPECT_EQ(shop().getMaxTradeQuantity(1), 3u);
    // A price: the money limits too.
    trade->price = 50;
    items().setVuve(100);
    EXPECT_EQ(shop().getMaxTradeQuantity(1), 2u);
    // A material counted 0 neither limits nor is taken.
    trade->materials[1] = {kLongRod, 0};
    // A count of 0 has to be skipped before dividing the held amount by it. No long rod is needed
    // for the limit to stay at 2.
    EXPECT_EQ(shop().getMaxTradeQuantity(1), 2u);
    // Two trades at two baits each take 4 of the 7.
    shop().consumeTradeMaterials(1, 2);
    EXPECT_EQ(items().getPartyItemCount(kBait), 3u);
    // An unknown trade gives 0, unlike the buy limit, which falls back to 1 for no item.
    EXPECT_EQ(shop().getMaxTradeQuantity(9876), 0u) << "no such trade";
}

TEST_F(ShopRulesOnDemo, GoodsForACharacterAreOfferedByTheirRestriction) {
    struct Case {
        std::uint16_t owner;
        bool flagged;
        bool offered;
    };
    // 0xFFFF stands for no owner. Owner 52 is offered with the character flag cleared, while owner
    // 7 needs it set.
    for (const Case c : {Case{0xFFFF, false, true}, Case{52, false, true}, Case{7, false, false}, Case{7, true, true}}) {
        item(kRod).action.ownerId = c.owner;
        if (c.flagged) {
            // Owner 7 comes first without the flag and then with it, so the flag is the only
            // difference between the last two rounds.
            m_app->set_menu_chr_flag(c.owner, 0x20000000, -1);
        } else if (c.owner < 64) {
            m_app->reset_menu_chr_flag(c.owner, 0x20000000, -1);
        }
        openShop(kPlainShop);
        shop().buildItemList(static_cast<std::int32_t>(ShopState::Buy), false);
        // A restricted item is left out of the list altogether; it is not listed and greyed.
        EXPECT_EQ(shop().m_uiShopItemList->menu.findEntry(kRod) != nullptr, c.offered) << "owner " << c.owner;
        (void)shop().close();
        settle();
    }
}

TEST_F(ShopRulesOnDemo, TheBargainListTakesThreeRegularSlotsAndSpecialOnesOnlyInInfinityMode) {
    const std::uint16_t goods[] = {kTonic, kRod, kPotion, kBait, kLongRod};
    for (std::uint32_t n = 0; n < 5; ++n) {
        // Slot n gets flag 3100 + n, so the rod in slot 1 has 3101 and the tonic in slot 0 has
        // 3100.
        m_app->fillBargainSlot(n, goods[n], static_cast<std::uint16_t>(3100 + n), 0);
    }
    m_app->fillBargainSlot(5, 3380, 3105, 1);
    // The remaining slots are emptied so that nothing already stored in them adds to the counts
    // below.
    for (std::uint32_t n = 6; n < KX3App::kBargainSlotCount; ++n) {
        m_app->setBargainSlot(n, ShopMenuScreen::kNoItem);
    }
    for (const bool infinity : {false, true}) {
        if (infinity) {
            m_app->setFlag(29256);
        } else {
            m_app->resetFlag(29256);
        }
        openShop(kBargainShop);
        shop().buildItemList(static_cast<std::int32_t>(ShopState::Buy), false);
        // Three of the five regular slots are listed, plus the one special slot in Infinity mode:
        // 3 + 1 = 4.
        EXPECT_EQ(shop().m_uiShopItemList->menu.getCount(), infinity ? 4 : 3) << "Infinity " << infinity;
        EXPECT_EQ(shop().m_uiShopItemList->menu.findEntry(kBait), nullptr) << "the fourth regular slot";
        (void)shop().close();
        settle();
    }
    m_app->resetFlag(29256);
    // An obtained item marks its slot sold; the ingredient's slot never.
    (void)m_app->getItemManager()->addPartyItem(kRod, 1);
    (void)m_app->getItemManager()->addPartyItem(kTonic, 1);
    openShop(kBargainShop);
    shop().buildItemList(static_cast<std::int32_t>(ShopState::Buy), false);
    // Both items were just added to the bag, yet only the rod's slot is marked.
    EXPECT_TRUE(m_app->checkFlag(3101));
    EXPECT_FALSE(m_app->checkFlag(3100)) << "category 210";
    // No slot filled: an empty list.
    for (std::uint32_t n = 0; n < KX3App::kBargainSlotCount; ++n) {
        m_app->setBargainSlot(n, ShopMenuScreen::kNoItem);
    }
    shop().buildItemList(static_cast<std::int32_t>(ShopState::Buy), false);
    // The shop stayed open and its list was rebuilt in place, so a count of 0 also shows that the
    // earlier entries were dropped.
    EXPECT_EQ(shop().m_uiShopItemList->menu.getCount(), 0);
}

TEST(ShopRecipes, AnIngredientsRecipesAndWhetherTheyCanBeMade) {
    NoteCookTable::CookData recipe;
    recipe.recipeIndex = 3;
    for (std::uint32_t n = 0; n < 8; ++n) {
        recipe.ingredientItems[n] = ShopMenuScreen::kNoItem;
    }
    recipe.ingredientItems[0] = 100;
    recipe.ingredientCounts[0] = 2;
    recipe.ingredientItems[1] = 335;
    recipe.ingredientCounts[1] = 0;
    EXPECT_TRUE(recipeUsesItem(recipe, 100));
    EXPECT_FALSE(recipeUsesItem(recipe, 335)) << "counted 0";
    EXPECT_FALSE(recipeUsesItem(recipe, 111));
    // This index overrides the ingredient list: item 111 is still in none of the slots, yet it now
    // matches.
    recipe.recipeIndex = NoteCookTable::kNoRecipeWord;
    EXPECT_TRUE(recipeUsesItem(recipe, 111)) << "the every-item recipe";
}

}  // namespace
}  // namespace ShopTest
