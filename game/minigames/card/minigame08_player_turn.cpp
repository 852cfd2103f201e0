// The player's turn of a card match (match step 13): the end-of-match test,
// the opponent's low-hp line, its idle motions while the player thinks, and
// the player's action state: the hand and the two boards under the cursor,
// playing a hand card, a unit's command menu, and what follows a command
// once its steps are done.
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

// Measured in the same unit as the dt that stepPlayerTurn adds up.
constexpr float kIdleMotionPeriod = 10.0f;
constexpr std::int32_t kSkillStartFx = 10;
// Set by actAfterPlacing once a unit is down. Until then playHandCard greys the back row and
// actPlaceUnit refuses its cells, so the first unit has to go to the front.
constexpr std::uint16_t kFlagBackRowOpen = 28121;
constexpr std::uint16_t kFlagNothingMore = 28137;

}  // namespace

// Runs one action state per call and returns 0 while the match goes on. An action that needs
// another match step stores the follow-up action and nextStep = 13 before leaving, so the turn
// resumes at that follow-up when the step hands back. A normal attack goes on from 51, a skill
// from 42 and a spell from 70, each through leader hp, dead counts and death triggers before the
// cursor is given back.
std::int32_t MiniGame08::stepPlayerTurn(float dt) {
    // Tested before any input is read, so a decided match takes no further command.
    if (const std::int16_t outcome = checkMatchEnd(); outcome != 0) {
        return outcome;
    }
    // The value 1 means the line is due and 2 that it was said, which stops it from repeating on
    // the next call.
    if (lowHpTalk == 1) {
        opponentTalk(opponentId, 11);
        lowHpTalk = 2;
    }
    turnTime += dt;
    // The timer restarts from zero rather than keeping the remainder, and input does not reset it
    // here.
    if (turnTime > kIdleMotionPeriod) {
        turnTime = 0.0f;
        changeIdleMotion();
    }
    switch (action) {
        case 0: actHand(); break;
        case 1: actOwnBoard(); break;
        case 2: actEnemyBoard(); break;
        case 10: actPlaceUnit(); break;
        case 11: actAfterPlacing(); break;
        case 20: actMoveTarget(); break;
        case 21:
            // After a move, refreshActions(1) tells whether a ready or moved unit or a payable
            // hand card is left. If so, the command menu opens again at commandCell; if not, the
            // player gets prompt 5 and the board cursor.
            if (refreshActions(1)) {
                action = 30;
            } else {
                showPrompt(5, false);
                (void)script.run("Mg08_Tutorial_Vs20", kFlagNothingMore);
                action = 1;
            }
            break;
        case 30: actOpenCommands(); break;
        case 31: actCommands(); break;
        case 40: actSkillTarget(); break;
        case 41: {
            const UIItem_Mg08_Card* actor = cellCard(0, actorCell);
            if (actor != nullptr && actor->data != nullptr && actor->data->skillKind != 5) {
                playEffectAtCard(kSkillStartFx, actor, 0.0f, 1.0f);
                playSound(kSeDecide);
            }
            // startSkill writes the match step itself, so action 42 is stored for the return to
            // step 13. If the skill has no step of its own, the match stays in 13 and 42 simply
            // runs on the next call.
            startSkill();
            action = 42;
            break;
        }
        case 42:
            if (UIItem_Mg08_Card* actor = cellCard(0, actorCell); actor != nullptr) {
                actor->actState = Mg08ActState::Done;
            }
            updateLeaderHp();
            // With leader 46 on either side, the route is 143, 144, 145, which checks both
            // leaders' form one call at a time. Without it, the checks are skipped and 145 comes
            // next. updateLeaderHp has to run first because it refreshes the low-hp marks of that
            // leader.
            action = sides[0].leaderId == 46 || sides[1].leaderId == 46 ? 143 : 145;
            break;
        case 143:
        case 151:
        case 171:
            // Serves three chains at once: 143 to 144, 151 to 152 and 171 to 172. The numbers must
            // stay consecutive, since the next state is reached by adding one.
            ++action;
            (void)leaderFormCheck(0);
            break;
        case 144:
        case 152:
        case 172:
            ++action;
            (void)leaderFormCheck(1);
            break;
        case 145:
            skillTargetMode = 0;
            takeDeadCounts();
            action = 43;
            break;
        case 43:
        case 52:
        case 71:
            nextStep = 13;
            // A spell (71) has no attacking unit on the board, so the survivor test is left out;
            // skills (43) and attacks (52) keep it.
            skipSurvivorCheck = action == 71 ? 1 : 0;
            // A false result means a trigger has started another step. The action then stays as it
            // is, and the pass is entered again after that step, until it returns true and 43
            // becomes 44, 52 becomes 53 or 71 becomes 72.
            if (resolveDeathTriggers()) {
                ++action;
            }
            break;
        case 44:
        case 53:
            nextStep = 13;
            enterStep(40);
            ++action;
            break;
        case 45: actAfterSkill(); break;
        case 50: actAttackTarget(); break;
        case 51:
        case 70: {
            updateLeaderHp();
            const bool form = sides[0].leaderId == 46 || sides[1].leaderId == 46;
            // Keeps the two chains apart: an attack goes from 51 to 151 or 153, a spell from 70 to
            // 171 or 173. The higher number of each pair skips the form checks.
            action = action == 51 ? (form ? 151 : 153) : (form ? 171 : 173);
            break;
        }
        case 153:
        case 173:
            nextStep = 13;
            takeDeadCounts();
            action = action == 153 ? 52 : 71;
            break;
        case 54:
            resetCellMarks();
            noMoreToDo();
            // The cursor goes back to the attacker, because during the aim it was on the enemy
            // board.
            cellCursor = actorCell;
            lowHpCheck();
            if (enemyLostUnit != 0) {
                opponentTalk(opponentId, 17);
            }
            action = 1;
            break;
        case 60: actSpellAim(); break;
        case 61: actSpellTarget(); break;
        case 62:
            hideSelectFrame();
            startSpell();
            waitTime = 0.45f;
            // Stored after startSpell has chosen the spell's step, so that actSpellCast takes over
            // when the match is back in step 13.
            action = 63;
            break;
        case 63: actSpellCast(); break;
        case 72:
            sortHandFirst(0);
            layoutHand(0);
            nextStep = 13;
            enterStep(40);
            action = 73;
            break;
        case 73:
            noMoreToDo();
            countHands();
            // The played spell may have been the last hand card. With cards left the cursor
            // restarts at the first one; otherwise it goes to the board at the spell's target
            // cell.
            if (sides[0].handCount > 0) {
                handCursor = 0;
                action = 0;
            } else {
                cellCursor = targetCell;
                action = 1;
            }
            if (enemyLostUnit != 0) {
                opponentTalk(opponentId, 17);
            }
            break;
        case 140: actBrowseEnemyHand(); break;
        case 161: actSpellHandTarget(); break;
        default:
            break;
    }
    return 0;
}

