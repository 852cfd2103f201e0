/*
 * Keeps a ring of pieces, each with a glow sprite on top, and drives it from two numbers: how many
 * pieces are lit and where a previewed gain ends. build must run first, as it creates the sprites
 * the other methods animate; without them those methods skip the empty slots. setValue and
 * setPreview only start animations and store the new number, while update advances them and sets
 * the glow strength every frame. The preview covers the indices from litCount up to previewEnd, so
 * both setters work on the same row of sprites. render draws pieces, then glows, then covers over
 * the unavailable places.
 */
#include "game/battle/link/ui_btl_circle_splits_gauge.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/renderer/renderer.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

namespace {

using namespace BattleUiRows;

constexpr float kTierTime = 0.25f;
constexpr float kPreviewTime = 0.15f;
constexpr float kBreathTime = 1.0f;
constexpr float kGaugePi = 3.14159265f;

// The two colour sets setValue eases a lit piece to: colour is the rgb for colorTo, which gets a
// fixed alpha of 1, and add holds all four values for addColorTo.
struct Tier {
    float colour[3];
    float add[4];
};
constexpr Tier kGreen = {{0.812f, 1.0f, 0.675f}, {0.325f, 0.392f, 0.173f, 1.5f}};
constexpr Tier kYellow = {{1.0f, 0.941f, 0.49f}, {1.0f, 0.129f, 0.0f, 1.0f}};
constexpr Tier kGold = {{0.714f, 0.71f, 0.016f}, {0.722f, 0.0f, 0.0f, 1.5f}};

// A quarter turn per pair: x' = x cos a - y sin a, y' = x sin a + y cos a.
void rotate(float x, float y, float degrees, float& outX, float& outY) {
    // std::cos and std::sin take radians, so the degrees are converted first. For (12, -36) and 90
    // degrees the result is (36, 12).
    const float a = degrees * kGaugePi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    outX = x * c - y * s;
    outY = x * s + y * c;
}

}  // namespace

UIBtlCircleSplitsGauge::~UIBtlCircleSplitsGauge() {
    // The gauge owns its sprites. Deleting a slot that build left null does nothing.
    for (std::uint32_t i = 0; i < kPieces; ++i) {
        delete pieces[i];
        delete glows[i];
        pieces[i] = glows[i] = nullptr;
    }
}

void UIBtlCircleSplitsGauge::build(UIItem* base, const BattleUIData* row, const UIScript* ui) {
    // A null row still gives a gauge attached to its base, but with zero size, no texture and no
    // sprites.
    const float w = row != nullptr ? width(row) : 0.0f;
    const float h = row != nullptr ? height(row) : 0.0f;
    const float u = row != nullptr ? row->layout[kSourceLeft] : 0.0f;
    const float v = row != nullptr ? row->layout[kSourceTop] : 0.0f;
    m_texture = row != nullptr ? image(row, ui) : nullptr;
    sizeTo(w, h, 0.0f, 0);
    fadeTo(1.0f, 0.0f, 0);
    setParent(base);
    setCursorRect(0.0f, 0.0f, w, h);
    if (row == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < kPieces; ++i) {
        // Each quarter of the ring holds two pieces, an even and an odd one with their own picture
        // and offset. Piece 5 is odd and in quarter 5 / 2 = 2, so (35, -13) turned by 180 degrees
        // puts it at (-35, 13).
        const bool even = (i % 2) == 0;
        const float quarter = static_cast<float>(i / 2) * 90.0f;
        float x = 0.0f;
        float y = 0.0f;
        rotate(even ? 12.0f : 35.0f, even ? -36.0f : -13.0f, quarter, x, y);
        // The four cells lie side by side, each w wide: even piece at u, odd piece at u + w, even
        // glow at u + 2w, odd glow at u + 3w.
        const float cell = even ? 0.0f : w;
        pieces[i] = UIItem_Sprite::create(this, -w / 2, -h / 2, w / 2, h / 2, u + cell, v, u + cell + w, v + h, x, y,
                                          m_texture, 1.0f);
        glows[i] = UIItem_Sprite::create(this, -w / 2, -h / 2, w / 2, h / 2, u + 2 * w + cell, v, u + 3 * w + cell,
                                         v + h, x, y, m_texture, 1.0f);
        for (UIItem_Sprite* s : {pieces[i], glows[i]}) {
            if (s != nullptr) {
                // The offset was turned by plus quarter, while the sprite itself gets minus
                // quarter. Changing one sign alone would place the pieces correctly but turn their
                // pictures the wrong way.
                s->rotateTo(-quarter, 0.0f, 0);
                s->hide();
            }
        }
    }
}

