// The card match's skill and trigger steps: drawing a card, healing,
// freezing and thawing, the attack boosts of skill 2 and the survivors,
// the element aura's decay, reviving a unit, the discard roulette and the
// player's discard from the opponent's hand, empowering a card and the
// leader-46 aura. One sub-step a call; each ends with step = nextStep.
#include <algorithm>
#include <initializer_list>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_sprite.h"

namespace {

// Effect ids for playEffectAtCard. kRiseEffect is shared by the attack boosts, stepEmpower and the
// granting half of stepLeaderAura; kFallEffect by stepAuraDecay and the half that takes the aura
// back.
constexpr std::int32_t kHealEffect = 3;
constexpr std::int32_t kCostCutEffect = 2;
constexpr std::int32_t kFreezeEffect = 16;
constexpr std::int32_t kThawEffect = 26;
constexpr std::int32_t kRiseEffect = 11;
constexpr std::int32_t kFallEffect = 12;
constexpr std::int32_t kSkillStartEffect = 10;
constexpr std::int32_t kReviveEffect = 7;
constexpr std::int32_t kLeaveEffect = 6;
// Sound ids must fit in 16 bits, because playSound narrows them before they reach the app.
constexpr std::int32_t kDrawSound = 12315;
constexpr std::int32_t kThawSound = 12343;
constexpr std::int32_t kNoDiscardedText = 27;
constexpr std::int16_t kExpensiveDrawTalk = 3;

// Adds in 32 bits and then clamps, so a stat saturates instead of wrapping: 32760 + 10 gives
// 32767, not a negative number.
std::int16_t clampedSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(a + b, -32768, 32767));
}

// The first list entry of the side in its deck, or -1.
std::int32_t firstInDeck(const MiniGame08::CardList& cards, std::uint32_t n) {
    // The caller must keep n within cards.count(), since the loop indexes without a check of its
    // own. Empty entries are skipped, so a returned index leads to a card that exists.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (cards[i] != nullptr && cards[i]->location == Mg08Location::InDeck) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Takes one point off the cost with a floor of 0: 3 becomes 2, and 0 stays 0. costHalved is set in
// either case.
void cutCost(UIItem_Mg08_Card& card) {
    card.cost = static_cast<std::int16_t>(std::max(card.cost - 1, 0));
    card.costHalved = 1;
    card.refreshCost();
}

}  // namespace

