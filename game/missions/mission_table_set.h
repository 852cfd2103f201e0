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
        // A scenario flag's test (the limited missions' item rates and groups).
        bool (*flag)(void* owner, std::uint32_t flag) = nullptr;
    };

    MissionTableSet() { emptyLimitedSlots(); }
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

    // ---- Limited missions: ten slots (0-9) and a history ring (10-59) kept
    // in the saved image; what the scripts create and clear ----
    static constexpr std::uint32_t kLimitedSlots = 10;
    static constexpr std::uint32_t kLimitedHistory = 50;
    static constexpr std::uint16_t kNoSlot = 0xFFFF;
    // The work value that holds how many slots may be in use (0-10).
    static constexpr std::uint32_t kSlotLimitWork = 125;
    // A definition of the mission table.
    struct LimitedMission {
        std::int16_t id = -1;
        // 0 solo, 1 duo, 2 group, 3 general.
        std::int16_t kind = 0;
        std::uint8_t drawable = 0;
        std::int16_t finishFlag = 0;
        std::uint16_t code = 0;
        std::uint16_t counts[5] = {};
    };
    struct CharGroup {
        std::int16_t id = -1;
        std::int16_t members[6] = {-1, -1, -1, -1, -1, -1};
        std::uint16_t memberCount = 0;
        std::int16_t firstMission = -1;
        std::uint16_t firstLevel = 0;
        std::int16_t firstFlag = 0;
    };
    // One slot as the saved image holds it (56 bytes there).
    struct LimitedState {
        std::int16_t id = -1;
        // 0 none, 1 in progress, 2 completed, 3 finished.
        std::uint8_t state = 0;
        std::uint8_t itemRate = 1;
        std::int16_t group = -1;
        std::int16_t chr1 = -1;
        std::int16_t chr2 = -1;
        std::uint16_t createOrder = 0;
        std::uint16_t completeOrder = 0;
        std::uint16_t progress = 0;
        std::uint16_t level = 0;
        std::int16_t arts = -1;
        // Bit 0 new, bit 1 the group's first completion pending.
        std::uint16_t flags = 0;
        std::int16_t craftSet = -1;
    };
    // The definitions (the table's reader comes with the mission screens).
    void addLimitedMission(const LimitedMission& mission);
    void addCharGroup(const CharGroup& group);
    // A reward multiplier row: flag 0 always applies.
    void addItemRate(std::int16_t flag, std::uint16_t rate);
    const LimitedMission* findLimitedMission(std::int16_t id) const;
    const CharGroup* findCharGroup(std::int16_t id) const;
    std::uint8_t getItemRate() const;
    std::uint32_t getLimitedSlotLimit() const;
    // The slot filled, 0xFFFF when none could be; an unknown mission gives
    // the free slot's number without filling it. arg is the character (solo,
    // the first of a duo) or the group; value the duo's second character.
    std::uint16_t createLimitedMission(std::int16_t id, std::uint32_t level, std::int32_t arg, std::int32_t value);
    // Finished slots (all with clearAll) emptied, the finished ones first
    // archived when asked.
    void clearLimitedSlots(bool clearAll, bool archive);
    void refreshLimitedMissions(bool clearAll, bool archive);
    bool anyLimitedCompleted() const;
    // Some master mission cleared and not yet rewarded.
    bool anyMissionCleared() const;
    // Slot 0-59; other numbers name nothing (an empty state, writes ignored).
    LimitedState getLimitedSlot(std::uint32_t slot) const;
    void setLimitedSlot(std::uint32_t slot, const LimitedState& state);
    // Every slot and the history empty, the counters 0 (a new game).
    void emptyLimitedSlots();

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
    struct ItemRate {
        std::int16_t flag;
        std::uint16_t rate;
    };
    // A slot's 56 bytes in the image, null for a number that names nothing.
    std::uint8_t* limitedRecord(std::uint32_t slot);
    const std::uint8_t* limitedRecord(std::uint32_t slot) const;
    bool flagSet(std::int32_t flag) const;
    bool isFirstMissionPending(const CharGroup& group) const;
    void archiveLimited(const LimitedState& state);

    Zizuz::PArray<Change> m_changes;
    WorkAccess m_works;
    ConditionWork m_conditionWorks[kConditionWorkCapacity] = {};
    std::uint32_t m_conditionWorkCount = 0;
    bool m_needsEvaluation = false;
    bool m_changesDropped = false;
    char m_tableName[32] = {};
    std::uint8_t m_data[kSavedBytes] = {};
    Zizuz::PArray<LimitedMission> m_limitedMissions;
    Zizuz::PArray<CharGroup> m_charGroups;
    Zizuz::PArray<ItemRate> m_itemRates;
};
