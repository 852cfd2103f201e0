// A fighter's battle magic work as the controller uses it: the action it
// prepares, its targets and target point, and its two lists of 32 condition
// slots with the queries, slot writes, cures and the per-turn count-down the
// controller and the AT bar call. The damage pass, the inflicting rules and
// the condition look come with the battle rules.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/battle/battle_char_list.h"
#include "game/tables/magic_data.h"

class BattleCharWork;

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

// Condition bits the controller names.
constexpr std::uint32_t COND_SLEEP = 0x10;
constexpr std::uint32_t COND_PETRIFY = 0x80;
constexpr std::uint32_t COND_VANISH = 0x4000;
constexpr std::uint32_t COND_STR = 0x8000;
constexpr std::uint32_t COND_DEF = 0x10000;
constexpr std::uint32_t COND_ATS = 0x20000;
constexpr std::uint32_t COND_ADF = 0x40000;
constexpr std::uint32_t COND_SPD = 0x80000;
constexpr std::uint32_t COND_MOV = 0x100000;
constexpr std::uint32_t COND_CONFUSE = 0x200;
constexpr std::uint32_t COND_CHARM = 0x400;
constexpr std::uint32_t COND_INSIGHT = 0x200000;
constexpr std::uint32_t COND_HP_REGEN = 0x400000;
constexpr std::uint32_t COND_CP_REGEN = 0x800000;
constexpr std::uint32_t COND_PHYS_NULLIFY = 0x1000000;
constexpr std::uint32_t COND_MAGIC_REFLECT = 0x2000000;
constexpr std::uint32_t COND_PHYS_REFLECT = 0x4000000;
constexpr std::uint32_t COND_STEALTH = 0x20000000;
constexpr std::uint32_t COND_CLING = 0x10000000;
constexpr std::uint32_t COND_DEATH = 0x80000000u;
constexpr std::uint32_t COND2_FERVOR = 0x1;
constexpr std::uint32_t COND2_MAX_HP = 0x2;
constexpr std::uint32_t COND2_TEMP_HP = 0x8;
constexpr std::uint32_t COND2_GUARD_BREAK = 0x10;
constexpr std::uint32_t COND2_LINK_BREAK = 0x20;
constexpr std::uint32_t COND2_ELATION = 0x40;
constexpr std::uint32_t COND2_SWORD_FLASH = 0x80;
constexpr std::uint32_t COND2_SWORD_FLASH_B = 0x100;
constexpr std::uint32_t COND2_PERFECT_GUARD = 0x200;
constexpr std::uint32_t COND2_INCAPABLE = 0x1000;
constexpr std::uint32_t COND2_BERSERK = 0x2000;
constexpr std::uint32_t COND2_HIDDEN = 0x10000;
constexpr std::uint32_t COND2_POSSESSED = 0x20000;

class BattleMagic : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSlots = 32;
    // The target point's x when there is none.
    static constexpr float kNoPoint = 100000.0f;

    explicit BattleMagic(BattleCharWork* owner);
    virtual ~BattleMagic() = default;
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
    static std::int32_t defaultTurns2(std::uint32_t kind);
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

    // The prepared action (id 0xFFFF none).
    bool hasPreparedAction() const { return action.id != 0xFFFF; }
    void setPrepared(const MagicData& data) { action = data; }
    void resetPrepared() { action = MagicData(); }
    // True when the action aims at the user's side (flags P or M).
    bool aimsAtOwnSide() const { return (action.flags & 0x5u) != 0; }
    bool preparedHasEffect(std::uint16_t kind) const;
    // The prepared action's blow on the target (battle_magic_damage.cpp):
    // the damage dealt, negative for a heal. The parameters raise the
    // action's share and the dealt amount; extra is a percentage.
    std::int32_t damage(BattleCharWork* target, std::int32_t paramA, std::int32_t paramB, std::int32_t extra);
    std::int32_t damageFixed(BattleCharWork* target, std::int32_t value, std::int32_t extra);
    void setTargetPoint(const Zizuz::Math::Vector3& point) { targetPoint = point; }
    // The action taken as the prepared one (initial: the first of its turn).
    void setTableData(const MagicData& data, bool initial) {
        action = data;
        if (initial) {
            currentTarget = nullptr;
        }
    }
    void clearTargetPoint() { targetPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f); }

    MagicData action;
    BattleCharWork* owner = nullptr;
    BattleCharWork* currentTarget = nullptr;
    Zizuz::Math::Vector3 targetPoint = Zizuz::Math::Vector3(kNoPoint, 0.0f, 0.0f);
    BattleCharList targets;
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
    // The action state put aside while the targets are borrowed, and back.
    void saveData();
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

private:
    ConditionSlot* list(bool secondList) { return secondList ? cond2.slots() : conditions.slots(); }
    const ConditionSlot* list(bool secondList) const { return secondList ? cond2.slots() : conditions.slots(); }
};
