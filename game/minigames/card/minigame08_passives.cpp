// The passive abilities that depend on a card's place on the board: the
// entry rules of a card just put on a cell, the board's re-evaluation
// after a move (row auras, card 22's front-row bonus, neighbour boosts and
// guards), and what a guard giver or a row aura takes back when it leaves.
#include <algorithm>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace {

// Bonuses are added straight into hp and attack, and the amounts are kept in the card's bonuses so
// that they can be taken back later. applyEntryPassives handles one arriving card and the
// neighbours it affects, while reapplyBoardAuras strips and rebuilds a side's position bonuses
// after cards have moved. The two withdraw methods undo the share of a single leaving card.
// Everything works on one side at a time, so a change of stats has to keep these counters in step
// or a later pass takes back the wrong amount.
constexpr std::uint16_t kHasteTutorialFlag = 28126;
constexpr const char* kHasteTutorial = "Mg08_Tutorial_Vs09";
constexpr std::int32_t kRaise = 11;
constexpr std::int32_t kFall = 12;
// This is a card id. The neighbour boost further down is passive kind 22, which is a different
// number space.
constexpr std::uint16_t kFrontRowCard = 22;
constexpr std::uint16_t kElementAuraCard = 23;

// The cells of a cell's row: [rowFirst, rowEnd).
std::int32_t rowFirst(std::int32_t cell) { return cell < MiniGame08::kFrontCells ? 0 : MiniGame08::kFrontCells; }
std::int32_t rowEnd(std::int32_t cell) {
    return cell < MiniGame08::kFrontCells ? MiniGame08::kFrontCells : MiniGame08::kCellCount;
}
// Numbers next to each other are not enough: the neighbour test of cell a has to agree as well.
bool adjacent(std::int32_t a, std::int32_t b) {
    return (b == a - 1 && MiniGame08::hasLeftNeighbour(a)) || (b == a + 1 && MiniGame08::hasRightNeighbour(a));
}

void addAttack(UIItem_Mg08_Card& card, std::int32_t amount) {
    // The sum is made in 32 bits and then held to the 16-bit range, so 32767 plus 2 stays 32767
    // and does not wrap.
    card.attack = static_cast<std::int16_t>(std::clamp<std::int32_t>(card.attack + amount, -32768, 32767));
}
void addHp(UIItem_Mg08_Card& card, std::int32_t amount) {
    card.hp = static_cast<std::int16_t>(std::clamp<std::int32_t>(card.hp + amount, -32768, 32767));
}
// Takes a bonus back, never below 1.
void takeBack(std::int16_t& value, std::int32_t amount) {
    // With a value of 2 and 3 to take back the result is 1, not -1, so losing a bonus can't bring
    // a card down.
    value = static_cast<std::int16_t>(std::max<std::int32_t>(value - amount, 1));
}

}  // namespace

