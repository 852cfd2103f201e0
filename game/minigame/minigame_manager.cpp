// The mini-game manager's running test.
#include "game/minigame/minigame_manager.h"

#include "game/app/kx3_app.h"

bool MinigameManager::isRunning(const KX3App& app) const {
    if (m_current != nullptr) {
        return true;
    }
    const std::int32_t quest = app.getWork(108);
    return app.checkFlag(826) && quest >= 22 && quest <= 24;
}

// Looks at the pointer table alone: m_current, the flag and the work value don't count, so this
// can differ from isRunning.
bool MinigameManager::hasAnyGame() const {
    for (void* game : m_games) {
        if (game != nullptr) {
            return true;
        }
    }
    return false;
}
