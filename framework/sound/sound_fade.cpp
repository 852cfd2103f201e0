// The fade step shared by every timed change of the sound layer.
#include "framework/sound/sound_fade.h"

// Moves a float from start to target over time. Both begin and change start from current, so a new
// fade can take over a running one without a jump.
bool SoundFade::step(float dt) {
    // The negated test also ends on NaN times, and a zero duration leaves before the division
    // below.
    if (!(elapsed < duration)) {
        return false;
    }
    // Clamped so that t ends at exactly 1.
    elapsed = elapsed + dt < duration ? elapsed + dt : duration;
    float t = elapsed / duration;
    switch (curve) {
    case kEaseIn:
        t = t * t;
        break;
    case kEaseOut:
        t = (2.0f - t) * t;
        break;
    case kSmoothstep:
        t = (3.0f - 2.0f * t) * t * t;
        break;
    default:
        break;
    }
    current = start + (target - start) * t;
    return true;
}

void SoundFade::begin(float to, float seconds, std::int32_t shape) {
    start = current;
    target = to;
    duration = seconds;
    elapsed = 0.0f;
    curve = shape;
}

bool SoundFade::change(float to, float seconds, std::int32_t shape) {
    begin(to, seconds, shape);
    if (seconds != 0.0f) {
        return false;
    }
    current = to;
    return true;
}

void SoundFade::set(float value) {
    start = value;
    target = value;
    current = value;
    duration = 0.0f;
    elapsed = 0.0f;
    curve = kLinear;
}
