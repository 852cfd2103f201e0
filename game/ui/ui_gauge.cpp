// The gauges and the scroll bar.
#include "game/ui/ui_gauge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kDegreesToRadians;

namespace {

constexpr std::int32_t kCosineCurve = 3;

// v folded into [0, period]; an exact multiple above 0 gives period.
float foldInto(float v, float period) {
    // The negated test also catches a NaN period, so v comes back unchanged instead of going
    // through fmod with a useless divisor.
    if (!(period > 0.0f)) {
        return v;
    }
    // With a period of 100, 250 becomes 50, 200 becomes 100 because fmod's 0 is turned back into a
    // full lap, and exactly 100 passes through untouched. A v of 0 stays 0, so empty and full
    // remain distinct.
    if (v > period) {
        v = std::fmod(v, period);
        if (v == 0.0f) {
            v = period;
        }
    } else if (v < 0.0f) {
        // fmod keeps the sign of v, so -30 against 100 gives -30 and needs one period added to
        // reach 70.
        v = std::fmod(v, period);
        if (v < 0.0f) {
            v += period;
        }
    }
    return v;
}

}  // namespace

// ---- UIItem_Gauge ----

UIItem_Gauge::~UIItem_Gauge() {
    // The gauge owns both children. They hold a raw pointer back to it as their parent, so they
    // must not outlive it.
    delete fill;
    delete background;
}

