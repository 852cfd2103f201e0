// Link pairing of the party outside battle: stale links of the front line
// undone, then partnerless members paired in order.
#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/app/field_scene.h"

// Repairs and rebuilds the link pairs of the party's front line. The collector lists front members
// that have a partner, stopping at the first fixed member or the first one placed fifth or later.
// The pairing method takes that list before validation breaks any pair, then cuts links leading
// out of the front and joins members left without a partner. Without link data both do nothing.
CharacterList KX3App::collectLinkedFrontMembers() const {
    CharacterList out;
    const LinkDataMgr* links = getLinkDataMgr();
    if (links == nullptr) {
        return out;
    }
    for (std::uint32_t n = 0; n < m_party.m_count; ++n) {
        const std::uint16_t id = m_party.m_ids[n];
        if (m_fixedMembers.contains(id) || (id < kCharacterCount && getPartyIndex(id) >= 4)) {
            break;
        }
        if (links->getPartnerId(id) != LinkDataMgr::kNoPartner) {
            (void)out.add(id);
        }
    }
    return out;
}

void KX3App::autoLinkMembers(bool keepAll, bool teamMode) {
    LinkDataMgr* links = getLinkDataMgr();
    if (links == nullptr) {
        return;
    }
    // The candidates are the members linked before validation, which parts
    // a pair that reaches behind the front line.
    const CharacterList candidates = keepAll ? CharacterList{} : collectLinkedFrontMembers();
    links->validateLinks();
    const FieldScene* field = getFieldMap();
    // Pairing in battle works on the battle's actors, which link themselves.
    const bool inBattle = field != nullptr && field->isBattleRunning();
    if (!inBattle) {
        std::int32_t groups[kTeamCount];
        std::uint32_t groupCount = 0;
        if (!teamMode) {
            // Outside team mode there is one group, whose members come from the party itself; the
            // team number serves just for the comparison further down.
            groups[groupCount++] = getWork(39);
        } else {
            const int set = links->getTeamIndex();
            for (std::int32_t team = 8; team <= 14; ++team) {
                // Link set 1 selects team 8, set 2 selects team 12, and set 0 selects teams 9, 10,
                // 11, 13 and 14. Another set leaves no group, so nothing is paired.
                const int needed = team == 8 ? 1 : team == 12 ? 2 : 0;
                if (set == needed) {
                    groups[groupCount++] = team;
                }
            }
        }
        const bool several = groupCount > 1;
        for (std::uint32_t g = 0; g < groupCount; ++g) {
            const std::int32_t groupTeam = groups[g];
            // Team lists are read when more than one group is handled; a single group uses the
            // party, even in team mode.
            const CharacterList& members = several ? getTeamList(static_cast<std::uint32_t>(groupTeam)) : m_party;
            std::uint16_t front[4];
            std::uint32_t frontCount = 0;
            // The front is at most four members and ends at the first empty place, so later
            // members move no further forward here.
            while (frontCount < 4 && frontCount < members.m_count && members.m_ids[frontCount] != 0xFFFF) {
                front[frontCount] = members.m_ids[frontCount];
                ++frontCount;
            }
            const auto inFront = [&](std::uint16_t id) {
                for (std::uint32_t n = 0; n < frontCount; ++n) {
                    if (front[n] == id) {
                        return true;
                    }
                }
                return false;
            };
            for (std::uint32_t n = 0; n < frontCount; ++n) {
                const std::uint16_t partner = links->getPartnerId(front[n]);
                if (partner == LinkDataMgr::kNoPartner || inFront(partner)) {
                    continue;
                }
                const std::int32_t teamA = findTeamOfCharacter(front[n]);
                const std::int32_t teamB = findTeamOfCharacter(partner);
                const bool outOfGroup = teamA < 0 || teamB < 0 || teamA == groupTeam || teamB == groupTeam;
                // Outside team mode, or with several groups, a link out of the front is cut
                // whatever the teams are.
                if (!teamMode || several || outOfGroup) {
                    links->unlink(front[n]);
                }
            }
            // Holds the first member of the next pair, or -1. With A, B, C, D in front and B
            // linked to C, A waits, B and C are passed over, and D is linked to A. An odd member
            // out stays unlinked.
            std::int32_t pending = -1;
            for (std::uint32_t n = 0; n < frontCount; ++n) {
                const std::uint16_t id = front[n];
                if (links->getPartnerId(id) != LinkDataMgr::kNoPartner) {
                    continue;
                }
                if (pending >= 0) {
                    (void)links->link(static_cast<std::uint32_t>(pending), id, false, LinkDataMgr::kNoColour, teamMode);
                    pending = -1;
                } else if (keepAll || candidates.contains(id)) {
                    pending = id;
                }
            }
        }
    }
    // Runs in battle too, since it stands outside the pairing block.
    if (checkFlag(814) && m_altParty.m_count > 0) {
        links->copyLinkBackup(0);
    }
}
