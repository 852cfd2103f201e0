// The party selection menu's part of the demo: its two sheets "I_PTMENU0"
// (the cards, plates, slots and marks) and "I_PTMENU1" (the counted view's
// plates) in the package "I_PTMENU", flat colours, one a rectangle the
// menu cuts, so a picture of the menu shows what landed where; and the
// menu's table texts.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr std::uint32_t kPartySheetSize = 1024;

// The party post in the walkable map's front-left corner, beside the
// notice (where no other road of the demo goes): its look point forms team
// 0 of two with a pool of one (team 7) and opens the party menu (over the
// captured field, confirming at once), waited on until it closes.
constexpr const char* kDemoPartyLookPoint = "LP_party";
constexpr float kDemoPartyPosition[3] = {-2.6f, 0.0f, 9.5f};
std::string partyLookPoint();
std::string partySource();

// The sheet of that name ("I_PTMENU0" or "I_PTMENU1"); an empty picture
// for any other name.
Picture partyMenuPicture(const std::string& name);
bool buildDemoPartyMenu(std::vector<DemoFile>& files, std::string* problem);
// The texts of the key help, the titles, the questions, the refusals and
// the captions (ids among 1122-1160 and 1286-1303).
void addPartyMenuTexts(TblTool::Table& table);

}  // namespace DemoTool
