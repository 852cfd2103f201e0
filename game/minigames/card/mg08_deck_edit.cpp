// The deck menu's edit screen: the owned-card strip with its filter tabs,
// the deck grid and the leader slot, the sub-menu, and the questions of
// clearing, leaving and going back.
#include "framework/core/text_helpers.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_deck_common.h"
#include "game/minigames/card/mg08_script.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

// The text ids here are looked up in the data table through Mg08Deck::text. The leave and the back
// question each exist in a full and a short wording, and isDeckFull picks between them in
// stepEditState.
constexpr std::int32_t kClearText = 80;
constexpr std::int32_t kLeaveFullText = 81;
constexpr std::int32_t kLeaveShortText = 91;
constexpr std::int32_t kBackFullText = 92;
constexpr std::int32_t kBackShortText = 93;
constexpr std::int32_t kRevertText = 88;
// Horizontal distance between neighbouring strip cards, counted from the edit page's origin: the
// third card in view stands 2 * 232.06 = 464.12 to the right of it.
constexpr float kStripPitch = 232.06f;
constexpr float kListCursorScale = 0.659f;
constexpr float kSlotCursorScale = 0.258f;
constexpr float kSlotGlowScale = 0.774f;
constexpr float kLeaderCursorScale = 0.695f;

// The sub-menu: MG08Text id and value; entries 1-6 need a full collection.
constexpr std::int32_t kSubMenuEntries[9][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                                {5, 5}, {6, 6}, {13, 7}, {14, 8}};

// Checks the slots of the current deck in the save and stops at the first blank one. The leader
// has no part in it, so a deck without a leader can still count as full.
bool isDeckFull(const Mg08SelectMenu& menu) {
    for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots; ++slot) {
        if (menu.deckSlot(menu.deckIndex, slot) == Mg08Deck::kBlank) {
            return false;
        }
    }
    return true;
}

UIItem_Mg08_CardStatus* statusOf(UIItem_Mg08_DeckInfo* item) { return item != nullptr ? item->status : nullptr; }

// Walks all owned cards rather than just the strip in view, so a card that has scrolled out of
// sight does not keep its mark.
void clearHighlights(Mg08SelectMenu& menu) {
    for (UIItem_Mg08_Hand* card : menu.cardItems) {
        if (UIItem_Mg08_CardStatus* status = statusOf(card); status != nullptr) {
            status->highlight = 0;
        }
    }
}

// Clears before it marks, so at most one card is highlighted. An index outside visibleCards, such
// as -1 or any index while the strip is empty, leaves no card marked.
void highlightVisible(Mg08SelectMenu& menu, std::int32_t at) {
    clearHighlights(menu);
    if (at >= 0 && static_cast<std::uint32_t>(at) < menu.visibleCards.count()) {
        if (UIItem_Mg08_CardStatus* status = statusOf(menu.visibleCards[static_cast<std::uint32_t>(at)]);
            status != nullptr) {
            status->highlight = 1;
        }
    }
}

// The two steps belong together. layoutCardList appends to visibleCards while rebuildVisible is 1,
// so without the reset the old cards would stay in the list, and without the flag the emptied list
// would not be refilled. Until that layout has run, visibleCards is empty and checkAddCard returns
// 0.
void rebuildStrip(Mg08SelectMenu& menu) {
    menu.visibleCards.reset();
    menu.rebuildVisible = 1;
}

void scaleCursor(Mg08SelectMenu& menu, float cursorScale, float glowScale) {
    if (menu.cursor != nullptr) {
        menu.cursor->scaleTo(cursorScale, cursorScale, 0.0f, 0);
    }
    if (menu.cursorGlow != nullptr) {
        menu.cursorGlow->scaleTo(glowScale, glowScale, 0.0f, 0);
    }
}

void cursorOnto(Mg08SelectMenu& menu, const UIItem* item) {
    if (menu.cursor == nullptr || item == nullptr) {
        return;
    }
    const FMath::Vector2 at = item->getCursorPosition();
    menu.cursor->moveTo(at.getX(), at.getY(), 0.0f, 0);
}

// Tests the alpha the cursor is heading for, not the one it has now. The 0.6 fade-in begun by
// buildEditScreen has the target 1 and so runs on undisturbed, while a cursor that stepCardList
// faded out over an empty strip is brought back at once.
void showCursor(Mg08SelectMenu& menu) {
    if (menu.cursor == nullptr) {
        return;
    }
    menu.cursor->show();
    if (menu.cursor->getColorValue().target.getW() < 1.0f) {
        menu.cursor->fadeTo(1.0f, 0.0f, 0);
    }
}

