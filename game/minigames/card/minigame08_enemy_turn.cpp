// The opponent's turn of a card match (match step 19): one decision a
// frame within the turn's ten seconds. Spells and units from the hand,
// card 32's halved cost, then each card on the board in turn: a move, a
// skill or an attack; every decision that changes the board starts one of
// the match's steps, which come back here through nextStep.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_sprite.h"

using namespace Mg08Match;

namespace {

constexpr float kTurnLimit = 10.0f;
constexpr std::int32_t kSkillEffect = 10;
// These two values are the side index passed to cellCard, listCard and sides[]. aiAfterAction
// relies on the same numbering when it walks side 0 and then side 1.
constexpr std::int32_t kAiOwn = 1;
constexpr std::int32_t kAiPlayer = 0;
constexpr std::uint16_t kFirstMatchFlag = 28113;

// Gives 0 to 99, so `aiRoll() < 70` passes for 70 of the 100 values. A threshold of 100 or more
// passes on any roll, and one of 0 or less on none. Each call draws again, so a condition that
// calls it twice has two chances.
std::uint32_t aiRoll() { return randomUint() % 100; }

// Reads c directly, so callers must rule out an empty cell first, as aiChooseActor does with
// isFree. Moved is not in the list: a card that has moved or stayed can still act.
bool aiSpent(const UIItem_Mg08_Card* c) {
    return c->actState == Mg08ActState::Frozen || c->actState == Mg08ActState::Entered || c->actState == Mg08ActState::Done;
}
// The skill kinds that aiSkillOrAttack aims with pickMostHurtOwnCard. Keep the two lists the same,
// or a healer is played by one rule and aimed by another.
bool isHealer(std::uint16_t kind) { return kind == 6 || kind == 9 || kind == 18; }

}  // namespace

// What may be spent from the hand while the leader's skill stays affordable. With 7 mana and a
// skill cost of 3 it gives 4, or the full 7 once aiUseLeaderSkill is 0. The result can be
// negative: 2 mana against a cost of 3 gives -1, and then even a card that costs 0 is refused. It
// reads the stored aiOwnLeaderCell and does not refresh it.
std::int32_t MiniGame08::aiBudget() {
    const UIItem_Mg08_Card* leader = cellCard(kAiOwn, aiOwnLeaderCell);
    const std::int32_t cost = leader != nullptr && leader->data != nullptr ? leader->data->skillCost : 0;
    return sides[kAiOwn].mana - (aiUseLeaderSkill != 0 ? cost : 0);
}

// Tells whether a unit is worth playing now. Healers wait until a card is hurt, the leader is weak
// or the deck has run out; kind 15 waits for a frozen card or a weak leader and gets no exception
// for an empty deck. Other kinds pass at once, and a card without data is refused.
bool MiniGame08::aiHurtOrFrozenNeed(const UIItem_Mg08_Card& card) {
    if (card.data == nullptr) {
        return false;
    }
    const std::uint16_t kind = card.data->skillKind;
    if (isHealer(kind)) {
        return pickMostHurtOwnCard() || aiOwnLeaderWeak != 0 || sides[kAiOwn].deckLeft == 0;
    }
    if (kind == 15) {
        return firstFrozenOwnCell() >= 0 || aiOwnLeaderWeak != 0;
    }
    return true;
}

// Runs one phase per call: 1 scans the hand, 2 places a unit, 3 casts, 4 halves a cost, 5 picks a
// card on the board and 6 plays it; other values end the turn. Phases 1 to 4 lead back to 1 until
// the hand offers nothing, then 5 and 6 alternate. aiStage holds the position inside a phase, so
// both must be set together when control passes on.
void MiniGame08::stepEnemyTurn(float dt) {
    turnTime += dt;
    // Tested before the phase runs, so a late frame makes no further decision. This is also what
    // ends any exchange between phases that would otherwise go on.
    if (turnTime > kTurnLimit) {
        enterStep(20);
        return;
    }
    // Set before the phase runs, because aiMove and aiResolve write `step` directly and count on
    // nextStep already leading back here.
    nextStep = 19;
    switch (aiPhase) {
        case 0:
            planLeaderSkill();
            // aiSkip marks a unit refused earlier in the turn. It is cleared on the whole list
            // here, not just on the first deckSize entries that the later scans read.
            for (UIItem_Mg08_Card* card : enemyCards) {
                if (card != nullptr) {
                    card->aiSkip = 0;
                }
            }
            // Drops a plan left by aiHalveCost in an earlier turn; its index could point at a
            // different card by now.
            aiPlannedCard = aiPlanActive = 0;
            aiPhase = 1;
            aiStage = 0;
            break;
        case 1: aiPlayFromHand(); break;
        case 2: aiPlaceUnit(); break;
        case 3: aiCastSpell(); break;
        case 4: aiHalveCost(); break;
        case 5: aiChooseActor(); break;
        case 6:
            // Stage 20 is the move and 30 the choice of skill or attack. Any other stage, from 40
            // up, belongs to an action under way and goes to aiResolve.
            if (aiStage == 20) {
                aiMoveOrStay();
            } else if (aiStage == 30) {
                aiSkillOrAttack();
            } else {
                aiResolve();
            }
            break;
        default: aiEndTurn(); break;
    }
}

