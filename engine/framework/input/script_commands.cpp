// The commands of a command file (all but "Frames", which the player runs):
// time step, frame-rate lines, rendering with a screenshot, key, pad button
// and mouse presses, recorded input, echo and quit.
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/framework/application.h"
#include "engine/framework/input/application_script.h"
#include "engine/framework/input/command_player.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/input/recorded_input.h"

namespace Zizuz {
namespace PFramework {

namespace {

// The text up to the first ",", in a bounded copy.
void textBeforeComma(char* out, std::size_t capacity, const char* text) {
    // A comma ends the text, so "run1,60" gives "run1". Without a comma the whole text is taken,
    // and an empty text gives an empty copy.
    const char* comma = std::strchr(text, ',');
    std::size_t length = comma != nullptr ? static_cast<std::size_t>(comma - text) : std::strlen(text);
    // One byte is kept for the terminator: a 256-byte buffer takes at most 255 characters and the
    // rest is cut off. The capacity must be at least 1, or the subtraction wraps around.
    if (length > capacity - 1) {
        length = capacity - 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// A command may be run with null arguments, while strchr, sscanf and "%s" all need a real string.
const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

// The key of a key command; a name without one is refused with a line, as
// nothing could be pressed for it.
bool resolveKey(const char* command, const char* name, std::int32_t& key) {
    // A negative index is the lookup's answer for an unknown name. It must not get past this
    // check, because the callers index m_logical with the key directly.
    key = findScriptKeyIndex(name);
    if (key < 0) {
        logPrintf(1, "Unrecognised key '%s' passed to %s()\n", name, command);
        return false;
    }
    return true;
}

// Writes the state and returns without running an update, unlike runKeypressCommand, so the
// command file decides how many frames pass before the matching KeyUp.
PResult setKey(PApplication& app, const char* command, const char* name, std::uint8_t state) {
    std::int32_t key = 0;
    // The name is resolved before the keyboard is looked at, so an unknown key is reported even
    // when no keyboard is present.
    if (!resolveKey(command, orEmpty(name), key)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Only the first keyboard slot is driven. An empty slot is no error: the command succeeds and
    // does nothing.
    if (PInputDeviceKeyboard* keyboard = app.inputMapper->m_keyboards[0]) {
        keyboard->m_logical[key] = state;
    }
    return ZE_RESULT_NO_ERROR;
}

bool resolveButton(const char* name, std::int32_t& button) {
    button = findScriptButtonIndex(name);
    if (button < 0) {
        logPrintf(1, "Unrecognised argument '%s' passed to Buttonpress()\n", name);
        return false;
    }
    return true;
}

PResult setButton(PApplication& app, const char* name, std::uint8_t state) {
    PInputDevicePad* pad = app.inputMapper->m_pads[0];
    // The pad comes before the name here: without one the command succeeds whatever the name is,
    // whereas runButtonpressCommand resolves the name first.
    if (pad == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    std::int32_t button = 0;
    if (!resolveButton(orEmpty(name), button)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    pad->m_logical[button] = state;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

// Stops at the first entry that cannot be added; the commands added before it stay in the table.
void registerCommands(PApplicationScript& script) {
    static constexpr struct {
        const char* name;
        PScriptCommandHandler handler;
    } kCommands[] = {
        {"Frames", &runFramesCommand},          {"Timestep", &runTimestepCommand},
        {"Framerate", &runFramerateCommand},    {"MinFramerate", &runMinFramerateCommand},
        {"RenderFrame", &runRenderFrameCommand}, {"Keypress", &runKeypressCommand},
        {"KeyDown", &runKeyDownCommand},        {"KeyUp", &runKeyUpCommand},
        {"Buttonpress", &runButtonpressCommand}, {"ButtonDown", &runButtonDownCommand},
        {"ButtonUp", &runButtonUpCommand},      {"Mousepress", &runMousepressCommand},
        {"InputSource", &runInputSourceCommand}, {"Expect", &runExpectCommand},
        {"Echo", &runEchoCommand},              {"Quit", &runQuitCommand},
    };
    for (const auto& command : kCommands) {
        if (!script.addCommand(command.name, command.handler)) {
            logPrintf(7, "The command table could not grow\n");
            return;
        }
    }
}

PResult runTimestepCommand(PApplication& app, const char* arguments) {
    // Stays 0 when the arguments are empty or not a number, which selects the same branch as an
    // explicit 0: no fixed step.
    float step = 0.0f;
    std::sscanf(orEmpty(arguments), "%f", &step);
    app.fixedTimestep = step;
    // With 90 seconds since the start and a totalTime of 30, the origin becomes 60, and 90 - 60
    // gives 30 again. Without this the total would jump by the difference between real and stepped
    // time.
    if (step <= 0.0f) {
        // The total time carries on from where the fixed steps left it.
        app.timeOrigin = PTimer::getAbsoluteTime() - PTimer::getStartTime() - app.totalTime;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult runFramerateCommand(PApplication& app, const char* arguments) {
    char label[256];
    textBeforeComma(label, sizeof(label), orEmpty(arguments));
    logPrintf(2, "Framerate:%s: %f %d\n", label, static_cast<double>(app.frameRate), static_cast<int>(app.frameCount));
    return ZE_RESULT_NO_ERROR;
}

// Accepts its arguments and does nothing, so a command file that contains it carries on.
PResult runMinFramerateCommand(PApplication&, const char*) { return ZE_RESULT_NO_ERROR; }

PResult runRenderFrameCommand(PApplication& app, const char* arguments) {
    // A failed render returns its own result and takes no screenshot. An empty argument still
    // reaches screenshot, as an empty name.
    const PResult result = app.render();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return app.screenshot(orEmpty(arguments));
}

PResult runKeypressCommand(PApplication& app, const char* arguments) {
    std::int32_t key = 0;
    if (!resolveKey("Keypress", orEmpty(arguments), key)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PInputDeviceKeyboard* keyboard = app.inputMapper->m_keyboards[0];
    // The press has to be in place before the update, as that is the one frame meant to see it.
    if (keyboard != nullptr) {
        keyboard->m_logical[key] = 1;
    }
    // The update runs even without a keyboard, so the command takes up one frame either way.
    const PResult result = app.update();
    if (result == ZE_RESULT_NO_ERROR && keyboard != nullptr) {
        keyboard->m_logical[key] = 0;
    }
    return result;
}

PResult runKeyDownCommand(PApplication& app, const char* arguments) { return setKey(app, "KeyDown", arguments, 1); }

PResult runKeyUpCommand(PApplication& app, const char* arguments) { return setKey(app, "KeyUp", arguments, 0); }

PResult runButtonpressCommand(PApplication& app, const char* arguments) {
    std::int32_t button = 0;
    if (!resolveButton(orEmpty(arguments), button)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PInputDevicePad* pad = app.inputMapper->m_pads[0];
    if (pad != nullptr) {
        pad->m_logical[button] = 1;
    }
    const PResult result = app.update();
    // The release follows the update whatever its result, so the button does not stay down after a
    // failure.
    if (pad != nullptr) {
        pad->m_logical[button] = 0;
    }
    return result;
}

PResult runButtonDownCommand(PApplication& app, const char* arguments) { return setButton(app, arguments, 1); }

PResult runButtonUpCommand(PApplication& app, const char* arguments) { return setButton(app, arguments, 0); }

PResult runMousepressCommand(PApplication& app, const char* arguments) {
    int x = 0;
    int y = 0;
    // "320,240" gives x 320 and y 240. A part that is missing or unreadable keeps its 0, so "320"
    // alone presses at 320,0.
    std::sscanf(orEmpty(arguments), "%d,%d", &x, &y);
    PInputMapper& mapper = *app.inputMapper;
    mapper.m_left = 1;
    mapper.m_inputActive = 1;
    // The position is set outright, so the deltas are cleared to keep the jump from counting as a
    // movement.
    mapper.m_deltaX = 0;
    mapper.m_deltaY = 0;
    mapper.m_mouseX = x;
    mapper.m_mouseY = y;
    const PResult result = app.update();
    // Only the left button is undone; the position stays where the press put it.
    mapper.m_left = 0;
    return result;
}

PResult runInputSourceCommand(PApplication& app, const char* arguments) {
    char path[1024];
    // Only the first field is the path, and anything after a comma is ignored. A path containing a
    // comma therefore cannot be given.
    textBeforeComma(path, sizeof(path), orEmpty(arguments));
    return loadInputSource(app, path);
}

PResult runExpectCommand(PApplication&, const char*) { return ZE_RESULT_NO_ERROR; }

PResult runEchoCommand(PApplication&, const char* arguments) {
    // The text goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    logPrintf(2, "%s\n", orEmpty(arguments));
    return ZE_RESULT_NO_ERROR;
}

PResult runQuitCommand(PApplication& app, const char*) {
    // Only raises the flag; nothing is shut down here. mainWindowProc raises the same flag for a
    // close that arrives during a nested pump.
    app.quitRequested = 1;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PFramework
}  // namespace Zizuz
