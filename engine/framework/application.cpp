// The application class: construction, the start-up and shutdown sequences
// around the derived application's hooks, and the input queries.
#include "engine/framework/application.h"

#include <imgui.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/profiler.h"
#include "engine/core/profiler_gpu_timers.h"
#include "engine/core/thread.h"
#include "engine/core/timer.h"
#include "engine/core/worker_pool.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/framework_globals.h"
#include "engine/framework/framework_options.h"
#include "engine/framework/input/command_player.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/overlay/overlay_context.h"
#include "engine/framework/session/play_session.h"
#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/particles/particle_effect.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/scene/camera_controller_component.h"
#include "engine/scene/spawner.h"
#include "engine/serialization/file_stream.h"

namespace Zizuz {
namespace PFramework {

namespace {

// Brings an application up and takes it down again around its scene. The constructor publishes the
// object here, and freeFlyInput reaches it through this pointer to move cameras that have no
// script or target. initialize sets up the device, render thread, input and renderers in that
// order, then calls initApplication and initScene, and returns at the first failure without
// undoing anything. Flags and null pointers record how far it got, and terminate reads them to
// release what exists. The input queries look only at the devices held by the input mapper.
PApplication* s_application = nullptr;

// The text of a failing step's message: the result's own description.
const char* errorText(PResult result) { return PError::getErrorString(static_cast<std::int32_t>(result)); }

// The whole file as an owned text, or null when it cannot be opened.
char* readWholeFile(const char* path) {
    PSerialization::PStreamReaderFile reader(path);
    if (!reader.isOpen()) {
        return nullptr;
    }
    std::uint64_t capacity = 4096;
    std::uint64_t size = 0;
    // The extra byte beyond the capacity is kept for the terminating zero, so a completely full
    // buffer can still be ended.
    char* text = static_cast<char*>(memAlignedAlloc(capacity + 1, 16));
    while (text != nullptr) {
        // A read may return less than asked, so only 0 counts as the end. A 6000-byte file fills
        // 4096 bytes, the buffer doubles to 8192, the next read brings 1904 and the one after it
        // 0.
        const std::uint64_t got = reader.read(text + size, capacity - size);
        size += got;
        if (got == 0 || size < capacity) {
            if (got == 0) {
                break;
            }
            continue;
        }
        char* larger = static_cast<char*>(memAlignedAlloc(capacity * 2 + 1, 16));
        if (larger != nullptr) {
            std::memcpy(larger, text, size);
        }
        // The old block goes even when the larger one could not be allocated. The text is then
        // null, the loop ends, and the caller gets null instead of a cut-off file.
        PMemoryBase::operator delete(text);
        text = larger;
        capacity *= 2;
    }
    reader.close();
    if (text != nullptr) {
        text[size] = '\0';
    }
    return text;
}

}  // namespace

// Camera controllers without a script or a target move by the
// application's camera input.
static void freeFlyInput(PWorldMatrixFlyController& controller, float elapsedSeconds, float movementFactor,
                  float rotationFactor) {
    if (PApplication* application = PApplication::getApplication()) {
        application->updateCamera(controller, elapsedSeconds, movementFactor, rotationFactor);
    }
}

// The application constructed last becomes the global one. The camera hook, the spawner and the
// particle factories are given pointers into static state or this object, which is why the
// destructor has to take them back.
PApplication::PApplication()
    : renderer(&rendererSettings), stereoRenderSupport(&stereoEyeData), inputMapper(&ownInputMapper) {
    s_application = this;
    debugUtils.m_renderer = &renderer;
    PGameplay::PCameraControllerComponent::setFreeFlyInput(&freeFlyInput);
    PGameplay::PSpawner::s_emitterBudgetBlock = &m_particleBudgetBlocks[0];
    // Effect factories put their emitter instances in the other two.
    PParticle::setDefaultEffectBudgetBlocks(&m_particleBudgetBlocks[1], &m_particleBudgetBlocks[2]);
}

PApplication::~PApplication() {
    debugUtils.clear();
    PMemoryBase::operator delete(readmeText);
    readmeText = nullptr;
    // Withdrawn only while it is still this object, so destroying an older application does not
    // disconnect one that was constructed after it.
    if (s_application == this) {
        s_application = nullptr;
        PGameplay::PCameraControllerComponent::setFreeFlyInput(nullptr);
    }
    // The spawner's pointer stands for all three budget blocks: if it still names this object's
    // first block, the two effect blocks are taken back with it.
    if (PGameplay::PSpawner::s_emitterBudgetBlock == &m_particleBudgetBlocks[0]) {
        PGameplay::PSpawner::s_emitterBudgetBlock = nullptr;
        PParticle::setDefaultEffectBudgetBlocks(nullptr, nullptr);
    }
}

PApplication* PApplication::getApplication() { return s_application; }

PResult PApplication::requestResize(std::uint32_t width, std::uint32_t height) {
    // A side of 0, as a minimised window reports, becomes 1, so 0 x 600 is stored as 1 x 600.
    // Nothing is resized here; the flag only leaves the request pending.
    displaySettings.width = width > 1 ? width : 1;
    displaySettings.height = height > 1 ? height : 1;
    resizePending = 1;
    return static_cast<PResult>(displaySettings.width);
}

PResult PApplication::initializeClasses() {
    PApplication::getStaticClassDescriptor();
    PApplicationViewport::getStaticClassDescriptor();
    PInputMapper::getStaticClassDescriptor();
    PDebugUtils::getStaticClassDescriptor();
    PVr::PVrTracker::getStaticClassDescriptor();
    PVr::PVrTrackedDevice::getStaticClassDescriptor();
    PInputDeviceMotionController::getStaticClassDescriptor();
    return ZE_RESULT_NO_ERROR;
}

PResult PApplication::initApplication(char**, std::uint32_t) { return ZE_RESULT_NO_ERROR; }

// Called by terminate after exitScene, whether or not that hook failed.
PResult PApplication::exitApplication() {
    PWorldRendering::releaseStereoResources(stereoRenderSupport);
    return ZE_RESULT_NO_ERROR;
}

void PApplication::setCamera(PCameraProjection&) {}

PResult PApplication::showReadme() {
    // Widgets exist only inside an overlay frame, which the engine never starts.
    if (readmeText != nullptr && readmeText[0] != '\0' && PImGuiInternal::isOverlayFrameOpen() &&
        ImGui::CollapsingHeader("Readme")) {
        // The whole text: a formatted one would be cut at the library's buffer.
        ImGui::TextUnformatted(readmeText);
    }
    return ZE_RESULT_NO_ERROR;
}

void PApplication::setUpVrTracker() {
    // Makes a repeated call harmless: a tracker that exists is kept, and the device is not given a
    // second one.
    if (vrTracker != nullptr) {
        return;
    }
    PVr::PHmdDevice* device = PVr::getActiveVrDevice();
    if (device == nullptr) {
        device = PVr::PHmdDevice::getInstance();
    }
    if (device == nullptr) {
        return;
    }
    vrTracker = new PVr::PVrTracker;
    if (vrTracker == nullptr) {
        return;
    }
    vrTracker->initialize();
    // The device now points at an object this application owns, so terminate clears the device's
    // pointer before deleting the tracker.
    device->setTracker(vrTracker);
}

// The render interface's four geometry buffer sizes: the application's own
// when it set any, else its dynamic sizes for the group the device has not
// made yet.
void PApplication::setGeometryBufferSizes(PRendering::PRenderInterface& renderInterface) const {
    // One non-zero entry is enough for all four to be used as they stand. Setting only the first
    // to 65536 gives 65536, 0, 0, 0, with no defaults filled in.
    const bool own = renderBufferSizes[0] != 0 || renderBufferSizes[1] != 0 || renderBufferSizes[2] != 0 ||
                     renderBufferSizes[3] != 0;
    std::uint32_t sizes[4] = {renderBufferSizes[0], renderBufferSizes[1], renderBufferSizes[2], renderBufferSizes[3]};
    if (!own) {
        // On the first start m_initialised is still 0, so the defaults go to the two compute
        // buffers and the dynamic ones get 0. Once it is 1 the halves swap.
        const bool initialised = renderInterface.m_initialised != 0;
        sizes[0] = initialised ? defaultDynamicVertexBytes : 0;
        sizes[1] = initialised ? defaultDynamicIndexBytes : 0;
        sizes[2] = initialised ? 0 : defaultDynamicVertexBytes;
        sizes[3] = initialised ? 0 : defaultDynamicIndexBytes;
    }
    renderInterface.m_dynamicVertexBufferSize = sizes[0];
    renderInterface.m_dynamicIndexBufferSize = sizes[1];
    renderInterface.m_computeVertexBufferSize = sizes[2];
    renderInterface.m_computeIndexBufferSize = sizes[3];
}

PResult PApplication::initialize(char** arguments, std::uint32_t count) {
    quitRequested = 0;
    frameCount = 0;
    totalTime = 0.0;
    resizePending = 1;
    // A provisional origin; the end of this method moves it so that start-up time is not counted.
    timeOrigin = PTimer::getAbsoluteTime() - PTimer::getStartTime();
    frameCallback = &frameUpdate;
    // An active headset dictates the picture size and overrides what was set before.
    if (const PVr::PHmdDevice* device = PVr::getActiveVrDevice()) {
        displaySettings.width = device->getRenderTargetWidth();
        displaySettings.height = device->getRenderTargetHeight();
    }
    fixedTimestep = getFrameworkOptions().timestepOption;
    PResult result = setUpCommandScript(*this);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A play session records or replays the devices from their creation on.
    if ((result = startPlaySession(*this)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A missing file is no error: the text stays null and showReadme draws nothing.
    readmeText = readWholeFile("./Readme_e.txt");

    // The lock is taken and released by hand, so each early return up to the unlock below has to
    // release it first. A new return in this stretch must do the same, or other users of the
    // context would wait for good.
    lockDeviceContext();
    PRendering::PRenderInterface& renderInterface = PRendering::getRenderInterfaceLocked();
    // Placed before initRenderInterface so that the sizes are in the render interface when it is
    // initialised, and while m_initialised still tells the earlier state.
    setGeometryBufferSizes(renderInterface);
    PMainWindowDescription description;
    if (windowDesc != nullptr) {
        description.m_window = reinterpret_cast<HWND>(windowDesc->window);
        description.m_sampleCount = windowDesc->sampleCount;
        description.m_fullScreen = windowDesc->fullScreen;
        description.m_vsync = windowDesc->vsync;
    }
    // Without a window description the interface is given null instead of a default one.
    result = renderInterface.initRenderInterface(windowDesc != nullptr ? &description : nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Error initializing Zizuz Render Interface with error: \"%s\"\n", errorText(result));
        unlockDeviceContext();
        return result;
    }
    renderInterface.m_initialised = 1;
    // Timers are made only when some are asked for and none exist. The check after it also covers
    // timers left from before, so the profiler is connected in both cases.
    if (displaySettings.gpuTimerCount != 0 && renderInterface.m_gpuTimers == nullptr &&
        (result = renderInterface.createGpuTimers(displaySettings.gpuTimerCount)) != ZE_RESULT_NO_ERROR) {
        unlockDeviceContext();
        return result;
    }
    if (renderInterface.m_gpuTimers != nullptr) {
        (void)PProfiling::setProfilerGpuTimers(&gpuProfileTimers);
    }
    // The post effects' full-screen triangle and shared samplers.
    if ((result = PPostProcessing::createSharedResources()) != ZE_RESULT_NO_ERROR) {
        unlockDeviceContext();
        return result;
    }
    static const float kKickColour[3] = {0.5f, 0.5f, 0.5f};
    if (PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("__Kick", 1, kKickColour, 99, 0)) {
        PProfiling::endProfileScope(scope);
    }
    unlockDeviceContext();

    if ((result = world.prepareClassEntries()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Set only after success, because terminate releases the class entries by this flag.
    // renderMutexCreated works in the same way.
    worldPrepared = 1;
    if ((result = PRendering::getRenderThread().start()) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Error initializing Zizuz Render Thread with error: \"%s\"\n", errorText(result));
        return result;
    }
    if ((result = renderMutex.create("render")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    renderMutexCreated = 1;
    if (createInputDevices() != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if ((result = PWorldRendering::beginTimerResolution()) != ZE_RESULT_NO_ERROR) {
        logPrintf(2, "Error initializing NuskMod with error: \"%s\"\n", errorText(result));
        return result;
    }
    // Leaves stereoscopic at 0 or 1. A headset turns it off, a request of 1 survives only if the
    // screen set-up succeeds, and another value, such as 2, becomes 0.
    if (PVr::PHmdDevice::isPresent()) {
        displaySettings.stereoscopic = 0;
    } else if (displaySettings.stereoscopic == 1) {
        displaySettings.stereoscopic = PWorldRendering::setUpScreenSize(*this) ? 1 : 0;
    } else {
        displaySettings.stereoscopic = 0;
    }
    rendererMemory = memAlignedAlloc(kRendererMemoryBytes, 16);
    if (rendererMemory == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The renderer works inside the block the application owns, with one part for data and one for
    // commands; the two sizes together must fit in kRendererMemoryBytes.
    if ((result = renderer.initialize(rendererMemory, kRendererDataBytes, kRendererCommandBytes)) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    preprocessMemory = memAlignedAlloc(kRendererMemoryBytes, 16);
    if (preprocessMemory == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if ((result = getPreprocessRingBuffer().setStorage(preprocessMemory, kRendererMemoryBytes)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    const std::uint32_t workers = PThreadPool::getWorkerCount();
    // With one worker or none, no job renderers are made and the main renderer works alone.
    if (workers > 1 && (result = PRendering::createJobRenderers(workers, &rendererSettings)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PRendering::getRenderThread().startHoldPresenting();
    if ((result = initApplication(arguments, count)) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "App failed during initApplication with error: \"%s\" (%d)\n", errorText(result),
                  static_cast<int>(result));
        return result;
    }
    if ((result = setUpInputRecording(*this)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (PVr::PHmdDevice::isPresent() && displaySettings.startOnDesktop == 0) {
        setUpVrTracker();
    }
    if ((result = initScene()) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "App failed during initScene with error: \"%s\" (%d)\n", errorText(result),
                  static_cast<int>(result));
        return result;
    }
    // Drops the time spent loading. If the clock has reached 2.5 seconds here, the origin moves
    // 2.5 later and the total restarts at 0, so the first frame does not see the start-up as
    // elapsed time.
    advanceClock(*this);
    timeOrigin += totalTime;
    totalTime = 0.0;
    // Left until the scene exists, so the mapper has no devices attached while the hooks run.
    inputMapper->attachDevices();
    return ZE_RESULT_NO_ERROR;
}

// Every step runs; what was never set up is skipped, and the first failure
// is the result, so a start-up that failed early still releases what it made.
PResult PApplication::terminate() {
    PResult first = ZE_RESULT_NO_ERROR;
    auto keep = [&first](PResult result) {
        if (first == ZE_RESULT_NO_ERROR) {
            first = result;
        }
    };
    // Work already recorded is sent off and waited for first, since the steps below destroy
    // objects it may still use.
    if (renderer.isInitialized()) {
        keep(renderer.kick());
        keep(PRendering::waitForRenderThread());
    }
    if (renderMutexCreated != 0) {
        keep(renderMutex.destroy());
        renderMutexCreated = 0;
    }
    // The application owns its viewports: each is released and deleted here, and the list is
    // emptied afterwards so that it keeps no dead pointers.
    for (PApplicationViewport* viewport : viewports) {
        keep(viewport->release());
        delete viewport;
    }
    viewports.reset();
    if (logStream != nullptr) {
        if (logStream->isOpen()) {
            logPrintf(0, "INFO: Wrote %d bytes to log file: %s\n", static_cast<int>(logStream->m_position),
                      getFrameworkOptions().logFilePath != nullptr ? getFrameworkOptions().logFilePath : "");
            logStream->close();
        }
        delete logStream;
        logStream = nullptr;
    }
    if (vrTracker != nullptr) {
        // The device must not keep a tracker that is gone.
        PVr::PHmdDevice* device = PVr::PHmdDevice::getInstance();
        // Another tracker may have been set on the device meanwhile, and that one is left in
        // place.
        if (device != nullptr && device->getTracker() == vrTracker) {
            device->m_tracker = nullptr;
        }
        delete vrTracker;
        vrTracker = nullptr;
    }
    PResult result = exitScene();
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "App failed during exitScene with error: \"%s\"\n", errorText(result));
        keep(result);
    }
    if ((result = exitApplication()) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "App failed during exitApplication with error: \"%s\"\n", errorText(result));
        keep(result);
    }
    PWorldRendering::endTimerResolution();
    // Comes after both exit hooks, so the class entries are still there while the scene is taken
    // down.
    if (worldPrepared != 0) {
        world.releaseClassEntries();
        worldPrepared = 0;
    }
    // The thread stops before the renderer and its memory go, so it cannot read a block that has
    // been freed.
    PRendering::getRenderThread().stop();
    // Disconnected only if the profiler still uses this application's timers, which disappear with
    // the object.
    if (PProfiling::getProfilerGpuTimers() == &gpuProfileTimers) {
        (void)PProfiling::setProfilerGpuTimers(nullptr);
    }
    if (renderer.isInitialized()) {
        renderer.terminate();
    }
    if (preprocessMemory != nullptr) {
        PPreprocessRingBuffer& ring = getPreprocessRingBuffer();
        while (!ring.isEmpty()) {
            sleep(1);
        }
        // The ring is shared and outlives this block, so its storage is taken away before the
        // memory is freed.
        ring.setStorage(nullptr, 0);
        PMemoryBase::operator delete(preprocessMemory);
        preprocessMemory = nullptr;
    }
    // Has to follow renderer.terminate, because the renderer's buffers lie in this block.
    PMemoryBase::operator delete(rendererMemory);
    rendererMemory = nullptr;
    PRendering::releaseJobRenderers();
    releaseCommandScript(*this);
    stopPlaySession();
    // The mapper keeps pointers to the devices, so it lets go of them before they are deleted.
    inputMapper->detachDevices();
    deleteInputDevices();
    releaseInputSystem();
    PMemoryBase::operator delete(readmeText);
    readmeText = nullptr;
    return first;
}

bool PApplication::isPadButtonDown(std::uint32_t id, std::uint32_t pad) const {
    // Slot, device and id are checked in that order before the array is touched. The ids start at
    // kFirstButtonId, so kFirstButtonId + 3 reads entry 3. An empty slot or a foreign id counts as
    // not pressed.
    if (pad >= PInputMapper::kPadSlots || inputMapper->m_pads[pad] == nullptr || id < kFirstButtonId ||
        id > kLastButtonId) {
        return false;
    }
    return inputMapper->m_pads[pad]->m_logical[id - kFirstButtonId] != 0;
}

bool PApplication::isKeyDown(std::uint32_t id, std::uint32_t keyboard) const {
    // Keys typed into the overlay are not the game's.
    if (PImGuiInternal::overlayWantsTextInput()) {
        return false;
    }
    // Key ids have their own range and are shifted by kFirstKeyId in the same way, so a button id
    // outside that range gives false.
    if (keyboard >= PInputMapper::kKeyboardSlots || inputMapper->m_keyboards[keyboard] == nullptr ||
        id < kFirstKeyId || id > kLastKeyId) {
        return false;
    }
    return inputMapper->m_keyboards[keyboard]->m_logical[id - kFirstKeyId] != 0;
}

// Once this succeeds the application owns the viewport, and terminate deletes it. The caller must
// not delete it too or add it twice. If the list cannot take it, the error is returned and
// ownership stays with the caller.
PResult PApplication::addViewport(PApplicationViewport* viewport) {
    if (viewport == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return viewports.pushBack(viewport);
}

PApplicationViewport* PApplication::getViewport(std::uint32_t index) const {
    return index < viewports.count() ? viewports[index] : nullptr;
}

}  // namespace PFramework
}  // namespace Zizuz
