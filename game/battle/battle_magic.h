// A fighter's battle magic work: the action it performs, its targets,
// target point and per-target hit bookkeeping, the lists that restrict or
// extend the action's effects, and its two lists of 32 condition slots with
// the queries, slot writes, cures and the per-turn count-down.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/tables/magic_data.h"

class BattleCharWork;
struct BattleActionRow;

struct ConditionSlot {
    std::uint32_t kind = 0;  // one condition bit of the list; 0 = a free slot
    std::int32_t countMode = 0;
    std::int32_t turns = 0;
    std::int32_t elapsed = 0;
    std::uint32_t turnStamp = 0;
    std::uint16_t rate = 0;
    std::int16_t value = 0;
    std::uint8_t locked = 0;
    std::uint8_t pendingRemoval = 0;
    std::uint8_t active = 0;
    std::uint8_t isCond2 = 0;
};

// One list of 32 condition slots with a summary of its kinds, counted again
// after any write: every way to a writable slot (the index, the walk, the
// raw slots) marks the summary for a recount, so a query between turns
// reads one word instead of walking the slots.
class ConditionList {
public:
    static constexpr std::uint32_t kSlots = 32;

    ConditionSlot& operator[](std::uint32_t n) { return slots()[n]; }
    const ConditionSlot& operator[](std::uint32_t n) const { return m_slots[n]; }
    ConditionSlot* begin() { return slots(); }
    ConditionSlot* end() { return slots() + kSlots; }
    const ConditionSlot* begin() const { return m_slots; }
    const ConditionSlot* end() const { return m_slots + kSlots; }
    // The slots to write; a pointer kept past the next query must not write.
    ConditionSlot* slots() {
        m_stale = true;
        return m_slots;
    }
    const ConditionSlot* slots() const { return m_slots; }

    // The OR of the kinds of the slots (those pending removal too).
    std::uint32_t kinds() const {
        if (m_stale) {
            recount();
        }
        return m_kinds;
    }
    // Whether an active slot not pending removal holds exactly this kind (one bit).
    bool holdsActive(std::uint32_t kind) const {
        if (m_stale) {
            recount();
        }
        return (m_activeKinds & kind) != 0;
    }

private:
    void recount() const {
        std::uint32_t kinds = 0;
        std::uint32_t active = 0;
        for (const ConditionSlot& slot : m_slots) {
            kinds |= slot.kind;
            const bool oneBit = slot.kind != 0 && (slot.kind & (slot.kind - 1)) == 0;
            if (oneBit && slot.active != 0 && slot.pendingRemoval == 0) {
                active |= slot.kind;
            }
        }
        m_kinds = kinds;
        m_activeKinds = active;
        m_stale = false;
    }

    ConditionSlot m_slots[kSlots];
    mutable std::uint32_t m_kinds = 0;
    mutable std::uint32_t m_activeKinds = 0;
    mutable bool m_stale = true;
};

// What one hit of the current action did to one target.
struct BattleHitRecord {
    BattleCharWork* target = nullptr;
    std::uint8_t hit = 0;
    std::uint8_t critical = 0;
    // Reflected (deflectKind 1) or nullified (0) for this target.
    std::uint8_t deflected = 0;
    std::uint8_t deflectKind = 0;
    std::uint8_t absorbed = 0;
    // The percentage of the damage the target heals instead.
    std::uint32_t absorbRate = 0;
};

// How many damage passes of the current action reached a target.
struct BattleHitCount {
    const BattleCharWork* target = nullptr;
    std::int32_t count = 0;
};

// A character this one marked, and the mark's value.
struct BattleMarking {
    BattleCharWork* target = nullptr;
    std::int32_t value = 0;
};

class BattleMagic : public Zizuz::PMemoryBase, public EffectFilter {
public:
    static constexpr std::uint32_t kSlots = 32;
    // The target point's x when there is none.
    static constexpr float kNoPoint = 100000.0f;

    // Empty action copies and lists, both condition lists free, no target
    // point, full tint, no pending sound, master quartz enabled, no EP
    // cost override.
    explicit BattleMagic(BattleCharWork* owner);
    virtual ~BattleMagic();
    BattleMagic(const BattleMagic&) = delete;
    BattleMagic& operator=(const BattleMagic&) = delete;

