/*
 * Turns constant lists of destinations, regions, pins and screen texts into table rows, and writes
 * the script functions that go with them. The tables are joined by ids: a destination carries its
 * region and group numbers, an overlay record names its group, and a pin names a destination. The
 * script text comes in two halves, function-table lines and code, which must carry the same
 * labels. Nothing is kept between calls: each builder returns a new table or string, and the texts
 * are appended to the caller's table.
 */
#include "tools/demo/demo_map_jump.h"

#include <string>

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

// One "MapJumpData" row before conversion; mapJumpTable copies each member to the field of its
// name, with header going to "isGroupHeader".
struct DemoDestination {
    N id;
    N region;
    N group;
    N header;
    const char* name;
    const char* map;
    const char* entry;
    double x;
    double z;
    double angle;
    N mapX;
    N mapY;
    N picture;
    N order;
    N episode;
};

// Region 1 is flat: one group listing both maps; "demo01" arrives at its
// entry point, "demo02" at a position of its own. Region 2 lists group 2
// first, with two destinations.
constexpr N kEpisode = kDemoJumpEpisode;
// The pins in naviIconTable point at these ids, so a renumbered row needs its pin changed too.
// Order starts again at 1 for the places of each group, and the headers carry episode 0 where the
// four places carry kEpisode.
constexpr DemoDestination kDestinations[] = {
    {1, 1, 1, 1, "Demo fields", "demo0*", "", 99999.0, 0.0, 0.0, 760, 540, 1000, 1, 0},
    {2, 1, 1, 0, "Meadow", "demo01", "EN_from_demo02", 99999.0, 0.0, 0.0, 640, 600, 1, 1, kEpisode},
    {3, 1, 1, 0, "Hollow", "demo02", "EN_from_demo01", 1.0, -1.0, 180.0, 980, 460, 2, 2, kEpisode},
    {10, 2, 2, 1, "Coast", "", "", 99999.0, 0.0, 0.0, 820, 520, 1000, 1, 0},
    {11, 2, 2, 0, "Coast hollow", "demo02", "EN_from_demo01", 99999.0, 0.0, 0.0, 760, 620, 2, 1, kEpisode},
    {12, 2, 2, 0, "Coast meadow", "demo01", "EN_from_demo02", -2.0, 1.0, 90.0, 1040, 660, 1, 2, kEpisode},
};

struct DemoJumpText {
    std::int64_t id;
    const char* text;
};

// The screen's own texts (the route screen's table holds 491, 492, 501-504,
// 516 and 1571, which the confirmation shares).
constexpr DemoJumpText kDemoJumpTexts[] = {
    {486, "Travel to %s?"},   {487, "Fast travel"},   {489, ">"},
    {490, "Go to %s?"},       {493, "Chests"},        {494, "Crystals"},
    {495, "Monsters"},        {496, "found"},         {497, "Choose where to go"},
    {498, "Choose a place"},  {499, "Back to the lists, or zoom"},
};

}  // namespace

// Adds its rows at the end without looking for ids already in the table, so a second call on the
// same table would repeat all eleven.
void addMapJumpTexts(TblTool::Table& texts) {
    for (const DemoJumpText& text : kDemoJumpTexts) {
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", text.id}, {"text", S(text.text)}}));
    }
}

std::string mapJumpDeclarations() {
    return ".function \"FC_MapJumpState\" @FC_MapJumpState\n.function \"FC_MapJumpState2\" @FC_MapJumpState2\n"
           ".function \"FC_MapJumpCheck\" @FC_MapJumpCheck\n.function \"FC_MapJumpPreJump\" @FC_MapJumpPreJump\n";
}

// The labels must match the @ names in mapJumpDeclarations. Expressions in brackets are postfix:
// with kDemoJumpTripsWork at 251 the last function reads "set_work 251 [ work:251 1 + ]", which
// adds one to the work's own value.
std::string mapJumpSource() {
    const std::string chosen = std::to_string(kDemoJumpChosenWork);
    const std::string trips = std::to_string(kDemoJumpTripsWork);
    return "FC_MapJumpState:\n  map_jump 32 " + std::to_string(kDemoJumpEpisode) +
           "\n  map_jump 13 1\n  map_jump 13 2\n  map_jump 11 0\n  return\n"
           "FC_MapJumpState2:\n  map_jump 22 0\n  return\n"
           "FC_MapJumpCheck:\n  set_work " + chosen + " [ sys:6 ]\n  return\n"
           "FC_MapJumpPreJump:\n  set_work " + trips + " [ work:" + trips + " 1 + ]\n  return\n";
}

TblTool::Table mapJumpTable() {
    TblTool::Table table;
    for (const DemoDestination& d : kDestinations) {
        table.rows.push_back(TblTool::schemaRow("MapJumpData", {{"id", d.id},
                                                                {"region", d.region},
                                                                {"group", d.group},
                                                                {"isGroupHeader", d.header},
                                                                {"name", S(d.name)},
                                                                {"map", S(d.map)},
                                                                {"entry", S(d.entry)},
                                                                {"x", d.x},
                                                                {"z", d.z},
                                                                {"angle", d.angle},
                                                                {"mapX", d.mapX},
                                                                {"mapY", d.mapY},
                                                                {"picture", d.picture},
                                                                {"order", d.order},
                                                                {"episode", d.episode}}));
    }
    // Region records share the table with the destinations and follow them. A record for a whole
    // region has group 0; an overlay has the number of its group.
    const auto region = [&table](N id, double viewX, double viewZ, N detailMap, N group, N order) {
        table.rows.push_back(TblTool::schemaRow("MapJumpRegionData", {{"id", id},
                                                                      {"viewX", viewX},
                                                                      {"viewZ", viewZ},
                                                                      {"detailMap", detailMap},
                                                                      {"group", group},
                                                                      {"order", order}}));
    };
    region(1, 0.5, -1.0, 0, 0, 1);
    region(2, 2.0, 1.5, 1, 0, 2);
    // Laid over region 2 while group 2 is under the cursor ("I_JMP020").
    region(20, 9999.0, 9999.0, 1, 2, 0);
    return table;
}

// Pins name destinations by id: 2 is "Meadow", 3 "Hollow" and 11 "Coast hollow". Only the last is
// given a flag, kDemoJumpBadgeFlag; the others pass 0.
TblTool::Table naviIconTable() {
    TblTool::Table table;
    const auto icon = [&table](N kind, N destination, N stateFlagB) {
        table.rows.push_back(TblTool::schemaRow("NaviIconTableData", {{"kind", kind},
                                                                      {"destination", destination},
                                                                      {"x", N{9999}},
                                                                      {"stateFlagB", stateFlagB}}));
    };
    icon(0, 2, 0);
    icon(21, 3, 0);
    icon(23, 11, kDemoJumpBadgeFlag);
    return table;
}

}  // namespace DemoTool
