// Entry point of the game program: the engine started and stopped through
// the start-up table, with the outcome in the log.
#include "engine/core/engine_startup.h"
#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "startup/engine_modules.h"

int main(int, char**) {
    Korvane::linkEngineModules();
    Korvane::installEngineStartupSteps();
    Zizuz::PResult result = Zizuz::initializeEngineUtilities();
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        Zizuz::logPrintf(3, "korvane: engine start-up failed with %d: %s\n", static_cast<int>(result),
                         Zizuz::PError::getErrorString(static_cast<std::int32_t>(result)));
    } else {
        Zizuz::logPrintf(2, "korvane: engine started; no game content is built yet\n");
    }
    Zizuz::terminateEngineUtilities();
    {
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
    }
    Zizuz::terminateDeviceContextLock();
    Zizuz::logPrintf(2, "korvane: engine stopped\n");
    return result == Zizuz::ZE_RESULT_NO_ERROR ? 0 : 1;
}
