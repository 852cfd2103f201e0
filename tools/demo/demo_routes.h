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
// The lanes' picture names in route order; each lane's highlight column is
// its name with "_HI".
constexpr const char* kDemoLaneImages[3] = {"I_ROUTE010", "I_ROUTE020", "I_ROUTE030"};
// The system script's hand-overs of the route screen: "FC_RealworldJump"
// (the Mine road stays in the meadow, the harbour roads lead to the orchard)
// and "FC_InfinityGo" (the Infinity mode's own jump follows it there); their
// function-table lines and their code.
std::string routeJumpDeclarations();
std::string routeJumpSource();
// Appends the route screen's texts to a text table.
void addRouteTexts(TblTool::Table& texts);

}  // namespace DemoTool
