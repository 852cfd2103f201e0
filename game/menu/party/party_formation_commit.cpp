// The party menu's outcome: the rows written into the game's team lists on
// confirm (teams, split sides, roster order, groups, merges, emptied
// teams), and the two worlds' formations kept apart in snapshots while the
// player switches between them.
#include "game/menu/party/party_select_menu.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/team_roster.h"
#include "game/camp/team_support_slots.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace {

// Saving and restoring walk both tables by index, so a number added here needs a higher kWorks or
// kFlags too. Work 41 + t is where writeSplitTeams puts the member count of team t.
constexpr std::uint32_t kSnapshotWorks[WorldSnapshot::kWorks] = {41, 42, 43, 44, 45, 46, 47, 48, 167, 168, 169};
constexpr std::uint32_t kSnapshotFlags[WorldSnapshot::kFlags] = {899, 908, 909, 910, 911, 913,
                                                                 905, 903, 912, 914, 916};
// Three teams of eight for each side, which keeps writeSplitTeams from running into a fourth team.
constexpr std::uint32_t kSideCapacity = 24;

void copyRow(MemberRow& to, const MemberRow& from) { (void)to.assign(from); }

void setTeamLeader(KX3App& app, std::uint32_t team, std::uint16_t id) {
    if (std::uint8_t* record = app.getTeamRecord(team)) {
        SaveBytes::putU16(record + TeamRecord::kLeaderId, id);
    }
}

void copyList(IdList& to, const CharacterList& from) {
    (void)to.reset();
    for (std::uint32_t n = 0; n < from.m_count; ++n) {
        (void)to.pushBack(from.m_ids[n]);
    }
}

// Ids beyond the fixed capacity of CharacterList are dropped, so the write never passes the end of
// m_ids.
CharacterList listOf(const IdList& from) {
    CharacterList list;
    for (const std::uint16_t id : from) {
        if (list.m_count < CharacterList::kCapacity) {
            list.m_ids[list.m_count++] = id;
        }
    }
    return list;
}

}  // namespace

