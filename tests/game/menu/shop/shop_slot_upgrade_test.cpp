// The board slot upgrade: a slot at its top level is refused however its
// cost row stands, a raise takes the Shardel of its level and adds the new
// level's EP no higher than the raised maximum.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

constexpr std::uint16_t kBoardOwner = 1;
constexpr std::int32_t kSlotDecide = 1000;

class SlotUpgrade : public ShopOnDemo {
protected:
    void SetUp() override {
        ShopOnDemo::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        useTexts({{410, "At the top"}, {411, "Fixed"}, {414, "Raise it?"}, {363, "Short"}});
        ASSERT_TRUE(m_app->addPartyMember(kBoardOwner));
        items().setShardel(255, 1000);
    }
    ItemManager& items() { return *m_app->getItemManager(); }
    // A slot on one of the owner's lines (it gives EP as it rises).
    std::uint32_t lineSlot() {
        for (std::uint32_t slot = 2; slot < 9; ++slot) {
            if (items().getSlotLineIndex(kBoardOwner, slot) < 7) {
                return slot;
            }
        }
        ADD_FAILURE() << "no slot on a line";
        return 2;
    }
    void enterOn(std::uint32_t slot) {
        openShop(kPlainShop);
        shop().setState(ShopState::SlotUpgrade);
        settle();
        shop().m_lumicoreCharacter = kBoardOwner;
        shop().m_slotCursor = slot;
    }
    std::string message() const { return m_app->messageWindow.text; }
};

TEST_F(SlotUpgrade, ASlotAtItsTopLevelIsRefusedAndNothingIsPaid) {
    const std::uint32_t slot = lineSlot();
    items().setQuartzSlotLevel(kBoardOwner, slot, 4);
    enterOn(slot);
    pressAction(kSlotDecide);
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_EQ(message(), "At the top");
    EXPECT_EQ(items().getShardel(0), 1000u);
}

TEST_F(SlotUpgrade, ARaisePaysItsLevelsCostAndAddsEpUpToTheNewMaximum) {
    const std::uint32_t slot = lineSlot();
    items().setQuartzSlotLevel(kBoardOwner, slot, 1);
    m_app->refreshCharacterStatus(kBoardOwner);
    KX3App::CharacterStatus& status = *m_app->getCharacterStatus(kBoardOwner);
    const std::uint16_t maximumBefore = status.maxEp;
    status.ep = maximumBefore;
    enterOn(slot);
    pressAction(kSlotDecide);
    ASSERT_TRUE(m_app->isChoiceOpen()) << message();
    EXPECT_EQ(message(), "Raise it?");
    std::uint16_t cost[8] = {};
    ASSERT_TRUE(shop().slotUpgradeCost(kBoardOwner, slot, 2, cost));
    answerYes();
    EXPECT_EQ(items().getQuartzSlotLevel(kBoardOwner, slot), 2u);
    std::uint32_t paid = 0;
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        EXPECT_EQ(items().getShardel(kind), 1000u - cost[kind]) << "the cost of level 2, kind " << kind;
        paid += cost[kind];
    }
    EXPECT_GT(paid, 0u);
    KX3App::CharacterStatus& raised = *m_app->getCharacterStatus(kBoardOwner);
    EXPECT_GT(raised.maxEp, maximumBefore) << "the new level gives EP";
    EXPECT_EQ(raised.ep, raised.maxEp) << "the bonus stops at the new maximum";
    // From an EP well below the maximum the bonus is added whole.
    raised.ep = 5;
    pressAction(kSlotDecide);
    answerYes();
    EXPECT_EQ(items().getQuartzSlotLevel(kBoardOwner, slot), 3u);
    EXPECT_EQ(m_app->getCharacterStatus(kBoardOwner)->ep, 5u + items().getSlotValue(kBoardOwner, slot, 3));
}

}  // namespace
}  // namespace ShopTest
