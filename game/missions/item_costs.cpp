// What an art or craft costs: the base cost of the magic and the
// multipliers that quartz, equipment and the running battle put on it.
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/whole_numbers.h"

namespace {

constexpr std::uint16_t kCostEffect = 214;
constexpr std::uint16_t kBattleCostEffect = 314;
// Asked in scaleMagicCost only when the battle has no percentage for effect 314; scaleCostInBattle
// asks for this one alone.
constexpr std::uint16_t kBattleCostEffectFallback = 326;
// A battle percentage with this bit leaves the cost as it is.
constexpr std::int32_t kKeepCostBit = 0x2000000;

// factor x value1 / value2 in single precision, cut to an integer.
std::int32_t scaleBy(std::int32_t factor, const MagicEffect& effect) {
    // A zero divisor leaves the factor alone. Otherwise every call cuts the fraction, so effects
    // lose a little at each step: 100 with 1/3 gives 33, and 1/2 after that gives 16.
    if (effect.values[1] == 0) {
        return factor;
    }
    return truncToInt32(static_cast<double>(static_cast<float>(factor) * static_cast<float>(effect.values[0]) /
                                            static_cast<float>(effect.values[1])));
}

}  // namespace

std::uint32_t ItemManager::getMagicCost(const std::uint16_t* statusEp, const MagicRow* row) {
    // A null row costs 0.
    return row != nullptr ? getMagicCost(statusEp, row->action.category, row->epCost) : 0;
}

// Without a status to read, kind 21 falls back to the cost passed in.
std::uint32_t ItemManager::getMagicCost(const std::uint16_t* statusEp, std::uint8_t category, std::uint16_t cost) {
    // Kind 21 spends everything the caster has.
    if (category == 21 && statusEp != nullptr) {
        return *statusEp;
    }
    return cost;
}

// Returns the battle only while the field reports it running and the battle itself is active,
// otherwise null. The field is safe to use in the last test because a battle can only have come
// from a field.
const BattleProcBase* ItemManager::runningBattle() const {
    const FieldScene* field = m_app.getFieldMap();
    const BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr;
    return battle != nullptr && field->isBattleRunning() && battle->isActive() ? battle : nullptr;
}

// Collects one percentage, starting at 100, from quartz, then equipment, then the running battle,
// and applies it to the cost at the end. A cost of 80 with one 1/2 quartz and a battle percentage
// of 50 goes 100, 50, 25 and ends at 20.
std::int32_t ItemManager::scaleMagicCost(std::uint32_t character, std::int32_t cost) const {
    std::int32_t factor = 100;
    if (character < kCharacters) {
        // Slots 0 and 1 take no part in the cost.
        for (std::uint32_t slot = 2; slot < kQuartzSlots; ++slot) {
            const std::uint16_t id = m_area.quartz[character][slot];
            const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
            // A quartz counts only with the effect in its first slot.
            if (row != nullptr && row->action.effects[0].type == kCostEffect) {
                factor = scaleBy(factor, row->action.effects[0]);
            }
        }
        for (std::uint32_t slot = 0; slot < kEquipSlots; ++slot) {
            const std::uint16_t id = m_area.equipment[character][slot];
            const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
            // One piece of equipment counts once, through the first of its five effects that
            // matches.
            for (std::uint32_t k = 0; row != nullptr && k < 5; ++k) {
                if (row->action.effects[k].type == kCostEffect) {
                    factor = scaleBy(factor, row->action.effects[k]);
                    break;
                }
            }
        }
    }
    std::int32_t percent = 0;
    // The second query runs only when the first finds nothing, so the two battle effects never
    // multiply each other.
    if (const BattleProcBase* battle = runningBattle();
        battle != nullptr && (battle->getBattleEffectPercent(character, kBattleCostEffect, &percent) ||
                              battle->getBattleEffectPercent(character, kBattleCostEffectFallback, &percent))) {
        factor = truncToInt32(static_cast<double>(static_cast<float>(factor) * static_cast<float>(percent) / 100.0f));
    }
    // A negative factor leaves the cost unchanged, while a factor of 0 makes it free.
    if (factor < 0) {
        return cost;
    }
    // The product is taken in 64 bits because cost times factor can pass the 32-bit range before
    // the division brings it back.
    return clampToInt32(static_cast<std::int64_t>(cost) * factor / 100);
}

// Applies effect 326 alone; quartz and equipment are not read here.
std::int32_t ItemManager::scaleCostInBattle(std::uint32_t character, std::int32_t cost) const {
    std::int32_t percent = 0;
    const BattleProcBase* battle = runningBattle();
    if (battle == nullptr || !battle->getBattleEffectPercent(character, kBattleCostEffectFallback, &percent)) {
        return cost;
    }
    // Tested before the multiplication, since the bit alone would read as a percentage of
    // 33554432.
    if ((percent & kKeepCostBit) != 0) {
        return cost;
    }
    return clampToInt32(static_cast<std::int64_t>(cost) * percent / 100);
}
