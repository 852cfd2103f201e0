/*
 * Builds the demo world the shop tests run in and gives them short ways to drive the shop screen.
 * Before the field starts, a shop table and a sound script are written under the test's root;
 * after the start, SetUp adjusts the loaded item rows in memory. A test then opens a shop by id,
 * presses buttons by action number and lets settle() run frames until the screen is still. The
 * table's rows refer to each other by id, so a shop's title, goods kind and exchange rates have to
 * be changed together.
 */
#include "tests/game/menu/shop/shop_fixture.h"

#include <filesystem>
#include <string>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/menu/shop/shop_screens.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace ShopTest {

namespace {

using N = std::int64_t;

TblTool::Table shopTable() {
    TblTool::Table table;
    // Writes the commands to value1 onwards and fills the rest up to value7 with 0xFFFF, so {0, 1,
    // 4} takes value1 to value3 and leaves four fillers. Seven commands are the most that fit.
    const auto goods = [&](N kind, N flags, std::initializer_list<N> commands) {
        TblTool::NamedValues values = {{"kind", kind}, {"value0", flags}};
        N n = 1;
        for (const N command : commands) {
            values.push_back({"value" + std::to_string(n++), command});
        }
        for (; n < 8; ++n) {
            values.push_back({"value" + std::to_string(n), N{0xFFFF}});
        }
        table.rows.push_back(TblTool::schemaRow("ShopGoods", values));
    };
    // The first number is the kind a ShopTitle row names. Kind 2 has no commands at all, kind 3
    // fills all seven places, and kinds 9 and 10 differ only in their flags.
    goods(1, 0, {0, 1, 4});
    goods(2, 0, {});
    goods(3, 0, {0, 1, 20, 4, 2, 3, 9});
    goods(4, 0, {4});
    goods(5, 0x2, {0, 4});
    goods(6, 0, {14, 4});
    goods(7, 0, {16, 11, 4});
    goods(8, 0, {10, 12, 13, 16, 4});
    goods(9, 0x1, {2, 15, 4});
    goods(10, 0, {2, 15, 4});
    const auto title = [&](N id, N kind, N conv, N rate) {
        table.rows.push_back(TblTool::schemaRow(
            "ShopTitle", {{"id", id}, {"kind", kind}, {"convId", conv}, {"value0", rate}, {"value1", N{40}}, {"value2", N{0}}}));
    };
    title(kPlainShop, 1, 1, 100);
    // Two shops point at rows that do not exist: kind 99 has no goods row, and conversion 77 in
    // the next line has no ShopConv row.
    title(kNoKindShop, 99, 1, 100);
    title(kNoRatesShop, 1, 77, 100);
    title(kEmptyShop, 2, 1, 100);
    title(kLongShop, 3, 1, 100);
    title(kLeaveShop, 4, 1, 100);
    title(kHalfRateShop, 1, 1, 50);
    title(kBargainShop, 5, 1, 100);
    title(kMedalShop, 6, 1, 100);
    title(kWorkShop, 7, 1, 40);
    title(kTradeShop, 8, 1, 100);
    title(kExchangeShop, 9, 1, 100);
    title(kShardShop, 10, 1, 100);
    // The only conversion row. All eight rates are 10, so the exchange tests can expect 20 for two
    // of a kind.
    TblTool::NamedValues rates{{"id", N{1}}};
    for (int n = 0; n < 8; ++n) {
        rates.push_back({"rate" + std::to_string(n), N{10}});
    }
    table.rows.push_back(TblTool::schemaRow("ShopConv", rates));
    const auto goodsRow = [&](N shop, N item, N kind, N group = 0) {
        table.rows.push_back(TblTool::schemaRow("ShopItem", {{"shopId", shop},
                                                             {"itemId", item},
                                                             {"group", group},
                                                             {"link", N{0}},
                                                             {"kind", kind},
                                                             {"hideFlag1", N{0}},
                                                             {"hideFlag2", N{0}},
                                                             {"recipeIndex", N{0xFFFF}},
                                                             {"weight", N{0}}}));
    };
    // These shops stock the same three items. The plain and the half-rate shop also share kind and
    // conversion, so any difference between them comes from the 100 or 50 in value0.
    for (const N shop : {N{kPlainShop}, N{kHalfRateShop}, N{kMedalShop}}) {
        goodsRow(shop, kTonic, 0);
        goodsRow(shop, kRod, 0);
        goodsRow(shop, kPotion, 1);
    }
    // The trade shop lists the demo's rows by id: group 1 for its plain
    // pages, group 5 for the first tab of the tabbed one.
    for (const N trade : {N{kRodTrade}, N{kRodPartTrade}}) {
        goodsRow(kTradeShop, trade, 0, 1);
        goodsRow(kTradeShop, trade, 0, 5);
    }
    return table;
}

}  // namespace

void ShopOnDemo::installScreens() {
    CampFieldOnDemo::installScreens();
    installShopMenu();
}

