#include "game/battle/hud/battle_hud_widgets.h"

#include <cstdio>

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
    windows[windowCount] = StatusWindow();
    windows[windowCount].character = character;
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

void BattleStatusManager::fadeWindow(const BattleCharWork* character, float alpha, float) {
    if (StatusWindow* window = findStatusWindow(character)) {
        window->alpha = alpha;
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
    for (std::uint32_t n = 0; n < savedCount; ++n) {
        if (saved[n].character != nullptr && fighters.contains(saved[n].character)) {
            windows[windowCount++] = saved[n];
        }
    }
    for (std::uint32_t n = windowCount; n < kWindows; ++n) {
        windows[n] = StatusWindow();
    }
    shownCount = shownCount < windowCount ? shownCount : windowCount;
    highlight = -1;
}

bool BattleStatusManager::isFirstLocked(const BattleCharWork* character) {
    const StatusWindow* window = findStatusWindow(character);
    return window == nullptr || window->firstLock != 0;
}

bool BattleStatusManager::isSecondLocked(const BattleCharWork* character) {
    const StatusWindow* window = findStatusWindow(character);
    return window == nullptr || window->secondLock != 0;
}
