// The card match's damage step: a normal attack's exchange with the
// attacker's lunge, the impacts and the numbers over the cards, and the
// damage skills on one card, one row or the whole other board; and the
// previews of an attack, a damage skill or spell, a heal, spell 1's growth
// and spell 12's raise that the player's targeting shows.
#include <algorithm>
#include <initializer_list>

#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"

namespace {

// Stands for "no number here" in the previews. It has to differ from 0, which the previews use for
// a hit that does no damage.
constexpr std::int16_t kNothing = 99;
constexpr std::int32_t kImpact = 5;
constexpr std::int32_t kHeavyImpact = 8;
constexpr std::int32_t kHurt = 4;
constexpr std::int32_t kBarrierEffect = 27;
constexpr std::int32_t kFrontRowEffect = 24;
constexpr std::int32_t kBackRowEffect = 25;
constexpr float kBarrierRise = -45.0f;
constexpr std::uint16_t kReturnTutorialFlag = 28127;
constexpr std::uint16_t kSkillTutorialFlag = 28128;

// Turns the sign of an element bonus into a mark: 2 for a gain, 1 for a loss and 0 for neither.
std::int16_t markOf(std::int32_t bonus) { return bonus > 0 ? 2 : (bonus < 0 ? 1 : 0); }

// The card's missing hp: its ceiling less its hp, 0 above the ceiling.
std::int32_t missingHp(const UIItem_Mg08_Card& card) { return std::max(card.hpCeiling() - card.hp, 0); }

// Hp stops at 0, so 3 hp hit by 5 gives 0 and not -2. stepRemoveDead relies on this, as it looks
// for hp of exactly 0.
std::int16_t lowered(std::int32_t hp, std::int32_t by) { return static_cast<std::int16_t>(std::max(hp - by, 0)); }

}  // namespace

// Darkens the cards of both boards except the two given. Those two are only left alone, not lit,
// and lightAll has to undo this at the end of the attack.
void MiniGame08::dimOthers(const UIItem_Mg08_Card* a, const UIItem_Mg08_Card* d) {
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            UIItem_Mg08_Card* card = cellCard(s, n);
            if (card != nullptr && card != a && card != d) {
                card->lit = 0;
                // The flag is kept twice, on the card and on its face, and both must change
                // together.
                if (card->status != nullptr) {
                    card->status->lit = 0;
                }
            }
        }
    }
}

void MiniGame08::lightAll() {
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (UIItem_Mg08_Card* card = cellCard(s, n); card != nullptr) {
                card->lit = 1;
                if (card->status != nullptr) {
                    card->status->lit = 1;
                }
            }
        }
    }
}

// The kind is stored even when there is no icon, so promptKind can be relied on without one.
void MiniGame08::promptIn(std::int16_t kind) {
    promptKind = kind;
    if (promptIcon != nullptr) {
        promptIcon->show();
        promptIcon->moveTo(-130.0f, 550.0f, 0.125f, 0);
        promptIcon->fadeTo(1.0f, 0.125f, 0);
    }
}

// Here -1 means that no prompt is up. The icon is only moved away, not hidden or faded.
void MiniGame08::promptOut() {
    promptKind = -1;
    if (promptIcon != nullptr) {
        promptIcon->moveTo(-605.0f, 550.0f, 0.25f, 0);
    }
}

// Shows or fades the number over one cell, picked from four sets by side and by skill or normal
// hit. The value comes from damageOf, so the attack must have stored it there before the number is
// shown.
void MiniGame08::showDamageNumber(std::int32_t sideIndex, std::int32_t cell, bool skill, bool shown) {
    // The cell indexes plain arrays below, so anything out of range is turned away first.
    if (cell < 0 || cell >= kCellCount) {
        return;
    }
    UIItem_Num* number = (skill ? (sideIndex == 0 ? playerSkillNumbers : enemySkillNumbers)
                                : (sideIndex == 0 ? playerHitNumbers : enemyHitNumbers))[cell];
    if (number == nullptr) {
        return;
    }
    if (shown) {
        number->setText("%d", damageOf(sideIndex)[cell]);
        number->fadeTo(1.0f, 0.0f, 0);
    } else {
        // The text is left alone, so the old value stays readable while it fades.
        number->fadeTo(0.0f, 0.125f, 0);
    }
}

