// The route screen's pictures: the two sheets with the veil, the side
// ornaments, the node plates, the lock, the placeholder, the section
// pictures, the chapter plate, titles and digits, the panels, rails, marks
// and name plates, and each lane's strip and highlight column.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

// "I_ROUTE000" (sheet 0, 2048 x 2048) and "I_ROUTE001" (sheet 1, 1024 x 2048).
Picture routeSheetPicture(std::uint32_t sheet);
// A lane's strip (1024 x 2048) and its highlight column (512 x 2048), in
// the route's colour.
Picture routeLanePicture(std::uint32_t route);
Picture routeHighlightPicture(std::uint32_t route);

}  // namespace DemoTool
