// The texts of the minimap's full map (its help line and legend, 37 to 71)
// and of the message log (its help lines and the mark of a cut name, 1103
// to 1105).
#pragma once

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

void addMinimapTexts(TblTool::Table& texts);

}  // namespace DemoTool
