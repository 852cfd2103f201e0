// The deck menu's opening, closing and frame, the deck storage with its
// rules, and the row the card game installs for the field's menu.
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_deck_common.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/minigames/card/mg08_script.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"

namespace Mg08Deck {

KX3App* app() { return getApp(); }

FieldMap* field() {
    KX3App* a = getApp();
    return a != nullptr ? static_cast<FieldMap*>(a->getFieldMap()) : nullptr;
}

// Without an app the answer is false, so the screens see no input. The other wrappers here fall
// back in the same manner, which spares the callers a null test.
bool pad(std::uint32_t action, std::uint32_t mode) {
    KX3App* a = getApp();
    return a != nullptr && a->isPadAction(action, mode, true);
}

bool gameAction(std::int32_t action) {
    KX3App* a = getApp();
    return a != nullptr && a->checkAction(action, kPressed);
}

void playSe(std::int32_t id) {
    if (KX3App* a = getApp(); a != nullptr) {
        (void)a->playSe(static_cast<std::uint16_t>(id), 1.0f);
    }
}

bool messageOpen() {
    KX3App* a = getApp();
    return a != nullptr && a->isSystemMessageOpen(false);
}

bool flag(std::uint16_t n) {
    KX3App* a = getApp();
    return a != nullptr && a->checkFlag(n);
}

void setFlag(std::uint16_t n) {
    if (KX3App* a = getApp(); a != nullptr) {
        a->setFlag(n);
    }
}

// Falls back to an empty string when there is no table or the id is unknown, so callers get a
// usable pointer in each case.
const char* text(const Mg08SelectMenu& menu, std::int32_t id) {
    const char* t = menu.table != nullptr ? menu.table->findText(id) : nullptr;
    return t != nullptr ? t : "";
}

void ask(const Mg08SelectMenu& menu, std::int32_t id, bool quietYes) {
    if (KX3App* a = getApp(); a != nullptr) {
        a->showYesNo(text(menu, id), true, 3, quietYes, nullptr, nullptr, -1);
    }
}

// Without an app this returns 0 and not -1. The waiting states of stepEditState would take -1 as
// unanswered and wait on; 0 ends them as a no.
std::int32_t choice() {
    KX3App* a = getApp();
    return a != nullptr ? a->getChoiceResult(true) : 0;
}

void closeDialog() {
    if (KX3App* a = getApp(); a != nullptr) {
        a->closeSystemDialog(false);
    }
}

void showMessage(const Mg08SelectMenu& menu, std::int32_t id) {
    if (KX3App* a = getApp(); a != nullptr) {
        (void)a->showSystemMessage(text(menu, id), 3, true);
    }
}

// Shows the item before a fade to a visible alpha, since it may have been hidden. A fade to 0
// leaves it shown but transparent.
void fade(UIItem* item, float alpha, float duration, std::int32_t curve) {
    if (item != nullptr) {
        if (alpha > 0.0f) {
            item->show();
        }
        item->fadeTo(alpha, duration, curve);
    }
}

void moveItem(UIItem* item, float x, float y) {
    if (item != nullptr) {
        item->moveTo(x, y, 0.0f, 0);
    }
}

void updateItem(UIItem* item, float dt) {
    if (item != nullptr) {
        (void)item->update(dt);
    }
}

void renderItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

// Keeps deckIndex, shownDeck and the save's current deck in step. The widgets are not touched; on
// the edit screen placeSlots and refreshLeader pick up the new deck.
void switchDeck(Mg08SelectMenu& menu, std::uint8_t deck) {
    menu.deckIndex = deck;
    menu.shownDeck = deck;
    Mg08SelectMenu::writeCurrentDeck(deck);
}

// Draws the grid from the save, which is why sortDeck and resetDeck can change the save alone.
// filledSlots is counted anew in each call.
void placeSlots(Mg08SelectMenu& menu, UIItem* page) {
    menu.filledSlots = 0;
    const FMath::Vector2 origin = page != nullptr ? page->getWorldPosition(true, true) : FMath::Vector2(0.0f, 0.0f);
    for (std::uint32_t m = 0; m < menu.slotItems.count(); ++m) {
        UIItem_Mg08_Deck* slot = menu.slotItems[m];
        if (slot == nullptr) {
            continue;
        }
        // Ten slots a row. Slot 13 is column 3 of row 1, so it stands 3 * 87.72 = 263.16 to the
        // right of the origin and 514 * 0.258 + 3 = 135.612 below it.
        slot->moveTo(origin.getX() + static_cast<float>(m % 10) * 87.72f,
                     origin.getY() + static_cast<float>(m / 10) * 514.0f * 0.258f + 3.0f, 0.0f, 0);
        const std::uint8_t card = menu.deckSlot(menu.deckIndex, static_cast<std::uint8_t>(m));
        if (slot->status != nullptr) {
            slot->status->showCard(card, menu.findCard(card));
        }
        if (card != kBlank) {
            slot->show();
            slot->fadeTo(1.0f, 0.0f, 0);
            ++menu.filledSlots;
        } else {
            slot->hide();
        }
    }
}

// Appends one widget for each slot, blank ones included, so that the index in slotItems equals the
// slot number. That holds if slotItems is empty at the start.
void makeSlots(Mg08SelectMenu& menu, UIItem* anchor) {
    menu.filledSlots = 0;
    for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots; ++slot) {
        std::uint8_t card = menu.deckSlot(menu.deckIndex, slot);
        if (card != kBlank && (Mg08SelectMenu::ownedCopies(card) <= 0 || menu.findCard(card) == nullptr)) {
            // The party no longer owns the card (or it has no record).
            menu.saveDeck(menu.deckIndex, slot, kBlank);
            card = kBlank;
        }
        auto* widget = new UIItem_Mg08_Deck();
        widget->createStatusWithLayout(anchor, card, menu.cardTexture, menu.gameTexture, menu.findCard(card),
                                       Mg08CardLayout::Small);
        widget->hide();
        (void)menu.slotItems.pushBack(widget);
        if (card != kBlank) {
            ++menu.filledSlots;
        }
    }
}

}  // namespace Mg08Deck