// One frame of input while the strip has the focus. Three numbers move together: listIndex counts
// within all cards that pass the filter, listScroll is the index of the first card in view, and
// listCursor is the place within the view. With listScroll 3 and listCursor 2, listIndex is 5.
// Changes to the scroll need rebuildStrip, and the layout further down then refills the view.
void stepCardList(Mg08SelectMenu& menu) {
    bool infoHeld = false;
    if (Mg08Deck::gameAction(Mg08Deck::kConfirm)) {
        switch (menu.checkAddCard()) {
            case 1: {
                // Looks for the first blank slot. The value -1 means the deck has none, in which
                // case setDeckSlot is not called and the refusal sound plays.
                std::int32_t empty = -1;
                for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots && empty < 0; ++slot) {
                    if (menu.deckSlot(menu.deckIndex, slot) == Mg08Deck::kBlank) {
                        empty = slot;
                    }
                }
                if (empty >= 0 && menu.setDeckSlot(menu.deckIndex, static_cast<std::uint8_t>(empty),
                                                   menu.candidateCard)) {
                    // setDeckSlot has put the card into the first gap, and sorting then moves it
                    // to its place by card id. The grid widgets catch up in the next placeSlots,
                    // which reads the save again.
                    menu.sortDeck(menu.deckIndex);
                    Mg08Deck::playSe(Mg08Deck::kSeDecide);
                } else {
                    Mg08Deck::playSe(Mg08Deck::kSeRefused);
                }
                break;
            }
            case 2:
                // A leader replaces the deck's leader; it never takes a slot.
                menu.setDeckLeader(menu.deckIndex, menu.candidateCard);
                menu.refreshLeader();
                Mg08Deck::playSe(Mg08Deck::kSeDecide);
                break;
            default: Mg08Deck::playSe(Mg08Deck::kSeRefused); break;
        }
    } else if (Mg08Deck::pad(Mg08Deck::kUp, Mg08Deck::kRepeat)) {
        menu.area = static_cast<std::int32_t>(Mg08MenuArea::DeckGrid);
        clearHighlights(menu);
        Mg08Deck::playSe(Mg08Deck::kSeArea);
        // The grid lies above the strip, so the cursor enters it on the lower row. Two grid
        // columns go to each strip card: listCursor 1 leads to column 2 and listCursor 4 to column
        // 8, while anything from 5 up is held at column 9.
        menu.deckRow = 1;
        menu.deckColumn = 2 * menu.listCursor < 9 ? 2 * menu.listCursor : 9;
        if (menu.deckColumn < 0) {
            menu.deckColumn = 0;
        }
        // Leaves before the strip's cursor and detail code runs. The next frame goes to
        // stepDeckGrid, which places and scales the cursor for the grid.
        return;
    } else if (Mg08Deck::pad(Mg08Deck::kDown, Mg08Deck::kRepeat)) {
        // Nothing below the strip.
    } else if (Mg08Deck::pad(Mg08Deck::kLeft, Mg08Deck::kRepeat)) {
        highlightVisible(menu, menu.listCursor);
        // The index before the move tells scrolling from wrapping. At listCursor 0 and listIndex 6
        // the view slides back by one card. At listIndex 0 this first test fails, and the wrap
        // below takes over.
        const std::int32_t oldIndex = menu.listIndex;
        --menu.listCursor;
        --menu.listIndex;
        if (menu.listCursor < 0 && oldIndex > 0) {
            menu.listCursor = 0;
            menu.listScroll = menu.listScroll - 1 > 0 ? menu.listScroll - 1 : 0;
            rebuildStrip(menu);
        }
        // Going left from the first card wraps to the last. With lastListIndex 11 this gives
        // listIndex 11, listCursor 4 and listScroll 7. With three cards, lastListIndex is 2, so
        // the cursor goes to 2 and the scroll stays 0.
        if (menu.listIndex < 0) {
            menu.listIndex = menu.lastListIndex;
            menu.listCursor = menu.lastListIndex < 4 ? menu.lastListIndex : 4;
            menu.listScroll = menu.lastListIndex - 4 > 0 ? menu.lastListIndex - 4 : 0;
            rebuildStrip(menu);
        }
        Mg08Deck::playSe(Mg08Deck::kSeCursor);
    } else if (Mg08Deck::pad(Mg08Deck::kRight, Mg08Deck::kRepeat)) {
        highlightVisible(menu, menu.listCursor);
        ++menu.listCursor;
        ++menu.listIndex;
        const std::int32_t shown = static_cast<std::int32_t>(menu.visibleCards.count());
        // At the right edge the cursor stays on the last card in view and the view itself moves on
        // by one. On the last card of the whole list this scroll is also made, but the wrap below
        // then overwrites it with zeros.
        if (menu.listCursor >= shown) {
            menu.listCursor = shown - 1;
            menu.listScroll = menu.listScroll + 1 < menu.lastListIndex ? menu.listScroll + 1 : menu.lastListIndex;
            rebuildStrip(menu);
        }
        // Must come after the scroll step, as it replaces what that step set. With lastListIndex
        // 11, a step to index 12 returns scroll, index and cursor to 0, the start of the list.
        if (menu.listIndex > menu.lastListIndex) {
            menu.listScroll = menu.listIndex = menu.listCursor = 0;
            rebuildStrip(menu);
        }
        // lastListIndex is -1 when no card passes the filter, and the clamp above can copy that
        // into listScroll. A negative scroll would shift the window that layoutCardList tests
        // against.
        if (menu.listScroll < 0) {
            menu.listScroll = 0;
        }
        Mg08Deck::playSe(Mg08Deck::kSeCursor);
    } else {
        infoHeld = Mg08Deck::pad(Mg08Deck::kInfo, Mg08Deck::kHeld);
    }
    // Has to run before visibleCards is read again: a rebuild asked for above is carried out here,
    // and noVisibleCard gets its value for this frame.
    menu.layoutCardList();
    const std::int32_t shown = static_cast<std::int32_t>(menu.visibleCards.count());
    // The rebuilt view may be shorter than the old one, and stepping right over an empty view
    // leaves listCursor at -1. Both cases fall back to the first card, which keeps the index used
    // below in range whenever the strip holds a card.
    if (menu.listCursor < 0 || menu.listCursor >= shown) {
        menu.listCursor = 0;
    }
    if (menu.noVisibleCard != 0) {
        if (menu.cursor != nullptr) {
            menu.cursor->fadeTo(0.0f, 0.0f, 0);
        }
    } else {
        showCursor(menu);
        cursorOnto(menu, menu.visibleCards[static_cast<std::uint32_t>(menu.listCursor)]);
        scaleCursor(menu, kListCursorScale, kListCursorScale);
    }
    // Source 0 also stores the card in candidateCard, which the confirm branch above uses in a
    // later frame.
    menu.showCardDetail(0, menu.listCursor, menu.noVisibleCard != 0, infoHeld);
    menu.refreshLeader();
}

