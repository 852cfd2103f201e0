/*
 * Loads four notebook data files into typed records while the tables are being constructed. Each
 * constructor loads its file, sizes its arrays from the row counts, walks the rows once, then
 * releases the file buffer, so later lookups use only the records. The cooking and enemy tables
 * pack their records by kind with a counter for each, while the two fishing tables put a record at
 * its row's own position and build an id index at the end. A row's cells are read strictly in
 * sequence, so the order of the read calls is the column order of the file and must change only
 * together with it.
 */
#include "game/tables/notebook_collection_tables.h"

#include <cstring>

NoteCookTable::NoteCookTable() {
    LoadTableData("t_notecook");
    // Both arrays get their full size before the first row is read. The loop below only fills
    // records, and it holds pointers into these arrays while it does so.
    resizeRecords(recipes, kindRows(*this, "QSCook"));
    resizeRecords(coolVoices, kindRows(*this, "QSCoolVoice"));
    std::uint32_t nextRecipe = 0;
    std::uint32_t nextVoice = 0;
    TableRowReader rows(*this, "NoteCookTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "QSCook")) {
            CookData* r = takeCountedRecord(recipes, nextRecipe, "NoteCookTable");
            // Null means there is no record for this row. The row is dropped and the loop goes on,
            // so one surplus row does not end the load.
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            rows.str(r->name);
            r->recipeIndex = rows.u16(kNoRecipeWord);
            // Item and count alternate in the row: item 0, count 0, item 1, count 1 and so on. Two
            // separate loops over the two arrays would read counts as items.
            for (int slot = 0; slot < 8; ++slot) {
                r->ingredientItems[slot] = rows.u16(9999);
                r->ingredientCounts[slot] = rows.u16();
            }
            // Each of the three dishes is a run of item, text and note, spread here over three
            // parallel arrays that share the dish index.
            for (int dish = 0; dish < 3; ++dish) {
                r->resultItems[dish] = rows.u16(9999);
                rows.str(r->resultTexts[dish]);
                rows.str(r->resultNotes[dish]);
            }
            rows.bytes(r->values48, sizeof r->values48);
        } else if (tableKindMatches(rows.kind(), "QSCoolVoice")) {
            CoolVoiceData* r = takeCountedRecord(coolVoices, nextVoice, "NoteCookTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->charId = rows.u16();
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        }
    }
    releaseBuffer();
}

NoteFishTable::NoteFishTable() {
    LoadTableData("t_notefish");
    // Sized by all rows, not by rows of one kind, because the row index is used directly as the
    // record index.
    resizeRecords(fish, rowCount());
    TableRowReader rows(*this, "NoteFishTable");
    while (rows.next()) {
        // The bound check comes first and guards the indexing below, for example when the array
        // could not be given its full size.
        if (rows.rowIndex() >= fish.count() || !tableKindMatches(rows.kind(), "QSFish")) {
            continue;
        }
        FishData& r = fish[rows.rowIndex()];
        r.used = true;
        r.id = rows.u16(kNotAFish);
        rows.str(r.name);
        rows.str(r.text);
        r.value1 = rows.u16();
        r.value2 = rows.u16();
        r.listed = rows.u8();
        for (std::uint16_t& v : r.shorts) {
            v = rows.u16();
        }
        for (std::uint32_t& v : r.params) {
            v = rows.u32();
        }
        r.availFlag1 = rows.u16();
        r.availFlag2 = rows.u16();
        for (std::int32_t& v : r.weights) {
            v = rows.i32();
        }
        // Three groups in the file, one array per group member in the record.
        for (int group = 0; group < 3; ++group) {
            r.groupA[group] = rows.u32();
            r.groupB[group] = rows.u32();
            r.groupC[group] = rows.u16();
            r.groupD[group] = rows.u16();
        }
        rows.str(r.note);
    }
    releaseBuffer();
    // The index is built from the ids, so it has to wait until the loop has filled them. An id
    // changed later would no longer agree with it.
    indexRecordsById(fish, fishIndex);
}

const NoteFishTable::FishData* NoteFishTable::find(std::uint16_t id) const { return findRecordById(fish, fishIndex, id); }

