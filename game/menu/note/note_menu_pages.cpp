// The notebook frame by frame: the message window, the protagonist switch,
// the page handlers of the list pages and the reader, the widgets, the pictures released
// once their page has faded out, and the picture.
#include "game/app/kx3_app.h"
#include "game/menu/note/note_menu.h"
#include "game/menu/note/note_menu_input.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_sprite.h"

namespace {

using NoteInput::kCancel;
using NoteInput::kConfirm;
using NoteInput::kLeft;
using NoteInput::kRight;

constexpr std::uint16_t kDecide = 35002;
constexpr std::uint16_t kBack = 35003;
constexpr std::uint16_t kMove = 35005;
constexpr std::uint16_t kTurn = 35029;
constexpr std::int32_t kSwitchText = 522;

// A null entry answers false, so the caller can pass the list's current entry unchecked. Only
// kinds 1 and 13 count as headings here, and only while getRowId gives kNoId.
bool headingWithoutId(const NoteEntry* entry) {
    return entry != nullptr && (entry->kind == 1 || entry->kind == 13) &&
           UIItem_NoteItemList::getRowId(entry) == UIItem_NoteItemList::kNoId;
}

}  // namespace

// How a list page differs from the story page.
struct NoteMenuScreen::PageRules {
    // The page buttons: also while the info has the focus (and on the fish
    // page they put it back on the list); save the list first (story page).
    bool buttonsAlways = false;
    bool saveBeforeStep = false;
    // The info's state while it has the focus; 0: never focused.
    std::int32_t infoState = kInfoFocus;
    // While the info has the focus: sound on a move (story), turning pages
    // (books), no hint change (fish).
    bool infoMoveSound = true;
    bool bookTurns = false;
    bool hintsFollowFocus = true;
    // The list's confirm: a second decide sound on r 0 (characters); r 1
    // only moves the cursor (enemies); no sound and a long info needed
    // (fish).
    bool secondDecideSound = false;
    bool decideOnlyMoves = false;
    bool fishConfirm = false;
    // Cancel: the sound whatever the list says (characters); closing saves
    // (story); r 0 leaves the cursor (fish).
    bool cancelSoundAlways = false;
    bool saveOnClose = false;
    bool cancelKeepsCursor = false;
    // The refresh after the list input.
    enum Refresh : std::uint8_t { kOnChange, kWhileSub, kHeadingOrSub, kPositionOnChange } refresh = kOnChange;
};

// Returns true once it has stepped to another page; the caller must then stop, because its list
// and info belong to the page just left. A busy list blocks the step even with always set. If both
// buttons repeat in one frame, back wins, since forward is tested only when back is false.
bool NoteMenuScreen::runPageButtons(std::int16_t page, bool always, bool saveFirst) {
    UIItem_NoteItemList& list = *pageLists[page];
    if ((!always && infoFocused) || list.busy()) {
        return false;
    }
    const bool back = NoteInput::repeating(4);
    const bool forward = !back && NoteInput::repeating(5);
    if (!back && !forward) {
        return false;
    }
    list.markRead(0x2);
    if (saveFirst) {
        list.saveMainPosition(page);
        list.saveSubPosition(page);
    }
    // The fish page lets the buttons work while its long info has the focus. The focus state
    // belongs to the page and outlives the step, so without this reset kLongInfoFocus would stay
    // stored and runListPage would go on sending this page's input to the info.
    if (page == kFishPage) {
        focusStates[kFishPage] = kListFocus;
    }
    stepPage(back ? -1 : 1);
    return true;
}

void NoteMenuScreen::showOnInfo(std::int16_t page) {
    pageInfos[page]->setEntry(pageLists[page]->getCurrentListEntry(), page);
}

