// The player's hand on a board: its skills under the modifier or the
// shoulder actions, and the falling pair's swap, fast drop, side moves and
// steps, whose pieces the CPU's controller shares.
#include <algorithm>

#include "game/minigames/game07/mg07_board.h"

namespace {

constexpr std::uint32_t kHeld = 0;
constexpr std::uint32_t kRepeat = 2;

}  // namespace

// Advances the fall clock and decides whether this frame takes input. Each call adds speed / 120,
// so at speed 30 the fourth call reaches 1.0 and returns true for one row down. While inputDelay
// counts down, input is refused but the pair keeps falling.
bool Mg07Board::stepAccumulator() {
    if (inputDelay > 0) {
        inputAllowed = false;
        --inputDelay;
    } else {
        inputAllowed = !modifierHeld;
    }
    accumulator += speed / 120.0f;
    if (accumulator >= 1.0f) {
        // The excess is dropped rather than carried over: at speed 50 the third call reaches 1.25
        // and the next row starts again from 0.
        accumulator = 0.0f;
        return true;
    }
    return false;
}

void Mg07Board::swapPair() {
    std::swap(bottom, top);
    swapOffset = -64.0f;
    if (game != nullptr) {
        game->playSe(Mg07Se::kSwap);
    }
}

// Moves the pair one column if the target cell is empty; the sound plays even when the move is
// blocked. Columns are not range-checked here, so the walls rely on what kindAt answers for them.
void Mg07Board::movePair(std::int32_t direction, bool stepsDown) {
    if (game != nullptr) {
        game->playSe(Mg07Se::kMove);
    }
    const std::int32_t column = pairColumn + direction;
    // Past half a row, or when a step is due this frame, the row below is tested, since the pair
    // is about to enter it. The flag is needed because stepAccumulator has already set accumulator
    // back to 0 by then.
    const std::int32_t row = accumulator > 0.5f || stepsDown ? pairRow + 1 : pairRow;
    if (kindAt(column, row) == 0) {
        pairColumn = column;
    }
}

void Mg07Board::stepDown(bool stepsDown, bool scoresDrop) {
    if (!stepsDown || kindAt(pairColumn, pairRow + 1) != 0) {
        return;
    }
    ++pairRow;
    // The exact float comparison works because stepPlayer assigns kFastDrop itself; a normal fall
    // earns no point.
    if (scoresDrop && speed == kFastDrop && game != nullptr) {
        game->score += 1;
        dropBonus += 1;
    }
}

// Returns true only when a skill was fired, which ends the player's frame. Both gauge and
// displayedGauge must reach 100, and firing is possible outside Control too, except in Ready and
// Over.
bool Mg07Board::stepPlayerSkill() {
    if (state == Mg07BoardState::Ready || state == Mg07BoardState::Over || gauge < 100 || displayedGauge < 100 ||
        game == nullptr || game->freezeTimer != 0) {
        return false;
    }
    modifierHeld = game->padAction(3, kHeld);
    bool fire = false;
    bool defence = false;
    if (modifierHeld) {
        inputAllowed = false;
        if (game->padAction(4, kRepeat) || game->padAction(6, kRepeat)) {
            fire = defence = true;
        } else if (!isSolo() && (game->padAction(5, kRepeat) || game->padAction(7, kRepeat))) {
            fire = true;
        }
    } else if (game->padAction(6, kRepeat)) {
        fire = defence = true;
    } else if (!isSolo() && game->padAction(7, kRepeat)) {
        fire = true;
    } else {
        inputAllowed = true;
    }
    if (!fire) {
        return false;
    }
    fireSkill(defence);
    return true;
}

// Turns each full 100 of the gauge into one skill level and empties the gauge: 250 gives level 2
// and the other 50 are lost. A gauge at kGaugeMax counts as 1000, so level 10.
void Mg07Board::fireSkill(bool defence) {
    if (gauge == kGaugeMax) {
        gauge = 1000;
    }
    useSkill(defence, gauge / 100);
    gauge = 0;
    displayedGauge = 0;
    modifierHeld = false;
    if (game != nullptr) {
        const bool left = side() == 0;
        game->stopPlayWork(left ? Mg07Match::kLeftGaugeReadyWork : Mg07Match::kRightGaugeReadyWork);
        game->stopPlayWork(Mg07Match::kCutInWork);
        game->playEffect(left ? Mg07Match::kSkillEffectLeft : Mg07Match::kSkillEffectRight, 960.0f, 540.0f,
                         Mg07Match::kSkillFlashWork);
        game->freezeTimer = 60;
    }
    if (opponent != nullptr) {
        opponent->modifierHeld = false;
    }
}

// The order matters: the side move uses this frame's stepsDown, and stepDown then tests the column
// the pair has moved to.
void Mg07Board::stepPlayer() {
    if (stepPlayerSkill() || state != Mg07BoardState::Control || game == nullptr) {
        return;
    }
    const bool stepsDown = stepAccumulator();
    if (inputAllowed && (game->padAction(2, kRepeat) || game->padAction(1, kRepeat))) {
        swapPair();
    }
    if (inputAllowed && (game->padAction(14, kHeld) || game->padAction(12, kHeld))) {
        // The accumulator has already advanced, so a new speed first counts on the next frame. It
        // is set again on every controlled frame, so letting go restores baseSpeed.
        speed = kFastDrop;
    } else {
        speed = baseSpeed;
    }
    if (inputAllowed && game->padAction(15, kRepeat)) {
        movePair(-1, stepsDown);
    } else if (inputAllowed && game->padAction(13, kRepeat)) {
        movePair(1, stepsDown);
    }
    stepDown(stepsDown, true);
}
