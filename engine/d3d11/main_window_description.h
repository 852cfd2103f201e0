// The main window as the render interface is created from it.
#pragma once

#include <cstdint>

#include "platform/d3d11/windows_types.h"

namespace Zizuz {

struct PMainWindowDescription {
    HWND m_window = nullptr;
    // The display settings' multisample count, 1 when that is 0.
    std::uint32_t m_sampleCount = 1;
    // The swap chain is always made windowed.
    std::uint8_t m_fullScreen = 0;
    std::uint8_t m_vsync = 1;
};

}  // namespace Zizuz
