// The fast-travel screen's pictures: the sprite sheet with the pieces at the
// cells the screen draws from, the marker sheet, the region pictures, the
// group overlay, the previews and the overview picture.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/demo/demo_images.h"

namespace DemoTool {

// "I_JMP000" (1024 x 1024): flat pieces, each in its own colour.
Picture jumpSheetPicture();
// The colour of the sheet's piece whose cell begins at (left, top).
std::uint32_t jumpSheetColour(std::uint32_t left, std::uint32_t top);
// "I_JMP000B" (960 x 384): five region markers a row.
Picture jumpMarkerPicture();
// "I_JMP%03d": region pictures 1 and 2 and the overlay 20 (256 x 256, drawn
// 2048 wide); "I_JMPS%03d" previews 1 and 2 (128 x 128); "I_JMP100" the
// overview (512 x 320).
Picture jumpRegionPicture(std::uint32_t number);
Picture jumpPreviewPicture(std::uint32_t number);
Picture jumpOverviewPicture();
// Every picture above with its asset name.
std::vector<std::pair<std::string, Picture>> jumpPictures();

}  // namespace DemoTool
