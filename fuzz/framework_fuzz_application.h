// What the command-file and recorded-input fuzz targets share: one
// application over a windowless device with the render thread running, a
// keyboard and a pad in slot 0, and a command table whose commands that would
// touch files work in memory instead.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/application.h"
#include "engine/framework/input/application_script.h"
#include "engine/framework/input/command_player.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/input/recorded_input.h"
#include "engine/rendering/renderer/render_thread.h"
#include "fuzz/fuzz_support.h"

namespace FrameworkFuzz {

using FuzzSupport::DiscardingSink;

class FuzzApplication : public Zizuz::PFramework::PApplication {
public:
    Zizuz::PResult resize() override { return Zizuz::ZE_RESULT_NO_ERROR; }
};

class PassivePad : public Zizuz::PFramework::PInputDevicePad {
public:
    void update() override { updateBindings(); }
};

// The recorded input that "InputSource" loads, whatever path it names.
inline std::string& recordedText() {
    static std::string text;
    return text;
}

inline Zizuz::PResult loadRecordedText(Zizuz::PFramework::PApplication& app, const char*) {
    std::string copy = recordedText();
    return Zizuz::PFramework::loadInputSourceText(app, copy.data(), copy.size());
}

// Renders without writing a screenshot file.
inline Zizuz::PResult renderOnly(Zizuz::PFramework::PApplication& app, const char*) { return app.render(); }

inline FuzzApplication& application() {
    static FuzzApplication* app = [] {
        using namespace Zizuz;
        static DiscardingSink sink;
        setTTYCallback(&sink);
        auto* made = new FuzzApplication;
        PRendering::initRenderThreadGlobals();
        {
            PDeviceContextLockGuard lock;
            PRendering::getRenderInterfaceLocked().createDevice();
        }
        PRendering::getRenderThread().start();
        void* memory = std::aligned_alloc(16, PFramework::PApplication::kRendererMemoryBytes);
        made->renderer.initialize(memory, PFramework::PApplication::kRendererDataBytes,
                                  PFramework::PApplication::kRendererCommandBytes);
        made->renderMutex.create("render");
        made->renderMutexCreated = 1;
        made->inputMapper->m_keyboards[0] = new PFramework::PInputDeviceKeyboard(nullptr);
        made->inputMapper->m_pads[0] = new PassivePad;
        return made;
    }();
    return *app;
}

// A script over the text whose file commands work in memory.
inline void installScript(FuzzApplication& app, const char* text, std::size_t length) {
    using namespace Zizuz::PFramework;
    PApplicationScriptProxy* script = createCommandScript(&app, text, length);
    if (script == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < script->m_commandCount; ++i) {
        PApplicationScriptCommand& command = script->m_commands[i];
        if (std::strcmp(command.m_name, "InputSource") == 0) {
            command.m_handler = &loadRecordedText;
        } else if (std::strcmp(command.m_name, "RenderFrame") == 0) {
            command.m_handler = &renderOnly;
        }
    }
    app.commandScript = script;
}

// Back to the state before the input: no script, no events, keys up.
inline void resetApplication(FuzzApplication& app) {
    using namespace Zizuz::PFramework;
    releaseCommandScript(app);
    resetRecordedInputWarnings();
    app.quitRequested = 0;
    app.frameCount = 0;
    app.fixedTimestep = 0.0f;
    app.totalTime = 0.0;
    std::memset(app.inputMapper->m_keyboards[0]->m_logical, 0, kKeyCount);
    std::memset(app.inputMapper->m_pads[0]->m_logical, 0, kPadButtonCount);
}

}  // namespace FrameworkFuzz
