/*
 * Keeps the party's status windows in a packed array: the slots below windowCount are in use, and
 * a window is found by comparing its member pointer. The fade, highlight and lock calls go through
 * findStatusWindow and do nothing without a window, while the lock queries then answer true.
 * saveWindows copies the array aside and restoreWindows rebuilds it from that copy. A separate
 * layer at the end has the fighters draw their condition marks.
 */
#include "game/battle/hud/battle_hud_widgets.h"

#include <cstdio>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/ui_status_window.h"

BattleStatusManager::StatusWindow* BattleStatusManager::addWindow(BattleCharWork* character) {
    if (character == nullptr) {
        return nullptr;
    }
    if (StatusWindow* window = findStatusWindow(character)) {
        return window;
    }
    if (windowCount >= kWindows) {
        return nullptr;
    }
    // The slot is cleared first because it may still hold the alpha, locks and highlight of an
    // earlier member. windowCount goes up only after makeWidget, so until then findStatusWindow
    // does not see the new window.
    windows[windowCount] = StatusWindow();
    windows[windowCount].character = character;
    makeWidget(character);
    return &windows[windowCount++];
}

BattleStatusManager::StatusWindow* BattleStatusManager::findStatusWindow(const BattleCharWork* character) {
    for (std::uint32_t n = 0; n < windowCount; ++n) {
        if (character != nullptr && windows[n].character == character) {
            return &windows[n];
        }
    }
    return nullptr;
}

void BattleStatusManager::fadeWindow(const BattleCharWork* character, float alpha, float time) {
    if (StatusWindow* window = findStatusWindow(character)) {
        // The window takes the final alpha at once; the time applies only to the widget, if the
        // member has one.
        window->alpha = alpha;
        if (UIStatusWindow* widget = findWindowWidget(character)) {
            widget->fadeTo(alpha, time, 0);
        }
    }
}

void BattleStatusManager::updateWindow(const BattleCharWork* character, bool highlight) {
    if (StatusWindow* window = findStatusWindow(character)) {
        window->highlighted = highlight ? 1 : 0;
    }
}

void BattleStatusManager::swapWindows(const BattleCharWork* a, const BattleCharWork* b) {
    StatusWindow* first = findStatusWindow(a);
    StatusWindow* second = findStatusWindow(b);
    if (first != nullptr && second != nullptr) {
        // Only the member pointers trade places; alpha, locks and highlight stay with their slots.
        BattleCharWork* held = first->character;
        first->character = second->character;
        second->character = held;
    }
}

void BattleStatusManager::saveWindows() {
    for (std::uint32_t n = 0; n < windowCount; ++n) {
        saved[n] = windows[n];
    }
    savedCount = windowCount;
}

void BattleStatusManager::restoreWindows(const BattleCharList& fighters) {
    if (savedCount == 0) {
        return;
    }
    windowCount = 0;
    // Members still present are packed to the front in saved order: with A, B and C saved and B
    // gone, A takes slot 0 and C slot 1.
    for (std::uint32_t n = 0; n < savedCount; ++n) {
        if (saved[n].character != nullptr && fighters.contains(saved[n].character)) {
            windows[windowCount++] = saved[n];
        }
    }
    for (std::uint32_t n = windowCount; n < kWindows; ++n) {
        windows[n] = StatusWindow();
    }
    // The shown count may not exceed the windows that came back: 5 shown with 3 back becomes 3.
    shownCount = shownCount < windowCount ? shownCount : windowCount;
    highlight = -1;
}

bool BattleStatusManager::isSwapLocked(const BattleCharWork* character) {
    const StatusWindow* window = findStatusWindow(character);
    return window == nullptr || window->swapLock != 0;
}

bool BattleStatusManager::isLinkLocked(const BattleCharWork* character) {
    const StatusWindow* window = findStatusWindow(character);
    return window == nullptr || window->linkLock != 0;
}

void BattleStatusManager::setLock(const BattleCharWork* character, bool swap, bool on) {
    if (StatusWindow* window = findStatusWindow(character)) {
        (swap ? window->swapLock : window->linkLock) = on ? 1 : 0;
    }
}

void UIBtlConditionRender::render() {
    const BattleProc* battle = getBattleProc();
    if (battle == nullptr || battle->phase == 0) {
        return;
    }
    for (const BattleCharWork* c : battle->chars) {
        c->drawConditions();
    }
}