namespace {

constexpr std::uint16_t kTutorialDoneFlag = 28113;
constexpr std::uint16_t kPresetDoneFlag = 28112;


// Saves the field's state, prepares the decks, resets the working values and then builds the
// widgets and the screen. The data table is created early because findCard and text read from it.
// markOpen comes last, once everything is in place.
void openDeckMenu(Mg08SelectMenu& menu) {
    KX3App* a = Mg08Deck::app();
    FieldMap* f = Mg08Deck::field();
    frameworkLog(2, "-Mg08DeckSelectMenu::open()\n");
    menu.clearSavedState();
    if (f != nullptr) {
        f->beginMenu(menu);
    }
    if (a != nullptr) {
        // The old mode word is kept before it is set to 0, and closeDeckMenu writes it back.
        menu.savedModeWord = a->getModeWord();
        a->setModeWord(0);
    }
    menu.table = new Mg08DataTable();
    menu.deckIndex = Mg08SelectMenu::readCurrentDeck();

    // The first opening fills a deck from a ready-made one.
    if (!Mg08Deck::flag(kTutorialDoneFlag) && !Mg08Deck::flag(kPresetDoneFlag)) {
        // Set before the preset is looked up, so this step runs once even if no row matches
        // presetId.
        Mg08Deck::setFlag(kPresetDoneFlag);
        const Mg08PresetDeckData* preset = nullptr;
        for (const Mg08PresetDeckData& row : menu.table->presetDecks) {
            if (row.presetId == menu.presetId) {
                preset = &row;
                break;
            }
        }
        // A presetSlot outside the decks drops the preset altogether, and the stored decks stay as
        // they are.
        if (preset != nullptr && menu.presetSlot >= Mg08SelectMenu::kDecks) {
            frameworkLog(1, "Mg08DeckSelectMenu::open: preset slot %d is not a deck; the decks stay.\n",
                         static_cast<int>(menu.presetSlot));
            preset = nullptr;
        }
        if (preset != nullptr) {
            // Overwrites each slot of the target deck and makes that deck the current one. The
            // sort below runs in either case, so without a preset it orders the deck that was
            // already current.
            for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots; ++slot) {
                menu.saveDeck(menu.presetSlot, slot, preset->cards[slot]);
            }
            menu.deckIndex = menu.presetSlot;
        }
        menu.sortDeck(menu.deckIndex);
        if (preset != nullptr) {
            menu.leaderCard = preset->leaderId;
            menu.setDeckLeader(menu.deckIndex, preset->leaderId);
        }
    }

