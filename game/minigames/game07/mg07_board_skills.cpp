// The pressure between the two wells: rows that rise from the bottom, the
// orbs that destroyed garbage sends to the gauge, the two skills that spend
// it and the slowly rising speed level.
#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/minigames/game07/mg07_board.h"

// Raises the level by one up to a limit: 16 in solo, otherwise 8, 10 or 12 for speedClass 0, 1 or
// 2. A board without a game stops at 8.
void Mg07Board::raiseSpeedLevel() {
    const std::int32_t limit = isSolo() ? 16 : 8 + 2 * (game != nullptr ? game->speedClass : 0);
    if (speedLevel < limit) {
        ++speedLevel;
    }
}

// Takes the falling pair out of play before the well changes under it. The tried flags are cleared
// because they were set for the old layout, and keepPair marks this same pair to be kept.
void Mg07Board::withdrawPair() {
    returnPairToTop();
    for (auto& flags : tried) {
        flags[0] = flags[1] = 0;
    }
    keepPair = true;
}

// Applies a fired skill and picks the cut-in for it. Defence clears rows in this well, while
// attack adds rising rows to the opponent's.
void Mg07Board::useSkill(bool defence, std::int32_t level) {
    if (defence) {
        if (game != nullptr) {
            game->playSe(Mg07Se::kDefence);
        }
        // Defence is worth one row less than its level, but at least one: levels 1 and 2 both
        // clear one row, level 10 clears nine.
        const std::int32_t rows = std::max(level - 1, 1);
        if (state == Mg07BoardState::Control) {
            withdrawPair();
            clearBottomRows(rows);
        } else {
            // Outside Control there is no falling pair to withdraw, so the rows are queued, and
            // several defences add up until they are taken.
            pendingDefence += rows;
            defencePending = true;
        }
    } else {
        if (game != nullptr) {
            game->playSe(Mg07Se::kAttack);
        }
        if (opponent != nullptr) {
            // Attacks add up as well, but the total never passes kMaxPendingRise. An opponent
            // outside Control only gets the pending rows; its state is left alone.
            opponent->pendingRise = std::min(opponent->pendingRise + level, kMaxPendingRise);
            if (opponent->state == Mg07BoardState::Control) {
                // It resolves at once, so its rows rise before its pair falls again.
                opponent->withdrawPair();
                opponent->state = Mg07BoardState::Fall;
                opponent->cpuMoveDelay = 0;
                opponent->computeFallDistances();
            }
        }
    }
    if (game != nullptr) {
        if (defence) {
            game->cutInKind = side() == 0 ? 2 : 4;
        } else {
            game->cutInKind = side() == 0 ? 1 : 3;
        }
    }
}

// Marks the cells of the lowest rows as vanishing and starts a 28-count wait; the cells are not
// removed here. Each cell marked is worth 10 points, so 12 cells add 120. A count outside 0 to
// kRows is clamped.
void Mg07Board::clearBottomRows(std::int32_t rows) {
    const std::int32_t n = std::clamp(rows, 0, kRows);
    std::int32_t cleared = 0;
    for (std::int32_t row = kRows - 1; row >= kRows - n; --row) {
        for (Mg07Cell& cell : grid[row]) {
            // Cells that are already vanishing are skipped, so they are neither restarted nor
            // scored twice.
            if (cell.kind != 0 && cell.vanishing == 0) {
                cell.vanishing = 1;
                cell.anim = 3;
                ++cleared;
            }
        }
    }
    // With nothing to clear there is nothing to wait for, so the board goes straight to Fall.
    if (cleared == 0) {
        state = Mg07BoardState::Fall;
        computeFallDistances();
        return;
    }
    waitTimer = 0;
    waitDuration = 28;
    state = Mg07BoardState::Wait;
    blocksCleared += cleared;
    if (game != nullptr) {
        game->queuedSe = Mg07Se::kClear;
        game->score += 10 * cleared;
    }
}

