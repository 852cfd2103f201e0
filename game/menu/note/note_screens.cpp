#include "game/menu/note/note_screens.h"

#include "game/menu/note/help_menu.h"

namespace {

HelpMenu* makeHelpMenu() { return new HelpMenuScreen(); }

}  // namespace

void installNoteScreens() { HelpMenu::setMaker(&makeHelpMenu); }

void uninstallNoteScreens() { HelpMenu::setMaker(nullptr); }
