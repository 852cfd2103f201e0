// The card match's board rules: the element modifier, reach, the exchange
// of a normal attack, the per-turn refresh of the cards' action states,
// mana, the leaders' hp, the dispatch of skills and spells to their steps,
// and the passes over the units that died or survived an exchange.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace {

constexpr std::uint16_t kPayTutorialFlag = 28122;
constexpr const char* kPayTutorial = "Mg08_Tutorial_Vs05";
// The step each skill kind starts, with whether it pays its cost first and
// what it sets; -1 leaves the step as it is.
struct SkillRow {
    std::int32_t step;
    bool pays;
    // Copied to the match in every row that starts a step, so 0 here is a real value and not a
    // gap.
    std::int16_t attackKind;
    // Zero is a valid mode (kind 22 uses it), which is why "not set" has to be -1.
    std::int16_t drawMode;
    std::int16_t healKind;
};
// Indexed directly by skillKind, so rows must not be reordered. Kind 3, for example, pays its
// cost, goes to step 21 and sets draw mode 2.
constexpr SkillRow kSkills[27] = {
    {-1, false, 0, -1, -1},  // 0
    {37, true, 0, -1, -1},   {35, true, 0, -1, -1},  {21, true, 0, 2, -1},   {31, true, 1, -1, -1},
    {41, false, 0, -1, -1},  {32, false, 0, -1, 0},  {31, false, 2, -1, -1}, {33, false, 0, -1, -1},
    {32, false, 0, -1, 0},   {33, false, 0, -1, -1}, {31, false, 1, -1, -1}, {31, false, 3, -1, -1},
    {31, false, 2, -1, -1},  {31, false, 1, -1, -1}, {34, false, 0, -1, -1}, {31, false, 1, -1, -1},
    {31, false, 2, -1, -1},  {32, false, 0, -1, 0},  {31, false, 2, -1, -1}, {21, true, 0, 1, -1},
    {45, true, 2, -1, -1},   {42, true, 0, 0, -1},   {43, true, 0, -1, -1},  {44, true, 0, -1, -1},
    {33, true, 0, -1, -1},   {31, true, 3, -1, -1},
};


}  // namespace

// Returns null for a cell off the board or beyond the list, so callers can pass an unchecked
// cursor and test the pointer. The negative test comes first because the cast to unsigned would
// turn -1 into a huge index.
UIItem_Mg08_Card* MiniGame08::cellCard(std::int32_t sideIndex, std::int32_t cell) {
    CardList& cells = cellsOf(sideIndex);
    if (cell < 0 || static_cast<std::uint32_t>(cell) >= cells.count() || cell >= kCellCount) {
        return nullptr;
    }
    return cells[static_cast<std::uint32_t>(cell)];
}

// The elements 0 to 3 form a ring in which each beats the next. Attacker 3 against defender 0
// gives (3 + 1) % 4 = 0, so +1; attacker 0 against defender 3 gives -2; 0 against 2 gives 0.
// Elements outside the ring have no modifier.
std::int16_t MiniGame08::elementBonus(std::int32_t attackerElement, std::int32_t defenderElement) {
    if (attackerElement < 0 || attackerElement > 3 || defenderElement < 0 || defenderElement > 3) {
        return 0;
    }
    if (defenderElement == (attackerElement + 1) % 4) {
        return 1;
    }
    if (attackerElement == (defenderElement + 1) % 4) {
        return -2;
    }
    return 0;
}

// Works for the acting side and needs side and actorCell to be set. Range 2 reaches at once;
// otherwise one front card that is neither blank nor a spell closes the way.
bool MiniGame08::canReachBackRow() {
    const UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    if (actor != nullptr && actor->data != nullptr && actor->data->range == 2) {
        return true;
    }
    const std::int32_t other = side == 0 ? 1 : 0;
    for (std::int32_t cell = 0; cell < kFrontCells; ++cell) {
        const UIItem_Mg08_Card* card = cellCard(other, cell);
        if (card != nullptr && !card->isBlank() && !(card->data != nullptr && card->data->isSpell())) {
            return false;
        }
    }
    return true;
}