// Works in three stages, one per call: 0 looks for card 32, 1 resets the spell chance and 2 scans
// the hand in order, acting on the first card that fits. A spell leads to phase 3 and a unit to
// phase 2, and both come back at stage 1. When nothing fits, phase 5 takes over.
void MiniGame08::aiPlayFromHand() {
    countHands();
    if (sides[kAiOwn].handCount == 0) {
        aiPhase = 5;
        return;
    }
    bool blank = false;
    bool token = false;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
        blank = blank || (c != nullptr && c->isBlank());
        token = token || (c != nullptr && c->isToken());
    }
    // With no blank cell left, a unit could only go onto a token. Half the time the token is left
    // alone for this call, and the roll is made again on the next one.
    if (!blank && token && aiRoll() < 50) {
        token = false;
    }
    // Bounds the scan by both the list and the deck size, so enemyCards[i] stays in range if the
    // two differ.
    const std::uint32_t n = std::min<std::uint32_t>(enemyCards.count(), sides[kAiOwn].deckSize);
    switch (aiStage) {
        case 0: {
            // Stage 0 is met once a turn, straight after phase 0, since later returns to this
            // phase use stage 1. So card 32 is considered once, before any mana has gone on other
            // cards.
            waitTime = 0.45f;
            bool halver = false;
            for (std::uint32_t i = 0; i < n; ++i) {
                const UIItem_Mg08_Card* c = enemyCards[i];
                halver = halver || (c != nullptr && c->location == Mg08Location::InHand && c->cardId == 32);
            }
            if (halver) {
                aiStage = 80;
                aiPhase = 4;
            } else {
                // With room on the board, a unit is tried before the first spell scan. If none can
                // be placed, aiPlaceUnit comes back at stage 1 and the scan goes on from there.
                aiStage = 1;
                if (blank || token) {
                    aiPhase = 2;
                }
            }
            return;
        }
        case 1:
            // Placing a unit, casting a spell and halving a cost all return through stage 1, so
            // each scan of the hand starts from 70.
            aiSpellChance = 70.0f;
            aiStage = 2;
            return;
        default:
            break;
    }
    // Must come before the test of aiOwnLeaderWeak and before aiBudget, which looks up the leader
    // through aiOwnLeaderCell.
    updateLeaderFlags();
    if (aiOwnLeaderWeak != 0) {
        // Turns the first card in hand with a different id into card `id`. The cost is written as
        // well as the data, because the scans compare c->cost, which may have been halved and can
        // differ from the row's.
        const auto swapIn = [&](std::int16_t id) {
            const Mg08CardData* row = dataTable != nullptr ? dataTable->findCard(id) : nullptr;
            for (std::uint32_t i = 0; i < n && row != nullptr; ++i) {
                UIItem_Mg08_Card* c = enemyCards[i];
                if (c != nullptr && c->location == Mg08Location::InHand && c->cardId != id) {
                    c->setCardData(row);
                    c->cost = row->cost;
                    return;
                }
            }
        };
        // At most one swap per scan. The second needs the first to be used up and turnCount to be
        // at least 10. The pending mark is cleared even when no row or no suitable card was found,
        // so a swap is tried once only.
        if (enemySwapPending1 != 0) {
            swapIn(enemySwapCard1);
            enemySwapPending1 = 0;
        } else if (enemySwapPending2 != 0 && turnCount > 9) {
            swapIn(enemySwapCard2);
            enemySwapPending2 = 0;
        }
    }
    const std::int32_t budget = aiBudget();
    for (std::uint32_t i = 0; i < n; ++i) {
        UIItem_Mg08_Card* c = enemyCards[i];
        if (c == nullptr || c->data == nullptr || c->location != Mg08Location::InHand || c->cost > budget) {
            continue;
        }
        if (c->data->isSpell()) {
            // The first spell in hand order that passes is cast; a better one further along is not
            // looked for. Its id and index are stored because aiCastSpell works over several
            // frames and finds the card by them.
            if (aiSpellWorthCasting(c->data->spellKind)) {
                aiSpellChance -= 10.0f;
                aiStage = 60;
                aiPhase = 3;
                selectedCardId = static_cast<std::int16_t>(c->cardId);
                handCursor = selectedHandIndex = static_cast<std::int16_t>(i);
                return;
            }
            continue;
        }
        // Each unit that fits gets its own 70 in 100 roll, so with three of them some unit is
        // played about 97 times in 100 (1 - 0.3 x 0.3 x 0.3). The roll only decides to place a
        // unit; aiPlaceUnit then makes its own choice. Skipping units with aiSkip set keeps phases
        // 1 and 2 from sending the same refused card back and forth.
        if ((blank || token) && aiRoll() < 70 && c->data->isUnit() && c->cost <= sides[kAiOwn].mana && c->aiSkip == 0) {
            aiPhase = 2;
            return;
        }
    }
    aiStage = 0;
    aiPhase = 5;
}

// Judges a spell by its kind without aiming it; aiAimSpell picks the target later from its own
// tests. In the loops the roll is made once per fitting cell, so more targets make a cast
// likelier: at 70, two hurt cards give 91 in 100 (1 - 0.3 x 0.3). Kinds without a case are not
// cast.
bool MiniGame08::aiSpellWorthCasting(std::uint16_t kind) {
    const float c = aiSpellChance;
    const bool weak = aiOwnLeaderWeak != 0;
    // A weak leader makes the roll count as passed, but the conditions around it must still hold.
    // Kinds 6 and 12 roll without this help.
    const auto chance = [&](float p) { return static_cast<float>(aiRoll()) < p || weak; };
    KX3App* app = getApp();
    switch (kind) {
        case 1:
            // While the flag is not set, or there is no app to ask, this kind is cast as soon as
            // it is affordable.
            if (app == nullptr || !app->checkFlag(kFirstMatchFlag)) {
                return true;
            }
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* o = cellCard(kAiOwn, n);
                const std::uint16_t sk = o != nullptr && o->data != nullptr ? o->data->skillKind : 0;
                // Wants a card whose listed skill is not ready. Mana below 10 satisfies it by
                // itself, so then each cell gives a roll, even an empty one. The skill kinds match
                // those in mode 2 of aiAimSpell and should change together with them.
                const bool wants = (!isFree(o) && o->skillReady == 0 &&
                                    (sk == 8 || sk == 12 || sk == 14 || sk == 18 || sk == 19)) ||
                                   sides[kAiOwn].mana < 10;
                if (wants && chance(c)) {
                    return true;
                }
            }
            return false;
        case 2:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* o = cellCard(kAiOwn, n);
                // Needs at least 3 hp missing. With a ceiling of 10, a card at 7 counts (9 < 10)
                // and one at 8 does not (10 < 10 fails).
                if (!isFree(o) && o->hp + 2 < o->hpCeiling() && chance(c)) {
                    return true;
                }
            }
            return false;
        case 3:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* o = cellCard(kAiOwn, n);
                // An element 3 card or a frozen one settles it without a roll. Any other card
                // gives half the usual chance, 35 in 100 when c is 70.
                if (!isFree(o) && (o->element() == 3 || o->actState == Mg08ActState::Frozen || chance(c / 2.0f))) {
                    return true;
                }
            }
            return false;
        case 4:
            return chance(c);
        case 5:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* p = cellCard(kAiPlayer, n);
                if (!isFree(p) && p->guarded == 0 && p->barrier == 0 && chance(c)) {
                    return true;
                }
            }
            return false;
        case 6: {
            // d weighs the board: element 1 counts for the spell on the own side and against it on
            // the player's, and other elements the reverse. Own units of elements 1, 1 and 2 give
            // +1; player units of elements 1, 0 and 3 give another +1, so d is 2. It must be above
            // 0, with either an empty deck or an own element 1 unit.
            std::int32_t d = 0;
            bool ownWater = false;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* o = cellCard(kAiOwn, n);
                const UIItem_Mg08_Card* p = cellCard(kAiPlayer, n);
                if (isUnitCard(o)) {
                    d += o->data->element == 1 ? 1 : -1;
                    ownWater = ownWater || o->data->element == 1;
                }
                if (isUnitCard(p)) {
                    d += p->data->element == 1 ? -1 : 1;
                }
            }
            return static_cast<float>(aiRoll()) < c && d > 0 && (sides[kAiOwn].deckLeft == 0 || ownWater);
        }
        case 12: {
            const UIItem_Mg08_Card* l = cellCard(kAiOwn, aiOwnLeaderCell);
            // With card 39 as leader, a c of 70 becomes 130. The roll stops at 99, so the spell is
            // then certain.
            return static_cast<float>(aiRoll()) < (l != nullptr && l->cardId == 39 ? c + 60.0f : c);
        }
        case 13:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* o = cellCard(kAiOwn, n);
                if (isFree(o) || o->barrier != 0) {
                    continue;
                }
                // For cards that have no barrier yet. Element 0 needs attack 6 and gets the full
                // chance, other elements need attack 8 and get half. A leader with reach qualifies
                // without a roll, and a weak leader makes the first card without a barrier enough.
                if (weak || (o->element() == 0 && o->attack >= 6 && static_cast<float>(aiRoll()) < c) ||
                    (o->element() != 0 && o->attack >= 8 && static_cast<float>(aiRoll()) < c / 2.0f) ||
                    (isLeaderCard(o) && hasReach(o))) {
                    return true;
                }
            }
            return false;
        case 14: {
            bool worth = false;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* p = cellCard(kAiPlayer, n);
                // One worthwhile unit is enough, and the roll after the loop is made once, so more
                // such units do not raise the chance.
                worth = worth || (isUnitCard(p) && ((p->hp > 3 && p->data->skillKind != 0) || p->attack > 5));
            }
            return worth && chance(c);
        }
        case 16: {
            std::int32_t units = 0;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                units += isUnitCard(cellCard(kAiPlayer, n)) ? 1 : 0;
            }
            return units >= 3 && chance(c);
        }
        default:
            return false;
    }
}

