// The demo's trials: a post in the orchard whose look point gives four
// trial keys the first time and then opens the trial screen; a confirmed
// trial replaces the party with its members and slides the notice plate in
// and out. The trial rows (t_scraftlevel) hold one of each kind: ready,
// under-levelled, already won, with an absent member, and one whose key is
// never given.
#pragma once

#include <cstdint>
#include <string>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr const char* kDemoTrialLookPoint = "LP_trial";
// By the orchard's front wall, left of the keeper's sign, off every other
// road.
constexpr float kDemoTrialPosition[3] = {-2.0f, 0.0f, 11.5f};
constexpr std::int64_t kDemoTrialGivenFlag = 1310;
// The won trial's flag, set with the keys.
constexpr std::int64_t kDemoTrialWonFlag = 1311;
constexpr std::int64_t kDemoFirstTrialKey = 3700;
constexpr std::uint32_t kDemoTrialCount = 5;
// Work 60 counts the announcements, 61 holds the last key announced.
constexpr std::uint32_t kDemoTrialAnnounceWork = 60;

std::string trialLookPoint();
std::string trialDeclarations();
std::string trialSource();
TblTool::Table trialTable();
void addTrialItems(TblTool::Table& items);
void addTrialTexts(TblTool::Table& texts);

}  // namespace DemoTool
