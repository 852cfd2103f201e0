// The rush's and the burst's picture panels: the picture on a mesh of the
// kind's four corners, the overlay repeating across it, the band and the
// decorations, the two texture scrolls; and the burst's edge strips and
// centre pieces.
#include <algorithm>
#include <initializer_list>
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/sprite_view.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector2;
using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::int32_t kRushRows[2] = {10012, 10013};
constexpr std::int32_t kDecorationRows[2] = {10014, 10015};
constexpr std::int32_t kBandRow = 10016;
constexpr std::int32_t kThirdDecorationRow = 10025;
constexpr std::int32_t kCellRow = 10021;
constexpr std::int32_t kOverlaySlot = 15;
constexpr float kScrollTime = 10.0f;

float f(std::int16_t v) { return static_cast<float>(v); }

// The burst's corner row of each kind 4 to 10.
std::int32_t burstRow(std::int32_t kind) {
    // Indexed by kind - 4, and the rows aren't in ascending order: kind 5 gives 10019 and kind 6
    // gives 10018. The last three are the rows that buildBurstStrips() reads as kEdgeRows, so
    // changing one list means changing the other.
    static constexpr std::int32_t kRows[] = {10017, 10019, 10018, 10020, 10027, 10026, 10028};
    return kind >= 4 && kind <= 10 ? kRows[kind - 4] : 0;
}

struct Corners {
    // A top left, B bottom left, C top right, D bottom right.
    Vector2 p[4];
};

// The row stores four x, y pairs going down the left side and then down the right. This order is
// relied on by kQuadIndices, by the n < 2 test in the rush's overlay and by the edge angles of the
// burst's strips.
Corners cornersOf(const BattleUIData* row) {
    const std::int16_t* v = row->layout;
    return {{Vector2(f(v[0]), f(v[1])), Vector2(f(v[2]), f(v[3])), Vector2(f(v[4]), f(v[5])),
             Vector2(f(v[6]), f(v[7]))}};
}

// The picture's mesh over the corners, centred across and hanging from its
// top, textured by the corners over the texture's size; the panel's size.
Vector2 panelMesh(const Corners& c, float textureW, float textureH, float vertices[4 * 9]) {
    const Vector2& a = c.p[0];
    const Vector2& b = c.p[1];
    const Vector2& cc = c.p[2];
    const Vector2& d = c.p[3];
    // Takes the longer of the bottom and top edges, and below it the longer of the right and left
    // ones. With A (100, 0), B (0, 400), C (300, 0) and D (400, 400), the size is 400 by 400.
    const float w = std::max(d.getX() - b.getX(), cc.getX() - a.getX());
    const float h = std::max(d.getY() - cc.getY(), b.getY() - a.getY());
    const float left = std::min(a.getX(), b.getX());
    const float top = std::min(a.getY(), cc.getY());
    for (int n = 0; n < 4; ++n) {
        float* out = &vertices[n * 9];
        // Moves the corners so that x 0 is half the width from the leftmost corner. In the example
        // above, A, B, C and D land at x -100, -200, 100 and 200.
        out[0] = c.p[n].getX() - left - w / 2.0f;
        out[1] = c.p[n].getY() - top;
        out[2] = 0.0f;
        // The corner's own place in the row is also its place in the picture, so the panel cuts
        // its shape out without stretching: x 480 on a 1920 wide texture gives u = 0.25. A texture
        // of size 0 gives 0 instead of a division by zero.
        out[3] = textureW > 0.0f ? c.p[n].getX() / textureW : 0.0f;
        out[4] = textureH > 0.0f ? c.p[n].getY() / textureH : 0.0f;
        out[5] = out[6] = out[7] = out[8] = 1.0f;
    }
    return Vector2(w, h);
}

// Two triangles sharing the diagonal from top left to bottom right, wound the same way.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 3, 0, 3, 2};

UIItem_Sprite* meshSprite(UIItem* parent, const float vertices[4 * 9], PTexture2D* texture) {
    return makeCutInMesh(parent, vertices, 4, kQuadIndices, 6, texture);
}

