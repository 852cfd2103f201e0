// A four-value setting that eases from its current value to a target over a
// time: scripts set it, its owner advances it each frame.
#pragma once

#include <cstdint>

struct TimedVector {
    TimedVector() = default;
    TimedVector(float a, float b, float c, float d) { reset(a, b, c, d); }

    float from[4] = {};
    float to[4] = {};
    float current[4] = {};
    float progress = 1.0f;
    float step = 0.0f;  // progress per 1/60 s
    std::int32_t curve = 0;

    void reset(float a, float b, float c, float d) {
        const float values[4] = {a, b, c, d};
        for (std::uint32_t n = 0; n < 4; ++n) {
            from[n] = to[n] = current[n] = values[n];
        }
        progress = 1.0f;
        step = 0.0f;
    }
    // Advances by the frame time; linear between from and to.
    void advance(float dt) {
        if (progress >= 1.0f) {
            return;
        }
        progress += step * dt * 60.0f;
        if (!(progress < 1.0f)) {
            progress = 1.0f;
        }
        for (std::uint32_t n = 0; n < 4; ++n) {
            current[n] = from[n] + (to[n] - from[n]) * progress;
        }
    }
};

// The target over durationMs (at once for 0); the curve is stored first.
inline void setTimedVector4(TimedVector& record, float a, float b, float c, float d, float durationMs,
                            std::int32_t curve) {
    record.curve = curve;
    if (durationMs == 0.0f) {
        record.reset(a, b, c, d);
        return;
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        record.from[n] = record.current[n];
    }
    record.to[0] = a;
    record.to[1] = b;
    record.to[2] = c;
    record.to[3] = d;
    record.step = (1000.0f / durationMs) * 0.016666668f;
    record.progress = 0.0f;
}

inline void setTimedVector3(TimedVector& record, float a, float b, float c, float durationMs, std::int32_t curve) {
    setTimedVector4(record, a, b, c, 0.0f, durationMs, curve);
}
