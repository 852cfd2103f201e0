// The options screen's input: the cursor, value steps, page switches,
// decide and cancel in each mode, the difficulty choice with its warnings
// and the defaults of a page.
#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_pages.h"
#include "game/ui/ui_text.h"

using Zizuz::Math::Vector2;

namespace {

constexpr std::int32_t kDialogUtf8 = 3;

// The difficulty list: its values in order and their captions.
constexpr std::int16_t kDifficultyValues[6] = {1, 2, 0, 3, 4, 5};
// Paired by index with kDifficultyValues, and it must agree with kDifficultyTexts, which is
// indexed by value: value 0 is entry 2 here and has text 717 in both.
constexpr std::int16_t kDifficultyCaptions[6] = {715, 716, 717, 718, 719, 720};

}  // namespace

// Warns on crossing into or out of the values 4 and 5, but not on moving between them. From 2 to 4
// gives 723, from 2 to 5 gives 721, from 4 to 2 gives 724, from 5 to 2 gives 722; 4 to 5, 5 to 4
// and 1 to 3 give 0.
std::int32_t UIItem_OptionMgr::difficultyWarning(std::int32_t a, std::int32_t b) {
    if (b > a && (b == 4 || (b == 5 && a != 4))) {
        return b == 4 ? 723 : 721;
    }
    if (b < a && (a == 4 || (a == 5 && b != 4))) {
        return a == 4 ? 724 : 722;
    }
    return 0;
}

void UIItem_OptionMgr::playOptionSe(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

void UIItem_OptionMgr::stepCursor(std::int32_t amount) {
    // Returning here keeps the remainder below from dividing by 0.
    if (page == nullptr || page->rowCount == 0) {
        return;
    }
    playOptionSe(kSeCursor);
    const std::int32_t count = static_cast<std::int32_t>(page->rowCount);
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one. With 13 rows, stepping -1 from row 0 gives -1, then 12.
    cursorRow = static_cast<std::int16_t>(((cursorRow + amount) % count + count) % count);
}

void UIItem_OptionMgr::cursorDown() {
    // kChoiceApplied lasts until the next input, and every input operation turns it back into
    // kRows first, so the same press already acts on the rows.
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    switch (mode) {
        case kRows:
            stepCursor(1);
            break;
        case kKeyConfig:
            if (keyConfig == nullptr) {
                break;
            }
            // An open list on the key page takes the cursor; otherwise its rows do.
            if (keyConfig->isListOpen()) {
                keyConfig->list->menu.cursorDown();
            } else {
                keyConfig->stepCursor(1);
            }
            break;
        case kDisplayAdjust:
            // A nonzero asked means the reset question is pending, and the cursor must stay where
            // it is until that is settled.
            if (display != nullptr && display->asked == 0) {
                playOptionSe(kSeCursor);
                display->cursor = static_cast<std::int16_t>((display->cursor + 1) % 2);
            }
            break;
        case kChoiceList:
            if (list != nullptr) {
                list->menu.cursorDown();
            }
            break;
        // kWarning ends up here: while the yes/no question is open the screen behind it ignores
        // the cursor.
        default:
            break;
    }
}

void UIItem_OptionMgr::cursorUp() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    switch (mode) {
        case kRows:
            stepCursor(-1);
            break;
        case kKeyConfig:
            if (keyConfig == nullptr) {
                break;
            }
            if (keyConfig->isListOpen()) {
                keyConfig->list->menu.cursorUp();
            } else {
                keyConfig->stepCursor(-1);
            }
            break;
        case kDisplayAdjust:
            if (display != nullptr && display->asked == 0) {
                playOptionSe(kSeCursor);
                // With two lines, moving up and moving down are the same toggle, so adding 1 is
                // right here too.
                display->cursor = static_cast<std::int16_t>((display->cursor + 1) % 2);
            }
            break;
        case kChoiceList:
            if (list != nullptr) {
                list->menu.cursorUp();
            }
            break;
        default:
            break;
    }
}

// Steps the current row's value down by one, or moves an open list back a page. In the row mode
// the sound follows a step that returned true, so a row that refuses stays silent.
void UIItem_OptionMgr::cursorLeft() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    switch (mode) {
        case kRows:
            if (UIItem_OptionSub* current = currentRow(); current != nullptr && current->step(-1)) {
                playOptionSe(kSeCursor);
            }
            break;
        case kDisplayAdjust:
            playOptionSe(kSeCursor);
            if (display != nullptr && display->onSlider() && display->asked == 0 && display->slider() != nullptr) {
                (void)display->slider()->step(-2);
            }
            break;
        case kKeyConfig:
            if (keyConfig != nullptr && keyConfig->isListOpen()) {
                keyConfig->list->menu.pageUp();
            }
            break;
        case kChoiceList:
            if (list != nullptr) {
                list->menu.pageUp();
            }
            break;
        default:
            break;
    }
}

