// The live mission state of a game: every master mission's state, the ten
// limited-mission slots and their history, the sequence counters and the
// draw weights, held in the 8,400-byte layout the save carries; the 46
// condition counters kept in work values; the events posted into it and the
// evaluation that opens and clears missions when something changed. It owns
// the mission table set.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/missions/mission_table_set.h"
#include "game/missions/mission_text_format.h"

// A limited mission's state flags (LimitedMissionState::flags): new, the group's
// first completion pending; and the levels of a limited mission.
constexpr std::uint16_t kLimitedNewBit = 0x1;
constexpr std::uint16_t kLimitedFirstPendingBit = 0x2;
constexpr std::uint32_t kLimitedLevels = 5;

class MissionMgr : public Zizuz::PMemoryBase {
public:
    using ItemCount = MissionTableSet::ItemCount;
    using Condition = MissionTableSet::Condition;
    using MasterMission = MissionTableSet::MasterMission;
    using LevelReward = MissionTableSet::LevelReward;
    using LimitedMission = MissionTableSet::LimitedMission;
    using CharGroup = MissionTableSet::CharGroup;
    using CharPersonal = MissionTableSet::CharPersonal;
    using DuoPartner = MissionTableSet::DuoPartner;
    using CraftSet = MissionTableSet::CraftSet;
    using ArtsPermission = MissionTableSet::ArtsPermission;
    static constexpr std::int16_t kNoRewardItem = MissionTableSet::kNoRewardItem;

    static constexpr std::int32_t kFlagChange = 47;
    static constexpr std::int32_t kWorkChange = 48;
    // An item gain: the event's value is the item id.
    static constexpr std::int32_t kItemGained = 49;
    static constexpr std::int32_t kFullEvaluation = 50;
    static constexpr std::uint32_t kMasterMissions = 400;
    // The master states (400 of 12 bytes) open the image, the open count after.
    static constexpr std::uint32_t kMasterStateBytes = 4800;
    static constexpr std::uint32_t kSavedBytes = 8400;

    // Master states; bits of a master mission's flags.
    static constexpr std::uint8_t kClosed = 0;
    static constexpr std::uint8_t kOpen = 1;
    static constexpr std::uint8_t kCleared = 2;
    static constexpr std::uint8_t kRewarded = 3;
    static constexpr std::uint16_t kMasterNewBit = 0x1;
    static constexpr std::uint16_t kMasterNoticedBit = 0x4;
    static constexpr std::uint16_t kMasterJournalBit = 0x20;
    // A mission's view bits: view 0, any other view.
    static constexpr std::uint16_t kViewBit0 = 0x8;
    static constexpr std::uint16_t kViewBit1 = 0x10;
    static std::uint16_t viewBit(std::int32_t view) { return view == 0 ? kViewBit0 : kViewBit1; }
    // Limited states and kinds; the notice bit of a slot's flags.
    static constexpr std::uint8_t kInProgress = 1;
    static constexpr std::uint8_t kCompleted = 2;
    static constexpr std::uint8_t kFinished = 3;
    static constexpr std::int16_t kSoloKind = 0;
    static constexpr std::int16_t kDuoKind = 1;
    static constexpr std::int16_t kGroupKind = 2;
    static constexpr std::int16_t kGeneralKind = 3;
    static constexpr std::uint16_t kLimitedNoticedBit = 0x4;
    // The formatted texts' bounds: titles, summaries, descriptions.
    static constexpr std::uint32_t kTitleBytes = 128;
    static constexpr std::uint32_t kSummaryBytes = 256;
    static constexpr std::uint32_t kDescriptionBytes = 512;

    struct Change {
        std::int32_t kind;
        std::uint32_t index;
        std::int32_t oldValue;
        std::int32_t newValue;
    };

    // Changes kept between two resets; later ones only mark the masters.
    static constexpr std::uint32_t kChangeCapacity = 4096;

    static constexpr std::uint32_t kConditionKinds = 46;
    static constexpr std::int32_t kConditionLimit = 65535;

    // One posted event: op 0 set, 1 add; mode 0 none, 1 counter update, 3
    // change notice.
    struct Event {
        std::uint16_t kind = 0;
        std::uint16_t op = 0;
        std::uint16_t value = 0;
        std::uint16_t oldValue = 0;
        std::uint16_t newValue = 0;
        std::uint16_t mode = 0;
    };
    // A condition's progress.
    struct Progress {
        std::uint16_t current = 0;
        std::uint16_t target = 0;
        bool operator==(const Progress&) const = default;
    };