    menu.releaseCardWidgets();
    menu.visibleCards.reset();
    menu.unitPool.reset();
    menu.spellPool.reset();
    menu.confirmButton.reset();
    menu.leaderCard = Mg08Deck::kBlank;
    menu.rebuildVisible = 1;
    menu.filledSlots = 0;
    menu.filter = 0;
    menu.shownDeck = menu.deckIndex;
    for (LerpedValue<float>& value : menu.filterMarks) {
        value.set(0.0f, 0.0f, 0);
    }
    menu.selectFilter(0, 0);
    Mg08SelectMenu::writeCurrentDeck(menu.deckIndex);

    menu.listCursor = menu.listScroll = menu.listIndex = 0;
    menu.deckColumn = menu.deckRow = 0;
    menu.area = menu.subMenuState = menu.editState = 0;
    menu.selectState = 2;
    menu.returnToSelect = 0;
    menu.uiActive = 1;
    menu.selectReady = 0;
    menu.noVisibleCard = 0;
    menu.ownedTotal = 0;
    menu.selectVariant = a != nullptr ? static_cast<std::uint32_t>(a->getWork(Mg08SelectMenu::kVariantWork)) : 0;

    menu.createWidgets();
    if (menu.cursor != nullptr) {
        menu.cursor->show();
    }
    // mode is decided before this point. Any value other than kSelect is turned into kEdit, so the
    // later tests on mode see one of the two.
    if (menu.mode == Mg08SelectMenu::kSelect) {
        menu.buildSelectScreen();
    } else {
        menu.mode = Mg08SelectMenu::kEdit;
        menu.buildEditScreen();
    }
    menu.script = new Mg08Script();
    // A script that fails to load is logged, and the menu opens all the same.
    if (!menu.script->load()) {
        frameworkLog(1, "Mg08DeckSelectMenu::open: \"%s\" could not be loaded; no tutorial.\n", Mg08Script::kPath);
    }
    if (a != nullptr) {
        a->setWork(Mg08SelectMenu::kOutcomeWork, -1);
    }
    menu.markOpen();
}

// Undoes openDeckMenu: gives the mode word and the field back, stores the current deck, and then
// releases widgets, table, textures and script.
void closeDeckMenu(Mg08SelectMenu& menu) {
    KX3App* a = Mg08Deck::app();
    FieldMap* f = Mg08Deck::field();
    menu.markClosed();
    if (a != nullptr) {
        a->setModeWord(menu.savedModeWord);
    }
    if (f != nullptr) {
        f->endMenu(menu);
        f->m_menuCloseDelay = 0.5f;
        f->setRiderRunAnimations();
    }
    if (a != nullptr) {
        a->closeSystemMessage();
    }
    Mg08SelectMenu::writeCurrentDeck(menu.deckIndex);
    menu.releaseCardWidgets();
    if (UIItem* page = menu.mode == Mg08SelectMenu::kSelect ? menu.selectPage : menu.editPage; page != nullptr) {
        page->fadeTo(0.0f, 0.0f, 0);
    }
    menu.releaseWidgets();
    // The card widgets were handed records from findCard, which come from this table, so it is
    // deleted after they have been released.
    deleteItem(menu.table);
    if (a != nullptr) {
        // Each handle is set to null once released, so a further close would not release it a
        // second time.
        for (TextureEntry** entry : {&menu.cardTextureHandle, &menu.gameTextureHandle}) {
            if (*entry != nullptr) {
                a->getTextureMgr().releaseTexture(*entry);
                *entry = nullptr;
            }
        }
    }
    menu.cardTexture = menu.gameTexture = nullptr;
    if (menu.script != nullptr) {
        menu.script->release();
        deleteItem(menu.script);
    }
    frameworkLog(2, "-Mg08DeckSelectMenu::close()\n");
}