void MiniGame08::playSound(std::int32_t id) {
    // The recorder gets the full id and is called before the app is looked up, so it hears the
    // sound even when there is no app to play it.
    if (soundRecorder != nullptr) {
        soundRecorder(soundRecorderUser, id);
    }
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

// Moves the first InDeck card of drawSide into the hand. The player's draw runs sub-steps 0, 1, 2,
// 3 and narrows the preview away before the card appears; the opponent's runs 0, 4, 5. drawMode 1
// and 2 mark the draw as a card's skill, and 2 also cuts the drawn card's cost.
void MiniGame08::stepDraw() {
    const std::int32_t s = drawSide == 1 ? 1 : 0;
    CardList& cards = cardsOf(s);
    // The smallest of the three limits wins, so a deckSize larger than the list cannot push the
    // search past its end.
    const std::uint32_t n = std::min<std::uint32_t>({cards.count(), sides[s].deckSize, Mg08Cards::kDeckCards});
    // Searched again on each call. The card keeps InDeck until sub-step 2 or 5 changes its
    // location, so until then the search comes back to the card that sub-step 0 announced.
    const std::int32_t next = firstInDeck(cards, n);
    UIItem_Mg08_CardStatus* preview = previewCard != nullptr ? previewCard->status : nullptr;
    switch (subStep) {
        case 0: {
            // An empty deck ends the step here, before the counter, the sound or the actor's
            // skillReady is touched.
            if (next < 0) {
                step = nextStep;
                return;
            }
            CardList& pile = s == 0 ? playerDeckView : enemyDeckView;
            // The deck view is read with the index found in the card list, so both lists have to
            // keep the same order. A shorter view just skips the animation.
            UIItem_Mg08_Card* shown =
                static_cast<std::uint32_t>(next) < pile.count() ? pile[static_cast<std::uint32_t>(next)] : nullptr;
            if (shown != nullptr && shown->status != nullptr) {
                shown->status->fadeTo(0.0f, 0.0f, 0);
                if (preview != nullptr) {
                    const UIItem::Vector3 at = shown->status->getPosition();
                    // The zero-time move puts the preview on the pile card first; the second move
                    // then slides it 150 units from there, to the left for the player and to the
                    // right for the opponent.
                    preview->moveTo(at.getX(), at.getY(), 0.0f, 0);
                    preview->fadeTo(1.0f, 0.0f, 0);
                    preview->show();
                    preview->moveTo(at.getX() + (s == 0 ? -150.0f : 150.0f), at.getY(), 0.45f, 1);
                }
            }
            sides[s].deckLeft = static_cast<std::int16_t>(std::max(sides[s].deckLeft - 1, 0));
            playSound(kDrawSound);
            waitTime = s == 0 ? 0.8f : 0.45f;
            subStep = s == 0 ? 1 : 4;
            break;
        }
        case 1:
            if (preview != nullptr) {
                preview->scaleTo(0.0f, 1.0f, 0.45f, 1);
            }
            waitTime = 0.45f;
            subStep = 2;
            break;
        case 2: {
            UIItem::Vector3 at(0.0f, 0.0f, 0.0f);
            if (preview != nullptr) {
                // The preview's resting place is read before it is hidden, so that the real card
                // can appear exactly where the preview vanished. Its scale goes back to full width
                // for the next draw.
                at = preview->getPosition();
                preview->fadeTo(0.0f, 0.0f, 0);
                preview->scaleTo(1.0f, 1.0f, 0.0f, 0);
            }
            if (next >= 0) {
                UIItem_Mg08_Card& drawn = *cards[static_cast<std::uint32_t>(next)];
                drawn.location = Mg08Location::InHand;
                if (drawn.status != nullptr) {
                    drawn.status->fadeTo(1.0f, 0.0f, 0);
                    drawn.status->moveTo(at.getX(), at.getY(), 0.0f, 0);
                }
                if (drawMode == 2) {
                    playEffectAtCard(kCostCutEffect, &drawn, 0.0f, 1.0f);
                    cutCost(drawn);
                }
            }
            waitTime = 0.45f;
            subStep = 3;
            break;
        }
        case 3:
            // Sorting waits until this sub-step because sub-step 2 still reaches the card through
            // its list index.
            sortHandFirst(s);
            layoutHand(s);
            if (drawMode == 1 || drawMode == 2) {
                // A draw made by a skill uses up the skill of the card in actorCell; other draw
                // modes leave skillReady alone.
                if (UIItem_Mg08_Card* actor = cellCard(0, actorCell); actor != nullptr) {
                    actor->skillReady = 0;
                }
            }
            waitTime = 0.8f;
            step = nextStep;
            break;
        case 4:
            waitTime = 0.45f;
            subStep = 5;
            break;
        case 5: {
            if (preview != nullptr) {
                preview->fadeTo(0.0f, 0.0f, 0);
            }
            if (next < 0) {
                step = nextStep;
                return;
            }
            // Held as a pointer from before the sort, so the lines below still reach the drawn
            // card whatever its index is afterwards.
            UIItem_Mg08_Card* drawn = cards[static_cast<std::uint32_t>(next)];
            drawn->location = Mg08Location::InHand;
            sortHandFirst(s);
            layoutHand(s);
            if (drawn->status != nullptr) {
                drawn->status->fadeTo(1.0f, 0.0f, 0);
            }
            // The cost is kept from before the cut, so a card of cost 4 that drops to 3 still sets
            // off the opponent's line for an expensive draw.
            const std::int16_t costBefore = drawn->cost;
            if (drawMode == 2) {
                playEffectAtCard(kCostCutEffect, drawn, 0.0f, 1.0f);
                cutCost(*drawn);
            }
            if (drawMode == 1 || drawMode == 2) {
                if (UIItem_Mg08_Card* actor = cellCard(1, actorCell); actor != nullptr) {
                    actor->skillReady = 0;
                }
            }
            if (costBefore > 3) {
                opponentTalk(opponentId, kExpensiveDrawTalk);
            }
            waitTime = 0.45f;
            step = nextStep;
            break;
        }
        default:
            step = nextStep;
            break;
    }
}

// Heals in two calls: the first changes hp and plays the effect, the second refreshes the shown
// value. Kind 0 heals the card in targetCell by the actor's skillPower; kind 2 lets a card with
// passive kind 3 heal itself by its own passivePower. Another kind finds no target and ends the
// step.
void MiniGame08::stepHeal() {
    UIItem_Mg08_Card* target = nullptr;
    if (healKind == 0) {
        target = cellCard(side, targetCell);
    } else if (healKind == 2) {
        // The lowest cell wins: the loop stops at the first match, so one card is healed even if
        // several have this passive.
        for (std::int32_t n = 0; n < kCellCount && target == nullptr; ++n) {
            UIItem_Mg08_Card* card = cellCard(side, n);
            if (card != nullptr && card->isCard() && card->passiveKind() == 3) {
                target = card;
            }
        }
    }
    UIItem_Mg08_Card* source = cellCard(side, actorCell);
    if (target == nullptr || target->data == nullptr || (healKind == 0 && (source == nullptr || source->data == nullptr))) {
        step = nextStep;
        return;
    }
    if (subStep == 0) {
        const std::int32_t amount = healKind == 0 ? source->data->skillPower : target->data->passivePower;
        // Capped at the card's ceiling: hp 5 healed by 3 under a ceiling of 6 gives 6. The sum is
        // made in 32 bits before it is narrowed.
        target->hp = static_cast<std::int16_t>(std::min<std::int32_t>(target->hp + amount, target->hpCeiling()));
        playEffectAtCard(kHealEffect, target, 0.0f, 0.5f);
        waitTime = 2.5f;
        subStep = 1;
        return;
    }
    target->refreshHp();
    // Kind 2 is a passive and has no acting card, so source may be null there and must not be
    // touched.
    if (healKind == 0) {
        source->skillReady = 0;
    }
    waitTime = 0.25f;
    step = nextStep;
}

// Freezes the card in targetCell on the opposing board. The first call sets the card's own state,
// the second copies the count to its status widget and plays the effect.
void MiniGame08::stepFreeze() {
    UIItem_Mg08_Card* target = cellCard(side == 0 ? 1 : 0, targetCell);
    UIItem_Mg08_Card* source = cellCard(side, actorCell);
    if (target == nullptr || source == nullptr || source->data == nullptr) {
        step = nextStep;
        return;
    }
    if (subStep == 0) {
        // Turns add up on a card that is already frozen: 1 left plus a skillPower of 2 makes 3.
        target->frozenTurns = clampedSum(target->frozenTurns, source->data->skillPower);
        target->actState = Mg08ActState::Frozen;
        source->skillReady = 0;
        waitTime = 0.8f;
        subStep = 1;
        return;
    }
    if (target->status != nullptr) {
        target->status->frozenTurns = target->frozenTurns;
    }
    playEffectAtCard(kFreezeEffect, target, 0.0f, 1.0f);
    step = nextStep;
}

// Does its work in a single call, on the acting side's own board. The count is cleared on the card
// and on its status widget together, since each holds its own copy. With no target, the skill is
// still used up and the sound still plays.
void MiniGame08::stepThaw() {
    UIItem_Mg08_Card* target = cellCard(side, targetCell);
    if (target != nullptr) {
        target->frozenTurns = 0;
        if (target->status != nullptr) {
            target->status->frozenTurns = 0;
        }
        target->actState = Mg08ActState::Ready;
        playEffectAtCard(kThawEffect, target, 0.0f, 1.0f);
    }
    if (UIItem_Mg08_Card* source = cellCard(side, actorCell); source != nullptr) {
        source->skillReady = 0;
    }
    playSound(kThawSound);
    step = nextStep;
    waitTime = 0.8f;
}

// Raises attack in the first call and sets the marks and refreshes the display in the second. Mode
// 0 boosts the actor's whole side by its skillPower, mode 2 the opposing card in targetCell by
// that card's own passivePower, and mode 3 the actor by its passivePower for each opposing death.
// Other modes end the step.
void MiniGame08::stepAttackBoost() {
    UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    UIItem_Mg08_Card* target = triggerMode == 2 ? cellCard(side == 0 ? 1 : 0, targetCell) : actor;
    if (target == nullptr || target->data == nullptr || actor == nullptr || actor->data == nullptr ||
        (triggerMode != 0 && triggerMode != 2 && triggerMode != 3)) {
        step = nextStep;
        return;
    }
    // The team boost walks the board on both calls, once to add and once to refresh, so the
    // sub-step may advance after the loop but not inside it.
    if (triggerMode == 0) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            UIItem_Mg08_Card* card = cellCard(side, n);
            if (card == nullptr || !card->isCard()) {
                continue;
            }
            if (subStep == 0) {
                card->attack = clampedSum(card->attack, actor->data->skillPower);
                playEffectAtCard(kRiseEffect, card, 0.0f, 1.0f);
            } else {
                card->bonuses.teamBoostMark = 1;
                card->refreshAttack();
            }
        }
        if (subStep == 0) {
            previewShown = 0;
            waitTime = 2.5f;
            subStep = 1;
        } else {
            actor->skillReady = 0;
            waitTime = 0.25f;
            step = nextStep;
        }
        return;
    }
    if (subStep == 0) {
        // A surviving attacker gains for every opposing unit that died.
        const std::int32_t times = triggerMode == 2 ? 1 : (side == 1 ? playerDeadCount : enemyDeadCount);
        // With a passivePower of 2 and three opposing units dead, mode 3 adds 6; mode 2 counts
        // once and adds 2.
        target->attack = clampedSum(target->attack, times * target->data->passivePower);
        playEffectAtCard(kRiseEffect, target, 0.0f, 1.0f);
        waitTime = 2.5f;
        subStep = 1;
        return;
    }
    target->bonuses.triggerBoostMark = 1;
    target->refreshAttack();
    waitTime = 0.25f;
    step = nextStep;
}

