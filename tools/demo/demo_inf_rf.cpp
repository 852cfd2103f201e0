// The demo's reward catalogue, its texts and pictures.
#include "tools/demo/demo_inf_rf.h"

#include <string>

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_paint.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

// Short form of one InfRFBase row. The position in kUpgrades counts too: infRfTable hands out work
// indexes in list order, so an entry put in the middle shifts the index of every later one.
struct DemoUpgrade {
    N id;
    N kind;
    N sortKey;
    const char* label;
    // Written to the row's altLabel; may be empty, as for the Lantern Post.
    const char* done;
    // The work value of levels 2 on; -1 ends them.
    std::vector<N> values;
    N flags;
    N unlockFlag;
};

// One upgrade of every kind but the items' 3; every level starts at work
// value 0, so a fresh game stands at level 1 of each.
const DemoUpgrade kUpgrades[] = {
    {1, 0, 10, "Camp Crew", "A new hand joins the camp.", {1, 2}, 0, 0},
    {2, 1, 20, "Healing Spring", "The spring runs stronger.", {1, 2, 3, 4}, 0, 0},
    {3, 2, 30, "Lantern Post", "", {1}, 0, 0},
    {5, 4, 50, "Game Room", "A new game is set up.", {1}, 0, 0},
    {6, 5, 60, "Murnix Nest", "The nest grows.", {1, 2, 3}, 0, 0},
    {7, 6, 70, "Watch Tower", "The tower rises a storey.", {1, 2, 3}, 0, 0},
    {8, 7, 80, "Banner Hall", "The hall is hung.", {1}, 0, 0},
    {9, 8, 90, "Stone Forge", "The forge burns hotter.", {1, 2}, 0x1, 0},
    {10, 9, 100, "War Drums", "The drums beat louder.", {1, 2, 3}, 0, 0},
    {12, 0, 5, "Hidden Cellar", "The cellar is opened.", {1}, 0, kDemoInfRfHiddenFlag},
};

TblTool::Row upgradeRow(const DemoUpgrade& u, N work) {
    TblTool::NamedValues v = {{"id", u.id},
                              {"sortKey", u.sortKey},
                              {"kind", u.kind},
                              {"workIndex", work},
                              {"baseValue", N{0}},
                              {"flags", u.flags},
                              {"unlockFlag", u.unlockFlag},
                              {"label", S(u.label)},
                              {"altLabel", S(u.done)},
                              {"description", S("Raises the ") + u.label + "."}};
    // The row has eight cost and value columns. Costs climb from 100 to 450 in steps of 50 and are
    // written even for levels the upgrade lacks. Camp Crew's {1, 2} gives value0 = 1, value1 = 2
    // and -1 in the other six; a ninth value would not be written.
    for (int k = 0; k < 8; ++k) {
        v.push_back({"cost" + std::to_string(k), N{100 + 50 * k}});
        v.push_back({"value" + std::to_string(k), k < static_cast<int>(u.values.size()) ? u.values[k] : N{-1}});
    }
    return TblTool::schemaRow("InfRFBase", v);
}

// Items take kind 3, the one kUpgrades leaves out, and use their name for both labels.
TblTool::Row itemRow(N id, N sortKey, N item, N required, const char* label, std::vector<N> prices) {
    TblTool::NamedValues v = {{"id", id},
                              {"sortKey", sortKey},
                              {"kind", N{3}},
                              {"itemId", item},
                              {"requiredUpgrades", required},
                              {"label", S(label)},
                              {"altLabel", S(label)},
                              {"description", S(" From the base's stores.")}};
    for (int k = 0; k < 16; ++k) {
        // Unused price columns hold 0xFFFF, so a real price has to stay below it. {50, 80, 120}
        // fills price0 to price2, and price3 to price15 get the filler.
        v.push_back({"price" + std::to_string(k), k < static_cast<int>(prices.size()) ? prices[k] : N{0xFFFF}});
    }
    return TblTool::schemaRow("InfRFItem", v);
}

// The %d and %s are stored as they stand; nothing here fills them in.
constexpr std::pair<int, const char*> kTexts[] = {
    {1357, "Base Rewards"},
    {1358, "Not enough medals."},
    {1359, "Spend %d medals on this upgrade?"},
    {1360, "Upgrade"},
    {1361, "Not now"},
    {1362, "Spend %d medals on %s?"},
    {1363, "Buy"},
    {1364, "Upgraded."},
    {1365, "Received %s."},
    {1366, "Level"},
    {1367, "Owned"},
    {1368, "This is already at its best."},
    {1369, " turns"},
    {1370, "Full"},
    {1371, "Revive"},
};

// Takes the four edges, not a width and height, and turns them into the signed rectangle fillRect
// expects.
void fillCell(Picture& picture, std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
              std::uint32_t colour) {
    fillRect(picture, {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
                       static_cast<std::int32_t>(bottom)},
             colour);
}

