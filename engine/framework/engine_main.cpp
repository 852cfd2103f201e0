// The engine's main routine and message loop.
#include "engine/framework/engine_main.h"

#include <cstring>

#include "engine/core/engine_startup.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/worker_pool.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/application.h"
#include "engine/framework/frame_pacing.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/session/play_session.h"
#include "engine/framework/vr/hmd_device.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "platform/os/process.h"

namespace Zizuz {
namespace PFramework {

namespace {

// Takes the process from its command line to its exit code. The arguments are copied, options are
// read from the copies, engine utilities and the window system come up, and the application is
// initialised; then a loop alternates between window messages and frames until a quit message
// arrives. A failed start is undone by the shutdown routine, whereas the normal end leaves through
// the loop's own tail. The active VR device slot is shared by start-up, mode switching and
// shutdown, so each of them keeps it in step with the device's state.
FrameworkGlobals s_globals;

// The framework options point into the copied arguments: they are reset with
// them, so a later run in the same process never reads a freed path.
void freeArguments(char** arguments, std::uint32_t count) {
    resetFrameworkOptions();
    if (arguments == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        PMemoryBase::operator delete(arguments[i]);
    }
    PMemoryBase::operator delete(arguments);
}

// The thunks fit the pumps to the callback signature; the pumps' answers are dropped.
void pumpPendingThunk(void* context) { pumpPendingMessages(static_cast<WindowContext*>(context)); }
void pumpOneThunk(void* context) { pumpOneMessage(static_cast<WindowContext*>(context)); }

}  // namespace

FrameworkGlobals& getFrameworkGlobals() { return s_globals; }

// Needs an existing application and the window context filled in. Null arguments, left by empty
// strings or failed copies, are passed over.
PResult startApplication(WindowContext& context, char** arguments, std::uint32_t count) {
    PApplication* application = PApplication::getApplication();
    FrameworkOptionValues& options = getFrameworkOptions();
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (argument == nullptr) {
            continue;
        }
        // Only "-host=" names a host: "-log=my-host.txt" is a log file.
        if (std::strncmp(argument, "-host=", 6) == 0) {
            options.hosted = 1;
            // The number follows the six characters of the prefix, so "-host=1234" stores 1234.
            // The search ends here, and a "-fullscreen=true" further along is not seen by this
            // loop.
            options.hostWindow = static_cast<std::uint32_t>(std::atoi(argument + 6));
            break;
        }
        if (std::strcmp(argument, "-fullscreen=true") == 0) {
            context.displaySettings->fullScreen = 1;
        }
    }
    if (PVr::PHmdDevice* device = PVr::getActiveVrDevice()) {
        if (!device->open(context.displaySettings->width, context.displaySettings->height)) {
            // A headset that does not open is no error: the slot is emptied before the device
            // goes, and start-up carries on without VR.
            PVr::setActiveVrDevice(nullptr);
            delete device;
        }
    }
    PResult result = createMainWindow(&context, " (D3D11)");
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    MainWindowDescription& description = getMainWindowDescription();
    description.window = getMainWindow();
    description.sampleCount = context.displaySettings->sampleCount != 0 ? context.displaySettings->sampleCount : 1;
    description.fullScreen = 0;
    description.vsync = context.displaySettings->vsync;
    // The description must be in place before initialisation, which gets only the arguments passed
    // to it.
    application->windowDesc = &description;
    result = application->initialize(arguments, count);
    if (result != ZE_RESULT_NO_ERROR) {
        application->terminate();
    }
    // The instance stays, so the game can switch into VR later.
    PVr::PHmdDevice* device = PVr::getActiveVrDevice();
    if (device != nullptr && context.displaySettings->startOnDesktop == 1) {
        logPrintf(0, "Starting in non VR mode...");
        application->requestResize(device->getDesktopWidth(), device->getDesktopHeight());
        device->setMode(PVr::PHmdDeviceBase::kModeDesktop);
        // Emptying the slot makes the run start on the desktop. The device object itself is kept,
        // and the mode switch finds it again through its instance.
        PVr::setActiveVrDevice(nullptr);
    }
    return result;
}

// Dispatches what is waiting, but looks at each message before removing it. A quit message
// therefore stays queued for the main loop to end on, and the return value is true exactly when
// one was found.
bool pumpPendingMessages(WindowContext* context) {
    // Stays raised through every dispatch below, so a handler that reads the context can tell this
    // pump from the main loop.
    context->nestedPump = 1;
    Platform::WindowMessage message;
    bool seen = Platform::peekMessage(message, false);
    while (seen && message.message != Platform::kMessageQuit) {
        Platform::peekMessage(message, true);
        Platform::dispatchMessage(message);
        seen = Platform::peekMessage(message, false);
    }
    context->nestedPump = 0;
    return seen;
}

// Looks for a waiting message without removing or dispatching it; the main loop handles it later.
bool pumpOneMessage(WindowContext* context) {
    context->nestedPump = 1;
    Platform::WindowMessage message;
    const bool seen = Platform::peekMessage(message, false);
    context->nestedPump = 0;
    return seen;
}

PResult shutdownEngine(WindowContext*) {
    if (s_globals.installed) {
        // A device that start-up never came to open is no instance yet.
        PVr::PHmdDevice* unopened = PVr::getActiveVrDevice();
        if (unopened != nullptr && unopened != PVr::PHmdDevice::getInstance()) {
            delete unopened;
        }
        if (PVr::PHmdDevice::isPresent()) {
            PVr::PHmdDevice* device = PVr::PHmdDevice::getInstance();
            // The instance may have left the slot when the run went to the desktop, so it is made
            // active again for its destruction.
            PVr::setActiveVrDevice(device);
            delete device;
        }
    }
    PVr::setActiveVrDevice(nullptr);
    terminateEngineUtilities();
    // Shared resources go before the device that the render interface releases, both under the
    // context lock; the lock itself can only be taken down once it is released.
    lockDeviceContext();
    PPostProcessing::releaseSharedResources();
    PRendering::getRenderInterfaceLocked().releaseDevice();
    unlockDeviceContext();
    terminateDeviceContextLock();
    return ZE_RESULT_NO_ERROR;
}

// Runs once per pass of the main loop when no message is waiting, and returns early unless the
// device's requested mode differs from its current one.
void switchVrMode(PApplication& application) {
    if (!s_globals.installed || !PVr::PHmdDevice::isPresent()) {
        return;
    }
    PVr::PHmdDevice* device = PVr::getActiveVrDevice();
    if (device == nullptr) {
        // On the desktop the slot is empty although the device lives on, so it is fetched from its
        // instance.
        device = PVr::PHmdDevice::getInstance();
    }
    const std::int32_t current = device->getCurrentMode();
    const std::int32_t requested = device->getRequestedMode();
    if (current == requested) {
        return;
    }
    // The present reads slot 9: it changes only while the render thread is idle.
    application.renderer.kick();
    PRendering::waitForRenderThread();
    if (current == PVr::PHmdDeviceBase::kModeDesktop && requested == PVr::PHmdDeviceBase::kModeVr) {
        logPrintf(0, "Switching into VR mode...");
        // Going into VR fills the slot first; going out empties it last, after the device has
        // given its desktop size and changed mode.
        PVr::setActiveVrDevice(PVr::PHmdDevice::getInstance());
        application.setUpVrTracker();
        application.requestResize(device->getRenderTargetWidth(), device->getRenderTargetHeight());
        device->setMode(requested);
    } else if (current == PVr::PHmdDeviceBase::kModeVr && requested == PVr::PHmdDeviceBase::kModeDesktop) {
        logPrintf(0, "Switching out of VR mode...");
        application.requestResize(device->getDesktopWidth(), device->getDesktopHeight());
        device->setMode(requested);
        PVr::setActiveVrDevice(nullptr);
    }
    logPrintf(2, "Finished!\n");
}

void runMessageLoop() {
    PApplication* application = PApplication::getApplication();
    PFramePacer pacer;
    std::uint32_t frames = 0;
    Platform::WindowMessage message;
    Platform::peekMessage(message, false);
    // The peek above leaves its message queued and may have filled this variable. Starting from a
    // blank one lets the loop take even an early quit out of the queue itself.
    message = Platform::WindowMessage();
    while (message.message != Platform::kMessageQuit) {
        if (Platform::peekMessage(message, true)) {
            Platform::dispatchMessage(message);
            // Messages come first: a frame runs only when the queue is empty.
            continue;
        }
        switchVrMode(*application);
        bool close = application->quitRequested != 0;
        if (!close && application->frameCallback != nullptr) {
            close = application->frameCallback(*application) != ZE_RESULT_NO_ERROR;
            // Read every frame: a command file's "Timestep" changes it.
            pacer.waitForNextFrame(application->displaySettings.hidden != 0, application->fixedTimestep);
            ++frames;
        }
        if (close) {
            // Closing does not leave the loop. It asks the window to close, and passes go on until
            // a quit message is taken; once quitting is requested, no further frames are run.
            Platform::postMessage(getMainWindow(), Platform::kMessageClose, 0, 0);
        }
    }
    if (application->displaySettings.hidden != 0) {
        logPrintf(0, "Frame pacing: %u of %u frames waited for their slot (%.1f ms)\n", pacer.getFramesWaited(), frames,
                  pacer.getSecondsWaited() * 1000.0);
    }
}

// Returns 0 without arguments, without memory for their table or after showing the usage, 1 when
// start-up fails, and otherwise the play session's code.
int engineMain(int argc, const char* const* argv) {
    if (argc <= 0 || argv == nullptr) {
        return 0;
    }
    const std::uint32_t count = static_cast<std::uint32_t>(argc);
    char** arguments = static_cast<char**>(memAlignedAlloc(sizeof(char*) * count, 16));
    if (arguments == nullptr) {
        return 0;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Cleared first, so that an empty argument or a failed copy leaves null rather than a wild
        // pointer for the later readers and the release.
        arguments[i] = nullptr;
        const std::size_t length = argv[i] != nullptr ? std::strlen(argv[i]) : 0;
        if (length > 0) {
            arguments[i] = static_cast<char*>(memAlignedAlloc(length + 1, 16));
            if (arguments[i] != nullptr) {
                std::memcpy(arguments[i], argv[i], length + 1);
            }
        }
    }
    PApplication* application = PApplication::getApplication();
    if (application == nullptr || application->initializeClasses() != ZE_RESULT_NO_ERROR) {
        freeArguments(arguments, count);
        return 1;
    }
    if (count > 1) {
        StartupFlags flags;
        for (std::uint32_t i = 0; i < count; ++i) {
            parseFrameworkOption(flags, arguments[i], application->displaySettings);
        }
        if (flags.usageRequested != 0) {
            logUsage(arguments[0]);
            freeArguments(arguments, count);
            return 0;
        }
        // Forcing VR wins when both flags are given. It adds bit 0 and keeps the other tracked
        // devices, while refusing VR clears them all.
        if (flags.forceVr != 0) {
            application->requestedVrTrackedDevices |= 1u;
            application->displaySettings.startOnDesktop = 0;
        } else if (flags.noVr != 0) {
            application->requestedVrTrackedDevices = 0;
        }
    }
    WindowContext context;
    context.displaySettings = &application->displaySettings;
    context.nestedPump = 0;
    // Set before the device is created, because shutdown and mode switching leave VR devices alone
    // without it.
    s_globals.installed = true;
    // A failed allocation leaves slot 9 empty and the run goes on without VR.
    PVr::setActiveVrDevice((application->requestedVrTrackedDevices & 1u) != 0 ? new PVr::PHmdDevice : nullptr);
    const std::uint32_t processors = Platform::getProcessorCount();
    if (processors > 1) {
        PThreadPool::setWorkerCount(processors);
    }
    PResult result = PRendering::initRenderThreadGlobals();
    if (result == ZE_RESULT_NO_ERROR) {
        result = initializeEngineUtilities();
    }
    if (result == ZE_RESULT_NO_ERROR && !Platform::initializeWindowSystem()) {
        logPrintf(3, "The window system could not be started\n");
        result = ZE_RESULT_UNKNOWN_ERROR;
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = startApplication(context, arguments, count);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        shutdownEngine(&context);
        // Start-up may have failed before a window was made, so it is checked first.
        if (Platform::isWindow(getMainWindow())) {
            Platform::destroyWindow(getMainWindow());
        }
        Platform::terminateWindowSystem();
        freeArguments(arguments, count);
        return 1;
    }
    // Both callbacks keep the address of a local context, so they are removed once the loop ends,
    // before this function returns.
    setMessagePumpCallback(&pumpPendingThunk, &context);
    PRendering::setRenderWaitCallback(&pumpOneThunk, &context);
    runMessageLoop();
    setMessagePumpCallback(nullptr, nullptr);
    PRendering::setRenderWaitCallback(nullptr, nullptr);
    Platform::terminateWindowSystem();
    // Freed last, since the framework options point into these copies during the whole run.
    freeArguments(arguments, count);
    // 2 when a replayed play session differed from its recording.
    return getPlaySessionExitCode();
}

}  // namespace PFramework
}  // namespace Zizuz
