/*
 * Draws panel boxes, marks, scroll bars and squeezed text the moment it is called, and keeps
 * nothing between calls. Source rectangles come in as texels and are divided by a texture size to
 * give the coordinates that UIDraw::textureRect takes. Functions that draw from a sheet passed by
 * the caller return early on a null texture, and quads drawn later lie over earlier ones. The
 * blend mode is the one lasting effect: setPanelAdditiveBlend changes the renderer until it is
 * called again. The scroll bar's length and top functions also stand alone, so a caller can work
 * out where the thumb is without drawing it.
 */
#include "game/ui/ui_panel_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/renderer/renderer.h"
#include "framework/app/primitive_renderer.h"
#include "game/app/kx3_app.h"
#include "game/draw/panel_strips.h"
#include "game/tables/quest_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_services.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// The renderer draws nothing without colours: white and no additive
// colour when the caller gives none.
constexpr float kPanelWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kPanelNoAdd[4] = {};
// Returns the caller's own pointer or a file-scope array, never a copy, so the result stays valid
// for as long as the caller's colour does.
const float* orWhite(const float* colour) { return colour != nullptr ? colour : kPanelWhite; }
const float* orNoAdd(const float* addColour) { return addColour != nullptr ? addColour : kPanelNoAdd; }

}  // namespace

// Colours are handed on as given, without the white and zero fallbacks used further down, so
// callers pass real arrays for both. With a texture 512 wide, u = 48 and uw = 48 give coordinates
// 0.09375 to 0.1875.
void drawTexelQuad(PTexture2D* texture, float x, float y, float w, float h, float u, float v, float uw, float vh,
                   const float* colour, const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    (void)UIDraw::textureRect(texture, x, y, x + w, y + h, u / texW, v / texH, (u + uw) / texW, (v + vh) / texH, 0.0f,
                              colour, addColour, nullptr, 0);
}

void getWorldColours(const UIItem& item, float colour[4], float addColour[4]) {
    const UIItem::WorldState& state = item.getWorldState();
    for (int k = 0; k < 4; ++k) {
        colour[k] = state.color[k];
        addColour[k] = state.addColor[k];
    }
}

// The mode outlasts this call: a panel that switches to additive has to switch back after its own
// quads, or whatever is drawn next is added as well. The primitive renderer's target is preferred,
// and the general renderer is used only when there is none.
void setPanelAdditiveBlend(bool additive) {
    Zizuz::PRendering::PRendererBase* target = FPrimitiveRenderer::getRenderer();
    if (target == nullptr) {
        target = getRenderer();
    }
    if (target != nullptr) {
        (void)target->setBlendMode(true, 6, additive ? 1 : 7);
    }
}

void drawPanelScrollArrows(float x, float y, const float* colour, const float* addColour) {
    const KX3App* app = getApp();
    // Without an application the time is 0.0, which holds the arrows at one phase instead of
    // skipping them.
    drawScrollArrows(app != nullptr ? app->getPlayTime() : 0.0, UIServices::systemTexture(UIServices::kImageWindow5), x,
                     y, colour, addColour, UIDraw::texture);
}

void advancePulse(float& pulse, float seconds) {
    pulse += seconds;
    // Taking off the period rather than resetting to 0 keeps the overshoot, so the glow does not
    // drift with the frame rate: 1.9 + 0.3 becomes 0.2. One period is removed per call, so a step
    // may be at most 2 seconds.
    if (pulse >= 2.0f) {
        pulse -= 2.0f;
    }
}

float pulseValue(float pulse, float low, float high) {
    // Folds the second half of the phase back onto the first. A pulse of 1.5 gives t = 0.5, where
    // the cosine is 0, so low 0.2 and high 1.0 give 0.6, the same as at 0.5.
    const float t = pulse < 1.0f ? pulse : 2.0f - pulse;
    return low + (high - low) * (1.0f - std::cos(3.14159265f * t)) * 0.5f;
}

