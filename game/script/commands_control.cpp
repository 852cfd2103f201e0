// Control-flow commands of both tables: end, return, call, jump,
// jump_function, if, the line-only commands, function works, arguments and
// execute on another thread.
#include <cstring>
#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/script/command_support.h"
#include "game/script/script_text.h"
#include "game/script/function_work.h"
#include "game/script/script_image.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {


// Moves the stored offset past the one-byte opcode before finish(), so a finished thread no longer
// points at its end command.
int endCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    thread.m_codeOffset += 1;
    thread.finish();
    return 0;
}

// Undoes one call by popping four values: return offset, function index, caller script and the
// caller's function work. Whatever saves a frame has to push them in the reverse order, work first
// and return offset last.
int returnCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t pos = thread.m_codeOffset + 1;
    const auto returnOffset = static_cast<std::uint32_t>(thread.m_stack.pop());
    const auto index = static_cast<std::int32_t>(thread.m_stack.pop());
    auto* caller = reinterpret_cast<KX3Script*>(static_cast<std::uintptr_t>(thread.m_stack.pop()));
    auto* work = reinterpret_cast<FunctionWork*>(static_cast<std::uintptr_t>(thread.m_stack.pop()));
    // Releases the work of the function being left. This has to come before m_work is overwritten
    // with the caller's work below, or the thread would lose its pointer to the one it should
    // release.
    thread.releaseFunctionWork(false);
    // A return offset of 0 marks a function with no caller, so the thread ends here and the other
    // three popped values are not used.
    if (returnOffset == 0) {
        thread.m_flags = 0;
        thread.m_codeOffset = pos;
        thread.finish();
        return 0;
    }
    thread.attachScript(caller);
    thread.m_functionScript = caller;
    thread.m_functionIndex = index;
    // The index counts functions of the caller's script, so the name is looked up in m_image after
    // attachScript has been given the caller.
    const char* name = ScriptImage::functionName(thread.m_image, static_cast<std::uint32_t>(index));
    copyBounded(thread.m_functionName, sizeof thread.m_functionName, name);
    thread.m_work = work;
    thread.m_codeOffset = returnOffset;
    return 1;
}

// Reads script selector, function name and argument count, then evaluates the arguments straight
// into the thread's own slots. All operands are consumed before the target is looked up, so a call
// that can't be made still continues at the right offset.
int callCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t selector = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    const std::uint8_t count = thread.readCode<std::uint8_t>(pos);
    // Cleared first, so that slots beyond the new count don't keep values from an earlier call.
    thread.clearArguments();
    readArguments(script, thread, pos, count, thread.m_arguments);
    if (thread.m_codeFault) {
        return 0;
    }
    KX3Script* target = getScriptBySelector(&script, &thread, selector);
    if (target == nullptr || target->m_image == nullptr) {
        return next(thread, pos);
    }
    // pos, the offset right behind the arguments, is handed over with the call. On success next()
    // must not run, because it would send the thread on to pos instead of into the function.
    if (!thread.callFunction(target, name, pos)) {
        return next(thread, pos);
    }
    return 1;
}

// The operand is a complete code offset, so it goes to next() as it stands, with nothing added for
// the current position.
int jumpCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint32_t target = thread.readCode<std::uint32_t>(pos);
    return next(thread, target);
}

// Switches the thread to another function for good. Unlike call, its operands start right behind
// the opcode, with no line word, and it takes no arguments.
int jumpFunctionCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.m_codeOffset + 1;
    const std::uint8_t selector = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    if (thread.m_codeFault) {
        return 0;
    }
    KX3Script* target = getScriptBySelector(&script, &thread, selector);
    if (target == nullptr || target->m_image == nullptr) {
        return next(thread, pos);
    }
    // The name lives in the image being left: keep a copy.
    char wanted[48];
    copyBounded(wanted, sizeof wanted, name);
    // The order matters: the end hook runs while the old script and its work are still in place,
    // then the work is released. Setting the stack depth to 0 drops the frames saved by earlier
    // calls, so a later return can't lead back into the functions left here.
    if (thread.m_flags != 0) {
        thread.runEndHook();
    }
    thread.releaseFunctionWork(true);
    thread.m_stack.m_depth = 0;
    thread.attachScript(target);
    // By now the old function is torn down, so a failed start returns 0 instead of going on at
    // pos.
    if (!thread.startFunction(wanted, true, false, true)) {
        return 0;
    }
    return 1;
}

