// Every item ("t_item": plain, quartz and equipment-extension rows) and item
// set ("t_itemset"), found by id through direct indexes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/magic_data.h"

struct ItemData {
    std::int32_t stats[10] = {};
    MagicData action;
    std::uint32_t price = 0;
    std::uint32_t stackMax = 0;
    std::uint8_t extraB = 0;
    std::uint8_t extraA = 0;
    TableList<std::uint16_t> arts;
    std::uint16_t quartzValues[4] = {};
    std::uint16_t quartzKind = 0;
    bool used = false;
};

struct ItemSetData {
    std::uint16_t index = 0;
    TableString name;
    TableString help;
    std::uint16_t extra = 0;
    TableList<std::uint16_t> itemIds;
    TableList<std::uint16_t> counts;
    TableList<std::uint16_t> thirds;
    bool used = false;
};

class ItemTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kItemIdLimit = 5000;
    static constexpr std::uint32_t kItemSetFirst = 10000;
    static constexpr std::uint32_t kItemSetLimit = 1000;

    ItemTable();
    // Reads the named table file (a DLC's "t_item") and appends its item
    // rows to the index: an id the table has keeps its first row, a new
    // variant row joins the variants.
    void appendFrom(const char* name);
    // Variant 0: the indexed record; otherwise the first variant record of
    // the id with that variant, or null.
    const ItemData* find(std::uint16_t id, std::uint8_t variant = 0) const;
    // The indexed row of an id, to change in place (the DLC loader's
    // adjustments); null when absent.
    ItemData* findIndexed(std::uint16_t id) {
        return id < kItemIdLimit ? const_cast<ItemData*>(itemIndex[id]) : nullptr;
    }
    // Set ids 10000-10999.
    const ItemSetData* findItemSet(std::uint16_t id) const;

    Zizuz::PArray<ItemData> items;
    Zizuz::PArray<ItemData> variants;
    Zizuz::PArray<ItemSetData> itemSets;
    const ItemData* itemIndex[kItemIdLimit] = {};
    const ItemSetData* itemSetIndex[kItemSetLimit] = {};

private:
    void loadItems(const char* name);
    void loadItemSets();
};

// Reads the 5 effects of an item or magic row (type, then 3 values each).
void readMagicEffects(TableRowReader& rows, MagicData& action);
