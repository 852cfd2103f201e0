// The card match's spell steps: the cast presentation every spell shares
// (the opponent's cast card turned face up with its prompt), then the
// spell's rule from sub-step 5 on, its amounts read from the fixed spell
// rows of the card table. One sub-step a call; each ends with step =
// nextStep.
#include <algorithm>
#include <initializer_list>

#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_sprite.h"

namespace {

// Every spell method passes its call to stepCastPresentation first and returns while that answers
// true. Once subStep has reached 5 the answer is false and the spell's own rule runs. The rules
// act on side, the casting side, and on targetCell, and they keep the card's own numbers, its
// bonuses record and its status widget in agreement. Spells that change everything at once finish
// in one such call, while the damaging ones go through further sub-steps for the hit, the numbers
// and the clean-up. subStep carries the progress between calls, so a rule works out its row,
// target and conditions afresh each time.
constexpr std::int32_t kCastEffect = 13;
constexpr std::int32_t kSpellGrowthEffect = 14;
constexpr std::int32_t kSpellHealEffect = 3;
constexpr std::int32_t kSpellRiseEffect = 11;
constexpr std::int32_t kSpellThawEffect = 15;
constexpr std::int32_t kSpellFreezeEffect = 16;
constexpr std::int32_t kStrikeEffect = 17;
constexpr std::int32_t kWaveEffect = 18;
constexpr std::int32_t kSharpenEffect = 19;
// Played when a barrier is put on a card. kSpellBarrierEffect is the one for a barrier that stops
// a spell's damage.
constexpr std::int32_t kBarrierGiven = 20;
constexpr std::int32_t kReturnEffect = 21;
constexpr std::int32_t kSpellBarrierEffect = 27;
constexpr std::int32_t kSpellCostCutEffect = 2;
constexpr std::int32_t kSpellFrontRowEffect = 24;
constexpr std::int32_t kSpellBackRowEffect = 25;
constexpr std::uint16_t kGrowTutorialFlag = 28139;
// The spell rows that hold the amounts of their kinds.
constexpr std::int32_t kFortifyRow = 25;
constexpr std::int32_t kFreezeRow = 26;
constexpr std::int32_t kStrikeRow = 27;
constexpr std::int32_t kWaveRow = 28;
constexpr std::int32_t kSharpenRow = 29;
constexpr std::int32_t kBarrierRow = 30;
constexpr std::int32_t kRowStrikeRow = 33;

// Adds in 32 bits and clamps to the 16-bit range before narrowing, so a huge total sticks at the
// limit instead of wrapping: 32766 raised by 5 gives 32767, not a negative number.
std::int16_t raised(std::int32_t value, std::int32_t by) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value + by, -32768, 32767));
}

// The elements the wave damages. Element 1 is left out because stepSpellElementWave raises those
// cards, on both sides, instead of hurting them.
bool waveStrikes(const UIItem_Mg08_Card& card) {
    const std::int16_t element = card.element();
    return element == 0 || element == 2 || element == 3;
}

}  // namespace

// The card under handCursor in the casting side's list. A negative cursor, or one at or past the
// count, gives null, so callers test the result before using it.
UIItem_Mg08_Card* MiniGame08::castCard() {
    CardList& cards = cardsOf(side);
    return handCursor >= 0 && static_cast<std::uint32_t>(handCursor) < cards.count()
               ? cards[static_cast<std::uint32_t>(handCursor)]
               : nullptr;
}

