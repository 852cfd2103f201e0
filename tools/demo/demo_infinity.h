// The endless dungeon's table "t_infinity" of the demo: eight layers with
// both sets of asset names, two colour sets, the trap colours and point
// lights, the generator's defines, positions and layouts of every chip
// group, the floor quotas that give trap and monster-house floors, monsters
// of the demo's status rows, the hills rows and the item draws.
#pragma once

#include <string>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The table as source text, one row a line.
std::string infinityTableSource();
TblTool::Table infinityTable();

}  // namespace DemoTool
