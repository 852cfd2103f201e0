// Trading and breaking down: a trade pays its materials (and money where
// the page asks for it) for its result, refusals change nothing, a weapon
// worn by its owner is used and replaced on the owner, the twelve-step
// upgrades' third trade earns the achievement, and a break-down gives its
// yield, bounded by the room the party has, and reports what it added.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/shop_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_text.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

constexpr std::uint16_t kOwner = 1;
constexpr std::int32_t kDecide = 1000;

// A test sets up stock, money and rows, lets enter() open a page with the cursor on its row, then
// decides and answers as a player would. It checks the message text, the party's counts and
// m_step, which is 0 on the list and 1 on the quantity counter.
class Trading : public ShopOnDemo {
protected:
    void SetUp() override {
        ShopOnDemo::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        // The conversions in each text have to fit the arguments the shop formats into it, in
        // order and type. Text 249 takes a number first and 250 a character.
        useTexts({{366, "Trade for %s x%d?"},
                  {379, "Swap for %s x%d?"},
                  {370, "Materials missing"},
                  {372, "Only once"},
                  {373, "No room for %s"},
                  {424, "%s wears it: make %s?"},
                  {382, "Break %s x%d?"},
                  {251, "Received:%s"},
                  {249, "[%d]%s x%d"},
                  {250, "[%c]%s x%d"}});
        for (const std::uint16_t id : {kTonic, kRod, kBait, kRodPart}) {
            clearHeld(id);
        }
        items().setVuve(500);
        // The break-down tests rely on these plain values. The worn-weapon tests overwrite the
        // owner and the category.
        item(kRodPart).action.ownerId = 0xFFFF;
        item(kRodPart).stackMax = 99;
        item(kRodPart).action.category = 137;
    }
    ItemManager& items() { return *m_app->getItemManager(); }
    void clearHeld(std::uint16_t id) { items().subPartyItem(id, items().getPartyItemCount(id)); }
    // Gives the live row, so an edit reaches the shop. The id must exist in the table, as the
    // result of find() is dereferenced unchecked.
    TradeTable::TradeData& trade(std::uint16_t id) {
        return *const_cast<TradeTable::TradeData*>(m_app->getTables().trade->find(id));
    }
    // The page entered and its list's cursor on the row (or, for the
    // break-down, the item).
    void enter(ShopState state, std::int64_t value) {
        openShop(kTradeShop);
        shop().setState(state);
        settle();
        // The tabbed page has a list of its own; the other pages share m_uiShopItemList.
        UIItem_List* list = state == ShopState::TabbedTrade ? shop().m_uiShopItemListTrade : shop().m_uiShopItemList;
        list->menu.setCursorByValue(value);
        // Checked before the entry is dereferenced on the next line. A failure here returns only
        // from enter(), and the calling test carries on.
        ASSERT_NE(ShopMenuScreen::cursorEntry(list), nullptr);
        ASSERT_EQ(ShopMenuScreen::cursorEntry(list)->value, value);
    }
    // Decide on the list, the counter set to the quantity and decided.
    void decideQuantity(std::int32_t quantity) {
        pressAction(kDecide);
        ASSERT_EQ(shop().m_step, 1u) << "the counter";
        settle();
        // Written straight into the counter instead of being stepped up by input, so callers pass
        // a quantity within its maximum.
        shop().m_uiCounter->value = quantity;
        pressAction(kDecide);
        ASSERT_TRUE(m_app->isChoiceOpen());
    }
    std::string message() const { return m_app->messageWindow.text; }
};