// Chooses a unit, then a cell, and starts step 22. A plan from aiHalveCost comes first; otherwise
// the first affordable, useful unit in hand order is taken. Every way out leads to phase 1, stage
// 1, so the hand is scanned again with the mana that is left.
void MiniGame08::aiPlaceUnit() {
    const std::int32_t budget = aiBudget();
    const std::uint32_t n = std::min<std::uint32_t>(enemyCards.count(), sides[kAiOwn].deckSize);
    UIItem_Mg08_Card* chosen = nullptr;
    std::int32_t chosenIndex = -1;
    // The plan is used up here whether or not it works. aiHalveCost may have planned a card that
    // is not a unit, or one still too dear after the halving; then nothing is placed this time and
    // the next call chooses freely.
    if (aiPlanActive != 0) {
        UIItem_Mg08_Card* planned = aiPlannedCard >= 0 && static_cast<std::uint32_t>(aiPlannedCard) < n
                                        ? enemyCards[static_cast<std::uint32_t>(aiPlannedCard)]
                                        : nullptr;
        if (planned != nullptr && planned->location == Mg08Location::InHand && isUnitCard(planned) && planned->cost <= budget) {
            chosen = planned;
            chosenIndex = aiPlannedCard;
        }
        aiPlanActive = 0;
        aiPlannedCard = 0;
    } else {
        for (std::uint32_t i = 0; i < n; ++i) {
            UIItem_Mg08_Card* c = enemyCards[i];
            if (c == nullptr) {
                continue;
            }
            // The loop runs on after a choice has been made, so that the chosen mark is cleared on
            // each card in range before one is set below.
            c->chosen = 0;
            if (chosen != nullptr || c->location != Mg08Location::InHand || !isUnitCard(c) || c->cost > budget ||
                c->aiSkip != 0) {
                continue;
            }
            if (!aiHurtOrFrozenNeed(*c)) {
                // Remembers the refusal, so aiPlayFromHand does not come back for this unit during
                // the turn. aiEndTurn may lift the mark later.
                c->aiSkip = 1;
                continue;
            }
            chosen = c;
            chosenIndex = static_cast<std::int32_t>(i);
        }
    }
    if (chosen == nullptr) {
        aiPhase = 1;
        aiStage = 1;
        return;
    }
    chosen->chosen = 1;
    selectedCardId = static_cast<std::int16_t>(chosen->cardId);
    handCursor = static_cast<std::int16_t>(chosenIndex);
    // The cell.
    std::int32_t cell = -1;
    // Cards with reach, and cards 1 and 7, take the first blank back cell. If the back row has
    // none, cell stays -1 and the general choice below decides.
    if (hasReach(chosen) || chosen->cardId == 1 || chosen->cardId == 7) {
        for (std::int32_t c = kFrontCells; c < kCellCount && cell < 0; ++c) {
            if (const UIItem_Mg08_Card* at = cellCard(kAiOwn, c); at != nullptr && at->isBlank()) {
                cell = c;
            }
        }
    } else if (chosen->cardId == 0 || chosen->cardId == 10) {
        // Cards 0 and 10 belong beside the leader, so its cell is refreshed first. The left side
        // is tried before the right, and hasLeftNeighbour and hasRightNeighbour rule out an index
        // that would leave the leader's row.
        updateLeaderFlags();
        const std::int32_t l = aiOwnLeaderCell;
        for (const std::int32_t c : {l - 1, l + 1}) {
            const bool beside = c == l - 1 ? hasLeftNeighbour(l) : hasRightNeighbour(l);
            if (cell < 0 && l >= 0 && beside && isFree(cellCard(kAiOwn, c))) {
                cell = c;
            }
        }
    }
    // Draws a random cell. Blank cells come first and tokens are used only when there are none,
    // except that leader 43 puts both in one pool. With two blanks and one token the draw is among
    // 2 cells, or among 3 for leader 43.
    if (cell < 0) {
        std::int16_t candidates[kCellCount] = {};
        std::uint32_t count = 0;
        const bool both = sides[kAiOwn].leaderId == 43;
        for (const bool tokens : {false, true}) {
            if (count != 0 && !both) {
                break;
            }
            for (std::int32_t c = 0; c < kCellCount; ++c) {
                const UIItem_Mg08_Card* at = cellCard(kAiOwn, c);
                if (at != nullptr && (tokens ? at->isToken() : at->isBlank())) {
                    candidates[count++] = static_cast<std::int16_t>(c);
                }
            }
        }
        // No cell takes this unit. Without the aiSkip mark, phase 1 could choose it again and
        // return here.
        if (count == 0) {
            chosen->chosen = 0;
            chosen->aiSkip = 1;
            aiPhase = 1;
            aiStage = 1;
            return;
        }
        cell = candidates[randomUint() % count];
    }
    // The target must be set before step 22 starts. nextStep is written again after enterStep so
    // that the match returns to this turn, where phase 1, stage 1 rescans the hand.
    targetCell = static_cast<std::int16_t>(cell);
    enterStep(22);
    aiStage = 1;
    aiPhase = 1;
    showPrompt(17, true);
    nextStep = 19;
}