// Attacks lower hp in their first sub-step, but the refresh waits until here, so the hp on the
// card changes as the number goes away.
void MiniGame08::hideHit(std::int32_t sideIndex, std::int32_t cell, bool skill) {
    showDamageNumber(sideIndex, cell, skill, false);
    if (UIItem_Mg08_Card* card = cellCard(sideIndex, cell); card != nullptr) {
        card->refreshHp();
    }
}

// True for a card that a row or board skill really hurts: it is a card, has no barrier and is not
// guarded.
bool MiniGame08::struckByRow(const UIItem_Mg08_Card& card) {
    return card.isCard() && card.barrier == 0 && card.guarded == 0;
}

// Shows or hides the numbers for cells from `first` up to but not including `end`. Both passes
// choose cards by struckByRow, so barriers have to stay in place until the hide pass is over, or
// blocked cards would count as hurt.
void MiniGame08::showRowHits(std::int32_t first, std::int32_t end, bool shown) {
    const std::int32_t other = side == 0 ? 1 : 0;
    for (std::int32_t n = first; n < end; ++n) {
        if (const UIItem_Mg08_Card* r = cellCard(other, n); r != nullptr && struckByRow(*r)) {
            if (shown) {
                showDamageNumber(other, n, true, true);
            } else {
                hideHit(other, n, true);
            }
        }
    }
}

void MiniGame08::endHitShow() {
    promptOut();
    waitTime = 0.45f;
    waitForWidgets = 1;
}

// Serves sub-steps 1 and 2 of both skill attacks: 1 brings in the prompt, 2 waits, and the caller
// goes on at 3.
void MiniGame08::stepSkillPrompt() {
    if (subStep == 1) {
        promptIn(1);
        subStep = 2;
    } else {
        waitTime = 0.45f;
        subStep = 3;
    }
}

// Closes either kind of skill attack: the skill is used up, the card is done for the turn and the
// boards are lit again.
void MiniGame08::endSkillHits(UIItem_Mg08_Card* actor) {
    actor->skillReady = 0;
    actor->actState = Mg08ActState::Done;
    actor->moving = 0;
    lightAll();
    waitTime = 0.8f;
    // Needed for the next attack, since stepOneCard only ever raises this flag and reads 0 as
    // "blocked by a barrier".
    defenderHit = 0;
}

// Runs one sub-step of the attack chosen by attackKind. Each handler settles hp at sub-step 0 and
// spends the later calls showing the result. The acting card comes from `side`, the target from
// the other board.
void MiniGame08::stepDamage() {
    previewShown = 0;
    UIItem_Mg08_Card* a = cellCard(side, actorCell);
    UIItem_Mg08_Card* d = cellCard(side == 0 ? 1 : 0, targetCell);
    if (a == nullptr || d == nullptr || a->data == nullptr || d->data == nullptr) {
        // Targets are chosen among the cells; a broken one ends the step.
        step = nextStep;
        return;
    }
    // Set again on each call and cleared by the handler's sub-step 10.
    a->moving = 1;
    switch (attackKind) {
        case 0:
            stepNormalAttack(a, d);
            break;
        case 1:
            stepOneCard(a, d);
            break;
        // Kinds 2 and 4 both strike the target's row; they part only at the end of stepManyCards.
        case 2:
        case 4:
            stepManyCards(a, false);
            break;
        case 3:
            stepManyCards(a, true);
            break;
        default:
            break;
    }
}

