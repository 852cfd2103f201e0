// The mini-games that move the field camera themselves (games 112, 113, 114
// and 116): while one runs the field only builds the view.
#pragma once

#include "game/minigames/minigame_manager.h"

inline bool minigameOwnsCamera(const MinigameMgr& games) {
    return games.runsGame(112) || games.runsGame(113) || games.runsGame(114) || games.runsGame(116);
}
