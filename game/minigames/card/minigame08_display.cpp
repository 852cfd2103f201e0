// The display operations every match step shares: the hp bonuses on a
// cell, the hand kept at the front of a card list and laid out on the
// screen, the cells on their places, the cell marks, the selection frame,
// the card information panel and the order of the opponent's deck.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_wave.h"

using Mg08Match::costOf;
using Mg08Match::swapEntries;

namespace {

// A null entry counts as outside the hand, so the callers can pass list entries straight in, and
// sortHandFirst moves nulls behind the hand like any other card.
bool inHand(const UIItem_Mg08_Card* card) { return card != nullptr && card->location == Mg08Location::InHand; }

}  // namespace

// Side 0 reads the player's cells and any other value the enemy's. A cell below 0, past the list
// or without a card gives 0, the same answer as a card without bonuses.
std::uint16_t MiniGame08::sumCellBonuses(std::int32_t sideIndex, std::int32_t cell) const {
    const CardList& cells = sideIndex == 0 ? playerCells : enemyCells;
    if (cell < 0 || static_cast<std::uint32_t>(cell) >= cells.count() || cells[static_cast<std::uint32_t>(cell)] == nullptr) {
        return 0;
    }
    return static_cast<std::uint16_t>(cells[static_cast<std::uint32_t>(cell)]->bonuses.hpSum());
}

// Recounts both hands from the cards' locations instead of adjusting a running total, so it must
// run again after a location changes and before handCount is read.
void MiniGame08::countHands() {
    for (std::uint32_t s = 0; s < 2; ++s) {
        const CardList& cards = s == 0 ? playerCards : enemyCards;
        // The smallest of the three limits keeps the scan inside the list and leaves entries past
        // the side's deck size out of the count.
        const std::uint32_t n = std::min<std::uint32_t>({cards.count(), sides[s].deckSize, Mg08Cards::kDeckCards});
        std::int16_t count = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            count = static_cast<std::int16_t>(count + (inHand(cards[i]) ? 1 : 0));
        }
        sides[s].handCount = count;
    }
}

// Gathers the hand at the front in place, one gap at a time: j is the first place not yet holding
// a hand card, k the next hand card behind it.
void MiniGame08::sortHandFirst(std::int32_t sideIndex) {
    CardList& cards = sideIndex == 0 ? playerCards : enemyCards;
    const std::uint32_t n = cards.count();
    for (std::uint32_t j = 0; j < n; ++j) {
        if (inHand(cards[j])) {
            continue;
        }
        // Moving the first later hand card forward one place at a time keeps
        // the order of the hand and of the rest.
        std::uint32_t k = j + 1;
        while (k < n && !inHand(cards[k])) {
            ++k;
        }
        // With no hand card left behind j, everything from j on already belongs to the rest and
        // the work is done.
        if (k == n) {
            break;
        }
        // For A, B, C with only C in hand, j is 0 and k is 2: the swaps give A, C, B and then C,
        // A, B. One direct swap of C and A would have turned the rest into B, A.
        for (std::uint32_t m = k; m > j; --m) {
            swapEntries(cards, m, m - 1);
        }
    }
}

