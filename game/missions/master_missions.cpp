// Master missions: the opening and clearing pass, and what the mission
// screens, the field notices, the quest journal and the scripts ask of them.
// Every walk goes over the table's rows in order, at most 400 of them, and
// skips ids of 400 and above.
#include <algorithm>
#include <cstring>

#include "game/missions/mission_mgr.h"

namespace {


// Copying the bytes avoids reading a 16-bit value through a byte pointer, which would break the
// alignment and aliasing rules. The value is in the machine's own byte order, and writeU16 matches
// it.
std::uint16_t readU16(const std::uint8_t* at) {
    std::uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void writeU16(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, sizeof value); }

}  // namespace

// In a mission's record the opening order sits at byte 2 and the flags at byte 4, 16 bits each.
// Ids out of range read as 0, and the setters ignore them.
std::uint16_t MissionMgr::getMasterOpenOrder(std::uint32_t id) const {
    return id < kMasterMissions ? readU16(masterRecord(id) + 2) : 0;
}

void MissionMgr::setMasterOpenOrder(std::uint32_t id, std::uint16_t order) {
    if (id < kMasterMissions) {
        writeU16(masterRecord(id) + 2, order);
    }
}

std::uint16_t MissionMgr::getMasterFlags(std::uint32_t id) const {
    return id < kMasterMissions ? readU16(masterRecord(id) + 4) : 0;
}

// Adds bits and leaves the others as they are: flags 0x1 with bits 0x4 become 0x5. It cannot clear
// a bit; clearMasterNew writes the record itself for that.
void MissionMgr::setMasterFlags(std::uint32_t id, std::uint16_t bits) {
    if (id < kMasterMissions) {
        writeU16(masterRecord(id) + 4, static_cast<std::uint16_t>(getMasterFlags(id) | bits));
    }
}

bool MissionMgr::isMasterEnabled() const {
    const std::int16_t flag = m_tables.getMasterHeaderFlag();
    // A header value of 0 means enabled without a condition and -1 means disabled; other values
    // name the flag that decides.
    return flag == 0 || (flag != -1 && flagSet(flag));
}

bool MissionMgr::isMasterNew(std::uint32_t id) const {
    return getMasterState(id) != kClosed && (getMasterFlags(id) & kMasterNewBit) != 0;
}

void MissionMgr::getMasterProgress(std::uint32_t id, Progress* out) const {
    if (out != nullptr) {
        *out = id < kMasterMissions ? m_masterProgress[id] : Progress{};
    }
}

// The list is emptied before the lookup, so an unknown mission leaves it empty instead of keeping
// old rewards. Unused reward slots are skipped.
void MissionMgr::getMasterRewards(std::int16_t id, Zizuz::PArray<ItemCount>& out) const {
    (void)out.reset();
    const MasterMission* mission = m_tables.findMasterMission(id);
    if (mission == nullptr) {
        return;
    }
    for (const ItemCount& reward : mission->rewards) {
        if (reward.item != kNoRewardItem && reward.count != 0) {
            (void)out.pushBack(reward);
        }
    }
}

std::int16_t MissionMgr::getMasterJournalKind(std::int16_t id) const {
    const MasterMission* mission = m_tables.findMasterMission(id);
    return mission != nullptr ? mission->journalKind : 0;
}

bool MissionMgr::anyMasterCleared() const {
    bool found = false;
    // The walk cannot stop early; once found is true, the remaining missions are passed over
    // without reading their state.
    forEachMaster(*this, [&](const MasterMission&, std::uint32_t id) { found = found || getMasterState(id) == kCleared; });
    return found;
}

bool MissionMgr::hasClearedUnseen(std::int32_t view) const {
    bool found = false;
    forEachMaster(*this, [&](const MasterMission&, std::uint32_t id) {
        // Matches kCleared exactly, so a mission already rewarded no longer counts as unseen,
        // whatever its view bit says.
        found = found || (getMasterState(id) == kCleared && (getMasterFlags(id) & viewBit(view)) == 0);
    });
    return found;
}

// Looks for a mission that has a notice, is past kClosed and does not yet carry the bit
// markNoticed sets.
bool MissionMgr::hasMasterWithoutNotice() const {
    bool found = false;
    forEachMaster(*this, [&](const MasterMission& mission, std::uint32_t id) {
        found = found || (mission.notice != 0 && getMasterState(id) != kClosed &&
                          (getMasterFlags(id) & kMasterNoticedBit) == 0);
    });
    return found;
}

