// The quest report's pictures: the daily report's background and the icon
// sheet with the rank badges, the row marks, the medal, the rank highlight
// bar and the grade stamps at the cells the report draws from.
#pragma once

#include "tools/demo/demo_images.h"

namespace DemoTool {

// "I_REPORT_DAY_BK" (1664 x 992), "I_REPORT_CHAP_BK" (the same in green).
Picture reportBackgroundPicture(bool chapter);
// "I_REPORT_ICON" (2048 x 1024).
Picture reportIconPicture();
// "I_QUESTMGR0" of the system package (2048 x 704): the board's frame
// (0-672), its list pane (672-1344) and the detail panel's paper (1344-2048).
Picture questBoardPicture();
// "I_NOTE_MEDAL" (64 x 64).
Picture noteMedalPicture();

}  // namespace DemoTool
