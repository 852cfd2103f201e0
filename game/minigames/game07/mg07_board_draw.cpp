// One board's quads on the screen, from the records its layout filled:
// backdrop, portrait, guide, blocks with glows and flashes and the falling
// pair; then the queue, preview, gauge, digits, rank gauge, trails, popups
// and banners. Alpha blending, additive for the glows, flashes and trails.
#include <algorithm>

#include "engine/rendering/renderer/renderer.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/game07/mg07_atlas.h"
#include "game/minigames/game07/mg07_board.h"

namespace {

constexpr std::uint32_t kSourceAlpha = 6;
constexpr std::uint32_t kInverseSourceAlpha = 7;
constexpr std::uint32_t kOne = 1;

// Both modes weight the source by its alpha, and only the destination factor changes. The mode
// stays set in the renderer after the call, so code that switches to additive calls blend(false)
// again before the next ordinary quad.
void blend(bool additive) {
    if (Zizuz::PRendering::PRenderer* renderer = getRenderer(); renderer != nullptr) {
        (void)renderer->setBlendMode(true, kSourceAlpha, additive ? kOne : kInverseSourceAlpha);
    }
}

// A quad of the atlas at (x, y) of size w x h, texel rectangle r.
void quad(Zizuz::PRendering::PTexture2D* texture, float x, float y, float w, float h, const float* r, float alpha,
          const float* tint = nullptr) {
    // A missing texture or a fully faded record is skipped here, so callers can pass the atlas and
    // computed alphas unchecked, including alphas that have run below zero.
    if (texture == nullptr || alpha <= 0.0f) {
        return;
    }
    const float colour[4] = {tint != nullptr ? tint[0] : 1.0f, tint != nullptr ? tint[1] : 1.0f,
                             tint != nullptr ? tint[2] : 1.0f, alpha};
    // One size divides both axes, so texel rectangles become 0 to 1 coordinates only for a square
    // atlas.
    const float s = Mg07Atlas::kSize;
    (void)drawTextureRect(texture, x, y, x + w, y + h, r[0] / s, r[1] / s, r[2] / s, r[3] / s, 0.0f, colour, nullptr,
                          nullptr, 0);
}

// Scales about the centre of the 70 pixel cell, so q.x and q.y stay the unscaled top left corner.
// At scale 0.5 the quad is 35 wide and moves in by 17.5. q.scale is not read here; a caller that
// wants it passes it in.
void block(Zizuz::PRendering::PTexture2D* texture, const Mg07Quad& q, float scale = 1.0f) {
    const float r[4] = {q.u0, q.v0, q.u1, q.v1};
    const float size = 70.0f * scale;
    quad(texture, q.x + (70.0f - size) * 0.5f, q.y + (70.0f - size) * 0.5f, size, size, r, q.alpha);
}

// A number's digits right-aligned ending at x; at least minDigits shown.
void number(Zizuz::PRendering::PTexture2D* texture, float right, float y, float width, std::int32_t value,
            std::int32_t digits, std::int32_t minDigits, float alpha) {
    // Negative values show as 0, which also keeps the remainders below from going negative.
    value = std::max(value, 0);
    const float height = width * Mg07Atlas::kDigitHeight / Mg07Atlas::kDigitWidth;
    // Digits are peeled off from the lowest and placed leftwards from the right edge. The digits
    // argument caps the count, so 1234 with three digits shows 234.
    for (std::int32_t n = 0; n < digits; ++n) {
        // Stops at leading zeros, but only after minDigits places, so a value of 0 with minDigits
        // 1 still draws one 0.
        if (n >= minDigits && value == 0) {
            break;
        }
        const std::int32_t d = value % 10;
        value /= 10;
        const float u = Mg07Atlas::kDigitU + Mg07Atlas::kDigitWidth * static_cast<float>(d);
        const float r[4] = {u, Mg07Atlas::kDigitV, u + Mg07Atlas::kDigitWidth, Mg07Atlas::kDigitV + Mg07Atlas::kDigitHeight};
        quad(texture, right - width * static_cast<float>(n + 1), y, width, height, r, alpha);
    }
}

}  // namespace

