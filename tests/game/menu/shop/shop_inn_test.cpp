// The inn's rest: the exact price leaves no Vuve and restores the team and
// the AP; too little money is refused without a charge; on an endless map
// only the characters marked for it are restored, also outside the team.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

constexpr std::uint16_t kInTeam = 1;
constexpr std::uint16_t kOutside = 2;
constexpr std::uint32_t kInnPrice = 40;  // the fixture's title rows
constexpr std::uint32_t kEndlessMember = 0x20000000;

class Inn : public ShopOnDemo {
protected:
    void SetUp() override {
        ShopOnDemo::SetUp();
        CharacterList team;
        team.m_ids[0] = kInTeam;
        team.m_count = 1;
        m_app->setTeamList(static_cast<std::uint32_t>(m_app->getWork(39)), team);
        ASSERT_TRUE(m_app->addPartyMember(kInTeam));
        for (const std::uint16_t id : {kInTeam, kOutside}) {
            KX3App::CharacterStatus* status = m_app->getCharacterStatus(id);
            ASSERT_NE(status, nullptr);
            status->maxHp = 500;
            status->hp = 120;
            status->maxEp = 80;
            status->ep = 5;
        }
    }
    std::int32_t hp(std::uint16_t id) { return m_app->getCharacterStatus(id)->hp; }
    // The inn entered as its command does, the question answered yes, the
    // frames run until the page is back on the command list.
    void rest() {
        openShop(kWorkShop);
        shop().setState(ShopState::Inn);
        frames(2);
        answerYes();
        for (int n = 0; n < 600 && shop().state() != ShopState::Command; ++n) {
            step(kFrame);
        }
        EXPECT_EQ(shop().state(), ShopState::Command);
    }
};

TEST_F(Inn, TheExactPriceLeavesNothingAndRestoresTheTeam) {
    ItemManager& items = *m_app->getItemManager();
    items.setVuve(kInnPrice);
    m_app->setWork(121, 3);
    rest();
    EXPECT_EQ(items.getVuve(), 0u);
    EXPECT_EQ(hp(kInTeam), 500);
    EXPECT_EQ(m_app->getCharacterStatus(kInTeam)->ep, 80);
    EXPECT_EQ(hp(kOutside), 120) << "not in the team";
    EXPECT_EQ(items.getAP(), 300u) << "at capacity";
}

TEST_F(Inn, TooLittleMoneyIsRefusedWithoutACharge) {
    ItemManager& items = *m_app->getItemManager();
    items.setVuve(kInnPrice - 1);
    rest();
    EXPECT_EQ(items.getVuve(), kInnPrice - 1);
    EXPECT_EQ(hp(kInTeam), 120);
    EXPECT_TRUE(m_app->isSystemMessageOpen(false)) << "text 359";
}

TEST_F(Inn, OnAnEndlessMapOnlyTheMarkedCharactersRest) {
    ItemManager& items = *m_app->getItemManager();
    items.setVuve(1000);
    m_app->setCurrentMapName("i00100");
    m_app->set_menu_chr_flag(kOutside, kEndlessMember, -1);
    rest();
    EXPECT_EQ(hp(kOutside), 500) << "marked, outside the team";
    EXPECT_EQ(hp(kInTeam), 120) << "in the team, not marked";
    EXPECT_EQ(items.getVuve(), 1000u - kInnPrice);
}

}  // namespace
}  // namespace ShopTest
