#include "game/battle/battle_magic.h"

#include <utility>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_char_work.h"

using Zizuz::Math::Vector3;

BattleMagic::BattleMagic(BattleCharWork* owner) : owner(owner) {
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        cond2[n].isCond2 = 1;
    }
    setTargetPoint(nullptr);
}

BattleMagic::~BattleMagic() { resetAction(); }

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
        if (sign == 0 || (sign > 0 && slot.value > 0) || (sign < 0 && slot.value < 0)) {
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

bool BattleMagic::preparedHasEffect(std::uint16_t kind) const {
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == kind) {
            return true;
        }
    }
    return false;
}