// Handles input first and then redraws the choice, the info panel and the previews for the card
// under the cursor. Paths that leave the hand return early, so these are not set up for a state
// that no longer uses them.
void MiniGame08::actHand() {
    countHands();
    // An empty hand cannot hold the cursor, and the modulo further down would divide by zero, so
    // control passes to the player's board.
    if (sides[0].handCount == 0) {
        action = 1;
        cellCursor = firstCell(0, 0, kCellCount, 5);
        return;
    }
    manaPreviewOn = 1;
    // The hand can have shrunk since the cursor was last used.
    if (handCursor >= sides[0].handCount) {
        handCursor = 0;
    }
    if (gameAction(kDecide)) {
        playHandCard();
        // A refused card leaves action at 0, in which case the rest of the method still has to
        // refresh the hand display.
        if (action != 0) {
            return;
        }
    } else if (padAction(kLeft, kRepeat) || padAction(kRight, kRepeat)) {
        const std::int16_t n = sides[0].handCount;
        // Moving left adds n - 1 so that the sum stays positive: with 5 cards, left from 0 gives
        // (0 + 4) % 5 = 4, and right from 4 gives (4 + 1) % 5 = 0.
        handCursor = static_cast<std::int16_t>((handCursor + (padAction(kLeft, kRepeat) ? n - 1 : 1)) % n);
        playSound(kSeCursor);
        if (promptKind != -1) {
            promptOut();
        }
    } else if (padAction(kUp, kRepeat) || padAction(kDown, kRepeat)) {
        const bool up = padAction(kUp, kRepeat);
        manaPreviewOn = 0;
        unchooseHand(0);
        playSound(kSeCursor);
        // The three zones form a vertical ring: up from the hand leads to the player's board, and
        // down wraps round to the enemy board.
        if (up) {
            cellCursor = firstCell(0, kFrontCells, kCellCount, 4);
            action = 1;
        } else {
            cellCursor = firstCell(1, kFrontCells, kCellCount, 4);
            action = 2;
        }
        cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
        return;
    } else if (padAction(kEndTurn, kPressed)) {
        enterStep(25);
        return;
    }
    // The card under the cursor is chosen, with the frame and the panel.
    const UIItem_Mg08_Card* hovered = handCardAt(0, handCursor);
    // Bounded by both the list length and the deck size, so no index runs past the cards the list
    // really holds.
    const std::uint32_t n = std::min<std::uint32_t>(playerCards.count(), sides[0].deckSize);
    for (std::uint32_t i = 0; i < n; ++i) {
        UIItem_Mg08_Card* card = playerCards[i];
        if (card != nullptr && card->location == Mg08Location::InHand) {
            // Rewritten for the whole hand on each call, which leaves at most one card chosen and
            // clears the mark of the card the cursor has left.
            card->chosen = card == hovered ? 1 : 0;
        }
    }
    if (hovered == nullptr || hovered->data == nullptr) {
        return;
    }
    layoutHand(0);
    moveSelectFrame(6, hovered->status, 0.0f, 0.0f, 0.0f, 0);
    showCardInfo(hovered, padAction(kInfo, kHeld));
    // This is the position in the side's full card list, not the position within the hand that
    // handCursor holds.
    selectedHandIndex = static_cast<std::int16_t>(listIndexOf(0, hovered));
    if (hovered->data->isSpell() && hovered->data->spellKind == 2) {
        // previewHeal takes no argument, so the mode is put in healKind before the call.
        healKind = 2;
        previewHeal();
    } else if (hovered->data->isSpell() && hovered->data->spellKind == 6) {
        clearPreview();
        previewShown = 1;
        previewOnPlayerBoard = 0;
        for (std::int32_t c = 0; c < kCellCount; ++c) {
            const UIItem_Mg08_Card* own = cellCard(0, c);
            const UIItem_Mg08_Card* theirs = cellCard(1, c);
            if (own != nullptr && own->isCard() && own->element() == 1) {
                previewPlayerAttack[c] = previewPlayerHp[c] = 1;
            }
            if (theirs != nullptr && theirs->isCard() && theirs->element() == 1) {
                previewEnemyAttack[c] = previewEnemyHp[c] = 1;
            } else if (theirs != nullptr && theirs->isCard() && theirs->barrier == 0 && theirs->guarded == 0 &&
                       theirs->element() < 4) {
                previewEnemyHp[c] = -2;
            }
        }
    }
    manaPreview = hovered->cost;
    bool started = false;
    // The unit tutorial waits for a unit the player can pay for; the spell tutorial does not look
    // at mana.
    if (hovered->data->isUnit() && hovered->cost <= sides[0].mana) {
        started = script.run("Mg08_Tutorial_Vs04", 28120);
    } else if (hovered->data->isSpell()) {
        started = script.run("Mg08_Tutorial_Vs19", 28136);
    }
    if (started) {
        hideSelectFrame();
    }
}