// One frame of the menu. An open message takes it whole and reacts to the two close keys alone.
// Otherwise the widgets are updated first, then the screen for the current mode, then the script.
void updateDeckMenu(Mg08SelectMenu& menu, float dt) {
    if (Mg08Deck::messageOpen()) {
        if (Mg08Deck::pad(Mg08Deck::kCloseB, Mg08Deck::kPressed) || Mg08Deck::pad(Mg08Deck::kCloseA, Mg08Deck::kPressed)) {
            if (KX3App* a = Mg08Deck::app(); a != nullptr) {
                a->closeSystemMessage();
            }
        }
        return;
    }
    const bool scriptRuns = menu.script != nullptr && menu.script->isBusy();
    // uiActive stops the widgets but not the screen step below. That step has to go on, because
    // stepEditState reads the answer to an open question there and turns uiActive back on.
    if (menu.uiActive == 1) {
        for (UIItem* item : menu.items) {
            Mg08Deck::updateItem(item, dt);
        }
        for (UIItem_Mg08_Deck* slot : menu.slotItems) {
            Mg08Deck::updateItem(slot, dt);
        }
        for (UIItem* item : {static_cast<UIItem*>(menu.background), static_cast<UIItem*>(menu.cardListFrame),
                             static_cast<UIItem*>(menu.deckFrame), static_cast<UIItem*>(menu.leaderFrame),
                             static_cast<UIItem*>(menu.editTitle), static_cast<UIItem*>(menu.editEmblem),
                             static_cast<UIItem*>(menu.leaderPanel), static_cast<UIItem*>(menu.detailPanel),
                             static_cast<UIItem*>(menu.leaderLabel)}) {
            Mg08Deck::updateItem(item, dt);
        }
        if (menu.mode == Mg08SelectMenu::kSelect) {
            Mg08Deck::updateItem(menu.selectHeader, dt);
            Mg08Deck::updateItem(menu.selectOrnaments[0], dt);
            Mg08Deck::updateItem(menu.selectOrnaments[1], dt);
            if (menu.selectVariant == 1) {
                Mg08Deck::updateItem(menu.selectExtra, dt);
            }
        }
        for (UIItem_Sprite* button : menu.confirmButton) {
            Mg08Deck::updateItem(button, dt);
        }
        for (UIItem_Mg08_Hand* card : menu.cardItems) {
            Mg08Deck::updateItem(card, dt);
        }
        Mg08Deck::updateItem(menu.cursor, dt);
        Mg08Deck::updateItem(menu.cursorGlow, dt);
        // The sub-menu and the filter marks stand still while the script is busy, as
        // updateEditScreen takes no input then either.
        if (!scriptRuns && menu.mode == Mg08SelectMenu::kEdit) {
            Mg08Deck::updateItem(menu.subMenu, dt);
            for (std::uint32_t n = 0; n < Mg08SelectMenu::kFilterTabs; ++n) {
                (void)menu.filterMarks[n].update(dt);
            }
        }
    }
    if (menu.mode == Mg08SelectMenu::kEdit) {
        menu.updateEditScreen();
    } else {
        menu.updateSelectScreen();
    }
    // The screens may have closed the menu.
    if (menu.isOpen() && menu.script != nullptr) {
        menu.script->step(dt);
    }
}

void drawDeckMenu(Mg08SelectMenu& menu) { Mg08Deck::drawDeckMenuScreen(menu); }

}  // namespace

// ---- Deck storage ----