// Finds the cell with the highest attack on one side, leaving out guarded cards, and on request
// non-units or cards with a barrier. Ties go to the leader, otherwise to the lower cell. Returns
// -1 when nothing fits, and callers store that in targetCell as it is.
std::int16_t MiniGame08::aiHighestAttack(std::int32_t sideIndex, bool unitsOnly, bool noBarrier) {
    std::int32_t best = -1;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(sideIndex, n);
        if (isFree(c) || c->guarded != 0 || (unitsOnly && !isUnitCard(c)) || (noBarrier && c->barrier != 0)) {
            continue;
        }
        const UIItem_Mg08_Card* b = cellCard(sideIndex, best);
        if (b == nullptr || c->attack > b->attack || (c->attack == b->attack && isLeaderCard(c))) {
            best = n;
        }
    }
    return static_cast<std::int16_t>(best);
}

// Casts the spell aiPlayFromHand selected, one stage per frame: 60 sets the target mode, 61 aims,
// 62 starts it, 63 pays and clears the hand, and from 70 aiAfterAction settles the results. The
// mode set in 60 is what aiAimSpell switches on.
void MiniGame08::aiCastSpell() {
    const Mg08CardData* spell = dataTable != nullptr ? dataTable->findCard(selectedCardId) : nullptr;
    const std::uint16_t kind = spell != nullptr ? spell->spellKind : 0;
    switch (aiStage) {
        case 60: {
            std::int16_t mode = 0;
            switch (kind) {
                case 0: case 2: mode = 1; opponentTalk(opponentId, 9); break;
                case 6: mode = 1; break;
                case 1: mode = 2; break;
                case 3: mode = 3; break;
                case 4: mode = 6; break;
                case 5: mode = 10; break;
                case 12: mode = 4; break;
                case 13: mode = 5; break;
                case 14: mode = 7; break;
                case 16: mode = 12; break;
                default: break;
            }
            spellTargetMode = mode;
            // Mode 1 has no single target, so the aiming stage is left out.
            aiStage = mode == 1 ? 62 : 61;
            break;
        }
        case 61:
            aiAimSpell();
            aiStage = 62;
            break;
        case 62:
            startSpell();
            aiStage = 63;
            break;
        case 63: {
            // The clamp keeps a negative index from turning into a huge unsigned one. The card is
            // looked up before the hand is sorted below, because the index is only good for the
            // order in which it was chosen.
            UIItem_Mg08_Card* card = listCard(kAiOwn, static_cast<std::uint32_t>(std::max<std::int16_t>(selectedHandIndex, 0)));
            // Pays the card's own cost, which may have been halved, not the cost in its data row.
            payMana(card != nullptr ? card->cost : 0);
            promptKind = -1;
            spellTargetMode = 0;
            if (promptIcon != nullptr) {
                promptIcon->moveTo(-605.0f, 550.0f, 0.25f, 0);
            }
            if (card != nullptr) {
                card->location = Mg08Location::Used;
                card->chosen = 0;
            }
            sortHandFirst(1);
            layoutHand(1);
            aiStage = 70;
            break;
        }
        case 70:
        case 71:
        case 72:
        case 73:
        case 170:
        case 171:
        case 172:
            aiAfterAction(70);
            break;
        default:
            break;
    }
}

// Leaves its answer in targetCell for startSpell on the next frame. The flags are refreshed first
// because the own-side modes 2 to 5 can fall back on aiOwnLeaderCell. The modes aimed at the
// player can leave -1 when no card fits.
void MiniGame08::aiAimSpell() {
    updateLeaderFlags();
    const auto own = [this](std::int32_t n) { return cellCard(kAiOwn, n); };
    switch (spellTargetMode) {
        case 2: {
            opponentTalk(opponentId, 10);
            if (aiOwnLeaderWeak != 0 || sides[kAiOwn].mana < 10) {
                targetCell = aiOwnLeaderCell;
                return;
            }
            std::int32_t best = -1;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = own(n);
                const std::uint16_t sk = c != nullptr && c->data != nullptr ? c->data->skillKind : 0;
                // Prefers the strongest unit whose listed skill is not ready; on equal attack the
                // lower cell stays. If there is none, the loop below takes the card with the most
                // hp, and the leader wins a tie.
                if (isUnitCard(c) && c->skillReady == 0 && (sk == 8 || sk == 12 || sk == 14 || sk == 18 || sk == 19) &&
                    (best < 0 || c->attack > own(best)->attack)) {
                    best = n;
                }
            }
            if (best < 0) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    const UIItem_Mg08_Card* c = own(n);
                    if (!isFree(c) &&
                        (best < 0 || c->hp > own(best)->hp || (c->hp == own(best)->hp && isLeaderCard(c)))) {
                        best = n;
                    }
                }
            }
            targetCell = static_cast<std::int16_t>(best >= 0 ? best : aiOwnLeaderCell);
            return;
        }
        case 3:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = own(n);
                // Takes the first match in cell order: a frozen card, or one of element 3 with
                // attack of at least 4.
                if (!isFree(c) && (c->actState == Mg08ActState::Frozen || (c->element() == 3 && c->attack > 3))) {
                    targetCell = static_cast<std::int16_t>(n);
                    return;
                }
            }
            opponentTalk(opponentId, 9);
            targetCell = aiOwnLeaderCell;
            return;
        case 4: {
            opponentTalk(opponentId, 10);
            const std::uint8_t l = sides[kAiOwn].leaderId;
            // Leaders 35, 36 and 39 keep this spell for themselves, and other leaders do so 70
            // times in 100. Otherwise it goes to the highest attack, where a tie can pass to a
            // card 39 of element 2 with attack and hp above 3.
            if (l == 35 || l == 36 || l == 39 || aiRoll() < 70) {
                targetCell = aiOwnLeaderCell;
                return;
            }
            std::int32_t best = 0;
            for (std::int32_t n = 1; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* c = own(n);
                const UIItem_Mg08_Card* b = own(best);
                if (c == nullptr || b == nullptr) {
                    continue;
                }
                if (c->attack > b->attack) {
                    best = n;
                } else if (c->attack == b->attack && c->cardId == 39 && c->element() == 2 && c->attack > 3 && c->hp > 3) {
                    best = n;
                }
            }
            targetCell = static_cast<std::int16_t>(best);
            return;
        }
        case 5:
            opponentTalk(opponentId, 10);
            if (aiOwnLeaderWeak == 0) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    const UIItem_Mg08_Card* c = own(n);
                    // Cards 0 and 5 get two rolls, 50 and then 30, which comes to 65 in 100 (0.5 +
                    // 0.5 x 0.3); the others get 30. If no card passes, or the leader is weak, the
                    // leader is the target.
                    if (!isFree(c) && (c->element() == 0 || c->cardId == 10) && c->attack > 4 && c->barrier == 0 &&
                        (((c->cardId == 0 || c->cardId == 5) && aiRoll() < 50) || aiRoll() < 30)) {
                        targetCell = static_cast<std::int16_t>(n);
                        return;
                    }
                }
            }
            targetCell = aiOwnLeaderCell;
            return;
        case 6:
            opponentTalk(opponentId, 8);
            targetCell = aiHighestAttack(kAiPlayer, false, false);
            return;
        case 7:
            opponentTalk(opponentId, 8);
            targetCell = aiHighestAttack(kAiPlayer, true, false);
            return;
        case 10: {
            opponentTalk(opponentId, 8);
            const std::int16_t l = leaderCellOf(kAiPlayer);
            const UIItem_Mg08_Card* lc = cellCard(kAiPlayer, l);
            // The leader is taken first only under focus 2 and with neither guard nor barrier.
            // Otherwise the strongest card without either is used.
            if (enemyLeaderFocus == 2 && lc != nullptr && lc->guarded == 0 && lc->barrier == 0) {
                targetCell = l;
                return;
            }
            targetCell = aiHighestAttack(kAiPlayer, false, true);
            return;
        }
        case 12: {
            opponentTalk(opponentId, 8);
            std::int32_t front = 0;
            std::int32_t back = 0;
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                if (!isFree(cellCard(kAiPlayer, n))) {
                    (isBackCell(n) ? back : front) += 1;
                }
            }
            // Picks the fuller row by one of its cells, 0 or 4, and otherwise the player's leader.
            // Front 3 against back 1 gives cell 0, and back 3 against front 1 gives cell 4. Equal
            // rows, a front of 1 against an empty back, or a back of 2 against a smaller front
            // give the leader's cell.
            if (front > back && front != 1) {
                targetCell = 0;
            } else if (back > front && back != 2) {
                targetCell = 4;
            } else {
                targetCell = leaderCellOf(kAiPlayer);
            }
            return;
        }
        default:
            (void)chooseAttackTarget();
            return;
    }
}

