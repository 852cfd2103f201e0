// The opponent's decision rules in a card match: its leaders' cells and
// weakness, whether its leader's skill is worth this turn, whether a card
// should hold its attack, which of the player's cards to attack, and the
// pickers that aim its skills and spells. They read the boards and write
// their answer into targetCell (and the hand cursors where stated).
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

using namespace Mg08Match;

namespace {

constexpr std::int32_t kOwn = 1;
constexpr std::int32_t kPlayer = 0;

// Gives 0 to 99, so roll() < p passes in p of 100 cases: p = 100 cannot fail and p = 0 cannot
// pass.
std::uint32_t roll() { return randomUint() % 100; }

bool frozenOf(const UIItem_Mg08_Card* c) { return c != nullptr && c->actState == Mg08ActState::Frozen; }
// The hp of the card's data row, against which its current hp is measured; 0 without a card or a
// row.
std::int32_t rowHp(const UIItem_Mg08_Card* c) { return c != nullptr && c->data != nullptr ? c->data->hp : 0; }
// A valid target: a player card that is neither blank, token nor guarded.
bool validTarget(const UIItem_Mg08_Card* c) { return !isFree(c) && c->guarded == 0; }

}  // namespace

// Stops at the first leader found. Callers pass a -1 straight on to cellCard and then test for
// null, so they count on cellCard giving null for it.
std::int16_t MiniGame08::leaderCellOf(std::int32_t sideIndex) {
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (isLeaderCard(cellCard(sideIndex, n))) {
            return static_cast<std::int16_t>(n);
        }
    }
    return -1;
}

// Refreshes both leaders' cells and weakness flags. shouldHoldAttack, chooseAttackTarget and
// chooseKillTarget read the flags without updating them, so this has to run after hp has changed
// and before they are asked.
void MiniGame08::updateLeaderFlags() {
    aiOwnLeaderCell = leaderCellOf(kOwn);
    aiPlayerLeaderCell = leaderCellOf(kPlayer);
    const UIItem_Mg08_Card* own = cellCard(kOwn, aiOwnLeaderCell);
    const UIItem_Mg08_Card* player = cellCard(kPlayer, aiPlayerLeaderCell);
    // Weak means below half the row's hp, with the half rounded down: for a row hp of 25 the limit
    // is 12, so 11 is weak and 12 is not.
    aiOwnLeaderWeak = own != nullptr && own->hp < rowHp(own) / 2 ? 1 : 0;
    aiPlayerLeaderWeak = player != nullptr && player->hp < rowHp(player) / 2 ? 1 : 0;
}