std::uint8_t Mg08SelectMenu::readCurrentDeck() {
    std::uint8_t* bytes = Mg08CardSave::current();
    return bytes != nullptr ? Mg08CardSave(bytes).playedDeck() : 0;
}

void Mg08SelectMenu::writeCurrentDeck(std::uint8_t deck) {
    if (std::uint8_t* bytes = Mg08CardSave::current(); bytes != nullptr) {
        bytes[Mg08CardSave::kCurrentDeck] = deck;
    }
}

// A slot from kSlots up, or a missing save, reads as blank. The deck number is handed on as given,
// so callers keep it below kDecks.
std::uint8_t Mg08SelectMenu::deckSlot(std::uint8_t deck, std::uint8_t slot) const {
    std::uint8_t* bytes = Mg08CardSave::current();
    return bytes != nullptr && slot < kSlots ? Mg08CardSave(bytes).getSlot(deck, slot) : Mg08Deck::kBlank;
}

std::uint8_t Mg08SelectMenu::deckLeader(std::uint8_t deck) const {
    std::uint8_t* bytes = Mg08CardSave::current();
    return bytes != nullptr ? Mg08CardSave(bytes).leader(deck) : Mg08Deck::kBlank;
}

void Mg08SelectMenu::setDeckLeader(std::uint8_t deck, std::uint8_t card) {
    if (std::uint8_t* bytes = Mg08CardSave::current(); bytes != nullptr) {
        Mg08CardSave(bytes).setLeader(deck, card);
    }
}

// Writes the save and leaves the widgets alone. Without a save, or for a slot out of range, the
// call is logged but nothing is stored.
void Mg08SelectMenu::saveDeck(std::uint8_t deck, std::uint8_t slot, std::uint8_t card) {
    frameworkLog(2, "Mg08SelectMenu::saveDeck:[%d][%d][%d]\n", static_cast<int>(deck), static_cast<int>(slot),
                 static_cast<int>(card));
    if (std::uint8_t* bytes = Mg08CardSave::current(); bytes != nullptr && slot < kSlots) {
        Mg08CardSave(bytes).setSlot(deck, slot, card);
    }
}

void Mg08SelectMenu::resetDeck(std::uint8_t deck, std::uint8_t slot) {
    frameworkLog(2, "Mg08SelectMenu::resetDeck:[%d][%d]\n", static_cast<int>(deck), static_cast<int>(slot));
    if (std::uint8_t* bytes = Mg08CardSave::current(); bytes != nullptr && slot < kSlots) {
        Mg08CardSave(bytes).setSlot(deck, slot, Mg08Deck::kBlank);
    }
}

// Changes widget and save together, and needs the slot's widget to exist. When it returns false,
// neither has been changed.
bool Mg08SelectMenu::setDeckSlot(std::uint8_t deck, std::uint8_t slot, std::uint8_t card) {
    if (slot >= slotItems.count()) {
        frameworkLog(1, "Mg08SelectMenu::deck cards are too many!!\n");
        return false;
    }
    UIItem_Mg08_Deck* widget = slotItems[slot];
    if (widget == nullptr || widget->status == nullptr) {
        return false;
    }
    widget->status->showCard(card, findCard(card));
    saveDeck(deck, slot, card);
    return true;
}

// Orders the slots by rising card id, swapping directly in the save, so both slots are read again
// for each pair. The slots 7, 3, 5 become 3, 7, 5 and then 3, 5, 7. Equal ids are left in place,
// and the leader is not involved.
void Mg08SelectMenu::sortDeck(std::uint8_t deck) {
    for (std::uint8_t i = 0; i + 1 < kSlots; ++i) {
        for (std::uint8_t j = static_cast<std::uint8_t>(i + 1); j < kSlots; ++j) {
            const std::uint8_t a = deckSlot(deck, i);
            const std::uint8_t b = deckSlot(deck, j);
            if (b < a) {
                saveDeck(deck, i, b);
                saveDeck(deck, j, a);
            }
        }
    }
}