UIItem_Gauge* UIItem_Gauge::create(UIItem* parentItem, float backgroundWidth, float backgroundHeight,
                                   const float* backgroundTexels, float fillX, float fillY, float fillWidth,
                                   float fillHeight, const float* fillTexels, std::int16_t x, std::int16_t y,
                                   PTexture2D* texture, float alpha) {
    UIItem_Gauge* item = new UIItem_Gauge;
    if (item == nullptr) {
        return nullptr;
    }
    // Both arrays must hold four floats. They are copied because setData() rewrites the background
    // array in place, and the caller's const data has to stay as it was.
    float backgroundCopy[4];
    float fillCopy[4];
    std::memcpy(backgroundCopy, backgroundTexels, sizeof(backgroundCopy));
    std::memcpy(fillCopy, fillTexels, sizeof(fillCopy));
    // Maximum and value both start at 0, so the fill is empty until setValue() supplies a maximum.
    item->setData(texture, 0, 0, backgroundWidth, backgroundHeight, backgroundCopy, fillX, fillY, fillWidth,
                  fillHeight, fillCopy);
    item->moveTo(x, y, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    item->setParent(parentItem);
    // With this flag the add colour is taken from the parent instead of the gauge's own. The two
    // children carry it as well, so an add colour set on the gauge's parent reaches the drawn
    // images.
    item->addFlags(kParentAddColour);
    return item;
}

void UIItem_Gauge::setData(PTexture2D* texture, std::int32_t maximum, std::int32_t v, float backgroundWidth,
                           float backgroundHeight, float* backgroundTexels, float fillX, float fillY, float fillWidth,
                           float fillHeight, const float* fillTexels) {
    maxValue = maximum;
    currentValue = v;
    // Calling setData() again rebuilds both children, so pointers to the old background or fill
    // held elsewhere become invalid.
    delete background;
    background = new UIItem_Sprite;
    if (background != nullptr) {
        background->setParent(this);
        background->addFlags(kParentAddColour);
        background->sprite = new CustomSprite(kSpriteVertexFormat);
        background->setCursorRect(0.0f, 0.0f, backgroundWidth, backgroundHeight);
        if (texture != nullptr) {
            // The background quad takes coordinates as fractions of the texture, so texel 64 on a
            // 256 wide texture becomes 0.25. Passing the same array in twice would divide it
            // twice. The fill's rectangle stays in texels, which applyFill() depends on.
            backgroundTexels[0] /= UIDraw::textureWidth(texture);
            backgroundTexels[1] /= UIDraw::textureHeight(texture);
            backgroundTexels[2] /= UIDraw::textureWidth(texture);
            backgroundTexels[3] /= UIDraw::textureHeight(texture);
        }
        if (background->sprite != nullptr) {
            (void)background->sprite->setQuad(0.0f, 0.0f, backgroundWidth, backgroundHeight, backgroundTexels[0],
                                              backgroundTexels[1], backgroundTexels[2], backgroundTexels[3], texture);
        }
    }
    delete fill;
    fill = new UIItem_Sprite2;
    if (fill != nullptr) {
        fill->setParent(this);
        fill->addFlags(kParentAddColour);
        fill->setCursorRect(0.0f, 0.0f, fillWidth, fillHeight);
        fill->moveTo(fillX, fillY, 0.0f, 0);
        fill->sizeTo(fillWidth, fillHeight, 0.0f, 0);
        fill->animateImageUv(0, fillTexels[0], fillTexels[1], fillTexels[2], fillTexels[3], 0.0f, 0);
        fill->setImage(0, texture, true);
    }
    // The gauge takes the fill's size, not the background's. applyFill() reads that width as the
    // length of a full bar, so the size has to be set first.
    sizeTo(fillWidth, fillHeight, 0.0f, 0);
    applyFill(0.0f);
}

void UIItem_Gauge::setValue(std::int32_t v, float duration, std::int32_t maximum) {
    // The value is stored unclamped; only the drawn share is limited to 0 to 1. A later call that
    // raises the maximum therefore still works from the real amount.
    currentValue = v;
    if (maximum != -1) {
        maxValue = maximum;
    }
    applyFill(duration);
}

void UIItem_Gauge::applyFill(float duration) {
    if (fill == nullptr) {
        return;
    }
    // A maximum of 0 counts as empty instead of dividing by zero.
    float ratio = maxValue != 0 ? static_cast<float>(currentValue) / static_cast<float>(maxValue) : 0.0f;
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    const Vector4 r = fill->getImageUv(0);
    const float width = size.current.getX();
    // A nonzero value shows at least one unit of bar. With a width of 200, 1 out of 1000 would
    // give 0.2 units, so the ratio is raised to 1/200.
    if (ratio != 0.0f && width * ratio < 1.0f && width > 0.0f) {
        ratio = 1.0f / width;
    }
    // The fill's texels are as wide as it is drawn, so this crops the image.
    const float u2 = r.getX() + ratio * width;
    // Scale and crop must share duration and curve. If they drifted apart, the image would look
    // stretched or squeezed while the bar moves.
    fill->scaleTo(ratio, 1.0f, duration, kCosineCurve);
    fill->animateImageUv(0, r.getX(), r.getY(), u2, r.getW(), duration, kCosineCurve);
}

bool UIItem_Gauge::update(float dt) {
    const bool updated = UIItem::update(dt);
    // The children are stepped from here and only when the base update reports true, so their
    // eases stand still otherwise.
    if (updated) {
        if (background != nullptr) {
            (void)background->update(dt);
        }
        if (fill != nullptr) {
            (void)fill->update(dt);
        }
    }
    return updated;
}

void UIItem_Gauge::render() {
    // The background goes first so that the fill lands on top of it.
    if (background != nullptr) {
        background->render();
    }
    if (fill != nullptr) {
        fill->render();
    }
}

// ---- UIItem_CircleGauge ----

UIItem_CircleGauge* UIItem_CircleGauge::create(UIItem* parentItem, float x1, float y1, float x2, float y2, float u1,
                                               float v1, float u2, float v2, const float* position,
                                               PTexture2D* texture, float alpha) {
    UIItem_CircleGauge* item = new UIItem_CircleGauge;
    if (item == nullptr) {
        return nullptr;
    }
    // Only the differences of the corners count; the place comes from position, which may be null
    // for the origin. The size must be set before buildMesh(), which scales the vertices by it.
    item->sizeTo(x2 - x1, y2 - y1, 0.0f, 0);
    // This also creates the sprite that buildMesh() needs. maxValue is still 0 afterwards, and
    // render() draws nothing until it and the value are set.
    if (!item->applyImage(u1, v1, u2, v2, texture)) {
        delete item;
        return nullptr;
    }
    item->buildMesh();
    item->moveTo(position != nullptr ? position[0] : 0.0f, position != nullptr ? position[1] : 0.0f, 0.0f, 0);
    item->fadeTo(alpha, 0.0f, 0);
    item->setParent(parentItem);
    return item;
}

bool UIItem_CircleGauge::applyImage(float u1, float v1, float u2, float v2, PTexture2D* texture) {
    if (sprite == nullptr) {
        if (!makeSprite() || segments <= 0) {
            return sprite != nullptr;
        }
        // One rim and one centre vertex for each of segments + 1 angles: 32 segments give 66
        // vertices of 9 floats. buildMesh() computes the same count, so the two formulas must
        // change together.
        const std::uint32_t count = 2u * static_cast<std::uint32_t>(segments) + 2u;
        float* zeroed = new (std::nothrow) float[count * 9]();
        if (zeroed != nullptr) {
            (void)sprite->createSprite(nullptr, zeroed, count, nullptr, 0, 3, 1);
            delete[] zeroed;
        }
    }
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    // The mesh carries coordinates from 0 to 1 over the whole circle, and this maps them onto the
    // texel rectangle. For u from 64 to 128 on a 256 wide texture, both the scale and the offset
    // are 0.25.
    sprite->setUV((u2 - u1) / w, (v2 - v1) / h, u1 / w, v1 / h);
    sprite->m_texture = texture;
    return true;
}

void UIItem_CircleGauge::setImage(float u1, float v1, float u2, float v2, PTexture2D* texture) {
    if (applyImage(u1, v1, u2, v2, texture)) {
        buildMesh();
    }
}

void UIItem_CircleGauge::buildMesh() {
    if (segments <= 0 || sprite == nullptr) {
        return;
    }
    const std::uint32_t count = 2u * static_cast<std::uint32_t>(segments) + 2u;
    std::uint8_t* buffer = borrowSpriteTemporaryBuffer(count * 9 * sizeof(float));
    if (buffer == nullptr) {
        Zizuz::logPrintf(1, "%s : 一時バッファ不足\n", "CustomMesh::UIItem_CircleGuage()");
        return;
    }
    float* vertices = reinterpret_cast<float*>(buffer);
    const float width = size.current.getX();
    const float height = size.current.getY();
    // The smallest sector spans 360 / width degrees, about three units along the rim: 2 degrees at
    // a width of 180. Even a fraction of 0 yields this sliver, and render() is what hides an empty
    // gauge.
    const float minimum = width != 0.0f ? 360.0f / width : 1.0f;
    const float sweep = std::max(sweepAngle * shownFraction, minimum);
    for (std::int32_t j = 0; j <= segments; ++j) {
        const float a = static_cast<float>(j) * sweep / static_cast<float>(segments);
        // Angle 0 points to negative y and 90 to positive x. In reverse the sector grows back from
        // the far end: at a quarter of a full circle starting at 0, it covers 360 down to 270
        // instead of 0 up to 90.
        const float theta = (reverse != 0 ? startAngle + sweepAngle - a : startAngle + a) * kDegreesToRadians;
        const float rim[2] = {0.5f * std::sin(theta), -0.5f * std::cos(theta)};
        const float centre[2] = {0.0f, 0.0f};
        const float* pair[2] = {rim, centre};
        if (reverse != 0) {
            // Walking the angles backwards flips the triangles' winding; swapping rim and centre
            // flips it back.
            std::swap(pair[0], pair[1]);
        }
        for (int k = 0; k < 2; ++k) {
            float* out = &vertices[(2 * j + k) * 9];
            // Position, image coordinates, then white. The coordinates come from the same point as
            // the position, so the image stays put while the sector uncovers it. The mesh is
            // centred on the item's position.
            const float vertex[9] = {pair[k][0] * width, pair[k][1] * height, 0.0f, pair[k][0] + 0.5f,
                                     pair[k][1] + 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
            std::memcpy(out, vertex, sizeof(vertex));
        }
    }
    (void)UIDraw::mesh(sprite, vertices, count, nullptr, 0, 3);
    // The borrowed buffer has to go back once the mesh call is done with it.
    returnSpriteTemporaryBuffer(buffer);
}

float UIItem_CircleGauge::wrapValue(bool reset) {
    if (reset && value.target == maxValue) {
        value = LerpedValue<float>();
    }
    const float t = foldInto(value.target, maxValue);
    value.set(t, 0.0f, value.kind);
    // Storing the fraction here means update() will see no change and keep the old mesh. Call
    // buildMesh() or set dirty afterwards to show the result.
    shownFraction = maxValue != 0.0f ? t / maxValue : 0.0f;
    return shownFraction;
}

bool UIItem_CircleGauge::update(float dt) {
    if (isUIItemHidden(this)) {
        return false;
    }
    (void)UIItem_Sprite::update(dt);
    (void)value.update(dt);
    const float ratio = maxValue != 0.0f ? value.current / maxValue : 0.0f;
    float shown = ratio;
    if (wrap != 0) {
        shown = foldInto(shown, 1.0f);
    }
    // The mesh is rebuilt only when the shown fraction moves; dirty forces it after other inputs,
    // such as the angles, have changed.
    if (shown != shownFraction || dirty != 0) {
        dirty = 0;
        shownFraction = shown;
        buildMesh();
    }
    if (wrap == 0 || value.elapsed != value.duration) {
        return true;
    }
    // A finished lap that ends exactly full starts over from a cleared value. The fraction and the
    // mesh stay full until the next update recomputes them.
    if (shownFraction == 1.0f) {
        value = LerpedValue<float>();
        return true;
    }
    if (shownFraction != ratio) {
        // The value went past the maximum: keep the lap's remainder.
        const float end = value.target == maxValue ? 0.0f : value.target;
        // With a maximum of 100 and a target of 250, the value settles at 50 and the fraction at
        // 0.5. The next update then finds both in agreement and rebuilds nothing.
        const float folded = foldInto(end, maxValue);
        value = LerpedValue<float>();
        value.set(folded, 0.0f, 0);
        shownFraction = maxValue != 0.0f ? folded / maxValue : 0.0f;
    }
    return true;
}

void UIItem_CircleGauge::render() {
    if (isUIItemHidden(this) || maxValue == 0.0f || value.current / maxValue == 0.0f ||
        sprite == nullptr) {
        return;
    }
    // Handed over at each draw because setWorldMatrix() and setHolder3D() can change which matrix
    // the item points to.
    sprite->m_camera3D = worldMatrix;
    UIDraw::spriteDraw(sprite, nullptr, nullptr);
}

// ---- UIItem_VScrollbar ----

UIItem_VScrollbar* UIItem_VScrollbar::create(UIItem* parentItem) {
    UIItem_VScrollbar* item = new UIItem_VScrollbar;
    if (item == nullptr) {
        return nullptr;
    }
    item->setParent(parentItem);
    item->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    item->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    item->barTexture = UIServices::systemTexture(UIServices::kImageWindow1);
    return item;
}

bool UIItem_VScrollbar::update(float dt) {
    (void)dt;
    // The base update is not called, so timed setters would not progress here; use a duration of
    // 0.
    return false;
}

void UIItem_VScrollbar::render() {
    const Vector4 c = getWorldColor(true);
    if (barTexture == nullptr || totalCount <= visibleCount || !(c.getW() > 0.0f)) {
        return;
    }
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const Vector2 p = getWorldPosition(true, true);
    const float x = p.getX();
    const float y = p.getY();
    // Two end caps of 24 units each need 48, so a shorter track is drawn at that length.
    const float h = std::max(48.0f, trackHeight);
    float top = 0.0f;
    float bottom = h;
    if (totalCount > 0.0f) {
        // A track of 400 with 10 of 40 rows visible from row 20 gives a thumb from 200 to 300.
        // Near the end, top stops at h - 48 to leave room for both caps.
        top = std::clamp(firstVisible * h / totalCount, 0.0f, h - 48.0f);
        bottom = std::min(h, std::max(48.0f, (firstVisible + visibleCount) * h / totalCount));
    }
    const float tw = UIDraw::textureWidth(barTexture);
    const float th = UIDraw::textureHeight(barTexture);
    // Each row holds top and bottom, then u1, v1, u2, v2 in texels. The first three rows are the
    // track and the last three the thumb, which must come later to be drawn over it. Only the
    // middle pieces stretch.
    const float pieces[6][6] = {
        {y, y + 24.0f, 96, 384, 120, 408},
        {y + 24.0f, y + h - 24.0f, 96, 408, 120, 456},
        {y + h - 24.0f, y + h, 96, 456, 120, 480},
        {y + top, y + top + 24.0f, 120, 384, 144, 408},
        {y + top + 24.0f, y + bottom - 24.0f, 120, 408, 144, 456},
        {y + bottom - 24.0f, y + bottom, 120, 456, 144, 480},
    };
    for (const auto& piece : pieces) {
        (void)UIDraw::textureRect(barTexture, x, piece[0], x + 24.0f, piece[1], piece[2] / tw, piece[3] / th,
                                  piece[4] / tw, piece[5] / th, 0.0f, colour, nullptr, nullptr, 0);
    }
}
