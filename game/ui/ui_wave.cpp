// The wave sprite's curve and the wheel trim's turning window.
#include "game/ui/ui_wave.h"

#include <cmath>

#include "engine/core/angles.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kPi;
using Zizuz::Math::kTwoPi;

// ---- UIItem_WaveSprite ----

namespace {

// The wave's curve from 0 to 1 at the point t of its period.
float curveAt(std::int32_t curve, float t) {
    // Values other than 0 to 2 all take the cosine curve, among them the field's default of 3.
    switch (curve) {
        case 0: return DrawMath::lerp(t, 0.0f, 1.0f);
        case 1: return DrawMath::lerpEaseIn(t, 0.0f, 1.0f);
        case 2: return DrawMath::lerpSineOut(t, 0.0f, 1.0f);
        default: return DrawMath::lerpCosine(t, 0.0f, 1.0f);
    }
}

}  // namespace

bool UIItem_WaveSprite::init(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1, float v1,
                             float u2, float v2, PTexture2D* texture) {
    // This is the one failure here and it comes before the parent is set, so create can delete a
    // failed item that was never attached.
    if (!makeSprite()) {
        return false;
    }
    // The rectangle arrives in texels and is scaled to 0 to 1: u1 = 64 on a 256 wide texture gives
    // 0.25. Without a texture the values pass through as they are.
    if (texture != nullptr) {
        const float w = UIDraw::textureWidth(texture);
        const float h = UIDraw::textureHeight(texture);
        u1 /= w;
        u2 /= w;
        v1 /= h;
        v2 /= h;
    }
    (void)sprite->setQuad(x1, y1, x2, y2, u1, v1, u2, v2, texture);
    setCursorRect(x1, y1, x2, y2);
    sizeTo(x2 - x1, y2 - y1, 0.0f, 0);
    setParent(parentItem);
    return true;
}

UIItem_WaveSprite* UIItem_WaveSprite::createButtonArrow(UIItem* parentItem, std::int32_t action, bool centred,
                                                        float* width, float* height) {
    auto* arrow = new UIItem_WaveSprite;
    if (arrow == nullptr) {
        return nullptr;
    }
    arrow->sprite = new CustomSprite(kSpriteVertexFormat);
    float w = 48.0f;
    float h = 48.0f;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    if (KX3App* app = getApp(); app != nullptr) {
        const std::int32_t icon = app->getButtonIcon(action, 0);
        app->getIconSize(icon, &w, &h);
        texture = app->getIconTexture(icon, &u0, &v0, &u1, &v1, 0.0f, 0.0f, false);
    }
    // Half the width is cut to a whole number: a 45 wide icon runs from -22 to 22 when centred,
    // while the width handed back stays 45.
    const float half = static_cast<float>(static_cast<std::int32_t>(w / 2.0f));
    const float left = centred ? -half : 0.0f;
    const float right = centred ? half : w;
    if (arrow->sprite == nullptr || arrow->sprite->setQuad(left, 0.0f, right, h, u0, v0, u1, v1, texture) != 0) {
        delete arrow;
        return nullptr;
    }
    arrow->setParent(parentItem);
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
    return arrow;
}

UIItem_WaveSprite* UIItem_WaveSprite::create(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1,
                                             float v1, float u2, float v2, float x, float y, PTexture2D* texture,
                                             float alpha) {
    UIItem_WaveSprite* item = new UIItem_WaveSprite;
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->init(parentItem, x1, y1, x2, y2, u1, v1, u2, v2, texture)) {
        delete item;
        return nullptr;
    }
    item->fadeTo(alpha, 0.0f, 0);
    item->moveTo(x, y, 0.0f, 0);
    return item;
}

