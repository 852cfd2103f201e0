// The aiming of the player's commands in a card match: a skill's targets
// by its kind, the opponent's hand browsed for skill 23, an attack's
// target, and a spell's aiming, casting and payment, each with its
// greying, marks, previews and refusals.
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

// Greys and marks the board for the actor's skill kind, then leaves three results:
// skillTargetMode, the cursor and the next action. actor.data is read without a check, so the
// caller must pass a card that has its data.
void MiniGame08::aimSkill(const UIItem_Mg08_Card& actor) {
    const std::uint16_t kind = actor.data->skillKind;
    const auto greyOwnOthers = [this] {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (n != actorCell) {
                greyCell(0, n);
            }
        }
    };
    // Guarded cards are greyed along with spells, because actSkillTarget refuses a guarded card
    // when a single enemy is aimed at.
    const auto greyEnemySpellsAndGuards = [this] {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* c = cellCard(1, n);
            if (c != nullptr && (isSpellCard(c) || c->guarded != 0)) {
                greyCell(1, n);
            }
        }
    };
    // Reads lit, so it has to run after the greying of the enemy side; run earlier, it would also
    // mark the cards about to be greyed.
    const auto markLitEnemies = [this] {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* c = cellCard(1, n);
            if (c != nullptr && c->lit != 0 && !c->isBlank()) {
                highlightMark(1, n);
            }
        }
    };
    // Mode tells actSkillTarget which board the cursor moves on and which refusals apply: 2 and 5
    // are the player's own side, 3 a single enemy, 4 a row of enemies. Mode 1 leaves nothing to
    // choose.
    std::int16_t mode = 3;
    std::int32_t next = 40;
    switch (kind) {
        case 0:
        case 2:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = cellCard(1, n);
                if (c != nullptr && !c->isBlank()) {
                    greyCell(1, n);
                    if (!c->isToken()) {
                        highlightMark(1, n);
                    }
                }
            }
            // With no target to pick, the skill skips action 40 and goes straight to 41, the
            // action a confirmed target leads to in actSkillTarget.
            mode = 1;
            next = 41;
            break;
        case 1:
        case 6:
        case 9:
        case 18:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                greyCell(1, n);
                // Only occupied own cells can be chosen, so free ones are greyed and the rest
                // marked; actSkillTarget applies the same isFree test when the player decides.
                if (isFree(cellCard(0, n))) {
                    greyCell(0, n);
                } else {
                    highlightMark(0, n);
                }
            }
            mode = 2;
            break;
        case 3:
        case 20:
            // Both boards are greyed and no cell gets a mark, since these kinds aim at no card.
            for (std::int32_t s = 0; s < 2; ++s) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    if (const UIItem_Mg08_Card* c = cellCard(s, n); c != nullptr && !c->isBlank()) {
                        greyCell(s, n);
                    }
                }
            }
            mode = 1;
            next = 41;
            break;
        case 5:
        case 22:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                // These kinds want the opposite of the other own-side skills: the cell must hold a
                // blank card, and an occupied one is refused later.
                if (const UIItem_Mg08_Card* c = cellCard(0, n); c != nullptr && c->isBlank()) {
                    highlightMark(0, n);
                }
            }
            mode = 2;
            break;
        case 7:
        case 13:
        case 17:
        case 19:
        case 21: {
            // The greying comes first because the row test below counts only enemies that are
            // still lit.
            greyEnemySpellsAndGuards();
            greyOwnOthers();
            bool front = false;
            bool back = false;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = cellCard(1, n);
                if (c != nullptr && c->lit != 0 && c->isCard()) {
                    (isBackCell(n) ? back : front) = true;
                }
            }
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                // One lit card is enough to mark its whole row, greyed cells included. With the
                // only lit enemy in cell 5, back is true and front false, so cells 4, 5 and 6 are
                // marked and 0 to 3 are not.
                if (isBackCell(n) ? back : front) {
                    highlightMark(1, n);
                }
            }
            mode = 4;
            break;
        }
        case 12:
        case 26:
            greyOwnOthers();
            greyEnemySpellsAndGuards();
            markLitEnemies();
            // The marks only show who will be hit; the player picks nothing, so this too goes
            // directly to 41.
            mode = 1;
            next = 41;
            break;
        case 15:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                greyCell(1, n);
                const UIItem_Mg08_Card* c = cellCard(0, n);
                // The skill works on a frozen card, so a card with no frozen turns left is greyed.
                // A cell without a card object is neither greyed nor marked.
                if (c != nullptr && (c->isToken() || c->frozenTurns <= 0)) {
                    greyCell(0, n);
                } else if (c != nullptr && c->frozenTurns > 0) {
                    highlightMark(0, n);
                }
            }
            mode = 2;
            break;
        case 23:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                if (const UIItem_Mg08_Card* c = cellCard(1, n); c != nullptr && !c->isBlank()) {
                    greyCell(1, n);
                }
            }
            // Browsing starts at the first card of the opponent's hand, and action 140 replaces
            // the board aiming of action 40.
            handCursor = 0;
            mode = 6;
            next = 140;
            break;
        case 24:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = cellCard(0, n);
                // The leader cannot be picked for this kind, and actSkillTarget repeats the test
                // for mode 5.
                if (isFree(c) || isLeaderCard(c)) {
                    greyCell(0, n);
                } else {
                    highlightMark(0, n);
                }
            }
            mode = 5;
            break;
        default:
            // Greying runs before marking here as well, since markLitEnemies depends on lit.
            greyEnemySpellsAndGuards();
            markLitEnemies();
            greyOwnOthers();
            mode = 3;
            break;
    }
    skillTargetMode = mode;
    // Only the enemy-side modes move the cursor, to the first cell that isn't free, or to 0 if
    // there is none. firstCell doesn't look at guarded, so the cursor may start on a card that
    // mode 3 refuses. In modes 2 and 5 it stays where it was.
    if (mode == 3 || mode == 4) {
        cellCursor = firstCell(1, 0, kCellCount, 0);
    }
    cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
    action = next;
}

