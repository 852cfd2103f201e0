/*
 * Writes one tokenised data block line as a fixed-size binary record, or a face text as its bytes
 * and a NUL. dataBlockDirective matches the first token, then runs a chain of BlockWriter steps
 * that append the fields in order to a scratch buffer. A step that meets bad input sets the shared
 * problem and returns false, so && ends the chain there, and the buffer reaches the code only if
 * problem stays empty.
 */
#include "tools/script/script_data_blocks.h"

#include <cstdlib>
#include <cstring>

namespace ScriptTool {

namespace {

constexpr std::size_t kBlockNameField = 32;

class BlockWriter {
public:
    BlockWriter(const std::vector<Token>& tokens, std::vector<std::uint8_t>& code, std::string& problem)
        : m_tokens(tokens), m_code(code), m_problem(problem) {}

    // Comes first in a chain: integer, real and name index the tokens without a range check of
    // their own.
    bool arity(std::size_t operands) {
        if (m_tokens.size() != operands + 1) {
            return fail(m_tokens[0].text + " takes " + std::to_string(operands) + " operands");
        }
        return true;
    }
    bool integer(std::size_t n, std::uint32_t bytes) {
        long long value = 0;
        if (!operandNumber(m_tokens[n], value, m_problem)) {
            return false;
        }
        // Low byte first, cut to the field's width: 300 in two bytes is 2C 01.
        for (std::uint32_t b = 0; b < bytes; ++b) {
            m_code.push_back(static_cast<std::uint8_t>(static_cast<unsigned long long>(value) >> (8 * b)));
        }
        return true;
    }
    bool real(std::size_t n) {
        const Token& token = m_tokens[n];
        std::string text = token.text;
        // One trailing f is dropped, so 1.5f and 1.5 give the same bytes; a lone f becomes empty
        // text, which the end test below refuses.
        if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) {
            text.pop_back();
        }
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        // strtof stops quietly at the first character it cannot use, so 1.5x is caught by what is
        // left at end. The kind test refuses a quoted number.
        if (token.kind != Token::Word || end == text.c_str() || *end != '\0') {
            return fail("a float expected, not '" + token.text + "'");
        }
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        for (std::uint32_t b = 0; b < 4; ++b) {
            m_code.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
        }
        return true;
    }
    // A NUL-padded name field of 32 bytes.
    bool name(std::size_t n) {
        const Token& token = m_tokens[n];
        if (!operandName(token, kBlockNameField, m_problem)) {
            return false;
        }
        m_code.insert(m_code.end(), token.text.begin(), token.text.end());
        // The count would wrap for a name over 32 bytes, so operandName has to pass first. "walk"
        // takes 4 bytes and 28 zeros.
        m_code.insert(m_code.end(), kBlockNameField - token.text.size(), 0);
        return true;
    }
    void zeros(std::size_t count) { m_code.insert(m_code.end(), count, 0); }
    // False, so that a chain of steps stops at the first problem.
    bool fail(const std::string& message) {
        m_problem = message;
        return false;
    }

private:
    const std::vector<Token>& m_tokens;
    std::vector<std::uint8_t>& m_code;
    std::string& m_problem;
};

}  // namespace

bool dataBlockDirective(const std::vector<Token>& tokens, std::vector<std::uint8_t>& code, std::string& problem) {
    const std::string& directive = tokens[0].text;
    // Bytes go to a scratch copy so that a refused line leaves nothing behind.
    std::vector<std::uint8_t> bytes;
    BlockWriter writer(tokens, bytes, problem);
    problem.clear();
    if (directive == ".anime_clip") {
        (void)(writer.arity(3) && writer.integer(1, 4) && writer.name(2) && writer.name(3));
    } else if (directive == ".anime_clip_end") {
        if (writer.arity(0)) {
            // A zero entry as long as a normal one: 4 + 2 * 32 = 68 bytes.
            writer.zeros(4 + 2 * kBlockNameField);
        }
    } else if (directive == ".monster_data") {
        (void)(writer.arity(7) && writer.integer(1, 4) && writer.integer(2, 2) && writer.integer(3, 2) &&
               writer.real(4) && writer.real(5) && writer.real(6) && writer.real(7));
    } else if (directive == ".follow_data") {
        (void)(writer.arity(5) && writer.real(1) && writer.real(2) && writer.real(3) && writer.real(4) &&
               writer.real(5));
    } else if (directive == ".clip_use") {
        if (writer.arity(3) && writer.integer(1, 2) && writer.integer(2, 2)) {
            // Four zero bytes lie between the two 16-bit values and the name: 2 + 2 + 4 + 32 = 40.
            writer.zeros(4);
            (void)writer.name(3);
        }
    } else if (directive == ".clip_use_end") {
        if (writer.arity(0)) {
            writer.zeros(8 + kBlockNameField);
        }
    } else if (directive == ".collision_count") {
        (void)(writer.arity(1) && writer.integer(1, 1));
    } else if (directive == ".collision") {
        if (writer.arity(6) && writer.integer(1, 2)) {
            // These fill up the 16-bit kind so that the floats start at offset 4: 2 + 2 + 16 + 4 =
            // 24.
            writer.zeros(2);
            (void)(writer.real(2) && writer.real(3) && writer.real(4) && writer.real(5) && writer.integer(6, 4));
        }
    } else if (directive == ".face_text") {
        if (writer.arity(1)) {
            if (tokens[1].kind != Token::String) {
                (void)writer.fail("a quoted text expected");
            } else {
                bytes.insert(bytes.end(), tokens[1].text.begin(), tokens[1].text.end());
                bytes.push_back(0);
            }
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
