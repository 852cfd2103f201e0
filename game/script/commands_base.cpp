// Base commands of both tables: switch, the test trace, script variables,
// function-work values and call arguments, scenario flags, the status word,
// waits and work values.
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/timed_wait.h"
#include "game/script/script_text.h"
#include "game/script/function_work.h"
#include "game/script/script_image.h"

namespace ScriptCommands {

namespace {

// Decodes the commands that both tables share, moving variables, function-work slots, call
// arguments, flags and work values between the script and the app. A handler reads its operands
// with a moving position and normally returns through next, which receives the offset where the
// script goes on; for the switch that is a jump target. The waits return what timedWait gives
// instead. Handlers that write to the app do so only after checking for a code fault, while the
// position still moves past the operands. registerBaseCommands enters the same handlers in both
// tables.
int switchCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    // The source word is skipped, not stored.
    std::uint32_t pos = thread.m_codeOffset + 5;
    const std::int32_t value = expression(script, thread, pos, 0);
    const std::uint8_t count = thread.readCode<std::uint8_t>(pos);
    std::uint32_t target = 0;
    bool matched = false;
    // Every case is read even after a match, because the fallback target stands behind the last
    // one. The first match wins: value 3 with cases 1 to A, 3 to B and 3 to C goes to B. With a
    // count of 0 the fallback is taken.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t caseValue = thread.readCode<std::int32_t>(pos);
        const std::uint32_t caseTarget = thread.readCode<std::uint32_t>(pos);
        if (!matched && caseValue == value) {
            matched = true;
            target = caseTarget;
        }
    }
    const std::uint32_t fallback = thread.readCode<std::uint32_t>(pos);
    return next(thread, matched ? target : fallback);
}

// Puts the operand into the script's integer or string result and logs it with the script and
// function names. Op 4 restarts the clock that op 3 prints, so the two together time a stretch of
// script. An unknown op is taken to have no operands.
int testCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const char* function = thread.getCurrentFunctionName();
    switch (op) {
        case 0: {
            const std::int32_t value = typedInt(script, thread, pos);
            script.m_intResult = value;
            frameworkLog(0, "test( %d ) : %s, \"%s\"\n", value, imageScriptName(thread), function);
            break;
        }
        case 1: {
            const float value = typedFloat(script, thread, pos);
            script.m_intResult = thousandths(value);
            frameworkLog(0, "testf( %f ) : %s, \"%s\"\n", static_cast<double>(value), imageScriptName(thread), function);
            break;
        }
        case 2:
        case 3: {
            // Zeroed first, so setStrResult gets a terminated string even if the read writes
            // nothing.
            char text[192] = {};
            readTypedOperand(&script, nullptr, nullptr, text, sizeof text, pos, &thread);
            script.setStrResult(text);
            if (op == 2) {
                frameworkLog(0, "tests( %s ) : %s, \"%s\"\n", text, imageScriptName(thread), function);
            } else {
                frameworkLog(0, "test_time( %s, %f ) : %s, \"%s\"\n", text, timingClockSeconds(), imageScriptName(thread),
                             function);
            }
            break;
        }
        case 4: resetTimingClock(); break;
        default: break;
    }
    return next(thread, pos);
}

int setIntVarCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    // The variable's present value goes in as the last argument and the returned value replaces
    // it.
    const std::int32_t value = expression(script, thread, pos, script.getVar(index));
    script.setVar(index, value);
    return next(thread, pos);
}

int setStrVarCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    const char* value = stringExpression(script, thread, pos);
    // The index is checked only after the expression has been evaluated, so a bad index drops the
    // value but the position still gets past the operand.
    if (index < KX3Script::kVarCount) {
        copyBounded(script.m_strVars[index], KX3Script::kStringSize, value);
    }
    return next(thread, pos);
}

// Type 0 writes an integer slot and type 1 a string slot of the running function. If there is no
// work or the slot is out of range, the expression is still evaluated to find the command's end,
// and its value is dropped.
int setFuncWorkCommand(KX3Script& script, ScriptThread& thread, std::uint8_t opcode) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t type = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t slot = thread.readCode<std::uint8_t>(pos);
    FunctionWork* work = thread.m_work;
    if (type == 0) {
        const bool exists = work != nullptr && slot < work->m_ints.count();
        const std::int32_t value = expression(script, thread, pos, exists ? work->m_ints[slot] : 0);
        // The expression may have run commands that changed the thread's work.
        work = thread.m_work;
        if (work != nullptr && slot < work->m_ints.count()) {
            work->m_ints[slot] = value;
        }
        return next(thread, pos);
    }
    if (type == 1) {
        const char* value = stringExpression(script, thread, pos);
        work = thread.m_work;
        if (work != nullptr && slot < work->m_strings.count()) {
            Zizuz::PString::assign(work->m_strings[slot].m_buffer, value);
        }
        return next(thread, pos);
    }
    // Without a known operand form the command has no length: the thread stops here.
    frameworkLog(1, "%s(%d): command %d with type %d is not a command\n", thread.scriptNameForMessages(),
                 static_cast<int>(thread.m_line), opcode, type);
    thread.finish();
    return 0;
}

