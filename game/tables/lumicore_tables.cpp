/*
 * Loads the tables for orb lines, quartz costs, slot costs and craft upgrade boxes, and answers
 * queries on them. Constructors fill the record arrays first and build an index, where there is
 * one, once the rows are in place; the other lookups scan in file order. Slot costs need the line
 * table as well, since a slot's element changes what it costs. The box queries also ask the app
 * which items the party holds and which crafts are learned, so their answers change during play.
 */
#include "game/tables/lumicore_tables.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

LumicoreLineTable::LumicoreLineTable() {
    LoadTableData("t_orb");
    resizeRecords(baseRows, kindRows(*this, "BaseList"));
    resizeRecords(lineRows, kindRows(*this, "OrbLineList"));
    std::uint32_t nextBase = 0;
    std::uint32_t nextLine = 0;
    TableRowReader rows(*this, "LumicoreLineTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "BaseList")) {
            LumicoreBaseData* r = takeRecord(baseRows, nextBase);
            if (r == nullptr) {
                logTableOverCount("LumicoreLineTable");
                continue;
            }
            r->used = true;
            r->chrId = rows.u16();
            r->lineCount = rows.u16();
            for (std::uint16_t& v : r->slotElements) {
                v = rows.u16();
            }
        } else if (tableKindMatches(rows.kind(), "OrbLineList")) {
            LumicoreLineData* r = takeRecord(lineRows, nextLine);
            if (r == nullptr) {
                logTableOverCount("LumicoreLineTable");
                continue;
            }
            r->used = true;
            r->chrId = rows.u16();
            r->lineNo = rows.u16();
            for (std::int16_t& v : r->slots) {
                // A missing column becomes -1, which keeps it apart from slot number 0.
                v = rows.i16(-1);
            }
        }
    }
    releaseBuffer();
    // Unused records get the key -1. The key is 64 bits wide, so no 16-bit id, not even 0xFFFF,
    // can equal it.
    indexRecords(baseRows, baseIndex, [](const LumicoreBaseData& r) { return r.used ? std::int64_t{r.chrId} : -1; });
}

const LumicoreLineTable::LumicoreBaseData* LumicoreLineTable::findBase(std::uint16_t chrId) const {
    return findIndexedRecord(baseRows, baseIndex, chrId,
                             [chrId](const LumicoreBaseData& r) { return r.used && r.chrId == chrId; });
}

const LumicoreLineTable::LumicoreLineData* LumicoreLineTable::findLine(std::uint16_t chrId, std::uint16_t lineNo) const {
    for (const LumicoreLineData& r : lineRows) {
        if (r.used && r.chrId == chrId && r.lineNo == lineNo) {
            return &r;
        }
    }
    return nullptr;
}

std::int32_t LumicoreLineTable::getMainElement(std::uint16_t chrId) const {
    const LumicoreBaseData* base = findBase(chrId);
    if (base == nullptr) {
        return -1;
    }
    std::uint32_t counts[8] = {};
    for (std::uint16_t e : base->slotElements) {
        // Element 0 and numbers above 7 are not counted, which also keeps the index inside counts.
        if (e >= 1 && e <= 7) {
            counts[e] += 1;
        }
    }
    std::int32_t best = -1;
    std::uint32_t bestCount = 0;
    for (std::int32_t e = 0; e < 8; ++e) {
        // The strict comparison gives a tie to the lowest element: with two slots each of 3 and 5,
        // the result is 3. If nothing was counted, best stays -1.
        if (counts[e] > bestCount) {
            bestCount = counts[e];
            best = e;
        }
    }
    return best;
}

