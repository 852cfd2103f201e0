// The data tables of the demo: only those that built code reads. Every other
// table is left out, so the game finds it missing and keeps it empty.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct DemoTable {
    std::string name;  // "t_text"
    Bytes bytes;       // the plain table file
};

// The usable reverb preset's parameters.
constexpr std::uint32_t kDemoReverbParams[13] = {1000, 100, 20, 0, 500, 30, 80, 100, 100, 7500, 250, 100, 0};
// The map the first start goes to and its place row.
constexpr const char* kDemoFirstMap = "tlogo";
constexpr std::int32_t kDemoFirstPlaceId = 1;

// The text of a text id the demo writes (786-817, 861, 862), or empty.
std::string demoText(std::int32_t id);

// False with the problem when a row cannot be made.
bool buildDemoTables(std::vector<DemoTable>& tables, std::string* problem);

}  // namespace DemoTool