// Takes one point of the element aura off the cards of element 3 on decaySide's board. The first
// call changes the numbers, the second refreshes the attack display.
void MiniGame08::stepAuraDecay() {
    const std::int32_t board = decaySide == 1 ? 1 : 0;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* card = cellCard(board, n);
        if (card == nullptr || !card->isCard() || card->element() != 3) {
            continue;
        }
        if (subStep == 0) {
            // A card at 0 hp loses no attack and gets no effect, though the second call still
            // refreshes it.
            if (card->hp == 0) {
                continue;
            }
            // Never below the row's own attack; the counter may go below 0.
            card->attack = static_cast<std::int16_t>(std::max<std::int32_t>(card->attack - 1, card->data->attack));
            // The counter drops even when the floor above held the attack: a card already at its
            // row's 4 stays at 4 while the counter goes from 0 to -1.
            card->bonuses.elementAuraAttack = static_cast<std::int16_t>(card->bonuses.elementAuraAttack - 1);
            playEffectAtCard(kFallEffect, card, 0.0f, 1.0f);
        } else {
            card->refreshAttack();
        }
    }
    if (subStep == 0) {
        previewShown = 0;
        waitTime = 2.5f;
        subStep = 1;
    } else {
        waitTime = 0.25f;
        step = nextStep;
    }
}

