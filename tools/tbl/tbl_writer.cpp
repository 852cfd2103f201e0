/*
 * Turns a text description or named field values into the bytes of a table and can wrap such bytes
 * in an enciphered container. parseSource fills a Table line by line and schemaRow makes one row
 * from a schema; both build payloads in a RowBuilder and send their numbers through putNumber.
 * writeTable flattens a Table into bytes, which encipherContainer can then take. The override
 * fields let stored counts and lengths disagree with the data, while writeWrongLengthField and
 * cutFile damage bytes already built. Errors in the text come back as false with a message,
 * whereas schemaRow throws.
 */
#include "tools/tbl/tbl_writer.h"

#include <cmath>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "game/tables/data_key.h"
#include "game/tables/table_cipher.h"

namespace TblTool {
namespace {

// Appends n bytes exactly as they lie in memory, so multi-byte numbers keep the machine's own byte
// order. The data must not point into out itself, because the insert may move the vector's
// storage.
void put(Bytes& out, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}

// Splits a source line into words; quoted words keep their escapes decoded.
bool splitWords(const std::string& line, std::vector<std::pair<std::string, bool>>& words, std::string* error) {
    // The flag stored with each word says whether it was quoted. parseSource needs it to tell a
    // directive or comment from a kind name that merely starts with the same character.
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as blank, so lines ending in CR LF leave no stray character on
        // the last word.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] != '"') {
            const std::size_t start = i;
            // Only blanks end an unquoted word; a quote or backslash inside it is an ordinary
            // character.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            words.emplace_back(line.substr(start, i - start), false);
            continue;
        }
        std::string text;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            // A backslash as the last character leaves closed false, so the line is reported as
            // unterminated below.
            if (i >= line.size()) {
                break;
            }
            const char e = line[i++];
            // Here i is already past the x, so the two digits start at i: \x41 becomes the single
            // byte 0x41.
            if (e == 'x' && i + 2 <= line.size()) {
                text.push_back(static_cast<char>(std::stoul(line.substr(i, 2), nullptr, 16)));
                i += 2;
            } else if (e == 'n') {
                text.push_back('\n');
            } else if (e == 't') {
                text.push_back('\t');
            } else {
                text.push_back(e);
            }
        }
        if (!closed) {
            *error = "unterminated string";
            return false;
        }
        words.emplace_back(text, true);
    }
    return true;
}

// Matches the type word exactly, case included. When nothing matches, *type is left as it was, so
// callers must check the result before using it.
bool typeOf(const std::string& word, FieldType* type) {
    static const std::pair<const char*, FieldType> kTypes[] = {
        {"u8", FieldType::U8},   {"i8", FieldType::I8},   {"u16", FieldType::U16},
        {"i16", FieldType::I16}, {"u32", FieldType::U32}, {"i32", FieldType::I32},
        {"f32", FieldType::F32}, {"s", FieldType::String}, {"hex", FieldType::Hex},
    };
    for (const auto& [name, value] : kTypes) {
        if (word == name) {
            *type = value;
            return true;
        }
    }
    return false;
}

// Takes the number in both forms: whole types use n, and F32 uses d only when isFloat is set,
// otherwise n converted. The narrowing casts keep the low bits, so 300 as u8 is written as 44 and
// -1 as u16 as 65535. String and Hex write nothing here.
void putNumber(RowBuilder& row, FieldType type, std::int64_t n, double d, bool isFloat) {
    switch (type) {
        case FieldType::U8: row.u8(static_cast<std::uint8_t>(n)); break;
        case FieldType::I8: row.i8(static_cast<std::int8_t>(n)); break;
        case FieldType::U16: row.u16(static_cast<std::uint16_t>(n)); break;
        case FieldType::I16: row.i16(static_cast<std::int16_t>(n)); break;
        case FieldType::U32: row.u32(static_cast<std::uint32_t>(n)); break;
        case FieldType::I32: row.i32(static_cast<std::int32_t>(n)); break;
        case FieldType::F32: row.f32(static_cast<float>(isFloat ? d : static_cast<double>(n))); break;
        default: break;
    }
}

}  // namespace

// Copies by size rather than up to the first zero, so a zero byte inside the text is kept. Empty
// text still adds one byte.
RowBuilder& RowBuilder::str(const std::string& text) {
    put(m_bytes, text.data(), text.size());
    m_bytes.push_back(0);
    return *this;
}

RowBuilder& RowBuilder::raw(const void* data, std::size_t n) {
    put(m_bytes, data, n);
    return *this;
}

// Searches the list built so far for every row, which keeps the order of first use without
// sorting: rows A, B, A give A 2 and B 1.
std::vector<KindCount> countKinds(const std::vector<Row>& rows) {
    std::vector<KindCount> kinds;
    for (const Row& row : rows) {
        bool found = false;
        for (KindCount& kind : kinds) {
            if (kind.name == row.kind) {
                kind.count += 1;
                found = true;
                break;
            }
        }
        if (!found) {
            kinds.push_back({row.kind, 1});
        }
    }
    return kinds;
}

