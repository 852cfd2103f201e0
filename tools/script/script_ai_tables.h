// The tables a battle character's AI script carries as named data entries,
// written as directives at the current code position (a label before them
// and a .function entry naming the label make them findable by name):
//   .part_row NUMBER "NAME" "NODE"       one 68-byte "PartTable" row
//   .part_end                            the row ending the parts (number 0xFFFF)
//   .reaction_row ID VALUE KIND          one 60-byte "ReactionTable" row (KIND at byte 56)
//   .reaction_end                        the row ending the reactions (id -1)
//   .action_row ID CATEGORY CHARGE WAIT COST "FLAGS" "ANI" "NAME" [KIND P1 P2 P3]...
//              [element=N target=N reach=N area=N angle=F up=F down=F]
//                                        one 212-byte "ActionTable" row, up to five effects
//   .action_end                          the row ending the actions
//   .weapon_att A B C D                  the four "WeaponAttTable" bytes
//   .break_row ID VALUE                  one 4-byte "BreakTable" row
//   .break_end                           the row ending the break values
//   .algo_row ACTION CONDITION RATE USES TARGET PARAM1 PARAM2
//             [counter=N tparam=N fallback=N initial=N]
//                                        one 32-byte "AlgoTable" row (initial: USES)
//   .algo_end                            the row ending the algorithm rows
//   .summon_row MASK COUNT VALUE "NAME"  one 36-byte "SummonTable" row
//   .summon_end                          the row ending the summon rows
// Names keep 31 characters at most (the name of an action 47); longer ones
// are refused. Damaged forms (no end row, a name filling its field without
// a NUL, a row cut short) are written with .bytes and .cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/script/script_tokens.h"

namespace ScriptTool {

// False when the line is not one of these directives; otherwise true, with
// the row's bytes appended to code, or with problem set when the line is
// wrong.
bool aiTableDirective(const std::vector<Token>& tokens, std::vector<std::uint8_t>& code, std::string& problem);

}  // namespace ScriptTool
