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

    // Facility rows fill the level arrays, baseValue and param4; reward-item
    // rows fill itemValue, param3 and itemValues; the rest stays 0.
    struct InfRFData {
        TableString name;
        TableString text;
        std::uint16_t id = 0;
        std::uint16_t value1 = 0;
        std::uint16_t kind = 0;
        std::int32_t baseValue = 0;
        std::uint16_t itemValue = 0;
        TableString text3;
        std::uint16_t param1 = 0;
        std::uint16_t param2 = 0;
        std::uint16_t param3 = 0;
        std::uint16_t param4 = 0;
        std::uint16_t itemValues[16] = {};
        std::uint16_t levelCosts[8] = {};
        std::uint16_t levelValues[8] = {};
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
    // 1 plus the levels before the first 0xFFFF value; 0 for a facility
    // without levels or an unknown id.
    std::uint32_t getLevelCount(std::uint16_t id) const;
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