// One frame of input in the grid of two rows with ten columns. A slot number is row * 10 + column,
// so row 1, column 3 is slot 13. Up stops at the top row, down from the lower row leads to the
// strip, and both side edges lead to the leader slot. Branches that hand over to another area
// return early, so the cursor is not placed here once more.
void stepDeckGrid(Mg08SelectMenu& menu) {
    bool infoHeld = false;
    // Kept from before the input so that the cursor sound plays just when the position has
    // changed. A press of up on the top row has its own sound and leaves both values equal.
    const std::int32_t column = menu.deckColumn;
    const std::int32_t row = menu.deckRow;
    if (Mg08Deck::gameAction(Mg08Deck::kConfirm)) {
        // Blanks the slot in the save and then sorts, so the gap may move and another card may
        // come to lie under the cursor. Neither call touches the slot widgets; placeSlots shows
        // the result in the next frame.
        menu.resetDeck(menu.deckIndex, static_cast<std::uint8_t>(menu.deckRow * 10 + menu.deckColumn));
        menu.sortDeck(menu.deckIndex);
        Mg08Deck::playSe(Mg08Deck::kSeDecide);
    } else if (Mg08Deck::pad(Mg08Deck::kUp, Mg08Deck::kRepeat)) {
        if (--menu.deckRow < 0) {
            menu.deckRow = 0;
            Mg08Deck::playSe(Mg08Deck::kSeArea);
        }
    } else if (Mg08Deck::pad(Mg08Deck::kDown, Mg08Deck::kRepeat)) {
        if (menu.deckRow + 1 > 1) {
            menu.area = static_cast<std::int32_t>(Mg08MenuArea::CardList);
            Mg08Deck::playSe(Mg08Deck::kSeArea);
            return;
        }
        ++menu.deckRow;
    } else if (Mg08Deck::pad(Mg08Deck::kLeft, Mg08Deck::kRepeat)) {
        // Column 0 hands over to the leader slot instead of wrapping. deckColumn stays 0, and
        // stepLeaderSlot reads it to decide where the cursor comes back in.
        if (menu.deckColumn == 0) {
            menu.area = static_cast<std::int32_t>(Mg08MenuArea::LeaderSlot);
            Mg08Deck::playSe(Mg08Deck::kSeArea);
            return;
        }
        // Adding 9 and taking the remainder is one step left without a negative value: column 5
        // gives 14 % 10 = 4.
        menu.deckColumn = (menu.deckColumn + 9) % 10;
    } else if (Mg08Deck::pad(Mg08Deck::kRight, Mg08Deck::kRepeat)) {
        if (menu.deckColumn == 9) {
            menu.area = static_cast<std::int32_t>(Mg08MenuArea::LeaderSlot);
            Mg08Deck::playSe(Mg08Deck::kSeArea);
            return;
        }
        menu.deckColumn = (menu.deckColumn + 1) % 10;
    } else {
        infoHeld = Mg08Deck::pad(Mg08Deck::kInfo, Mg08Deck::kHeld);
    }
    if (column != menu.deckColumn || row != menu.deckRow) {
        Mg08Deck::playSe(Mg08Deck::kSeCursor);
    }
    const std::int32_t slot = menu.deckRow * 10 + menu.deckColumn;
    if (slot >= 0 && static_cast<std::uint32_t>(slot) < menu.slotItems.count()) {
        cursorOnto(menu, menu.slotItems[static_cast<std::uint32_t>(slot)]);
    }
    showCursor(menu);
    scaleCursor(menu, kSlotCursorScale, kSlotGlowScale);
    menu.showCardDetail(1, slot, false, infoHeld);
    menu.layoutCardList();
    menu.refreshLeader();
}

