// A value that moves from a start to an end over a duration along an easing
// curve: t = elapsed / duration; kind 1 gives t squared, 2 gives
// 1 - (1 - t) squared, 3, 6 and 7 give (1 - cos(pi t)) / 2, 4 gives
// sin(pi t) / 2 below t = 0.5 and 1 - sin(pi t) / 2 from there, 5 stays at 0
// until t reaches 1; 0 and kinds above 7 are linear.
#pragma once

#include <cmath>
#include <cstdint>

inline float easeLerpedTime(std::int32_t curve, float t) {
    constexpr float kPi = 3.14159265358979f;
    switch (curve) {
        case 1:
            return t * t;
        case 2:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case 3:
        case 6:
        case 7:
            return (1.0f - std::cos(kPi * t)) * 0.5f;
        case 4:
            return t < 0.5f ? std::sin(kPi * t) * 0.5f : 1.0f - std::sin(kPi * t) * 0.5f;
        case 5:
            return t >= 1.0f ? 1.0f : 0.0f;
        default:
            return t;
    }
}

template <typename T>
struct LerpedValue {
    T start{};
    T end{};
    T current{};
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::int32_t curve = 0;

    // With a time, moves from the current value to value over it; with time
    // 0 (or less) jumps there.
    void set(const T& value, float time, std::int32_t curveKind) {
        start = current;
        end = value;
        curve = curveKind;
        elapsed = 0.0f;
        duration = time > 0.0f ? time : 0.0f;
        if (duration == 0.0f) {
            current = value;
        }
    }
    // Jumps to the value with nothing running.
    void reset(const T& value) {
        start = end = current = value;
        duration = elapsed = 0.0f;
        curve = 0;
    }
    void update(float step) {
        if (duration <= 0.0f || elapsed >= duration) {
            return;
        }
        elapsed = elapsed + step < duration ? elapsed + step : duration;
        const float t = easeLerpedTime(curve, elapsed / duration);
        current = start + (end - start) * t;
    }
    bool isRunning() const { return duration > 0.0f && elapsed < duration; }
};
