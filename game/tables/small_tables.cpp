/*
 * Loads small data tables into record arrays and answers lookups on them. Loading follows one
 * path: the raw table is loaded, the array is sized, rows are read field by field, the raw buffer
 * is released, and tables looked up by number through an index build it last. Arrays sized by the
 * row count keep each record at its row's number, so rows of another kind leave gaps with used
 * false; arrays sized by kindRows are filled in sequence through takeRecord. Record lookups return
 * pointers into these arrays, so such a pointer must not be kept across a call that grows or sorts
 * them.
 */
#include "game/tables/small_tables.h"

#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

namespace {

// The length is counted in bytes, so a lone multi-byte character still passes. A filler of one
// byte, such as "-", becomes null, and callers need only a null check.
const char* longerThanOne(const TableString& text) { return std::strlen(text.text()) > 1 ? text.c_str() : nullptr; }

}  // namespace

PlaceTable::PlaceTable() {
    LoadTableData("t_place");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "PlaceTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "PlaceTableData")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        // The reader hands out fields one after another, so these reads must stay in column order.
        // Dropping one would shift every field after it.
        r.placeId = rows.i32();
        rows.str(r.mapName);
        r.bannerNumber = rows.i32();
        rows.str(r.subCaption);
        rows.str(r.name);
        rows.str(r.secondSubCaption);
        rows.str(r.nameVisualKey);
        rows.str(r.alternateName);
        r.frameFlag = rows.u8();
    }
    releaseBuffer();
    // Unused records get the key -1. Their placeId is still the initial 0, and without the used
    // test they would be indexed as place 0. The test given in find checks used again for the same
    // reason.
    indexRecords(m_records, m_index, [](const Record& r) { return r.used ? std::int64_t{r.placeId} : -1; });
}

const PlaceTable::Record* PlaceTable::find(std::int32_t placeId) const {
    return findIndexedRecordWide(m_records, m_index, placeId,
                                 [placeId](const Record& r) { return r.used && r.placeId == placeId; });
}

// Scans in row order with a case-sensitive compare. When several places share a map name, the
// first row answers for all the ByMap getters.
const PlaceTable::Record* PlaceTable::findByMap(const char* mapName) const {
    if (mapName == nullptr) {
        return nullptr;
    }
    for (const Record& r : m_records) {
        if (r.used && std::strcmp(r.mapName.text(), mapName) == 0) {
            return &r;
        }
    }
    return nullptr;
}

// 0 stands both for an unknown place and for a stored banner number of 0, so callers cannot tell
// the two apart here.
std::int32_t PlaceTable::getBannerNumber(std::int32_t id) const {
    const Record* r = find(id);
    return r != nullptr ? r->bannerNumber : 0;
}
std::int32_t PlaceTable::getBannerNumberByMap(const char* map) const {
    const Record* r = findByMap(map);
    return r != nullptr ? r->bannerNumber : 0;
}
// Unlike the caption getters, this applies no length test: a name of one character is returned as
// it is, and an unknown place gives null.
const char* PlaceTable::getName(std::int32_t id) const {
    const Record* r = find(id);
    return r != nullptr ? r->name.text() : nullptr;
}
const char* PlaceTable::getNameByMap(const char* map) const {
    const Record* r = findByMap(map);
    return r != nullptr ? r->name.text() : nullptr;
}
const char* PlaceTable::getSubCaption(std::int32_t id) const {
    const Record* r = find(id);
    return r != nullptr ? longerThanOne(r->subCaption) : nullptr;
}
const char* PlaceTable::getSubCaptionByMap(const char* map) const {
    const Record* r = findByMap(map);
    return r != nullptr ? longerThanOne(r->subCaption) : nullptr;
}
const char* PlaceTable::getSecondSubCaption(std::int32_t id) const {
    const Record* r = find(id);
    return r != nullptr ? longerThanOne(r->secondSubCaption) : nullptr;
}
const char* PlaceTable::getSecondSubCaptionByMap(const char* map) const {
    const Record* r = findByMap(map);
    return r != nullptr ? longerThanOne(r->secondSubCaption) : nullptr;
}
const char* PlaceTable::getAlternateName(std::int32_t id) const {
    const Record* r = find(id);
    return r != nullptr ? longerThanOne(r->alternateName) : nullptr;
}
const char* PlaceTable::getAlternateNameByMap(const char* map) const {
    const Record* r = findByMap(map);
    return r != nullptr ? longerThanOne(r->alternateName) : nullptr;
}
bool PlaceTable::hasAlternateFrame(std::int32_t id) const {
    const Record* r = find(id);
    return r != nullptr && r->frameFlag != 0;
}
bool PlaceTable::hasAlternateFrameByMap(const char* map) const {
    const Record* r = findByMap(map);
    return r != nullptr && r->frameFlag != 0;
}

TitleTable::TitleTable() {
    LoadTableData("t_title");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "TitleTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "TitleData")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        r.key = rows.u8();
        for (int slot = 0; slot < 4; ++slot) {
            // 255 marks an empty picture slot. pickPicture and getTitleName both skip it, whatever
            // weight stands beside it.
            r.pictures[slot] = rows.u8(255);
            r.weights[slot] = rows.u8();
        }
    }
    releaseBuffer();
}

