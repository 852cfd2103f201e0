// The program's animated value: it moves from a start to a target over a
// duration along an easing curve, advanced once a frame by its owner, with the
// interpolation helpers its instantiations use.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/vector_math.h"
#include "framework/core/math_helpers.h"

// Curve kinds: 1 t squared, 2 1 - (1 - t) squared, 3, 6 and 7 cosine
// ease-in-out, 4 sine fast-slow-fast, 5 a step at the end; anything else is
// linear. Every curve maps 0 to 0 and 1 to 1.
inline float easeLerpedTime(std::int32_t kind, float t) {
    constexpr float kPi = 3.1415927f;
    switch (static_cast<std::uint32_t>(kind) - 1u) {
        case 0:
            return t * t;
        case 1:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case 2:
        case 5:
        case 6:
            return std::cos(t * kPi + kPi) * 0.5f + 0.5f;
        case 3:
            return t < 0.5f ? std::sin(t * kPi) * 0.5f : 1.0f - std::sin(t * kPi) * 0.5f;
        case 4:
            return t < 1.0f ? 0.0f : 1.0f;
        default:
            return t;
    }
}

// In FMath: the C library's own lerp sits in the global namespace.
namespace FMath {

inline float lerp(float t, float a, float b) { return (b - a) * t + a; }

inline std::int16_t lerpShort(float t, std::int16_t a, std::int16_t b) {
    const std::int32_t d = static_cast<std::int32_t>(b) - static_cast<std::int32_t>(a);
    const float v = static_cast<float>(d) * t + static_cast<float>(a);
    return static_cast<std::int16_t>(toIntegerSaturated<std::int32_t>(v));
}

inline std::int32_t lerpInt(float t, std::int32_t a, std::int32_t b) {
    // The difference is taken wide: two far-apart values must not wrap.
    const std::int64_t d = static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a);
    const float v = static_cast<float>(d) * t + static_cast<float>(a);
    return toIntegerSaturated<std::int32_t>(v);
}

inline std::uint32_t lerpUInt(float t, std::uint32_t a, std::uint32_t b) {
    // The difference keeps its sign, so a falling value falls.
    const std::int64_t d = static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a);
    const double v = static_cast<double>(a) + static_cast<double>(d) * static_cast<double>(t);
    return toIntegerSaturated<std::uint32_t>(v);
}

inline float lerpValue(float t, float a, float b) { return lerp(t, a, b); }
inline std::int16_t lerpValue(float t, std::int16_t a, std::int16_t b) { return lerpShort(t, a, b); }
inline std::int32_t lerpValue(float t, std::int32_t a, std::int32_t b) { return lerpInt(t, a, b); }
inline std::uint32_t lerpValue(float t, std::uint32_t a, std::uint32_t b) { return lerpUInt(t, a, b); }
template <typename V>
V lerpValue(float t, const V& a, const V& b) {
    return (b - a) * t + a;
}

}  // namespace FMath

template <typename T>
class LerpedValue {
public:
    T start{};
    T target{};
    T current{};
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::int32_t kind = 0;

    LerpedValue() = default;
    LerpedValue(const LerpedValue&) = default;
    LerpedValue& operator=(const LerpedValue&) = default;
    virtual ~LerpedValue() = default;

    // With a duration the ease runs from where the value stands now, so an
    // interrupted ease goes on smoothly; with 0 the value is there at once
    // and the curve kind stays as it was.
    void set(const T& value, float time, std::int32_t curveKind) {
        if (time != 0.0f) {
            start = current;
            target = value;
            kind = curveKind;
            duration = time;
        } else {
            start = target = current = value;
            duration = 0.0f;
        }
        elapsed = 0.0f;
    }

    const T& update(float dt) {
        if (duration > elapsed) {
            elapsed = elapsed + dt < duration ? elapsed + dt : duration;
            const float t = easeLerpedTime(kind, elapsed / duration);
            current = FMath::lerpValue(t, start, target);
        }
        return current;
    }

    bool isRunning() const { return elapsed < duration; }
    // Put at `from` at once, then eased to `to`.
    void easeFrom(const T& from, const T& to, float time, std::int32_t curveKind) {
        set(from, 0.0f, curveKind);
        set(to, time, curveKind);
    }
};
