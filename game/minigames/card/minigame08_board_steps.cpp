// The card match's steps that change which card stands on which cell:
// playing a hand card onto an own cell (taking the power-up token there),
// moving a card to another own cell or onto the token, and taking the dead
// units off both boards. One sub-step a call; each ends with step =
// nextStep. And the power-up token the turns put on a random blank cell.
#include <algorithm>
#include <initializer_list>

#include "framework/core/math_helpers.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace {

constexpr std::int32_t kPlaceEffect = 23;
constexpr std::int32_t kGrowthEffect = 14;
constexpr std::int32_t kRemoveEffect = 6;
constexpr std::int32_t kAuraFallEffect = 12;
constexpr std::int32_t kTokenEffect = 2;
constexpr std::int16_t kTokenPrompt = 16;
constexpr std::int16_t kPlaceTalk = 4;

// +1 hp and +1 attack of the token or spell 1.
void grow(UIItem_Mg08_Card& card) {
    card.hp = static_cast<std::int16_t>(card.hp + 1);
    card.bonuses.growthHp = static_cast<std::int16_t>(card.bonuses.growthHp + 1);
    card.attack = static_cast<std::int16_t>(card.attack + 1);
    card.bonuses.growthAttack = static_cast<std::int16_t>(card.bonuses.growthAttack + 1);
    // The refreshes come last because they must run on the raised values.
    card.refreshHp();
    card.refreshAttack();
}

}  // namespace

// Walks the marks of both boards in one run, as marks are numbered 0 to 2 * kCellCount - 1, and
// gives each the same arguments. The result of setCellMark is dropped.
void MiniGame08::resetCellMarks() {
    for (std::int32_t mark = 0; mark < 2 * kCellCount; ++mark) {
        (void)setCellMark(mark, 0.0f, 0.0f, true);
    }
}

// Lists the blank cells of one board, draws one at random and puts the token's record on it. With
// no blank cell, or no token record, it returns before the prompt and the timers are touched.
void MiniGame08::spawnToken(std::int32_t sideIndex) {
    const std::int32_t board = sideIndex == 0 ? 0 : 1;
    std::int32_t blanks[kCellCount] = {};
    std::uint32_t count = 0;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        if (const UIItem_Mg08_Card* card = cellCard(board, n); card != nullptr && card->isBlank()) {
            // Blank cells are packed at the front of the array, so each index below count names a
            // real one. With blanks at cells 2, 5 and 6, count is 3, and a random value of 7 picks
            // index 1, which is cell 5.
            blanks[count++] = n;
        }
    }
    // The zero count has to be caught here, because the draw below takes the remainder by count.
    const Mg08CardData* token = count != 0 ? requireCard(Mg08Cards::kToken) : nullptr;
    if (token == nullptr) {
        return;
    }
    // No null check is needed: the loop stored only numbers for which cellCard returned a card,
    // and the board has not changed since.
    UIItem_Mg08_Card* cell = cellCard(board, blanks[randomUint() % count]);
    cell->setCellCard(token);
    playEffectAtCard(kTokenEffect, cell, 0.0f, 1.0f);
    promptIn(kTokenPrompt);
    promptTime = 5.0f;
    waitTime = 2.0f;
}

// The reward for a token, shared by playing a card onto it and moving a unit onto it.
void MiniGame08::takeToken(std::int32_t sideIndex) {
    Mg08Side& s = sides[sideIndex == 0 ? 0 : 1];
    // The maximum rises by one and stops at kMaxMana, with the clamp done in 32 bits before the
    // cast. The mana itself is granted on the next line even if the maximum was already full.
    s.maxMana = static_cast<std::int16_t>(std::min<std::int32_t>(s.maxMana + 1, kMaxMana));
    gainMana(sideIndex, 1);
}

// Decides whether a card that has just moved has anything left to do. Mana is read from the acting
// side, so the card must belong to `side`, and its skillReady flag must be up to date before the
// call.
void MiniGame08::setMovedState(UIItem_Mg08_Card& card, std::int32_t cell) {
    const Mg08CardData* row = card.data;
    const bool canSkill = row != nullptr && row->skillKind != 0 && card.skillReady != 0 &&
                          sides[side].mana >= static_cast<std::int32_t>(row->skillCost);
    // All three conditions must hold for MovedSpent: a back cell, a range other than 2, and no
    // skill that is ready and affordable. A range 1 card in the back with a ready skill of cost 3
    // is spent at 2 mana but stays Moved at 3. A card without a record counts as having neither
    // range nor skill.
    const bool spent = isBackCell(cell) && (row == nullptr || row->range != 2) && !canSkill;
    card.actState = spent ? Mg08ActState::MovedSpent : Mg08ActState::Moved;
}

