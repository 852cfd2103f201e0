// A fighter's AI data: the five tables of its AI script (action rows, the
// weapon attributes, break values, algorithm rows and summon rows), the
// action being prepared with its AT values and the saved and last ones, the
// AI state, the lookups of actions and order records, the cost test and
// the AT counters. The AI's decisions and conditions read these.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/tables/magic_data.h"
#include "game/tables/magic_table.h"

class BattleCharList;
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

// An action as the AI and the magic table hold it: the action record and
// its AI-side fields.
struct BattleActionRow {
    MagicData data;
    TableString aniName;
    // 2: a craft paid in EP instead of CP.
    std::uint8_t costKind = 0;
    // 1 damaging (effect classes 0 and 1), 3 recovery (class 2), 4 other.
    std::uint8_t damageClass = 0;
    std::uint16_t rowValue5 = 0;
    std::uint16_t cost = 0;
    std::uint16_t rowValue6 = 0;
    // The break rate of giant-robot rules (negative: never).
    std::int8_t breakRate = 0;
};

// One "SummonTable" row: the summon group mask, the summons left and at
// the start, a value carried along and the summoned character's name.
struct SummonEntry {
    std::uint32_t mask = 0;
    std::uint8_t countLeft = 0;
    std::uint8_t extraByte = 0;
    std::uint32_t countInitial = 0;
    TableString name;
};

// What an action costs its user.
struct ActionCosts {
    std::uint16_t cp = 0;
    std::uint16_t ep = 0;
    std::uint16_t bp = 0;
    std::uint16_t ap = 0;
};

// The supporting test of an arts: the first three effect slots in order,
// a support kind setting it, any other kind clearing it, empty slots
// leaving it.
bool hasSupportingEffect(const MagicData& action);

// 1 damaging (effect classes 0 and 1), 3 recovery (class 2), 4 other.
std::uint8_t damageClassOf(const MagicData& action);

// The fighter's AT bonus (the kind on its AT icon; 0 none).
std::int32_t atBonusOf(const BattleCharWork* c);

// The charge and wait AT values of the row for the fighter (either output
// may be absent): speed, master quartz, quartz and equipment factors and
// the brave order's percentages; wait -1 for an order or effect 204.
void computeActionAt(const BattleCharWork* c, const BattleActionRow* row, std::int32_t* charge,
                     std::int32_t* wait);

class BattleAiWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kTableRows = 64;
    static constexpr std::uint32_t kActionRowSize = 212;
    static constexpr std::uint32_t kAlgoRowSize = 32;
    static constexpr std::uint32_t kBreakRowSize = 4;
    static constexpr std::uint32_t kSummonRowSize = 36;
    // AI states the controller and the AT bar test.
    static constexpr std::uint32_t kStateIdle = 0;
    static constexpr std::uint32_t kStateWaitingForTarget = 1;
    static constexpr std::uint32_t kStateHeld = 2;
    static constexpr std::uint32_t kStateReaction = 6;
    static constexpr std::uint32_t kStateDown = 13;
    // The reserved stand position's x while none is reserved.
    static constexpr float kNoStandPos = 10000.0f;

    explicit BattleAiWork(BattleCharWork* owner);
    virtual ~BattleAiWork();
    BattleAiWork(const BattleAiWork&) = delete;
    BattleAiWork& operator=(const BattleAiWork&) = delete;

    // Frees every row of the five tables.
    void release();
    // ---- Giant-robot stances (battle_ai_stances.cpp) ----
    // The kinds of predictStance.
    static constexpr std::int32_t kStanceReactions = 1;
    static constexpr std::int32_t kStanceWait = 2;
    static constexpr std::int32_t kStanceNext = 6;
    static constexpr std::int32_t kStanceGiven = 7;
    static constexpr std::int32_t kStanceLast = 8;
    static constexpr std::int32_t kStanceOfAction = 9;
    static constexpr std::int32_t kStanceOfScript = 10;
    static constexpr std::int32_t kStanceReAim = 11;
    // A unit's stance of the kind (the stance id in and out); nothing and
    // false outside giant-robot battles and for a partner unit, which only
    // plays its waiting pose. Kind 1 sets up how the targets of the unit's
    // action answer it (counter, guard, broken).
    bool predictStance(std::int32_t kind, BattleCharWork* unit, std::int32_t* stance);
    // The end of a unit's stance turn: its next stance (that of its last
    // action with second) taken, the unit facing the nearest opponent, the
    // target lines and the turn lists refreshed.
    void endStanceTurn(bool second);
    // The link follow-up of the choice (7 rush, 9 link move, else chase)
    // by the unit on the link target; an enemy unit pays in its side's
    // brave points.
    void robotLinkFollowUp(std::int32_t choice, BattleCharWork* unit, BattleCharWork* linkTarget);
    // The AI script's tables: "ActionTable" with "WeaponAttTable" and
    // "BreakTable", then "AlgoTable" (the one default row when the script
    // has none, except for an enemy in its alternate form), then
    // "SummonTable". The old rows are released first. A table without its
    // end code is cut at 64 rows with its level-6 line; an entry cut short
    // is read as far as whole rows reach, with a level-1 line.
    void loadTables(const KX3Script* script, bool log);

    // The action row of the id: the fighter's own row, else the magic
    // table's for its style and character (an enhanced craft while a
    // power-up condition holds); null when neither has one. Table rows are
    // kept in the work for as long as it lives.
    const BattleActionRow* findAction(std::uint16_t id) const;
    // The first row of category 1, or null.
    const BattleActionRow* findBasicAttackRow() const;
    // The order record of the id: 1000 to 1999 from this fighter's own rows,
    // other ids from the magic table's brave-order list; null when none.
    const BraveOrderRecord* findEnhanceRow(std::uint16_t id) const;
    // The first summon row sharing a bit with the mask, or null.
    const SummonEntry* findSummonEntry(std::uint32_t bits) const;
    // Every algorithm row's uses and every summon row's count back to their
    // initial values.
    void resetUses();
    void resetSummonCounts();
    // ---- The turn (battle_ai_think.cpp, battle_ai_turn_end.cpp) ----
    // The fighter's turn while it runs no task: states run one after
    // another within the frame until one starts a task or waits.
    void think(float dt);
    // The action given up: the rules work and this work reset, the fighter
    // idle (nothing while a reaction ends, state 5).
    void cancelAction();
    // Action task 0 for one frame, then the decision again.
    void idle();
    // A player's fighter under the battle's own control: automatic mode or a
    // condition that takes the controls.
    bool isAiControlled() const;

    // ---- Condition checks (battle_ai_conditions.cpp) ----
    // Whether the row may be used now: its uses, the "CheckAlgoUse" hook,
    // its condition and chance roll (interrupt mode: conditions 105 and 106
    // only), the action found, paid and not held by the map gimmick.
    bool checkAlgoUse(const AlgoRow* row, bool interrupt);
    // The AI script's hooks: "CheckAlgoUse" with variable 0 the action id
    // refuses when it leaves variable 1 at 0; "CheckBattleTurn" runs with
    // the fighter's id and always answers true.
    bool runCheckAlgoUseScript(std::uint16_t actionId);
    bool runCheckBattleTurnScript();
    // Turns to the counters of the usable rows of conditions 2, 72 and 91.
    void addTurnToCounters(std::int32_t amount);
    // The AT (conditions 1, 71) and turn counters (2, 72, 91) set.
    void setAtCounters(std::uint16_t value);
    void setTurnCounters(std::uint16_t value);

    // ---- Special moves (battle_ai_special.cpp) ----
    // True when the fighter leaves the battle now (retreatState then holds
    // the id of the leaving row's action).
    bool checkRetreat();
    // True when the fighter started an interrupt craft out of turn.
    bool tryInterruptCraft();
    // True when the fighter started an S-break.
    bool trySBreak();
    // The action id the AI script's "AlgoScript" names (variable 0); in a
    // giant-robot battle 0 and 0xFFFF read 1000.
    std::uint16_t runAlgoScript();
    // The fighter hands its place to the first it summoned with the mask:
    // roles, HP, EP and CP, positions, AT places and its aim go over.
    void replaceWithSummoned(std::uint32_t mask);
    void setActFlag() { actFlag = 1; }
    void clearActFlag() { actFlag = 0; }
    // The player's command closed on the current action: the turn's states
    // take it up and the battle's action phase waits until the turn is over.
    void markDecided() {
        decided = 1;
        setActFlag();
    }
    void clearRetreat() { retreatState = 0; }

    // The row becomes the current action (null clears it) with its charge
    // and wait AT values; prepareFlag 0.
    void setAction(const BattleActionRow* row);
    // The current action's id; 1000 when there is none or its id is 0.
    std::uint16_t getCurrentActionId() const;
    // The row's flags restricted to one side: a basic attack to the own side,
    // a supporting arts to the other (true); otherwise as they are (false).
    bool getRestrictedSelectFlags(const BattleActionRow* row, std::uint32_t& flags) const;
    // True while the fighter must wait for the quick display before acting;
    // with resetTask its task goes back to 0 meanwhile.
    bool waitBeforeAction(bool resetTask);
    // The current action, state and AT values put aside, and back: a current
    // action met on the way back is kept as the last one.
    void saveAction();
    void restoreAction();
    // ---- Target choice (battle_ai_targets.cpp) ----
    // Whether the row's action can be aimed now: the conditions' refusals,
    // the target rule's candidates and points tried in turn (with
    // placeTarget each written into the rules work first) until one is hit
    // and reached; the approach fallback to action 1. On success the action
    // is set, unless testOnly.
    bool tryRow(const AlgoRow* row, bool testOnly, bool placeTarget);
    // The characters the fighter may choose for its current action under
    // the selection flags, in the order (0 nearest, 1-3 lowest HP, EP, CP
    // share, 4 earliest AT place, 6 as listed).
    void collectSelectable(std::uint32_t flags, std::uint8_t sort, BattleCharList& out) const;
    // The turn's action is over: it becomes the last action unless one is
    // kept, and the work is idle with no waits.
    void resetCurrentAction();
    // True when the owner can pay the row's cost now; what it would pay
    // when asked. epOption lets the EP rule take the work's override;
    // turnOrderMode keeps the bonus-17 exemption off EP-paid crafts.
    bool canPayCost(const BattleActionRow* row, ActionCosts* costs, std::int32_t epOption,
                    bool turnOrderMode = false) const;
    // The prepared action's id (0xFFFF none).
    std::uint16_t preparedActionId() const { return current != nullptr ? current->data.id : 0xFFFF; }
    // Adds elapsed AT to the counters of the usable rows of conditions 1 and 71.
    void addAtToCounters(std::int32_t amount);
    bool hasReservedStandPos() const { return reservedStandPos.getX() < kNoStandPos; }

    Zizuz::PArray<AlgoRow*> algoRows;
    // The magic table's rows findAction handed out, as action rows (owned).
    mutable Zizuz::PArray<BattleActionRow*> tableRows;
    Zizuz::PArray<BattleActionRow*> actionRows;
    Zizuz::PArray<BraveOrderRecord> enhanceRows;
    Zizuz::PArray<SummonEntry*> summonRows;
    std::uint8_t weaponAtt[4] = {};
    std::uint8_t hasWeaponAtt = 0;
    BattleCharWork* owner = nullptr;
    const BattleActionRow* current = nullptr;
    std::uint32_t state = kStateIdle;
    float waitTimer = 0.0f;
    std::int32_t chargeAt = 0;
    std::int32_t waitAt = 0;
    std::int32_t nextChargeAt = 0;
    std::int32_t nextWaitAt = 0;
    std::int16_t nextStanceId = -1;
    std::uint32_t prepareFlag = 0;
    std::uint32_t sCraftLevel = 0;
    std::uint8_t actFlag = 0;
    std::uint8_t extraFlag = 0;
    // 0 not rolled, 1 rolled and failed, 2 rolled and left; above 999 the
    // id of the row that made the fighter leave.
    std::uint16_t retreatState = 0;
    struct Saved {
        const BattleActionRow* action = nullptr;
        std::uint32_t state = 0;
        std::int32_t chargeAt = -1;
        std::int32_t waitAt = -1;
    };
    Saved saved;
    std::uint32_t summonMask = 0;
    BattleCharWork* summoner = nullptr;
    Zizuz::Math::Vector3 reservedStandPos = Zizuz::Math::Vector3(kNoStandPos, 0.0f, 0.0f);
    std::uint32_t replaceMask = 0;
    const BattleActionRow* lastAction = nullptr;
    std::uint8_t lastKept = 0;
    std::uint8_t resumeFlag = 0;
    // The character whose blows this one's queued requests deal (second
    // flag word 0x80000).
    BattleCharWork* source = nullptr;
    // The state a borrowed target list put aside (copyTargets).
    std::uint32_t savedState = kStateIdle;
    // Set when the current action is final.
    std::uint8_t decided = 0;
    // Starts refused in state 11 during this turn.
    std::uint32_t failedStarts = 0;
    // The battle turn of the fighter's last interrupt craft (-1 none).
    std::int32_t interruptTurn = -1;

