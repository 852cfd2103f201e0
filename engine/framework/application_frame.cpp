// The framework's frame: the clock, the first-frame and requested resizes,
// the input latch, the derived application's update and animate, and the
// frame recorded under the "render" mutex up to the kick.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/framework/application.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/input/recorded_input.h"
#include "engine/framework/session/play_session.h"
#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PFramework {

namespace {
// The part of the frame that holds the "render" mutex.
PResult recordFrame(PApplication& app) {
    if (app.displaySettings.stereoscopic != 0) {
        app.stereoRenderSupport.m_parameters = app;
    }
    // The renderer's current rectangle is copied out by value before the loop, because each
    // viewport sets its own. It is put back after every viewport, so the next one and app.render()
    // start from the same rectangle.
    const std::int32_t* remembered = app.renderer.m_viewport;
    const std::int32_t x = remembered[0];
    const std::int32_t y = remembered[1];
    const std::int32_t width = remembered[2];
    const std::int32_t height = remembered[3];
    for (std::uint32_t i = 0; i < app.viewports.count(); ++i) {
        PApplicationViewport* viewport = app.viewports[i];
        if (app.displaySettings.stereoscopic != 0) {
            viewport->stereoRenderSupport.m_parameters = app;
        }
        PResult result = viewport->render(i);
        // A failing viewport ends the frame here, before the flip and the kick.
        if (result != ZE_RESULT_NO_ERROR) {
            logPrintf(3, "App failed during viewport render with error: \"%s\"\n", PError::getErrorString(result));
            return result;
        }
        app.renderer.setViewport(x, y, width, height);
    }
    PResult result = app.render();
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "App failed during render with error: \"%s\"\n", PError::getErrorString(result));
        return result;
    }
    if ((result = app.renderer.flip()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return app.renderer.kick();
}

}  // namespace

float advanceClock(PApplication& app) {
    // A positive fixed step advances time by the same amount every frame, whatever the real clock
    // did: with 0.25, four frames add exactly 1.0.
    if (app.fixedTimestep > 0.0f) {
        app.totalTime += app.fixedTimestep;
        app.elapsedTime = app.fixedTimestep;
    } else {
        // The elapsed time is the distance from the previous total, so it must be taken before
        // totalTime is overwritten: a total of 10.0 and a now of 10.5 give 0.5.
        const double now = PTimer::getAbsoluteTime() - PTimer::getStartTime() - app.timeOrigin;
        app.elapsedTime = now - app.totalTime;
        app.totalTime = now;
    }
    // Time accumulates in double; only the copy for the renderer settings is narrowed to float.
    app.rendererSettings.m_totalTime = static_cast<float>(app.totalTime);
    return app.rendererSettings.m_totalTime;
}

namespace {

// Any error stops the frame where it occurs. frameCount rises only after recording and unlocking
// both succeed, so until one frame gets that far, each call runs the first-frame resize again.
PResult runFrame(PApplication& app) {
    advanceClock(app);
    // Quitting is reported as an error result, after the clock step but before input and update.
    if (app.quitRequested != 0) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    if (app.frameCount == 0) {
        // The first frame has no previous frame to measure from, so the time since start-up is not
        // passed on to update and animate as a step. totalTime keeps its value.
        app.elapsedTime = 0.0;
        if ((result = app.resize()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (app.logStream != nullptr) {
        recordInputChanges(app);
    }
    app.inputMapper->latchChanges();
    app.inputMapper->m_trackerStatus = ZE_RESULT_UNSUPPORTED;
    if ((result = app.update()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if ((result = app.animate()) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "App failed during animate with error: \"%s\"\n", PError::getErrorString(result));
        return result;
    }
    // The render thread reads the poses when it presents.
    if (PVr::PHmdDevice* device = PVr::getActiveVrDevice()) {
        // The wait must precede the tracker update, so that poses are not rewritten while the
        // render thread may still be reading them.
        PRendering::waitForRenderThread();
        if (app.vrTracker != nullptr) {
            app.vrTracker->update(*device);
        }
    }
    // Recorded work is kicked and waited for first, so the back buffer is not resized while the
    // render thread is using it. The flag is cleared only after success, so a failed resize is
    // tried again next frame.
    if (app.resizePending != 0) {
        app.renderer.kick();
        PRendering::waitForRenderThread();
        if ((result = app.resize()) != ZE_RESULT_NO_ERROR) {
            logPrintf(3, "App failed during resize with error: \"%s\"\n", PError::getErrorString(result));
            return result;
        }
        app.resizePending = 0;
    }
    if (app.skipRender != 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if ((result = app.renderMutex.lock()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    result = recordFrame(app);
    // The mutex is released whether or not recording succeeded; if both fail, the recording error
    // is the one returned.
    const PResult unlocked = app.renderMutex.unlock();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (unlocked != ZE_RESULT_NO_ERROR) {
        return unlocked;
    }
    ++app.frameCount;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

// runFrame has many early returns; wrapping it here gives every begin its matching end, even when
// the frame fails.
PResult frameUpdate(PApplication& app) {
    beginPlaySessionFrame(app);
    const PResult result = runFrame(app);
    endPlaySessionFrame(app);
    return result;
}

}  // namespace PFramework
}  // namespace Zizuz