// Mirrors cursorLeft, with positive steps and pageDown; a change to one usually belongs in the
// other.
void UIItem_OptionMgr::cursorRight() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    switch (mode) {
        case kRows:
            if (UIItem_OptionSub* current = currentRow(); current != nullptr && current->step(1)) {
                playOptionSe(kSeCursor);
            }
            break;
        case kDisplayAdjust:
            playOptionSe(kSeCursor);
            if (display != nullptr && display->onSlider() && display->asked == 0 && display->slider() != nullptr) {
                (void)display->slider()->step(2);
            }
            break;
        case kKeyConfig:
            if (keyConfig != nullptr && keyConfig->isListOpen()) {
                keyConfig->list->menu.pageDown();
            }
            break;
        case kChoiceList:
            if (list != nullptr) {
                list->menu.pageDown();
            }
            break;
        default:
            break;
    }
}

// Works in the row mode with more than one page. In a sub-page, list or warning it returns 0 and
// leaves the tab alone, so the page under an open list cannot change.
std::int32_t UIItem_OptionMgr::previousPage() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    if (mode != kRows || pageCount <= 1) {
        return 0;
    }
    // Adding pageCount before subtracting 1 keeps the value from going negative: with two pages,
    // tab 0 gives (0 + 2 - 1) % 2 = 1.
    currentTab = static_cast<std::int16_t>((currentTab + pageCount - 1) % pageCount);
    tabs.stepTab(-1);
    cursorRow = 0;
    // Set before resetValues, which reloads the rows of the page this points to.
    page = &pages[currentTab];
    if (frame != nullptr) {
        frame->sizeTo(kWidth, kHeight, 0.0f, 0);
    }
    sizeTo(kWidth, kHeight, 0.0f, 0);
    playOptionSe(kSePage);
    resetValues(0);
    return 1;
}

std::int32_t UIItem_OptionMgr::nextPage() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    if (mode != kRows || pageCount <= 1) {
        return 0;
    }
    currentTab = static_cast<std::int16_t>((currentTab + 1) % pageCount);
    tabs.stepTab(1);
    cursorRow = 0;
    page = &pages[currentTab];
    if (frame != nullptr) {
        frame->sizeTo(kWidth, kHeight, 0.0f, 0);
    }
    sizeTo(kWidth, kHeight, 0.0f, 0);
    playOptionSe(kSePage);
    // The 0 keeps the game mode chosen on the first tab, which reaches the game data when the
    // screen is left.
    resetValues(0);
    return 1;
}

void UIItem_OptionMgr::openDisplayPage() {
    playOptionSe(kSeDecide);
    // Set before the early returns, so that even with no page shown the screen is in this mode and
    // cancel leads back to the rows.
    mode = kDisplayAdjust;
    if (display == nullptr) {
        return;
    }
    display->cursor = 0;
    display->asked = 0;
    if (display->slider() != nullptr) {
        display->slider()->reload();
        // Read after the reload, so the saved value is the setting as it stood when the page
        // opened.
        display->savedValue = static_cast<std::int16_t>(display->slider()->value.get());
    }
    if (!display->loadGuide()) {
        // Without the guide picture the page stays hidden; cancel returns.
        return;
    }
    display->show();
    // The fade of length 0 puts the alpha at 0 first, so the fade-in starts from there whatever an
    // earlier closing left.
    display->fadeTo(0.0f, 0.0f, 0);
    display->fadeTo(1.0f, 0.25f, 0);
}

