// The free-standing page-wait marker the field keeps for texts that are not
// shown in a window: the windows' bobbing icon, placed anywhere by scripts
// and faded in when placed.
#pragma once

#include "framework/core/lerped_value.h"

class FreeWaitMarker {
public:
    static constexpr float kFadeTime = 0.1f;

    FreeWaitMarker() { hide(); }
    void hide();
    // The marker's centre in pixels; fades in from the current opacity.
    void place(float x, float y);
    // The opacity after the frame.
    float update(float dt);
    void draw();

    float x = -1.0f;
    float y = -1.0f;
    LerpedValue<float> alpha;
};