// Runs one piece of the shared opening and returns true if it did, in which case the calling spell
// must do nothing more in that call. Side 0 needs no card turned over and leaves after sub-step 0;
// the other side goes through 0 to 4. A missing cast card or status widget skips only the turning,
// and the sub-steps still advance, so the spell itself is reached.
bool MiniGame08::stepCastPresentation(std::int32_t spellKind) {
    UIItem_Mg08_Card* cast = castCard();
    UIItem_Mg08_CardStatus* face = cast != nullptr ? cast->status : nullptr;
    switch (subStep) {
        case 0:
            previewShown = 0;
            if (side == 0) {
                if (spellKind == 1) {
                    (void)script.run("Mg08_Tutorial_Vs22", kGrowTutorialFlag);
                }
                playEffectAtCard(kCastEffect, cast, 0.0f, 1.0f);
                waitTime = 0.8f;
                // Kind 14 enters its rule at 6 where the others enter at 5; stepSpellReturn
                // accepts both numbers as its first sub-step.
                subStep = spellKind == 14 ? 6 : 5;
            } else {
                promptIn(spellKind == 15 ? 42 : 41);
                promptTime = 5.0f;
                subStep = 1;
            }
            return true;
        case 1:
            if (face != nullptr) {
                const UIItem::Vector3 at = face->getPosition();
                face->moveTo(at.getX(), at.getY() + 65.0f, 0.0f, 0);
            }
            waitTime = 0.45f;
            subStep = 2;
            return true;
        case 2:
            // First half of the turn: the zero-time call puts the scale at full size, then the
            // width shrinks to nothing over 0.45 seconds, the same time the step waits.
            if (face != nullptr) {
                face->scaleTo(1.0f, 1.0f, 0.0f, 0);
                face->scaleTo(0.0f, 1.0f, 0.45f, 1);
            }
            waitTime = 0.45f;
            subStep = 3;
            return true;
        // The widget is changed to its face-up hand layout while hidden and set back to full
        // scale, so the change isn't seen. Sub-step 4 then shows it again.
        case 3:
            if (face != nullptr) {
                face->hide();
                face->scaleTo(1.0f, 1.0f, 0.0f, 0);
                face->layout = static_cast<std::int16_t>(Mg08CardLayout::Hand);
                face->faceUp = 1;
            }
            subStep = 4;
            return true;
        case 4:
            if (face != nullptr) {
                face->show();
            }
            playEffectAtCard(kCastEffect, cast, 0.0f, 1.0f);
            waitTime = spellKind == 15 ? 1.6f : 0.8f;
            subStep = 5;
            return true;
        // From 5 on the sub-steps belong to the spell, and subStep is left as it is for the
        // spell's own switch.
        default:
            return false;
    }
}

// Looks up a spell's row and, if there is none, already ends the step. A caller can therefore
// simply return on null without being stuck on the same step.
const Mg08CardData* MiniGame08::spellRow(std::int32_t id) {
    const Mg08CardData* row = requireCard(id);
    if (row == nullptr) {
        step = nextStep;
    }
    return row;
}

// Adds 1 to the target's hit points and attack, and the same 1 to the growth bonuses, which keep
// this spell's share apart from the totals. An empty target cell changes nothing and takes no
// token, but the step still waits and ends.
void MiniGame08::stepSpellGrow() {
    if (stepCastPresentation(1)) {
        return;
    }
    if (UIItem_Mg08_Card* t = cellCard(side, targetCell); t != nullptr && t->isCard()) {
        t->hp = raised(t->hp, 1);
        t->bonuses.growthHp = raised(t->bonuses.growthHp, 1);
        t->attack = raised(t->attack, 1);
        t->bonuses.growthAttack = raised(t->bonuses.growthAttack, 1);
        t->refreshHp();
        t->refreshAttack();
        // Only a unit whose data names a skill gets it made ready; a skillKind of 0 means there is
        // none to ready.
        if (t->data != nullptr && t->data->isUnit() && t->data->skillKind != 0) {
            t->skillReady = 1;
        }
        takeToken(side);
        playEffectAtCard(kSpellGrowthEffect, t, 0.0f, 0.8f);
    }
    waitTime = 0.8f;
    step = nextStep;
}

