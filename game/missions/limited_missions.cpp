// Limited missions: ten active slots and a ring of 50 finished ones, kept in
// the tracker's saved image, filled by scripts from the definitions of the
// mission table.
#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/missions/mission_mgr.h"

namespace {

// The four areas follow each other without a gap: 4804 + 10 * 56 = 5364 for the sequence number,
// four bytes later the ring at 5368, and 5368 + 50 * 56 = 8168 for its write position. Changing a
// slot count or the record size moves everything behind it and breaks existing saved images.
constexpr std::uint32_t kLimitedOffset = 4804;
constexpr std::uint32_t kSeqOffset = 5364;
constexpr std::uint32_t kHistoryOffset = 5368;
constexpr std::uint32_t kHistoryPosOffset = 8168;
constexpr std::uint32_t kStateBytes = 56;
constexpr std::uint8_t kCompleted = 2;
constexpr std::uint8_t kFinished = 3;
constexpr std::int16_t kGroupKind = 2;

// Copies bytes instead of casting the pointer, so the image needs no particular alignment and no
// aliasing rule is broken. The bytes are in the machine's own order.
template <class T>
T readAt(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void writeAt(std::uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

}  // namespace

// Active and finished records share one numbering: 0 to 9 are the active slots, 10 to 59 the ring.
// Slot 10 lies at 5368 and slot 59 at 5368 + 49 * 56 = 8112. Larger numbers give null, which
// callers must test.
std::uint8_t* MissionMgr::limitedRecord(std::uint32_t slot) {
    if (slot < kLimitedSlots) {
        return m_data + kLimitedOffset + slot * kStateBytes;
    }
    if (slot < kLimitedSlots + kLimitedHistory) {
        return m_data + kHistoryOffset + (slot - kLimitedSlots) * kStateBytes;
    }
    return nullptr;
}

const std::uint8_t* MissionMgr::limitedRecord(std::uint32_t slot) const {
    // The cast is harmless because the other overload just computes an address and writes nothing.
    return const_cast<MissionMgr*>(this)->limitedRecord(slot);
}

// Returns a copy, so changes reach the image only through setLimitedSlot. A slot number out of
// range gives a default state.
MissionMgr::LimitedMissionState MissionMgr::getLimitedSlot(std::uint32_t slot) const {
    LimitedMissionState s;
    const std::uint8_t* at = limitedRecord(slot);
    if (at == nullptr) {
        return s;
    }
    s.id = readAt<std::int16_t>(at);
    // State and item rate are single bytes; the fields after them take two bytes each, up to
    // offset 24. The offsets must match those in setLimitedSlot.
    s.state = at[2];
    s.itemRate = at[3];
    s.group = readAt<std::int16_t>(at + 4);
    s.chr1 = readAt<std::int16_t>(at + 6);
    s.chr2 = readAt<std::int16_t>(at + 8);
    s.createOrder = readAt<std::uint16_t>(at + 10);
    s.completeOrder = readAt<std::uint16_t>(at + 12);
    s.progress = readAt<std::uint16_t>(at + 14);
    s.level = readAt<std::uint16_t>(at + 16);
    s.arts = readAt<std::int16_t>(at + 18);
    s.flags = readAt<std::uint16_t>(at + 20);
    s.craftSet = readAt<std::int16_t>(at + 22);
    return s;
}

void MissionMgr::setLimitedSlot(std::uint32_t slot, const LimitedMissionState& s) {
    std::uint8_t* at = limitedRecord(slot);
    if (at == nullptr) {
        return;
    }
    // Clears the whole record first, since the fields fill just the first 24 of its 56 bytes; the
    // other 32 are stored as zero.
    std::memset(at, 0, kStateBytes);
    writeAt(at, s.id);
    at[2] = s.state;
    at[3] = s.itemRate;
    writeAt(at + 4, s.group);
    writeAt(at + 6, s.chr1);
    writeAt(at + 8, s.chr2);
    writeAt(at + 10, s.createOrder);
    writeAt(at + 12, s.completeOrder);
    writeAt(at + 14, s.progress);
    writeAt(at + 16, s.level);
    writeAt(at + 18, s.arts);
    writeAt(at + 20, s.flags);
    writeAt(at + 22, s.craftSet);
}

// Writes default states to all 60 records and zeroes both counters, so the next mission gets
// creation number 1 and the ring fills from its first place.
void MissionMgr::emptyLimitedSlots() {
    for (std::uint32_t slot = 0; slot < kLimitedSlots + kLimitedHistory; ++slot) {
        setLimitedSlot(slot, LimitedMissionState());
    }
    writeAt<std::int32_t>(m_data + kSeqOffset, 0);
    writeAt<std::int32_t>(m_data + kHistoryPosOffset, 0);
}

// Without a work callback the limit is 0 and no mission can be created. Script values are clamped
// to 0 to 10, so 12 gives 10 and -3 gives 0; the upper bound keeps the search in
// createLimitedMission off the ring's records.
std::uint32_t MissionMgr::getLimitedSlotLimit() const {
    const std::int32_t limit = m_works.get != nullptr ? m_works.get(m_works.owner, kSlotLimitWork) : 0;
    return static_cast<std::uint32_t>(limit < 0 ? 0 : (limit > 10 ? 10 : limit));
}

// True while the group names a first mission with a valid level whose flag exists and isn't set
// yet. A flag number of 0 means there is no flag to wait for.
bool MissionMgr::isFirstMissionPending(const CharGroup& group) const {
    return group.firstMission != -1 && group.firstLevel < kLimitedLevels && group.firstFlag != 0 && !flagSet(group.firstFlag);
}

// Takes the lowest free slot below the current limit. The record is built in a local state and
// stored at the end, so a failure on the way leaves the slot as it was.
std::uint16_t MissionMgr::createLimitedMission(std::int16_t id, std::uint32_t level, std::int32_t arg,
                                                    std::int32_t value) {
    std::uint16_t slot = kNoSlot;
    const std::uint32_t limit = getLimitedSlotLimit();
    for (std::uint32_t n = 0; n < limit; ++n) {
        const LimitedMissionState s = getLimitedSlot(n);
        // Either mark makes a slot free. A finished mission still occupies its slot until
        // clearLimitedSlots empties it.
        if (s.id == -1 || s.state == 0) {
            slot = static_cast<std::uint16_t>(n);
            break;
        }
    }
    const LimitedMission* mission = m_tables.findLimitedMission(id);
    if (mission == nullptr) {
        frameworkLog(1, "指定された限定ミッション(ID:%d)が見つかりません。\n", static_cast<int>(id));
        return slot;
    }
    if (level >= kLimitedLevels || mission->counts[level] == 0) {
        frameworkLog(1, "限定ミッションの回数インデックス(%d)は不正、または回数指定値がゼロです。\n",
                     static_cast<int>(level));
        // An unusable level is replaced by the lowest one with a count: with counts starting 0, 0,
        // 5 a request for level 0 becomes level 2. If all counts are zero, level 0 is used.
        std::uint32_t lowest = 0;
        while (lowest < kLimitedLevels && mission->counts[lowest] == 0) {
            ++lowest;
        }
        level = lowest < kLimitedLevels ? lowest : 0;
    }
    if (slot == kNoSlot) {
        frameworkLog(1, "これ以上限定ミッションを作成できません。\n");
        return kNoSlot;
    }
    LimitedMissionState s;
    s.id = id;
    s.level = static_cast<std::uint16_t>(level);
    s.itemRate = m_tables.getItemRate();
    // The definition's kind decides what arg and value mean: one character, two characters, or a
    // group number in arg with value ignored.
    switch (mission->kind) {
    case 0: s.chr1 = static_cast<std::int16_t>(arg); break;
    case 1:
        s.chr1 = static_cast<std::int16_t>(arg);
        s.chr2 = static_cast<std::int16_t>(value);
        break;
    case kGroupKind: {
        const CharGroup* group = m_tables.findCharGroup(static_cast<std::int16_t>(arg));
        if (group == nullptr) {
            frameworkLog(1, "指定されたグループミッション(ID:%d)が見つかりません。\n", static_cast<int>(arg));
            return kNoSlot;
        }
        s.group = group->id;
        // The pending state is recorded as it is at creation; setting the group's flag later
        // doesn't change this bit.
        if (isFirstMissionPending(*group)) {
            s.flags |= kLimitedFirstPendingBit;
        }
        break;
    }
    default: break;
    }
    s.flags |= kLimitedNewBit;
    s.state = 1;
    // Drawn after the last check that can fail, so a refused mission uses up no number.
    s.createOrder = static_cast<std::uint16_t>(nextSequence());
    setLimitedSlot(slot, s);
    return slot;
}

// Stores the number it returns, counting up from the last one given. The first after
// emptyLimitedSlots is 1, which keeps 0 free to mean "no number" in renumberLimited.
std::int32_t MissionMgr::nextSequence() {
    const std::int32_t sequence = readAt<std::int32_t>(m_data + kSeqOffset) + 1;
    writeAt(m_data + kSeqOffset, sequence);
    return sequence;
}

// Sets the last number given, not the next: after setSequence(7), nextSequence returns 8.
void MissionMgr::setSequence(std::int32_t value) { writeAt(m_data + kSeqOffset, value); }

void MissionMgr::archiveLimited(const LimitedMissionState& s) {
    std::int32_t position = readAt<std::int32_t>(m_data + kHistoryPosOffset);
    // The position comes from the saved image, so a value outside 0 to 49 restarts at 0 instead of
    // reaching past the ring.
    if (position < 0 || position >= static_cast<std::int32_t>(kLimitedHistory)) {
        position = 0;
    }
    setLimitedSlot(kLimitedSlots + static_cast<std::uint32_t>(position), s);
    // After position 49 the next write goes to 0 again, replacing what was stored there a full
    // round earlier.
    writeAt<std::int32_t>(m_data + kHistoryPosOffset, (position + 1) % static_cast<std::int32_t>(kLimitedHistory));
}

// Empties the finished slots, or all ten with clearAll. Unfinished missions removed that way never
// enter the ring, even with archive set.
void MissionMgr::clearLimitedSlots(bool clearAll, bool archive) {
    // Counts down from 9 to 0; the test comes before the decrement, so the unsigned counter ends
    // the loop correctly. Among missions archived in one call, higher slots enter the ring first.
    for (std::uint32_t n = kLimitedSlots; n-- > 0;) {
        const LimitedMissionState s = getLimitedSlot(n);
        const bool finished = s.id != -1 && s.state == kFinished;
        if (!clearAll && !finished) {
            continue;
        }
        if (archive && finished) {
            archiveLimited(s);
        }
        setLimitedSlot(n, LimitedMissionState());
    }
}

// Closes the gaps in the creation and completion numbers. Ring creation numbers 40 and 12 become 2
// and 1, and the next group carries on from 3. Since the ring comes first, finished missions get
// lower numbers than active ones.
void MissionMgr::renumberLimited() {
    // Four groups in order, each sorted by its value, numbered on across them.
    struct Entry {
        std::uint16_t value;
        std::uint16_t* place;
    };
    // Room for two entries per record, as one record can have both a creation and a completion
    // number: 2 * 60 = 120.
    Entry entries[2 * (kLimitedSlots + kLimitedHistory)];
    LimitedMissionState states[kLimitedSlots + kLimitedHistory];
    for (std::uint32_t n = 0; n < kLimitedSlots + kLimitedHistory; ++n) {
        states[n] = getLimitedSlot(n);
    }
    std::uint32_t count = 0;
    std::uint16_t next = 0;
    const auto group = [&](std::uint32_t first, std::uint32_t last, bool completion) {
        const std::uint32_t start = count;
        for (std::uint32_t n = first; n < last; ++n) {
            // A reference into states, so numbering through the entry's pointer changes the copy
            // that is written back below.
            std::uint16_t& value = completion ? states[n].completeOrder : states[n].createOrder;
            // Empty records and the value 0, which stands for no number, stay out and are left
            // unchanged.
            if (states[n].id != -1 && value != 0) {
                entries[count++] = {value, &value};
            }
        }
        // Sorts just this group's part of the array. Equal values keep their slot order and still
        // receive different numbers.
        std::stable_sort(entries + start, entries + count,
                         [](const Entry& a, const Entry& b) { return a.value < b.value; });
        for (std::uint32_t n = start; n < count; ++n) {
            *entries[n].place = ++next;
        }
    };
    group(kLimitedSlots, kLimitedSlots + kLimitedHistory, false);
    group(kLimitedSlots, kLimitedSlots + kLimitedHistory, true);
    group(0, kLimitedSlots, false);
    group(0, kLimitedSlots, true);
    for (std::uint32_t n = 0; n < kLimitedSlots + kLimitedHistory; ++n) {
        setLimitedSlot(n, states[n]);
    }
    // The last number handed out becomes the sequence, so the next created mission follows
    // directly on it.
    setSequence(next);
}
