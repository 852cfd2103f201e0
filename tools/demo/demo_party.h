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

// The sheet of that name ("I_PTMENU0" or "I_PTMENU1"); an empty picture
// for any other name.
Picture partyMenuPicture(const std::string& name);
bool buildDemoPartyMenu(std::vector<DemoFile>& files, std::string* problem);
// The texts of the key help, the titles, the questions, the refusals and
// the captions (ids among 1122-1160 and 1286-1303).
void addPartyMenuTexts(TblTool::Table& table);

}  // namespace DemoTool
