/*
 * Turns script source text into the bytes of a script file, reading the source once, line by line.
 * Commands and data directives append to one code buffer, while other directives store settings
 * that are used after the last line. Code addresses depend on how much room the names take, so a
 * label reference goes out as four zero bytes with a note, and is patched once the source is read.
 * The layout step then joins header, tables, names and code, and enciphering and cutting come
 * last. The first error stops the work and leaves the caller's output unchanged.
 */
#include "tools/script/script_assembler.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

#include "game/tables/table_cipher.h"
#include "tools/script/script_ai_tables.h"
#include "tools/script/script_battle_sets.h"
#include "tools/script/script_data_blocks.h"
#include "tools/script/script_schema.h"
#include "tools/script/script_tokens.h"

namespace ScriptTool {

namespace {

// Six 4-byte fields and the 8 reserved bytes: 6 x 4 + 8 = 32. The layout starts from this size
// even when .header_size writes another number into the field.
constexpr std::uint32_t kHeaderSize = 32;
// Counted without the closing NUL. The error message in stringExpression spells the number out, so
// the two change together.
constexpr std::size_t kMaxStringLiteral = 127;

// A label reference waiting for its address. Four zero bytes already stand at this position, so
// patching never moves the code after it. The source line is kept because an unknown label is only
// noticed after all lines are read.
struct Fixup {
    std::size_t at;  // position in the code buffer
    std::string label;
    std::size_t line;
};

// One row of the function table, and its index there is its position in the list. A label takes
// precedence over the offset; an offset given without a label is written as it stands, with no
// code base added.
struct FunctionEntry {
    std::string name;
    std::string label;  // empty: raw offset
    std::uint32_t offset = 0;
};

// Holds the state of one assembly. The parsing methods share a pattern: they read at token i,
// append to the code buffer, move i past what they used, and return false once an error is
// recorded. Bytes appended before an error stay in the buffer, which does no harm because run then
// gives up the whole result.
class Assembler {
public:
    bool run(const std::string& source, Bytes& out, std::string* error);

private:
    bool fail(const std::string& message) {
        // Only the first message is kept, so the innermost and most exact one wins. For "op xyz",
        // number reports the bad text first and the later "op takes an opcode" is dropped.
        // Returning false lets callers write return fail(...).
        if (m_error.empty()) {
            m_error = "line " + std::to_string(m_line) + ": " + message;
        }
        return false;
    }
    bool parseLine(const std::vector<Token>& tokens);
    bool directive(const std::vector<Token>& tokens);
    // A command starting at tokens[i]; i moves past it.
    bool command(const std::vector<Token>& tokens, std::size_t& i, std::size_t end);
    bool operand(const std::string& kind, const std::vector<Token>& tokens, std::size_t& i, std::size_t end);
    bool expression(const std::vector<Token>& tokens, std::size_t& i, std::size_t end);
    bool stringExpression(const std::vector<Token>& tokens, std::size_t& i, std::size_t end);
    bool typed(const Token& token);
    // "cmd{ COMMAND }" at tokens[i] (byte 28 and the command); i moves past the }.
    bool nestedCommand(const std::vector<Token>& tokens, std::size_t& i);
    // "b:N": one raw byte.
    bool rawByte(const std::string& text);
    bool number(const Token& token, std::int64_t& value);
    bool floatValue(const Token& token, float& value);