    // How the counters reach the work values: the owner's read and its
    // reported write.
    struct WorkAccess {
        void* owner = nullptr;
        std::int32_t (*get)(void* owner, std::uint32_t work) = nullptr;
        void (*set)(void* owner, std::uint32_t work, std::int32_t value) = nullptr;
        // A scenario flag's test and its setting (a limited mission's finish
        // and a group's first completion).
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
        void (*setFlag)(void* owner, std::uint32_t flag) = nullptr;
        // How many of an item the party holds.
        std::int32_t (*itemCount)(void* owner, std::uint32_t item) = nullptr;
    };

    MissionMgr() { clearState(); }
    MissionMgr(const MissionMgr&) = delete;
    MissionMgr& operator=(const MissionMgr&) = delete;

    // Every master state zero, the slots and history empty, the counters,
    // draw weights and reserved block zero.
    void clearState();
    // A new game: the state cleared, the progress zero, nothing to evaluate.
    void reset();
    // reset, then the tables read.
    bool loadTables();
    void releaseTables() { m_tables.release(); }
    // reset, then the 8,400 bytes of a save copied in (nothing for null).
    void restore(const std::uint8_t* image);
    void copyImage(std::uint8_t* dst) const;

    MissionTableSet& tables() { return m_tables; }
    const MissionTableSet& tables() const { return m_tables; }

    void post(const Event& event);
    void setCondValue(std::uint32_t kind, std::int32_t value);
    void addCondValue(std::uint32_t kind, std::int32_t amount);
    // A scenario flag (47) or work (48) written; a work keeps its low 16 bits.
    void notifyChange(std::int32_t kind, std::uint32_t index, std::int32_t oldValue, std::int32_t newValue);
    // Rebuilds the progress and evaluates until nothing changes.
    void requestFullEvaluation();
    bool evaluateCondition(const Condition& condition, Progress* progressOut) const;
    // The counter behind a counter code, 0 without a "MissionCondGw" row.
    std::int32_t getCounter(std::uint16_t code) const;
    // The counter code of kind 0-45; 0 for other kinds.
    static std::uint16_t counterCode(std::uint32_t kind);
    // One evaluation pass; a full one repeats until nothing changes and
    // renumbers the open orders and the limited sequence numbers.
    void update(bool full);
    bool isMasterDirty() const { return m_masterDirty; }
    bool isLimitedDirty() const { return m_limitedDirty; }

    void attachWorks(const WorkAccess& access);
    // The counter's value behind a condition kind, 0 without a work.
    std::int32_t getCondValue(std::uint32_t kind) const;

    // ---- Master missions: ids 0-399; larger ids give neutral answers ----
    bool evaluateMasters();
    std::uint8_t getMasterState(std::uint32_t id) const { return id < kMasterMissions ? m_data[12 * id] : 0; }
    void setMasterState(std::uint32_t id, std::uint8_t state) {
        if (id < kMasterMissions) {
            m_data[12 * id] = state;
        }
    }
    std::uint16_t getMasterOpenOrder(std::uint32_t id) const;
    std::uint16_t getMasterFlags(std::uint32_t id) const;
    std::int32_t getOpenCount() const;
    bool isMasterNew(std::uint32_t id) const;
    void getMasterProgress(std::uint32_t id, Progress* out) const;
    // The rewards whose item is not 9999 and count not 0, in row order.
    void getMasterRewards(std::int16_t id, Zizuz::PArray<ItemCount>& out) const;
    std::int16_t getMasterJournalKind(std::int16_t id) const;
    bool isMasterEnabled() const;
    bool anyMasterCleared() const;
    bool hasClearedUnseen(std::int32_t view) const;
    bool hasMasterWithoutNotice() const;
    // Over the missions of the category (nonzero or zero): how many, and how
    // many cleared or rewarded; true when every counted one is.
    bool countMasterCleared(std::int32_t* outCleared, std::int32_t* outTotal, std::uint8_t category) const;
    // Missions whose state bit is in stateMask and, with bits, holding one
    // of them in their flags (clear with invert); sortKind 1/5 by sort key,
    // 2 newest open first, 3 by progress ratio, 4 by what remains.
    void getMasterList(Zizuz::PArray<std::uint16_t>& out, std::int32_t sortKind, std::uint32_t stateMask,
                       std::uint16_t bits, bool invert) const;
    void getClearedUnseenList(std::int32_t view, Zizuz::PArray<std::uint16_t>& out) const;
    void getNoticeList(Zizuz::PArray<std::uint16_t>& out) const;
    void clearMasterNew(std::uint32_t id);
    void setMasterFlags(std::uint32_t id, std::uint16_t bits);
    // id -1: every mission.
    void markClearSeen(std::int32_t view, std::int32_t id);
    void markNoticed(std::int32_t id);
    bool finishMaster(std::uint32_t id);
    // The formatted texts (at most 128, 256 and 512 bytes, never more than
    // outSize); empty for an id without a row.
    void getMasterTitle(std::int16_t id, char* out, std::uint32_t outSize, std::int32_t style) const;
    void getMasterSummary(std::int16_t id, char* out, std::uint32_t outSize, std::int32_t style) const;
    void getMasterDescription(std::int16_t id, char* out, std::uint32_t outSize, std::int32_t style) const;