// Puts a random discarded unit of the acting side into targetCell. Sub-step 0 picks the card and
// pays for it, 1 plays the effect and the last fills the cell. Between calls the pick survives as
// selectedCardId, not as a list index, because the list is sorted in between.
void MiniGame08::stepRevive() {
    CardList& cards = cardsOf(side);
    const std::uint32_t n = std::min<std::uint32_t>({cards.count(), sides[side].deckSize, Mg08Cards::kDeckCards});
    UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    UIItem_Mg08_Card* target = cellCard(side, targetCell);
    if (actor == nullptr || actor->data == nullptr || target == nullptr) {
        step = nextStep;
        return;
    }
    switch (subStep) {
        case 0: {
            // Holds list indices of the candidates. n is capped at kDeckCards, so the array cannot
            // overflow.
            std::uint32_t found[Mg08Cards::kDeckCards] = {};
            std::uint32_t count = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                const UIItem_Mg08_Card* card = cards[i];
                if (card != nullptr && card->location == Mg08Location::Discarded && card->data != nullptr &&
                    card->data->isUnit()) {
                    found[count++] = i;
                }
            }
            // Leaves before payMana and before skillReady is cleared, so a failed revive costs
            // neither. It also keeps the pick below from dividing by zero.
            if (count == 0) {
                KX3App* app = getApp();
                const char* text = dataTable != nullptr ? dataTable->findText(kNoDiscardedText) : nullptr;
                if (app != nullptr && text != nullptr) {
                    (void)app->showSystemMessage(text, 3, true);
                }
                step = nextStep;
                resetCellMarks();
                if (side == 0) {
                    actor->actState = Mg08ActState::Moved;
                }
                return;
            }
            playEffectAtCard(kSkillStartEffect, actor, 0.0f, 1.0f);
            UIItem_Mg08_Card& picked = *cards[found[randomUint() % count]];
            selectedCardId = static_cast<std::int16_t>(picked.cardId);
            picked.chosen = 0;
            picked.raiseMark = picked.spreadMark = 0;
            // Leaving Discarded takes this entry out of the candidates of a later revive.
            picked.location = Mg08Location::OnBoard;
            sortHandFirst(side);
            layoutHand(side);
            payMana(actor->data->skillCost);
            waitTime = 0.45f;
            subStep = 1;
            break;
        }
        case 1:
            playEffectAtCard(kReviveEffect, target, 0.0f, 1.0f);
            waitTime = 0.45f;
            subStep = 2;
            break;
        default: {
            // The cell has its own card object, filled afresh from the table row, so changes made
            // to the list entry, such as a cut cost, are not copied here.
            target->setCellCard(dataTable != nullptr ? dataTable->findCard(selectedCardId) : nullptr);
            if (target->status != nullptr) {
                target->status->fadeTo(1.0f, 0.0f, 0);
                target->status->show();
            }
            if (side == 0) {
                resetCellMarks();
                lightAll();
                promptOut();
            }
            // Runs after setCellCard so that the passives act on the new card. The frozen count is
            // copied to the widget afterwards, and actState is set to Ready last, whatever state
            // the passives left.
            applyEntryPassives(side, targetCell);
            if (target->status != nullptr) {
                target->status->frozenTurns = target->frozenTurns;
            }
            target->actState = Mg08ActState::Ready;
            target->secondActionUsed = 0;
            actor->skillReady = 0;
            step = nextStep;
            break;
        }
    }
}