// Rebuilds one game team per row: clears it, adds the row's members and the excluded ones, then
// sets links, leader and support slots. Merging waits until all rows are written, because it reads
// the finished teams.
void PartySelectMenuScreen::writeTeams() {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    LinkDataMgr* links = a->getLinkDataMgr();
    TeamSupportSlots* support = a->getTeamSupportSlots();
    // With none of these flags set, a row that has a target is written to its target team instead
    // of the team it was shown from.
    const bool useTargets = !flag(902) && !flag(903) && !flag(911);
    const std::int32_t leaderRow = findLeaderRow();
    std::uint16_t hidden[64];
    std::uint32_t hiddenCount = 0;
    for (std::int32_t r = 0; r < m_rowCount && r < 8; ++r) {
        std::int32_t team = m_rowTeam[r];
        if (useTargets && r < m_rowTargetCount) {
            team = m_rowTargetTeam[r];
        }
        if (team < 0 || team > 14) {
            continue;
        }
        const std::uint32_t t = static_cast<std::uint32_t>(team);
        a->clearTeam(team);
        for (const MemberSlot& slot : m_rows[r]) {
            // Ids marked as placed are left out. The comparison with kCharacters must come first,
            // since it guards the index into m_chrFlags.
            if (slot.id != kNone && !(slot.id < kCharacters && (m_chrFlags[slot.id] & kPlacedBit) != 0)) {
                (void)a->addTeamMember(t, slot.id);
            }
        }
        // The clearing above also removed the excluded members, so they are put back from the
        // saved copy of the team. They are remembered in hidden for the merge at the end.
        for (const std::uint16_t id : m_savedTeams[t]) {
            if (hasMenuFlag(id, kExcluded)) {
                (void)a->addTeamMember(t, id);
                if (hiddenCount < 64) {
                    hidden[hiddenCount++] = id;
                }
            }
        }
        const Zizuz::PArray<std::int32_t>& partners = m_linkPartner[r];
        const std::int32_t partnerCount = static_cast<std::int32_t>(partners.count());
        // A partner entry is a slot index within the same row, with -1 for none. For example, a 2
        // stored for slot 0 links the characters in slots 0 and 2. Empty slots and indexes outside
        // the array are passed over.
        for (std::int32_t i = 0; i < 4 && i < partnerCount && links != nullptr; ++i) {
            const std::int32_t p = partners[static_cast<std::uint32_t>(i)];
            const std::uint16_t a0 = slotId(r, i);
            const std::uint16_t b0 = slotId(r, p);
            if (p != -1 && p >= 0 && p < partnerCount && a0 != kNone && b0 != kNone) {
                (void)links->link(a0, b0, false, 255, true);
            }
        }
        const CharacterList& list = a->getTeamList(t);
        // An empty team keeps its leader entry. Otherwise the chosen leader's row uses
        // m_leaderSlot, if it lies within the list, and other rows take the first member allowed
        // to lead. If the list is 5, 9 and 5 may not lead, 9 becomes leader; if neither may, it
        // falls back to 5.
        if (list.m_count != 0) {
            std::uint16_t leader = kNone;
            if (leaderRow == r && m_leaderSlot >= 0 && static_cast<std::uint32_t>(m_leaderSlot) < list.m_count) {
                leader = list.m_ids[m_leaderSlot];
            } else {
                for (std::uint32_t n = 0; n < list.m_count && leader == kNone; ++n) {
                    if (!hasMenuFlag(list.m_ids[n], kMayNotLead)) {
                        leader = list.m_ids[n];
                    }
                }
                if (leader == kNone) {
                    leader = list.m_ids[0];
                }
            }
            setTeamLeader(*a, t, leader);
        }
        if (m_hasExtraSlots != 0 && !flag(902) && !isPoolRow(r, false) && support != nullptr) {
            support->clearTeam(team);
            for (std::int32_t n = 0; n < m_extraSlots[r].count && n < 2; ++n) {
                if (m_extraSlots[r].id[n] != kNone) {
                    (void)support->setMember(m_extraSlots[r].id[n], false, static_cast<std::uint32_t>(n), team);
                }
            }
        }
    }
    if (m_mergeTargetTeam >= 0 && m_mergeTargetTeam <= 14) {
        const std::uint32_t target = static_cast<std::uint32_t>(m_mergeTargetTeam);
        for (std::int32_t n = 0; n < m_mergeSourceCount && n < 8; ++n) {
            const std::int32_t source = m_mergeSourceTeams[n];
            // The first source outside 0 to 14 ends the list of sources, so nothing after it is
            // merged.
            if (source < 0 || source > 14) {
                break;
            }
            // The first source replaces the target's contents and the later ones are added to it.
            if (n == 0) {
                a->copyTeam(target, static_cast<std::uint32_t>(source));
                continue;
            }
            // A copy, not a reference, so adding members to the target cannot change the list
            // while it is being walked.
            const CharacterList list = a->getTeamList(static_cast<std::uint32_t>(source));
            for (std::uint32_t k = 0; k < list.m_count; ++k) {
                (void)a->addTeamMember(target, list.m_ids[k]);
            }
        }
        // Each hidden member is taken out and added again, so that its addition comes after those
        // of all the merged members.
        for (std::uint32_t n = 0; n < hiddenCount; ++n) {
            (void)a->removeTeamMember(target, hidden[n]);
            (void)a->addTeamMember(target, hidden[n]);
        }
    }
}