    // Keeps the low 8 bits, so -1 and 255 both give FF. The wider writers below build on this and
    // put the low byte first: u16(0x1234) appends 34 12.
    void u8(std::uint32_t v) { m_code.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void labelRef(const std::string& label) {
        // The position must be taken before the four zero bytes are appended, or the patch would
        // land behind its slot.
        m_fixups.push_back({m_code.size(), label, m_line});
        u32(0);
    }

    // Counts from 1. It serves both the error messages and the line word that commands carry, so
    // blank lines count too.
    std::size_t m_line = 0;
    std::string m_error;
    std::string m_name = "script";
    std::vector<FunctionEntry> m_functions;
    Bytes m_code;
    std::vector<Fixup> m_fixups;
    // Positions in the code buffer, not in the file; run adds the code base to them when the
    // layout is known.
    std::map<std::string, std::size_t> m_labels;
    // Header fields to write in place of the computed ones, keyed by the directive name with its
    // dot.
    std::map<std::string, std::int64_t> m_header;
    // Values that replace computed table entries, keyed by index. An index at or past the number
    // of functions has no effect, since the tables are written only up to that number.
    std::map<std::uint32_t, std::uint32_t> m_nameEntries;
    std::map<std::uint32_t, std::uint32_t> m_functionEntries;
    Bytes m_reserved = Bytes(8, 0);
    std::optional<std::int64_t> m_cut;
    std::optional<std::int64_t> m_containerLength;
    bool m_encipher = false;
    // Kept apart from the bytes themselves, so that a .raw line with no digits still selects raw
    // output.
    bool m_raw = false;
    Bytes m_rawBytes;
};

bool Assembler::number(const Token& token, std::int64_t& value) {
    if (token.kind != Token::Word || token.text.empty()) {
        return fail("a number expected, not '" + token.text + "'");
    }
    char* end = nullptr;
    const char* text = token.text.c_str();
    // Base 0 accepts 0x10 as 16 and 010 as 8. Values without a minus sign go through the unsigned
    // parser so that all 64 bits can be given; 0xFFFFFFFFFFFFFFFF ends up as -1 with the same
    // bits.
    value = text[0] == '-' ? std::strtoll(text, &end, 0) : static_cast<std::int64_t>(std::strtoull(text, &end, 0));
    // The first test catches text with no digits at all, the second catches leftovers such as the
    // x in 12x.
    if (end == text || *end != '\0') {
        return fail("a number expected, not '" + token.text + "'");
    }
    return true;
}

bool Assembler::floatValue(const Token& token, float& value) {
    if (token.kind != Token::Word) {
        return fail("a float expected");
    }
    std::string text = token.text;
    // Takes the 32 bits of the float directly, for values whose exact bits matter, such as a
    // particular NaN. fbits:0x3F800000 gives 1.0.
    if (text.rfind("fbits:", 0) == 0) {
        const std::uint32_t bits = static_cast<std::uint32_t>(std::strtoull(text.c_str() + 6, nullptr, 0));
        std::memcpy(&value, &bits, 4);
        return true;
    }
    // The C suffix is dropped because strtof would stop at it and the leftover check below would
    // refuse 1.5f.
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) {
        text.pop_back();
    }
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') {
        return fail("a float expected, not '" + token.text + "'");
    }
    return true;
}

// "name:N" or "name:N/B" parts after the prefix.
bool splitPad(const std::string& text, std::string& body, std::uint32_t& pad) {
    // Splits at the first slash: "5/3" gives body "5" and pad 3, while "5" gives pad 0. There is
    // no failing case, so callers may ignore the result.
    const std::size_t slash = text.find('/');
    pad = 0;
    if (slash == std::string::npos) {
        body = text;
        return true;
    }
    body = text.substr(0, slash);
    pad = static_cast<std::uint32_t>(std::strtoul(text.c_str() + slash + 1, nullptr, 0));
    return true;
}

bool isFloatText(const std::string& text) {
    // Hex has to be ruled out first, since its digits look like float marks: 0x1e contains an e
    // and 0x0f ends in f, yet both are integers.
    if (text.rfind("0x", 0) == 0 || text.rfind("-0x", 0) == 0) {
        return false;
    }
    return text.find('.') != std::string::npos || text.back() == 'f' || text.find("inf") != std::string::npos ||
           text.find("nan") != std::string::npos || text.find('e') != std::string::npos;
}

// Writes one self-describing operand: a tag byte, then its value. Numeric forms take six bytes,
// namely tag, 32-bit value and pad byte, so var:5/2 gives 11 05 00 00 00 02. Strings are closed by
// a NUL and have no pad.
bool Assembler::typed(const Token& token) {
    if (token.kind == Token::String) {
        u8(0xDD);
        m_code.insert(m_code.end(), token.text.begin(), token.text.end());
        u8(0);
        return true;
    }
    if (token.kind != Token::Word) {
        return fail("a typed operand expected");
    }
    std::string body;
    std::uint32_t pad = 0;
    splitPad(token.text, body, pad);
    static const std::pair<const char*, std::uint8_t> prefixes[] = {
        {"var:", 0x11}, {"svar:", 0x22}, {"fwork:", 0x33}, {"fstr:", 0x44}, {"work:", 0x55}, {"raw:", 0xFF},
    };
    // The named prefixes are tried before the float test, because that test looks for letters such
    // as e anywhere in the text and is meant for bare numbers.
    for (const auto& [prefix, tag] : prefixes) {
        if (body.rfind(prefix, 0) == 0) {
            std::int64_t value = 0;
            if (!number(Token{Token::Word, body.substr(std::strlen(prefix))}, value)) {
                return false;
            }
            u8(tag);
            u32(static_cast<std::uint32_t>(value));
            u8(pad);
            return true;
        }
    }
    // Writes the tag byte alone, with no value and no pad after it.
    if (body.rfind("tag:", 0) == 0) {
        std::int64_t value = 0;
        if (!number(Token{Token::Word, body.substr(4)}, value)) {
            return false;
        }
        u8(static_cast<std::uint32_t>(value));
        return true;
    }
    if (body.rfind("fbits:", 0) == 0 || isFloatText(body)) {
        float value = 0.0f;
        if (!floatValue(Token{Token::Word, body}, value)) {
            return false;
        }
        u8(0xEE);
        f32(value);
        u8(pad);
        return true;
    }
    std::int64_t value = 0;
    if (!number(Token{Token::Word, body}, value)) {
        return false;
    }
    // A bare integer gets the same tag as raw:N, so 7 and raw:7 produce the same bytes.
    u8(0xFF);
    u32(static_cast<std::uint32_t>(value));
    u8(pad);
    return true;
}

// The inner command is assembled by the same code as a full line, so it carries its own opcode
// and, where its kind has one, a line word. It must end exactly at the closing brace; anything
// left over is an error.
bool Assembler::nestedCommand(const std::vector<Token>& tokens, std::size_t& i) {
    const std::size_t inner = matchingClose(tokens, i);
    u8(28);
    std::size_t j = i + 1;
    if (!command(tokens, j, inner)) {
        return false;
    }
    if (j != inner) {
        return fail("one command inside cmd{ }");
    }
    i = inner + 1;
    return true;
}

bool Assembler::rawByte(const std::string& text) {
    std::int64_t value = 0;
    if (!number(Token{Token::Word, text.substr(2)}, value)) {
        return false;
    }
    u8(static_cast<std::uint32_t>(value));
    return true;
}

// Terms are encoded in the order written, with no precedence and no reordering, so the source
// itself must put operands and operators in the order the reader of the bytes needs. As an
// example, [ var:3 5 == ] gives 31 3, then 0 5 0 0 0, then 2, then the closing 1, all in decimal.
bool Assembler::expression(const std::vector<Token>& tokens, std::size_t& i, std::size_t end) {
    if (i >= end || tokens[i].kind != Token::Open || tokens[i].text != "[") {
        return fail("an expression [ ... ] expected");
    }
    const std::size_t close = matchingClose(tokens, i);
    if (close >= end) {
        return fail("an expression without its ]");
    }
    // These codes share one byte space with the term tags written below (0, 1, 28, 30 to 33 and 35
    // to 37), so a new operator must not reuse one of them.
    static const std::map<std::string, std::uint8_t> operators = {
        {"==", 2}, {"!=", 3}, {"<", 4},  {">", 5},  {"<=", 6}, {">=", 7}, {"!", 8},     {"&&", 9},  {"&", 10},
        {"|", 11}, {"+", 12}, {"-", 13}, {"neg", 14}, {"^", 15}, {"*", 16}, {"/", 17}, {"%", 18}, {"nop", 19},
        {"~", 29}, {"rand", 34},
    };
    ++i;
    while (i < close) {
        const Token& token = tokens[i];
        if (token.kind == Token::Open && token.text == "cmd{") {
            if (!nestedCommand(tokens, i)) {
                return false;
            }
            // nestedCommand has already moved i past its brace; falling through to the increment
            // would skip a term.
            continue;
        }
        if (token.kind != Token::Word) {
            return fail("unexpected '" + token.text + "' in an expression");
        }
        const std::string& text = token.text;
        // Operators are looked up before numbers, and only as whole words: "-" is a subtraction
        // while "-5" is a constant.
        if (auto op = operators.find(text); op != operators.end()) {
            // An operator is its code alone, with no operands of its own.
            u8(op->second);
        } else if (text.rfind("b:", 0) == 0) {
            if (!rawByte(text)) {
                return false;
            }
        } else if (text.find(':') != std::string::npos) {
            // Splits NAME:N:N into a name and its numbers. chr:2:7 gives the values 2 and 7 and is
            // written as 33, 2 0, 7.
            const std::size_t colon = text.find(':');
            const std::string name = text.substr(0, colon);
            std::vector<std::int64_t> values;
            std::stringstream parts(text.substr(colon + 1));
            std::string part;
            while (std::getline(parts, part, ':')) {
                std::int64_t value = 0;
                if (!number(Token{Token::Word, part}, value)) {
                    return false;
                }
                values.push_back(value);
            }
            // On a wrong count this records an error and yields false, which sends the chain below
            // on to its last branch.
            auto want = [&](std::size_t n) { return values.size() == n || fail("'" + text + "' takes " + std::to_string(n) + " values"); };
            if (name == "flag" && want(1)) {
                u8(30);
                u16(static_cast<std::uint32_t>(values[0]));
            } else if (name == "var" && want(1)) {
                u8(31);
                u8(static_cast<std::uint32_t>(values[0]));
            } else if (name == "sys" && want(1)) {
                u8(32);
                u8(static_cast<std::uint32_t>(values[0]));
            } else if (name == "chr" && want(2)) {
                u8(33);
                u16(static_cast<std::uint32_t>(values[0]));
                u8(static_cast<std::uint32_t>(values[1]));
            } else if (name == "work" && want(1)) {
                u8(35);
                u8(static_cast<std::uint32_t>(values[0]));
            } else if (name == "status" && want(1)) {
                u8(36);
                u32(static_cast<std::uint32_t>(values[0]));
            } else if (name == "fwork" && (values.size() == 1 || values.size() == 2)) {
                u8(37);
                u8(static_cast<std::uint32_t>(values[0]));
                // The second number may be left out, but its byte is still written, as 0, so the
                // term keeps a length of three bytes.
                u8(values.size() == 2 ? static_cast<std::uint32_t>(values[1]) : 0);
            } else {
                // Reached both by unknown names and by a failed count. If the count check has
                // already left a message, that message stands.
                return m_error.empty() ? fail("unknown expression term '" + text + "'") : false;
            }
        } else {
            std::int64_t value = 0;
            if (!number(token, value)) {
                return false;
            }
            // A constant takes tag 0 and four bytes, whatever its size.
            u8(0);
            u32(static_cast<std::uint32_t>(value));
        }
        ++i;
    }
    // The end mark. An empty pair of brackets therefore still produces one byte.
    u8(1);
    i = close + 1;
    return true;
}

// Uses the same end mark 1, nop 19 and nested command form as expression, but its own meaning for
// 2: here it opens a string literal, where expression uses it for ==. The two kinds of bytes are
// not interchangeable.
bool Assembler::stringExpression(const std::vector<Token>& tokens, std::size_t& i, std::size_t end) {
    if (i >= end || tokens[i].kind != Token::Open || tokens[i].text != "s[") {
        return fail("a string expression s[ ... ] expected");
    }
    const std::size_t close = matchingClose(tokens, i);
    if (close >= end) {
        return fail("a string expression without its ]");
    }
    ++i;
    while (i < close) {
        const Token& token = tokens[i];
        if (token.kind == Token::String) {
            // A NUL inside would end the literal early, and the rest of its characters would be
            // read as further codes.
            if (token.text.size() > kMaxStringLiteral || token.text.find('\0') != std::string::npos) {
                return fail("a string-expression string holds at most 127 characters and no NUL");
            }
            u8(2);
            m_code.insert(m_code.end(), token.text.begin(), token.text.end());
            u8(0);
        } else if (token.kind == Token::Open && token.text == "cmd{") {
            if (!nestedCommand(tokens, i)) {
                return false;
            }
            continue;
        } else if (token.kind == Token::Word && token.text == "nop") {
            u8(19);
        } else if (token.kind == Token::Word && token.text.rfind("b:", 0) == 0) {
            if (!rawByte(token.text)) {
                return false;
            }
        } else {
            return fail("unexpected '" + token.text + "' in a string expression");
        }
        ++i;
    }
    u8(1);
    i = close + 1;
    return true;
}

// Walks a message text as its reader would, stepping over the payload that follows certain control
// bytes. Payload bytes may hold any value, zero included; a zero anywhere else is refused.
bool checkText(const std::string& text, std::string& problem) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<std::uint8_t>(text[k]);
        std::size_t payload = 0;
        if (c == 0x10 || c == 0x17 || c == 0x19) {
            payload = 2;
        } else if (c == 0x11 || c == 0x12) {
            payload = 4;
        } else if (c == 0) {
            problem = "a NUL inside a message text ends it early";
            return false;
        }
        // The last payload byte sits at k + payload and must lie inside the text. With 0x10 at
        // position 0, a text of 3 bytes passes (2 < 3) and one of 2 bytes is refused.
        if (k + payload >= text.size() && payload != 0) {
            problem = "a control byte of a message text without its payload";
            return false;
        }
        k += payload;
    }
    return true;
}