void UIItem_OptionMgr::openKeyPage() {
    playOptionSe(kSeDecide);
    if (keyConfig == nullptr) {
        return;
    }
    keyConfig->show();
    // Starts 75 to the right of the final x of 32, the distance of kSlide, and slides in; cancel
    // sends the page back to the same 107.
    keyConfig->moveTo(107.0f, 32.0f, 0.0f, 0);
    keyConfig->moveTo(32.0f, 32.0f, kSlideTime, 0);
    keyConfig->fadeTo(0.0f, 0.0f, 0);
    keyConfig->fadeTo(1.0f, kSlideTime, 0);
    keyConfig->mode = kRows;
    keyConfig->cursorRow = 0;
    // The row found by 4 changes its caption and help with the input device, so both are chosen
    // again on each opening.
    if (UIItem_OptionSub* confirm = keyConfig->findKeyRow(4)) {
        const KX3App* app = getApp();
        const bool keyboard = app != nullptr && app->getInputDeviceKind() == 3;
        confirm->caption->setText(getSystemText(keyboard ? 703 : 702), 1000.0f);
        confirm->help = keyboard ? 132 : 131;
    }
    keyConfig->refreshLabels();
    // Reached when the key page exists; without one the early return above leaves the screen in
    // the row mode.
    mode = kKeyConfig;
}

// Refills the list on every opening, because the marked entry and the starting cursor depend on
// the current difficulty.
void UIItem_OptionMgr::openDifficultyList() {
    if (list == nullptr) {
        return;
    }
    list->menu.clearItems();
    std::int32_t cursorEntry = 0;
    for (std::int32_t n = 0; n < 6; ++n) {
        char text[128];
        // The current difficulty's entry begins with "#797c" and the others with "#999c". A
        // caption too long for the buffer is cut.
        std::snprintf(text, sizeof text, "#%sc%s", kDifficultyValues[n] == m_difficulty ? "797" : "999",
                      getSystemText(kDifficultyCaptions[n]));
        // Each entry carries its difficulty value, so decide reads the value and does not depend
        // on the order shown. With m_difficulty 0 the cursor starts on entry 2.
        list->menu.addItem(text, kDifficultyValues[n], 0, 0);
        if (kDifficultyValues[n] == m_difficulty) {
            cursorEntry = n;
        }
    }
    playOptionSe(kSeDecide);
    list->menu.rowHeight = 36;
    list->menu.openList(0, 0, 0, true, 6, true);
    list->menu.rowHeight = 36;
    list->setCursor(static_cast<std::int16_t>(cursorEntry), 0);
    // Must be read while mode is still kRows: it then gives the difficulty row's position, whereas
    // after the switch to kChoiceList below it would ask the list itself.
    const Vector2 at = getCursorPosition();
    list->show();
    list->moveTo(at.getX() + 650.0f + kSlide, at.getY() - 60.0f, 0.0f, 0);
    list->moveTo(at.getX() + 650.0f, at.getY() - 60.0f, kSlideTime, 0);
    list->fadeTo(0.0f, 0.0f, 0);
    list->fadeTo(1.0f, kSlideTime, 0);
    mode = kChoiceList;
}

// Routes the button by mode, and in the row mode by the action of the current row. The game mode
// and the setting rows return 0 here, since their values change through left and right.
std::int32_t UIItem_OptionMgr::decide() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    KX3App* app = getApp();
    switch (mode) {
        case kKeyConfig:
            return keyConfig != nullptr ? keyConfig->decide() : 0;
        case kDisplayAdjust:
            // The reset line asks first: asked becomes 1, which stops the cursor and the slider
            // and keeps a second press from opening another question.
            if (display != nullptr && display->onResetLine() && display->asked == 0 && app != nullptr) {
                playOptionSe(kSeDecide);
                app->showYesNo(getSystemText(733), true, kDialogUtf8, false, nullptr, nullptr, -1);
                display->asked = 1;
                return 1;
            }
            return 0;
        case kChoiceList: {
            const ListMenuEntry* entry = list != nullptr ? list->getSelectedEntry() : nullptr;
            // No selection or a disabled entry sounds the buzzer and leaves the list open with the
            // difficulty unchanged.
            if (entry == nullptr || (entry->flags & ListMenuEntry::kDisabled) != 0) {
                playOptionSe(kSeBuzzer);
                return 0;
            }
            // Provisional until setDifficulty is called: if the player refuses the warning, update
            // restores the value from the game data.
            m_difficulty = static_cast<std::int16_t>(entry->value);
            applyChoice();
            return 1;
        }
        case kRows: {
            const UIItem_OptionSub* current = currentRow();
            if (current == nullptr) {
                return 0;
            }
            switch (current->action) {
                case kActionEffectSample:
                    playOptionSe(kSeEffectSample);
                    return 0;
                case kActionVoiceSample:
                    if (app != nullptr) {
                        (void)app->playVoice(kVoiceSample, -1, 1.0f);
                    }
                    return 0;
                case kActionDisplayPage:
                    openDisplayPage();
                    return 1;
                case kActionKeyPage:
                    openKeyPage();
                    return 1;
                case kActionDifficulty:
                    openDifficultyList();
                    return 1;
                default:
                    return 0;
            }
        }
        default:
            return 0;
    }
}

