/*
 * Turns the bytes of a table file into a text listing, from the outside in: the container, the
 * six-byte header, the kind list, then the rows. dumpTable strips and deciphers the container
 * first, so the later steps see one layout in both cases. A single read position then moves
 * through kinds and rows and is checked against the end as it goes. Rows with a schema pass
 * through dumpFields, the others are printed as hex. A broken kind list or row bound ends the
 * listing, while a payload shorter than its schema spoils only its own row.
 */
#include "tools/tbl/tbl_dump.h"

#include <cstdio>
#include <cstring>

#include "game/tables/table_cipher.h"

namespace TblTool {
namespace {

// Copied rather than read through a cast pointer, because the kind list puts numbers behind texts
// of any length and so at unaligned addresses.
std::uint32_t u32At(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::string hexOf(const std::uint8_t* p, std::size_t n) {
    std::string out;
    char cell[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(cell, sizeof cell, "%02x", p[i]);
        if (i != 0) {
            out += ' ';
        }
        out += cell;
    }
    return out;
}

// Keeps the listing plain ASCII on one line: byte E3 becomes \xe3, and quotes and backslashes are
// escaped too, so the closing quote is unambiguous. The unsigned copy keeps bytes from 0x80 up
// from printing as negative numbers.
std::string quoted(const char* text) {
    std::string out = "\"";
    char cell[8];
    for (const char* c = text; *c != '\0'; ++c) {
        const auto b = static_cast<std::uint8_t>(*c);
        if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') {
            std::snprintf(cell, sizeof cell, "\\x%02x", b);
            out += cell;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

// Fields of one payload by schema; false when the payload is shorter.
bool dumpFields(const Schema& schema, const std::uint8_t* p, std::size_t n, std::string& out) {
    std::size_t at = 0;
    char cell[64];
    for (const FieldSpec& field : schema.fields) {
        out += ' ';
        out += field.name;
        out += '=';
        std::size_t size = 0;
        switch (field.type) {
            case FieldType::U8: case FieldType::I8: size = 1; break;
            case FieldType::U16: case FieldType::I16: size = 2; break;
            case FieldType::U32: case FieldType::I32: case FieldType::F32: size = 4; break;
            case FieldType::String: {
                // The search stops at the payload's end, so a text without its terminator is
                // reported as cut and does not run on into the next row.
                const void* nul = at < n ? std::memchr(p + at, 0, n - at) : nullptr;
                if (nul == nullptr) {
                    out += "<cut>";
                    return false;
                }
                out += quoted(reinterpret_cast<const char*>(p + at));
                at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p) + 1;
                continue;
            }
            case FieldType::Hex:
                // Takes all that is left of the payload, so a Hex field has to be the last of its
                // schema.
                out += "[" + hexOf(p + at, n - at) + "]";
                at = n;
                continue;
        }
        // With 3 bytes and two U16 fields, the first takes 2 and the second finds 1 left: it
        // prints as cut and the row ends there.
        if (n - at < size || at > n) {
            out += "<cut>";
            return false;
        }
        const std::uint8_t* f = p + at;
        at += size;
        switch (field.type) {
            case FieldType::U8: std::snprintf(cell, sizeof cell, "%u", f[0]); break;
            case FieldType::I8: std::snprintf(cell, sizeof cell, "%d", static_cast<std::int8_t>(f[0])); break;
            case FieldType::U16: { std::uint16_t v; std::memcpy(&v, f, 2); std::snprintf(cell, sizeof cell, "%u", v); break; }
            case FieldType::I16: { std::int16_t v; std::memcpy(&v, f, 2); std::snprintf(cell, sizeof cell, "%d", v); break; }
            case FieldType::U32: { std::uint32_t v; std::memcpy(&v, f, 4); std::snprintf(cell, sizeof cell, "%u", v); break; }
            case FieldType::I32: { std::int32_t v; std::memcpy(&v, f, 4); std::snprintf(cell, sizeof cell, "%d", v); break; }
            case FieldType::F32: { float v; std::memcpy(&v, f, 4); std::snprintf(cell, sizeof cell, "%g", v); break; }
            default: break;
        }
        out += cell;
    }
    // Bytes the schema does not cover are shown, not dropped; this is how a layout that is too
    // short for its rows becomes visible.
    if (at < n) {
        out += " extra=[" + hexOf(p + at, n - at) + "]";
    }
    return true;
}

}  // namespace

std::string dumpTable(const Bytes& input, const std::string* key) {
    std::string out;
    // Stripping and deciphering work in place, so they need a copy of the caller's bytes.
    Bytes file = input;
    char line[256];
    if (file.size() >= 8 && u32At(file.data()) == TableCipher::kContainerMagic) {
        const std::uint32_t length = u32At(file.data() + 4);
        // The magic alone is not enough: the length must equal the bytes behind the 8-byte
        // container header. A payload of 29 bytes is then listed as 3 whole blocks and a tail of
        // 5.
        if (length == file.size() - 8) {
            std::snprintf(line, sizeof line, "container: enciphered, payload %u bytes (%u whole blocks, tail %u)\n",
                          length, length / 8, length % 8);
            out += line;
            file.erase(file.begin(), file.begin() + 8);
            if (key != nullptr) {
                TableCipher::decipherWithKey(file.data(), static_cast<std::uint32_t>(file.size()),
                                             reinterpret_cast<const std::uint8_t*>(key->data()),
                                             static_cast<std::uint32_t>(key->size()));
            } else {
                TableCipher::decipher(file.data(), static_cast<std::uint32_t>(file.size()));
            }
        } else {
            std::snprintf(line, sizeof line, "container: magic with length field %u for %zu bytes: read as plain\n",
                          length, file.size() - 8);
            out += line;
        }
    } else {
        out += "container: plain\n";
    }
    if (file.size() < 6) {
        out += "LoadTableData: the file is shorter than its header.\n";
        return out;
    }
    std::uint16_t rows;
    std::int32_t kinds;
    std::memcpy(&rows, file.data(), 2);
    std::memcpy(&kinds, file.data() + 2, 4);
    std::snprintf(line, sizeof line, "header: rows %u, kinds %d\n", rows, kinds);
    out += line;
    // A kind takes at least 5 bytes, an empty name's terminator and a 4-byte number, so a file of
    // 26 bytes can hold (26 - 6) / 5 = 4. This rejects a damaged count before the loop starts.
    if (kinds < 0 || static_cast<std::size_t>(kinds) > (file.size() - 6) / 5) {
        std::snprintf(line, sizeof line, "LoadTableData: the kind count %d does not fit the file.\n", kinds);
        return out + line;
    }
    const std::uint8_t* p = file.data() + 6;
    const std::uint8_t* end = file.data() + file.size();
    for (std::int32_t k = 0; k < kinds; ++k) {
        const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p));
        if (nul == nullptr || end - (static_cast<const std::uint8_t*>(nul) + 1) < 4) {
            return out + "LoadTableData: the kind list runs past the file.\n";
        }
        std::snprintf(line, sizeof line, "kind %d: %s %d\n", k, quoted(reinterpret_cast<const char*>(p)).c_str(),
                      static_cast<int>(u32At(static_cast<const std::uint8_t*>(nul) + 1)));
        out += line;
        p = static_cast<const std::uint8_t*>(nul) + 5;
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
        const void* nul = std::memchr(p, 0, static_cast<std::size_t>(end - p));
        // Behind the name's terminator there must be 2 bytes for the length before it is read; the
        // payload itself is checked below, once the length is known.
        if (nul == nullptr || end - (static_cast<const std::uint8_t*>(nul) + 1) < 2) {
            std::snprintf(line, sizeof line, "row %u runs past the end of the file.\n", r);
            return out + line;
        }
        const char* kind = reinterpret_cast<const char*>(p);
        std::uint16_t length;
        std::memcpy(&length, static_cast<const std::uint8_t*>(nul) + 1, 2);
        const std::uint8_t* payload = static_cast<const std::uint8_t*>(nul) + 3;
        if (end - payload < length) {
            std::snprintf(line, sizeof line, "row %u runs past the end of the file.\n", r);
            return out + line;
        }
        std::snprintf(line, sizeof line, "row %u: %s len %u:", r, quoted(kind).c_str(), length);
        out += line;
        const Schema* schema = findSchema(kind);
        if (schema != nullptr) {
            if (!dumpFields(*schema, payload, length, out)) {
                std::snprintf(line, sizeof line, "\nrow %u (\"%s\") is shorter than its fields; the missing ones read as defaults.",
                              r, kind);
                out += line;
            }
        } else {
            out += " [" + hexOf(payload, length) + "]";
        }
        out += '\n';
        // Steps by the stored length and not by what the schema consumed, so a short or overlong
        // row does not shift the rows after it.
        p = payload + length;
    }
    if (p != end) {
        std::snprintf(line, sizeof line, "trailing: %zu bytes\n", static_cast<std::size_t>(end - p));
        out += line;
    }
    return out;
}

}  // namespace TblTool