// Run once for a card just set on its cell. Its own hp and attack are refreshed only at the end,
// after all the rules have added their part, while other cards are refreshed as they change.
void MiniGame08::applyEntryPassives(std::int32_t sideIndex, std::int32_t cell) {
    UIItem_Mg08_Card* c = cellCard(sideIndex, cell);
    // 1. Not for the blank or the token.
    if (c == nullptr || !c->isCard() || c->data == nullptr) {
        return;
    }
    const Mg08CardData& row = *c->data;
    // 2-4. Its first turn's wait, its skill, its second action.
    c->enteredWait = row.haste == 2 || row.isLeader() ? 0 : 1;
    if (row.haste == 2) {
        (void)script.run(kHasteTutorial, kHasteTutorialFlag);
    }
    if (row.skillKind == 0) {
        c->skillReady = 0;
    }
    c->actsTwice = c->cardId == 1 || c->cardId == 16 || c->cardId == 39 ? 1 : 0;
    // 5. Card 22 in the front row.
    if (c->cardId == kFrontRowCard && cell < kFrontCells) {
        addAttack(*c, 2);
        // The mark tells reapplyBoardAuras that the 2 points are already in the attack, so that
        // they are not added twice.
        c->bonuses.frontRowBonus = 1;
        playEffectAtCard(kRaise, c, 0.0f, 1.0f);
    }
    // 6. Card 23's element aura.
    if (row.element == 3) {
        if (c->cardId == kElementAuraCard) {
            // The arriving card's own cell is not left out, so card 23 raises itself as well as
            // the other cards of element 3.
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                UIItem_Mg08_Card* card = cellCard(sideIndex, n);
                if (card != nullptr && card->isCard() && card->element() == 3) {
                    addAttack(*card, 1);
                    card->bonuses.elementAuraAttack = static_cast<std::int16_t>(card->bonuses.elementAuraAttack + 1);
                    card->refreshAttack();
                    playEffectAtCard(kRaise, card, 0.0f, 1.0f);
                }
            }
        }
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            const UIItem_Mg08_Card* card = cellCard(sideIndex, n);
            // The arriving card also gets 1 from each card 23 already standing. When a second one
            // enters, the loop above brings the first from 1 to 2 and the new one to 1, and this
            // loop brings the new one to 2, so each carries one point for each source.
            if (n != cell && card != nullptr && card->cardId == kElementAuraCard) {
                addAttack(*c, 1);
                c->bonuses.elementAuraAttack = static_cast<std::int16_t>(c->bonuses.elementAuraAttack + 1);
                playEffectAtCard(kRaise, c, 0.0f, 1.0f);
            }
        }
    }
    // 7. Its row aura for the others of its row.
    if (c->passiveKind() == 6) {
        for (std::int32_t n = rowFirst(cell); n < rowEnd(cell); ++n) {
            UIItem_Mg08_Card* card = cellCard(sideIndex, n);
            if (n != cell && card != nullptr && card->isCard()) {
                card->bonuses.rowAuraHp = static_cast<std::int16_t>(card->bonuses.rowAuraHp + 1);
                addHp(*card, 1);
                card->refreshHp();
                playEffectAtCard(kRaise, card, 0.0f, 1.0f);
            }
        }
    }
    // 8. The row auras it enters.
    for (std::int32_t n = rowFirst(cell); n < rowEnd(cell); ++n) {
        const UIItem_Mg08_Card* card = cellCard(sideIndex, n);
        if (n != cell && card != nullptr && card->isCard() && card->passiveKind() == 6) {
            c->bonuses.rowAuraHp = static_cast<std::int16_t>(c->bonuses.rowAuraHp + 1);
        }
    }
    if (c->bonuses.rowAuraHp != 0) {
        playEffectAtCard(kRaise, c, 0.0f, 1.0f);
    }
    addHp(*c, c->bonuses.rowAuraHp);
    // 9-10. Guards: given to its neighbours, or taken from one.
    const std::int32_t neighbours[2] = {hasLeftNeighbour(cell) ? cell - 1 : -1, hasRightNeighbour(cell) ? cell + 1 : -1};
    // A guard giver hands its guard to neighbours that are not givers themselves and takes none.
    // Any other card is guarded when at least one giver stands beside it.
    if (isGuardGiver(c->passiveKind())) {
        for (const std::int32_t n : neighbours) {
            UIItem_Mg08_Card* card = cellCard(sideIndex, n);
            if (card != nullptr && !card->isToken() && !isGuardGiver(card->passiveKind())) {
                card->guarded = 1;
            }
        }
    } else {
        for (const std::int32_t n : neighbours) {
            const UIItem_Mg08_Card* card = cellCard(sideIndex, n);
            if (card != nullptr && card->isCard() && isGuardGiver(card->passiveKind())) {
                c->guarded = 1;
            }
        }
    }
    // 11. The first neighbour boost in cell order.
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* card = cellCard(sideIndex, n);
        // Only the boost the arriving card receives is handled here, and only from one source, as
        // the break shows. A boost the card itself gives is added to its neighbours by
        // reapplyBoardAuras.
        if (adjacent(cell, n) && card != nullptr && card->isCard() && card->passiveKind() == 22) {
            const std::int16_t p = card->data->passivePower;
            c->bonuses.neighbourHp = p;
            c->bonuses.neighbourAttack = p;
            addHp(*c, p);
            addAttack(*c, p);
            playEffectAtCard(kRaise, c, 0.0f, 1.0f);
            break;
        }
    }
    // 12. The leader-46 aura while it stands.
    if ((sideIndex == 0 ? playerLeaderLowShown : enemyLeaderLowShown) != 0) {
        addAttack(*c, 2);
        addHp(*c, 2);
        c->bonuses.leaderAuraHp = 2;
        c->bonuses.leaderAuraAttack = 2;
    }
    // 13. Its state.
    c->actState = c->frozenTurns > 0 ? Mg08ActState::Frozen
                                     : (c->enteredWait != 0 ? Mg08ActState::Entered : Mg08ActState::Ready);
    c->refreshHp();
    c->refreshAttack();
}