// Shows a normal attack from the lift and the lunge to the impact, the return home and the
// numbers. resolveExchange settles the outcome first, and the later sub-steps read hitValue,
// counterHit and defenderHit.
void MiniGame08::stepNormalAttack(UIItem_Mg08_Card* a, UIItem_Mg08_Card* d) {
    const std::int32_t other = side == 0 ? 1 : 0;
    const float lungeScale = quickMode != 0 ? 0.75f : 1.0f;
    switch (subStep) {
        case 0: {
            resolveExchange();
            damageOf(other)[targetCell] = a->hitValue;
            // The number over the attacker adds the passive power of a defender with passive kind
            // 1 or 18: a hit of 2 with a power of 1 shows 3.
            const std::int32_t returned =
                d->hitValue + (d->passiveKind() == 1 || d->passiveKind() == 18 ? d->data->passivePower : 0);
            damageOf(side)[actorCell] = static_cast<std::int16_t>(returned);
            dimOthers(a, d);
            subStep = 1;
            break;
        }
        case 1:
            if (side == 0 && counterHit != 0) {
                (void)script.run(d->cardId == 34 ? "Mg08_Tutorial_Vs10" : "Mg08_Tutorial_Vs10_2", kReturnTutorialFlag);
            }
            promptIn(0);
            subStep = 2;
            break;
        case 2:
            if (a->status != nullptr) {
                // The attacker is first shifted by 50 from where it stands; the lunge in the next
                // sub-step then heads for the defender's position with the same offset.
                const UIItem::Vector3 at = a->status->getPosition();
                a->status->moveTo(at.getX(), at.getY() - 50.0f, quickMode != 0 ? 0.1875f : 0.25f, 1);
            }
            waitForWidgets = 1;
            subStep = 3;
            break;
        case 3:
            if (a->status != nullptr && d->status != nullptr) {
                const UIItem::Vector3 to = d->status->getPosition();
                const bool frontToFront = !isBackCell(actorCell) && !isBackCell(targetCell);
                // A front cell striking a front cell takes half the time of the other pairings:
                // 0.125 against 0.25, or 0.09375 against 0.1875 in quick mode.
                a->status->moveTo(to.getX() + 20.0f, to.getY() - 50.0f, (frontToFront ? 0.125f : 0.25f) * lungeScale, 1);
            }
            waitForWidgets = 1;
            subStep = 4;
            break;
        case 4:
            playEffectAtCard(d->cardId == 34 || d->cardId == 42 ? kHeavyImpact : kImpact, d, 0.0f, 1.0f);
            subStep = 5;
            break;
        case 5:
            if (a->status != nullptr) {
                // The way back uses the table of cell positions, because the face itself has left
                // its cell. The index counts side 0's cells first: with 7 cells a board, cell 2 of
                // side 1 is entry 9.
                const float* home = cellPos[side * kCellCount + actorCell];
                a->status->moveTo(home[0], home[1], 0.25f, 1);
            }
            waitForWidgets = 1;
            waitTime = 0.45f;
            subStep = 6;
            break;
        case 6: {
            // A defender that was not hit shows the barrier effect in place of a number.
            if (defenderHit == 0) {
                playEffectAtCard(kBarrierEffect, d, kBarrierRise, 1.0f);
            } else {
                showDamageNumber(other, targetCell, false, true);
                playEffectAtCard(kHurt, d, 0.0f, 1.0f);
            }
            // Without a counter hit there are two cases: no return was due, or one was due and did
            // not land. This test tells them apart, so an attacker that was never answered shows
            // no barrier effect. A frozen defender, or a range 2 attacker with either card in the
            // back, means no return.
            const bool returnDue =
                d->frozenTurns <= 0 && !(a->data->range == 2 && (isBackCell(actorCell) || isBackCell(targetCell)));
            if (counterHit != 0) {
                showDamageNumber(side, actorCell, false, true);
                playEffectAtCard(kHurt, a, 0.0f, 1.0f);
            } else if (returnDue) {
                playEffectAtCard(kBarrierEffect, a, kBarrierRise, 1.0f);
            }
            waitTime = 0.8f;
            waitForWidgets = 1;
            subStep = 7;
            break;
        }
        case 7:
            // Both numbers are hidden whether or not they were shown; hiding one that is not up
            // does no harm to the sequence, and both cards get their hp refreshed.
            hideHit(other, targetCell, false);
            hideHit(side, actorCell, false);
            endHitShow();
            subStep = 8;
            break;
        case 8:
            // The faces take over the barrier state only now, so a used barrier stays visible
            // until its effect has played.
            for (UIItem_Mg08_Card* card : {a, d}) {
                if (card->status != nullptr) {
                    card->status->barrier = card->barrier;
                }
            }
            // Sub-step 10 is the closing one in all three attack handlers; no number between is
            // used.
            subStep = 10;
            break;
        case 10:
            a->actState = Mg08ActState::Done;
            a->moving = 0;
            lightAll();
            step = nextStep;
            // Cleared for the next attack, after the last sub-step that reads them.
            counterHit = defenderHit = 0;
            break;
        default:
            break;
    }
}