// Settles one normal attack between actorCell and targetCell. Both blows are worked out before any
// hp changes, so a defender brought down to 0 by the strike still deals its return blow. The
// results are left in hitValue, defenderHit and counterHit.
void MiniGame08::resolveExchange() {
    UIItem_Mg08_Card* a = cellCard(side, actorCell);
    UIItem_Mg08_Card* d = cellCard(side == 0 ? 1 : 0, targetCell);
    if (a == nullptr || d == nullptr || a->data == nullptr || d->data == nullptr) {
        return;
    }
    // 1. Both blows; the return blow one weaker, none from a card without
    // attack.
    std::int32_t strike = a->attack + elementBonus(a->element(), d->element());
    // Attack 3 of element 0 against attack 2 of element 1 gives a strike of 3 + 1 = 4 and a return
    // of 2 - 2 - 1 = -1, raised to 0 below. With a defender of element 3 it is 3 - 2 = 1 against 2
    // + 1 - 1 = 2.
    std::int32_t back = d->attack + elementBonus(d->element(), a->element()) - 1;
    // Zero attack stays zero even with a favourable element, and a negative sum is cut to 0 so
    // that a blow cannot heal.
    strike = a->attack == 0 ? 0 : std::max(strike, 0);
    back = d->attack == 0 ? 0 : std::max(back, 0);
    a->hitValue = static_cast<std::int16_t>(strike);
    d->hitValue = static_cast<std::int16_t>(back);
    // 2. The strike.
    defenderHit = 0;
    // A barrier swallows one whole blow, whatever its strength, and is used up by it.
    if (d->barrier != 0) {
        d->barrier = 0;
    } else {
        // Stopping at exactly 0 matters, because countDeadUnits and the trigger passes recognise a
        // dead card by hp == 0.
        d->hp = static_cast<std::int16_t>(std::max<std::int32_t>(d->hp - strike, 0));
        defenderHit = 1;
    }
    // 3. The return blow: none from a frozen defender, none against a long
    // reach across a back row unless the defender's passive is 21.
    counterHit = 0;
    const bool acrossBackRow = a->data->range == 2 && d->passiveKind() != 21 &&
                               (isBackCell(actorCell) || isBackCell(targetCell));
    if (d->frozenTurns > 0 || acrossBackRow) {
        return;
    }
    if (a->barrier != 0) {
        a->barrier = 0;
    } else {
        std::int32_t taken = back;
        // The passive's power is added to the hp lost but not to hitValue. It counts even with a
        // return blow of 0: power 2 then still costs the attacker 2 hp.
        if (d->passiveKind() == 1 || d->passiveKind() == 18) {
            taken += d->data->passivePower;
        }
        a->hp = static_cast<std::int16_t>(std::max<std::int32_t>(a->hp - taken, 0));
    }
    counterHit = 1;
}