// Returns true when the whole category is cleared, which includes a category without missions, as
// 0 equals 0. Either output pointer may be null.
bool MissionMgr::countMasterCleared(std::int32_t* outCleared, std::int32_t* outTotal, std::uint8_t category) const {
    std::int32_t cleared = 0;
    std::int32_t total = 0;
    forEachMaster(*this, [&](const MasterMission& mission, std::uint32_t id) {
        // Categories are compared as zero or non-zero only, so missions of category 1 and 3 are
        // counted together.
        if ((mission.category != 0) != (category != 0)) {
            return;
        }
        ++total;
        // Rewarded missions count as cleared too, unlike in anyMasterCleared, which wants the
        // exact state.
        cleared += getMasterState(id) >= kCleared ? 1 : 0;
    });
    if (outCleared != nullptr) {
        *outCleared = cleared;
    }
    if (outTotal != nullptr) {
        *outTotal = total;
    }
    return cleared == total;
}

// Collects the missions that pass the state mask and the flag filter, sorts them by sortKind and
// writes their ids to out. The mask has one bit per state, 1u << state, and bits of 0 turns the
// flag filter off.
void MissionMgr::getMasterList(Zizuz::PArray<std::uint16_t>& out, std::int32_t sortKind, std::uint32_t stateMask,
                               std::uint16_t bits, bool invert) const {
    (void)out.reset();
    struct Entry {
        const MasterMission* mission;
        std::uint16_t id;
    };
    Entry entries[kMasterMissions];
    std::uint32_t count = 0;
    forEachMaster(*this, [&](const MasterMission& mission, std::uint32_t id) {
        const std::uint8_t state = getMasterState(id);
        // States above kRewarded are rejected first, which also keeps the shift small enough for
        // the mask.
        if (state > kRewarded || (stateMask & (1u << state)) == 0) {
            return;
        }
        // With invert false a mission needs at least one of the bits, with invert true it must
        // have none. A mission with a matching bit and invert true compares true == true and is
        // skipped.
        if (bits != 0 && ((getMasterFlags(id) & bits) != 0) == invert) {
            return;
        }
        if (count < kMasterMissions) {
            entries[count++] = {&mission, static_cast<std::uint16_t>(id)};
        }
    });
    // The other orders fall back on this one for ties. std::sort does not keep equal elements in
    // place, so the id has to settle equal sort keys for a repeatable result.
    const auto byKey = [](const Entry& a, const Entry& b) {
        return a.mission->sortKey != b.mission->sortKey ? a.mission->sortKey < b.mission->sortKey : a.id < b.id;
    };
    // A target of 0 becomes 1, since the progress order divides by it.
    const auto target = [this](std::uint16_t id) {
        return m_masterProgress[id].target != 0 ? m_masterProgress[id].target : 1;
    };
    switch (sortKind) {
    case 1:
    case 5: std::sort(entries, entries + count, byKey); break;
    case 2:
        // Highest opening order first, which puts the mission with the largest number on top.
        std::sort(entries, entries + count, [&](const Entry& a, const Entry& b) {
            const std::uint16_t oa = getMasterOpenOrder(a.id);
            const std::uint16_t ob = getMasterOpenOrder(b.id);
            return oa != ob ? oa > ob : byKey(a, b);
        });
        break;
    case 3:
        std::sort(entries, entries + count, [&](const Entry& a, const Entry& b) {
            // Compares the share done in 1024ths to stay with integers: 3 of 4 gives 768 and ranks
            // above 1 of 2 with 512.
            const std::uint32_t ra = m_masterProgress[a.id].current * 1024u / target(a.id);
            const std::uint32_t rb = m_masterProgress[b.id].current * 1024u / target(b.id);
            return ra != rb ? ra > rb : byKey(a, b);
        });
        break;
    case 4:
        std::sort(entries, entries + count, [&](const Entry& a, const Entry& b) {
            const auto left = [this](std::uint16_t id) {
                const Progress& p = m_masterProgress[id];
                // Progress at or past the target leaves 0, so finished missions come first and the
                // subtraction cannot go negative.
                return p.target > p.current ? p.target - p.current : 0;
            };
            return left(a.id) != left(b.id) ? left(a.id) < left(b.id) : byKey(a, b);
        });
        break;
    // Other kinds keep the order of the table walk.
    default: break;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)out.pushBack(entries[n].id);
    }
}