// Accepting a card is signalled through action alone: a spell sets 60 and a unit sets 10. Each
// refusal leaves action as it was, which is what actHand tests after the call.
void MiniGame08::playHandCard() {
    UIItem_Mg08_Card* card = handCardAt(0, handCursor);
    if (card == nullptr || card->data == nullptr) {
        return;
    }
    // A cost equal to the remaining mana is accepted: 3 mana plays a card of cost 3, but not one
    // of cost 4.
    if (sides[0].mana < card->cost) {
        refuse(25);
        (void)script.run(card->data->isUnit() ? "Mg08_Tutorial_Vs06a" : "Mg08_Tutorial_Vs06b", 28123);
        return;
    }
    // The card played is the one chosen under the cursor.
    card->chosen = 1;
    if (card->data->isSpell()) {
        selectedCardId = static_cast<std::int16_t>(card->cardId);
        action = 60;
        playSound(kSeDecide);
        return;
    }
    if (card->data->isLeader()) {
        return;
    }
    selectedCardId = static_cast<std::int16_t>(card->cardId);
    const bool tokenCard = card->isToken();
    std::int16_t at = -1;
    // The lowest blank cell wins. A cell with a token is considered in the second pass alone, when
    // no blank is left and the card is not itself a token.
    for (std::int32_t n = 0; n < kCellCount && at < 0; ++n) {
        if (UIItem_Mg08_Card* c = cellCard(0, n); c != nullptr && c->isBlank()) {
            at = static_cast<std::int16_t>(n);
        }
    }
    for (std::int32_t n = 0; n < kCellCount && at < 0 && !tokenCard; ++n) {
        if (UIItem_Mg08_Card* c = cellCard(0, n); c != nullptr && c->isToken()) {
            at = static_cast<std::int16_t>(n);
        }
    }
    if (at < 0) {
        refuse(12);
        return;
    }
    cellCursor = at;
    cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
    KX3App* app = getApp();
    const bool backOpen = app != nullptr && app->checkFlag(kFlagBackRowOpen);
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(0, n);
        const bool target = c != nullptr && (tokenCard ? !c->isToken() : (c->isBlank() || c->isToken()));
        // Tested before the target rule, so that a blank back cell is greyed rather than
        // highlighted while the back row is closed.
        if (!backOpen && isBackCell(n)) {
            greyCell(0, n);
        } else if (target) {
            highlightMark(0, n);
        } else {
            greyCell(0, n);
        }
        if (const UIItem_Mg08_Card* theirs = cellCard(1, n); theirs != nullptr && !theirs->isBlank()) {
            greyCell(1, n);
        }
    }
    showPrompt(8, false);
    playSound(kSeDecide);
    action = 10;
}

