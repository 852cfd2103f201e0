// The walkable map's fishing spot: a look point of kind 7 by the right-hand
// wall with its fishing-point row, the bait the new game gives the party and
// its icon, the prompt's two texts, and one row of every kind of the
// fishing table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// Its line of the map's look points, away from the demo's road, within reach of
// the right-hand wall.
constexpr const char* kDemoFishingLookPoint = "    LookPoint name=\"LP_fish01\" type=7 pos=6.0,0.0,10.0 radius=2.2\n";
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

// The rods and the rod part the new game gives, and the fish's items.
constexpr DemoItem kDemoRodItem = {336, "Rod", "A plain fishing rod."};
constexpr DemoItem kDemoSecondRod = {337, "Long rod", "A longer rod."};
constexpr DemoItem kDemoRodPart = {3380, "Reel grease", "The needle turns slower."};
constexpr DemoItem kDemoFishItems[] = {{500, "Meadow trout", "A trout of the meadow stream."},
                                       {501, "Stone carp", "A heavy carp."},
                                       {530, "River king", "The stream's legend."}};
// Where the fisher stands and where the lure lands (the spot's look point
// is at 6, 0, 10).
constexpr float kDemoFishingStand[4] = {6.0f, 0.0f, 8.8f, 0.0f};
constexpr float kDemoFishingLanding[3] = {6.0f, 0.0f, 13.0f};
// The fishing game's atlas: 2048 x 2560, each of its named rectangles a flat
// colour of its own.
constexpr const char* kDemoFishingAtlas = "I_MG01_00";

// The fishing table "t_fish": the spot's row, two rods, every rod part, the
// game's texts, the leader's voices and his fisher row.
TblTool::Table fishingTable();
// The notebook's fish "t_notefish": two of the stream and the special one
// (30), all registered; their sizes either side of 100.
TblTool::Table noteFishTable();
// The spot's function of the map script: the fishing game at the spot with
// its stand and landing points.
std::string demoFishingSpotSource();
// The atlas with its rectangles.
Picture fishingAtlasPicture();
// The strike's and the reel's tutorial pages (1536 x 1024), each a page
// with its title and two lines.
constexpr const char* kDemoFishingTutorials[] = {"I_VIS_3201", "I_VIS_3201_01"};
Picture fishingTutorialPicture(bool reel);
// The pages' button guides ("t_dspicon"): each page's own button beside
// its lines and the button that closes it at its foot.
TblTool::Table buttonGuideTable();
// The game's four effects below data/effects/minigame (".eff" added).
constexpr const char* kDemoFishingEffects[] = {"mini01_5", "mini01_2", "mini01_3", "mini01_6"};
// The fish's figure (every fish of the stream takes it; the special one is
// drawn larger), its ani script binding the swim, the hook and the catch;
// the name rows of the fish (the notebook row's value1).
constexpr const char* kDemoFishModel = "fish000";
constexpr std::uint16_t kDemoFishNameBase = 900;
void addFishNames(TblTool::Table& names);
// The rod the fisher holds ("EQU321"): loaded and hung at the right hand
// by the fisher's ani functions, its tip "NODE_ITO".
constexpr const char* kDemoRodModel = "EQU321";
// The fisher's ani functions that load, attach, detach and release the rod.
std::string fisherAniFunctionsSource();
// The names those functions add to an ani script's function list.
constexpr const char* kDemoFisherFunctions[] = {"Ani_MG1_Load", "AniAttachEQU321", "AniDetachEQU321",
                                                "Ani_MG1_Release"};
// The sounds the game's states play, short tones of their own (their
// files "se_mg01_" and the id), and the leader's voices by situation (the
// fishing table's voice rows; files "vo_fish_" and the id).
constexpr std::uint16_t kDemoFishingSes[] = {12050, 12053, 12310, 12312, 14003, 14036,
                                             35010, 35772, 35923, 35925, 35926};
constexpr std::uint16_t kDemoFishingFirstVoice = 9100;
constexpr std::uint16_t kDemoFishingVoiceCount = 8;
inline std::string demoFishingSeFile(std::uint16_t id) { return "se_mg01_" + std::to_string(id); }
inline std::string demoFishingVoiceFile(std::uint16_t id) { return "vo_fish_" + std::to_string(id); }
// The atlas, the tutorial pages, the effects, the fish and the rod; false
// with the problem when one cannot be made.
bool buildDemoFishing(std::vector<DemoFile>& files, std::string* problem);
// The bait's icon in its cell of the system icon sheet.
void drawBaitIcon(Picture& sheet, std::uint32_t left, std::uint32_t top);

}  // namespace DemoTool
