/*
 * Runs the mini-games' installers in rising order of their numbers, called by runKorvane before
 * the engine starts.
 */
#include "startup/minigame_games.h"

#include "game/minigames/boat/minigame12.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/minigame08_title.h"
#include "game/minigames/casino/minigame09.h"
#include "game/minigames/casino/minigame10.h"
#include "game/minigames/coaster/minigame11.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/minigames/game07/minigame07.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/minigames/quiz/minigame15.h"

namespace Korvane {

// The numbers have a gap: after 01 comes 07, and then they run on to 16. That makes eleven games
// but thirteen calls, because game 08 installs its select menu and its title separately.
void installMinigameGames() {
    installMiniGame01();
    installMiniGame07();
    installMiniGame08();
    installMg08SelectMenu();
    installMiniGame08Title();
    installMiniGame09();
    installMiniGame10();
    installMiniGame11();
    installMiniGame12();
    installMiniGame13();
    installMiniGame14();
    installMiniGame15();
    installMiniGame16();
}

}  // namespace Korvane
