// The base of every data table: finds, reads and deciphers one ".tbl" file,
// reads its header and kind list, and walks its rows for the table classes.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/array.h"
#include "game/tables/table_id_index.h"
#include "game/tables/table_string.h"

struct TableKindEntry {
    TableString m_name;
    std::int32_t m_count = 0;
};

class DataTableBase {
public:
    DataTableBase() = default;
    DataTableBase(const DataTableBase&) = delete;
    DataTableBase& operator=(const DataTableBase&) = delete;
    virtual ~DataTableBase();

    // name is the file name without folder and extension ("t_text"). Leaves
    // the raw buffer held and the cursor at the first row; false when the
    // file is missing, unreadable or no memory could be had.
    bool LoadTableData(const char* name);
    // The kind list's count for the first entry named exactly kind; 0 when none.
    std::int32_t getStructCount(const char* kind) const;
    void releaseBuffer();

    std::uint16_t rowCount() const { return m_rowCount; }
    std::int32_t kindCount() const { return m_kindCount; }
    const Zizuz::PArray<TableKindEntry>& kindList() const { return m_kinds; }

protected:
    friend class TableRowReader;

    std::uint8_t* m_buffer = nullptr;
    const std::uint8_t* m_cursor = nullptr;
    std::uint32_t m_bufferSize = 0;
    std::uint16_t m_rowCount = 0;
    std::int32_t m_kindCount = 0;
    Zizuz::PArray<TableKindEntry> m_kinds;

private:
    void parseHeader(const char* path);
};

// Where one kind name holds another the longer is tested first; "exact"
// kinds compare whole names.
inline bool tableKindMatches(const char* rowKind, const char* kind, bool exact = false) {
    return exact ? std::strcmp(rowKind, kind) == 0 : std::strstr(rowKind, kind) != nullptr;
}

// Walks the rows of a loaded table. Every field read is bounded by the row's
// payload length and the buffer: a field past either reads its default and
// the row is reported once at level 1; the next row begins at its start plus
// its payload length whatever was read; a row whose name, length or payload
// runs past the buffer ends the walk without being taken.
class TableRowReader {
public:
    // owner names the table in messages ("ItemTable").
    TableRowReader(const DataTableBase& table, const char* owner);

    // Moves to the next row; false when the rows have ended.
    bool next();
    const char* kind() const { return m_kind; }
    std::uint32_t rowIndex() const { return m_index - 1; }
    std::uint16_t payloadLength() const { return m_length; }
    // A field of this row ran past its payload (and the row was reported).
    bool isCutShort() const { return m_reported; }
    // Bytes of the payload not yet read.
    std::uint32_t remaining() const { return static_cast<std::uint32_t>(m_limit - m_field); }

    std::uint8_t u8(std::uint8_t fallback = 0) { return read<std::uint8_t>(fallback); }
    std::int8_t i8(std::int8_t fallback = 0) { return read<std::int8_t>(fallback); }
    std::uint16_t u16(std::uint16_t fallback = 0) { return read<std::uint16_t>(fallback); }
    std::int16_t i16(std::int16_t fallback = 0) { return read<std::int16_t>(fallback); }
    std::uint32_t u32(std::uint32_t fallback = 0) { return read<std::uint32_t>(fallback); }
    std::int32_t i32(std::int32_t fallback = 0) { return read<std::int32_t>(fallback); }
    float f32(float fallback = 0.0f) { return read<float>(fallback); }
    // Copies the string into the field; a string without its NUL in the row
    // leaves the field empty ("") and reports the row.
    void str(TableString& field);
    // The string in place (valid while the table holds its buffer); "" when cut short.
    const char* view();
    // Copies n bytes; zeros and a report when the row holds fewer.
    void bytes(void* destination, std::uint32_t n);
    void skip(std::uint32_t n);

private:
    template <class T>
    T read(T fallback) {
        if (remaining() < sizeof(T)) {
            cutShort();
            m_field = m_limit;
            return fallback;
        }
        T value;
        std::memcpy(&value, m_field, sizeof(T));
        m_field += sizeof(T);
        return value;
    }
    void cutShort();