// One pass of choosing a skill's target. Cancel is tested before decide and both return, so the
// cursor moves and the previews are rebuilt only on a pass with neither.
void MiniGame08::actSkillTarget() {
    const UIItem_Mg08_Card* actor = cellCard(0, actorCell);
    // The actor is looked up again on each pass; if its card or data is gone, control falls back
    // to action 1.
    if (actor == nullptr || actor->data == nullptr) {
        action = 1;
        return;
    }
    const std::uint16_t kind = actor->data->skillKind;
    const bool ownSide = skillTargetMode == 2 || skillTargetMode == 5;
    // The aiming prompt comes back only when no prompt is up and its time is 0, so a refusal,
    // which gets a time of 5.0, isn't replaced at once.
    if (promptKind == -1 && promptTime == 0.0f) {
        showPrompt(1, false);
    }
    if (gameAction(kCancel)) {
        cancelAiming();
        return;
    }
    if (gameAction(kDecide)) {
        const UIItem_Mg08_Card* own = cellCard(0, cellCursor);
        const UIItem_Mg08_Card* theirs = cellCard(1, cellCursor);
        // A value of -1 means the target is accepted; otherwise this is the number of the prompt
        // that explains the refusal.
        std::int16_t refusal = -1;
        // Kinds 5 and 22 accept only a blank card, which is why they are left out of the general
        // mode 2 test below, where a free cell is the reason to refuse.
        if (kind == 5 && (own == nullptr || !own->isBlank())) {
            refusal = 24;
        } else if (kind == 22 && (own == nullptr || !own->isBlank())) {
            refusal = 9;
        } else if (kind == 15 && (isFree(own) || own->frozenTurns <= 0)) {
            // isFree is tested before frozenTurns, so that a cell without a card is refused before
            // its pointer is read. The tests on guarded below lean on the same order.
            refusal = 9;
        } else if (skillTargetMode == 3 && (isFree(theirs) || theirs->guarded != 0)) {
            refusal = 9;
        } else if (skillTargetMode == 2 && kind != 5 && kind != 22 && isFree(own)) {
            refusal = 9;
        } else if (skillTargetMode == 5 && (isFree(own) || isLeaderCard(own))) {
            refusal = 9;
        }
        if (refusal >= 0) {
            refuse(refusal);
            return;
        }
        // The choice is handed on in targetCell, so the cursor can move afterwards without
        // changing the target.
        targetCell = cellCursor;
        manaPreviewOn = 0;
        action = 41;
        return;
    }
    (void)moveCursorOnBoard(ownSide, false);
    // Runs after the move, so the frame, the card information and the previews below all belong to
    // the new cell.
    pointAtCell(ownSide ? 0 : 1);
    if (skillTargetMode == 2 && (kind == 1 || kind == 6 || kind == 9 || kind == 18)) {
        healKind = 0;
        previewHeal();
    } else if (skillTargetMode == 5 && kind == 24) {
        const UIItem_Mg08_Card* own = cellCard(0, cellCursor);
        // The preview is cleared on each pass; otherwise the figures of the cell the cursor has
        // just left would stay on show.
        clearPreview();
        if (own != nullptr && own->isCard() && !isSpellCard(own) && cellCursor != actorCell) {
            previewShown = 1;
            previewOnPlayerBoard = 1;
            // Both the attack and the hp preview of this cell are set to 1. The actor itself and
            // spell cards get no preview.
            previewPlayerAttack[cellCursor] = previewPlayerHp[cellCursor] = 1;
        }
    } else if (skillTargetMode == 3 || skillTargetMode == 4) {
        // previewDamage takes no argument and is told the case through attackKind. Kind 7 aims in
        // mode 4 and gives 2, a row; kind 10 falls to the default mode 3 and gives 1, a single
        // target.
        attackKind = kind == 12 || kind == 26 ? 3 : skillTargetMode == 4 ? 2 : 1;
        previewDamage();
    }
}

