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
    // ---- Inflicting (battle_condition_add.cpp) ----
    // The one way an action, equipment, master quartz, a script or a rule
    // gives the target conditions: each bit of the kinds in turn is forced
    // or rolled against the target's efficacy, refused by an immunity,
    // cancelled by its opposite, merged with a slot it has or written anew.
    // value is the chance of the abnormal conditions and resistible
    // debuffs, else the strength stored; turns 0 the kind's default;
    // statChance the chance of a stat change (0: 100). A resisted bit sets
    // the target's resisted mark; a failed roll is silent.
    void addCondition(BattleCharWork* attacker, BattleCharWork* target, std::uint32_t kinds, std::int32_t value,
                      std::int32_t turns, bool forced, std::uint32_t statChance, bool secondList);
    void addCond2(BattleCharWork* attacker, BattleCharWork* target, std::uint32_t kinds, std::int32_t value,
                  std::int32_t turns, bool forced, std::uint32_t statChance) {
        addCondition(attacker, target, kinds, value, turns, forced, statChance, true);
    }
    // The owner's own second-list condition from a source, not forced
    // unless the source is the owner; turns below 0 take the default.
    void addCond2(BattleCharWork* source, std::uint32_t kind, std::int16_t value, std::int32_t turns,
                  std::uint32_t statChance) {
        addCondition(source, owner, kind, value, turns < 0 ? 0 : turns, false, statChance, true);
    }
    // This work's owner marks the target (COND2_MARKING) and remembers it;
    // false, doing nothing, when it is marked already.
    bool addMarking(BattleCharWork* target, std::int32_t value, std::int32_t turns);
    // Slots written straight into the owner's list, without the rules: one
    // per bit, into the slot holding the kind or the first free one, active
    // and counted per turn (254 and 255 held). Used to restore a state a
    // battle starts with; false when a bit found no slot. A rate below 100
    // takes when randomUint % 100 falls below it.
    bool addCondition(std::uint32_t mask, bool secondList, std::int32_t turns, std::int16_t value,
                      std::uint32_t rate);
    static std::int32_t defaultTurns2(std::uint32_t kind) { return conditionDefaultTurns(kind, true); }
    // ---- The slot writer (battle_condition_write.cpp) ----
    // One condition bit stored in the target's first free slot with what
    // the kind does as it starts (count mode, popup, sound, AT bar, links,
    // cancelled action, released holds); a full list drops it.
    void writeConditionSlot(BattleCharWork* target, std::uint32_t kind, std::int32_t value, std::int32_t turns,
                            bool secondList, bool cap);
    // The sound to play when the damage pass ends: it replaces a pending
    // one only when none is pending, for deathblow and vanish, or over a
    // lowered value.
    void setPendingSe(std::uint16_t id);
    void flushPendingSe(bool play);
    // The pending sound's id (65535 when none).
    std::uint16_t pendingSeId() const;
    // The last hit record of the target (a new one when none) marked
    // deflected in the way of the kind (1 reflected, 0 nullified).
    void markDeflected(BattleCharWork* target, std::uint8_t kind);
    void setEpCostOverride(std::int32_t value) { epCostOverride = value; }
    // ---- Cures (battle_condition_cure.cpp) ----
    // Every slot of the target's list whose kind is in kinds removed, with
    // what ends with it (the vanished return, the clinging let go, links
    // formed again); a locked slot only hides unless forceLocked. With
    // finish the look is refreshed and the locked slots the cure uncovered
    // come back (their count is returned; else 0).
    std::int32_t cureCondition(BattleCharWork* target, std::uint32_t kinds, bool secondList, bool finish,
                               bool forceLocked);
    std::int32_t cureConditionCond2(BattleCharWork* target, std::uint32_t kinds, bool finish, bool forceLocked) {
        return cureCondition(target, kinds, true, finish, forceLocked);
    }
    // The owner's own cure, without finishing (a work without an owner
    // only has its slots removed).
    void cureCondition(std::uint32_t mask, bool secondList);
    void cureConditionCond2(std::uint32_t mask) { cureCondition(mask, true); }
    // Up to three slots of the kinds removed (locked ones only hidden
    // unless forceLocked): the kind of the last one cleared, 0 when only
    // locked slots were met, the whole kinds when none was found.
    static std::uint32_t removeConditionSlots(BattleCharWork* target, std::uint32_t kinds, bool secondList,
                                              bool forceLocked);
    // The same on this work's own list.
    std::uint32_t removeSlots(std::uint32_t kinds, bool secondList, bool forceLocked);
    static std::uint32_t removeCond2Slots(BattleCharWork* target, std::uint32_t kinds, bool forceLocked) {
        return removeConditionSlots(target, kinds, true, forceLocked);
    }
    // Hidden locked slots of the kinds that no other slot of their kind
    // overrides any more shown again; the number restored.
    std::int32_t flushPendingConditions(std::uint32_t kinds, bool secondList);
    // The first-list stat changes of the kinds whose value has the sign
    // (0: none) cured, up to three slots a kind.
    static void cureStatChangesBySign(BattleCharWork* target, std::uint32_t kinds, std::int32_t sign);
    void removeStatChanges(std::uint32_t mask, bool positive) { cureStatChangesBySign(owner, mask, positive ? 1 : -1); }
    // A character back from vanish: on the AT bar after the last waiting
    // icon and at the nearest stand place to where it left (the map's
    // centre, with a line, when that was never kept).
    void returnFromVanish(BattleCharWork* target);
    // ---- Immunity and expiry (battle_condition_tick.cpp) ----
    // Whether this work's owner resists the condition outright: its
    // equipment's immunity effects, then its master quartz's chance.
    bool isConditionImmune(std::uint32_t kind, std::int32_t amount, bool isCond2) const;
    // Turns above 1 cut to 1 on a strong enemy (state 0x80000) for the
    // ailments but vanish, the lowered stats and the resistible debuffs
    // but element weak and marking.
    static std::int32_t capConditionTurns(const BattleCharWork* target, std::uint32_t kind, std::int32_t amount,
                                          std::int32_t turns, bool isCond2);
    // The character's slots of one list counted (key 0 every slot, else
    // those sharing a bit with it): mode 5 activates, 0 an own turn, 1 one
    // use, 3 one action pass. An ended condition is cured by this work.
    void tickConditions(BattleCharWork* character, std::int32_t mode, std::uint32_t key, bool isCond2);
    void tickCond2(BattleCharWork* character, std::int32_t mode, std::uint32_t key) {
        tickConditions(character, mode, key, true);
    }
    // The owner's turn start: turnStartConditions on the owner.
    void applyTurnEndConditions();
    // What the conditions do as the character's turn starts (battle_turn_start_conditions.cpp):
    // the map's turn damage, poison, freeze, burn and hellfire, the
    // regenerations, the cling drain, the count-down of both lists and the
    // scenario's EP or CP gift. Always 0.
    std::int32_t turnStartConditions(BattleCharWork* character);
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
    // False when the owner is confused or the character is the owner.
    bool canAffectOther(const BattleCharWork* character) const;
    // ---- Reflection and nullification (battle_magic_deflect.cpp) ----
    // Whether the target turns the action back: mode 1 the brave order's
    // absolute reflection, 0 the condition forms (only the absolute one
    // while formsOff is not 0). With commit 0 or less only the answer; else
    // the reflection entry is made and one use of the condition consumed.
    bool checkReflect(BattleCharWork* target, std::int32_t formsOff, std::int32_t commit, std::int32_t mode = 0);
    // Whether the target cancels the action: absolute defence, then (forms
    // on) perfect guard and physical nullification; commit as above.
    bool checkNullify(BattleCharWork* target, std::int32_t formsOff, std::int32_t commit);
    // ---- Effects on a target (battle_magic_effects.cpp, _recovery.cpp, _special.cpp) ----
    // The action's five effects on the target: their damage summed (-1 when
    // none produces damage), then on a hit the equipment's and quartz's
    // added effects; tookEffect tells whether any took effect.
    std::int32_t applyEffectsToTarget(BattleCharWork* target, bool& tookEffect, bool hit);
    // One effect record on the target (kinds 1-420): its damage, or -1
    // when it deals none. added marks equipment, quartz and nested records.
    std::int32_t applyEffect(BattleCharWork* target, const char* name, const MagicEffect& effect, std::uint8_t element,
                             std::uint32_t flags, std::uint8_t* tookEffect, bool hit, bool added);
    // The wild card's fixed set of the owner's first edge-side word.
    std::int32_t applyWildCard(BattleCharWork* target, const char* name, std::uint8_t element, std::uint32_t flags,
                               std::uint8_t* tookEffect, bool hit);
    // The first record of the kind among the owner's quartz in slots 2-8.
    const MagicEffect* findAccessoryEffect(std::uint16_t kind) const;
    // The target's efficacy percent for the element (100 outside 1-7).
    std::uint32_t elementRate(const BattleCharWork* target, std::uint8_t element) const;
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
    // The action state dropped as the owner falls: targets, point and the
    // held lists, without touching its task.
    void dropAction();
    // The characters the owner holds (taken in, possessed) let go.
    void releaseHeldChars();
    // ---- Action bookkeeping (battle_magic_exchange.cpp) ----
    // The owner's action given up: its work reset, its AI's action ended,
    // its effects, markers and script thread 4 stopped, back to task 0. In
    // a giant-robot battle reAim keeps a party target and turns to it.
    // Nothing while the AI state is 5.
    void cancelAction(bool reAim);
    void clearDamageEnable() {
        (void)damageEnable.reset();
        (void)damageEnableExtra.reset();
    }
    // After an action: the owner's first normal attack or craft and first
    // arts marked, the bonus lists and hit counts emptied.
    void noteActionUse();
    // The place of the character in the bonus list, or -1.
    std::int32_t findFirstHitBonusTarget(const BattleCharWork* character) const;
    std::int32_t findFirstArtsBonusTarget(const BattleCharWork* character) const;
    // With a character whether this one possesses it, else whether it
    // possesses anyone.
    bool isPossessing(const BattleCharWork* character) const {
        return character != nullptr ? possessedChars.contains(character) : possessedChars.count() != 0;
    }
    // False for an empty list; else whether every possessed one vanished.
    bool allPossessedVanished() const;
    // One of the character's targets drawn as its only target, and its
    // wild-card set (0 or 2 across the sides, 1 or 3 on its own side);
    // nothing without targets.
    static void pickRandomTarget(BattleCharWork* character);
    // ---- The condition look (battle_condition_look.cpp) ----
    // The look rebuilt from the conditions the owner carries now: the
    // first matching row's effects and tint, the pose and the popup.
    void refreshConditionLook(std::int32_t mode);
    // The look taken off: tint 1, its effects stopped, the ids it loaded
    // released, the popup closed.
    void resetConditionLook();
    void clearConditionLook() { resetConditionLook(); }
    // The look's effect plays told to end; their number.
    std::uint32_t markLookEffectsEnding();
    void clearPossessions() { possessedChars.clear(); }
    // The owner (possessed) let go by every possessor; one left holding no
    // one comes back (task 19).
    void endPossessionsOf();
    // The owner's cling ended and its holder lets it go.
    void releaseClingOf();
    // Held characters let go: mode 1 the first, 2 all, else the character.
    void releaseTakenIn(BattleCharWork* character, std::int32_t mode);
    // The death checks after the owner's action: its targets (each once),
    // then the owner.
    void runDeathChecks();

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

// A stat change held to the battle's limit of its kind (MOV, SPD, ADF,
// ATS, DEF, else STR's btcalc row), either way.
std::int32_t limitStatChange(std::uint32_t kinds, std::int32_t amount);

// Whether the work's owner may choose the candidate for its action under
// the selection flags; the reach part is skipped with skipReach or for an
// action of category 0.
bool isPossibleSelect(BattleMagic& work, BattleCharWork* candidate, std::uint32_t flags, bool skipReach);
