// The help menu frame by frame: the wait for the deck selection, the cursor
// appearing once the page has faded in, the message window, and the three
// pages' input.
#include "game/app/kx3_app.h"
#include "game/menu/note/help_menu.h"
#include "game/menu/note/note_menu_input.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_wave.h"

namespace {

using NoteInput::kCancel;
using NoteInput::kConfirm;
using NoteInput::kLeft;
using NoteInput::kRight;
// Runs one frame of the open help menu. update passes through a row of gates (closed, deck
// selection busy, message window open) before it calls the handler of the current page and then
// steps the widgets in drawList. The handlers share runListInput, which gives cancel priority over
// confirm and confirm over moves, and takes the page's own confirm as a member pointer. Since a
// cancel can close the menu in the middle of a frame, m_page is tested again after input.
constexpr std::uint16_t kDecideSound = 35002;
constexpr std::uint16_t kCancelSound = 35003;
constexpr std::uint16_t kCursorSound = 35005;
constexpr std::uint16_t kPageTurnSound = 35029;
constexpr std::uint32_t kDeckFadeChannel = 2;

}  // namespace

void HelpMenuScreen::update(float dt) {
    ++m_updates;
    KX3App* app = getApp();
    if (m_page == kClosedPage || app == nullptr) {
        return;
    }
    // The deck selection has the screen (the field steps the hand-over);
    // the card page goes on once it has closed.
    if (m_deckMenu.isBusy()) {
        return;
    }
    // Exact zero marks a cursor that open has reset and that has not begun to appear. Once its
    // fade has been stepped the alpha is above 0, so this block no longer runs.
    if (root->getWorldAlpha(false) > 0.5f && cursor->getWorldAlpha(false) == 0.0f) {
        cursor->show();
        cursor->fadeTo(0.0f, 0.0f, 0);
        cursor->fadeTo(1.0f, NoteInput::kFadeTime, 2);
    }
    // While a message is open the frame ends here: the pages get no input and the widgets are not
    // stepped, so running fades wait until it is closed.
    if (app->isSystemMessageOpen(false)) {
        if (NoteInput::pressed(2) || NoteInput::pressed(1)) {
            app->closeSystemMessage();
        }
        return;
    }
    switch (m_page) {
        case 0: updateHelpPage(); break;
        case 1: updateSynopsisPage(); break;
        case 2: updateCardPage(); break;
        default: break;
    }
    // The handler may have closed the menu, which emptied the lists and infos, so the widgets are
    // not stepped this frame.
    if (m_page == kClosedPage) {
        return;
    }
    for (std::uint32_t n = 0; n < drawCount; ++n) {
        if (drawList[n] != nullptr) {
            (void)drawList[n]->update(dt);
        }
    }
}

// The list's answer picks the outcome: 1 leaves the menu, 0 puts the cursor back on the list, -1
// does nothing and makes no sound. The press counts as used in each case, so no confirm or move
// follows in the same frame.
bool HelpMenuScreen::handleListCancel(UIItem_NoteItemList& list) {
    if (!NoteInput::action(kCancel)) {
        return false;
    }
    const std::int32_t result = list.cancel();
    if (result != -1) {
        NoteInput::sound(kCancelSound);
    }
    if (result == 1) {
        (void)close();
    } else if (result == 0) {
        moveCursorTo(&list);
    }
    return true;
}

bool HelpMenuScreen::handleListMoves(UIItem_NoteItemList& list) {
    bool moved = false;
    // A direction can be handled without the selection changing. It still ends the input, but
    // sound and cursor follow an actual move.
    if (!NoteInput::runMoves(list, &moved)) {
        return false;
    }
    if (moved) {
        NoteInput::sound(kCursorSound);
        moveCursorTo(&list);
    }
    return true;
}

void HelpMenuScreen::showCurrentEntry(std::int16_t page) {
    UIItem_NoteItemList& list = *pageLists[page];
    if (list.listMode == 1) {
        pageInfos[page]->setEntry(list.getCurrentListEntry(), page);
    }
}

// False tells the page handler that close has run. It must then leave the list and info alone,
// because clearPages has emptied them.
bool HelpMenuScreen::runListInput(UIItem_NoteItemList& list, void (HelpMenuScreen::*confirm)(UIItem_NoteItemList&)) {
    if (handleListCancel(list)) {
        return m_page != kClosedPage;
    }
    if (NoteInput::action(kConfirm)) {
        (this->*confirm)(list);
    } else {
        (void)handleListMoves(list);
    }
    return true;
}

