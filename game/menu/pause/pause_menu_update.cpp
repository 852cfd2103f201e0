// The pause menu frame by frame: its widgets, the closing, the save menu,
// the message window, the accepted load, the help menu, the options
// sub-screen and the entries' input.
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/field/field_map.h"
#include "game/menu/pause/pause_menu.h"
#include "game/menu/pause/pause_menu_options.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint16_t kDecideSound = 35002;
constexpr std::uint16_t kRefusalSound = 35004;
constexpr std::uint16_t kCursorSound = 35005;
constexpr std::uint16_t kLeaveSound = 12003;
constexpr std::int32_t kSaveBarredText = 237;
constexpr std::int32_t kLoadBarredText = 238;
constexpr std::int32_t kSaveBusyText = 240;
constexpr float kPatternSpeed = 20.0f;
constexpr float kMoveTime = 0.1f;

// The cast is unchecked, so the app's field map must really be a FieldMap; null passes through as
// null.
FieldMap* pauseField(KX3App& app) { return static_cast<FieldMap*>(app.getFieldMap()); }

// Gives null both when there is no field map and when the stored menu is not a SaveMenu, so
// callers need a single test.
SaveMenu* saveMenuOf(KX3App& app) {
    FieldMap* field = pauseField(app);
    return field != nullptr ? dynamic_cast<SaveMenu*>(field->getHeapMembers().saveMenu) : nullptr;
}

HelpMenu* helpMenuOf(KX3App& app) {
    FieldMap* field = pauseField(app);
    return field != nullptr ? field->getHeapMembers().helpMenu : nullptr;
}

}  // namespace

// Widgets are advanced first, so they keep animating under any sub-menu. After that the layers are
// tested in a fixed order: closing, save menu, system message, accepted load, help menu, options.
// The first one that is active returns, which keeps a press meant for it from also reaching the
// entries below.
void PauseMenuScreen::update(float dt) {
    ++m_updates;
    KX3App* app = getApp();
    if (state == kClosed || app == nullptr) {
        return;
    }
    (void)root->update(dt);
    (void)cursor->update(dt);
    for (UIItem_WheelTrim* trim : trims) {
        if (trim != nullptr) {
            (void)trim->update(dt);
        }
    }
    // The pattern moves by shifting a window over its image, 0.7 of the sprite's size in each
    // direction. A dt of 0.5 adds 10 to the offset; top and bottom both shift by it, so the window
    // keeps its height.
    scroll += kPatternSpeed * dt;
    const UIItem::Vector2 size = pattern->getSize();
    pattern->animateImageUv(0, 0.0f, scroll, 0.7f * size.getX(), scroll + 0.7f * size.getY(), 0.0f, 0);
    (void)pattern->update(dt);
    options->update(dt);
    refreshSaveEntries();

    if (state == kClosing) {
        // The menu counts as closed only when root has faded out completely. Until then the state
        // stays kClosing and no input is read.
        if (root->getWorldAlpha(true) <= 0.0f) {
            deleteTrims();
            state = kClosed;
            m_open = false;
        }
        return;
    }
    // The save menu is driven from here while it is active, unlike the help menu below, which only
    // blocks the input.
    if (SaveMenu* save = saveMenuOf(*app); save != nullptr && save->isActive()) {
        save->update(dt);
        return;
    }
    if (app->isSystemMessageOpen(false)) {
        if (app->isPadAction(2, 1, false) || app->isPadAction(1, 1, false)) {
            app->closeSystemMessage();
        }
        return;
    }
    // Comes after the save menu and message tests, so an accepted load is finished only when
    // neither is up any more.
    if (loadRequested != 0) {
        finishLoad();
        return;
    }
    if (HelpMenu* help = helpMenuOf(*app); help != nullptr && help->isOpen()) {
        return;
    }
    if (options->openFlag != 0) {
        switch (options->subState) {
            // First frame after the entry was confirmed. open() returns the panel to its first
            // page before placeCursor() reads the position, and the return leaves the options
            // input to the next frame.
            case PauseMenuOptions::kOpening:
                options->open();
                options->panel->resetValues(1);
                options->placeCursor(-38.0f);
                options->subState = PauseMenuOptions::kActive;
                return;
            case PauseMenuOptions::kActive: options->updateInput(); return;
            // Rewinds to kOpening so the next visit starts afresh, then breaks instead of
            // returning, so the entries read input in this same frame.
            case PauseMenuOptions::kClosed:
                options->subState = PauseMenuOptions::kOpening;
                options->openFlag = 0;
                break;
            default: return;
        }
    }
    updateMainInput();
}

