// The sprite widgets: factories, the per-frame update that keeps the sprite
// in step with the widget, and the three ways they draw.
#include "game/ui/ui_sprite.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kPi;

namespace {

// Puts textured quads and small meshes on screen as UI widgets, in two ways. UIItem_Sprite owns a
// CustomSprite, copies its world transform and colours into it in update() and draws it in
// render(), either flat or as a quad in the 3D world, so update() has to run before a draw shows
// new state. UIItem_Sprite2 keeps no such sprite and works out place, UVs and colour at each draw.
// The quad factories take texture regions in pixels, replace a null texture with the default one,
// and delete the half-built item when a step fails.
constexpr std::int32_t kTechniqueSprite3D = 4;

PTexture2D* orDefault(PTexture2D* texture) { return texture != nullptr ? texture : UIServices::defaultTexture(); }

}  // namespace

// ---- UIItem_Sprite ----

UIItem_Sprite::~UIItem_Sprite() {
    delete sprite;
    sprite = nullptr;
}

// A sprite that is already there is kept, so a repeated call neither leaks it nor loses its mesh.
bool UIItem_Sprite::makeSprite() {
    if (sprite == nullptr) {
        sprite = new CustomSprite(kSpriteVertexFormat);
    }
    return sprite != nullptr;
}

// The vertices carry their own positions, so the item is put at 0, 0 with full alpha. The mesh
// call takes no texture, so that is set on the sprite directly. No cursor rectangle is set here.
UIItem_Sprite* UIItem_Sprite::createMesh(UIItem* parentItem, const float* vertices, std::uint32_t vertexCount,
                                         PTexture2D* texture) {
    UIItem_Sprite* item = new UIItem_Sprite;
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->makeSprite()) {
        delete item;
        return nullptr;
    }
    item->sprite->m_texture = orDefault(texture);
    (void)UIDraw::mesh(item->sprite, vertices, vertexCount, nullptr, 0, 2);
    item->setParent(parentItem);
    item->moveTo(0.0f, 0.0f, 0.0f, 0);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

int setQuadInt(CustomSprite* sprite, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, float u1,
               float v1, float u2, float v2, PTexture2D* texture) {
    return sprite->setQuad(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                           static_cast<float>(y2), u1, v1, u2, v2, texture);
}

// The UV corners are pixels: u1 64 and u2 128 on a texture 256 wide become 0.25 and 0.5. The
// parent is set last, so a failed init has not attached the item and create() can delete it.
bool UIItem_Sprite::init(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                         float v2, PTexture2D* texture) {
    setCursorRect(x1, y1, x2, y2);
    if (!makeSprite()) {
        return false;
    }
    texture = orDefault(texture);
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    (void)sprite->setQuad(x1, y1, x2, y2, u1 / w, v1 / h, u2 / w, v2 / h, texture);
    setParent(parentItem);
    return true;
}

UIItem_Sprite* UIItem_Sprite::create(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1, float v1,
                                     float u2, float v2, float x, float y, PTexture2D* texture, float alpha) {
    UIItem_Sprite* item = new UIItem_Sprite;
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->init(parentItem, x1, y1, x2, y2, u1, v1, u2, v2, texture)) {
        delete item;
        return nullptr;
    }
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    return item;
}

UIItem_Sprite* UIItem_Sprite::createInScript(UIScript* script, std::int32_t index, std::int32_t x1, std::int32_t y1,
                                             std::int32_t x2, std::int32_t y2, std::int32_t u1, std::int32_t v1,
                                             std::int32_t u2, std::int32_t v2, PTexture2D* texture,
                                             std::int16_t priority, std::int16_t parentIndex) {
    UIItem_Sprite* item = new UIItem_Sprite;
    if (item == nullptr) {
        return nullptr;
    }
    item->setCursorRect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                        static_cast<float>(y2));
    if (!item->makeSprite()) {
        delete item;
        return nullptr;
    }
    texture = orDefault(texture);
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    (void)setQuadInt(item->sprite, x1, y1, x2, y2, static_cast<float>(u1) / w, static_cast<float>(v1) / h,
                     static_cast<float>(u2) / w, static_cast<float>(v2) / h, texture);
    // When setItem() refuses the item it is still owned here and is deleted, so the script must
    // not have kept the pointer. Without a script the item is returned unattached.
    if (script != nullptr && !script->setItem(index, item, priority, parentIndex)) {
        delete item;
        return nullptr;
    }
    return item;
}

