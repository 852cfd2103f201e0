/*
 * Keeps a fighter's action state and its two lists of condition slots. Queries search a list for a
 * kind bit, addCondition writes slots, and tickConditions counts them down and passes those that
 * end to cureCondition. A slot with kind 0 is free, and slots are reused in place, never moved.
 * Every write goes through the non-const list access, which marks the cached kinds for a recount.
 */
#include "game/battle/battle_magic.h"

#include <utility>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_char_work.h"

using Zizuz::Math::Vector3;

BattleMagic::BattleMagic(BattleCharWork* owner) : owner(owner) {
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        // A default slot belongs to the first list, so the second list's slots are marked here and
        // again whenever one is rewritten or freed.
        cond2[n].isCond2 = 1;
    }
    setTargetPoint(nullptr);
}

BattleMagic::~BattleMagic() { resetAction(); }

// The conditions and both damageEnable lists survive this; clearDamageEnable empties the latter.
void BattleMagic::resetAction() {
    action.clear();
    currentTarget = nullptr;
    setTargetPoint(nullptr);
    targets.clear();
    (void)hitRecords.reset();
    actionTimer = 0.0f;
    oncePerActionDone = 0;
    masterQuartzEnabled = 1;
    scriptCharList.clear();
    scriptCharCursor = 0;
    epCostOverride = -1;
}

bool BattleMagic::isEffectActive(std::uint32_t kind) const {
    if (kind == 0) {
        return false;
    }
    // An empty damageEnable means no limit, even if damageEnableExtra has entries. The extra list
    // counts only once the first one restricts something.
    if (damageEnable.count() == 0) {
        return true;
    }
    for (std::int32_t allowed : damageEnable) {
        if (static_cast<std::uint32_t>(allowed) == kind) {
            return true;
        }
    }
    for (std::int32_t allowed : damageEnableExtra) {
        if (static_cast<std::uint32_t>(allowed) == kind) {
            return true;
        }
    }
    return false;
}

const ConditionSlot* BattleMagic::findConditionSlot(std::uint32_t mask, bool secondList, bool includePending) const {
    const ConditionSlot* slots = list(secondList);
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        if ((slots[n].kind & mask) != 0 && (includePending || slots[n].pendingRemoval == 0)) {
            return &slots[n];
        }
    }
    return nullptr;
}

ConditionSlot* BattleMagic::findConditionSlot(std::uint32_t mask, std::int32_t sign, bool secondList,
                                              bool includePending) {
    ConditionSlot* slots = list(secondList);
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        const ConditionSlot& slot = slots[n];
        if ((slot.kind & mask) == 0 || (!includePending && slot.pendingRemoval != 0)) {
            continue;
        }
        // A value of 0 matches only when no sign is asked for.
        if (sign == 0 || (sign > 0 && slot.value > 0) || (sign < 0 && slot.value < 0)) {
            return &slots[n];
        }
    }
    return nullptr;
}

ConditionSlot* BattleMagic::findConditionSlot(std::uint32_t mask, bool secondList, bool includePending) {
    // The slot found may be written: the list's summary is counted again.
    (void)list(secondList);
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<ConditionSlot*>(std::as_const(*this).findConditionSlot(mask, secondList, includePending));
}

bool BattleMagic::addCondition(std::uint32_t mask, bool secondList, std::int32_t turns, std::int16_t value,
                               std::uint32_t rate) {
    // A failed roll still returns true, since false is kept for a bit that found no slot. With
    // rate 30, rolls 0 to 29 go on and 30 to 99 stop here.
    if (rate < 100 && randomUint() % 100 >= rate) {
        return true;
    }
    ConditionSlot* slots = list(secondList);
    bool placed = true;
    // The shift drops the bit after the 32nd pass, leaving 0, which ends the loop.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0) {
            continue;
        }
        // Slots pending removal are included, so a kind on its way out is overwritten instead of
        // being stored twice.
        ConditionSlot* slot = findConditionSlot(bit, secondList, true);
        for (std::uint32_t n = 0; slot == nullptr && n < kSlots; ++n) {
            slot = slots[n].kind == 0 ? &slots[n] : nullptr;
        }
        if (slot == nullptr) {
            // The remaining bits are still tried, so a false result can come with some conditions
            // written.
            placed = false;
            continue;
        }
        *slot = ConditionSlot();
        slot->kind = bit;
        // tickConditions counts down only mode 0, so 254 and 255 turns stay until cured; 254 is
        // also locked.
        slot->countMode = turns >= 254 ? 2 : 0;
        slot->turns = turns;
        slot->value = value;
        slot->locked = turns == 254 ? 1 : 0;
        slot->active = 1;
        slot->isCond2 = secondList ? 1 : 0;
    }
    return placed;
}

void BattleMagic::cureCondition(std::uint32_t mask, bool secondList) {
    ConditionSlot* slots = list(secondList);
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        if ((slots[n].kind & mask) != 0) {
            slots[n] = ConditionSlot();
            slots[n].isCond2 = secondList ? 1 : 0;
        }
    }
}

bool BattleMagic::addCond2(BattleCharWork* source, std::uint32_t kind, std::int16_t value, std::int32_t turns,
                           std::uint32_t statChance) {
    (void)source;
    // Only negative turns take the default. A 0 is stored as it is and ends at the first tick.
    return addCondition(kind, true, turns < 0 ? defaultTurns2(kind) : turns, value, statChance);
}

void BattleMagic::removeStatChanges(std::uint32_t mask, bool positive) {
    for (ConditionSlot& slot : conditions) {
        // Slots with value 0 are neither raised nor lowered and stay in both cases.
        if ((slot.kind & mask) != 0 && (positive ? slot.value > 0 : slot.value < 0)) {
            slot = ConditionSlot();
        }
    }
}

void BattleMagic::tickConditions(std::int32_t mode, std::int32_t, bool secondList) {
    if (mode != 0) {
        return;
    }
    ConditionSlot* slots = list(secondList);
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        ConditionSlot& slot = slots[n];
        if (slot.kind == 0) {
            continue;
        }
        bool ends = false;
        if (slot.countMode == 0) {
            // Three turns go 3, 2, 1 and end on the third tick; 0 or less ends on the first.
            ends = slot.turns <= 1;
            // A slot that ends is freed below: its count goes no lower (a
            // count written at the lowest value would wrap).
            if (!ends) {
                --slot.turns;
            }
            ++slot.elapsed;
        } else if (slot.countMode == 4) {
            ++slot.elapsed;
            // Mode 4 has no fixed length: rate 25 ends it on rolls 0 to 24, and rate 0 never does.
            ends = randomUint() % 100 < slot.rate;
        }
        if (ends) {
            // The cure goes by kind, so other slots sharing a bit with this one are freed too, and
            // the loop then passes them as empty.
            cureCondition(slot.kind, secondList);
        }
    }
}

void BattleMagic::applyTurnEndConditions() {
    tickConditions(0, 0, false);
    tickConditions(0, 0, true);
}

// Looks at the action's own effects only; the limits isEffectActive applies are not considered.
bool BattleMagic::preparedHasEffect(std::uint16_t kind) const {
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == kind) {
            return true;
        }
    }
    return false;
}