// Recounts first, because the spacing depends on the number of cards held. The cards are placed
// with zero duration, and their order in the list decides their order on the screen.
void MiniGame08::layoutHand(std::int32_t sideIndex) {
    countHands();
    const std::int32_t n = sides[sideIndex == 0 ? 0 : 1].handCount;
    if (n <= 0) {
        return;
    }
    // The early return keeps n above 0 for this division. Up to five cards sit 134 apart (725 / 5
    // is 145, capped), six are 120 apart and eight 90.
    const std::int32_t spacing = std::min(725 / n, 134);
    // What moves is the card's status widget. A card without one is skipped here, but the callers
    // still advance k, so it keeps its place in the row.
    const auto place = [](UIItem_Mg08_Card* card, float x, float y) {
        if (card->status != nullptr) {
            card->status->moveTo(x, y, 0.0f, 0);
        }
    };
    if (sideIndex == 0) {
        const std::uint32_t limit = std::min<std::uint32_t>(playerCards.count(), sides[0].deckSize);
        // k counts the hand cards met so far, not list places, so an entry outside the hand leaves
        // no gap.
        std::int32_t k = 0;
        for (std::uint32_t i = 0; i < limit; ++i) {
            UIItem_Mg08_Card* card = playerCards[i];
            if (!inHand(card)) {
                continue;
            }
            const float x = static_cast<float>(630 + spacing * k);
            // The uncompressed position: full steps of 134, with the row pulled left by half of
            // the width it gains. With eight cards the spacing is 90 and the shift 44 * 8 / 2 =
            // 176, so the cards run from 454 to 1392 instead of 630 to 1260. Up to five cards it
            // equals x.
            const float gridX = static_cast<float>(630 + 134 * k - ((134 - spacing) * n) / 2);
            // The order of the tests is the priority: chosen wins over raiseMark, and raiseMark
            // over spreadMark. Chosen and raised cards stand 55 higher, raised and spread ones use
            // the wide position.
            if (card->chosen != 0) {
                place(card, x, 955.0f);
            } else if (card->raiseMark != 0) {
                place(card, gridX, 955.0f);
            } else if (card->spreadMark != 0) {
                place(card, gridX, 1010.0f);
            } else {
                place(card, x, 1010.0f);
            }
            ++k;
        }
        return;
    }
    // This row is filtered by card id, not by location: null and blank entries take no place.
    std::int32_t k = 0;
    for (UIItem_Mg08_Card* card : enemyCards) {
        if (card == nullptr || card->cardId == Mg08Cards::kBlank) {
            continue;
        }
        // The opponent's row lies at the top of the screen, so a card stands out by a larger y,
        // the reverse of the player's row.
        const float y = card->chosen != 0 ? 55.0f : card->raiseMark != 0 ? 105.0f : 0.0f;
        place(card, static_cast<float>(630 + spacing * k), y);
        ++k;
    }
}

void MiniGame08::layoutCells() {
    for (std::uint32_t s = 0; s < 2; ++s) {
        const CardList& cells = s == 0 ? playerCells : enemyCells;
        for (std::uint32_t n = 0; n < cells.count() && n < kCells; ++n) {
            if (cells[n] != nullptr && cells[n]->status != nullptr) {
                // One position table serves both boards, the player's cells first; enemy cell 2 is
                // at kCells + 2.
                const float* at = cellPos[s * kCells + n];
                cells[n]->status->moveTo(at[0], at[1], 0.0f, 0);
            }
        }
    }
}

// Null comes back for a mark out of range or an empty slot. A sprite without an image is returned
// unchanged, so a result other than null does not prove that the mark was set.
UIItem_Sprite* MiniGame08::setCellMark(std::int32_t mark, float u, float v, bool normalise) {
    if (mark < 0 || mark >= static_cast<std::int32_t>(2 * kCells)) {
        return nullptr;
    }
    UIItem_Sprite* sprite = cellMarks()[mark];
    CustomSprite* image = sprite != nullptr ? sprite->getSprite() : nullptr;
    if (image == nullptr) {
        return sprite;
    }
    // With normalise, u and v are given in texels: 512 on a texture 1024 wide becomes 0.5.
    // Otherwise they are passed on as they are. The image's own scale is handed back, so only the
    // position in the texture changes.
    const float w = normalise ? UIDraw::textureWidth(image->m_texture) : 1.0f;
    const float h = normalise ? UIDraw::textureHeight(image->m_texture) : 1.0f;
    image->setUV(image->m_uvScale[0], image->m_uvScale[1], u / w, v / h);
    return sprite;
}