Bytes writeTable(const Table& table) {
    Bytes out;
    // Only a negative override selects the real count, so 0 can be forced as well. The field has
    // 16 bits, and a larger count keeps its low 16 bits.
    const std::uint16_t rowCount = static_cast<std::uint16_t>(
        table.rowCountOverride >= 0 ? table.rowCountOverride : static_cast<std::int32_t>(table.rows.size()));
    put(out, &rowCount, 2);
    // A list given by hand is written as it stands and is not compared with the rows, so the two
    // may differ.
    const std::vector<KindCount> kinds = table.computedKinds ? countKinds(table.rows) : table.kinds;
    const auto kindCount = static_cast<std::int32_t>(kinds.size());
    put(out, &kindCount, 4);
    for (const KindCount& kind : kinds) {
        // The extra byte is the terminating zero that c_str() provides; it marks where the name
        // ends.
        put(out, kind.name.c_str(), kind.name.size() + 1);
        put(out, &kind.count, 4);
    }
    for (const Row& row : table.rows) {
        put(out, row.kind.c_str(), row.kind.size() + 1);
        // The override changes just the length field. The whole payload still follows, so a
        // payload of 6 bytes with an override of 9 is stored as length 9 and 6 bytes.
        const auto length = static_cast<std::uint16_t>(
            row.lengthOverride >= 0 ? row.lengthOverride : static_cast<std::int32_t>(row.payload.size()));
        put(out, &length, 2);
        put(out, row.payload.data(), row.payload.size());
    }
    return out;
}

// The first 8 bytes, magic and length, stay plain, and only what follows them is enciphered in
// place. A plain table of 10 bytes gives 18 bytes with 10 in the length field.
Bytes encipherContainer(const Bytes& plain, const std::string* key) {
    Bytes out;
    const std::uint32_t magic = TableCipher::kContainerMagic;
    const auto length = static_cast<std::uint32_t>(plain.size());
    put(out, &magic, 4);
    put(out, &length, 4);
    put(out, plain.data(), plain.size());
    if (key != nullptr) {
        TableCipher::encipherWithKey(out.data() + 8, length, reinterpret_cast<const std::uint8_t*>(key->data()),
                                     static_cast<std::uint32_t>(key->size()));
    } else {
        TableCipher::encipher(out.data() + 8, length);
    }
    return out;
}

// Changes only bytes 4 to 7; the payload keeps its size. A buffer shorter than the 8-byte header
// is left alone, and memcpy avoids reading a number through a pointer that may not be aligned.
void writeWrongLengthField(Bytes& container) {
    if (container.size() >= 8) {
        std::uint32_t length;
        std::memcpy(&length, container.data() + 4, 4);
        length += 1;
        std::memcpy(container.data() + 4, &length, 4);
    }
}

// Only ever shortens: without the check, resize would pad a smaller file with zero bytes.
void cutFile(Bytes& file, std::size_t size) {
    if (size < file.size()) {
        file.resize(size);
    }
}

