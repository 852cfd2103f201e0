// The demo's road into the endless dungeon: a look point by the walkable
// map's right-hand wall takes the party to the dungeon's gate ("d8000"),
// whose stone starts the run and fixes its maze to the seed of the golden
// floor (the gate reloads with it), and whose lift warps down to the first
// floor; the dungeon script ("infsys.dat") rides the floors' lifts and
// settles an arrival; the first layer's landing ("d8010") ends the run and
// leads back to the walkable map. The system script's
// "FC_InfPlayerSetting" keeps the controlled character as the dungeon's one
// player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

constexpr const char* kDemoDungeonGate = "d8000";
constexpr const char* kDemoDungeonLanding = "d8010";
constexpr const char* kDemoDungeonScript = "data/scripts/scena/dat/infsys.dat";
// The reset the gate's stone asks for: reset count 5, the maze of the golden
// floor "demo_session_floor" (tests/data/maze).
constexpr std::uint32_t kDemoDungeonReset = 4;
// The look point on the walkable map that leads to the gate, and where it
// stands (by the right-hand wall, where no other road goes).
constexpr const char* kDemoDungeonLookPoint = "LP_dungeon";
constexpr float kDemoDungeonLookPosition[3] = {7.2f, 0.0f, 4.5f};
// The gate's stone (its look point) and lift (its event box).
constexpr const char* kDemoGateLookPoint = "LP_gate";
constexpr const char* kDemoGateLift = "EV_gate_lift";
constexpr const char* kDemoLandingExit = "EV_leave";
// Set by an arrival by lift, cleared by the first touch of the lift box the
// party arrives in: the ride back waits until the party has stepped out.
constexpr std::uint32_t kDemoLiftArrivalWork = 240;

// The walkable map's look point line and its function.
std::string dungeonEntryLookPoint();
std::string dungeonEntrySource();
// The system script's "FC_InfPlayerSetting" (declaration and body).
std::string dungeonPlayerSettingDeclaration();
std::string dungeonPlayerSettingSource();

// The dungeon script's source and the two landing maps' descriptions and
// scripts.
std::string dungeonScriptSource();
std::string dungeonMapSource(const std::string& map);
std::string dungeonMapScriptSource(const std::string& map);

// The dungeon script and both maps, into the files; false with the problem.
bool buildDemoDungeonMaps(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