// The limit keeps kPieces - maxPieces in render from wrapping round, as both are unsigned. It does
// not lower litCount.
void UIBtlCircleSplitsGauge::setMaxPieces(std::uint32_t n) { maxPieces = std::min(n, kPieces); }

// Recolours every piece that stays lit, then animates just the difference between the old and the
// new count. An unchanged count returns early, so repeated calls do not restart the animations.
void UIBtlCircleSplitsGauge::setValue(std::uint32_t n) {
    n = std::min(n, kPieces);
    const std::uint32_t old = litCount;
    if (n == old) {
        return;
    }
    // The new total picks one tier for all lit pieces. With the default thresholds 2 and 5, one
    // piece is green, two to four are yellow and five or more are gold.
    const Tier& tier = n < rushThreshold ? kGreen : n < burstThreshold ? kYellow : kGold;
    for (std::uint32_t i = 0; i < n; ++i) {
        UIItem_Sprite* p = pieces[i];
        if (p == nullptr) {
            continue;
        }
        // A gain that ends in the top tier first sets the added colour to full white at once, so
        // the ease below starts from a flash. Spending down to a count still in that tier gives no
        // flash.
        if (n > old && n >= burstThreshold) {
            p->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
        p->colorTo(tier.colour[0], tier.colour[1], tier.colour[2], 1.0f, kTierTime, 0);
        p->addColorTo(tier.add[0], tier.add[1], tier.add[2], tier.add[3], kTierTime, 0);
    }
    // Going from 5 to 2 runs this for pieces 2, 3 and 4: they jump to normal size and red, then
    // grow and fade over kTierTime. The zero-time calls set the start values and must come before
    // the timed ones.
    for (std::uint32_t i = n; i < old; ++i) {
        for (auto [s, to] : {std::pair{pieces[i], 2.0f}, std::pair{glows[i], 1.9f}}) {
            if (s == nullptr) {
                continue;
            }
            s->scaleTo(1.0f, 1.0f, 0.0f, 0);
            s->scaleTo(to, to, kTierTime, 0);
            s->colorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
            s->fadeTo(0.0f, kTierTime, 2);
            s->addFlags(kAutoHide);
        }
    }
    // Going from 2 to 5 runs this for pieces 2, 3 and 4, which shrink into place from 1.8 times
    // their size. Their glows start at alpha 0 and get their strength from update.
    for (std::uint32_t i = old; i < n; ++i) {
        for (UIItem_Sprite* s : {pieces[i], glows[i]}) {
            if (s != nullptr) {
                s->scaleTo(1.8f, 1.8f, 0.0f, 0);
                s->scaleTo(1.0f, 1.0f, kTierTime, 0);
            }
        }
        if (pieces[i] != nullptr) {
            pieces[i]->show();
        }
        if (glows[i] != nullptr) {
            glows[i]->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
            glows[i]->show();
        }
    }
    litCount = n;
}

// n is the index where the preview ends, not the number of pieces gained: with 3 lit, a value of 5
// tints pieces 3 and 4. A value at or below litCount tints nothing and so clears the preview.
void UIBtlCircleSplitsGauge::setPreview(std::uint32_t n) {
    n = std::min(n, kPieces);
    if (n == previewEnd) {
        return;
    }
    // The old range is reset before the new one is tinted, because they can overlap. Starting at
    // the current litCount leaves pieces alone that have been lit since the preview was set.
    for (std::uint32_t i = litCount; i < previewEnd; ++i) {
        if (UIItem_Sprite* p = pieces[i]) {
            p->scaleTo(1.0f, 1.0f, 0.0f, 0);
            p->colorTo(1.0f, 1.0f, 1.0f, 0.15f, 0.0f, 0);
            p->addColorTo(0.0f, 0.0f, 0.0f, 0.15f, 0.0f, 0);
            p->addFlags(kAutoHide);
        }
        if (UIItem_Sprite* g = glows[i]) {
            g->fadeTo(0.0f, 0.0f, 0);
            g->addFlags(kAutoHide);
        }
    }
    for (std::uint32_t i = litCount; i < n; ++i) {
        if (UIItem_Sprite* p = pieces[i]) {
            p->scaleTo(1.0f, 1.0f, 0.0f, 0);
            p->colorTo(0.0f, 0.5f, 1.0f, 1.0f, kPreviewTime, 0);
            p->addColorTo(0.5f, 0.5f, 0.5f, 1.0f, kPreviewTime, 0);
            p->show();
        }
        if (UIItem_Sprite* g = glows[i]) {
            g->fadeTo(0.0f, 0.0f, 0);
            g->show();
        }
    }
    previewEnd = n;
}

bool UIBtlCircleSplitsGauge::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    UIItem_Sprite* first = glows[0];
    if (first != nullptr) {
        // Glow 0 sets the pace. A new fade starts only when the last one has ended, down from near
        // 1 and up from near 0.4; the margins 0.99 and 0.41 allow for a fade that stops slightly
        // short.
        if (!UIItem::isAnimating(first) && litCount >= 2) {
            const float a = first->getWorldAlpha(false);
            if (a > 0.99f) {
                first->fadeTo(0.4f, kBreathTime, 3);
            } else if (a < 0.41f) {
                first->fadeTo(1.0f, kBreathTime, 3);
            }
        }
        const float a = first->getWorldAlpha(false);
        // Copying glow 0's alpha each frame keeps the others in step with it, whenever they were
        // lit.
        for (std::uint32_t i = 1; i < kPieces; ++i) {
            if (glows[i] != nullptr) {
                glows[i]->fadeTo(a, 0.0f, 0);
            }
        }
    }
    // Runs after the copy above so that previewed glows blink by the app's clock instead of
    // following glow 0.
    for (std::uint32_t i = litCount; i < previewEnd; ++i) {
        if (glows[i] != nullptr) {
            glows[i]->fadeTo(UIServices::appTimeSin(1.0f), 0.0f, 0);
        }
    }
    for (UIItem_Sprite* p : pieces) {
        if (p != nullptr) {
            (void)p->update(dt);
        }
    }
    for (UIItem_Sprite* g : glows) {
        if (g != nullptr) {
            (void)g->update(dt);
        }
    }
    return true;
}

