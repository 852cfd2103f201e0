// The team operations the scene scripts call besides the landed ones:
// emptying teams, copying and setting member lists, a leader leaving, the
// team values, and the count of every non-empty team.
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/team_roster.h"
#include "game/camp/team_support_slots.h"

using namespace SaveBytes;

namespace {

// Edits the member lists in m_teams together with the leader id kept in each team's save record,
// and for whole-team operations the roster and support slots as well. Lists built member by member
// go through addTeamMember, which filters the ids, while copyTeam assigns the list whole. Team
// numbers are checked against kTeamCount before a list is touched. A negative number given to
// clearTeams, or an out-of-range one given to clearTeam, stands for all teams.
constexpr std::uint16_t kNoLeader = 0xFFFF;

}  // namespace

void KX3App::clearTeams(std::int32_t team) {
    if (team >= static_cast<std::int32_t>(kTeamCount)) {
        return;
    }
    // A negative team runs the loop from 0 to kTeamCount - 1; a valid one, say 3, gives first =
    // last = 3.
    const std::uint32_t first = team < 0 ? 0 : static_cast<std::uint32_t>(team);
    const std::uint32_t last = team < 0 ? kTeamCount - 1 : first;
    for (std::uint32_t n = first; n <= last; ++n) {
        m_teams[n].clear();
        if (std::uint8_t* record = getTeamRecord(n); record != nullptr) {
            putU16(record + TeamRecord::kLeaderId, kNoLeader);
        }
    }
}

std::uint32_t KX3App::countTeams() const {
    std::uint32_t count = 0;
    for (const CharacterList& list : m_teams) {
        count += list.m_count != 0 ? 1 : 0;
    }
    return count;
}

void KX3App::copyTeamMembers(std::uint32_t target, std::uint32_t source) {
    if (target >= kTeamCount || source >= kTeamCount || target == source) {
        return;
    }
    m_teams[target].clear();
    // The first accepted add finds the target empty and resets its leader id, so the source's
    // leader is not carried over; copyTeam does carry it.
    for (std::uint32_t n = 0; n < m_teams[source].m_count; ++n) {
        (void)addTeamMember(target, m_teams[source].at(n));
    }
}

void KX3App::clearTeam(std::int32_t team) {
    const bool one = team >= 0 && team < static_cast<std::int32_t>(kTeamCount);
    // Unlike in clearTeams, a number at or above kTeamCount becomes -1 here and clears all teams
    // and their support slots.
    clearTeams(one ? team : -1);
    if (TeamSupportSlots* support = getTeamSupportSlots(); support != nullptr) {
        for (std::uint32_t n = one ? static_cast<std::uint32_t>(team) : 0; n < kTeamCount; ++n) {
            support->clearTeam(static_cast<std::int32_t>(n));
            if (one) {
                break;
            }
        }
    }
}

bool KX3App::isChrInParty(std::uint16_t id, std::uint32_t group, std::int32_t set) const {
    if (id >= kMenuCharacters) {
        return false;
    }
    if (group != 1 && group != 2 && group != 4) {
        group = static_cast<std::uint32_t>(getWork(92));
    }
    // Group 1 tests 0x80000, 2 tests 0x1 and 4 tests 0x100000. If work 92 held none of these
    // either, bit stays 0 and the answer is false.
    const std::uint32_t bit = group == 1 ? 0x80000u : group == 4 ? 0x100000u : group == 2 ? 0x1u : 0u;
    return bit != 0 && check_menu_chr_flag(id, bit, set);
}

void KX3App::copyTeam(std::uint32_t destination, std::uint32_t source) {
    if (destination >= kTeamCount || source >= kTeamCount || destination == source) {
        return;
    }
    m_teams[destination] = m_teams[source];
    std::uint8_t* from = getTeamRecord(source);
    if (std::uint8_t* to = getTeamRecord(destination); to != nullptr && from != nullptr) {
        putU16(to + TeamRecord::kLeaderId, getU16(from + TeamRecord::kLeaderId));
    }
    if (TeamRoster* roster = getTeamRoster(); roster != nullptr) {
        roster->copyTeam(static_cast<std::int32_t>(destination), static_cast<std::int32_t>(source));
    }
    if (TeamSupportSlots* support = getTeamSupportSlots(); support != nullptr) {
        support->copyTeam(static_cast<std::int32_t>(destination), static_cast<std::int32_t>(source), true);
    }
}

void KX3App::removeTeamLeader(std::uint32_t team, std::uint16_t id) {
    std::uint8_t* record = team < kTeamCount ? getTeamRecord(team) : nullptr;
    if (record == nullptr || getU16(record + TeamRecord::kLeaderId) != id) {
        return;
    }
    // The successor is the first in the list, which is not edited here, so id must already be out
    // of it for the lead to pass on.
    putU16(record + TeamRecord::kLeaderId, m_teams[team].m_count != 0 ? m_teams[team].at(0) : kNoLeader);
}

void KX3App::setTeamMembers(std::uint32_t team, const std::uint8_t ids[8]) {
    if (team >= kTeamCount) {
        return;
    }
    clearTeams(static_cast<std::int32_t>(team));
    for (std::uint32_t n = 0; n < 8; ++n) {
        (void)addTeamMember(team, ids[n]);
    }
}

void KX3App::setTeamValues(std::uint32_t team, std::uint8_t count, const std::uint8_t values[8]) {
    if (team >= kTeamCount) {
        return;
    }
    m_teamValueCounts[team] = count;
    for (std::uint32_t n = 0; n < 8; ++n) {
        m_teamValues[team][n] = values[n];
    }
}
