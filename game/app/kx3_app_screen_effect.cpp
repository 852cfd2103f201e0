// The timed full-screen effect, the colour matrix of the final image and the
// character light direction.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"

namespace {

// Runs one timed screen effect as a small state machine, and sets the colour matrix and light
// direction separately. startScreenEffect fills the shared ScreenEffectState, advanceScreenEffect
// moves its level and countdown with each step, and endScreenEffect starts an early fade. The
// effect is over when resetScreenEffect puts the state back to 0, after which advancing does
// nothing until the next start.
constexpr float kEndless = 9999.0f;
constexpr float kStrongest = 0.99609375f;

}  // namespace

// Calling this while an effect runs replaces its settings, but a timed fade-in continues from the
// current level, so there is no jump. In VR mode, or for kind 1 with motion blur turned off, the
// running effect is left alone.
void KX3App::startScreenEffect(std::uint16_t kind, float fadeInTime, float strength, float duration,
                               float fadeOutTime, float radialStrength, std::uint16_t targetId, const char* nodeName,
                               float x, float y, float z) {
    const FieldScene* field = getFieldMap();
    if (field != nullptr && field->isVrMode()) {
        return;
    }
    if (kind == 1 && getSettings().m_noMotionBlur) {
        return;
    }
    ScreenEffectState& e = m_screenEffect;
    // A duration of 0 means no time limit: the remaining time is then at least kEndless, which the
    // countdown skips, so the effect lasts until endScreenEffect.
    if (duration == 0.0f) {
        duration = kEndless;
    }
    e.kind = kind;
    e.level.target = 1.0f;
    if (fadeInTime == 0.0f) {
        e.level.start = e.level.current = 1.0f;
        e.level.duration = 0.0f;
    } else {
        e.level.start = e.level.current;
        e.level.duration = fadeInTime;
        e.level.kind = 0;
    }
    e.level.elapsed = 0.0f;
    if (e.state == 0) {
        e.state = 1;
    }
    e.fadeOutTime = fadeOutTime != 0.0f ? fadeOutTime : fadeInTime;
    if (strength > 1.0f) {
        frameworkLog(1, "blurのαに1.0より大きい値をいれることは出来ません。0.8以下推奨。");
        strength = kStrongest;
    }
    // The total covers all three parts: fade-in 0.5, duration 2 and fade-out 1 give 3.5, and the
    // fade-out starts when 1 is left.
    e.remaining = duration + fadeInTime + fadeOutTime;
    e.radialStrength = radialStrength;
    e.targetId = targetId;
    e.point[0] = x;
    e.point[1] = y;
    e.point[2] = z;
    e.strength = strength;
    std::memset(e.nodeName, 0, sizeof e.nodeName);
    if (nodeName != nullptr) {
        // Copies at most one byte less than the field, so the zero fill leaves a terminator even
        // for a long name.
        std::memcpy(e.nodeName, nodeName, strnlen(nodeName, sizeof e.nodeName - 1));
    }
}

void KX3App::endScreenEffect(float time) {
    ScreenEffectState& e = m_screenEffect;
    if (e.state == 0) {
        return;
    }
    e.level.elapsed = 0.0f;
    e.level.target = 0.0f;
    // A time of 0 switches off at once. Otherwise the state stays on and advanceScreenEffect
    // resets it when the level is low enough.
    if (time == 0.0f) {
        e.level.current = 0.0f;
        resetScreenEffect();
        return;
    }
    e.level.start = e.level.current;
    e.level.duration = time;
    e.level.kind = 0;
}

void KX3App::resetScreenEffect() {
    ScreenEffectState& e = m_screenEffect;
    e.state = 0;
    e.remaining = 0.0f;
    e.kind = 0;
    e.targetId = 0xFFFF;
    e.level.start = e.level.target = e.level.current = 0.0f;
    e.level.duration = e.level.elapsed = 0.0f;
    e.radialStrength = 0.0f;
    e.nodeName[0] = '\0';
}

void KX3App::advanceScreenEffect(float effectStep) {
    ScreenEffectState& e = m_screenEffect;
    // A step that is NaN or infinite would spoil the countdown and level for good, so it is
    // ignored.
    if (e.state == 0 || !std::isfinite(effectStep)) {
        return;
    }
    if (e.remaining > 0.0f && e.remaining < kEndless) {
        e.remaining -= effectStep;
        if (e.fadeOutTime >= e.remaining) {
            // Setting the remaining time to 0 keeps this block from running again, so the fade-out
            // is started once.
            e.remaining = 0.0f;
            e.level.elapsed = 0.0f;
            e.level.target = 0.0f;
            if (e.fadeOutTime == 0.0f) {
                e.level.current = e.level.start = 0.0f;
                e.level.duration = 0.0f;
                resetScreenEffect();
                return;
            }
            e.level.start = e.level.current;
            e.level.duration = e.fadeOutTime;
            e.level.kind = 0;
        }
    }
    (void)e.level.update(effectStep);
    // Off once faded out; a fade-in from nothing is low at its start too.
    if (e.level.target <= 0.0f && e.level.current <= 0.01f && effectStep != 0.0f) {
        resetScreenEffect();
    }
}

bool KX3App::applyColorMatrixPreset(std::int32_t preset) {
    struct Preset {
        float a[4];
        float b[4];
    };
    static const Preset kPresets[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {{1.0f, 0.91f, 0.62f, 0.65f}, {0.08f, 0.025f, 0.105f, 0.0f}},
        {{-1.0f, -1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
        {{-1.0f, -1.0f, -1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
        {{1.0f, 0.95f, 0.88f, 0.4f}, {0.08f, 0.025f, 0.105f, 0.0f}},
    };
    // The bound matches the six rows of the table and has to grow with it. A preset out of range
    // leaves the matrix as it was.
    if (preset < 0 || preset > 5) {
        return false;
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        m_colorMatrixA[n] = kPresets[preset].a[n];
        m_colorMatrixB[n] = kPresets[preset].b[n];
    }
    return true;
}

void KX3App::setCharacterLightDirection(const float direction[3]) {
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // Written as a negation so that NaN is caught too. A zero or non-finite vector keeps the
    // previous direction; (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8).
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        m_characterLightDirection[n] = direction[n] / length;
    }
}