// Mode 0 readies the acting side afresh, mode 1 updates it between actions, and mode 2 closes it
// by marking its cards Done. For modes 0 and 1 the result says whether a unit can still act or a
// card can be paid for; stepPlayerTurn uses this after a move.
bool MiniGame08::refreshActions(std::int32_t mode) {
    const std::int32_t other = side == 0 ? 1 : 0;
    std::int32_t count = 0;
    for (std::int32_t cell = 0; cell < kCellCount; ++cell) {
        UIItem_Mg08_Card* own = cellCard(side, cell);
        UIItem_Mg08_Card* theirs = cellCard(other, cell);
        if (own != nullptr && own->isCard()) {
            const bool leader = own->data != nullptr && own->data->isLeader();
            if (mode == 0) {
                if (leader) {
                    own->skillReady = 1;
                }
                own->triggerDone = 0;
                own->secondActionUsed = 0;
                own->actState = own->frozenTurns > 0 ? Mg08ActState::Frozen : Mg08ActState::Ready;
                count += own->actState == Mg08ActState::Ready ? 1 : 0;
            } else if (mode == 1) {
                // A card that acts twice gets its second action here, once, as secondActionUsed
                // blocks another until mode 0 clears it.
                if (own->actState == Mg08ActState::Done && own->actsTwice != 0 && own->secondActionUsed == 0) {
                    own->actState = Mg08ActState::Ready;
                    own->secondActionUsed = 1;
                    if (own->cardId == 39) {
                        own->skillReady = 1;
                    }
                }
                // Clearing triggerDone lets the card take part in the trigger passes of the next
                // exchange.
                own->triggerDone = 0;
                count += own->actState == Mg08ActState::Ready || own->actState == Mg08ActState::Moved ? 1 : 0;
            } else {
                own->actState = Mg08ActState::Done;
                if (leader) {
                    own->skillReady = 1;
                }
            }
        }
        if (theirs != nullptr && theirs->isCard() && mode != 2) {
            theirs->triggerDone = 0;
            // Frozen is tested first so that neither mode can wake a card with frozen turns left.
            // A card whose turns have run out becomes Waiting in mode 0 and Ready in mode 1.
            if (theirs->frozenTurns > 0) {
                theirs->actState = Mg08ActState::Frozen;
            } else if (mode == 0) {
                theirs->actState = Mg08ActState::Waiting;
            } else if (theirs->actState == Mg08ActState::Frozen) {
                theirs->actState = Mg08ActState::Ready;
            }
        }
    }
    if (mode == 2) {
        // Mode 2 is called for its effect on the cards; its false result does not mean that a
        // count was made.
        return false;
    }
    // The acting side's list cards it could pay for (mode 0: wherever they
    // are; mode 1: in the hand).
    const CardList& cards = cardsOf(side);
    const std::uint32_t n = std::min<std::uint32_t>({cards.count(), sides[side].deckSize, Mg08Cards::kDeckCards});
    for (std::uint32_t i = 0; i < n; ++i) {
        const UIItem_Mg08_Card* card = cards[i];
        if (card != nullptr && card->cost <= sides[side].mana &&
            (mode == 0 || card->location == Mg08Location::InHand)) {
            ++count;
        }
    }
    return count > 0;
}

// Counts what the death pass has to look at. Leaders are left out, and blank cells must be skipped
// because an hp of 0 there is no death.
std::uint16_t MiniGame08::countDeadUnits(std::int32_t sideIndex) {
    std::uint16_t dead = 0;
    for (std::int32_t cell = 0; cell < kCellCount; ++cell) {
        const UIItem_Mg08_Card* card = cellCard(sideIndex, cell);
        if (card != nullptr && !card->isBlank() && card->hp == 0 && card->data != nullptr && !card->data->isSpell() &&
            !card->data->isLeader()) {
            ++dead;
        }
    }
    return dead;
}

// Copies hp from the leader card on the board into the side's record. If no leader is found, the
// old value stays.
void MiniGame08::updateLeaderHp() {
    for (std::int32_t s = 1; s >= 0; --s) {
        for (std::int32_t cell = 0; cell < kCellCount; ++cell) {
            const UIItem_Mg08_Card* card = cellCard(s, cell);
            if (card != nullptr && card->data != nullptr && card->data->isLeader()) {
                sides[s].leaderHp = card->hp;
                break;
            }
        }
        if (sides[s].leaderId == 46) {
            (s == 0 ? playerLeaderLow : enemyLeaderLow) = sides[s].leaderHp <= 10 ? 1 : 0;
        }
    }
}

void MiniGame08::payMana(std::int32_t amount) {
    Mg08Side& acting = sides[side == 0 ? 0 : 1];
    // Paying 3 from 2 mana would leave 0, not -1; whether the cost can be met is tested by the
    // callers' side of the turn, as in commandSkill.
    acting.mana = static_cast<std::int16_t>(std::clamp<std::int32_t>(acting.mana - amount, 0, kMaxMana));
    if (side == 0) {
        (void)script.run(kPayTutorial, kPayTutorialFlag);
    }
}

