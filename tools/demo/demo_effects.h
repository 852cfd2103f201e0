// The effects the game reads on the demo's road: the system effects it
// loads at start-up and plays by number (one sprite node each over the
// demo's spark texture), the field's step, footprint and splash effects
// (tools/eff), the title's two screen effects and the battle's start
// effects.
#pragma once

#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

// The texture every demo system effect shows.
constexpr const char* kDemoEffectTexture = "I_EF_SPARK";

// The title's screen effects below data/effects/system (".eff" added).
constexpr const char* kDemoTitleEffects[] = {"title", "title_2", "title_c"};
// Every screen effect that marks the screen's centre and draws nothing: the
// title's and the mission screen's backdrops.
constexpr const char* kDemoScreenEffects[] = {"title",     "title_2",   "title_c",  "ui_camp00",
                                              "ui_camp01", "ui_camp02", "ui_camp03"};
// The mission screen's reward effects, a spark each.
constexpr const char* kDemoMissionEffects[] = {"mission_item", "mission_clear"};

// The battle's start effects by encounter kind below data/effects/battle_sys
// (".eff" added), which its set-up loads.
constexpr const char* kDemoBattleStartEffects[] = {"btstart1", "btstart2", "btstart3", "btstart4", "btstart5"};

// Appends every effect file below data/effects.
void addSystemEffects(std::vector<DemoFile>& files);

}  // namespace DemoTool
