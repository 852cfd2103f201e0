// The data blocks a character's ani script carries beside its functions,
// written as directives at the current code position (a label before them
// and a .function entry naming the label make them findable by name):
//   .anime_clip CATEGORY "ASSET" "CLIP"   one 68-byte clip-table entry
//   .anime_clip_end                       the table's closing entry (category 0)
//   .monster_data KIND DISTANCE ANGLE WALK RUN TURN MOVING_TURN
//                                         the 24-byte field monster record
//   .follow_data KEEP ANGLE START SLOWDOWN SNAP
//                                         the 20-byte follower record
//   .clip_use KIND CHRID "NAME"           one 40-byte clip-use record ("_F" blocks)
//   .clip_use_end                         the closing record (kind 0)
//   .face_text "TEXT"                     a face pattern text and its NUL ("FC_" blocks)
//   .collision_count COUNT                the count byte of an "AddCollision" block
//   .collision KIND V0 V1 V2 V3 WORD      one 24-byte collision record (16-bit kind,
//                                         two spare bytes, four floats, a 32-bit word)
// Names keep 31 characters at most; longer ones are refused. Damaged forms
// (no closing entry, names without NUL) are written with .bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/script/script_tokens.h"

namespace ScriptTool {

// False when the line is not one of these directives; otherwise true, with
// the bytes appended to code, or with problem set when the line is wrong.
bool dataBlockDirective(const std::vector<Token>& tokens, std::vector<std::uint8_t>& code, std::string& problem);

}  // namespace ScriptTool