// The kind sets size, glow and lift; a kind not listed keeps the size and wave of the last call
// and moves without lift. Frame and glow get the same target, so they travel together.
void MiniGame08::moveSelectFrame(std::int32_t kind, UIItem* widget, float duration, float dx, float dy,
                                 std::int32_t curve) {
    if (widget == nullptr || selectFrame == nullptr || selectGlow == nullptr) {
        return;
    }
    float lift = 0.0f;
    switch (kind) {
        case 6:
            selectFrame->scaleTo(0.415f, 0.415f, 0.0f, 0);
            selectGlow->scaleTo(0.664f, 0.664f, 0.0f, 0);
            // The first wave value is 12 times the glow's scale, here 12 * 0.664, as in the other
            // two cases. Change both together to keep the wave in proportion.
            selectGlow->setWave(7.968f, 0.0f, 1.0f, true, 3);
            break;
        case 3:
            selectFrame->scaleTo(0.3225f, 0.35475f, 0.0f, 0);
            selectGlow->scaleTo(0.7095f, 0.7095f, 0.0f, 0);
            selectGlow->setWave(8.514f, 0.0f, 1.0f, true, 3);
            lift = -10.0f;
            break;
        case 2:
            selectFrame->scaleTo(1.0f, 1.0f, 0.0f, 0);
            selectGlow->scaleTo(1.0f, 1.0f, 0.0f, 0);
            selectGlow->setWave(12.0f, 0.0f, 1.0f, true, 3);
            break;
        default:
            break;
    }
    const UIItem::Vector2 at = widget->getCursorPosition();
    const float x = at.getX() + dx;
    const float y = at.getY() + dy + lift;
    selectFrame->moveTo(x, y, duration, curve);
    selectGlow->moveTo(x, y, duration, curve);
    // Only a frame that is hidden or fully transparent is brought up at once; one partly faded
    // keeps its current alpha. The frame alone is tested and the glow follows it.
    if (selectFrame->getWorldAlpha(true) == 0.0f || isUIItemHidden(selectFrame)) {
        selectFrame->show();
        selectGlow->show();
        selectFrame->fadeTo(1.0f, 0.0f, 0);
        selectGlow->fadeTo(1.0f, 0.0f, 0);
    }
}

void MiniGame08::showCardInfo(const UIItem_Mg08_Card* card, bool detail) {
    if (cardInfo == nullptr || cardInfo->status == nullptr || card == nullptr) {
        return;
    }
    UIItem_Mg08_CardStatus* face = cardInfo->status;
    if (isUIItemHidden(face) || face->getWorldAlpha(true) == 0.0f) {
        face->show();
        face->fadeTo(1.0f, 0.0f, 0);
    }
    face->showCard(card->cardId, card->data);
    face->liveHp = card->hp;
    face->liveAttack = card->attack;
    face->liveCost = card->cost;
    face->costChanged = card->costHalved;
    face->showDetails = detail ? 1 : 0;
    // The raised flags are read from the card's own status only when it shows live values;
    // otherwise both are cleared, so none stay from the card shown before.
    const bool live = card->showsLiveValues();
    face->hpRaised = live ? card->status->hpRaised : 0;
    face->attackRaised = live ? card->status->attackRaised : 0;
}

void MiniGame08::shuffleEnemyDeck() {
    const std::uint32_t n = enemyCards.count();
    if (n == 0) {
        return;
    }
    if (matchKind == 1) {
        // The scripted order of blocks of five stays; a list shorter than
        // 20 shuffles only inside the entries its blocks hold.
        for (std::uint32_t i = 0; i < n; ++i) {
            // Integer division finds the block's start, so entry 13 belongs to the block at 10.
            // With 18 entries the last block starts at 15 and has size 3, which keeps the random
            // partner inside the list.
            const std::uint32_t first = i / 5 * 5;
            const std::uint32_t size = std::min<std::uint32_t>(5, n - first);
            swapEntries(enemyCards, i, first + randomUint() % size);
        }
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        swapEntries(enemyCards, i, randomUint() % n);
    }
    // No more than three costly cards among the top five give way to cheap
    // ones from further down.
    std::uint32_t swaps = 0;
    // Costs 6, 2, 7, 3, 5, 1 become 2, 3, 1, 6, 5, 7: three swaps are made and the 6 and 5 stay.
    // The cheap card may itself come from the top five, as the 2 and 3 do here.
    for (std::uint32_t i = 0; i < 5 && i < n && swaps < 3; ++i) {
        if (costOf(enemyCards[i]) <= 4) {
            continue;
        }
        for (std::uint32_t j = i + 1; j < n; ++j) {
            // The nearest cheaper card is taken. If there is none, the costly card stays and no
            // swap is counted.
            if (costOf(enemyCards[j]) < 5) {
                swapEntries(enemyCards, i, j);
                ++swaps;
                break;
            }
        }
    }
}