bool UIItem_Sprite::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (sprite == nullptr) {
        return true;
    }
    const WorldState& world = getWorldState();
    // With a holder3D the sprite's scale, position and angle are not touched here; the colours
    // below still follow the widget.
    if (holder3D == nullptr) {
        const Vector2& s = world.scale;
        sprite->setScale(s.getX(), s.getY());
        Vector3 p;
        // kNoTracking takes a position in the 3D world, z included, which render3DQuad() reads
        // back from the sprite. Flat sprites get z 0.
        if ((getFlags() & kNoTracking) != 0) {
            p = getWorldPosition3D(true, true);
        } else {
            const Vector2 p2 = world.positionWithOffset();
            p = Vector3(p2.getX(), p2.getY(), 0.0f);
        }
        const Vector2& shake = world.shake;
        sprite->setPosition(p.getX() + shake.getX(), p.getY() + shake.getY(), p.getZ());
        // The widget keeps degrees and the sprite takes radians: 90 becomes about 1.571.
        sprite->setAngle(world.rotation * kPi / 180.0f);
    }
    const Vector4& c = world.color;
    sprite->setColor(c.getX(), c.getY(), c.getZ(), c.getW());
    const Vector4& a = world.addColor;
    sprite->setSpecular(a.getX(), a.getY(), a.getZ(), a.getW());
    sprite->update(dt);
    return true;
}

void UIItem_Sprite::render() {
    // The kept world state's alpha is getWorldAlpha(true) without its walk.
    if (isUIItemHidden(this) || inFront == 0 || !(getWorldState().alpha > 0.0f) ||
        sprite == nullptr) {
        return;
    }
    if ((getFlags() & kNoTracking) == 0) {
        sprite->m_camera3D = worldMatrix;
        UIDraw::sprite(sprite);
        return;
    }
    render3DQuad();
}

// Builds the quad's matrix around the position update() left in the sprite. Without a camera the
// constant size, the shift by depth and the billboard turn drop out, and the quad stays aligned
// with the world axes.
void UIItem_Sprite::render3DQuad() {
    const Vector2 worldScale = getWorldScale();
    float sx = worldScale.getX();
    // Screen y runs down and world y up, so this axis is negated. The V scale and offset are
    // mirrored to match in the mesh call at the end, where an offset of 0.25 becomes 0.75.
    float sy = -worldScale.getY();
    const float* p = sprite->m_position;
    UIServices::CameraView view;
    const bool haveCamera = UIServices::getCameraView(&view);
    float toCamera[3] = {view.eye[0] - p[0], view.eye[1] - p[1], view.eye[2] - p[2]};
    const float distance = std::sqrt(toCamera[0] * toCamera[0] + toCamera[1] * toCamera[1] + toCamera[2] * toCamera[2]);
    if ((getFlags() & kConstantScreenSize) != 0 && haveCamera) {
        // Apparent size falls with distance, so scaling by distance cancels that, and the sine of
        // half the field of view, in radians, allows for the zoom. At pi / 3 the sine is 0.5, so k
        // is 5 at distance 10 and 10 at distance 20. A k of 0 would collapse the quad, so it is
        // not applied.
        const float k = std::sin(view.fov / 2.0f) * distance;
        if (k != 0.0f) {
            sx *= k;
            sy *= k;
        }
    }
    float translation[3] = {p[0], p[1], p[2]};
    // Slides the quad towards the eye by depth world units. The division makes toCamera a unit
    // vector, so distance must be above 0: with the eye 10 units away along z and depth 2, z grows
    // by 2.
    if (haveCamera && distance > 0.0f) {
        for (int n = 0; n < 3; ++n) {
            translation[n] += toCamera[n] / distance * depth;
        }
    }
    // Row vectors: the first three rows are the scaled axes, the last the
    // translation.
    float matrix[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, translation[0], translation[1], translation[2], 1};
    // The camera's axes replace the first three rows so that the quad turns with the view. The
    // first two carry the scale again, because the scaled rows are overwritten; the translation
    // stays.
    if ((getFlags() & kBillboard) != 0 && haveCamera) {
        for (int n = 0; n < 3; ++n) {
            matrix[n] = view.axes[n] * sx;
            matrix[4 + n] = view.axes[3 + n] * sy;
            matrix[8 + n] = view.axes[6 + n];
        }
    }
    (void)UIDraw::mesh3D(sprite->m_meshInstance, sprite->m_texture, sprite->m_uvScale[0], -sprite->m_uvScale[1],
                         sprite->m_uvOffset[0], 1.0f - sprite->m_uvOffset[1], sprite->m_colour, sprite->m_specular,
                         matrix, kTechniqueSprite3D);
}

