// What the mission screens, the field notices, the party screens, battle and
// the scripts ask of the limited slots: one slot's values and texts, the
// marks, and the sorted lists. A slot number that names nothing gives the
// neutral answer.
#include <algorithm>

#include "game/missions/mission_mgr.h"

namespace {


// The codes that give a character's second mark.
bool isMarkedCode(std::uint16_t code) { return code == 259 || (code > 768 && code <= 776); }

}  // namespace

// An empty slot reads as state 0 whatever its state field holds, so callers can test the state
// alone.
std::uint8_t MissionMgr::getLimitedState(std::uint32_t slot) const {
    const LimitedMissionState s = getLimitedSlot(slot);
    return s.id != -1 ? s.state : 0;
}

std::int16_t MissionMgr::getLimitedKind(std::uint32_t slot) const {
    const LimitedMissionState s = getLimitedSlot(slot);
    const LimitedMission* mission = m_tables.findLimitedMission(s.id);
    return mission != nullptr ? mission->kind : -1;
}

std::int16_t MissionMgr::getLimitedGroup(std::uint32_t slot) const { return getLimitedSlot(slot).group; }

// The level is checked before it indexes the counts; an unknown mission or a level out of range
// gives an empty Progress. A null out is ignored.
void MissionMgr::getLimitedProgress(std::uint32_t slot, Progress* out) const {
    if (out == nullptr) {
        return;
    }
    const LimitedMissionState s = getLimitedSlot(slot);
    const LimitedMission* mission = m_tables.findLimitedMission(s.id);
    *out = mission != nullptr && s.level < kLimitedLevels ? Progress{s.progress, mission->counts[s.level]} : Progress{};
}

bool MissionMgr::isLimitedNew(std::uint32_t slot) const {
    const LimitedMissionState s = getLimitedSlot(slot);
    return s.id != -1 && s.state != 0 && (s.flags & kLimitedNewBit) != 0;
}

// The kind is not kept in the slot, so it comes from the mission's row through getLimitedKind.
bool MissionMgr::isFirstGroupPending(std::uint32_t slot) const {
    const LimitedMissionState s = getLimitedSlot(slot);
    return s.state == kInProgress && (s.flags & kLimitedFirstPendingBit) != 0 && getLimitedKind(slot) == kGroupKind;
}

// Solo and duo missions name their characters in the slot, while a group mission names only the
// group and takes the members from its row. Other kinds leave the list empty.
void MissionMgr::getLimitedCharacters(std::uint32_t slot, Zizuz::PArray<std::int16_t>& out) const {
    (void)out.reset();
    const LimitedMissionState s = getLimitedSlot(slot);
    switch (getLimitedKind(slot)) {
    case kSoloKind: (void)out.pushBack(s.chr1); break;
    case kDuoKind:
        (void)out.pushBack(s.chr1);
        (void)out.pushBack(s.chr2);
        break;
    case kGroupKind: (void)getGroupMembers(s.group, out); break;
    default: break;
    }
}

// Reads at most six members even if the row claims more. False means an unknown group or one
// without members, and the list is then empty.
bool MissionMgr::getGroupMembers(std::int16_t group, Zizuz::PArray<std::int16_t>& out) const {
    (void)out.reset();
    const CharGroup* row = m_tables.findCharGroup(group);
    if (row == nullptr) {
        return false;
    }
    for (std::uint32_t n = 0; n < row->memberCount && n < 6; ++n) {
        (void)out.pushBack(row->members[n]);
    }
    return out.count() != 0;
}