// Divides the members into two sides: chosen slots go to teams 0 to 2 and the rest to teams 3 to
// 5, eight to a team, with each team's count in work 41 + team.
void PartySelectMenuScreen::writeSplitTeams() {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    std::uint16_t sides[2][kSideCapacity];
    std::uint32_t counts[2] = {};
    // The first pass collects only ids with menu flag 48 and the second only those without it, so
    // flagged members come first on their side and no slot is taken twice.
    for (std::int32_t pass = 0; pass < 2; ++pass) {
        for (std::int32_t r = 0; r < m_rowCount && r < 8; ++r) {
            for (std::int32_t s = 0; s < rowSize(r); ++s) {
                const std::uint16_t id = slotId(r, s);
                if (id == kNone || (id < kCharacters && (m_chrFlags[id] & kPlacedBit) != 0) ||
                    hasMenuFlag(id, 48) != (pass == 0)) {
                    continue;
                }
                const std::uint32_t side = isChosenSlot(s, r) ? 0 : 1;
                if (counts[side] < kSideCapacity) {
                    sides[side][counts[side]++] = id;
                }
            }
        }
    }
    for (std::uint32_t side = 0; side < 2; ++side) {
        const std::uint32_t first = side * 3;
        std::uint32_t team = first;
        std::uint32_t filled = 0;
        // With 11 members on side 1, team 3 gets eight and work 44 becomes 8, team 4 gets three
        // and work 45 becomes 3, and work 46 is set to 0 for team 5.
        for (std::uint32_t n = 0; n < counts[side]; ++n) {
            if (filled == 0) {
                a->clearTeam(static_cast<std::int32_t>(team));
            }
            (void)a->addTeamMember(team, sides[side][n]);
            if (++filled == 8) {
                a->setWork(41 + team, 8);
                ++team;
                filled = 0;
            }
        }
        // A full side of 24 has already stored all three counts and left team at first + 3.
        // Without this test, side 1 would then write a 0 into work 47, which is not one of its
        // own.
        if (team < first + 3) {
            a->setWork(41 + team, static_cast<std::int32_t>(filled));
            for (std::uint32_t rest = team + 1; rest < first + 3; ++rest) {
                a->setWork(41 + rest, 0);
            }
        }
    }
}

// Collects the ids from the first scroll row downwards, row by row in slot order without the gaps,
// and hands them over as the new order. The range of m_rosterTeam is not tested here;
// commitFormation does that before the call.
void PartySelectMenuScreen::writeRosterOrder() {
    KX3App* a = app();
    TeamRoster* roster = a != nullptr ? a->getTeamRoster() : nullptr;
    if (roster == nullptr || m_scrollGroupFirst < 0) {
        return;
    }
    std::uint16_t ids[64];
    std::uint32_t count = 0;
    for (std::int32_t r = m_scrollGroupFirst; r < m_rowCount && r < 8; ++r) {
        for (const MemberSlot& slot : m_rows[r]) {
            if (slot.id != kNone && count < 64) {
                ids[count++] = slot.id;
            }
        }
    }
    roster->setTeamMembers(ids, count, m_rosterTeam);
}

void PartySelectMenuScreen::clearUnusedTeams() {
    KX3App* a = app();
    if (a == nullptr || flag(903)) {
        return;
    }
    // The first matching flag decides and the later branches are not looked at. The split
    // formation fills only teams 0 to 5, so 6 and 7 are the ones emptied.
    if (flag(902)) {
        a->clearTeam(6);
        a->clearTeam(7);
    } else if (flag(911)) {
        for (std::int32_t r = 0; r < m_rowCount; ++r) {
            if (m_rowTeam[r] >= 0 && m_rowTeam[r] < 8) {
                a->clearTeam(m_rowTeam[r]);
            }
        }
    } else if (flag(913)) {
        // Starts at row 1, so the team of row 0 keeps its members.
        for (std::int32_t r = 1; r < m_rowCount; ++r) {
            a->clearTeam(m_rowTeam[r]);
        }
    } else if (hasPool() && m_rowCount > 0) {
        a->clearTeam(7);
        if (flag(914)) {
            a->clearTeam(6);
        }
        if (flag(905)) {
            for (std::int32_t team = 3; team <= 6; ++team) {
                a->clearTeam(team);
            }
        }
    }
}