// Deciding on a unit opens its menu, unless its state forbids acting. A refusal does not return,
// so the cursor can still move and the pointer is redrawn in the same call.
void MiniGame08::actOwnBoard() {
    if (gameAction(kDecide)) {
        const UIItem_Mg08_Card* card = cellCard(0, cellCursor);
        if (isFree(card)) {
            refuse(-1);
        } else if (card->actState == Mg08ActState::Frozen) {
            refuse(27);
        } else if (card->actState == Mg08ActState::Entered) {
            refuse(28);
        } else if (card->actState == Mg08ActState::Done) {
            refuse(26);
        } else {
            // commandCell remembers whose menu is open. The command handlers copy it to actorCell,
            // and cancelling a move puts the cursor back on it.
            commandCell = cellCursor;
            playSound(kSeDecide);
            action = 30;
            return;
        }
    } else if (padAction(kEndTurn, kPressed)) {
        enterStep(25);
        return;
    }
    // The result is the direction in which the cursor left the board, up to the enemy board or
    // down to the hand. If the hand is empty, actHand sends control straight back here.
    const std::uint32_t left = moveCursorOnBoard(true, true);
    if (left == kUp) {
        action = 2;
        pointAtCell(1);
        return;
    }
    if (left == kDown) {
        handCursor = 0;
        action = 0;
        return;
    }
    pointAtCell(0);
}

