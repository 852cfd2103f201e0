/*
 * Keeps two support ids per team, decides who may take them and turns them into save bytes. A team
 * argument is as a rule resolved to an index first, negative meaning no team, and the call then
 * works on the live table; the backup table changes only through backupTeam, importSlots and
 * clearSlots. The placing rules sit in check, which walks the teams that groupOf gives and asks
 * standsInFrontLine about them. Checked writes go through it, raw and unchecked ones do not. Facts
 * have to be attached first, since without them no slot counts as usable.
 */
#include "game/camp/team_support_slots.h"

#include <algorithm>
#include <iterator>

#include "game/camp/team_arguments.h"

namespace {

// A front-line member away from the team may support it.
constexpr std::uint32_t kAwayBit = 0x1000000u;
// Both mark a character the support slots may take.
constexpr std::uint32_t kRosterBit = 0x20000000u;
constexpr std::uint32_t kSupportBit = 0x8000000u;
constexpr std::int32_t kNormalFlagSet = 0;
constexpr std::int32_t kDungeonFlagSet = 1;
constexpr std::uint32_t kDungeonTeam = 8;
// Teams 9, 10 and 11 form one group, walked in this order.
constexpr std::int32_t kRouteGroup[] = {10, 9, 11};

// Undoes the plus 1 of exportSlots: byte 0 is an empty slot, byte 5 is id 4.
std::uint16_t slotId(std::uint8_t byte) { return byte == 0 ? TeamSupportSlots::kNone : static_cast<std::uint16_t>(byte - 1); }

}  // namespace

// The constructor relies on this, as neither array has an initialiser. Empty has to be kNone,
// because 0 is a character id.
void TeamSupportSlots::clearSlots() {
    for (std::uint32_t team = 0; team < kTeams; ++team) {
        for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
            m_support[team][slot] = kNone;
            m_supportBackup[team][slot] = kNone;
        }
    }
}

void TeamSupportSlots::refillDungeonParty() {
    // The returned count is capped as well, since getDungeonPartyId trusts m_dungeonPartyCount as
    // the bound of a 64-entry array.
    m_dungeonPartyCount = m_facts != nullptr ? std::min(m_facts->fillDungeonParty(m_dungeonParty, kDungeonPartyCapacity),
                                                        kDungeonPartyCapacity)
                                             : 0;
}

void TeamSupportSlots::initialise() {
    m_active = 1;
    reset();
}

void TeamSupportSlots::reset() {
    clearSlots();
    refillDungeonParty();
}

// Only the party count and the active mark go; the support slots keep their ids until the next
// reset.
void TeamSupportSlots::release() {
    if (m_active != 0) {
        m_dungeonPartyCount = 0;
        m_active = 0;
    }
}

std::int32_t TeamSupportSlots::resolveTeam(std::int32_t team) const {
    if (team >= 0 && team < static_cast<std::int32_t>(kTeams)) {
        return team;
    }
    // An argument outside 0 to 14 is read together with the current team from work 39, or with -1
    // when no facts are attached.
    return resolveTeamArgument(team, m_facts != nullptr ? m_facts->getWork(kCurrentTeamWork) : -1);
}

std::uint32_t TeamSupportSlots::getSlotCount() const {
    const std::int32_t work = m_facts != nullptr ? m_facts->getWork(kSlotCountWork) : 0;
    // A work value of 5 gives 2 and -1 gives 0, so the result can bound a loop over a team's
    // slots.
    return static_cast<std::uint32_t>(std::clamp(work, 0, static_cast<std::int32_t>(kSlots)));
}

std::uint16_t TeamSupportSlots::getSlot(std::uint32_t team, std::uint32_t slot) const {
    return team < kTeams && slot < kSlots ? static_cast<std::uint16_t>(m_support[team][slot]) : kNone;
}

std::uint16_t TeamSupportSlots::getBackup(std::uint32_t team, std::uint32_t slot) const {
    return team < kTeams && slot < kSlots ? static_cast<std::uint16_t>(m_supportBackup[team][slot]) : kNone;
}

bool TeamSupportSlots::isTeamOpen(std::int32_t team) const {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return false;
    }
    const std::uint32_t own = teamRouteBit(static_cast<std::uint32_t>(t));
    // A team without a route bit is open even when no facts are attached.
    if (own == 0) {
        return true;
    }
    // A route's team needs another route unlocked beside its own.
    return m_facts != nullptr && (m_facts->expandFlagMask(own) & ~own) != 0;
}