// Writes the formation now held by the menu: split sides under flag 902, no team rows under 903,
// ordinary rows otherwise. Clearing comes last, because it may empty teams that the earlier steps
// still read, and flag 901 leaves it out.
void PartySelectMenuScreen::commitFormation() {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    if (flag(902)) {
        writeSplitTeams();
    } else if (!flag(903)) {
        writeTeams();
        // Flag 915 is set only for a change in the world the menu was opened in; a change in the
        // other world is just logged.
        if (m_dirty != 0) {
            if (m_otherWorldShown != 0) {
                Zizuz::logPrintf(0, "another party is changed!\n");
            } else {
                Zizuz::logPrintf(0, "current party is changed!\n");
                a->setFlag(915);
            }
        }
        if (m_scrollGroupFirst >= 0 && m_rosterTeam >= 0 && m_rosterTeam <= 14 && !flag(902) && !flag(903) &&
            !flag(904)) {
            writeRosterOrder();
        }
        // Copies each row's team into its group's team. This has to happen before
        // clearUnusedTeams, which under the same flag empties the row teams below 8.
        if (flag(911)) {
            for (std::int32_t r = 0; r < m_rowCount; ++r) {
                const std::int32_t group = getGroupTeam(r);
                if (isPoolRow(r, false) || group < 0 || m_rowTeam[r] < 0 || m_rowTeam[r] > 14) {
                    continue;
                }
                a->copyTeam(static_cast<std::uint32_t>(group), static_cast<std::uint32_t>(m_rowTeam[r]));
            }
        }
    }
    if (!flag(901)) {
        clearUnusedTeams();
    }
}

// Commits the other world first and the opening world last, so the game ends up with the opening
// world's state. If the player looked at the other world and came back, it switches over, commits,
// switches back and commits again. If the other world was never shown, only the last commit runs.
void PartySelectMenuScreen::commitBothWorlds() {
    if (!flag(908) || flag(902) || flag(903) || flag(904)) {
        commitFormation();
        return;
    }
    bool switched = false;
    // Flag 910 means snapshot 1 is on show, so the other one is 0, the same numbering as in
    // switchWorld.
    const WorldSnapshot& other = m_worldSnapshot[flag(910) ? 0 : 1];
    if (m_otherWorldShown == 0 && other.valid != 0) {
        (void)switchWorld(true);
        switched = true;
    }
    if (m_otherWorldShown != 0) {
        // Instant only if the switch above was made here; if the player was already in the other
        // world, the way back is an ordinary switch.
        commitFormation();
        (void)switchWorld(switched);
    }
    commitFormation();
}

// Copies both the game's side (works, flags, teams 0 to 7) and the menu's own rows and leader
// data. restoreWorld mirrors it field by field, so a new member must be added to both.
void PartySelectMenuScreen::saveWorld(WorldSnapshot& s) {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < WorldSnapshot::kWorks; ++n) {
        s.works[n] = a->getWork(kSnapshotWorks[n]);
    }
    for (std::uint32_t n = 0; n < WorldSnapshot::kFlags; ++n) {
        s.flags[n] = a->checkFlag(static_cast<std::uint16_t>(kSnapshotFlags[n])) ? 1 : 0;
    }
    for (std::uint32_t t = 0; t < 8; ++t) {
        copyList(s.teams[t], a->getTeamList(t));
    }
    for (std::uint32_t t = 0; t < 15; ++t) {
        (void)s.savedTeams[t].assign(m_savedTeams[t]);
    }
    for (std::uint32_t r = 0; r < 8; ++r) {
        s.extraSlots[r] = m_extraSlots[r];
        // Set only in the copy, so a slot that was still appearing when the worlds changed comes
        // back fully shown, while the live slots are left alone.
        for (LerpedValue<float>& appear : s.extraSlots[r].appear) {
            appear.set(1.0f, 0.0f, 0);
        }
        s.extraIdsAtOpen[r][0] = m_extraIdsAtOpen[r][0];
        s.extraIdsAtOpen[r][1] = m_extraIdsAtOpen[r][1];
        copyRow(s.rows[r], m_rows[r]);
        copyRow(s.rowsAtOpen[r], m_rowsAtOpen[r]);
        (void)s.linkPartner[r].assign(m_linkPartner[r]);
        s.rowTeam[r] = m_rowTeam[r];
        s.rowTargetTeam[r] = m_rowTargetTeam[r];
        s.mergeSourceTeams[r] = m_mergeSourceTeams[r];
    }
    s.hasExtraSlots = m_hasExtraSlots;
    s.rowCount = m_rowCount;
    s.rosterTeam = m_rosterTeam;
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        s.chrFlags[id] = m_chrFlags[id];
    }
    s.leaderChrId = m_leaderChrId;
    s.leaderSlot = m_leaderSlot;
    s.rowTargetCount = m_rowTargetCount;
    s.mergeTargetTeam = m_mergeTargetTeam;
    s.mergeSourceCount = m_mergeSourceCount;
    s.dirty = m_dirty;
    s.valid = 1;
}