TEST_F(Trading, ATradeTakesTheMaterialsAndTheMoneyOnlyWhereThePageAsks) {
    struct Case {
        ShopState state;
        const char* question;
        std::uint32_t vuveLeft;
    };
    // A rod takes three baits, one tonic and, on the first two pages, 80 Vuve. The tabbed page
    // takes the same materials, leaves the money alone and asks with its own text.
    const Case cases[] = {
        {ShopState::Trade, "Trade for Rod x2?", 500 - 2 * 80},
        {ShopState::PlainTrade, "Trade for Rod x2?", 500 - 2 * 80},
        {ShopState::TabbedTrade, "Swap for Rod x2?", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        items().setVuve(500);
        clearHeld(kRod);
        (void)items().addPartyItem(kBait, 7);
        (void)items().addPartyItem(kTonic, 2);
        enter(c.state, kRodTrade);
        pressAction(kDecide);
        // 7 / 3 and 2 / 1 both give 2. The money would be enough for six, so it does not set the
        // limit.
        EXPECT_EQ(shop().m_uiCounter->maxValue, 2) << "seven baits and two tonics make two";
        settle();
        shop().m_uiCounter->value = 2;
        pressAction(kDecide);
        ASSERT_TRUE(m_app->isChoiceOpen());
        EXPECT_EQ(message(), c.question);
        answerYes();
        EXPECT_EQ(items().getPartyItemCount(kRod), 2u);
        EXPECT_EQ(items().getPartyItemCount(kBait), 1u);
        EXPECT_EQ(items().getPartyItemCount(kTonic), 0u);
        EXPECT_EQ(items().getVuve(), c.vuveLeft);
        EXPECT_EQ(shop().m_step, 0u);
        // One bait is left from 7 - 6. Carried into the next round it would make eight, and two
        // trades would then leave 2 instead of the expected 1.
        clearHeld(kBait);
        (void)shop().close();
        settle();
    }
}

TEST_F(Trading, RefusalsShowTheirTextAndChangeNothing) {
    struct Case {
        const char* what;
        std::uint32_t rods;  // held before
        bool oneTimeDone;
        std::uint32_t vuve;
        const char* text;
    };
    // The one-time and full-stack rounds have no materials either, yet they show their own texts,
    // so those two checks come before the one for materials.
    const Case cases[] = {
        {"no materials", 0, false, 500, "Materials missing"},
        {"one-time result already obtained", 0, true, 500, "Only once"},
        {"the stack is full", 99, false, 500, "No room for Rod"},
        {"money short of one trade", 0, false, 79, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearHeld(kRod);
        (void)items().addPartyItem(kRod, c.rods);
        items().setVuve(c.vuve);
        // Flags and flag number are both assigned in every round, so the one-time setting does not
        // carry over into the later cases.
        item(kRod).action.flags = c.oneTimeDone ? 0x8000000u : 0x8000u;
        item(kRod).action.flagNo = c.oneTimeDone ? kOneTimeFlag : 0;
        if (c.oneTimeDone) {
            m_app->setFlag(kOneTimeFlag);
        }
        // Only the money case gets materials, three baits and a tonic for exactly one trade. Being
        // 1 Vuve short of 80 is then the only reason left to refuse.
        if (c.text[0] == '\0') {
            (void)items().addPartyItem(kBait, 3);
            (void)items().addPartyItem(kTonic, 1);
            useTexts({{359, "Not enough Vuve"}});
        }
        enter(ShopState::Trade, kRodTrade);
        pressAction(kDecide);
        // The refusal comes on the list itself, before the counter opens.
        EXPECT_EQ(shop().m_step, 0u);
        EXPECT_TRUE(m_app->isSystemMessageOpen(false));
        EXPECT_EQ(message(), c.text[0] != '\0' ? c.text : "Not enough Vuve");
        EXPECT_EQ(items().getPartyItemCount(kRod), c.rods);
        EXPECT_EQ(items().getVuve(), c.vuve);
        m_app->closeSystemMessage();
        // Cleared in every round, since a flag left set would still mark the one-time result as
        // obtained.
        m_app->resetFlag(kOneTimeFlag);
        (void)shop().close();
        settle();
    }
}

TEST_F(Trading, TheOwnersOnlyBaseWeaponIsTakenFromHimAndTheNewOnePutOn) {
    ASSERT_TRUE(m_app->addPartyMember(kOwner));
    for (const std::uint16_t id : {kRod, kRodPart}) {
        item(id).action.category = 150;
        item(id).action.ownerId = kOwner;
    }
    (void)items().addPartyItem(kRod, 1);
    ASSERT_TRUE(items().setEquip(kOwner, kRod, 0, false));
    // Equipping moved the rod out of the bag, so the worn one is the only rod the trade can use.
    ASSERT_EQ(items().getPartyItemCount(kRod), 0u);
    enter(ShopState::Trade, kRodPartTrade);
    pressAction(kDecide);
    frames(2);
    // The question follows the decision directly; this path has no quantity counter.
    ASSERT_TRUE(m_app->isChoiceOpen()) << "asked whether to use the worn one";
    // Searched for instead of compared whole, because the text begins with the owner's name, which
    // this test does not fix.
    EXPECT_NE(message().find("wears it: make Reel grease?"), std::string::npos) << message();
    answerYes();
    frames(2);
    EXPECT_EQ(items().getEquip(kOwner, 0), kRodPart);
    EXPECT_EQ(items().getPartyItemCount(kRod), 0u);
    EXPECT_EQ(items().getPartyItemCount(kRodPart), 0u) << "worn, not held";
    // The trade's 40 Vuve are paid here as in a trade from the bag.
    EXPECT_EQ(items().getVuve(), 500u - 40u);
    // -1 means that no character is the target. It has to be back at that value after the trade,
    // or a later one could still point at this owner.
    EXPECT_EQ(shop().m_tradeTarget, -1);
}

// The rows are those of the test before, but this one neither adds kOwner to the party nor puts a
// rod in the bag, so the decision ends in the ordinary text for missing materials.
TEST_F(Trading, AWornWeaponWhoseOwnerHasLeftIsNotOffered) {
    for (const std::uint16_t id : {kRod, kRodPart}) {
        item(id).action.category = 150;
        item(id).action.ownerId = kOwner;
    }
    enter(ShopState::Trade, kRodPartTrade);
    pressAction(kDecide);
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_EQ(message(), "Materials missing");
    EXPECT_EQ(shop().m_tradeTarget, -1);
}

TEST_F(Trading, TheThirdTwelveStepUpgradeEarnsTheAchievement) {
    // Lives until the end of the test and so covers every report made in the loop.
    GameAppTest::StoreFixture store;
    openShop(kTradeShop);
    TradeTable::TradeData upgrade;
    upgrade.productId = 718;
    upgrade.materials[0] = {kBait, 1};
    TradeTable::TradeData other = upgrade;
    // The two rows differ only in their product, so the product id alone decides which trade
    // counts.
    other.productId = 719;
    m_app->setWork(158, 0);
    for (int n = 1; n <= 3; ++n) {
        // The other trade goes first in each round, so the counter must still stand at n - 1
        // before the upgrade raises it to n. The achievement must be absent after the first and
        // second upgrades and present after the third.
        shop().advanceTradeMissions(other);
        EXPECT_EQ(m_app->getWork(158), n - 1) << "not one of the set";
        shop().advanceTradeMissions(upgrade);
        EXPECT_EQ(m_app->getWork(158), n);
        EXPECT_EQ(m_app->isTrophyReported(16), n == 3) << "trade " << n;
    }
}

TEST_F(Trading, ABreakDownGivesTheYieldTimesTheQuantityAndReportsIt) {
    TradeTable::TradeData& row = trade(kRodPartTrade);
    row.returns[0] = {kBait, 2};
    // The second yield is emptied so that the report has a single pair.
    row.returns[1] = {ShopMenuScreen::kNoItem, 0};
    (void)items().addPartyItem(kRodPart, 3);
    // The break-down list is keyed by the item taken apart, not by the id of its trade row.
    enter(ShopState::BreakDown, kRodPart);
    decideQuantity(3);
    EXPECT_EQ(message(), "Break Reel grease x3?");
    answerYes();
    EXPECT_EQ(items().getPartyItemCount(kBait), 6u);
    EXPECT_EQ(items().getPartyItemCount(kRodPart), 0u);
    ASSERT_TRUE(m_app->isSystemMessageOpen(false));
    const std::string report = message();
    // rfind() with position 0 matches only at the start, so this is a prefix check. What stands
    // between the brackets is not compared.
    EXPECT_EQ(report.rfind("Received:[", 0), 0u) << report;
    EXPECT_NE(report.find("]Bait x6"), std::string::npos) << report;
    EXPECT_EQ(report.find('\n'), std::string::npos) << "one pair: no line breaks";
}

TEST_F(Trading, ABreakDownIsBoundedByTheRoomForItsYield) {
    TradeTable::TradeData& row = trade(kRodPartTrade);
    row.returns[0] = {kBait, 2};
    row.returns[1] = {kTonic, 1};
    item(kBait).stackMax = 10;
    (void)items().addPartyItem(kBait, 5);
    (void)items().addPartyItem(kRodPart, 3);
    enter(ShopState::BreakDown, kRodPart);
    pressAction(kDecide);
    ASSERT_EQ(shop().m_step, 1u);
    // The stack of 10 holds five baits already, and 5 / 2 gives 2, fewer than the three parts
    // held.
    EXPECT_EQ(shop().m_uiCounter->maxValue, 2) << "room for five baits: two break-downs";
    settle();
    shop().m_uiCounter->value = 2;
    pressAction(kDecide);
    answerYes();
    // 5 + 2 * 2 = 9, one below the stack's maximum.
    EXPECT_EQ(items().getPartyItemCount(kBait), 9u);
    EXPECT_EQ(items().getPartyItemCount(kTonic), 2u);
    EXPECT_EQ(items().getPartyItemCount(kRodPart), 1u);
    const std::string report = message();
    EXPECT_NE(report.find("Bait x4\n"), std::string::npos) << "two pairs: a break after each: " << report;
    EXPECT_NE(report.find("Tonic x2\n"), std::string::npos) << report;
    m_app->closeSystemMessage();
    frames(2);
    // A full stack refuses the break-down outright.
    (void)items().addPartyItem(kBait, 1);
    // One more bait filled the stack to 10. The tonics still have room, but one yield without any
    // is enough to refuse, and the last part is kept.
    pressAction(kDecide);
    EXPECT_EQ(shop().m_step, 0u);
    EXPECT_EQ(message(), "No room for Bait");
    EXPECT_EQ(items().getPartyItemCount(kRodPart), 1u);
}

}  // namespace
}  // namespace ShopTest