void MiniGame08::gainMana(std::int32_t sideIndex, std::int32_t amount) {
    Mg08Side& s = sides[sideIndex == 0 ? 0 : 1];
    const std::int32_t old = s.mana;
    // Capped first by the side's own maximum and then by kMaxMana: 3 mana plus 4 with a maximum of
    // 5 gives 5.
    s.mana = static_cast<std::int16_t>(std::clamp<std::int32_t>(std::min<std::int32_t>(s.maxMana, old + amount), 0,
                                                                kMaxMana));
    // A pip for every one that was empty.
    constexpr float kRadius = 133.0f;
    constexpr float kDegrees = 3.14159265f / 180.0f;
    for (std::int32_t i = std::max(old, 0); i < std::min<std::int32_t>(s.maxMana, kMaxMana); ++i) {
        // Pips sit 20 degrees apart and the two sides run in opposite directions: the player's
        // first is at 275 degrees and the next at 255, the opponent's first at 85 and the next at
        // 105.
        const float degrees = sideIndex == 0 ? static_cast<float>((10 - i) * 20 + 75) : static_cast<float>((i + 1) * 20 + 65);
        const float a = degrees * kDegrees;
        const float cx = sideIndex == 0 ? 263.0f : 1648.0f;
        const float cy = sideIndex == 0 ? 913.0f : 206.0f;
        // Angle 0 lies at cy + 133 and 90 degrees at cx - 133. The player's first pip, at 275
        // degrees, comes out near x 395, y 925.
        playEffect(1, cx - kRadius * std::sin(a), cy + kRadius * std::cos(a), 0.2f);
    }
    waitTime = 0.8f;
}

// Turns the actor's skill kind into a match step by way of kSkills. The step is written directly,
// without enterStep, so subStep and the parameters shared with other steps are cleared here first;
// leftovers from an earlier skill would otherwise steer this one.
void MiniGame08::startSkill() {
    subStep = 0;
    discardPending = 0;
    skillTargetMode = attackKind = healKind = spellTargetMode = 0;
    triggerSide = triggerMode = decaySide = drawSide = drawMode = 0;
    skipSurvivorCheck = randomDiscard = 0;
    counterHit = defenderHit = 0;
    // The opponent's turn resumes in step 19 and the player's in 13. It is set before the early
    // returns, so it holds even when no step is started.
    nextStep = side == 1 ? 19 : 13;
    const UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    // A kind beyond the table is dropped here, before it can index past the last row.
    if (actor == nullptr || actor->data == nullptr || actor->data->skillKind >= std::size(kSkills)) {
        return;
    }
    const std::uint16_t kind = actor->data->skillKind;
    const SkillRow& row = kSkills[kind];
    if (row.step < 0) {
        return;
    }
    if (row.pays) {
        payMana(actor->data->skillCost);
    }
    attackKind = row.attackKind;
    if (row.drawMode >= 0) {
        drawSide = side;
        drawMode = row.drawMode;
    }
    if (row.healKind >= 0) {
        healKind = row.healKind;
    }
    // Kind 2 shares step 35 with the survivor trigger, and triggerMode tells them apart: 0 for the
    // skill, 2 or 3 for a survivor.
    if (kind == 2) {
        triggerMode = 0;
    } else if (kind == 21) {
        randomDiscard = 1;
    } else if (kind == 24) {
        aiHoldLeader = 0;
    }
    step = row.step;
}

void MiniGame08::startSpell() {
    nextStep = side == 1 ? 19 : 13;
    subStep = 0;
    const Mg08CardData* card = dataTable != nullptr ? dataTable->findCard(selectedCardId) : nullptr;
    if (card == nullptr) {
        return;
    }
    const std::uint16_t kind = card->spellKind;
    // Kinds 1 to 6 map to steps 46 to 51 and kinds 12 to 16 to steps 52 to 56. Other kinds leave
    // the step unchanged, so the match goes on where it was.
    if (kind >= 1 && kind <= 6) {
        step = 45 + kind;
    } else if (kind >= 12 && kind <= 16) {
        step = 40 + kind;
    }
}

