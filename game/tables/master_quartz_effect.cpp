/*
 * Finds a master quartz effect of a given kind by first picking the record's level entry, then
 * searching only the effects that the slot number offers.
 */
#include "game/tables/master_quartz_effect.h"

#include "framework/core/text_helpers.h"

const MasterQuartzEffect* findMasterQuartzEffect(const MasterQuartzRecord* row, std::uint16_t level, std::uint32_t slot,
                                                 std::int32_t kind, std::int32_t* index) {
    if (row == nullptr) {
        return nullptr;
    }
    const MasterQuartzLevel* entry = nullptr;
    for (const MasterQuartzLevel& candidate : row->levels) {
        if (candidate.level == level) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        frameworkLog(1, "マスタークオーツデータのレベル参照がおかしいと思われる id:%d lv:%d\n"
                     "マスタークオーツデータのレベル参照がおかしいと思われる id:%d lv:%d\n",
                     static_cast<int>(row->id), static_cast<int>(level), static_cast<int>(row->id),
                     static_cast<int>(level));
        // An unknown level is logged and then answered from the first level entry.
        entry = &row->levels[0];
    }
    // Slot 0 searches effects 0 to 2, slot 1 only effect 0, and higher slots find nothing.
    const std::uint32_t offered = slot == 0 ? 3 : slot == 1 ? 1 : 0;
    for (std::uint32_t n = 0; n < offered; ++n) {
        const MasterQuartzEffect& effect = entry->effects[n];
        // Values of -1, -1, -1 make the effect count as absent even if its kind matches; a single
        // 0 among them is enough to make it present.
        const bool present = effect.values[0] > -1.0f || effect.values[1] > -1.0f || effect.values[2] > -1.0f;
        if (effect.type == kind && present) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(n);
            }
            return &effect;
        }
    }
    return nullptr;
}
