// The drawing records of one board, laid out from its state each frame:
// blocks with their animation frames, falls, rises, glows and flashes, the
// falling pair, the queue, preview row, gauge bar, banners, chain popups and
// orb trails. Nothing here changes the rules.
#include <algorithm>
#include <cmath>

#include "game/minigames/game07/mg07_atlas.h"
#include "game/minigames/game07/mg07_board.h"

namespace {

// Animation frames by a cell's anim state and the wait timer / 2.
constexpr std::int32_t kFrames[5][15] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 2, 3, 4, 4, 5, 5, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 2, 3, 4, 4, 5, 5, 0, 0, 0, 0, 0},
    {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0},
    {2, 3, 3, 4, 4, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The dimmed channel of the flash tints, about 0.27. The table is indexed by cell kind, and rows 0
// and 5 are plain white.
constexpr float kL = 68.0f / 255.0f;
constexpr float kTints[6][3] = {{1, 1, 1}, {1, 1, kL}, {1, kL, kL}, {kL, kL, 1}, {kL, 1, kL}, {1, 1, 1}};

// Indexed by chain length minus 2, with the last entry serving chains of 5 and more.
constexpr std::int32_t kChainPopupBonus[4] = {10, 25, 45, 75};

// The atlas holds one column per kind and one row per frame, in 70 texel steps. Only the texture
// coordinates are set; whether the quad is drawn depends on its own kind field.
void blockUv(Mg07Quad& quad, std::int32_t kind, std::int32_t frame) {
    quad.u0 = Mg07Atlas::kBlockU + 70.0f * static_cast<float>(kind);
    quad.u1 = quad.u0 + 70.0f;
    quad.v0 = Mg07Atlas::kBlockV + 70.0f * static_cast<float>(frame);
    quad.v1 = quad.v0 + 70.0f;
}

}  // namespace

// Each table entry lasts two ticks of the wait timer. Anim 1 at timer 6 reads entry 3, which is
// frame 3. Both indices are clamped, so a timer of 28 or more stays on the last entry.
std::int32_t mg07AnimFrame(std::int32_t anim, std::int32_t waitTimer) {
    return kFrames[std::clamp(anim, 0, 4)][std::clamp(waitTimer / 2, 0, 14)];
}

void Mg07Board::clearQuads() {
    for (auto& row : cellQuads) {
        for (Mg07Quad& quad : row) {
            quad = Mg07Quad{};
        }
    }
    for (Mg07Quad& quad : pairQuads) {
        quad = Mg07Quad{};
    }
    for (Mg07Quad& quad : queueQuads) {
        quad = Mg07Quad{};
    }
    for (Mg07Quad& quad : previewQuads) {
        quad = Mg07Quad{};
    }
    for (auto& pair : popupQuads) {
        pair[0] = pair[1] = Mg07Quad{};
    }
    for (auto& trail : trailQuads) {
        for (Mg07Quad& quad : trail) {
            quad = Mg07Quad{};
        }
    }
    bannerKind = 0;
}

