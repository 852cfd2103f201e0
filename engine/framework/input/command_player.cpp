// The command player: one command or one frame of a frame run per pass of
// the main loop, the recorded events applied before the frames they belong
// to, and the start-up of the command file, the logging mode and the replay.
#include "engine/framework/input/command_player.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/named_semantic_type.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/application.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/application_script.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/input/recorded_input.h"
#include "engine/framework/session/play_session.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/serialization/file_stream.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PFramework {

namespace {

constexpr float kLoggingTimestep = 0.01666f;

// Set while a frame run applies its events: an embedded "Frames" command
// then runs its frame without applying events again, so a file of such
// commands cannot nest without end.
bool s_applyingEvents = false;

// Applies the events due by the current frame; true when a key changed.
bool applyDueEvents(PApplication& app) {
    PRecordedInput& input = getRecordedInput();
    bool changed = false;
    s_applyingEvents = true;
    while (input.m_events != nullptr && input.m_cursor < input.m_count) {
        const PRecordedInputEvent& due = input.m_events[input.m_cursor];
        if (due.m_frame > app.frameCount) {
            break;
        }
        const bool late = due.m_frame < app.frameCount;
        // Taken before it runs: an embedded command may load another file,
        // which replaces the array this event lives in.
        const PRecordedInputEvent event = due;
        ++input.m_cursor;
        const std::uint32_t loads = getRecordedInputLoads();
        changed |= applyInputEvent(app, event, late ? event.m_frame : app.frameCount);
        // The events of a file loaded now start with the next frame: a file
        // that loads itself would otherwise be applied without end.
        if (getRecordedInputLoads() != loads) {
            break;
        }
        if (!late && (input.m_events == nullptr || input.m_cursor >= input.m_count ||
                      input.m_events[input.m_cursor].m_frame != app.frameCount)) {
            break;
        }
    }
    s_applyingEvents = false;
    return changed;
}

// With "-picturesOnly" the device draws only what the command file's
// pictures show: the last two frames of a run that a "RenderFrame" follows
// (so that what blends in the last frame's picture, such as the screen
// effects, has a drawn one) and the picture's own render. Every other frame
// runs and records all its work, which the device leaves out
// (PRenderInterface::m_drawsSkipped): the frames' state is the same either way.
constexpr std::uint32_t kFramesDrawnBeforeAPicture = 2;

// Switches the device's drawing once what is queued for it has run.
void showFrames(PApplication& app, bool shown) {
    PRendering::PRenderInterface& device = PRendering::getRenderInterface();
    if (device.m_drawsSkipped != shown) {
        return;
    }
    app.renderer.kick();
    PRendering::waitForRenderThread();
    PDeviceContextLockGuard lock;
    device.m_drawsSkipped = !shown;
}

}  // namespace

