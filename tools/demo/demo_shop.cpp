/*
 * Produces what the pedlar's shop needs: rows appended to the caller's name, shop, item, trade,
 * text and place tables, and assembler text for his stage row, setting, talk and the shop's two
 * voices. The pieces meet only through shared constants. The talk opens the shop by its id and
 * place id, the shop rows lead to items and trades by id, and the talk name joins the name row,
 * the setting function and the talk script. A change to one of these ids must therefore reach each
 * table and script that uses it. The functions hold no state, and calling an add function twice
 * appends its rows twice.
 */
#include "tools/demo/demo_shop.h"

#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_script.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

struct ShopText {
    std::int32_t id;
    const char* text;
};
// The shop screen's texts: the toggle hints, the questions and refusals,
// the trades' and break-downs' questions and reports, the exchanges' and
// the board pages', the empty break-down list, the commands' help and the
// button guides.
constexpr ShopText kShopTexts[] = {
    {249, "#%dI%s x%d"},
    {250, "[%c] %s x%d"},
    {251, "Received: %s"},
    {351, "Show details"},
    {352, "Show status"},
    {358, "Buy %s x%d for %d Vuve?"},
    {359, "Not enough Vuve."},
    {360, "That cannot be equipped."},
    {361, "Sell %s x%d for %d Vuve?"},
    {362, "That cannot be sold here."},
    {363, "Not enough shards."},
    {366, "Trade for %s x%d?"},
    {368, "Not enough medals."},
    {370, "The materials are missing."},
    {371, "Rest for %d Vuve? (rate %d)"},
    {372, "Already bought."},
    {373, "You cannot carry more %s."},
    {374, "What is worn there cannot be taken off."},
    {379, "Swap for %s x%d?"},
    {380, "Make %s?"},
    {381, "%s was made."},
    {382, "Break down %s x%d?"},
    {383, "Nothing to break down."},
    {384, "Buy goods."},
    {385, "Sell your items."},
    {386, "Exchange shards for Vuve."},
    {387, "Change equipment."},
    {388, "Make quartz from shards."},
    {389, "Raise a board slot."},
    {390, "Buy master quartz."},
    {391, "Buy board covers."},
    {392, "Set quartz."},
    {393, "Trade materials for goods."},
    {394, "Rest for %d Vuve."},
    {395, "Trade materials."},
    {397, "Leave the shop."},
    {398, "Trade materials for goods."},
    {399, "Buy with medals."},
    {400, "Exchange medals."},
    {401, "Break down equipment."},
    {410, "The slot is at its highest level."},
    {411, "The slot cannot be raised."},
    {414, "Raise the slot?"},
    {416, "That character cannot be changed."},
    {417, "Put %s on the board?"},
    {419, "Buy %s for %d Vuve?"},
    {420, "Buy %s for %d Vuve? It is for one character."},
    {421, "Confirm to buy"},
    {422, "Recipes"},
    {423, "Back"},
    {424, "%s wears it. Use it for %s?"},
    {425, "Whose should be used?"},
    {443, "Choose the shards to exchange."},
    {444, "Exchange for %d Vuve?"},
    {448, "Choose the medals to buy."},
    {449, "Pay %d Vuve for %d medals?"},
    {457, "Exchange shards for Vuve."},
    {458, "Buy casino medals with Vuve."},
};

}  // namespace

// The id is the one the stage row is made from, and talkName is the name the setting function and
// the talk script are built with, so these must change together.
void addShopKeeperName(TblTool::Table& names) {
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{kDemoShopKeeper}}, {"name", S{"Pedlar"}},
                                                              {"model", S{"chr009"}}, {"animationScript", S{"chr009"}},
                                                              {"talkName", S{kDemoShopKeeperTalkName}},
                                                              {"presenceFlag", N{8703}}}));
}

