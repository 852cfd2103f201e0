// Arts, crafts, S-crafts and orders ("magic" rows of "t_magic"), the battle
// calculation constants ("btcalc") and the craft replacement rules.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/magic_data.h"

struct MagicRow {
    MagicData action;
    TableString magicText;
    std::uint8_t magicFlagA = 0;
    std::uint8_t magicKind = 0;
    std::uint16_t magicValueA = 0;
    std::uint16_t epCost = 0;
    bool used = false;
};

struct SplitEffectData {
    std::uint16_t magicId = 0;
    MagicEffect effect;
    MagicEffect effect2;
    std::uint8_t timeB = 0;
    std::uint8_t reserved = 0;
    std::uint8_t hasEffect244 = 0;
};

// One brave order as the battle applies it: the order's id, its two order
// effects (kinds 300 to 329; 0 none) with their values, the turns it lasts
// (255: it does not count down) and its side (1: an enemy-side order).
struct BraveOrderRecord {
    struct Effect {
        std::uint16_t effectKind = 0;
        std::uint32_t effectValue = 0;
        std::uint32_t effectValue2 = 0;
    };
    std::int16_t orderId = -1;
    Effect effects[2];
    std::uint8_t duration = 0;
    std::uint8_t side = 0;
};
// The record of an order action: its first two effects of kinds 300 to 329
// in slot order, with the given duration and side.
BraveOrderRecord makeBraveOrderRecord(const MagicData& action, std::uint8_t duration, std::uint8_t side);

struct BtCalcTableData {
    std::int32_t serial = -1;
    std::int32_t value = 0;
};

struct ReplaceExCraft {
    std::uint16_t chrId = 0;
    std::uint16_t craftId = 0;
    std::uint16_t replaceId = 0;
    std::uint16_t needFlag = 0;
    std::uint16_t onFlag = 0;
    std::uint16_t offFlag = 0;
    bool used = false;
};

class MagicTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    MagicTable();
    // Never a row of category 34 or 35. With a chrId other than 0xFFFF an
    // owner and variant match comes first, then an id and variant match,
    // then an id match.
    const MagicRow* find(std::uint16_t id, std::uint8_t variant = 0, std::uint16_t chrId = 0xFFFF) const;
    const MagicRow* findInCategoryList(std::uint8_t category, std::uint16_t id, std::uint8_t variant,
                                       std::uint16_t chrId) const;
    const SplitEffectData* findSplitEffect(std::uint16_t magicId) const;
    // The brave-order list: one record per "magic" row of kind 6, made from
    // the row's order effects before the split step takes them out; its
    // duration is the row's timeB, its side bit 0 of magicFlagA.
    const BraveOrderRecord* findBraveOrder(std::uint16_t id) const;
    // 0 for a negative serial or a table without btcalc rows.
    std::int32_t getBtCalc(std::int32_t serial) const;
    std::uint16_t getReplaceCraft(std::uint16_t chrId, std::uint16_t craftId) const;

    Zizuz::PArray<MagicRow> magicRows;
    Zizuz::PArray<MagicRow*> categoryList34;
    Zizuz::PArray<MagicRow*> categoryList35;
    Zizuz::PArray<SplitEffectData> splitEffects;
    TableIdIndex splitEffectsIndex;
    Zizuz::PArray<BraveOrderRecord> braveOrders;
    Zizuz::PArray<BtCalcTableData> btCalcRows;
    Zizuz::PArray<ReplaceExCraft> replaceRows;

private:
    std::uint32_t m_btCalcFilled = 0;
};