// Plays the selected card onto targetCell over several calls. The player's side goes through
// sub-steps 0, 2, 3 and 6; the opponent's goes through 0 to 6 in turn, adding the talk, the nudge
// of the hand card and the turning preview. Sub-step 6 is the default branch, and only there does
// the cell take the new record.
void MiniGame08::stepPlaceCard() {
    UIItem_Mg08_Card* c = cellCard(side, targetCell);
    // Without a target cell the step ends before any mana is paid or a hand card leaves the hand.
    if (c == nullptr) {
        step = nextStep;
        return;
    }
    CardList& cards = cardsOf(side);
    // The smallest of the three counts bounds the search, so an index can pass neither the end of
    // the list nor the deck size.
    const std::uint32_t n = std::min<std::uint32_t>({cards.count(), sides[side].deckSize, Mg08Cards::kDeckCards});
    switch (subStep) {
        case 0:
            // Whether a token lay here must be noted now, as the last sub-step puts the new card
            // on the cell before it hands out the reward. Placing the token card itself does not
            // count as taking one.
            tokenTaken = 0;
            if (c->isToken() && selectedCardId != Mg08Cards::kToken) {
                tokenTaken = 1;
                if (c->status != nullptr) {
                    c->status->fadeTo(0.0f, 0.25f, 1);
                }
            }
            if (side == 0) {
                subStep = 2;
            } else {
                opponentTalk(opponentId, kPlaceTalk);
                subStep = 1;
            }
            break;
        case 1: {
            // A cursor outside the list only skips the nudge; the wait and the next sub-step
            // follow all the same.
            if (handCursor >= 0 && static_cast<std::uint32_t>(handCursor) < cards.count()) {
                UIItem_Mg08_Card* played = cards[static_cast<std::uint32_t>(handCursor)];
                if (played != nullptr && played->status != nullptr) {
                    const UIItem::Vector3 at = played->status->getPosition();
                    played->status->moveTo(at.getX(), at.getY() + 40.0f, 0.0f, 0);
                }
            }
            waitTime = 0.8f;
            subStep = 2;
            break;
        }
        case 2:
            for (std::uint32_t i = 0; i < n; ++i) {
                UIItem_Mg08_Card* h = cards[i];
                // Only the first chosen card is handled. The break at the end of the body leaves
                // this loop and not the switch, so the sorting and the layout below still run.
                if (h == nullptr || h->chosen == 0) {
                    continue;
                }
                // An entry already marked Discarded is played without paying, but its cost is
                // still copied to the cell.
                if (h->location != Mg08Location::Discarded) {
                    payMana(h->cost);
                }
                // The cell takes over the cost this card has in the hand, with its halved flag,
                // and refreshCost is called for it in the last sub-step.
                c->cost = h->cost;
                c->costHalved = h->costHalved;
                h->chosen = 0;
                h->raiseMark = 0;
                // OnBoard ties the deck entry to the unit on the cell; stepRemoveDead looks for
                // this value when the unit dies.
                h->location = Mg08Location::OnBoard;
                break;
            }
            sortHandFirst(side);
            layoutHand(side);
            subStep = 3;
            break;
        case 3:
            playEffectAtCard(kPlaceEffect, c, -40.0f, 0.9f);
            waitTime = side == 1 ? 0.25f : 0.45f;
            subStep = side == 1 ? 4 : 6;
            break;
        case 4:
            // The preview is laid over the cell at full size with zero durations, then narrowed to
            // no width over 0.45, the same time that waitTime holds the step.
            if (previewCard != nullptr && previewCard->status != nullptr && c->status != nullptr) {
                UIItem_Mg08_CardStatus& face = *previewCard->status;
                const UIItem::Vector3 at = c->status->getPosition();
                face.moveTo(at.getX(), at.getY(), 0.0f, 0);
                face.show();
                face.fadeTo(1.0f, 0.0f, 0);
                face.scaleTo(1.0f, 1.0f, 0.0f, 0);
                face.scaleTo(0.0f, 1.0f, 0.45f, 1);
            }
            waitTime = 0.45f;
            subStep = 5;
            break;
        case 5:
            if (previewCard != nullptr && previewCard->status != nullptr) {
                // Undoes the narrowing and fades the preview out at once, so its next use does not
                // start from zero width.
                previewCard->status->scaleTo(1.0f, 1.0f, 0.0f, 0);
                previewCard->status->fadeTo(0.0f, 0.0f, 0);
            }
            subStep = 6;
            break;
        default: {
            // The record goes in before the token's growth, so that grow adds to the played card
            // and not to the token that lay there.
            c->setCellCard(dataTable != nullptr ? dataTable->findCard(selectedCardId) : nullptr);
            c->refreshCost();
            if (c->status != nullptr) {
                c->status->fadeTo(1.0f, 0.0f, 0);
                c->status->show();
            }
            if (tokenTaken != 0) {
                grow(*c);
                takeToken(side);
            }
            if (side == 0) {
                resetCellMarks();
                promptOut();
                lightAll();
            }
            // Entry passives run once the card stands on its cell with its final cost and any
            // token growth.
            applyEntryPassives(side, targetCell);
            step = nextStep;
            break;
        }
    }
}

