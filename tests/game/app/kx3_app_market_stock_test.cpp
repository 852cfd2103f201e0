// The roll of the market-stock slots: which slots are emptied, which flags
// fill them from shop row 46, and the flags cleared.
#include <gtest/gtest.h>

#include <memory>

#include "game/tables/shop_tables.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace {

class MarketStock : public ::testing::Test {
protected:
    // Fills slots inside and outside the rolled range, so that emptied and untouched ones can be
    // told apart, and sets three of the flags that ask for stock.
    void SetUp() override {
        m_app.setBargainSlot(1, 700);
        m_app.setBargainSlot(3, 701);
        m_app.setBargainSlot(7, 702);
        m_app.setBargainSlot(16, 703);
        m_app.setFlag(1232);
        m_app.setFlag(1233);
        m_app.setFlag(1237);
    }
    // m_shop is declared after m_app and so destroyed before it; the app's pointer has to go
    // first.
    void TearDown() override { m_app.getTables().shop = nullptr; }
    // Shop row 46 of the bargain kind offering items 500 and 501.
    void addMarketShop() {
        m_shop = std::make_unique<ShopTable>();
        ShopTitleData title;
        title.id = 46;
        title.kind = 9;
        title.used = true;
        (void)m_shop->shops.pushBack(title);
        // Both items weigh the same, so either may be drawn first.
        for (std::uint16_t item : {500, 501}) {
            ShopItemData goods;
            goods.shopId = 46;
            goods.itemId = item;
            goods.weight = 1;
            goods.recipeIndex = 48;
            goods.used = true;
            (void)m_shop->shopItems.pushBack(goods);
        }
        m_app.getTables().shop = m_shop.get();
    }

    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    KX3App m_app;
    std::unique_ptr<ShopTable> m_shop;
};

TEST_F(MarketStock, TheShopFlagsFillTheirSlotsWithDistinctItems) {
    addMarketShop();
    m_app.rollMarketStock();
    // The draw is random and the test accepts both orders. With two items for two slots, an item
    // drawn twice would fail it.
    const std::uint16_t first = m_app.getBargainSlot(0);
    const std::uint16_t second = m_app.getBargainSlot(1);
    EXPECT_TRUE((first == 500 && second == 501) || (first == 501 && second == 500)) << first << " " << second;
    EXPECT_EQ(m_app.getBargainSlotFlag(1), 1233);
    EXPECT_EQ(m_app.getBargainSlotKind(1), 0);
    EXPECT_EQ(m_app.getBargainSlot(2), KX3App::kNoItem) << "flag 1234 is not set";
    // A flag is used up once its slot is filled.
    EXPECT_FALSE(m_app.checkFlag(1232));
    EXPECT_FALSE(m_app.checkFlag(1233));
    // Without Infinity mode's stock list its flag stays and its slot is empty.
    EXPECT_TRUE(m_app.checkFlag(1237));
    EXPECT_EQ(m_app.getBargainSlot(6), KX3App::kNoItem);
}

// Slots 1 and 7 lose their items 700 and 702, while 3 and 16 lie outside the roll and keep 701 and
// 703.
TEST_F(MarketStock, WithoutShopRowFortySixOnlyTheSlotsAreEmptied) {
    m_app.rollMarketStock();
    struct Case {
        std::uint32_t slot;
        std::uint16_t item;
    };
    const Case cases[] = {{0, KX3App::kNoItem}, {1, KX3App::kNoItem}, {3, 701},
                          {7, KX3App::kNoItem}, {15, KX3App::kNoItem}, {16, 703}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_app.getBargainSlot(c.slot), c.item) << "slot " << c.slot;
    }
    // Nothing was filled, so the flag is still there for a later roll.
    EXPECT_TRUE(m_app.checkFlag(1232));
}

}  // namespace
