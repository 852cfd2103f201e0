// The casino tables in the demo: the one table file "t_mgcasino" (both
// dealers' lines for every situation the tables ask, the hints, the two
// payout ladders with the stake, the double and the redeal, the blackjack
// dealer's trick weights for each win level and the poker dealer's trick
// level), the three atlases (the blackjack and the poker table art, and the
// card atlas both deal from, each face with its rank and suit drawn on it),
// the two help scripts, the menus' texts and the two dealers on the walkable
// map, off the demo's road by the right-hand wall, whose talk opens their
// table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// A dealer on the walkable map: its name row, where it stands (facing the
// middle of the map) and its tint; its talk opens the table of the game id.
struct DemoDealer {
    std::int16_t id;
    const char* name;
    const char* model;
    float position[3];
    float yaw;
    float tint[3];
    std::int32_t gameId;
};
constexpr DemoDealer kDemoBlackjackDealer = {4, "Dorran", "chr001", {5.77f, 0.0f, 4.97f}, 274.7f, {1.0f, 0.8f, 0.55f}, 109};
constexpr DemoDealer kDemoPokerDealer = {5, "Liset", "chr001", {2.67f, 0.0f, 9.81f}, 216.5f, {0.75f, 0.6f, 1.0f}, 110};
constexpr const DemoDealer* kDemoDealers[] = {&kDemoBlackjackDealer, &kDemoPokerDealer};

// The ladders: a game costs 10 medals; blackjack pays up to five wins,
// poker up to seven steps; poker's double and redeal cost 10 each.
constexpr std::int16_t kDemoBlackjackMedals[6] = {-10, 20, 40, 80, 160, 500};
constexpr std::int16_t kDemoPokerMedals[10] = {-10, 20, 40, 80, 160, 320, 640, 1280, -10, -10};
// The blackjack dealer's weights of trick modes 0-6 for win levels 0-4: the
// higher the player climbs, the more often the dealer aims high.
constexpr std::int32_t kDemoBlackjackWeights[5][7] = {{40, 20, 15, 10, 5, 5, 5},
                                                      {30, 15, 15, 15, 10, 10, 5},
                                                      {20, 10, 15, 20, 15, 15, 5},
                                                      {10, 5, 15, 20, 20, 20, 10},
                                                      {5, 5, 10, 20, 25, 25, 10}};
constexpr std::int16_t kDemoPokerTrickLevel = 1;
// The last situation each table asks a line for (blackjack 0-27, poker 0-22).
constexpr std::int16_t kDemoBlackjackLines = 28;
constexpr std::int16_t kDemoPokerLines = 23;
// The menus' and questions' texts of the application's text table.
constexpr DemoTitleText kDemoCasinoTexts[] = {
    {1268, "Play a game (10 medals)"},
    {1269, "How to play"},
    {1270, "Leave the table"},
    {1271, "Give up this game? The payout is lost."},
    {1272, "Play the next round?"},
    {1273, "One more win completes the ladder. Play on?"},
    {1274, "Give up this game"},
    {1275, "Back to the game"},
    {1276, "Play a game (10 medals)"},
    {1277, "How to play"},
    {1278, "Tutorial"},
    {1279, "Leave the table"},
    {1280, "Give up this game? The payout is lost."},
    {1281, "Play the next round?"},
    {1282, "Redeal every card for 10 medals?"},
    {1283, "Give up this game"},
    {1284, "Back to the game"},
    {1285, "Ladder complete!"},
};
// The tables' music, a tone of its own.
constexpr DemoSound kDemoCasinoBgm = {707, "bgm_casino", 370.0, 96000};
// The sounds the tables play that no other game of the demo brings.
constexpr std::uint16_t kDemoCasinoSes[] = {12103, 12311, 12313, 12314, 12315, 35009};
inline std::string demoCasinoSeFile(std::uint16_t id) { return "se_casino_" + std::to_string(id); }

TblTool::Table casinoTable();
void addDealerNames(TblTool::Table& names);
// Their portraits' framing: the tables look at the head node, so the rows
// hold the look a little below it and the distance of a bust shot.
constexpr float kDemoDealerPortraitHeight = -0.35f;
constexpr float kDemoDealerPortraitDistance = 0.8f;
void addDealerCharacterRows(TblTool::Table& characters);
// The dealers on the stage, their setting functions and their talks.
std::string dealerStageSource();
std::string dealerSettingSource();
std::string dealerTalkSource(const DemoDealer& dealer);
// "I_MG09_00" and "I_MG10_00" (2048 x 2048): the table, its panels, the
// decision or option plates with their highlighted and grey images, the
// banners or hand names and outcomes, the lamps, the portrait frame, the
// name plate and the HUD's digit strip; "I_MG09_01" (3752 x 1672): the 52
// faces, thirteen to a row by suit, and the back.
Picture blackjackArtPicture();
Picture pokerArtPicture();
Picture cardFacesPicture();
std::string blackjackScriptSource();
std::string pokerScriptSource();
bool buildDemoCasino(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