// Adds to the table passed in without clearing it. After a failure, rows from the lines before the
// bad one are still there, so a caller should not use the table when this returns false.
bool parseSource(const std::string& text, Table& table, std::string* error) {
    std::string ignored;
    if (error == nullptr) {
        // Gives the code below a valid target, so it can write messages without testing for null
        // each time.
        error = &ignored;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the source.
        ++lineNumber;
        std::vector<std::pair<std::string, bool>> words;
        if (!splitWords(line, words, error)) {
            *error = "line " + std::to_string(lineNumber) + ": " + *error;
            return false;
        }
        // Indexing the first character is valid because an unquoted word has at least one; a
        // quoted word may be empty, and the flag is tested first.
        if (words.empty() || (!words[0].second && words[0].first[0] == '#')) {
            continue;
        }
        // The number conversions throw on bad or out-of-range text; the handler turns those and
        // the explicit throws into one message with the line number.
        try {
            if (!words[0].second && words[0].first == "@kinds") {
                // From here on writeTable uses the given list, even an empty one. Clearing first
                // means a later @kinds line replaces an earlier one.
                table.computedKinds = false;
                table.kinds.clear();
                for (std::size_t w = 1; w + 1 < words.size(); w += 2) {
                    table.kinds.push_back({words[w].first, static_cast<std::int32_t>(std::stol(words[w + 1].first, nullptr, 0))});
                }
                continue;
            }
            if (!words[0].second && words[0].first == "@rows") {
                if (words.size() < 2) {
                    throw std::invalid_argument("@rows needs a count");
                }
                // Base 0 lets the prefix choose the base: 16, 0x10 and 020 all mean sixteen.
                table.rowCountOverride = static_cast<std::int32_t>(std::stol(words[1].first, nullptr, 0));
                continue;
            }
            Row row;
            row.kind = words[0].first;
            RowBuilder builder;
            for (std::size_t w = 1; w < words.size(); ++w) {
                const std::string& word = words[w].first;
                // Field values are consumed together with their type word, so the text in "s len"
                // is not mistaken for this keyword.
                if (word == "len") {
                    if (w + 1 >= words.size()) {
                        throw std::invalid_argument("len needs a value");
                    }
                    row.lengthOverride = static_cast<std::int32_t>(std::stol(words[++w].first, nullptr, 0));
                    continue;
                }
                FieldType type;
                if (!typeOf(word, &type)) {
                    throw std::invalid_argument("unknown field type \"" + word + "\"");
                }
                if (type == FieldType::Hex) {
                    // Every following word made only of hex digit pairs.
                    Bytes bytes;
                    // Takes digit words until one does not fit, then leaves that word for the
                    // outer loop. The type word f32 consists of hex digits only, but its odd
                    // length ends the run; in "hex 0AFF 10 f32 1" the bytes are 0A, FF and 10.
                    while (w + 1 < words.size() && !words[w + 1].second) {
                        const std::string& digits = words[w + 1].first;
                        if (digits.size() % 2 != 0 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                            break;
                        }
                        for (std::size_t d = 0; d < digits.size(); d += 2) {
                            bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(d, 2), nullptr, 16)));
                        }
                        ++w;
                    }
                    builder.hex(bytes);
                    continue;
                }
                if (w + 1 >= words.size()) {
                    throw std::invalid_argument("field \"" + word + "\" has no value");
                }
                const std::string& value = words[++w].first;
                if (type == FieldType::String) {
                    builder.str(value);
                } else if (type == FieldType::F32) {
                    putNumber(builder, type, 0, std::stod(value), true);
                } else {
                    putNumber(builder, type, std::stoll(value, nullptr, 0), 0.0, false);
                }
            }
            // The row is added only once its whole line has been read, so a failing line leaves no
            // partial row.
            row.payload = builder.bytes();
            table.rows.push_back(std::move(row));
        } catch (const std::exception& failure) {
            *error = "line " + std::to_string(lineNumber) + ": " + failure.what();
            return false;
        }
    }
    return true;
}

Row schemaRow(const std::string& kind, const NamedValues& values) {
    const Schema* schema = findSchema(kind);
    if (schema == nullptr) {
        throw std::invalid_argument("no schema for kind \"" + kind + "\"");
    }
    // Names are checked before anything is built, because the loop over the schema would otherwise
    // pass over a misspelt one silently.
    for (const auto& [name, value] : values) {
        bool known = false;
        for (const FieldSpec& field : schema->fields) {
            known = known || name == field.name;
        }
        if (!known) {
            throw std::invalid_argument("kind \"" + kind + "\" has no field \"" + name + "\"");
        }
    }
    RowBuilder builder;
    for (const FieldSpec& field : schema->fields) {
        const Value* given = nullptr;
        // There is no early exit, so when a name is given twice the last value wins.
        for (const auto& [name, value] : values) {
            if (name == field.name) {
                given = &value;
            }
        }
        if (field.type == FieldType::String) {
            // std::get throws std::bad_variant_access when the value has another type, for
            // instance a number given for a text field.
            builder.str(given != nullptr ? std::get<std::string>(*given) : std::string());
        } else if (field.type == FieldType::Hex) {
            // A missing hex field adds no bytes at all, so the fields after it start earlier in
            // the payload.
            if (given != nullptr) {
                builder.hex(std::get<Bytes>(*given));
            }
        } else if (given == nullptr) {
            putNumber(builder, field.type, 0, 0.0, false);
        } else if (std::holds_alternative<double>(*given)) {
            // A float field may be given a value that is not a number (bad
            // rows for the readers' tests); only the whole fields take it whole.
            const double real = std::get<double>(*given);
            // Converting a NaN, an infinity or a value beyond the 64-bit range to an integer is
            // undefined, so those become 0; the bound lies just under 2^63. Otherwise the fraction
            // is dropped, and 2.9 becomes 2.
            const std::int64_t whole = std::isfinite(real) && std::fabs(real) < 9.2e18 ? static_cast<std::int64_t>(real) : 0;
            putNumber(builder, field.type, whole, real, true);
        } else {
            putNumber(builder, field.type, std::get<std::int64_t>(*given), 0.0, false);
        }
    }
    return Row{kind, builder.bytes(), -1};
}

// Returns false with bytes unchanged if the file cannot be opened. An empty file is a success and
// leaves bytes empty.
bool readFileBytes(const std::string& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFileBytes(const std::string& path, const Bytes& bytes) {
    // Binary mode stops platforms that translate line ends from altering the data, and trunc
    // discards any longer previous content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace TblTool