private:
    bool conditionHolds(const AlgoRow& row);
    bool collectRuleCandidates(const AlgoRow& row, const BattleActionRow& action, std::uint32_t flags,
                               BattleCharList& out, Zizuz::PArray<Zizuz::Math::Vector3>& points, bool& approach);
    void collectAreaPoints(const BattleActionRow& action, std::uint32_t minimum, BattleCharList& out,
                           Zizuz::PArray<Zizuz::Math::Vector3>& points);
    void shuffleSelectable(std::uint32_t flags, BattleCharList& out);
    bool summonsFit(const MagicData& action) const;
    bool tryTarget(const BattleActionRow& action, BattleCharWork* candidate, const Zizuz::Math::Vector3* point,
                   bool testOnly, bool placeTarget, bool approach);
    bool takeBasicAttack();
    bool approachFallback(const BattleActionRow& action);
    // The turn's states (battle_ai_think.cpp, battle_ai_turn_end.cpp): each
    // answers true to run the next state in the same frame.
    bool runState(float dt);
    bool chooseAction();
    bool chooseByRows();
    bool commandChosen();
    bool chargeOrMove();
    bool doAction();
    bool failAction();
    // Before an enemy's blow: linked partners shielding its targets
    // (battle_ai_link_abilities.cpp); before a party member's arts: its partner's
    // boost.
    void protectTargets();
    void boostArts();
    // After the action: a partner's answer; true when one started.
    bool linkAbilitiesAfterAction();
    bool afterAction();
    bool afterTurnReactions();
    // The break stance's choice opened for the owner (the link chance mark
    // taken), and the choice followed in states 7 and 8
    // (battle_ai_link_follow_up.cpp).
    void startLinkFollowUpChoice();
    bool linkFollowUp();
    void endTurn();
    void moveOwnIcon(std::int32_t delay);
    void runActionDeathChecks();
    void restoreAfterReaction(bool deathChecks);
    void loadActionTable(const KX3Script* script, bool log);
    void loadWeaponAttTable(const KX3Script* script, bool log);
    void loadBreakTable(const KX3Script* script, bool log);
    void loadAlgoTable(const KX3Script* script);
    void loadSummonTable(const KX3Script* script);
};
