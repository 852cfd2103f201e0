// The versus block puzzle on the demo's walkable map: its host, Ardin, whose
// talk starts the game, the game's table with its texts and characters, the
// result screen's rank rows, its atlas and pictures, portraits, effects,
// script, music and sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_sound.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// Where the host stands (beside the path from the entry, facing it) and
// his talk name.
constexpr float kDemoPuzzleHostPosition[3] = {-1.6f, 0.0f, 2.0f};
constexpr float kDemoPuzzleHostYaw = 90.0f;
constexpr const char* kDemoPuzzleTalkName = "Ardin";
// The characters of the game's table: the player (0, picked by the story's
// first stage), the two tutorial players, a level-0 style-0 opponent (the
// map's keeper), a level-4 one (the host) and an extra character.
struct DemoPuzzleCharacter {
    std::int16_t id;
    std::int16_t level;
    std::int16_t style;
    const char* portrait;
    std::uint16_t unlockFlag;
    std::uint16_t clearFlag;
    std::uint16_t pickFlag;
    std::uint32_t colour;
};
constexpr std::uint16_t kDemoPuzzleShownFlag = 1200;
constexpr DemoPuzzleCharacter kDemoPuzzleCharacters[] = {
    {0, 0, 0, "I_MG07_CHR000", 0, 6100, kDemoPuzzleShownFlag, 0xFFC83232u},
    {21, 1, 1, "I_MG07_CHR021", 6021, 6121, 0, 0xFF3060C0u},
    {14, 2, 0, "I_MG07_CHR014", 6014, 6114, 0, 0xFF30A050u},
    {1, 0, 0, "I_MG07_CHR001", kDemoPuzzleShownFlag, 6101, 0, 0xFF2AA8B8u},
    {2, 4, 2, "I_MG07_CHR002", kDemoPuzzleShownFlag, 6102, 0, 0xFFC89A30u},
    {29, 5, 1, "I_MG07_CHR029", kDemoPuzzleShownFlag, 6129, 0, 0xFF8040A0u},
};
constexpr const char* kDemoPuzzleTexts[18] = {
    "Start",         "How to play",   "Quit",         "Rematch",     "Main menu",     "Quit",
    "Retry",         "Special match", "Quit",         "Give up",     "Choose a rival", "Alone",
    "Your player",   "Choose yourself", "Resume",     "Restart",     "How to play",   "Main menu",
};
// The result screen's rank thresholds of the solo run (ranks 6 to 10).
constexpr std::int32_t kDemoPuzzleRanks[5] = {500, 1500, 3000, 6000, 10000};
// The match music, the title's, and the sounds the game and its menu play.
constexpr DemoSound kDemoPuzzleBgms[] = {
    {719, "bgm_mg07_match", 392.0, 96000}, {811, "bgm_mg07_hard", 415.3, 96000}, {812, "bgm_mg07_title", 349.2, 96000}};
constexpr std::uint16_t kDemoPuzzleSes[] = {35002, 35003, 35004, 35005, 35934, 35935, 35936, 35937,
                                           35938, 35939, 35940, 35941, 35942, 35943, 35944, 35945};

// The file name (no folder or extension) of a puzzle sound.
inline std::string demoPuzzleSeFile(std::uint16_t id) { return "se_mg07_" + std::to_string(id); }

TblTool::Table puzzleTable();
TblTool::Table puzzleResultTable();
// The atlas I_MG07_00: blocks by kind and frame, the dark row, glow, flash
// and trail pieces, HUD parts, banners, the versus frame and the menu rows.
Picture puzzleAtlasPicture();
// The name rows of the puzzle's characters that the demo's name table lacks.
void addPuzzleNames(TblTool::Table& names);
// The host's place on the stage, his setting function and talk.
std::string puzzleStageSource();
std::string puzzleSettingSource();
std::string puzzleTalkSource();
std::string puzzleScriptSource();
// Every file of the game below the game root.
bool buildDemoPuzzle(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