// Unlike the spells that use spellRow, this one takes its amounts from the data of the cast card
// itself.
void MiniGame08::stepSpellHealAll() {
    if (stepCastPresentation(2)) {
        return;
    }
    // Every own card healed by the cast card's power (its second power for
    // element 3), up to its ceiling, as the heal preview shows.
    const UIItem_Mg08_Card* cast = castCard();
    const Mg08CardData* row = cast != nullptr ? cast->data : nullptr;
    // The row test sits in the loop condition, so without a cast card or its data no cell is
    // healed, yet the step still ends below.
    for (std::int32_t n = 0; n < kCellCount && row != nullptr; ++n) {
        UIItem_Mg08_Card* card = cellCard(side, n);
        if (card == nullptr || !card->isCard()) {
            continue;
        }
        const std::int32_t amount = card->element() == 3 ? row->spellPower2 : row->spellPower;
        // The sum is cut at the card's own ceiling: 5 hit points healed by 3 under a ceiling of 6
        // become 6.
        card->hp = static_cast<std::int16_t>(std::min<std::int32_t>(card->hp + amount, card->hpCeiling()));
        card->refreshHp();
        playEffectAtCard(kSpellHealEffect, card, 0.0f, 0.5f);
    }
    waitTime = 0.8f;
    step = nextStep;
}

// Raises the target's hit points, gives element 3 an attack raise as well, and frees a frozen
// card. Both raises are also recorded in the spell bonuses, and a missing row or target ends the
// step without effect.
void MiniGame08::stepSpellFortify() {
    if (stepCastPresentation(3)) {
        return;
    }
    const Mg08CardData* row = spellRow(kFortifyRow);
    UIItem_Mg08_Card* t = cellCard(side, targetCell);
    if (row == nullptr || t == nullptr || !t->isCard()) {
        step = nextStep;
        return;
    }
    t->hp = raised(t->hp, row->spellPower);
    t->bonuses.spellHpRaise = raised(t->bonuses.spellHpRaise, row->spellPower);
    if (t->element() == 3) {
        t->attack = raised(t->attack, row->spellPower2);
        t->bonuses.spellAttackRaise = raised(t->bonuses.spellAttackRaise, row->spellPower2);
    }
    t->refreshHp();
    t->refreshAttack();
    // Thawing has three parts that must agree: the card's turn count, the count its status widget
    // shows, and actState, which would otherwise go on saying Frozen.
    if (t->frozenTurns > 0) {
        t->frozenTurns = 0;
        if (t->status != nullptr) {
            t->status->frozenTurns = 0;
        }
        t->actState = Mg08ActState::Ready;
        playEffectAtCard(kSpellThawEffect, t, 0.0f, 1.0f);
    }
    playEffectAtCard(kSpellRiseEffect, t, 0.0f, 1.0f);
    waitTime = 0.8f;
    step = nextStep;
}

// Freezes the card facing targetCell on the other side, for longer when the caster's leader has id
// 40.
void MiniGame08::stepSpellFreeze() {
    if (stepCastPresentation(4)) {
        return;
    }
    const Mg08CardData* row = spellRow(kFreezeRow);
    UIItem_Mg08_Card* o = cellCard(side == 0 ? 1 : 0, targetCell);
    if (row == nullptr || o == nullptr || !o->isCard()) {
        step = nextStep;
        return;
    }
    // The turns are added to those still left, so casting on a card with 1 turn remaining with a
    // power of 2 leaves it frozen for 3.
    o->frozenTurns = raised(o->frozenTurns, sides[side].leaderId == 40 ? row->spellPower2 : row->spellPower);
    if (o->status != nullptr) {
        o->status->frozenTurns = o->frozenTurns;
    }
    o->actState = Mg08ActState::Frozen;
    playEffectAtCard(kSpellFreezeEffect, o, 0.0f, 1.0f);
    waitTime = 0.8f;
    step = nextStep;
}