// Returns true when there is nothing to run and false when step 35 has been started for a
// survivor. The caller has to call again after that step.
bool MiniGame08::checkSurvivorTrigger() {
    const auto qualifies = [](const UIItem_Mg08_Card* card) {
        // A card that also died in the exchange is no survivor, and triggerDone keeps one that has
        // been served from firing again on the repeated call.
        if (card == nullptr || card->triggerDone != 0 || card->hp == 0) {
            return false;
        }
        const std::int16_t passive = card->passiveKind();
        return passive == 7 || passive == 11 || passive == 12 || passive == 14 || passive == 19;
    };
    // The player's units died: the opponent's card of the exchange; then
    // the other way round.
    for (std::int32_t dead = 0; dead < 2; ++dead) {
        if ((dead == 0 ? playerDeadCount : enemyDeadCount) <= 0) {
            continue;
        }
        triggerSide = static_cast<std::int16_t>(dead);
        const std::int32_t survivorSide = dead == 0 ? 1 : 0;
        // The survivor is the target when its side was attacked.
        const bool wasTarget = side != survivorSide;
        UIItem_Mg08_Card* candidate = cellCard(survivorSide, wasTarget ? targetCell : actorCell);
        if (qualifies(candidate)) {
            candidate->triggerDone = 1;
            triggerMode = wasTarget ? 2 : 3;
            subStep = 0;
            step = 35;
            return false;
        }
    }
    return true;
}

// Works through the dead units one trigger at a time. It returns false as soon as one needs a step
// of its own, and the next call picks up from there, because triggerDone and the lowered count
// outlast the call.
bool MiniGame08::resolveDeathTriggers() {
    if (skipSurvivorCheck == 0 && !checkSurvivorTrigger()) {
        return false;
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        // A reference, so the decrement below changes the member and is still in effect on the
        // next call.
        std::int16_t& deadCount = s == 0 ? playerDeadCount : enemyDeadCount;
        if (deadCount <= 0) {
            continue;
        }
        triggerSide = static_cast<std::int16_t>(s);
        for (std::int32_t cell = 0; cell < kCellCount; ++cell) {
            UIItem_Mg08_Card* card = cellCard(s, cell);
            if (card == nullptr || card->isBlank() || card->hp != 0 || card->data == nullptr || !card->data->isUnit() ||
                card->triggerDone != 0) {
                continue;
            }
            // Marked before the passive is looked at. With two dead units and a draw passive on
            // the first, the count drops to 1 and step 21 starts; the next call skips that unit
            // and handles the second.
            card->triggerDone = 1;
            --deadCount;
            const std::int16_t passive = card->passiveKind();
            // Withdrawing a guard or a row aura is done on the spot, so the loop carries on to the
            // next cell instead of returning.
            if (isGuardGiver(passive)) {
                withdrawGuard(s, cell);
            } else if (passive == 6) {
                withdrawRowAura(s, cell);
            } else if (passive == 8 || passive == 9 || passive == 15) {
                drawSide = static_cast<std::int16_t>(s);
                drawMode = 0;
                if (s == 1) {
                    enemyLostUnit = 0;
                }
                subStep = 0;
                step = 21;
                playEffectAtCard(28, card, 0.0f, 1.0f);
                return false;
            } else if (passive == 16) {
                decaySide = static_cast<std::int16_t>(s);
                subStep = 0;
                step = 36;
                return false;
            }
        }
    }
    // Every candidate of both boards is handled. A dead card that is no
    // unit (a token, a kind outside the catalogue) is counted but never a
    // candidate; the pass ends all the same rather than waiting for it.
    playerDeadCount = enemyDeadCount = 0;
    return true;
}

void MiniGame08::playEffect(std::int32_t index, float x, float y, float scale) {
    // The recorder is told before the index is checked, so it also receives requests for which no
    // effect is loaded.
    if (effectRecorder != nullptr) {
        effectRecorder(effectRecorderUser, index, x, y);
    }
    if (index < 0 || index >= static_cast<std::int32_t>(kEffects) || effects[index] == nullptr) {
        return;
    }
    if (KX3EffectMgr* effectMgr = getEffectMgr(); effectMgr != nullptr) {
        (void)effectMgr->playEffect2D(nullptr, x, y, 0.0f, scale, effects[index], 0, 0);
    }
}

void MiniGame08::playEffectAtCard(std::int32_t index, const UIItem_Mg08_Card* card, float dy, float scale) {
    if (card == nullptr) {
        return;
    }
    // The status item gives the position when the card has one; otherwise the card's own position
    // serves.
    const UIItem* at = card->status != nullptr ? static_cast<const UIItem*>(card->status) : card;
    const UIItem::Vector2 position = at->getWorldPosition(true, true);
    playEffect(index, position.getX(), position.getY() + dy, scale);
}