void MissionMgr::formatLimitedText(std::uint32_t slot, std::int32_t which, std::uint32_t limit, char* out,
                                   std::uint32_t outSize, std::int32_t style) const {
    if (out == nullptr || outSize == 0) {
        return;
    }
    // Ends the buffer before the lookup, so an empty slot or unknown mission leaves an empty text
    // and not the caller's old bytes.
    out[0] = '\0';
    const LimitedMissionState s = getLimitedSlot(slot);
    const LimitedMission* mission = s.id != -1 ? m_tables.findLimitedMission(s.id) : nullptr;
    if (mission == nullptr) {
        return;
    }
    // Any number other than 0 or 1 takes the description, but only 2 goes on to the texts by group
    // size.
    const TableString* text = which == 0 ? &mission->title : which == 1 ? &mission->summary : &mission->description;
    if (which == 2 && mission->kind == kGroupKind) {
        const CharGroup* group = m_tables.findCharGroup(s.group);
        // A group of five takes description5; an unknown group, or a size other than 4, 5 or 6,
        // keeps the plain description.
        const std::uint16_t members = group != nullptr ? group->memberCount : 0;
        text = members == 4   ? &mission->description4
               : members == 5 ? &mission->description5
               : members == 6 ? &mission->description6
                              : text;
    }
    MissionTextParams params;
    fillLimitedTextParams(s, mission, params, style);
    // The smaller of the text's own limit and the buffer wins, so a large buffer does not lengthen
    // the text.
    formatMissionText(out, std::min(limit, outSize), text->text(), &params);
}

void MissionMgr::getLimitedTitle(std::uint32_t slot, char* out, std::uint32_t outSize, std::int32_t style) const {
    formatLimitedText(slot, 0, kTitleBytes, out, outSize, style);
}

void MissionMgr::getLimitedSummary(std::uint32_t slot, char* out, std::uint32_t outSize, std::int32_t style) const {
    formatLimitedText(slot, 1, kSummaryBytes, out, outSize, style);
}

void MissionMgr::getLimitedDescription(std::uint32_t slot, char* out, std::uint32_t outSize,
                                       std::int32_t style) const {
    formatLimitedText(slot, 2, kDescriptionBytes, out, outSize, style);
}

// The slot is a copy, so the cleared bit counts only once it is stored back; empty slots are not
// written.
void MissionMgr::clearLimitedNew(std::uint32_t slot) {
    LimitedMissionState s = getLimitedSlot(slot);
    if (s.id != -1 && s.state != 0) {
        s.flags = static_cast<std::uint16_t>(s.flags & ~kLimitedNewBit);
        setLimitedSlot(slot, s);
    }
}

// Sets the bit of one view on completed and finished missions, which hasCompletedUnseen then tests
// for that same view.
void MissionMgr::markLimitedDoneSeen(std::int32_t view, std::int32_t slot) {
    for (std::uint32_t n = 0; n < kLimitedSlots + kLimitedHistory; ++n) {
        // A slot of -1 stands for all the current slots and leaves the history alone; a single
        // number may also reach into the history, which follows the current slots. Other negative
        // numbers turn into huge unsigned ones and match nothing.
        if (slot == -1 ? n >= kLimitedSlots : static_cast<std::uint32_t>(slot) != n) {
            continue;
        }
        LimitedMissionState s = getLimitedSlot(n);
        if (s.state == kCompleted || s.state == kFinished) {
            s.flags = static_cast<std::uint16_t>(s.flags | viewBit(view));
            setLimitedSlot(n, s);
        }
    }
}

// Takes slot numbers as markLimitedDoneSeen does, but marks a mission in any state except 0 and
// has one bit for all views.
void MissionMgr::markLimitedNoticed(std::int32_t slot) {
    for (std::uint32_t n = 0; n < kLimitedSlots + kLimitedHistory; ++n) {
        if (slot == -1 ? n >= kLimitedSlots : static_cast<std::uint32_t>(slot) != n) {
            continue;
        }
        LimitedMissionState s = getLimitedSlot(n);
        if (s.state != 0) {
            s.flags = static_cast<std::uint16_t>(s.flags | kLimitedNoticedBit);
            setLimitedSlot(n, s);
        }
    }
}

bool MissionMgr::anyLimitedCompleted() const {
    for (std::uint32_t n = 0; n < kLimitedSlots; ++n) {
        if (getLimitedState(n) == kCompleted) {
            return true;
        }
    }
    return false;
}

