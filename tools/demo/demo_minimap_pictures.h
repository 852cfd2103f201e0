// The minimap's pieces of the first window image, each in a colour of its
// own so that a test can tell them apart on the screen: the back plate,
// the dial with its ticks, the outer ring, the two marks (normal and
// flagged places), the button plate, the mode label, the floor plate, the
// full map's tint patch, the to-do plate and icons and the compass needle.
// Texel rectangles as the minimap cuts them.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

namespace MinimapPieceColour {
constexpr std::uint32_t kBackPlate = 0xFF182838u;
constexpr std::uint32_t kDial = 0xFFC8D0E0u;
constexpr std::uint32_t kOuterRing = 0xFFD0A040u;
constexpr std::uint32_t kNorthMark = 0xFFE03030u;
constexpr std::uint32_t kSecondMark = 0xFFF0F0F0u;
constexpr std::uint32_t kFlaggedMark = 0xFF808080u;
constexpr std::uint32_t kButtonPlate = 0xFF303848u;
constexpr std::uint32_t kModeLabel = 0xFF40C0D0u;
constexpr std::uint32_t kTodoPlate = 0xE0203040u;
constexpr std::uint32_t kTodoDone = 0xFF40C040u;
constexpr std::uint32_t kTodoOpen = 0xFFF0F0F0u;
constexpr std::uint32_t kTodoNew = 0xFFF09030u;
constexpr std::uint32_t kNeedleNorth = 0xFFE83838u;
constexpr std::uint32_t kNeedleSouth = 0xFFF0F0F0u;
}  // namespace MinimapPieceColour

namespace MinimapIconColour {
constexpr std::uint32_t kArrow = 0xFFF8D040u;
constexpr std::uint32_t kTrail = 0xFFE0E8F0u;
constexpr std::uint32_t kCharacter = 0xFF40D0F0u;
constexpr std::uint32_t kMonster = 0xFFE83030u;
constexpr std::uint32_t kMarker = 0xFFF070F0u;
constexpr std::uint32_t kBox = 0xFFD09030u;
}  // namespace MinimapIconColour

// The minimap's icons in their cells of the icon sheet (1024 x 1024): the
// player's arrow (icon 376, its 192 x 96 cell pointing right), the trail's
// step, characters, monsters (wandering, chasing, wanted), look points,
// switches, the boxes and the markers.
void paintMinimapIcons(Picture& sheet);
// The demo's icon sheet with the minimap's icons.
Picture minimapIconSheetPicture();

// Paints the pieces into a picture of at least 1024 x 1024 (nothing for a
// smaller one). Without the to-do icons the field HUD's stay, which the
// minimap's to-do rows share in the demo's sheet.
void paintMinimapPieces(Picture& window, bool todoIcons = true);
// A 1024 x 1024 first window image: the demo's window cells above and the
// minimap's pieces.
Picture minimapWindowPicture();

}  // namespace DemoTool
