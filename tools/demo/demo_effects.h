// The system effects the game loads at start-up and plays by number: one
// sprite node each over the demo's spark texture.
#pragma once

#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

// The texture every demo system effect shows.
constexpr const char* kDemoEffectTexture = "I_EF_SPARK";

// Appends the seventy-two system effect files below data/effects.
void addSystemEffects(std::vector<DemoFile>& files);

}  // namespace DemoTool