// Agrees with getCompletedUnseenList on state and bit; change the two together, or a mark may show
// with no list behind it.
bool MissionMgr::hasCompletedUnseen(std::int32_t view) const {
    for (std::uint32_t n = 0; n < kLimitedSlots; ++n) {
        const LimitedMissionState s = getLimitedSlot(n);
        if (s.id != -1 && s.state == kCompleted && (s.flags & viewBit(view)) == 0) {
            return true;
        }
    }
    return false;
}

bool MissionMgr::hasLimitedWithoutNotice() const {
    for (std::uint32_t n = 0; n < kLimitedSlots; ++n) {
        const LimitedMissionState s = getLimitedSlot(n);
        if (s.id != -1 && s.state != 0 && (s.flags & kLimitedNoticedBit) == 0) {
            return true;
        }
    }
    return false;
}

bool MissionMgr::anyLimitedKindEnabled() const {
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        if (m_tables.isLimitedKindEnabled(kind)) {
            return true;
        }
    }
    return false;
}

// Gathers bits over the missions in progress: 1 for a solo or duo mission, 2 when its code is
// marked, 4 for a group mission, 8 when that code is marked, 16 for a character not enabled. An
// enabled character in a duo mission of code 259 and a group mission of code 770 gets 1 + 2 + 4 +
// 8 = 15.
std::uint32_t MissionMgr::getCharMissionMarks(std::int16_t chr) const {
    if (chr == -1) {
        return 0;
    }
    const CharPersonal* personal = m_tables.findCharPersonal(chr);
    // A character without a personal row does not get 16, and the group branch below passes it
    // over because it reads the row.
    std::uint32_t marks = personal != nullptr && personal->enabled == 0 ? 16u : 0u;
    for (std::uint32_t n = 0; n < kLimitedSlots; ++n) {
        const LimitedMissionState s = getLimitedSlot(n);
        const LimitedMission* mission = s.id != -1 && s.state == kInProgress ? m_tables.findLimitedMission(s.id) : nullptr;
        if (mission == nullptr) {
            continue;
        }
        // Code 259 and the codes 769 to 776 are marked; 768 is not.
        const bool marked = isMarkedCode(mission->code);
        if ((mission->kind == kSoloKind && s.chr1 == chr) ||
            (mission->kind == kDuoKind && (s.chr1 == chr || s.chr2 == chr))) {
            marks |= 1u | (marked ? 2u : 0u);
        } else if (mission->kind == kGroupKind && personal != nullptr) {
            const CharGroup* group = m_tables.findCharGroup(s.group);
            // The member count is held to six in both places, as the end of the search and the
            // "not found" result must be the same pointer.
            if (group == nullptr ||
                std::find(group->members, group->members + std::min<std::uint16_t>(group->memberCount, 6), chr) ==
                    group->members + std::min<std::uint16_t>(group->memberCount, 6)) {
                continue;
            }
            // For a character not enabled, a group mission gives 8 whatever its code, so with the
            // 16 from above the result is 24.
            if (personal->enabled != 0) {
                marks |= 4u | (marked ? 8u : 0u);
            } else {
                marks |= 8u;
            }
        }
    }
    return marks;
}

// Ranks the kinds for sort 5, lowest first: 2, 3, 0, 1, then anything else, including the -1 of an
// unknown mission.
std::int32_t MissionMgr::getLimitedKindOrder(std::int32_t kind) {
    switch (kind) {
    case 2: return 1;
    case 3: return 2;
    case 0: return 3;
    case 1: return 4;
    default: return 99;
    }
}

