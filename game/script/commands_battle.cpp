// Command 51, the battle command: a sub-command byte, then its operands.
// The reserved numbers (and those past the last sub-command) do nothing and
// go on after the sub-command byte. Every other sub-command reads all of its
// operands by its row, then acts: outside the battle its row names it does
// nothing (a query leaves the default of its row); in a battle the running
// battle carries it out. A sub-command that waits runs again next frame with
// its operands read afresh.
#include <algorithm>
#include <iterator>

#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/script/battle_sub_commands.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// Runs one opcode that fans out into many sub-commands described by rows. battleSubCommand looks
// up the row, fills a BattleScriptCall through the row's own read function or its operand letters,
// and passes it to the row's act function or to the battle's runScriptCall. That call object works
// both ways: operands and thread go in, the result and the wait request come out. The lookup table
// is built from five row groups on the first search.
constexpr std::uint8_t kLastSubCommand = 213;
constexpr std::uint8_t kReservedSubCommands[] = {28,  41,  43,  44,  45,  54,  67,  68,  69,  77,  78,  79,
                                                 80,  87,  88,  89,  117, 124, 128, 132, 139, 140, 141, 149,
                                                 150, 155, 156, 157, 160, 161, 162, 163, 164, 165, 174, 193};
// As a character operand this stands for the thread's own character; addCharacter swaps it for
// call.acting before resolving the id.
constexpr std::uint16_t kActingCharacter = 0xFFFE;

bool reserved(std::uint8_t sub) {
    return sub > kLastSubCommand || std::find(std::begin(kReservedSubCommands), std::end(kReservedSubCommands), sub) !=
                                        std::end(kReservedSubCommands);
}

// Indexed by sub-command number, with null where no group has a row. It keeps pointers into the
// groups' arrays, so those must live as long as the table, and a row's number must not exceed
// kLastSubCommand.
struct SubTable {
    const BattleSubRow* rows[kLastSubCommand + 1] = {};
    SubTable() {
        for (BattleSubRows group : {battleDamageRows(), battleMovementRows(), battleActorStateRows(),
                                    battleAnimationRows(), battleControllerRows()}) {
            for (std::uint32_t n = 0; n < group.count; ++n) {
                rows[group.rows[n].sub] = &group.rows[n];
            }
        }
    }
};

// The character the hook names for the id, 0xFFFF for none.
std::uint16_t resolvedId(KX3Script& script, ScriptThread& thread, std::uint16_t id) {
    const ScriptCharacter* character = resolveChara(script, thread, id);
    return character != nullptr ? character->getId() : BattleScriptCall::kNone;
}

// Keeps the id twice: as given, after the swap for the acting character, and as resolved. The two
// arrays share one index, so they stay in step.
void addCharacter(KX3Script& script, ScriptThread& thread, BattleScriptCall& call, std::uint32_t& chars,
                  std::uint16_t id) {
    if (id == kActingCharacter) {
        id = call.acting;
    }
    if (chars < BattleScriptCall::kChars) {
        call.rawIds[chars] = id;
        call.ids[chars] = resolvedId(script, thread, id);
    }
    ++chars;
}