    // ---- Limited missions: ten slots (0-9) and a history ring (10-59) kept
    // in the saved image ----
    static constexpr std::uint32_t kLimitedSlots = 10;
    static constexpr std::uint32_t kLimitedHistory = 50;
    static constexpr std::uint16_t kNoSlot = 0xFFFF;
    // The work value that holds how many slots may be in use (0-10).
    static constexpr std::uint32_t kSlotLimitWork = 125;
    // One slot as the saved image holds it (56 bytes there).
    struct LimitedMissionState {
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
    void fillLimitedTextParams(const LimitedMissionState& slot, const LimitedMission* definition, MissionTextParams& params,
                               std::int32_t style) const;
    bool anyLimitedCompleted() const;

    // The characters an event reports: up to two values, or three lists.
    struct EventCharacters {
        const std::int16_t* list[3] = {};
        std::uint32_t count[3] = {};
        std::int16_t values[2] = {-1, -1};
    };
    // Each advances the slots in progress whose code matches the kind and
    // whose check passes; true (and the limited missions marked) when one did.
    bool reportLimitedEvent(std::uint32_t kind);
    bool reportLimitedEvent(std::uint32_t kind, std::int16_t value);
    bool reportLimitedEvent(std::uint32_t kind, std::int16_t value1, std::int16_t value2);
    bool reportLimitedEvent(std::uint32_t kind, const std::int16_t* list1, std::uint32_t count1,
                            const std::int16_t* list2, std::uint32_t count2, const std::int16_t* list3,
                            std::uint32_t count3);
    // Slots in progress that reached their target complete.
    bool checkLimitedCompletion();
    // Slots 0-9: finished, its flag set, and with archive moved to the history.
    void finishLimited(std::uint32_t slot, bool archive);
    std::uint8_t getLimitedState(std::uint32_t slot) const;
    std::int16_t getLimitedKind(std::uint32_t slot) const;
    std::int16_t getLimitedGroup(std::uint32_t slot) const;
    // {progress, target of the level}; {0, 0} without a definition or level.
    void getLimitedProgress(std::uint32_t slot, Progress* out) const;
    bool isLimitedNew(std::uint32_t slot) const;
    bool isFirstGroupPending(std::uint32_t slot) const;
    void getLimitedCharacters(std::uint32_t slot, Zizuz::PArray<std::int16_t>& out) const;
    void getLimitedRewards(std::uint32_t slot, Zizuz::PArray<ItemCount>& out) const;
    // The definition's texts formatted with the slot's values (a group
    // mission's description by its member count); empty without one.
    void getLimitedTitle(std::uint32_t slot, char* out, std::uint32_t outSize, std::int32_t style) const;
    void getLimitedSummary(std::uint32_t slot, char* out, std::uint32_t outSize, std::int32_t style) const;
    void getLimitedDescription(std::uint32_t slot, char* out, std::uint32_t outSize, std::int32_t style) const;
    void clearLimitedNew(std::uint32_t slot);
    // slot -1: every active slot.
    void markLimitedDoneSeen(std::int32_t view, std::int32_t slot);
    void markLimitedNoticed(std::int32_t slot);
    bool getGroupMembers(std::int16_t group, Zizuz::PArray<std::int16_t>& out) const;
    bool hasCompletedUnseen(std::int32_t view) const;
    bool hasLimitedWithoutNotice() const;
    bool anyLimitedKindEnabled() const;
    // The party screens' marks of a character: bit 4 not enabled; bits 0-1
    // its solo or duo missions, 2-3 its groups' missions.
    std::uint32_t getCharMissionMarks(std::int16_t chr) const;
    static std::int32_t getLimitedKindOrder(std::int32_t kind);
    // which 0: active slots (0-9), 1: the history (10-59). sortKind 1/2 by
    // creation (newest first), 3 by progress ratio, 4 by what remains, 5 by
    // kind; a state bit in stateMask, and the flag bits as getMasterList.
    void getLimitedList(Zizuz::PArray<std::uint16_t>& out, std::int32_t which, std::int32_t sortKind,
                        std::uint32_t stateMask, std::uint16_t bits, bool invert) const;
    void getCompletedUnseenList(std::int32_t view, Zizuz::PArray<std::uint16_t>& out) const;
    void getLimitedNoticeList(Zizuz::PArray<std::uint16_t>& out) const;
    // Slot 0-59; other numbers name nothing (an empty state, writes ignored).
    LimitedMissionState getLimitedSlot(std::uint32_t slot) const;
    void setLimitedSlot(std::uint32_t slot, const LimitedMissionState& state);
    // Every slot and the history empty, the counters 0 (a new game).
    void emptyLimitedSlots();

