// The mech battle's arena: a walled ground of its own ("mg14ar") reached
// from the meadow's kiosk, whose look point runs the battle from its title
// to its end and goes back; the arena's scene script holds the stage's
// set-up, its two waves and its clear event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr const char* kDemoMechArenaMap = "mg14ar";
constexpr std::int32_t kDemoMechArenaPlaceId = 1260;
// The meadow's kiosk and the arena's console.
constexpr const char* kDemoMechKioskLookPoint = "LP_mechkiosk";
constexpr float kDemoMechKioskPosition[3] = {-7.3f, 0.0f, 0.5f};
constexpr const char* kDemoMechConsoleLookPoint = "LP_arena";
constexpr float kDemoMechConsolePosition[3] = {0.0f, 0.0f, 0.8f};
constexpr const char* kDemoMechArrival = "EN_from_demo01";
constexpr const char* kDemoMechReturn = "EN_from_mg14ar";
// Set to 1 when a battle has come back to the arena's console.
constexpr std::uint32_t kDemoMechDoneWork = 235;

// The meadow's look point line, its function and its arrival from the arena.
std::string mechKioskLookPoint();
std::string mechKioskSource();
std::string mechReturnEntry();
std::string mechArenaMapSource();
std::string mechArenaScriptSource();
void addMechArenaPlace(TblTool::Table& places);
bool buildDemoMechArena(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
