// The manager's life cycle and image, the 46 condition counters kept in work
// values, and the events posted into it.
#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/missions/mission_mgr.h"

namespace {

constexpr std::uint32_t kReservedOffset = 8368;
constexpr std::uint32_t kReservedBytes = 32;
// Modes are compared by order in post: a counter event below this one is dropped, and a flag or
// work event below kChangeNotice marks the masters without comparing its old and new values.
constexpr std::uint16_t kCounterUpdate = 1;
constexpr std::uint16_t kChangeNotice = 3;

// Condition kind to counter code; kinds 35 and 36 are 595 and 594.
constexpr std::uint16_t kConditionCodes[MissionMgr::kConditionKinds] = {
    512, 513, 64,  65,  66,  96,  97,  112, 113, 114, 128, 272, 273, 528, 529, 530,
    531, 532, 533, 534, 544, 545, 546, 547, 548, 549, 550, 560, 561, 576, 577, 578,
    579, 592, 593, 595, 594, 608, 609, 610, 611, 612, 624, 640, 641, 642,
};

// Takes 64 bits so that post can clamp a sum before it is narrowed; a sum in 32 bits could
// overflow first.
std::int32_t clampCondition(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, MissionMgr::kConditionLimit));
}

}  // namespace

// The image is zeroed before emptyLimitedSlots because a later memset would wipe whatever that
// call writes. The reserved bytes come last, so they end as zero whatever the slot step did.
void MissionMgr::clearState() {
    std::memset(m_data, 0, kSavedBytes);
    emptyLimitedSlots();
    std::memset(m_data + kReservedOffset, 0, kReservedBytes);
}

void MissionMgr::reset() {
    clearState();
    std::fill(m_masterProgress, m_masterProgress + kMasterMissions, Progress{});
    m_masterDirty = false;
    m_limitedDirty = false;
    m_changes.reset();
    m_changesDropped = false;
}

// Resetting first means a null image leaves the cleared state. The image must hold kSavedBytes
// bytes and must not lie inside m_data, which is wiped before the copy. Master progress is not
// copied: it stays blank until rebuildMasterProgress derives it again in a full evaluation.
void MissionMgr::restore(const std::uint8_t* image) {
    reset();
    if (image != nullptr) {
        std::memcpy(m_data, image, kSavedBytes);
    }
}

void MissionMgr::copyImage(std::uint8_t* dst) const {
    if (dst != nullptr) {
        std::memcpy(dst, m_data, kSavedBytes);
    }
}

// The owner pointer is handed back to the callbacks on later calls, so it must stay valid as long
// as they are used. A null get makes counters read as 0, and a null get or set makes post drop
// counter events.
void MissionMgr::attachWorks(const WorkAccess& access) {
    m_works = access;
    m_tables.attachFlags(access.owner, access.flag);
}

// 0 can stand for an unknown kind because no entry of the table is 0.
std::uint16_t MissionMgr::counterCode(std::uint32_t kind) { return kind < kConditionKinds ? kConditionCodes[kind] : 0; }

std::int32_t MissionMgr::workOf(std::uint32_t kind) const {
    return kind < kConditionKinds ? m_tables.getConditionWork(kConditionCodes[kind]) : -1;
}

// Goes from code to work number to stored value. A code without a work reads as 0, and so does a
// work holding -5, through the clamp.
std::int32_t MissionMgr::getCounter(std::uint16_t code) const {
    const std::int32_t work = m_tables.getConditionWork(code);
    if (work < 0 || m_works.get == nullptr) {
        return 0;
    }
    return clampCondition(m_works.get(m_works.owner, static_cast<std::uint32_t>(work)));
}

std::int32_t MissionMgr::getCondValue(std::uint32_t kind) const {
    const std::uint16_t code = counterCode(kind);
    return code != 0 ? getCounter(code) : 0;
}

