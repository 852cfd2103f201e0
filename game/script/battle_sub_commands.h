// The sub-commands of the battle script command (51) by group: each row
// gives the operands the command reads after the sub-command byte, whether
// the battle must be running (or only exist) for it to act, and whether the
// integer result is 0 before anything is tested. The command reads every
// operand before it tests anything; the running battle carries the rows out
// (BattleProcBase::runScriptCall).
//
// Operand letters: c character id (16-bit, 0xFFFE the acting character,
// resolved through the character hook), C character id as a typed integer,
// b byte, w 16-bit, h signed 16-bit, d 32-bit, n typed integer, f float,
// x typed number, m signed 16-bit milliseconds (kept as seconds), s inline
// string; "*" the row reads its operands itself.
#pragma once

#include <cstdint>

#include "game/app/battle_script_call.h"

class BattleProcBase;
class KX3Script;
class ScriptThread;

namespace ScriptCommands {

enum class BattleGate : std::uint8_t {
    kActive,   // the battle exists and runs
    kPresent,  // the battle controller exists
    kNone,     // no battle test: the row's own action decides
};

struct BattleSubRow {
    std::uint8_t sub;
    const char* name;
    const char* operands;
    BattleGate gate;
    bool zeroResult;
    // Reads the operands of a "*" row (false: cut off).
    bool (*read)(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, BattleScriptCall& call) = nullptr;
    // Acts in place of the battle (with the battle, null outside one).
    void (*act)(KX3Script& script, BattleScriptCall& call, BattleProcBase* battle) = nullptr;
};

struct BattleSubRows {
    const BattleSubRow* rows;
    std::uint32_t count;
};

// Damage, hit tests, action targets and conditions.
BattleSubRows battleDamageRows();
// Movement, stand places and facing.
BattleSubRows battleMovementRows();
// Actor state, status values, temporary and follow characters, afterimages.
BattleSubRows battleActorStateRows();
// Animation threads, effects and the battle camera.
BattleSubRows battleAnimationRows();
// The controller, the HUD, brave orders, assists and queries.
BattleSubRows battleControllerRows();

// The row of a sub-command, null for the reserved and unknown numbers.
const BattleSubRow* findBattleSubRow(std::uint8_t sub);

}  // namespace ScriptCommands
