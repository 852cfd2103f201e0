/*
 * Keeps what is needed to draw one character off screen: setUp stores the borrowed character and
 * target, update steps the eased screen position and colour, and release puts the values back to
 * their start.
 */
#include "game/draw/char_render_view.h"

namespace {

const Zizuz::Math::Vector4 kViewWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

CharRenderView::CharRenderView() { colour.set(kViewWhite, 0.0f, 0); }

bool CharRenderView::setUp(CharWork* chara, RenderTarget* target, std::int16_t width, std::int16_t height,
                           float angle, float offsetX, float offsetY) {
    // Releasing first means that a refused call leaves the view empty rather than with the earlier
    // character.
    release();
    if (chara == nullptr || target == nullptr) {
        return false;
    }
    character = chara;
    colourTarget = target;
    size[0] = width;
    size[1] = height;
    angleOffset = angle;
    cameraOffset[0] = offsetX;
    cameraOffset[1] = offsetY;
    flags |= kSetUp;
    return true;
}

void CharRenderView::update(float dt) {
    (void)screenX.update(dt);
    (void)screenY.update(dt);
    (void)colour.update(dt);
}

void CharRenderView::release() {
    character = nullptr;
    colourTarget = nullptr;
    depthTarget = nullptr;
    size[0] = size[1] = 0;
    angleOffset = 0.0f;
    cameraOffset[0] = cameraOffset[1] = cameraOffset[2] = 0.0f;
    screenX.set(0, 0.0f, 0);
    screenY.set(0, 0.0f, 0);
    colour.set(kViewWhite, 0.0f, 0);
    secondColour = kViewWhite;
    flags = 0;
}
