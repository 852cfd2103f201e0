// Scene commands on scenario flags, work values, help flags, a scene
// thread's end hook and default blend time, and the brave-point requests
// that a battle carries out.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/command_support.h"
#include "game/script/script_image.h"

namespace ScriptCommands {

namespace {

// Script selectors that setEndHookCommand accepts as the home of a hook function. Any other
// selector is logged and leaves the thread without a hook.
constexpr std::uint32_t kThisScript = 11;
constexpr std::uint32_t kCommonAnimationScript = 15;
constexpr std::uint32_t kCharacterAnimationScript = 16;

// Applies one operation to each flag from first to last, both included: op 0 sets, 1 resets, 2
// toggles. With first 5 and last 7 the flags 5, 6 and 7 change.
int flagRangeCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t first = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t last = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    // The three operands are read before this test, so the refused cases still hand on a position
    // behind them. A reversed range is passed over without a message.
    if (thread.m_codeFault || app == nullptr || op > 2 || first > last) {
        return next(thread, pos);
    }
    // A range reaching past the scenario flags is refused whole, so a range
    // to 65535 neither runs away nor changes some flags and not others.
    if (last >= KX3App::kFlagCount) {
        frameworkLog(1, "%s(%d): flag_range(%d, %d) lies past the last scenario flag %d\n",
                     thread.scriptNameForMessages(), static_cast<int>(thread.m_line), first, last,
                     static_cast<int>(KX3App::kFlagCount - 1));
        return next(thread, pos);
    }
    // The counter is wider than the 16-bit operands, and flag never exceeds last inside the loop,
    // so the cast below loses nothing.
    for (std::uint32_t flag = first; flag <= last; ++flag) {
        const auto number = static_cast<std::uint16_t>(flag);
        if (op == 0) {
            app->setFlag(number);
        } else if (op == 1) {
            app->resetFlag(number);
        } else {
            app->toggleFlag(number);
        }
    }
    return next(thread, pos);
}

// Puts the same signed value into work values 10 and 11, the pair that addWorkPairCommand later
// changes and clearWorkPairCommand sets to zero.
int setWork1011Command(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::int16_t value = thread.readCode<std::int16_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        app->setWork(10, value);
        app->setWork(11, value);
    }
    return next(thread, pos);
}

// Op 0 turns the help flag on and op 1 turns it off; a larger op only consumes its operands.
int helpFlagCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint16_t op = thread.readCode<std::uint16_t>(pos);
    const std::uint16_t id = thread.readCode<std::uint16_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault && op <= 1) {
        app->set_help_flag(id, op == 0);
    }
    return next(thread, pos);
}

// Looks up a function by name in the script the selector picks, and stores selector and function
// index on the scene thread.
int setEndHookCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const char* name = thread.readCodeString(pos);
    const std::uint16_t selector = thread.readCode<std::uint16_t>(pos);
    // The cast below holds only for thread kind 1, so this test has to come before it.
    if (thread.m_codeFault || thread.m_threadKind != 1) {
        return next(thread, pos);
    }
    auto& scene = static_cast<ScriptScnThread&>(thread);
    if (thread.m_kindId != 1 && thread.m_kindId != 7) {
        frameworkLog(1, "set_endhook_function(): aniかcommonしか対応していません。: %s\n", thread.scriptNameForMessages());
        return next(thread, pos);
    }
    // The old hook is dropped before the selector and the name are checked. From here on, a
    // refused selector, a name of three characters or fewer, or an unknown function leaves the
    // thread with no hook.
    scene.m_endHookSelector = 0;
    scene.m_endHookIndex = 0;
    if (selector != kThisScript && selector != kCommonAnimationScript && selector != kCharacterAnimationScript) {
        frameworkLog(1, "set_endhook_function(%d, %s) で呼べるのは ScpThis[%d], ScpAniChr[%d], ScpAniCom[%d]  \n",
                     selector, name, kThisScript, kCharacterAnimationScript, kCommonAnimationScript);
        return next(thread, pos);
    }
    if (std::strlen(name) <= 3) {
        return next(thread, pos);
    }
    KX3Script* hookScript = scene.getScriptBySelector(selector);
    // A missing script counts as a function not found. Index 0 is turned down together with -1, as
    // 0 is what the cleared fields hold.
    const std::int32_t index = hookScript != nullptr ? findFunctionIndex(hookScript->m_image, name) : -1;
    if (index > 0) {
        scene.m_endHookSelector = selector;
        scene.m_endHookIndex = static_cast<std::uint16_t>(index);
    }
    return next(thread, pos);
}

int setDefaultBlendTimeCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const float seconds = thread.readCode<float>(pos);
    if (!thread.m_codeFault && thread.m_threadKind == 1) {
        static_cast<ScriptScnThread&>(thread).m_defaultBlendTime = seconds;
    }
    return next(thread, pos);
}

// Serves two opcodes: 203 raises the keep request and 204 the restore request. Only operand 0
// raises one; another value changes nothing and does not withdraw an earlier request.
int bravePointsCommand(KX3Script&, ScriptThread& thread, std::uint8_t opcode) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t flag = thread.readCode<std::uint8_t>(pos);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault && flag == 0) {
        (opcode == 203 ? app->m_keepBravePointsRequest : app->m_restoreBravePointsRequest) = 1;
    }
    return next(thread, pos);
}

}  // namespace

// The table must reach at least index 204. Opcodes 203 and 204 share a handler, which tells them
// apart by its opcode argument.
void registerFlagWorkCommands(ScriptCommand* scene) {
    scene[113] = flagRangeCommand;
    scene[128] = setDefaultBlendTimeCommand;
    scene[136] = setWork1011Command;
    scene[153] = helpFlagCommand;
    scene[174] = setEndHookCommand;
    scene[203] = bravePointsCommand;
    scene[204] = bravePointsCommand;
}

}  // namespace ScriptCommands
