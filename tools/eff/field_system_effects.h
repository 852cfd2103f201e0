// The field's system effects as tests and demo data need them: the step
// effects, the two footprint trails (a running base node 0 with the left
// and right prints as nodes 1 and 2), the water splash with its "+Program"
// node and the communication events' two markers.
#pragma once

#include <string>
#include <vector>

#include "tools/eff/eff_writer.h"

namespace EffTool {

// The path under the effects folder ("system/foot01.eff", ...) of each.
const std::vector<std::string>& fieldSystemEffectPaths();
// False for a path not in the list. Every node shows the named effect
// texture (its package of the same name).
bool fieldSystemEffect(const std::string& path, EffectModel& out, const std::string& texture = "I_WHITE");
// Every effect written below the effects folder (e.g. "data/effects").
bool writeFieldSystemEffects(const std::string& effectsFolder);
// The HUD's four full-screen effects ("system/team_fd1.eff", ...; ids 1022,
// 1023, 1082, 1083), each a sprite over the texture that plays a second.
const std::vector<std::string>& fieldScreenEffectPaths();
bool writeFieldScreenEffects(const std::string& effectsFolder, const std::string& texture = "I_WHITE");
// The six trap effects shown on the player ("system/trap_fire_chr.eff", ...),
// each a sprite over the texture that plays its time.
const std::vector<std::string>& fieldTrapEffectPaths();
bool writeFieldTrapEffects(const std::string& effectsFolder, const std::string& texture = "I_WHITE");

}  // namespace EffTool