// Exchanges the cards of two own cells in two sub-steps: the first lets the two faces glide to
// each other's place, the second swaps the cards in the list. Whatever stands on the target cell,
// blank or unit, goes to the cell the actor left.
void MiniGame08::stepMove() {
    CardList& board = actingCells();
    UIItem_Mg08_Card* m = cellCard(side, actorCell);
    UIItem_Mg08_Card* k = cellCard(side, targetCell);
    // Moving a card to its own cell is treated like a missing cell: the step ends and nothing
    // changes.
    if (m == nullptr || k == nullptr || actorCell == targetCell) {
        step = nextStep;
        return;
    }
    if (subStep == 0) {
        m->moving = 1;
        if (m->status != nullptr && k->status != nullptr) {
            const UIItem::Vector3 from = m->status->getPosition();
            const UIItem::Vector3 to = k->status->getPosition();
            m->status->moveTo(to.getX(), to.getY(), 0.25f, 1);
            k->status->moveTo(from.getX(), from.getY(), 0.25f, 1);
        }
        waitForWidgets = 1;
        waitTime = 0.45f;
        subStep = 1;
        return;
    }
    // Only the pointers in the list change places. `m` and `k` were read before the swap and still
    // name the same cards, so from here `m` belongs to targetCell and `k` to actorCell.
    std::swap(board[static_cast<std::uint32_t>(actorCell)], board[static_cast<std::uint32_t>(targetCell)]);
    layoutCells();
    for (UIItem_Mg08_Card* card : {m, k}) {
        card->setCardData(card->data);
        card->refreshHp();
        card->refreshAttack();
    }
    setMovedState(*m, targetCell);
    // MovedSpent can come from standing in the back, so a card pushed out of there to a front cell
    // gets its Moved state back.
    if (k->actState == Mg08ActState::MovedSpent && !isBackCell(actorCell)) {
        k->actState = Mg08ActState::Moved;
    }
    // The auras are applied again only after the swap, when the list shows the new positions.
    reapplyBoardAuras(side);
    step = nextStep;
    resetCellMarks();
    if (side == 0) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (UIItem_Mg08_Card* theirs = cellCard(1, n); theirs != nullptr) {
                theirs->lit = 1;
                if (theirs->status != nullptr) {
                    theirs->status->lit = 1;
                }
            }
            if (UIItem_Mg08_Card* own = cellCard(0, n); own != nullptr) {
                own->moving = 0;
            }
        }
    }
    // Lets actorCell follow the card that moved: a move from cell 2 to cell 5 ends with actorCell
    // 5 and targetCell 2.
    std::swap(actorCell, targetCell);
    promptOut();
}