// ---- UIItem_Sprite2 ----

bool UIItem_Sprite2::init(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1, float v1, float u2,
                          float v2, PTexture2D* tex) {
    setCursorRect(x1, y1, x2, y2);
    // Both image slots start with the same rectangle, so a mask set later covers the same region
    // until its own UVs change. The values stay in pixels here and render() divides them.
    animateImageUv(0, u1, v1, u2, v2, 0.0f, 0);
    animateImageUv(1, u1, v1, u2, v2, 0.0f, 0);
    setImageBaseUv(0, Vector4(u1, v1, u2, v2));
    setImageBaseUv(1, Vector4(u1, v1, u2, v2));
    setImage(0, orDefault(tex), true);
    setParent(parentItem);
    return true;
}

UIItem_Sprite2* UIItem_Sprite2::create(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1, float v1,
                                       float u2, float v2, float x, float y, PTexture2D* tex, float alpha) {
    UIItem_Sprite2* item = new UIItem_Sprite2;
    if (item == nullptr) {
        return nullptr;
    }
    (void)item->init(parentItem, x1, y1, x2, y2, u1, v1, u2, v2, tex);
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    return item;
}

UIItem_Sprite2* UIItem_Sprite2::createInScript(UIScript* script, std::int32_t index, std::int32_t x1, std::int32_t y1,
                                               std::int32_t x2, std::int32_t y2, std::int32_t u1, std::int32_t v1,
                                               std::int32_t u2, std::int32_t v2, PTexture2D* tex,
                                               std::int16_t priority, std::int16_t parentIndex) {
    UIItem_Sprite2* item = new UIItem_Sprite2;
    if (item == nullptr) {
        return nullptr;
    }
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    item->setCursorRect(f(x1), f(y1), f(x2), f(y2));
    item->moveTo(f(x1), f(y1), 0.0f, 0);
    item->sizeTo(f(x2 - x1), f(y2 - y1), 0.0f, 0);
    item->animateImageUv(0, f(u1), f(v1), f(u2), f(v2), 0.0f, 0);
    item->setImageBaseUv(0, Vector4(f(u1), f(v1), f(u2), f(v2)));
    item->setImage(0, orDefault(tex), true);
    if (script != nullptr && !script->setItem(index, item, priority, parentIndex)) {
        delete item;
        return nullptr;
    }
    return item;
}

// Masking with 1 keeps an index inside the two slots: 2 reads slot 0 and 3 reads slot 1. The
// setters do the same.
Vector4 UIItem_Sprite2::getImageUv(std::int32_t index) const { return imageUv[index & 1].current; }
Vector4 UIItem_Sprite2::getImageUvTarget(std::int32_t index) const { return imageUv[index & 1].target; }
Vector4 UIItem_Sprite2::getImageBaseUv(std::int32_t index) const { return imageBaseUv[index & 1]; }

void UIItem_Sprite2::animateImageUv(std::int32_t index, float u1, float v1, float u2, float v2, float duration,
                                    std::int32_t curve) {
    imageUv[index & 1].set(Vector4(u1, v1, u2, v2), duration, curve);
}

