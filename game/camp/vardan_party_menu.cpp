// The giant-robot party menu the field makes: the installed maker's, or the
// plain one.
#include "game/camp/field_menus.h"

namespace {

VardanPartyMenuMaker s_vardanPartyMenuMaker = nullptr;

}  // namespace

void setVardanPartyMenuMaker(VardanPartyMenuMaker maker) { s_vardanPartyMenuMaker = maker; }

VardanPartyMenu* makeVardanPartyMenu() {
    VardanPartyMenu* menu = s_vardanPartyMenuMaker != nullptr ? s_vardanPartyMenuMaker() : nullptr;
    return menu != nullptr ? menu : new VardanPartyMenu();
}
