#include "game/missions/mission_table_set.h"

#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"

void MissionTableSet::reset() {
    m_changes.reset();
    m_changesDropped = false;
    m_needsEvaluation = false;
}

void MissionTableSet::reportChange(std::int32_t kind, std::uint32_t index, std::int32_t oldValue,
                                   std::int32_t newValue) {
    if (kind == kWorkChange) {
        oldValue = static_cast<std::int16_t>(oldValue);
        newValue = static_cast<std::int16_t>(newValue);
    }
    // A report that changes nothing is no change to evaluate: the field
    // clears its trap-area flags every frame, which would fill the list in
    // seconds of a title that evaluates nothing.
    if (oldValue == newValue) {
        return;
    }
    // A record the tracker cannot keep (memory short, or the list full: a
    // script that loops over works) still asks for evaluation.
    if (m_changes.count() < kChangeCapacity) {
        (void)m_changes.pushBack(Change{kind, index, oldValue, newValue});
    } else if (!m_changesDropped) {
        m_changesDropped = true;
        frameworkLog(1, "MissionTableSet: more than %u changes since the last evaluation; later ones only mark it\n",
                     kChangeCapacity);
    }
    m_needsEvaluation = true;
}

void MissionTableSet::load(const char* tableName) {
    reset();
    clearConditions();
    snprintf_s(m_tableName, sizeof m_tableName, "%s", tableName != nullptr ? tableName : "");
    emptyLimitedSlots();
}

void MissionTableSet::clearConditions() { std::memset(m_data, 0, kConditionBytes); }

void MissionTableSet::copyOut(std::uint8_t* out) const { std::memcpy(out, m_data, kSavedBytes); }

void MissionTableSet::load(const std::uint8_t* saved, std::uint32_t size) {
    reset();
    std::memset(m_data, 0, kSavedBytes);
    if (saved != nullptr) {
        std::memcpy(m_data, saved, size < kSavedBytes ? size : kSavedBytes);
    }
}

namespace {

// Condition kind to counter code; kinds 35 and 36 are 595 and 594.
constexpr std::uint16_t kConditionCodes[MissionTableSet::kConditionKinds] = {
    512, 513, 64,  65,  66,  96,  97,  112, 113, 114, 128, 272, 273, 528, 529, 530,
    531, 532, 533, 534, 544, 545, 546, 547, 548, 549, 550, 560, 561, 576, 577, 578,
    579, 592, 593, 595, 594, 608, 609, 610, 611, 612, 624, 640, 641, 642,
};

std::int32_t clampCondition(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, MissionTableSet::kConditionLimit));
}

}  // namespace

std::uint16_t MissionTableSet::getConditionCode(std::uint32_t kind) {
    return kind < kConditionKinds ? kConditionCodes[kind] : 0;
}

void MissionTableSet::setConditionWork(std::uint16_t code, std::int32_t work) {
    for (std::uint32_t n = 0; n < m_conditionWorkCount; ++n) {
        if (m_conditionWorks[n].code != code) {
            continue;
        }
        if (work < 0) {
            m_conditionWorks[n] = m_conditionWorks[--m_conditionWorkCount];
        } else {
            m_conditionWorks[n].work = static_cast<std::uint16_t>(work);
        }
        return;
    }
    if (work < 0) {
        return;
    }
    if (m_conditionWorkCount >= kConditionWorkCapacity) {
        frameworkLog(1, "MissionTableSet: no room for the work of condition code %d\n", code);
        return;
    }
    m_conditionWorks[m_conditionWorkCount++] = {code, static_cast<std::uint16_t>(work)};
}

std::int32_t MissionTableSet::getConditionWork(std::uint16_t code) const {
    for (std::uint32_t n = 0; n < m_conditionWorkCount; ++n) {
        if (m_conditionWorks[n].code == code) {
            return m_conditionWorks[n].work;
        }
    }
    return -1;
}

std::int32_t MissionTableSet::workOf(std::uint32_t kind) const {
    return kind < kConditionKinds ? getConditionWork(kConditionCodes[kind]) : -1;
}

std::int32_t MissionTableSet::getCondValue(std::uint32_t kind) const {
    const std::int32_t work = workOf(kind);
    if (work < 0 || m_works.get == nullptr) {
        return 0;
    }
    return clampCondition(m_works.get(m_works.owner, static_cast<std::uint32_t>(work)));
}

void MissionTableSet::setCondValue(std::uint32_t kind, std::int32_t value) {
    if (kind == kItemGained) {
        // Every gain asks for evaluation, also of an item gained before.
        reportChange(kItemGained, static_cast<std::uint32_t>(value), -1, value);
        return;
    }
    const std::int32_t work = workOf(kind);
    if (work < 0 || m_works.set == nullptr) {
        return;
    }
    m_works.set(m_works.owner, static_cast<std::uint32_t>(work), clampCondition(value));
}

void MissionTableSet::addCondValue(std::uint32_t kind, std::int32_t amount) {
    const std::int32_t work = workOf(kind);
    if (work < 0 || m_works.set == nullptr || m_works.get == nullptr) {
        return;
    }
    const std::int64_t held = clampCondition(m_works.get(m_works.owner, static_cast<std::uint32_t>(work)));
    m_works.set(m_works.owner, static_cast<std::uint32_t>(work), clampCondition(held + amount));
}
