/*
 * Each constructor loads one table, sizes its record array to the row count, fills the records
 * through a row reader and then releases the loaded buffer. Lookups afterwards use the records
 * alone. Those by id in the text and name tables go through an index built last in the
 * constructor; the others scan in record order, so the first matching row wins. A record whose row
 * was skipped keeps m_used false, and no lookup returns it.
 */
#include "game/tables/text_tables.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"


namespace {

// A record name such as "abc*" loses its star and matches when "abc" stands anywhere in the name,
// not just at its start. A lone "*" leaves an empty prefix, which strstr finds in every name.
bool nameMatches(const char* recordName, const char* name) {
    const std::size_t n = std::strlen(recordName);
    if (n > 0 && recordName[n - 1] == '*') {
        char prefix[33] = {};
        // At most 32 characters are kept, so the last byte of the zeroed buffer still ends the
        // string.
        const std::size_t length = n - 1 < sizeof prefix - 1 ? n - 1 : sizeof prefix - 1;
        std::memcpy(prefix, recordName, length);
        return std::strstr(name, prefix) != nullptr;
    }
    return _stricmp(recordName, name) == 0;
}

}  // namespace

TextTable::TextTable() {
    LoadTableData("t_text");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "TextTable");
    while (rows.next()) {
        // A skipped row leaves its default record in place, so a record's position stays equal to
        // its row index.
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "TextTableData")) {
            continue;
        }
        TextTableData& record = m_records[rows.rowIndex()];
        record.m_used = true;
        record.m_id = rows.i16();
        rows.str(record.m_text);
    }
    releaseBuffer();
    // Ids are keyed as unsigned 16-bit values, so id -2 goes in as 65534, while unused records
    // give -1, which build leaves out. The records must be filled and the array at its final size
    // by now, as the index remembers both address and count.
    m_index.build(m_records, [this](std::uint32_t i) {
        return m_records[i].m_used ? std::int32_t{static_cast<std::uint16_t>(m_records[i].m_id)} : -1;
    });
}

// Only the low 16 bits of the id count: 65541 looks up 5. A found record without text gives "", so
// null means that no record has the id.
const char* TextTable::find(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    const TextTableData* record = findIndexedRecord(m_records, m_index, static_cast<std::uint16_t>(key),
                                                    [key](const TextTableData& r) { return r.m_used && r.m_id == key; });
    return record != nullptr ? record->m_text.text() : nullptr;
}

NameTable::NameTable() {
    LoadTableData("t_name");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "NameTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "NameTableData")) {
            continue;
        }
        NameTableData& r = m_records[rows.rowIndex()];
        r.m_used = true;
        r.m_id = rows.i16();
        rows.str(r.m_name);
        rows.str(r.m_model);
        rows.str(r.m_animationScript);
        rows.str(r.m_clipSet);
        rows.str(r.m_fifthName);
        rows.str(r.m_talkName);
        for (float& v : r.m_offset) {
            v = rows.f32();
        }
        r.m_valueA = rows.i16();
        r.m_valueB = rows.i16();
        r.m_smallValue = rows.u8();
        r.m_presenceFlag = rows.i16();
    }
    releaseBuffer();
    m_index.build(m_records, [this](std::uint32_t i) {
        return m_records[i].m_used ? std::int32_t{static_cast<std::uint16_t>(m_records[i].m_id)} : -1;
    });
}

const NameTableData* NameTable::find(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    // Tested after the cut to 16 bits, so 65535 is refused as well as -1.
    if (key == -1) {
        return nullptr;
    }
    return findIndexedRecord(m_records, m_index, static_cast<std::uint16_t>(key),
                             [key](const NameTableData& r) { return r.m_used && r.m_id == key; });
}

const char* NameTable::findName(std::int32_t id) const {
    const NameTableData* record = find(id);
    return record != nullptr ? record->m_name.text() : nullptr;
}

const NameTableData* NameTable::findByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const NameTableData& record : m_records) {
        if (record.m_used && nameMatches(record.m_model.text(), name)) {
            return &record;
        }
    }
    return nullptr;
}

const NameTableData* NameTable::findBaseEntry(std::int32_t id) const {
    const NameTableData* record = find(id);
    if (record == nullptr || std::strstr(record->m_model.text(), "CC_") == nullptr) {
        return record;
    }
    // strncpy writes no terminator when it fills its count, so the sixteenth byte, left zero, ends
    // a long name. The search then drops the first character: model "CC_CHR001" is looked up as
    // "C_CHR001".
    char base[16] = {};
    std::strncpy(base, record->m_model.text(), 15);
    return findByName(base[0] != '\0' ? base + 1 : base);
}

NameChangeTable::NameChangeTable() {
    LoadTableData("t_namechange");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "NameChangeTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "NameChangeTableData")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.m_used = true;
        r.m_id = rows.i16();
        rows.str(r.m_name);
        r.m_restricted = rows.i16();
        r.m_requiredFlag = rows.i16();
        r.m_excludingFlag = rows.i16();
    }
    releaseBuffer();
}

const char* NameChangeTable::findName(std::int32_t id, std::int32_t restrictedAllowed) const {
    const auto key = static_cast<std::int16_t>(id);
    for (const Record& r : m_records) {
        // A required flag of 0 disqualifies the row, whereas an excluding flag of 0 below excludes
        // nothing. The flags are tested on every call, so the same id can give another row's name
        // later.
        if (!r.m_used || r.m_id != key || r.m_requiredFlag == 0 || !tableFlagIsSet(r.m_requiredFlag)) {
            continue;
        }
        if (r.m_excludingFlag != 0 && tableFlagIsSet(r.m_excludingFlag)) {
            continue;
        }
        if (restrictedAllowed != 0 && r.m_restricted == 0) {
            continue;
        }
        return r.m_name.text();
    }
    return nullptr;
}

NameVisTable::NameVisTable() {
    LoadTableData("t_namevis");
    resizeRecords(m_records, rowCount());
    TableRowReader rows(*this, "NameVisTable");
    while (rows.next()) {
        if (rows.rowIndex() >= m_records.count() || !tableKindMatches(rows.kind(), "NameVis")) {
            continue;
        }
        Record& r = m_records[rows.rowIndex()];
        r.m_used = true;
        rows.str(r.m_name);
        for (std::int32_t& v : r.m_values) {
            v = rows.i32();
        }
    }
    releaseBuffer();
}

const NameVisTable::Record* NameVisTable::find(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Record& r : m_records) {
        if (r.m_used && _stricmp(r.m_name.text(), name) == 0) {
            return &r;
        }
    }
    return nullptr;
}