// A skill that strikes one card. The hit is settled at sub-step 0, followed by the prompt, the
// impact, the number and the clean-up.
void MiniGame08::stepOneCard(UIItem_Mg08_Card* a, UIItem_Mg08_Card* d) {
    const std::int32_t other = side == 0 ? 1 : 0;
    switch (subStep) {
        case 0: {
            // The element bonus can be negative, so the sum is held at 0 or more: a power of 2
            // with a bonus of -3 gives 0 and never heals the target.
            const std::int32_t hit = std::max(a->data->skillPower + elementBonus(a->element(), d->element()), 0);
            a->hitValue = static_cast<std::int16_t>(hit);
            dimOthers(a, d);
            // A barrier absorbs the whole hit, whatever its size, and is used up by it. The hp
            // stays and defenderHit remains 0, which later selects the barrier effect and leaves
            // out the number.
            if (d->barrier != 0) {
                d->barrier = 0;
            } else {
                d->hp = lowered(d->hp, hit);
                defenderHit = 1;
            }
            damageOf(other)[targetCell] = a->hitValue;
            subStep = 1;
            break;
        }
        case 1:
        case 2:
            stepSkillPrompt();
            break;
        case 3:
            playEffectAtCard(kImpact, d, 0.0f, 1.0f);
            if (defenderHit == 0) {
                playEffectAtCard(kBarrierEffect, d, kBarrierRise, 1.0f);
            }
            waitTime = 0.45f;
            subStep = 4;
            break;
        case 4:
            if (defenderHit != 0) {
                showDamageNumber(other, targetCell, true, true);
            }
            waitTime = 0.8f;
            waitForWidgets = 1;
            subStep = 5;
            break;
        case 5:
            hideHit(other, targetCell, true);
            a->refreshHp();
            endHitShow();
            subStep = 6;
            break;
        case 6:
            if (d->status != nullptr) {
                // The card lost its barrier at sub-step 0; its face follows here, after the effect
                // has been seen.
                d->status->barrier = d->barrier;
            }
            subStep = 10;
            break;
        case 10:
            d->refreshHp();
            endSkillHits(a);
            (void)script.run("Mg08_Tutorial_Vs11", kSkillTutorialFlag);
            step = nextStep;
            break;
        default:
            break;
    }
}

