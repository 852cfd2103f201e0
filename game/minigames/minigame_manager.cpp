// The mini-game manager's running test.
#include "game/minigames/minigame_manager.h"

bool MinigameManager::isRunning(bool flag826, std::int32_t work108) const {
    if (m_current != nullptr) {
        return true;
    }
    return flag826 && work108 >= 22 && work108 <= 24;
}

bool MinigameManager::hasAnyGame() const {
    for (void* game : m_games) {
        if (game != nullptr) {
            return true;
        }
    }
    return false;
}
