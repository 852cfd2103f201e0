// Limited missions advancing by the events battle and field report, their
// completion, the finish that hands them to the history, and the rewards.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/missions/mission_mgr.h"

namespace {

// The counters a completion adds to.
constexpr std::uint32_t kCompletedCounter = 11;
constexpr std::uint32_t kFirstGroupCounter = 12;

// What an event's lists must hold before a mission moves on; passesCheck carries out the test
// behind each value.
enum class Check { None, Character, Craft, Pair, Group, Arts, NoMatch };

// The check an event kind needs to advance a mission of the code, NoMatch
// when the code does not listen to that kind.
Check checkFor(std::uint16_t code, std::uint32_t kind) {
    // A mission of code 0 listens to every event kind and asks nothing of the lists.
    if (code == 0) {
        return Check::None;
    }
    // Codes and kinds run in step inside a range: code 258 is the third of 256 to 261, so it
    // answers only to kind 0 + 2 = 2. The ranges below cover the kinds 0 to 33 without a gap, so a
    // new code must keep its place in the run.
    const auto in = [&](std::uint16_t first, std::uint16_t last, std::uint32_t firstKind) {
        return code >= first && code <= last && kind == firstKind + (code - first);
    };
    if (in(256, 261, 0) || in(263, 264, 7)) {
        return Check::Character;
    }
    if (in(262, 262, 6)) {
        return Check::Craft;
    }
    if (in(512, 516, 9)) {
        return Check::Pair;
    }
    if (in(768, 776, 14)) {
        return Check::Group;
    }
    if (in(1025, 1025, 23)) {
        return Check::Arts;
    }
    if (in(1026, 1028, 24) || in(1281, 1287, 27)) {
        return Check::None;
    }
    return Check::NoMatch;
}

struct IdSpan {
    const std::int16_t* ids = nullptr;
    std::uint32_t count = 0;
    // The null test comes first because std::find may not walk a missing list; an empty list
    // simply contains nothing.
    bool contains(std::int16_t id) const { return ids != nullptr && std::find(ids, ids + count, id) != ids + count; }
};

}  // namespace

// The first list carries the main ids of the event, and the other two are read only by the group
// check. A mission of the general kind waives the match against the slot's own characters, but not
// the arts check or the craft check as a whole.
bool MissionMgr::passesCheck(std::uint32_t kind, const LimitedMissionState& slot, const LimitedMission& mission,
                             const EventCharacters& event) const {
    const Check check = checkFor(mission.code, kind);
    const bool general = mission.kind == kGeneralKind;
    const IdSpan first{event.list[0], event.count[0]};
    switch (check) {
    case Check::None: return true;
    case Check::NoMatch: return false;
    case Check::Character: return general || (first.count != 0 && first.contains(slot.chr1));
    case Check::Pair: return general || (first.count != 0 && first.contains(slot.chr1) && first.contains(slot.chr2));
    case Check::Arts: return first.count >= 1 && first.ids[0] == slot.arts;
    // Here the first list is a pair, not a set: the character at 0 and the craft used at 1, so two
    // entries are needed before either is read. A general mission takes any character, but the
    // slot's craft set must still belong to the one who acted.
    case Check::Craft: {
        if (first.count < 2 || (!general && first.ids[0] != slot.chr1)) {
            return false;
        }
        const CraftSet* set = m_tables.findCraftSet(slot.craftSet);
        if (set == nullptr || set->chr != first.ids[0]) {
            return false;
        }
        const std::int16_t used = first.ids[1];
        // A reported craft of -1 passes for any craft of the set; otherwise it must be one of the
        // set's four.
        return used == -1 || std::find(set->crafts, set->crafts + 4, used) != set->crafts + 4;
    }
    case Check::Group: {
        if (general) {
            return true;
        }
        const CharGroup* group = m_tables.findCharGroup(slot.group);
        if (group == nullptr) {
            return false;
        }
        // Every member must appear in one of the three lists, and enough of them in the first. The
        // number needed is the count of enabled members, at most 4: with five enabled it is 4,
        // with three it is 3.
        std::uint32_t inFirst = 0;
        std::uint32_t enabled = 0;
        for (std::uint32_t n = 0; n < group->memberCount && n < 6; ++n) {
            const std::int16_t member = group->members[n];
            bool found = false;
            // The search stops at the first list that holds the member, so nobody is counted twice
            // and a member in both the first and second list counts for the first.
            for (std::uint32_t list = 0; list < 3 && !found; ++list) {
                if (IdSpan{event.list[list], event.count[list]}.contains(member)) {
                    found = true;
                    inFirst += list == 0 ? 1 : 0;
                }
            }
            if (!found) {
                return false;
            }
            // A member without a personal row counts as not enabled, which lowers the number
            // needed in the first list.
            const CharPersonal* personal = m_tables.findCharPersonal(member);
            enabled += personal != nullptr && personal->enabled != 0 ? 1 : 0;
        }
        return inFirst >= std::min<std::uint32_t>(4, enabled);
    }
    }
    return false;
}