void MiniGame08::actEnemyBoard() {
    if (padAction(kEndTurn, kPressed)) {
        enterStep(25);
        return;
    }
    const std::uint32_t left = moveCursorOnBoard(false, true);
    if (left == kUp) {
        handCursor = 0;
        action = 0;
        return;
    }
    if (left == kDown) {
        action = 1;
        pointAtCell(0);
        return;
    }
    pointAtCell(1);
}

// Chooses the cell for the unit picked in playHandCard. A refused cell keeps action 10, so the
// player can try another or cancel back to the hand.
void MiniGame08::actPlaceUnit() {
    KX3App* app = getApp();
    if (gameAction(kDecide)) {
        const bool allowed = (app != nullptr && app->checkFlag(kFlagBackRowOpen)) || !isBackCell(cellCursor);
        const UIItem_Mg08_Card* c = cellCard(0, cellCursor);
        if (!allowed) {
            refuse(-1);
            (void)script.run("Mg08_Tutorial_Vs04_Front", 0);
        } else if (c != nullptr && (c->isBlank() || c->isToken())) {
            targetCell = cellCursor;
            nextStep = 13;
            // Set before enterStep so that actAfterPlacing runs when step 22 hands back to 13.
            action = 11;
            playSound(kSeDecide);
            enterStep(22);
            return;
        } else {
            refuse(13);
        }
    } else if (gameAction(kCancel)) {
        playSound(kSeCancel);
        resetCellMarks();
        lightAll();
        promptOut();
        action = 0;
        return;
    }
    (void)moveCursorOnBoard(true, false);
    // Brings the placing prompt back once no other prompt is up and the prompt timer stands at
    // zero.
    if (promptKind == -1 && promptTime == 0.0f) {
        showPrompt(8, false);
    }
    pointAtCell(0);
}

// While a tutorial script starts, the method returns with action still 11 and is entered again.
// The back row opens and the cursor is released after both script calls have been passed.
void MiniGame08::actAfterPlacing() {
    if (script.run("Mg08_Tutorial_Vs07", 28124)) {
        return;
    }
    const UIItem_Mg08_Card* placed = cellCard(0, targetCell);
    if (placed != nullptr && placed->data != nullptr && placed->data->haste == 2 &&
        script.run("Mg08_Tutorial_Vs08", 28125)) {
        return;
    }
    if (KX3App* app = getApp(); app != nullptr) {
        app->setFlag(kFlagBackRowOpen);
    }
    noMoreToDo();
    action = 1;
}

void MiniGame08::actMoveTarget() {
    if (gameAction(kDecide)) {
        targetCell = cellCursor;
        playSound(kSeDecide);
        // Choosing the unit's own cell counts as staying put: its moved state is set here
        // directly, with no move step, and the turn goes on at 21 as after a real move.
        if (targetCell == actorCell) {
            if (UIItem_Mg08_Card* card = cellCard(0, actorCell); card != nullptr) {
                setMovedState(*card, actorCell);
            }
            resetCellMarks();
            lightAll();
            promptOut();
            action = 21;
            return;
        }
        const UIItem_Mg08_Card* to = cellCard(0, targetCell);
        action = 21;
        nextStep = 13;
        // A token on the target cell takes step 24 instead of the plain move step 23; the growth
        // preview below announces the same case.
        enterStep(to != nullptr && to->isToken() ? 24 : 23);
        return;
    }
    if (gameAction(kCancel)) {
        playSound(kSeCancel);
        resetCellMarks();
        previewsOff();
        lightAll();
        promptOut();
        // Cancelling returns to the board at the unit, not to its menu, so the command has to be
        // opened again.
        cellCursor = commandCell;
        action = 1;
        return;
    }
    (void)moveCursorOnBoard(true, false);
    pointAtCell(0);
    if (const UIItem_Mg08_Card* at = cellCard(0, cellCursor); at != nullptr && at->isToken()) {
        growthPreviewAt = 0;
        previewGrowth();
    } else if (previewShown != 0) {
        previewsOff();
    }
}