// Moves a unit onto the token. Sub-step 0 glides only the unit, sub-step 1 swaps the cells, grants
// the reward and blanks the token, and the last one settles the auras and hands over. Cards are
// looked up again in each sub-step, because the swap changes which cell holds which card.
void MiniGame08::stepMoveOntoToken() {
    CardList& board = actingCells();
    switch (subStep) {
        case 0: {
            UIItem_Mg08_Card* m = cellCard(side, actorCell);
            UIItem_Mg08_Card* k = cellCard(side, targetCell);
            if (m == nullptr || k == nullptr || actorCell == targetCell) {
                step = nextStep;
                return;
            }
            m->moving = 1;
            if (m->status != nullptr && k->status != nullptr) {
                const UIItem::Vector3 to = k->status->getPosition();
                m->status->moveTo(to.getX(), to.getY(), 0.25f, 1);
            }
            waitForWidgets = 1;
            waitTime = 0.45f;
            subStep = 1;
            break;
        }
        case 1: {
            std::swap(board[static_cast<std::uint32_t>(actorCell)], board[static_cast<std::uint32_t>(targetCell)]);
            layoutCells();
            // After the swap the unit is found at targetCell and the token at actorCell, the
            // reverse of sub-step 0.
            UIItem_Mg08_Card* m = cellCard(side, targetCell);
            UIItem_Mg08_Card* k = cellCard(side, actorCell);
            if (m == nullptr || k == nullptr) {
                step = nextStep;
                return;
            }
            m->setCardData(m->data);
            grow(*m);
            // A unit with a skill has it ready again, even if it was used before. This and
            // takeToken must come before setMovedState, which reads both skillReady and the side's
            // mana.
            if (m->data != nullptr && m->data->isUnit() && m->data->skillKind != 0) {
                m->skillReady = 1;
            }
            takeToken(side);
            k->resetToCard(dataTable != nullptr ? dataTable->findCard(Mg08Cards::kBlank) : nullptr);
            setMovedState(*m, targetCell);
            // The mark stays up while the growth effect plays; the last sub-step clears it for the
            // whole board.
            m->moving = 1;
            playEffectAtCard(kGrowthEffect, m, 0.0f, 0.8f);
            waitTime = 0.8f;
            subStep = 2;
            break;
        }
        default: {
            UIItem_Mg08_Card* m = cellCard(side, targetCell);
            // A reference, so that clearing it below changes the flag of the acting side itself.
            std::uint8_t& auraShown = side == 0 ? playerLeaderLowShown : enemyLeaderLowShown;
            // Leader 46 lifted to 11 hp by the token: its aura goes at once.
            if (m != nullptr && m->cardId == 46 && m->hp == 11 && auraShown != 0) {
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    UIItem_Mg08_Card* card = cellCard(side, n);
                    if (card == nullptr || card->isBlank() || card->isToken() || card->cardId == 46) {
                        continue;
                    }
                    // Takes 2 from attack and hp but leaves at least 1 of each, so losing the aura
                    // kills no unit: attack 2 and hp 5 become 1 and 3.
                    card->attack = static_cast<std::int16_t>(std::max(card->attack - 2, 1));
                    card->hp = static_cast<std::int16_t>(std::max(card->hp - 2, 1));
                    // The aura's shares go to zero with the values, before reapplyBoardAuras runs,
                    // so the removed bonus is no longer on record.
                    card->bonuses.leaderAuraHp = card->bonuses.leaderAuraAttack = 0;
                    card->refreshHp();
                    card->refreshAttack();
                    playEffectAtCard(kAuraFallEffect, card, 0.0f, 1.0f);
                }
                auraShown = 0;
            }
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                if (UIItem_Mg08_Card* card = cellCard(side, n); card != nullptr) {
                    card->moving = 0;
                }
            }
            reapplyBoardAuras(side);
            if (side == 0) {
                resetCellMarks();
                lightAll();
            }
            // The unit now stands on targetCell, so later steps that use actorCell find it there.
            actorCell = targetCell;
            promptOut();
            step = nextStep;
            break;
        }
    }
}

// Clears both boards in a single call, cell by cell. For each dead unit it moves the matching deck
// entry to Discarded and turns the cell blank.
void MiniGame08::stepRemoveDead() {
    const Mg08CardData* blank = dataTable != nullptr ? dataTable->findCard(Mg08Cards::kBlank) : nullptr;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        for (std::int32_t s = 0; s < 2; ++s) {
            UIItem_Mg08_Card* dead = cellCard(s, n);
            // The test is for exactly 0, which fits damage that stops at 0. Blanks and spells are
            // passed over, since 0 hp does not mean a death for them.
            if (dead == nullptr || dead->hp != 0 || dead->isBlank() || (dead->data != nullptr && dead->data->isSpell())) {
                continue;
            }
            CardList& cards = cardsOf(s);
            const std::uint32_t count =
                std::min<std::uint32_t>({cards.count(), sides[s].deckSize, Mg08Cards::kDeckCards});
            for (std::uint32_t i = 0; i < count; ++i) {
                UIItem_Mg08_Card* entry = cards[i];
                // The unit and its deck entry are matched by card id and the OnBoard location. The
                // break keeps duplicates right: with two copies on the board and one dead, one
                // entry is discarded and the other stays OnBoard.
                if (entry != nullptr && entry->cardId == dead->cardId && entry->location == Mg08Location::OnBoard) {
                    entry->chosen = 0;
                    entry->raiseMark = 0;
                    entry->location = Mg08Location::Discarded;
                    break;
                }
            }
            sortHandFirst(s);
            // The cell is blanked only after the search, which still needs the dead unit's cardId.
            dead->resetToCard(blank);
            playEffectAtCard(kRemoveEffect, dead, 0.0f, 1.0f);
        }
    }
    step = nextStep;
    // The pause applies even when no unit was removed.
    waitTime = 0.7f;
}
