// The demo's fast travel: "t_jump" with a flat region holding the two field
// maps and a two-level region whose group has its own overlay record, and
// "t_naviicon" with pins of kinds 0, 21 and 23 (one with a badge).
#pragma once

#include <cstdint>
#include <string>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The flag whose clear state gives the kind-23 pin its badge.
constexpr std::uint16_t kDemoJumpBadgeFlag = 1910;
// The story episode of the demo's four destinations: the first opening of
// fast travel unlocks it (an episode from 32 on starts no quest).
constexpr std::uint16_t kDemoJumpEpisode = 40;
// "FC_MapJumpCheck" keeps the confirmed destination (game-state value 6) in
// this work; "FC_MapJumpPreJump" counts the trips in the next.
constexpr std::uint32_t kDemoJumpChosenWork = 250;
constexpr std::uint32_t kDemoJumpTripsWork = 251;

TblTool::Table mapJumpTable();
TblTool::Table naviIconTable();
// Appends the screen's texts (486-499) to a text table.
void addMapJumpTexts(TblTool::Table& texts);
// The system script's fast-travel hooks, their function-table lines and
// their code: "FC_MapJumpState" unlocks the demo's episode (the party knows
// both fields once it first opens the screen), offers regions 1 and 2 and
// takes the group and region of the current map; "FC_MapJumpState2" clears
// the current map's new marks; "FC_MapJumpCheck" and "FC_MapJumpPreJump"
// keep the confirmed destination and count the trips.
std::string mapJumpDeclarations();
std::string mapJumpSource();

}  // namespace DemoTool