// Rolls whether the leader's skill is to be used and leaves the answer in aiUseLeaderSkill, which
// shouldUseSkill reads. The trial attack made on the way can overwrite targetCell, so a target
// chosen earlier may not survive this call.
void MiniGame08::planLeaderSkill() {
    updateLeaderFlags();
    aiUseLeaderSkill = 0;
    UIItem_Mg08_Card* leader = cellCard(kOwn, aiOwnLeaderCell);
    if (leader == nullptr || leader->data == nullptr) {
        return;
    }
    const Mg08Side& own = sides[kOwn];
    const std::int32_t skillCost = leader->data->skillCost;
    // Hand cards it could pay for now but not beside the skill.
    std::int32_t blocked = 0;
    const std::uint32_t n = std::min<std::uint32_t>(enemyCards.count(), own.deckSize);
    for (std::uint32_t i = 0; i < n; ++i) {
        const UIItem_Mg08_Card* card = enemyCards[i];
        // With 6 mana and a skill cost of 3, cards costing 4, 5 or 6 count as blocked; a card
        // costing 3 can still be paid beside the skill.
        if (card != nullptr && card->location == Mg08Location::InHand && card->cost <= own.mana &&
            card->cost > own.mana - skillCost) {
            ++blocked;
        }
    }
    // The cost is held against maxMana here; shouldUseSkill compares it with the current mana when
    // the skill is due.
    if (frozenOf(leader) || skillCost > own.maxMana) {
        return;
    }
    aiHoldLeader = 0;
    const bool holds = shouldHoldAttack(aiOwnLeaderCell);
    const UIItem_Mg08_Card* target = cellCard(kPlayer, aiPlayerLeaderCell);
    // The leader could finish the player's weakened leader by attacking and outlive the exchange.
    // Both comparisons are strict: attack 5 counts against 4 hp, not against 5. As it needs
    // !holds, it is never true together with hundred.
    const bool killShot = !holds && aiPlayerLeaderWeak != 0 && target != nullptr && !isBackCell(aiPlayerLeaderCell) &&
                          target->guarded == 0 && target->barrier == 0 && target->hp < leader->attack &&
                          target->attack < leader->hp;
    const bool weak = aiOwnLeaderWeak != 0;
    const std::int32_t la = leader->attack;
    bool blankCell = false;
    for (std::int32_t c = 0; c < kCellCount; ++c) {
        if (const UIItem_Mg08_Card* card = cellCard(kOwn, c); card != nullptr && card->isBlank()) {
            blankCell = true;
        }
    }
    // A leader without a worthwhile attack turns to its skill, unless the cost would block three
    // or more hand cards.
    const bool hundred = holds && blocked < 3;
    std::int32_t p = 0;
    // The one-line cases are ladders: the first condition that holds, from the left, sets the
    // chance p in percent. For leader 38 past the first two rungs, attack 8 gives 50, while attack
    // 5 gives 20 at maxMana 4 and 100 at maxMana 5.
    switch (sides[kOwn].leaderId) {
        case 34: p = hundred ? 100 : weak ? 0 : la < 4 ? 80 : 20; break;
        case 35: p = hundred ? 100 : weak ? 0 : la < 4 ? 40 : 10; break;
        case 36: p = hundred ? 100 : weak ? 0 : la < 4 ? 80 : 50; break;
        case 37: p = hundred ? 100 : killShot || weak ? 0 : la < 7 ? 100 : 50; break;
        case 38: p = hundred ? 100 : killShot || weak ? 0 : la > 7 ? 50 : own.maxMana < 5 ? 20 : 100; break;
        case 39: p = hundred ? 100 : weak || own.deckLeft == 0 ? 0 : la < 6 ? 60 : 30; break;
        case 40: p = hundred ? 100 : weak ? 0 : la > 5 ? 80 : 100; break;
        // With no card in the player's hand p is 0. For a weak leader facing a filled hand,
        // without hundred or a kill shot, 0 or 1 blocked cards give 100, 2 or 3 give 40, and more
        // give 0.
        case 41: {
            const std::int32_t hand = sides[kPlayer].handCount;
            if (hundred && hand != 0) {
                p = 100;
            } else if (killShot) {
                p = 0;
            } else if (!weak) {
                p = hand == 0 ? 0 : own.maxMana > 6 && blocked < 3 ? 70 : 20;
            } else {
                p = hand == 0 || blocked > 3 ? 0 : blocked >= 2 ? 40 : 100;
            }
            break;
        }
        case 42: p = holds ? 100 : killShot || weak || own.deckLeft == 0 ? 0 : la < 7 ? 100 : 50; break;
        case 43: p = !blankCell ? 0 : hundred ? 100 : killShot || weak ? 0 : la > 5 ? 40 : 80; break;
        // chooseTargetRow is asked only when the earlier rungs fail, and it writes targetCell as
        // well as answering.
        case 44: p = hundred ? 100 : killShot || weak ? 0 : chooseTargetRow() || own.handCount == 0 ? 50 : 0; break;
        case 45: {
            bool discarded = false;
            for (const UIItem_Mg08_Card* card : enemyCards) {
                discarded = discarded || (card != nullptr && isUnitCard(card) && card->location == Mg08Location::Discarded);
            }
            // A blank cell and a discarded unit are required even when hundred is true;
            // pickReviveCell asks for the same two things.
            p = !blankCell || enemyCards.count() == 0 || !discarded ? 0 : hundred ? 100 : killShot ? 0 : 70;
            break;
        }
        case 46:
            // The one case that sets aiHoldLeader; with p at 100 the roll cannot fail.
            aiHoldLeader = 1;
            p = 100;
            break;
        case 47: p = hundred ? 100 : killShot || weak ? 0 : la < 11 && turnCount < 11 ? 20 : 50; break;
        default: p = 0; break;
    }
    aiUseLeaderSkill = static_cast<std::int32_t>(roll()) < p ? 1 : 0;
}

