// The shop on the demo field with shops of its own: the shop kinds and
// shops below replace the demo's shop table, and a few demo items are given
// the prices, flags and categories the cases need.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/menu/shop/shop_menu.h"
#include "tests/game/camp/camp_field_fixture.h"

struct ItemData;

namespace ShopTest {

// Shops of the fixture's table.
constexpr std::uint16_t kPlainShop = 1;     // buy, sell, leave; rate 100
constexpr std::uint16_t kNoKindShop = 2;    // its kind has no row
constexpr std::uint16_t kNoRatesShop = 3;   // its exchange rows are missing
constexpr std::uint16_t kEmptyShop = 4;     // its kind offers no command
constexpr std::uint16_t kLongShop = 5;      // seven commands, one above 16
constexpr std::uint16_t kLeaveShop = 6;     // only the leave command
constexpr std::uint16_t kHalfRateShop = 7;  // as shop 1 at rate 50
constexpr std::uint16_t kBargainShop = 8;   // the bargain slots
constexpr std::uint16_t kMedalShop = 9;     // the goods for medals
constexpr std::uint16_t kWorkShop = 10;     // break-down, inn, leave; rate 40
constexpr std::uint16_t kTradeShop = 11;    // the trade pages and break-down
constexpr std::uint16_t kExchangeShop = 12; // every Shardel kind for Vuve, medals
constexpr std::uint16_t kShardShop = 13;    // the last Shardel kind for Vuve, medals
// The demo's trade rows: the rod from three baits and a tonic (80 Vuve), the
// rod part from a rod (40 Vuve), which breaks down into five baits and a
// tonic.
constexpr std::uint16_t kRodTrade = 3;
constexpr std::uint16_t kRodPartTrade = 4;
constexpr std::uint16_t kRodPart = 3380;
// Items: an ingredient, a weapon of slot 0, a single unit one-time item, a
// cheap sellable one and one that may not be sold.
constexpr std::uint16_t kTonic = 100;
constexpr std::uint16_t kRod = 336;
constexpr std::uint16_t kPotion = 111;
constexpr std::uint16_t kBait = 335;
constexpr std::uint16_t kLongRod = 337;
constexpr std::uint16_t kOneTimeFlag = 3001;
// The works the sound script's shop voices count their runs in.
constexpr std::uint32_t kOpenVoiceWork = 212;
constexpr std::uint32_t kCloseVoiceWork = 213;

class ShopOnDemo : public CampTest::CampFieldOnDemo {
protected:
    void installScreens() override;
    void uninstallScreens() override;
    void beforeStart() override;
    void SetUp() override;

    ShopMenuScreen& shop();
    ItemData& item(std::uint16_t id);
    // Opened over the field and settled: the command column takes input.
    void openShop(std::uint16_t id);
    // The text table holds these texts only.
    void useTexts(const std::vector<std::pair<std::int32_t, std::string>>& texts);
    // Frames until the screen stops moving (at most a second).
    void settle();
    void pressAction(std::int32_t action);
    // The question's yes, once it has opened.
    void answerYes();
};

}  // namespace ShopTest
