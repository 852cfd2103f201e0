// The frame's nine-cell mesh and the three bar widgets.
#include "game/ui/ui_frame.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_draw.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;
using Zizuz::Math::kPi;

namespace {

// Two triangles a cell, (BL, TR, TL) and (BR, TR, BL), cells row by row.
constexpr std::uint16_t kFrameIndices[54] = {4,  1,  0,  5,  1,  4,  5,  2,  1,  6,  2,  5,  6,  3,  2,  7,  3,  6,
                                             8,  5,  4,  9,  5,  8,  9,  6,  5,  10, 6,  9,  10, 7,  6,  11, 7,  10,
                                             12, 9,  8,  13, 9,  12, 13, 10, 9,  14, 10, 13, 14, 11, 10, 15, 11, 14};

// Draws images that stretch in the middle while their borders or caps normally keep their size.
// The frame turns its parameters into a kept mesh and builds it again only when its whole-number
// size changes. The bars keep just their parameters and issue one textured quad a piece on each
// render, from the widget's current size and world state. Image positions are held in texels and
// divided by the sheet's size when the mesh is built or the bar is drawn. Size changes go through
// sizeTo, so a bar can ease to a new length without any rebuilding.
struct Colours {
    float colour[4];
    float specular[4];
};

// From the kept world state: getWorldColor(true) and getWorldAddColor()
// without a walk each.
Colours worldColours(const UIItem::WorldState& world) {
    const Vector4& c = world.color;
    const Vector4& a = world.addColor;
    return Colours{{c.getX(), c.getY(), c.getZ(), c.getW()}, {a.getX(), a.getY(), a.getZ(), a.getW()}};
}

}  // namespace

// ---- UIItem_Frame ----

UIItem_Frame* UIItem_Frame::create(UIItem* parentItem, std::int16_t width, std::int16_t height, std::int16_t u,
                                   std::int16_t v, std::int16_t left, std::int16_t right, std::int16_t top,
                                   std::int16_t bottom, std::int16_t middleWidth, std::int16_t middleHeight,
                                   PTexture2D* texture, bool inside) {
    UIItem_Frame* item = new UIItem_Frame;
    if (item == nullptr) {
        return nullptr;
    }
    item->fitInside = inside ? 1 : 0;
    item->setMeshData(width, height, u, v, left, right, top, bottom, middleWidth, middleHeight, texture, inside);
    item->sizeTo(width, height, 0.0f, 0);
    item->setParent(parentItem);
    return item;
}

// One side value serves left and right, and one topBottom value serves top and bottom.
UIItem_Frame* UIItem_Frame::createUniform(UIItem* parentItem, std::int16_t width, std::int16_t height, std::int16_t u,
                                          std::int16_t v, std::int16_t side, std::int16_t topBottom,
                                          std::int16_t middleWidth, std::int16_t middleHeight, PTexture2D* texture,
                                          bool inside) {
    return create(parentItem, width, height, u, v, side, side, topBottom, topBottom, middleWidth, middleHeight,
                  texture, inside);
}

// Changes an existing frame, with the same pairing of borders as createUniform; parent and flags
// are not touched.
void UIItem_Frame::setFrame(std::int32_t width, std::int32_t height, std::int32_t u, std::int32_t v,
                            std::int32_t side, std::int32_t topBottom, std::int32_t middleWidth,
                            std::int32_t middleHeight, PTexture2D* texture, bool inside) {
    setMeshData(width, height, u, v, side, side, topBottom, topBottom, middleWidth, middleHeight, texture, inside);
}