    // The changes notified since the last reset, for who wants to see what
    // reported them.
    std::uint32_t getChangeCount() const { return m_changes.count(); }
    const Change& getChange(std::uint32_t n) const { return m_changes[n]; }
    // Whether changes went unrecorded since the reset (the list was full).
    bool changesDropped() const { return m_changesDropped; }

private:
    friend class LimitedDraw;
    // The walk every master operation makes: the rows in table order, at
    // most 400, ids of 400 and above skipped.
    template <class Mgr, class Visit>
    static void forEachMaster(Mgr& mgr, Visit visit) {
        std::uint32_t rows = 0;
        for (const MasterMission& mission : mgr.m_tables.getMasterMissions()) {
            if (rows++ >= kMasterMissions) {
                break;
            }
            const std::uint32_t id = static_cast<std::uint16_t>(mission.id);
            if (id < kMasterMissions) {
                visit(mission, id);
            }
        }
    }
    // The work behind a kind, or -1.
    std::int32_t workOf(std::uint32_t kind) const;
    // A slot's 56 bytes in the image, null for a number that names nothing.
    std::uint8_t* limitedRecord(std::uint32_t slot);
    const std::uint8_t* limitedRecord(std::uint32_t slot) const;
    std::uint8_t* masterRecord(std::uint32_t id) { return m_data + 12 * id; }
    const std::uint8_t* masterRecord(std::uint32_t id) const { return m_data + 12 * id; }
    void setMasterOpenOrder(std::uint32_t id, std::uint16_t order);
    void setOpenCount(std::int32_t count);
    bool flagSet(std::int32_t flag) const { return m_tables.flagSet(flag); }
    bool isFirstMissionPending(const CharGroup& group) const;
    void archiveLimited(const LimitedMissionState& state);
    bool reportLimited(std::uint32_t kind, const EventCharacters& event);
    bool passesCheck(std::uint32_t kind, const LimitedMissionState& slot, const LimitedMission& mission,
                     const EventCharacters& event) const;
    void completeLimited(std::uint32_t slot, LimitedMissionState& state);
    void formatLimitedText(std::uint32_t slot, std::int32_t which, std::uint32_t limit, char* out,
                           std::uint32_t outSize, std::int32_t style) const;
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
    // A condition's truth with its progress in one word (current in bits
    // 0-15, target in 16-31, the truth in 32, whether it has a progress in
    // 33), so that the evaluation pass gets it back in a register: a
    // progress written through a pointer, or a struct of small fields, is
    // stored piecewise and read straight back whole, which stalls the pass.
    struct Evaluation {
        std::uint64_t bits = 0;
        static Evaluation of(Progress progress, bool result, bool hasProgress) {
            return {std::uint64_t{progress.current} | std::uint64_t{progress.target} << 16 |
                    std::uint64_t{result} << 32 | std::uint64_t{hasProgress} << 33};
        }
        Progress progress() const {
            return {static_cast<std::uint16_t>(bits), static_cast<std::uint16_t>(bits >> 16)};
        }
        bool result() const { return ((bits >> 32) & 1u) != 0; }
        bool hasProgress() const { return ((bits >> 33) & 1u) != 0; }
    };
    Evaluation evaluate(const Condition& condition) const;
    // The full evaluation's first step: the progress of every mission that
    // is not closed, and the open orders numbered from 1.
    void rebuildMasterProgress();
    void renumberOpenOrders();
    // A master text through the formatter, no mission parameters.
    void formatMasterText(const TableString* text, std::uint32_t limit, char* out, std::uint32_t outSize,
                          std::int32_t style) const;

    // The persistent part: master states, open count, slots, sequence
    // counter, history, its position, draw weights, a reserved block.
    std::uint8_t m_data[kSavedBytes] = {};
    Progress m_masterProgress[kMasterMissions] = {};
    MissionTableSet m_tables;
    bool m_masterDirty = false;
    bool m_limitedDirty = false;
    Zizuz::PArray<Change> m_changes;
    bool m_changesDropped = false;
    WorkAccess m_works;
};