// The picture and its flash, and the overlay with the texture coordinates
// the chooser gives each corner.
template <typename OverlayUv>
bool buildPicture(UIBtlCutIn_RushBase& panel, const Corners& corners, PTexture2D* texture, UIScript* ui,
                  OverlayUv overlayUv) {
    float vertices[4 * 9];
    const Vector2 size = panelMesh(corners, UIDraw::textureWidth(texture), UIDraw::textureHeight(texture), vertices);
    panel.picture = meshSprite(&panel, vertices, texture);
    if (panel.picture == nullptr) {
        return false;
    }
    // The flash: white added, gone in 0.5 s (the sprites add the colour's
    // rgb whatever its alpha, so it fades to zero).
    panel.picture->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    panel.picture->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0);
    // Only the texture coordinates are replaced, after the picture's mesh has been made from the
    // same array. The positions are kept, so the overlay covers the picture exactly.
    for (int n = 0; n < 4; ++n) {
        const Vector2 uv = overlayUv(n, Vector2(vertices[n * 9 + 3], vertices[n * 9 + 4]));
        vertices[n * 9 + 3] = uv.getX();
        vertices[n * 9 + 4] = uv.getY();
    }
    panel.overlay = meshSprite(&panel, vertices, ui != nullptr ? ui->getImage(kOverlaySlot) : nullptr);
    // The size kept here is what buildBurstStrips() and buildBurstCentre() read back through
    // getSize() to place their pieces.
    panel.sizeTo(size.getX(), size.getY(), 0.0f, 0);
    // The panel starts invisible, so whoever places it must fade it in, as the two burst builders
    // do.
    panel.fadeTo(0.0f, 0.0f, 0);
    return panel.overlay != nullptr;
}

// Places 0 to 3 of the row are the rectangle and 4 to 7 the texture window; dy shifts the
// rectangle without touching the window. A missing row gives null, which the panel's loops over
// the decorations skip.
UIItem_Sprite2* rowSprite2(UIItem* parent, const BattleUIData* row, UIScript* ui, float dy) {
    if (row == nullptr) {
        return nullptr;
    }
    const std::int16_t* v = row->layout;
    return UIItem_Sprite2::create(parent, f(v[0]), f(v[1]) + dy, f(v[2]), f(v[3]) + dy, f(v[4]), f(v[5]), f(v[6]),
                                  f(v[7]), f(v[8]), f(v[9]), BattleUiRows::image(row, ui), 1.0f);
}

// A sprite of the row's rectangle centred on its place, the texture window
// moved by cells of its own width and flipped as asked.
UIItem_Sprite* cellSprite(UIItem* parent, const BattleUIData* row, const UIScript* ui, std::uint32_t cell,
                          bool centred, bool flipX, bool flipY) {
    if (row == nullptr) {
        return nullptr;
    }
    const std::int16_t* v = row->layout;
    float x0 = f(v[0]);
    float y0 = f(v[1]);
    float x1 = f(v[2]);
    float y1 = f(v[3]);
    // Drops the row's position and keeps only its size, so that the sprite lies around its own
    // origin: (100, 50) to (300, 250) becomes (-100, -100) to (100, 100). Otherwise the rectangle
    // keeps its offset from the point the item is moved to.
    if (centred) {
        const float hw = (x1 - x0) / 2.0f;
        const float hh = (y1 - y0) / 2.0f;
        x0 = -hw;
        x1 = hw;
        y0 = -hh;
        y1 = hh;
    }
    const float cellWidth = f(v[6]) - f(v[4]);
    // Cells lie side by side: a window from 0 to 64 with cell 2 becomes 128 to 192. The flips come
    // after this and only swap the ends, so they stay within the chosen cell.
    float u0 = f(v[4]) + cellWidth * static_cast<float>(cell);
    float u1 = u0 + cellWidth;
    float v0 = f(v[5]);
    float v1 = f(v[7]);
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    return UIItem_Sprite::create(parent, x0, y0, x1, y1, u0, v0, u1, v1, 0.0f, 0.0f, BattleUiRows::image(row, ui),
                                 1.0f);
}

// With x as the first argument, the angle is measured from the vertical: (0, 100) gives 0 and
// (100, 100) gives 45. A straight panel edge therefore needs no turn.
float degreesOf(float x, float y) { return std::atan2(x, y) * 180.0f / Zizuz::Math::kPi; }

}  // namespace

// ---- The shared panel ----