void UIItem_Frame::setMeshData(std::int32_t width, std::int32_t height, std::int32_t u, std::int32_t v,
                               std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                               std::int32_t middleWidth, std::int32_t middleHeight, PTexture2D* texture,
                               bool inside) {
    // The fields are 16 bits wide, and all later sums use the narrowed fields. Values must stay
    // within -32768 to 32767: 40000 would be stored as -25536.
    const auto s16 = [](std::int32_t value) { return static_cast<std::int16_t>(value); };
    frameTexture = texture;
    frameWidth = s16(width);
    frameHeight = s16(height);
    imageU = s16(u);
    imageV = s16(v);
    leftWidth = s16(left);
    rightWidth = s16(right);
    topHeight = s16(top);
    bottomHeight = s16(bottom);
    centreWidth = s16(middleWidth);
    centreHeight = s16(middleHeight);
    fitInside = inside ? 1 : 0;
    // Rectangle and size are set ahead of the texture test, so a frame without a texture still has
    // its place in the layout.
    setCursorRect(0.0f, 0.0f, static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    sizeTo(static_cast<float>(frameWidth), static_cast<float>(frameHeight), 0.0f, 0);
    if (texture == nullptr) {
        // Without the texture's size there are no texture coordinates.
        Zizuz::logPrintf(1, "UIItem_Frame::setMeshData Texture not find\n");
        return;
    }
    // With inside set the borders are taken out of the width: 200 with borders 20 and 30 leaves a
    // middle of 150. Otherwise the middle is the full 200 and the mesh spans 250. The clamp keeps
    // the middle from turning negative, so a width of 40 with these borders gives a mesh 50 wide,
    // the borders alone.
    const float mw = inside ? std::max(0.0f, static_cast<float>(frameWidth - leftWidth - rightWidth))
                            : static_cast<float>(frameWidth);
    const float mh = inside ? std::max(0.0f, static_cast<float>(frameHeight - topHeight - bottomHeight))
                            : static_cast<float>(frameHeight);
    // The cuts start at 0 in both modes, so borders outside the size push the mesh to the right
    // and down, not around the origin.
    const float xs[4] = {0.0f, static_cast<float>(leftWidth), leftWidth + mw, leftWidth + mw + rightWidth};
    const float ys[4] = {0.0f, static_cast<float>(topHeight), topHeight + mh, topHeight + mh + bottomHeight};
    const float tw = UIDraw::textureWidth(texture);
    const float th = UIDraw::textureHeight(texture);
    // The middle is sampled by centreWidth, not by the drawn width, which is what stretches it.
    // With u 10, borders 20, centre 40 and a sheet 100 wide, the cuts are 0.1, 0.3, 0.7 and 0.9.
    const float us[4] = {imageU / tw, (imageU + leftWidth) / tw, (imageU + leftWidth + centreWidth) / tw,
                         (imageU + leftWidth + centreWidth + rightWidth) / tw};
    const float vs[4] = {imageV / th, (imageV + topHeight) / th, (imageV + topHeight + centreHeight) / th,
                         (imageV + topHeight + centreHeight + bottomHeight) / th};
    float vertices[16 * 9];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Vertices go row by row, four to a row, as kFrameIndices expects: the first cell uses
            // 0, 1, 4 and 5. Another order here needs another index table.
            float* out = &vertices[(row * 4 + column) * 9];
            // Nine floats a vertex: position, texture coordinates, then four colour values of 1.
            const float vertex[9] = {xs[column], ys[row], 0.0f, us[column], vs[row], 1.0f, 1.0f, 1.0f, 1.0f};
            std::copy(vertex, vertex + 9, out);
        }
    }
    // On failure the stored values and size remain, but no mesh is built.
    if (!makeSprite()) {
        return;
    }
    sprite->m_texture = texture;
    (void)UIDraw::mesh(sprite, vertices, 16, kFrameIndices, 54, 2);
    sprite->m_texture = texture;
}

bool UIItem_Frame::update(float dt) {
    if (!UIItem_Sprite::update(dt)) {
        return false;
    }
    // The cast drops the fraction, so a width easing from 199.2 to 199.9 stays at 199 and builds
    // nothing.
    const std::int32_t w = static_cast<std::int32_t>(size.current.getX());
    const std::int32_t h = static_cast<std::int32_t>(size.current.getY());
    if (w != frameWidth || h != frameHeight) {
        // Only the integer size re-meshes, so fractional steps keep the mesh;
        // the running size animation is not cut short.
        const LerpedValue<Vector2> running = size;
        // The copy above must come first, because setMeshData calls sizeTo with the whole-number
        // size. The image values are passed back unchanged, so only the size differs.
        setMeshData(w, h, imageU, imageV, leftWidth, rightWidth, topHeight, bottomHeight, centreWidth, centreHeight,
                    frameTexture, fitInside != 0);
        size = running;
    }
    return true;
}

