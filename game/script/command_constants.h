// Numbers several command groups share: flag bits of characters, of the
// application and of its menus, capacities, and the marks of "none" and
// "every".
#pragma once

#include <cstdint>

namespace ScriptCommands {

// The character id operand that names no character.
constexpr std::uint16_t kNoCharacter = 0xFFFF;
// The character id operand that stands for every field character.
constexpr std::uint16_t kEveryFieldChara = 0xFFF8;
// A character's flag of the event's own characters.
constexpr std::uint32_t kEventCharacter = 0x20000;

// The application's state bits: characters keep their mode; a menu that a
// script opened holds the field (set on opening, cleared by the matching
// close or wait, and set again when a talk ends).
constexpr std::uint32_t kKeepMode = 0x800;
constexpr std::uint32_t kMenuHoldBit = 0x20000;
// The game flag that freezes the message windows' layout.
constexpr std::uint16_t kLayoutFrozenFlag = 804;

// The popups a script can show at once.
constexpr std::uint32_t kPopupCount = 6;
// A name operand's room, terminator included.
constexpr std::uint32_t kNameCapacity = 64;

}  // namespace ScriptCommands