// True means the card in this cell should not attack. A trial run of chooseAttackTarget supplies
// the target and leaves it in targetCell; finding none also counts as a reason to hold.
bool MiniGame08::shouldHoldAttack(std::int32_t cell) {
    const std::int16_t savedActor = actorCell;
    // chooseAttackTarget takes its attacker from actorCell, so the field is swapped for the trial
    // and put back before any return.
    actorCell = static_cast<std::int16_t>(cell);
    const bool found = chooseAttackTarget();
    actorCell = savedActor;
    const UIItem_Mg08_Card* a = cellCard(kOwn, cell);
    const UIItem_Mg08_Card* t = cellCard(kPlayer, targetCell);
    if (!found || a == nullptr || a->data == nullptr || t == nullptr || t->data == nullptr) {
        return true;
    }
    if (t->frozenTurns > 0) {
        return false;
    }
    const std::int32_t e = elementBonus(a->element(), t->element());
    const std::int32_t h = rowHp(a);
    // A reserve of hp that some rules add to the target's attack: 30 percent of the row's hp, cut
    // to whole points, so 25 gives 7.
    const std::int32_t share = static_cast<std::int32_t>(0.3f * static_cast<float>(h));
    const bool aBack = isBackCell(cell);
    const bool tBack = isBackCell(targetCell);
    const bool a35or41 = a->cardId == 35 || a->cardId == 41;
    // With the player's deck empty or the own leader weak, this block decides alone. After the
    // test for cards 35 and 41, units attack outright. Others want a kill: on a leader only with
    // more hp than its attack, on another card only if its attack is below 4.
    if (sides[kPlayer].deckLeft == 0 || aiOwnLeaderWeak != 0) {
        if (a35or41) {
            if (t->cardId == 41) {
                return !(t->hp <= a->attack || (a->hp >= t->attack + share && a->attack >= t->attack - 1));
            }
            return !(aBack || tBack);
        }
        if (isUnitCard(a)) {
            return false;
        }
        if (isLeaderCard(t)) {
            return !(a->hp >= t->attack + 1 && a->attack >= t->hp);
        }
        return !(t->attack < 4 && a->attack >= t->hp);
    }
    // Cards 0 and 10 hold in the back row, and in front when the target's attack less the element
    // bonus exceeds their hp. With attack 6 and bonus 1, 4 hp holds and 5 hp goes on to the next
    // rules.
    if ((a->cardId == 0 || a->cardId == 10) && (aBack || a->hp < t->attack - e)) {
        return true;
    }
    // A leader that cannot kill the target needs its reserve on top of the target's attack: with a
    // row hp of 25 and a target attack of 4, that is 7 + 4 = 11 hp. Its own attack may be at most
    // 1 below the target's.
    if (isLeaderCard(a) && !a35or41 && a->attack < t->hp && (a->hp < share + t->attack || a->attack < t->attack - 1)) {
        return true;
    }
    if (a->barrier != 0 && (!hasReach(a) || !aBack)) {
        return true;
    }
    if (!hasReach(a)) {
        return false;
    }
    if (a35or41 && t->cardId == 41) {
        if (t->hp <= a->attack) {
            return false;
        }
        if (a->hp < share + t->attack) {
            return true;
        }
        return !(a->attack >= t->attack - 1);
    }
    // Cards without reach have left by now. From the back row a card with reach attacks; from the
    // front it does so only against a target in the back row.
    if (aBack) {
        return false;
    }
    return !tBack;
}