// One frame of input on the leader slot, which closes each grid row into a ring. Confirm empties
// the deck's leader in the save, and the refreshLeader at the end shows that in the same frame.
void stepLeaderSlot(Mg08SelectMenu& menu) {
    bool infoHeld = false;
    if (Mg08Deck::gameAction(Mg08Deck::kConfirm)) {
        menu.setDeckLeader(menu.deckIndex, Mg08Deck::kBlank);
        Mg08Deck::playSe(Mg08Deck::kSeDecide);
    } else if (Mg08Deck::pad(Mg08Deck::kUp, Mg08Deck::kRepeat)) {
        menu.area = static_cast<std::int32_t>(Mg08MenuArea::CardList);
        Mg08Deck::playSe(Mg08Deck::kSeArea);
    } else if (Mg08Deck::pad(Mg08Deck::kDown, Mg08Deck::kRepeat)) {
        // Uses the row remembered from the grid. With deckRow 1, down goes to the strip. With
        // deckRow 0 it just raises the row to 1 and the focus stays here, so a second press is
        // needed to reach the strip.
        if (menu.deckRow + 1 > 1) {
            menu.area = static_cast<std::int32_t>(Mg08MenuArea::CardList);
            Mg08Deck::playSe(Mg08Deck::kSeArea);
        } else {
            ++menu.deckRow;
        }
    } else if (Mg08Deck::pad(Mg08Deck::kLeft, Mg08Deck::kRepeat)) {
        menu.area = static_cast<std::int32_t>(Mg08MenuArea::DeckGrid);
        // Leaving the grid at column 0 and pressing left again comes back in at column 9, so the
        // cursor keeps travelling the same way. Any other remembered column is kept. The right
        // branch mirrors this, turning 9 into 0.
        if (menu.deckColumn == 0) {
            menu.deckColumn = 9;
        }
        Mg08Deck::playSe(Mg08Deck::kSeArea);
        return;
    } else if (Mg08Deck::pad(Mg08Deck::kRight, Mg08Deck::kRepeat)) {
        menu.area = static_cast<std::int32_t>(Mg08MenuArea::DeckGrid);
        if (menu.deckColumn == 9) {
            menu.deckColumn = 0;
        }
        Mg08Deck::playSe(Mg08Deck::kSeArea);
        return;
    } else {
        infoHeld = Mg08Deck::pad(Mg08Deck::kInfo, Mg08Deck::kHeld);
    }
    cursorOnto(menu, menu.leaderPanel);
    showCursor(menu);
    scaleCursor(menu, kLeaderCursorScale, kLeaderCursorScale);
    menu.showCardDetail(2, 0, false, infoHeld);
    menu.layoutCardList();
    menu.refreshLeader();
}

// The questions as a small state machine, one step a frame. States 1 and 2 ask about clearing the
// deck, 3 to 6 about leaving the menu, 7 puts the deck back, and 8 to 11 ask about going back to
// the select screen. 0 means no question; while the state is anything else, updateEditScreen runs
// nothing but this.
void stepEditState(Mg08SelectMenu& menu) {
    switch (menu.editState) {
        case 1:
            Mg08Deck::ask(menu, kClearText, false);
            // Halts the widget updates in updateDeckMenu while the question is up. Each path that
            // answers it has to set uiActive back to 1, or the screen's fades and movements would
            // stand still.
            menu.uiActive = 0;
            menu.editState = 2;
            break;
        case 2: {
            const std::int32_t c = Mg08Deck::choice();
            // -1 means there is no answer yet, so the state is kept and the question is polled
            // again in the next frame. 1 is the yes; other values count as a no.
            if (c == -1) {
                break;
            }
            Mg08Deck::closeDialog();
            if (c == 1) {
                Mg08Deck::playSe(Mg08Deck::kSeDecide);
                // Clears the slots and keeps the leader. deckBackup is not touched either, so the
                // sub-menu's revert can still bring the cards back.
                for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots; ++slot) {
                    menu.resetDeck(menu.deckIndex, slot);
                }
            }
            menu.uiActive = 1;
            menu.editState = 0;
            break;
        }
        // Picks the wording in a step of its own: a full deck goes to state 5, one with a blank
        // slot to state 4. Both then share the code below and wait in state 6.
        case 3: menu.editState = isDeckFull(menu) ? 5 : 4; break;
        case 4:
        case 5:
            Mg08Deck::ask(menu, menu.editState == 5 ? kLeaveFullText : kLeaveShortText, true);
            menu.uiActive = 0;
            menu.editState = 6;
            break;
        case 6: {
            const std::int32_t c = Mg08Deck::choice();
            if (c == -1) {
                break;
            }
            Mg08Deck::closeDialog();
            menu.uiActive = 1;
            if (c == 1) {
                Mg08Deck::playSe(Mg08Deck::kSeDecide);
                (void)menu.close();
            } else {
                // Just a no resets the state here. After a yes the menu closes, and openDeckMenu
                // sets editState to 0 at the next opening.
                menu.editState = 0;
            }
            break;
        }
        case 7:
            // Restores the slots of the current deck as buildEditScreen recorded them; the other
            // decks keep their edits. setDeckSlot writes both the widget and the save. The backup
            // holds no leader, so a changed leader stays changed.
            for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots; ++slot) {
                (void)menu.setDeckSlot(menu.deckIndex, slot, menu.deckBackup[menu.deckIndex % 3][slot]);
            }
            Mg08Deck::showMessage(menu, kRevertText);
            menu.editState = 0;
            break;
        case 8: menu.editState = isDeckFull(menu) ? 10 : 9; break;
        case 9:
        case 10:
            Mg08Deck::ask(menu, menu.editState == 10 ? kBackFullText : kBackShortText, true);
            menu.uiActive = 0;
            menu.editState = 11;
            break;
        case 11: {
            const std::int32_t c = Mg08Deck::choice();
            if (c == -1) {
                break;
            }
            Mg08Deck::closeDialog();
            menu.uiActive = 1;
            if (c == 1) {
                Mg08Deck::playSe(Mg08Deck::kSeDecide);
                // The order matters. leaveEditScreen releases the card widgets while detailPanel
                // and leaderPanel still point to theirs, and resetScreen then nulls those
                // pointers. The select screen is built last, on the cleared state.
                menu.leaveEditScreen();
                menu.resetScreen();
                menu.selectState = 2;
                menu.buildSelectScreen();
            } else {
                menu.editState = 0;
            }
            break;
        }
        default: menu.editState = 0; break;
    }
}

}  // namespace