// Draws back to front from what layoutCells stored, so that must have run for the frame. Shake
// moves only the backdrop and portrait; the block positions don't include it.
void Mg07Board::drawCells() const {
    blend(false);
    const float base = baseX();
    if (backdrop != nullptr) {
        const float alpha = 1.0f;
        const float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
        (void)drawTextureRect(backdrop, base - 64.0f + shake, 70.0f, base - 64.0f + shake + 630.0f, 70.0f + 928.0f,
                              0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, nullptr, 0);
    }
    if (portrait != nullptr) {
        const float colour[4] = {1.0f, 1.0f, 1.0f, portraitAlpha};
        (void)drawTextureRect(portrait, base - 68.0f + shake, 120.0f, base - 68.0f + shake + 630.0f, 120.0f + 630.0f,
                              0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, nullptr, 0);
    }
    // The guide column is placed from pairColumn directly, not from a quad record, and shows only
    // while a pair is being steered.
    if (state == Mg07BoardState::Control) {
        quad(atlas, base + 70.0f * static_cast<float>(pairColumn), 141.0f, 70.0f, 768.0f, Mg07Atlas::kGuide, 0.8f);
    }
    // Plain blocks go first, in a pass of their own, so that none of them covers the glow or flash
    // of a neighbour drawn later.
    for (const auto& row : cellQuads) {
        for (const Mg07Quad& q : row) {
            if (q.kind == 1) {
                block(atlas, q);
            }
        }
    }
    for (const auto& row : cellQuads) {
        for (const Mg07Quad& q : row) {
            if (q.kind != 2) {
                continue;
            }
            block(atlas, q);
            blend(true);
            // With glowScale between 0.5 and 1 the halo is 210 to 420 pixels wide, so it spills
            // over the neighbouring cells.
            const float size = 420.0f * q.glowScale;
            quad(atlas, q.x + 35.0f - size * 0.5f, q.y + 35.0f - size * 0.5f, size, size, Mg07Atlas::kGlow, q.glowAlpha);
            blend(false);
            // The block is drawn a second time so that it sits on top of its own glow, leaving the
            // glow as a halo around it.
            block(atlas, q);
        }
    }
    for (const auto& row : cellQuads) {
        for (const Mg07Quad& q : row) {
            if (q.kind != 3) {
                continue;
            }
            block(atlas, q);
            blend(true);
            // The first flash grows from 70 to 140 pixels around the cell centre as glowScale goes
            // from 0 to 1.
            const float size = 70.0f * (1.0f + q.glowScale);
            quad(atlas, q.x + 35.0f - size * 0.5f, q.y + 35.0f - size * 0.5f, size, size, Mg07Atlas::kFlashA, q.glowAlpha,
                 q.tint);
            // The second flash keeps the cell's size and fades with q.scale, which holds the
            // progress of the vanishing here, not a size. At wait timer 14 glowAlpha is 0.5 and
            // scale 0.5, giving alpha 0.25.
            quad(atlas, q.x, q.y, 70.0f, 70.0f, Mg07Atlas::kFlashB, q.glowAlpha * (1.0f - q.scale), q.tint);
            blend(false);
        }
    }
    for (const Mg07Quad& q : pairQuads) {
        if (q.kind != 0) {
            block(atlas, q);
        }
    }
    // Drawn after the blocks and the pair so that it darkens both. The two conditions share one
    // quad, so the darkening does not double when both hold.
    if (modifierHeld || result == 2) {
        quad(atlas, base, 141.0f, 490.0f, 768.0f, Mg07Atlas::kDark, 0.6f);
    }
    if (modifierHeld) {
        quad(atlas, base + 45.0f, 420.0f, 400.0f, 200.0f, Mg07Atlas::kSkillPanel, 1.0f);
    }
}

