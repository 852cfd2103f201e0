// The currency exchanges: every Shardel kind for Vuve with nothing chosen
// asks nothing, a chosen amount is paid at the shop's rate; the last kind's
// sale stops at the money's cap; Vuve for medals at ten a medal.
#include <gtest/gtest.h>

#include <string>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_exchange_window.h"
#include "tests/game/menu/shop/shop_fixture.h"

namespace ShopTest {
namespace {

constexpr std::int32_t kDecideButton = 1000;
// Vuve paid for one Shardel and also charged for one medal; it has to match the rates in the
// fixture's ShopConv row.
constexpr std::uint32_t kShardelRate = 10;  // the fixture's exchange rows

class Exchange : public ShopOnDemo {
protected:
    void SetUp() override {
        ShopOnDemo::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // This replaces the whole text table, so these four are the only texts these tests can
        // look up. The %d places let a test check the computed amounts through the message.
        useTexts({{443, "Nothing chosen"},
                  {444, "Exchange for %d Vuve?"},
                  {448, "No medals chosen"},
                  {449, "%d Vuve for %d medals?"}});
        items().setShardel(255, 0);
        items().setVuve(100);
    }
    ItemManager& items() { return *m_app->getItemManager(); }
    // The parameter hides the member function shop(), hence the this-> below. The page is set
    // directly instead of being chosen in the shop's own menu.
    void enter(std::uint16_t shop, ShopState state) {
        openShop(shop);
        this->shop().setState(state);
        settle();
    }
    std::string message() const { return m_app->messageWindow.text; }
};

TEST_F(Exchange, EveryKindForVuveAsksOnlyWhenSomethingIsChosen) {
    items().setShardel(0, 5);
    enter(kExchangeShop, ShopState::ShardelExchange);
    ASSERT_EQ(shop().m_step, 0u) << "the exchange window";
    UIItem_ExchangeWindow& window = *shop().m_uiExchangeWindow;
    window.row = UIItem_ExchangeWindow::kExchangeRow;
    pressAction(kDecideButton);
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_EQ(message(), "Nothing chosen");
    m_app->closeSystemMessage();
    frames(2);
    // Two of kind 0 chosen, then the execute row.
    window.row = 0;
    pressAction(kDecideButton);
    ASSERT_EQ(window.state, 1) << "editing the row";
    // Both the counter and the row's amount are written, as an edit by pad would leave them; the
    // next decide ends the editing and returns the window to state 0.
    window.counterValue = 2;
    window.setAmount(2);
    pressAction(kDecideButton);
    ASSERT_EQ(window.state, 0);
    window.row = UIItem_ExchangeWindow::kExchangeRow;
    pressAction(kDecideButton);
    ASSERT_TRUE(m_app->isChoiceOpen());
    EXPECT_EQ(message(), "Exchange for 20 Vuve?");
    answerYes();
    // Two at 10 each turn 100 Vuve into 120, and the five held of kind 0 become 3.
    EXPECT_EQ(items().getVuve(), 100u + 2 * kShardelRate);
    EXPECT_EQ(items().getShardel(0), 3u);
    EXPECT_EQ(shop().m_step, 0u);
}

TEST_F(Exchange, TheLastKindsSaleStopsAtTheMoneysCap) {
    items().setShardel(7, 100);
    // Room for 25 at 10 apiece allows two, as a third would need 30. That is less than the 100
    // held, so the money sets the limit here; with only 100 Vuve below, the held count does.
    items().setVuve(ItemManager::kMoneyCap - 25);
    enter(kShardShop, ShopState::ShardelExchange);
    ASSERT_EQ(shop().m_step, 1u) << "the second window";
    EXPECT_EQ(shop().m_uiExchangeWindow2->counterMaximum, 2) << "room for 25 Vuve: two at 10";
    items().setVuve(100);
    (void)shop().close();
    settle();
    // The shop is closed and entered again so that the maximum is worked out from the lowered
    // money.
    enter(kShardShop, ShopState::ShardelExchange);
    EXPECT_EQ(shop().m_uiExchangeWindow2->counterMaximum, 100) << "the held count";
}

TEST_F(Exchange, VuveForMedalsAtTenAMedal) {
    enter(kShardShop, ShopState::MedalExchange);
    ASSERT_EQ(shop().m_step, 1u);
    UIItem_ExchangeWindow2& window = *shop().m_uiExchangeWindow2;
    // 100 Vuve at ten a medal buy at most 10.
    EXPECT_EQ(window.counterMaximum, 10);
    pressAction(kDecideButton);
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_EQ(message(), "No medals chosen");
    m_app->closeSystemMessage();
    frames(2);
    // The counter is written from outside, which does not yet change the amount. One step down and
    // one back up leave it at 2 and make the window take it over.
    window.counterValue = 2;
    window.cursorDown();
    window.cursorUp();
    ASSERT_EQ(window.amount, 2u);
    pressAction(kDecideButton);
    ASSERT_TRUE(m_app->isChoiceOpen());
    EXPECT_EQ(message(), "20 Vuve for 2 medals?");
    answerYes();
    // Two medals cost 20, leaving 80 Vuve, and 80 buy at most 8 more.
    EXPECT_EQ(items().getVuve(), 80u);
    EXPECT_EQ(items().getMedals(), 2u);
    EXPECT_EQ(window.counterMaximum, 8) << "the new maximum";
}

}  // namespace
}  // namespace ShopTest
