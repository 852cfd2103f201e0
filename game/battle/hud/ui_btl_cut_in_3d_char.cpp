// The 3-D strip: one character drawn live into a bust-shot target by the
// field's portrait render, shown as a 384-wide strip with a slanted left
// edge over a dark red backdrop.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/draw/custom_sprite.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector3;
using Zizuz::PRendering::PTexture2D;

namespace {

// The strip is laid out in units of a 1920 by 1080 screen: it spans the full height and a fifth of
// the width. build() also passes these two values to the view as the portrait's size, so changing
// them alters both the mesh and the view.
constexpr float kStripWidth = 384.0f;
constexpr float kStripHeight = 1080.0f;
// Only the bottom left corner moves in by this much. The top left stays at x 0, so the strip is
// 384 wide at the top and 288 at the bottom.
constexpr float kSlant = 96.0f;
constexpr float kFieldOfView = 35.0f * 3.14159265f / 180.0f;
constexpr float kNear = 0.1f;
constexpr float kFar = 20.0f;
// The camera's distance at zoom 1, and the look's height above the feet.
constexpr float kDistance = 3.0f;
constexpr float kCentreHeight = 1.0f;

// Two triangles sharing the diagonal from bottom right to top left, wound the same way. They
// depend on the corner order used by stripSprite().
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

// The strip's four corners (bottom left, bottom right, top left, top right)
// with the texture coordinates and the colours of its bottom and top.
UIItem_Sprite* stripSprite(UIItem* parent, PTexture2D* texture, float sourceW, float sourceH, const float* bottom,
                           const float* top) {
    const float xs[4] = {kSlant, kStripWidth, 0.0f, kStripWidth};
    const float ys[4] = {kStripHeight, kStripHeight, 0.0f, 0.0f};
    // Centres the strip's window in the texture so that one strip unit covers one texel. For a
    // 1920 wide source this is (1920 - 384) / 2 / 1920 = 0.4, so u runs from 0.4 at x 0 to 0.6 at
    // x 384, and the slanted corner at x 96 gets 0.45.
    const float c = (sourceW - kStripWidth) / 2.0f / sourceW;
    float vertices[4 * 9];
    for (int n = 0; n < 4; ++n) {
        float* out = &vertices[n * 9];
        const bool atBottom = n < 2;
        out[0] = xs[n];
        out[1] = ys[n];
        out[2] = 0.0f;
        out[3] = xs[n] / sourceW + c;
        // The target is drawn upside down.
        out[4] = atBottom ? 0.0f : kStripHeight / sourceH;
        // The colour is given per vertex, so different bottom and top values blend into a vertical
        // gradient; equal ones give a flat tint.
        const float* colour = atBottom ? bottom : top;
        out[5] = colour[0];
        out[6] = colour[1];
        out[7] = colour[2];
        out[8] = 1.0f;
    }
    return makeCutInMesh(parent, vertices, 4, kQuadIndices, 6, texture);
}

}  // namespace

// The target goes back first, while the view still holds the pointer to it, and only then is the
// view released. Only build() records an owner here, so a target given to buildPortrait() is not
// handed back by this destructor unless owner was set elsewhere.
UIBtlCutIn_3DChar::~UIBtlCutIn_3DChar() {
    if (owner != nullptr && view.colourTarget != nullptr) {
        releaseBustshotTarget(*owner, view.colourTarget, alternateLights != 0);
    }
    view.release();
    delete picture;
    delete background;
}

bool UIBtlCutIn_3DChar::build(BattleProc* battle, CharWork* character, RenderTarget* target) {
    if (character == nullptr || target == nullptr) {
        return false;
    }
    character->setFade(0, 0.0f, 0, 0);
    if (!view.setUp(character, target, static_cast<std::int16_t>(kStripWidth), static_cast<std::int16_t>(kStripHeight),
                    0.0f, 0.0f, 0.0f)) {
        return false;
    }
    // Recorded only once the view has accepted the target. The earlier false returns leave owner
    // untouched, whereas a false from the last line comes after this point, and the destructor
    // then hands back the target the view holds.
    owner = battle;
    const auto* texture = static_cast<const PTexture2D*>(target->m_texture);
    // A missing texture or a zero size falls back to 1920 by 1080, which keeps stripSprite() from
    // dividing by zero. At a height of 1080 the top edge gets v = 1.
    float sourceW = texture != nullptr && texture->m_width != 0 ? static_cast<float>(texture->m_width) : 1920.0f;
    float sourceH = texture != nullptr && texture->m_height != 0 ? static_cast<float>(texture->m_height) : 1080.0f;
    static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    static constexpr float kDeep[3] = {0.047f, 0.012f, 0.012f};
    static constexpr float kLight[3] = {0.49f, 0.106f, 0.106f};
    picture = stripSprite(this, showableTargetTexture(target), sourceW, sourceH, kWhite, kWhite);
    background = stripSprite(this, getApplicationSpriteTexture(), sourceW, sourceH, kDeep, kLight);
    // If just one of the two meshes was made, it stays in its member and is deleted with this
    // object.
    return picture != nullptr && background != nullptr;
}

