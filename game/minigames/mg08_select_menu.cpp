#include "game/minigames/mg08_select_menu.h"

#include <cstring>

Mg08SelectMenu::Mg08SelectMenu() { std::memset(m_rows, 99, sizeof m_rows); }