void fillCell(Picture& picture, const InfRfCell& cell) {
    fillCell(picture, cell.left, cell.top, cell.right, cell.bottom, cell.colour);
}

}  // namespace

// Puts rows of four schemas into one table. The item ids 4 and 11 fall in the gaps of kUpgrades'
// ids, and their sort keys 40 and 110 follow the same pattern, so a new upgrade should take
// neither.
TblTool::Table infRfTable() {
    TblTool::Table table;
    N work = kDemoInfRfFirstWork;
    for (const DemoUpgrade& upgrade : kUpgrades) {
        // Each upgrade gets a work index of its own: Camp Crew 300, and so on to Hidden Cellar at
        // 309. Further entries extend the range upwards.
        table.rows.push_back(upgradeRow(upgrade, work++));
    }
    table.rows.push_back(itemRow(4, 40, kDemoBattleSalve.id, 0, kDemoBattleSalve.name, {50, 80, 120}));
    table.rows.push_back(itemRow(11, 110, kDemoPotion.id, 2, kDemoPotion.name, {200}));
    // Recovery values by level (key level - 1) and the battle sets.
    for (N level = 0; level < 5; ++level) {
        // Level 5 is the row with id 4, holding value0 = 50 and value1 = 4.
        table.rows.push_back(TblTool::schemaRow(
            "InfRFHeal", {{"id", level}, {"value0", 10 * (level + 1)}, {"value1", level}, {"value2", N{0}}, {"value3", N{0}}}));
    }
    for (N level = 0; level < 4; ++level) {
        // The last row, id 3, holds 20, 12 and 4.
        table.rows.push_back(TblTool::schemaRow(
            "InfRFBattleSet", {{"id", level}, {"value0", 5 * (level + 1)}, {"value1", 3 * (level + 1)}, {"value2", level + 1}}));
    }
    return table;
}

// Appends without looking for ids already in the table, so another text between 1357 and 1371
// would leave two rows with one id.
void addInfRfTexts(TblTool::Table& texts) {
    for (const auto& [id, text] : kTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{id}}, {"text", S(text)}}));
    }
}

// Read from the same list as the table, so a new upgrade is included without a change here. The
// hidden upgrade is listed too, the two item rows are not. Ids are narrowed to 16 bits and must
// fit them.
std::vector<std::uint16_t> infRfPictureIds() {
    std::vector<std::uint16_t> ids;
    for (const DemoUpgrade& upgrade : kUpgrades) {
        ids.push_back(static_cast<std::uint16_t>(upgrade.id));
    }
    return ids;
}

// The stack limit of 9999 leaves room above the 900 medals the gate script hands over.
void addInfRfItems(TblTool::Table& items) {
    items.rows.push_back(TblTool::schemaRow("item", {{"id", kDemoInfRfCurrency}, {"stackMax", N{9999}},
                                                     {"name", S("Base Medal")},
                                                     {"help", S("Spent on the base's rewards.")}}));
}

std::string infRfGateObjects(const std::string& stoneAsset) {
    return "    AssetObject asset=\"" + stoneAsset +
           "\" name=\"infrf_stone\" flag=0x1 pos=-3.1,0.0,46.3\n";
}

// The point lies about 0.82 from the stone's position (0.8 in x, 0.2 in z), so the stone stands
// within the radius of 1.0. Move the two together.
std::string infRfGateLookPoints() {
    return std::string("    LookPoint name=\"") + kDemoInfRfLookPoint + "\" flag=0x1 pos=-2.3,0.0,46.5 radius=1.0\n";
}

// Ties each function name to a label of the same name. infRfGateSource has to emit every one of
// these labels, and its list of four names repeats this one, so change both together.
std::string infRfGateDeclarations() {
    std::string out = std::string(".function \"") + kDemoInfRfLookPoint + "\" @" + kDemoInfRfLookPoint + "\n";
    for (const char* name : {"FC_InfRF_Charactor", "FC_InfRF_Tree", "FC_InfRF_Game", "FC_InfRF_Murnix"}) {
        out += ".function \"" + std::string(name) + "\" @" + name + "\n";
    }
    return out;
}

// The give part ends without a jump and runs on into the open part, so the handover also leads to
// the menu. With the constants filled in, it reads "set_flag 1301" and "item 0 303 900".
std::string infRfGateSource() {
    const std::string look = kDemoInfRfLookPoint;
    const std::string flag = std::to_string(kDemoInfRfGivenFlag);
    // The medals once, then the menu until it is closed.
    std::string source = look + ":\n  if [ flag:" + flag + " ] @" + look + "_give\n  jump @" + look + "_open\n" + look +
                         "_give:\n  set_flag " + flag + "\n  item 0 " + std::to_string(kDemoInfRfCurrency) + " " +
                         std::to_string(kDemoInfRfStartCurrency) + "\n" + look + "_open:\n  infinity 36\n  infinity 37 1\n  return\n";
    // A presentation: the result shown, then held until the player closes
    // it; it takes the event thread from the look point's wait, so it waits
    // for the menu in its place.
    for (const char* name : {"FC_InfRF_Charactor", "FC_InfRF_Tree", "FC_InfRF_Game", "FC_InfRF_Murnix"}) {
        // The four bodies are identical, yet each needs its own label for its declaration to point
        // at.
        source += std::string(name) + ":\n  infinity 41\n  infinity 45\n  infinity 37 1\n  return\n";
    }
    return source;
}

