// Lumicore boards (slot elements and lines per character), quartz costs, slot
// EP values and opening costs, and the S-craft level-up boxes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class LumicoreLineTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct LumicoreBaseData {
        std::uint16_t chrId = 0;
        std::uint16_t lineCount = 0;
        std::uint16_t slotElements[7] = {};
        bool used = false;
    };
    struct LumicoreLineData {
        std::uint16_t chrId = 0;
        std::uint16_t lineNo = 0;
        std::int16_t slots[7] = {};
        bool used = false;
    };

    LumicoreLineTable();
    const LumicoreBaseData* findBase(std::uint16_t chrId) const;
    const LumicoreLineData* findLine(std::uint16_t chrId, std::uint16_t lineNo) const;
    // The element 1-7 most slots have (the smaller on a tie); -1 when none.
    std::int32_t getMainElement(std::uint16_t chrId) const;

    Zizuz::PArray<LumicoreBaseData> baseRows;
    TableIdIndex baseIndex;
    Zizuz::PArray<LumicoreLineData> lineRows;
};

class QuartzCostTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct QuartzCostData {
        std::uint16_t itemId = 0;
        std::uint16_t values[7] = {};
        std::uint16_t zero = 0;
    };

    QuartzCostTable();
    // One slot per file row: a slot of another row's kind stays zeroed and
    // answers id 0.
    const QuartzCostData* find(std::uint16_t itemId) const;

    Zizuz::PArray<QuartzCostData> costRows;
    TableIdIndex costIndex;
};

class SlotTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct SlotEpData {
        std::uint16_t values[10] = {};
        bool used = false;
    };
    struct SlotCostData {
        std::uint16_t keyA = 0;
        std::int16_t keyB = 0;
        std::uint16_t costs[8] = {};
        bool used = false;
    };

    SlotTable();
    const SlotEpData* findEp(std::uint16_t keyA, std::int16_t keyB) const;
    // Null without a base record, without a cost record, or for a slot index above 8.
    const SlotCostData* getSlotCost(std::uint16_t chrId, std::uint16_t keyA, std::uint16_t out[8], std::uint16_t index,
                                    std::int16_t keyB, const LumicoreLineTable& lines) const;

    Zizuz::PArray<SlotEpData> epRows;
    Zizuz::PArray<SlotCostData> costRows;
};

class SCraftLvTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct SCraftLvBoxData {
        TableString name;
        std::uint8_t zeroFlag = 0;
        std::uint8_t boxKind = 0;
        std::uint16_t itemId = 0;
        std::uint16_t chrIds[4] = {};
        std::uint16_t fromCrafts[4] = {};
        std::uint16_t toCrafts[4] = {};
        std::uint16_t order = 0;
        bool used = false;
    };

    SCraftLvTable();
    const SCraftLvBoxData* findByItem(std::uint16_t itemId) const;
    // Boxes the party holds, in table order; count is how many were written (at most capacity).
    std::uint32_t collectOwnedBoxes(const SCraftLvBoxData** out, std::uint32_t capacity) const;
    // Whether the party holds the key item of at least one box.
    bool hasOwnedBoxes() const;
    std::uint16_t getUpgrade(std::uint16_t chrId, std::uint16_t boxItemId, std::uint16_t* fromOut = nullptr) const;

    Zizuz::PArray<SCraftLvBoxData> boxes;
    TableIdIndex boxesIndex;
};
