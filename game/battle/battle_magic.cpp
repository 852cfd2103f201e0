#include "game/battle/battle_magic.h"

#include <utility>

#include "framework/core/math_helpers.h"

BattleMagic::BattleMagic(BattleCharWork* owner) : owner(owner) {
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        cond2[n].isCond2 = 1;
    }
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

ConditionSlot* BattleMagic::findConditionSlot(std::uint32_t mask, bool secondList, bool includePending) {
    // The slot found may be written: the list's summary is counted again.
    (void)list(secondList);
    return const_cast<ConditionSlot*>(std::as_const(*this).findConditionSlot(mask, secondList, includePending));
}

bool BattleMagic::addCondition(std::uint32_t mask, bool secondList, std::int32_t turns, std::int16_t value,
                               std::uint32_t rate) {
    if (rate < 100 && randomUint() % 100 >= rate) {
        return true;
    }
    ConditionSlot* slots = list(secondList);
    bool placed = true;
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0) {
            continue;
        }
        ConditionSlot* slot = findConditionSlot(bit, secondList, true);
        for (std::uint32_t n = 0; slot == nullptr && n < kSlots; ++n) {
            slot = slots[n].kind == 0 ? &slots[n] : nullptr;
        }
        if (slot == nullptr) {
            placed = false;
            continue;
        }
        *slot = ConditionSlot();
        slot->kind = bit;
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

std::int32_t BattleMagic::defaultTurns2(std::uint32_t kind) {
    static constexpr std::int32_t kTurns[20] = {3, 3, 3, 0, 1, 4, 5, 3, 3, 1, 1, 1, 1, 0, 4, 3, 255, 0, 3, 0};
    for (std::uint32_t bit = 0; bit < 20; ++bit) {
        if (kind == (1u << bit)) {
            return kTurns[bit];
        }
    }
    return 0;
}

bool BattleMagic::addCond2(BattleCharWork* source, std::uint32_t kind, std::int16_t value, std::int32_t turns,
                           std::uint32_t statChance) {
    (void)source;
    return addCondition(kind, true, turns < 0 ? defaultTurns2(kind) : turns, value, statChance);
}

void BattleMagic::removeStatChanges(std::uint32_t mask, bool positive) {
    for (ConditionSlot& slot : conditions) {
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
            ends = slot.turns <= 1;
            --slot.turns;
            ++slot.elapsed;
        } else if (slot.countMode == 4) {
            ++slot.elapsed;
            ends = randomUint() % 100 < slot.rate;
        }
        if (ends) {
            cureCondition(slot.kind, secondList);
        }
    }
}

bool BattleMagic::preparedHasEffect(std::uint16_t kind) const {
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == kind) {
            return true;
        }
    }
    return false;
}