// Writes one operand of the given kind. The bracketed kinds find their own end and set i past it;
// the kinds further down use exactly one token.
bool Assembler::operand(const std::string& kind, const std::vector<Token>& tokens, std::size_t& i, std::size_t end) {
    if (kind == "expr") {
        return expression(tokens, i, end);
    }
    if (kind == "sexpr") {
        return stringExpression(tokens, i, end);
    }
    if (i >= end) {
        return fail("operand " + kind + " missing");
    }
    const Token& token = tokens[i];
    if (kind == "typedlist") {
        if (token.kind != Token::Open || token.text != "(") {
            return fail("a typed list ( ... ) expected");
        }
        const std::size_t close = matchingClose(tokens, i);
        if (close >= end) {
            return fail("a typed list without its )");
        }
        // The count goes before the items and equals the number of tokens between the brackets,
        // which works because typed uses one token per item.
        u8(static_cast<std::uint32_t>(close - i - 1));
        for (std::size_t k = i + 1; k < close; ++k) {
            if (!typed(tokens[k])) {
                return false;
            }
        }
        i = close + 1;
        return true;
    }
    if (kind == "cases") {
        if (token.kind != Token::Open || token.text != "{") {
            return fail("switch cases { VALUE @LABEL ... } expected");
        }
        const std::size_t close = matchingClose(tokens, i);
        // Each case is a value and a label, so an odd number of tokens means a half-written pair.
        // { 1 @a 2 @b } has four tokens and gets the count 2.
        if (close >= end || (close - i - 1) % 2 != 0) {
            return fail("switch cases come in pairs");
        }
        u8(static_cast<std::uint32_t>((close - i - 1) / 2));
        for (std::size_t k = i + 1; k < close;) {
            std::int64_t value = 0;
            if (!number(tokens[k], value)) {
                return false;
            }
            u32(static_cast<std::uint32_t>(value));
            ++k;
            // Steps k past the label as well, which is why the loop header has no increment of its
            // own.
            if (!operand("label", tokens, k, close)) {
                return false;
            }
        }
        i = close + 1;
        return true;
    }
    // From here on a kind uses one token. The reference taken above still points at that token
    // after i has moved.
    ++i;
    if (kind == "str" || kind == "text") {
        if (token.kind != Token::String) {
            return fail("a quoted " + kind + " expected");
        }
        std::string problem;
        // Plain strings refuse every NUL, while message texts allow one inside a control byte's
        // payload, so the two need separate checks.
        if (kind == "str" && token.text.find('\0') != std::string::npos) {
            return fail("an inline string holds no NUL");
        }
        if (kind == "text" && !checkText(token.text, problem)) {
            return fail(problem);
        }
        m_code.insert(m_code.end(), token.text.begin(), token.text.end());
        u8(0);
        return true;
    }
    if (kind == "typed") {
        return typed(token);
    }
    if (kind == "label") {
        if (token.kind == Token::Word && !token.text.empty() && token.text[0] == '@') {
            // A number in place of @NAME is written unchanged, so it has to be the finished
            // address; only names get the code base added.
            labelRef(token.text.substr(1));
            return true;
        }
        std::int64_t value = 0;
        if (!number(token, value)) {
            return false;
        }
        u32(static_cast<std::uint32_t>(value));
        return true;
    }
    if (kind == "f32") {
        float value = 0.0f;
        if (!floatValue(token, value)) {
            return false;
        }
        f32(value);
        return true;
    }
    std::int64_t value = 0;
    if (!number(token, value)) {
        return false;
    }
    // Signed and unsigned kinds share a writer because only the low bits are kept: -1 as i8 gives
    // FF, the same as 255 as u8.
    if (kind == "u8" || kind == "i8" || kind == "sel") {
        u8(static_cast<std::uint32_t>(value));
    } else if (kind == "u16" || kind == "i16") {
        u16(static_cast<std::uint32_t>(value));
    } else if (kind == "u32" || kind == "i32") {
        u32(static_cast<std::uint32_t>(value));
    } else {
        return fail("unknown operand kind " + kind);
    }
    return true;
}