// Rewrites every cell and pair record from the current state, so nothing carries over from the
// previous frame. drawCells reads the results.
void Mg07Board::layoutCells() {
    const float base = baseX();
    // The portrait dims once play starts, fading over the last 20 frames of Ready.
    portraitAlpha = 0.5f;
    if (state == Mg07BoardState::Ready) {
        const std::int32_t remaining = stateDuration - stateTimer;
        // With 10 frames remaining this gives 0.75. The blocks use the same value as their alpha
        // during Ready.
        portraitAlpha = remaining < 20 ? 0.5f + 0.5f * static_cast<float>(std::max(remaining, 0)) / 20.0f : 1.0f;
    } else if (state == Mg07BoardState::Over) {
        portraitAlpha = 1.0f;
    }
    shake = 0.0f;
    if (state == Mg07BoardState::Rise && stateDuration > 0) {
        // Phase runs from 1 down to 0, which takes the sine through three full turns and ends at
        // zero, so the board settles without a jump. The amplitude grows with the duration: 4
        // pixels at 20 frames, 12 at 24.
        const float phase = static_cast<float>(stateDuration - stateTimer) / static_cast<float>(stateDuration);
        shake = std::sin(phase * 1080.0f * 3.14159265f / 180.0f) *
                (static_cast<float>(stateDuration - 20) * 0.5f + 1.0f) * 4.0f;
    }

    for (std::int32_t row = 0; row < kRows; ++row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            Mg07Quad& quad = cellQuads[row][column];
            // Reset before the empty test, so a cell that has just been emptied does not keep its
            // old block.
            quad = Mg07Quad{};
            const Mg07Cell& cell = grid[row][column];
            if (cell.kind == 0) {
                continue;
            }
            quad.x = base + 70.0f * static_cast<float>(column);
            // Rows are 64 pixels apart while blocks are 70 high, so neighbours overlap by 6. Row 4
            // lands at 141, the top of the guide and the dark quad; lower row numbers lie above
            // it.
            quad.y = 64.0f * static_cast<float>(row) - 115.0f;
            if (result == 2) {
                const Mg07Debris& d = debris[row][column];
                // Debris that has run for 90 frames leaves the record with its default kind.
                if (d.frames >= 90) {
                    continue;
                }
                quad.kind = 1;
                quad.x += d.x;
                quad.y += d.y;
                // This call picks the column for the kind; the two lines after it replace the
                // frame row with the dark one.
                blockUv(quad, cell.kind, 0);
                quad.v0 = Mg07Atlas::kDarkRowV;
                quad.v1 = Mg07Atlas::kDarkRowV + 70.0f;
                continue;
            }
            if (state == Mg07BoardState::Ready) {
                quad.kind = 1;
                if (stateDuration > 0) {
                    // The blocks start 256 pixels low and slide up into place: 128 below at half
                    // time, 0 at the end.
                    quad.y += 256.0f * static_cast<float>(stateDuration - stateTimer) / static_cast<float>(stateDuration);
                }
                quad.alpha = portraitAlpha;
                blockUv(quad, cell.kind, 0);
                continue;
            }
            blockUv(quad, cell.kind, mg07AnimFrame(cell.anim, waitTimer));
            // During Fall and Rise the work grid's kind field holds how many rows the cell
            // travels, not a block kind.
            const auto distance = static_cast<float>(work[row][column].kind);
            if (state == Mg07BoardState::Fall) {
                // In Fall the grid still has the block at its starting row, so the offset grows
                // downwards. In Rise it is already at its final row, so the offset starts at the
                // full distance and shrinks. With distance 3 and progress 1.5 both give 96 pixels.
                // The min stops each block at its own distance while others keep moving.
                quad.y += 64.0f * std::min(fallProgress, distance);
            } else if (state == Mg07BoardState::Rise) {
                quad.y += 64.0f * distance - 64.0f * std::min(fallProgress, distance);
            }
            quad.kind = 1;
            // Tested before kind 5, so a vanishing block of that kind flashes instead of glowing.
            if (cell.vanishing != 0) {
                quad.kind = 3;
                if (waitTimer >= 14) {
                    quad.alpha = 1.0f - static_cast<float>(waitTimer - 14) / 14.0f;
                }
                // Rises to 1 at timer 14 and falls back to 0 at 28, while the block itself stays
                // opaque until 14 and then fades. At timer 21 the block's alpha is 0.5, t is 0.5
                // and the flash alpha 0.25.
                const float t = waitTimer < 14 ? static_cast<float>(waitTimer) / 14.0f
                                               : 1.0f - static_cast<float>(waitTimer - 14) / 14.0f;
                quad.glowAlpha = t * 0.5f;
                quad.glowScale = t;
                quad.scale = static_cast<float>(waitTimer) / 28.0f;
                for (std::int32_t n = 0; n < 3; ++n) {
                    quad.tint[n] = kTints[std::clamp(cell.kind, 0, 5)][n];
                }
            } else if (cell.kind == 5) {
                quad.kind = 2;
                // A triangle wave over 80 ticks with its peak at 40. At timer 20 b is 0.5, so the
                // glow alpha is 0.625 and the scale 0.75.
                const float b = cell.timer < 40 ? static_cast<float>(cell.timer) / 40.0f
                                                : 1.0f - static_cast<float>(cell.timer - 40) / 40.0f;
                quad.glowAlpha = b * 0.75f + 0.25f;
                quad.glowScale = b * 0.5f + 0.5f;
            }
        }
    }

    pairQuads[0] = pairQuads[1] = Mg07Quad{};
    if (state == Mg07BoardState::Control) {
        const float alpha = swapOffset != 0.0f ? 0.8f : 1.0f;
        Mg07Quad& lower = pairQuads[0];
        lower.kind = 1;
        lower.x = base + 70.0f * static_cast<float>(pairColumn);
        // The accumulator is the fraction of a row already fallen, capped so the pair is never
        // drawn more than one row ahead of pairRow.
        lower.y = 64.0f * static_cast<float>(pairRow) - 115.0f + 64.0f * std::min(accumulator, 1.0f) + swapOffset;
        lower.alpha = alpha;
        blockUv(lower, bottom.kind, 0);
        Mg07Quad& upper = pairQuads[1];
        upper = lower;
        // lower.y already contains swapOffset, so taking it off twice moves the upper block the
        // opposite way. An offset of -64 shows the two in each other's places; 0 shows them at
        // rest.
        upper.y = lower.y - 64.0f - 2.0f * swapOffset;
        blockUv(upper, top.kind, 0);
    }
}