bool UIItem_Frame::hitTest(const UIPointerState& pointer) const {
    // A frame answers only with the kHitTest flag set and while it is not hidden.
    if ((getFlags() & kHitTest) == 0 || isUIItemHidden(this)) {
        return false;
    }
    const Vector2 p = getWorldPosition(true, true);
    // The area reaches 30 units past the left, right and bottom edges, but not above the top. A
    // 200 by 40 frame at (100, 50) answers for x 70 to 330 and y 50 to 120, edges included. The
    // stored frame size is used, without the world scale.
    return p.getX() - 30.0f <= pointer.x && pointer.x <= p.getX() + frameWidth + 30.0f && p.getY() <= pointer.y &&
           pointer.y <= p.getY() + frameHeight + 30.0f;
}

// ---- UIItem_Line ----

UIItem_Line* UIItem_Line::create(UIItem* parentItem, float width, float height, float u, float v, std::int16_t left,
                                 std::int16_t centre, std::int16_t right, PTexture2D* texture) {
    UIItem_Line* item = new UIItem_Line;
    if (item == nullptr) {
        return nullptr;
    }
    item->setParent(parentItem);
    item->setData(width, height, u, v, left, centre, right, texture);
    return item;
}

void UIItem_Line::setData(float width, float height, float u, float v, std::int16_t left, std::int16_t centre,
                          std::int16_t right, PTexture2D* texture) {
    // Unlike the frame, the bar goes on after the log line and stores all its values.
    if (texture == nullptr) {
        Zizuz::logPrintf(1, "UIItem_Line::setData Texture not find\n");
    }
    sizeTo(width, height, 0.0f, 0);
    imageU = u;
    imageV = v;
    // The first height is also the height of the sampled band. Later size changes stretch that
    // band instead of sampling more rows.
    texelHeight = height;
    leftWidth = left;
    centreWidth = centre;
    rightWidth = right;
    lineTexture = texture;
}

// The current height is passed as the new target, so only the width is asked to change.
void UIItem_Line::setWidth(float width, float duration, std::int32_t curve) {
    sizeTo(width, size.current.getY(), duration, curve);
}

