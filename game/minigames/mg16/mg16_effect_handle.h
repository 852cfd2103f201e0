// Effects the stage shooter keeps across frames: a handle holds the play
// work with a serial written into the work when the handle is made, so a
// work reused by another effect is never touched through an old handle.
#pragma once

#include <cstdint>

#include "game/camera_effects/effect_play_work.h"

namespace Mg16 {

// A handle of the work with a new serial (null work: a cleared handle).
EffectHandle makeHandle(EffectPlayWork* work);
// The work still carries the handle's serial.
bool isValid(const EffectHandle& handle);
// Valid and its effect still plays.
bool isPlaying(const EffectHandle& handle);
// Stops the effect when the handle is valid and playing (at once or letting
// it end), then clears the handle.
void stopHandle(EffectHandle& handle, bool immediate);
// Lets the effect play out when valid and playing, then clears the handle.
void endEffectHandle(EffectHandle& handle);
inline void clearHandle(EffectHandle& handle) { handle = EffectHandle(); }

}  // namespace Mg16
