// The battle sets a map script carries as function bodies: a battle set of
// id N is the body of function number N. Directives at the current code
// position:
//   .battleset INDEX "MAP" BATTLE_ID FLAGS   function INDEX starts here (the
//                                           functions below it are added
//                                           without code); the 92-byte header
//   .monster_set ID ("NAME" RATE)...        a 148-byte monster set, 8 slots at most
//   .monster_level SET_ID ("NAME" LEVEL)... an 80-byte level entry, 4 slots at most
//   .battleset_end                          the -1 that ends the entries
// Names keep 15 characters at most. Damaged sets leave out the end or cut
// the image inside an entry (.cut).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/script/script_tokens.h"

namespace ScriptTool {

// False when the line is not one of these directives; otherwise true, with
// the body's bytes appended to code, or with problem set when the line is
// wrong. The function placement of .battleset is the assembler's.
bool battleSetDirective(const std::vector<Token>& tokens, std::vector<std::uint8_t>& code, std::string& problem);

}  // namespace ScriptTool