UIItem_Sprite* makeCutInMesh(UIItem* parent, const float* vertices, std::uint32_t vertexCount,
                             const std::uint16_t* indices, std::uint32_t indexCount, PTexture2D* texture) {
    auto* item = new UIItem_Sprite;
    if (item == nullptr) {
        return nullptr;
    }
    item->sprite = new CustomSprite(kSpriteVertexFormat);
    if (item->sprite == nullptr) {
        delete item;
        return nullptr;
    }
    // A null texture is replaced by the application's sprite texture, so callers may pass an image
    // that wasn't found.
    item->sprite->m_texture = texture != nullptr ? texture : getApplicationSpriteTexture();
    (void)UIDraw::mesh(item->sprite, vertices, vertexCount, indices, indexCount, 2);
    // The parent is only set as a link here. The caller keeps the returned item and has to delete
    // it, as the panels' destructors do.
    item->setParent(parent);
    item->moveTo(0.0f, 0.0f, 0.0f, 0);
    item->fadeTo(1.0f, 0.0f, 0);
    return item;
}

UIBtlCutIn_RushBase::~UIBtlCutIn_RushBase() {
    delete picture;
    delete band;
    delete overlay;
    for (UIItem_Sprite2* decoration : decorations) {
        delete decoration;
    }
}

// The distances are in texels and are turned into fractions of the picture's texture, so 200 on a
// 1000 high texture scrolls by 0.2. This only sets the target; updatePieces() advances it.
void UIBtlCutIn_RushBase::scrollPicture(float dx, float dy, float duration, std::int32_t curve) {
    PTexture2D* texture = picture != nullptr && picture->sprite != nullptr ? picture->sprite->m_texture : nullptr;
    pictureScroll.set(Vector2(dx / UIDraw::textureWidth(texture), dy / UIDraw::textureHeight(texture)), duration,
                      curve);
}

void UIBtlCutIn_RushBase::scrollOverlay(float dx, float dy, float duration, std::int32_t curve) {
    PTexture2D* texture = overlay != nullptr && overlay->sprite != nullptr ? overlay->sprite->m_texture : nullptr;
    overlayScroll.set(Vector2(dx / UIDraw::textureWidth(texture), dy / UIDraw::textureHeight(texture)), duration,
                      curve);
}

// The first two values stay at 1, so only the offset moves and the coordinates stored in the mesh
// are left alone.
void UIBtlCutIn_RushBase::applyScroll(UIItem_Sprite* sprite, const Vector2& offset) {
    if (sprite != nullptr && sprite->sprite != nullptr) {
        sprite->sprite->setUV(1.0f, 1.0f, offset.getX(), offset.getY());
    }
}

void UIBtlCutIn_RushBase::updatePieces(float dt) {
    for (UIItem* piece : {static_cast<UIItem*>(band), static_cast<UIItem*>(overlay), static_cast<UIItem*>(picture)}) {
        if (piece != nullptr) {
            (void)piece->update(dt);
        }
    }
    for (UIItem_Sprite2* decoration : decorations) {
        if (decoration != nullptr) {
            (void)decoration->update(dt);
        }
    }
    // The scroll advances even when its sprite is missing, because the offset is worked out before
    // applyScroll() tests the sprite.
    applyScroll(picture, pictureScroll.update(dt));
    applyScroll(overlay, overlayScroll.update(dt));
}

bool UIBtlCutIn_RushBase::update(float dt) {
    const bool shown = UIItem::update(dt);
    updatePieces(dt);
    return shown;
}

// The picture alone is drawn with sprite view 1. The index found on entry is put back afterwards,
// except that 1 is replaced by 0, so the pieces drawn next don't stay in the picture's view.
void UIBtlCutIn_RushBase::renderPicture() {
    if (picture != nullptr) {
        setSpriteBlendMode(6, 7);
        const std::uint32_t view = getSpriteViewIndex();
        setSpriteViewIndex(1);
        picture->render();
        setSpriteViewIndex(view == 1 ? 0 : view);
    }
}

// Drawn from back to front: the band, the overlay, the picture and then the decorations. The blend
// set by renderPicture() is still in force for the decorations.
void UIBtlCutIn_RushBase::render() {
    if (band != nullptr) {
        band->render();
    }
    if (overlay != nullptr) {
        overlay->render();
    }
    renderPicture();
    for (UIItem_Sprite2* decoration : decorations) {
        if (decoration != nullptr) {
            decoration->render();
        }
    }
}

// ---- Rush ----

