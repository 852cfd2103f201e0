#include "game/minigames/mg08_select_menu.h"

#include <cstring>

Mg08SelectMenu::Mg08SelectMenu() { std::memset(m_rows, 99, sizeof m_rows); }

void Mg08SelectMenu::open() { m_open = true; }

void Mg08SelectMenu::close() { m_open = false; }

void Mg08SelectMenu::update(float) {
    // No screen to show yet: the player is back at once.
    close();
}
