// What the party information panels draw from: the regions of the system
// sheets "I_WINDOW4", "I_WINDOW5" and "I_WINDOW7" (2048 x 1024 each) and of
// the notebook sheet, the raid panel's sheet and member pictures, the order
// list's icon sheet and the characters' face sheet. Each region a flat
// colour of its own ringed by a one-texel border, digits as cells in the
// widget library's digit colours, so a picture shows where each piece was
// cut and where it landed.
#pragma once

#include <cstdint>
#include <string>

#include "tools/demo/demo_images.h"

namespace DemoTool {

constexpr std::uint32_t kPanelSheetWidth = 2048;
constexpr std::uint32_t kPanelSheetHeight = 1024;
constexpr std::uint32_t kPanelBorder = 0xFF101010u;

struct PanelPiece {
    const char* image;
    std::uint32_t left, top, right, bottom;
    std::uint32_t fill;
};
// The flat colour of the piece of the image whose rectangle starts at
// (left, top); 0 when there is none.
std::uint32_t panelPieceColour(const std::string& image, std::uint32_t left, std::uint32_t top);
// Paints the pieces and digit strips of a system sheet over its picture.
void paintPanelPieces(Picture& picture, const std::string& image);

// The link screens' sheet "I_LINKMENU" (1024 x 1024).
constexpr const char* kLinkMenuSheet = "I_LINKMENU";
constexpr std::uint32_t kLinkMenuSize = 1024;
Picture linkMenuPicture();
// The mission screen's sheet "I_MENU_MISSION".
constexpr const char* kMissionSheet = "I_MENU_MISSION";
Picture missionSheetPicture();
// The message log's image "I_LOG" (1024 x 1024): each piece of the log
// window's table (game/missions/log/msg_log_art.h) in a flat colour of its
// own, ringed by a one-texel border, the rest clear.
Picture logSheetPicture();
// The flat colour of the log image's piece that starts at (left, top); 0
// when there is none.
std::uint32_t logPieceColour(std::uint32_t left, std::uint32_t top);
// The notebook sheet "I_NOTETEX1": row plates, cook marks and the name band.
constexpr const char* kNoteSheet = "I_NOTETEX1";
Picture noteSheetPicture();
// The raid panel's sheet: backdrop, card column, frame pieces and digits.
Picture raidSheetPicture();
// "I_SRAID%03d": a member's picture, 512 x 368 in a colour of its number.
std::uint32_t raidMemberColour(std::uint32_t n);
Picture raidMemberPicture(std::uint32_t n);
// The order list's icon sheet: the group connector and the two marks.
Picture orderIconPicture();
// A character's face sheet (1024 x 512): every face cut in a colour of the
// character.
std::uint32_t faceColour(std::uint32_t id);
Picture facePicture(std::uint32_t id);

}  // namespace DemoTool
