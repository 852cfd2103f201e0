#include "game/missions/mission_table_set.h"

#include <cstring>

#include "framework/core/text_helpers.h"

void MissionTableSet::reset() {
    m_changes.reset();
    m_needsEvaluation = false;
}

void MissionTableSet::reportChange(std::int32_t kind, std::uint32_t index, std::int32_t oldValue,
                                   std::int32_t newValue) {
    if (kind == kWorkChange) {
        oldValue = static_cast<std::int16_t>(oldValue);
        newValue = static_cast<std::int16_t>(newValue);
    }
    // A record the tracker cannot keep still asks for evaluation.
    (void)m_changes.pushBack(Change{kind, index, oldValue, newValue});
    if (oldValue != newValue) {
        m_needsEvaluation = true;
    }
}

void MissionTableSet::load(const char* tableName) {
    reset();
    clearConditions();
    snprintf_s(m_tableName, sizeof m_tableName, "%s", tableName != nullptr ? tableName : "");
}

void MissionTableSet::clearConditions() { std::memset(m_data, 0, kConditionBytes); }

void MissionTableSet::setCondition(std::uint32_t n, std::int32_t value) {
    if (n < kConditionBytes / 4) {
        std::memcpy(m_data + n * 4, &value, 4);
    }
}

std::int32_t MissionTableSet::getCondition(std::uint32_t n) const {
    std::int32_t value = 0;
    if (n < kConditionBytes / 4) {
        std::memcpy(&value, m_data + n * 4, 4);
    }
    return value;
}

void MissionTableSet::copyOut(std::uint8_t* out) const { std::memcpy(out, m_data, kSavedBytes); }

void MissionTableSet::load(const std::uint8_t* saved, std::uint32_t size) {
    reset();
    std::memset(m_data, 0, kSavedBytes);
    if (saved != nullptr) {
        std::memcpy(m_data, saved, size < kSavedBytes ? size : kSavedBytes);
    }
}
