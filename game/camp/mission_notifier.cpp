/*
 * Turns game events into calls on the mission tracker and, frame by frame, turns the tracker's
 * state into notices. The static methods keep no state: counters pass straight through, while
 * event checks stop early outside Infinity mode. The update scans the limited slots and then the
 * master table, marks what it reports in the tracker and relies on those marks to report it once.
 * A completion found in a battle leaves a voice due in the object, which a later update outside
 * battle plays and clears.
 */
#include "game/camp/mission_notifier.h"

#include "game/missions/mission_mgr.h"

namespace {

constexpr std::uint16_t kNoMissionChar = MissionNotifier::kNoCharacter;
constexpr std::uint32_t kLinkPairCheck = 12;
constexpr std::uint32_t kLowestLevelCounter = 5;
constexpr std::uint32_t kHighestLevelCounter = 6;
constexpr std::uint32_t kLinkLevelCounter = 9;

// The accessory checks of a victory: the check holds when the characters
// wearing any of its codes number at least the characters of the victory.
struct WearRule {
    std::uint32_t check;
    std::uint32_t codes;
};
// Codes that share a mask are alternatives: 104 and 105 give bits 3 and 4, mask 0x18, so one
// character wearing 104 and another wearing 105 both count for check 30.
constexpr WearRule kWearRules[] = {
    {27, MissionNotifier::wornBit(101)},
    {28, MissionNotifier::wornBit(102)},
    {29, MissionNotifier::wornBit(103)},
    {30, MissionNotifier::wornBit(104) | MissionNotifier::wornBit(105)},
    {31, MissionNotifier::wornBit(106)},
    {32, MissionNotifier::wornBit(107) | MissionNotifier::wornBit(108)},
    {33, MissionNotifier::wornBit(111)},
};

bool sees(const Zizuz::PArray<std::uint16_t>& seen, std::uint16_t id) {
    for (const std::uint16_t s : seen) {
        if (s == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MissionNotifier::notifyMissionEvent(MissionMgr& tracker, std::uint32_t kind, std::int32_t value) {
    tracker.setCondValue(kind, value);
}

void MissionNotifier::addMissionCounterValue(MissionMgr& tracker, std::uint32_t kind, std::int32_t value) {
    tracker.addCondValue(kind, value);
}

bool MissionNotifier::checkMissionCondition(MissionMgr& tracker, bool infinity, std::uint32_t kind,
                                            std::uint16_t charA, std::uint16_t charB) {
    if (!infinity) {
        return false;
    }
    if (charA == kNoMissionChar) {
        return tracker.reportLimitedEvent(kind);
    }
    if (charB == kNoMissionChar) {
        return tracker.reportLimitedEvent(kind, static_cast<std::int16_t>(charA));
    }
    return tracker.reportLimitedEvent(kind, static_cast<std::int16_t>(charA), static_cast<std::int16_t>(charB));
}

bool MissionNotifier::checkMissionConditionForActors(MissionMgr& tracker, bool infinity, std::uint32_t kind,
                                                     bool actorA, std::uint16_t idA, bool actorB,
                                                     std::uint16_t idB) {
    if (!actorA && !actorB) {
        return false;
    }
    // An actor that does not exist goes in as kNoCharacter, whatever its id says. With actorB
    // alone, charA is therefore none and the kind is reported without characters.
    return checkMissionCondition(tracker, infinity, kind, actorA ? idA : kNoMissionChar, actorB ? idB : kNoMissionChar);
}

bool MissionNotifier::checkBattleMissionCondition(MissionMgr& tracker, bool infinity, std::uint32_t kind,
                                                  const Zizuz::PArray<std::int16_t>& characters,
                                                  const Zizuz::PArray<std::int16_t>& second,
                                                  const Zizuz::PArray<std::int16_t>& team) {
    if (!infinity) {
        return false;
    }
    return tracker.reportLimitedEvent(kind, characters.begin(), characters.count(), second.begin(), second.count(),
                                      team.begin(), team.count());
}

void MissionNotifier::checkVictoryMissions(MissionMgr& tracker, bool infinity, const VictoryCharacter* characters,
                                           std::uint32_t count) {
    if (!infinity || (characters == nullptr && count != 0)) {
        return;
    }
    // Each linked pair once, whichever of the two comes first.
    Zizuz::PArray<std::uint16_t> seen;
    for (std::uint32_t n = 0; n < count; ++n) {
        const VictoryCharacter& c = characters[n];
        // A pair turns up twice when both partners are in the list. Id 3 with partner 7 is
        // reported and records both ids, so the later entry 7 with partner 3 is skipped.
        if (c.partner == kNoMissionChar || sees(seen, c.id) || sees(seen, c.partner)) {
            continue;
        }
        (void)seen.pushBack(c.id);
        (void)seen.pushBack(c.partner);
        (void)checkMissionCondition(tracker, true, kLinkPairCheck, c.id, c.partner);
    }
    for (const WearRule& rule : kWearRules) {
        std::uint32_t wearing = 0;
        for (std::uint32_t n = 0; n < count; ++n) {
            // A character adds at most 1 per rule, even when it wears both alternatives of a mask.
            wearing += (characters[n].wornCodes & rule.codes) != 0 ? 1 : 0;
        }
        // wearing cannot exceed count, so this asks for every character: of four, three wearers
        // fail and four pass.
        if (wearing >= count) {
            (void)checkMissionCondition(tracker, true, rule.check, kNoMissionChar, kNoMissionChar);
        }
    }
}

void MissionNotifier::updateLinkLevelMissionCount(MissionMgr& tracker, std::int32_t highestLevel, bool frozen) {
    if (!frozen) {
        tracker.setCondValue(kLinkLevelCounter, highestLevel);
    }
}

void MissionNotifier::updateLevelMissionCounts(MissionMgr& tracker, const std::int32_t* levels, std::uint32_t count,
                                               bool frozen) {
    if (frozen || levels == nullptr || count == 0) {
        return;
    }
    // Both start from the first level, not from 0, or the lowest could never rise above 0. Levels
    // 12, 9 and 15 give 9 and 15.
    std::int32_t lowest = levels[0];
    std::int32_t highest = levels[0];
    for (std::uint32_t n = 1; n < count; ++n) {
        lowest = levels[n] < lowest ? levels[n] : lowest;
        highest = levels[n] > highest ? levels[n] : highest;
    }
    tracker.setCondValue(kLowestLevelCounter, lowest);
    if (highest != 0) {
        tracker.setCondValue(kHighestLevelCounter, highest);
    }
}

void MissionNotifier::markCompletionVoice(std::uint16_t slot, std::uint16_t rowKind) {
    // A newer slot replaces the waiting one unless the last recorded kind is the group kind and
    // the new one is not. Kinds 1 then 2 leave the second slot due; kinds 2 then 1 keep the first.
    if (m_voiceDue == kNoVoice || m_lastMissionKind != kGroupMission || rowKind == kGroupMission) {
        m_voiceDue = slot;
    }
    m_lastMissionKind = rowKind;
}

void MissionNotifier::update(float, MissionMgr& tracker, MissionNoticeHost& host) {
    // Returning here marks nothing in the tracker, so completions and openings held back now are
    // still found by a later frame.
    if (host.holdsNotices()) {
        return;
    }
    const bool battle = host.isBattleFrame();
    if (battle && host.holdsBattleNotices()) {
        return;
    }
    // Limited missions newly completed: each its notice; in a battle also
    // the voice and the character group for the result.
    for (std::uint32_t slot = 0; slot < MissionMgr::kLimitedSlots; ++slot) {
        const MissionMgr::LimitedMissionState s = tracker.getLimitedSlot(slot);
        if (s.state != MissionMgr::kCompleted || (s.flags & MissionMgr::kViewBit0) != 0) {
            continue;
        }
        // The view 0 marked here pairs with the kViewBit0 tested above; without the mark the same
        // slot would be queued again on each frame.
        tracker.markLimitedDoneSeen(0, static_cast<std::int32_t>(slot));
        host.queueNotice(0, static_cast<std::uint16_t>(slot), MissionMgr::kCompleted);
        if (battle) {
            markCompletionVoice(static_cast<std::uint16_t>(slot),
                                static_cast<std::uint16_t>(tracker.getLimitedKind(slot)));
            Zizuz::PArray<std::int16_t> members;
            // A negative group or a failed member lookup hands nothing to the result. The list is
            // new for each slot, so members of two missions do not mix.
            if (const std::int16_t group = tracker.getLimitedGroup(slot);
                group >= 0 && tracker.getGroupMembers(group, members)) {
                host.handGroupToResult(group, members);
            }
        }
    }
    // Limited missions newly available: one notice for them all.
    bool available = false;
    for (std::uint32_t slot = 0; slot < MissionMgr::kLimitedSlots; ++slot) {
        const MissionMgr::LimitedMissionState s = tracker.getLimitedSlot(slot);
        // Any state but 0 passes, completed ones included, as long as the noticed bit is clear.
        // Each slot found is marked by itself although they share one notice.
        if (s.state != 0 && (s.flags & MissionMgr::kLimitedNoticedBit) == 0) {
            tracker.markLimitedNoticed(static_cast<std::int32_t>(slot));
            available = true;
        }
    }
    if (available) {
        host.queueNotice(0, kNoMissionChar, MissionMgr::kInProgress);
    }
    // The master missions and the voice below wait for a frame outside battle; a voice marked
    // above stays due until then.
    if (battle) {
        return;
    }
    // Master missions newly completed, each its notice; those newly
    // available (rows marked for notice) one notice, none when mission 0 is
    // among them.
    available = false;
    bool first = false;
    std::uint32_t rows = 0;
    for (const MissionMgr::MasterMission& mission : tracker.tables().getMasterMissions()) {
        // Two limits are needed because the id comes from the row and not from its position: this
        // one bounds the scan, the next keeps an id beyond the range away from the tracker's
        // getters.
        if (rows++ >= MissionMgr::kMasterMissions) {
            break;
        }
        const auto id = static_cast<std::uint16_t>(mission.id);
        if (id >= MissionMgr::kMasterMissions) {
            continue;
        }
        const std::uint8_t state = tracker.getMasterState(id);
        const std::uint16_t flags = tracker.getMasterFlags(id);
        // This test and the next are independent and use the flags read above, so a row cleared
        // before its opening was noticed gives its own notice and also counts as newly available.
        if (state == MissionMgr::kCleared && (flags & MissionMgr::kViewBit0) == 0) {
            tracker.markClearSeen(0, id);
            host.queueNotice(1, id, MissionMgr::kCleared);
        }
        if (mission.notice != 0 && state != MissionMgr::kClosed && (flags & MissionMgr::kMasterNoticedBit) == 0) {
            tracker.markNoticed(id);
            available = true;
            first = first || id == 0;
        }
    }
    // The rows found in this pass are already marked, so when mission 0 suppresses the notice it
    // is dropped for the others too, not postponed.
    if (available && !first) {
        host.queueNotice(1, kNoMissionChar, MissionMgr::kOpen);
    }
    if (m_voiceDue != kNoVoice) {
        // The completion voice is the party's.
        m_mode = kPartyWide;
        // The mode is set before this call so that a host asking for it while playing already gets
        // the party. Clearing the due slot afterwards lets the next completion claim the voice
        // whatever its kind.
        host.playCompletionVoice();
        m_voiceDue = kNoVoice;
        m_lastMissionKind = 0;
    }
}

std::uint16_t getMissionStatusIcon(const MissionMgr& tracker, std::int32_t set, std::uint16_t id,
                                   std::int32_t status) {
    // Status 0 asks for a lookup. If the tracker also answers 0, the mission takes the icon for
    // not completed. Any set other than 1 is treated as limited.
    if (status == 0) {
        status = set == 1 ? tracker.getMasterState(id) : tracker.getLimitedState(id);
    }
    if (set == 1) {
        return status == 2 ? 205 : 206;
    }
    return status == 2 ? 203 : 204;
}

void getMissionTitle(const MissionMgr& tracker, std::int32_t set, std::uint16_t id, char* out, std::uint32_t size,
                     std::int32_t style) {
    if (out == nullptr || size == 0) {
        return;
    }
    // Emptied first, so out is a valid string even if the title getter writes nothing.
    out[0] = '\0';
    if (set == 1) {
        tracker.getMasterTitle(static_cast<std::int16_t>(id), out, size, style);
    } else {
        tracker.getLimitedTitle(id, out, size, style);
    }
}