// Decides whether card 32 is worth playing and on which card, then plays it in stages 81 to 83
// much as aiCastSpell does. The card to be halved is kept as a plan, so aiPlaceUnit takes it
// first. Stage 84 and a refusal both go back to the hand scan.
void MiniGame08::aiHalveCost() {
    const std::uint32_t n = std::min<std::uint32_t>(enemyCards.count(), sides[kAiOwn].deckSize);
    switch (aiStage) {
        case 80: {
            std::int32_t halvers = 0;
            std::int32_t best = -1;
            for (std::uint32_t i = 0; i < n; ++i) {
                const UIItem_Mg08_Card* c = enemyCards[i];
                if (c == nullptr || c->location != Mg08Location::InHand) {
                    continue;
                }
                if (c->cardId == 32) {
                    ++halvers;
                    // With several copies in hand, the last one found is the one that gets used
                    // up.
                    selectedHandIndex = static_cast<std::int16_t>(i);
                } else if (c->isCard() && c->costHalved == 0 &&
                           (best < 0 || c->cost > enemyCards[static_cast<std::uint32_t>(best)]->cost)) {
                    best = static_cast<std::int32_t>(i);
                }
            }
            const UIItem_Mg08_Card* b = best >= 0 ? enemyCards[static_cast<std::uint32_t>(best)] : nullptr;
            const std::int32_t rowCost = b != nullptr && b->data != nullptr ? b->data->cost : 0;
            // One card 32 needs a target whose row cost is at least 5; with two or more, 3 is
            // enough. The target was picked by current cost, but this test uses the cost in the
            // data row.
            if (b != nullptr && ((halvers == 1 && rowCost > 4) || (halvers >= 2 && rowCost > 2))) {
                handCursor = aiPlannedCard = static_cast<std::int16_t>(best);
                aiPlanActive = 1;
                selectedCardId = 32;
                aiStage = 81;
            } else {
                aiPhase = 1;
                aiStage = 1;
            }
            break;
        }
        case 81:
            opponentTalk(opponentId, 8);
            aiStage = 82;
            break;
        case 82:
            startSpell();
            aiStage = 83;
            break;
        case 83: {
            const Mg08CardData* row = dataTable != nullptr ? dataTable->findCard(32) : nullptr;
            payMana(row != nullptr ? row->cost : 0);
            promptKind = -1;
            if (promptIcon != nullptr) {
                promptIcon->moveTo(-605.0f, 550.0f, 0.25f, 0);
            }
            if (UIItem_Mg08_Card* halver = listCard(kAiOwn, static_cast<std::uint32_t>(std::max<std::int16_t>(selectedHandIndex, 0)));
                halver != nullptr) {
                halver->location = Mg08Location::Used;
            }
            sortHandFirst(1);
            layoutHand(1);
            aiStage = 84;
            break;
        }
        default:
            aiPhase = 1;
            aiStage = 1;
            break;
    }
}

// Picks the next card to act. The leader goes first unless it is held or a unit should use its
// skill before it; then come cards in cell order, and a leader that had to wait comes last. With
// nobody left, phase 7 ends the turn. The choice is made afresh after each action, so it follows
// changes on the board.
void MiniGame08::aiChooseActor() {
    updateLeaderFlags();
    UIItem_Mg08_Card* leader = cellCard(kAiOwn, aiOwnLeaderCell);
    // Unlike aiSpent, this does not rule out Entered, so a leader in that state may still act
    // here.
    const bool leaderFree = leader != nullptr && leader->actState != Mg08ActState::Frozen &&
                            leader->actState != Mg08ActState::Done;
    bool skillFirst = false;
    if (aiUseLeaderSkill == 0 && leaderFree) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
            const std::uint16_t sk = c != nullptr && c->data != nullptr ? c->data->skillKind : 0;
            // Units with skill 7 or 10 that can still act go before a leader that is not going to
            // use its own skill.
            skillFirst = skillFirst || (!isFree(c) && (sk == 7 || sk == 10) && !aiSpent(c));
        }
    }
    std::int32_t actor = -1;
    if (aiHoldLeader == 0 && !skillFirst && leaderFree) {
        actor = aiOwnLeaderCell;
    }
    if (actor < 0) {
        for (std::int32_t n = 0; n < kCellCount && actor < 0; ++n) {
            const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
            // A hold removes only card 46 from this scan, while skillFirst removes whichever card
            // is the leader. The test below the loop lets the waiting leader in once no other card
            // is left.
            if (isFree(c) || aiSpent(c) || (aiHoldLeader != 0 && c->cardId == 46) || (skillFirst && isLeaderCard(c))) {
                continue;
            }
            actor = n;
        }
        if (actor < 0 && (aiHoldLeader != 0 || skillFirst) && leaderFree) {
            actor = aiOwnLeaderCell;
        }
    }
    if (actor < 0) {
        aiPhase = 7;
        return;
    }
    actorCell = static_cast<std::int16_t>(actor);
    aiPhase = 6;
    aiStage = 20;
}

