// The demo's boat course: a look point in the walkable map's far corner
// takes the party to the lake ("lake01"), a sheet of water whose top
// is at y -2.58 round the jetty where the course's boat waits. The jetty's
// look point is the course's host: it opens the courses (work 10) and runs
// field_ctrl 112 with the map character as the partner. The course's data:
// the boat "O_V42SHP00" (its driver's seat "locator1"), the wake
// "O_F42OBJ10", the driver "C_CHR966" (name row 5861), the float
// "C_CHR981" (the seats "Jockey1_point"/"Jockey2_point", "NODE_CENTER"),
// its rope "C_CHR982" ("curve"), the flags "O_F42OBJ11"/"O_F42OBJ12", the
// HUD sheet "I_MG12_00", the 11 effect files, "mg12.dat", texts 633 to 646
// and 1427, and the "t_mg12" rows of every kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr const char* kDemoLakeMap = "lake01";
constexpr std::int32_t kDemoLakePlaceId = 1270;
constexpr const char* kDemoLakeLookPoint = "LP_lake";
constexpr float kDemoLakeLookPosition[3] = {7.2f, 0.0f, 11.2f};
constexpr const char* kDemoLakeArrival = "EN_from_demo01";
constexpr float kDemoLakeWaterY = -2.58f;
// The jetty's host and the way back, beside the arrival.
constexpr const char* kDemoLakeHostLookPoint = "LP_boat";
constexpr float kDemoLakeHostPosition[3] = {18.0f, -2.58f, 38.4f};
constexpr const char* kDemoLakeBackLookPoint = "LP_back";
constexpr float kDemoLakeBackPosition[3] = {15.0f, -2.58f, 33.0f};
constexpr float kDemoLakeArrivalAt[3] = {18.0f, -2.58f, 35.5f};
// The course's partner (the map character) and the work that opens the
// course list.
constexpr std::uint16_t kDemoBoatPartner = 1;
constexpr std::uint32_t kDemoBoatPermitWork = 10;
constexpr std::uint16_t kDemoBoatDriverRow = 5861;
constexpr const char* kDemoBoatHud = "I_MG12_00";

// The walkable map's look point line and its function.
std::string lakeEntryLookPoint();
std::string lakeEntrySource();

// The lake's map description and script; "mg12.dat".
std::string lakeMapSource();
std::string lakeMapScriptSource();
std::string boatScriptSource();

// "t_mg12": the base, both difficulties, the four courses' routes and
// their flags of the three kinds.
TblTool::Table boatTable();
// Texts 633 to 646 and 1427, the driver's name row, the lake's place row,
// the result rows of game 112.
void addBoatTexts(TblTool::Table& texts);
void addBoatNames(TblTool::Table& names);
void addLakePlace(TblTool::Table& places);
void addBoatResults(TblTool::Table& results);

// Everything above into the files; false with the problem.
bool buildDemoBoat(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
