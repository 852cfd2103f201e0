// What the stage shooter draws itself: the lock-on reticle's two styles and
// the damage numbers as textured quads standing in the scene in the UI
// pass, and the course's floor strips in the field's scene pass, each
// with the blend state its row or style asks for.
#include "engine/rendering/renderer/renderer.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/draw/widget_camera_view.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"

using Zizuz::Math::Vector4;
using Zizuz::PRendering::PRenderer;

namespace {

// Blend factors and operations as the renderer numbers them.
constexpr std::uint32_t kZero = 0;
// With source alpha as the other factor this adds the sprite to the picture without dimming what
// is behind it.
constexpr std::uint32_t kOne = 1;
constexpr std::uint32_t kSourceColour = 2;
constexpr std::uint32_t kSourceAlpha = 6;
constexpr std::uint32_t kInverseSourceAlpha = 7;
constexpr std::uint32_t kAdd = 0;
// The source is taken away from what the target holds, after both have been multiplied by their
// factors.
constexpr std::uint32_t kReverseSubtract = 2;
// Comparison functions: 1 less, 7 always.
constexpr std::uint32_t kLess = 1;
constexpr std::uint32_t kAlways = 7;
constexpr std::uint32_t kCullNone = 0;
constexpr std::uint32_t kCullBack = 1;
// The reticle's sprites stand this far before their place, toward the eye.
constexpr float kTowardEye = 0.1f;

// At source alpha 0.25 the result is a quarter of the source and three quarters of what was there.
// It also serves as the state the draw methods leave behind.
void alphaBlending(PRenderer& renderer) { (void)renderer.setBlendMode(true, kSourceAlpha, kInverseSourceAlpha); }

// The field's map object colour tints the sprites along with the scene. With no field it is white,
// which leaves their colours as they are.
Vector4 colourMultiplier() {
    const FieldMap* field = Mg16::currentField();
    return field != nullptr ? field->m_mapObjectColour.current : Vector4(1.0f, 1.0f, 1.0f, 1.0f);
}

// One sprite with blend kind 0 (alpha blending, depth written) or 4
// (added, the operation turned for the draw and back after it); its colour
// ease settles where it is.
void drawSprite(PRenderer& renderer, Mg16::Sprite3D& sprite, std::int32_t blendKind, const float* eye,
                const Vector4& multiplier) {
    // The colour is read once here, so the draw and the write-back at the end use the same value.
    const Vector4 colour = sprite.colour.current;
    if (colour.getW() > 0.0f && sprite.hasMesh()) {
        (void)renderer.setCullMode(kCullNone);
        (void)renderer.setDepthTest(true, kLess);
        (void)renderer.setDepthWrite(blendKind == 0);
        if (blendKind == 4) {
            (void)renderer.setBlendMode(true, kSourceAlpha, kOne);
            (void)renderer.setBlendOperation(kReverseSubtract, kReverseSubtract);
        } else {
            alphaBlending(renderer);
        }
        float matrix[16];
        sprite.worldMatrix(eye, kTowardEye, matrix);
        float shift[4];
        sprite.uvShift(shift);
        const Vector4 add = sprite.addColour.current;
        const float tint[4] = {colour.getX() * multiplier.getX(), colour.getY() * multiplier.getY(),
                               colour.getZ() * multiplier.getZ(), colour.getW() * multiplier.getW()};
        // The additive colour's alpha is its strength (a flash that fades).
        const float strength = add.getW();
        // Red 0.8 at strength 0.5 under a multiplier of 0.5 adds 0.2. The fourth value stays 0
        // because the strength is already worked into the colour.
        const float added[4] = {add.getX() * strength * multiplier.getX(), add.getY() * strength * multiplier.getY(),
                                add.getZ() * strength * multiplier.getZ(), 0.0f};
        Zizuz::PRendering::PTexture2D* texture = sprite.texture != nullptr ? sprite.texture->texture : nullptr;
        (void)drawSpriteMesh3D(sprite.meshInstance, texture, shift[0], shift[1], shift[2], shift[3], tint, added,
                               matrix, GenericTechnique::kPositionTextureColor3D);
        // The blend operation is renderer state that outlives the draw, so without this the
        // sprites that follow would be subtracted too.
        if (blendKind == 4) {
            (void)renderer.setBlendOperation(kAdd, kAdd);
        }
    }
    // This stands outside the test above, so a sprite that was skipped for zero alpha or a missing
    // mesh has its ease ended as well.
    sprite.colour.set(colour, 0.0f, 0);
}

// On false the array is left unwritten, so callers must pass null on instead of reading it.
bool cameraEye(float eye[3]) {
    UIServices::CameraView view;
    if (!UIServices::getCameraView(&view)) {
        return false;
    }
    eye[0] = view.eye[0];
    eye[1] = view.eye[1];
    eye[2] = view.eye[2];
    return true;
}

}  // namespace

