// SoundFade: one timed change of a float. Every volume fade, pitch glide and
// mix-level ramp of the sound layer is one of these, stepped by the sound tick.
#pragma once

#include <cstdint>

struct SoundFade {
    enum Curve : std::int32_t { kLinear = 0, kEaseIn = 1, kEaseOut = 2, kSmoothstep = 3 };

    // Advances elapsed by dt towards duration and sets current along the
    // curve; false (and nothing changes) once elapsed has reached duration.
    bool step(float dt);
    // From the current value towards target over duration seconds.
    void begin(float target, float duration, std::int32_t curve);
    // begin, but a time of exactly 0 takes the target at once; whether it did
    // (the caller then applies the value).
    bool change(float target, float duration, std::int32_t curve);
    // Settles on value at once (start, target and current), no fade running.
    void set(float value);
    bool isRunning() const { return elapsed < duration; }

    float current = 1.0f;
    float start = 0.0f;
    float target = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::int32_t curve = kLinear;
};