// Pushes the well up one row at a time: the preview row enters at the bottom and a new preview is
// drawn. The former top row is overwritten and lost.
void Mg07Board::raiseRows(std::int32_t rows) {
    for (std::int32_t n = 0; n < rows; ++n) {
        // Runs from the top down, so each row is copied up before the row below overwrites it.
        for (std::int32_t row = 0; row < kRows - 1; ++row) {
            for (std::int32_t column = 0; column < kColumns; ++column) {
                grid[row][column] = grid[row + 1][column];
            }
        }
        for (std::int32_t column = 0; column < kColumns; ++column) {
            grid[kRows - 1][column] = preview[column];
            preview[column] = Mg07Cell{};
        }
        for (std::int32_t column = 0; column < kColumns; ++column) {
            // The row that has just entered lies directly above the new preview, so it decides
            // which colour to avoid.
            const std::int32_t above = grid[kRows - 1][column].kind;
            std::int32_t kind = 0;
            // Kind 5 appears when the countdown reaches 0. The decrement below also counts this
            // cell, so a drawn countdown of 5 puts the next one five cells later.
            if (garbageCountdown == 0) {
                kind = 5;
                garbageCountdown = drawGarbageCountdown();
            } else {
                if (above == 0 || above == 5) {
                    kind = static_cast<std::int32_t>(randomIntRange(0, 4)) + 1;
                } else {
                    // Never the colour right above.
                    kind = above + 1 + static_cast<std::int32_t>(randomIntRange(0, 3));
                    if (kind > 4) {
                        kind -= 4;
                    }
                }
                // Breaks up three equal cells in a row by moving to the next colour, and once more
                // if that matches the cell above. With two 2s on the left and a 3 above, 2 becomes
                // 3 and then 4.
                if (column >= 2 && preview[column - 1].kind == kind && preview[column - 2].kind == kind) {
                    kind = kind % 4 + 1;
                    if (kind == above) {
                        kind = kind % 4 + 1;
                    }
                }
            }
            preview[column].kind = kind;
            --garbageCountdown;
        }
    }
}

// Starts an orb from a cell towards the gauge of this board. If all slots are busy the orb is
// dropped, and its gauge gain with it, since updateOrbs adds that only on arrival.
void Mg07Board::launchOrb(std::int32_t column, std::int32_t row) {
    Mg07Orb* orb = nullptr;
    for (Mg07Orb& candidate : orbs) {
        if (candidate.state == 0) {
            orb = &candidate;
            break;
        }
    }
    if (orb == nullptr) {
        return;
    }
    const float x = static_cast<float>(column) * 70.0f + baseX();
    const float y = static_cast<float>(row) * 64.0f - 115.0f;
    float targetX = 867.0f;
    float targetY = 363.0f;
    if (isSolo()) {
        targetX = 1251.0f;
    } else if (side() == 1) {
        targetX = 968.0f;
        targetY = 648.0f;
    }
    // The whole trail starts at the cell, so no point is left over from the slot's last flight.
    for (std::int32_t k = 0; k < Mg07Orb::kTrail; ++k) {
        orb->trailX[k] = x;
        orb->trailY[k] = y;
    }
    const float dx = targetX - x;
    const float dy = targetY - y;
    // The arguments are in x, y order, so the angle is measured from the downward axis; updateOrbs
    // must therefore use sine for x and cosine for y.
    orb->angle = std::atan2(dx, dy);
    orb->travelled = 0.0f;
    orb->distance = static_cast<std::int32_t>(std::sqrt(dx * dx + dy * dy));
    // Short flights start slower: a distance of 50 gives 1.5, while 100 or more gives 2.
    orb->speed = orb->distance < 100 ? static_cast<float>(orb->distance) / 100.0f + 1.0f : 2.0f;
    orb->parity = 0;
    orb->state = 1;
}

// Moves flying orbs, gaining 0.5 speed a frame up to 15, then holds arrived ones briefly before
// freeing their slots.
void Mg07Board::updateOrbs() {
    for (Mg07Orb& orb : orbs) {
        if (orb.state == 1) {
            const auto distance = static_cast<float>(orb.distance);
            if (orb.travelled < distance) {
                // The last step is cut to the distance left, so the orb stops at its target
                // instead of flying past.
                if (orb.travelled + orb.speed >= distance) {
                    orb.speed = distance - orb.travelled;
                }
                orb.parity ^= 1;
                // The trail shifts only every second frame while its head moves on each one, which
                // spaces the points further apart.
                if (orb.parity == 0) {
                    for (std::int32_t k = Mg07Orb::kTrail - 1; k > 0; --k) {
                        orb.trailX[k] = orb.trailX[k - 1];
                        orb.trailY[k] = orb.trailY[k - 1];
                    }
                }
                orb.trailX[0] += std::sin(orb.angle) * orb.speed;
                orb.trailY[0] += std::cos(orb.angle) * orb.speed;
                orb.travelled += orb.speed;
                orb.speed = std::min(orb.speed + 0.5f, 15.0f);
            }
            if (orb.travelled >= distance) {
                // After arrival, travelled and distance serve as a 28-frame timer. The check below
                // runs in the same pass, so the arrival frame is the first one counted.
                orb.state = 2;
                orb.travelled = 0.0f;
                orb.distance = 28;
                // One orb is worth 100, one full skill level.
                addGauge(100);
                if (game != nullptr) {
                    float x = 901.0f;
                    float y = 397.0f;
                    if (isSolo()) {
                        x = 1283.0f;
                    } else if (side() == 1) {
                        x = 1002.0f;
                        y = 682.0f;
                    }
                    game->playEffect(Mg07Match::kOrbArrivalEffect, x, y, Mg07Match::kOrbArrivalWork);
                }
            }
        }
        if (orb.state == 2) {
            orb.travelled += 1.0f;
            if (orb.travelled >= static_cast<float>(orb.distance)) {
                orb = Mg07Orb{};
            }
        }
    }
}
