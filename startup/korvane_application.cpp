// The game program's application.
#include "startup/korvane_application.h"

#include "engine/core/engine_startup.h"
#include "engine/core/log.h"
#include "engine/framework/input/input_device.h"
#include "startup/context_switches.h"
#include "startup/engine_modules.h"
#include "startup/scene_render_pass_types.h"

namespace Korvane {

// Fills the program's tables before the base class initialises its classes, then in each update
// passes fresh input to the world step and hands its result back.
KorvaneApplication::KorvaneApplication() { setApplicationName("Korvane"); }

Zizuz::PResult KorvaneApplication::initializeClasses() {
    registerSceneRenderPassTypes();
    registerContextSwitches();
    linkEngineModules();
    installEngineStartupSteps();
    // Comes last, so the base class finds the pass types, switches, modules and start-up steps in
    // place.
    return PApplication::initializeClasses();
}

Zizuz::PResult KorvaneApplication::initScene() {
    Zizuz::logPrintf(2, "korvane: running in a %ux%u window%s\n", displaySettings.width, displaySettings.height,
                     displaySettings.hidden != 0 ? " (hidden)" : "");
    return Zizuz::ZE_RESULT_NO_ERROR;
}

Zizuz::PResult KorvaneApplication::update() {
    Zizuz::PFramework::updateInputDevices();
    // The mapper runs between the device refresh and the world step, so the world works with this
    // frame's input.
    inputMapper->update();
    // The terrain is not part of the program yet, so its step's 21 is expected.
    const Zizuz::PResult result = updateWorld(static_cast<float>(elapsedTime));
    // Only the not-initialised code becomes success; other errors still reach the caller.
    return result == Zizuz::ZE_RESULT_NOT_INITIALIZED ? Zizuz::ZE_RESULT_NO_ERROR : result;
}

Zizuz::PResult KorvaneApplication::exitApplication() {
    Zizuz::logPrintf(2, "korvane: %u frames run\n", frameCount);
    return PApplication::exitApplication();
}

}  // namespace Korvane
