// The placement block the script commands write and the talk windows read:
// fixed positions and sizes for the next bubbles, a style override and the
// placement mode.
#pragma once

#include <cstdint>

struct WindowPlacementBlock {
    static constexpr std::int16_t kNone = -1;
    static constexpr std::uint8_t kNoStyle = 10;
    // Mode 0 follows the speaker, 1 to 6 are fixed placements, 99 holds for
    // one placement and is then reset.
    static constexpr std::int32_t kOneShot = 99;

    std::int16_t x = kNone;
    std::int16_t y = kNone;
    std::int16_t width = kNone;
    std::int16_t height = kNone;
    std::uint8_t style = kNoStyle;
    std::int32_t mode = 0;
};

// The program's one block.
WindowPlacementBlock& getWindowPlacementBlock();
