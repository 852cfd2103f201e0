// The demo's data of mini-game 13 and the quiz: mini-game 13's dial and ring
// values, scoring rules and partner row ("t_mg13"), the quiz's four levels
// of thirty questions with the host's lines and menu labels ("t_mg15"), the
// result screen's ranks, stage titles and texts for both games, the texts
// their lines and prompts read, their scene scripts and effect files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The partner of the demo's mini-game 13 and the host of its quiz.
constexpr std::int16_t kDemoDialPartner = 6;
constexpr std::uint16_t kDemoQuizHost = 7;
// The partner's clear flag.
constexpr std::int16_t kDemoDialClearFlag = 5560;
// The node ids of the dial's and the ring's result effect file (also those
// of the result screen's rank effects), and how long each of the dial's
// plays (seconds).
constexpr std::uint32_t kDialResultNodes[5] = {10, 20, 30, 40, 50};
constexpr float kDialResultLife = 0.5f;

TblTool::Table dialGameTable();
TblTool::Table quizTable();
// The result screen's rows of games 113 and 115 and its own texts.
void addMinigameResultRows(TblTool::Table& table);
// Texts 647-655, 1429-1432 and 1466-1468 of the text table.
void addMinigameTexts(TblTool::Table& table);
// The scripts "mg13.dat" and "mg15.dat" and the effect files.
bool buildDemoMinigameGames(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
