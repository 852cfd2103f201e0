// The demo's stage of mini-game 13: the target the game sets down (a melon,
// "O_F42EVT10"), the eyewear both players put on ("C_EQU741", a pair of
// glasses worn at the figures' "megane_point" with its attach row), the
// victory link pair of the player and the partner that poses them at the
// result ("t_btlwin"), and the map's marker of where the stage stands.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

constexpr const char* kDemoDialTargetModel = "O_F42EVT10";
constexpr const char* kDemoEyewearModel = "C_EQU741";
// The marker object of the game corner: the pair poses here at the result,
// the dial stands beside it (to the left as the field's camera looks).
constexpr float kDemoDialStageAt[3] = {5.0f, 0.0f, -2.6f};

// The map object line of the marker.
std::string dialStageObjectLine();
// "t_btlwin": the player and the partner with their pair (the player talks
// first, side by side 1.2 apart), and the fallback pair.
TblTool::Table victoryLinkTable();
// "t_attach": the eyewear's place at "megane_point" for the player, the
// meadow's keeper and the partner.
TblTool::Table attachTable();
// The melon's and the glasses' packages.
bool buildDemoDialStage(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
