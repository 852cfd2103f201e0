#include "game/tables/inf_rf_table.h"

namespace {

// The heal and battle-set rows: an id and 16-bit values.
template <class T>
void readIdAndValues(TableRowReader& rows, T& r) {
    r.used = true;
    r.id = rows.u16();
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
            rows.str(r->name);
            rows.str(r->text);
            r->id = rows.u16();
            r->value1 = rows.u16();
            r->kind = rows.u16();
            if (base) {
                r->baseValue = rows.i32();
            } else {
                r->itemValue = rows.u16();
            }
            rows.str(r->text3);
            if (base) {
                r->param1 = rows.u16();
                r->param2 = rows.u16();
                r->param4 = rows.u16();
                for (std::uint32_t level = 0; level < 8; ++level) {
                    r->levelCosts[level] = rows.u16();
                    r->levelValues[level] = rows.u16(kNoLevel);
                }
                ++baseCount;
            } else {
                r->param3 = rows.u16();
                r->param1 = rows.u16();
                r->param2 = rows.u16();
                for (std::uint16_t& v : r->itemValues) {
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

std::uint32_t InfRFTable::getLevelCount(std::uint16_t id) const {
    const InfRFData* r = find(id);
    if (r == nullptr || r->kind == kWithoutLevels) {
        return 0;
    }
    std::uint32_t levels = 1;
    while (levels <= 8 && r->levelValues[levels - 1] != kNoLevel) {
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