// Sets up the edit screen from what the party owns and what the save holds. It appends to
// cardItems and slotItems and overwrites the panel pointers, so widgets from an earlier screen
// have to be released first, as openDeckMenu does with releaseCardWidgets.
void Mg08SelectMenu::buildEditScreen() {
    mode = kEdit;
    if (editPage != nullptr) {
        editPage->show();
        editPage->fadeTo(1.0f, 0.0f, 0);
    }
    Mg08Deck::moveItem(cardListFrame, 150.0f, 582.0f);
    Mg08Deck::moveItem(deckFrame, 465.0f, 160.0f);
    Mg08Deck::moveItem(leaderFrame, 145.0f, 150.0f);
    Mg08Deck::moveItem(leaderLabel, 160.0f, 145.0f);

    ownedTotal = 0;
    std::uint8_t firstOwned = Mg08Deck::kBlank;
    for (std::uint8_t card = 0; card < kKnownCards; ++card) {
        const std::int32_t n = ownedCopies(card);
        // At most three copies of a card count, the same limit that checkAddCard sets for a deck:
        // five owned copies add 3, and a negative count adds 0. Ids from kCountedCards up get a
        // widget but add nothing to the total.
        if (card < kCountedCards) {
            ownedTotal += static_cast<std::uint32_t>(n < 0 ? 0 : n > 3 ? 3 : n);
        }
        if (n > 0) {
            auto* widget = new UIItem_Mg08_Hand();
            widget->createStatusWithLayout(cardListAnchor, card, cardTexture, gameTexture, findCard(card),
                                           Mg08CardLayout::CollectionItem);
            widget->hide();
            (void)cardItems.pushBack(widget);
            // Remembers the lowest owned card id for the detail panel. It stays kBlank when the
            // party owns no card, and the panel is then hidden.
            if (firstOwned == Mg08Deck::kBlank) {
                firstOwned = card;
            }
        }
    }
    const auto keyOf = [](const UIItem_Mg08_Hand* item) {
        return displayKey(static_cast<std::uint8_t>(item->status != nullptr ? item->status->cardId : Mg08Deck::kBlank));
    };
    // Sorts the widgets by displayKey. layoutCardList walks cardItems in this order, so it decides
    // the order on the strip. Writing i + 1 < count() also covers an empty list, where an unsigned
    // count() - 1 would wrap round.
    for (std::uint32_t i = 0; i + 1 < cardItems.count(); ++i) {
        for (std::uint32_t j = i + 1; j < cardItems.count(); ++j) {
            if (keyOf(cardItems[j]) < keyOf(cardItems[i])) {
                UIItem_Mg08_Hand* held = cardItems[i];
                cardItems[i] = cardItems[j];
                cardItems[j] = held;
            }
        }
    }
    // Falls short of kSlots when the counted copies cannot fill a deck. updateSubMenu then
    // disables entries 1 to 6.
    deckCapacity = ownedTotal < kSlots ? ownedTotal : kSlots;
    if (const std::uint8_t leader = deckLeader(deckIndex); leader != Mg08Deck::kBlank && !Mg08Cards::isLeader(leader)) {
        frameworkLog(1, "Mg08SelectMenu: deck %d's leader %d is no leader; emptied.\n", static_cast<int>(deckIndex),
                     static_cast<int>(leader));
        setDeckLeader(deckIndex, Mg08Deck::kBlank);
    }
    // Runs before the backup on purpose: makeSlots blanks slots of the current deck whose card is
    // no longer owned, so a later revert cannot bring such a card back. All decks are backed up,
    // because the player can switch between them while editing.
    Mg08Deck::makeSlots(*this, deckGridAnchor);
    for (std::uint8_t deck = 0; deck < kDecks; ++deck) {
        for (std::uint8_t slot = 0; slot < kSlots; ++slot) {
            deckBackup[deck][slot] = deckSlot(deck, slot);
        }
    }
    detailPanel = new UIItem_Mg08_DeckInfo();
    detailPanel->createStatusWithLayout(detailAnchor, firstOwned, cardTexture, gameTexture, findCard(firstOwned),
                                        Mg08CardLayout::Large);
    if (firstOwned != Mg08Deck::kBlank) {
        detailPanel->show();
    } else {
        detailPanel->hide();
    }
    leaderPanel = new UIItem_Mg08_DeckInfo();
    leaderPanel->createStatusWithLayout(leaderAnchor, Mg08Deck::kBlank, cardTexture, gameTexture, nullptr,
                                        Mg08CardLayout::MenuLeader);
    refreshLeader();
    if (cursor != nullptr) {
        // The first call makes the cursor transparent at once, the second fades it in from there.
        // Without the first, the fade would start from whatever alpha the cursor had.
        cursor->fadeTo(0.0f, 0.0f, 0);
        cursor->fadeTo(1.0f, 0.6f, 3);
    }
}