// One pass of looking through the opponent's hand. The hand is counted first because the cursor
// wraps by that count.
void MiniGame08::actBrowseEnemyHand() {
    countHands();
    const std::int16_t n = sides[1].handCount;
    if (promptKind == -1 && promptTime == 0.0f) {
        showPrompt(1, false);
    }
    // cancelAiming lights the board again but leaves the opponent's face and hand marks alone, so
    // cancelling here has to undo those as well.
    const auto resetFaceAndHand = [this] {
        resetOpponentFace();
        clearHandMarks(1);
        layoutHand(1);
    };
    if (gameAction(kCancel)) {
        cancelAiming();
        resetFaceAndHand();
        return;
    }
    if (gameAction(kDecide)) {
        previewShown = 0;
        hideSelectFrame();
        // This is the card's place in the hand, not its index in the card list, which is what
        // actSpellAim stores in the same field. The raised mark is kept for now; actAfterSkill
        // clears it.
        selectedHandIndex = handCursor;
        manaPreviewOn = 0;
        resetOpponentFace();
        layoutHand(1);
        action = 41;
        return;
    }
    // The test on n also keeps the modulo below from dividing by zero when the hand is empty.
    if (n > 0 && (padAction(kLeft, kRepeat) || padAction(kRight, kRepeat))) {
        const bool left = padAction(kLeft, kRepeat);
        // The opponent's face gives away the card under the cursor.
        if (opponentChara != nullptr) {
            const UIItem_Mg08_Card* under = handCardAt(1, handCursor);
            // High hp wins over high cost. A card with hp 5 and cost 6 gives the faces A and G, hp
            // 2 with cost 6 gives C and H, and hp 2 with cost 1 gives 0 for both parts.
            const bool strong = under != nullptr && under->hp >= 4;
            const bool costly = under != nullptr && under->cost >= 4;
            opponentChara->setFacePart(strong ? "A" : costly ? "C" : "0", 1);
            opponentChara->setFacePart(strong ? "G" : costly ? "H" : "0", 3);
        }
        playSound(kSeCursor);
        // Adding n - 1 steps left without going negative: with five cards, left from 0 gives 4,
        // and right from 4 gives 0.
        handCursor = static_cast<std::int16_t>((handCursor + (left ? n - 1 : 1)) % n);
    } else if (padAction(kUp, kRepeat) || padAction(kDown, kRepeat)) {
        playSound(kSeRefused);
    }
    // Looked up again after the move, so exactly the card now under the cursor is raised and the
    // others are lowered. It is null when the hand is empty.
    const UIItem_Mg08_Card* hovered = handCardAt(1, handCursor);
    for (UIItem_Mg08_Card* card : enemyCards) {
        if (card != nullptr) {
            card->raiseMark = card == hovered ? 1 : 0;
        }
    }
    if (hovered != nullptr) {
        moveSelectFrame(6, hovered->status, 0.0f, 0.0f, 0.0f, 0);
    }
    layoutHand(1);
}