std::uint32_t NoteFishTable::countListedFish() const {
    std::uint32_t n = 0;
    for (const FishData& r : fish) {
        // A fish counts when all three conditions hold. With ids 5, 6 and 48 and listed values 1,
        // 0 and 1, the result is 1: the second is not listed and the third has the excluded id.
        n += r.used && r.id != kNotAFish && r.listed != 0 ? 1u : 0u;
    }
    return n;
}

FishPointDataTable::FishPointDataTable() {
    LoadTableData("t_fish");
    // As in the fish table, row index and record index are the same, so rows of another kind leave
    // unused gaps.
    resizeRecords(points, rowCount());
    TableRowReader rows(*this, "FishPointDataTable");
    while (rows.next()) {
        if (rows.rowIndex() >= points.count() || !tableKindMatches(rows.kind(), "fish_pnt")) {
            continue;
        }
        FishPointData& r = points[rows.rowIndex()];
        r.used = true;
        r.id = rows.u16();
        r.value1 = rows.u16();
        r.value2 = rows.u16();
        r.catchCap = rows.u16();
        r.value3 = rows.u16();
        r.fixedFish = rows.i16(-1);
        // Fills the 48 presence bytes in one read, as the last cells taken from the row.
        rows.bytes(r.fishPresent, sizeof r.fishPresent);
    }
    releaseBuffer();
    indexRecordsById(points, pointsIndex);
}

const FishPointDataTable::FishPointData* FishPointDataTable::find(std::uint16_t id) const {
    return findRecordById(points, pointsIndex, id);
}

NoteMonsTable::NoteMonsTable() {
    LoadTableData("t_notemons");
    resizeRecords(chapters, kindRows(*this, "QSChapter"));
    resizeRecords(enemies, kindRows(*this, "QSMons"));
    std::uint32_t nextChapter = 0;
    std::uint32_t nextEnemy = 0;
    // Room for an alias of every enemy, cut to those found at the end: one
    // append per alias would copy the whole list each time.
    Zizuz::PArray<Alias> found;
    // Every enemy row yields at most one alias, so the enemy count is an upper limit. With 120
    // enemies and 7 aliases, this holds 120 entries and the final list 7.
    resizeRecords(found, enemies.count());
    std::uint32_t aliasCount = 0;
    TableRowReader rows(*this, "NoteMonsTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "QSChapter")) {
            if (ChapterData* r = takeCountedRecord(chapters, nextChapter, "NoteMonsTable")) {
                readChapter(rows, *r);
            }
        } else if (tableKindMatches(rows.kind(), "QSMons")) {
            MonsData* r = takeCountedRecord(enemies, nextEnemy, "NoteMonsTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            rows.str(r->name);
            // Read even when it turns out empty, because the read also moves past the cell;
            // without it value1 would be taken from the alias column.
            const char* aliasOf = rows.view();
            if (aliasOf[0] != '\0' && aliasCount < found.count()) {
                found[aliasCount].from.assign(r->name.text());
                found[aliasCount].to.assign(aliasOf);
                ++aliasCount;
            }
            r->value1 = rows.u16();
            r->value2 = rows.u16();
            r->flags = rows.u16();
            r->value4 = rows.u16();
        }
    }
    // Copies only when the resize succeeded, since the loop writes by index up to aliasCount.
    if (resizeRecords(aliases, aliasCount) == Zizuz::ZE_RESULT_NO_ERROR) {
        for (std::uint32_t i = 0; i < aliasCount; ++i) {
            aliases[i] = found[i];
        }
    }
    releaseBuffer();
}

// Compares the whole name with case. Null is turned away first because strcmp must not be given a
// null pointer.
const NoteMonsTable::MonsData* NoteMonsTable::findByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return findRecord(enemies, [name](const MonsData& r) { return std::strcmp(r.name.text(), name) == 0; });
}

// Follows a single step and takes the first match: with aliases "a" to "b" and "b" to "c", the
// name "a" gives "b". The result points either into this table or, when not strict and without a
// match, to the caller's own string, so its lifetime differs. A null name gives null in both
// modes.
const char* NoteMonsTable::resolveAlias(const char* name, bool strict) const {
    if (name != nullptr) {
        for (const Alias& alias : aliases) {
            if (std::strcmp(alias.from.text(), name) == 0) {
                return alias.to.text();
            }
        }
    }
    return strict ? nullptr : name;
}