// Damage to one enemy card in three sub-steps: 5 takes the hit points, 6 shows the number or the
// barrier effect, and the last hides the hit and uses up the barrier. The row and target are
// looked up on each call, and if either is missing the step ends there.
void MiniGame08::stepSpellStrike() {
    if (stepCastPresentation(5)) {
        return;
    }
    const Mg08CardData* row = spellRow(kStrikeRow);
    const std::int32_t other = side == 0 ? 1 : 0;
    UIItem_Mg08_Card* o = cellCard(other, targetCell);
    if (row == nullptr || o == nullptr) {
        step = nextStep;
        return;
    }
    const std::int16_t amount = sides[side].leaderId == 45 ? row->spellPower2 : row->spellPower;
    // Spell damage spares a guarded card, and a barrier cancels it.
    const bool strikes = o->barrier == 0 && o->guarded == 0;
    switch (subStep) {
        case 5:
            if (strikes) {
                // Hit points stop at 0: 2 less a strike of 3 gives 0. The array below still gets
                // the full amount, 3, not the 2 points actually lost.
                o->hp = static_cast<std::int16_t>(std::max(o->hp - amount, 0));
                damageOf(other)[targetCell] = amount;
                playEffectAtCard(kStrikeEffect, o, 20.0f, 1.0f);
            }
            subStep = 6;
            break;
        case 6:
            if (o->barrier != 0) {
                playEffectAtCard(kSpellBarrierEffect, o, -45.0f, 1.0f);
            } else if (strikes) {
                showDamageNumber(other, targetCell, true, true);
            }
            waitForWidgets = 1;
            waitTime = 0.8f;
            subStep = 7;
            break;
        default:
            hideHit(other, targetCell, true);
            // The barrier is cleared only now because sub-steps 5 and 6 both read it. Cleared
            // earlier, a card that had just been shielded would count as struck in sub-step 6 and
            // show a damage number.
            if (o->barrier != 0) {
                o->barrier = 0;
                if (o->status != nullptr) {
                    o->status->barrier = 0;
                }
            }
            waitTime = 0.8f;
            step = nextStep;
            break;
    }
}

// Strengthens element 1 cards on both sides, then damages enemy cards of the other elements. The
// strengthening uses the row's first power and the damage its second. On a missing row a plain
// return is enough, since spellRow has moved the step on.
void MiniGame08::stepSpellElementWave() {
    if (stepCastPresentation(6)) {
        return;
    }
    const Mg08CardData* row = spellRow(kWaveRow);
    if (row == nullptr) {
        return;
    }
    const std::int32_t other = side == 0 ? 1 : 0;
    // One test shared by the damage, the numbers and the clean-up, so that those passes pick their
    // cards by the same rule.
    const auto hurts = [](const UIItem_Mg08_Card& card) { return struckByRow(card) && waveStrikes(card); };
    switch (subStep) {
        case 5:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                for (std::int32_t s = 0; s < 2; ++s) {
                    UIItem_Mg08_Card* card = cellCard(s, n);
                    if (card == nullptr || !card->isCard() || card->element() != 1) {
                        continue;
                    }
                    card->hp = raised(card->hp, row->spellPower);
                    card->attack = raised(card->attack, row->spellPower);
                    card->bonuses.waveHp = raised(card->bonuses.waveHp, row->spellPower);
                    card->bonuses.waveAttack = raised(card->bonuses.waveAttack, row->spellPower);
                    card->refreshHp();
                    card->refreshAttack();
                }
            }
            playEffect(kWaveEffect, 960.0f, 540.0f, 1.0f);
            waitTime = 0.8f;
            subStep = 6;
            break;
        case 6:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                UIItem_Mg08_Card* card = cellCard(other, n);
                if (card != nullptr && hurts(*card)) {
                    card->hp = static_cast<std::int16_t>(std::max(card->hp - row->spellPower2, 0));
                    damageOf(other)[n] = row->spellPower2;
                }
            }
            // Goes straight to 8. There is no case for 7, which would land in the default branch
            // and finish the step with no numbers shown.
            subStep = 8;
            break;
        case 8:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                const UIItem_Mg08_Card* card = cellCard(other, n);
                if (card == nullptr || !card->isCard() || !waveStrikes(*card)) {
                    continue;
                }
                if (hurts(*card)) {
                    showDamageNumber(other, n, true, true);
                } else if (card->barrier != 0) {
                    playEffectAtCard(kSpellBarrierEffect, card, -45.0f, 1.0f);
                }
            }
            waitForWidgets = 1;
            waitTime = 0.8f;
            subStep = 9;
            break;
        default:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                UIItem_Mg08_Card* card = cellCard(other, n);
                if (card == nullptr || !card->isCard() || !waveStrikes(*card)) {
                    continue;
                }
                // Cards that were struck have their hit hidden, and those kept whole by a barrier
                // lose it here. Sub-step 8 needs the barrier still in place to choose its effect,
                // so it can't be removed sooner.
                if (hurts(*card)) {
                    hideHit(other, n, true);
                } else if (card->barrier != 0) {
                    card->barrier = 0;
                    if (card->status != nullptr) {
                        card->status->barrier = 0;
                    }
                }
            }
            waitTime = 0.8f;
            step = nextStep;
            break;
    }
}

