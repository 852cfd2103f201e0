// The application's display settings: render size, multisampling, vsync and
// the window flags that the options and derived applications change before
// start-up.
#pragma once

#include <cstdint>

namespace Platform {
struct NativeWindow;
}

namespace Zizuz {
namespace PFramework {

struct DisplaySettings {
    // Requested sizes are never below 1.
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
    // Kept for derived applications; the framework does not read them.
    std::uint32_t depthBits = 24;
    std::uint32_t stencilBits = 8;
    std::uint32_t secondDepthBits = 24;
    std::uint32_t secondStencilBits = 8;
    // 0 is taken as 1.
    std::uint32_t sampleCount = 4;
    std::uint32_t gpuTimerCount = 0;
    std::uint8_t vsync = 1;
    // The preset number of the last "resolution=" option.
    std::uint32_t outputMode = 2;
    std::uint8_t stereoscopic = 0;
    std::uint8_t hidden = 0;
    std::uint8_t startOnDesktop = 0;
    std::uint8_t tenBitOutput = 0;
    // When set, the window set-up uses this window instead of creating one.
    Platform::NativeWindow* existingWindow = nullptr;
    std::uint32_t reserved = 1;
    std::uint8_t fullScreen = 0;
    std::uint8_t fullScreenDesktop = 0;
};

}  // namespace PFramework
}  // namespace Zizuz
