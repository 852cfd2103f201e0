// What the team roster and the support slots read of the application (the
// team lists, the camp rules' availability, the character table's sort
// order and the endless dungeon's team), and the current team's refresh.
#include <algorithm>

#include "game/app/kx3_app_save_areas.h"
#include "game/camp/character_availability.h"
#include "game/camp/team_arguments.h"
#include "game/missions/item_area.h"
#include "game/tables/character_tables.h"

namespace {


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

std::uint32_t KX3App::SaveAreas::RosterFacts::fillDungeonParty(std::uint16_t* out, std::uint32_t capacity) const {
    const Infinity* infinity = m_app.getInfinity();
    if (infinity == nullptr) {
        return 0;
    }
    // The raid party's first list, as the team screens show it.
    Zizuz::PArray<std::uint16_t> party;
    infinity->fillPartyList(party);
    const std::uint32_t count = std::min(party.count(), capacity);
    for (std::uint32_t n = 0; n < count; ++n) {
        out[n] = party[n];
    }
    return count;
}

void KX3App::refreshCurrentTeam(bool force) {
    TeamRoster* roster = getTeamRoster();
    if (roster == nullptr) {
        return;
    }
    constexpr std::uint16_t kOnePersonFlag = 814;
    const bool borrowFlag = isInfinityActive() && !checkFlag(kOnePersonFlag);
    if (borrowFlag) {
        setFlag(kOnePersonFlag);
    }
    roster->refreshTeam(-1, force, 0);
    if (borrowFlag) {
        resetFlag(kOnePersonFlag);
    }
}
