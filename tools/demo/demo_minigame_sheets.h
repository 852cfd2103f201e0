// The pictures of the mini-game result screen ("I_MG_RESULT"), mini-game 13
// ("I_MG13_00") and the quiz ("I_MG15_00") as flat-colour sheets: each
// texel rectangle a widget cuts from its sheet filled with its own colour,
// so a picture of the screen shows which piece stands where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"

namespace DemoTool {

// A piece of a sheet: its texel rectangle and colour (0xAARRGGBB).
struct SheetPiece {
    std::uint32_t left, top, right, bottom;
    std::uint32_t colour;
};

Picture resultSheetPicture();
Picture dialSheetPicture();
Picture quizSheetPicture();
// The coaster ride's HUD sheet ("I_MG11_00"): the digits, the logo, the
// ride HUD, the result labels, the stars, the divider and the large digits;
// and the shared icons sheet's hand cursor and pause label.
Picture coasterSheetPicture();
Picture coasterIconsPicture();
// The mech battle's HUD sheet ("I_MG14_00"): the bars with their frames,
// fills and overlays, the labels, the gun gauge's ring and frame, the
// arrow, the enemy bar, the monitors' frame, glass and ring, the pause mark
// and the title's banner.
Picture mechBattleSheetPicture();
bool addMechBattleSheet(std::vector<DemoFile>& files, std::string* problem);
// The boat course's HUD sheet ("I_MG12_00"): the progress bar and marker,
// the lean warning's rings, panels and arrow, the flag and miss icons, the
// score panel and the two digit strips.
Picture boatSheetPicture();
// The colour of the piece that holds the texel (0 outside every piece).
std::uint32_t sheetColourAt(const Picture& picture, std::uint32_t u, std::uint32_t v);

// The three sheets as texture packages.
bool buildDemoMinigameSheets(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
