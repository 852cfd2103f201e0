// The screen values the scene scripts' fades and tints set and the frame
// advances with the screen fades: the tint colour the renderer reads, the
// screen dim, two event timers and two timer pairs, and the field light.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camp/hud_screen_effects.h"

struct ScriptScreenState {
    struct EventTimer {
        float duration = 0.0f;
        float elapsed = 0.0f;
    };
    // Red, green, blue and alpha.
    LerpedValue<Zizuz::Math::Vector4> tint;
    // 0 none to 1 full.
    LerpedValue<float> dim;
    EventTimer eventTimers[2];
    // Each pair counts its two values toward 0, the first down and the second
    // up; they are equal again once the time given has run out.
    float timerPairs[2][2] = {};
    float fieldLight = 1.0f;
    // Bit 1: the screen dim is drawn.
    std::uint32_t renderStateWord = 0;
    // The field HUD's full-screen effects, stepped with the rest.
    HudScreenEffects hudEffects;

    void setTimerPair(std::uint32_t n, float seconds) {
        timerPairs[n & 1][0] = seconds;
        timerPairs[n & 1][1] = -seconds;
    }
    bool timerPairRunning(std::uint32_t n) const { return timerPairs[n & 1][0] != timerPairs[n & 1][1]; }
    void update(float dt) {
        (void)tint.update(dt);
        (void)dim.update(dt);
        hudEffects.update(dt);
        for (EventTimer& timer : eventTimers) {
            timer.elapsed = timer.elapsed + dt < timer.duration ? timer.elapsed + dt : timer.duration;
        }
        for (float* pair : timerPairs) {
            pair[0] = pair[0] - dt > 0.0f ? pair[0] - dt : 0.0f;
            pair[1] = pair[1] + dt < 0.0f ? pair[1] + dt : 0.0f;
        }
    }
};