// Picks a target for the card in actorCell by the first rule that applies. The result helper
// writes targetCell before validating it, so a false answer can still have changed the field.
bool MiniGame08::chooseAttackTarget() {
    const UIItem_Mg08_Card* a = cellCard(kOwn, actorCell);
    if (a == nullptr || a->data == nullptr) {
        return false;
    }
    const std::int32_t atk = a->attack;
    const std::int32_t hp = a->hp;
    const std::int32_t el = a->element();
    const auto bonus = [&](const UIItem_Mg08_Card* x) { return x != nullptr ? elementBonus(el, x->element()) : 0; };
    // 1. The player's board.
    std::int32_t front = 0;
    std::int32_t frontUnits = 0;
    // -1 stands for none. Later cells overwrite earlier ones, so the highest frozen cell of each
    // row is kept.
    std::int32_t lastFrozenFront = -1;
    std::int32_t lastFrozenBack = -1;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
        if (!isBackCell(n)) {
            if (!isFree(c)) {
                ++front;
            }
            // Guarded cards count in front but not here, so a lone leader and a lone guarded unit
            // both end as front 1 and frontUnits 0.
            if (isUnitCard(c) && c->guarded == 0) {
                ++frontUnits;
            }
            if (frozenOf(c)) {
                lastFrozenFront = n;
            }
        } else if (frozenOf(c)) {
            lastFrozenBack = n;
        }
    }
    const std::int32_t l = leaderCellOf(kPlayer);
    const UIItem_Mg08_Card* lc = cellCard(kPlayer, l);
    const auto result = [this](std::int32_t cell) {
        targetCell = static_cast<std::int16_t>(cell);
        return validTarget(cellCard(kPlayer, cell));
    };
    // 2. The leader, or one guarded unit, alone in front.
    if (front == 1 && frontUnits == 0 && l >= 0) {
        return result(l);
    }
    const bool weak = aiOwnLeaderWeak != 0;
    // 3. Long reach.
    if (hasReach(a)) {
        // Frozen cards come first for an attacker with reach, the back row before the front,
        // provided its attack plus the element bonus is at least 1.
        const UIItem_Mg08_Card* fb = cellCard(kPlayer, lastFrozenBack);
        const UIItem_Mg08_Card* ff = cellCard(kPlayer, lastFrozenFront);
        std::int32_t chosen = -1;
        if (fb != nullptr && atk + bonus(fb) >= 1 && !isFree(fb)) {
            chosen = lastFrozenBack;
        } else if (ff != nullptr && atk + bonus(ff) >= 1 && validTarget(ff)) {
            chosen = lastFrozenFront;
        } else if (lc != nullptr) {
            const bool l41 = lc->cardId == 41;
            // From the front row the leader is taken only when it stands unguarded in the back
            // row; if it is card 41, the attacker also needs hp no lower than its attack, or a
            // weak own leader. Otherwise the back row is searched from the last cell down for an
            // element advantage.
            if (!isBackCell(actorCell)) {
                if (!isBackCell(l) || lc->guarded != 0 || (l41 && hp <= lc->attack - 1 && !weak)) {
                    for (std::int32_t n = kCellCount - 1; n >= kFrontCells && chosen < 0; --n) {
                        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
                        if (validTarget(c) && bonus(c) > 0) {
                            chosen = n;
                        }
                    }
                } else {
                    chosen = l;
                }
            } else if (lc->guarded == 0) {
                // Card 41 as leader is passed over by non-units. A unit passes it over when its
                // attack exceeds the unit's hp or is at least the unit's attack, unless the own
                // leader is weak.
                const bool spare = isUnitCard(a) ? l41 && (lc->attack - 1 >= hp || lc->attack >= atk) && !weak : l41;
                if (!spare) {
                    chosen = l;
                } else {
                    for (std::int32_t n = kCellCount - 1; n >= 0 && chosen < 0; --n) {
                        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
                        if (n != l && validTarget(c) && bonus(c) >= 0) {
                            chosen = n;
                        }
                    }
                }
            }
            // Standing after the choice above, this overrides it: from the back row a weak,
            // unguarded leader is attacked even where it was just passed over.
            if (aiPlayerLeaderWeak != 0 && isBackCell(actorCell) && lc->guarded == 0) {
                chosen = l;
            }
        }
        if (chosen >= 0) {
            return result(chosen);
        }
    }
    // 4. The plain rules, by the row the player has filled.
    const auto kills = [&](const UIItem_Mg08_Card* c) {
        // Also true for a target that survives, as long as the attacker's hp outlasts the reply.
        // With attack 3, 5 hp and no bonus, a target with 8 hp and attack 5 passes (5 - 1 < 5),
        // but one with attack 6 does not.
        return c->hp <= atk + bonus(c) || c->attack - bonus(c) - 1 < hp;
    };
    const auto plain = [&](const UIItem_Mg08_Card* c) {
        const std::int16_t passive = c->passiveKind();
        const std::int16_t own = a->passiveKind();
        return (a->skillReady == 0 || weak) && atk + bonus(c) > 0 && passive != 7 && passive != 11 && passive != 12 &&
               passive != 14 && passive != 19 && own != 4 && own != 10;
    };
    const bool leaderOpen = lc != nullptr && lc->guarded == 0 && (lc->passiveKind() != 19 || lc->attack - 1 < hp);
    // While any card stands in the player's front row, the rules below keep to that row; the back
    // row opens once it is empty.
    const bool backRow = front == 0;
    const UIItem_Mg08_Card* frozen = cellCard(kPlayer, backRow ? lastFrozenBack : lastFrozenFront);
    if (frozen != nullptr && (backRow ? atk + bonus(frozen) > 0 && validTarget(frozen) : validTarget(frozen))) {
        return result(backRow ? lastFrozenBack : lastFrozenFront);
    }
    bool aimLeader = false;
    if (backRow) {
        aimLeader = enemyTargetMode == 0 || (enemyTargetMode == 1 && roll() < 60);
    } else {
        // Mode 1 aims at the leader in 60 of 100 rolls in either branch, mode 0 for certain only
        // against the back row, mode 2 only here. With the front row filled, the leader must also
        // stand in it.
        aimLeader = (enemyTargetMode == 2 || matchKind == 1 || (enemyTargetMode == 1 && roll() < 60)) && l >= 0 &&
                    !isBackCell(l);
    }
    if (aimLeader && leaderOpen) {
        return result(l);
    }
    const std::int32_t from = backRow ? kFrontCells : 0;
    const std::int32_t to = backRow ? kCellCount : kFrontCells;
    // The first cell that passes kills is taken; the plain test gets its own pass only if none
    // did.
    for (std::int32_t n = from; n < to; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
        if (validTarget(c) && kills(c)) {
            return result(n);
        }
    }
    for (std::int32_t n = from; n < to; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
        if (validTarget(c) && plain(c)) {
            return result(n);
        }
    }
    return false;
}

