// The demo's missions: three master missions the walkable map's player can
// finish, and the sign whose look point opens the mission screen. The first
// is open from the start and clears when the treasure box is opened; the
// second waits for it and clears once the party holds two of the box's
// item (the first's reward gives the second); the third clears by counter
// 0 (the read-sign flags, kept in a work value through a "MissionCondGw"
// row), which reading the sign raises.
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// Set by the sign's look point before it opens the screen: an even flag of
// the range counter 0 counts.
constexpr std::uint16_t kDemoSignFlag = 34976;
// Where counter 0 (condition code 512) is kept.
constexpr std::uint16_t kDemoMissionCounterWork = 380;
// The master missions' rewards.
constexpr std::uint16_t kDemoFirstRewardCount = 1;
constexpr std::uint16_t kDemoSecondRewardCount = 2;
constexpr std::uint16_t kDemoThirdRewardCount = 3;

// "t_mission": the header (masters always open), the three missions and the
// counter's work row.
TblTool::Table missionTable();
// The mission screen's texts.
constexpr DemoTitleText kDemoMissionTexts[] = {
    {1372, "Missions"},
    {1373, "Active missions"},
    {1374, "Finished missions"},
    {1375, "Receive all"},
    {1376, "Receive"},
    {1379, "No finished missions"},
    {1380, "No limited missions"},
    {1381, "No missions"},
    {1383, "%s"},
    {1384, "Limited mission done: %s"},
    {1385, "Mission done: %s"},
    {1386, "Progress"},
    {1387, "%d/%d"},
    {1388, "x%d"},
    {1389, ", "},
    {1390, " x"},
    {1391, "Group first! "},
    {1392, "This mission is not done yet."},
    {1398, "There is no reward to receive."},
    {1403, "By order"},
    {1404, "By reward"},
    {1405, "By progress"},
    {1406, "By kind"},
    {1407, "Sort limited missions"},
    {1408, "Sort missions"},
    {1409, "Mission"},
    {1410, "Progress"},
    {1411, "Condition"},
    {1412, "Rewards"},
    {1413, "x%d"},
    {1416, "NEW"},
};
// The walkable map's "LP_sign": the read flag, then the mission screen,
// waited for until the player leaves it.
std::string missionSignSource();

}  // namespace DemoTool