// A snapshot that was never filled changes nothing.
void PartySelectMenuScreen::restoreWorld(const WorldSnapshot& s) {
    KX3App* a = app();
    if (a == nullptr || s.valid == 0) {
        return;
    }
    for (std::uint32_t n = 0; n < WorldSnapshot::kFlags; ++n) {
        const auto number = static_cast<std::uint16_t>(kSnapshotFlags[n]);
        // Flags saved as 0 are actively reset, otherwise those set for the world being left would
        // carry over.
        if (s.flags[n] != 0) {
            a->setFlag(number);
        } else {
            a->resetFlag(number);
        }
    }
    for (std::uint32_t n = 0; n < WorldSnapshot::kWorks; ++n) {
        a->setWork(kSnapshotWorks[n], s.works[n]);
    }
    for (std::uint32_t t = 0; t < 8; ++t) {
        a->setTeamList(t, listOf(s.teams[t]));
    }
    for (std::uint32_t t = 0; t < 15; ++t) {
        (void)m_savedTeams[t].assign(s.savedTeams[t]);
    }
    for (std::uint32_t r = 0; r < 8; ++r) {
        m_extraSlots[r] = s.extraSlots[r];
        m_extraIdsAtOpen[r][0] = s.extraIdsAtOpen[r][0];
        m_extraIdsAtOpen[r][1] = s.extraIdsAtOpen[r][1];
        copyRow(m_rows[r], s.rows[r]);
        copyRow(m_rowsAtOpen[r], s.rowsAtOpen[r]);
        (void)m_linkPartner[r].assign(s.linkPartner[r]);
        m_rowTeam[r] = s.rowTeam[r];
        m_rowTargetTeam[r] = s.rowTargetTeam[r];
        m_mergeSourceTeams[r] = s.mergeSourceTeams[r];
    }
    m_hasExtraSlots = s.hasExtraSlots;
    m_rowCount = s.rowCount;
    m_rosterTeam = s.rosterTeam;
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        m_chrFlags[id] = s.chrFlags[id];
    }
    m_leaderChrId = s.leaderChrId;
    m_leaderSlot = s.leaderSlot;
    m_rowTargetCount = s.rowTargetCount;
    m_mergeTargetTeam = s.mergeTargetTeam;
    m_mergeSourceCount = s.mergeSourceCount;
    m_dirty = s.dirty;
}

// Saves the shown world, then brings up the other one, from its snapshot if there is one or
// through the script on a first visit. The saving must come first, since both ways overwrite the
// live state.
bool PartySelectMenuScreen::switchWorld(bool instant) {
    KX3App* a = app();
    if (a == nullptr) {
        return false;
    }
    const bool dungeonShown = flag(910);
    const std::uint32_t shown = dungeonShown ? 1 : 0;
    const std::uint32_t other = 1 - shown;
    const bool comingBack = m_otherWorldShown != 0;
    // This marker is not part of the snapshots, so restoreWorld leaves the new value in place.
    m_otherWorldShown = comingBack ? 0 : 1;
    saveWorld(m_worldSnapshot[shown]);
    // On the way back a snapshot exists, because leaving that world saved it.
    if (comingBack || m_worldSnapshot[other].valid != 0) {
        restoreWorld(m_worldSnapshot[other]);
        return team_menu(false, false, instant);
    }
    // Read before the script runs and written back afterwards, so flag 903 keeps its value
    // whatever the script does to it.
    const bool itemMode = flag(903);
    (void)runScriptFunction(a->getSystemScript(), dungeonShown ? "FC_TeamSwitchToRealworld" : "FC_TeamSwitchToInfinity",
                            kNone);
    if (itemMode) {
        a->setFlag(903);
    } else {
        a->resetFlag(903);
    }
    return team_menu(false, true, instant);
}