// Starts the move of the acting card: step 24 onto a token, step 23 onto any other cell. Stage 30
// is set beforehand, so when the match returns here the card goes on to aiSkillOrAttack.
void MiniGame08::aiMove(std::int32_t cell, bool prompt) {
    const UIItem_Mg08_Card* to = cellCard(kAiOwn, cell);
    targetCell = static_cast<std::int16_t>(cell);
    aiStage = 30;
    subStep = 0;
    if (to != nullptr && to->isToken()) {
        opponentTalk(opponentId, 5);
        step = 24;
    } else {
        step = 23;
        waitTime = 2.0f;
    }
    if (prompt) {
        showPrompt(18, true);
    }
}

// No step is started, so the next frame goes straight on to the skill or attack.
void MiniGame08::aiStay(UIItem_Mg08_Card& actor) {
    actor.actState = Mg08ActState::Moved;
    aiStage = 30;
}

// Finds a back cell for the leader: the first blank one, then the first card without reach that is
// not a token, since it loses nothing as an attacker by coming forward. The result is a back cell
// in every case, so callers need no test for failure.
std::int32_t MiniGame08::aiRetreatCell(bool skillLeader) {
    for (std::int32_t n = kFrontCells; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(kAiOwn, n); c != nullptr && c->isBlank()) {
            return n;
        }
    }
    for (std::int32_t n = kFrontCells; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
        if (c != nullptr && !hasReach(c) && !c->isToken()) {
            return n;
        }
    }
    // Every back card has long reach: the one with the lowest attack (for
    // the skill's retreat, below 10; else the first back cell).
    std::int32_t best = -1;
    for (std::int32_t n = kFrontCells; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
        if (c == nullptr || (skillLeader && c->attack >= 10)) {
            continue;
        }
        if (best < 0 || c->attack < cellCard(kAiOwn, best)->attack) {
            best = n;
        }
    }
    return best >= 0 ? best : kFrontCells;
}

// Moves to a random cell in [from, to) that passes `fits`, or stays if none does. `fits` is a
// plain function pointer, so the lambdas handed in cannot capture anything.
void MiniGame08::aiMoveToRandomCell(UIItem_Mg08_Card& actor, std::int32_t from, std::int32_t to,
                                    bool (*fits)(const UIItem_Mg08_Card&)) {
    std::int16_t options[kCellCount] = {};
    std::uint32_t count = 0;
    for (std::int32_t n = from; n < to; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(kAiOwn, n); c != nullptr && fits(*c)) {
            options[count++] = static_cast<std::int16_t>(n);
        }
    }
    if (count != 0) {
        aiMove(options[randomUint() % count], true);
    } else {
        aiStay(actor);
    }
}

// The numbered rules run from most to least urgent and the first that decides returns, so their
// order sets the priority. A result is a move, a stay, or a card marked Done that goes to stage
// 54; the first two continue at stage 30.
void MiniGame08::aiMoveOrStay() {
    UIItem_Mg08_Card* a = cellCard(kAiOwn, actorCell);
    if (a == nullptr || a->data == nullptr) {
        aiPhase = 5;
        return;
    }
    const bool leader = isLeaderCard(a);
    const bool back = isBackCell(actorCell);
    // 1. A weak leader: onto a back-row token, else back.
    if (leader && aiOwnLeaderWeak != 0) {
        for (std::int32_t n = kCellCount - 1; n >= kFrontCells; --n) {
            if (const UIItem_Mg08_Card* c = cellCard(kAiOwn, n); c != nullptr && c->isToken()) {
                aiMove(n, false);
                return;
            }
        }
        if (!back) {
            aiMove(aiRetreatCell(false), true);
            return;
        }
    } else if (a->cardId == 0 || a->cardId == 10) {
        // 2. Beside the leader.
        const std::int32_t l = aiOwnLeaderCell;
        if (l >= 0 && actorCell != l - 1 && actorCell != l + 1) {
            // Turns down cells that already hold a card 0 or 10, so two such cards do not push
            // each other away from the leader. Tokens are left to rule 3.
            const auto fits = [this](std::int32_t c) {
                const UIItem_Mg08_Card* at = cellCard(kAiOwn, c);
                return at != nullptr && at->cardId != 0 && at->cardId != 10 && !at->isToken();
            };
            if (hasLeftNeighbour(l) && fits(l - 1)) {
                aiMove(l - 1, true);
                return;
            }
            if (hasRightNeighbour(l) && fits(l + 1)) {
                aiMove(l + 1, true);
                return;
            }
        }
    }
    // 3. Onto a token.
    const std::int32_t b = sides[kAiOwn].leaderId == 43 || a->cardId == 21 ? 40 : 0;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
        if (c == nullptr || !c->isToken()) {
            continue;
        }
        // One roll per token serves both unit conditions. With b at 0 and a roll of 35, a unit
        // whose skill is not ready moves (35 < 50), but one with only raised attack does not (35 <
        // 30 fails). A b of 40 lifts the limits to 90 and 70. The leader takes a back token
        // without needing the roll, and a front one only without reach, below 20 or 60.
        const std::int32_t r = static_cast<std::int32_t>(aiRoll());
        const bool moves = leader ? isBackCell(n) || (!hasReach(a) && r < b + 20)
                                  : (a->data->skillKind != 0 && a->skillReady == 0 && r < b + 50) ||
                                        (a->attack > a->data->attack && r < b + 30);
        if (moves) {
            aiMove(n, true);
            return;
        }
    }
    // 4. A unit with a ready skill.
    if (!leader && a->data->skillKind != 0 && a->skillReady != 0) {
        // The answer is kept for aiSkillOrAttack on a later frame. A no falls through to rule 5,
        // so the card may still move.
        aiUseSkill = shouldUseSkill() ? 1 : 0;
        if (aiUseSkill != 0) {
            aiStay(*a);
            return;
        }
    }
    // 5. A unit, or a leader without its skill this turn.
    if (!leader || aiUseLeaderSkill == 0) {
        const std::int16_t passive = a->passiveKind();
        if (!back) {
            // Cards without reach fight from the front and stay there. Passive 17 makes a card
            // with reach behave the same way, here and in the back-row test below.
            if (!hasReach(a) || passive == 17) {
                aiStay(*a);
                return;
            }
            for (std::int32_t n = kFrontCells; n < kCellCount; ++n) {
                if (const UIItem_Mg08_Card* c = cellCard(kAiOwn, n); c != nullptr && c->isBlank()) {
                    aiMove(n, true);
                    return;
                }
            }
            // With no blank back cell, trade places with a back card that lacks reach. The leader
            // is left out so that it is not pulled to the front.
            aiMoveToRandomCell(*a, kFrontCells, kCellCount, [](const UIItem_Mg08_Card& c) {
                return !c.isToken() && !isLeaderCard(&c) && !hasReach(&c);
            });
            return;
        }
        if (hasReach(a) && passive != 17) {
            aiStay(*a);
            return;
        }
        // Asked before moving forward: if the card would not attack, it keeps its place in the
        // back row. Stage 54 is the last stage after an attack, so the closing work is done
        // without one.
        if (shouldHoldAttack(actorCell)) {
            a->actState = Mg08ActState::Done;
            aiStage = 54;
            return;
        }
        for (std::int32_t n = 0; n < kFrontCells; ++n) {
            const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
            // Prefers to take the place of the leader, a blank or a card that is Done, none of
            // which loses an attack by it. If the front has none of these, any cell but a token
            // may be drawn.
            if (c != nullptr && !c->isToken() && (isLeaderCard(c) || c->isBlank() || c->actState == Mg08ActState::Done)) {
                aiMove(n, true);
                return;
            }
        }
        aiMoveToRandomCell(*a, 0, kFrontCells, [](const UIItem_Mg08_Card& c) { return !c.isToken(); });
        return;
    }
    // 6. The leader using its skill: back from the front row.
    if (!back) {
        aiMove(aiRetreatCell(true), true);
        return;
    }
    aiStay(*a);
}

