// Routines the command handlers of several groups share and other
// subsystems call: character flag clearing, the field camera reset, the
// nearest whole number and the reset of a script-work record.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"

class ScriptCharacter;

// Undoes the side effects of the flag setting, then clears the bits.
void resetChrFlags(ScriptCharacter* character, std::uint32_t bits);
void clearChrFlags2(ScriptCharacter* character, std::uint32_t bits);
// 0x40 hides every mesh, 0x20 takes the collision away, 0x1 deactivates;
// then the bits are ORed in. A null character is ignored.
void setChrFlags(ScriptCharacter* character, std::uint32_t bits);
// ORs the bits into the second flag word.
void setChrSubFlags(ScriptCharacter* character, std::uint32_t bits);

// The field camera back to its base view behind the player. Flags: bit 0
// keeps the current angles, bit 1 keeps the follow delay, bit 2 turns to the
// remembered yaw instead of behind the player.
void resetFieldCamera(std::uint32_t flags, std::uint16_t timeMs);

// Halves away from zero.
std::int32_t toNearestInt(float x);

// A function work's value part, as the battle command keeps one per action.
struct ScriptWorkRecord {
    void* m_owner = nullptr;
    Zizuz::PArray<std::int32_t> m_ints;
    Zizuz::PArray<Zizuz::PString> m_strings;
    std::int32_t m_value = 0;
};
void resetScriptWork(ScriptWorkRecord& record, void* owner);
