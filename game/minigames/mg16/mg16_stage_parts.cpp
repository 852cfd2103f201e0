#include "game/minigames/mg16/mg16_stage_parts.h"

#include "game/minigames/mg16/mg16_effect_handle.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

Shot::Shot() {
    glide.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    fade.set(0.0f, 0.0f, 0);
}

void Shot::reset() {
    owner = target = nullptr;
    row = nullptr;
    bodyEffect = EffectHandle();
    shadowEffect = EffectHandle();
    (void)group.reset();
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    origin = pathMid = pathEnd = offset = position = velocity = rotation = previousPosition = zero;
    glide.set(zero, 0.0f, 0);
    fade.set(0.0f, 0.0f, 0);
    pathParam = delay = age = 0.0f;
    windowStart = windowEnd = turnRate = 0.0f;
    powerScale = 1.0f;
    spent = active = false;
    startNode = aimNode = nullptr;
}

namespace {

void setAtOnce(LerpedValue<Vector4>& value, const Vector4& colour) {
    value.start = value.target = value.current = colour;
    value.duration = 0.0f;
}

}  // namespace

void Shot::setBodyColour(const Vector4& colour) {
    if (isValid(bodyEffect)) {
        setAtOnce(bodyEffect.work->colour, colour);
    }
}

void Shot::setShadowColour(const Vector4& colour) {
    if (isValid(shadowEffect)) {
        setAtOnce(shadowEffect.work->colour, colour);
    }
}

Vector3 Shot::point() const { return isValid(bodyEffect) ? bodyEffect.work->position : position; }

Sprite3D::Sprite3D() {
    position.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    rotation.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    scale.set(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    colour.set(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    addColour.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
}

void Sprite3D::build(TextureEntry* entry, float textureWidth, float textureHeight, const float rect[4],
                     const float quad[4]) {
    texture = entry;
    for (int i = 0; i < 4; ++i) {
        corners[i] = quad[i];
    }
    const float w = textureWidth > 0.0f ? textureWidth : 1.0f;
    const float h = textureHeight > 0.0f ? textureHeight : 1.0f;
    uv[0] = rect[0] / w;
    uv[1] = rect[1] / h;
    uv[2] = (rect[0] + rect[2]) / w;
    uv[3] = (rect[1] + rect[3]) / h;
}

void Sprite3D::advance(float dt) {
    position.update(dt);
    rotation.update(dt);
    scale.update(dt);
    colour.update(dt);
    addColour.update(dt);
}

LockOn::LockOn() { lockAnim.set(0.0f, 0.0f, 0); }

void LockOn::reset() {
    cursor = Vector3(0.0f, 0.0f, 0.0f);
    target = nullptr;
    locked = false;
    depth = 50.0f;
}

void Course::reset() {
    (void)items.reset();
    stage = 0;
    stageIndex = -1;
    endCode = 0;
    speedScale = 1.0f;
    distance = 0.0f;
    time = 0.0f;
    timelineOn = false;
    timelineTime = 0.0f;
    runningGroup = 0;
    gateArmed = false;
    gateOpen = false;
}

}  // namespace Mg16
