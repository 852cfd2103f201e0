/*
 * Fills the virtual screen with black at the veil's current level.
 */
#include "game/draw/screen_fade.h"

#include <algorithm>

#include "game/draw/sprite_renderer.h"

void ScreenFade::draw() const {
    const float level = std::clamp(m_level.current, 0.0f, 1.0f);
    // The negated test also stops a NaN, which clamp passes through.
    if (!(level > 0.0f)) {
        return;
    }
    const float black[4] = {0.0f, 0.0f, 0.0f, level};
    (void)fillRect(nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f, black);
}