    // The OR of the kinds of the second list (true) or of the first; slots
    // pending removal still count.
    std::uint32_t getConditionFlags(bool secondList) const {
        return secondList ? cond2.kinds() : conditions.kinds();
    }
    std::uint32_t getCond2Flags() const { return getConditionFlags(true); }
    // The first slot whose kind has a bit of the mask (pending slots skipped
    // unless asked for), or null.
    ConditionSlot* findConditionSlot(std::uint32_t mask, bool secondList, bool includePending);
    const ConditionSlot* findConditionSlot(std::uint32_t mask, bool secondList, bool includePending) const;
    // The same with a sign: a non-zero sign asks for a slot whose value has
    // that sign (raised above 0, lowered below).
    ConditionSlot* findConditionSlot(std::uint32_t mask, std::int32_t sign, bool secondList, bool includePending);
    ConditionSlot* findCond2Slot(std::uint32_t mask, std::int32_t sign, bool includePending) {
        return findConditionSlot(mask, sign, true, includePending);
    }
    // One slot per bit of the mask, written into the slot already holding
    // that kind or into the first free one (active, counted per turn); false
    // when a bit found no free slot. Rate 100 always takes; another rate
    // takes when randomUint % 100 falls below it.
    bool addCondition(std::uint32_t mask, bool secondList, std::int32_t turns, std::int16_t value,
                      std::uint32_t rate);
    // A second-list condition from a source at the stat chance; turns -1
    // take the kind's default turns. The inflicting rules (resistance,
    // immunity, duration) come with the battle rules: until then a slot write.
    bool addCond2(BattleCharWork* source, std::uint32_t kind, std::int16_t value, std::int32_t turns,
                  std::uint32_t statChance);
    static std::int32_t defaultTurns2(std::uint32_t kind) { return conditionDefaultTurns(kind, true); }
    // Frees every slot of the list whose kind has a bit of the mask.
    void cureCondition(std::uint32_t mask, bool secondList);
    void cureConditionCond2(std::uint32_t mask) { cureCondition(mask, true); }
    // Frees the first-list stat-change slots of the mask whose value raises
    // (positive) or lowers (negative) the stat.
    void removeStatChanges(std::uint32_t mask, bool positive);
    // A turn of the owner (mode 0): count mode 0 drops turns by 1 and frees
    // the slot when it was 1; count mode 4 frees it when randomUint % 100
    // falls below its rate. The elapsed AT is kept for the rules.
    void tickConditions(std::int32_t mode, std::int32_t elapsedAt, bool secondList);
    // The condition effects of a turn that ends: both lists count down by
    // one turn (the damage over time and the drains come with the damage
    // rules).
    void applyTurnEndConditions();