std::uint16_t Mg08SelectMenu::countInDeck(std::uint8_t card) const {
    std::uint16_t n = 0;
    for (std::uint8_t slot = 0; slot < kSlots; ++slot) {
        n = static_cast<std::uint16_t>(n + (deckSlot(deckIndex, slot) == card ? 1 : 0));
    }
    return n;
}

// Owned copies less those in the current deck: three owned and two in the deck leave 1. Copies in
// other decks do not count against it, so the same card can serve in several decks.
std::int32_t Mg08SelectMenu::countRemaining(std::uint8_t card) const {
    // A card without a record counts as unowned.
    const Mg08CardData* record = findCard(card);
    KX3App* a = Mg08Deck::app();
    const std::int32_t owned =
        record != nullptr && a != nullptr ? a->getPartyItemCount(static_cast<std::uint16_t>(record->itemId)) : 0;
    return owned - static_cast<std::int32_t>(countInDeck(card));
}

// Judges the strip card under the cursor: 0 refuses it, 1 sends it to a slot, and 2 makes it the
// leader.
std::int32_t Mg08SelectMenu::checkAddCard() const {
    if (visibleCards.count() == 0 || listCursor < 0 || static_cast<std::uint32_t>(listCursor) >= visibleCards.count()) {
        return 0;
    }
    const UIItem_Mg08_Hand* widget = visibleCards[static_cast<std::uint32_t>(listCursor)];
    if (widget == nullptr || widget->status == nullptr) {
        return 0;
    }
    const std::uint8_t card = static_cast<std::uint8_t>(widget->status->cardId);
    // A fourth copy is refused however many the party owns, and so is a card with no copy left
    // over.
    if (countInDeck(card) < 3 && countRemaining(card) != 0) {
        const Mg08CardData* record = findCard(card);
        return record != nullptr && record->isLeader() ? 2 : 1;
    }
    return 0;
}

// Works out the item id from the card number and needs no data table, so it can be static.
std::int32_t Mg08SelectMenu::ownedCopies(std::uint8_t card) {
    KX3App* a = Mg08Deck::app();
    return a != nullptr ? a->getPartyItemCount(static_cast<std::uint16_t>(kCardItemBase + card)) : 0;
}

std::uint32_t Mg08SelectMenu::countOwnedTotal() {
    std::uint32_t total = 0;
    for (std::uint8_t card = 0; card < kCountedCards; ++card) {
        const std::int32_t n = ownedCopies(card);
        total += static_cast<std::uint32_t>(n < 0 ? 0 : n > 3 ? 3 : n);
    }
    return total;
}

// Sort key for the strip. Ids 0 to 33 keep their order with the keys 1 to 34, and the following
// ids take theirs from the table, so card 34 gets 45 and card 35 gets 40. The table has 14
// entries, so it must grow if kKnownCards goes beyond 48. Unknown ids come last.
std::int32_t Mg08SelectMenu::displayKey(std::uint8_t card) {
    static constexpr std::int32_t kLeaderKeys[14] = {45, 40, 42, 35, 36, 43, 37, 38, 39, 41, 47, 48, 46, 44};
    if (card < 34) {
        return card + 1;
    }
    return card < kKnownCards ? kLeaderKeys[card - 34] : 99 + card;
}

const Mg08CardData* Mg08SelectMenu::findCard(std::int32_t id) const {
    return table != nullptr ? table->findCard(id) : nullptr;
}

void Mg08SelectMenu::addGroupedItem(UIItem* item) {
    if (item != nullptr) {
        (void)items.pushBack(item);
    }
}

// The table of functions is static, so the pointer handed over stays valid after this call
// returns. It is filled once; calling again passes the same address.
void installMg08SelectMenu() {
    static const Mg08SelectMenuScreens screens = [] {
        Mg08SelectMenuScreens s;
        s.open = openDeckMenu;
        s.close = closeDeckMenu;
        s.update = updateDeckMenu;
        s.draw = drawDeckMenu;
        return s;
    }();
    setMg08SelectMenuScreens(&screens);
}