// One pass of choosing an attack's target. Pointing and the damage preview come before the input,
// so a cursor move made below shows on the next pass.
void MiniGame08::actAttackTarget() {
    const UIItem_Mg08_Card* actor = cellCard(0, actorCell);
    if (actor == nullptr || actor->data == nullptr) {
        action = 1;
        return;
    }
    const bool reach = canReachBackRow();
    pointAtCell(1);
    attackKind = 0;
    previewDamage();
    if (actor->data->isUnit()) {
        (void)script.run("Mg08_Tutorial_Vs09", 28126);
    }
    if (promptKind == -1 && promptTime == 0.0f) {
        // The long-range prompt needs range 2 and a back cell at either end: an attacker in cell 5
        // aiming at cell 1 gets prompt 31, while one in cell 0 aiming at cell 1 gets 7.
        const bool longShot = actor->data->range == 2 && (isBackCell(actorCell) || isBackCell(cellCursor));
        showPrompt(longShot ? 31 : 7, false);
    }
    if (gameAction(kCancel)) {
        playSound(kSeCancel);
        lightAll();
        resetCellMarks();
        previewsOff();
        promptOut();
        // The cursor goes back from the enemy board to the attacker, so the player's command
        // selection resumes on the same card.
        cellCursor = actorCell;
        action = 1;
        return;
    }
    if (gameAction(kDecide)) {
        const UIItem_Mg08_Card* target = cellCard(1, cellCursor);
        // The tests run from the most basic reason to the most special and the first that fits
        // gives the prompt. The null test must stay first, as the later ones read the card.
        if (target == nullptr || target->isBlank()) {
            refuse(6);
        } else if (isSpellCard(target)) {
            refuse(32);
        } else if (target->guarded != 0) {
            refuse(33);
        } else if (!reach && isBackCell(cellCursor)) {
            // The first cursor may stand on a back cell the attacker cannot
            // reach (only tokens in front): refused as from the back row.
            refuse(29);
        } else {
            targetCell = cellCursor;
            attackKind = 0;
            // Results of an earlier attack are cleared before step 31 is entered, with nextStep
            // already set to 13.
            counterHit = defenderHit = 0;
            nextStep = 13;
            action = 51;
            playSound(kSeDecide);
            enterStep(31);
        }
        return;
    }
    // An attacker with reach may use all the cells of the enemy board; the code below handles only
    // left and right.
    if (reach) {
        (void)moveCursorOnBoard(false, false);
        return;
    }
    // Without reach the cursor stays in the front row.
    if (padAction(kLeft, kRepeat)) {
        // Adding 3 is one step left among the four front cells: from 0 it gives 3. The modulo also
        // brings a cursor from the back row into the front: from cell 5, left gives 0.
        cellCursor = static_cast<std::int16_t>((cellCursor + 3) % kFrontCells);
        playSound(kSeCursor);
    } else if (padAction(kRight, kRepeat)) {
        cellCursor = static_cast<std::int16_t>((cellCursor + 1) % kFrontCells);
        playSound(kSeCursor);
    }
    cursorInBackRow = 0;
}

// Clears up after a skill and returns to the command choice. promptOut has to come before
// noMoreToDo, which may put up a prompt of its own that would otherwise be taken away.
void MiniGame08::actAfterSkill() {
    // The flag is set by takeDeadCounts, so those counts must be taken before this runs.
    if (enemyLostUnit != 0) {
        opponentTalk(opponentId, 17);
    }
    lightAll();
    resetCellMarks();
    promptOut();
    clearHandMarks(1);
    noMoreToDo();
    cellCursor = actorCell;
    lowHpCheck();
    const UIItem_Mg08_Card* actor = cellCard(0, actorCell);
    if (isUnitCard(actor)) {
        (void)script.run("Mg08_Tutorial_Vs12", 28129);
    } else if (isLeaderCard(actor)) {
        (void)script.run("Mg08_Tutorial_Vs17", 28134);
    }
    action = 1;
}