bool MiniGame08::pickBlankOwnCell() {
    std::int16_t blanks[kCellCount] = {};
    std::uint32_t count = 0;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(kOwn, n); c != nullptr && c->isBlank()) {
            blanks[count++] = static_cast<std::int16_t>(n);
        }
    }
    if (count == 0) {
        return false;
    }
    // The test for an empty list has to come first, since a remainder by 0 is undefined.
    targetCell = blanks[randomUint() % count];
    return true;
}

bool MiniGame08::pickStrongestTarget() {
    std::int32_t best = -1;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
        if (!validTarget(c) || c->hp <= 2) {
            continue;
        }
        const UIItem_Mg08_Card* b = cellCard(kPlayer, best);
        // The highest attack wins. On a tie a leader replaces the card found earlier, while any
        // other card leaves it in place.
        if (b == nullptr || c->attack > b->attack || (c->attack == b->attack && isLeaderCard(c))) {
            best = n;
        }
    }
    if (best < 0) {
        return false;
    }
    targetCell = static_cast<std::int16_t>(best);
    return true;
}

bool MiniGame08::pickHandCardToDiscard() {
    static constexpr std::uint16_t kFavoured[] = {1, 5, 7, 11, 16, 17, 21, 23, 27, 29, 32, 33};
    const std::int32_t hand = std::min<std::int32_t>(sides[kPlayer].handCount, static_cast<std::int32_t>(playerCards.count()));
    std::int32_t chosen = -1;
    for (std::int32_t i = 0; i < hand; ++i) {
        const UIItem_Mg08_Card* card = playerCards[static_cast<std::uint32_t>(i)];
        // r is 0 to 4, or 2 to 6 for a favoured card. A favoured card therefore always passes the
        // test for 0, and another one does in four of five values.
        std::uint32_t r = randomUint() % 5;
        if (card != nullptr && std::find(std::begin(kFavoured), std::end(kFavoured), card->cardId) != std::end(kFavoured)) {
            r += 2;
        }
        if (r != 0) {
            // A later pass overwrites an earlier one, so the last card to pass is taken. If none
            // passes, the method returns false and leaves the cursors alone.
            chosen = i;
        }
    }
    if (chosen < 0) {
        return false;
    }
    handCursor = selectedHandIndex = static_cast<std::int16_t>(chosen);
    return true;
}

