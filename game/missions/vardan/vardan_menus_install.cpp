// The giant-robot screens handed to the field: the party menu it makes with
// its scene and the equipment screen of its extra set.
#include "game/missions/vardan/vardan_equip_menu.h"
#include "game/missions/vardan/vardan_party_screen.h"

void installVardanMenus() {
    setVardanPartyMenuMaker([]() -> VardanPartyMenu* { return new VardanPartyScreen(); });
    setExtraScreenMaker(0, [](std::uint32_t) -> ExtraScreenBase* { return new VardanEquipMenu(); });
}