QuartzCostTable::QuartzCostTable() {
    LoadTableData("t_qu_cost");
    resizeRecords(costRows, rowCount());
    TableRowReader rows(*this, "QuartzCostTable");
    while (rows.next()) {
        // Records sit at their file row number instead of being packed, so a row of another kind
        // leaves a default record in its place.
        if (rows.rowIndex() >= costRows.count() || !tableKindMatches(rows.kind(), "QuartzCost")) {
            continue;
        }
        QuartzCostData& r = costRows[rows.rowIndex()];
        r.itemId = rows.u16();
        for (std::uint16_t& v : r.values) {
            v = rows.u16();
        }
        r.zero = 0;
    }
    releaseBuffer();
    // Every record takes part: the lookup tests no used mark.
    indexRecords(costRows, costIndex, [](const QuartzCostData& r) { return std::int64_t{r.itemId}; });
}

const QuartzCostTable::QuartzCostData* QuartzCostTable::find(std::uint16_t itemId) const {
    return findIndexedRecord(costRows, costIndex, itemId, [itemId](const QuartzCostData& r) { return r.itemId == itemId; });
}

SlotTable::SlotTable() {
    LoadTableData("t_slot");
    resizeRecords(epRows, kindRows(*this, "SlotEp"));
    resizeRecords(costRows, kindRows(*this, "SlotCost"));
    std::uint32_t nextEp = 0;
    std::uint32_t nextCost = 0;
    TableRowReader rows(*this, "SlotTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "SlotEp")) {
            SlotEpData* r = takeRecord(epRows, nextEp);
            if (r == nullptr) {
                logTableOverCount("SlotTable");
                continue;
            }
            r->used = true;
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        } else if (tableKindMatches(rows.kind(), "SlotCost")) {
            SlotCostData* r = takeRecord(costRows, nextCost);
            if (r == nullptr) {
                logTableOverCount("SlotTable");
                continue;
            }
            r->used = true;
            r->keyA = rows.u16();
            // Signed, unlike keyA, so that a key such as -1 survives the comparison with the
            // signed argument of getSlotCost.
            r->keyB = rows.i16();
            for (int k = 0; k < 7; ++k) {
                r->costs[k] = rows.u16();
            }
            // The row has seven costs, but getSlotCost copies eight, so the last one is fixed at
            // 0.
            r->costs[7] = 0;
        }
    }
    releaseBuffer();
}

const SlotTable::SlotEpData* SlotTable::findEp(std::uint16_t keyA, std::int16_t keyB) const {
    for (const SlotEpData& r : epRows) {
        // The second key is stored unsigned with the other values; the cast turns 0xFFFF back into
        // -1 before comparing.
        if (r.used && r.values[0] == keyA && static_cast<std::int16_t>(r.values[1]) == keyB) {
            return &r;
        }
    }
    return nullptr;
}

const SlotTable::SlotCostData* SlotTable::getSlotCost(std::uint16_t chrId, std::uint16_t keyA, std::uint16_t out[8],
                                                      std::uint16_t index, std::int16_t keyB,
                                                      const LumicoreLineTable& lines) const {
    const LumicoreLineTable::LumicoreBaseData* base = lines.findBase(chrId);
    // The base record holds nine values: a slot index above 8 names none of them.
    if (base == nullptr || index > 8) {
        return nullptr;
    }
    // The first two slots have no element, and later ones start at entry 0 of slotElements: index
    // 2 reads entry 0, index 8 entry 6. Testing index first prevents a negative subscript.
    const std::uint16_t element = index < 2 ? 0 : base->slotElements[index - 2];
    for (const SlotCostData& r : costRows) {
        if (!r.used || r.keyA != keyA || r.keyB != keyB) {
            continue;
        }
        for (std::uint16_t k = 0; k < 8; ++k) {
            // Without an element the costs are copied. Otherwise one entry remains, at double
            // cost: element 3 with costs 10, 20, 30 gives 0, 0, 60 and zeros after that. A cost
            // must not exceed 32767 for the doubled value to fit 16 bits.
            out[k] = element == 0 ? r.costs[k] : (element == k + 1 ? static_cast<std::uint16_t>(2 * r.costs[k]) : 0);
        }
        return &r;
    }
    return nullptr;
}