// Takes the old position bonuses off all the side's cards first and adds the new ones after that.
// In a single loop, a card reached late would lose what an earlier source had just given it.
void MiniGame08::reapplyBoardAuras(std::int32_t sideIndex) {
    std::int16_t hpBefore[kCellCount] = {};
    std::int16_t attackBefore[kCellCount] = {};
    // 1. The position bonuses taken back.
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* card = cellCard(sideIndex, n);
        if (card == nullptr) {
            continue;
        }
        // Kept from before any change, because the effect in pass 4 depends on the net difference.
        hpBefore[n] = card->hp;
        attackBefore[n] = card->attack;
        if (!card->isCard()) {
            continue;
        }
        Mg08CardBonuses& b = card->bonuses;
        if (b.rowAuraHp != 0) {
            takeBack(card->hp, b.rowAuraHp);
        }
        if (b.neighbourAttack != 0) {
            takeBack(card->attack, b.neighbourAttack);
        }
        if (b.neighbourHp != 0) {
            takeBack(card->hp, b.neighbourHp);
        }
        // The counters start from 0 again, since the passes below add to them. The guard is
        // dropped here too and given again at the end.
        b.rowAuraHp = b.neighbourAttack = b.neighbourHp = 0;
        card->refreshHp();
        card->refreshAttack();
        card->guarded = 0;
    }
    // 2. Row auras, and card 22 by its row.
    for (std::int32_t j = 0; j < kCellCount; ++j) {
        UIItem_Mg08_Card* source = cellCard(sideIndex, j);
        if (source == nullptr || !source->isCard()) {
            continue;
        }
        // No effect is played for each point. A card that loses 1 and gets it back, say from 5 to
        // 4 to 5, shows nothing.
        if (source->passiveKind() == 6) {
            for (std::int32_t n = rowFirst(j); n < rowEnd(j); ++n) {
                UIItem_Mg08_Card* card = cellCard(sideIndex, n);
                if (n != j && card != nullptr && card->isCard()) {
                    card->bonuses.rowAuraHp = static_cast<std::int16_t>(card->bonuses.rowAuraHp + 1);
                    addHp(*card, 1);
                }
            }
        }
        if (source->cardId == kFrontRowCard) {
            // The mark and the row are compared, so attack changes only when card 22 has really
            // changed rows: 2 off when it is now at the back, 2 on when it is now in front.
            if (j >= kFrontCells && source->bonuses.frontRowBonus != 0) {
                addAttack(*source, -2);
                source->bonuses.frontRowBonus = 0;
            } else if (j < kFrontCells && source->bonuses.frontRowBonus == 0) {
                addAttack(*source, 2);
                source->bonuses.frontRowBonus = 1;
            }
            source->refreshAttack();
        }
    }
    // 3. Neighbour boosts: a card between two gets both, its counters the last.
    for (std::int32_t k = 0; k < kCellCount; ++k) {
        const UIItem_Mg08_Card* source = cellCard(sideIndex, k);
        if (source == nullptr || !source->isCard() || source->passiveKind() != 22) {
            continue;
        }
        const std::int16_t p = source->data->passivePower;
        for (const std::int32_t n : {hasLeftNeighbour(k) ? k - 1 : -1, hasRightNeighbour(k) ? k + 1 : -1}) {
            UIItem_Mg08_Card* card = cellCard(sideIndex, n);
            if (card != nullptr && card->isCard()) {
                card->bonuses.neighbourHp = p;
                card->bonuses.neighbourAttack = p;
                addHp(*card, p);
                addAttack(*card, p);
            }
        }
    }
    // 4. What rose and what fell; 5. the guards again.
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* card = cellCard(sideIndex, n);
        if (card == nullptr || !card->isCard()) {
            continue;
        }
        card->refreshHp();
        card->refreshAttack();
        // One effect a card at most, and a rise wins: hp up with attack down shows kRaise. Equal
        // values show neither.
        if (card->hp > hpBefore[n] || card->attack > attackBefore[n]) {
            playEffectAtCard(kRaise, card, 0.0f, 1.0f);
        } else if (card->hp < hpBefore[n] || card->attack < attackBefore[n]) {
            playEffectAtCard(kFall, card, 0.0f, 1.0f);
        }
    }
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        const UIItem_Mg08_Card* giver = cellCard(sideIndex, n);
        if (giver == nullptr || !giver->isCard() || !isGuardGiver(giver->passiveKind())) {
            continue;
        }
        // Givers do not guard each other. The mark is put on the card and on its status item,
        // which keeps one of its own.
        for (const std::int32_t m : {hasLeftNeighbour(n) ? n - 1 : -1, hasRightNeighbour(n) ? n + 1 : -1}) {
            UIItem_Mg08_Card* card = cellCard(sideIndex, m);
            if (card != nullptr && card->isCard() && !isGuardGiver(card->passiveKind())) {
                card->guarded = 1;
                if (card->status != nullptr) {
                    card->status->guarded = 1;
                }
            }
        }
    }
}

