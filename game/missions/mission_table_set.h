// The mission tracker as the application's game data tells it of changes:
// a record of every reported {kind, index, old, new}, the mark that asks
// for the missions to be evaluated again, and the 46 condition counters kept
// in work values. The missions themselves come with the mission screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/missions/mission_text_format.h"
#include "game/tables/table_string.h"

// A limited mission's state flags (LimitedState::flags): new, the group's
// first completion pending; and the levels of a limited mission.
constexpr std::uint16_t kLimitedNewBit = 0x1;
constexpr std::uint16_t kLimitedFirstPendingBit = 0x2;
constexpr std::uint32_t kLimitedLevels = 5;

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
        // The limited missions' draws: a character's menu flags hold one of
        // the bits, the level of its status record, a craft it has learned.
        bool (*menuFlags)(void* owner, std::uint32_t chr, std::uint32_t bits) = nullptr;
        std::int32_t (*level)(void* owner, std::uint32_t chr) = nullptr;
        bool (*craftLearned)(void* owner, std::uint32_t chr, std::uint32_t craft) = nullptr;
        // The limited missions' texts: a character's display name (null
        // when it has none), a magic id's name and icon (false without a row).
        const char* (*displayName)(void* owner, std::uint32_t chr) = nullptr;
        bool (*magic)(void* owner, std::uint32_t id, const char** name, std::uint16_t* icon) = nullptr;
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
    // Item 9999 is no reward.
    static constexpr std::int16_t kNoRewardItem = 9999;
    struct ItemCount {
        std::int16_t item = kNoRewardItem;
        std::uint16_t count = 0;
    };
    // A condition's code and operands; the fourth word is kept unread.
    struct Condition {
        std::uint16_t code = 0;
        std::uint16_t a = 0;
        std::uint16_t b = 0;
        std::uint16_t spare = 0;
    };
    // A long-term mission; its id (0-399) numbers its saved state.
    struct MasterMission {
        std::int16_t id = -1;
        // Must be open before this one opens; -1 none.
        std::int16_t prerequisite = -1;
        // Nonzero: a rewarded mission also goes into the quest journal.
        std::int16_t journalKind = 0;
        Condition unlock[2];
        Condition clear;
        ItemCount rewards[3];
        // List order, ascending, ties by id.
        std::uint16_t sortKey = 0;
        std::uint8_t notice = 0;
        std::uint8_t category = 0;
        // Templates of the text formatter (at most 128, 256 and 512 bytes formatted).
        TableString title;
        TableString summary;
        TableString description;
    };
    // A limited mission's reward item and its count at each count level.
    struct LevelReward {
        std::int16_t item = kNoRewardItem;
        std::uint16_t counts[5] = {};
    };
    // A definition of the mission table.
    struct LimitedMission {
        std::int16_t id = -1;
        // 0 solo, 1 duo, 2 group, 3 general.
        std::int16_t kind = 0;
        std::uint8_t drawable = 0;
        std::int16_t finishFlag = 0;
        std::uint16_t code = 0;
        std::uint16_t counts[5] = {};
        LevelReward rewards[3];
        // Given instead of the rewards on a group's first completion.
        ItemCount firstRewards[3];
        TableString title;
        TableString summary;
        TableString description;
        // Group missions only: the description for 4, 5 and 6 members.
        TableString description4;
        TableString description5;
        TableString description6;
    };
    struct CharGroup {
        std::int16_t id = -1;
        std::int16_t members[6] = {-1, -1, -1, -1, -1, -1};
        std::uint16_t memberCount = 0;
        std::int16_t firstMission = -1;
        std::uint16_t firstLevel = 0;
        std::int16_t firstFlag = 0;
        // The group's regular missions (-1 none).
        std::int16_t missions[4] = {-1, -1, -1, -1};
        TableString name;
    };
    // A character's own solo missions and whether it takes limited missions.
    struct CharPersonal {
        std::int16_t chr = -1;
        std::int16_t missions[4] = {-1, -1, -1, -1};
        std::uint8_t enabled = 0;
    };
    // How likely each character id 0-50 is drawn as the character's duo partner.
    struct DuoPartner {
        std::int16_t chr = -1;
        std::uint8_t weight[51] = {};
    };
    // Crafts of a character that a craft mission asks for (-1 none).
    struct CraftSet {
        std::int16_t id = -1;
        std::int16_t chr = -1;
        std::int16_t crafts[4] = {-1, -1, -1, -1};
    };
    // An arts a general arts mission may ask for; flag 0 always.
    struct ArtsPermission {
        std::int16_t arts = -1;
        std::int16_t flag = 0;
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
    // The definitions, as the table's reader (readMissionTable) adds them.
    void addMasterMission(const MasterMission& mission);
    // The scenario flag that enables the master missions: 0 always, -1 never.
    void setMasterHeaderFlag(std::int16_t flag) { m_masterHeaderFlag = flag; }
    std::int16_t getMasterHeaderFlag() const { return m_masterHeaderFlag; }
    // In file order.
    const Zizuz::PArray<MasterMission>& getMasterMissions() const { return m_masterMissions; }
    const MasterMission* findMasterMission(std::int16_t id) const;
    void addLimitedMission(const LimitedMission& mission);
    void addCharGroup(const CharGroup& group);
    // A reward multiplier row: flag 0 always applies.
    void addItemRate(std::int16_t flag, std::uint16_t rate);
    void addCharPersonal(const CharPersonal& row);
    void addDuoPartner(const DuoPartner& row);
    void addCraftSet(const CraftSet& row);
    void addArtsPermission(const ArtsPermission& row);
    // Every definition gone: rows, condition works, header flags.
    void releaseRows();
    // The loaded rows' references checked: a personal mission that is not a
    // drawable solo one, a group's first or regular mission that is not a
    // group one (regular ones drawable too) become -1 (a lost first mission
    // takes its flag with it); a first level without a count moves to the
    // lowest level that has one (0 when none has).
    void validateRows();
    const CharPersonal* findCharPersonal(std::int16_t chr) const;
    const DuoPartner* findDuoPartner(std::int16_t chr) const;
    const CraftSet* findCraftSet(std::int16_t id) const;
    // A kind's header flag: 0 always, -1 never, else while the flag is set.
    void setLimitedKindFlag(std::uint32_t kind, std::int16_t flag);
    // The kind has missions and its header flag allows it.
    bool isLimitedKindEnabled(std::uint32_t kind) const;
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
    // The finished slots cleared as clearLimitedSlots does, then the empty
    // places below the limit filled by random draws.
    void refreshLimitedMissions(bool clearAll, bool archive);
    // How many missions of kind 0-3 a refresh would add now.
    void planLimitedDraw(std::int32_t planned[4]);
    // The weighted draw among ids: each weighs baseWeight plus its
    // adjustment times factor (an id at or beyond adjustLength has none);
    // the pick loses one and the listed adjustments move back toward the
    // middle, held within lowest..highest.
    std::uint16_t randomChoice2(const std::uint16_t* ids, std::int32_t baseWeight, std::uint32_t count,
                                std::int8_t* adjust, std::uint32_t adjustLength, std::int32_t factor,
                                std::int32_t lowest, std::int32_t highest);
    bool isMissionCharAvailable(std::int16_t chr) const;
    // The creation and completion numbers renumbered from 1 (history first).
    void renumberLimited();
    // The draws' 196 weights in the saved image: characters 0-63, groups
    // 64-95, limited missions 96-195.
    std::int8_t* getDrawWeights();
    // The tags' values of a limited mission's texts: its characters or
    // group, the target count of its level, the arts it asks for (or the
    // first craft of its craft set the set's character has learned, else
    // the set's first), and the style's emphasis codes.
    void fillLimitedTextParams(const LimitedState& slot, const LimitedMission* definition, MissionTextParams& params,
                               std::int32_t style) const;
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
    friend class LimitedDraw;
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
    // ++the sequence counter, its new value.
    std::int32_t nextSequence();
    void setSequence(std::int32_t value);
    std::int32_t characterLevel(std::int16_t chr) const {
        return chr >= 0 && m_works.level != nullptr ? m_works.level(m_works.owner, static_cast<std::uint32_t>(chr)) : 0;
    }
    bool isCraftLearned(std::int16_t chr, std::int16_t craft) const {
        return chr >= 0 && craft >= 0 && m_works.craftLearned != nullptr &&
               m_works.craftLearned(m_works.owner, static_cast<std::uint32_t>(chr), static_cast<std::uint32_t>(craft));
    }

    Zizuz::PArray<Change> m_changes;
    WorkAccess m_works;
    ConditionWork m_conditionWorks[kConditionWorkCapacity] = {};
    std::uint32_t m_conditionWorkCount = 0;
    bool m_needsEvaluation = false;
    bool m_changesDropped = false;
    char m_tableName[32] = {};
    std::uint8_t m_data[kSavedBytes] = {};
    Zizuz::PArray<MasterMission> m_masterMissions;
    std::int16_t m_masterHeaderFlag = 0;
    Zizuz::PArray<LimitedMission> m_limitedMissions;
    Zizuz::PArray<CharGroup> m_charGroups;
    Zizuz::PArray<ItemRate> m_itemRates;
    Zizuz::PArray<CharPersonal> m_charPersonal;
    Zizuz::PArray<DuoPartner> m_duoPartners;
    Zizuz::PArray<CraftSet> m_craftSets;
    Zizuz::PArray<ArtsPermission> m_artsPermissions;
    std::int16_t m_limitedKindFlags[4] = {};
};
