// Writer of ".tbl" data tables: rows from typed fields or from a text source,
// the header with a computed or overridden kind list, the enciphered
// container, and the damaged forms the reader's tests use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace TblTool {

using Bytes = std::vector<std::uint8_t>;

enum class FieldType { U8, I8, U16, I16, U32, I32, F32, String, Hex };

// One payload under construction, field by field in file order.
class RowBuilder {
public:
    RowBuilder& u8(std::uint8_t v) { return raw(&v, 1); }
    RowBuilder& i8(std::int8_t v) { return raw(&v, 1); }
    RowBuilder& u16(std::uint16_t v) { return raw(&v, 2); }
    RowBuilder& i16(std::int16_t v) { return raw(&v, 2); }
    RowBuilder& u32(std::uint32_t v) { return raw(&v, 4); }
    RowBuilder& i32(std::int32_t v) { return raw(&v, 4); }
    RowBuilder& f32(float v) { return raw(&v, 4); }
    // The bytes and a NUL.
    RowBuilder& str(const std::string& text);
    RowBuilder& hex(const Bytes& bytes) { return raw(bytes.data(), bytes.size()); }
    RowBuilder& raw(const void* data, std::size_t n);
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
};

struct Row {
    std::string kind;
    Bytes payload;
    // -1: the payload's length; otherwise the length field written as given.
    std::int32_t lengthOverride = -1;
};

struct KindCount {
    std::string name;
    std::int32_t count = 0;
};

struct Table {
    std::vector<Row> rows;
    // Empty with computedKinds: one entry per kind name in order of first use.
    bool computedKinds = true;
    std::vector<KindCount> kinds;
    // -1: the number of rows.
    std::int32_t rowCountOverride = -1;

    Table& add(const std::string& kind, const RowBuilder& row) {
        rows.push_back({kind, row.bytes(), -1});
        return *this;
    }
};

// Kind list of the rows: each name once, in order of first use, with its row count.
std::vector<KindCount> countKinds(const std::vector<Row>& rows);
// The plain table file.
Bytes writeTable(const Table& table);
// The container: magic, length, payload enciphered with the key (null: the data key).
Bytes encipherContainer(const Bytes& plain, const std::string* key = nullptr);
// Damages: the container's length field one larger; the file cut to size bytes.
void writeWrongLengthField(Bytes& container);
void cutFile(Bytes& file, std::size_t size);

// The text source: one row per line, "KIND TYPE VALUE ..." with the types u8,
// i8, u16, i16, u32, i32, f32, s "text" (escapes \xNN \\ \" \n \t) and
// hex BYTES...; "len N" at the end of a row overrides its length field.
// Lines starting with '#' are comments; "@kinds NAME COUNT ..." sets the
// kind list ("@kinds" alone: an empty list), "@rows N" the header's row count.
bool parseSource(const std::string& text, Table& table, std::string* error);

// Row layouts by kind name, so tests and the dump can name fields.
struct FieldSpec {
    std::string name;
    FieldType type;
};
struct Schema {
    std::string kind;
    std::vector<FieldSpec> fields;
};
// The schema of exactly this kind name, or null.
const Schema* findSchema(const std::string& kind);
const std::vector<Schema>& allSchemas();

using Value = std::variant<std::int64_t, double, std::string, Bytes>;
using NamedValues = std::vector<std::pair<std::string, Value>>;
// A row of a known kind: every field of its schema in order, named ones from
// values and the rest 0 or "". Throws std::invalid_argument for an unknown
// kind or field name.
Row schemaRow(const std::string& kind, const NamedValues& values);

bool readFileBytes(const std::string& path, Bytes& bytes);
bool writeFileBytes(const std::string& path, const Bytes& bytes);

}  // namespace TblTool
