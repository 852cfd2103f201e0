// A fighter's AI data as the controller and the AT bar use it: the action
// rows and algorithm rows read from its AI script ("ActionTable",
// "AlgoTable"), the current action with its AT values, the AI state, the
// lookups of actions and order records, the cost test and the AT counters.
// The AI's decisions, its conditions and the further tables come with the
// battle rules.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/magic_data.h"
#include "game/tables/magic_table.h"

class BattleCharWork;
class KX3Script;

// One row of an "AlgoTable", 32 bytes as stored.
struct AlgoRow {
    std::uint16_t actionId = 0;
    std::uint8_t condition = 0;
    std::uint8_t rate = 100;
    std::uint8_t usesLeft = 255;
    std::uint8_t targetRule = 1;
    std::uint16_t counter = 0;
    std::uint32_t param1 = 0;
    std::uint32_t param2 = 0;
    std::uint32_t targetParam = 0;
    std::uint32_t targetFallback = 1;
    std::uint8_t usesInitial = 255;
    std::uint8_t reserved[7] = {};
};

// An action as the AI holds it: the action record and its AI-side fields.
struct BattleActionRow {
    MagicData data;
    TableString aniName;
    std::uint8_t costKind = 0;
    std::uint8_t damageClass = 0;
    std::uint16_t cost = 0;
    // The break rate of giant-robot rules (negative: never).
    std::int8_t breakRate = 0;
};

// What an action costs its user.
struct ActionCosts {
    std::uint16_t cp = 0;
    std::uint16_t ep = 0;
    std::uint16_t bp = 0;
};

class BattleAiWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kTableRows = 64;
    static constexpr std::uint32_t kActionRowSize = 212;
    static constexpr std::uint32_t kAlgoRowSize = 32;
    // AI states the controller and the AT bar test.
    static constexpr std::uint32_t kStateIdle = 0;
    static constexpr std::uint32_t kStateWaitingForTarget = 1;
    static constexpr std::uint32_t kStateHeld = 2;

    explicit BattleAiWork(BattleCharWork* owner);
    virtual ~BattleAiWork();
    // The retreat check after damage; enemies' retreat moves come with the
    // special-move rules, until then nothing retreats.
    void checkRetreat() {}
    BattleAiWork(const BattleAiWork&) = delete;
    BattleAiWork& operator=(const BattleAiWork&) = delete;

    void release();
    // The action rows, then the algorithm rows (the one default row when the
    // script has none, except for an enemy in its alternate form). The old
    // rows are released first. A table without its end code is cut at 64
    // rows with its level-6 line; a cut entry is read only as far as it
    // reaches.
    void loadTables(const KX3Script* script, bool log);

    // The action row of the id, or null.
    const BattleActionRow* findAction(std::uint16_t id) const;
    // The order record of the id: 1000 to 1999 from this fighter's own rows,
    // other ids from the magic table's brave-order list; null when none.
    const BraveOrderRecord* findActionRecord(std::uint16_t id) const;
    // The row becomes the current action (null clears it); prepareFlag 0.
    void setAction(const BattleActionRow* row);
    // The current action forgotten as the last one.
    void resetCurrentAction();
    // True when the owner can pay the row's cost now; the costs when asked.
    bool canPayCost(const BattleActionRow* row, ActionCosts* costs, std::int32_t mode) const;
    // The row's two AT values: charge and wait class x 100 / the owner's SPD.
    void getWaitValues(const BattleActionRow* row, std::int32_t* first, std::int32_t* second) const;
    // The prepared action's id (0xFFFF none).
    std::uint16_t preparedActionId() const { return current != nullptr ? current->data.id : 0xFFFF; }
    // Adds elapsed AT to the counters of the usable rows of conditions 1 and 71.
    void addAtToCounters(std::int32_t amount);

    Zizuz::PArray<AlgoRow*> algoRows;
    Zizuz::PArray<BattleActionRow*> actionRows;
    Zizuz::PArray<BraveOrderRecord> enhanceRows;
    // A summoner's summon entries and, on a summoned character, the slot
    // mask and summoner it was made for.
    struct SummonEntry {
        std::uint32_t slotMask = 0;
    };
    Zizuz::PArray<SummonEntry> summonEntries;
    const SummonEntry* findSummonEntry(std::uint32_t bits) const {
        for (const SummonEntry& entry : summonEntries) {
            if ((entry.slotMask & bits) != 0) {
                return &entry;
            }
        }
        return nullptr;
    }
    std::uint32_t summonMask = 0;
    BattleCharWork* summoner = nullptr;
    // The character whose blows this one's queued requests deal (second
    // flag word 0x80000).
    BattleCharWork* source = nullptr;
    BattleCharWork* owner = nullptr;
    const BattleActionRow* current = nullptr;
    const BattleActionRow* lastAction = nullptr;
    std::uint32_t state = kStateIdle;
    // The state a borrowed target list put aside (copyTargets).
    std::uint32_t savedState = kStateIdle;
    float waitTimer = 0.0f;
    std::int32_t chargeAt = 0;
    std::int32_t waitAt = 0;
    std::uint32_t prepareFlag = 0;
    // Set when the current action is final.
    std::uint8_t decided = 0;
    std::uint8_t actFlag = 0;

private:
    void loadActionTable(const KX3Script* script, bool log);
    void loadAlgoTable(const KX3Script* script);
};