void Mg07Board::drawHud() const {
    blend(false);
    for (const Mg07Quad& q : queueQuads) {
        if (q.kind != 0) {
            block(atlas, q);
        }
    }
    for (const Mg07Quad& q : previewQuads) {
        if (q.kind != 0) {
            block(atlas, q);
        }
    }
    float gaugeX = 829.0f;
    float gaugeY = 454.0f;
    // Solo is tested first, so the side has no effect on the gauge's place there.
    if (isSolo()) {
        gaugeX = 1211.0f;
    } else if (side() == 1) {
        gaugeX = 1090.0f - 200.0f;
        gaugeY = 742.0f;
    }
    quad(atlas, gaugeX - 28.0f, gaugeY - 13.0f, 256.0f, 40.0f, Mg07Atlas::kGaugeFrame, 1.0f);
    if (gaugeBarLength > 0.0f) {
        const float* s = Mg07Atlas::kGaugeBar;
        // The texture is cropped to the bar's length, one texel per pixel, so the bar is revealed
        // as it fills and never stretched.
        const float r[4] = {s[0], s[1], s[0] + gaugeBarLength, s[3]};
        // The right board's bar ends at its gauge's right end and grows left.
        const float x = side() == 1 && !isSolo() ? 1090.0f - gaugeBarLength : gaugeX;
        quad(atlas, x, gaugeY, gaugeBarLength, 13.0f, r, 1.0f);
    }
    number(atlas, gaugeX + 200.0f, gaugeY + 20.0f, 48.0f, displayedGauge, 3, 1, 1.0f);
    if (!isSolo()) {
        number(atlas, gaugeX + 40.0f, gaugeY + 20.0f, 19.0f, pendingRise, 2, 1, 1.0f);
    } else {
        number(atlas, 1500.0f, 600.0f, 48.0f, speedLevel, 2, 1, 1.0f);
        number(atlas, 1500.0f, 700.0f, 19.0f, displayedBlocksCleared, 8, 1, 1.0f);
        number(atlas, 1500.0f, 760.0f, 19.0f, displayedScore, 8, 1, 1.0f);
        number(atlas, 1500.0f, 820.0f, 19.0f, displayedBest, 8, 1, 1.0f);
        const float* g = Mg07Atlas::kRankGauge;
        // 409 is the full bar length and must match the factor layoutHud uses for rankShortfall. A
        // shortfall of 204.5 leaves half the bar.
        const float length = 409.0f - rankShortfall;
        if (length > 0.0f) {
            const float r[4] = {g[0], g[1], g[0] + length, g[3]};
            quad(atlas, 1211.0f, 520.0f, length, 32.0f, r, 1.0f);
        }
    }
    // Once a result is set layoutHud no longer refreshes the trails and popups, so drawing them
    // would leave the last ones frozen on screen.
    if (result == 0) {
        blend(true);
        for (const auto& trail : trailQuads) {
            for (const Mg07Quad& q : trail) {
                if (q.kind != 0) {
                    block(atlas, q, q.scale);
                }
            }
        }
        blend(false);
        const float base = baseX();
        for (std::int32_t n = 0; n < kPopups; ++n) {
            if (popupAlpha[n] <= 0.0f) {
                continue;
            }
            const float x = base + 70.0f * static_cast<float>(popups[n].column) + 70.0f;
            // The same row formula as the blocks, lifted by popupRise: row 5 with a rise of 20
            // gives 185.
            const float y = 64.0f * static_cast<float>(popups[n].row) - 115.0f - popupRise[n];
            number(atlas, x, y, 19.0f, popups[n].chain, 2, 1, popupAlpha[n]);
            number(atlas, x + 60.0f, y, 19.0f, popupBonus[n], 2, 1, popupAlpha[n]);
        }
    }
    if (bannerKind != 0 && !(bannerKind == 3 && isSolo())) {
        // Banners are stacked in the atlas in order of kind, starting at 1; the test for 0 above
        // keeps this row index from going negative.
        const float v = Mg07Atlas::kBannerV + Mg07Atlas::kBannerHeight * static_cast<float>(bannerKind - 1);
        const float r[4] = {Mg07Atlas::kBannerU, v, Mg07Atlas::kBannerU + Mg07Atlas::kBannerWidth,
                            v + Mg07Atlas::kBannerHeight};
        const float w = 460.0f * bannerScale;
        const float h = 115.0f * bannerScale;
        // 245 is half of the 490 pixel field width, so the banner scales about the middle of the
        // field.
        const float cx = baseX() + 245.0f;
        quad(atlas, cx - w * 0.5f, 480.0f - h * 0.5f, w, h, r, bannerAlpha);
    }
}