void UIItem_Line::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    const WorldState& world = getWorldState();
    // Written as a negated test so that a NaN alpha is skipped as well.
    if (!(world.alpha > 0.0f)) {
        return;
    }
    const float w = size.current.getX();
    const float h = size.current.getY();
    const Colours c = worldColours(world);
    float x = 0.0f;
    float y = 0.0f;
    float sx = 1.0f;
    float sy = 1.0f;
    // With a world matrix the bar is drawn at the origin in unit scale, because the matrix goes to
    // the sprite camera below. Adding position and scale here too would apply them twice.
    if (worldMatrix == nullptr) {
        const Vector2 p = world.positionWithOffset();
        const Vector2& s = world.scale;
        x = p.getX();
        y = p.getY();
        sx = s.getX();
        sy = s.getY();
    }
    // Declared before the camera changes and alive until the function ends, so it spans both ways
    // out below.
    const SpriteCameraGuard guard;
    setSpriteCamera(worldMatrix);
    const float caps = static_cast<float>(leftWidth + rightWidth);
    // Without a texture the divisor is 1, which avoids a division by zero.
    const float tw = lineTexture != nullptr ? UIDraw::textureWidth(lineTexture) : 1.0f;
    const float th = lineTexture != nullptr ? UIDraw::textureHeight(lineTexture) : 1.0f;
    const float u0 = imageU;
    const float u1 = imageU + leftWidth;
    const float u2 = u1 + centreWidth;
    const float u3 = u2 + rightWidth;
    const float v0 = imageV / th;
    const float v1 = (imageV + texelHeight) / th;
    const float drawnHeight = h * sy;
    // The test uses the unscaled width. Caps of 20 and 40 at a width of 30 give k = 0.5 and are
    // drawn 10 and 20 wide. Their texture coordinates stay whole, so the cap images are squeezed,
    // not cropped.
    if (shrinkCaps != 0 && w < caps && caps > 0.0f) {
        // Narrower than its caps: the caps share the width, no middle.
        const float k = w / caps;
        const float left = leftWidth * sx * k;
        (void)UIDraw::texture(lineTexture, x, y, 0.0f, 0.0f, left, drawnHeight, u0 / tw, v0, u1 / tw, v1, 0.0f,
                              c.colour, c.specular, 0);
        (void)UIDraw::texture(lineTexture, x + left, y, 0.0f, 0.0f, rightWidth * sx * k, drawnHeight, u2 / tw, v0,
                              u3 / tw, v1, 0.0f, c.colour, c.specular, 0);
        return;
    }
    const float left = leftWidth * sx;
    // The middle takes what the scaled caps leave: width 100, caps 10 and 20 and scale 2 give 20 +
    // 140 + 40 = 200.
    const float middle = w * sx - (rightWidth * sx + left);
    (void)UIDraw::texture(lineTexture, x, y, 0.0f, 0.0f, left, drawnHeight, u0 / tw, v0, u1 / tw, v1, 0.0f, c.colour,
                          c.specular, 0);
    (void)UIDraw::texture(lineTexture, x + left, y, 0.0f, 0.0f, middle, drawnHeight, u1 / tw, v0, u2 / tw, v1, 0.0f,
                          c.colour, c.specular, 0);
    (void)UIDraw::texture(lineTexture, x + left + middle, y, 0.0f, 0.0f, rightWidth * sx, drawnHeight, u2 / tw, v0,
                          u3 / tw, v1, 0.0f, c.colour, c.specular, 0);
}

// ---- UIItem_LineV ----

UIItem_LineV* UIItem_LineV::setData(UIItem* parentItem, float width, float height, float u, float v,
                                    std::int16_t cap, std::int16_t centre, PTexture2D* texture) {
    UIItem_LineV* item = new UIItem_LineV;
    if (item == nullptr) {
        return nullptr;
    }
    // The widget is still made and attached; its render returns early while the texture is null.
    if (texture == nullptr) {
        Zizuz::logPrintf(1, "UIItem_LineV::setData Texture not find\n");
    }
    item->sizeTo(width, height, 0.0f, 0);
    item->imageU = u;
    item->imageV = v;
    item->capHeight = cap;
    item->centreHeight = centre;
    item->lineTexture = texture;
    item->setParent(parentItem);
    return item;
}

// Counterpart of UIItem_Line::setWidth: the current width is kept as the target.
void UIItem_LineV::setHeight(float height, float duration, std::int32_t curve) {
    sizeTo(size.current.getX(), height, duration, curve);
}

