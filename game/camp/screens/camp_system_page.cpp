// The camp menu's system page (save, load, the save menu's delete screen,
// the two help books, the options and the return to the title) and its
// options page over the options panel.
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/camp/screens/camp_pages.h"
#include "game/field/field_map.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_steps.h"

namespace {

using CampScreens::kSeCancel;
using CampScreens::kSeCursor;
using CampScreens::kSeDecide;
using CampScreens::kSeRefused;
constexpr std::int32_t kSaveBusyText = 240;
constexpr std::int32_t kSaveBarredText = 237;
constexpr std::int32_t kLoadBarredText = 238;
constexpr std::int32_t kTitleQuestion = 89;
constexpr std::uint32_t kSaveBarredFlag = 848;
constexpr std::uint32_t kLoadBarredFlag = 849;
constexpr std::int32_t kQuitEntry = 6;
constexpr float kLeaveFade = 0.2f;

bool saveImageLoaded(KX3App& app) {
    // Without an overlay nothing counts as busy, so the entries are not held back.
    const SaveProgressOverlay* overlay = app.getSaveOverlay();
    return overlay != nullptr && overlay->isActive();
}

// Both music streams, every sound effect and the screen go out together.
void fadeEverythingOut(KX3App& app) {
    for (std::int32_t stream = 0; stream < 2; ++stream) {
        (void)app.stopBgm(1.0f, stream, 0);
    }
    if (FSoundBase* sound = app.getSoundManager()) {
        (void)sound->stopAllSe(kLeaveFade, 0);
    }
    app.fadeOut(2, 0, kLeaveFade, 1.0f);
}

// Callback given to the save menu for loading. The user pointer is the CampMenu that opened it, so
// that menu must still exist when the choice is made. This sets the request and starts the fade;
// it does not load anything itself.
void loadChosen(bool chosen, void* user) {
    KX3App* app = CampScreens::app();
    if (!chosen || app == nullptr) {
        return;
    }
    static_cast<CampMenu*>(user)->m_loadRequest = 1;
    fadeEverythingOut(*app);
}

void refuse(KX3App& app, std::int32_t text) {
    (void)app.playSe(kSeRefused, 1.0f);
    const char* message = getSystemText(text);
    (void)app.showSystemMessage(message != nullptr ? message : "");
}

// The refusal text of an entry that opens the save menu, 0 when it opens.
std::int32_t saveEntryRefusal(KX3App& app, std::int32_t entry, std::int32_t openFlags) {
    // The busy test comes first, so its text wins even when the entry is barred as well. After it,
    // the open flag or the entry's own scenario flag is enough to refuse saving or loading.
    if (saveImageLoaded(app)) {
        return kSaveBusyText;
    }
    const bool barred = (openFlags & CampMenu::kSaveDisabled) != 0;
    if (entry == 0 && (barred || app.checkFlag(kSaveBarredFlag))) {
        return kSaveBarredText;
    }
    if (entry == 1 && (barred || app.checkFlag(kLoadBarredFlag))) {
        return kLoadBarredText;
    }
    return 0;
}

}  // namespace