void PauseMenuScreen::updateMainInput() {
    KX3App* app = getApp();
    // Input waits until the menu has faded in far enough.
    if (root->getWorldAlpha(true) < kInputAlpha) {
        return;
    }
    if (app->checkAction(kCancel, 1)) {
        (void)app->playSe(kLeaveSound, 1.0f);
        closeMenu();
        return;
    }
    if (app->checkAction(kConfirm, 1)) {
        confirmEntry();
        return;
    }
    const bool left = app->isPadAction(15, 2, true);
    const bool right = app->isPadAction(13, 2, true);
    // Left jumps to the first entry and right to the last, while up and down step by one and wrap.
    // Adding kEntryCount before the remainder keeps the value from going negative: up from entry 0
    // gives kEntryCount - 1, and down from there gives 0.
    if (left || app->isPadAction(12, 2, true)) {
        (void)app->playSe(kCursorSound, 1.0f);
        cursorIndex = left ? 0 : (cursorIndex + kEntryCount - 1) % kEntryCount;
    } else if (right || app->isPadAction(14, 2, true)) {
        (void)app->playSe(kCursorSound, 1.0f);
        cursorIndex = right ? kEntryCount - 1 : (cursorIndex + 1) % kEntryCount;
    } else {
        return;
    }
    placeCursor(kMoveTime);
}

void PauseMenuScreen::confirmEntry() {
    KX3App* app = getApp();
    // A disabled entry always answers with the refusal sound, but only save and load explain
    // themselves. A save still in progress takes precedence over the text for the barred entry.
    if (disabled[cursorIndex] != 0) {
        (void)app->playSe(kRefusalSound, 1.0f);
        if (cursorIndex == kSaveEntry || cursorIndex == kLoadEntry) {
            const SaveProgressOverlay* overlay = app->getSaveOverlay();
            const bool busy = overlay != nullptr && overlay->isActive();
            const std::int32_t text = busy ? kSaveBusyText : cursorIndex == kSaveEntry ? kSaveBarredText
                                                                                       : kLoadBarredText;
            (void)app->showSystemMessage(getSystemText(text), 3);
        }
        return;
    }
    (void)app->playSe(kDecideSound, 1.0f);
    switch (cursorIndex) {
        case kSaveEntry:
            if (SaveMenu* save = saveMenuOf(*app)) {
                (void)save->open(SaveMenu::kSaveGame, nullptr, nullptr);
            }
            break;
        case kLoadEntry:
            if (SaveMenu* save = saveMenuOf(*app)) {
                (void)save->open(SaveMenu::kLoadGame, &PauseMenuScreen::onLoadFinished, this);
            }
            break;
        case kHelpEntry0:
        case kHelpEntry1:
            // The difference from the first help entry selects what the help menu opens with, so
            // kHelpEntry0 passes 0.
            if (HelpMenu* help = helpMenuOf(*app)) {
                (void)help->open(true, static_cast<std::int16_t>(cursorIndex - kHelpEntry0));
            }
            break;
        // Only raises the flag; the next update() sees it together with kOpening and does the
        // actual opening.
        case kOptionsEntry: options->openFlag = 1; break;
        default: break;
    }
}