void UIItem_Sprite2::setImageBaseUv(std::int32_t index, const Vector4& rect) { imageBaseUv[index & 1] = rect; }

// Even indices set the picture, odd ones the mask. A null is stored too and empties the slot; warn
// decides just whether that is logged.
void UIItem_Sprite2::setImage(std::int32_t index, PTexture2D* tex, bool warn) {
    if ((index & 1) == 0) {
        texture = tex;
    } else {
        maskTexture = tex;
    }
    if (tex == nullptr && warn) {
        Zizuz::logPrintf(1, "UIItem_Sprite2::setImage[%d] Texture not find\n", index);
    }
}

// Keeps the widget's size in step with the rectangle: corners (10, 20) and (110, 60) give 100 by
// 40.
void UIItem_Sprite2::setCursorRect(float left, float top, float third, float bottom) {
    UIItem::setCursorRect(left, top, third, bottom);
    sizeTo(third - left, bottom - top, 0.0f, 0);
}

// The UV animations move on before the base update and whatever it returns, unlike the sprite in
// UIItem_Sprite, which is skipped when the base returns false.
bool UIItem_Sprite2::update(float dt) {
    (void)imageUv[0].update(dt);
    (void)imageUv[1].update(dt);
    return UIItem::update(dt);
}

void UIItem_Sprite2::render() {
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    const Vector2 p = getWorldPosition(true, true);
    const float* r = cursorRect;
    const Vector2 s = getWorldShake();
    Vector4 uv = getImageUv(0);
    const float angle = getWorldRotation();
    float pivotX = s.getX();
    float pivotY = s.getY();
    // With a world matrix the position is left out of the pivot, and the shake alone goes in.
    if (worldMatrix == nullptr) {
        pivotX += p.getX();
        pivotY += p.getY();
    }
    float sx = 1.0f;
    float sy = 1.0f;
    if (holder3D == nullptr) {
        const Vector2 ws = getWorldScale();
        sx = ws.getX();
        sy = ws.getY();
    }
    Vector4 colour = getWorldColor(true);
    const Vector4 specular = getWorldAddColor();
    PTexture2D* tex = texture;
    // An entry takes precedence over the widget's own texture, and its fade multiplies the alpha:
    // 0.8 at half progress gives 0.4.
    if (textureEntry != nullptr) {
        tex = textureEntry->texture;
        colour.setW(colour.getW() * (tex != nullptr ? textureEntry->fadeProgress() : 0.0f));
    }
    // With uvNormalized set the rectangle already holds fractions, and dividing again would shrink
    // the region to almost nothing.
    if (uvNormalized == 0) {
        const float w = UIDraw::textureWidth(tex);
        const float h = UIDraw::textureHeight(tex);
        uv = Vector4(uv.getX() / w, uv.getY() / h, uv.getZ() / w, uv.getW() / h);
    }
    std::uint32_t drawFlags = 0;
    // The mask is not an argument of the draw call: it travels in the pending parameters, and the
    // flag marks the draw as using two textures. uvShift holds the size, then the offset, as
    // fractions: x from 32 to 96 on a mask 128 wide gives 0.5 and 0.25. These UVs are taken as
    // pixels even when uvNormalized is set.
    if (maskTexture != nullptr) {
        const Vector4 m = getImageUv(1);
        const float w2 = UIDraw::textureWidth(maskTexture);
        const float h2 = UIDraw::textureHeight(maskTexture);
        SpritePendingTexture& second = getSpritePendingParameters().second;
        second.texture = maskTexture;
        second.samplerIndex = 0;
        second.uvShift[0] = (m.getZ() - m.getX()) / w2;
        second.uvShift[1] = (m.getW() - m.getY()) / h2;
        second.uvShift[2] = m.getX() / w2;
        second.uvShift[3] = m.getY() / h2;
        second.uvRotation[0] = 1.0f;
        second.uvRotation[1] = 0.0f;
        drawFlags = kSpriteFlagMultiTexture;
    }
    if (tex == nullptr) {
        return;
    }
    // The guard is made before the camera is set and lives to the end of the function, so its
    // scope spans both the change and the draw.
    const SpriteCameraGuard guard;
    setSpriteCamera(worldMatrix);
    const float c[4] = {colour.getX(), colour.getY(), colour.getZ(), colour.getW()};
    const float a[4] = {specular.getX(), specular.getY(), specular.getZ(), specular.getW()};
    (void)UIDraw::texture(tex, pivotX, pivotY, r[0] * sx, r[1] * sy, r[2] * sx, r[3] * sy, uv.getX(), uv.getY(),
                          uv.getZ(), uv.getW(), angle * kPi / 180.0f, c, a, drawFlags);
}