// No two cells overlap, so the order of the fills does not matter. The cells reach 1920 across and
// 484 down in a sheet of 2048 by 512; a new one must find free space, and what no cell covers
// stays transparent.
Picture infRfMenuPicture() {
    Picture picture(2048, 512);
    picture.fill(0x00000000u);
    fillCell(picture, kInfRfEdgeCell);
    fillCell(picture, 0, 40, 896, 72, 0xFF80A0C0u);     // the upper and lower rules
    fillCell(picture, 0, 72, 896, 104, 0xFF5070A0u);    // the middle rules
    fillCell(picture, 0, 120, 896, 168, 0xC0202838u);   // the detail panel
    fillCell(picture, kInfRfRowCell);
    fillCell(picture, kInfRfCursorCell);
    // The kinds' icons.
    static constexpr std::uint32_t kIcons[][2] = {{912, 0xFFD04040u},  {1024, 0xFF40A0D0u}, {1248, 0xFFD0A040u},
                                                   {1360, 0xFF40D080u}, {1472, 0xFF9060D0u}};
    for (const auto& [left, colour] : kIcons) {
        // Icon places are 112 pixels apart, with the one at 1136 left clear. The inset of 4 keeps
        // a clear border: the first icon fills 916 to 1020.
        fillCell(picture, left + 4, 44, left + 108, 148, colour);
    }
    fillCell(picture, kInfRfCurrencyCell);
    fillCell(picture, kInfRfBannerCell);
    fillCell(picture, kInfRfBadgeCell);
    // Pips are painted 8 pixels inside their cells, so neighbours stay apart: this one fills 1400
    // to 1440 and the next starts at 1456. A pixel at a pip cell's edge is therefore clear, not
    // the cell's colour.
    fillCell(picture, kInfRfEmptyPipCell.left + 8, kInfRfEmptyPipCell.top + 8, kInfRfEmptyPipCell.right - 8,
             kInfRfEmptyPipCell.bottom - 8, kInfRfEmptyPipCell.colour);
    fillCell(picture, kInfRfFilledPipCell.left + 8, kInfRfFilledPipCell.top + 8, kInfRfFilledPipCell.right - 8,
             kInfRfFilledPipCell.bottom - 8, kInfRfFilledPipCell.colour);
    fillCell(picture, kInfRfLitPipCell.left + 8, kInfRfLitPipCell.top + 8, kInfRfLitPipCell.right - 8,
             kInfRfLitPipCell.bottom - 8, kInfRfLitPipCell.colour);
    fillCell(picture, 1100, 274, 1778, 314, 0xFF283850u);  // the header band
    fillCell(picture, 1100, 314, 1778, 354, 0xFF203040u);  // a value band
    // The value labels and the value names, a shade each.
    for (std::uint32_t n = 0; n < 7; ++n) {
        // The shade is added to the whole colour value, so no channel may pass 0xFF or it carries
        // into the next. The last label, n = 6, gets 0xFFC0D0E0; from n = 8 blue would spill into
        // green.
        fillCell(picture, 912, 274 + 30 * n, 1072, 304 + 30 * n, 0xFF607080u + 0x00101010u * n);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        fillCell(picture, 1134, 394 + 30 * n, 1294, 424 + 30 * n, 0xFF806070u + 0x00100808u * n);
        fillCell(picture, 1323, 394 + 30 * n, 1683, 424 + 30 * n, 0xFF305030u + 0x00001800u * n);
    }
    return picture;
}

Picture infRfRewardPicture(std::uint16_t id) {
    Picture picture(480, 320);
    // The colour depends on the id alone, so a reward looks the same in every build. The mask
    // keeps each channel at 0x7F or less, which leaves both backgrounds darker than the disc. Id 1
    // gives 0x3F1D5B, hence a border of 0xFF7F5D5B and an inner field of 0xFF3F3D7B.
    const std::uint32_t hue = (static_cast<std::uint32_t>(id) * 0x3F1D5Bu) & 0x007F7F7Fu;
    picture.fill(0xFF404040u | hue);
    fillCell(picture, 16, 16, 464, 304, 0xFF202020u | hue);
    paintDisc(picture, {240.0f, 160.0f}, 90.0f, 0xFFE0E0E0u);
    return picture;
}

}  // namespace DemoTool