    // The prepared action (id 0xFFFF none).
    bool hasPreparedAction() const { return action.id != 0xFFFF; }
    void setPrepared(const MagicData& data) { action = data; }
    void resetPrepared() { action = MagicData(); }
    // True when the action aims at the user's side (flags P or M).
    bool aimsAtOwnSide() const { return (action.flags & 0x5u) != 0; }
    bool preparedHasEffect(std::uint16_t kind) const;
    // The damage pass of the current action on one target (battle_magic_damage*.cpp):
    // hit or miss, the effects' damage times the share (percent; 0 only
    // shows the reaction, negative never damages), the attack and defence
    // sides, the break damage, the final damage with its HP, break-gauge,
    // CP and AP changes, and the target's reaction. knockBack and knockLift
    // push the target on a share-0 pass, pushFlag sets its push target;
    // a reflected pass is not reflected again.
    void damage(BattleCharWork* target, std::int8_t share, float knockBack, float knockLift, bool pushFlag,
                bool reflected);
    // The CP both sides gain from a hit of the damage (battle_magic_cp.cpp).
    void gainCp(BattleCharWork* attacker, BattleCharWork* target, std::int32_t amount);
    // ---- Hits and effects of the damage pass (battle_magic_hits.cpp) ----
    // Once per target and action: whether it is hit, and whether critically
    // (its record kept in hitRecords; later asks read the record).
    bool checkHit(BattleCharWork* target);
    bool isCritical(BattleCharWork* target);
    // A copy of the target's record (all zero without one).
    BattleHitRecord getHitRecord(const BattleCharWork* target) const;
    // The target's record when it was deflected in the way of the kind
    // (1 reflected, 0 nullified), else null.
    const BattleHitRecord* findDeflection(const BattleCharWork* target, std::uint8_t kind) const;
    bool checkReflect(BattleCharWork* target, bool wildCard, std::int32_t share);
    bool checkNullify(BattleCharWork* target);
    // The action's five effects on the target: their damage summed (-1 when
    // none produces damage); tookEffect tells whether any took effect.
    std::int32_t applyEffectsToTarget(BattleCharWork* target, bool& tookEffect, bool hit);
    // The damage of one damage effect from both statuses (formulas 1-3, 6-8).
    std::uint32_t baseDamage(BattleCharWork* target, std::int32_t formula, std::int32_t power, std::uint8_t element,
                             std::uint32_t effectFlags);
    // The game's difficulty applied to damage the attacker deals the target.
    std::uint32_t difficultyCorrection(std::uint32_t amount, const BattleCharWork* attacker,
                                       const BattleCharWork* target) const;
    // The party's AP gained (battle_magic_ap.cpp), never in a giant-robot
    // battle: kind 1 a party fighter's turn (btcalc row 59); kind 2 damage
    // taken (amount above 0): a party fighter row 60 times each kind-46
    // master-quartz factor, an enemy row 61. Returns the AP added.
    std::int32_t gainAp(std::int32_t kind, const BattleCharWork* character, std::int32_t amount);
    // The fixed-value form: value plus extra taken from the target's HP.
    std::int32_t damageFixed(BattleCharWork* target, std::int32_t value, std::int32_t extra);
    // The point the action aims at (null: none) and the direction to it
    // from the owner: the difference, or (0, 0, 1) without a point, without
    // an owner or its model, or when the two meet. The owner's followers,
    // one after another, aim at the same point from where they stand; a
    // chain that comes back to a fighter already aimed ends there.
    void setTargetPoint(const Zizuz::Math::Vector3* point);
    void setTargetPoint(const Zizuz::Math::Vector3& point) { setTargetPoint(point.getX() < kNoPoint ? &point : nullptr); }
    // Each frame: the point follows the target (kinds 10-13, 19, 50, 52)
    // or keeps its offset from the owner (kind 20); a requested resist
    // popup is shown.
    void refreshTargetPoint();
    bool hasTargetPoint() const { return targetPoint.getX() < kNoPoint; }
    // Ready for a new action: an empty action, no target or point, no
    // targets or hits, the action timer and once-per-action mark cleared,
    // master quartz enabled, the script's list emptied, no EP cost override.
    void resetAction();
    // An effect kind acts for the current action when it is not 0 and no
    // script limited the effects, or the script allowed it.
    bool isEffectActive(std::uint32_t kind) const override;
    // Places the targets (not the reserve party, largest first) about the
    // point: mode 0 a ring at their radius plus the gap, mode 1 a fan from
    // the first on the point, mode 2 shifted by minus the point and back
    // from the owner to the gap, mode 3 scattered over the area where each
    // can stand. The largest reach from the point for modes 0 and 1, else -1.
    float arrangeTargets(const Zizuz::Math::Vector3& point, float angle, float gap, std::int32_t mode);
    // The record as the current action; with adjust the effect limits are
    // emptied and the record is worked out for the owner: area, reach,
    // angle, height window, the physical-to-magic swap, the counter and
    // the item manager's effect order. Null changes nothing.
    void setTableData(const MagicData* record, bool adjust);
    void setTableData(const MagicData& record, bool adjust) { setTableData(&record, adjust); }
    // The action's area after the weapon, master quartz and quartz changes
    // (its target kind may change with it).
    float calcArea();
    // ---- Queries (battle_magic_queries.cpp) ----
    // The EP the owner pays for the row: the base cost, the override (with
    // useOverride), free arts, the enemy side, the item manager's change,
    // master quartz 74 and the lost-arts cap.
    std::uint16_t epCost(const BattleActionRow* row, bool useOverride) const;
    // The reach of the current action for the owner.
    float itemRange() const;
    // The effect class of the action on the target (a replayed action
    // aimed at the owner takes the class of the owner's entry for it).
    std::uint32_t effectClass(const MagicData* of, const BattleCharWork* target) const;
    // The script's bt_damage_enable: the kind (one of the action's) acts.
    void enableDamageEffect(std::int32_t kind);
    // The battle's characters of a group (0 party, 1 active, 2 reserve, 3
    // all, 4 not in either party list, 5 in one) appended to the script's
    // list once each.
    void collectCharacters(std::int32_t group);
    // The script command over that list: 0 empty, 1 collect, 2 cursor to 0,
    // 3 advance (true while the cursor is in the list).
    bool scriptCharListStep(std::int32_t mode, std::int32_t group);
    // The mean model position of the targets (height 0 with mode 0xfff2).
    Zizuz::Math::Vector3& targetsCentre(Zizuz::Math::Vector3& out, std::int32_t mode) const;
    // The owner put beside the nearest target, the offset turned toward
    // the targets' centre; with turn everyone faces each other.
    void placeNearTargets(bool skip, Zizuz::Math::Vector3& offset, bool keepDistance, bool turn);
    // The action restarted from another side of the battle map: the point 9
    // units from the centre, its targets collected and delayed.
    void placeBesideCentre(const MagicData* with, Zizuz::PArray<Zizuz::Math::Vector3>& out);
    // ---- Targets (battle_magic_collect.cpp) ----
    // The targets of the action from its kind, aim and area, and (unless
    // allCallers is set for someone not at the head of the AT bar) their
    // AT delay.
    void collectTargets(bool allCallers);
    // Whether the character stands within area / 2 plus its radius of the
    // point, in the height window and in sight of it.
    bool canReachPoint(const BattleCharWork* character, const Zizuz::Math::Vector3& point, float area, float up,
                       float down) const;
    // Effect kind 4 of the master quartz when arts are cast.
    void applyCastCpBonus();
    // An action's exchange: at its start a target under the exchange
    // condition gives way to a free party fighter, at its end the one who
    // took its place plays its end and the mark goes (battle_magic_exchange.cpp).
    void applyExchange();
    void endExchange();
    // ---- Copies (battle_magic_targets.cpp) ----
    void holdTargets();
    void takeHeldTargets();
    void setAction(const MagicData& record) { action = record; }
    void swapAction(MagicData& out, const MagicData& record);
    void sortTargets(std::uint8_t key);
    static bool isSpecialGroupAction(const MagicData& record, std::int32_t id);
    static bool isPlainCraftCategory(const MagicData& record);
    // The script's bt_set_targets: every character the flag letters select
    // for a probe of the kind, reach and area becomes a target.
    void setTargets(const char* letters, std::uint8_t kind, float reach, float area);
    void clearTargetPoint() { setTargetPoint(nullptr); }
    // ---- Knock-out services (battle_magic_knock_out.cpp) ----
    // The action given up: its state, targets and point dropped.
    void cancelAction();
    // The characters the owner holds (taken in, possessed) let go.
    void releaseHeldChars();
    // The condition look taken off: its effects stopped, the tint back to 1.
    void clearConditionLook();