bool TeamSupportSlots::isSupportCandidate(std::uint16_t character) const {
    if (character == kNone || m_facts == nullptr) {
        return false;
    }
    // For 52 and 53 one of their two flags is enough, whatever their menu bits say. Other
    // characters need both bits in the set in use.
    if ((character == 52 && (m_facts->checkFlag(29275) || m_facts->checkFlag(906))) ||
        (character == 53 && (m_facts->checkFlag(29274) || m_facts->checkFlag(907)))) {
        return true;
    }
    return m_facts->checkMenuChrFlag(character, kRosterBit, -1) && m_facts->checkMenuChrFlag(character, kSupportBit, -1);
}

bool TeamSupportSlots::isInFrontLine(std::int32_t team, std::uint16_t character) const {
    const std::int32_t t = resolveTeam(team);
    if (t < 0 || character == kNone || m_facts == nullptr) {
        return false;
    }
    std::int32_t limit = m_facts->getWork(kFrontLimitWork + static_cast<std::uint32_t>(t));
    // A limit of 0 or one above the default means the default, so a work value that was never set
    // does not empty the front line.
    if (limit < 1 || limit > kDefaultFrontLimit) {
        limit = kDefaultFrontLimit;
    }
    const std::int32_t place = m_facts->findInTeam(static_cast<std::uint32_t>(t), character);
    // Places count from 0: a limit of 3 covers places 0, 1 and 2, and place 3 is no longer in
    // front.
    return place >= 0 && place < limit;
}

bool TeamSupportSlots::standsInFrontLine(std::uint32_t team, std::uint16_t character) const {
    if (!isInFrontLine(static_cast<std::int32_t>(team), character)) {
        return false;
    }
    // The away bit is kept per flag set, so team 8 reads it from the dungeon's set and the others
    // from the normal one.
    const std::int32_t set = team == kDungeonTeam ? kDungeonFlagSet : kNormalFlagSet;
    return !m_facts->checkMenuChrFlag(character, kAwayBit, set);
}

// The caller provides out with room for kTeams entries. At least one entry is written, so a team
// is at the least tested against itself.
std::uint32_t TeamSupportSlots::groupOf(std::uint32_t team, const std::int32_t* group, std::uint32_t groupLength,
                                        std::int32_t* out) const {
    if (group != nullptr) {
        // The cap keeps the copy within out. A list that lacks the team in its first 15 entries is
        // ignored, and the default group applies.
        const std::uint32_t length = std::min(groupLength, kTeams);
        if (std::find(group, group + length, static_cast<std::int32_t>(team)) != group + length) {
            std::copy(group, group + length, out);
            return length;
        }
    }
    if (teamRouteBit(team) != 0) {
        std::copy(std::begin(kRouteGroup), std::end(kRouteGroup), out);
        return static_cast<std::uint32_t>(std::size(kRouteGroup));
    }
    out[0] = static_cast<std::int32_t>(team);
    return 1;
}

std::uint16_t TeamSupportSlots::getMember(std::uint32_t slot, std::int32_t team) const {
    const std::int32_t t = resolveTeam(team);
    // A closed team or a member who no longer qualifies reads as empty, but the stored id stays
    // and shows again once the conditions hold.
    if (t < 0 || slot >= kSlots || !isTeamOpen(t)) {
        return kNone;
    }
    const std::uint16_t member = static_cast<std::uint16_t>(m_support[t][slot]);
    return isSupportCandidate(member) ? member : kNone;
}

// The caller provides out with room for kSlots entries, the highest count getSlotCount can give.
std::uint32_t TeamSupportSlots::getMembers(std::uint16_t* out, std::int32_t team) const {
    const std::uint32_t count = getSlotCount();
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        out[slot] = getMember(slot, team);
    }
    return count;
}