bool MiniGame08::pickMostHurtOwnCard() {
    // Each card is compared with the best found so far, not with its own
    // missing hp.
    std::int32_t best = 0;
    std::int32_t cell = -1;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kOwn, n);
        if (isFree(c) || c->data == nullptr) {
            continue;
        }
        const std::int32_t missing = c->hpCeiling() - c->hp;
        if (missing > best && ((c->attack > 4 && best > 2) || (isLeaderCard(c) && missing > 3))) {
            best = missing;
            cell = n;
        }
    }
    if (cell < 0) {
        return false;
    }
    targetCell = static_cast<std::int16_t>(cell);
    return true;
}

bool MiniGame08::pickAllyToReactivate() {
    targetCell = -1;
    const bool playerLeaderBack = isBackCell(leaderCellOf(kPlayer));
    std::int32_t bestValue = -1;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kOwn, n);
        if (isFree(c) || c->cardId == 46 ||
            (c->actState != Mg08ActState::MovedSpent && c->actState != Mg08ActState::Done) || shouldHoldAttack(n)) {
            continue;
        }
        // A card with reach in the back row ends the search at once when the player's leader is in
        // the back row too, whatever its attack and hp.
        if (hasReach(c) && isBackCell(n) && playerLeaderBack) {
            targetCell = static_cast<std::int16_t>(n);
            return true;
        }
        if (c->attack + c->hp > bestValue) {
            bestValue = c->attack + c->hp;
            targetCell = static_cast<std::int16_t>(n);
        }
    }
    return targetCell >= 0;
}

// Needs a discarded unit and takes the first blank cell. It settles the place only, not which unit
// comes back.
bool MiniGame08::pickReviveCell() {
    bool discarded = false;
    for (const UIItem_Mg08_Card* card : enemyCards) {
        discarded = discarded || (card != nullptr && isUnitCard(card) && card->location == Mg08Location::Discarded);
    }
    if (!discarded) {
        return false;
    }
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(kOwn, n); c != nullptr && c->isBlank()) {
            targetCell = static_cast<std::int16_t>(n);
            return true;
        }
    }
    return false;
}

bool MiniGame08::chooseTargetRow() {
    std::int32_t front = 0;
    std::int32_t back = 0;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
        if (validTarget(c)) {
            (isBackCell(n) ? back : front) += isLeaderCard(c) ? 2 : 1;
        }
    }
    // A leader weighs 2, so a row reaches 3 with three other cards or with the leader and one
    // more. If neither row does, the leader's own cell is the target, and a guarded leader means
    // false.
    if (front < 3 && back < 3) {
        const std::int32_t l = leaderCellOf(kPlayer);
        const UIItem_Mg08_Card* lc = cellCard(kPlayer, l);
        if (lc == nullptr || lc->guarded != 0) {
            return false;
        }
        targetCell = static_cast<std::int16_t>(l);
        return true;
    }
    // 4 stands for the back row and 0 for the front. A tie goes to the back, so 3 against 3 gives
    // 4.
    targetCell = back >= front ? 4 : 0;
    return true;
}

