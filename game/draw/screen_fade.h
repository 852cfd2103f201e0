// The field's screen fade: a black veil over the whole virtual screen whose
// level eases towards a target, drawn by the field frame above its windows.
#pragma once

#include "framework/core/lerped_value.h"

class ScreenFade {
public:
    void reset() { m_level.set(0.0f, 0.0f, 0); }
    void update(float dt) { (void)m_level.update(dt); }
    float getLevel() const { return m_level.current; }
    // Black over 1920 x 1080 with the level (held to 0-1) as its alpha, on
    // the sprite renderer's plain texture; nothing while the level is 0.
    void draw() const;
    LerpedValue<float> m_level;
};
