// The list of a fighter's condition icons: which of its condition slots show
// an icon and in which place.
#include "game/battle/battle_icon_marks.h"

#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/tables/battle_table.h"

std::uint8_t linkSceneFlag = 0;

namespace {

std::int32_t iconOf(const ConditionSlot& slot) {
    return conditionIconId(slot.kind, slot.value, slot.isCond2 != 0);
}

}  // namespace

void BattleIconMarks::lookUp(const BattleTable* table) {
    settings = table != nullptr ? table->find(kSettingsRow) : nullptr;
}

std::uint32_t BattleIconMarks::addIconMark(BattleCharWork* markOwner, ConditionSlot* slot) {
    owner = markOwner;
    if (slot == nullptr) {
        return 0;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (entries[n].slot == slot) {
            return n * kEntryStride;
        }
    }
    const std::int32_t icon = iconOf(*slot);
    if (icon == 0) {
        return 0;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (entries[n].slot == nullptr) {
            entries[n] = BattleIconMarkEntry();
            entries[n].alpha = 1.0f;
            entries[n].slot = slot;
            return n * kEntryStride;
        }
    }
    return static_cast<std::uint32_t>(icon);
}

void BattleIconMarks::removeIconMark(const ConditionSlot* slot) {
    if (slot == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < kCapacity; ++n) {
        if (entries[n].slot != slot) {
            continue;
        }
        for (std::uint32_t m = n; m + 1 < kCapacity; ++m) {
            entries[m] = entries[m + 1];
        }
        entries[kCapacity - 1].slot = nullptr;
        return;
    }
}

std::uint32_t BattleIconMarks::count() const {
    std::uint32_t listed = 0;
    for (const BattleIconMarkEntry& entry : entries) {
        listed += entry.slot != nullptr ? 1u : 0u;
    }
    return listed;
}