void ShopOnDemo::uninstallScreens() {
    uninstallShopMenu();
    CampFieldOnDemo::uninstallScreens();
}

// Runs before the start because the files have to be in place when the game reads them.
void ShopOnDemo::beforeStart() {
    const std::filesystem::path path = std::filesystem::path(m_root) / "data/text/dat/t_shop.tbl";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(shopTable())));
    // The sound script's shop voices count their runs.
    ScriptTool::Bytes sound;
    std::string error;
    // Each voice function adds one to its own work value and returns, so a test can read from that
    // value how often the shop called it.
    ASSERT_TRUE(ScriptTool::assemble(".script sound\n.function \"VOICE_ShopOpen\" @open\n.function \"VOICE_ShopClose\" "
                                     "@close\nopen:\n  set_work " + std::to_string(kOpenVoiceWork) + " [ work:" +
                                         std::to_string(kOpenVoiceWork) + " 1 + ]\n  return\nclose:\n  set_work " +
                                         std::to_string(kCloseVoiceWork) + " [ work:" + std::to_string(kCloseVoiceWork) +
                                         " 1 + ]\n  return\n",
                                     sound, &error))
        << error;
    ASSERT_TRUE(TblTool::writeFileBytes((std::filesystem::path(m_root) / "data/scripts/scena/dat/sound.dat").string(),
                                        TblTool::Bytes(sound.begin(), sound.end())));
}

void ShopOnDemo::SetUp() {
    CampFieldOnDemo::SetUp();
    // A fatal failure in the base only ends the base's SetUp. Going on would touch an app or
    // tables that may not be there.
    if (HasFatalFailure()) {
        return;
    }
    // Goods anyone may take.
    for (const std::uint16_t id : {kTonic, kRod, kPotion, kBait, kLongRod}) {
        item(id).action.ownerId = 0xFFFF;
    }
    // Flag letters: S sells (bit 15), '1' limited holding (bit 26), '2' one time (bit 27).
    item(kTonic).price = 250;
    item(kTonic).action.flags = 0x8000;
    item(kRod).price = 1000;
    item(kRod).stackMax = 99;
    item(kRod).action.category = 150;
    item(kRod).action.flags = 0x8000;
    item(kPotion).price = 100;
    item(kPotion).stackMax = 99;
    // 0x8000000 is bit 27, the one-time purchase, which flagNo backs with a flag. Bit 15 is not
    // set, so the potion does not have the selling flag the tonic, rod and bait carry.
    item(kPotion).action.flags = 0x8000000;
    item(kPotion).action.flagNo = kOneTimeFlag;
    item(kBait).price = 3;
    item(kBait).action.flags = 0x8000;
    item(kBait).action.category = 135;
    item(kLongRod).price = 500;
    item(kLongRod).action.flags = 0;
    item(kLongRod).action.category = 135;
}

ShopMenuScreen& ShopOnDemo::shop() { return *dynamic_cast<ShopMenuScreen*>(field().getHeapMembers().shopMenu); }

ItemData& ShopOnDemo::item(std::uint16_t id) {
    ItemData* row = m_app->getTables().item->findIndexed(id);
    EXPECT_NE(row, nullptr) << "demo item " << id;
    static ItemData none;
    return row != nullptr ? *row : none;
}

// The given texts become the whole table; ids left out are gone. The file is written before the
// new TextTable is made, and the old table is deleted, so no pointer into it may be kept across
// this call.
void ShopOnDemo::useTexts(const std::vector<std::pair<std::int32_t, std::string>>& texts) {
    TblTool::Table table;
    for (const auto& [id, text] : texts) {
        table.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{id}}, {"text", text}}));
    }
    const std::filesystem::path path = std::filesystem::path(m_root) / "data/text/dat/t_text.tbl";
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    GameDataTables& tables = m_app->getTables();
    delete tables.text;
    tables.text = new TextTable();
}

void ShopOnDemo::settle() {
    // Runs at least two frames even when nothing moves yet, which gives a change just requested
    // time to start its animation. It gives up after 60 without reporting a failure.
    for (int n = 0; n < 60 && (shop().isAnimating() || n < 2); ++n) {
        step(kFrame);
    }
}

void ShopOnDemo::openShop(std::uint16_t id) {
    shop().open(id, 0, 0.0f);
    ASSERT_TRUE(shop().isOpen()) << "shop " << id;
    settle();
}

// Takes an action number, not a pad mask: the app maps it to its button first. The tests use 1000
// to decide and 1001 to cancel.
void ShopOnDemo::pressAction(std::int32_t action) { press(static_cast<std::uint32_t>(KX3App::getActionButton(action))); }

// Presses decide without moving the cursor, so it answers yes only if the choice starts on that
// entry. The 30 frames come before the press, and the two after it let the answer take effect
// before the test checks the result.
void ShopOnDemo::answerYes() {
    ASSERT_TRUE(m_app->isChoiceOpen());
    frames(30);
    pressAction(1000);
    frames(2);
}

}  // namespace ShopTest
