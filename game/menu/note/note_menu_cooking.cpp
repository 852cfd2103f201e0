// The recipe page: the recipe list, the number of portions the party's
// ingredients allow, the quantity counter, the cook window and the reading
// of the special recipe's long page.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/menu/note/note_menu.h"
#include "game/menu/note/note_menu_input.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

using Recipe = NoteCookTable::CookData;

constexpr std::uint16_t kCookDecide = 35002;
constexpr std::uint16_t kCookBack = 35003;
constexpr std::uint16_t kCookRefusal = 35004;
constexpr std::uint16_t kCookMove = 35005;
constexpr std::int32_t kMissingText = 547;
constexpr std::int32_t kFullText = 548;
constexpr std::int16_t kRecipeKind = 6;
// Ingredient slots holding this id are unused; portionsOf skips them.
constexpr std::uint16_t kEmptySlot = 9999;
constexpr float kSlideTime = 0.2f;
// Who knows a recipe: Talvo, Brann and Cadoc, by their group bits.
constexpr std::uint32_t kKnownBits[3][2] = {{1, 1u << 13}, {2, 1u << 12}, {4, 1u << 14}};

// Checks the kind before casting, because the note's data pointer is untyped and is taken as a
// recipe for this kind alone. A null entry or another kind gives null, which portionsOf and
// dishesFull turn into 0 and false.
const Recipe* recipeOf(const void* entry) {
    const auto* note = static_cast<const NoteEntry*>(entry);
    return note != nullptr && note->kind == kRecipeKind ? static_cast<const Recipe*>(note->data) : nullptr;
}

// The zero-time calls come first so that the timed move and fade start from the given place and
// alpha, not from wherever an earlier slide left the item.
void slide(UIItem* item, float fromX, float toX, float y, float fromAlpha, float toAlpha) {
    if (item == nullptr) {
        return;
    }
    item->moveTo(fromX, y, 0.0f, 0);
    item->moveTo(toX, y, kSlideTime, 3);
    item->fadeTo(fromAlpha, 0.0f, 0);
    item->fadeTo(toAlpha, kSlideTime, 3);
}

}  // namespace

// Gives -1 when nobody in the current group knows the recipe, 0 when an ingredient is short, and
// otherwise the portions that the scarcest ingredient allows. Holding 7 of an item that needs 2
// and 4 of one that needs 3 gives min(3, 1) = 1. confirmRecipe relies on -1 and 0 staying
// distinct.
std::int32_t NoteMenuScreen::portionsOf(const void* entry) const {
    const KX3App* app = getApp();
    const Recipe* recipe = recipeOf(entry);
    if (recipe == nullptr || app == nullptr || app->getItemManager() == nullptr) {
        return 0;
    }
    const std::uint32_t mask = groupMask();
    const std::uint32_t known = app->getRecipeWord(recipe->recipeIndex);
    bool anyKnows = false;
    for (const auto& bits : kKnownBits) {
        // The member must be in the group and also know the recipe: a group mask of 1 with just
        // bit 12 set in the recipe word does not count, since bit 12 pairs with mask bit 2.
        anyKnows = anyKnows || ((mask & bits[0]) != 0 && (known & bits[1]) != 0);
    }
    if (!anyKnows) {
        return -1;
    }
    // Here -1 means that no ingredient has been counted yet, so the first one sets the limit
    // instead of being compared with it.
    std::int32_t portions = -1;
    for (std::uint32_t n = 0; n < 8; ++n) {
        const std::uint16_t item = recipe->ingredientItems[n];
        const std::uint16_t count = recipe->ingredientCounts[n];
        // Skipping a zero count also keeps the division below from dividing by zero.
        if (item == kEmptySlot || count == 0) {
            continue;
        }
        const auto held = static_cast<std::int32_t>(app->getItemManager()->getPartyItemCount(item));
        if (held < count) {
            return 0;
        }
        const std::int32_t allowed = held / count;
        portions = portions < 0 ? allowed : std::min(portions, allowed);
    }
    // A recipe whose slots are all skipped yields 0, because -1 would tell the caller that the
    // recipe is unknown.
    return portions < 0 ? 0 : portions;
}