void Mg07Board::layoutHud() {
    const float base = baseX();
    float queueX = side() == 0 ? 223.0f : 1625.0f;
    if (isSolo()) {
        queueX = 606.0f;
    }
    const float outwards = side() == 0 ? -1.0f : 1.0f;
    for (std::int32_t i = 0; i < 10; ++i) {
        Mg07Quad& quad = queueQuads[i];
        quad = Mg07Quad{};
        quad.kind = queue[i].kind != 0 ? 1 : 0;
        quad.x = queueX;
        // Each pair of entries sits 2 pixels further down than the plain 72 step, which separates
        // the pairs: entry 3 is at 400.
        quad.y = 182.0f + 72.0f * static_cast<float>(i) + 2.0f * static_cast<float>(i / 2);
        const auto countdown = static_cast<float>(queue[i].timer);
        // The last pair slides in from the side and fades in as its countdown runs out: at 12 it
        // is 70 pixels out with alpha 0, at 6 it is 35 out with alpha 0.5.
        if (i >= 8) {
            const float offset = 70.0f / 12.0f * countdown;
            quad.x += outwards * offset;
            quad.alpha = (70.0f - offset) / 70.0f;
        } else {
            // The other entries start about one place lower and move up to their own as the
            // countdown reaches 0.
            quad.y += static_cast<float>((i / 2) * 2 + 70) / 12.0f * countdown;
        }
        blockUv(quad, queue[i].kind, 0);
    }
    for (std::int32_t column = 0; column < kColumns; ++column) {
        Mg07Quad& quad = previewQuads[column];
        quad = Mg07Quad{};
        quad.kind = preview[column].kind != 0 ? 1 : 0;
        quad.x = base + 70.0f * static_cast<float>(column);
        quad.y = 921.0f;
        blockUv(quad, preview[column].kind, 0);
    }
    // A gauge of 1000 gives 200 pixels, the length by which drawHud places the bar's right end.
    gaugeBarLength = 0.2f * static_cast<float>(displayedGauge);

    rankShortfall = 0.0f;
    if (isSolo() && game != nullptr) {
        const std::int32_t* t = game->rankThresholds;
        const auto s = static_cast<float>(game->score);
        float h = 1.0f;
        float low = 0.0f;
        // Finds the first threshold the score does not exceed and measures progress from the one
        // before it, so the thresholds must ascend. With 1000 and 3000 a score of 2000 gives 0.5
        // and a shortfall of 204.5. Past the last threshold h stays 1 and the bar is full.
        for (std::int32_t n = 0; n < 5; ++n) {
            const auto high = static_cast<float>(t[n]);
            if (s <= high) {
                // The comparison avoids dividing by zero when the first threshold and the score
                // are both 0.
                h = high > low ? (s - low) / (high - low) : 1.0f;
                break;
            }
            low = high;
        }
        rankShortfall = 409.0f * (1.0f - std::min(std::max(h, 0.0f), 1.0f));
    }

    bannerKind = 0;
    if (result != 0) {
        bannerKind = result == 1 ? 2 : 3;
        // Runs from 1 to 0, so the banner shrinks from 1.8 to normal size as it fades in. A zero
        // duration shows it finished at once.
        const float v = stateDuration > 0
                            ? static_cast<float>(stateDuration - stateTimer) / static_cast<float>(stateDuration)
                            : 0.0f;
        bannerScale = 1.0f + 0.8f * v;
        bannerAlpha = 1.0f - v;
    } else if (state == Mg07BoardState::Ready) {
        bannerKind = 1;
        const std::int32_t remaining = stateDuration - stateTimer;
        bannerScale = 1.0f;
        bannerAlpha = 1.0f;
        // Fades in over the first 20 frames while shrinking from 1.8, and does the reverse over
        // the last 20. At timer 10 alpha is 0.5 and scale 1.4.
        if (stateTimer < 20) {
            bannerAlpha = static_cast<float>(stateTimer) / 20.0f;
            bannerScale = 1.8f - 0.8f * bannerAlpha;
        } else if (remaining < 20) {
            bannerAlpha = static_cast<float>(std::max(remaining, 0)) / 20.0f;
            bannerScale = 1.8f - 0.8f * bannerAlpha;
        }
    } else {
        layoutChainPopups();
        layoutTrails();
    }
}

