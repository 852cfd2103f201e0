// One camera shake: a cosine wobble whose amplitude is picked anew each
// period, faded in and out over its total time. The manager keeps three; the
// effect manager keeps a record of the same kind for its shake requests.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

struct ShakeChannel {
    // Kind bit 0: the amplitude is used as it stands, with the roll in radians.
    static constexpr std::uint32_t kFixedAmplitude = 0x1;
    // Total times at or above this never run out.
    static constexpr float kEndless = 1000.0f;
    static constexpr float kDefaultStep = 0.033333335f;

    // Starts the record: total = hold + fade-in + fade-out, a step interval
    // of 0 or less means 1/30 s, then the first pick.
    static void start(ShakeChannel& record, const Zizuz::Math::Vector4& amplitude, float stepInterval, float hold,
                      float fadeIn, float fadeOut, std::uint32_t kind);
    void randomize();
    // The offset of this frame (x, y, z, roll in radians); zero once idle.
    Zizuz::Math::Vector4 evaluate(float dt);
    // Idle, with the default step interval.
    void stop();
    bool isIdle() const { return totalTime == 0.0f; }

    std::uint32_t kind = 0;
    float totalTime = 0.0f;
    float elapsed = 0.0f;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
    float spare = 0.0f;
    float stepInterval = kDefaultStep;
    float phase = 0.0f;
    Zizuz::Math::Vector4 amplitude = Zizuz::Math::Vector4::zero();
    Zizuz::Math::Vector4 currentAmplitude = Zizuz::Math::Vector4::zero();
};