// One frame of the edit screen, gated from the top down: an open message or a busy script stops
// everything, then a pending question takes the frame, then come the keys shared by the areas, and
// last the step of the area in focus. The grid is placed before any input, so changes made to the
// deck show one frame later.
void Mg08SelectMenu::updateEditScreen() {
    if (Mg08Deck::messageOpen() || (script != nullptr && script->isBusy())) {
        return;
    }
    if (editState != 0) {
        stepEditState(*this);
        return;
    }
    // layoutCardList uses this as the column of the next strip card and counts it up, so it must
    // start at 0 in each frame or the strip would drift out of its order.
    placeCounter = 0;
    Mg08Deck::placeSlots(*this, editPage);

    bool used = false;
    // The sub-menu reads cancel and the direction keys itself, so the shared keys are left out
    // while it has the focus.
    if (menuArea() != Mg08MenuArea::SubMenu) {
        const std::int32_t before = filter;
        if (Mg08Deck::gameAction(Mg08Deck::kCancel)) {
            // When returnToSelect is 1, cancel asks about going back to the select screen (state
            // 8). Otherwise it asks about leaving the menu (state 3).
            editState = returnToSelect == 1 ? 8 : 3;
            Mg08Deck::playSe(Mg08Deck::kSeDecide);
            used = true;
        } else if (Mg08Deck::pad(Mg08Deck::kMenuPad, Mg08Deck::kPressed)) {
            savedArea = area;
            area = static_cast<std::int32_t>(Mg08MenuArea::SubMenu);
            subMenuState = 1;
            Mg08Deck::playSe(Mg08Deck::kSeDecide);
            used = true;
        } else if (Mg08Deck::pad(Mg08Deck::kFilterLeft, Mg08Deck::kPressed)) {
            selectFilter(filter, -1);
        } else if (Mg08Deck::pad(Mg08Deck::kFilterRight, Mg08Deck::kPressed)) {
            selectFilter(filter, 1);
        }
        // Decks are switched just in frames where the filter did not change. The else branch
        // starts the new tab at its first card, since the old scroll and index belong to a
        // different list.
        if (filter == before) {
            if (Mg08Deck::pad(Mg08Deck::kDeckLeft, Mg08Deck::kPressed)) {
                Mg08Deck::switchDeck(*this, Mg08Deck::previousDeck(deckIndex));
                Mg08Deck::playSe(Mg08Deck::kSeSwitch);
                used = true;
            } else if (Mg08Deck::pad(Mg08Deck::kDeckRight, Mg08Deck::kPressed)) {
                Mg08Deck::switchDeck(*this, Mg08Deck::nextDeck(deckIndex));
                Mg08Deck::playSe(Mg08Deck::kSeSwitch);
                used = true;
            }
        } else {
            Mg08Deck::playSe(Mg08Deck::kSeSwitch);
            listScroll = listIndex = listCursor = 0;
            rebuildStrip(*this);
            used = true;
        }
    }
    // A shared key uses up the frame, so the same press cannot act in the area too. After a filter
    // change the strip is therefore laid out in the next frame.
    if (used) {
        return;
    }
    switch (menuArea()) {
        case Mg08MenuArea::CardList: stepCardList(*this); break;
        case Mg08MenuArea::DeckGrid: stepDeckGrid(*this); break;
        case Mg08MenuArea::LeaderSlot: stepLeaderSlot(*this); break;
        case Mg08MenuArea::SubMenu: updateSubMenu(); break;
        default: area = static_cast<std::int32_t>(Mg08MenuArea::CardList); break;
    }
}