// Writes the opcode, an optional line word, then the operands. Named commands take their operand
// kinds from the schema, while op and op! have each operand name its own kind. The only difference
// between these two is that op! has no line word.
bool Assembler::command(const std::vector<Token>& tokens, std::size_t& i, std::size_t end) {
    const Token& head = tokens[i];
    if (head.kind != Token::Word) {
        return fail("a command name expected");
    }
    const bool explicitOp = head.text == "op" || head.text == "op!";
    const CommandSchema* schema = explicitOp ? nullptr : findSchemaByName(head.text);
    if (!explicitOp && schema == nullptr) {
        return fail("unknown command '" + head.text + "' (write it as op N with typed operands)");
    }
    ++i;
    std::uint32_t opcode = 0;
    bool lineWord = true;
    if (explicitOp) {
        std::int64_t value = 0;
        if (i >= end || !number(tokens[i], value)) {
            return fail("op takes an opcode");
        }
        ++i;
        opcode = static_cast<std::uint32_t>(value);
        lineWord = head.text == "op";
    } else {
        opcode = schema->opcode;
        lineWord = schema->lineWord;
    }
    u8(opcode);
    if (lineWord) {
        // The source line number is the default; a leading ^N replaces it, so ^12 writes 0C 00 00
        // 00. Commands without a line word do not look for ^N, and it would then be read as an
        // operand.
        std::uint32_t word = static_cast<std::uint32_t>(m_line);
        if (i < end && tokens[i].kind == Token::Word && !tokens[i].text.empty() && tokens[i].text[0] == '^') {
            std::int64_t value = 0;
            if (!number(Token{Token::Word, tokens[i].text.substr(1)}, value)) {
                return false;
            }
            word = static_cast<std::uint32_t>(value);
            ++i;
        }
        u32(word);
    }
    if (explicitOp) {
        // Each operand carries its kind: KIND:VALUE, or a bracketed form.
        while (i < end) {
            const Token& token = tokens[i];
            if (token.kind == Token::Open) {
                const std::string kind = token.text == "[" ? "expr" : token.text == "s[" ? "sexpr" : token.text == "(" ? "typedlist" : "cases";
                if (!operand(kind, tokens, i, end)) {
                    return false;
                }
                continue;
            }
            const std::size_t colon = token.text.find(':');
            if (token.kind != Token::Word || colon == std::string::npos) {
                return fail("op operands are KIND:VALUE");
            }
            // Splits at the first colon only, so the value may contain colons itself: typed:var:5
            // is kind typed with value var:5.
            const std::string kind = token.text.substr(0, colon);
            const std::string rest = token.text.substr(colon + 1);
            std::vector<Token> one;
            // A quoted value arrives as a token of its own after KIND:, so both tokens are used
            // here.
            if (rest.empty() && i + 1 < end && tokens[i + 1].kind == Token::String) {
                one.push_back(tokens[i + 1]);
                ++i;
            } else {
                one.push_back(Token{Token::Word, rest});
            }
            // The value is handed over as a list of one token, which keeps operand from reaching
            // into the operands that follow.
            std::size_t k = 0;
            if (!operand(kind, one, k, one.size())) {
                return false;
            }
            ++i;
        }
        return true;
    }
    std::vector<std::string> kinds = operandKinds(schema->operands);
    if (!kinds.empty() && (kinds.back() == "mode" || kinds.back() == "mode16" || kinds.back() == "tail")) {
        // Operands before the mode (a byte, 16 bits, or none: a "key16"
        // operand among them chooses the tail), then the mode's own.
        const std::string last = kinds.back();
        // The last kind is a marker rather than an operand and must go before the loop, as operand
        // would refuse it as unknown.
        kinds.pop_back();
        std::int64_t mode = 0;
        for (const std::string& kind : kinds) {
            if (kind == "key16") {
                // The key is read here without moving i, then read again and written by operand.
                // The value stays in mode, where it selects the operands that follow when the last
                // kind is tail.
                if (i >= end || !number(tokens[i], mode)) {
                    return fail(schema->name + " takes a 16-bit key");
                }
                if (!operand("u16", tokens, i, end)) {
                    return false;
                }
                continue;
            }
            if (!operand(kind, tokens, i, end)) {
                return false;
            }
        }
        // With tail no mode is written, since the key among the operands has made the choice
        // already.
        if (last != "tail") {
            if (i >= end || !number(tokens[i], mode)) {
                return fail(schema->name + " takes a mode");
            }
            ++i;
            if (last == "mode16") {
                u16(static_cast<std::uint32_t>(mode));
            } else {
                u8(static_cast<std::uint32_t>(mode));
            }
        }
        // The kinds of the chosen mode replace the list, and the loop at the end of the method
        // writes them after the mode itself.
        kinds = operandKinds(modeSchema(*schema, static_cast<int>(mode)));
        // A mode with modes of its own: its operands, then its own mode byte
        // keyed as mode x 1000 + that byte.
        if (!kinds.empty() && kinds.back() == "submode") {
            kinds.pop_back();
            for (const std::string& kind : kinds) {
                if (!operand(kind, tokens, i, end)) {
                    return false;
                }
            }
            std::int64_t sub = 0;
            if (i >= end || !number(tokens[i], sub)) {
                return fail(schema->name + " takes a second mode");
            }
            ++i;
            u8(static_cast<std::uint32_t>(sub));
            // Mode 2 with second mode 5 looks up 2005. The mask makes the lookup agree with the
            // byte just written: -1 is stored as FF and looked up as 255.
            kinds = operandKinds(modeSchema(*schema, static_cast<int>(mode * 1000 + (sub & 0xFF))));
        }
    }
    for (const std::string& kind : kinds) {
        if (!operand(kind, tokens, i, end)) {
            return false;
        }
    }
    return true;
}