// Kinds below kConditionKinds write a counter's work; the rest only mark the masters or start a
// full evaluation. Marking evaluates nothing here: the next update call does that, so several
// events can share one evaluation.
void MissionMgr::post(const Event& event) {
    if (event.kind < kConditionKinds) {
        const std::int32_t work = workOf(event.kind);
        if (event.mode < kCounterUpdate || work < 0 || m_works.get == nullptr || m_works.set == nullptr) {
            return;
        }
        const std::int32_t current = clampCondition(m_works.get(m_works.owner, static_cast<std::uint32_t>(work)));
        // -1 means nothing to write. With the counter at 65,530, adding 10 stores 65,535; setting
        // it to 65,530 again stores nothing and leaves the masters unmarked.
        std::int32_t written = -1;
        if (event.op == 0 && event.value != current) {
            written = event.value;
        } else if (event.op == 1 && event.value != 0) {
            written = clampCondition(std::int64_t{current} + event.value);
        }
        if (written >= 0) {
            m_works.set(m_works.owner, static_cast<std::uint32_t>(work), written);
            m_masterDirty = true;
        }
        return;
    }
    switch (event.kind) {
    case kFlagChange:
    case kWorkChange:
        if (event.mode < kChangeNotice || event.oldValue != event.newValue) {
            m_masterDirty = true;
        }
        return;
    case kFullEvaluation: update(true); return;
    default: m_masterDirty = true; return;
    }
}

void MissionMgr::setCondValue(std::uint32_t kind, std::int32_t value) {
    Event event;
    // Capped before narrowing, since a kind of 65,536 would otherwise wrap to 0 and write the
    // first counter.
    event.kind = static_cast<std::uint16_t>(std::min<std::uint32_t>(kind, 0xFFFF));
    // A counter holds 0-65,535: a larger or negative value is held there.
    event.value = static_cast<std::uint16_t>(kind < kConditionKinds ? clampCondition(value) : value);
    event.oldValue = 0xFFFF;
    event.newValue = 0xFFFF;
    event.mode = kCounterUpdate;
    post(event);
}

void MissionMgr::addCondValue(std::uint32_t kind, std::int32_t amount) {
    Event event;
    event.kind = static_cast<std::uint16_t>(std::min<std::uint32_t>(kind, 0xFFFF));
    event.op = 1;
    // A negative amount becomes 0, which post ignores, so a counter cannot be lowered through this
    // method.
    event.value = static_cast<std::uint16_t>(clampCondition(amount));
    event.oldValue = 0xFFFF;
    event.newValue = 0xFFFF;
    event.mode = kCounterUpdate;
    post(event);
}

// Values are compared by their low 16 bits, so a change from 0 to 65,536 counts as none and is not
// recorded. A kind below kConditionKinds must not be passed: post would take it as a counter
// update with the index as its value.
void MissionMgr::notifyChange(std::int32_t kind, std::uint32_t index, std::int32_t oldValue, std::int32_t newValue) {
    const std::uint16_t before = static_cast<std::uint16_t>(oldValue);
    const std::uint16_t after = static_cast<std::uint16_t>(newValue);
    if (before != after) {
        // A record the manager cannot keep (memory short, or the list full: a
        // script that loops over works) still marks the masters.
        if (m_changes.count() < kChangeCapacity) {
            (void)m_changes.pushBack(
                Change{kind, index, static_cast<std::int16_t>(before), static_cast<std::int16_t>(after)});
        } else if (!m_changesDropped) {
            m_changesDropped = true;
            frameworkLog(1, "MissionMgr: more than %u changes since the last reset; later ones only mark it\n",
                         kChangeCapacity);
        }
    }
    Event event;
    event.kind = static_cast<std::uint16_t>(kind);
    event.value = static_cast<std::uint16_t>(index);
    event.oldValue = before;
    event.newValue = after;
    event.mode = kChangeNotice;
    post(event);
}

// Unlike the marking events, this one runs update(true) inside post, so the evaluation is finished
// on return.
void MissionMgr::requestFullEvaluation() {
    Event event;
    event.kind = kFullEvaluation;
    post(event);
}
