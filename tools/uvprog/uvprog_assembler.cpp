// The assembler of UV animation program sources.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

#include "tools/uvprog/uvprog.h"
#include "tools/uvprog/uvprog_ops.h"

namespace UvProgTool {
namespace {

// One source line that holds at least one token; splitLines drops the others, so m_tokens[0] may
// be read without a test.
struct Line {
    int m_number = 0;
    std::vector<std::string> m_tokens;
};

// Tokens of every line, comments dropped, labels kept as "NAME:".
std::vector<Line> splitLines(const std::string& source) {
    std::vector<Line> lines;
    std::istringstream in(source);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are dropped, so that error messages match the
        // source's own numbering.
        ++number;
        const std::size_t comment = text.find_first_of(";#");
        if (comment != std::string::npos) {
            text.resize(comment);
        }
        // Turning the carriage return into a space lets sources with CRLF line ends through.
        for (char& c : text) {
            if (c == ',' || c == '\t' || c == '\r') {
                c = ' ';
            }
        }
        Line line;
        line.m_number = number;
        std::istringstream words(text);
        std::string token;
        while (words >> token) {
            line.m_tokens.push_back(token);
        }
        if (!line.m_tokens.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The casts to unsigned char are needed because the character tests are undefined for negative
// char values.
bool isIdentifier(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// Decimal or 0x hex, negative numbers as their 32-bit two's complement.
std::optional<std::uint32_t> parseInteger(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The sign is taken off before the prefix is looked for, so "-0x10" is accepted and gives
    // 0xFFFFFFF0.
    const bool negative = text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const std::string body = hex ? digits.substr(2) : digits;
    if (body.empty()) {
        return std::nullopt;
    }
    // strtoull would itself skip spaces, take a sign and stop at the first stray character, so the
    // digits are checked beforehand. A bare "0x" fails here too: it is too short to count as hex,
    // and x is no decimal digit.
    for (char c : body) {
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) {
            return std::nullopt;
        }
    }
    // strtoull reports overflow through errno but does not clear it on success.
    errno = 0;
    const unsigned long long value = std::strtoull(body.c_str(), nullptr, hex ? 16 : 10);
    // Positive values reach 4294967295, negative ones -2147483648.
    if (errno != 0 || value > (negative ? 0x80000000ull : 0xFFFFFFFFull)) {
        return std::nullopt;
    }
    // Unsigned subtraction wraps, so -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(negative ? 0u - value : value);
}

// The 0x test comes first because strtof would read such text as a hexadecimal float. Here it
// means raw bits: "0x3F800000" and "1.0" give the same word.
std::optional<std::uint32_t> parseFloatWord(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return parseInteger(text);
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole token must be consumed, so "1.5x" is refused.
    if (end == text.c_str() || *end != '\0') {
        return std::nullopt;
    }
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// Shifting fixes the byte order as little-endian on any host: 20 is written as 14 00 00 00.
void pushWord(Bytes& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

// Runs over the lines twice. The first pass only advances m_position and records labels; the
// second produces the words, when every label is known, so a jump may name a label further down.
// Both passes must advance the position alike. Labels and directive values are not reset, so an
// object serves for one run.
class Assembler {
public:
    bool run(const std::string& source, Bytes& out, std::string* error);

private:
    bool fail(int line, const std::string& message) {
        m_error = "line " + std::to_string(line) + ": " + message;
        return false;
    }
    // Label positions in the first pass; words in the second.
    bool pass(const std::vector<Line>& lines, bool emit);
    bool instruction(const Line& line, std::size_t first, bool emit);
    bool directive(const Line& line, std::size_t first, bool emit);
    bool once(const Line& line, const std::string& name, bool emit);

    // Positions count words from the first one after the 8-byte header.
    std::map<std::string, std::uint32_t> m_labels;
    std::vector<std::uint32_t> m_words;
    std::uint32_t m_position = 0;
    // Optional, so that a directive giving 0 differs from one not given.
    std::optional<std::uint32_t> m_header;
    std::optional<std::uint32_t> m_count;
    std::optional<std::uint32_t> m_cut;
    std::optional<Bytes> m_tail;
    std::string m_error;
};

// Nothing is stored in the first pass, so repeats show up only in the second; the call must come
// before the value is stored.
bool Assembler::once(const Line& line, const std::string& name, bool emit) {
    const bool seen = (name == ".header" && m_header) || (name == ".count" && m_count) || (name == ".cut" && m_cut) ||
                      (name == ".tail" && m_tail);
    return !emit || !seen || fail(line.m_number, name + " given twice");
}

bool Assembler::directive(const Line& line, std::size_t first, bool emit) {
    const std::string& name = line.m_tokens[first];
    const std::size_t operands = line.m_tokens.size() - first - 1;
    if (name == ".tail") {
        Bytes tail;
        for (std::size_t index = first + 1; index < line.m_tokens.size(); ++index) {
            // The prefix makes the token read as hex, so "1f" is 31. The length test also refuses
            // "001", whose value alone would fit a byte.
            const std::optional<std::uint32_t> byte = parseInteger("0x" + line.m_tokens[index]);
            if (!byte || *byte > 0xFF || line.m_tokens[index].size() > 2) {
                return fail(line.m_number, "bad byte " + line.m_tokens[index]);
            }
            tail.push_back(static_cast<std::uint8_t>(*byte));
        }
        if (!once(line, name, emit)) {
            return false;
        }
        if (emit) {
            m_tail = tail;
        }
        return true;
    }
    // .tail has been dealt with above and may list any number of bytes, even none.
    if (operands != 1) {
        return fail(line.m_number, name + " takes one value");
    }
    const std::string& text = line.m_tokens[first + 1];
    const std::optional<std::uint32_t> value = name == ".float" ? parseFloatWord(text) : parseInteger(text);
    if (!value) {
        return fail(line.m_number, "bad value " + text);
    }
    if (name == ".word" || name == ".float") {
        // Raw words take a place in the program like instructions do, so labels after them stay
        // correct.
        ++m_position;
        if (emit) {
            m_words.push_back(*value);
        }
        return true;
    }
    if (name != ".header" && name != ".count" && name != ".cut") {
        return fail(line.m_number, "unknown directive " + name);
    }
    if (!once(line, name, emit)) {
        return false;
    }
    if (emit) {
        (name == ".header" ? m_header : name == ".count" ? m_count : m_cut) = *value;
    }
    return true;
}

// The opcode found is both the index into the operand table and the word written. The table's
// operand string has one letter per operand, so its length is the operand count.
bool Assembler::instruction(const Line& line, std::size_t first, bool emit) {
    const std::string& name = line.m_tokens[first];
    const int op = findOpcode(name.c_str());
    if (op < 0) {
        return fail(line.m_number, "unknown instruction " + name);
    }
    const char* kinds = kOpcodes[op].m_operands;
    const std::size_t wanted = std::strlen(kinds);
    if (line.m_tokens.size() - first - 1 != wanted) {
        return fail(line.m_number, name + " takes " + std::to_string(wanted) + " operands");
    }
    // An instruction takes one word plus one per operand. In "jump done", "wait 5", "done: end"
    // the jump fills words 0 and 1, the wait 2 and 3, and done is 4.
    m_position += 1 + static_cast<std::uint32_t>(wanted);
    // Operands are not read in the first pass, since a label they name may not be recorded yet.
    if (!emit) {
        return true;
    }
    m_words.push_back(static_cast<std::uint32_t>(op));
    for (std::size_t index = 0; index < wanted; ++index) {
        const std::string& text = line.m_tokens[first + 1 + index];
        std::optional<std::uint32_t> word;
        if (kinds[index] == 'f') {
            word = parseFloatWord(text);
        } else if (kinds[index] == 't' && isIdentifier(text)) {
            const auto label = m_labels.find(text);
            if (label == m_labels.end()) {
                return fail(line.m_number, "no label " + text);
            }
            word = label->second;
        } else {
            word = parseInteger(text);
        }
        if (!word) {
            return fail(line.m_number, "bad operand " + text);
        }
        m_words.push_back(*word);
    }
    return true;
}

bool Assembler::pass(const std::vector<Line>& lines, bool emit) {
    m_position = 0;
    for (const Line& line : lines) {
        std::size_t first = 0;
        const std::string& head = line.m_tokens[0];
        if (head.size() > 1 && head.back() == ':') {
            const std::string label = head.substr(0, head.size() - 1);
            if (!isIdentifier(label)) {
                return fail(line.m_number, "bad label " + label);
            }
            // Labels are recorded in the first pass only; in the second each would already be
            // there and look like a repeat.
            if (!emit && !m_labels.emplace(label, m_position).second) {
                return fail(line.m_number, "label " + label + " given twice");
            }
            first = 1;
        }
        // A label may stand alone on its line and then marks the next word written.
        if (first == line.m_tokens.size()) {
            continue;
        }
        const bool ok = line.m_tokens[first][0] == '.' ? directive(line, first, emit) : instruction(line, first, emit);
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool Assembler::run(const std::string& source, Bytes& out, std::string* error) {
    const std::vector<Line> lines = splitLines(source);
    if (!pass(lines, false) || !pass(lines, true)) {
        if (error != nullptr) {
            *error = m_error;
        }
        return false;
    }
    // Cleared only now, so a source that fails in either pass leaves out as it was.
    out.clear();
    pushWord(out, m_header.value_or(0));
    // A .count value changes only this stated number, not the words that follow; the default
    // leaves out the tail bytes.
    pushWord(out, m_count.value_or(static_cast<std::uint32_t>(m_words.size())));
    for (std::uint32_t word : m_words) {
        pushWord(out, word);
    }
    if (m_tail) {
        out.insert(out.end(), m_tail->begin(), m_tail->end());
    }
    // Applied last, so it counts header, words and tail. Three words make 20 bytes, and .cut 14
    // ends the file inside the second word. A larger value is refused because resize would add
    // zero bytes.
    if (m_cut) {
        if (*m_cut > out.size()) {
            if (error != nullptr) {
                *error = ".cut " + std::to_string(*m_cut) + " is beyond the " + std::to_string(out.size()) + " bytes";
            }
            return false;
        }
        out.resize(*m_cut);
    }
    return true;
}

}  // namespace

// Uses a new Assembler per call, so no labels or directives carry over between sources.
bool assemble(const std::string& source, Bytes& out, std::string* error) {
    Assembler assembler;
    return assembler.run(source, out, error);
}

}  // namespace UvProgTool
