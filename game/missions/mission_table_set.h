// The mission tracker as the application's game data tells it of changes:
// a record of every reported {kind, index, old, new}, the mark that asks
// for the missions to be evaluated again, and the 46 condition counters kept
// in work values. The missions themselves come with the mission screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class MissionTableSet : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kFlagChange = 47;
    static constexpr std::int32_t kWorkChange = 48;
    // An item gain: the change's index is the item id.
    static constexpr std::int32_t kItemGained = 49;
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

    // Changes kept between two evaluations; later ones only mark the set.
    static constexpr std::uint32_t kChangeCapacity = 4096;

    static constexpr std::uint32_t kConditionKinds = 46;
    static constexpr std::int32_t kConditionLimit = 65535;

    // How the counters reach the work values: the owner's read and its
    // reported write.
    struct WorkAccess {
        void* owner = nullptr;
        std::int32_t (*get)(void* owner, std::uint32_t work) = nullptr;
        void (*set)(void* owner, std::uint32_t work, std::int32_t value) = nullptr;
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
    // The saved state out, and back in after a reset (a restore).
    void copyOut(std::uint8_t* out) const;
    void load(const std::uint8_t* saved, std::uint32_t size);

    void attachWorks(const WorkAccess& access) { m_works = access; }
    // The counter code of condition kind 0-45; 0 for other kinds.
    static std::uint16_t getConditionCode(std::uint32_t kind);
    // The work value that holds a counter code (a "MissionCondGw" row of the
    // mission table); work -1 removes the code's row.
    void setConditionWork(std::uint16_t code, std::int32_t work);
    // -1 when the code has no row.
    std::int32_t getConditionWork(std::uint16_t code) const;
    // The counter behind a condition kind, set or advanced within 0-65,535
    // through the owner's reported write; a kind without a work does nothing.
    // Kind 49 (an item gained, the value its id) is kept as a change.
    void setCondValue(std::uint32_t kind, std::int32_t value);
    void addCondValue(std::uint32_t kind, std::int32_t amount);
    // The state byte of master mission 0-399 (its 12-byte record opens the
    // saved state); 0 for other numbers.
    std::uint8_t getMissionState(std::uint32_t mission) const { return mission < 400 ? m_data[12 * mission] : 0; }
    void setMissionState(std::uint32_t mission, std::uint8_t state) {
        if (mission < 400) {
            m_data[12 * mission] = state;
        }
    }
    // The counter's value, 0 without a work.
    std::int32_t getCondValue(std::uint32_t kind) const;

    std::uint32_t getChangeCount() const { return m_changes.count(); }
    const Change& getChange(std::uint32_t n) const { return m_changes[n]; }
    bool needsEvaluation() const { return m_needsEvaluation; }
    // Whether changes went unrecorded since the reset (the list was full).
    bool changesDropped() const { return m_changesDropped; }
    const char* getTableName() const { return m_tableName; }
    const std::uint8_t* getConditions() const { return m_data; }

private:
    static constexpr std::uint32_t kConditionWorkCapacity = 64;
    struct ConditionWork {
        std::uint16_t code;
        std::uint16_t work;
    };
    // The work behind a kind, or -1.
    std::int32_t workOf(std::uint32_t kind) const;

    Zizuz::PArray<Change> m_changes;
    WorkAccess m_works;
    ConditionWork m_conditionWorks[kConditionWorkCapacity] = {};
    std::uint32_t m_conditionWorkCount = 0;
    bool m_needsEvaluation = false;
    bool m_changesDropped = false;
    char m_tableName[32] = {};
    std::uint8_t m_data[kSavedBytes] = {};
};