// Marks one hand card and lays the hand out again. An index out of range marks nothing, but the
// layout and the 2.5 wait still happen.
void MiniGame08::highlightHandCard(std::int32_t index) {
    if (index >= 0 && static_cast<std::uint32_t>(index) < playerCards.count() && playerCards[index] != nullptr) {
        playerCards[static_cast<std::uint32_t>(index)]->chosen = 1;
    }
    layoutHand(0);
    waitTime = 2.5f;
}

// Clears the marks over the first handCount entries, which relies on the hand standing at the
// front of the list. It does not lay the hand out; in stepDiscard a highlightHandCard call follows
// each time and does that.
void MiniGame08::unhighlightHand() {
    const std::uint32_t n = std::min<std::uint32_t>(playerCards.count(), static_cast<std::uint32_t>(
                                                                               std::max<std::int16_t>(sides[0].handCount, 0)));
    for (std::uint32_t i = 0; i < n; ++i) {
        if (playerCards[i] != nullptr && !playerCards[i]->isBlank()) {
            playerCards[i]->chosen = 0;
        }
    }
}

std::int16_t MiniGame08::randomHandIndex(std::int32_t sideIndex) {
    const std::int32_t hand = sides[sideIndex == 0 ? 0 : 1].handCount;
    // The mask keeps the low 16 bits: 70000 becomes 4464, which for a hand of 5 gives index 4. An
    // empty hand returns 0, which is no real card, so callers check handCount first.
    return static_cast<std::int16_t>(hand > 0 ? static_cast<std::int32_t>((randomUint() & 0xFFFFu) % hand) : 0);
}

