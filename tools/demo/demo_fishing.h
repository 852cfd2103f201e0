// The walkable map's fishing spot: a look point of kind 7 by the right-hand
// wall with its fishing-point row, the bait the new game gives the party and
// its icon, the prompt's two texts, and one row of every kind of the
// fishing table.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// Its line of the map's look points, away from the demo's road.
constexpr const char* kDemoFishingLookPoint = "    LookPoint name=\"LP_fish01\" type=7 pos=6.0,0.0,10.0\n";
// The spot's "fish_pnt" row id.
constexpr std::uint16_t kDemoFishingSpot = 1;
// The bait the fishing game uses up, held from the new game.
constexpr DemoItem kDemoBaitItem = {335, "Bait", "Lures fish to the hook."};
constexpr std::uint32_t kDemoBaitCount = 3;
// A cell of its own on the icon sheet, clear of the kinds, elements and
// conditions.
constexpr std::uint16_t kDemoBaitIcon = 24;
constexpr std::uint32_t kDemoBaitIconColour = 0xFFE8A040u;
// The prompt at the spot: the first text dims without bait.
constexpr DemoTitleText kDemoFishingTexts[] = {{15, "Fish"}, {16, "Fishing help"}};

// The fishing table "t_fish": the spot's row, a rod, two rod parts, texts,
// a voice row and a fisher row for the party's leader.
TblTool::Table fishingTable();
// The bait's icon in its cell of the system icon sheet.
void drawBaitIcon(Picture& sheet, std::uint32_t left, std::uint32_t top);

}  // namespace DemoTool
