/*
 * Computes a camera offset per frame from a cosine whose amplitude is redrawn as periods pass and
 * scaled by a fade at each end. start fills a record and makes the first draw, then evaluate
 * advances the clocks and returns the offset. A total time of 0 marks the record idle, whether
 * evaluate ran it out or stop cleared it.
 */
#include "game/camera_effects/shake_channel.h"

#include <cmath>

#include "framework/core/math_helpers.h"

using Zizuz::Math::Vector4;

void ShakeChannel::start(ShakeChannel& record, const Vector4& amplitude, float stepInterval, float hold, float fadeIn,
                         float fadeOut, std::uint32_t kind) {
    record.kind = kind;
    record.amplitude = amplitude;
    // randomize skips axes of zero amplitude, so this copy is what clears values left by an
    // earlier shake.
    record.currentAmplitude = amplitude;
    record.spare = 0.0f;
    record.fadeInTime = fadeIn;
    record.fadeOutTime = fadeOut;
    record.stepInterval = stepInterval <= 0.0f ? kDefaultStep : stepInterval;
    record.phase = 0.0f;
    record.totalTime = hold + fadeIn + fadeOut;
    record.elapsed = 0.0f;
    record.randomize();
}

void ShakeChannel::randomize() {
    if ((kind & kFixedAmplitude) != 0) {
        currentAmplitude = amplitude;
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float a = amplitude[axis];
        if (a != 0.0f) {
            // An amplitude of 2 draws from -1 to 1. Roll below uses its full value both ways: 90
            // degrees gives about -1.57 to 1.57.
            currentAmplitude.m_elements[axis] = randomFloatRange(-a * 0.5f, a * 0.5f);
        }
    }
    const float roll = amplitude.getW() * FMath::kDegreesToRadians;
    if (roll != 0.0f) {
        currentAmplitude.m_elements[3] = randomFloatRange(-roll, roll);
    }
}

Vector4 ShakeChannel::evaluate(float dt) {
    if (totalTime <= 0.0f) {
        return Vector4::zero();
    }
    if (totalTime < kEndless) {
        elapsed += dt;
    }
    if (elapsed >= totalTime || stepInterval <= 0.0f) {
        totalTime = 0.0f;
        return Vector4::zero();
    }
    phase += dt;
    const float period = 2.0f * stepInterval;
    if (phase > period) {
        // One draw is enough, however many periods a long frame skips.
        randomize();
        do {
            phase -= period;
        } while (phase > period);
    }
    float fadeOutFactor = 1.0f;
    const float remaining = totalTime - elapsed;
    if (fadeOutTime > 0.0f && remaining < fadeOutTime) {
        // With a fade-out of 0.5 s and 0.1 s left the factor is 0.2; overlapping fades multiply.
        fadeOutFactor = remaining / fadeOutTime;
    }
    float fadeInFactor = 1.0f;
    if (fadeInTime > 0.0f && elapsed < fadeInTime) {
        fadeInFactor = elapsed / fadeInTime;
    }
    const float w = std::cos(phase / period * FMath::kTwoPi);
    return currentAmplitude * (w * fadeInFactor * fadeOutFactor);
}

void ShakeChannel::stop() {
    kind = 0;
    totalTime = 0.0f;
    elapsed = 0.0f;
    amplitude = Vector4::zero();
    currentAmplitude = Vector4::zero();
    fadeInTime = 0.0f;
    fadeOutTime = 0.0f;
    stepInterval = kDefaultStep;
    phase = 0.0f;
}
