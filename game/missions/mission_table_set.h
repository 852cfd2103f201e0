// The mission tracker as the application's game data tells it of changes:
// a record of every reported {kind, index, old, new} and the mark that asks
// for the missions to be evaluated again. The missions themselves and their
// conditions come with the mission screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class MissionTableSet : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kFlagChange = 47;
    static constexpr std::int32_t kWorkChange = 48;
    static constexpr std::uint32_t kConditionBytes = 1600;
    // The tracker's saved state: its condition area first, then the
    // missions' states.
    static constexpr std::uint32_t kSavedBytes = 8400;

    struct Change {
        std::int32_t kind;
        std::uint32_t index;
        std::int32_t oldValue;
        std::int32_t newValue;
    };

    MissionTableSet() = default;
    MissionTableSet(const MissionTableSet&) = delete;
    MissionTableSet& operator=(const MissionTableSet&) = delete;

    // Back to the start state: no changes kept, nothing to evaluate.
    void reset();
    // Work changes keep their low 16 bits. A change to a different value
    // marks the missions for evaluation.
    void reportChange(std::int32_t kind, std::uint32_t index, std::int32_t oldValue, std::int32_t newValue);
    // Resets, clears the condition area and remembers the table's name.
    void load(const char* tableName);
    void clearConditions();
    // Condition n as a 32-bit value of the condition area (0-399; others
    // read 0 and are not written).
    void setCondition(std::uint32_t n, std::int32_t value);
    std::int32_t getCondition(std::uint32_t n) const;
    // The saved state out, and back in after a reset (a restore).
    void copyOut(std::uint8_t* out) const;
    void load(const std::uint8_t* saved, std::uint32_t size);

    std::uint32_t getChangeCount() const { return m_changes.count(); }
    const Change& getChange(std::uint32_t n) const { return m_changes[n]; }
    bool needsEvaluation() const { return m_needsEvaluation; }
    const char* getTableName() const { return m_tableName; }
    const std::uint8_t* getConditions() const { return m_data; }

private:
    Zizuz::PArray<Change> m_changes;
    bool m_needsEvaluation = false;
    char m_tableName[32] = {};
    std::uint8_t m_data[kSavedBytes] = {};
};