void Mg07Board::layoutChainPopups() {
    for (std::int32_t n = 0; n < kPopups; ++n) {
        const Mg07ChainPopup& popup = popups[n];
        // Zero alpha is what makes drawHud skip a popup, so the bonus and rise of an inactive one
        // may keep old values.
        popupAlpha[n] = 0.0f;
        // Chains below 2 have no bonus entry; letting them through would index before the table.
        if (!popup.active || popup.chain < 2) {
            continue;
        }
        popupBonus[n] = kChainPopupBonus[std::min(popup.chain, 5) - 2];
        popupRise[n] = 2.0f * static_cast<float>(std::min(popup.age, 10));
        const auto age = static_cast<float>(popup.age);
        // Climbs by 0.09 a frame to 0.9 at age 10, holds until 50 and is gone by 60; age 5 and age
        // 55 both give 0.45.
        popupAlpha[n] = popup.age < 10 ? 0.09f * age : popup.age <= 50 ? 0.9f : std::max(0.9f - 0.09f * (age - 50.0f), 0.0f);
    }
}

void Mg07Board::layoutTrails() {
    for (std::int32_t n = 0; n < kOrbs; ++n) {
        const Mg07Orb& orb = orbs[n];
        for (std::int32_t k = 0; k < Mg07Orb::kTrail; ++k) {
            Mg07Quad& quad = trailQuads[n][k];
            quad = Mg07Quad{};
            if (orb.state != 1) {
                continue;
            }
            quad.kind = 1;
            quad.x = orb.trailX[k];
            quad.y = orb.trailY[k];
            // Later trail points are fainter and smaller together: point 3 has alpha and scale
            // 0.7, which block() draws 49 pixels wide.
            quad.alpha = 1.0f - 0.1f * static_cast<float>(k);
            quad.scale = quad.alpha;
            quad.u0 = Mg07Atlas::kTrail[0];
            quad.v0 = Mg07Atlas::kTrail[1];
            quad.u1 = Mg07Atlas::kTrail[2];
            quad.v1 = Mg07Atlas::kTrail[3];
        }
    }
}