// Moves progress only; a mission that reaches its target stays in progress until
// checkLimitedCompletion runs. The result tells whether the event matched a mission, even one
// already full: at 3 of 3 the count goes to 4, is cut back to 3, nothing is stored, and the answer
// is still true.
bool MissionMgr::reportLimited(std::uint32_t kind, const EventCharacters& event) {
    bool advanced = false;
    for (std::uint32_t n = 0; n < kLimitedSlots; ++n) {
        LimitedMissionState s = getLimitedSlot(n);
        const LimitedMission* mission = s.id != -1 && s.state == kInProgress ? m_tables.findLimitedMission(s.id) : nullptr;
        if (mission == nullptr) {
            continue;
        }
        const std::uint16_t before = s.progress;
        if (passesCheck(kind, s, *mission, event)) {
            // Stops at the top of the 16-bit counter, which would otherwise wrap to 0 and lose all
            // progress.
            if (s.progress != 0xFFFF) {
                ++s.progress;
            }
            advanced = true;
        }
        // The level indexes counts, so a level out of range skips the cap. The cap also applies to
        // missions the event did not match.
        if (s.level < kLimitedLevels) {
            s.progress = std::min(s.progress, mission->counts[s.level]);
        }
        if (s.progress != before) {
            setLimitedSlot(n, s);
        }
    }
    if (advanced) {
        m_limitedDirty = true;
    }
    return advanced;
}

bool MissionMgr::reportLimitedEvent(std::uint32_t kind) { return reportLimited(kind, EventCharacters()); }

// The list points into the event's own values, so the event must outlive the call and must not be
// copied with its pointers.
bool MissionMgr::reportLimitedEvent(std::uint32_t kind, std::int16_t value) {
    EventCharacters event;
    event.values[0] = value;
    event.list[0] = event.values;
    event.count[0] = 1;
    return reportLimited(kind, event);
}

// Order matters for the craft check, which reads value1 as the character and value2 as the craft;
// the pair check accepts the two either way round.
bool MissionMgr::reportLimitedEvent(std::uint32_t kind, std::int16_t value1, std::int16_t value2) {
    EventCharacters event;
    event.values[0] = value1;
    event.values[1] = value2;
    event.list[0] = event.values;
    event.count[0] = 2;
    return reportLimited(kind, event);
}

// The caller's arrays are used in place for the length of the call. A null list gets a count of 0,
// so the checks see it as empty whatever count came with it.
bool MissionMgr::reportLimitedEvent(std::uint32_t kind, const std::int16_t* list1, std::uint32_t count1,
                                    const std::int16_t* list2, std::uint32_t count2, const std::int16_t* list3,
                                    std::uint32_t count3) {
    EventCharacters event;
    event.list[0] = list1;
    event.count[0] = list1 != nullptr ? count1 : 0;
    event.list[1] = list2;
    event.count[1] = list2 != nullptr ? count2 : 0;
    event.list[2] = list3;
    event.count[2] = list3 != nullptr ? count3 : 0;
    return reportLimited(kind, event);
}

