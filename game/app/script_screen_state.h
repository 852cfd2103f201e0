// The screen values the scene scripts' fades and tints set and the frame
// advances with the screen fades: the tint colour the renderer reads, the
// screen dim and the field light. The letterbox bars and the event band the
// scripts show and hide are the application's own.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

struct ScriptScreenState {
    // Red, green, blue and alpha.
    LerpedValue<Zizuz::Math::Vector4> tint;
    // 0 none to 1 full.
    LerpedValue<float> dim;
    float fieldLight = 1.0f;
    // Bit 1: set when a script turns the screen dim on.
    std::uint32_t renderStateWord = 0;

    void update(float dt) {
        (void)tint.update(dt);
        (void)dim.update(dt);
    }
};
