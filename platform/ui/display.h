// The primary display: its modes and the desktop size.
#pragma once

#include <vector>

namespace Platform::Ui {

struct DisplayModeInfo {
    int width = 0, height = 0, refreshRate = 0;
};

// The primary display's modes in the order the display reports them (several
// may share a size at different rates). Empty when none can be read.
std::vector<DisplayModeInfo> primaryDisplayModes();
// The size of the desktop on the primary display; false when unknown.
bool desktopSize(int& width, int& height);

}  // namespace Platform::Ui