// Copies an argument of the current call into a function-work slot when the wanted type and the
// argument's kind agree. An argument number beyond kArgumentCount counts as kind 0: a type 0 read
// then stores 0, while a type 1 read ends in the mismatch message. After that message the slot
// keeps its old value and the script goes on.
int getCallArgCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t type = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t slot = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t argument = thread.readCode<std::uint8_t>(pos);
    const bool inRange = argument < ScriptThread::kArgumentCount;
    const std::uint8_t kind = inRange ? thread.m_arguments[argument].m_kind : 0;
    FunctionWork* work = thread.m_work;
    if (type == 0 && kind == 0) {
        if (work != nullptr && slot < work->m_ints.count()) {
            work->m_ints[slot] = inRange ? thread.m_arguments[argument].m_value : 0;
        }
        return next(thread, pos);
    }
    if (type == 1 && kind == 1) {
        const char* text = thread.getArgumentString(argument);
        // A null string falls through to the same message as a wrong kind.
        if (text != nullptr) {
            if (work != nullptr && slot < work->m_strings.count()) {
                Zizuz::PString::assign(work->m_strings[slot].m_buffer, text);
            }
            return next(thread, pos);
        }
    }
    frameworkLog(1, "'引数 %d' の型が呼び出し元と一致していません。[%s][%s]\n", argument, imageScriptName(thread),
                 thread.getCurrentFunctionName());
    return next(thread, pos);
}

// Serves three opcodes: 16 sets the flag, 17 resets it and 18 toggles it.
int flagCommand(KX3Script&, ScriptThread& thread, std::uint8_t opcode) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t flag = thread.readCode<std::uint16_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        if (opcode == 16) {
            app->setFlag(flag);
        } else if (opcode == 17) {
            app->resetFlag(flag);
        } else {
            app->toggleFlag(flag);
        }
    }
    return next(thread, pos);
}

int systemBitsCommand(KX3Script&, ScriptThread& thread, std::uint8_t opcode) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint32_t mask = thread.readCode<std::uint32_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        const std::uint32_t word = app->getStateFlags();
        if (opcode == 19) {
            app->setStateFlags(word | mask);
        } else if (opcode == 20) {
            app->setStateFlags(word & ~mask);
        } else {
            // The toggle treats the mask as one unit: if any of its bits is set, all are cleared,
            // otherwise all are set. Word 4 with mask 6 becomes 0, where an exclusive or would
            // give 2.
            app->setStateFlags((word & mask) != 0 ? word & ~mask : word | mask);
        }
    }
    return next(thread, pos);
}

int waitCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    std::uint32_t time = thread.readCode<std::uint16_t>(pos);
    if (thread.m_codeFault) {
        return 0;
    }
    // While m_skip is 1 the target becomes 0, whatever the operand says.
    if (script.m_skip == 1) {
        time = 0;
    }
    // Hundred-thousandths of a second; a scene thread's speed factor scales the target.
    return timedWait(thread, pos, frameUnits(script.m_frameTime, 100000.0f), [&] {
        // The operand is in milliseconds: 500 becomes 50000 hundred-thousandths, half a second.
        // The largest operand, 65535, gives 6553500, which fits in 32 bits.
        std::uint32_t target = time * 100;
        // The cast is unchecked, so kind 1 must be set on ScriptScnThread objects alone. A speed
        // of 2 turns a target of 50000 into 25000; a speed of 0 leaves it unscaled and avoids the
        // division.
        if (thread.m_threadKind == 1) {
            const float speed = static_cast<ScriptScnThread&>(thread).m_speed;
            if (speed != 0.0f) {
                target = frameUnits(static_cast<float>(target) / speed, 1.0f);
            }
        }
        return target;
    });
}

// Counts in thousandths of a second, not the finer unit of waitCommand, and looks at neither
// m_skip nor a thread's speed. When high is not above low there is no range to draw from and low
// is used: 500 and 200 wait 500.
int waitRandomCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t low = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t high = thread.readCode<std::uint16_t>(pos);
    if (thread.m_codeFault) {
        return 0;
    }
    return timedWait(thread, pos, frameUnits(script.m_frameTime, 1000.0f),
                     [&] { return high > low ? randomIntRange(low, high) : std::uint32_t{low}; });
}

int setWorkCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t n = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    // Without an app the expression starts from 0 and is still evaluated, since only that moves
    // the position past it.
    const std::int32_t value = expression(script, thread, pos, app != nullptr ? app->getWork(n) : 0);
    if (app != nullptr && !thread.m_codeFault) {
        app->setWork(n, value);
    }
    return next(thread, pos);
}

}  // namespace

// The opcode is the index into both arrays, so an entry added here must stay below the base
// table's 29; the highest now is 24. A handler that serves several opcodes is listed once for
// each.
void registerBaseCommands(ScriptCommand* base, ScriptCommand* scene) {
    const struct {
        std::uint8_t opcode;
        ScriptCommand handler;
    } shared[] = {
        {6, switchCommand},       {7, testCommand},       {10, setIntVarCommand},  {11, setStrVarCommand},
        {13, setFuncWorkCommand}, {14, getCallArgCommand}, {16, flagCommand},      {17, flagCommand},
        {18, flagCommand},        {19, systemBitsCommand}, {20, systemBitsCommand}, {21, systemBitsCommand},
        {22, waitCommand},        {23, waitRandomCommand}, {24, setWorkCommand},
    };
    for (const auto& entry : shared) {
        base[entry.opcode] = entry.handler;
        scene[entry.opcode] = entry.handler;
    }
}

}  // namespace ScriptCommands
