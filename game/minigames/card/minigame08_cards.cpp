// The card objects of a match: both decks' piles and play cards, the
// fourteen cells, the information and preview cards, the leader panels and
// the three large cards of the opening hand.
#include "framework/core/text_helpers.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"

namespace {

// A card object of the layout on the layer, its face faded out.
UIItem_Mg08_Card* makeCard(MiniGame08& game, Mg08CardLayout layout, const Mg08CardData* record, UIItem* layer,
                           Mg08Location location, bool fadedOut) {
    // The record must not be null, as its id is read straight away; the callers check it first.
    // The layer and the layout go to createStatus, while the record, id and location are kept on
    // the card itself.
    auto* card = new UIItem_Mg08_Card();
    if (card == nullptr) {
        return nullptr;
    }
    card->createStatus(layout, layer, record->id, game.cardTexture, game.gameTexture, record);
    card->data = record;
    card->cardId = static_cast<std::uint16_t>(record->id);
    card->location = location;
    // The face may be missing, so it is tested before use. A zero duration makes the card
    // invisible from the start.
    if (fadedOut && card->status != nullptr) {
        card->status->fadeTo(0.0f, 0.0f, 0);
    }
    return card;
}

// Hands the card over to the list. If the list cannot grow, the card is deleted here, so callers
// finish setting values before this call and do not use the pointer afterwards. Null is ignored,
// which lets a failed makeCard pass straight through.
void append(MiniGame08::CardList& list, UIItem_Mg08_Card* card) {
    if (card != nullptr && list.pushBack(card) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "MiniGame08: no memory for another card object.\n");
        delete card;
    }
}

void appendExtra(UIItem*& head, UIItem* item) {
    if (item == nullptr) {
        return;
    }
    // Walks along the addresses of the links rather than the items, so an empty chain and the end
    // of a long one are written in the same way.
    UIItem** link = &head;
    while (*link != nullptr) {
        link = &(*link)->m_next;
    }
    *link = item;
}

}  // namespace

