/*
 * Builds a ready pause menu on request and registers or removes the function that does so.
 */
#include "game/menu/pause/pause_screens.h"

#include "game/menu/pause/pause_menu.h"

namespace {

PauseMenu* makePauseMenu() {
    auto* menu = new PauseMenuScreen();
    (void)menu->build();
    return menu;
}

}  // namespace

void installPauseMenu() { PauseMenu::setMaker(&makePauseMenu); }

void uninstallPauseMenu() { PauseMenu::setMaker(nullptr); }