// A skill that strikes the target's row, or the whole other board when wholeBoard is set. The hp
// falls at sub-step 0 but the barriers stay until sub-step 6, because the effects and numbers
// between them still ask which cards were protected.
void MiniGame08::stepManyCards(UIItem_Mg08_Card* a, bool wholeBoard) {
    const std::int32_t other = side == 0 ? 1 : 0;
    // The range is half open. A front target gives 0 to kFrontCells, a back target kFrontCells to
    // kCellCount, and the whole board 0 to kCellCount, so the target cell only names the row.
    const std::int32_t first = wholeBoard || !isBackCell(targetCell) ? 0 : kFrontCells;
    const std::int32_t end = !wholeBoard && !isBackCell(targetCell) ? kFrontCells : kCellCount;
    // The row effects' heights: the opponent's rows while the player acts.
    const float frontY = side == 0 ? 450.0f : 646.0f;
    const float backY = side == 0 ? 270.0f : 826.0f;
    switch (subStep) {
        case 0:
            if (wholeBoard) {
                playEffect(kFrontRowEffect, 960.0f, frontY, 1.0f);
                playEffect(kBackRowEffect, 960.0f, backY, 1.0f);
            }
            for (std::int32_t n = first; n < end; ++n) {
                UIItem_Mg08_Card* r = cellCard(other, n);
                if (r == nullptr || !r->isCard()) {
                    continue;
                }
                // Worked out afresh for each card, as the element bonus depends on who is hit.
                // hitValue ends up holding the last card's hit, so the numbers are kept per cell
                // in damageOf.
                const std::int32_t hit = std::max(a->data->skillPower + elementBonus(a->element(), r->element()), 0);
                a->hitValue = static_cast<std::int16_t>(hit);
                if (struckByRow(*r)) {
                    r->hp = lowered(r->hp, hit);
                }
                // The whole board numbers only the cards it hurts.
                if (!wholeBoard || struckByRow(*r)) {
                    damageOf(other)[n] = a->hitValue;
                }
            }
            if (!wholeBoard) {
                playEffect(isBackCell(targetCell) ? kBackRowEffect : kFrontRowEffect, 960.0f,
                           isBackCell(targetCell) ? backY : frontY, 1.0f);
            }
            subStep = 1;
            break;
        case 1:
        case 2:
            stepSkillPrompt();
            break;
        case 3:
            for (std::int32_t n = first; n < end; ++n) {
                const UIItem_Mg08_Card* r = cellCard(other, n);
                if (r == nullptr || !r->isCard()) {
                    continue;
                }
                // A barrier is tested before the guard, so a card with both shows the barrier
                // effect. A card that is only guarded shows nothing.
                if (r->barrier != 0) {
                    playEffectAtCard(kBarrierEffect, r, kBarrierRise, 1.0f);
                } else if (r->guarded == 0) {
                    playEffectAtCard(kImpact, r, 0.0f, 1.0f);
                }
            }
            waitTime = wholeBoard ? 0.45f : 0.575f;
            subStep = 4;
            break;
        case 4:
            showRowHits(first, end, true);
            waitTime = 0.8f;
            waitForWidgets = 1;
            subStep = 5;
            break;
        case 5:
            showRowHits(first, end, false);
            endHitShow();
            subStep = 6;
            break;
        case 6:
            // Barriers used up: of the row, or of the whole other board.
            for (std::int32_t n = first; n < end; ++n) {
                UIItem_Mg08_Card* r = cellCard(other, n);
                // Over the whole board a barrier is removed from whatever stands on the cell; for
                // a row only from real cards.
                if (r != nullptr && (wholeBoard || r->isCard()) && r->barrier != 0) {
                    r->barrier = 0;
                    if (r->status != nullptr) {
                        r->status->barrier = 0;
                    }
                }
            }
            subStep = 10;
            break;
        case 10:
            if (wholeBoard) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    if (UIItem_Mg08_Card* own = cellCard(side, n); own != nullptr) {
                        own->moving = 0;
                    }
                }
            }
            endSkillHits(a);
            if (!wholeBoard) {
                (void)script.run("Mg08_Tutorial_Vs11", kSkillTutorialFlag);
            }
            // Kind 4 does not move on to nextStep. It raises discardPending and rewinds subStep to
            // 0, leaving `step` as it is.
            if (attackKind == 4) {
                discardPending = 1;
                subStep = 0;
            } else {
                step = nextStep;
            }
            break;
        default:
            break;
    }
}

// Empties the previews of both boards. Each preview calls this first, so numbers from an earlier
// target cannot stay behind.
void MiniGame08::clearPreview() {
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        previewPlayerAttack[n] = previewPlayerHp[n] = previewEnemyAttack[n] = previewEnemyHp[n] = kNothing;
        previewPlayerMark[n] = previewEnemyMark[n] = 0;
    }
}

// Finds the record of the player's card under the hand cursor, or null when the cursor is outside
// the hand; callers have to allow for null.
const Mg08CardData* MiniGame08::handCardData() {
    if (handCursor < 0 || static_cast<std::uint32_t>(handCursor) >= playerCards.count()) {
        return nullptr;
    }
    const UIItem_Mg08_Card* card = playerCards[static_cast<std::uint32_t>(handCursor)];
    return card != nullptr ? card->data : nullptr;
}

