#include "tools/script/script_battle_sets.h"

#include <algorithm>

namespace ScriptTool {

namespace {

constexpr std::size_t kNameField = 16;
constexpr std::size_t kMonsterSlots = 8;
constexpr std::size_t kLevelSlots = 4;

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
        const Token& token = m_tokens[n];
        if (!operandName(token, kNameField, m_problem)) {
            return false;
        }
        std::copy(token.text.begin(), token.text.end(), into.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
    // Pairs of a name and a value after the first operand: their count.
    bool pairs(std::size_t limit, std::size_t& count) {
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
    problem.clear();
    if (directive == ".battleset") {
        // INDEX "MAP" BATTLE_ID FLAGS: the header, the copied values zero.
        bytes.assign(92, 0);
        long long id = 0;
        long long flags = 0;
        if (tokens.size() != 5) {
            (void)writer.fail(".battleset takes an index, a map name, a battle id and flags");
        } else if (writer.name(2, bytes, 0) && writer.number(3, id) && writer.number(4, flags)) {
            bytes[40] = static_cast<std::uint8_t>(id);
            bytes[41] = static_cast<std::uint8_t>(id >> 8);
            for (std::size_t b = 0; b < 4; ++b) {
                bytes[44 + b] = static_cast<std::uint8_t>(static_cast<unsigned long long>(flags) >> (8 * b));
            }
        }
    } else if (directive == ".monster_set") {
        std::size_t count = 0;
        if (writer.pairs(kMonsterSlots, count) && writer.integer(1, 4)) {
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
            writer.put(-2, 4);
            if (writer.integer(1, 4)) {
                std::vector<std::uint8_t> body(72, 0);
                for (std::size_t k = 0; k < count && problem.empty(); ++k) {
                    long long level = 0;
                    if (writer.name(2 + 2 * k, body, k * kNameField) && writer.number(3 + 2 * k, level)) {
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