// A card in the back row without reach cannot attack, so it is finished at once. Otherwise stage
// 50 needs both no hold and a target; the hold is tested first, so chooseAttackTarget does not run
// for a card that is held back.
void MiniGame08::aiAttackOrDone(UIItem_Mg08_Card& a) {
    if (isBackCell(actorCell) && !hasReach(&a)) {
        a.actState = Mg08ActState::Done;
        aiPhase = 5;
        return;
    }
    if (!shouldHoldAttack(actorCell) && chooseAttackTarget()) {
        aiStage = 50;
        return;
    }
    a.actState = Mg08ActState::Done;
    aiPhase = 5;
}

// Units try their skill and fall back to an attack when it finds no target. A leader that is to
// use its skill but finds no target is Done without attacking. Stage 40 starts a skill and stage
// 50 an attack, both in aiResolve.
void MiniGame08::aiSkillOrAttack() {
    UIItem_Mg08_Card* a = cellCard(kAiOwn, actorCell);
    if (a == nullptr || a->data == nullptr) {
        aiPhase = 5;
        return;
    }
    const std::uint16_t kind = a->data->skillKind;
    if (!isLeaderCard(a)) {
        if (a->skillReady != 0 && aiUseSkill != 0) {
            aiUseSkill = 0;
            bool found = false;
            switch (kind) {
                case 6: case 9: case 18: found = pickMostHurtOwnCard(); opponentTalk(opponentId, 9); break;
                case 7: case 13: case 17: case 19: found = chooseTargetRow(); opponentTalk(opponentId, 8); break;
                // Skills 8 and 10 start only when their picker found a target.
                case 8: case 10: found = pickStrongestTarget(); opponentTalk(opponentId, 8); break;
                case 11: case 14: case 16: found = chooseKillTarget(); opponentTalk(opponentId, 8); break;
                case 12:
                    opponentTalk(opponentId, 8);
                    found = chooseTargetRow();
                    if (found) {
                        opponentTalk(opponentId, 8);
                    }
                    // Skill 12 goes ahead without a target row; finding one only adds a second
                    // line of talk.
                    found = true;
                    break;
                case 15: {
                    const std::int16_t cell = firstFrozenOwnCell();
                    found = cell >= 0;
                    if (found) {
                        targetCell = cell;
                        opponentTalk(opponentId, 10);
                    }
                    break;
                }
                default: break;
            }
            if (found) {
                aiStage = 40;
                return;
            }
        }
        aiAttackOrDone(*a);
        return;
    }
    // Giving up the skill here also ends the mana reserve in aiBudget, so later cards from the
    // hand can use the full amount.
    if (sides[kAiOwn].mana < a->data->skillCost) {
        aiUseLeaderSkill = 0;
    }
    if (aiUseLeaderSkill != 0 && a->skillReady != 0) {
        bool found = true;
        switch (kind) {
            case 1: {
                const std::uint32_t r = aiRoll();
                std::int16_t strong[kCellCount] = {};
                std::int16_t weak[kCellCount] = {};
                std::uint32_t ns = 0;
                std::uint32_t nw = 0;
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    const UIItem_Mg08_Card* c = cellCard(kAiOwn, n);
                    if (!isFree(c)) {
                        (c->attack >= 4 ? strong[ns++] : weak[nw++]) = static_cast<std::int16_t>(n);
                    }
                }
                // One roll covers both tests. A roll of 20 takes a card with attack 4 or more; if
                // there is none, it also passes the second test (20 < 50) and takes a weaker one.
                // Rolls from 50 up go to the leader.
                if (r < 30 && ns != 0) {
                    targetCell = strong[randomUint() % ns];
                } else if (r < 50 && nw != 0) {
                    targetCell = weak[randomUint() % nw];
                } else {
                    targetCell = aiOwnLeaderCell;
                }
                opponentTalk(opponentId, 10);
                break;
            }
            case 2: case 3: case 20: opponentTalk(opponentId, 10); break;
            case 4: found = chooseKillTarget(); opponentTalk(opponentId, 8); break;
            case 5: found = pickReviveCell(); opponentTalk(opponentId, 10); break;
            case 21: found = chooseTargetRow(); opponentTalk(opponentId, 8); break;
            case 22: found = pickBlankOwnCell(); opponentTalk(opponentId, 10); break;
            case 23: found = pickHandCardToDiscard(); opponentTalk(opponentId, 8); break;
            case 24: found = pickAllyToReactivate(); opponentTalk(opponentId, 10); break;
            case 25: found = pickStrongestTarget(); opponentTalk(opponentId, 8); break;
            case 26: opponentTalk(opponentId, 8); break;
            default:
                // A leader skill the rules do not know: left to the turn's
                // time limit.
                return;
        }
        if (!found) {
            a->actState = Mg08ActState::Done;
            aiPhase = 5;
            return;
        }
        aiStage = 40;
        return;
    }
    // A leader in the back row does not attack unless it is card 35 or 41. It is finished through
    // stage 54, which runs the closing work but no attack.
    if (isBackCell(actorCell) && a->cardId != 35 && a->cardId != 41) {
        a->actState = Mg08ActState::Done;
        aiStage = 54;
        return;
    }
    if (!shouldHoldAttack(actorCell)) {
        (void)chooseAttackTarget();
        aiStage = 50;
        return;
    }
    a->actState = Mg08ActState::Done;
    aiPhase = 5;
}

