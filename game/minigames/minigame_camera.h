// The mini-games that move the field camera themselves (games 112, 113, 114
// and 116): while one runs the field only builds the view.
#pragma once

#include "game/minigames/minigame_manager.h"

inline bool minigameOwnsCamera(const MinigameManager& games) {
    const std::int32_t id = games.getRunningGameId();
    return id == 112 || id == 113 || id == 114 || id == 116;
}
