// The demo's coaster ride: a look point by the walkable map's left-hand
// wall takes the party to the ride's own map ("coast01"), a platform at the
// end of a straight track where the car arrives (-290, -38, 423.14); the
// platform's look point is the ride's host: it calls out the two riders
// (neither of them the controlled character, whom the ride's end would take
// off the map), sets work 36 (the partner ride and the partner's bit) and
// starts the ride with field_ctrl 111 modes 0 and 1. The ride's data: the
// car "O_F44EVT00" with its seats "locator_chr1"/"locator_chr2" and "wait",
// the scene "O_F44EVT00_GS" (the camera "gameCamera" with its aim and lens
// nodes and the car's "locator_coaster" on a one-shot clip of 20 seconds
// from the track's start to the platform), the targets (the encounter's two
// monster figures under ani scripts of their own), a gate that opens on the
// way ("open1"/"wait"), the HUD sheet "I_MG11_00", the 13 effect files,
// "mg11.dat", texts 623 to 632 and the "t_mg11" rows of every kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_sound.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr const char* kDemoCoasterMap = "coast01";
constexpr std::int32_t kDemoCoasterPlaceId = 1250;
// The walkable map's look point that leads to the ride (by the left-hand
// wall, where no other road goes) and the arrival on the platform.
constexpr const char* kDemoCoasterLookPoint = "LP_coaster";
constexpr float kDemoCoasterLookPosition[3] = {-7.4f, 0.0f, 4.0f};
constexpr const char* kDemoCoasterArrival = "EN_from_demo01";
// The platform's host, beside the arrival.
constexpr const char* kDemoCoasterHostLookPoint = "LP_ride";
constexpr float kDemoCoasterHostPosition[3] = {-292.5f, -38.0f, 421.8f};
// The way back to the walkable map, behind the arrival.
constexpr const char* kDemoCoasterBackLookPoint = "LP_back";
constexpr float kDemoCoasterBackPosition[3] = {-292.5f, -38.0f, 417.6f};
// Where the car stops, as the ride places it.
constexpr float kDemoCoasterPlatform[3] = {-290.0f, -38.0f, 423.14f};
// The track runs straight along +z into the platform.
constexpr float kDemoCoasterTrackStart[3] = {-290.0f, -38.0f, 323.14f};
constexpr float kDemoCoasterRideSeconds = 20.0f;

// The riders: seat 1 by work 36's partner bit 4 (character 10), seat 2 by
// the start's argument (character 11).
constexpr std::uint16_t kDemoCoasterSeatOne = 10;
constexpr std::uint16_t kDemoCoasterSeatTwo = 11;
constexpr std::uint32_t kDemoCoasterRideWork = 0x8 | 0x10;
// The ride's end writes 1 here (field_ctrl 111 mode 1).
constexpr std::uint32_t kDemoCoasterDoneWork = 231;
// The gargoyle's discovery hook counts its runs in this work and calls out
// this line.
constexpr std::uint32_t kDemoCoasterGargoyleWork = 234;
constexpr const char* kDemoCoasterGargoyleLine = "A gargoyle! Don't let it get away.";

constexpr const char* kDemoCoasterCar = "O_F44EVT00";
constexpr const char* kDemoCoasterScene = "O_F44EVT00_GS";
constexpr const char* kDemoCoasterHud = "I_MG11_00";
constexpr const char* kDemoCoasterGate = "gate01";
constexpr const char* kDemoCoasterGround = "O_F44MAP00";
// Where the gate stands on the track.
constexpr float kDemoCoasterGateAt[3] = {-290.0f, -37.0f, 378.0f};

// The scene's nodes: the camera rides a little above and ahead of the seats
// and looks down the track.
constexpr float kDemoCoasterEye[3] = {0.0f, 1.9f, 0.3f};
constexpr float kDemoCoasterAim[3] = {0.0f, 1.7f, 10.3f};
constexpr float kDemoCoasterLens[3] = {0.4f, 800.0f, 50.0f};

// One target of the ride: its figure, ani script, hits and points, the row's
// id (4172 a big one, 4173 the gargoyle), where it stands and where it moves.
struct DemoCoasterTarget {
    const char* model;
    const char* aniScript;
    std::int16_t charaId;
    std::int16_t hitPoints;
    std::int16_t points;
    float scale;
    float start[3];
    std::int16_t motion;
    float speed;
    float end[3];
    // The ride seconds it comes into play, shows and leaves.
    float comes;
    float shows;
    float leaves;
};
// On the track's centre line, ahead of the car when they show (it runs 5
// units a second), at the camera's height: the crosshair at rest hits them.
// The gargoyle flies in from the right and is never in the crosshair's way.
constexpr DemoCoasterTarget kDemoCoasterTargets[] = {
    {"mon001", "mg11_mon1", 4103, 1, 500, 1.0f, {-290.0f, -36.9f, 349.0f}, 0, 0.0f, {-290.0f, -36.9f, 349.0f}, 1.5f, 2.0f, 4.6f},
    {"mon001", "mg11_mon1", 4104, 2, 800, 1.0f, {-290.0f, -36.9f, 364.0f}, 0, 0.0f, {-290.0f, -36.9f, 364.0f}, 4.5f, 5.0f, 7.6f},
    {"mon002", "mg11_mon2", 4105, 3, 1000, 1.0f, {-290.0f, -37.0f, 379.5f}, 0, 0.0f, {-290.0f, -37.0f, 379.5f}, 7.5f, 8.0f, 10.6f},
    {"mon001", "mg11_mon1", 4172, 5, 2000, 1.6f, {-290.0f, -37.8f, 397.0f}, 0, 0.0f, {-290.0f, -37.8f, 397.0f}, 10.5f, 11.0f, 14.6f},
    {"mon002", "mg11_mon2", 4173, 2, 300, 1.0f, {-284.0f, -35.0f, 416.0f}, 3, 1.5f, {-287.0f, -37.0f, 418.0f}, 14.5f, 15.0f, 18.0f},
};
constexpr float kDemoCoasterFinishTime = 20.5f;
constexpr std::int16_t kDemoCoasterPassScore = 1500;

// The ride's music and its sounds (the car, the targets, the gate, the
// tally, the pass and the fail), tones of their own.
constexpr DemoSound kDemoCoasterBgm = {810, "bgm_coaster", 262.0, 96000};
constexpr std::uint16_t kDemoCoasterSes[] = {5131, 5132, 30020, 35514, 35755, 35763, 35764, 35765, 35766, 35769};
inline std::string demoCoasterSeFile(std::uint16_t id) { return "se_coaster_" + std::to_string(id); }

// The walkable map's look point line and its function.
std::string coasterEntryLookPoint();
std::string coasterEntrySource();

// The ride's map description and script.
std::string coasterMapSource();
std::string coasterMapScriptSource();
// "mg11.dat" (the four hooks).
std::string coasterScriptSource();

// "t_mg11": the targets, both timelines (the finish last), the riders and
// a text.
TblTool::Table coasterTable();
// Texts 623 to 632, the riders' name rows and the map's place row.
void addCoasterTexts(TblTool::Table& texts);
void addCoasterNames(TblTool::Table& names);
void addCoasterPlace(TblTool::Table& places);

// The models: the car and the ride's ground, the scene (clusters; empty on
// failure).
Bytes coasterCarCluster();
Bytes coasterSceneCluster();
Bytes coasterGroundCluster();

// Everything above into the files; false with the problem.
bool buildDemoCoaster(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
