// The parts of the player's input in a card match: the pad and game
// actions, the opponent's idle motions, prompts and refusals, marks and
// greyed cells, the previews switched off, the hand's cards by their place
// in it, the checks after a command (leader 46's form, the dead, the
// opponent's low hp, nothing left to do), and the cursor's moves over a
// board.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_wave.h"

using namespace Mg08Match;

namespace {

constexpr std::uint16_t kFlagNothingLeft = 28137;

}  // namespace

// The mode says how the pad is read, such as kRepeat for cursor moves or kHeld for the card
// information. Without an app nothing counts as pressed.
bool MiniGame08::padAction(std::uint32_t action, std::uint32_t mode) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, mode, true);
}

// Uses kPressed, so decide and cancel do not repeat as the cursor keys do.
bool MiniGame08::gameAction(std::int32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(action, kPressed);
}

void MiniGame08::changeIdleMotion() {
    if (opponentChara == nullptr) {
        return;
    }
    // Idle motions alternate with AniWait: a random one plays, then the wait, then another. With a
    // count of 0 it stays on AniWait, and the test also keeps the modulo from dividing by zero.
    if (idleMotionPlaying == 0 && idleMotionCount != 0) {
        (void)opponentChara->playAni(idleMotions[randomUint() % idleMotionCount]);
        idleMotionPlaying = 1;
    } else {
        (void)opponentChara->playAni("AniWait");
        idleMotionPlaying = 0;
    }
}

void MiniGame08::showPrompt(std::int16_t kind, bool refusal) {
    promptIn(kind);
    if (refusal) {
        // Set after promptIn, so that this time is the one that stands for a refusal.
        promptTime = 5.0f;
    }
}

void MiniGame08::refuse(std::int16_t kind) {
    playSound(kSeRefused);
    // A negative kind gives the sound alone.
    if (kind >= 0) {
        showPrompt(kind, true);
    }
}

void MiniGame08::highlightMark(std::int32_t sideIndex, std::int32_t cell) {
    (void)setCellMark((sideIndex == 0 ? 0 : kCellCount) + cell, -220.0f, 0.0f, true);
}

// Callers pass whole boards, cells without a card included, so setLit has to accept a null card.
void MiniGame08::greyCell(std::int32_t sideIndex, std::int32_t cell) { setLit(cellCard(sideIndex, cell), false); }

void MiniGame08::previewsOff() {
    previewShown = 0;
    clearPreview();
}

void MiniGame08::clearMoving() {
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (UIItem_Mg08_Card* card = cellCard(0, n); card != nullptr) {
            card->moving = 0;
        }
    }
}

// Searches from up to but not including to. Only free cells are skipped; a greyed or guarded card
// still counts.
std::int16_t MiniGame08::firstCell(std::int32_t sideIndex, std::int32_t from, std::int32_t to, std::int16_t fallback) {
    for (std::int32_t n = from; n < to; ++n) {
        if (!isFree(cellCard(sideIndex, n))) {
            return static_cast<std::int16_t>(n);
        }
    }
    return fallback;
}

void MiniGame08::pointAtCell(std::int32_t sideIndex) {
    // Updated before the null test, so the row is right even over a cell without a card, where the
    // frame keeps its old place.
    cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
    UIItem_Mg08_Card* card = cellCard(sideIndex, cellCursor);
    if (card == nullptr) {
        return;
    }
    moveSelectFrame(3, card->status, 0.0f, 0.0f, 0.0f, 0);
    showCardInfo(card, padAction(kInfo, kHeld));
}

// Counts only the cards that are InHand. If the list holds a used card and then two hand cards,
// index 1 gives the third entry. An index outside the hand gives null.
UIItem_Mg08_Card* MiniGame08::handCardAt(std::int32_t sideIndex, std::int32_t index) {
    CardList& cards = cardsOf(sideIndex);
    const std::uint32_t n = std::min<std::uint32_t>(cards.count(), sides[sideIndex].deckSize);
    std::int32_t k = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (cards[i] != nullptr && cards[i]->location == Mg08Location::InHand) {
            if (k == index) {
                return cards[i];
            }
            ++k;
        }
    }
    return nullptr;
}

