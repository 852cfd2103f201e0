/*
 * Turns a depth and an offset in the camera's plane into a sprite's 3D position, rotation and
 * scale. The overloads without a camera look one up through the application and pass it on, and
 * all placements end in one helper that also resets the sprite's 2D values. In-view placement
 * starts from the camera and looks along its axis, while character placement starts from the
 * character and uses the line from the camera to it. Nothing is remembered between calls, so a
 * sprite that should follow a moving camera has to be placed again.
 */
#include "game/field/field_sprite_placement.h"

#include <cmath>

#include "engine/core/angles.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/custom_sprite.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

using Zizuz::Math::kDegreesToRadians;

namespace {

using Zizuz::Math::Vector3;

constexpr float kHalfPixel = 0.5f / 540.0f;

// The sprite faces the camera along forward, its 2D placement cleared.
void place(CustomSprite& sprite, const Vector3& origin, const Vector3& forward, const Vector3& right,
           const Vector3& up, float depth, float x, float y, float scale, float pixelScale, bool pitch) {
    // The 2D values are neutralised so that they do not add to the 3D placement set below.
    sprite.setPosition(0.0f, 0.0f, 0.0f);
    sprite.setAngle(0.0f);
    sprite.setScale(1.0f, 1.0f);
    // The correction grows with the sprite's scale: scale 2 and pixelScale 1 give 1/540, about
    // 0.00185, taken off both the x and the y offset.
    const float shift = pixelScale * scale * kHalfPixel;
    const Vector3 at = origin + forward * depth + right * (x - shift) + up * (y - shift);
    sprite.setPosition3D(at.getX(), at.getY(), at.getZ());
    // Turned to face the camera: the sprite's third axis points back at the
    // eye, as the camera's own does (it looks down its negative third axis),
    // so that its pixels run to the camera's right and down its view.
    const float rise = pitch ? std::asin(std::max(-1.0f, std::min(1.0f, forward.getY()))) : 0.0f;
    // Looking along (0, 0, -1) gives a yaw of atan2(0, 1) = 0, and along (1, 0, 0) a yaw of -90
    // degrees. The clamp above keeps asin defined when rounding makes forward slightly longer than
    // 1. Without pitch the sprite stays upright.
    sprite.setRotation3D(rise, std::atan2(-forward.getX(), -forward.getZ()), 0.0f);
    sprite.setScale3D(scale, scale, scale);
}

const KX3CameraMngr* fieldCamera() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getCameraMngr() : nullptr;
}

// The camera looks down its negative third axis.
void placeInView(const Zizuz::Math::Matrix4& world, CustomSprite& sprite, float depth, float x, float y, float scale,
                 float pixelScale) {
    // The matrix columns supply the axes: the first is right, the second up, and the third is
    // negated to become forward.
    place(sprite, world.getTranslation(), -world.getCol(2).getXYZ(), world.getCol(0).getXYZ(),
          world.getCol(1).getXYZ(), depth, x, y, scale, pixelScale, true);
}

}  // namespace

void placeSpriteInView(const KX3CameraMngr& camera, CustomSprite* sprite, float depth, float x, float y, float scale,
                       float pixelScale) {
    if (sprite != nullptr) {
        placeInView(camera.getWorldMatrix(), *sprite, depth, x, y, scale, pixelScale);
    }
}

// Depth is measured from the character, not the camera. With the camera at (0, 0, 10) and the
// character at the origin, forward is (0, 0, -1), so a depth of -1 puts the sprite at (0, 0, 1),
// in front of the character, and a positive depth puts it behind.
void placeSpriteAtCharacter(const KX3CameraMngr& camera, CustomSprite* sprite, float depth, float x, float y,
                            float scale, float pixelScale, const CharWork& character) {
    if (sprite == nullptr) {
        return;
    }
    const Zizuz::Math::Matrix4 view = camera.getWorldMatrix();
    Vector3 forward = character.getPosition() - view.getTranslation();
    const float length = Zizuz::Math::length(forward);
    // A camera standing exactly on the character gives no direction, so the camera's own axis is
    // used and no division by zero happens.
    forward = length > 0.0f ? forward / length : -view.getCol(2).getXYZ();
    place(*sprite, character.getPosition(), forward, view.getCol(0).getXYZ(), view.getCol(1).getXYZ(), depth, x, y,
          scale, pixelScale, false);
}

void placeSpriteInView(CustomSprite* sprite, float depth, float x, float y, float scale, float pixelScale,
                       bool useVrCamera) {
    const KX3App* app = getApp();
    auto* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    // All four conditions must hold for the eye camera to be used. Otherwise, VR mode off
    // included, the field's camera below places the sprite.
    if (sprite != nullptr && useVrCamera && field != nullptr && field->isVrMode()) {
        // The eye the device draws now; its world placement is its view's
        // inverse (the eye camera has no world matrix of its own).
        Zizuz::PCamera& fieldView = field->getCameraMngr();
        Zizuz::PCamera& eye = field->getEyeCamera(fieldView, -1);
        // The comparison is by address: when the eye camera is the field's camera itself, its
        // world matrix can be read directly and no inverse is needed.
        const Zizuz::Math::Matrix4 world =
            &eye == &fieldView ? field->getCameraMngr().getWorldMatrix()
                               : Zizuz::Math::affineInverse(eye.m_viewMatrix.toMatrix4());
        placeInView(world, *sprite, depth, x, y, scale, pixelScale);
        return;
    }
    if (const KX3CameraMngr* camera = fieldCamera(); camera != nullptr) {
        placeSpriteInView(*camera, sprite, depth, x, y, scale, pixelScale);
    }
}

void placeSpriteAtCharacter(CustomSprite* sprite, float depth, float x, float y, float scale, float pixelScale,
                            const CharWork* character) {
    const KX3CameraMngr* camera = fieldCamera();
    if (camera != nullptr && character != nullptr) {
        placeSpriteAtCharacter(*camera, sprite, depth, x, y, scale, pixelScale, *character);
    }
}

// Each kind replaces one 3D property and resets only its 2D counterpart, so setting the position
// leaves rotation and scale as they were.
void setSpriteTransform(std::int32_t kind, CustomSprite* sprite, float a, float b, float c) {
    if (sprite == nullptr) {
        return;
    }
    switch (kind) {
    case 0:
        sprite->setPosition3D(a, b, c);
        sprite->setPosition(0.0f, 0.0f, 0.0f);
        break;
    case 1:
        sprite->setRotation3D(a * kDegreesToRadians, b * kDegreesToRadians, c * kDegreesToRadians);
        sprite->setAngle(0.0f);
        break;
    case 2:
        sprite->setScale3D(a, b, c);
        sprite->setScale(1.0f, 1.0f);
        break;
    default:
        break;
    }
}