bool UIBtlCutIn_Rush::build(const BattleTable* table, UIScript* ui, PTexture2D* texture, std::int32_t panelKind) {
    kind = panelKind;
    const BattleUIData* row = BattleUiRows::find(table, kRushRows[kind == 0 ? 0 : 1]);
    // The row index above is limited to 0 or 1, so a kind outside 0 to 3 can't read past kRushRows
    // before it is refused here.
    if (row == nullptr || kind < 0 || kind > 3) {
        return false;
    }
    Corners corners = cornersOf(row);
    // Kinds 2 and 3 are half-height panels cut from the second row, each with one slanted edge. If
    // both sides run from 0 to 1080, q is 270. Kind 2 then goes from 270 to 730 on the left and to
    // 890 on the right; kind 3 starts at 190 on the left and 350 on the right and ends at 810.
    // Both slants fall by 160, so the lower edge of one is parallel to the upper edge of the
    // other.
    if (kind >= 2) {
        const std::int16_t* v = row->layout;
        const float q = (f(v[3]) - f(v[1])) / 4.0f;
        const float lift = kind == 2 ? 0.0f : -80.0f;
        const float drop = kind == 2 ? -80.0f : 0.0f;
        corners.p[0].setY(f(v[1]) + q + lift);
        corners.p[1].setY(f(v[3]) - q + drop);
        corners.p[2].setY(f(v[5]) + q - lift);
        corners.p[3].setY(f(v[7]) - q - drop);
    }
    // The overlay's u runs from 0 on the left corners to 5 on the right ones, repeating the image
    // five times across. Its v is the same everywhere, and the vertical scroll moves it.
    const bool made = buildPicture(*this, corners, texture, ui,
                                   [](int n, const Vector2&) { return Vector2(n < 2 ? 0.0f : 5.0f, 0.0f); });
    if (!made) {
        return false;
    }
    if (kind <= 2) {
        if (const BattleUIData* line = BattleUiRows::find(table, kBandRow)) {
            const std::int16_t* v = line->layout;
            const float width = f(v[2]) - f(v[0]);
            const auto cap = v[6];
            // What remains between two caps of v[6] each: a width of 400 with caps of 64 leaves
            // 272. A band narrower than its caps gets 0 rather than a negative width.
            const auto middle = static_cast<std::int16_t>(std::max(0, v[2] - v[0] - 2 * v[6]));
            band = UIItem_Line::create(this, width, f(v[3]) - f(v[1]), f(v[4]), f(v[5]), cap, middle, cap,
                                       BattleUiRows::image(line, ui));
            if (band != nullptr) {
                // Half the width to the left, which centres the band on the panel's origin. The
                // next line stretches it to the full screen height whatever the row's own height.
                band->moveTo((f(v[0]) - f(v[2])) / 2.0f, 0.0f, 0.0f, 0);
                band->sizeTo(width, 1080.0f, 0.0f, 0);
            }
        }
    }
    // A missing band or decoration doesn't fail the build; only the picture and the overlay are
    // required.
    decorations[0] = rowSprite2(this, BattleUiRows::find(table, kDecorationRows[0]), ui, 0.0f);
    decorations[1] = rowSprite2(this, BattleUiRows::find(table, kDecorationRows[1]), ui, 0.0f);
    if (kind == 3) {
        decorations[2] = rowSprite2(this, BattleUiRows::find(table, kThirdDecorationRow), ui, 80.0f);
    }
    // The picture rolls down on the first panel, up on the others.
    const float picture = kind == 0 ? 200.0f : kind == 1 ? -200.0f : -100.0f;
    // The overlay travels 25 times as far as the picture, in the same direction. The local named
    // picture above is a distance and hides the member of that name.
    const float overlayBy = kind == 0 ? 5000.0f : kind == 1 ? -5000.0f : -2500.0f;
    // The calls without a duration set the starting offset to 0, and the timed ones then run from
    // there, so each pair must stay in this order.
    scrollPicture(0.0f, 0.0f, 0.0f, 0);
    scrollOverlay(0.0f, 0.0f, 0.0f, 0);
    scrollPicture(0.0f, picture, kScrollTime, 0);
    scrollOverlay(0.0f, overlayBy, kind == 0 ? kScrollTime + 0.1f : kScrollTime, 0);
    return true;
}

// ---- Burst ----

