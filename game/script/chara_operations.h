// Character operations of the scene-script commands that other subsystems
// call too: the script placement of a character and its mount, and the
// timed vectors whose owners advance them each frame.
#pragma once

#include <cstdint>

#include "game/app/timed_vector.h"

class ScriptCharacter;

// Bit of the first flag word: the character rides a mount.
inline constexpr std::uint32_t kChrFlagRiding = 0x200000;

// Turned to the heading (degrees) and put at the position with ground snap;
// a rider's kind-1 mount is placed the same way without snap, and a rider
// without a mount is reported. A null character is ignored.
void setChrPos(ScriptCharacter* character, const float position[3], float headingDegrees);

