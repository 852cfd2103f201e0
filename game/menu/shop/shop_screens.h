// The start-up installs the maker of the shop screen the field map creates
// with its scene.
#pragma once

void installShopMenu();
// The plain menu again.
void uninstallShopMenu();
