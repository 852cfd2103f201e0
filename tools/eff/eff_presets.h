// Playable effects for tests, demo data and fuzz seeds: a billboarded
// sprite whose colour runs red to blue, a trail, a lightning bolt, an
// emitter spawning sparks, and a homing shot.
#pragma once

#include <string>
#include <vector>

#include "tools/eff/eff_writer.h"

namespace EffTool {

// A key of a track: value, time, flags (0x1 relative, 0x2 uniform, 0x4
// random, 0x10 loop mark, 0x20 loop back), curve and random bound.
Key trackKey(float time, const std::array<float, 4>& value, std::uint16_t flags = 0, std::uint8_t curve = 0,
             const std::array<float, 4>& bound = {});
// A spawn record: what (0 node, 1 sub-effect), index, fires, instances per
// fire, trigger, placement, start, interval.
Key spawnRecord(std::uint8_t what, std::int8_t index, std::uint8_t fires, std::uint8_t perFire, std::uint8_t trigger,
                std::uint8_t placement, float start, float interval);

// "sprite", "trail", "lightning", "spawn" and "homing"; false for another name.
bool presetEffect(const std::string& name, EffectModel& out);
const std::vector<std::string>& presetNames();

}  // namespace EffTool