std::int32_t MiniGame08::listIndexOf(std::int32_t sideIndex, const UIItem_Mg08_Card* card) {
    CardList& cards = cardsOf(sideIndex);
    for (std::uint32_t i = 0; i < cards.count(); ++i) {
        if (cards[i] == card) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void MiniGame08::unchooseHand(std::int32_t sideIndex) {
    // The hand is laid out again only if some card really was chosen.
    bool relay = false;
    CardList& cards = cardsOf(sideIndex);
    for (UIItem_Mg08_Card* card : cards) {
        if (card != nullptr && card->chosen != 0) {
            card->chosen = 0;
            relay = true;
        }
    }
    if (relay) {
        layoutHand(sideIndex);
    }
}

void MiniGame08::clearHandMarks(std::int32_t sideIndex) {
    for (UIItem_Mg08_Card* card : cardsOf(sideIndex)) {
        if (card != nullptr) {
            card->raiseMark = card->spreadMark = 0;
        }
    }
}

void MiniGame08::relightHand() {
    const std::uint32_t n = std::min<std::uint32_t>(playerCards.count(), sides[0].deckSize);
    for (std::uint32_t i = 0; i < n; ++i) {
        UIItem_Mg08_Card* card = playerCards[i];
        if (card != nullptr && card->location == Mg08Location::InHand) {
            setLit(card, true);
            card->raiseMark = card->spreadMark = 0;
        }
    }
}

void MiniGame08::lowHpCheck() {
    const UIItem_Mg08_Card* leader = leaderCard(1);
    // Fires once, as lowHpTalk is set afterwards, and not for a leader already at 0. With a full
    // hp of 20, 9 counts as low and 10 does not.
    if (lowHpTalk == 0 && leader != nullptr && leader->data != nullptr && leader->hp > 0 &&
        leader->hp < leader->data->hp / 2) {
        lowHpTalk = 1;
    }
}

void MiniGame08::noMoreToDo() {
    if (!refreshActions(1)) {
        showPrompt(5, false);
        (void)script.run("Mg08_Tutorial_Vs20", kFlagNothingLeft);
    }
}

void MiniGame08::takeDeadCounts() {
    playerDeadCount = static_cast<std::int16_t>(countDeadUnits(0));
    enemyDeadCount = static_cast<std::int16_t>(countDeadUnits(1));
    // actAfterSkill reads this flag to let the opponent speak about a lost unit.
    enemyLostUnit = enemyDeadCount > 0 ? 1 : 0;
}

// Compares the leader's low state with the form on show. A difference starts step 57, from subStep
// 0 to enter the form or 2 to leave it, and the result true tells the caller that the step was
// changed.
bool MiniGame08::leaderFormCheck(std::int32_t sideIndex) {
    const std::uint8_t low = sideIndex == 0 ? playerLeaderLow : enemyLeaderLow;
    const std::uint8_t shown = sideIndex == 0 ? playerLeaderLowShown : enemyLeaderLowShown;
    // Set even when the result is false, so a caller that needs another nextStep must set it after
    // this call.
    nextStep = 13;
    if (low != 0 && shown == 0) {
        // Sides are counted from 1 here: side 0 becomes 1 and side 1 becomes 2.
        triggerSide = static_cast<std::int16_t>(sideIndex + 1);
        subStep = 0;
        step = 57;
        return true;
    }
    if (low == 0 && shown != 0) {
        triggerSide = static_cast<std::int16_t>(sideIndex + 1);
        subStep = 2;
        step = 57;
        return true;
    }
    return false;
}

// Moves the cursor on a board as the shared moves do: left and right step
// through the seven cells, up and down change rows. Returns the direction
// that left the board at its edge (kUp or kDown), else 0; a board that may
// not be left keeps the cursor in its rows.
std::uint32_t MiniGame08::moveCursorOnBoard(bool ownBoard, bool leaves) {
    // Four front cells share three back cells, so a trip may not end where it began: from front
    // cell 2 the cursor goes to 5, and from there back to 1.
    static constexpr std::int16_t kToBack[4] = {4, 5, 5, 6};
    static constexpr std::int16_t kToFront[3] = {0, 1, 3};
    std::uint32_t pressed = 0;
    if (padAction(kLeft, kRepeat)) {
        // Adding the count less one keeps the value from going negative: left from 0 gives 6. Left
        // and right also cross between the rows, from 4 to 3.
        cellCursor = static_cast<std::int16_t>((cellCursor + kCellCount - 1) % kCellCount);
        pressed = kLeft;
    } else if (padAction(kRight, kRepeat)) {
        cellCursor = static_cast<std::int16_t>((cellCursor + 1) % kCellCount);
        pressed = kRight;
    } else if (padAction(kUp, kRepeat)) {
        pressed = kUp;
    } else if (padAction(kDown, kRepeat)) {
        pressed = kDown;
    }
    if (pressed == 0) {
        return 0;
    }
    playSound(kSeCursor);
    if (promptKind != -1) {
        promptOut();
    }
    if (pressed == kUp || pressed == kDown) {
        const bool back = isBackCell(cellCursor);
        // On the screen the player's back row is the lowest, the opponent's
        // the highest.
        const bool towardsBack = ownBoard ? pressed == kDown : pressed == kUp;
        // At the outer edge a board that may be left hands the key back with the cursor unmoved.
        // Otherwise the code goes on and wraps to the other row: down from own cell 6 gives 3.
        if (back == towardsBack) {
            if (leaves) {
                return pressed;
            }
        }
        cellCursor = back ? kToFront[cellCursor - kFrontCells] : kToBack[cellCursor];
    }
    cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
    return 0;
}

void MiniGame08::hideSelectFrame() {
    if (selectFrame != nullptr) {
        selectFrame->fadeTo(0.0f, 0.0f, 0);
    }
    if (selectGlow != nullptr) {
        selectGlow->fadeTo(0.0f, 0.0f, 0);
    }
}

// Shared by skill aiming and the look through the opponent's hand. The cursor returns to
// commandCell and action 1 lets the player choose a command again.
void MiniGame08::cancelAiming() {
    manaPreviewOn = 0;
    playSound(kSeCancel);
    lightAll();
    resetCellMarks();
    promptOut();
    previewsOff();
    cellCursor = commandCell;
    action = 1;
}