std::int32_t TeamSupportSlots::check(std::uint16_t character, std::int32_t team, std::uint32_t slot,
                                     const std::int32_t* group, std::uint32_t groupLength) const {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return kNoTeam;
    }
    // Emptying a slot breaks no rule, so this comes before the group walk and the test for a free
    // slot.
    if (character == kNone) {
        return kAllowed;
    }
    std::int32_t teams[kTeams];
    const std::uint32_t length = groupOf(static_cast<std::uint32_t>(t), group, groupLength, teams);
    std::int32_t result = kAllowed;
    for (std::uint32_t n = 0; n < length; ++n) {
        const std::int32_t g = resolveTeam(teams[n]);
        if (g < 0) {
            continue;
        }
        if (standsInFrontLine(static_cast<std::uint32_t>(g), character)) {
            return kInFrontLine;
        }
        // The conflict inside the team is only noted, so a later team of the group can still
        // answer kInFrontLine. With group 10, 9, 11, a character in the other slot of team 10 and
        // in the front line of team 9 gives 4, not 5. The index 1 - slot holds only while a team
        // has two slots.
        if (g == t && slot < kSlots) {
            // Its own slot may take it again; the team's other slot may not.
            if (m_support[t][1 - slot] == character) {
                result = kInOtherSlot;
            }
        } else if (m_support[g][0] == character || m_support[g][1] == character) {
            return kInOtherSlot;
        }
    }
    // Without a fixed slot, a conflict has already returned above, so result is still kAllowed
    // when the search for a free slot decides.
    if (slot < kSlots) {
        return result;
    }
    return firstFreeSlot(t, true) >= 0 ? result : kNoFreeSlot;
}

bool TeamSupportSlots::setMember(std::uint16_t character, bool checked, std::uint32_t slot, std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    // An unchecked call skips the group rules but still needs a valid team and, for slot 2 and
    // above, a free usable slot.
    if (t < 0 || (checked && check(character, t, slot) != kAllowed)) {
        return false;
    }
    if (slot >= kSlots) {
        const std::int32_t free = firstFreeSlot(t, true);
        if (free < 0) {
            return false;
        }
        slot = static_cast<std::uint32_t>(free);
    }
    m_support[t][slot] = character;
    return true;
}

void TeamSupportSlots::setMembers(const std::uint16_t* ids, std::uint32_t count, bool checked, std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return;
    }
    // The old members go first, or they would block the new ones: turning 3, 7 into 7, 3 would be
    // refused because 7 still held the other slot. An id that check refuses leaves its slot empty.
    clearTeam(t);
    for (std::uint32_t slot = 0; slot < std::min(count, kSlots); ++slot) {
        if (ids[slot] != kNone) {
            (void)setMember(ids[slot], checked, slot, t);
        }
    }
}

std::int32_t TeamSupportSlots::validateAll(const std::int32_t* group, std::uint32_t groupLength, bool clear) {
    std::int32_t result = kAllowed;
    // Teams are walked upwards, so with clear the first holder keeps a duplicate and the later
    // ones lose it: a character in teams 9 and 11 stays in 9. Without clear nothing changes, and
    // each of the two slots reports the other.
    for (std::uint32_t team = 0; team < kTeams; ++team) {
        std::int32_t teams[kTeams];
        const std::uint32_t length = groupOf(team, group, groupLength, teams);
        for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
            const std::uint16_t member = static_cast<std::uint16_t>(m_support[team][slot]);
            if (member == kNone) {
                continue;
            }
            for (std::uint32_t n = 0; n < length; ++n) {
                // Group entries are taken as plain indices here, so a negative one is skipped,
                // whereas check would resolve it.
                if (teams[n] >= 0 && teams[n] < static_cast<std::int32_t>(kTeams) &&
                    standsInFrontLine(static_cast<std::uint32_t>(teams[n]), member)) {
                    result = kInFrontLine;
                    if (clear) {
                        m_support[team][slot] = kNone;
                    }
                    break;
                }
            }
            // This is empty only if the front-line test just cleared it. Without clear the
            // duplicate test still runs and may replace kInFrontLine in result.
            if (m_support[team][slot] == kNone) {
                continue;
            }
            for (std::uint32_t n = 0; n < length; ++n) {
                if (teams[n] < 0 || teams[n] >= static_cast<std::int32_t>(kTeams)) {
                    continue;
                }
                const std::uint32_t g = static_cast<std::uint32_t>(teams[n]);
                for (std::uint32_t other = 0; other < kSlots; ++other) {
                    if ((g != team || other != slot) && m_support[g][other] == member) {
                        result = kInOtherSlot;
                        if (clear) {
                            m_support[g][other] = kNone;
                        }
                    }
                }
            }
        }
    }
    return result;
}

// Both slots are tested, so a duplicate goes too. The backup keeps the character, and restoreTeam
// can bring it back.
void TeamSupportSlots::removeMember(std::uint16_t character, std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return;
    }
    for (std::int32_t& slot : m_support[t]) {
        if (slot == character) {
            slot = kNone;
        }
    }
}