// The condition is followed by the offset to take when it is 0. A value of 5 or -1 continues right
// behind that offset operand; a value of 0 goes to elseOffset.
int ifCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::int32_t value = expression(script, thread, pos, 0);
    const std::uint32_t elseOffset = thread.readCode<std::uint32_t>(pos);
    return next(thread, value != 0 ? pos : elseOffset);
}

// readLineWord returns the offset behind the line word, which for these commands is already the
// next command.
int lineCommand(KX3Script&, ScriptThread& thread, std::uint8_t) { return next(thread, thread.readLineWord()); }

// Fits only opcodes without a line word or operands, since it moves on by exactly one byte.
int nopCommand(KX3Script&, ScriptThread& thread, std::uint8_t) { return next(thread, thread.m_codeOffset + 1); }

// Appends n values to the current function's work: zeros for kind 0, strings for kind 1. For
// another kind, held counts as 0 and the loop adds nothing.
int addFunctionWorkCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t n = thread.readCode<std::uint8_t>(pos);
    FunctionWork* work = thread.m_work;
    if (work == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    // Real scripts keep a handful of values; one that keeps adding is ended
    // before the work area grows for the thread's whole life.
    const std::uint32_t held = kind == 0 ? work->m_ints.count() : kind == 1 ? work->m_strings.count() : 0;
    // Tested before the first push, so a refused command adds none of its values. Reaching the
    // limit exactly is still allowed.
    if (held + n > FunctionWork::kValueLimit) {
        frameworkLog(1, "%s(%d): the function work of %s holds at most %u values of a kind\n",
                     thread.scriptNameForMessages(), static_cast<int>(thread.m_line), work->m_functionName,
                     FunctionWork::kValueLimit);
        thread.finish();
        return 0;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        if (kind == 0) {
            work->m_ints.pushBack(0);
        } else if (kind == 1) {
            // One string is empty; several are unset until written.
            Zizuz::PString entry;
            if (n == 1) {
                Zizuz::PString::assign(entry.m_buffer, "");
            }
            work->m_strings.pushBack(entry);
            Zizuz::PString::release(entry.m_buffer);
        }
    }
    return next(thread, pos);
}

// Copies an argument of the running function into the script's result. The results are cleared
// first, so a failed request doesn't leave an older result behind.
int getArgumentCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t wanted = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t index = thread.readCode<std::uint8_t>(pos);
    script.clearResults();
    // An index past the last slot gives a null slot, which counts as kind 0: asking for an integer
    // there yields 0 without a message, asking for a string ends in the message below.
    const ScriptArgument* slot = index < ScriptThread::kArgumentCount ? &thread.m_arguments[index] : nullptr;
    const std::uint8_t kind = slot != nullptr ? slot->m_kind : 0;
    if (wanted == 0 && kind == 0) {
        script.m_intResult = slot != nullptr ? slot->m_value : 0;
        return next(thread, pos);
    }
    // An empty string counts as not obtained and falls through to the message.
    if (wanted == 1 && kind == 1) {
        const char* text = thread.getArgumentString(index);
        if (text != nullptr && text[0] != '\0') {
            script.setStrResult(text);
            return next(thread, pos);
        }
    }
    frameworkLog(1, "get_argument(%d, %d): 引数取得できませんでした。[%s][%s]\n", kind, index,
                 thread.m_image != nullptr ? ScriptImage::scriptName(thread.m_image) : "", thread.m_functionName);
    return next(thread, pos);
}

