// The notebook pages' pieces of the notebook sheet "I_NOTETEX1": header
// strips, section frames, title plates, ruled lines, plates, stamps, arrows,
// bars and marks, each a flat colour of its own ringed by a one-texel
// border, so a page's picture shows where each piece was cut and landed.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

// The sheet's height with the pages' pieces (the width is the panel sheets').
constexpr std::uint32_t kNoteSheetHeight = 2048;
// Paints the pages' pieces (the list's plates and the cook marks are painted
// over them).
void paintNotePagePieces(Picture& picture);
// The flat colour of the page piece whose rectangle starts at (left, top);
// 0 when there is none.
std::uint32_t notePagePieceColour(std::uint32_t left, std::uint32_t top);

}  // namespace DemoTool
