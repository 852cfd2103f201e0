// The demo's maps: the logo map the first start enters ("tlogo"), the title
// map and two small walkable maps, each with its description and its map
// script. The scripts' entry hooks append their digit to a work value of
// their map, so the order in which entry ran them can be read back from the
// game's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_tables.h"

namespace DemoTool {

constexpr const char* kDemoMapFolder = "data/ops/";
constexpr const char* kDemoMapScriptFolder = "data/scripts/scena/dat/";
constexpr const char* kDemoPlantFolder = "data/plt/";

// Each hook of a map script: work = work x 10 + digit.
struct DemoHookDigit {
    const char* hook;
    std::int32_t digit;
};
constexpr DemoHookDigit kDemoHookDigits[] = {
    {"PreInit", 1}, {"Init", 2}, {"Reinit", 3}, {"InitEnt", 4}, {"InitFieldEnd", 5},
};

// The title's hooks (run by the start-up sequence and the title screen)
// append theirs to a work value of their own.
constexpr DemoHookDigit kDemoTitleHookDigits[] = {
    {"TITLE_START", 1}, {"TITLE_MENUSTART", 2}, {"TITLE_OPENMENU", 3}, {"TITLE_CLOSEMENU", 4}, {"TITLE_END", 5},
};
constexpr const char* kDemoTitleMap = "title00";

// The walkable map's treasure box: its map object, its look point, the
// scenario flag that marks it opened (even) and the item it holds.
constexpr const char* kDemoBoxObject = "tbox01";
constexpr const char* kDemoBoxLookPoint = "B";
constexpr std::uint16_t kDemoBoxFlag = 2000;
// Its door, placed unscaled (tools/demo/demo_door.h).
constexpr const char* kDemoDoorObject = "door01";

struct DemoMap {
    const char* name;
    std::uint8_t hookWork;   // the work value its hooks write
    std::uint8_t titleWork;  // the work value its title hooks write (0 none)
};
constexpr DemoMap kDemoMaps[] = {
    {"tlogo", 250, 252}, {kDemoFieldMap, 251, 0}, {kDemoTitleMap, 253, 254}, {kDemoSecondFieldMap, 255, 0}};

// The description's text source (tools/ops syntax) of a demo map, or empty.
std::string demoMapSource(const std::string& map);
// The map script's assembler source.
std::string demoMapScriptSource(const DemoMap& map, const DemoOptions& options = {});

// The descriptions and map scripts below the game root; false with the problem.
bool buildDemoMaps(std::vector<DemoFile>& files, std::string* problem, const DemoOptions& options = {});

}  // namespace DemoTool