// Starts a function on another thread. Target 0xFFFF picks scene thread 0 to 9 by number; another
// id picks animation thread 0 to 3 of that character.
int executeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t targetId = thread.readCode<std::uint16_t>(pos);
    const std::uint8_t number = thread.readCode<std::uint8_t>(pos);
    const char* name = thread.readCodeString(pos);
    const std::uint8_t selector = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t count = thread.readCode<std::uint8_t>(pos);
    // The arguments are evaluated into local slots because the chosen thread may be the running
    // one, whose own arguments are replaced further down. The unset text marks slots that receive
    // no argument.
    ScriptArgument slots[ScriptThread::kArgumentCount];
    for (ScriptArgument& slot : slots) {
        copyBounded(slot.m_text, sizeof slot.m_text, ScriptThread::kUnsetText);
    }
    readArguments(script, thread, pos, count, slots);
    if (thread.m_codeFault) {
        return 0;
    }
    KX3Script* target = getScriptBySelector(&script, &thread, selector);
    ScriptThread* other = nullptr;
    std::uint16_t chrId = 0xFFFF;
    ScriptFieldMap* field = getFieldMap();
    if (targetId == 0xFFFF) {
        if (number > 9) {
            return next(thread, pos);
        }
        frameworkLog(2, "execute( null, %d, %s)\n", number, name);
        other = field != nullptr ? field->getSceneThread(number) : nullptr;
    } else if (number <= 3) {
        ScriptCharacter* character = script.resolveChara(targetId, &thread, 0);
        if (character != nullptr) {
            other = character->getAnimationThread(number);
            chrId = character->getId();
        }
    }
    if (other == nullptr) {
        return next(thread, pos);
    }
    // Copied before init and attachScript, since name points into the running script's code and
    // other may be this very thread.
    char wanted[48];
    copyBounded(wanted, sizeof wanted, name);
    other->init();
    // With arguments, all slots are written, and the unset marker turns into an empty string. With
    // a count of 0 this block leaves the other thread's slots alone.
    if (count > 0) {
        other->clearArguments();
        for (std::uint32_t i = 0; i < ScriptThread::kArgumentCount; ++i) {
            other->m_arguments[i].m_kind = slots[i].m_kind;
            other->m_arguments[i].m_value = slots[i].m_value;
            const bool unset = _stricmp(slots[i].m_text, ScriptThread::kUnsetText) == 0;
            copyBounded(other->m_arguments[i].m_text, sizeof other->m_arguments[i].m_text, unset ? "" : slots[i].m_text);
        }
    }
    // The thread kind has to be checked before the cast. A thread picked through target 0xFFFF
    // gets 0xFFFF as its character id.
    if (other->m_threadKind == 1) {
        static_cast<ScriptScnThread*>(other)->m_chrId = chrId;
    }
    other->attachScript(target);
    other->startFunction(wanted, true, false, true);
    if (other == &thread) {
        // The thread started a function on itself: it goes on there next frame.
        return 0;
    }
    return next(thread, pos);
}

}  // namespace

// Evaluates count operands into slots and moves pos behind them. It stops at a code fault, leaving
// the remaining slots as they were, so callers prepare the slots beforehand and test m_codeFault
// afterwards.
void readArguments(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, std::uint32_t count,
                   ScriptArgument* slots) {
    for (std::uint32_t i = 0; i < count && !thread.m_codeFault; ++i) {
        std::int32_t value = 0;
        char text[192] = {};
        const bool isString = readTypedOperand(&script, &value, nullptr, text, sizeof text, pos, &thread);
        // Surplus operands are still read, only not stored. With two more than kArgumentCount, the
        // last two are dropped and pos still ends behind the list.
        if (i >= ScriptThread::kArgumentCount) {
            continue;
        }
        slots[i].m_kind = isString ? 1 : 0;
        slots[i].m_value = isString ? 0 : value;
        copyBounded(slots[i].m_text, sizeof slots[i].m_text, isString ? text : "");
    }
}

// Fills both tables by opcode. The opcode is the index, so base needs at least 29 entries and
// scene at least 165.
void registerControlCommands(ScriptCommand* base, ScriptCommand* scene) {
    const struct {
        std::uint8_t opcode;
        ScriptCommand handler;
    } shared[] = {
        {0, endCommand},       {1, returnCommand},       {2, callCommand},  {3, jumpCommand},
        {4, jumpFunctionCommand}, {5, ifCommand},        {9, lineCommand},  {12, addFunctionWorkCommand},
        {15, lineCommand},     {26, getArgumentCommand}, {27, nopCommand},  {28, nopCommand},
    };
    for (const auto& entry : shared) {
        base[entry.opcode] = entry.handler;
        scene[entry.opcode] = entry.handler;
    }
    // Opcode 25 is set here in the base table alone, and 30 in the scene table alone.
    base[25] = nopCommand;
    scene[30] = executeCommand;
    for (std::uint8_t opcode : {95, 109, 139, 159, 164}) {
        scene[opcode] = lineCommand;
    }
}

}  // namespace ScriptCommands
