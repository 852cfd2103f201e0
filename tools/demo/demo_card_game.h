// The card game's data in the demo: the table "t_mg08" with the 48 cards
// and the blank, its texts, a ready deck, the opponent's rows and lines;
// the card items 3400-3447; the three atlases with every cell a flat colour
// of its own; the match's 29 effects; its script with the tutorial and help
// pages; and its music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_sound.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The opponent of the demo's card match, who stands at the far left of
// the walkable map, away from the other paths, facing the entry; her talk
// starts the match.
constexpr std::int16_t kDemoCardOpponent = 3;
constexpr float kDemoCardOpponentPosition[3] = {-5.5f, 0.0f, 8.0f};
constexpr float kDemoCardOpponentYaw = 120.0f;
constexpr const char* kDemoCardTalkName = "Sefa";
constexpr std::uint16_t kDemoCardItemFirst = 3400;
constexpr std::int16_t kDemoCardCount = 48;
// The ready deck's cards (ids 0-19) and its leader 34.
constexpr std::int16_t kDemoPresetDeckFirst = 0;
constexpr std::int16_t kDemoPresetDeckCards = 20;
constexpr std::int16_t kDemoPresetLeader = 34;
constexpr DemoSound kDemoCardBgm = {702, "bgm_mg08_match", 329.6, 96000};

TblTool::Table cardGameTable();
// The new game's starting collection, as "startGame" lines: one copy of
// each card of the ready deck and of its leader.
std::string startingCardLines();
// Her name row, her place on the stage, her setting function and talk.
void addCardOpponentName(TblTool::Table& names);
std::string cardOpponentStageSource();
std::string cardOpponentSettingSource();
std::string cardOpponentTalkSource();
// The card items, one per card id (category 134, the card id in aux2).
void addCardItems(TblTool::Table& items);
// The atlases at the sizes the faces address: "I_MG08_CARD" 4096 x 4096,
// "I_MG08_GAME" and "I_MG08_SYSTEM" 2048 x 2048.
Picture cardAtlasPicture();
Picture gameAtlasPicture();
Picture systemAtlasPicture();
// The title's pictures, 2048 x 2048: "I_MG08_TITLE00" (n 0) with the
// background, the logo, the highlight and the four menu bars plain and lit
// 320 texels to the right; "I_MG08_TITLE01" (n 1) and "I_MG08_TITLE02"
// (n 2) with the three art pieces as unlocked and as locked, each piece a
// flat colour of its own per picture.
Picture cardTitlePicture(int n);
std::string cardScriptSource();
bool buildDemoCardGame(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