// Takes the current slots for which 0 and the history for 1, filters them, sorts them and gives
// back slot numbers. stateMask has one bit per state, so 1 << kCompleted keeps the completed ones.
void MissionMgr::getLimitedList(Zizuz::PArray<std::uint16_t>& out, std::int32_t which, std::int32_t sortKind,
                                std::uint32_t stateMask, std::uint16_t bits, bool invert) const {
    (void)out.reset();
    if (which != 0 && which != 1) {
        return;
    }
    struct Entry {
        LimitedMissionState state;
        std::uint16_t slot;
        std::uint16_t target;
        bool measured;
        std::int32_t kindOrder;
    };
    // One array serves both ranges, so kLimitedHistory must not be smaller than kLimitedSlots.
    Entry entries[kLimitedHistory];
    std::uint32_t count = 0;
    const std::uint32_t first = which == 0 ? 0 : kLimitedSlots;
    const std::uint32_t last = which == 0 ? kLimitedSlots : kLimitedSlots + kLimitedHistory;
    for (std::uint32_t n = first; n < last; ++n) {
        const LimitedMissionState s = getLimitedSlot(n);
        if (s.id == -1 || s.state < kInProgress || s.state > kFinished || (stateMask & (1u << s.state)) == 0) {
            continue;
        }
        // With invert false an entry needs at least one of the bits; with invert true it must have
        // none. Bits of 0 switch the filter off.
        if (bits != 0 && ((s.flags & bits) != 0) == invert) {
            continue;
        }
        const LimitedMission* mission = m_tables.findLimitedMission(s.id);
        // A target of 0 marks the entry as not measured, which keeps it out of the ratio's
        // division below.
        const std::uint16_t target = mission != nullptr && s.level < kLimitedLevels ? mission->counts[s.level] : 0;
        entries[count++] = {s, static_cast<std::uint16_t>(n), target, target != 0,
                            getLimitedKindOrder(mission != nullptr ? mission->kind : -1)};
    }
    // The tie-break of every order: the higher createOrder first, then the lower id.
    const auto byCreation = [](const Entry& a, const Entry& b) {
        return a.state.createOrder != b.state.createOrder ? a.state.createOrder > b.state.createOrder
                                                          : a.state.id < b.state.id;
    };
    const auto before = [&](const Entry& a, const Entry& b) {
        // Progress is compared only when both entries have a target; any other pair falls back to
        // creation order.
        const bool measured = a.measured && b.measured;
        if (sortKind == 3 && measured) {
            // Ratios are whole 1024ths, highest first: 3 of 4 gives 768 and goes before 1 of 2
            // with 512. Close ratios may tie, as 1 and 2 of 3000 both give 0, and then creation
            // order decides.
            const std::uint32_t ra = a.state.progress * 1024u / a.target;
            const std::uint32_t rb = b.state.progress * 1024u / b.target;
            if (ra != rb) {
                return ra > rb;
            }
        } else if (sortKind == 4 && measured) {
            // The fewest steps left go first: 1 of 2 leaves 1 and precedes 5 of 8, which leaves 3.
            // The test keeps progress past the target from wrapping to a huge remainder.
            const std::uint32_t la = a.target > a.state.progress ? a.target - a.state.progress : 0;
            const std::uint32_t lb = b.target > b.state.progress ? b.target - b.state.progress : 0;
            if (la != lb) {
                return la < lb;
            }
        } else if (sortKind == 5 && a.kindOrder != b.kindOrder) {
            return a.kindOrder < b.kindOrder;
        }
        return byCreation(a, b);
    };
    // Sorts 1 and 2 both give plain creation order; a number outside 1 to 5 keeps the slot order.
    if (sortKind >= 1 && sortKind <= 5) {
        // An insertion sort: the partial comparisons of the ratio orders are
        // no strict ordering, and the lists hold at most 50 entries.
        for (std::uint32_t n = 1; n < count; ++n) {
            // A copy is needed because the shifting below overwrites this place.
            const Entry moving = entries[n];
            std::uint32_t at = n;
            while (at > 0 && before(moving, entries[at - 1])) {
                entries[at] = entries[at - 1];
                --at;
            }
            entries[at] = moving;
        }
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)out.pushBack(entries[n].slot);
    }
}

// The inverted filter keeps the missions whose bit for this view is not yet set.
void MissionMgr::getCompletedUnseenList(std::int32_t view, Zizuz::PArray<std::uint16_t>& out) const {
    getLimitedList(out, 0, 1, 1u << kCompleted, viewBit(view), true);
}

// Lists what markLimitedNoticed has not yet marked, in creation order.
void MissionMgr::getLimitedNoticeList(Zizuz::PArray<std::uint16_t>& out) const {
    getLimitedList(out, 0, 1, (1u << kInProgress) | (1u << kCompleted) | (1u << kFinished), kLimitedNoticedBit, true);
}