bool MiniGame08::chooseKillTarget() {
    const std::int32_t l = leaderCellOf(kPlayer);
    const UIItem_Mg08_Card* lc = cellCard(kPlayer, l);
    if (aiPlayerLeaderWeak != 0 && lc != nullptr && lc->guarded == 0) {
        targetCell = static_cast<std::int16_t>(l);
        return true;
    }
    const UIItem_Mg08_Card* a = cellCard(kOwn, actorCell);
    const std::int32_t power = a != nullptr && a->data != nullptr ? a->data->skillPower : 0;
    std::int32_t best = -1;
    std::int32_t waste = 0;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* c = cellCard(kPlayer, n);
        if (!validTarget(c) || a == nullptr) {
            continue;
        }
        const std::int32_t d = elementBonus(a->element(), c->element()) + power;
        // Takes the kill that wastes least. With 6 damage against each, a target of 5 hp wastes 1
        // and one of 3 hp wastes 3, so the first is chosen; one of 7 hp would survive and is
        // skipped.
        if (d > 0 && d - c->hp >= 0 && (best < 0 || d - c->hp < waste)) {
            best = n;
            waste = d - c->hp;
        }
    }
    if (best >= 0) {
        targetCell = static_cast<std::int16_t>(best);
        return true;
    }
    // With no kill to be had, an unguarded leader is the target although it will survive the hit.
    if (lc != nullptr && lc->guarded == 0) {
        targetCell = static_cast<std::int16_t>(l);
        return true;
    }
    return false;
}

// Answers whether the card in actorCell uses its skill now and, where a picker is called, aims it:
// the picker leaves its choice in targetCell or the hand cursors. Leaders also need the go-ahead
// from planLeaderSkill.
bool MiniGame08::shouldUseSkill() {
    UIItem_Mg08_Card* a = cellCard(kOwn, actorCell);
    if (a == nullptr || a->data == nullptr) {
        return false;
    }
    const std::uint16_t kind = a->data->skillKind;
    if (isLeaderCard(a)) {
        // Too little mana also withdraws the plan, so the leader is not considered again until
        // planLeaderSkill sets the flag anew.
        if (sides[kOwn].mana < a->data->skillCost) {
            aiUseLeaderSkill = 0;
            return false;
        }
        if (aiUseLeaderSkill == 0 || a->skillReady == 0) {
            return false;
        }
        switch (kind) {
            case 1: case 2: case 3: case 20: case 26: return true;
            case 4: return chooseKillTarget();
            case 5: return pickReviveCell();
            case 21: return chooseTargetRow();
            case 22: return pickBlankOwnCell();
            case 23: return pickHandCardToDiscard();
            case 24: return pickAllyToReactivate();
            case 25: return pickStrongestTarget();
            default: return false;
        }
    }
    if (a->skillReady == 0) {
        return false;
    }
    switch (kind) {
        case 6: case 9: case 18: return pickMostHurtOwnCard();
        // The row is chosen before the roll, so targetCell may have changed even when the roll
        // then says no.
        case 7: case 13: case 17: case 19: return chooseTargetRow() && roll() < 80;
        case 8: case 10: return pickStrongestTarget();
        case 11: case 14: case 16: return chooseKillTarget();
        case 12: return true;
        // Only asks whether there is such a card; targetCell is not set here.
        case 15: return firstFrozenOwnCell() >= 0;
        default: return false;
    }
}

// Goes by frozenTurns rather than by the Frozen action state, and gives -1 when no own card has
// turns left.
std::int16_t MiniGame08::firstFrozenOwnCell() {
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* c = cellCard(kOwn, n); c != nullptr && c->frozenTurns > 0) {
            return static_cast<std::int16_t>(n);
        }
    }
    return -1;
}
