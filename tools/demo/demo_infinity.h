// The endless dungeon's table "t_infinity" of the demo: eight layers with
// both sets of asset names, two colour sets, the trap colours and point
// lights, the generator's defines, positions and layouts of every chip
// group, the floor quotas that give trap and monster-house floors, monsters
// of the demo's status rows, the hills rows and the item draws.
#pragma once

#include <string>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The table as source text, one row a line.
std::string infinityTableSource();
TblTool::Table infinityTable();

// The dungeon's places: one for the floors of each layer half (keyed by the
// half's first floor map, "i" + layer + half + "00"), one for each landing
// ("d8000", "d8001", "d8010" ... "d8081") and place 900 for a floor no
// place names.
constexpr std::int32_t kDemoFirstDungeonPlaceId = 800;
constexpr std::int32_t kDemoUnnamedPlaceId = 900;
void addInfinityPlaces(TblTool::Table& places);
// The floor name's parts: the floor's number spelled (texts 1247-1256, the
// digit eight's here, the others the panels') and its end (text 1101), so
// floor 0 of layer 1's first half reads "Depths 1-1, floor one.".
void addInfinityTexts(TblTool::Table& texts);

}  // namespace DemoTool