void MissionMgr::getClearedUnseenList(std::int32_t view, Zizuz::PArray<std::uint16_t>& out) const {
    // The same condition as hasClearedUnseen: state kCleared and the view's bit not set.
    // markClearSeen sets that bit and so takes missions off this list.
    getMasterList(out, 1, 1u << kCleared, viewBit(view), true);
}

void MissionMgr::getNoticeList(Zizuz::PArray<std::uint16_t>& out) const {
    // Takes open, cleared and rewarded missions that lack the noticed bit. Closed ones stay out
    // until they open.
    getMasterList(out, 1, (1u << kOpen) | (1u << kCleared) | (1u << kRewarded), kMasterNoticedBit, true);
}

void MissionMgr::clearMasterNew(std::uint32_t id) {
    if (getMasterState(id) != kClosed) {
        // Writes the record directly because setMasterFlags can only add bits.
        writeU16(masterRecord(id) + 4, static_cast<std::uint16_t>(getMasterFlags(id) & ~kMasterNewBit));
    }
}

void MissionMgr::markClearSeen(std::int32_t view, std::int32_t id) {
    forEachMaster(*this, [&](const MasterMission&, std::uint32_t at) {
        // An id of -1 marks every mission that is cleared or rewarded. Another negative id turns
        // into a huge unsigned number and matches none: -2 becomes 4294967294.
        if ((id == -1 || static_cast<std::uint32_t>(id) == at) && getMasterState(at) >= kCleared) {
            setMasterFlags(at, viewBit(view));
        }
    });
}

void MissionMgr::markNoticed(std::int32_t id) {
    forEachMaster(*this, [&](const MasterMission& mission, std::uint32_t at) {
        // Closed missions are left unmarked even with an id of -1, so their notice is still due
        // once they open.
        if ((id == -1 || static_cast<std::uint32_t>(id) == at) && mission.notice != 0 &&
            getMasterState(at) != kClosed) {
            setMasterFlags(at, kMasterNoticedBit);
        }
    });
}

// Sets kRewarded from whatever state the mission had. The result says only that the id was in
// range, not that the mission had been cleared.
bool MissionMgr::finishMaster(std::uint32_t id) {
    if (id >= kMasterMissions) {
        return false;
    }
    setMasterState(id, kRewarded);
    return true;
}

void MissionMgr::formatMasterText(const TableString* text, std::uint32_t limit, char* out, std::uint32_t outSize,
                                  std::int32_t style) const {
    if (out == nullptr || outSize == 0) {
        return;
    }
    // Terminated before the text is looked at, so a missing text gives an empty string and not the
    // buffer's old content.
    out[0] = '\0';
    if (text == nullptr) {
        return;
    }
    // Only the emphasis tags give text in a master mission's templates.
    MissionTextParams params;
    setMissionTextStyle(params, style);
    // The smaller of the field's own limit and the buffer size applies, so a large buffer does not
    // lengthen the text and a small one is not overrun.
    formatMissionText(out, std::min(limit, outSize), text->text(), &params);
}

void MissionMgr::getMasterTitle(std::int16_t id, char* out, std::uint32_t outSize, std::int32_t style) const {
    // An unknown id is passed on as a null text, which formatMasterText turns into an empty
    // string. The summary and the description work the same way.
    const MasterMission* mission = m_tables.findMasterMission(id);
    formatMasterText(mission != nullptr ? &mission->title : nullptr, kTitleBytes, out, outSize, style);
}

void MissionMgr::getMasterSummary(std::int16_t id, char* out, std::uint32_t outSize, std::int32_t style) const {
    const MasterMission* mission = m_tables.findMasterMission(id);
    formatMasterText(mission != nullptr ? &mission->summary : nullptr, kSummaryBytes, out, outSize, style);
}

void MissionMgr::getMasterDescription(std::int16_t id, char* out, std::uint32_t outSize, std::int32_t style) const {
    const MasterMission* mission = m_tables.findMasterMission(id);
    formatMasterText(mission != nullptr ? &mission->description : nullptr, kDescriptionBytes, out, outSize, style);
}
