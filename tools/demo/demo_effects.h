// The effects the game reads on the demo's road: the system effects it
// loads at start-up and plays by number (one sprite node each over the
// demo's spark texture; the route screen's wipe two named ones), the field's
// step, footprint and splash effects (tools/eff), the screens' effects and
// the battle's start effects.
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
                                              "ui_camp01", "ui_camp02", "ui_camp03", "ui_route"};
// The mission screen's reward effects, the route screen's lane marks and
// Infinity prompt, the field's cross-story marker and the quest report's
// rank effects: a spark each.
constexpr const char* kDemoMissionEffects[] = {"mission_item",  "mission_clear", "ui_routeselect", "ui_nokturnia",
                                               "ui_crossstory", "qsre0000",      "qsre0001"};
// The route screen's first wipe (system effect 1084): a spark node for each
// way of opening, "wipe" and "nowipe".
constexpr const char* kDemoRouteWipeEffect = "system/route_open.eff";

// The battle's start effects by encounter kind below data/effects/battle_sys
// (".eff" added), which its set-up loads.
constexpr const char* kDemoBattleStartEffects[] = {"btstart1", "btstart2", "btstart3", "btstart4", "btstart5"};

// Appends every effect file below data/effects.
void addSystemEffects(std::vector<DemoFile>& files);

}  // namespace DemoTool
