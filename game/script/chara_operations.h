// Character operations of the scene-script commands that other subsystems
// call too: the script placement of a character and its mount, and the
// timed vectors whose owners advance them each frame.
#pragma once

#include <cstdint>

class ScriptCharacter;

// Bit of the first flag word: the character rides a mount.
inline constexpr std::uint32_t kChrFlagRiding = 0x200000;

// Turned to the heading (degrees) and put at the position with ground snap;
// a rider's kind-1 mount is placed the same way without snap, and a rider
// without a mount is reported. A null character is ignored.
void setChrPos(ScriptCharacter* character, const float position[3], float headingDegrees);

struct TimedVector {
    float from[4] = {};
    float to[4] = {};
    float current[4] = {};
    float progress = 1.0f;
    // Progress added per 1/60 s.
    float step = 0.0f;
    std::int32_t curve = 0;
};

// From the current value to (a, b, c, d) over the milliseconds; 0 lands at once.
void setTimedVector4(TimedVector& record, float a, float b, float c, float d, float durationMs, std::int32_t curve);
void setTimedVector3(TimedVector& record, float a, float b, float c, float durationMs, std::int32_t curve);