// Walks the row's operand letters and fills the call by kind, each kind with its own counter;
// spaces fall to the default case. "c b n" puts a two-byte id in ids[0], a byte in ints[0] and a
// typed integer in ints[1]. Operands beyond an array's size are still read, which keeps the
// position right, but not stored.
void readOperands(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, const char* operands,
                  BattleScriptCall& call) {
    std::uint32_t chars = 0;
    std::uint32_t ints = 0;
    std::uint32_t numbers = 0;
    std::uint32_t texts = 0;
    auto integer = [&](std::int32_t value) {
        if (ints < BattleScriptCall::kInts) {
            call.ints[ints++] = value;
        }
    };
    auto number = [&](float value) {
        if (numbers < BattleScriptCall::kNumbers) {
            call.numbers[numbers++] = value;
        }
    };
    for (const char* letter = operands; *letter != '\0' && !thread.m_codeFault; ++letter) {
        switch (*letter) {
            case 'c': addCharacter(script, thread, call, chars, thread.readCode<std::uint16_t>(pos)); break;
            case 'C': {
                const std::int32_t id = typedInt(script, thread, pos);
                // The full integer is kept as well, because the character id is cut to 16 bits.
                integer(id);
                addCharacter(script, thread, call, chars, static_cast<std::uint16_t>(id));
                break;
            }
            case 'b': integer(thread.readCode<std::uint8_t>(pos)); break;
            case 'w': integer(thread.readCode<std::uint16_t>(pos)); break;
            case 'h': integer(thread.readCode<std::int16_t>(pos)); break;
            case 'd': integer(static_cast<std::int32_t>(thread.readCode<std::uint32_t>(pos))); break;
            case 'n': integer(typedInt(script, thread, pos)); break;
            case 'f': number(thread.readCode<float>(pos)); break;
            case 'x': number(typedFloat(script, thread, pos)); break;
            // A signed 16-bit count of thousandths: 1500 gives 1.5 and -250 gives -0.25.
            case 'm': number(static_cast<float>(thread.readCode<std::int16_t>(pos)) / 1000.0f); break;
            case 's': {
                const char* text = thread.readCodeString(pos);
                if (texts < BattleScriptCall::kTexts) {
                    call.texts[texts++] = text != nullptr ? text : "";
                }
                break;
            }
            default: break;
        }
    }
}

// kNone opens the gate even when battle is null, so the caller must test the pointer again before
// using it.
bool gateOpen(BattleGate gate, const BattleProcBase* battle) {
    switch (gate) {
        case BattleGate::kActive: return battle != nullptr && battle->isActive();
        case BattleGate::kPresent: return battle != nullptr;
        case BattleGate::kNone: return true;
    }
    return false;
}

int battleSubCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    if (thread.m_codeFault || reserved(sub)) {
        return next(thread, pos);
    }
    const BattleSubRow* row = findBattleSubRow(sub);
    if (row == nullptr) {
        return next(thread, pos);
    }
    BattleScriptCall call;
    call.sub = sub;
    call.acting = thread.getChrId();
    call.frameTime = script.m_frameTime;
    call.threadFlags = &thread.m_flags;
    call.thread = &thread;
    // Starts from the script's present result, so a sub-command that sets none leaves it unchanged
    // when it is written back.
    call.result = script.m_intResult;
    if (row->read != nullptr) {
        (void)row->read(script, thread, pos, call);
    } else {
        readOperands(script, thread, pos, row->operands, call);
    }
    if (thread.m_codeFault) {
        // The dispatch reports the cut script and ends the thread.
        return 0;
    }
    // Done before the gate is examined, so a query outside its battle answers 0.
    if (row->zeroResult) {
        call.result = 0;
    }
    KX3App* app = getApp();
    BattleProcBase* battle = app != nullptr ? app->getBattleProc() : nullptr;
    const bool open = gateOpen(row->gate, battle);
    if (row->act != nullptr) {
        // An act function runs even with the gate closed and then gets a null battle, so it has to
        // cope with null.
        row->act(script, call, open ? battle : nullptr);
    } else if (open && battle != nullptr) {
        (void)battle->runScriptCall(call);
    }
    // Stored before the wait check, so a waiting sub-command without zeroResult finds its own last
    // result on the next run.
    script.m_intResult = call.result;
    if (call.wait) {
        return 0;
    }
    return next(thread, pos);
}

}  // namespace

const BattleSubRow* findBattleSubRow(std::uint8_t sub) {
    static const SubTable table;
    return sub <= kLastSubCommand ? table.rows[sub] : nullptr;
}

void registerBattleCommand(ScriptCommand* scene) { scene[51] = battleSubCommand; }

}  // namespace ScriptCommands