// Either applies the chosen difficulty at once or asks first and leaves the rest to update.
void UIItem_OptionMgr::applyChoice() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const std::int32_t warning = difficultyWarning(app->getDifficulty(), m_difficulty);
    // Once a difficulty below 4 has been applied the flag is set, and later changes go through
    // without a question.
    if (warning != 0 && !app->checkFlag(kFlagEasyChosen)) {
        playOptionSe(kSeWarning);
        dim.set(0.3f, 0.25f, 3);
        app->showYesNo(getSystemText(warning), true, kDialogUtf8, false, nullptr, nullptr, -1);
        // The list stays open behind the question, so that a refusal can return to it.
        mode = kWarning;
        return;
    }
    playOptionSe(kSeDecide);
    dim.set(0.0f, 0.25f, 3);
    closeList();
    app->setDifficulty(m_difficulty);
    if (m_difficulty < 4) {
        app->setFlag(kFlagEasyChosen);
    }
    updateDifficultyLabel();
    mode = kChoiceApplied;
}

void UIItem_OptionMgr::closeList() {
    if (list == nullptr) {
        return;
    }
    // Starts from the position the list is heading for, not where it is now, so closing during the
    // opening slide still ends 75 to the right of its resting place. The list is faded out, not
    // hidden.
    const auto& at = list->getPositionValue().target;
    list->moveTo(at.getX() + kSlide, at.getY(), kSlideTime, 0);
    list->fadeTo(0.0f, kSlideTime, 0);
}

// Closes the innermost open part. The row mode applies the game mode and returns 1, closing
// something returns 2, and a pending warning returns 0.
std::int32_t UIItem_OptionMgr::cancel() {
    if (mode == kChoiceApplied) {
        mode = kRows;
    }
    switch (mode) {
        case kRows:
            applyOption725();
            return 1;
        case kKeyConfig:
            if (keyConfig != nullptr && keyConfig->isListOpen()) {
                keyConfig->closeList();
                keyConfig->mode = kRows;
                // Returns before the mode is changed, so closing a list leaves the player on the
                // key page; a further cancel closes the page itself.
                return 2;
            }
            if (keyConfig != nullptr) {
                keyConfig->moveTo(107.0f, 32.0f, kSlideTime, 0);
                keyConfig->fadeTo(0.0f, kSlideTime, 0);
            }
            break;
        case kDisplayAdjust:
            if (display != nullptr) {
                // The guide picture is given back on closing, and openDisplayPage loads it again
                // each time.
                display->releaseGuide();
                display->fadeTo(0.0f, 0.25f, 0);
            }
            break;
        case kChoiceList:
            closeList();
            break;
        case kWarning:
            // The question answers first.
            return 0;
        default:
            break;
    }
    mode = kRows;
    return 2;
}

// Resets the settings of the current tab alone, then applies them all with one call. The
// difficulty and the game mode are not among them.
void UIItem_OptionMgr::resetToDefaults() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    SystemSaveData& settings = app->getSystemSaveData();
    if (currentTab == 0) {
        for (const std::uint32_t n : {0u, 1u, 2u}) {
            settings.setSetting(n, 7);
        }
        // The list follows the tab's settings rather than its rows: 28 appears here although build
        // gives it no row.
        for (const std::uint32_t n : {19u, 20u, 21u, 26u, 27u, 28u}) {
            settings.setSetting(n, 0);
        }
        settings.setSetting(29, 1);
    } else {
        // The 3 matches the notch defaultNotch marks for caption 668, as the 7 of the volumes does
        // for captions 665-667.
        settings.setSetting(3, 3);
        for (const std::uint32_t n : {4u, 5u, 6u, 7u, 8u, 9u, 16u, 17u, 18u}) {
            settings.setSetting(n, 0);
        }
    }
    (void)app->applySystemSettings();
    // Rereads the rows so they show the new settings, while the 0 keeps a game mode chosen but not
    // yet applied.
    resetValues(0);
}

// Kept apart from resetToDefaults, which does not call it; getPageKind returning 1 tells a caller
// that the key page is the one open.
void UIItem_OptionMgr::resetKeyAssignment() {
    if (keyConfig != nullptr) {
        keyConfig->setDefaults();
    }
}