// Writes the shop from the general to the particular: the command values of its kind, the title
// row that ties the shop's id to that kind, then one row per thing offered. Kind and shop id are
// both 1 here but are separate keys, so a new shop id leaves the kind as it is.
void addShopRows(TblTool::Table& shops) {
    // Kind 1: buy, sell, trade, break down, rest, leave.
    TblTool::NamedValues goods = {{"kind", N{1}},   {"value0", N{0}},  {"value1", N{0}}, {"value2", N{1}},
                                  {"value3", N{10}}, {"value4", N{16}}, {"value5", N{11}}, {"value6", N{4}}};
    // The entries above fill value0 to value6, so this runs once and sets value7 to 0xFFFF.
    // Another value added above must also raise the start here, or the row would name the same
    // field twice.
    for (int n = 7; n < 8; ++n) {
        goods.push_back({"value" + std::to_string(n), N{0xFFFF}});
    }
    // The kind here must equal the kind in the title row below, which is how the shop gets these
    // values.
    shops.rows.push_back(TblTool::schemaRow("ShopGoods", goods));
    shops.rows.push_back(TblTool::schemaRow("ShopTitle", {{"id", N{kDemoShopId}},
                                                          {"kind", N{1}},
                                                          {"convId", N{1}},
                                                          {"value0", N{100}},
                                                          {"value1", N{kDemoShopInnPrice}},
                                                          {"value2", N{0}}}));
    // Just four of the seven items are on sale. The pebble and the keepsake are for the party to
    // hold, and the iron sword comes from the trade. The list holds addresses because the charm is
    // picked out by comparing pointers; a list of copies would never match, and the charm would
    // lose its kind of 1.
    for (const DemoShopItem* item : {&kDemoShopHerb, &kDemoShopSword, &kDemoShopCharm, &kDemoShopScrap}) {
        shops.rows.push_back(TblTool::schemaRow("ShopItem", {{"shopId", N{kDemoShopId}},
                                                             {"itemId", N{item->id}},
                                                             {"group", N{0}},
                                                             {"link", N{0}},
                                                             {"kind", N{item == &kDemoShopCharm ? 1 : 0}},
                                                             {"hideFlag1", N{0}},
                                                             {"hideFlag2", N{0}},
                                                             {"recipeIndex", N{0xFFFF}},
                                                             {"weight", N{0}}}));
    }
    // The trade page's row (group 1 lists trade rows by id).
    shops.rows.push_back(TblTool::schemaRow("ShopItem", {{"shopId", N{kDemoShopId}},
                                                         {"itemId", N{kDemoShopSwordTrade}},
                                                         {"group", N{1}},
                                                         {"link", N{0}},
                                                         {"kind", N{0}},
                                                         {"hideFlag1", N{0}},
                                                         {"hideFlag2", N{0}},
                                                         {"recipeIndex", N{0xFFFF}},
                                                         {"weight", N{0}}}));
}

// Writes the trade that the shop's group 1 row names by its id, and the break-down, which gets no
// ShopItem row. An id changed in one place alone would leave that shop row pointing at no trade.
void addShopTrades(TblTool::Table& trades) {
    // Turns two short lists into the fixed four material and four return slots of a trade row.
    // Slots past the end of a list get the item 9999 with a count of 0. Pairs after the fourth are
    // dropped without a message, so a list must not be longer than four.
    const auto row = [&](N id, N product, N price, std::initializer_list<std::pair<N, N>> materials,
                         std::initializer_list<std::pair<N, N>> yields) {
        TblTool::NamedValues values = {{"id", id}, {"productId", product}, {"price", price}};
        auto material = materials.begin();
        auto yield = yields.begin();
        for (int n = 0; n < 4; ++n) {
            const std::string k = std::to_string(n);
            // Both ends are tested before anything is read, as either list may be empty or run out
            // before the other.
            const bool hasMaterial = material != materials.end();
            const bool hasYield = yield != yields.end();
            values.push_back({"material" + k, hasMaterial ? material->first : N{9999}});
            values.push_back({"count" + k, hasMaterial ? material->second : N{0}});
            values.push_back({"return" + k, hasYield ? yield->first : N{9999}});
            values.push_back({"returnCount" + k, hasYield ? yield->second : N{0}});
            // A finished list's iterator stays at its end, since stepping beyond it is undefined
            // and would also make the next test fail to see the end.
            material += hasMaterial ? 1 : 0;
            yield += hasYield ? 1 : 0;
        }
        trades.rows.push_back(TblTool::schemaRow("trade", values));
    };
    // Gives material0 = 4801 and material1 = 4805 with a count of 1 each, then 9999 with 0 in the
    // other two material slots and in all four return slots. The price of 50 is paid on top of the
    // materials.
    row(kDemoShopSwordTrade, kDemoShopIronSword.id, kDemoShopSwordTradePrice,
        {{kDemoShopSword.id, 1}, {kDemoShopScrap.id, 1}}, {});
    // For a break-down the product is the item taken apart: scrap iron (4805) has no materials and
    // gives return0 = 4803 with a count of 2.
    row(kDemoShopScrapTrade, kDemoShopScrap.id, 0, {}, {{kDemoShopPebble.id, kDemoShopScrapYield}});
}