// State 1 fills and opens the list, state 2 reads the input, and state 0 gives the focus back to
// the area stored in savedArea. A chosen revert or clear runs before that return, because
// updateEditScreen handles editState first.
void Mg08SelectMenu::updateSubMenu() {
    switch (subMenuState) {
        case 0: area = savedArea; break;
        case 1: {
            if (subMenu == nullptr) {
                subMenuState = 0;
                break;
            }
            subMenu->menu.clearItems();
            const std::uint32_t refused = deckCapacity < kSlots ? 3u : 0u;
            for (std::uint32_t n = 0; n < 9; ++n) {
                const std::uint32_t flags = n >= 1 && n <= 6 ? refused : 0u;
                subMenu->menu.addItem(Mg08Deck::text(*this, kSubMenuEntries[n][0]), kSubMenuEntries[n][1], flags, 0);
            }
            subMenu->menu.openList(0, 0, 0, true, 9, true);
            subMenu->setCursor(0, 0);
            subMenu->show();
            // Centres the window on the point 960, 540 by taking off half its size: a list 400
            // wide and 300 high is placed at 760, 390. The size is read after the entries have
            // been added and the list opened.
            subMenu->moveTo(960.0f - subMenu->menu.m_width / 2.0f, 540.0f - subMenu->menu.m_height / 2.0f, 0.0f, 0);
            subMenu->fadeTo(0.0f, 0.0f, 0);
            subMenu->fadeTo(1.0f, 0.125f, 3);
            subMenuState = 2;
            break;
        }
        case 2: {
            if (subMenu == nullptr) {
                subMenuState = 0;
                break;
            }
            if (Mg08Deck::gameAction(Mg08Deck::kCancel)) {
                Mg08Deck::playSe(Mg08Deck::kSeCancel);
                subMenu->fadeTo(0.0f, 0.1f, 3);
                subMenuState = 0;
            } else if (Mg08Deck::gameAction(Mg08Deck::kConfirm)) {
                const ListMenuEntry* entry = subMenu->getSelectedEntry();
                if (entry == nullptr || (entry->flags & ListMenuEntry::kDisabled) != 0) {
                    Mg08Deck::playSe(Mg08Deck::kSeRefused);
                    break;
                }
                subMenu->fadeTo(0.0f, 0.1f, 3);
                const std::int64_t value = entry->value;
                // Values 0 to 6 go to buildDeck as they are. 7 starts the revert and 8 the clear
                // question, each through editState, so they begin in the next frame.
                if (value >= 0 && value <= 6) {
                    buildDeck(static_cast<std::int32_t>(value));
                } else if (value == 7) {
                    editState = 7;
                } else if (value == 8) {
                    editState = 1;
                }
                subMenuState = 0;
                Mg08Deck::playSe(Mg08Deck::kSeDecide);
            } else if (Mg08Deck::pad(Mg08Deck::kUp, Mg08Deck::kRepeat)) {
                subMenu->menu.cursorUp();
                Mg08Deck::playSe(Mg08Deck::kSeCursor);
            } else if (Mg08Deck::pad(Mg08Deck::kDown, Mg08Deck::kRepeat)) {
                subMenu->menu.cursorDown();
                Mg08Deck::playSe(Mg08Deck::kSeCursor);
            } else if (Mg08Deck::pad(Mg08Deck::kLeft, Mg08Deck::kRepeat)) {
                subMenu->menu.pageUp();
                Mg08Deck::playSe(Mg08Deck::kSeCursor);
            } else if (Mg08Deck::pad(Mg08Deck::kRight, Mg08Deck::kRepeat)) {
                subMenu->menu.pageDown();
                Mg08Deck::playSe(Mg08Deck::kSeCursor);
            }
            break;
        }
        default: subMenuState = 0; break;
    }
}

// Brings tab into the range 0 to n - 1, even from a negative value, and then moves one tab by the
// sign of stepBy, wrapping at both ends: from tab 0 a step of -1 gives n - 1. With stepBy 0 the
// marks jump to their value; a player's switch blends them over 0.1.
void Mg08SelectMenu::selectFilter(std::int32_t tab, std::int32_t stepBy) {
    const std::int32_t n = static_cast<std::int32_t>(kFilterTabs);
    const std::int32_t at = ((tab % n) + n) % n;
    filter = stepBy < 0 ? (at + n - 1) % n : stepBy > 0 ? (at + 1) % n : at;
    for (std::int32_t i = 0; i < n; ++i) {
        const float target = i == filter ? 1.0f : 0.0f;
        if (stepBy != 0) {
            filterMarks[i].set(target, 0.1f, 3);
        } else {
            filterMarks[i].set(target, 0.0f, 0);
        }
    }
}

