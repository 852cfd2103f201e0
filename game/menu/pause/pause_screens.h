// The start-up installs the maker of the pause menu the field map creates
// with its scene.
#pragma once

void installPauseMenu();
// The plain menu again.
void uninstallPauseMenu();