// ---- UIItem_CornerSprite ----

void UIItem_CornerSprite::setCornerColors(const float* topLeft, const float* topRight, const float* bottomLeft,
                                          const float* bottomRight) {
    const float* corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
    for (int n = 0; n < 4; ++n) {
        std::memcpy(cornerColors[n], corners[n], sizeof(cornerColors[n]));
    }
    // The colours are stored even while there is no mesh to rebuild. The rebuild reads cursorRect
    // and texRect, so both have to be set before this call.
    if (sprite == nullptr || !sprite->hasMesh()) {
        return;
    }
    const float xs[2] = {cursorRect[0], cursorRect[2]};
    const float ys[2] = {cursorRect[1], cursorRect[3]};
    const float us[2] = {texRect[0], texRect[2]};
    const float vs[2] = {texRect[1], texRect[3]};
    // Corner n: column n & 1, row n >> 1; triangles (TL, BL, BR), (TL, BR, TR).
    const int order[6] = {0, 2, 3, 0, 3, 1};
    // Six vertices of nine floats each: three for position, two for UV, four for colour. Two
    // separate triangles make the quad, so corners 0 and 3 appear twice.
    float vertices[6 * 9];
    for (int k = 0; k < 6; ++k) {
        const int corner = order[k];
        const int column = corner & 1;
        const int row = corner >> 1;
        float* out = &vertices[k * 9];
        out[0] = xs[column];
        out[1] = ys[row];
        out[2] = 0.0f;
        out[3] = us[column];
        out[4] = vs[row];
        std::memcpy(out + 5, cornerColors[corner], 4 * sizeof(float));
    }
    (void)UIDraw::mesh(sprite, vertices, 6, nullptr, 0, 2);
}

UIItem_CornerSprite* UIItem_CornerSprite::create(UIItem* parentItem, std::int32_t x1, std::int32_t y1,
                                                 std::int32_t x2, std::int32_t y2, std::int32_t u1, std::int32_t v1,
                                                 std::int32_t u2, std::int32_t v2, std::int16_t x, std::int16_t y,
                                                 PTexture2D* tex, float alpha) {
    UIItem_CornerSprite* item = new UIItem_CornerSprite;
    if (item == nullptr) {
        return nullptr;
    }
    const auto f = [](std::int32_t v) { return static_cast<float>(v); };
    item->setCursorRect(f(x1), f(y1), f(x2), f(y2));
    if (!item->makeSprite()) {
        delete item;
        return nullptr;
    }
    // The mesh starts with zeroed vertices, so the quad has no area until setCornerColors() fills
    // it in. That method leaves early without a mesh, which is why one is made here.
    const float zeroed[6 * 9] = {};
    (void)item->sprite->createSprite(nullptr, zeroed, 6, nullptr, 0, 2, 1);
    tex = orDefault(tex);
    item->sprite->m_texture = tex;
    const float w = UIDraw::textureWidth(tex);
    const float h = UIDraw::textureHeight(tex);
    // Stored as fractions, because setCornerColors() copies them into the vertices unchanged.
    item->texRect[0] = f(u1) / w;
    item->texRect[1] = f(v1) / h;
    item->texRect[2] = f(u2) / w;
    item->texRect[3] = f(v2) / h;
    item->fadeTo(alpha, 0.0f, 0);
    item->setParent(parentItem);
    item->moveTo(x, y, 0.0f, 0);
    return item;
}