    MagicData action;
    BattleCharWork* owner = nullptr;
    BattleCharWork* currentTarget = nullptr;
    Zizuz::Math::Vector3 targetPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f);
    Zizuz::Math::Vector3 targetDirection = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    BattleCharList heldTargets;
    BattleCharList targets;
    float actionTimer = 0.0f;
    Zizuz::PArray<BattleHitRecord> hitRecords;
    BattleCharList takenIn;
    BattleCharList possessedChars;
    BattleCharList firstHitBonusTargets;
    BattleCharList firstArtsBonusTargets;
    Zizuz::PArray<BattleHitCount> hitCounts;
    // The target a party member locked on; the list builders put it first.
    BattleCharWork* lockedTarget = nullptr;
    // The characters an enemy depends on: it fights on while one of them
    // has not vanished.
    BattleCharList dependents;
    // The damage work's list the damage pass keeps for the current blow.
    TableList<std::int32_t> damageList;
    // The break roll of the current action (-1 not drawn) and the break
    // follow-up the damage pass asked for.
    std::int32_t storedRoll = -1;
    std::uint8_t breakFollowUp = 0;
    BattleCharWork* breakFollowUpTarget = nullptr;
    // One reaction record per target of the current action (kind 1 or 0,
    // shown once; the third byte picks the hit effect).
    struct ReactionRecord {
        BattleCharWork* target = nullptr;
        std::uint8_t kind = 0;
        std::uint8_t shown = 0;
        std::uint8_t third = 0;
    };
    static constexpr std::uint32_t kReactionRecords = 8;
    ReactionRecord reactionRecords[kReactionRecords];
    ReactionRecord* findReaction(const BattleCharWork* target, std::uint8_t kind) {
        for (ReactionRecord& record : reactionRecords) {
            if (record.target != nullptr && record.target == target && record.kind == kind) {
                return &record;
            }
        }
        return nullptr;
    }
    // The action state put aside while another action runs, and back (the
    // point set again, the copy cleared, the route rebuilt).
    void saveAction();
    void restoreData();
    MagicData savedAction;
    BattleCharList savedTargets;
    BattleCharWork* savedTarget = nullptr;
    Zizuz::Math::Vector3 savedPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f);
    // The second target list of an action and its mark byte.
    BattleCharList secondTargets;
    std::uint8_t secondTargetMark = 0;
    // Set by the rules while the fighter's action is still being worked
    // out: no new turn starts then.
    std::uint8_t busyMark = 0;
    ConditionList conditions;
    ConditionList cond2;
    // The condition look: built (1 at construction until its first reset),
    // its effect plays and loaded effect ids, and the model's tint.
    std::uint8_t lookSet = 1;
    Zizuz::PArray<std::uint32_t> lookEffectPlays;
    Zizuz::PArray<std::uint32_t> lookEffectIds;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::int16_t pendingSe = -1;
    std::uint8_t breakOccurred = 0;
    BattleCharWork* breakTarget = nullptr;
    MagicData spareAction;
    std::uint8_t resisted = 0;
    std::uint8_t weakElementHit = 0;
    std::uint8_t oncePerActionDone = 0;
    std::uint8_t masterQuartzEnabled = 1;
    std::int16_t exchangedCharId = -1;
    // The character id of the last fighter whose hit this one reacted to.
    std::uint16_t lastAttackerId = 0xFFFF;
    std::int32_t epCostOverride = -1;
    // The effect kinds a script allowed for the current action, and those
    // allowed along with them.
    Zizuz::PArray<std::int32_t> damageEnable;
    Zizuz::PArray<std::int32_t> damageEnableExtra;
    Zizuz::PArray<BattleMarking> markings;
    // A battle script's collected characters and its cursor over them.
    std::int32_t scriptCharCursor = 0;
    BattleCharList scriptCharList;
    std::int32_t actionMode = 0;

    // Set when the owner's resist popup is to be shown.
    std::uint8_t popupRequest = 0;
    // The owner's defeats: three counters the rules keep (the first for the
    // whole battle), and the fighter that knocked the owner out.
    std::uint32_t killCounts[3] = {};
    BattleCharWork* defeatedBy = nullptr;

private:
    void aimAt(const Zizuz::Math::Vector3* point);
    ConditionSlot* list(bool secondList) { return secondList ? cond2.slots() : conditions.slots(); }
    const ConditionSlot* list(bool secondList) const { return secondList ? cond2.slots() : conditions.slots(); }
};

// Whether the work's owner may choose the candidate for its action under
// the selection flags; the reach part is skipped with skipReach or for an
// action of category 0.
bool isPossibleSelect(BattleMagic& work, BattleCharWork* candidate, std::uint32_t flags, bool skipReach);