bool UIBtlCutIn_Burst::build(const BattleTable* table, UIScript* ui, PTexture2D* texture, std::int32_t panelKind) {
    kind = panelKind;
    const BattleUIData* row = BattleUiRows::find(table, burstRow(kind));
    if (row == nullptr) {
        return false;
    }
    // The overlay repeats along one axis and is constant along the other. A corner at (0.5, 0.4)
    // becomes (0, 2) for kinds 4 and 7 and (2.5, 0) for the rest. If panels 0 to 3 hold kinds 4 to
    // 7, the constant axis is the one buildBurstCentre() scrolls.
    const bool down = kind == 4 || kind == 7;
    return buildPicture(*this, cornersOf(row), texture, ui, [down](int, const Vector2& uv) {
        return down ? Vector2(0.0f, 5.0f * uv.getY()) : Vector2(5.0f * uv.getX(), 0.0f);
    });
}

void UIBtlCutIn::buildBurstStrips() {
    static constexpr std::int32_t kEdgeRows[3] = {10027, 10026, 10028};
    // Two strips for each of the first three panels: n / 2 picks the panel and n % 2 the side, so
    // n = 5 is the right edge of panel 2. The cast is unchecked, so panels must hold burst panels
    // when this is called.
    for (std::uint32_t n = 0; n < 6 && n / 2 < panels.count(); ++n) {
        auto* panel = static_cast<UIBtlCutIn_Burst*>(panels[n / 2]);
        // One of the two decoration rows and both flips are drawn at random, so the strips vary
        // from one burst to the next.
        const BattleUIData* row = BattleUiRows::find(table, kDecorationRows[randomUint() % 2]);
        const bool flipX = randomUint() % 2 != 0;
        const bool flipY = randomUint() % 2 != 0;
        UIItem_Sprite* strip = cellSprite(panel, row, ui, 0, true, flipX, flipY);
        // Once pushed, the strip is held by sprites. If the push fails it is deleted here and no
        // more strips are made, but the panels below are still placed.
        if (strip == nullptr || sprites.pushBack(strip) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete strip;
            break;
        }
        const BattleUIData* edge = BattleUiRows::find(table, kEdgeRows[n / 2]);
        const float w = panel->getSize().getX();
        if (edge != nullptr) {
            const std::int16_t* v = edge->layout;
            if (n % 2 == 0) {
                // Turns the strip to the lean of the panel's left edge, from A to B, and moves it
                // to that edge's middle. For a panel 400 wide whose edge leans by 100, x is 50 -
                // 200 = -150; the right edge mirrors this at 150.
                strip->rotateTo(degreesOf(f(v[2]) - f(v[0]), f(v[3]) - f(v[1])), 0.0f, 0);
                strip->moveTo(std::fabs(f(v[2]) - f(v[0])) / 2.0f - w / 2.0f, 0.0f, 0.0f, 0);
            } else {
                strip->rotateTo(degreesOf(f(v[6]) - f(v[4]), f(v[7]) - f(v[5])), 0.0f, 0);
                strip->moveTo(w / 2.0f - std::fabs(f(v[6]) - f(v[4])) / 2.0f, 0.0f, 0.0f, 0);
            }
        }
        strip->fadeTo(0.0f, 0.0f, 0);
        // The strip opens from zero width at a constant 1.1 height. As elsewhere here, the call
        // without a duration sets the start and must come before the timed one.
        strip->scaleTo(0.0f, 1.1f, 0.0f, 0);
        strip->scaleTo(1.0f, 1.1f, 0.25f, 2);
        strip->fadeTo(1.0f, 0.25f, 2);
    }
    for (std::uint32_t n = 0; n < panels.count(); ++n) {
        auto* panel = static_cast<UIBtlCutIn_Burst*>(panels[n]);
        // Panel 0 stays in the centre and only fades in. Panel 1 slides in from the left edge to
        // 384 and any other from the right edge to 1536, the same distance from its side.
        if (n == 0) {
            panel->moveTo(960.0f, 540.0f, 0.0f, 0);
            panel->moveTo(960.0f, 540.0f, 0.25f, 0);
        } else {
            panel->moveTo(n == 1 ? 0.0f : 1920.0f, 540.0f, 0.0f, 0);
            panel->moveTo(n == 1 ? 384.0f : 1536.0f, 540.0f, 0.25f, 2);
        }
        panel->fadeTo(0.0f, 0.0f, 0);
        panel->fadeTo(1.0f, 0.25f, 0);
        // The middle panel scrolls against the outer ones, and the overlay again moves 25 times as
        // far as the picture.
        const float by = n == 0 ? 1.0f : -1.0f;
        panel->scrollPicture(0.0f, 200.0f * by, kScrollTime, 0);
        panel->scrollOverlay(0.0f, 5000.0f * by, kScrollTime, 0);
    }
}