void UIItem_LineV::render() {
    if (lineTexture == nullptr || isUIItemHidden(this)) {
        return;
    }
    const WorldState& world = getWorldState();
    const Vector2 p = world.positionWithOffset();
    const float w = size.current.getX();
    const float h = size.current.getY();
    const Colours c = worldColours(world);
    const float theta = world.rotation * kPi / 180.0f;
    float k = 1.0f;
    // Caps of 20 at a height of 30 give k = 0.75, so each is drawn 15 high and the bar fits.
    // Without shrinkCaps both stay at 20 and the bar is drawn 40 high.
    if (shrinkCaps != 0 && capHeight != 0 && h < 2.0f * capHeight) {
        k = h / (2.0f * capHeight);
    }
    const float m = std::max(0.0f, h - 2.0f * capHeight);
    const float tw = UIDraw::textureWidth(lineTexture);
    const float th = UIDraw::textureHeight(lineTexture);
    const float u0 = imageU / tw;
    // The width on screen is also the width in texels, so a wider bar shows more of the sheet
    // instead of stretching it.
    const float u1 = (imageU + w) / tw;
    // Four cuts bound three pieces; both caps have the same height, and only the centre band is
    // stretched, to m.
    const float rows[4] = {imageV, imageV + capHeight, imageV + capHeight + centreHeight,
                           imageV + 2.0f * capHeight + centreHeight};
    // For height 100 and caps of 20 the offsets are 0, 20 and 80 and the heights 20, 60 and 20.
    // Where k is below 1, m is already 0, so multiplying by k changes just the caps.
    const float offsets[3] = {0.0f, capHeight * k, (capHeight + m) * k};
    const float heights[3] = {capHeight * k, m * k, capHeight * k};
    for (int piece = 0; piece < 3; ++piece) {
        // The piece's offset runs down the bar, turned with it.
        const float dx = -offsets[piece] * std::sin(-theta);
        // At 0 degrees the offset goes wholly into dy. At 90 degrees an offset of 20 becomes dx =
        // 20 and dy = 0, so the turned pieces still join end to end.
        const float dy = offsets[piece] * std::cos(-theta);
        (void)UIDraw::texture(lineTexture, p.getX() + dx, p.getY() + dy, 0.0f, 0.0f, w, heights[piece], u0,
                              rows[piece] / th, u1, rows[piece + 1] / th, theta, c.colour, c.specular, 0);
    }
}

// ---- UIItem_LineMulti ----

UIItem_LineMulti* UIItem_LineMulti::createHeaderLine(UIItem* parent, PTexture2D* texture) {
    auto* line = new UIItem_LineMulti();
    if (line == nullptr) {
        return nullptr;
    }
    line->setParent(parent);
    line->lineTexture = texture;
    line->imageV = 2.0f;
    line->texelHeight = 160.0f;
    // The width has to start at 0, since addSegment adds each segment's width to it.
    line->sizeTo(0.0f, 160.0f, 0.0f, 0);
    // Each row is the start texel, the texel width and the drawn width. The drawn widths add up to
    // 1920; the second segment is squeezed from 298 to 256 and the fourth stretched from 400 to
    // 464.
    static constexpr float kSegments[5][3] = {
        {2, 320, 320}, {322, 298, 256}, {620, 260, 260}, {880, 400, 464}, {1300, 620, 620}};
    for (const auto& s : kSegments) {
        line->addSegment(s[0], s[1], s[2]);
    }
    line->show();
    return line;
}

void UIItem_LineMulti::addSegment(float u, float texelWidth, float width) {
    if (segmentCount >= kMaxSegments) {
        return;
    }
    // The three arrays are parallel, so one segment uses the same index in each.
    segmentU[segmentCount] = u;
    segmentTexelWidth[segmentCount] = texelWidth;
    segmentWidth[segmentCount] = width;
    // Keeps the widget's width equal to the sum of the segments. It builds on the current width,
    // so a width still easing at this point would give a wrong total.
    sizeTo(size.current.getX() + width, size.current.getY(), 0.0f, 0);
    ++segmentCount;
}

void UIItem_LineMulti::render() {
    if (lineTexture == nullptr || segmentCount == 0) {
        return;
    }
    const WorldState& world = getWorldState();
    const Vector2 p = world.positionWithOffset();
    float x = p.getX();
    // Only the height is read from the size; the widths come from the segments, so resizing the
    // widget's width does not stretch the line.
    const float h = size.current.getY();
    const Colours c = worldColours(world);
    const float tw = UIDraw::textureWidth(lineTexture);
    const float th = UIDraw::textureHeight(lineTexture);
    for (std::uint32_t n = 0; n < segmentCount; ++n) {
        (void)UIDraw::texture(lineTexture, x, p.getY(), 0.0f, 0.0f, segmentWidth[n], h, segmentU[n] / tw,
                              imageV / th, (segmentU[n] + segmentTexelWidth[n]) / tw, (imageV + texelHeight) / th,
                              0.0f, c.colour, c.specular, 0);
        // Each segment starts where the last one ended: the header line's begin at 0, 320, 576,
        // 836 and 1300 from its left edge.
        x += segmentWidth[n];
    }
}