void HelpMenuScreen::confirmTopic(UIItem_NoteItemList& list) {
    if (list.decide() == 0) {
        NoteInput::sound(kDecideSound);
        moveCursorTo(&list);
    }
}

void HelpMenuScreen::updateHelpPage() {
    if (runListInput(*pageLists[0], &HelpMenuScreen::confirmTopic)) {
        showCurrentEntry(0);
    }
}

void HelpMenuScreen::updateSynopsisPage() {
    UIItem_NoteItemList& list = *pageLists[1];
    UIItem_NoteInfo& info = *pageInfos[1];
    // With the focus on the info page the list gets no input: confirm and right both go forward,
    // left goes back, and cancel returns to the list instead of closing the menu.
    if (focusStates[1] == kInfoFocus) {
        if (NoteInput::action(kCancel)) {
            NoteInput::sound(kCancelSound);
            focusStates[1] = kListFocus;
            moveCursorTo(&list);
        } else if (NoteInput::action(kConfirm)) {
            NoteInput::sound(kCursorSound);
            (void)info.cursorRight();
        } else if (NoteInput::repeating(kRight)) {
            NoteInput::sound(kPageTurnSound);
            (void)info.cursorRight();
        } else if (NoteInput::repeating(kLeft)) {
            NoteInput::sound(kPageTurnSound);
            (void)info.cursorLeft();
        }
        return;
    }
    if (runListInput(list, &HelpMenuScreen::confirmSynopsis)) {
        showCurrentEntry(1);
    }
}

void HelpMenuScreen::confirmSynopsis(UIItem_NoteItemList& list) {
    const std::int32_t result = list.decide();
    if (result != -1) {
        NoteInput::sound(kDecideSound);
    }
    // 0 means the list itself moved on, so the cursor follows it and the main position is kept; 1
    // hands the focus to the info page from the next frame on.
    if (result == 0) {
        moveCursorTo(&list);
        list.saveMainPosition(1);
    } else if (result == 1) {
        focusStates[1] = kInfoFocus;
        moveCursorTo(pageInfos[1]);
    }
}

void HelpMenuScreen::updateCardPage() {
    UIItem_NoteItemList& list = *pageLists[2];
    UIItem_NoteInfo& info = *pageInfos[2];
    if (!runListInput(list, &HelpMenuScreen::confirmCard)) {
        return;
    }
    // Read after the input, so it is the row this frame's move or confirm has led to.
    const UIItem_NoteItemList::Entry* current = list.getCurrentListEntry();
    // A row of these kinds without an id is shown in the info even while the main list has the
    // focus; other rows are shown from the sub-list. In list mode 0 such a row saves both
    // positions and sets summarySelected to 1. A sub-list row with an id saves the sub position
    // alone and leaves summarySelected at 0.
    const bool heading = current != nullptr && (current->kind == 1 || current->kind == 13) &&
                         UIItem_NoteItemList::getRowId(current) == UIItem_NoteItemList::kNoId;
    if (heading) {
        list.saveMainPosition(2);
    }
    if (list.listMode == 1 || heading) {
        list.saveSubPosition(2);
        info.setEntry(current, 2);
    }
    const bool deckEntry = list.listMode == 0 && current != nullptr &&
                           UIItem_NoteItemList::getRowId(current) == UIItem_NoteItemList::kNoId;
    info.summarySelected = deckEntry ? 1 : 0;
}

void HelpMenuScreen::confirmCard(UIItem_NoteItemList& list) {
    if (list.decide() != 0) {
        return;
    }
    NoteInput::sound(kDecideSound);
    // decide has already changed the mode, so 1 means the sub-list was just entered. Any other
    // mode after a successful decide is the deck entry.
    if (list.listMode == 1) {
        moveCursorTo(&list);
    } else if (KX3App* app = getApp(); app != nullptr) {
        // The deck entry: the deck selection opens once channel 2 has faded
        // out.
        m_deckMenu.request();
        app->fadeOut(kDeckFadeChannel, 0, NoteInput::kFadeTime, 1.0f);
    }
}