// Every dish the recipe makes is held at its maximum. A dish id without an
// item row is left out; with no dish left the recipe is not full.
bool NoteMenuScreen::dishesFull(const void* entry) const {
    const KX3App* app = getApp();
    const Recipe* recipe = recipeOf(entry);
    const ItemTable* items = app != nullptr ? app->getTables().item : nullptr;
    if (recipe == nullptr || items == nullptr || app->getItemManager() == nullptr) {
        return false;
    }
    bool anyDish = false;
    for (const std::uint16_t dish : recipe->resultItems) {
        const ItemData* item = items->find(dish);
        if (item == nullptr) {
            continue;
        }
        anyDish = true;
        // One dish below its maximum is enough to let the recipe be cooked, even if its other
        // dishes are full.
        if (app->getItemManager()->getPartyItemCount(dish) < item->stackMax) {
            return false;
        }
    }
    return anyDish;
}

void NoteMenuScreen::slideCounterIn() { slide(counter, 1110.0f, 960.0f, 510.0f, 0.0f, 1.0f); }

void NoteMenuScreen::slideCounterOut() { slide(counter, 960.0f, 1110.0f, 510.0f, 1.0f, 0.0f); }

void NoteMenuScreen::slideCookWindowOut() { slide(cookWindow, 920.0f, 1070.0f, 250.0f, 1.0f, 0.0f); }

void NoteMenuScreen::placeCursorByCounter() {
    if (counter == nullptr || cursor == nullptr) {
        return;
    }
    // The target lies 64 to the left of the counter's own cursor position and half the counter's
    // height below it: (1000, 520) with a height of 40 gives (936, 540).
    const UIItem::Vector2 at = counter->getCursorPosition();
    cursor->moveTo(at.getX() - 64.0f, at.getY() + counter->getSize().getY() / 2.0f, 0.075f, 2);
}

// Acts on what the list's decide returns: 0 puts the cursor back on the list, 1 tries to cook the
// current entry, and 2 moves into the long page if the info has one.
void NoteMenuScreen::confirmRecipe() {
    KX3App* app = getApp();
    UIItem_NoteItemList& list = *pageLists[kRecipePage];
    const std::int32_t result = list.decide();
    if (result == 0) {
        moveCursorTo(&list);
    } else if (result == 1) {
        const NoteEntry* entry = list.getCurrentListEntry();
        const std::int32_t portions = portionsOf(entry);
        const bool full = dishesFull(entry);
        // An unknown recipe is refused by sound alone; the message below is kept for full dishes
        // and missing ingredients.
        if (portions == -1) {
            NoteInput::sound(kCookRefusal);
        } else if (!full && portions > 0) {
            NoteInput::sound(kCookDecide);
            counter->minValue = 1;
            // This branch requires portions above 0, so the range cannot be inverted.
            counter->setRange(1, portions);
            counter->cursorDigit = 1;
            cookState() = kCookCounter;
            setInfoFocus(true);
            slideCounterIn();
            placeCursorByCounter();
        } else {
            NoteInput::sound(kCookRefusal);
            (void)app->showSystemMessage(getSystemText(full ? kFullText : kMissingText), 3);
        }
    } else if (result == 2) {
        if (pageInfos[kRecipePage]->hasLongList()) {
            NoteInput::sound(kCookDecide);
            cookState() = kLongInfoFocus;
            moveCursorTo(pageInfos[kRecipePage]);
        } else {
            moveCursorTo(&list);
        }
    }
}

void NoteMenuScreen::updateCounter() {
    if (NoteInput::action(NoteInput::kCancel)) {
        NoteInput::sound(kCookBack);
        slideCounterOut();
        moveCursorTo(pageLists[kRecipePage]);
        cookState() = kListFocus;
        setInfoFocus(false);
    } else if (NoteInput::action(NoteInput::kConfirm)) {
        NoteInput::sound(kCookDecide);
        slideCounterOut();
        slide(cookWindow, 1070.0f, 920.0f, 250.0f, 0.0f, 1.0f);
        // The entry is still the one the counter was opened for, since updateRecipePage returns
        // before the list's input while the counter is up.
        const Recipe* recipe = recipeOf(pageLists[kRecipePage]->getCurrentListEntry());
        cookWindow->setRecipe(recipe, static_cast<std::uint32_t>(counter->value));
        moveCursorTo(cookWindow);
        cookState() = kCookWindow;
    } else if (NoteInput::repeating(12)) {
        NoteInput::sound(kCookMove);
        counter->increase();
    } else if (NoteInput::repeating(14)) {
        NoteInput::sound(kCookMove);
        counter->decrease();
    } else if (NoteInput::repeating(15)) {
        NoteInput::sound(kCookMove);
        counter->cursorLeft();
    } else if (NoteInput::repeating(13)) {
        NoteInput::sound(kCookMove);
        counter->cursorRight();
    }
}