// Runs one frame of a list page in a fixed order: page buttons, then the info if it has the focus,
// then the list's cancel, confirm or moves, then the refresh chosen by the rules. A page step, a
// focused info and a closing cancel each return early, so none of them reaches the refresh.
void NoteMenuScreen::runListPage(std::int16_t page, const PageRules& rules) {
    UIItem_NoteItemList& list = *pageLists[page];
    UIItem_NoteInfo& info = *pageInfos[page];
    if (runPageButtons(page, rules.buttonsAlways, rules.saveBeforeStep)) {
        return;
    }
    // A reference, so the assignments to focus below change the page's stored state and decide
    // which branch the next frame takes.
    std::int32_t& focus = focusStates[page];
    // The test against 0 comes first so that a page whose info is never focused cannot match a
    // focus state that is itself 0.
    if (rules.infoState != 0 && focus == rules.infoState) {
        if (NoteInput::action(kCancel)) {
            NoteInput::sound(kBack);
            focus = kListFocus;
            if (rules.hintsFollowFocus) {
                setInfoFocus(false);
            }
            moveCursorTo(&list);
        } else if (rules.bookTurns) {
            // Confirm turns the page forward just as right does, but with the cursor sound instead
            // of the page-turning one.
            if (NoteInput::action(kConfirm)) {
                NoteInput::sound(kMove);
                (void)info.cursorRight();
            } else if (NoteInput::repeating(kRight)) {
                NoteInput::sound(kTurn);
                (void)info.cursorRight();
            } else if (NoteInput::repeating(kLeft)) {
                NoteInput::sound(kTurn);
                (void)info.cursorLeft();
            }
        } else if (!NoteInput::action(kConfirm)) {
            // A frame with confirm pressed skips the moves, so confirm does nothing while a panel
            // other than a book has the focus.
            bool moved = false;
            if (NoteInput::runMoves(info, &moved) && moved && rules.infoMoveSound) {
                NoteInput::sound(kMove);
            }
        }
        return;
    }
    // Taken before any input runs, because the refresh compares it with the entry the list stands
    // on afterwards.
    const NoteEntry* before = list.getCurrentListEntry();
    if (NoteInput::action(kCancel)) {
        // The list's answer steers the rest: -1 is silent unless the rules force the sound, 1
        // closes the notebook, and 0 stays on the page and puts the cursor back on the list.
        const std::int32_t result = list.cancel();
        if (result != -1 || rules.cancelSoundAlways) {
            NoteInput::sound(kBack);
        }
        if (result == 1) {
            if (rules.saveOnClose) {
                list.saveMainPosition(page);
                list.saveSubPosition(page);
            }
            (void)close();
            return;
        }
        if (result == 0 && !rules.cancelKeepsCursor) {
            moveCursorTo(&list);
        }
    } else if (NoteInput::action(kConfirm)) {
        const std::int32_t result = list.decide();
        // The fish page stays silent here because its sound depends on whether the info can take
        // the focus, which is known only further down.
        if (result != -1 && !rules.fishConfirm) {
            NoteInput::sound(kDecide);
        }
        if (result == 0) {
            if (rules.secondDecideSound) {
                NoteInput::sound(kDecide);
            }
            moveCursorTo(&list);
            if (!rules.fishConfirm) {
                list.saveMainPosition(page);
            }
        } else if (result == 1) {
            if (rules.decideOnlyMoves) {
                moveCursorTo(&list);
            } else if (rules.fishConfirm) {
                // Without a medium list the confirm is silent and the cursor stays with the list.
                // With one, only the page's focus state changes and setInfoFocus is not called,
                // which matches hintsFollowFocus being false when cancel leads back.
                if (info.hasMediumList()) {
                    NoteInput::sound(kDecide);
                    focus = kLongInfoFocus;
                    moveCursorTo(&info);
                } else {
                    moveCursorTo(&list);
                }
            } else {
                focus = kInfoFocus;
                setInfoFocus(true);
                moveCursorTo(&info);
            }
        }
    } else {
        bool moved = false;
        // Both tests are needed: runMoves reports that a direction was held, while moved tells
        // whether the list's cursor went anywhere. At the end of a list the first can be true and
        // the second false, and then no sound plays.
        if (NoteInput::runMoves(list, &moved) && moved) {
            NoteInput::sound(kMove);
            moveCursorTo(&list);
        }
    }
    // Read again because the input above may have moved the cursor or changed the list's mode.
    const NoteEntry* current = list.getCurrentListEntry();
    switch (rules.refresh) {
        case PageRules::kOnChange:
            // A heading without an id saves the main position on every pass, even when the entry
            // has not changed.
            if (headingWithoutId(current)) {
                list.saveMainPosition(page);
            }
            if (current != before) {
                list.saveMainPosition(page);
                list.saveSubPosition(page);
                showOnInfo(page);
            }
            break;
        case PageRules::kWhileSub:
            // Runs every frame while listMode is 1, not only on a change, so the info is handed
            // the current entry again each time.
            if (list.listMode == 1) {
                list.saveSubPosition(page);
                showOnInfo(page);
            }
            break;
        case PageRules::kHeadingOrSub: {
            const bool heading = headingWithoutId(current);
            if (heading) {
                list.saveMainPosition(page);
            }
            // The main position is saved for headings only. With listMode 1 on an ordinary row,
            // just the sub position is saved and the info refreshed.
            if (list.listMode == 1 || heading) {
                list.saveSubPosition(page);
                showOnInfo(page);
            }
            break;
        }
        case PageRules::kPositionOnChange:
            if (current != before) {
                list.saveMainPosition(page);
                showOnInfo(page);
            }
            break;
    }
}

void NoteMenuScreen::updateStoryPage() {
    PageRules rules;
    rules.saveBeforeStep = true;
    rules.saveOnClose = true;
    runListPage(kStoryPage, rules);
}

void NoteMenuScreen::updateQuestPage() {
    PageRules rules;
    rules.refresh = PageRules::kWhileSub;
    runListPage(1, rules);
}