// Does for a spell what aimSkill does for a skill. The spell kind picks the greying, the marks and
// spellTargetMode, and the mode then decides the first cursor cell and the next action.
void MiniGame08::actSpellAim() {
    spellTargetMode = 0;
    // Turns the place in the hand into an index in the card list, because the hand skips cards
    // that are not InHand. The later spell steps fetch the card by this index; listIndexOf gives
    // -1 for a card it doesn't find.
    selectedHandIndex = static_cast<std::int16_t>(listIndexOf(0, handCardAt(0, handCursor)));
    const Mg08CardData* spell = dataTable != nullptr ? dataTable->findCard(selectedCardId) : nullptr;
    const std::uint16_t kind = spell != nullptr ? spell->spellKind : 0;
    const auto greyOwnSpells = [this] {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (isSpellCard(cellCard(0, n))) {
                greyCell(0, n);
            }
        }
    };
    const auto greyBoard = [this](std::int32_t s) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            greyCell(s, n);
        }
    };
    // Like the enemy version below, this reads lit and must follow the greying of its own side.
    const auto markOwnLit = [this] {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* c = cellCard(0, n);
            if (c != nullptr && c->lit != 0 && c->isCard()) {
                highlightMark(0, n);
            }
        }
    };
    const auto markEnemyLit = [this] {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* c = cellCard(1, n);
            if (c != nullptr && c->lit != 0 && !c->isBlank()) {
                highlightMark(1, n);
            }
        }
    };
    switch (kind) {
        case 0:
            manaPreviewOn = 0;
            break;
        case 1:
            greyOwnSpells();
            greyBoard(1);
            spellTargetMode = 2;
            break;
        case 2:
            greyOwnSpells();
            markOwnLit();
            greyBoard(1);
            spellTargetMode = 1;
            break;
        case 3:
        case 12:
        case 13:
            greyOwnSpells();
            greyBoard(1);
            markOwnLit();
            spellTargetMode = 2;
            break;
        case 4:
        case 5:
        case 14:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = cellCard(1, n);
                // Kind 14 greys everything that isn't a unit, while 4 and 5 grey only spells, so
                // an enemy leader stays lit for those two unless it is guarded.
                if (c != nullptr && ((kind == 14 ? !isUnitCard(c) : isSpellCard(c)) || c->guarded != 0)) {
                    greyCell(1, n);
                }
            }
            markEnemyLit();
            greyBoard(0);
            spellTargetMode = kind == 14 ? 6 : 3;
            break;
        case 6:
            for (std::int32_t s = 0; s < 2; ++s) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    // Units on both boards are marked, with nothing to choose, so mode 1 sends the
                    // spell straight on.
                    if (isUnitCard(cellCard(s, n))) {
                        highlightMark(s, n);
                    }
                }
            }
            manaPreviewOn = 0;
            spellTargetMode = 1;
            break;
        case 15: {
            const std::uint32_t n = std::min<std::uint32_t>(playerCards.count(), sides[0].deckSize);
            for (std::uint32_t i = 0; i < n; ++i) {
                UIItem_Mg08_Card* card = playerCards[i];
                if (card == nullptr || card->location != Mg08Location::InHand) {
                    continue;
                }
                // The loop runs over list indexes, which is why selectedHandIndex was converted
                // above. The spell itself is greyed and lowered, and the other hand cards are
                // raised as possible targets.
                const bool self = static_cast<std::int32_t>(i) == selectedHandIndex;
                setLit(card, !self);
                card->raiseMark = self ? 0 : 1;
                card->chosen = 0;
            }
            layoutHand(0);
            greyBoard(0);
            greyBoard(1);
            spellTargetMode = 10;
            break;
        }
        case 16: {
            bool front = false;
            bool back = false;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = cellCard(1, n);
                if (c != nullptr && (isSpellCard(c) || c->guarded != 0)) {
                    greyCell(1, n);
                } else if (c != nullptr && c->isCard()) {
                    (isBackCell(n) ? back : front) = true;
                }
            }
            greyBoard(0);
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                // As with the row skills, one usable card marks the full row; guarded cards and
                // spells don't count towards it.
                if (isBackCell(n) ? back : front) {
                    highlightMark(1, n);
                }
            }
            spellTargetMode = 11;
            break;
        }
        default:
            break;
    }
    // Mode 1 has no target, so it skips action 61 and takes 62, the same action that follows an
    // accepted target.
    if (spellTargetMode == 1) {
        showPrompt(41, false);
        action = 62;
        return;
    }
    if (spellTargetMode == 10) {
        showPrompt(42, false);
        // The first hand card may be the spell itself; actSpellHandTarget refuses it if the player
        // decides there.
        handCursor = 0;
        action = 161;
        return;
    }
    showPrompt(41, false);
    if (spellTargetMode == 2) {
        cellCursor = firstCell(0, 0, kCellCount, 0);
    } else if (spellTargetMode == 6) {
        // firstCell would stop at a leader or a spell as well, so the first enemy unit is searched
        // for here. Without one the cursor stays at 0.
        cellCursor = 0;
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (isUnitCard(cellCard(1, n))) {
                cellCursor = static_cast<std::int16_t>(n);
                break;
            }
        }
    } else {
        cellCursor = firstCell(1, 0, kCellCount, 0);
    }
    cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
    action = 61;
}