// Raises the target's attack, by the row's second power for element 2 and by the first for the
// others.
void MiniGame08::stepSpellSharpen() {
    if (stepCastPresentation(12)) {
        return;
    }
    const Mg08CardData* row = spellRow(kSharpenRow);
    UIItem_Mg08_Card* t = cellCard(side, targetCell);
    if (row == nullptr || t == nullptr || !t->isCard()) {
        step = nextStep;
        return;
    }
    t->attack = raised(t->attack, t->element() == 2 ? row->spellPower2 : row->spellPower);
    // Only a mark, not an amount: casting twice raises the attack twice but leaves this at 1.
    t->bonuses.sharpenMark = 1;
    t->refreshAttack();
    playEffectAtCard(kSharpenEffect, t, 0.0f, 1.0f);
    waitTime = 0.8f;
    step = nextStep;
}

// Gives the target a barrier and, if it is element 0, extra hit points that are also recorded
// under barrierHp.
void MiniGame08::stepSpellBarrier() {
    if (stepCastPresentation(13)) {
        return;
    }
    const Mg08CardData* row = spellRow(kBarrierRow);
    UIItem_Mg08_Card* t = cellCard(side, targetCell);
    if (row == nullptr || t == nullptr || !t->isCard()) {
        step = nextStep;
        return;
    }
    playEffectAtCard(kBarrierGiven, t, -45.0f, 1.0f);
    // A barrier is set, not counted, so a second one on the same card adds nothing, although an
    // element 0 card still gains its hit points again. The status widget keeps its own copy.
    t->barrier = 1;
    if (t->status != nullptr) {
        t->status->barrier = 1;
    }
    if (t->element() == 0) {
        t->hp = raised(t->hp, row->spellPower2);
        t->bonuses.barrierHp = raised(t->bonuses.barrierHp, row->spellPower2);
        t->refreshHp();
    }
    waitTime = 0.8f;
    step = nextStep;
}

// Sends an enemy card back to its owner's hand. The first call plays the effect; the next empties
// the cell, undoes what the card's passive gave and finds its entry in the owner's card list.
void MiniGame08::stepSpellReturn() {
    if (stepCastPresentation(14)) {
        return;
    }
    const std::int32_t owner = side == 0 ? 1 : 0;
    UIItem_Mg08_Card* o = cellCard(owner, targetCell);
    if (o == nullptr) {
        step = nextStep;
        return;
    }
    if (subStep == 5 || subStep == 6) {
        playEffectAtCard(kReturnEffect, o, -40.0f, 1.0f);
        waitTime = 0.8f;
        subStep = 7;
        return;
    }
    // Both are read before resetToCard puts the blank card in the cell, as the id is needed to
    // find the list entry and the passive to choose what to undo.
    const std::uint16_t id = o->cardId;
    const std::int16_t passive = o->passiveKind();
    o->resetToCard(dataTable != nullptr ? dataTable->findCard(Mg08Cards::kBlank) : nullptr);
    // Set ahead of the passive checks because passive 16 replaces it with 36, the number
    // runEffectStep maps to stepAuraDecay. nextStep itself isn't changed by that detour.
    step = nextStep;
    if (isGuardGiver(passive)) {
        withdrawGuard(owner, targetCell);
    } else if (passive == 6) {
        withdrawRowAura(owner, targetCell);
    } else if (passive == 16) {
        decaySide = static_cast<std::int16_t>(owner);
        subStep = 0;
        step = 36;
    }
    CardList& cards = cardsOf(owner);
    // The search stays inside the smallest of the list's count, the side's deck size and the deck
    // limit.
    const std::uint32_t n = std::min<std::uint32_t>({cards.count(), sides[owner].deckSize, Mg08Cards::kDeckCards});
    for (std::uint32_t i = 0; i < n; ++i) {
        UIItem_Mg08_Card* entry = cards[i];
        // With several copies of the card on the board, the first matching entry alone goes back
        // to the hand; the break keeps the others where they are.
        if (entry != nullptr && entry->cardId == id && entry->location == Mg08Location::OnBoard) {
            entry->location = Mg08Location::InHand;
            entry->chosen = 0;
            break;
        }
    }
    sortHandFirst(owner);
    layoutHand(owner);
    waitTime = 0.8f;
}

