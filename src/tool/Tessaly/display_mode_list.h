// The resolution list of the main dialog: the wide-screen sizes of the primary
// display, ordered, with a fallback, and the item selected when it is shown.
#pragma once

#include "platform/ui/display.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessaly {

struct DisplayMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refreshRate = 0;
};

// From the modes in the order the display reports them: one entry per size
// (the first rate seen), heights above 479 with a width-to-height ratio of at
// least 31/18, ascending by width, height and rate; 1280 x 720 at 60 Hz when
// nothing is left. Never empty.
std::vector<DisplayMode> buildDisplayModeList(const std::vector<Platform::Ui::DisplayModeInfo>& reported);
std::vector<DisplayMode> enumerateDisplayModes();

// The stored size if listed, else the first entry of the desktop size, else 0.
int selectDisplayMode(const std::vector<DisplayMode>& modes, std::int32_t width, std::int32_t height,
                      std::int32_t desktopWidth, std::int32_t desktopHeight);

// The item text, "1920 x 1080".
std::string displayModeText(const DisplayMode& mode);

}  // namespace Tessaly