// Works out what the player's attack, skill or spell would do, without touching hp or barriers. It
// looks from board 0 to board 1 only. Losses are stored as negative numbers, 0 means a hit without
// damage, and kNothing leaves the cell without a number.
void MiniGame08::previewDamage() {
    clearPreview();
    previewShown = 1;
    previewOnPlayerBoard = 0;
    UIItem_Mg08_Card* a = cellCard(0, actorCell);
    UIItem_Mg08_Card* d = cellCard(1, targetCell);
    if (a == nullptr || d == nullptr || a->data == nullptr || d->data == nullptr) {
        return;
    }
    // These kinds need a real unit as target. For the row and board kinds a blank target is
    // allowed, since it only names the row.
    const bool singleTarget = attackKind == 0 || attackKind == 1 || attackKind == 4;
    if (singleTarget && (d->isBlank() || d->data->isSpell())) {
        return;
    }
    const std::int32_t t = targetCell;
    // A skill's hit on one card of the other board.
    const auto skillHit = [&](UIItem_Mg08_Card& r, std::int32_t cell, std::int32_t amount, bool marked) {
        // Spells pass marked as false, so they get neither an element bonus nor a mark.
        const std::int32_t bonus = marked ? elementBonus(a->element(), r.element()) : 0;
        const std::int32_t hit = std::max(amount + bonus, 0);
        previewEnemyMark[cell] = markOf(bonus);
        previewEnemyHp[cell] = static_cast<std::int16_t>(r.barrier != 0 ? 0 : -hit);
        // The guard is checked last and overrides the barrier's 0, leaving the cell with no number
        // and no mark.
        if (r.guarded != 0) {
            previewEnemyHp[cell] = kNothing;
            previewEnemyMark[cell] = 0;
        }
    };
    const Mg08CardData* hand = handCardData();
    switch (attackKind) {
        case 0: {
            const std::int32_t bonusA = elementBonus(a->element(), d->element());
            const std::int32_t bonusD = elementBonus(d->element(), a->element());
            previewEnemyMark[t] = markOf(bonusA);
            previewPlayerMark[actorCell] = markOf(bonusD);
            a->hitValue = static_cast<std::int16_t>(std::max(a->attack + bonusA, 0));
            // The blow in return is one weaker than the defender's attack: attack 3 with a bonus
            // of 1 gives 3, and attack 1 with no bonus gives 0.
            d->hitValue = static_cast<std::int16_t>(std::max(d->attack + bonusD - 1, 0));
            previewEnemyHp[t] = static_cast<std::int16_t>(-a->hitValue);
            // A frozen defender never answers here. A range 2 attacker escapes the answer when
            // either card is in the back, unless the defender has passive kind 21.
            const bool noReturn = d->frozenTurns > 0 || (a->data->range == 2 && d->passiveKind() != 21 &&
                                                         (isBackCell(actorCell) || isBackCell(t)));
            if (noReturn) {
                previewPlayerHp[actorCell] = 0;
            } else {
                std::int32_t taken = d->hitValue;
                // These passives add their power to the return and always set mark 2, whatever the
                // element bonus was: a hit of 2 with a power of 1 previews as -3.
                if (d->passiveKind() == 1 || d->passiveKind() == 18) {
                    taken += d->data->passivePower;
                    previewPlayerMark[actorCell] = 2;
                }
                previewPlayerHp[actorCell] = static_cast<std::int16_t>(-taken);
            }
            // From here on later checks override earlier ones. A barrier turns the number to 0 but
            // keeps the mark, an attack of 0 clears both even where a bonus applied, and a guarded
            // defender comes last and empties both cells.
            if (d->barrier != 0) {
                previewEnemyHp[t] = 0;
            }
            if (a->barrier != 0) {
                previewPlayerHp[actorCell] = 0;
            }
            if (a->attack == 0) {
                previewEnemyHp[t] = 0;
                previewEnemyMark[t] = 0;
            }
            if (d->attack == 0) {
                previewPlayerHp[actorCell] = 0;
                previewPlayerMark[actorCell] = 0;
            }
            if (d->guarded != 0) {
                previewEnemyHp[t] = previewPlayerHp[actorCell] = kNothing;
                previewEnemyMark[t] = previewPlayerMark[actorCell] = 0;
            }
            break;
        }
        case 1:
            skillHit(*d, t, a->data->skillPower, true);
            break;
        case 2:
        case 3:
        case 5: {
            const bool wholeBoard = attackKind == 3;
            const std::int32_t first = wholeBoard || !isBackCell(t) ? 0 : kFrontCells;
            const std::int32_t end = !wholeBoard && !isBackCell(t) ? kFrontCells : kCellCount;
            for (std::int32_t n = first; n < end; ++n) {
                UIItem_Mg08_Card* r = cellCard(1, n);
                if (r == nullptr || !r->isCard()) {
                    continue;
                }
                // Kind 5 takes its power from the hand card and ignores elements, while kinds 2
                // and 3 use the acting card's skill and its element.
                if (attackKind == 5) {
                    skillHit(*r, n, hand != nullptr ? hand->spellPower : 0, false);
                } else {
                    skillHit(*r, n, a->data->skillPower, true);
                }
            }
            break;
        }
        case 4: {
            // Spell kind 5 uses its second power when the player's leader is 45. Without a hand
            // card the amount is 0.
            const std::int32_t amount =
                hand == nullptr ? 0 : (hand->spellKind == 5 && sides[0].leaderId == 45 ? hand->spellPower2 : hand->spellPower);
            skillHit(*d, t, amount, false);
            break;
        }
        default:
            break;
    }
}