// One pass of choosing a spell's target on a board. Mode 2 uses the player's own board and the
// other modes the opponent's.
void MiniGame08::actSpellTarget() {
    const Mg08CardData* spell = dataTable != nullptr ? dataTable->findCard(selectedCardId) : nullptr;
    const std::uint16_t kind = spell != nullptr ? spell->spellKind : 0;
    const bool ownSide = spellTargetMode == 2;
    if (gameAction(kCancel)) {
        previewsOff();
        playSound(kSeCancel);
        lightAll();
        clearMoving();
        resetCellMarks();
        // The spell is still in the hand, so cancelling returns to action 0, not to action 1 as a
        // cancelled skill does.
        action = 0;
        return;
    }
    if (gameAction(kDecide)) {
        previewShown = 0;
        manaPreviewOn = 0;
        const UIItem_Mg08_Card* c = cellCard(ownSide ? 0 : 1, cellCursor);
        bool refused = false;
        if (spellTargetMode == 2) {
            refused = isFree(c);
        } else if (spellTargetMode == 3) {
            // Free cells are sorted out first, so guarded is read only from a real card. Mode 6
            // refuses the leader too.
            refused = isFree(c) || c->guarded != 0;
        } else if (spellTargetMode == 6) {
            refused = isFree(c) || isLeaderCard(c) || c->guarded != 0;
        }
        if (refused) {
            refuse(20);
            return;
        }
        playSound(kSeDecide);
        targetCell = cellCursor;
        action = 62;
        return;
    }
    const std::int16_t before = cellCursor;
    (void)moveCursorOnBoard(ownSide, false);
    // moveCursorOnBoard takes the prompt down on a cursor key, so it is put back here while aiming
    // goes on.
    if (cellCursor != before) {
        showPrompt(41, false);
    }
    pointAtCell(ownSide ? 0 : 1);
    if (ownSide) {
        // Clearing the whole own side first leaves moving set on just the card under the cursor.
        clearMoving();
        UIItem_Mg08_Card* c = cellCard(0, cellCursor);
        if (c != nullptr) {
            c->moving = 1;
        }
        if (kind == 1 && !isFree(c)) {
            growthPreviewAt = 1;
            previewGrowth();
        } else if (kind == 3 || kind == 13) {
            // healKind, like growthPreviewAt and attackKind here, must be set before its preview
            // call: kind 3 gives 3 and kind 13 gives 4.
            healKind = kind == 3 ? 3 : 4;
            previewHeal();
        } else if (kind == 12) {
            previewSpellAttack();
        }
    } else if (kind == 5 || kind == 16) {
        attackKind = kind == 5 ? 4 : 5;
        previewDamage();
    }
}