PResult runFramesCommand(PApplication& app, const char*) {
    app.resizePending = 0;
    PRecordedInput& input = getRecordedInput();
    if (!s_applyingEvents && input.m_events != nullptr && input.m_cursor < input.m_count) {
        if (applyDueEvents(app)) {
            const PResult result = app.update();
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        if (input.m_cursor >= input.m_count) {
            releaseRecordedInput();
        }
    }
    if (app.quitRequested != 0) {
        releaseRecordedInput();
        return ZE_RESULT_NO_ERROR;
    }
    const PResult result = frameUpdate(app);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    --app.frameCount;
    return ZE_RESULT_NO_ERROR;
}

PResult runCommandFrame(PApplication& app) {
    if (app.quitRequested != 0) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (app.frameCount == 0) {
        const PResult resized = app.resize();
        if (resized != ZE_RESULT_NO_ERROR) {
            return resized;
        }
    }
    ++app.frameCount;
    PApplicationScript* script = app.commandScript;
    if (script == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    if (script->m_framesToRun != 0) {
        const PApplicationScriptCommand* frames = script->findCommand("Frames");
        if (frames == nullptr) {
            return ZE_RESULT_INSUFFICIENT_DATA;
        }
        --script->m_framesToRun;
        if (getFrameworkOptions().picturesOnly != 0) {
            showFrames(app, script->m_framesToRun < kFramesDrawnBeforeAPicture && pictureFollows(*script));
        }
        return frames->m_handler(app, nullptr);
    }
    char* name = nullptr;
    char* arguments = nullptr;
    if (!parseCommand(*script, name, arguments)) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    if (namesEqualIgnoringCase(name, "Frames")) {
        unsigned frames = 0;
        std::sscanf(arguments, "%u", &frames);
        script->m_framesToRun = frames;
        return ZE_RESULT_NO_ERROR;
    }
    const PApplicationScriptCommand* command = script->findCommand(name);
    if (command == nullptr) {
        logPrintf(1, "Unrecognised command %s(%s)\n", name, arguments);
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    if (getFrameworkOptions().picturesOnly != 0 && command->m_handler == &runRenderFrameCommand) {
        showFrames(app, true);
    }
    return command->m_handler(app, arguments);
}

namespace {

// Stores the script and, when it has commands to play, makes the player the
// per-frame callback.
void adoptCommandScript(PApplication& app, PApplicationScriptProxy* script) {
    app.commandScript = script;
    setCommandScriptLoaded(true);
    if (script->m_cursor != script->m_end) {
        app.frameCallback = &runCommandFrame;
    }
}

}  // namespace

PResult setUpCommandScript(PApplication& app) {
    const char* path = getFrameworkOptions().commandFilePath;
    if (path == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    logPrintf(0, "Trying to run %s\n", path);
    PApplicationScriptProxy* script = loadCommandScript(&app, path);
    if (script == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    adoptCommandScript(app, script);
    return ZE_RESULT_NO_ERROR;
}

PResult setUpInputRecording(PApplication& app) {
    const FrameworkOptionValues& options = getFrameworkOptions();
    if (options.logFilePath != nullptr) {
        auto* stream = new PSerialization::PStreamWriterFile(options.logFilePath);
        if (stream == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        app.logStream = stream;
        if (!stream->isOpen()) {
            logPrintf(1, "Unable to open the log file '%s'\n", options.logFilePath);
        }
        if (app.fixedTimestep == 0.0f) {
            app.fixedTimestep = kLoggingTimestep;
            logPrintf(0, "INFO: Set fixed timestep to %f in logging mode\n", static_cast<double>(app.fixedTimestep));
        }
        if (stream->isOpen()) {
            char line[256];
            const int length = std::snprintf(line, sizeof(line), "0:Timestep:%f\n", static_cast<double>(app.fixedTimestep));
            PSerialization::writeExact(*stream, line, static_cast<std::uint64_t>(length));
        }
        return attachPlaySessionLog(app);
    }
    // A replayed play session gives the devices their answers itself.
    if (options.inputFilePath == nullptr || options.commandFilePath != nullptr ||
        getPlaySessionMode() == PPlaySessionMode::kReplay) {
        return ZE_RESULT_NO_ERROR;
    }
    const char* path = options.inputFilePath;
    std::uint32_t last = 19;
    {
        PSerialization::PStreamReaderFile reader(path);
        PArray<std::uint8_t> contents;
        if (!reader.isOpen()) {
            logPrintf(3, "Error opening : %s", path);
        } else {
            if (PSerialization::readAll(reader, contents, false) != ZE_RESULT_NO_ERROR) {
                reader.close();
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            reader.close();
            last = findLastRecordedFrame(reinterpret_cast<const char*>(contents.m_els), contents.count(), 0);
        }
    }
    const std::uint64_t capacity = std::strlen(path) + 35;
    char* text = static_cast<char*>(memAlignedAlloc(capacity, 16));
    if (text == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const int length = std::snprintf(text, capacity, "InputSource(%s)\nFrames(%06i)\n", path, static_cast<int>(last + 1));
    PApplicationScriptProxy* script =
        length > 0 ? createCommandScript(&app, text, static_cast<std::uint64_t>(length)) : nullptr;
    PMemoryBase::operator delete(text);
    if (script == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    adoptCommandScript(app, script);
    return ZE_RESULT_NO_ERROR;
}

void releaseCommandScript(PApplication& app) {
    delete app.commandScript;
    app.commandScript = nullptr;
    setCommandScriptLoaded(false);
    releaseRecordedInput();
}

}  // namespace PFramework
}  // namespace Zizuz
