/*
 * Turns one tokenised battle set line into a fixed-size little-endian record. battleSetDirective
 * picks the record by the first token and builds it in a scratch buffer through SetWriter, which
 * reads operands by token index and reports trouble through the shared problem string. If problem
 * is still empty at the end, the record is appended to the code. The index of a .battleset is
 * counted as an operand but not read here.
 */
#include "tools/script/script_battle_sets.h"

#include <algorithm>
#include <cstring>

#include "tools/script/script_keywords.h"

namespace ScriptTool {

namespace {

constexpr std::size_t kNameField = 16;
constexpr std::size_t kMonsterSlots = 8;
constexpr std::size_t kLevelSlots = 4;

// Holds references, so the tokens, buffer and problem string must outlive it; the token list must
// not be empty, because messages quote its first entry.
class SetWriter {
public:
    SetWriter(const std::vector<Token>& tokens, std::vector<std::uint8_t>& out, std::string& problem)
        : m_tokens(tokens), m_out(out), m_problem(problem) {}

    bool number(std::size_t n, long long& value) {
        if (n >= m_tokens.size()) {
            return fail(m_tokens[0].text + ": a value is missing");
        }
        return operandNumber(m_tokens[n], value, m_problem);
    }
    // Low byte first, in two's complement: put(-2, 4) gives FE FF FF FF.
    void put(long long value, std::size_t bytes) {
        for (std::size_t b = 0; b < bytes; ++b) {
            m_out.push_back(static_cast<std::uint8_t>(static_cast<unsigned long long>(value) >> (8 * b)));
        }
    }
    bool integer(std::size_t n, std::size_t bytes) {
        long long value = 0;
        if (!number(n, value)) {
            return false;
        }
        put(value, bytes);
        return true;
    }
    // A NUL-padded 16-byte name into the buffer at offset.
    bool name(std::size_t n, std::vector<std::uint8_t>& into, std::size_t offset) {
        // Unlike number(), this does not check n, so callers settle the token count first.
        const Token& token = m_tokens[n];
        if (!operandName(token, kNameField, m_problem)) {
            return false;
        }
        // The NUL padding is the zeros already in the buffer, which must be sized and cleared
        // beforehand. The copy has no length limit itself, so operandName has to come first.
        std::copy(token.text.begin(), token.text.end(), into.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
    // Pairs of a name and a value after the first operand: their count.
    bool pairs(std::size_t limit, std::size_t& count) {
        // With the directive alone this wraps to the largest size_t, which is odd, so the check
        // below refuses the line. An id and two pairs give 6 - 2 = 4 operands, a count of 2.
        const std::size_t operands = m_tokens.size() - 2;
        count = operands / 2;
        if (operands % 2 != 0 || count > limit) {
            return fail(m_tokens[0].text + " takes an id and at most " + std::to_string(limit) +
                        " name and value pairs");
        }
        return true;
    }
    bool fail(const std::string& message) {
        m_problem = message;
        return false;
    }

private:
    const std::vector<Token>& m_tokens;
    std::vector<std::uint8_t>& m_out;
    std::string& m_problem;
};

}  // namespace

bool battleSetDirective(const std::vector<Token>& tokens, std::vector<std::uint8_t>& code, std::string& problem) {
    const std::string& directive = tokens[0].text;
    std::vector<std::uint8_t> bytes;
    SetWriter writer(tokens, bytes, problem);
    // Success is judged by problem staying empty, so a message left from an earlier line would
    // count as a failure of this one.
    problem.clear();
    if (directive == ".battleset") {
        // INDEX "MAP" BATTLE_ID FLAGS [key=value...]: the header; the battle
        // map's centre and facing not given and its size the default unless
        // named, the music, bonus and script values 0 and empty.
        bytes.assign(92, 0);
        long long id = 0;
        long long flags = 0;
        std::vector<Keyword> keywords;
        const std::vector<Token> positional = splitKeywords(tokens, keywords);
        // Shares the buffer and the problem with writer but counts operands without the keywords:
        // map name at 2, battle id at 3, flags at 4.
        SetWriter fixed(positional, bytes, problem);
        if (positional.size() != 5) {
            (void)writer.fail(".battleset takes an index, a map name, a battle id and flags");
        } else if (fixed.name(2, bytes, 0) && fixed.number(3, id) && fixed.number(4, flags)) {
            bytes[40] = static_cast<std::uint8_t>(id);
            bytes[41] = static_cast<std::uint8_t>(id >> 8);
            for (std::size_t b = 0; b < 4; ++b) {
                bytes[44 + b] = static_cast<std::uint8_t>(static_cast<unsigned long long>(flags) >> (8 * b));
            }
            const float defaults[6] = {-10000.0f, -10000.0f, -10000.0f, -10000.0f, -1.0f, -1.0f};
            // Must come before the keywords are written, as a named x or width replaces its
            // default: offsets 16 to 28 hold -10000, 32 and 36 hold -1.
            std::memcpy(bytes.data() + 16, defaults, sizeof defaults);
            // The battle script's name fills its 32 bytes, with no NUL at 32.
            std::vector<Keyword> values;
            for (const Keyword& keyword : keywords) {
                if (keyword.key != "script") {
                    values.push_back(keyword);
                } else if (keyword.value.size() > 32) {
                    (void)writer.fail(".battleset: script names take at most 32 bytes");
                } else {
                    std::copy(keyword.value.begin(), keyword.value.end(), bytes.begin() + 60);
                }
            }
            if (problem.empty()) {
                (void)writeKeywords(directive, values,
                                    {{"x", 16, 0}, {"y", 20, 0}, {"z", 24, 0}, {"facing", 28, 0}, {"width", 32, 0},
                                     {"depth", 36, 0}, {"bgm", 48, 2}, {"pinch", 50, 2}, {"bonus", 52, 2},
                                     {"value4", 54, 2}, {"value", 56, 4}},
                                    bytes, problem);
            }
        }
    } else if (directive == ".monster_set") {
        std::size_t count = 0;
        if (writer.pairs(kMonsterSlots, count) && writer.integer(1, 4)) {
            // Eight names take 128 bytes and the rates follow from 128, one byte for each slot;
            // 136 to 143 stay zero. With the id in front the record is 4 + 144 = 148 bytes.
            std::vector<std::uint8_t> body(144, 0);
            for (std::size_t k = 0; k < count && problem.empty(); ++k) {
                long long rate = 0;
                if (writer.name(2 + 2 * k, body, k * kNameField) && writer.number(3 + 2 * k, rate)) {
                    body[128 + k] = static_cast<std::uint8_t>(rate);
                }
            }
            bytes.insert(bytes.end(), body.begin(), body.end());
        }
    } else if (directive == ".monster_level") {
        std::size_t count = 0;
        if (writer.pairs(kLevelSlots, count)) {
            // The -2 stands where a .monster_set record has its id; then come the set id and the
            // body: 4 + 4 + 72 = 80 bytes.
            writer.put(-2, 4);
            if (writer.integer(1, 4)) {
                std::vector<std::uint8_t> body(72, 0);
                for (std::size_t k = 0; k < count && problem.empty(); ++k) {
                    long long level = 0;
                    if (writer.name(2 + 2 * k, body, k * kNameField) && writer.number(3 + 2 * k, level)) {
                        // Levels are 16-bit and follow the 4 * 16 name bytes: slot 2 has its name
                        // at 32 and its level at 68 and 69.
                        body[64 + 2 * k] = static_cast<std::uint8_t>(level);
                        body[65 + 2 * k] = static_cast<std::uint8_t>(level >> 8);
                    }
                }
                bytes.insert(bytes.end(), body.begin(), body.end());
            }
        }
    } else if (directive == ".battleset_end") {
        if (tokens.size() != 1) {
            (void)writer.fail(".battleset_end takes no operands");
        } else {
            writer.put(-1, 4);
        }
    } else {
        return false;
    }
    if (problem.empty()) {
        code.insert(code.end(), bytes.begin(), bytes.end());
    }
    return true;
}

}  // namespace ScriptTool