// Previews gains on the player's own board as positive numbers. Kind 2 covers every card there;
// the other kinds look only at the cell under the cursor.
void MiniGame08::previewHeal() {
    clearPreview();
    previewShown = 1;
    previewOnPlayerBoard = 1;
    const Mg08CardData* hand = handCardData();
    if (healKind == 2) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* card = cellCard(0, n);
            if (card == nullptr || !card->isCard() || hand == nullptr) {
                continue;
            }
            // Cards of element 3 use the spell's second power. The gain is capped by the missing
            // hp: with a ceiling of 10 and 8 hp, an amount of 4 previews as 2.
            const std::int32_t amount = card->element() == 3 ? hand->spellPower2 : hand->spellPower;
            previewPlayerHp[n] = static_cast<std::int16_t>(std::min(missingHp(*card), amount));
        }
        return;
    }
    const UIItem_Mg08_Card* t = cellCard(0, cellCursor);
    if (t == nullptr || !t->isCard()) {
        return;
    }
    const std::int32_t c = cellCursor;
    if (healKind == 0) {
        const UIItem_Mg08_Card* actor = cellCard(0, actorCell);
        if (actor == nullptr || actor->data == nullptr) {
            return;
        }
        const std::int32_t power = actor->data->skillPower;
        // The skill of card 36 shows its full power, as it is not limited by the target's missing
        // hp; other healers are.
        previewPlayerHp[c] = static_cast<std::int16_t>(actor->cardId == 36 ? power : std::min(power, missingHp(*t)));
    } else if (healKind == 3 && hand != nullptr) {
        // This kind is not capped by missing hp, and element 3 gains attack as well.
        previewPlayerHp[c] = hand->spellPower;
        if (t->element() == 3) {
            previewPlayerAttack[c] = hand->spellPower2;
        }
    } else if (healKind == 4 && hand != nullptr && t->element() == 0) {
        // Only a target of element 0 gets a number for kind 4; others stay empty.
        previewPlayerHp[c] = hand->spellPower2;
    }
}

void MiniGame08::previewGrowth() {
    previewShown = 1;
    previewOnPlayerBoard = 1;
    clearPreview();
    // A value of 0 takes the acting card's cell and 1 the cursor's. Any other value gives -1,
    // which the range test below turns away, so the preview stays empty.
    const std::int32_t cell = growthPreviewAt == 0 ? actorCell : (growthPreviewAt == 1 ? cellCursor : -1);
    if (cell >= 0 && cell < kCellCount) {
        previewPlayerAttack[cell] = previewPlayerHp[cell] = 1;
    }
}

// Previews a gain in attack for the unit under the cursor. Blanks and spells get none, and hp is
// left empty.
void MiniGame08::previewSpellAttack() {
    clearPreview();
    previewShown = 1;
    const UIItem_Mg08_Card* t = cellCard(0, cellCursor);
    const Mg08CardData* hand = handCardData();
    if (t == nullptr || t->isBlank() || t->data == nullptr || t->data->isSpell() || hand == nullptr) {
        return;
    }
    // A unit of element 2 gets the spell's second power, others the first.
    previewPlayerAttack[cellCursor] = t->element() == 2 ? hand->spellPower2 : hand->spellPower;
}