// With infoState 0 the info branch is never taken, so confirm can only place the cursor on the
// list, and the page buttons ignore infoFocused.
void NoteMenuScreen::updateEnemyPage() {
    PageRules rules;
    rules.buttonsAlways = true;
    rules.infoState = 0;
    rules.decideOnlyMoves = true;
    rules.refresh = PageRules::kHeadingOrSub;
    runListPage(2, rules);
}

void NoteMenuScreen::updateCharacterPage() {
    PageRules rules;
    rules.secondDecideSound = true;
    rules.cancelSoundAlways = true;
    rules.refresh = PageRules::kHeadingOrSub;
    runListPage(kCharacterPage, rules);
}

void NoteMenuScreen::updateFishPage() {
    PageRules rules;
    rules.buttonsAlways = true;
    rules.infoState = kLongInfoFocus;
    rules.infoMoveSound = false;
    rules.hintsFollowFocus = false;
    rules.fishConfirm = true;
    rules.cancelKeepsCursor = true;
    rules.refresh = PageRules::kPositionOnChange;
    runListPage(kFishPage, rules);
}

void NoteMenuScreen::updateBookPage() {
    PageRules rules;
    rules.bookTurns = true;
    rules.refresh = PageRules::kWhileSub;
    runListPage(kBookPage, rules);
}

void NoteMenuScreen::update(float dt) {
    ++m_updates;
    KX3App* app = getApp();
    if (m_page == kClosedPage || app == nullptr) {
        return;
    }
    // Input waits until every fade channel is in state 0, while the widgets further down go on
    // updating during the fade.
    bool fadesIdle = true;
    for (std::uint32_t channel = 0; channel < KX3App::kFadeChannelCount; ++channel) {
        fadesIdle = fadesIdle && app->isFadeState(channel, 0);
    }
    if (fadesIdle) {
        // An open system message takes all the input, and the return also holds back the widget
        // updates for that frame.
        if (app->isSystemMessageOpen(false)) {
            if (NoteInput::pressed(2) || NoteInput::pressed(1)) {
                app->closeSystemMessage();
            }
            return;
        }
        // The switch comes before the page handler, so the handler already works with the new
        // protagonist in the same frame.
        if (NoteInput::pressed(3) && m_page != kReaderPage && isRouteMerged()) {
            switchCharacter();
        }
        switch (m_page) {
            case 0: updateStoryPage(); break;
            case 1: updateQuestPage(); break;
            case 2: updateEnemyPage(); break;
            case 3: updateCharacterPage(); break;
            case 4: updateRecipePage(); break;
            case 5: updateFishPage(); break;
            case 6: updateBookPage(); break;
            case kReaderPage: updateEventBook(); break;
            default: break;
        }
    }
    // Tested a second time because a page handler may have closed the notebook a moment ago.
    if (m_page == kClosedPage) {
        return;
    }
    for (std::uint32_t n = 0; n < drawCount; ++n) {
        (void)drawList[n]->update(dt);
    }
    // The page test keeps the pictures if the player is back on the story page, and the alpha test
    // keeps them while the old page is still partly visible.
    if (pendingStoryRelease && m_page != kStoryPage && pageGroups[kStoryPage]->getWorldAlpha(false) <= 0.0f) {
        pageInfos[kStoryPage]->releaseMainImages();
    }
    if (pendingCharacterRelease && m_page != kCharacterPage &&
        pageGroups[kCharacterPage]->getWorldAlpha(false) <= 0.0f) {
        pageInfos[kCharacterPage]->releaseCardImages();
    }
}

void NoteMenuScreen::render() {
    KX3App* app = getApp();
    if (m_page == kClosedPage || app == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < drawCount; ++n) {
        drawList[n]->render();
    }
    // The same two conditions under which update accepts the switch button, so the prompt shows
    // only where the button works.
    if (m_page == kReaderPage || !isRouteMerged()) {
        return;
    }
    const TextureEntry* sheet = findTexture("I_NOTETEX1");
    const UIItem::Vector4 c = root->getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    if (sheet != nullptr && sheet->texture != nullptr) {
        // The sheet's size turns texels into the 0 to 1 range. The piece is 500 by 60 texels (1425
        // to 1925 across, 0 to 60 down) and the target is 500 by 60 as well (1356 to 1856, 50 to
        // 110), so it is drawn unscaled; on a sheet 2048 wide the left edge would be 1425 / 2048,
        // about 0.696.
        const float w = UIDraw::textureWidth(sheet->texture);
        const float h = UIDraw::textureHeight(sheet->texture);
        (void)UIDraw::textureRect(sheet->texture, 1356.0f, 50.0f, 1856.0f, 110.0f, 1425.0f / w, 0.0f, 1925.0f / w,
                                  60.0f / h, 0.0f, colour, nullptr, nullptr, 0);
    }
    UIDraw::text(1480.0f, 62.0f, getSystemText(kSwitchText), 0xFFFFFFFFu, root->getWorldAlpha(true) * c.getW(), 36.0f,
                 1.0f);
}