// Halves the cost of the card under the hand cursor. Without such a card nothing changes and the
// step ends as usual.
void MiniGame08::stepSpellHalveCost() {
    if (stepCastPresentation(15)) {
        return;
    }
    if (UIItem_Mg08_Card* c = castCard(); c != nullptr) {
        playEffectAtCard(kSpellCostCutEffect, c, 0.0f, 1.0f);
        // Rounds up, after treating a negative cost as 0: 5 becomes 3, 4 becomes 2, 1 stays 1 and
        // 0 stays 0.
        c->cost = static_cast<std::int16_t>((std::max<std::int32_t>(c->cost, 0) + 1) / 2);
        c->costHalved = 1;
        c->refreshCost();
    }
    waitTime = 0.8f;
    step = nextStep;
}

// Damages the whole enemy row that targetCell lies in, over three sub-steps that each work out the
// same range of cells from it.
void MiniGame08::stepSpellRowStrike() {
    if (stepCastPresentation(16)) {
        return;
    }
    const Mg08CardData* row = spellRow(kRowStrikeRow);
    if (row == nullptr) {
        return;
    }
    const std::int32_t other = side == 0 ? 1 : 0;
    // Front cells are numbered from 0 and back cells follow from kFrontCells, so first and end
    // bound just one row, end not included.
    const std::int32_t first = isBackCell(targetCell) ? kFrontCells : 0;
    const std::int32_t end = isBackCell(targetCell) ? kCellCount : kFrontCells;
    // A barrier cancels the row's damage without being used up.
    switch (subStep) {
        case 5:
            for (std::int32_t n = first; n < end; ++n) {
                UIItem_Mg08_Card* r = cellCard(other, n);
                if (r == nullptr || !r->isCard()) {
                    continue;
                }
                if (struckByRow(*r)) {
                    r->hp = static_cast<std::int16_t>(std::max(r->hp - row->spellPower, 0));
                }
                // Recorded for each card in the row, also for one that struckByRow spared and
                // whose hit points didn't change.
                damageOf(other)[n] = row->spellPower;
            }
            // Placed over the row being hit: 270 or 450 high when side 0 casts, 646 or 826 when
            // the other side does. The back row is the one farther from the middle of the screen.
            playEffect(isBackCell(targetCell) ? kSpellBackRowEffect : kSpellFrontRowEffect, 960.0f,
                       side == 0 ? (isBackCell(targetCell) ? 270.0f : 450.0f) : (isBackCell(targetCell) ? 826.0f : 646.0f),
                       1.0f);
            subStep = 6;
            break;
        case 6:
            showRowHits(first, end, true);
            waitTime = 0.8f;
            waitForWidgets = 1;
            subStep = 7;
            break;
        default:
            showRowHits(first, end, false);
            endHitShow();
            step = nextStep;
            break;
    }
}