void drawNineSliceEx(PTexture2D* texture, float x, float y, float width, float height, float srcX, float srcY,
                     float leftW, float topH, float midW, float midH, float rightW, float bottomH, const float* colour,
                     const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    colour = orWhite(colour);
    addColour = orNoAdd(addColour);
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    // Four edges bound three columns. With x = 10, both side columns 20 and width 100 they are 10,
    // 30, 90 and 110. When the width is less than the two sides together, the middle is held at 0
    // and the right column still starts at x + leftW, so the box comes out leftW + rightW wide.
    const float xs[4] = {x, x + leftW, x + leftW + std::max(0.0f, width - leftW - rightW),
                         x + leftW + std::max(0.0f, width - leftW - rightW) + rightW};
    const float ys[4] = {y, y + topH, y + topH + std::max(0.0f, height - topH - bottomH),
                         y + topH + std::max(0.0f, height - topH - bottomH) + bottomH};
    // The side columns use the same leftW and rightW here as on the screen, which is why corners
    // are never scaled. Only the middle differs between the two sets of edges, and that difference
    // is its stretch.
    const float us[4] = {srcX / texW, (srcX + leftW) / texW, (srcX + leftW + midW) / texW,
                         (srcX + leftW + midW + rightW) / texW};
    const float vs[4] = {srcY / texH, (srcY + topH) / texH, (srcY + topH + midH) / texH,
                         (srcY + topH + midH + bottomH) / texH};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            (void)UIDraw::textureRect(texture, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row],
                                      us[column + 1], vs[row + 1], 0.0f, colour, addColour, nullptr, 0);
        }
    }
}

void drawNineSlice(PTexture2D* texture, float x, float y, float width, float height, float srcX, float srcY,
                   float cornerW, float cornerH, float midW, float midH, const float* colour, const float* addColour) {
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {};
    // The arrays are filled with the defaults first and overwritten only by colours that were
    // given, each of which must hold four floats.
    if (colour != nullptr) {
        std::copy(colour, colour + 4, tint);
    }
    if (addColour != nullptr) {
        std::copy(addColour, addColour + 4, add);
    }
    drawNineSliceEx(texture, x, y, width, height, srcX, srcY, cornerW, cornerH, midW, midH, cornerW, cornerH, tint,
                    add);
}

std::int32_t cookMarkCell(std::int32_t recipeId, std::int32_t aptitude) {
    std::uint32_t flags = 0;
    const KX3App* app = getApp();
    // The range is tested while the id is still signed, since a negative id would become a huge
    // index in the cast below.
    if (app != nullptr && recipeId >= 0 && recipeId < 48) {
        flags = app->getRecipeWord(static_cast<std::uint32_t>(recipeId));
    }
    // Only aptitude 0 looks at the flags. Recipe 5 with the word 0x300 gives cell 4, while recipe
    // 60 reads no word and gives 3.
    switch (aptitude) {
    case 0: return (flags & 0x100u) != 0 ? 4 : 3;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
    }
}

void drawCookMark(PTexture2D* texture, std::int32_t recipeId, std::int32_t aptitude, float x, float y, float scale,
                  const float* colour, const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    colour = orWhite(colour);
    addColour = orNoAdd(addColour);
    // Cell 4 starts at texel 256 and ends at 320. The scale affects only the size on the screen,
    // so 0.5 draws the same 64 texels 32 units wide.
    const float left = static_cast<float>(cookMarkCell(recipeId, aptitude)) * 64.0f;
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    const float side = 64.0f * scale;
    (void)UIDraw::textureRect(texture, x, y, x + side, y + side, left / texW, 1344.0f / texH, (left + 64.0f) / texW,
                              1408.0f / texH, 0.0f, colour, addColour, nullptr, 0);
}

void drawImageRect(PTexture2D* texture, const UIRect& dest, const UISourceRect& source, const float* colour,
                   const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    colour = orWhite(colour);
    addColour = orNoAdd(addColour);
    // A size of 0 would divide by zero and is taken as 1. With a size of 1, also the record's
    // default, the source values act directly as texture coordinates.
    const float texW = source.textureWidth != 0.0f ? source.textureWidth : 1.0f;
    const float texH = source.textureHeight != 0.0f ? source.textureHeight : 1.0f;
    (void)UIDraw::textureRect(texture, dest.x, dest.y, dest.x + dest.w, dest.y + dest.h, source.left / texW,
                              source.top / texH, source.right / texW, source.bottom / texH, 0.0f, colour, addColour,
                              nullptr, 0);
}

namespace {

// One three-part column of the scroll bar: caps 48 high, the middle
// stretched to middleHeight, from texel column u (48 wide).
void drawScrollColumn(PTexture2D* texture, float x, float y, float middleHeight, float u, float capTop,
                   const float* colour, const float* addColour) {
    const float texW = UIDraw::textureWidth(texture);
    const float texH = UIDraw::textureHeight(texture);
    const float u0 = u / texW;
    const float u1 = (u + 48.0f) / texW;
    // Each piece holds its top and bottom on the screen, then its top and bottom texel rows. Only
    // the top cap's row varies between columns; the middle and bottom rows are shared. With
    // middleHeight 0 the two caps meet and the column is 96 high.
    const float pieces[3][4] = {
        {y, y + 48.0f, capTop, capTop + 48.0f},
        {y + 48.0f, y + 48.0f + middleHeight, 1200.0f, 1248.0f},
        {y + 48.0f + middleHeight, y + 96.0f + middleHeight, 1248.0f, 1296.0f},
    };
    for (const auto& piece : pieces) {
        (void)UIDraw::textureRect(texture, x, piece[0], x + 48.0f, piece[1], u0, piece[2] / texH, u1, piece[3] / texH,
                                  0.0f, colour, addColour, nullptr, 0);
    }
}

}  // namespace