bool UIItem_WaveSprite::initMapped(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1, float v1,
                                   float u2, float v2, PTexture2D* texture) {
    if (!makeSprite()) {
        return false;
    }
    (void)sprite->setQuad(x1, y1, x2, y2, 0.0f, 0.0f, 1.0f, 1.0f, texture);
    // The quad keeps UVs 0 to 1 and the transform picks the region: u1 = 64 and u2 = 128 on a 256
    // wide texture give a scale and an offset of 0.25, so 0.25 to 0.5 shows. The size is read from
    // the sprite's texture, so setQuad has to come first.
    const float w = UIDraw::textureWidth(sprite->m_texture);
    const float h = UIDraw::textureHeight(sprite->m_texture);
    sprite->setUV((u2 - u1) / w, (v2 - v1) / h, u1 / w, v1 / h);
    setCursorRect(x1, y1, x2, y2);
    sizeTo(x2 - x1, y2 - y1, 0.0f, 0);
    setParent(parentItem);
    return true;
}

// waveTime is kept, so a running wave goes on from its current time instead of restarting.
void UIItem_WaveSprite::setWave(float ampX, float ampY, float seconds, bool backAndForth, std::int32_t shape) {
    amplitudeX = ampX;
    amplitudeY = ampY;
    period = seconds;
    pingPong = backAndForth ? 1 : 0;
    curve = shape;
}

bool UIItem_WaveSprite::update(float dt) {
    (void)UIItem_Sprite::update(dt);
    advanceWave(dt);
    return true;
}

void UIItem_WaveSprite::advanceWave(float dt, CurveMemo* memo) {
    // A period of 0 means no wave: the offsets keep their last values and the division below is
    // not reached.
    if (period == 0.0f) {
        return;
    }
    waveTime += dt;
    float phase = waveTime;
    // A back-and-forth cycle lasts two periods, the second run backwards: with period 2 and
    // waveTime 3 the phase is 1. Subtracting the cycle instead of zeroing the time keeps the
    // remainder. One cycle at most comes off per call, so dt is expected to be shorter than that.
    if (pingPong != 0) {
        if (waveTime >= 2.0f * period) {
            waveTime -= 2.0f * period;
        }
        phase = waveTime >= period ? 2.0f * period - waveTime : waveTime;
    } else {
        if (waveTime >= period) {
            waveTime -= period;
        }
        phase = waveTime;
    }
    const float t = phase / period;
    float f;
    // Exact float comparison is enough: sprites stepped alike reach the same t, and a t that
    // differs only costs working the curve out again.
    if (memo != nullptr && memo->t == t && memo->curve == curve) {
        f = memo->value;
    } else {
        f = curveAt(curve, t);
        if (memo != nullptr) {
            *memo = {t, curve, f};
        }
    }
    // The curve is centred on zero, so an amplitude is the whole travel: 10 moves from -5 to 5.
    waveOffsetX = amplitudeX * f - amplitudeX / 2.0f;
    waveOffsetY = amplitudeY * f - amplitudeY / 2.0f;
    // Unturned, the turn would give the same offsets back.
    if (rotateWithItem != 0) {
        const float degrees = getWorldRotation();
        if (degrees != 0.0f) {
            const float a = -degrees * kPi / 180.0f;
            // x is held apart because the next line still needs the unturned waveOffsetX. At 90
            // degrees an offset of (5, 0) becomes (0, -5).
            const float x = waveOffsetX * std::cos(a) - waveOffsetY * std::sin(a);
            waveOffsetY = waveOffsetX * std::sin(a) + waveOffsetY * std::cos(a);
            waveOffsetX = x;
        }
    }
}

void UIItem_WaveSprite::render() {
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f) || sprite == nullptr) {
        return;
    }
    float dx = waveOffsetX;
    float dy = waveOffsetY;
    // For a wave sprite parent the params hold its own offsets alone, without those it adds from
    // its own parent.
    if ((getFlags() & kAddParentWave) != 0 && getParent() != nullptr) {
        dx += getParent()->getParam0().getX();
        dy += getParent()->getParam1().getX();
    }
    // The offset goes into the sprite's stored position for this draw only; left in, it would pile
    // up with every render.
    const float saved[3] = {sprite->m_position[0], sprite->m_position[1], sprite->m_position[2]};
    sprite->setPosition(saved[0] + dx, saved[1] + dy, saved[2]);
    UIItem_Sprite::render();
    sprite->setPosition(saved[0], saved[1], saved[2]);
}

// ---- UIItem_WheelTrim ----

