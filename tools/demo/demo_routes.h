// The demo's story routes: "t_route" with sections on the three routes (one
// shared by routes 0 and 1, one held back by a requirement, one hidden by its
// reveal flag), chapter keys and numbers and the lanes' pictures, and the
// route screen's texts.
#pragma once

#include <cstdint>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The flag that reveals the hidden section's title.
constexpr std::uint16_t kDemoRouteRevealFlag = 1900;

TblTool::Table routeTable();
// Appends the route screen's texts to a text table.
void addRouteTexts(TblTool::Table& texts);

}  // namespace DemoTool