// The slot is stored before the counters and flags move. The first-pending bit stays in it, so
// getLimitedRewards still picks the first-time rewards after the group's flag is set.
void MissionMgr::completeLimited(std::uint32_t slot, LimitedMissionState& s) {
    s.state = kCompleted;
    s.completeOrder = static_cast<std::uint16_t>(nextSequence());
    setLimitedSlot(slot, s);
    addCondValue(kCompletedCounter, 1);
    const LimitedMission* mission = m_tables.findLimitedMission(s.id);
    const CharGroup* group = m_tables.findCharGroup(s.group);
    // Both the slot's bit and the group's present answer are needed, so a group no longer pending
    // is not counted again.
    if ((s.flags & kLimitedFirstPendingBit) != 0 && mission != nullptr && mission->kind == kGroupKind &&
        group != nullptr && isFirstMissionPending(*group)) {
        addCondValue(kFirstGroupCounter, 1);
        if (m_works.setFlag != nullptr) {
            m_works.setFlag(m_works.owner, static_cast<std::uint16_t>(group->firstFlag));
        }
        frameworkLog(2, "GroupMission (Group %d): Set FirstCompleteFlag(0x%04x)\n", static_cast<int>(group->id),
                     static_cast<unsigned>(static_cast<std::uint16_t>(group->firstFlag)));
    }
}

bool MissionMgr::checkLimitedCompletion() {
    bool completed = false;
    for (std::uint32_t n = 0; n < kLimitedSlots; ++n) {
        LimitedMissionState s = getLimitedSlot(n);
        const LimitedMission* mission = s.id != -1 && s.state == kInProgress ? m_tables.findLimitedMission(s.id) : nullptr;
        if (mission == nullptr || s.level >= kLimitedLevels) {
            continue;
        }
        const std::uint16_t target = mission->counts[s.level];
        // A target of 0 is met at once. completeLimited stores the slot and takes it out of
        // progress, so a second call does not complete it again.
        if (s.progress >= target) {
            s.progress = target;
            completeLimited(n, s);
            completed = true;
        }
    }
    return completed;
}

// Finishes any filled slot, whatever its state. Read the rewards before a finish that archives,
// since the slot no longer holds the mission afterwards.
void MissionMgr::finishLimited(std::uint32_t slot, bool archive) {
    if (slot >= kLimitedSlots) {
        return;
    }
    LimitedMissionState s = getLimitedSlot(slot);
    if (s.id == -1) {
        return;
    }
    s.state = kFinished;
    setLimitedSlot(slot, s);
    const LimitedMission* mission = m_tables.findLimitedMission(s.id);
    if (mission != nullptr && mission->finishFlag != 0 && m_works.setFlag != nullptr) {
        m_works.setFlag(m_works.owner, static_cast<std::uint16_t>(mission->finishFlag));
    }
    // The history receives the copy already marked finished, and only then is the slot emptied.
    // Without archiving, the finished mission stays in its slot.
    if (archive) {
        archiveLimited(s);
        setLimitedSlot(slot, LimitedMissionState());
    }
}

void MissionMgr::getLimitedRewards(std::uint32_t slot, Zizuz::PArray<ItemCount>& out) const {
    (void)out.reset();
    const LimitedMissionState s = getLimitedSlot(slot);
    const LimitedMission* mission = s.id != -1 ? m_tables.findLimitedMission(s.id) : nullptr;
    if (mission == nullptr) {
        return;
    }
    // An item rate of 0 counts as 1, so a slot without a rate still pays the plain amount.
    const std::uint32_t rate = s.itemRate != 0 ? s.itemRate : 1;
    const auto add = [&](std::int16_t item, std::uint32_t count, bool first) {
        // The rate multiplies only the first reward: with a rate of 2, counts of 3 and 3 give 6
        // and 3. The cap keeps the narrowing to 16 bits from wrapping, so 40000 at a rate of 2
        // gives 65535, not 14464.
        const std::uint32_t given = std::min<std::uint32_t>(first ? count * rate : count, 0xFFFF);
        if (item != kNoRewardItem && given != 0) {
            (void)out.pushBack(ItemCount{item, static_cast<std::uint16_t>(given)});
        }
    };
    // The first-time rewards of a group replace the usual ones and do not depend on the level.
    // Empty entries are left out, so the list may be shorter than three.
    if (mission->kind == kGroupKind && (s.flags & kLimitedFirstPendingBit) != 0) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            add(mission->firstRewards[n].item, mission->firstRewards[n].count, n == 0);
        }
    } else if (s.level < kLimitedLevels) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            add(mission->rewards[n].item, mission->rewards[n].counts[s.level], n == 0);
        }
    }
}
