// The offer to put equipment on after its purchase: the accessory slot it
// picks, a locked slot's refusal even when the item would fit, the refusal
// of an item whose worn one cannot go back, the equip that ends the offer,
// and the character shop's pick from the target list and its cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_tgt_list.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

constexpr std::uint32_t kSlot3Lock = 0x4000;
constexpr std::uint32_t kSlot4Lock = 0x8000;
constexpr std::uint32_t kSlot0Lock = 0x800;

// The party of one member, the target list's only card.
constexpr std::uint16_t kMember = 1;

class EquipOffer : public ShopOnDemo {
protected:
    void SetUp() override {
        ShopOnDemo::SetUp();
        ASSERT_TRUE(m_app->addPartyMember(kMember));
    }
    // The rod on the buy page's cursor and the offer begun on it, as a
    // purchase leaves it; the target list's first member is the target.
    std::uint16_t offerRod() {
        openShop(kPlainShop);
        pressAction(1000);
        EXPECT_EQ(shop().state(), ShopState::Buy);
        settle();
        shop().m_uiShopItemList->menu.setCursorByValue(kRod);
        EXPECT_EQ(ShopMenuScreen::cursorItem(shop().m_uiShopItemList), kRod);
        shop().beginTargetSelect();
        settle();
        EXPECT_GT(shop().m_uiTargetList->count(), 0u);
        return shop().m_uiTargetList->getSelectedId();
    }
    bool logged(const std::string& text) {
        const std::vector<std::string> lines = m_sink.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

// Slots 3 and 4 for an accessory, by the locks and what each holds.
TEST_F(EquipOffer, TheAccessorySlotFollowsTheLocksAndWhatIsWorn) {
    ItemManager& items = *m_app->getItemManager();
    ItemData& ring = item(kBait);
    ring.action.category = 192;
    ItemData& other = item(kPotion);
    other.action.category = 192;
    const std::uint16_t chr = kMember;
    struct Case {
        const char* what;
        std::uint32_t locks;
        std::uint16_t in3, in4;
        std::uint32_t slot;
    };
    const std::uint16_t none = ItemManager::kNoItem;
    const Case cases[] = {
        {"both free and empty", 0, none, none, 3},
        {"slot 3 locked", kSlot3Lock, none, none, 4},
        {"slot 4 locked", kSlot4Lock, none, none, 3},
        {"both locked", kSlot3Lock | kSlot4Lock, none, none, 3},
        {"slot 3 holds another, 4 empty", 0, kPotion, none, 4},
        {"slot 4 holds it", 0, none, kBait, 4},
        {"slot 3 holds it", 0, kBait, none, 3},
        {"both hold others", 0, kPotion, kPotion, 3},
    };
    for (const Case& c : cases) {
        m_app->reset_menu_chr_flag(chr, kSlot3Lock | kSlot4Lock, -1);
        for (const std::uint32_t slot : {3u, 4u}) {
            const std::uint16_t wanted = slot == 3 ? c.in3 : c.in4;
            if (wanted != none) {
                (void)items.addPartyItem(wanted, 1);
            }
            if (wanted != none) {
                (void)items.setEquip(chr, wanted, slot, false);
            } else {
                (void)items.clearEquipSlot(chr, slot);
            }
            ASSERT_EQ(items.getEquip(chr, slot), wanted) << c.what;
        }
        m_app->set_menu_chr_flag(chr, c.locks, -1);
        EXPECT_EQ(shop().offerSlotFor(chr, ring), c.slot) << c.what;
    }
}

// A locked slot refuses with 360 though the item fits; the offer stays.
// Unlocked, the decide puts the rod on and ends the offer.
TEST_F(EquipOffer, ALockedSlotRefusesWith360AndTheDecideThenPutsTheRodOn) {
    ItemManager& items = *m_app->getItemManager();
    (void)items.addPartyItem(kRod, 1);
    const std::uint16_t chr = offerRod();
    ASSERT_EQ(shop().m_targetStep, 1);
    m_app->set_menu_chr_flag(chr, kSlot0Lock, -1);
    ASSERT_EQ(items.canEquip(chr, kRod, 0, true), -6) << "the lock alone refuses";
    m_sink.clear();
    pressAction(1000);
    EXPECT_TRUE(logged("text 360")) << "a locked slot answers 360";
    EXPECT_EQ(shop().m_targetStep, 1) << "the offer stays open";
    EXPECT_NE(items.getEquip(chr, 0), kRod);
    EXPECT_TRUE(m_app->isSystemMessageOpen(false));
    pressAction(1000);  // the message closes
    m_app->reset_menu_chr_flag(chr, kSlot0Lock, -1);
    settle();
    pressAction(1000);
    EXPECT_EQ(items.getEquip(chr, 0), kRod);
    EXPECT_EQ(shop().m_targetStep, 0) << "equipped: the offer ends";
}

// The worn weapon could not go back (its stack is full): 374.
TEST_F(EquipOffer, AWornItemWithNoRoomBackRefusesWith374) {
    ItemManager& items = *m_app->getItemManager();
    item(kLongRod).action.category = 150;
    (void)items.addPartyItem(kRod, 1);
    const std::uint16_t chr = kMember;
    (void)items.addPartyItem(kLongRod, 1);
    (void)items.setEquip(chr, kLongRod, 0, false);
    ASSERT_EQ(items.getEquip(chr, 0), kLongRod);
    (void)items.addPartyItem(kLongRod, item(kLongRod).stackMax);
    ASSERT_EQ(offerRod(), chr);
    m_sink.clear();
    pressAction(1000);
    EXPECT_TRUE(logged("(-3): text 374"));
    EXPECT_EQ(items.getEquip(chr, 0), kLongRod);
    EXPECT_EQ(shop().m_targetStep, 1);
}

// A character shop: the pick from the target list goes to step 3 without
// equipping; cancel there gives the character list its first entry back
// and ends the offer; picked again, the decide puts the rod on.
TEST_F(EquipOffer, TheCharacterShopPicksThenEquipsAndItsCancelReturnsTheList) {
    ItemManager& items = *m_app->getItemManager();
    (void)items.addPartyItem(kRod, 1);
    const std::uint16_t chr = offerRod();
    ShopGoodsData goods = *shop().m_shopGoods;
    goods.values[0] = static_cast<std::uint16_t>(goods.values[0] | ShopMenuScreen::kCharacterKind);
    shop().m_shopGoods = &goods;
    pressAction(1000);
    ASSERT_EQ(shop().m_targetStep, 3);
    EXPECT_EQ(shop().m_targetCharacter, static_cast<std::int16_t>(chr));
    EXPECT_EQ(shop().m_offerSlot, 0u);
    EXPECT_NE(items.getEquip(chr, 0), kRod) << "picked, not yet equipped";
    shop().m_lastCharId = static_cast<std::int16_t>(chr);
    pressAction(1001);
    EXPECT_EQ(shop().m_targetStep, 0);
    EXPECT_EQ(shop().m_lastCharId, -1) << "the character list back on its first entry";
    shop().beginTargetSelect();
    settle();
    ASSERT_EQ(shop().m_targetStep, 1);
    pressAction(1000);
    ASSERT_EQ(shop().m_targetStep, 3);
    pressAction(1000);
    EXPECT_EQ(items.getEquip(chr, 0), kRod);
    EXPECT_EQ(shop().m_targetStep, 0);
    shop().m_shopGoods = nullptr;
}

}  // namespace
}  // namespace ShopTest