// One pass of choosing another card of the player's hand as a spell's target. The choice isn't
// copied anywhere here; handCursor still holds it when action 62 begins.
void MiniGame08::actSpellHandTarget() {
    countHands();
    const std::int16_t n = sides[0].handCount;
    // The index may be -1, which would become a huge number as unsigned, so it is raised to 0
    // first.
    const auto chosenSpell = [this] { return listCard(0, static_cast<std::uint32_t>(std::max<std::int16_t>(selectedHandIndex, 0))); };
    if (gameAction(kCancel)) {
        previewsOff();
        playSound(kSeCancel);
        lightAll();
        clearMoving();
        // Undoes the greying and raising done by actSpellAim. That also cleared the spell's chosen
        // flag, so the flag is set again below before the hand is laid out.
        relightHand();
        if (UIItem_Mg08_Card* spell = chosenSpell(); spell != nullptr) {
            spell->chosen = 1;
        }
        layoutHand(0);
        // Back on the spell in the hand.
        handCursor = 0;
        // The spell is known by its list index, so its place in the hand has to be searched for;
        // the cursor stays at 0 if it isn't found.
        for (std::int16_t k = 0; k < n; ++k) {
            if (handCardAt(0, k) == chosenSpell()) {
                handCursor = k;
            }
        }
        resetCellMarks();
        action = 0;
        return;
    }
    if (gameAction(kDecide)) {
        UIItem_Mg08_Card* hovered = handCardAt(0, handCursor);
        // A spell cannot be its own target.
        if (hovered == chosenSpell()) {
            refuse(20);
            return;
        }
        const std::uint32_t count = std::min<std::uint32_t>(playerCards.count(), sides[0].deckSize);
        for (std::uint32_t i = 0; i < count; ++i) {
            UIItem_Mg08_Card* card = playerCards[i];
            if (card == nullptr || card->location != Mg08Location::InHand) {
                continue;
            }
            // The spell and its target stay lit and raised together, and the rest of the hand is
            // greyed.
            const bool picked = card == hovered || card == chosenSpell();
            setLit(card, picked);
            card->raiseMark = picked ? 1 : 0;
        }
        layoutHand(0);
        playSound(kSeDecide);
        action = 62;
        return;
    }
    if (n > 0 && (padAction(kLeft, kRepeat) || padAction(kRight, kRepeat))) {
        handCursor = static_cast<std::int16_t>((handCursor + (padAction(kLeft, kRepeat) ? n - 1 : 1)) % n);
        playSound(kSeCursor);
        if (promptKind != -1) {
            promptOut();
        }
    } else if (padAction(kUp, kRepeat) || padAction(kDown, kRepeat)) {
        playSound(kSeRefused);
    }
    if (const UIItem_Mg08_Card* hovered = handCardAt(0, handCursor); hovered != nullptr) {
        moveSelectFrame(6, hovered->status, 0.0f, 0.0f, 0.0f, 0);
        showCardInfo(hovered, padAction(kInfo, kHeld));
    }
}

// Pays for the spell and takes it out of the hand. If no card is found, nothing is paid, but the
// clearing up still runs and action 70 follows.
void MiniGame08::actSpellCast() {
    UIItem_Mg08_Card* spell = listCard(0, static_cast<std::uint32_t>(std::max<std::int16_t>(selectedHandIndex, 0)));
    if (spell != nullptr) {
        payMana(spell->cost);
        spell->chosen = 0;
        spell->raiseMark = spell->spreadMark = 0;
        // Has to come before the hand is sorted and laid out, because a card counts as part of the
        // hand only while its location is InHand.
        spell->location = Mg08Location::Used;
    }
    spellTargetMode = 0;
    promptOut();
    sortHandFirst(0);
    layoutHand(0);
    lightAll();
    clearMoving();
    // Lights the hand cards that a spell aimed at the hand had left greyed.
    relightHand();
    resetCellMarks();
    lowHpCheck();
    action = 70;
}