// base is 70 for a spell, 41 for a skill and 51 for an attack, because stages 40 and 50 only start
// the action. Normal stages are base to base + 3, and the aura check uses base + 100 to base +
// 102. For a skill, stage 43 is offset 2 and stage 142 is aura offset 1. The order is hp, aura if
// needed, dead counts, triggers, removal, closing.
void MiniGame08::aiAfterAction(std::uint32_t base) {
    // The stages after a spell (70), a skill (40) or an attack (50): the
    // leaders' hp, leader 46's aura, the dead counts, the death triggers,
    // the removal of the dead and the low-hp line.
    const bool aura = aiStage >= base + 100;
    const std::uint32_t offset = aura ? aiStage - base - 100 : aiStage - base;
    if (aura) {
        // offset 0 the player's side, 1 the opponent's, 2 the dead counts.
        if (offset < 2) {
            const std::int32_t s = static_cast<std::int32_t>(offset);
            const std::uint8_t low = s == 0 ? playerLeaderLow : enemyLeaderLow;
            const std::uint8_t shown = s == 0 ? playerLeaderLowShown : enemyLeaderLowShown;
            // Advanced before step 57 starts, so the return goes on with the other side and does
            // not test this one twice.
            ++aiStage;
            // Step 57 runs only when the low state differs from what is shown; subStep 0 is for
            // turning low and 2 for recovering.
            if (low != shown) {
                triggerSide = static_cast<std::int16_t>(s + 1);
                subStep = low != 0 ? 0 : 2;
                nextStep = 19;
                step = 57;
            }
            return;
        }
        takeDeadCounts();
        // Rejoins the normal path after its first stage, so takeDeadCounts runs once per action by
        // either route.
        aiStage = base + 1;
        return;
    }
    switch (offset) {
        case 0:
            updateLeaderHp();
            if (sides[0].leaderId == 46 || sides[1].leaderId == 46) {
                aiStage = base + 100;
                return;
            }
            nextStep = 19;
            takeDeadCounts();
            aiStage = base + 1;
            return;
        case 1:
            subStep = 0;
            skipSurvivorCheck = base == 70 ? 1 : 0;
            // As long as this returns false the stage stays the same, so the remaining triggers
            // are handled on later calls.
            if (resolveDeathTriggers()) {
                aiStage = base + 2;
            }
            return;
        case 2:
            subStep = 0;
            nextStep = 19;
            step = 40;
            // Set before control leaves for step 40, so the return finds the closing stage and
            // does not remove the dead again.
            aiStage = base + 3;
            return;
        default:
            // A spell goes back to the hand scan, since more cards may be affordable. Skills and
            // attacks go to phase 5 for the next card on the board.
            if (base == 70) {
                sortHandFirst(1);
                layoutHand(1);
                aiPhase = 1;
                aiStage = 1;
                return;
            }
            // Integer division: with 15 hp in the data the limit is 7, so 6 counts as low and 7
            // does not. The mark is set only while it is still 0 and the leader is alive.
            if (const UIItem_Mg08_Card* own = leaderCard(1);
                lowHpTalk == 0 && own != nullptr && own->data != nullptr && own->hp > 0 && own->hp < own->data->hp / 2) {
                lowHpTalk = 1;
            }
            if (base == 51 && enemyLostUnit != 0) {
                opponentTalk(opponentId, 17);
            }
            (void)refreshActions(1);
            if (base == 41) {
                waitTime = 2.0f;
            }
            aiPhase = 5;
            return;
    }
}

// Starts the chosen action at stage 40 or 50, then hands the later stages to aiAfterAction with
// base 41 or 51. A stage outside these ranges returns to phase 5, so the turn cannot get stuck on
// one card.
void MiniGame08::aiResolve() {
    UIItem_Mg08_Card* a = cellCard(kAiOwn, actorCell);
    const auto within = [this](std::uint32_t base) {
        // For base 41 this covers 41 to 44 and 141 to 143, and for base 51 it covers 51 to 54 and
        // 151 to 153. The ranges do not overlap, so a stage belongs to one action only.
        return (aiStage >= base && aiStage <= base + 3) || (aiStage >= base + 100 && aiStage <= base + 102);
    };
    if (aiStage == 40) {
        showPrompt(1, true);
        if (a != nullptr && a->data != nullptr && a->data->skillKind != 5 && a->data->skillKind != 23) {
            playEffectAtCard(kSkillEffect, a, 0.0f, 1.0f);
        }
        startSkill();
        waitTime = 2.0f;
        aiStage = 41;
    } else if (aiStage == 50) {
        // The stage moves on before step 31 starts, so the return leads to the results of the
        // attack and not to a second one.
        aiStage = 51;
        subStep = 0;
        attackKind = 0;
        counterHit = defenderHit = 0;
        step = 31;
        opponentTalk(opponentId, aiRoll() < 50 ? 6 : 7);
    } else if (within(41)) {
        // Passed once per skill, as aiAfterAction leaves stage 41 straight away. Marking the card
        // Done keeps aiChooseActor from picking it again.
        if (aiStage == 41) {
            if (a != nullptr) {
                a->actState = Mg08ActState::Done;
            }
            skillTargetMode = 0;
        }
        aiAfterAction(41);
    } else if (within(51)) {
        aiAfterAction(51);
    } else {
        aiPhase = 5;
    }
}

// Takes a last look at the hand before the turn ends. Mana kept back for the leader's skill may
// still pay for a unit, so if there is a blank cell and an affordable, useful unit, the hand phase
// runs again. That can repeat when its rolls fail, but the turn limit bounds it.
void MiniGame08::aiEndTurn() {
    countHands();
    bool blank = false;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(kAiOwn, n); c != nullptr && c->isBlank()) {
            blank = true;
        }
    }
    if (sides[kAiOwn].mana > 0 && blank) {
        updateLeaderFlags();
        bool playable = false;
        const std::uint32_t n = std::min<std::uint32_t>(enemyCards.count(), sides[kAiOwn].deckSize);
        for (std::uint32_t i = 0; i < n; ++i) {
            UIItem_Mg08_Card* c = enemyCards[i];
            if (c == nullptr) {
                continue;
            }
            // Lifts earlier refusals, because the board may have changed: a card hurt or frozen
            // since then can make a healer or a kind 15 unit useful.
            c->aiSkip = 0;
            if (c->location != Mg08Location::InHand || !isUnitCard(c)) {
                continue;
            }
            if (!aiHurtOrFrozenNeed(*c)) {
                c->aiSkip = 1;
            } else if (c->cost <= sides[kAiOwn].mana) {
                playable = true;
            }
        }
        if (playable) {
            // The test above used the full mana. Unless this is cleared, aiBudget would still hold
            // back the skill cost and aiPlaceUnit could refuse the same unit.
            aiUseLeaderSkill = 0;
            aiHoldLeader = 0;
            aiPhase = 1;
            aiStage = 1;
            return;
        }
    }
    waitTime = 2.0f;
    enterStep(20);
}