bool Assembler::directive(const std::vector<Token>& tokens) {
    const std::string& name = tokens[0].text;
    // Reads the argument at position n, where 0 is the directive's own name, and reports a missing
    // one as an error.
    auto arg = [&](std::size_t n, std::int64_t& value) {
        return n < tokens.size() ? number(tokens[n], value) : fail(name + " takes a value");
    };
    std::int64_t value = 0;
    if (name == ".script") {
        if (tokens.size() != 2) {
            return fail(".script takes a name");
        }
        m_name = tokens[1].text;
        return true;
    }
    if (name == ".function") {
        if (tokens.size() < 2 || tokens.size() > 3) {
            return fail(".function takes a name and a label or offset");
        }
        FunctionEntry entry;
        entry.name = tokens[1].text;
        if (tokens.size() == 2) {
            // With only a name given, the function starts at the label of the same name. That
            // label may come later in the source, since it is looked up after the last line.
            entry.label = entry.name;
        } else if (!tokens[2].text.empty() && tokens[2].text[0] == '@') {
            entry.label = tokens[2].text.substr(1);
        } else if (arg(2, value)) {
            entry.offset = static_cast<std::uint32_t>(value);
        } else {
            return false;
        }
        m_functions.push_back(entry);
        return true;
    }
    if (name == ".bytes" || name == ".raw") {
        // .bytes adds to the code at the current position; .raw collects separately and makes run
        // write those bytes in place of the usual layout.
        Bytes& target = name == ".raw" ? m_rawBytes : m_code;
        m_raw = m_raw || name == ".raw";
        for (std::size_t k = 1; k < tokens.size(); ++k) {
            const std::string& hex = tokens[k].text;
            for (std::size_t c = 0; c < hex.size(); c += 2) {
                char* end = nullptr;
                const std::string pair = hex.substr(c, 2);
                const unsigned long byte = std::strtoul(pair.c_str(), &end, 16);
                // Digits pair up within one token and never across tokens, so "0A FF" is two bytes
                // while "0AF" is refused at its single F.
                if (pair.size() != 2 || *end != '\0') {
                    return fail("hex bytes expected");
                }
                target.push_back(static_cast<std::uint8_t>(byte));
            }
        }
        return true;
    }
    static const char* headerFields[] = {".header_size", ".name_offset", ".function_table_offset",
                                         ".function_table_size", ".name_table_offset", ".name_count"};
    for (const char* field : headerFields) {
        if (name == field) {
            if (!arg(1, value)) {
                return false;
            }
            m_header[name] = value;
            return true;
        }
    }
    if (name == ".name_entry" || name == ".function_entry") {
        std::int64_t index = 0;
        if (!arg(1, index) || !arg(2, value)) {
            return false;
        }
        (name == ".name_entry" ? m_nameEntries : m_functionEntries)[static_cast<std::uint32_t>(index)] =
            static_cast<std::uint32_t>(value);
        return true;
    }
    if (name == ".reserved") {
        if (tokens.size() != 2 || tokens[1].text.size() != 16) {
            return fail(".reserved takes 16 hex digits");
        }
        for (std::size_t b = 0; b < 8; ++b) {
            m_reserved[b] = static_cast<std::uint8_t>(std::strtoul(tokens[1].text.substr(b * 2, 2).c_str(), nullptr, 16));
        }
        return true;
    }
    if (name == ".cut") {
        if (!arg(1, value)) {
            return false;
        }
        m_cut = value;
        return true;
    }
    if (name == ".container_length") {
        if (!arg(1, value)) {
            return false;
        }
        m_containerLength = value;
        // Giving a length for the container implies that there is one, so .encipher is not needed
        // as well.
        m_encipher = true;
        return true;
    }
    if (name == ".encipher") {
        m_encipher = true;
        return true;
    }
    std::string problem;
    if (name == ".battleset") {
        // The battle set is the body of the function of its index.
        if (!arg(1, value) || value < 0 || value > 0xFFFF) {
            return fail(".battleset takes a function index of 0 to 65535");
        }
        const std::size_t index = static_cast<std::size_t>(value);
        // The table is filled up to the index: with no functions yet, index 2 adds _battleset0,
        // _battleset1 and _battleset2. Entries that never get a label keep offset 0 unless
        // .function_entry sets one. A .function line after this is added behind them, so the order
        // of the lines decides the indexes.
        while (m_functions.size() <= index) {
            FunctionEntry filler;
            filler.name = "_battleset" + std::to_string(m_functions.size());
            m_functions.push_back(filler);
        }
        const std::string label = "__battleset" + std::to_string(index);
        if (m_labels.count(label) != 0) {
            return fail("battle set " + std::to_string(index) + " defined twice");
        }
        // The start must be noted before the call, because the call appends the set's bytes to the
        // code.
        const std::size_t at = m_code.size();
        if (!battleSetDirective(tokens, m_code, problem) || !problem.empty()) {
            return fail(problem);
        }
        m_labels.emplace(label, at);
        // Points the entry at the new body, also when an earlier .function line had given it
        // another label.
        m_functions[index].label = label;
        return true;
    }
    // The three helpers are asked in turn. False means that the line is not theirs, while true
    // with a problem set means that it is theirs but wrong.
    if (battleSetDirective(tokens, m_code, problem)) {
        return problem.empty() || fail(problem);
    }
    if (dataBlockDirective(tokens, m_code, problem)) {
        return problem.empty() || fail(problem);
    }
    if (aiTableDirective(tokens, m_code, problem)) {
        return problem.empty() || fail(problem);
    }
    return fail("unknown directive " + name);
}

