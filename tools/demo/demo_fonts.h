// The fonts of the demo's game root: the three font files and both code
// tables, the files korvane's text needs.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

bool addDemoFonts(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
