// The extra field screens' sheet "I_MENU_GACHA" (2048 x 1024) of the demo:
// the cells the lottery and the trial screen cut, each in a flat colour of
// its own, so that a test can judge where a piece lands.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

struct GachaCell {
    std::uint32_t left, top, right, bottom;
    std::uint32_t colour;
};

// The trial screen's emblem beside its title.
inline constexpr GachaCell kGachaTrialEmblemCell{1000, 712, 1184, 864, 0xFF3080C0u};
// The lottery's NEW mark on a result plate.
inline constexpr GachaCell kGachaNewMarkCell{192, 816, 272, 864, 0xFFF04060u};

Picture gachaMenuPicture();

}  // namespace DemoTool
