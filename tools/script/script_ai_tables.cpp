/*
 * Turns one AI table directive into one fixed-size binary row and appends it to the code. Named
 * fields are split from the positional operands first; a row writer then puts the operands at
 * fixed offsets in a zeroed row. All steps share one problem string, and its being empty is what
 * counts as success. A row is appended only in that case, so a faulty line adds no bytes.
 */
#include "tools/script/script_ai_tables.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "tools/script/script_keywords.h"

namespace ScriptTool {

namespace {

// Holds references to the tokens, the row and the problem text, so it sees the row even though
// that gets its size after the writer is built. Token 0 is the directive itself, hence operands
// count from 1. The methods return false on failure, which lets calls be chained with && so that
// the first error ends the row.
class RowWriter {
public:
    RowWriter(const std::vector<Token>& tokens, std::vector<std::uint8_t>& row, std::string& problem)
        : m_tokens(tokens), m_row(row), m_problem(problem) {}

    bool number(std::size_t n, long long& value) {
        if (n >= m_tokens.size()) {
            return fail(m_tokens[0].text + ": a value is missing");
        }
        return operandNumber(m_tokens[n], value, m_problem);
    }
    // The operand's number at offset, bytes wide, little-endian.
    bool integer(std::size_t n, std::size_t offset, std::size_t bytes) {
        long long value = 0;
        if (!number(n, value)) {
            return false;
        }
        // The conversion to unsigned keeps the two's complement bits, so -1 in a two-byte field is
        // written as FF FF.
        put(offset, static_cast<unsigned long long>(value), bytes);
        return true;
    }
    // Offsets are not checked here: the row must already have its size, and offset + bytes must
    // stay within it.
    void put(std::size_t offset, unsigned long long value, std::size_t bytes) {
        for (std::size_t b = 0; b < bytes; ++b) {
            m_row[offset + b] = static_cast<std::uint8_t>(value >> (8 * b));
        }
    }
    // A quoted text into a NUL-padded field of size bytes.
    bool text(std::size_t n, std::size_t offset, std::size_t size) {
        if (n >= m_tokens.size()) {
            return fail(m_tokens[0].text + ": a quoted name expected");
        }
        const std::string& value = m_tokens[n].text;
        // This check has to pass before the copy, which takes the text's whole length and does not
        // look at the field size itself.
        if (!operandName(m_tokens[n], size, m_problem)) {
            return false;
        }
        std::memcpy(m_row.data() + offset, value.data(), value.size());
        return true;
    }
    bool operands(std::size_t count) {
        // The token count includes the directive, hence count + 1.
        return m_tokens.size() == count + 1 ||
               fail(m_tokens[0].text + " takes " + std::to_string(count) + " operands");
    }
    bool fail(const std::string& message) {
        m_problem = message;
        return false;
    }
    std::size_t size() const { return m_tokens.size(); }

private:
    const std::vector<Token>& m_tokens;
    std::vector<std::uint8_t>& m_row;
    std::string& m_problem;
};

}  // namespace

bool aiTableDirective(const std::vector<Token>& allTokens, std::vector<std::uint8_t>& code, std::string& problem) {
    const std::string& directive = allTokens[0].text;
    std::vector<Keyword> keywords;
    const std::vector<Token> tokens = splitKeywords(allTokens, keywords);
    std::vector<std::uint8_t> row;
    RowWriter w(tokens, row, problem);
    // Text left from an earlier line would make the tests below see a failure that did not happen.
    problem.clear();
    if (directive == ".part_row") {
        row.assign(68, 0);
        (void)(w.operands(3) && w.integer(1, 0, 4) && w.text(2, 4, 32) && w.text(3, 36, 32));
    } else if (directive == ".part_end") {
        row.assign(68, 0);
        if (w.operands(0)) {
            // The end row carries 0xFFFF in the place of the first operand, here four bytes wide:
            // FF FF 00 00. The other end rows use two bytes.
            w.put(0, 0xFFFF, 4);
        }
    } else if (directive == ".reaction_row") {
        // Operands fill bytes 0 to 3 and 56 to 59; the 52 bytes between them stay zero.
        row.assign(60, 0);
        (void)(w.operands(3) && w.integer(1, 0, 2) && w.integer(2, 2, 2) && w.integer(3, 56, 4));
    } else if (directive == ".reaction_end") {
        row.assign(60, 0);
        if (w.operands(0)) {
            w.put(0, 0xFFFF, 2);
        }
    } else if (directive == ".action_row") {
        row.assign(212, 0);
        // Nine tokens are the directive and its eight fixed operands, and each effect adds four:
        // 17 tokens give (17 - 9) / 4 = 2 effects. The comparison keeps the unsigned subtraction
        // from wrapping on a short line.
        const std::size_t effects = w.size() > 9 ? (w.size() - 9) / 4 : 0;
        if (w.size() < 9 || (w.size() - 9) % 4 != 0 || effects > 5) {
            (void)w.fail(".action_row takes an id, category, charge and wait class, cost, flags, animation, name "
                         "and up to five effects of a kind and three values");
        } else if (w.integer(1, 0, 2) && w.integer(2, 2, 1) && w.integer(3, 20, 1) && w.integer(4, 22, 1) &&
                   w.integer(5, 96, 2) && w.text(6, 100, 32) && w.text(7, 132, 32) && w.text(8, 164, 48)) {
            for (std::size_t k = 0; k < effects && problem.empty(); ++k) {
                // Effect k has its two-byte id at 24 + 2k and its three values from 36 + 12k, so
                // effect 1 uses 26 and 48, 52 and 56. Five effects end at byte 96, where operand 5
                // is stored, so a sixth would overwrite it.
                const std::size_t at = 9 + 4 * k;
                (void)(w.integer(at, 24 + 2 * k, 2) && w.integer(at + 1, 36 + 12 * k, 4) &&
                       w.integer(at + 2, 40 + 12 * k, 4) && w.integer(at + 3, 44 + 12 * k, 4));
            }
            // Named fields are written only after the operands went through, which keeps the first
            // problem as the one reported.
            if (problem.empty()) {
                (void)writeKeywords(directive, keywords,
                                    {{"element", 3, 1}, {"target", 4, 1}, {"reach", 5, 1}, {"area", 6, 1},
                                     {"angle", 8, 0}, {"up", 12, 0}, {"down", 16, 0}},
                                    row, problem);
            }
        }
    } else if (directive == ".action_end") {
        row.assign(212, 0);
        if (w.operands(0)) {
            w.put(0, 0xFFFF, 2);
            for (std::size_t k = 0; k < 5; ++k) {
                // The five effect ids of the end row are numbered 1 to 5, at offsets 24 to 32.
                w.put(24 + 2 * k, k + 1, 2);
            }
        }
    } else if (directive == ".algo_row") {
        row.assign(32, 0);
        if (w.operands(7) && w.integer(1, 0, 2) && w.integer(2, 2, 1) && w.integer(3, 3, 1) && w.integer(4, 4, 1) &&
            w.integer(5, 5, 1) && w.integer(6, 8, 4) && w.integer(7, 12, 4)) {
            // Byte 24 starts as a copy of operand 4. This must come before the named fields are
            // written, so that "initial" can replace it.
            row[24] = row[4];
            (void)writeKeywords(directive, keywords,
                                {{"counter", 6, 2}, {"tparam", 16, 4}, {"fallback", 20, 4}, {"initial", 24, 1}}, row,
                                problem);
        }
    } else if (directive == ".algo_end") {
        row.assign(32, 0);
        if (w.operands(0)) {
            w.put(0, 0xFFFF, 2);
            for (std::size_t k = 0; k < 4; ++k) {
                // The four-byte words at 8, 12, 16 and 20 get 1 to 4.
                w.put(8 + 4 * k, k + 1, 4);
            }
        }
    } else if (directive == ".weapon_att") {
        row.assign(4, 0);
        (void)(w.operands(4) && w.integer(1, 0, 1) && w.integer(2, 1, 1) && w.integer(3, 2, 1) && w.integer(4, 3, 1));
    } else if (directive == ".break_row") {
        row.assign(4, 0);
        (void)(w.operands(2) && w.integer(1, 0, 2) && w.integer(2, 2, 2));
    } else if (directive == ".break_end") {
        row.assign(4, 0);
        if (w.operands(0)) {
            w.put(0, 0xFFFF, 2);
            // Together with the marker this makes the end row FF FF 01 00.
            w.put(2, 1, 2);
        }
    } else if (directive == ".summon_row") {
        row.assign(36, 0);
        (void)(w.operands(4) && w.integer(1, 0, 2) && w.integer(2, 2, 1) && w.integer(3, 3, 1) && w.text(4, 4, 32));
    } else if (directive == ".summon_end") {
        row.assign(36, 0);
        if (w.operands(0)) {
            w.put(0, 0xFFFF, 2);
        }
    } else {
        // False means only that the directive is not one of these tables; the code is untouched
        // and the problem is empty.
        return false;
    }
    // Only the action and algo rows write named fields. Elsewhere they are refused instead of
    // being dropped silently, unless an earlier problem is already set.
    if (problem.empty() && !keywords.empty() && directive != ".action_row" && directive != ".algo_row") {
        problem = directive + " takes no named fields";
    }
    if (problem.empty()) {
        code.insert(code.end(), row.begin(), row.end());
    }
    // True says that the directive was recognised, even if its row was faulty, so the caller has
    // to look at the problem text too.
    return true;
}

}  // namespace ScriptTool
