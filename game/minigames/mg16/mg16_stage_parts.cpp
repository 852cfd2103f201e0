/*
 * Puts shots, sprites, the reticle and the course into their starting state, and turns a sprite's
 * texture rectangle and eased values into the mesh, matrix and UV shift a draw takes. Shots are
 * pooled, so a reset has to leave nothing of the last firing that would keep one from counting as
 * free. A sprite either owns its mesh or borrows another's, and ownsMesh alone decides whether
 * releasing destroys it.
 */
#include "game/minigames/mg16/mg16_stage_parts.h"

#include "framework/core/math_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/minigames/mg16/mg16_effect_handle.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

Shot::Shot() {
    glide.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    fade.set(0.0f, 0.0f, 0);
}

// With delay 0 and active false the shot counts as free again, and a zero pathMid makes isPathShot
// false. The effect handles are only dropped here, not stopped.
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

// Start and target are set along with current, so no part of an older blend is left to run on.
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
    // A size of 0 or less becomes 1, which keeps the divisions here and in uvShift finite. For a
    // 2048 by 2048 texture the rectangle {512, 256, 512, 256} (x, y, width, height) gives uv 0.25,
    // 0.125, 0.5, 0.25.
    const float w = textureWidth > 0.0f ? textureWidth : 1.0f;
    const float h = textureHeight > 0.0f ? textureHeight : 1.0f;
    textureSize[0] = w;
    textureSize[1] = h;
    uv[0] = rect[0] / w;
    uv[1] = rect[1] / h;
    uv[2] = (rect[0] + rect[2]) / w;
    uv[3] = (rect[1] + rect[3]) / h;
    // Must come before the new mesh is made, or the pointers to an owned one would be overwritten
    // and lost.
    releaseMesh();
    // The quad's top edge (y1, up in the scene) shows the rectangle's top.
    ownsMesh = makeSpriteMesh3D(&mesh, &meshInstance, corners[0], corners[1], corners[2], corners[3], uv[2], uv[1],
                                uv[0], uv[3]);
}

void Sprite3D::buildShared(const Sprite3D& from) {
    // Runs before the pointers are copied, so from must be another sprite, and it must keep its
    // mesh for as long as this one draws with it.
    releaseMesh();
    texture = from.texture;
    for (int i = 0; i < 4; ++i) {
        corners[i] = from.corners[i];
        uv[i] = from.uv[i];
    }
    textureSize[0] = from.textureSize[0];
    textureSize[1] = from.textureSize[1];
    mesh = from.mesh;
    meshInstance = from.meshInstance;
    ownsMesh = false;
}

void Sprite3D::releaseMesh() {
    if (ownsMesh) {
        destroySpriteMesh(mesh, meshInstance);
    }
    mesh = nullptr;
    meshInstance = nullptr;
    ownsMesh = false;
}

void Sprite3D::worldMatrix(const float eye[3], float towardEye, float out[16]) const {
    Vector3 at = position.current;
    if (eye != nullptr) {
        const Vector3 toEye = Vector3(eye[0], eye[1], eye[2]) - at;
        const float distance = Zizuz::Math::length(toEye);
        // At the eye itself there is no direction to move in, and the division is skipped. With
        // the eye 10 away and towardEye 2, the place moves 0.2 of the way.
        if (distance > 0.0f) {
            at = at + toEye * (towardEye / distance);
        }
    }
    FMath::Matrix4 m;
    (void)composeTransform(m, at, rotation.current, scale.current);
    for (int c = 0; c < 4; ++c) {
        const FMath::Vector4 column = m.getCol(c);
        for (int r = 0; r < 4; ++r) {
            // Column after column, so the place ends up in out[12] to out[14].
            out[c * 4 + r] = column[r];
        }
    }
}

void Sprite3D::uvShift(float out[4]) const {
    out[0] = 1.0f;
    out[1] = -1.0f;
    out[2] = scroll[0] / textureSize[0] + uvOffset[0];
    // A scroll of 512 texels on a 2048 texture is 0.25, which gives 0.75 here.
    out[3] = 1.0f - (scroll[1] / textureSize[1] + uvOffset[1]);
}

void Sprite3D::advance(float dt) {
    position.update(dt);
    rotation.update(dt);
    scale.update(dt);
    colour.update(dt);
    addColour.update(dt);
}

LockOn::LockOn() { lockAnim.set(0.0f, 0.0f, 0); }

// The eased lockAnim, aimTarget and the sprites keep their values.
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
