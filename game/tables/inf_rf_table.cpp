/*
 * Loads the facility, reward item, heal and battle-set rows of one table and looks them up by id.
 * Two row kinds with different columns share one record type and one array, so a reader must know
 * which fields the row kind filled. The id indexes are built after the last row is read, and the
 * lookups go through them.
 */
#include "game/tables/inf_rf_table.h"

namespace {

// The heal and battle-set rows: an id and 16-bit values.
template <class T>
void readIdAndValues(TableRowReader& rows, T& r) {
    r.used = true;
    r.id = rows.u16();
    // The record's array length sets the number of columns read: four for a heal row, three for a
    // battle set, whose unfilled field keeps its 0.
    for (std::uint16_t& v : r.values) {
        v = rows.u16();
    }
}

}  // namespace

InfRFTable::InfRFTable() {
    LoadTableData("t_infrf");
    resizeRecords(facilities, kindRows(*this, "InfRFBase") + kindRows(*this, "InfRFItem"));
    resizeRecords(heals, kindRows(*this, "InfRFHeal"));
    resizeRecords(battleSets, kindRows(*this, "InfRFBattleSet"));
    // Facilities and reward items share one counter: they keep their file order.
    std::uint32_t nextFacility = 0;
    std::uint32_t nextHeal = 0;
    std::uint32_t nextSet = 0;
    TableRowReader rows(*this, "InfRFTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        const bool base = tableKindMatches(kind, "InfRFBase");
        if (base || tableKindMatches(kind, "InfRFItem")) {
            InfRFData* r = takeCountedRecord(facilities, nextFacility, "InfRFTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            rows.str(r->label);
            rows.str(r->altLabel);
            r->id = rows.u16();
            r->sortKey = rows.u16();
            r->kind = rows.u16();
            // Both kinds begin with the same five columns and part here; reading the wrong branch
            // would shift the columns that follow.
            if (base) {
                r->workIndex = rows.i32();
            } else {
                r->itemId = rows.u16();
            }
            rows.str(r->description);
            if (base) {
                r->unlockFlag = rows.u16();
                r->flags = rows.u16();
                r->baseValue = static_cast<std::int16_t>(rows.u16());
                for (std::uint32_t level = 0; level < 8; ++level) {
                    r->costs[level] = rows.u16();
                    // The fallback 0xFFFF becomes -1 as a signed value, the mark that ends the
                    // levels in getMaxLevel. A fallback of 0 would count as one more level.
                    r->values[level] = static_cast<std::int16_t>(rows.u16(kNoLevel));
                }
                ++baseCount;
            } else {
                r->requiredUpgrades = rows.u16();
                r->unlockFlag = rows.u16();
                r->flags = rows.u16();
                for (std::uint16_t& v : r->prices) {
                    v = rows.u16();
                }
                ++itemCount;
            }
        } else if (tableKindMatches(kind, "InfRFHeal")) {
            if (InfRFHealData* r = takeCountedRecord(heals, nextHeal, "InfRFTable")) {
                readIdAndValues(rows, *r);
            }
        } else if (tableKindMatches(kind, "InfRFBattleSet")) {
            if (InfRFBattleSetData* r = takeCountedRecord(battleSets, nextSet, "InfRFTable")) {
                readIdAndValues(rows, *r);
            }
        }
    }
    releaseBuffer();
    indexRecordsById(facilities, facilitiesIndex);
    indexRecordsById(heals, healsIndex);
    indexRecordsById(battleSets, battleSetsIndex);
}

const InfRFTable::InfRFData* InfRFTable::find(std::uint16_t id) const {
    return findRecordById(facilities, facilitiesIndex, id);
}

std::uint32_t InfRFTable::getMaxLevel(std::uint16_t id) const {
    const InfRFData* r = find(id);
    if (r == nullptr || r->kind == kWithoutLevels) {
        return 0;
    }
    std::uint32_t levels = 1;
    // Values 5, 8, -1 raise levels from 1 to 3, where the loop stops: the base level plus two
    // upgrades. The range test must come first, as eight filled values bring levels to 9 and
    // values[8] does not exist.
    while (levels <= 8 && r->values[levels - 1] != -1) {
        ++levels;
    }
    return levels;
}

const InfRFTable::InfRFHealData* InfRFTable::findHeal(std::uint16_t id) const {
    return findRecordById(heals, healsIndex, id);
}

const InfRFTable::InfRFBattleSetData* InfRFTable::findBattleSet(std::uint16_t id) const {
    return findRecordById(battleSets, battleSetsIndex, id);
}
