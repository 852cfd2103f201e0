// The demo's stage shooter: its table "t_mg16" (the four party characters,
// enemies of the six formation types, every boss, their shots and hit
// spheres, the six assists, formations, a course with its pieces, lighting
// and compositions 0 and 1), its four textures and its script "mg16.dat"
// with the functions the game starts.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

TblTool::Table stageShooterTable();
bool buildDemoStageShooter(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