// Walks the slots with a running sum of weights and takes the first slot whose sum exceeds r. With
// pictures {3, 255, 7, 255} and weights {2, 9, 1, 0} the total is 3: draws 0 and 1 give picture 3,
// draw 2 gives picture 7. A draw at or beyond the total falls through to picture 0.
std::uint8_t TitleTable::pickPicture(const Record& record, std::uint32_t r) {
    std::uint32_t total = 0;
    for (int slot = 0; slot < 4; ++slot) {
        if (record.pictures[slot] == 255) {
            continue;
        }
        total += record.weights[slot];
        // Above the draw, not at it: a picture of weight 0 is never chosen.
        if (total > r) {
            return record.pictures[slot];
        }
    }
    return 0;
}

bool TitleTable::getTitleName(std::int32_t key, char*& output) const {
    char buffer[32];
    for (const Record& r : m_records) {
        if (!r.used || key < 0 || key > 255 || r.key != key) {
            continue;
        }
        // This sum must skip the same slots as pickPicture. Counting the weight of an empty slot
        // would allow draws that no picture covers, and those would end as picture 0.
        std::uint32_t sum = 0;
        for (int slot = 0; slot < 4; ++slot) {
            sum += r.pictures[slot] != 255 ? r.weights[slot] : 0u;
        }
        // With no weight at all there is nothing to draw from, so picture 0 is used without
        // calling the random function. The result is then "I_TITLEIMG00" with true, the same name
        // that an unknown key gives with false.
        const std::uint8_t picture = sum == 0 ? 0 : pickPicture(r, randomIntRange(0, sum));
        snprintf_s(buffer, sizeof buffer, "I_TITLEIMG%02d", picture);
        Zizuz::PString::assign(output, buffer);
        return true;
    }
    frameworkLog(1, "TitleTable::getTitleName [%d]\n", key);
    Zizuz::PString::assign(output, "I_TITLEIMG00");
    return false;
}

bool TitleTable::getTitleMapName(char*& output) {
    Zizuz::PString::assign(output, "title00");
    return true;
}

VisualImageTable::VisualImageTable() {
    LoadTableData("t_visual");
    // Room is made only for rows of this kind, and m_filled counts the records really taken.
    // findImage stops at m_filled, so a record that was never filled cannot match.
    resizeRecords(m_records, kindRows(*this, "EnterButtonImage"));
    TableRowReader rows(*this, "VisualImageTable");
    while (rows.next()) {
        if (!tableKindMatches(rows.kind(), "EnterButtonImage")) {
            continue;
        }
        TableKindEntry* r = takeRecord(m_records, m_filled);
        if (r == nullptr) {
            logTableOverCount("VisualImageTable");
            continue;
        }
        rows.str(r->m_name);
    }
    releaseBuffer();
}

// The match ignores case. The buffer receives the caller's spelling with "_X" added, while the
// return value is the table's own spelling without the suffix. The buffer is left untouched when
// nothing matches, so test the result before reading it.
const char* VisualImageTable::findImage(const char* name, char* buffer, std::uint32_t length) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < m_filled; ++i) {
        if (_stricmp(m_records[i].m_name.text(), name) == 0) {
            if (buffer != nullptr && length > 0) {
                snprintf_s(buffer, length, "%s_X", name);
            }
            return m_records[i].m_name.c_str();
        }
    }
    return nullptr;
}

// Every row becomes an entry, and neighbouring rows with the same name form one group, stored as a
// first index and a count. Rows named A, A, B give group A with first 0 and count 2, and group B
// with first 2 and count 1. The rows of a group must be adjacent in the table: a name that returns
// later opens a second group, which findGroup does not reach.
ButtonIconPosition::ButtonIconPosition() {
    LoadTableData("t_dspicon");
    resizeRecords(m_entries, rowCount());
    TableRowReader rows(*this, "ButtonIconPosition");
    const char* previous = nullptr;
    while (rows.next()) {
        if (rows.rowIndex() >= m_entries.count()) {
            continue;
        }
        const char* name = rows.view();
        Entry& e = m_entries[rows.rowIndex()];
        e.action = rows.i16();
        e.x = rows.i16();
        e.y = rows.i16();
        e.condition = rows.i16();
        // Grouping is case-sensitive but findGroup is not, so names that differ only in case
        // become separate groups and the earlier one answers.
        if (previous != nullptr && std::strcmp(previous, name) == 0 && m_groups.count() > 0) {
            m_groups[m_groups.count() - 1].count += 1;
        } else {
            Group group;
            group.name.assign(name);
            group.count = 1;
            group.first = rows.rowIndex();
            m_groups.pushBack(group);
        }
        previous = name;
    }
    releaseBuffer();
}

const ButtonIconPosition::Group* ButtonIconPosition::findGroup(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Group& g : m_groups) {
        if (_stricmp(g.name.text(), name) == 0) {
            return &g;
        }
    }
    return nullptr;
}

