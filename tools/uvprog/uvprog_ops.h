// The mnemonics of the program opcodes and the kinds of their operands:
// 'u' an unsigned word, 'f' a float, 't' a jump target.
#pragma once

#include <cstdint>
#include <cstring>

#include "framework/animation/uv_program_format.h"

namespace UvProgTool {

struct OpcodeText {
    const char* m_name;
    const char* m_operands;
};

constexpr OpcodeText kOpcodes[FUvProgram::kLastOpcode + 1] = {
    {"end", ""},         {"jump", "t"},       {"wait", "u"},        {"range", "ffff"},     {"wave", "ff"},
    {"pos", "ff"},       {"move", "ff"},      {"speed", "ff"},      {"scale", "ff"},       {"grow", "ff"},
    {"scale_speed", "ff"}, {"fade_a", "uffff"}, {"fade_b", "uffff"}, {"clear", "u"},       {"count", "u"},
    {"loop_until", "uut"}, {"branch_eq", "uut"}, {"targets", "u"},   {"fade_c", "uffff"},  {"ramp", "u"},
    {"timestop", ""},
};

constexpr bool operandsMatchFormat() {
    for (std::uint32_t op = 0; op <= FUvProgram::kLastOpcode; ++op) {
        std::uint32_t length = 0;
        while (kOpcodes[op].m_operands[length] != '\0') {
            ++length;
        }
        if (length != FUvProgram::kOperandCounts[op]) {
            return false;
        }
    }
    return true;
}
static_assert(operandsMatchFormat(), "every mnemonic takes its opcode's operand words");

// The opcode of a mnemonic, or -1.
inline int findOpcode(const char* name) {
    for (std::uint32_t op = 0; op <= FUvProgram::kLastOpcode; ++op) {
        if (std::strcmp(kOpcodes[op].m_name, name) == 0) {
            return static_cast<int>(op);
        }
    }
    return -1;
}

}  // namespace UvProgTool