// Builds the match objects in a fixed order, since the deck sizes are counted from the filled
// lists and layoutCells runs once both boards have their cells. Without a data table nothing is
// made; without a save only the player's deck stays empty.
void MiniGame08::createCardObjects() {
    if (dataTable == nullptr) {
        return;
    }
    std::uint8_t* save = Mg08CardSave::current();
    const std::uint8_t deck = save != nullptr ? Mg08CardSave(save).playedDeck() : 0;
    // 1 to 3. The player's pile and play cards, one per slot with a record.
    for (std::uint8_t slot = 0; slot < Mg08Cards::kDeckCards && save != nullptr; ++slot) {
        // Empty slots and ids without a record are skipped, so the lists have no gaps and a list
        // index need not equal its slot. With slots 0 and 2 filled and slot 1 empty, the entries
        // are 0 and 1.
        const std::uint8_t id = Mg08CardSave(save).getSlot(deck, slot);
        const Mg08CardData* record = id != Mg08Cards::kBlank ? dataTable->findCard(id) : nullptr;
        if (record == nullptr) {
            continue;
        }
        // Each card gets two objects, a back for the pile view and a hand card for play. Both
        // lists grow together and keep the same order.
        append(playerDeckView, makeCard(*this, Mg08CardLayout::Back, record, boardLayer, Mg08Location::InDeck, true));
        UIItem_Mg08_Card* card = makeCard(*this, Mg08CardLayout::Hand, record, boardLayer, Mg08Location::InDeck, true);
        if (card != nullptr) {
            // The play card gets its own copies of the values, which can then change during the
            // match while the record stays as it is.
            card->attack = record->attack;
            card->hp = record->hp;
            card->cost = record->cost;
        }
        append(playerCards, card);
    }
    const Mg08CardData* blank = dataTable->findCard(Mg08Cards::kBlank);
    const auto sizeOf = [](const CardList& list) {
        return static_cast<std::uint16_t>(list.count() < Mg08Cards::kDeckCards ? list.count() : Mg08Cards::kDeckCards);
    };
    sides[0].deckSize = sizeOf(playerCards);
    // Three cards are set aside for the opening hand: a deck of 10 leaves 7, and a deck of 2
    // leaves 0 instead of a negative count.
    sides[0].deckLeft = static_cast<std::int16_t>(sides[0].deckSize < 3 ? 0 : sides[0].deckSize - 3);
    // 4. The player's cells.
    for (std::uint32_t n = 0; n < kCells && blank != nullptr; ++n) {
        UIItem_Mg08_Card* cell = makeCard(*this, Mg08CardLayout::Cell, blank, boardLayer, Mg08Location::OnBoard, false);
        if (cell != nullptr && cell->status != nullptr) {
            // The two boards' cells differ only in faceUp, 1 here and 0 for the opponent; both
            // have liveValues set.
            cell->status->faceUp = 1;
            cell->status->liveValues = 1;
        }
        append(playerCells, cell);
    }
    // 5 and 6. The opponent's pile and cards, face down.
    for (std::uint8_t id : enemyDeckIds) {
        const Mg08CardData* record = id != Mg08Cards::kBlank ? dataTable->findCard(id) : nullptr;
        if (record == nullptr) {
            continue;
        }
        append(enemyDeckView, makeCard(*this, Mg08CardLayout::Back, record, boardLayer, Mg08Location::InDeck, true));
        // The opponent's play cards use the back layout too, and only their cost is copied from
        // the record here.
        UIItem_Mg08_Card* card = makeCard(*this, Mg08CardLayout::Back, record, boardLayer, Mg08Location::InDeck, true);
        if (card != nullptr) {
            card->cost = record->cost;
        }
        append(enemyCards, card);
    }
    sides[1].deckSize = sizeOf(enemyCards);
    sides[1].deckLeft = static_cast<std::int16_t>(sides[1].deckSize < 3 ? 0 : sides[1].deckSize - 3);
    // 7. The opponent's cells.
    for (std::uint32_t n = 0; n < kCells && blank != nullptr; ++n) {
        UIItem_Mg08_Card* cell = makeCard(*this, Mg08CardLayout::Cell, blank, boardLayer, Mg08Location::OnBoard, false);
        if (cell != nullptr && cell->status != nullptr) {
            cell->status->faceUp = 0;
            cell->status->liveValues = 1;
        }
        append(enemyCells, cell);
    }
    layoutCells();
    // 8. The information panel.
    cardInfo = new UIItem_Mg08_DeckInfo();
    if (cardInfo != nullptr && blank != nullptr) {
        cardInfo->createStatusWithLayout(boardLayer, Mg08Cards::kBlank, cardTexture, gameTexture, blank,
                                         Mg08CardLayout::Large);
        cardInfo->setLiveValues(true);
        if (cardInfo->status != nullptr && boardLayer != nullptr) {
            const UIItem::Vector2 at = boardLayer->getWorldPosition(true, true);
            // Positions are offsets from the layer's place in the world, so the panel fits
            // wherever the layer stands.
            cardInfo->status->moveTo(at.getX() + 1645.0f, at.getY() + 580.0f, 0.0f, 0);
            cardInfo->status->fadeTo(0.0f, 0.0f, 0);
        }
    }
    // 9. The enlarged card.
    if (const Mg08CardData* token = dataTable->findCard(Mg08Cards::kToken); token != nullptr) {
        previewCard = makeCard(*this, Mg08CardLayout::Back, token, boardLayer, Mg08Location::OnBoard, true);
    }
    // 10. The leader panels on the intro layer.
    for (std::uint32_t s = 0; s < 2; ++s) {
        const Mg08CardData* leader = dataTable->findCard(sides[s].leaderId);
        auto* panel = new UIItem_Mg08_DeckInfo();
        // A leader id without a record gives no panel: the new object is deleted and the side's
        // member is left as it was.
        if (panel == nullptr || leader == nullptr) {
            delete panel;
            continue;
        }
        panel->createStatusWithLayout(introLayer, sides[s].leaderId, cardTexture, gameTexture, leader,
                                      Mg08CardLayout::Large);
        if (panel->status != nullptr && introLayer != nullptr) {
            const UIItem::Vector2 at = introLayer->getWorldPosition(true, true);
            panel->status->moveTo(at.getX() + (s == 0 ? 560.0f : 1350.0f), at.getY() + 410.0f, 0.0f, 0);
        }
        (s == 0 ? playerDeckInfo : enemyDeckInfo) = panel;
        // The panel is reachable in two ways, through its side's member and through the extraItems
        // chain.
        appendExtra(extraItems, panel);
    }
}

// Makes separate large copies of the first three play cards, or fewer for a smaller deck. They
// match the three cards that createCardObjects took off deckLeft, and the play cards themselves
// are not changed.
void MiniGame08::createOpeningHand() {
    const std::uint32_t n = playerCards.count() < 3 ? playerCards.count() : 3;
    for (std::uint32_t i = 0; i < n; ++i) {
        const UIItem_Mg08_Card* source = playerCards[i];
        if (source == nullptr || source->data == nullptr) {
            continue;
        }
        UIItem_Mg08_Card* card =
            makeCard(*this, Mg08CardLayout::Large, source->data, boardLayer, Mg08Location::InHand, false);
        if (card != nullptr && card->status != nullptr && boardLayer != nullptr) {
            const UIItem::Vector2 at = boardLayer->getWorldPosition(true, true);
            card->status->moveTo(at.getX() + 2200.0f, at.getY() + 450.0f, 0.0f, 0);
        }
        // The copy is placed before it is appended, because append may delete it.
        append(openingHand, card);
    }
}
