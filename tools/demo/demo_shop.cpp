#include "tools/demo/demo_shop.h"

#include "tools/demo/demo_characters.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

struct ShopText {
    std::int32_t id;
    const char* text;
};
// The shop screen's texts: the toggle hints, the questions and refusals,
// the empty break-down list, the commands' help and the button guides.
constexpr ShopText kShopTexts[] = {
    {351, "Show details"},
    {352, "Show status"},
    {358, "Buy %s x%d for %d Vuve?"},
    {359, "Not enough Vuve."},
    {361, "Sell %s x%d for %d Vuve?"},
    {362, "That cannot be sold here."},
    {368, "Not enough medals."},
    {372, "Already bought."},
    {373, "You cannot carry more %s."},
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
    {421, "Confirm to buy"},
    {422, "Recipes"},
    {423, "Back"},
};

}  // namespace

void addShopKeeperName(TblTool::Table& names) {
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{kDemoShopKeeper}}, {"name", S{"Pedlar"}},
                                                              {"model", S{"chr009"}}, {"animationScript", S{"chr009"}},
                                                              {"talkName", S{kDemoShopKeeperTalkName}},
                                                              {"presenceFlag", N{8703}}}));
}

void addShopRows(TblTool::Table& shops) {
    // Kind 1: buy, sell, leave.
    TblTool::NamedValues goods = {{"kind", N{1}}, {"value0", N{0}}, {"value1", N{0}}, {"value2", N{1}}, {"value3", N{4}}};
    for (int n = 4; n < 8; ++n) {
        goods.push_back({"value" + std::to_string(n), N{0xFFFF}});
    }
    shops.rows.push_back(TblTool::schemaRow("ShopGoods", goods));
    shops.rows.push_back(TblTool::schemaRow("ShopTitle", {{"id", N{kDemoShopId}},
                                                          {"kind", N{1}},
                                                          {"convId", N{1}},
                                                          {"value0", N{100}},
                                                          {"value1", N{0}},
                                                          {"value2", N{0}}}));
    for (const DemoShopItem* item : {&kDemoShopHerb, &kDemoShopSword, &kDemoShopCharm}) {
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
}

void addShopItems(TblTool::Table& items) {
    for (const DemoShopItem* item : kDemoShopItems) {
        items.rows.push_back(TblTool::schemaRow("item", {{"id", N{item->id}},
                                                         {"ownerId", N{0xFFFF}},
                                                         {"flags", S{item->flags}},
                                                         {"flagNo", N{item->flagNo}},
                                                         {"category", N{item->category}},
                                                         {"price", N{item->price}},
                                                         {"stackMax", N{item->stackMax}},
                                                         {"name", S{item->name}},
                                                         {"help", S{"Sold by the pedlar."}}}));
    }
}

void addShopTexts(TblTool::Table& texts) {
    for (const ShopText& text : kShopTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{text.id}}, {"text", S{text.text}}}));
    }
}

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

std::string shopSoundScriptSource() {
    const std::string open = std::to_string(kDemoShopOpenWork);
    const std::string close = std::to_string(kDemoShopCloseWork);
    return ".script sound\n.function \"VOICE_ShopOpen\" @open\n.function \"VOICE_ShopClose\" @close\nopen:\n  set_work " +
           open + " [ work:" + open + " 1 + ]\n  return\nclose:\n  set_work " + close + " [ work:" + close +
           " 1 + ]\n  return\n";
}

}  // namespace DemoTool
