// The front members' link positions, spread apart through the link data the
// widget library installs.
#include "game/field/field_link_positions.h"

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace {

LinkPositionSpread g_linkPositionSpread = nullptr;

}  // namespace

void setLinkPositionSpread(LinkPositionSpread spread) { g_linkPositionSpread = spread; }

LinkPositionSpread getLinkPositionSpread() { return g_linkPositionSpread; }

void FieldMap::arrangeLinkPositions(std::int32_t fixedMember) {
    if (app == nullptr || g_linkPositionSpread == nullptr) {
        return;
    }
    // The party without empty places, without members the menu marks as
    // away (0x1000000) and without reserve members.
    const CharacterList& party = app->getPartyList();
    std::uint16_t members[CharacterList::kCapacity];
    std::uint32_t count = 0;
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        const bool away = id < KX3App::kMenuCharacters && app->check_menu_chr_flag(id, KX3App::kAwayBit, -1);
        if (id != 0xFFFF && !away && !app->isReserveMember(id)) {
            members[count++] = id;
        }
    }
    g_linkPositionSpread(members, count, fixedMember);
}