// Builds the menu afresh from the unit's present state. The values 0, 1 and 2 given to the entries
// are what actCommands switches on, so the two must change together.
void MiniGame08::actOpenCommands() {
    const UIItem_Mg08_Card* card = cellCard(0, commandCell);
    if (menuWindow == nullptr || card == nullptr || card->data == nullptr) {
        action = 1;
        return;
    }
    const auto text = [this](std::int32_t id) {
        const char* t = dataTable != nullptr ? dataTable->findText(id) : nullptr;
        // A missing table or text gives an empty label instead of a null pointer.
        return t != nullptr ? t : "";
    };
    const std::uint32_t off = ListMenuEntry::kDisabled;
    // Made invisible at once, so the old entries are not seen while the list is rebuilt and the
    // window is moved.
    menuWindow->fadeTo(0.0f, 0.0f, 0);
    menuWindow->menu.clearItems();
    // These tests for greying an entry match the refusals in commandAttack, commandMove and
    // commandSkill; a rule changed in one place has to be changed in the other.
    const bool attackOff = isBackCell(commandCell) && card->data->range != 2;
    const bool moveOff = card->actState == Mg08ActState::Moved || card->actState == Mg08ActState::MovedSpent ||
                         card->actState == Mg08ActState::Done;
    menuWindow->menu.addItem(text(25), 0, attackOff ? off : 0, 0);
    menuWindow->menu.addItem(text(23), 1, moveOff ? off : 0, 0);
    std::int16_t count = 2;
    if (card->data->skillKind != 0) {
        // With 2 mana left and a skill cost of 3 the entry is greyed, as it is when the skill is
        // not ready.
        const bool skillOff = card->skillReady == 0 || sides[0].mana < card->data->skillCost;
        menuWindow->menu.addItem(text(24), 2, skillOff ? off : 0, 0);
        count = 3;
    }
    menuWindow->menu.openList(0, 0, 0, true, count, true);
    menuWindow->setCursor(0, 0);
    menuWindow->show();
    const UIItem::Vector2 at = card->status != nullptr ? card->status->getWorldPosition(true, true) : UIItem::Vector2(0.0f, 0.0f);
    menuWindow->moveTo(at.getX() + 40.0f, at.getY() - 20.0f, 0.0f, 0);
    menuWindow->fadeTo(1.0f, 0.1f, 0);
    action = 31;
}

// Fades the window out at once but leaves its entries in place; actOpenCommands clears them before
// the next use.
void MiniGame08::hideCommands() {
    if (menuWindow != nullptr) {
        menuWindow->fadeTo(0.0f, 0.0f, 0);
    }
}

void MiniGame08::actCommands() {
    UIItem_Mg08_Card* card = cellCard(0, commandCell);
    const ListMenuEntry* entry = menuWindow != nullptr ? menuWindow->getSelectedEntry() : nullptr;
    // The card and the entry are looked up anew on each call, and if either is missing the menu
    // state gives way to the board cursor.
    if (card == nullptr || card->data == nullptr || entry == nullptr) {
        action = 1;
        return;
    }
    if (entry->value == 2) {
        manaPreview = card->data->skillCost;
        manaPreviewOn = 1;
    }
    if (gameAction(kCancel)) {
        manaPreviewOn = 0;
        hideCommands();
        playSound(kSeCancel);
        action = 1;
        return;
    }
    if (gameAction(kDecide)) {
        // Hidden before the command runs, since each handler moves action on, either to its own
        // aiming state or back to the board after a refusal.
        hideCommands();
        switch (entry->value) {
            case 0: commandAttack(*card); break;
            case 1: commandMove(*card); break;
            default: commandSkill(*card); break;
        }
        return;
    }
    if (padAction(kUp, kRepeat) || padAction(kLeft, kRepeat)) {
        menuWindow->menu.cursorUp();
        playSound(kSeCursor);
    } else if (padAction(kDown, kRepeat) || padAction(kRight, kRepeat)) {
        menuWindow->menu.cursorDown();
        playSound(kSeCursor);
    }
}