// Ends cooking from either the cancel or the confirm path and returns to the list, not to the
// counter. The cursor is faded back in because confirming in the cook window may have faded it
// out.
void NoteMenuScreen::finishCooking() {
    cursor->fadeTo(1.0f, 0.075f, 2);
    slideCookWindowOut();
    moveCursorTo(pageLists[kRecipePage]);
    cookState() = kListFocus;
    setInfoFocus(false);
}

void NoteMenuScreen::updateCookWindow() {
    // Left and right reach the window's own cursor on page 0 alone; on other pages the direction
    // buttons merely place the menu cursor again, without a sound.
    const bool choosing = cookWindow->page == 0;
    if (NoteInput::action(NoteInput::kCancel)) {
        switch (cookWindow->cancel()) {
            // Stepping back to the counter leaves the info focus as confirmRecipe set it; it is
            // released when the counter is cancelled or cooking finishes.
            case 1:
                NoteInput::sound(kCookBack);
                slideCookWindowOut();
                slideCounterIn();
                placeCursorByCounter();
                cookState() = kCookCounter;
                break;
            case 2: finishCooking(); break;
            case 3: NoteInput::sound(kCookDecide); break;
            default: break;
        }
    } else if (NoteInput::action(NoteInput::kConfirm)) {
        switch (cookWindow->decide()) {
            case 1:
                NoteInput::sound(kCookDecide);
                cursor->fadeTo(0.0f, 0.075f, 2);
                break;
            case 2: finishCooking(); break;
            case 3: NoteInput::sound(kCookDecide); break;
            // Result 4 is accepted silently, whereas an unlisted result sounds the refusal.
            case 4: break;
            default: NoteInput::sound(kCookRefusal); break;
        }
    } else if (NoteInput::repeating(12) || NoteInput::repeating(14)) {
        if (choosing) {
            NoteInput::sound(kCookMove);
        }
        moveCursorTo(cookWindow);
    } else if (NoteInput::repeating(15) || NoteInput::repeating(13)) {
        if (choosing) {
            NoteInput::sound(kCookMove);
            if (NoteInput::repeating(15)) {
                cookWindow->cursorLeft();
            } else {
                cookWindow->cursorRight();
            }
        }
        moveCursorTo(cookWindow);
    }
}

void NoteMenuScreen::updateRecipePage() {
    UIItem_NoteItemList& list = *pageLists[kRecipePage];
    UIItem_NoteInfo& info = *pageInfos[kRecipePage];
    // A reference into focusStates, so assigning to it changes the page's stored state.
    std::int32_t& state = cookState();
    // The page buttons are not consulted while the counter or cook window is up, so cooking has to
    // be finished or backed out of before they work again.
    if ((state == kListFocus || state == kLongInfoFocus) && runPageButtons(kRecipePage, false, false)) {
        return;
    }
    switch (state) {
        case kCookCounter: updateCounter(); return;
        case kCookWindow: updateCookWindow(); return;
        case kLongInfoFocus:
            if (NoteInput::action(NoteInput::kCancel)) {
                NoteInput::sound(kCookBack);
                state = kListFocus;
                moveCursorTo(&list);
            } else {
                bool moved = false;
                (void)NoteInput::runMoves(info, &moved);
            }
            return;
        default: break;
    }
    // Taken before any input is handled, so the comparison at the end notices a change of entry
    // whichever branch caused it.
    const NoteEntry* before = list.getCurrentListEntry();
    if (NoteInput::action(NoteInput::kCancel)) {
        const std::int32_t result = list.cancel();
        if (result != -1) {
            NoteInput::sound(kCookBack);
        }
        // Closing returns at once, skipping the position save and info refresh below. A result of
        // -1 makes no sound and leaves the cursor alone.
        if (result == 1) {
            (void)close();
            return;
        }
        if (result == 0) {
            moveCursorTo(&list);
        }
    } else if (NoteInput::action(NoteInput::kConfirm)) {
        confirmRecipe();
    } else {
        bool moved = false;
        if (NoteInput::runMoves(list, &moved) && moved) {
            NoteInput::sound(kCookMove);
            moveCursorTo(&list);
        }
    }
    // The position is saved and the info refreshed just when the current entry differs, not on
    // every update.
    if (list.getCurrentListEntry() != before) {
        list.saveMainPosition(kRecipePage);
        showOnInfo(kRecipePage);
    }
}
