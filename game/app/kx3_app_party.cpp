// The party: membership and places, joining and leaving with the fixed
// members behind the front line, away members moved to the end, the
// battle-member allowance and the teams a character belongs to.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/field_scene.h"

namespace {

// Keeps the party list and, beside it, the fixed members, who sit behind the four front places and
// do not count as reserve. Joining appends the member, may grant a fixed place and then moves away
// members to the end; leaving rebuilds the fixed list from the places after the front. Lookups by
// place go through the membership list, which can be the alternative party, while joining and
// leaving change the main one.
constexpr std::uint16_t kEmpty = 0xFFFF;
constexpr std::uint32_t kPartyLimit = CharacterList::kCapacity;

}  // namespace

// The alternative party counts when flag 814 is set and it has members; an empty one falls back to
// the main party.
const CharacterList& KX3App::getMembershipList() const {
    return checkFlag(814) && m_altParty.m_count != 0 ? m_altParty : m_party;
}

std::int32_t KX3App::getPartyIndex(std::uint16_t id) const {
    const CharacterList& list = getMembershipList();
    for (std::uint32_t n = 0; n < list.m_count; ++n) {
        if (list.m_ids[n] == id) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

bool KX3App::isFrontMember(std::uint16_t id) const {
    if (!isFrontPosition(getPartyIndex(id))) {
        return false;
    }
    // Ids from kMenuCharacters up are accepted by place alone; testing that first keeps them from
    // indexing past the flag table.
    return id >= kMenuCharacters || (m_menuChrFlags[resolveMenuChrFlagSet(-1)][id] & kAwayBit) == 0;
}

bool KX3App::isReserveMember(std::uint16_t id) const {
    // An id not in the party has index -1 and so fails the test for place 4 or later.
    return id < kMenuCharacters && getPartyIndex(id) >= 4 && !m_fixedMembers.contains(id);
}

// Gives how many fixed members are allowed, 0 to 4. A positive work 28 overrides the rest;
// otherwise the count comes from work 41, or in team mode from 41 plus the team, held to 41 to 55.
// A count of 6 allows 2, and 8 or more allows 4.
std::int32_t KX3App::getRankLevel() const {
    std::int32_t members = getWork(28);
    if (members <= 0) {
        if (isTeamModeActive()) {
            const std::int32_t team = getWork(39);
            members = getWork(team < 0 ? 41 : team >= 14 ? 55 : 41 + static_cast<std::uint32_t>(team));
        } else {
            members = getWork(41);
        }
    }
    members = std::min(members, 8) - 4;
    return std::clamp(std::max(members, -4), 0, 4);
}

std::int32_t KX3App::getReserveCount() const {
    const std::int32_t members = static_cast<std::int32_t>(std::min<std::uint32_t>(getPartyList().m_count, 8));
    return std::clamp(members - 4, 0, 4);
}

// False means the id was already in or the party is full, and nothing has changed. The member is
// added first because fillFixedMembers counts the list with the newcomer in it.
bool KX3App::addPartyMember(std::uint16_t id) {
    if (m_party.contains(id)) {
        return false;
    }
    if (m_party.m_count >= kPartyLimit) {
        frameworkLog(6, "これ以上パーティにキャラを追加できません。最大%d\n", static_cast<int>(kPartyLimit));
        return false;
    }
    (void)m_party.add(id);
    fillFixedMembers(id);
    moveAwayMembersBack();
    return true;
}

bool KX3App::joinPartyMember(std::uint16_t id) {
    const bool joined = addPartyMember(id);
    FieldScene* field = getFieldMap();
    if (field != nullptr && (m_stateFlags & 0x1000) == 0) {
        // The objects are refreshed even when the join was refused; state bit 0x1000 holds the
        // refresh back.
        field->refreshPartyObjects();
    }
    return joined;
}

void KX3App::fillFixedMembers(std::uint16_t id) {
    std::uint32_t away = 0;
    for (std::uint32_t n = 0; n < m_party.m_count; ++n) {
        const std::uint16_t member = m_party.m_ids[n];
        // An invalid id is logged by the check and counts as present.
        away += check_menu_chr_flag(member, kAwayBit, -1) ? 1 : 0;
    }
    // Compared unsigned, as the game does: a negative difference passes too.
    const std::uint32_t present = m_party.m_count - away - m_fixedMembers.m_count;
    // With six members, none away and one fixed, present is 5, so the id gets a fixed place if the
    // allowance is at least 2.
    if (present > 4 && m_fixedMembers.m_count < static_cast<std::uint32_t>(getRankLevel())) {
        if (m_fixedMembers.m_count < CharacterList::kCapacity) {
            m_fixedMembers.m_ids[m_fixedMembers.m_count++] = id;
        }
    }
}

void KX3App::moveAwayMembersBack() {
    const std::uint32_t count = m_party.m_count;
    bool changed = false;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint16_t member = m_party.m_ids[n];
        if (member == kEmpty) {
            continue;
        }
        if (!check_menu_chr_flag(member, kAwayBit, -1)) {
            continue;
        }
        // Rotate to the end; the member that moves up is looked at next pass.
        std::rotate(m_party.m_ids + n, m_party.m_ids + n + 1, m_party.m_ids + m_party.m_count);
        if (m_fixedMembers.contains(member)) {
            removeFixedMember(member);
            changed = true;
        }
    }
    if (changed) {
        for (std::uint32_t n = 0; n < m_party.m_count; ++n) {
            fillFixedMembers(m_party.m_ids[n]);
        }
    }
}

void KX3App::removeFixedMember(std::int32_t id) {
    // -8 stands for all members. Other values outside 0 to 0xFFFF are ignored, as the cast would
    // otherwise turn 65537 into id 1.
    if (id == -8) {
        m_fixedMembers.clear();
        return;
    }
    if (id >= 0 && id <= 0xFFFF) {
        // Every copy goes, the order of the others kept.
        while (m_fixedMembers.remove(static_cast<std::uint16_t>(id))) {
        }
    }
}

void KX3App::removePartyMember(std::uint16_t id) {
    (void)m_party.remove(id);
    FieldScene* field = getFieldMap();
    if (field != nullptr) {
        field->releaseCharacter(id);
    }
    removeFixedMember(id);
    m_fixedMembers.clear();
    // The list is rebuilt after the removal because later members have moved up a place. An
    // allowance of 2 fixes places 4 and 5, fewer if the party ends sooner.
    const std::int32_t allowance = getRankLevel();
    for (std::uint32_t n = 4; n < 4 + static_cast<std::uint32_t>(allowance) && n < m_party.m_count; ++n) {
        m_fixedMembers.m_ids[m_fixedMembers.m_count++] = m_party.m_ids[n];
    }
    if (field != nullptr && field->getPlayerChrId() == id) {
        // If the leaver was the player's character, the new first member takes over; the removal
        // above has to come first.
        field->setPlayerChr(m_party.at(0));
    }
    if (m_saveAreas != nullptr) {
        m_saveAreas->riderSeats.removeFromAll(static_cast<std::int16_t>(id));
    }
}

void KX3App::clearParty(bool keepObjects) {
    FieldScene* field = getFieldMap();
    if (!keepObjects && (m_stateFlags & 0x1000) == 0 && field != nullptr) {
        // Objects are released while the list still holds the ids; clearing it first would leave
        // nothing to go through.
        for (std::uint32_t n = 0; n < m_party.m_count; ++n) {
            field->releaseCharacter(m_party.m_ids[n]);
        }
    }
    m_party.clear();
    m_fixedMembers.clear();
}

void KX3App::clearRiderSeatsOf(std::uint16_t id, std::int32_t group) {
    if (m_saveAreas != nullptr && (group == RiderSeats::kHorse || group == RiderSeats::kBike)) {
        m_saveAreas->riderSeats.removeFrom(static_cast<std::int16_t>(id), group);
    }
}

std::uint32_t KX3App::countActiveTeams() const {
    std::uint32_t active = 0;
    for (std::uint32_t team = 0; team < kTeamCount; ++team) {
        // Team 7 is left out of the count even when it has members.
        active += team != 7 && m_teams[team].m_count != 0 ? 1 : 0;
    }
    return active;
}

// With link set 1 or 2 the answer is team 8 or 12 for each menu character, without looking at the
// lists. With set 0, or no link data, the lowest-numbered list holding the id wins, teams 8 and 12
// excepted; -1 means no team.
std::int32_t KX3App::findTeamOfCharacter(std::uint16_t id) const {
    if (id >= kMenuCharacters) {
        return -1;
    }
    const LinkDataMgr* links = getLinkDataMgr();
    const int linkSet = links != nullptr ? links->getTeamIndex() : 0;
    if (linkSet == 1) {
        return 8;
    }
    if (linkSet == 2) {
        return 12;
    }
    if (linkSet != 0) {
        return -1;
    }
    for (std::uint32_t team = 0; team < kTeamCount; ++team) {
        if (team != 8 && team != 12 && m_teams[team].contains(id)) {
            return static_cast<std::int32_t>(team);
        }
    }
    return -1;
}
