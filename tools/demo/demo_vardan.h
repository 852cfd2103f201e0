// The giant-robot screens in the demo: the robot console in the orchard,
// whose look point joins the crew (two pilots, the first with a partner),
// hands out two giant-robot parts and opens the party menu and then the
// equipment screen; the pilots' card names, the screens' texts, the parts
// and the screens' texture "I_VARDAN_MENU".
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The console's look point in the orchard.s back-left corner, away from
// the paths the other sessions walk.
constexpr const char* kDemoRobotConsole = "LP_robot";
constexpr const char* kDemoRobotConsoleLookPoint =
    "    LookPoint name=\"LP_robot\" flag=0x1 pos=-7.5,0.0,-3.5 radius=1.0\n";
// The two giant-robot parts (category 197) the console gives.
struct DemoVardanPart {
    std::uint16_t id;
    const char* name;
};
constexpr DemoVardanPart kDemoVardanParts[] = {{4700, "Arc Plating"}, {4701, "Bolt Thruster"}};
// The pilots' names on their cards, by pilot id.
const char* demoPilotCardName(std::uint16_t pilot);

void addVardanTexts(TblTool::Table& texts);
void addVardanItems(TblTool::Table& items);
// The console's look-point function.
std::string robotConsoleSource();
// "I_VARDAN_MENU" (2048 x 1536): the card backs, slots, headings, labels,
// the panels and the bars at the cells the screens read.
Picture vardanMenuPicture();

}  // namespace DemoTool