// Writes a row for each of the seven items, including those not on sale, because the trades refer
// to them by id. No owner is 0xFFFF and not 0, since 0 is the leader's own id. The iron sword is
// found by its address, which works because kDemoShopItems points at the same constants.
void addShopItems(TblTool::Table& items) {
    for (const DemoShopItem* item : kDemoShopItems) {
        // The iron sword is the leader's: the pedlar's trade takes the
        // bronze one he wears.
        const N owner = item == &kDemoShopIronSword ? N{kDemoLeader} : N{0xFFFF};
        items.rows.push_back(TblTool::schemaRow("item", {{"id", N{item->id}},
                                                         {"ownerId", owner},
                                                         {"flags", S{item->flags}},
                                                         {"flagNo", N{item->flagNo}},
                                                         {"category", N{item->category}},
                                                         {"price", N{item->price}},
                                                         {"stackMax", N{item->stackMax}},
                                                         {"name", S{item->name}},
                                                         {"help", S{"Sold by the pedlar."}}}));
    }
}

// The %s, %d and %c marks go into the rows unfilled, so their number and order must suit the code
// that fills them: text 358 takes a name, a count and a price, in that order.
void addShopTexts(TblTool::Table& texts) {
    for (const ShopText& text : kShopTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{text.id}}, {"text", S{text.text}}}));
    }
}

// The place id is also the second argument of the talk's shop command, so the two must stay equal.
void addShopPlace(TblTool::Table& places) {
    places.rows.push_back(TblTool::schemaRow("PlaceTableData", {{"placeId", N{kDemoShopPlaceId}},
                                                                {"mapName", S{""}},
                                                                {"name", S{kDemoShopPlaceName}},
                                                                {"subCaption", S{""}}}));
}

std::string shopKeeperStageSource() { return stageCharacterLine(kDemoShopKeeper); }

std::string shopKeeperSettingSource() {
    constexpr float kTint[3] = {1.0f, 0.85f, 0.6f};
    return settingFunctionSource(kDemoShopKeeperTalkName, kDemoShopKeeperPosition, kDemoShopKeeperYaw, kTint);
}

// Builds the script tk_Pedlar with one function, TK_Pedlar, whose label has the same name. The
// greeting is waited for and closed before the shop command, which comes out as "shop 1 1240
// 0.3f".
std::string shopKeeperTalkSource() {
    // The field's threads wait while the shop is open: the goodbye comes
    // once it has closed.
    const std::string name = std::string("TK_") + kDemoShopKeeperTalkName;
    return ".script tk_" + std::string(kDemoShopKeeperTalkName) + "\n.function " + name + "\n" + name +
           ":\n  talk_begin 10 0 0 0 -1.0f 0\n  msg_show 0xFFFE \"Wares for the road! Have a look.\"\n"
           "  message_wait\n  msg_close 0\n  shop " +
           std::to_string(kDemoShopId) + " " + std::to_string(kDemoShopPlaceId) +
           " 0.3f\n  msg_show 0xFFFE \"Safe travels!\"\n  message_wait\n  talk_end 10 0\n  end\n";
}

// Each voice adds 1 to its own work value, written with the operator last: "work:212 1 +" turns 0
// into 1. Separate counters let an opening be told from a closing; sharing one number would mix
// them.
std::string shopSoundScriptSource() {
    const std::string open = std::to_string(kDemoShopOpenWork);
    const std::string close = std::to_string(kDemoShopCloseWork);
    return ".script sound\n.function \"VOICE_ShopOpen\" @open\n.function \"VOICE_ShopClose\" @close\nopen:\n  set_work " +
           open + " [ work:" + open + " 1 + ]\n  return\nclose:\n  set_work " + close + " [ work:" + close +
           " 1 + ]\n  return\n";
}

}  // namespace DemoTool
