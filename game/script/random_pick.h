// The event control's random pick list: ids below 64 gathered by a script,
// one of them picked at random; the pick is character reference 0xF0A8.
#pragma once

#include <cstdint>

namespace ScriptPickList {

void clear();
// Ids of 64 and above are ignored; at most 64 entries.
void add(std::uint16_t id);
// Picks one entry with randomUint modulo the count; false when empty.
bool pick();
// The picked id, or -1 before a pick.
std::int32_t picked();

}  // namespace ScriptPickList
