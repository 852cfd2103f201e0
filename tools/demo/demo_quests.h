// The demo's quests: "t_quest" with four quests of the first chapter (their
// names, clients, points, rewards and detail texts), the ranks 1 to 9 with
// their rewards and the unit row, the notice board in the orchard whose look
// point opens the quest board on four of its seven numbers and then hands
// the quests read in to a daily report, the report's hook voice and its
// voices as tones, and the board's and report's texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The notice board's seven numbers: quests 1 to 4 and three empty places.
constexpr std::uint16_t kDemoBoardQuests[7] = {1, 2, 9999, 3, 9999, 4, 9999};
// The quests the board offers that the player heard of before (known), so
// that reading the other two lets the board close.
constexpr std::uint16_t kDemoKnownQuests[] = {3, 4};
// The quests the board's clerk takes on once the board closes; the daily
// report then hands them in.
constexpr std::uint16_t kDemoTakenQuests[] = {1, 2};
// The board's look point in the orchard, beside the arrival from the meadow.
constexpr const char* kDemoBoardLookPoint = "LP_board";
// The report's voices: 26899 to 26907 (the entries, the rank results and
// the rewards), each a short tone; the hook's closing line is the first.
constexpr std::uint16_t kDemoQuestFirstVoice = 26899;
constexpr std::uint16_t kDemoQuestVoiceCount = 9;
// The speaker of the report's voices.
constexpr std::uint16_t kDemoQuestSpeaker = 0;

TblTool::Table questTable();
// Appends the board's and the report's texts to a text table.
void addQuestTexts(TblTool::Table& texts);
// The voice table's rows and the voice files.
void addQuestVoiceRows(TblTool::Table& voices);
void addQuestVoiceFiles(std::vector<DemoFile>& files);
std::string demoQuestVoiceFile(std::uint16_t id);
// The board's look-point function of the orchard's map script.
std::string noticeBoardSource();
// "FC_GetQuestReportVoice" of the system script: its function-table line
// and its code.
std::string questReportVoiceDeclaration();
std::string questReportVoiceSource();

}  // namespace DemoTool
