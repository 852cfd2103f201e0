// The field parameter setter of both tables and the scene commands on the
// temporary flags, the script-menu mark, the break-drop list and the wait
// for a button.
#include "game/app/kx3_app.h"
#include "game/script/break_drops.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

namespace ScriptCommands {

namespace {

// The value is an expression, evaluated from the position behind the kind byte. The fault test
// follows both reads, so a value from broken code is not stored.
int setFieldParamCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t kind = thread.readCode<std::uint8_t>(pos);
    const std::int32_t value = expression(script, thread, pos, 0);
    if (KX3App* app = getApp(); app != nullptr && !thread.m_codeFault) {
        app->setSystemValue(kind, value);
    }
    return next(thread, pos);
}

// Op 0 sets, 1 resets, 2 tests and 4 clears all temporary flags; other ops do nothing. The flag
// operand is present for every op, even for 4, which ignores it.
int tempFlagCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::uint16_t flag = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    if (app == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    switch (op) {
        case 0: app->setTempFlag(flag); break;
        case 1: app->resetTempFlag(flag); break;
        case 2: script.m_intResult = app->checkTempFlag(flag) ? 1 : 0; break;
        case 4: app->clearTempFlags(); break;
        default: break;
    }
    return next(thread, pos);
}

// Op 0 asks whether the script is in its skip state and answers 1 if so; otherwise the integer
// result keeps its earlier value. Value 1 also raises the menu hold bit, for op 0 only during a
// skip, for op 1 in either case.
int scriptMenuMarkCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    const std::uint8_t value = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    if (app == nullptr || thread.m_codeFault) {
        return next(thread, pos);
    }
    if (op == 0 && script.m_skip == 1) {
        script.m_intResult = 1;
    }
    if ((op == 0 && script.m_skip == 1 && value == 1) || (op == 1 && value == 1)) {
        // The bit is merged into the current state flags, so the others survive.
        app->setStateFlags(app->getStateFlags() | kMenuHoldBit);
    }
    return next(thread, pos);
}

// Only op 1 carries an item and an amount. They are read inside that branch, because reading them
// for another op would run into the code that follows.
int breakObjectDropCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t op = thread.readCode<std::uint8_t>(pos);
    if (op == 1) {
        const std::uint16_t item = thread.readCode<std::uint16_t>(pos);
        const std::int32_t amount = thread.readCode<std::int32_t>(pos);
        if (!thread.m_codeFault) {
            (void)addBreakDrop(item, amount);
        }
    } else if (op == 0) {
        clearBreakDrops();
    } else if (op == 2) {
        script.m_intResult = getBreakObjectId();
    }
    return next(thread, pos);
}

// The buttons in the order they are tested: the mask bit and its action.
struct ButtonBit {
    // This value is tested against the script's mask and is also what the script gets back as the
    // pressed button.
    std::uint32_t bit;
    std::uint32_t action;
    // Chooses the query: checkAction for the game actions, isPadAction for the pad buttons.
    bool gameAction;
};

// The order is the priority when several buttons are down: with 0x8000 and 0x1 both pressed and
// both in the mask, the result is 0x8000. The action cannot be worked out from the bit's position,
// since 0x80 maps to 7 but 0x100 to 9.
constexpr ButtonBit kButtons[] = {
    {0x8000, 1000, true}, {0x10000, 1001, true}, {0x1, 0, false},    {0x2, 1, false},   {0x4, 2, false},
    {0x8, 3, false},      {0x10, 4, false},      {0x20, 5, false},   {0x40, 6, false},  {0x80, 7, false},
    {0x100, 9, false},    {0x200, 10, false},    {0x400, 11, false}, {0x800, 12, false}, {0x1000, 13, false},
    {0x2000, 14, false},  {0x4000, 15, false},
};

// Returns 0 without moving on while no wanted button is down, so the command runs again. Once one
// is found, its bit goes into the integer result and into the chosen work value.
int waitButtonCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t workIndex = thread.readCode<std::uint8_t>(pos);
    const std::uint32_t mask = thread.readCode<std::uint32_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    // An event skip never waits for the player.
    if (ScriptEventControl* events = getEventControl(); events != nullptr && events->isBusy()) {
        // Result 0 tells the script that no button ended the wait. The work value is left as it
        // was.
        script.m_intResult = 0;
        return next(thread, pos);
    }
    std::uint32_t pressed = 0;
    for (const ButtonBit& button : kButtons) {
        // Buttons outside the mask are ignored. A mask with none of the table's bits, such as 0,
        // therefore waits until the event control is busy.
        if ((mask & button.bit) == 0) {
            continue;
        }
        const bool down = button.gameAction ? app->checkAction(static_cast<std::int32_t>(button.action), 1)
                                            : app->isPadAction(button.action, 1, true);
        if (down) {
            pressed = button.bit;
            break;
        }
    }
    if (pressed == 0) {
        return 0;
    }
    script.m_intResult = static_cast<std::int32_t>(pressed);
    app->setWork(workIndex, script.m_intResult);
    return next(thread, pos);
}

}  // namespace

// Only entry 8 goes into both tables; the other commands are for the scene table, which must reach
// at least index 223.
void registerFlagWaitCommands(ScriptCommand* base, ScriptCommand* scene) {
    base[8] = setFieldParamCommand;
    scene[8] = setFieldParamCommand;
    scene[25] = tempFlagCommand;
    scene[133] = scriptMenuMarkCommand;
    scene[199] = breakObjectDropCommand;
    scene[223] = waitButtonCommand;
}

}  // namespace ScriptCommands
