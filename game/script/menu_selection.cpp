/*
 * Holds the one selection record that callers read and change through a reference, and puts it
 * back to no selection on request.
 */
#include "game/script/menu_selection.h"

namespace {

MenuSelection g_menuSelection;

}  // namespace

MenuSelection& getMenuSelection() { return g_menuSelection; }

void resetMenuSelection(bool clearBytes) {
    for (std::int16_t& id : g_menuSelection.ids) {
        id = -1;
    }
    if (clearBytes) {
        g_menuSelection.bytes[0] = 0;
        g_menuSelection.bytes[1] = 0;
    }
    g_menuSelection.count = MenuSelection::kDefaultCount;
}
