// The operand schema of each command: what the assembler reads after a
// command's name and what the disassembler decodes after its opcode.
// Operand kinds: u8 i8 u16 i16 u32 i32 f32 (fixed values), sel (script
// selector byte), str (inline string), text (message text with control
// payloads), expr (integer expression), sexpr (string expression), typed
// (typed operand), typedlist (count byte and typed operands), label (code
// offset), cases (switch records), and K*N for N operands of kind K. A
// schema ending in "mode" reads the operands before it, then a mode byte, and
// continues with that mode's schema; "mode16" takes a 16-bit mode, and
// "tail" takes no mode of its own: the value of its "key16" operand (a u16)
// chooses the schema that follows. A mode's schema ending in "submode" reads
// one more mode byte n after its operands and goes on with the schema of
// mode x 1000 + n.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ScriptTool {

struct CommandSchema {
    std::string name;
    std::uint8_t opcode = 0;
    bool lineWord = true;
    std::string operands;  // "mode" for moded commands
    std::vector<std::pair<int, std::string>> modes;
    std::string otherModes;  // modes not listed
};

const std::vector<CommandSchema>& commandSchemas();
const CommandSchema* findSchemaByName(const std::string& name);
// baseScript: opcode 25 is the base table's nop (no line word).
const CommandSchema* findSchemaByOpcode(std::uint8_t opcode, bool baseScript);
// The operand kinds of a schema string ("u16*3" gives three "u16").
std::vector<std::string> operandKinds(const std::string& schema);
const std::string& modeSchema(const CommandSchema& schema, int mode);

}  // namespace ScriptTool
