/*
 * Gives HelpMenu and NoteMenu a function each that creates its concrete screen, and takes both
 * away again by setting null.
 */
#include "game/menu/note/note_screens.h"

#include "game/menu/note/help_menu.h"
#include "game/menu/note/note_menu.h"

namespace {

HelpMenu* makeHelpMenu() { return new HelpMenuScreen(); }

NoteMenu* makeNoteMenu() { return new NoteMenuScreen(); }

}  // namespace

void installNoteScreens() {
    HelpMenu::setMaker(&makeHelpMenu);
    NoteMenu::setMaker(&makeNoteMenu);
}

void uninstallNoteScreens() {
    HelpMenu::setMaker(nullptr);
    NoteMenu::setMaker(nullptr);
}