void UIBtlCircleSplitsGauge::render() {
    for (UIItem_Sprite* p : pieces) {
        if (p != nullptr) {
            p->render();
        }
    }
    Zizuz::PRendering::PRenderer* renderer = getRenderer();
    // The glows are drawn in one pass with their own blend mode. The second call sets the mode for
    // the covers below and whatever is drawn next, so it must stay ahead of the early return.
    if (renderer != nullptr) {
        (void)renderer->setBlendMode(true, 6, 1);
    }
    for (UIItem_Sprite* g : glows) {
        if (g != nullptr) {
            g->render();
        }
    }
    if (renderer != nullptr) {
        (void)renderer->setBlendMode(true, 6, 7);
    }
    if (maxPieces >= kPieces) {
        return;
    }
    const Zizuz::Math::Vector2 at = getWorldPosition(true, true);
    const Zizuz::Math::Vector4 c = getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    const float tw = UIDraw::textureWidth(m_texture);
    const float th = UIDraw::textureHeight(m_texture);
    // Covers go backwards from the last piece. With a maximum of 5, covers 0, 1 and 2 land at
    // (-14, -35), (-36, -13) and (-35, 14), over pieces 7, 6 and 5.
    for (std::uint32_t j = 0; j < kPieces - maxPieces; ++j) {
        const bool even = (j % 2) == 0;
        const float quarter = static_cast<float>(j / 2) * 90.0f;
        float x = 0.0f;
        float y = 0.0f;
        rotate(even ? -14.0f : -36.0f, even ? -35.0f : -13.0f, -quarter, x, y);
        const float u0 = even ? 176.0f : 232.0f;
        (void)UIDraw::texture(m_texture, at.getX() + x, at.getY() + y, -28.0f, -32.0f, 28.0f, 32.0f, u0 / tw,
                              64.0f / th, (u0 + 56.0f) / tw, 128.0f / th, quarter * kGaugePi / 180.0f, colour, nullptr, 0);
    }
}
