// The endless dungeon's reward menu in the demo: the catalogue "t_infrf"
// (an upgrade of every kind 0-9, two items, one row behind a flag, the
// recovery and battle-set rows), its texts, the menu sheet "I_MENU_INFRF"
// with every cell the menu cuts in a flat colour of its own, and a picture
// for each upgrade ("I_INFRF_%03d").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The work values the demo's upgrades hold their levels in.
constexpr std::int64_t kDemoInfRfFirstWork = 300;
// The flag that opens the demo's hidden upgrade.
constexpr std::int64_t kDemoInfRfHiddenFlag = 1300;
// The reward currency's item and how many the party starts with.
constexpr std::int64_t kDemoInfRfCurrency = 303;
constexpr std::int64_t kDemoInfRfStartCurrency = 900;
// The gate's reward stone: its look point opens the menu (the medals handed
// over on the first visit, marked by the flag).
constexpr const char* kDemoInfRfLookPoint = "LP_infrf";
constexpr std::int64_t kDemoInfRfGivenFlag = 1301;

// The currency's item row.
void addInfRfItems(TblTool::Table& items);
// The gate's reward stone: its object, its look point and its map-script
// functions (the look point's and the upgrades' presentations).
std::string infRfGateObjects(const std::string& stoneAsset);
std::string infRfGateLookPoints();
std::string infRfGateDeclarations();
std::string infRfGateSource();

TblTool::Table infRfTable();
void addInfRfTexts(TblTool::Table& texts);
// The reward ids that have a picture (every upgrade row).
std::vector<std::uint16_t> infRfPictureIds();
Picture infRfMenuPicture();
Picture infRfRewardPicture(std::uint16_t id);

// Cells of the sheet as the menu cuts them, with their flat colours
// (0xAARRGGBB), for tests that judge where a piece lands.
struct InfRfCell {
    std::uint32_t left, top, right, bottom;
    std::uint32_t colour;
};
inline constexpr InfRfCell kInfRfRowCell{0, 192, 896, 320, 0xFF304060u};
inline constexpr InfRfCell kInfRfCursorCell{0, 320, 896, 448, 0x806090C0u};
inline constexpr InfRfCell kInfRfBadgeCell{1232, 208, 1392, 256, 0xFFC0C0C0u};
inline constexpr InfRfCell kInfRfBannerCell{1232, 160, 1392, 208, 0xFFE0A020u};
inline constexpr InfRfCell kInfRfEmptyPipCell{1392, 160, 1448, 216, 0xFF404040u};
inline constexpr InfRfCell kInfRfFilledPipCell{1448, 160, 1504, 216, 0xFF20C040u};
inline constexpr InfRfCell kInfRfLitPipCell{1504, 160, 1560, 216, 0xFFF0F040u};
inline constexpr InfRfCell kInfRfCurrencyCell{912, 160, 1216, 256, 0xFF603080u};
inline constexpr InfRfCell kInfRfEdgeCell{0, 0, 1920, 32, 0xFFA06020u};

}  // namespace DemoTool
