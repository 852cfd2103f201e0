// The 80 master quartz items (ids 3570-3649) with their per-level status
// values and abilities, the ability texts, 40 alias ids (3650-3689) and the
// per-character level list.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/magic_data.h"

struct MasterQuartzEffect {
    std::int32_t type = 0;
    float values[3] = {};
};

struct MasterQuartzLevel {
    std::uint16_t level = 0;
    std::uint16_t statusValues[14] = {};
    std::uint16_t dataA = 0xFFFF;
    std::uint16_t dataB = 0xFFFF;
    std::uint16_t memoIndex[3][3] = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}};
    MasterQuartzEffect effects[3];
};

struct MasterQuartzRecord {
    std::uint16_t id = 0;
    std::uint16_t baseA = 0;
    std::uint16_t baseB = 1;
    std::uint16_t statusKinds[7] = {};
    MasterQuartzLevel levels[16];
};

struct MasterQuartzChrLvData {
    std::int32_t key = 0;
    std::int32_t value = 0;
    bool used = false;
};

struct MasterQuartzAbilityMemoData {
    std::int32_t abilityId = 0;
    TableList<TableString> texts[3];
    bool used = false;
};

class MasterQuartzTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kFirstId = 3570;
    static constexpr std::uint32_t kCount = 80;
    static constexpr std::uint16_t kFirstAlias = 3650;
    static constexpr std::uint32_t kAliasCount = 40;
    static constexpr std::uint32_t kTextCapacity = 512;

    MasterQuartzTable();
    static bool isAliasId(std::uint16_t id) { return id >= kFirstAlias && id < kFirstAlias + kAliasCount; }
    const MasterQuartzRecord* find(std::uint16_t id) const;
    // Null for levels outside 1-15; the first entry (with a line) when no entry has the level.
    const MasterQuartzLevel* getLevelData(std::uint16_t id, std::uint16_t level) const;
    const MasterQuartzChrLvData* findChrLv(std::int32_t key) const;
    // The help text of one ability into out (kTextCapacity bytes). Only float
    // conversions and "%%" of the table's text are formatted; anything else
    // stays as written.
    void buildAbilityText(std::uint16_t id, std::int32_t effect, std::uint16_t level, std::int32_t colourSet, char* out,
                          std::int32_t mode) const;

    Zizuz::PArray<MasterQuartzChrLvData> chrLvRows;
    Zizuz::PArray<MasterQuartzAbilityMemoData> abilityMemos;
    TableIdIndex chrLvIndex;
    TableIdIndex abilityMemosIndex;
    MasterQuartzRecord quartz[kCount];
    std::uint16_t aliases[kAliasCount] = {};

private:
    const MasterQuartzAbilityMemoData* findMemo(std::int32_t abilityId) const;
};

// Formats text with up to count float values: each float conversion
// ("%f", "%.1f", "%5.2e", "%g" ...) takes the next value, "%%" gives "%", and
// every other '%' is copied as it stands. The result is cut to capacity.
void formatFloatsOnly(char* out, std::uint32_t capacity, const char* text, const float* values, std::uint32_t count);