// Handles one frame in a fixed order: an open title question takes the whole frame, then cancel,
// then one cursor move, then confirm. A move and a confirm in the same frame therefore act on the
// entry moved to.
bool CampMenu::updateSystemPage(float) {
    KX3App* owner = CampScreens::app();
    FieldMap* map = CampScreens::field();
    if (owner == nullptr || map == nullptr) {
        return true;
    }
    // Page state 1 means the title question is open and the entries get no input. Answer 1 starts
    // the fade and sets the title request, with the state left at 1 so the entries stay out of
    // reach; -1 keeps waiting; any other answer returns to the entries.
    if (m_pageState == 1) {
        const std::int32_t answer = owner->getChoiceResult(true);
        if (answer == 1) {
            fadeEverythingOut(*owner);
            m_titleRequest = 1;
        } else if (answer != -1) {
            m_pageState = 0;
        }
        updateSystemEntryColours();
        return true;
    }
    if (CampScreens::cancelPressed()) {
        (void)owner->playSe(kSeCancel, 1.0f);
        setPage(kMainPage);
        // Main entries count from 0 and page numbers lie one higher, so this puts the cursor back
        // on the entry of the system page.
        m_mainCursor = kSystemPage - 1;
        return true;
    }
    const std::int32_t before = m_mainCursor;
    // Left and right jump to the first and last entry, while up and down step with wrapping: up
    // from 0 gives kSystemEntries - 1, and down from there gives 0. The chain accepts one
    // direction per frame.
    if (owner->isPadAction(15, 2, true)) {
        (void)owner->playSe(kSeCursor, 1.0f);
        m_mainCursor = 0;
    } else if (owner->isPadAction(12, 2, true)) {
        (void)owner->playSe(kSeCursor, 1.0f);
        m_mainCursor = m_mainCursor == 0 ? kSystemEntries - 1 : m_mainCursor - 1;
    } else if (owner->isPadAction(13, 2, true)) {
        (void)owner->playSe(kSeCursor, 1.0f);
        m_mainCursor = kSystemEntries - 1;
    } else if (owner->isPadAction(14, 2, true)) {
        (void)owner->playSe(kSeCursor, 1.0f);
        m_mainCursor = m_mainCursor == kSystemEntries - 1 ? 0 : m_mainCursor + 1;
    }
    // Takes the added colour off the entry just left. Nothing happens when the cursor stays put,
    // as with left on entry 0, and the range test protects the array index.
    if (m_mainCursor != before && before >= 0 && before < kSystemEntries && m_uiSystemEntries[before] != nullptr) {
        m_uiSystemEntries[before]->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    if (CampScreens::confirmPressed()) {
        auto* save = dynamic_cast<SaveMenu*>(map->getHeapMembers().saveMenu);
        HelpMenu* help = map->getHeapMembers().helpMenu;
        switch (m_mainCursor) {
            case 0:
            case 1:
            case 2: {
                // Deleting has no barring flag, so entry 2 is refused only while the save overlay
                // is active; entries 0 and 1 take the full test.
                const std::int32_t refusal = m_mainCursor == 2 ? (saveImageLoaded(*owner) ? kSaveBusyText : 0)
                                                               : saveEntryRefusal(*owner, m_mainCursor, m_openFlags);
                if (refusal != 0) {
                    refuse(*owner, refusal);
                    break;
                }
                (void)owner->playSe(kSeDecide, 1.0f);
                if (save != nullptr) {
                    // Indexed by the cursor, so the order must match the entries: 0 save, 1 load,
                    // 2 delete. Only loading passes a callback, which gets this menu back as its
                    // user pointer.
                    const std::int32_t kinds[] = {SaveMenu::kSaveGame, SaveMenu::kLoadGame, SaveMenu::kDeleteGame};
                    (void)save->open(kinds[m_mainCursor], m_mainCursor == 1 ? &loadChosen : nullptr, this);
                }
                break;
            }
            case 3:
            case 4: {
                // Entry 3 is book 0 and entry 4 is book 1. A missing help menu or a book without
                // entries is refused before the page changes.
                const std::int32_t book = m_mainCursor - 3;
                if (help == nullptr || !help->hasEntries(static_cast<std::int16_t>(book))) {
                    (void)owner->playSe(kSeRefused, 1.0f);
                    break;
                }
                (void)owner->playSe(kSeDecide, 1.0f);
                (void)help->open(true, static_cast<std::int16_t>(book));
                setPage(book == 0 ? kHelpBookPage0 : kHelpBookPage1);
                // Written after setPage so that the cursor names the entry that was opened,
                // whatever the page change does to it; the options entry does the same.
                m_mainCursor = 3 + book;
                break;
            }
            case 5:
                (void)owner->playSe(kSeDecide, 1.0f);
                setPage(kOptionsPage);
                m_mainCursor = 5;
                break;
            case kQuitEntry:
                (void)owner->playSe(kSeDecide, 1.0f);
                owner->showYesNo(getSystemText(kTitleQuestion), true, 3, false, nullptr, nullptr, -1);
                // The question gets no callback, so this state is what makes the following frames
                // fetch its answer at the top of the method.
                m_pageState = 1;
                break;
            default: break;
        }
    }
    updateSystemEntryColours();
    return true;
}

void CampMenu::updateSystemEntryColours() {
    KX3App* owner = CampScreens::app();
    if (owner == nullptr) {
        return;
    }
    const bool loaded = saveImageLoaded(*owner);
    // The order is that of the first three entries: save, load, delete. Computing it anew on each
    // call lets the colours follow a flag or overlay that changes while the page is open.
    const bool grey[3] = {owner->checkFlag(kSaveBarredFlag) || loaded, owner->checkFlag(kLoadBarredFlag) || loaded,
                          loaded};
    for (std::int32_t n = 0; n < 3; ++n) {
        if (UIItem* entry = m_uiSystemEntries[n]) {
            const float c = grey[n] ? 0.4f : 1.0f;
            entry->colorTo(c, c, c, 1.0f, 0.0f, 0);
        }
    }
}

// Turns at most one button into a command per frame and leaves its effect to the shared option
// steps, which work on the panel and the page state. An open question or a choice just applied
// ends the frame before any button is read.
void CampMenu::updateOptionsPage(float) {
    KX3App* owner = CampScreens::app();
    UIItem_OptionMgr* panel = m_optionPanel;
    if (owner == nullptr) {
        return;
    }
    if (panel == nullptr) {
        // Without its panel the page only leaves.
        if (CampScreens::cancelPressed()) {
            (void)owner->playSe(kSeCancel, 1.0f);
            setPage(kSystemPage);
        }
        return;
    }
    // The reset questions wait in page states 4 (key assignment) and 5
    // (the tab's defaults).
    constexpr OptionQuestionCodes kQuestions{4, 5};
    // The same question codes must go to this call and to runOptionCommand below, since one reads
    // the page state that the other may set.
    if (answerOptionQuestion(*owner, *panel, m_pageState, kQuestions)) {
        return;
    }
    // A difficulty just applied from the panel's list takes this frame.
    if (panel->mode == UIItem_OptionMgr::kChoiceApplied) {
        panel->mode = UIItem_OptionMgr::kRows;
        return;
    }
    // The first match wins: cancel, reset, confirm, the four directions, then the tabs. Cancel and
    // confirm pressed together therefore go back. With no button pressed, None is still passed on.
    OptionCommand command = OptionCommand::None;
    if (CampScreens::cancelPressed()) {
        command = OptionCommand::Back;
    } else if (owner->isPadAction(9, 1, false)) {
        command = OptionCommand::AskReset;
    } else if (CampScreens::confirmPressed()) {
        command = OptionCommand::Decide;
    } else if (owner->isPadAction(15, 2, true)) {
        command = OptionCommand::Left;
    } else if (owner->isPadAction(13, 2, true)) {
        command = OptionCommand::Right;
    } else if (owner->isPadAction(12, 2, true)) {
        command = OptionCommand::Up;
    } else if (owner->isPadAction(14, 2, true)) {
        command = OptionCommand::Down;
    } else if (owner->isPadAction(4, 2, false)) {
        command = OptionCommand::PreviousTab;
    } else if (owner->isPadAction(5, 2, false)) {
        command = OptionCommand::NextTab;
    }
    // The page draws no cursor of its own: a move needs no answer here.
    switch (runOptionCommand(*owner, *panel, command, m_pageState, kQuestions)) {
        // Leave is the one outcome that changes the page. A closed sub-page plays the same sound
        // but stays on the options, so a second cancel may be needed to get out.
        case OptionOutcome::Leave:
            (void)owner->playSe(kSeCancel, 1.0f);
            setPage(kSystemPage);
            break;
        case OptionOutcome::SubPageClosed: (void)owner->playSe(kSeCancel, 1.0f); break;
        case OptionOutcome::Moved:
        case OptionOutcome::None: break;
    }
}