void MiniGame08::commandAttack(UIItem_Mg08_Card& card) {
    const bool reach = card.data->range == 2;
    if (isBackCell(commandCell) && !reach) {
        refuse(29);
        action = 1;
        (void)script.run("Mg08_Tutorial_Vs14", 28131);
        return;
    }
    if (reach) {
        (void)script.run("Mg08_Tutorial_Vs15", 28132);
    }
    playSound(kSeDecide);
    // Must come before canReachBackRow, which reads the attacker's range through actorCell.
    actorCell = commandCell;
    const bool backReachable = canReachBackRow();
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* theirs = cellCard(1, n);
        // Ruled out as targets are spell cards, guarded cards and, while the enemy front still
        // blocks the way, the whole back row. The next loop marks the non-blank cards that are
        // still lit, so it has to run after this one has finished.
        if (theirs != nullptr && (isSpellCard(theirs) || theirs->guarded != 0 || (!backReachable && isBackCell(n)))) {
            greyCell(1, n);
        }
        if (n != actorCell) {
            greyCell(0, n);
        }
    }
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* theirs = cellCard(1, n);
        if (theirs != nullptr && theirs->lit != 0 && !theirs->isBlank()) {
            highlightMark(1, n);
        }
    }
    cellCursor = firstCell(1, 0, kCellCount, 0);
    cursorInBackRow = isBackCell(cellCursor) ? 1 : 0;
    action = 50;
}

void MiniGame08::commandMove(UIItem_Mg08_Card& card) {
    if (card.actState == Mg08ActState::Moved || card.actState == Mg08ActState::MovedSpent ||
        card.actState == Mg08ActState::Done) {
        refuse(30);
        action = 1;
        return;
    }
    actorCell = commandCell;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        // The whole of the player's board is offered, the unit's own cell included, which
        // actMoveTarget reads as staying put.
        highlightMark(0, n);
        greyCell(1, n);
    }
    showPrompt(3, false);
    playSound(kSeDecide);
    (void)script.run("Mg08_Tutorial_Vs18", 28135);
    action = 20;
}

void MiniGame08::commandSkill(UIItem_Mg08_Card& card) {
    const std::uint16_t kind = card.data->skillKind;
    // Refreshes the hand counts, because skill kind 23 is refused when the enemy hand is empty.
    countHands();
    bool ownBlank = false;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(0, n); c != nullptr && c->isBlank()) {
            ownBlank = true;
        }
    }
    bool discarded = false;
    for (const UIItem_Mg08_Card* c : playerCards) {
        discarded = discarded || (c != nullptr && c->location == Mg08Location::Discarded);
    }
    // The order of the checks decides which refusal is shown: kind 5 with neither a blank cell nor
    // a discarded card reports 34, not 23. No mana is taken here; startSkill does that for the
    // kinds that pay first.
    if (card.skillReady == 0 || sides[0].mana < card.data->skillCost || (kind == 23 && sides[1].handCount == 0)) {
        refuse(15);
        action = 1;
        return;
    }
    if ((kind == 5 || kind == 22) && !ownBlank) {
        refuse(34);
        action = 1;
        return;
    }
    if (kind == 5 && !discarded) {
        refuse(23);
        action = 1;
        return;
    }
    playSound(kSeDecide);
    showPrompt(1, false);
    actorCell = commandCell;
    aimSkill(card);
}
