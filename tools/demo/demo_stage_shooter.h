// The demo's stage shooter: its table "t_mg16" (the four party characters,
// enemies of the six formation types, every boss, their shots and hit
// spheres, the six assists, formations, a course with its pieces, lighting
// and compositions 0 and 1), its textures, the stage effect files, its
// script "mg16.dat" with the functions the game starts, and its own map
// "mg16st" with the course's gate and a boss's shadow, reached from the
// meadow's stage kiosk, whose console opens the shooter's title, plays the
// chosen stage from its set-up to its result and goes back to the meadow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr const char* kDemoShooterMap = "mg16st";
constexpr std::int32_t kDemoShooterPlaceId = 1280;
// The stage's console and its arrival.
constexpr const char* kDemoShooterConsoleLookPoint = "LP_stage";
constexpr const char* kDemoShooterArrival = "EN_from_demo01";
// Set to 1 when a stage has come back to the console.
constexpr std::uint32_t kDemoShooterDoneWork = 260;
// The meadow's kiosk that takes the party to the stage.
constexpr const char* kDemoShooterKioskLookPoint = "LP_stagekiosk";
constexpr float kDemoShooterKioskPosition[3] = {-7.3f, 0.0f, -1.8f};

// The meadow's look point line and its function.
std::string shooterKioskLookPoint();
std::string shooterKioskSource();

TblTool::Table stageShooterTable();
void addShooterPlace(TblTool::Table& places);
bool buildDemoStageShooter(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