// The caller supplies the mesh's corners and texture coordinates, and no background is made. The
// coordinates are used as given, so any vertical flip the target needs must already be in uvs.
bool UIBtlCutIn_3DChar::buildPortrait(CharWork* character, RenderTarget* target, std::int16_t width,
                                      std::int16_t height, const float corners[4][2], const float uvs[4][2]) {
    if (character == nullptr || target == nullptr || !view.setUp(character, target, width, height, 0.0f, 0.0f, 0.0f)) {
        return false;
    }
    float vertices[4 * 9];
    for (int n = 0; n < 4; ++n) {
        float* out = &vertices[n * 9];
        out[0] = corners[n][0];
        out[1] = corners[n][1];
        out[2] = 0.0f;
        out[3] = uvs[n][0];
        out[4] = uvs[n][1];
        out[5] = out[6] = out[7] = out[8] = 1.0f;
    }
    // Top left, top right, bottom left, bottom right.
    static constexpr std::uint16_t kCornerIndices[6] = {0, 2, 3, 0, 3, 1};
    picture = makeCutInMesh(this, vertices, 4, kCornerIndices, 6, showableTargetTexture(target));
    return picture != nullptr;
}

// The colour change reaches the item and its picture but not the background, which keeps its own
// gradient.
void UIBtlCutIn_3DChar::colorTo(float r, float g, float b, float a, float duration, std::int32_t curve) {
    UIItem::colorTo(r, g, b, a, duration, curve);
    if (picture != nullptr) {
        picture->colorTo(r, g, b, a, duration, curve);
        // With no duration the colour is also written straight to the sprite, so it applies even
        // if render() runs before the next update().
        if (duration == 0.0f && picture->sprite != nullptr) {
            picture->sprite->setColor(r, g, b, a);
        }
    }
}

bool UIBtlCutIn_3DChar::update(float dt) {
    const bool shown = UIItem::update(dt);
    view.update(dt);
    if (picture != nullptr) {
        (void)picture->update(dt);
    }
    if (background != nullptr) {
        (void)background->update(dt);
    }
    // The result is that of the item alone; what the picture and the background return is ignored.
    return shown;
}

// Draws the character into the target that the picture samples, so it has to run before render()
// for the strip to show the current pose. Without a field map, a character or a target it draws
// nothing.
void UIBtlCutIn_3DChar::render3D() {
    KX3App* app = getApp();
    FieldMap* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    CharWork* character = view.character;
    if (field == nullptr || character == nullptr || view.colourTarget == nullptr) {
        return;
    }
    const Vector3 at = character->getPosition();
    // The look point is one unit above the character's position, plus the view's offset. A
    // character at y 2 with no offset is looked at around y 3.
    const float lookAt[3] = {at.getX() + view.cameraOffset[0], at.getY() + kCentreHeight + view.cameraOffset[1],
                             at.getZ() + view.cameraOffset[2]};
    const Vector3 turn = character->getRotation();
    // Only the character's turn about the vertical axis is followed; the other two angles stay 0.
    // angleOffset is in degrees and is converted here, so 90 adds about 1.571 radians.
    const float angles[3] = {0.0f, turn.getY() + view.angleOffset * 3.14159265f / 180.0f, 0.0f};
    // A zoom of 0 or less counts as 1, which avoids a division by zero. The distance is 3 / zoom,
    // so zoom 2 brings the camera to 1.5.
    const float scale = zoom > 0.0f ? zoom : 1.0f;
    // The same flag picks the depth target, goes to the portrait render and is used when the
    // destructor returns the colour target, so it must not change while the target is held.
    RenderTarget* depth = alternateLights != 0 ? app->getSecondBustShotDepthTarget() : app->getBustShotDepthTarget();
    (void)field->renderPortrait(view.colourTarget, depth, alternateLights != 0, character, lookAt, angles,
                                kDistance / scale, kFieldOfView, kNear, kFar, 0, 0, 0.75f * app->m_uiLightStrength);
}

void UIBtlCutIn_3DChar::render() {
    // The background goes first because the picture covers the same area and has to lie on top.
    if (background != nullptr) {
        background->render();
    }
    if (picture != nullptr) {
        picture->render();
    }
}