void UIItem_WheelTrim::setData(UIItem* parentItem, PTexture2D* texture, float turnSpeed, float u, float v,
                               float width, float height, float scale, float ox, float oy) {
    wheelTexture = texture != nullptr ? texture : UIServices::defaultTexture();
    angle = 0.0f;
    speed = turnSpeed;
    imageU = u;
    imageV = v;
    windowWidth = width;
    windowHeight = height;
    quadScale = scale;
    originX = ox;
    originY = oy;
    // The UVs can start at zero because drawAbout writes all four vertices anew at each draw.
    if (makeSprite()) {
        (void)sprite->setQuad(0.0f, 0.0f, windowWidth, windowHeight, 0.0f, 0.0f, 0.0f, 0.0f, wheelTexture);
        fadeTo(1.0f, 0.0f, 0);
        moveTo(0.0f, 0.0f, 0.0f, 0);
        setParent(parentItem);
    }
}

// The centre matters to draw alone; render still turns about the middle of the texture.
void UIItem_WheelTrim::setDataCentred(UIItem* parentItem, PTexture2D* texture, float turnSpeed, float u, float v,
                                      float width, float height, float scale, float ox, float oy, float cx, float cy,
                                      float radius) {
    setData(parentItem, texture, turnSpeed, u, v, width, height, scale, ox, oy);
    centreX = cx;
    centreY = cy;
    centreRadius = radius;
}

bool UIItem_WheelTrim::update(float dt) {
    if (!UIItem_Sprite::update(dt)) {
        return false;
    }
    angle += dt * speed;
    // Wide steps fold at once instead of looping.
    if (angle > kTwoPi || angle < 0.0f) {
        // fmod keeps the sign, so a backward turn needs one more step: -7 gives about -0.72, and
        // adding a full turn gives 5.57.
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0f) {
            angle += kTwoPi;
        }
    }
    return true;
}

void UIItem_WheelTrim::render() {
    drawAbout(UIDraw::textureWidth(wheelTexture) / 2.0f, UIDraw::textureHeight(wheelTexture) / 2.0f);
}

void UIItem_WheelTrim::draw() { drawAbout(centreX + centreRadius, centreY + centreRadius); }

// The quad stays still while its texture coordinates turn about (cx, cy), given in texels, so the
// image appears to turn the opposite way to the coordinates.
void UIItem_WheelTrim::drawAbout(float cx, float cy) {
    if (sprite == nullptr || !sprite->hasMesh()) {
        return;
    }
    const Vector4 colour = getWorldColor(true);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float w = UIDraw::textureWidth(wheelTexture);
    const float h = UIDraw::textureHeight(wheelTexture);
    // Strip order: left top, right top, left bottom, right bottom.
    const float us[4] = {imageU, imageU + windowWidth, imageU, imageU + windowWidth};
    const float vs[4] = {imageV, imageV, imageV + windowHeight, imageV + windowHeight};
    float vertices[4 * 9];
    for (int n = 0; n < 4; ++n) {
        const float du = us[n] - cx;
        const float dv = vs[n] - cy;
        float* out = &vertices[n * 9];
        // imageU cancels out, leaving a corner of the window: width 100, originX 50 and scale 2
        // give x from -100 to 100.
        out[0] = (us[n] - imageU - originX) * quadScale;
        out[1] = (vs[n] - imageV - originY) * quadScale;
        out[2] = 0.0f;
        // The turn is done in texels and divided by the size afterwards; turning coordinates
        // already scaled to 0 to 1 would skew the image on a texture that is not square.
        out[3] = (du * c - dv * s + cx) / w;
        out[4] = (dv * c + du * s + cy) / h;
        out[5] = colour.getX();
        out[6] = colour.getY();
        out[7] = colour.getZ();
        out[8] = colour.getW();
    }
    sprite->m_texture = wheelTexture;
    (void)UIDraw::mesh(sprite, vertices, 4, nullptr, 0, 3);
    // The sampler setting outlives this draw, so the previous one is put back for whatever is
    // drawn next.
    const std::int32_t saved = getSpriteSampler();
    if (saved != 1) {
        setSpriteSampler(1);
    }
    UIDraw::sprite(sprite);
    if (saved != 1) {
        setSpriteSampler(saved);
    }
}