// Numbers the cards that pass the filter and shows those in the window that starts at listScroll.
// The loop goes on past the window, because later widgets must be hidden and lastListIndex has to
// end on the last passing card. It stays -1 if none passes.
void Mg08SelectMenu::layoutCardList() {
    lastListIndex = -1;
    noVisibleCard = 0;
    const FMath::Vector2 origin = editPage != nullptr ? editPage->getWorldPosition(true, true) : FMath::Vector2(0.0f, 0.0f);
    for (std::uint32_t n = 0; n < cardItems.count() && n < kKnownCards; ++n) {
        UIItem_Mg08_Hand* widget = cardItems[n];
        if (widget == nullptr || widget->status == nullptr) {
            continue;
        }
        const std::uint8_t card = static_cast<std::uint8_t>(widget->status->cardId);
        const Mg08CardData* record = findCard(card);
        // Tab 0 lets every card through. Tab 3, for example, shows the cards whose element is 2. A
        // card without a record appears on tab 0 alone.
        const bool passes = filter == 0 || (record != nullptr && record->element == filter - 1);
        if (passes) {
            ++lastListIndex;
        }
        if (!passes || lastListIndex < listScroll ||
            lastListIndex >= listScroll + static_cast<std::int32_t>(kVisibleCards)) {
            widget->hide();
            continue;
        }
        widget->moveTo(origin.getX() + static_cast<float>(placeCounter % kVisibleCards) * kStripPitch, origin.getY(),
                       0.0f, 0);
        ++placeCounter;
        widget->show();
        if (rebuildVisible == 1) {
            (void)visibleCards.pushBack(widget);
        }
        // Counted afresh in each layout, so the numbers on the strip follow each card put into or
        // taken out of the deck. The count can be negative if the deck holds more copies than the
        // party owns, so it is cut to 0 before it goes into the unsigned field.
        const std::int32_t left = countRemaining(card);
        widget->menuValue = left;
        widget->status->ownedCount = static_cast<std::uint32_t>(left > 0 ? left : 0);
        widget->status->lit = left >= 1 ? 1 : 0;
    }
    rebuildVisible = 0;
    noVisibleCard = visibleCards.count() == 0 ? 1 : 0;
}

// Source 0 is the strip, 1 the grid, and any other value the leader slot. candidateCard is set for
// the strip alone, and before the panel test, so it is up to date even without a detail panel. An
// index out of range gives kBlank, which hides the panel.
void Mg08SelectMenu::showCardDetail(std::int32_t source, std::int32_t index, bool noCard, bool infoHeld) {
    std::uint8_t card = Mg08Deck::kBlank;
    if (source == 0) {
        if (!noCard && index >= 0 && static_cast<std::uint32_t>(index) < visibleCards.count() &&
            visibleCards[static_cast<std::uint32_t>(index)]->status != nullptr) {
            card = static_cast<std::uint8_t>(visibleCards[static_cast<std::uint32_t>(index)]->status->cardId);
        }
        candidateCard = card;
    } else if (source == 1) {
        card = index >= 0 && index < static_cast<std::int32_t>(kSlots)
                   ? deckSlot(deckIndex, static_cast<std::uint8_t>(index))
                   : Mg08Deck::kBlank;
    } else {
        card = deckLeader(deckIndex);
    }
    if (detailPanel == nullptr || detailPanel->status == nullptr) {
        return;
    }
    detailPanel->status->showCard(card, findCard(card));
    detailPanel->status->showDetails = infoHeld ? 1 : 0;
    if (card != Mg08Deck::kBlank) {
        detailPanel->show();
    } else {
        detailPanel->hide();
    }
}

// Reads the leader from the save each time, so the panel follows both a new leader and a switch of
// decks without being told.
void Mg08SelectMenu::refreshLeader() {
    leaderCard = deckLeader(deckIndex);
    if (leaderPanel == nullptr || leaderPanel->status == nullptr) {
        return;
    }
    leaderPanel->status->showCard(leaderCard, findCard(leaderCard));
    if (leaderCard != Mg08Deck::kBlank) {
        leaderPanel->show();
    } else {
        leaderPanel->hide();
    }
}

void Mg08SelectMenu::leaveEditScreen() {
    releaseCardWidgets();
    if (editPage != nullptr) {
        editPage->fadeTo(0.0f, 0.0f, 0);
    }
}

// Puts the menu back to its starting values before another screen is built. The two panel pointers
// are dropped without being deleted, so leaveEditScreen has to come first.
void Mg08SelectMenu::resetScreen() {
    for (UIItem* page : {selectPage, editPage}) {
        if (page != nullptr) {
            page->fadeTo(0.0f, 0.0f, 0);
        }
    }
    deckIndex = readCurrentDeck();
    visibleCards.reset();
    unitPool.reset();
    spellPool.reset();
    filter = 0;
    shownDeck = deckIndex;
    detailPanel = nullptr;
    leaderPanel = nullptr;
    rebuildVisible = 1;
    for (LerpedValue<float>& value : filterMarks) {
        value.set(0.0f, 0.0f, 0);
    }
    // Must follow the loop that zeroes the marks: it sets the mark of tab 0 to 1 at once.
    selectFilter(0, 0);
    writeCurrentDeck(deckIndex);
    listCursor = listScroll = listIndex = 0;
    deckColumn = deckRow = 0;
    area = subMenuState = editState = 0;
    selectState = 2;
    uiActive = 1;
    filledSlots = 0;
    ownedTotal = deckCapacity = 0;
    Mg08Deck::playSe(Mg08Deck::kSeDecide);
}
