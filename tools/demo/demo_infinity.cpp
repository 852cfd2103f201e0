// The demo's "t_infinity": every row kind the dungeon's generator reads,
// written as source lines and parsed as the table tool parses them.
#include "tools/demo/demo_infinity.h"

#include <cstdio>
#include <stdexcept>

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_maze_chips.h"
#include "tools/demo/demo_tables.h"

namespace DemoTool {

namespace {

constexpr int kLayers = 8;
constexpr int kChipGroups = kDemoMazeChipShapes;
constexpr int kAssetIndexes = kDemoMazeLastObject + 1;
// The asset name of setting 40 is the point light's row as well.
constexpr const char* kTorchLight = kDemoMazeTorch;
constexpr const char* kUnset = " f32 1000 f32 1000 f32 1000 f32 1000";

std::string format(const char* pattern, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

// A position row: up to nine points (x, y, z, angle), the rest unset.
std::string positionRow(const char* kind, int group, int weight, std::initializer_list<const float*> points) {
    std::string row = format("%s i32 %d i32 %d", kind, group, weight);
    int used = 0;
    for (const float* p : points) {
        row += format(" f32 %g f32 %g f32 %g f32 %g", p[0], p[1], p[2], p[3]);
        ++used;
    }
    for (; used < 9; ++used) {
        row += kUnset;
    }
    return row + "\n";
}

// Floor sizes (columns, rows) of the halves: layer 0 small, the deeper
// layers larger; every half has five floors but the first, whose three
// floors the demo's walk through the dungeon takes: the gate's lift down to
// the second, its exit lift to the third, whose exit lift rides to the
// landing.
constexpr int kFirstHalfFloors = 3;
std::string layerRows() {
    // Style bytes: layer 2's first half has shafts (0x10), layer 3's takes
    // its floors' rolled marks (0x20), layer 5's second half uses the second
    // asset set (0x01), layer 6 both.
    const int styles[kLayers][2] = {{0, 0}, {0, 0}, {0x10, 0}, {0x20, 0}, {0, 0}, {0, 0x01}, {0x11, 0x11}, {0, 0}};
    std::string out;
    for (int layer = 0; layer < kLayers; ++layer) {
        std::string row = format("InfinityLayer s \"LAYER%d\" u8 %d u8 1 u8 2 u8 %d u8 %d", layer, layer + 1,
                                 styles[layer][0], styles[layer][1]);
        const int grow = layer == 0 ? 0 : layer < 4 ? 1 : 2;
        for (int half = 0; half < 2; ++half) {
            for (int n = 0; n < 5; ++n) {
                // The first layer's first half is three floors: its last
                // floor's lift rides to the landing.
                const bool shortHalf = layer == 0 && half == 0 && n >= kFirstHalfFloors;
                row += shortHalf ? std::string(" u8 0 u8 0")
                                 : format(" u8 %d u8 %d", 4 + grow + n / 2 + half, 4 + grow + (n + 1) / 2);
            }
        }
        out += row + "\n";
    }
    return out;
}

// Both asset sets of every layer name the same models (tools/demo/demo_maze_chips.h).
std::string assetRows() {
    std::string out;
    for (int index = 0; index < kAssetIndexes; ++index) {
        std::string row = format("InfinityAsset u32 %d", index);
        const std::string asset = index < kChipGroups ? mazeChipAsset(index) : mazeObjectAsset(index);
        for (int n = 0; n < 2 * kLayers; ++n) {
            row += format(" s \"%s\"", asset.c_str());
        }
        out += row + "\n";
    }
    return out;
}

// Two colour sets of 25 values (sky, god ray, ambient, light, fog near,
// far, colour, rate, the four heights, the filter).
std::string colourRows() {
    std::string out;
    for (int set = 1; set <= 2; ++set) {
        std::string row = format("InfinityColor u8 %d", set);
        for (int n = 0; n < 25; ++n) {
            row += format(" f32 %g", 0.2 + 0.03 * n + 0.1 * (set - 1));
        }
        out += row + "\n";
    }
    return out;
}

// Every chip group: breakables, a crystal, monster points, box points (the
// box rooms and alcoves also a pair) and the anchor.
std::string chipGroupRows() {
    std::string out;
    for (int group = 1; group < kChipGroups; ++group) {
        const float breakA[4] = {5.0f, 0.0f, 5.0f, 0.0f};
        const float breakB[4] = {-5.0f, 0.0f, -5.0f, 45.0f};
        const float breakC[4] = {5.0f, 0.0f, -5.0f, 90.0f};
        out += positionRow("InfinityPosBreak", group, 2, {breakA, breakB});
        out += positionRow("InfinityPosBreak", group, 1, {breakC});
        const float crystal[4] = {0.0f, 0.0f, 3.0f, 0.0f};
        out += positionRow("InfinityPosCrystal", group, 1, {crystal});
        const float monsterA[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const float monsterB[4] = {4.0f, 0.0f, 4.0f, 90.0f};
        const float monsterC[4] = {-4.0f, 0.0f, -4.0f, 180.0f};
        out += positionRow("InfinityPosMons", group, 2, {monsterA, monsterB, monsterC});
        const float boxA[4] = {3.0f, 0.0f, 1.0f, 90.0f};
        const float boxB[4] = {-3.0f, 0.0f, 1.0f, 90.0f};
        const bool boxRoom = (group >= 11 && group <= 14) || group == 27;
        out += boxRoom ? positionRow("InfinityPosTbox", group, 1, {boxA, boxB})
                       : positionRow("InfinityPosTbox", group, 1, {boxA});
        const float anchor[4] = {group == 19 ? 12.0f : 0.0f, 0.0f, group == 19 ? 12.0f : 0.0f, 0.0f};
        out += format("InfinityLayout i32 0 i32 %d f32 %g f32 %g f32 %g f32 %g\n", group, anchor[0], anchor[1],
                      anchor[2], anchor[3]);
        // Where a room's sealed items (boxes and a crystal) stand.
        out += format("InfinityLayout i32 3 i32 %d f32 2 f32 0 f32 -2 f32 0\n", group);
    }
    out += "InfinityLayout i32 1 i32 1 f32 9 f32 9 f32 9 f32 9\n";
    return out;
}

// The floor quotas of the 16 layer halves: feature floors, then one floor
// of each family role (traps, monster houses) at most.
std::string quotaRows() {
    std::string out;
    const struct {
        int key;
        int least;
        int most;
    } quotas[] = {{1, 0, 2}, {4096, 1, 1}, {0x4000, 0, 1}, {0x8000, 1, 1}, {0x10000, 1, 1}, {0x20000, 0, 1}};
    for (const auto& q : quotas) {
        std::string least = format("InfinityMakeLeast i32 %d", q.key);
        std::string most = format("InfinityMakeMost i32 %d", q.key);
        for (int slot = 0; slot < 16; ++slot) {
            least += format(" u8 %d", q.least);
            most += format(" u8 %d", q.most);
        }
        out += least + "\n" + most + "\n";
    }
    return out;
}

std::string monsterRow(const char* mask, int type, int levelOffset, int minCount, int weight, const char* first,
                       const char* second) {
    std::string row = format("InfinityMons u32 %s u8 %d u16 0 u16 0 u8 %d u8 %d u16 %d s \"%s\" u8 100 s \"%s\" u8 %d",
                             mask, type, levelOffset, minCount, weight, first, second, second[0] != '\0' ? 30 : 0);
    for (int n = 2; n < 8; ++n) {
        row += " s \"\" u8 0";
    }
    return row + "\n";
}

// The demo's two monsters in every class of every layer, and on the hills
// maps (kind bit 16, every hills layer).
std::string monsterRows() {
    const char* demo = kDemoEnemies[0].name;
    const char* sprite = kDemoEnemies[1].name;
    std::string out;
    out += monsterRow("0xFF03", 0, 0, 0, 5, demo, "");
    out += monsterRow("0xFF03", 1, 1, 0, 3, sprite, "");
    out += monsterRow("0xFF03", 3, 1, 0, 3, sprite, demo);
    out += monsterRow("0xFF03", 7, 2, 0, 2, demo, sprite);
    out += monsterRow("0xFF03", 11, 2, 0, 1, demo, "");
    out += monsterRow("0xFF03", 12, 2, 0, 1, sprite, "");
    out += monsterRow("0xFF03", 14, 3, 0, 1, demo, "");
    out += monsterRow("0xFF01FF01", 0, 0, 1, 4, demo, sprite);
    out += monsterRow("0xFF01FF01", 3, 1, 0, 2, sprite, "");
    out += format("ScrambleRaidStrong s \"%s\" i32 1 u16 0 i32 0\n", demo);
    for (int layer = 0; layer < kLayers; ++layer) {
        out += format("InfinityHills s \"d81%02d\" i32 0x10000 i32 4 i32 1 i32 2 i32 3 f32 0 f32 0 f32 -20 f32 0\n",
                      layer);
    }
    return out;
}

// Item draws: ranks by progress, rates, the boxes' items (kinds 0, 1, the
// featured kind 2 and the goal boxes' 3) from the demo's items, the
// replacements and the lottery rows.
std::string itemRows() {
    const int tonic = kDemoBoxItem.id;
    const int bait = kDemoBaitItem.id;
    std::string out = "InfinityItemRank i32 1 s \"1a2b\"\nInfinityItemRank i32 2 s \"3c4d5e6f7g8h\"\n"
                      "InfinityItemRate u32 100 u32 50\nInfinityItemRate u32 60 u32 60\nInfinityItemRate u32 0 u32 0\n";
    const struct {
        int filter;
        int kind;
        int item;
    } items[] = {{0x10, 0, tonic}, {0x1000, 1, bait}, {0x0002, 1, tonic}, {0x0, 1, bait}, {0x0, 2, tonic}, {0x0, 3, bait}};
    for (const auto& i : items) {
        out += format("InfinityItem u16 %d u8 %d u16 %d u16 0 u16 1 u16 1 u16 0 u16 1 u16 0 s \"1a2b3c4d5e6f7g8h\" u16 1\n",
                      i.filter, i.kind, i.item);
    }
    // What a box gives when its draw finds nothing: key 15 on layers 0-3,
    // 8192 below them.
    out += format("InfinityReplacement u16 15 u16 %d\nInfinityReplacement u16 15 u16 %d\n", tonic, bait);
    out += format("InfinityReplacement u16 8192 u16 %d\n", bait);
    out += format("InfinityCharaItem u16 %d u16 %d u16 %d\n", tonic, bait, tonic);
    out += format("InfinityChara u16 0 u16 %d u16 %d u16 9999\n", tonic, bait);
    out += "InfinityGachaChara u16 0 u8 1\nInfinityEpisode u8 1 u8 2 u16 0\n";
    return out;
}

// The generator's defines: a floor's camera (the walkable map's: near and
// far plane, pitch, field of view, distance and height above the player),
// the fixed colours a floor without its colour set writes, the floor marks
// and quotas, the box draws, the wished monster counts, the repeat limits
// and the hills levels.
std::string defineRows() {
    const struct {
        int key;
        float value;
    } defines[] = {
        {5, 0.4f},    {6, 800.0f},  {7, 25.0f},  {8, 50.0f},   {9, 7.5f},   {10, 1.2f},  {11, 0.4f},  {12, 0.45f},
        {13, 0.5f},   {14, 0.7f},   {15, 0.7f},  {16, 0.7f},   {19, 0.3f},  {20, 0.3f},  {21, 0.35f}, {22, 0.5f},
        {23, 0.55f},  {24, 1.0f},   {25, 1.0f},  {26, 1.0f},   {141, 2.0f}, {142, 10.0f}, {143, 0.0f}, {144, 3.0f},
        {145, 2.0f},  {146, 4.0f},  {147, 30.0f}, {148, 20.0f}, {149, 1.0f}, {150, 1.0f}, {151, 50.0f}, {152, 2.0f},
        {155, 4.0f},  {156, 1.2f},  {157, 1.0f}, {158, 1.0f},  {159, 3.0f}, {160, 1.0f}, {161, 2.0f}, {162, 60.0f},
        {163, 5.0f},  {196, 4.5f},  {197, 6.0f},
    };
    std::string out;
    for (const auto& d : defines) {
        out += format("InfinityDefine i32 %d f32 %g\n", d.key, d.value);
    }
    for (int key = 164; key <= 177; ++key) {
        out += format("InfinityDefine i32 %d f32 %d\n", key, 8 + 3 * (key - 164));
    }
    return out;
}

}  // namespace

std::string infinityTableSource() {
    std::string out = "# The demo's endless dungeon.\n";
    out += layerRows();
    out += "InfinityCrystal u8 0 u8 0 u8 1 u8 2 u8 3 u8 4 u8 5 u8 6 u8 7 u8 8\n"
           "InfinityCrystal u8 0 u8 1 u8 1 u8 2 u8 3 u8 4 u8 5 u8 6 u8 7 u8 8\n";
    out += quotaRows();
    out += colourRows();
    out += "InfinityTrapColor u16 29500 u16 6093";
    for (int n = 0; n < 21; ++n) {
        out += format(" f32 %g", 0.1 * n);
    }
    out += "\n";
    out += format("InfinityAttachPointLight s \"%s\" f32 0 f32 4 f32 0 f32 1 f32 0.8 f32 0.5 f32 12\n", kTorchLight);
    out += monsterRows();
    out += itemRows();
    out += defineRows();
    out += chipGroupRows();
    out += assetRows();
    return out;
}

TblTool::Table infinityTable() {
    TblTool::Table table;
    std::string error;
    if (!TblTool::parseSource(infinityTableSource(), table, &error)) {
        throw std::runtime_error("t_infinity: " + error);
    }
    return table;
}

void addInfinityPlaces(TblTool::Table& places) {
    const auto add = [&places](std::int32_t id, const std::string& map, const std::string& name) {
        places.rows.push_back(TblTool::schemaRow("PlaceTableData", {{"placeId", std::int64_t{id}},
                                                                    {"mapName", map},
                                                                    {"name", name},
                                                                    {"subCaption", std::string("")}}));
    };
    std::int32_t id = kDemoFirstDungeonPlaceId;
    add(id++, "d8000", "Dungeon Gate");
    add(id++, "d8001", "Dungeon Camp");
    for (int layer = 0; layer < kLayers; ++layer) {
        for (int half = 0; half < 2; ++half) {
            add(id++, format("i%d%d00", layer + 1, half), format("Depths %d-%d, floor ", layer + 1, half + 1));
            add(id++, format("d80%d%d", layer + 1, half), format("Landing %d-%d", layer + 1, half + 1));
        }
    }
    add(kDemoUnnamedPlaceId, "", "Unknown Depths");
}

void addInfinityTexts(TblTool::Table& texts) {
    const auto add = [&texts](std::int64_t id, const std::string& text) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
    };
    // The other digits are the panels' (kDemoPanelTexts).
    add(1255, "eight");
    add(1101, ".");
}

}  // namespace DemoTool
