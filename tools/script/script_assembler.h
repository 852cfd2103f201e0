// Our script assembler and disassembler: compiled script images (and the
// enciphered container) from a text source, and the text back from an image.
//
// Source lines:
//   .script NAME                 the script's name ("script" when absent)
//   .function NAME [@LABEL|N]    the next function-table entry (default label NAME; N a raw offset, 0: no code)
//   LABEL:                       a code position
//   COMMAND [^LINE] OPERANDS     a command by name with its schema's operands (LINE: the line word)
//   op N [^LINE] KIND:VALUE ...  any opcode with explicitly typed operands ("op!" for no line word)
//   .bytes HH HH ...             raw code bytes
//   .anime_clip, .monster_data ... the ani script's data blocks (script_data_blocks.h)
//   .part_row, .action_row ...   an AI script's tables (script_ai_tables.h)
// Damage and layout directives: .header_size, .name_offset,
// .function_table_offset, .function_table_size, .name_table_offset,
// .name_count N; .name_entry I N; .function_entry I N; .reserved HEX16;
// .container_length N; .cut N; .encipher; .raw HH ... (the whole file).
// Operand syntax: numbers (0x.. allowed), "strings" (\xNN \\ \" \n \t),
// @label, [ postfix expression ], s[ string expression ], ( typed list ),
// { switch cases }, typed operands var:N svar:N fwork:N fstr:N work:N
// "text" 1.5f 7 raw:0xBITS fbits:0xBITS tag:0xNN (each numeric form takes
// an optional /B for its trailing byte).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ScriptTool {

using Bytes = std::vector<std::uint8_t>;

// The file bytes, or false with a message naming the source line.
bool assemble(const std::string& source, Bytes& out, std::string* error);

struct DisassembleOptions {
    // Opcode 25 is the base table's nop.
    bool baseScript = false;
};
// Functions and commands of a compiled file (unknown opcodes as bytes).
// Assembling the text gives the same bytes again; an image that our layout
// cannot express comes back as one .raw block.
std::string disassemble(const Bytes& file, const DisassembleOptions& options = {});

}  // namespace ScriptTool
