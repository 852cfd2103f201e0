/*
 * Turns a compiled script image back into text that assembles to the same bytes. structured()
 * opens the container, checks the header, reads the names and walks the code twice with one
 * Disassembler: the first walk gathers jump targets, the second prints with the labels made from
 * them. Inside a command, the operand readers take a position, move it past what they read and
 * return text, or nullopt when the bytes run out or do not fit; expressions can call command()
 * again. disassemble() then assembles the text, compares, and falls back to a raw dump if anything
 * differs.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "game/tables/table_cipher.h"
#include "tools/script/script_assembler.h"
#include "tools/script/script_schema.h"
#include "tools/script/script_tokens.h"

namespace ScriptTool {

namespace {

// No bounds check: callers test the range first. memcpy allows any alignment, and the result is in
// the host's byte order.
std::uint32_t le32(const Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Nine significant digits bring a 32-bit float back bit for bit, and the f keeps 7f apart from the
// integer 7. Infinities and NaNs go out as bits, infinity as fbits:0x7f800000, so that a NaN's
// payload survives.
std::string floatText(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    char text[48];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "fbits:0x%08x", bits);
    } else {
        std::snprintf(text, sizeof text, "%.9gf", static_cast<double>(value));
    }
    return text;
}

std::string padSuffix(std::uint8_t pad) { return pad != 0 ? "/" + std::to_string(pad) : ""; }

// Keeps a reference to the image, which must stay in place and unchanged while this is in use. The
// targets and labels are public because structured() reads, fills and prunes them between the
// walks.
class Disassembler {
public:
    Disassembler(const Bytes& image, bool base) : m_image(image), m_base(base) {}

    // Decodes one command at pos into text; nullopt when it cannot be decoded.
    std::optional<std::string> command(std::size_t& pos);
    // Offsets that operands jump to, gathered by a first pass.
    std::set<std::uint32_t> m_targets;
    std::map<std::uint32_t, std::string> m_labels;
    // True in the first walk. In the second the target set is left as it was, so the resume points
    // no longer depend on how far the walk has come.
    bool m_collect = true;

private:
    // Subtracts instead of adding, so a large n cannot wrap past the check.
    bool have(std::size_t pos, std::size_t n) const { return pos <= m_image.size() && n <= m_image.size() - pos; }
    std::optional<std::string> operand(const std::string& kind, std::size_t& pos);
    std::optional<std::string> expression(std::size_t& pos);
    std::optional<std::string> stringExpression(std::size_t& pos);
    std::optional<std::string> typed(std::size_t& pos);
    std::optional<std::string> cString(std::size_t& pos);
    std::string label(std::uint32_t target) {
        if (m_collect) {
            m_targets.insert(target);
        }
        // A target without a label, such as one inside another command's bytes, stays a plain
        // offset number.
        auto found = m_labels.find(target);
        return found != m_labels.end() ? "@" + found->second : std::to_string(target);
    }

    const Bytes& m_image;
    bool m_base;
};

// Moves pos past the NUL. Text that runs to the end of the image without one is refused, with pos
// left alone.
std::optional<std::string> Disassembler::cString(std::size_t& pos) {
    if (!have(pos, 1)) {
        return std::nullopt;
    }
    const void* end = std::memchr(m_image.data() + pos, 0, m_image.size() - pos);
    if (end == nullptr) {
        return std::nullopt;
    }
    const std::size_t length = static_cast<const std::uint8_t*>(end) - (m_image.data() + pos);
    std::string text(reinterpret_cast<const char*>(m_image.data() + pos), length);
    pos += length + 1;
    return text;
}

std::optional<std::string> Disassembler::typed(std::size_t& pos) {
    if (!have(pos, 1)) {
        return std::nullopt;
    }
    const std::uint8_t tag = m_image[pos++];
    if (tag == 0xDD) {
        auto text = cString(pos);
        if (!text) {
            return std::nullopt;
        }
        return quote(*text);
    }
    static const std::map<std::uint8_t, const char*> prefixes = {
        {0x11, "var:"}, {0x22, "svar:"}, {0x33, "fwork:"}, {0x44, "fstr:"}, {0x55, "work:"},
    };
    // These tags share one form, a 32-bit value and a trailing byte: FF 07 00 00 00 00 gives 7,
    // and 11 05 00 00 00 02 gives var:5/2.
    if (tag == 0xEE || tag == 0xFF || prefixes.count(tag) != 0) {
        if (!have(pos, 5)) {
            return std::nullopt;
        }
        const std::uint32_t bits = le32(m_image, pos);
        const std::uint8_t pad = m_image[pos + 4];
        pos += 5;
        if (tag == 0xEE) {
            float value;
            std::memcpy(&value, &bits, 4);
            return floatText(value) + padSuffix(pad);
        }
        const std::string value = std::to_string(static_cast<std::int32_t>(bits));
        return (tag == 0xFF ? std::string() : std::string(prefixes.at(tag))) + value + padSuffix(pad);
    }
    char text[16];
    std::snprintf(text, sizeof text, "tag:0x%02x", tag);
    return std::string(text);
}

// Reads a postfix byte sequence up to the closing 1. The bytes 0, 5 0 0 0, 0, 3 0 0 0, 12, 1 come
// out as [ 5 3 + ]: a 0 brings a 32-bit constant, the operators stand alone.
std::optional<std::string> Disassembler::expression(std::size_t& pos) {
    static const std::map<std::uint8_t, const char*> operators = {
        {2, "=="}, {3, "!="}, {4, "<"},  {5, ">"},  {6, "<="}, {7, ">="}, {8, "!"},  {9, "&&"},
        {10, "&"}, {11, "|"}, {12, "+"}, {13, "-"}, {14, "neg"}, {15, "^"}, {16, "*"}, {17, "/"},
        {18, "%"}, {19, "nop"}, {29, "~"}, {34, "rand"},
    };
    std::string out = "[";
    for (;;) {
        if (!have(pos, 1)) {
            return std::nullopt;
        }
        const std::uint8_t byte = m_image[pos++];
        if (byte == 1) {
            return out + " ]";
        }
        out += " ";
        if (auto op = operators.find(byte); op != operators.end()) {
            out += op->second;
        } else if (byte == 0) {
            if (!have(pos, 4)) {
                return std::nullopt;
            }
            out += std::to_string(static_cast<std::int32_t>(le32(m_image, pos)));
            pos += 4;
        } else if (byte == 28) {
            // An embedded command is decoded in full, with its own operands and even further
            // expressions; if it fails, so does the outer command.
            auto inner = command(pos);
            if (!inner) {
                return std::nullopt;
            }
            out += "cmd{ " + *inner + " }";
        } else if (byte == 30 || byte == 31 || byte == 32 || byte == 35 || byte == 36 || byte == 33 || byte == 37) {
            const std::size_t width = byte == 30 ? 2 : byte == 36 ? 4 : byte == 33 ? 3 : byte == 37 ? 2 : 1;
            if (!have(pos, width)) {
                return std::nullopt;
            }
            const std::uint8_t* p = m_image.data() + pos;
            pos += width;
            switch (byte) {
                case 30: out += "flag:" + std::to_string(p[0] | p[1] << 8); break;
                case 31: out += "var:" + std::to_string(p[0]); break;
                case 32: out += "sys:" + std::to_string(p[0]); break;
                case 35: out += "work:" + std::to_string(p[0]); break;
                case 36: out += "status:" + std::to_string(le32(m_image, pos - 4)); break;
                case 33: out += "chr:" + std::to_string(p[0] | p[1] << 8) + ":" + std::to_string(p[2]); break;
                default: out += "fwork:" + std::to_string(p[0]) + ":" + std::to_string(p[1]); break;
            }
        } else {
            // An unlisted byte is printed by number and taken as having no payload, so that
            // decoding goes on.
            out += "b:" + std::to_string(byte);
        }
    }
}

std::optional<std::string> Disassembler::stringExpression(std::size_t& pos) {
    std::string out = "s[";
    for (;;) {
        if (!have(pos, 1)) {
            return std::nullopt;
        }
        const std::uint8_t byte = m_image[pos++];
        if (byte == 1) {
            return out + " ]";
        }
        out += " ";
        if (byte == 2) {
            auto text = cString(pos);
            // Longer text makes the whole command undecodable, and structured() then writes it as
            // .bytes.
            if (!text || text->size() > 127) {
                return std::nullopt;
            }
            out += quote(*text);
        } else if (byte == 28) {
            auto inner = command(pos);
            if (!inner) {
                return std::nullopt;
            }
            out += "cmd{ " + *inner + " }";
        } else if (byte == 19) {
            out += "nop";
        } else {
            out += "b:" + std::to_string(byte);
        }
    }
}

std::optional<std::string> Disassembler::operand(const std::string& kind, std::size_t& pos) {
    if (kind == "expr") {
        return expression(pos);
    }
    if (kind == "sexpr") {
        return stringExpression(pos);
    }
    if (kind == "typed") {
        return typed(pos);
    }
    if (kind == "str") {
        auto text = cString(pos);
        return text ? std::optional<std::string>(quote(*text)) : std::nullopt;
    }
    if (kind == "text") {
        std::string text;
        for (;;) {
            if (!have(pos, 1)) {
                return std::nullopt;
            }
            const std::uint8_t c = m_image[pos++];
            if (c == 0) {
                return quote(text);
            }
            // Some control bytes carry two or four payload bytes that may be zero, so a search for
            // the first NUL would cut the text short: 10 05 00 41 00 is one text of four bytes,
            // not one that ends after 05.
            const std::size_t payload = (c == 0x10 || c == 0x17 || c == 0x19) ? 2 : (c == 0x11 || c == 0x12) ? 4 : 0;
            if (!have(pos, payload)) {
                return std::nullopt;
            }
            text.push_back(static_cast<char>(c));
            text.append(reinterpret_cast<const char*>(m_image.data() + pos), payload);
            pos += payload;
        }
    }
    if (kind == "typedlist") {
        if (!have(pos, 1)) {
            return std::nullopt;
        }
        const std::uint8_t count = m_image[pos++];
        std::string out = "(";
        for (std::uint32_t i = 0; i < count; ++i) {
            auto one = typed(pos);
            if (!one) {
                return std::nullopt;
            }
            out += " " + *one;
        }
        return out + " )";
    }
    if (kind == "cases") {
        if (!have(pos, 1)) {
            return std::nullopt;
        }
        const std::uint8_t count = m_image[pos++];
        // Covers the whole table at once, 8 bytes a case, so the reads in the loop need no check;
        // 3 cases need 24 bytes.
        if (!have(pos, std::size_t{count} * 8)) {
            return std::nullopt;
        }
        std::string out = "{";
        for (std::uint32_t i = 0; i < count; ++i) {
            out += " " + std::to_string(static_cast<std::int32_t>(le32(m_image, pos))) + " " + label(le32(m_image, pos + 4));
            pos += 8;
        }
        return out + " }";
    }
    const std::size_t width = (kind == "u8" || kind == "i8" || kind == "sel") ? 1 : (kind == "u16" || kind == "i16") ? 2 : 4;
    if (!have(pos, width)) {
        return std::nullopt;
    }
    // Must start at zero, as a one- or two-byte operand fills only part of it.
    std::uint32_t value = 0;
    std::memcpy(&value, m_image.data() + pos, width);
    pos += width;
    if (kind == "label") {
        return label(value);
    }
    if (kind == "f32") {
        float f;
        std::memcpy(&f, &value, 4);
        return floatText(f);
    }
    if (kind == "i16") {
        // The cast brings back the sign: FE FF is read as 65534 and printed as -2.
        return std::to_string(static_cast<std::int16_t>(value));
    }
    if (kind == "i32") {
        return std::to_string(static_cast<std::int32_t>(value));
    }
    if (kind == "u32") {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", value);
        return std::string(text);
    }
    return std::to_string(value);
}

// Decodes the opcode, an optional line word and the operands, and moves pos only on success,
// through the local p. A schema may end in mode, mode16 or tail, which means that the operands
// after that point depend on a value read from the command itself.
std::optional<std::string> Disassembler::command(std::size_t& pos) {
    if (!have(pos, 1)) {
        return std::nullopt;
    }
    const CommandSchema* schema = findSchemaByOpcode(m_image[pos], m_base);
    if (schema == nullptr) {
        return std::nullopt;
    }
    std::size_t p = pos + 1;
    std::string out = schema->name;
    if (schema->lineWord) {
        if (!have(p, 4)) {
            return std::nullopt;
        }
        out += " ^" + std::to_string(le32(m_image, p));
        p += 4;
    }
    std::vector<std::string> kinds = operandKinds(schema->operands);
    if (!kinds.empty() && (kinds.back() == "mode" || kinds.back() == "mode16" || kinds.back() == "tail")) {
        const std::string last = kinds.back();
        kinds.pop_back();
        int mode = 0;
        for (const std::string& kind : kinds) {
            // Peeked without moving p, since the operand call below reads and prints the same two
            // bytes as a u16. For a tail schema this value picks the rest; without a key16 it
            // stays 0.
            if (kind == "key16" && have(p, 2)) {
                mode = m_image[p] | (m_image[p + 1] << 8);
            }
            auto text = operand(kind == "key16" ? "u16" : kind, p);
            if (!text) {
                return std::nullopt;
            }
            out += " " + *text;
        }
        if (last == "mode16") {
            if (!have(p, 2)) {
                return std::nullopt;
            }
            mode = m_image[p] | (m_image[p + 1] << 8);
            p += 2;
            out += " " + std::to_string(mode);
        } else if (last == "mode") {
            if (!have(p, 1)) {
                return std::nullopt;
            }
            mode = m_image[p++];
            out += " " + std::to_string(mode);
        }
        // From here kinds is the list the mode selects, which the last loop decodes. A list ending
        // in submode is handled first: its leading operands, then one byte that selects again.
        kinds = operandKinds(modeSchema(*schema, mode));
        if (!kinds.empty() && kinds.back() == "submode") {
            kinds.pop_back();
            for (const std::string& kind : kinds) {
                auto text = operand(kind, p);
                if (!text) {
                    return std::nullopt;
                }
                out += " " + *text;
            }
            if (!have(p, 1)) {
                return std::nullopt;
            }
            const int sub = m_image[p++];
            out += " " + std::to_string(sub);
            // Mode 3 with sub 12 looks up 3012. As sub is one byte, below 1000, two different
            // pairs cannot share a key.
            kinds = operandKinds(modeSchema(*schema, mode * 1000 + sub));
        }
    }
    for (const std::string& kind : kinds) {
        auto text = operand(kind, p);
        if (!text) {
            return std::nullopt;
        }
        out += " " + *text;
    }
    pos = p;
    return out;
}

std::string rawForm(const Bytes& file) {
    std::string out = "# not in the assembler's layout: the file as it stands\n";
    // Lines of 32 bytes: a 70-byte file gives 32, 32 and 6, an empty one just the comment line.
    for (std::size_t i = 0; i < file.size(); i += 32) {
        out += ".raw ";
        for (std::size_t k = i; k < file.size() && k < i + 32; ++k) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", file[k]);
            out += hex;
        }
        out += "\n";
    }
    return out;
}

// Builds the text, or gives nullopt when the header or names do not hold together. The result is a
// proposal: gaps between the tables or an unexpected first word are not looked at here and show up
// in the comparison in disassemble().
std::optional<std::string> structured(const Bytes& file, const DisassembleOptions& options) {
    Bytes image = file;
    bool enciphered = false;
    // Both the magic and the exact length must match before the 8-byte prefix is cut off and the
    // rest deciphered in place; the offsets below count from the image after it.
    if (image.size() >= 8 && le32(image, 0) == TableCipher::kContainerMagic && le32(image, 4) == image.size() - 8) {
        image.erase(image.begin(), image.begin() + 8);
        TableCipher::decipher(image.data(), static_cast<std::uint32_t>(image.size()));
        enciphered = true;
    }
    if (image.size() < 32) {
        return std::nullopt;
    }
    const std::uint32_t nameOffset = le32(image, 4);
    const std::uint32_t tableOffset = le32(image, 8);
    const std::uint32_t tableSize = le32(image, 12);
    const std::uint32_t namesOffset = le32(image, 16);
    const std::uint32_t count = le32(image, 20);
    // The count limit stands before the sums, so count * 2 is at most 131070 there, and the 64-bit
    // sums cannot wrap.
    if (nameOffset >= image.size() || tableSize != count * 4 || count > 65535 ||
        std::uint64_t{namesOffset} + count * 2 > image.size() || std::uint64_t{tableOffset} + tableSize > image.size()) {
        return std::nullopt;
    }
    Disassembler dis(image, options.baseScript);
    std::size_t p = nameOffset;
    std::string out;
    if (enciphered) {
        out += ".encipher\n";
    }
    Bytes reserved(image.begin() + 24, image.begin() + 32);
    if (reserved != Bytes(8, 0)) {
        out += ".reserved ";
        for (std::uint8_t b : reserved) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            out += hex;
        }
        out += "\n";
    }
    // The NUL has to be found first, because the string below is built from a bare pointer and
    // reads up to it.
    const void* nameEnd = std::memchr(image.data() + p, 0, image.size() - p);
    if (nameEnd == nullptr) {
        return std::nullopt;
    }
    out += ".script " + quote(std::string(reinterpret_cast<const char*>(image.data() + p))) + "\n";
    std::size_t codeBase = 0;
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t at = image[namesOffset + i * 2] | image[namesOffset + i * 2 + 1] << 8;
        const std::size_t start = at;
        if (start >= image.size()) {
            return std::nullopt;
        }
        const void* end = std::memchr(image.data() + start, 0, image.size() - start);
        if (end == nullptr) {
            return std::nullopt;
        }
        names.emplace_back(reinterpret_cast<const char*>(image.data() + start));
        codeBase = std::max(codeBase, start + names.back().size() + 1);
    }
    // Code starts after the furthest of the function names, the name table and the script's name.
    // Three entries from 48 end at 54, and "init" at 60 ends at 65, so with the script's name
    // before that the base is 65.
    codeBase = std::max<std::size_t>(codeBase, std::max<std::size_t>(namesOffset + count * 2, std::strlen(reinterpret_cast<const char*>(image.data() + nameOffset)) + nameOffset + 1));
    std::set<std::uint32_t> functionStarts;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = le32(image, tableOffset + i * 4);
        // Functions that share an offset share the label of the first one. Offsets below the base,
        // such as 0 for no code, get none and are printed as numbers.
        if (offset >= codeBase && offset < image.size() && dis.m_labels.count(offset) == 0) {
            dis.m_labels[offset] = "f" + std::to_string(i);
        }
        if (offset >= codeBase) {
            functionStarts.insert(offset);
        }
    }
    // Two passes: the first finds the command boundaries and jump targets.
    std::vector<std::pair<std::size_t, std::optional<std::string>>> lines;
    for (int pass = 0; pass < 2; ++pass) {
        dis.m_collect = pass == 0;
        lines.clear();
        std::size_t pos = codeBase;
        std::set<std::size_t> boundaries;
        while (pos < image.size()) {
            const std::size_t at = pos;
            boundaries.insert(at);
            auto text = dis.command(pos);
            if (!text) {
                // Bytes up to the next function start or jump target known so far.
                std::size_t resume = image.size();
                for (const std::set<std::uint32_t>* starts : {&functionStarts, &dis.m_targets}) {
                    // upper_bound gives an offset strictly after at, so the walk cannot stall on
                    // undecodable bytes.
                    auto next = starts->upper_bound(static_cast<std::uint32_t>(at));
                    if (next != starts->end() && *next < resume) {
                        resume = *next;
                    }
                }
                pos = resume;
            }
            lines.emplace_back(at, text);
        }
        if (pass == 0) {
            // A label can be printed only where a line begins, so a target inside a command gets
            // none, and function labels off a boundary are dropped. Target 0x1a4 becomes L_1a4.
            for (std::uint32_t target : dis.m_targets) {
                if (boundaries.count(target) != 0 && dis.m_labels.count(target) == 0) {
                    char name[24];
                    std::snprintf(name, sizeof name, "L_%x", target);
                    dis.m_labels[target] = name;
                }
            }
            for (auto it = dis.m_labels.begin(); it != dis.m_labels.end();) {
                it = boundaries.count(it->first) == 0 ? dis.m_labels.erase(it) : std::next(it);
            }
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = le32(image, tableOffset + i * 4);
        // Printed in table order, as an entry's index comes from the order of the .function lines.
        auto found = dis.m_labels.find(offset);
        out += ".function " + quote(names[i]) + " " + (found != dis.m_labels.end() ? "@" + found->second : std::to_string(offset)) + "\n";
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto& [at, text] = lines[k];
        if (auto found = dis.m_labels.find(static_cast<std::uint32_t>(at)); found != dis.m_labels.end()) {
            out += found->second + ":\n";
        }
        if (text) {
            out += "  " + *text + "\n";
            continue;
        }
        // An undecoded stretch ends where the next recorded line starts, or at the end of the
        // image.
        const std::size_t end = k + 1 < lines.size() ? lines[k + 1].first : image.size();
        out += "  .bytes";
        for (std::size_t b = at; b < end; ++b) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", image[b]);
            out += hex;
        }
        out += "\n";
    }
    return out;
}

}  // namespace

std::string disassemble(const Bytes& file, const DisassembleOptions& options) {
    if (auto text = structured(file, options)) {
        Bytes again;
        // The text counts only if it gives the file back byte for byte; the message of a failed
        // assembly is not needed, hence nullptr.
        if (assemble(*text, again, nullptr) && again == file) {
            return *text;
        }
    }
    return rawForm(file);
}

}  // namespace ScriptTool