// Condition 1 shows the entry on device kinds 1 and 2, condition 2 on kind 3 only, and any other
// value shows it everywhere. Without an app the device counts as kind 1, which hides entries of
// condition 2.
bool ButtonIconPosition::isEntryVisible(const Entry& entry) {
    const KX3App* app = getApp();
    const std::int32_t device = app != nullptr ? app->getInputDeviceKind() : 1;
    if (entry.condition == 1) {
        return device == 1 || device == 2;
    }
    if (entry.condition == 2) {
        return device == 3;
    }
    return true;
}

AssetCacheTable::AssetCacheTable() {
    LoadTableData("t_assetcache");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "AssetCacheTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "AssetCache")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        r.id = rows.i16();
        rows.str(r.name);
    }
    releaseBuffer();
}

void DlcTable::appendFrom(const char* name) {
    LoadTableData(name);
    // Taken before the array grows, so new rows go behind the records of earlier calls.
    std::uint32_t next = m_records.count();
    growRecords(m_records, m_records.count() + kindRows(*this, "dlc"));
    TableRowReader rows(*this, "DlcTable");
    while (rows.next()) {
        if (!tableKindMatches(rows.kind(), "dlc")) {
            continue;
        }
        Record* r = takeRecord(m_records, next);
        if (r == nullptr) {
            logTableOverCount("DlcTable");
            continue;
        }
        r->used = true;
        r->number = rows.i16();
        r->sortKey = rows.u16();
        r->value1 = rows.i32();
        for (std::int16_t& v : r->related) {
            v = rows.i16();
        }
        r->value2 = rows.i32();
        rows.str(r->name);
        rows.str(r->description);
        for (auto& pair : r->items) {
            pair.item = rows.i16(9999);
            pair.count = rows.i16();
        }
        // A freshly read row starts with the kAvailable bit clear; no column of the table sets it.
        r->state = 0;
    }
    releaseBuffer();
}

// Swaps neighbours until a pass changes nothing: keys 3, 1, 2 become 1, 2, 3 in the first pass,
// and the second pass ends the loop. The strict compare keeps equal keys in their order and also
// lets the loop end, since swapping equals would go on forever. Records move, so pointers from
// find may show another DLC afterwards.
void DlcTable::sortByOrder() {
    const std::uint32_t n = m_records.count();
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Written as i + 1 < n because n is unsigned: n - 1 would wrap to a huge bound for an
        // empty table.
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            if (m_records[i + 1].sortKey < m_records[i].sortKey) {
                Record held = m_records[i];
                m_records[i] = m_records[i + 1];
                m_records[i + 1] = held;
                swapped = true;
            }
        }
    }
}

const DlcTable::Record* DlcTable::find(std::int32_t number) const {
    // Only the low 16 bits take part, matching the stored width: 65535 finds the record numbered
    // -1.
    const auto key = static_cast<std::int16_t>(number);
    for (const Record& r : m_records) {
        if (r.used && r.number == key) {
            return &r;
        }
    }
    return nullptr;
}

HorseTable::HorseTable() {
    LoadTableData("t_horse");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "HorseTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "HorseData")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        r.id = rows.i16();
        r.slot = rows.u8();
        r.kind = rows.u8();
        r.values[0] = rows.i32();
        r.values[1] = rows.i32();
    }
    releaseBuffer();
    indexRecordsById(m_records, m_index);
}

const HorseTable::Record* HorseTable::find(std::int32_t id) const { return findRecordById(m_records, m_index, id); }

// The index covers ids only, so this scans the records. Slot and kind must both match, and the
// first such row wins.
const HorseTable::Record* HorseTable::findBySlot(std::uint8_t slot, std::uint8_t kind) const {
    for (const Record& r : m_records) {
        if (r.used && r.slot == slot && r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

HikitugiDataTable::HikitugiDataTable() {
    LoadTableData("t_hikitugi");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "HikitugiDataTable");
    while (rows.next()) {
        // The kind text is spelt differently from the table's name. It is compared with the text
        // in the rows, so changing it changes which rows are read.
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "hkitugi_lst")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        r.id = rows.i16();
        r.state = rows.i16();
        rows.str(r.name);
        rows.str(r.description);
    }
    releaseBuffer();
    indexRecordsById(m_records, m_index);
}

const HikitugiDataTable::Record* HikitugiDataTable::find(std::int32_t id) const {
    return findRecordById(m_records, m_index, id);
}

FootStepDataTable::FootStepDataTable() {
    LoadTableData("t_footstep");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "FootStepDataTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "FootStepData", true)) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.used = true;
        rows.str(r.clip);
        r.kind = rows.u8();
        r.frames[0] = rows.u8();
        r.frames[1] = rows.u8();
    }
    releaseBuffer();
}

const FootStepDataTable::Record* FootStepDataTable::find(const char* clip) const {
    if (clip == nullptr) {
        return nullptr;
    }
    for (const Record& r : m_records) {
        // Records with an empty clip are passed over, so an empty argument finds nothing. Other
        // names match without regard to case, and the first row wins.
        if (r.used && !r.clip.empty() && _stricmp(r.clip.c_str(), clip) == 0) {
            return &r;
        }
    }
    return nullptr;
}