// Looks only at the cells around the leaving giver and never at the giver's own card, so it does
// not matter whether that cell has been emptied yet.
void MiniGame08::withdrawGuard(std::int32_t sideIndex, std::int32_t cell) {
    // A neighbour keeps its guard while a guard giver stands on its far side.
    if (hasLeftNeighbour(cell)) {
        UIItem_Mg08_Card* left = cellCard(sideIndex, cell - 1);
        // The far cell is looked up only when the neighbour itself has one on that side, so the
        // search stays within the row.
        const UIItem_Mg08_Card* far = hasLeftNeighbour(cell - 1) ? cellCard(sideIndex, cell - 2) : nullptr;
        // A giver at 0 hp no longer counts, so two givers falling together do not keep a card
        // guarded for each other.
        const bool kept = far != nullptr && far->isCard() && far->hp > 0 && isGuardGiver(far->passiveKind());
        if (left != nullptr && left->isCard() && !kept) {
            left->guarded = 0;
        }
    }
    if (hasRightNeighbour(cell)) {
        UIItem_Mg08_Card* right = cellCard(sideIndex, cell + 1);
        const UIItem_Mg08_Card* far = hasRightNeighbour(cell + 1) ? cellCard(sideIndex, cell + 2) : nullptr;
        const bool kept = far != nullptr && far->isCard() && far->hp > 0 && isGuardGiver(far->passiveKind());
        if (right != nullptr && right->isCard() && !kept) {
            right->guarded = 0;
        }
    }
}

// Takes back the share of one leaving aura and leaves the rest. With two auras a card at hp 5 and
// rowAuraHp 2 goes to 4 and 1, and when the second leaves to 3 and 0.
void MiniGame08::withdrawRowAura(std::int32_t sideIndex, std::int32_t cell) {
    const std::int32_t first = isBackCell(cell) ? kFrontCells : 0;
    const std::int32_t end = isBackCell(cell) ? kCellCount : kFrontCells;
    for (std::int32_t n = first; n < end; ++n) {
        UIItem_Mg08_Card* near = cellCard(sideIndex, n);
        // The counter test keeps rowAuraHp from going below 0. The hp test matters because of the
        // floor of 1 below: a card already at 0 would otherwise come back with 1 hp.
        if (n == cell || near == nullptr || !near->isCard() || near->bonuses.rowAuraHp == 0 || near->hp <= 0) {
            continue;
        }
        near->bonuses.rowAuraHp = static_cast<std::int16_t>(near->bonuses.rowAuraHp - 1);
        near->hp = static_cast<std::int16_t>(std::max(near->hp - 1, 1));
        near->refreshHp();
        playEffectAtCard(kFall, near, 0.0f, 1.0f);
    }
}