bool Assembler::parseLine(const std::vector<Token>& tokens) {
    if (tokens.empty()) {
        return true;
    }
    const Token& first = tokens[0];
    if (first.kind == Token::Word && first.text[0] == '.') {
        return directive(tokens);
    }
    // A label stands alone on its line; with anything after it the line is taken as a command. It
    // names the current end of the code, so several labels may share one position, but a name may
    // be used only once.
    if (first.kind == Token::Word && tokens.size() == 1 && first.text.size() > 1 && first.text.back() == ':') {
        const std::string label = first.text.substr(0, first.text.size() - 1);
        if (!m_labels.emplace(label, m_code.size()).second) {
            return fail("label " + label + " defined twice");
        }
        return true;
    }
    std::size_t i = 0;
    if (!command(tokens, i, tokens.size())) {
        return false;
    }
    // command stops when its operands are complete, so leftover tokens show up here instead of
    // being dropped silently.
    return i == tokens.size() || fail("more operands than " + first.text + " takes");
}

bool Assembler::run(const std::string& source, Bytes& out, std::string* error) {
    std::istringstream lines(source);
    std::string text;
    while (std::getline(lines, text)) {
        // Counted before any work on the line, so that errors and line words carry the right
        // number.
        ++m_line;
        std::vector<Token> tokens;
        std::string problem;
        if (!tokenize(text, tokens, &problem)) {
            fail(problem);
            break;
        }
        if (!parseLine(tokens)) {
            break;
        }
    }
    if (!m_error.empty()) {
        if (error != nullptr) {
            *error = m_error;
        }
        return false;
    }
    Bytes file;
    // Raw output bypasses the layout, the label lookup and the enciphering; of the later steps
    // only .cut still applies.
    if (m_raw) {
        file = m_rawBytes;
    } else {
        // Layout: header, name, function table, name table, names, code.
        const std::uint32_t count = static_cast<std::uint32_t>(m_functions.size());
        // Sizes are added up before anything is written. With the default name "script" and
        // functions "a" and "b", the name is at 32, the function table at 32 + 7 = 39, the name
        // table at 47, the names at 51 and 53, and the code at 55. Nothing is padded to an
        // alignment.
        const std::uint32_t nameOffset = kHeaderSize;
        const std::uint32_t tableOffset = nameOffset + static_cast<std::uint32_t>(m_name.size()) + 1;
        const std::uint32_t namesOffset = tableOffset + count * 4;
        std::uint32_t stringOffset = namesOffset + count * 2;
        std::vector<std::uint32_t> nameOffsets;
        for (const FunctionEntry& entry : m_functions) {
            nameOffsets.push_back(stringOffset);
            stringOffset += static_cast<std::uint32_t>(entry.name.size()) + 1;
        }
        const std::uint32_t codeBase = stringOffset;
        // Patching has to wait for the code base, which moves with the length and number of all
        // names, and must happen before the code is copied into the file.
        for (const Fixup& fixup : m_fixups) {
            auto found = m_labels.find(fixup.label);
            if (found == m_labels.end()) {
                if (error != nullptr) {
                    *error = "line " + std::to_string(fixup.line) + ": unknown label " + fixup.label;
                }
                return false;
            }
            const std::uint32_t target = codeBase + static_cast<std::uint32_t>(found->second);
            std::memcpy(&m_code[fixup.at], &target, 4);
        }
        auto put32 = [&](std::uint32_t v) {
            for (int b = 0; b < 4; ++b) {
                file.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
            }
        };
        // A value from a directive replaces only the field. The parts of the file stay where the
        // computed layout puts them.
        auto header = [&](const char* field, std::int64_t fallback) {
            auto found = m_header.find(field);
            return static_cast<std::uint32_t>(found != m_header.end() ? found->second : fallback);
        };
        // The order of these calls is the order of the fields in the file.
        put32(header(".header_size", kHeaderSize));
        put32(header(".name_offset", nameOffset));
        put32(header(".function_table_offset", tableOffset));
        put32(header(".function_table_size", count * 4));
        put32(header(".name_table_offset", namesOffset));
        put32(header(".name_count", count));
        file.insert(file.end(), m_reserved.begin(), m_reserved.end());
        file.insert(file.end(), m_name.begin(), m_name.end());
        file.push_back(0);
        for (std::uint32_t k = 0; k < count; ++k) {
            const FunctionEntry& entry = m_functions[k];
            std::uint32_t offset = entry.offset;
            if (!entry.label.empty()) {
                auto found = m_labels.find(entry.label);
                if (found == m_labels.end()) {
                    if (error != nullptr) {
                        *error = "function " + entry.name + ": unknown label " + entry.label;
                    }
                    return false;
                }
                offset = codeBase + static_cast<std::uint32_t>(found->second);
            }
            // The override comes after the label lookup, so an entry with an unknown label still
            // fails even if its offset would be replaced.
            if (auto over = m_functionEntries.find(k); over != m_functionEntries.end()) {
                offset = over->second;
            }
            put32(offset);
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            std::uint32_t offset = nameOffsets[k];
            if (auto over = m_nameEntries.find(k); over != m_nameEntries.end()) {
                offset = over->second;
            }
            file.push_back(static_cast<std::uint8_t>(offset));
            file.push_back(static_cast<std::uint8_t>(offset >> 8));
        }
        // Must run in the same order as the loop that computed nameOffsets, with one NUL for each
        // name, or the name table would point into the wrong strings.
        for (const FunctionEntry& entry : m_functions) {
            file.insert(file.end(), entry.name.begin(), entry.name.end());
            file.push_back(0);
        }
        file.insert(file.end(), m_code.begin(), m_code.end());
        if (m_encipher) {
            Bytes container;
            // The length field describes the file without the 8 container bytes. A length set by
            // directive changes this field alone, not the amount of data.
            const std::uint32_t length =
                m_containerLength ? static_cast<std::uint32_t>(*m_containerLength) : static_cast<std::uint32_t>(file.size());
            // Works on the buffer in place, and the magic and length are put in front afterwards
            // so that they stay readable.
            TableCipher::encipher(file.data(), static_cast<std::uint32_t>(file.size()));
            const std::uint32_t magic = TableCipher::kContainerMagic;
            for (std::uint32_t v : {magic, length}) {
                for (int b = 0; b < 4; ++b) {
                    container.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
                }
            }
            container.insert(container.end(), file.begin(), file.end());
            file = std::move(container);
        }
    }
    // Comes last, so the length counts the finished output, including the 8 container bytes if
    // there are any. A cut at or beyond the end changes nothing, so this can shorten the file but
    // not extend it.
    if (m_cut && static_cast<std::size_t>(*m_cut) < file.size()) {
        file.resize(static_cast<std::size_t>(*m_cut));
    }
    out = std::move(file);
    return true;
}

}  // namespace

bool assemble(const std::string& source, Bytes& out, std::string* error) {
    // A new object for each call, so labels, settings and errors do not carry over from one script
    // to the next.
    Assembler assembler;
    return assembler.run(source, out, error);
}

}  // namespace ScriptTool