void UIBtlCutIn::buildBurstCentre() {
    static constexpr float kTurns[4] = {-25.0f, 80.0f, 165.0f, 260.0f};
    const BattleUIData* row = BattleUiRows::find(table, kCellRow);
    for (std::uint32_t n = 0; n < 4; ++n) {
        // These pieces have no parent, so they are placed in screen coordinates. Each takes its
        // own cell of the row and keeps the row's offset from the centre point it is moved to.
        UIItem_Sprite* piece = cellSprite(nullptr, row, ui, n, false, false, false);
        if (piece == nullptr || sprites.pushBack(piece) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete piece;
            break;
        }
        piece->moveTo(960.0f, 540.0f, 0.0f, 0);
        piece->rotateTo(kTurns[n], 0.0f, 0);
        piece->scaleTo(0.0f, 1.0f, 0.0f, 0);
        piece->scaleTo(1.0f, 1.0f, 0.25f, 2);
        piece->fadeTo(0.0f, 0.0f, 0);
        piece->fadeTo(1.0f, 0.25f, 2);
    }
    // From and to, as fractions of the panel's size measured from its
    // screen corner.
    struct Slide {
        float fromX, fromY, toX, toY;
        bool right, bottom;
    };
    static constexpr Slide kSlides[4] = {{0.4f, 0.4f, 0.5f, 0.5f, false, false},
                                         {0.3f, 0.3f, 0.5f, 0.5f, true, false},
                                         {0.4f, 0.4f, 0.5f, 0.5f, false, true},
                                         {0.4f, 0.4f, 0.5f, 0.5f, true, true}};
    static constexpr float kScrolls[4][2] = {{200.0f, 0.0f}, {0.0f, 200.0f}, {0.0f, -200.0f}, {-200.0f, 0.0f}};
    // The second test keeps n inside kSlides and kScrolls, which have four entries each; further
    // panels are left where they are.
    for (std::uint32_t n = 0; n < panels.count() && n < 4; ++n) {
        auto* panel = static_cast<UIBtlCutIn_Burst*>(panels[n]);
        const Vector2 size = panel->getSize();
        const Slide& s = kSlides[n];
        // Measures from the right side when the slide asks for it. For panel 1 with a width of
        // 800, x goes from 1920 - 240 = 1680 to 1920 - 400 = 1520, so it slides inwards.
        const auto x = [&](float k) { return s.right ? 1920.0f - k * size.getX() : k * size.getX(); };
        const auto y = [&](float k) { return s.bottom ? 1080.0f - k * size.getY() : k * size.getY(); };
        panel->moveTo(x(s.fromX), y(s.fromY), 0.0f, 0);
        panel->moveTo(x(s.toX), y(s.toY), 0.25f, 2);
        panel->fadeTo(0.0f, 0.0f, 0);
        panel->fadeTo(1.0f, 0.25f, 0);
        const float* by = kScrolls[n];
        panel->scrollPicture(by[0], by[1], kScrollTime, 0);
        panel->scrollOverlay(by[0] * 25.0f, by[1] * 25.0f, kScrollTime, 0);
    }
}

// Adds one edge piece for a panel, turned to its rimAngle, which must be set before this call. The
// four cells are reused in turn, so n = 5 takes cell 1. If the piece can't be made or stored,
// nothing is added and the caller isn't told.
void UIBtlCutIn::buildRageEdge(const UIBtlCutIn_VRage* panel, std::int32_t n) {
    const BattleUIData* row = BattleUiRows::find(table, kCellRow);
    UIItem_Sprite* edge = cellSprite(nullptr, row, ui, static_cast<std::uint32_t>(n % 4), false, false, false);
    if (edge == nullptr || sprites.pushBack(edge) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete edge;
        return;
    }
    edge->rotateTo(panel->rimAngle, 0.0f, 0);
    edge->moveTo(960.0f, 540.0f, 0.0f, 0);
    edge->scaleTo(0.0f, 1.2f, 0.0f, 0);
    edge->scaleTo(1.0f, 1.2f, 0.25f, 2);
    edge->fadeTo(0.0f, 0.0f, 0);
    edge->fadeTo(1.0f, 0.25f, 5);
}