// Makes the side opposite the actor lose the hand card at handCursor. Against the player, a random
// discard runs 30, 31, 10, 11, and a chosen one plays the roulette from 1. Against the opponent, a
// random discard starts at 20 and a chosen one at 6; both then turn the card over before 10 and
// 11.
void MiniGame08::stepDiscard() {
    const std::int32_t victim = side == 0 ? 1 : 0;
    CardList& victimCards = cardsOf(victim);
    UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    const auto victimCard = [&]() -> UIItem_Mg08_Card* {
        return handCursor >= 0 && static_cast<std::uint32_t>(handCursor) < victimCards.count()
                   ? victimCards[static_cast<std::uint32_t>(handCursor)]
                   : nullptr;
    };
    switch (subStep) {
        case 0:
            countHands();
            // Nothing to lose: the roulette would draw modulo 0.
            if (sides[victim].handCount <= 0) {
                step = nextStep;
                return;
            }
            aiPlannedCard = 0;
            waitTime = 2.5f;
            subStep = side == 1 ? (randomDiscard != 0 ? 30 : 1) : (randomDiscard != 0 ? 20 : 6);
            break;
        case 1: {
            // The roulette is for show: handCursor already names the card to lose. Up to three
            // random marks are drawn, and a draw that hits handCursor ends it early. With
            // handCursor 2 and draws 0, 3, 1, sub-step 4 moves the mark to 2.
            const std::int16_t r1 = randomHandIndex(0);
            aiPlannedCard = r1;
            highlightHandCard(r1);
            subStep = r1 == handCursor ? 5 : 2;
            break;
        }
        case 2: {
            const std::int16_t r2 = randomHandIndex(0);
            // A repeated draw leaves the mark where it is and sets no new wait. aiPlannedCard and
            // aiPlanActive carry the earlier draws from call to call.
            if (r2 != aiPlannedCard) {
                aiPlanActive = r2;
                unhighlightHand();
                highlightHandCard(r2);
            }
            subStep = r2 == handCursor ? 5 : 3;
            break;
        }
        case 3: {
            const std::int16_t r3 = randomHandIndex(0);
            if (r3 != aiPlannedCard && r3 != aiPlanActive) {
                unhighlightHand();
                highlightHandCard(r3);
            }
            subStep = r3 == handCursor ? 5 : 4;
            break;
        }
        case 4:
            unhighlightHand();
            highlightHandCard(handCursor);
            subStep = 5;
            break;
        case 5:
        case 30:
            playEffectAtCard(kSkillStartEffect, actor, 0.0f, 1.0f);
            waitTime = 0.9f;
            // The two paths share the effect and part here: the roulette already has its card,
            // while 30 must still draw one in 31.
            subStep = subStep == 5 ? 10 : 31;
            break;
        case 6:
            if (UIItem_Mg08_Card* card = victimCard(); card != nullptr && card->status != nullptr) {
                // The turn-over starts from full width and shrinks to zero; sub-step 7 switches
                // the hidden card to face up, and 8 shows it at full width again.
                card->status->scaleTo(1.0f, 1.0f, 0.0f, 0);
                card->status->scaleTo(0.0f, 1.0f, 0.45f, 1);
            }
            waitTime = 0.45f;
            subStep = 7;
            break;
        case 7:
            if (UIItem_Mg08_Card* card = victimCard(); card != nullptr && card->status != nullptr) {
                card->status->hide();
                card->status->layout = static_cast<std::int16_t>(Mg08CardLayout::Hand);
                card->status->faceUp = 1;
            }
            subStep = 8;
            break;
        case 8:
            if (UIItem_Mg08_Card* card = victimCard(); card != nullptr && card->status != nullptr) {
                card->status->show();
                card->status->scaleTo(1.0f, 1.0f, 0.0f, 0);
            }
            waitTime = 0.8f;
            subStep = 9;
            break;
        case 9:
            if (UIItem_Mg08_Card* card = victimCard(); card != nullptr && card->status != nullptr) {
                const UIItem::Vector3 at = card->status->getPosition();
                card->status->moveTo(at.getX(), at.getY() + 80.0f, 0.0f, 0);
            }
            waitTime = 1.6f;
            subStep = 10;
            break;
        case 10:
            playEffectAtCard(kLeaveEffect, victimCard(), 0.0f, 1.0f);
            subStep = 11;
            break;
        case 11: {
            if (UIItem_Mg08_Card* card = victimCard(); card != nullptr) {
                card->chosen = 0;
                card->raiseMark = 0;
                // The location is Cast, not Discarded, so stepRevive does not count the card while
                // it stays that way.
                card->location = Mg08Location::Cast;
            }
            if (actor != nullptr) {
                actor->skillReady = 0;
            }
            // Still the count from before the loss, since countHands runs further down; the loop
            // therefore covers the whole old hand.
            const std::uint32_t hand = static_cast<std::uint32_t>(std::max<std::int16_t>(sides[victim].handCount, 0));
            for (std::uint32_t i = 0; i < hand && i < victimCards.count(); ++i) {
                UIItem_Mg08_Card* card = victimCards[i];
                if (card == nullptr || static_cast<std::int32_t>(i) == selectedHandIndex) {
                    continue;
                }
                if (side == 1) {
                    card->chosen = 0;
                } else if (!card->isBlank()) {
                    card->raiseMark = 0;
                }
            }
            sortHandFirst(0);
            layoutHand(0);
            sortHandFirst(1);
            layoutHand(1);
            countHands();
            waitTime = 1.05f;
            step = nextStep;
            break;
        }
        case 20:
            // Drawn here for the random case, because the sub-steps from 6 on read handCursor to
            // find the card.
            handCursor = randomHandIndex(1);
            subStep = 6;
            break;
        case 31:
            handCursor = randomHandIndex(0);
            highlightHandCard(handCursor);
            subStep = 10;
            break;
        default:
            step = nextStep;
            break;
    }
}

