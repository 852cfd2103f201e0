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
// Sefa's leader, whose row has few hit points so that a match against her
// is short.
constexpr std::int16_t kDemoCardOpponentLeader = 35;
constexpr std::int16_t kDemoCardOpponentLeaderHp = 6;
// The title's opponent list: Sefa named, Ardin named and marked, Cass
// without her name shown (the list's "???"), and Merel, whose row's list
// flag is never set, not listed. The card-game talk sets the list, name
// and mark flags before it starts the title; the last flag stays clear.
constexpr std::uint16_t kDemoCardListFlag = 1260;
constexpr std::uint16_t kDemoCardNameFlag = 1261;
constexpr std::uint16_t kDemoCardMarkFlag = 1262;
constexpr std::uint16_t kDemoCardClearFlag = 1263;
struct DemoCardOpponentRow {
    std::int16_t chrId;
    std::uint16_t listFlag;
    std::uint16_t markFlag;
    std::uint16_t nameFlag;
};
constexpr DemoCardOpponentRow kDemoCardOpponentRows[] = {
    {kDemoCardOpponent, kDemoCardListFlag, kDemoCardClearFlag, kDemoCardNameFlag},
    {2, kDemoCardListFlag, kDemoCardMarkFlag, kDemoCardNameFlag},
    {29, kDemoCardListFlag, kDemoCardClearFlag, kDemoCardClearFlag},
    {1, kDemoCardClearFlag, kDemoCardClearFlag, kDemoCardNameFlag},
};

TblTool::Table cardGameTable();
// The new game's starting collection, as "startGame" lines: one copy of
// each card of the ready deck and of its leader.
std::string startingCardLines();
// Her name row, her place on the stage, her setting function and talk.
void addCardOpponentName(TblTool::Table& names);
std::string cardOpponentStageSource();
std::string cardOpponentSettingSource();
// Her talk is a line of hers; her card-game talk ("TK_Sefa_CardGame", which
// her setting function enables, started with the card-game button) runs
// the card game's title, then for a chosen opponent the deck select screen
// and, once a deck was confirmed, the match against that opponent.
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
