// The demo's fast travel: "t_jump" with a flat region holding the two field
// maps and a two-level region whose group has its own overlay record, and
// "t_naviicon" with pins of kinds 0, 21 and 23 (one with a badge).
#pragma once

#include <cstdint>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The flag whose clear state gives the kind-23 pin its badge.
constexpr std::uint16_t kDemoJumpBadgeFlag = 1910;

TblTool::Table mapJumpTable();
TblTool::Table naviIconTable();
// Appends the screen's texts (486-499) to a text table.
void addMapJumpTexts(TblTool::Table& texts);

}  // namespace DemoTool
