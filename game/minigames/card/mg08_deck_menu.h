// The card game's deck menu (game/minigames/mg08_select_menu.h): its
// screens are installed for the field's menu at start-up.
#pragma once

#include "game/minigames/mg08_select_menu.h"

void installMg08SelectMenu();
