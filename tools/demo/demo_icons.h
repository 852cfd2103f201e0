// The system icon sheet "I_ICONS": 48-pixel cells, 16 to a row for the ids
// below 336, holding the icons the demo's windows draw; every other cell is
// clear.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr std::uint32_t kIconSheetSize = 1024;
constexpr std::uint32_t kIconCell = 48;
constexpr std::uint32_t kIconsPerRow = 16;

// The page-wait marker every window bobs at its bottom right, the auto mode's
// mark beside it in talks, and the box's item ("icon" of its t_item row).
constexpr std::uint16_t kPageWaitIcon = 140;
constexpr std::uint16_t kAutoModeIcon = 139;
constexpr std::uint16_t kDemoItemIcon = 8;
constexpr std::uint32_t kPageWaitColour = 0xFFF8F0D0u;
constexpr std::uint32_t kAutoModeColour = 0xFFD0E8F8u;
constexpr std::uint32_t kDemoItemIconColour = 0xFF30C8A8u;

// The top left pixel of an icon's cell (ids below 336).
inline std::uint32_t iconCellX(std::uint16_t icon) { return (icon % kIconsPerRow) * kIconCell; }
inline std::uint32_t iconCellY(std::uint16_t icon) { return (icon / kIconsPerRow) * kIconCell; }

Picture iconSheetPicture();

// The button sheet the game's button and key icons (ids 600 and up, 10 to a
// row of 48-pixel cells) are cut from: every one of them the same round
// button, so that a prompt names its button with a mark of its own.
constexpr std::uint32_t kButtonSheetWidth = 512;
constexpr std::uint32_t kButtonSheetHeight = 1024;
constexpr std::uint32_t kFirstButtonIcon = 600;
constexpr std::uint32_t kButtonIconsPerRow = 10;
constexpr std::uint32_t kButtonIconCount = 172;
constexpr std::uint32_t kButtonColour = 0xFFE8E8F0u;
inline std::uint32_t buttonCellX(std::uint32_t icon) { return (icon - kFirstButtonIcon) % kButtonIconsPerRow * kIconCell; }
inline std::uint32_t buttonCellY(std::uint32_t icon) { return (icon - kFirstButtonIcon) / kButtonIconsPerRow * kIconCell; }
Picture buttonSheetPicture();

}  // namespace DemoTool