// Draws up to two sprite sets, one chosen by reticleSet and one by lockState. The first uses kind
// 4, which writes no depth, so it cannot hide the second where the two overlap.
void MG16::drawReticle(PRenderer& renderer) {
    float eye[3];
    const float* from = cameraEye(eye) ? eye : nullptr;
    const Vector4 multiplier = colourMultiplier();
    const std::int32_t styles[2][2] = {{lockOn.reticleSet, 4}, {lockOn.lockState, 0}};
    for (const auto& [style, blendKind] : styles) {
        // A style outside the sets, such as a negative one, means nothing is drawn for that entry.
        // The test also guards the array index below.
        if (style < 0 || style >= static_cast<std::int32_t>(Mg16::LockOn::kSets)) {
            continue;
        }
        for (Mg16::Sprite3D& sprite : lockOn.reticleSprites[style]) {
            drawSprite(renderer, sprite, blendKind, from, multiplier);
        }
    }
    // A last sprite of kind 4 leaves its additive factors set, so normal blending is put back for
    // whatever draws next.
    alphaBlending(renderer);
}

void MG16::drawPopups(PRenderer& renderer) {
    if (popups == nullptr) {
        return;
    }
    // The loop below follows popupOrder, so the sort has to run before it.
    sortPopups();
    float eye[3];
    const float* from = cameraEye(eye) ? eye : nullptr;
    const Vector4 multiplier = colourMultiplier();
    for (Mg16::Popup* popup : popupOrder) {
        if (popup == nullptr || popup->isFree()) {
            continue;
        }
        // Any value other than 1 falls back to row 0, which keeps the index within the two rows.
        const std::int32_t row = popup->shownRow == 1 ? 1 : 0;
        for (Mg16::Sprite3D& digit : popup->digitSprites[row]) {
            drawSprite(renderer, digit, 0, from, multiplier);
        }
    }
}

// Sets the shared cull and depth state once, then picks blending for each strip from its row. The
// strips take their colours from the row alone, without the field's multiplier that the sprites
// get.
void MG16::drawFloors(PRenderer& renderer) {
    (void)renderer.setCullMode(kCullBack);
    (void)renderer.setDepthTest(true, kLess);
    (void)renderer.setDepthWrite(true);
    for (Mg16::CoursePiece& floor : course.pieces[0]) {
        if (floor.meshInstance == nullptr || floor.row == nullptr) {
            continue;
        }
        const MG16MapPiece& row = *floor.row;
        switch (row.blendKind) {
            case 0:
                (void)renderer.setBlendMode(false, kSourceAlpha, kInverseSourceAlpha);
                (void)renderer.setAlphaTest(false, kAlways, 0.0f);
                break;
            // Kind 1 mixes by alpha, kind 2 adds the source scaled by its alpha, and kind 3
            // multiplies the target by the source colour, so a mid grey of 0.5 halves what is
            // there.
            case 1:
            case 2:
            case 3:
                if (row.blendKind == 1) {
                    alphaBlending(renderer);
                } else if (row.blendKind == 2) {
                    (void)renderer.setBlendMode(true, kSourceAlpha, kOne);
                } else {
                    (void)renderer.setBlendMode(true, kZero, kSourceColour);
                }
                (void)renderer.setAlphaTest(true, kAlways, 0.0f);
                break;
            // The strip darkens: its colour times its alpha is subtracted from the target. The
            // operation is turned back after the draw, as the other kinds do not set it
            // themselves.
            case 4:
                (void)renderer.setBlendMode(true, kSourceAlpha, kOne);
                (void)renderer.setBlendOperation(kReverseSubtract, kReverseSubtract);
                break;
            default:
                alphaBlending(renderer);
                break;
        }
        // No transform is applied, so a strip appears exactly where its mesh's own vertices lie.
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        Zizuz::PRendering::PTexture2D* texture = floor.texture != nullptr ? floor.texture->texture : nullptr;
        (void)drawSpriteMesh3D(floor.meshInstance, texture, 1.0f, 1.0f, 0.0f, 0.0f, row.color, row.addColor,
                               kIdentity, GenericTechnique::kPositionNormalTextureColor3D);
        if (row.blendKind == 4) {
            (void)renderer.setBlendOperation(kAdd, kAdd);
        }
    }
    (void)renderer.setCullMode(kCullBack);
    (void)renderer.setBlendOperation(kAdd, kAdd);
    // The last strip may have left blending off or multiplying, so the usual state is restored for
    // later draws.
    alphaBlending(renderer);
    (void)renderer.setAlphaTest(true, kAlways, 0.0f);
    (void)renderer.setDepthTest(true, kLess);
    (void)renderer.setDepthWrite(true);
}
