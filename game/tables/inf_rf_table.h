// The endless-dungeon base's facilities (up to eight levels each) and reward
// items in one array, with the mode's heal settings and battle sets.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class InfRFTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kNoLevel = 0xFFFF;
    static constexpr std::uint16_t kWithoutLevels = 3;

    // Upgrade rows fill workIndex, baseValue, costs and values; item rows
    // itemId, requiredUpgrades and prices; the rest stays 0.
    // One reward: an upgrade row (InfRFBase, levels through its work value)
    // or an item row (InfRFItem, prices by the purchase count).
    struct InfRFData {
        TableString label;
        TableString altLabel;
        std::uint16_t id = 0;
        std::uint16_t sortKey = 0;
        std::uint16_t kind = 0;
        // Upgrade rows: the work value that holds the upgrade's value.
        std::int32_t workIndex = 0;
        // Item rows: the item one purchase gives.
        std::uint16_t itemId = 0;
        TableString description;
        std::uint16_t unlockFlag = 0;
        std::uint16_t flags = 0;
        std::uint16_t requiredUpgrades = 0;
        // Upgrade rows: the work value at level 1.
        std::int16_t baseValue = 0;
        // Item rows: the price of the 1st ... 16th purchase (0xFFFF none).
        std::uint16_t prices[16] = {};
        // Upgrade rows: costs[k] buys level k + 2; values[k] is the work
        // value at level k + 2, -1 ending the levels.
        std::uint16_t costs[8] = {};
        std::int16_t values[8] = {};
        bool used = false;
    };
    struct InfRFHealData {
        std::uint16_t id = 0;
        std::uint16_t values[4] = {};
        bool used = false;
    };
    struct InfRFBattleSetData {
        std::uint16_t id = 0;
        std::uint16_t values[3] = {};
        std::uint16_t unfilled = 0;
        bool used = false;
    };

    InfRFTable();
    const InfRFData* find(std::uint16_t id) const;
    // 1 plus the values before the first -1 (at most 9); 0 for an item row
    // or an unknown id.
    std::uint32_t getMaxLevel(std::uint16_t id) const;
    const InfRFHealData* findHeal(std::uint16_t id) const;
    const InfRFBattleSetData* findBattleSet(std::uint16_t id) const;

    Zizuz::PArray<InfRFData> facilities;
    Zizuz::PArray<InfRFHealData> heals;
    Zizuz::PArray<InfRFBattleSetData> battleSets;
    TableIdIndex facilitiesIndex;
    TableIdIndex healsIndex;
    TableIdIndex battleSetsIndex;
    std::uint16_t baseCount = 0;
    std::uint16_t itemCount = 0;
};