SCraftLvTable::SCraftLvTable() {
    LoadTableData("t_scraftlevel");
    resizeRecords(boxes, kindRows(*this, "SCraftLvBox"));
    std::uint32_t next = 0;
    TableRowReader rows(*this, "SCraftLvTable");
    while (rows.next()) {
        if (!tableKindMatches(rows.kind(), "SCraftLvBox", true)) {
            frameworkLog(3, "SCraftLvTable():どの構造体にも該当しません。(%s)\n", rows.kind());
            continue;
        }
        SCraftLvBoxData* r = takeRecord(boxes, next);
        if (r == nullptr) {
            logTableOverCount("SCraftLvTable");
            continue;
        }
        r->used = true;
        rows.str(r->name);
        r->order = rows.u16();
        // The column is stored inverted: 0 in the file gives 1, anything else gives 0.
        r->zeroFlag = rows.u8() == 0 ? 1 : 0;
        r->boxKind = rows.u8();
        // 9999 stands for a box without an item; collectOwnedBoxes passes over such boxes.
        r->itemId = rows.u16(9999);
        // Four triples of character, craft held and craft gained; the same i joins them in
        // getUpgrade.
        for (int i = 0; i < 4; ++i) {
            r->chrIds[i] = rows.u16();
            r->fromCrafts[i] = rows.u16();
            r->toCrafts[i] = rows.u16();
        }
    }
    releaseBuffer();
    indexRecords(boxes, boxesIndex, [](const SCraftLvBoxData& r) { return r.used ? std::int64_t{r.itemId} : -1; });
}

const SCraftLvTable::SCraftLvBoxData* SCraftLvTable::findByItem(std::uint16_t itemId) const {
    return findIndexedRecord(boxes, boxesIndex, itemId,
                             [itemId](const SCraftLvBoxData& r) { return r.used && r.itemId == itemId; });
}

std::uint32_t SCraftLvTable::collectOwnedBoxes(const SCraftLvBoxData** out, std::uint32_t capacity) const {
    const KX3App* app = getApp();
    std::uint32_t n = 0;
    for (const SCraftLvBoxData& r : boxes) {
        // The capacity test comes first, so a full buffer ends the item queries though the loop
        // runs on. The result is the number of boxes written, not the number owned.
        if (n < capacity && r.used && r.itemId != 9999 && app != nullptr && app->getPartyItemCount(r.itemId) > 0) {
            out[n++] = &r;
        }
    }
    return n;
}

bool SCraftLvTable::hasOwnedBoxes() const {
    const SCraftLvBoxData* first = nullptr;
    // Room for one box is enough to tell none from some.
    return collectOwnedBoxes(&first, 1) != 0;
}

std::uint16_t SCraftLvTable::getUpgrade(std::uint16_t chrId, std::uint16_t boxItemId, std::uint16_t* fromOut) const {
    const SCraftLvBoxData* box = findByItem(boxItemId);
    const KX3App* app = getApp();
    if (chrId == 0xFFFF || box == nullptr || app == nullptr) {
        return 0xFFFF;
    }
    for (int i = 0; i < 4; ++i) {
        if (box->chrIds[i] != chrId) {
            continue;
        }
        // The upgrade is offered while the old craft is known and the new one is not, so using a
        // box twice for the same character gives 0xFFFF the second time, once the new craft is
        // learned.
        if (app->hasLearnedCraft(chrId, box->fromCrafts[i]) && !app->hasLearnedCraft(chrId, box->toCrafts[i])) {
            if (fromOut != nullptr) {
                *fromOut = box->fromCrafts[i];
            }
            return box->toCrafts[i];
        }
        // The character's first entry decides; a later entry for the same character is not tried.
        // fromOut is written on success alone.
        return 0xFFFF;
    }
    return 0xFFFF;
}
