// The team operations the scene scripts call besides the landed ones:
// emptying teams, copying and setting member lists, a leader leaving, the
// team values, and the count of every non-empty team.
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"

using namespace SaveBytes;

namespace {

constexpr std::uint16_t kNoLeader = 0xFFFF;

}  // namespace

void KX3App::clearTeams(std::int32_t team) {
    if (team >= static_cast<std::int32_t>(kTeamCount)) {
        return;
    }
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
    for (std::uint32_t n = 0; n < m_teams[source].m_count; ++n) {
        (void)addTeamMember(target, m_teams[source].at(n));
    }
}

void KX3App::removeTeamLeader(std::uint32_t team, std::uint16_t id) {
    std::uint8_t* record = team < kTeamCount ? getTeamRecord(team) : nullptr;
    if (record == nullptr || getU16(record + TeamRecord::kLeaderId) != id) {
        return;
    }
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
