// The demo's mech battle table "t_mg14": the player's mech and two enemy
// kinds with their pilots and speakers, the actions the controller and the
// AI ask for, AI rules of every condition, two stages and the pilots' lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The mechs' field character ids and the pilots who speak for them.
constexpr std::int16_t kDemoPlayerMech = 4210;
constexpr std::int16_t kDemoRaiderMech = 4220;
constexpr std::int16_t kDemoSentryMech = 4230;
constexpr std::int16_t kDemoPlayerPilot = 4211;
constexpr std::int16_t kDemoRaiderPilot = 4221;
constexpr std::int16_t kDemoSentryPilot = 4231;

TblTool::Table mechBattleTable();
// The battle's texts in the text table (the retry choice, the title's
// menus and the pause's) and its rows in the result table (the reward
// ranks of kinds 0, 1, 10 and 11, the score lines' labels).
void addMechBattleTexts(TblTool::Table& texts);
void addMechBattleResultRows(TblTool::Table& results);
// The script of its own ("mg14.dat": the pause's help and the result hook).
// The battle's effect files under "data/effects/minigame/": the lock-on
// marker, the HUD's intro, the end banner (nodes "TIMEUP" and "GAMEOVER"),
// the alerts (one node per alert, named by its text), the stage banner, the
// spawn, the guard and the hit.
bool buildDemoMechBattle(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
