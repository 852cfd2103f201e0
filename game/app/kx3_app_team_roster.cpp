// What the team roster reads of the application: the team lists, the camp
// rules' availability and the character table's sort order.
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/character_availability.h"
#include "game/tables/character_tables.h"

namespace {

constexpr std::uint32_t kRouteWork = 92;

// Teams 9, 10 and 11 follow routes 2, 1 and 4; 0 for the others.
std::uint32_t teamRouteBit(std::uint32_t team) {
    switch (team) {
        case 9: return 2;
        case 10: return 1;
        case 11: return 4;
        default: return 0;
    }
}

}  // namespace

std::int32_t KX3App::SaveAreas::RosterFacts::findInTeam(std::uint32_t team, std::uint16_t character) const {
    const CharacterList& list = m_app.getTeamList(team);
    for (std::uint32_t n = 0; n < list.m_count; ++n) {
        if (list.m_ids[n] == character) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

bool KX3App::SaveAreas::RosterFacts::isAvailable(std::uint16_t character, std::uint32_t team, bool includeParty,
                                                bool allowReserve) const {
    CharacterFacts facts;
    facts.menuFlags = m_app.getMenuChrFlags(character);
    facts.partyMember = m_app.isPartyMember(character);
    facts.reserveMember = m_app.isReserveMember(character);
    facts.infinityMode = m_app.isInfinityActive();
    // The route in play lets a character into its route's team.
    facts.routeAllows = (static_cast<std::uint32_t>(m_app.getWork(kRouteWork)) & teamRouteBit(team)) != 0;
    return isCharacterAvailable(facts, includeParty, 0x2000000u, 0x1000000u, static_cast<std::int32_t>(team),
                                allowReserve);
}

std::uint16_t KX3App::SaveAreas::RosterFacts::getSortKey(std::uint16_t character) const {
    const CharDataTable* table = m_app.getTables().charData;
    return table != nullptr ? table->getOrder(character) : TeamRoster::kNone;
}