float panelScrollThumbLength(float length, float visibleCount, float totalCount) {
    // The share stops at 1 when everything fits, and an empty list counts as fitting, so the thumb
    // then fills the track. For length 400 with 10 of 40 visible the share is 0.25, and 100 less
    // the 96 of the caps leaves a middle of 4.
    const float share = totalCount > 0.0f ? std::min(1.0f, visibleCount / totalCount) : 1.0f;
    return share * length - 96.0f;
}

float panelScrollThumbTop(float y, float length, float position, float visibleCount, float totalCount) {
    if (totalCount <= 0.0f) {
        return y;
    }
    const float t = panelScrollThumbLength(length, visibleCount, totalCount);
    // Each entry moves the thumb by length / totalCount. With length 400 and 10 of 40 visible,
    // position 30 puts the top at 300, and the 100-high thumb ends at 400. A negative t means the
    // caps are taller than the share, so it shortens the travel.
    return y + (length + std::min(t, 0.0f)) / totalCount * position;
}

void drawPanelScrollBar(PTexture2D* texture, float x, float y, float length, float position, float visibleCount,
                        float totalCount, const float* colour, const float* addColour) {
    if (texture == nullptr) {
        return;
    }
    colour = orWhite(colour);
    addColour = orNoAdd(addColour);
    // The track goes first so that the thumb lies over it.
    drawScrollColumn(texture, x, y, std::max(0.0f, length - 96.0f), 192.0f, 1152.0f, colour, addColour);
    const float t = panelScrollThumbLength(length, visibleCount, totalCount);
    // The top is worked out from the signed length, but the drawn middle is held at 0, since a
    // negative height would turn the quad over.
    drawScrollColumn(texture, x, panelScrollThumbTop(y, length, position, visibleCount, totalCount), std::max(t, 0.0f),
                  240.0f, 1150.0f, colour, addColour);
}

namespace {

// Null when the application, its quest table or the row is absent; the getters below turn each of
// these into 0. The row belongs to the table.
const QuestTable::SchoolGradeData* schoolGradeRow(std::uint16_t id) {
    const KX3App* app = getApp();
    const QuestTable* table = app != nullptr ? app->getTables().quest : nullptr;
    return table != nullptr ? table->findGrade(id) : nullptr;
}

}  // namespace

float getGradeCellWidth(std::uint16_t id) {
    const QuestTable::SchoolGradeData* row = schoolGradeRow(id);
    return row != nullptr ? static_cast<float>(row->bonus[0]) : 0.0f;
}

float getGradeCellHeight(std::uint16_t id) {
    const QuestTable::SchoolGradeData* row = schoolGradeRow(id);
    return row != nullptr ? static_cast<float>(row->bonus[1]) : 0.0f;
}

float getGradeCellOffset(std::uint16_t id) {
    const QuestTable::SchoolGradeData* row = schoolGradeRow(id);
    return row != nullptr ? static_cast<float>(row->bonus[2]) : 0.0f;
}

float drawFittedText(float x, float y, const char* text, std::uint32_t colour, float alpha, float fontSize,
                     float maxWidth) {
    if (text == nullptr) {
        return 1.0f;
    }
    const float width = UIDraw::textWidth(text, fontSize);
    // Text is only ever narrowed, never widened: 300 wide in a maxWidth of 200 gives about 0.67.
    // The test also keeps the divisor above 0.
    const float scale = maxWidth > 0.0f && width > maxWidth ? maxWidth / width : 1.0f;
    UIDraw::text(x, y, text, colour, alpha, fontSize, scale);
    return scale;
}

std::uint32_t packColourWord(const float* colour) {
    const auto channel = [](float value) {
        const float clamped = std::clamp(value, 0.0f, 1.0f);
        // Adding 0.5 rounds to nearest, and the clamp keeps the result within 0 to 255: 0.5 gives
        // 128 and 1.0 gives 255. The colour (1, 0.5, 0) packs to 0xFFFF8000, whatever its fourth
        // channel holds.
        return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    };
    return 0xFF000000u | (channel(colour[0]) << 16) | (channel(colour[1]) << 8) | channel(colour[2]);
}