// Shares one step between two effects: discardPending chooses row damage, as attack kind 4, or the
// discard. Both run over several calls, so the flag must not change midway.
void MiniGame08::stepRowDamageAndDiscard() {
    if (discardPending == 0) {
        attackKind = 4;
        stepDamage();
        return;
    }
    // Checked on each call. Even a one-card hand gets through, because stepDiscard takes the card
    // away in its last sub-step, after this check.
    countHands();
    if (sides[side == 0 ? 1 : 0].handCount <= 0) {
        step = nextStep;
        return;
    }
    stepDiscard();
}

// Gives a card on the actor's own side the actor's skillPower in both hp and attack and sets it
// Ready again. The whole change happens in the first call; the second just uses up the skill.
void MiniGame08::stepEmpower() {
    UIItem_Mg08_Card* target = cellCard(side, targetCell);
    UIItem_Mg08_Card* source = cellCard(side, actorCell);
    if (target == nullptr || source == nullptr || source->data == nullptr) {
        step = nextStep;
        return;
    }
    if (subStep == 0) {
        const std::int16_t s = source->data->skillPower;
        previewShown = 0;
        target->actState = Mg08ActState::Ready;
        target->secondActionUsed = 1;
        target->enteredWait = 0;
        playEffectAtCard(kRiseEffect, target, 0.0f, 1.0f);
        target->hp = clampedSum(target->hp, s);
        target->attack = clampedSum(target->attack, s);
        // The gain is also added to the bonus fields, so repeated use adds up there as well: with
        // a skillPower of 2, hp 3 and attack 4 become 5 and 6, and each bonus grows by 2.
        target->bonuses.empowerHp = clampedSum(target->bonuses.empowerHp, s);
        target->bonuses.empowerAttack = clampedSum(target->bonuses.empowerAttack, s);
        target->refreshHp();
        target->refreshAttack();
        waitTime = 2.5f;
        subStep = 1;
        return;
    }
    source->skillReady = 0;
    waitTime = 0.25f;
    step = nextStep;
}

// Grants or takes back an aura of 2 hp and 2 attack on one board. The starting subStep decides
// which: 0 and 1 grant, 2 and 3 take back. triggerSide 1 means the player's board and 2 the
// opponent's; other values end the step.
void MiniGame08::stepLeaderAura() {
    if (triggerSide != 1 && triggerSide != 2) {
        step = nextStep;
        return;
    }
    const std::int32_t board = triggerSide == 1 ? 0 : 1;
    std::uint8_t& shown = board == 0 ? playerLeaderLowShown : enemyLeaderLowShown;
    const bool grant = subStep < 2;
    const bool first = subStep == 0 || subStep == 2;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* card = cellCard(board, n);
        // Blanks, tokens and card 46 itself get no aura, and the same test on the way back keeps
        // them from losing points they never gained.
        if (card == nullptr || card->isBlank() || card->isToken() || card->cardId == 46) {
            continue;
        }
        if (first) {
            const std::int32_t by = grant ? 2 : -2;
            // Taking back stops at 1, so the loss of the aura cannot bring a card to 0: hp 2 goes
            // to 1, not 0. When granting, the lower bound is the 16-bit minimum and has no
            // practical effect.
            card->attack = static_cast<std::int16_t>(std::max<std::int32_t>(card->attack + by, grant ? -32768 : 1));
            card->hp = static_cast<std::int16_t>(std::max<std::int32_t>(card->hp + by, grant ? -32768 : 1));
            playEffectAtCard(grant ? kRiseEffect : kFallEffect, card, 0.0f, 1.0f);
        } else {
            // Set rather than added, so the fields hold 2 or 0 however often the aura comes and
            // goes.
            card->bonuses.leaderAuraHp = card->bonuses.leaderAuraAttack = grant ? 2 : 0;
            card->refreshHp();
            card->refreshAttack();
        }
    }
    if (first) {
        waitTime = 2.5f;
        subStep = subStep + 1;
        return;
    }
    // The flag changes at the end of the second call, once the whole board has been handled.
    shown = grant ? 1 : 0;
    waitTime = 0.25f;
    step = nextStep;
}
