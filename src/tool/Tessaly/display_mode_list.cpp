// Building and selecting the display mode list.
#include "src/tool/Tessaly/display_mode_list.h"

#include <algorithm>
#include <cstdio>

namespace Tessaly {

// Reduces the reported display modes to one entry per size, sorted mainly by width, and finds and
// labels entries in such a list. For a repeated size the first reported refresh rate wins. Sizes
// under 480 lines or narrower than about 1.72 to 1 are dropped, so 1280 x 720 stays and 1920 x
// 1200 goes. The built list is never empty, which keeps selectDisplayMode's fallback index 0 valid
// for it.
std::vector<DisplayMode> buildDisplayModeList(const std::vector<Platform::Ui::DisplayModeInfo>& reported) {
    std::vector<DisplayMode> modes;
    for (const Platform::Ui::DisplayModeInfo& info : reported) {
        bool seen = false;
        for (const DisplayMode& mode : modes) {
            seen = seen || (mode.width == info.width && mode.height == info.height);
        }
        if (seen) {
            continue;
        }
        if (info.height > 479 && static_cast<double>(info.width) / static_cast<double>(info.height) >= 1.7222222222222223) {
            modes.push_back({info.width, info.height, info.refreshRate});
        }
    }
    // The sort key in 64 bits: the 32-bit key of the system overflows from a
    // width of 21475 on and would misorder such modes.
    auto key = [](const DisplayMode& mode) {
        // 1280 x 720 at 60 Hz gives 128072060.
        return static_cast<std::int64_t>(mode.width) * 100000 + static_cast<std::int64_t>(mode.height) * 100 +
               mode.refreshRate;
    };
    std::stable_sort(modes.begin(), modes.end(), [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
    if (modes.empty()) {
        modes.push_back({1280, 720, 60});
    }
    return modes;
}

std::vector<DisplayMode> enumerateDisplayModes() {
    return buildDisplayModeList(Platform::Ui::primaryDisplayModes());
}

// The whole list is searched for the wanted size before the desktop size is tried, so the wanted
// size wins even when it comes later. Refresh rates are not compared.
int selectDisplayMode(const std::vector<DisplayMode>& modes, std::int32_t width, std::int32_t height,
                      std::int32_t desktopWidth, std::int32_t desktopHeight) {
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].width == width && modes[i].height == height) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].width == desktopWidth && modes[i].height == desktopHeight) return static_cast<int>(i);
    }
    return 0;
}

std::string displayModeText(const DisplayMode& mode) {
    // Two numbers of up to 11 characters, the separator and the terminator need at most 26 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), "%d x %d", mode.width, mode.height);
    return text;
}

}  // namespace Tessaly
