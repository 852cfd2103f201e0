// The rows of the mini-games in the manager's table, each from its game's
// library.
#pragma once

namespace Korvane {

void installMinigameGames();

}  // namespace Korvane