void TeamSupportSlots::clearTeam(std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    if (t >= 0) {
        m_support[t][0] = kNone;
        m_support[t][1] = kNone;
    }
}

void TeamSupportSlots::copyTeam(std::int32_t destination, std::int32_t source, bool raw) {
    const std::int32_t to = resolveTeam(destination);
    const std::int32_t from = resolveTeam(source);
    if (to < 0 || from < 0 || to == from) {
        return;
    }
    // A raw copy keeps ids that the rules would refuse, including empty slots.
    if (raw) {
        m_support[to][0] = m_support[from][0];
        m_support[to][1] = m_support[from][1];
        return;
    }
    clearTeam(to);
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        const std::uint16_t member = static_cast<std::uint16_t>(m_support[from][slot]);
        // The source still holds its members during the test, so between teams 9, 10 and 11 each
        // one is refused as kInOtherSlot or kInFrontLine; only a raw copy moves members within
        // that group.
        if (member != kNone && check(member, to, slot) == kAllowed) {
            m_support[to][slot] = member;
        }
    }
}

void TeamSupportSlots::backupTeam(std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    if (t >= 0) {
        m_supportBackup[t][0] = m_support[t][0];
        m_supportBackup[t][1] = m_support[t][1];
    }
}

void TeamSupportSlots::restoreTeam(std::int32_t team, std::int32_t source) {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return;
    }
    // A source outside 0 to 14 means the team's own backup, not the current team.
    const std::int32_t from = source >= 0 && source < static_cast<std::int32_t>(kTeams) ? source : t;
    // The present members are put aside before the clearing, which stops them from blocking the
    // backup's. Slots past the usable count stay empty afterwards.
    const std::int32_t saved[kSlots] = {m_support[t][0], m_support[t][1]};
    clearTeam(t);
    const std::uint32_t usable = getSlotCount();
    for (std::uint32_t slot = 0; slot < usable; ++slot) {
        const std::uint16_t backup = static_cast<std::uint16_t>(m_supportBackup[from][slot]);
        if (check(backup, t, slot) == kAllowed) {
            m_support[t][slot] = backup;
        }
    }
    // Where the backup held someone who may not come back, the member the
    // slot had keeps it when it still may.
    for (std::uint32_t slot = 0; slot < usable; ++slot) {
        if (m_support[t][slot] == kNone && m_supportBackup[from][slot] != kNone && saved[slot] != kNone &&
            check(static_cast<std::uint16_t>(saved[slot]), t, slot) == kAllowed) {
            m_support[t][slot] = saved[slot];
        }
    }
}

std::int32_t TeamSupportSlots::firstFreeSlot(std::int32_t team, bool useSlotCount) const {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return -1;
    }
    const std::uint32_t count = useSlotCount ? getSlotCount() : kSlots;
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        if (m_support[t][slot] == kNone) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return -1;
}

void TeamSupportSlots::exportSlots(std::uint8_t* members, std::uint8_t* backups, std::uint32_t teams,
                                   std::uint32_t width) const {
    for (std::uint32_t team = 0; team < teams; ++team) {
        for (std::uint32_t k = 0; k < width; ++k) {
            // The caller's table may be larger than this one; cells without a slot here are
            // written as 0. With width 4, slot 1 of team 3 is byte 13.
            const bool held = team < kTeams && k < kSlots;
            // kNone plus 1 is 65536, which narrows to 0. Ids 0 to 254 fit the byte.
            members[team * width + k] = held ? static_cast<std::uint8_t>(m_support[team][k] + 1) : 0;
            backups[team * width + k] = held ? static_cast<std::uint8_t>(m_supportBackup[team][k] + 1) : 0;
        }
    }
}

void TeamSupportSlots::importSlots(const std::uint8_t* members, const std::uint8_t* backups, std::uint32_t teams,
                                   std::uint32_t width) {
    // Teams and slots that a smaller saved table lacks stay kNone through this, and the dungeon
    // party is read anew.
    reset();
    for (std::uint32_t team = 0; team < std::min(teams, kTeams); ++team) {
        for (std::uint32_t k = 0; k < std::min(width, kSlots); ++k) {
            // The width has to be the one used for the export, as it sets where each team's bytes
            // begin.
            m_support[team][k] = slotId(members[team * width + k]);
            m_supportBackup[team][k] = slotId(backups[team * width + k]);
        }
    }
}