    const std::uint8_t* m_next;
    const std::uint8_t* m_end;
    const std::uint8_t* m_field = nullptr;
    const std::uint8_t* m_limit = nullptr;
    const char* m_kind = "";
    const char* m_owner;
    std::uint32_t m_index = 0;
    std::uint32_t m_rows;
    std::uint16_t m_length = 0;
    bool m_reported = false;
};

// The flag letters of the item and magic tables as a mask; other characters
// (lower case among them) are ignored.
std::uint32_t parseFlagLetters(const char* text);

// The application's scenario flag test (16-bit flag numbers); false without
// an application.
bool tableFlagIsSet(std::int32_t flag);
// A flag number of 0 means none: a required flag then passes, and so does an
// excluding one.
bool requiredFlagPasses(std::int32_t flag);
bool excludingFlagPasses(std::int32_t flag);

// Logs the level-1 over-count line "<owner>():構造体件数をオーバーした。\n".
void logTableOverCount(const char* owner);

// Sizes a record array to n fresh records with the record's defaults (the
// engine array leaves plain records unset). 13 when memory runs short; the
// array is unchanged then.
template <class T>
Zizuz::PResult resizeRecords(Zizuz::PArray<T>& records, std::uint32_t n) {
    if (n == records.m_count) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    const Zizuz::PResult result = records.resize(n);
    if constexpr (!Zizuz::kArrayOfObjects<T>) {
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            for (std::uint32_t index = 0; index < records.count(); ++index) {
                ::new (&records[index]) T();
            }
        }
    }
    return result;
}

// Grows a record array to n records keeping the existing ones (fresh ones
// take the record's defaults); false when memory runs short (unchanged then).
template <class T>
bool growRecords(Zizuz::PArray<T>& records, std::uint32_t n) {
    if (n <= records.count()) {
        return true;
    }
    Zizuz::PArray<T> fresh;
    if (resizeRecords(fresh, n) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t index = 0; index < records.count(); ++index) {
        fresh[index] = records[index];
    }
    records.adopt(fresh.m_els, fresh.m_count);
    fresh.m_els = nullptr;
    fresh.m_count = 0;
    return true;
}

// The first filled record (one a row was read into) that satisfies match, or null.
template <class T, class Match>
const T* findRecord(const Zizuz::PArray<T>& records, Match match) {
    for (const T& r : records) {
        if (r.used && match(r)) {
            return &r;
        }
    }
    return nullptr;
}

// Indexes the filled records of an array by their 16-bit id, once its rows are read.
template <class T>
void indexRecordsById(const Zizuz::PArray<T>& records, TableIdIndex& index) {
    index.build(records, [&records](std::uint32_t i) {
        return records[i].used ? std::int32_t{static_cast<std::uint16_t>(records[i].id)} : -1;
    });
}

// The first filled record of a 16-bit id, through the array's index; the
// caller's id is cut to 16 bits.
template <class T>
const T* findRecordById(const Zizuz::PArray<T>& records, const TableIdIndex& index, std::int32_t id) {
    const auto key = static_cast<std::uint16_t>(id);
    return findIndexedRecord(records, index, key,
                             [key](const T& r) { return r.used && static_cast<std::uint16_t>(r.id) == key; });
}

// The next free record of a per-kind array, or null when it is full.
template <class T>
T* takeRecord(Zizuz::PArray<T>& records, std::uint32_t& next) {
    if (next >= records.count()) {
        return nullptr;
    }
    return &records[next++];
}

// The next free record of a per-kind array, or null after the owner's
// over-count line when it is full.
template <class T>
T* takeCountedRecord(Zizuz::PArray<T>& records, std::uint32_t& next, const char* owner) {
    T* r = takeRecord(records, next);
    if (r == nullptr) {
        logTableOverCount(owner);
    }
    return r;
}

// The header's count of a kind for sizing a per-kind array: never negative
// and never more than the file's rows, so a damaged count sizes nothing absurd.
inline std::uint32_t kindRows(const DataTableBase& table, const char* kind) {
    const std::int32_t n = table.getStructCount(kind);
    if (n <= 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(n) < table.rowCount() ? static_cast<std::uint32_t>(n) : table.rowCount();
}
