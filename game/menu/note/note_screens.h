// The start-up installs the makers of the note screens the field map
// creates with its scene: the notebook and the help menu.
#pragma once

void installNoteScreens();
// The plain menus again.
void uninstallNoteScreens();
