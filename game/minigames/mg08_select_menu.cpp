#include "game/minigames/mg08_select_menu.h"

#include <cstring>

#include "framework/core/text_helpers.h"

namespace {

const Mg08SelectMenuScreens* s_screens = nullptr;

}  // namespace

void setMg08SelectMenuScreens(const Mg08SelectMenuScreens* screens) { s_screens = screens; }

Mg08SelectMenu::Mg08SelectMenu() { std::memset(deckBackup, 99, sizeof deckBackup); }

Mg08SelectMenu::~Mg08SelectMenu() {
    // The field closes the menu before deleting it; a menu deleted open
    // still gives back what it made.
    (void)close();
}

void Mg08SelectMenu::open() {
    if (isOpen()) {
        frameworkLog(1, "Mg08DeckSelectMenu::open: the menu is already open; refused.\n");
        return;
    }
    if (s_screens == nullptr || s_screens->open == nullptr) {
        // No screen to show: the player is back at the next update.
        FieldMenuBase::open();
        return;
    }
    s_screens->open(*this);
}

int Mg08SelectMenu::close() {
    if (!isOpen()) {
        return 0;
    }
    if (s_screens == nullptr || s_screens->close == nullptr) {
        m_open = false;
        return 0;
    }
    s_screens->close(*this);
    return 0;
}

void Mg08SelectMenu::update(float dt) {
    if (!isOpen()) {
        return;
    }
    if (s_screens == nullptr || s_screens->update == nullptr) {
        (void)close();
        return;
    }
    s_screens->update(*this, dt);
}

void Mg08SelectMenu::draw() {
    if (isOpen() && s_screens != nullptr && s_screens->draw != nullptr) {
        s_screens->draw(*this);
    }
}
