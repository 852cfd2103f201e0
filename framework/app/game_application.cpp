// The framework application: construction from the settings file, the
// start-up and shutdown of the services in their fixed order, scene entry and
// exit, the fixed-step frame driver, rendering and the physics step.
#include "framework/app/game_application.h"

#include <cstdlib>

#include "engine/core/engine_string.h"
#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/application_viewport.h"
#include "engine/framework/input/input_device.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/staging_buffer.h"
#include "framework/animation/animation_manager.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/time_controller.h"
#include "framework/app/game_services.h"
#include "framework/app/save_thumbnail.h"
#include "framework/app/texture_readback.h"
#include "framework/app/service_bases.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "framework/sound/sound.h"

namespace {

// Set by the constructor, so code that runs during start-up can already reach the application
// through getGameApplication.
FGameApplication* g_gameApplication = nullptr;
// The renderer and its mutex are published at the end of initApplication and withdrawn near the
// end of exitApplication. Outside that span both are null, and callers of the getters must expect
// that.
Zizuz::PRendering::PRenderer* g_publishedRenderer = nullptr;
Zizuz::PSystemMutex* g_publishedRenderMutex = nullptr;

const float kProfileColour[3] = {0.4f, 0.6f, 0.9f};

// A plain function for the asset loader's callback; the context is the application pointer that
// initApplication hands over with it.
std::uint16_t presentedFrames(void* context) {
    return static_cast<FGameApplication*>(context)->getPresentedFrameCount();
}

// Waits for a physics step in flight; 0 when none was.
int joinSimulation(Zizuz::PPhysics::PPhysicsWorld& world) { return static_cast<int>(world.waitForPendingStep()); }

// A model controller's teardown: the render thread must be done with the
// frames in flight that read its instances.
void waitForRenderThreadUnderRenderMutex() {
    // The mutex is made once the render thread runs: before that (or in a
    // game that never started its device) no frame is in flight to wait for.
    if (g_publishedRenderer == nullptr || g_publishedRenderMutex == nullptr ||
        g_publishedRenderMutex->m_handle == nullptr) {
        return;
    }
    // The mutex is held across both the kick and the wait, so no other thread that takes it can
    // come in between them.
    g_publishedRenderMutex->lock();
    g_publishedRenderer->kick();
    Zizuz::PRendering::waitForRenderThread();
    g_publishedRenderMutex->unlock();
}

}  // namespace

ZIZUZ_DEFINE_CLASS(FGameApplication, PClassDescriptorAbstract, Zizuz::PFramework::PApplication, "FGameApplication")
void FGameApplication::describeClass(Zizuz::PClassDescriptor*) {}

FGameApplication* getGameApplication() { return g_gameApplication; }
Zizuz::PRendering::PRenderer* getPublishedRenderer() { return g_publishedRenderer; }
Zizuz::PSystemMutex* getPublishedRenderMutex() { return g_publishedRenderMutex; }

FGameApplication::FGameApplication() {
    g_gameApplication = this;
    // A quarter of pi, 45 degrees. The matrix is rebuilt below, after both the angle and the
    // aspect are set.
    m_defaultCamera.m_FOV = 0.7853982f;
    m_defaultCamera.m_aspect = 1.0f;
    m_defaultCamera.updateProjectionMatrix();

    setDefaultSettings(m_settings);
    setApplicationName("Nusk ApplicationBase");
    displaySettings.width = 1920;
    displaySettings.height = 1080;
    displaySettings.vsync = 1;
    displaySettings.sampleCount = 0;
    displaySettings.gpuTimerCount = 128;
    displaySettings.outputMode = 3;
    Zizuz::PString::assign(m_settings.m_makerName, "Marlok");
    Zizuz::PString::assign(m_settings.m_applicationName, "FGameApplication");

    // The file is read after the defaults and names are in place and before anything is derived
    // from the settings. The display size, vertical sync and full-screen flags below therefore
    // replace the values given above.
    loadSettingFile(m_settings);
    Zizuz::PFramework::getInputDiscoveryState().exclusiveMouse = m_settings.m_mouseCapture ? 1 : 0;
    // A width or height of 0 or less becomes 1, so the display size is never empty.
    displaySettings.width = m_settings.m_width > 1 ? m_settings.m_width : 1;
    displaySettings.height = m_settings.m_height > 1 ? m_settings.m_height : 1;
    displaySettings.vsync = m_settings.m_verticalSync ? 1 : 0;
    // Mode 2 sets the first flag and mode 3 the second; any other value leaves both at 0.
    displaySettings.fullScreen = m_settings.m_screenMode == 2 ? 1 : 0;
    displaySettings.fullScreenDesktop = m_settings.m_screenMode == 3 ? 1 : 0;
    // With an interval of 2 the timer waits for 2/60 s and then runs two ticks, which gives 30
    // updated frames per second while the game keeps its 1/60 s steps.
    if (m_settings.m_frameRate == 1) {
        m_frameTimer.m_interval = 2;
    }
    resetInputState();
}

FGameApplication::~FGameApplication() {
    releaseSettingNames(m_settings);
    // The pointer is cleared only if it still names this object, so a newer application stays
    // registered.
    if (g_gameApplication == this) {
        g_gameApplication = nullptr;
    }
}

Zizuz::PResult FGameApplication::initializeClasses() {
    FTimeController::getStaticClassDescriptor();
    FGameApplication::getStaticClassDescriptor();
    return PApplication::initializeClasses();
}

void FGameApplication::parseCommandLine(char**, std::uint32_t) {}

std::intptr_t FGameApplication::handleHostMessage(void*, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }

// Each step that returns a code ends the start-up at its first failure, and a maker that returns
// null gives 13. What was made before stays in its member; exitApplication tests those members, so
// it can take down a partly started application.
Zizuz::PResult FGameApplication::initApplication(char** arguments, std::uint32_t count) {
    const FGameServiceMakers& makers = getGameServiceMakers();
    parseCommandLine(arguments, count);
    // The block stays reserved for the whole run; loads that need less share it.
    m_scratchReserved = Zizuz::PRendering::getLoadScratchBuffer(kVertexScratchBytes,
                                                            Zizuz::PRendering::PStagingBufferPurpose::Vertex) != nullptr;

    m_saveDataManager = makers.makeSaveDataManager();
    if (m_saveDataManager == nullptr) {
        return static_cast<Zizuz::PResult>(13);
    }
    int result = m_saveDataManager->initialize();
    if (result != 0) {
        return static_cast<Zizuz::PResult>(result);
    }
    // The folder is prepared before its path is asked for and handed to the save data manager.
    prepareUserFolder(m_settings);
    m_saveDataManager->setFolder(getUserFolderPath());

    setupWindow();
    loadOskvarFile();
    m_firstPad = Zizuz::PFramework::findInputDevice(Zizuz::PFramework::PInputDevice::kPad, 0);
    Zizuz::setTTYCallback(&m_ttyCallback);

    Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    Zizuz::PPhysics::PPhysicsInterfaceSettings physicsSettings;
    physicsSettings.m_useEngineAllocator = true;
    physicsSettings.m_raycastQueueCapacity = 16;
    physicsSettings.m_scriptScheduler = nullptr;
    // A failure here is not returned. m_physicsStarted stays false, so exitApplication does not
    // terminate an interface that never started, and the start-up goes on.
    if (Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, physicsSettings) == Zizuz::ZE_RESULT_NO_ERROR) {
        physics.m_initialized = 1;
        m_physicsStarted = true;
    }
    m_gamePhysicsWorld = makers.makePhysicsWorld();
    if (m_gamePhysicsWorld == nullptr) {
        return static_cast<Zizuz::PResult>(13);
    }

    m_animationManager = makers.makeAnimationManager();
    if (m_animationManager == nullptr) {
        return static_cast<Zizuz::PResult>(13);
    }
    if ((result = m_animationManager->start()) != 0) {
        return static_cast<Zizuz::PResult>(result);
    }

    if ((result = initFileSystem()) != 0) {
        return static_cast<Zizuz::PResult>(result);
    }
    m_assetLoader = new FAssetLoader();
    if (m_assetLoader == nullptr) {
        return static_cast<Zizuz::PResult>(13);
    }
    // Language and frame source are set right after construction, before the later services start.
    m_assetLoader->setLanguage(m_settings.m_language);
    m_assetLoader->setPresentedFrameSource(&presentedFrames, this);

    m_soundManager = makers.makeSound();
    if (m_soundManager == nullptr) {
        return static_cast<Zizuz::PResult>(13);
    }
    // Under a fixed time step (command files, sessions, replays) sound runs
    // in lock step with the frames, so that what it answers is the same on
    // every run.
    auto* lockStepSound = dynamic_cast<FSound*>(m_soundManager);
    // The mode is chosen before init is called below, so the sound service starts up already
    // knowing it.
    if (lockStepSound != nullptr && fixedTimestep > 0.0f) {
        lockStepSound->setLockStep(true);
    }
    if ((result = m_soundManager->init()) != 0) {
        return static_cast<Zizuz::PResult>(result);
    }
    // A developer's run that times the frame's passes: the table goes to the
    // log at the end.
    if (std::getenv("KORVANE_PROFILE") != nullptr) {
        Zizuz::PProfiling::setProfilingEnabled(true);
    }
    // What a lock-step run plays, kept as a file when asked.
    if (const char* capture = std::getenv("KORVANE_SOUND_CAPTURE");
        capture != nullptr && lockStepSound != nullptr && lockStepSound->isLockStep()) {
        lockStepSound->setLockStepCapture(capture);
    }

    {
        // The guard holds the device context lock for just this block and gives it up before the
        // platform services start.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().setCaptureRectangle(
            0, 0, static_cast<std::int32_t>(displaySettings.width), static_cast<std::int32_t>(displaySettings.height));
    }

    m_platformServices = makers.makePlatformServices();
    if (m_platformServices == nullptr) {
        return static_cast<Zizuz::PResult>(13);
    }
    // Published before initialize, so code running inside it can already find the services through
    // the global getter.
    setPlatformServices(m_platformServices);
    if ((result = m_platformServices->initialize()) != 0) {
        return static_cast<Zizuz::PResult>(result);
    }

    // The pointers are set before the wait callback is installed, because the callback reads them.
    g_publishedRenderer = &renderer;
    g_publishedRenderMutex = &renderMutex;
    setRenderThreadWait(&waitForRenderThreadUnderRenderMutex);
    return Zizuz::ZE_RESULT_NO_ERROR;
}

Zizuz::PResult FGameApplication::initScene() {
    // -1 means no scene was requested. The request is cleared before the scene's own initScene, so
    // a failure there does not create the scene a second time. The old pointer is overwritten
    // without a delete, so exitScene must have run first.
    if (m_requestedSceneKind != -1) {
        m_currentScene = createScene(m_requestedSceneKind);
        m_requestedSceneKind = -1;
    }
    if (m_currentScene != nullptr) {
        const int result = m_currentScene->initScene();
        if (result != 0) {
            return static_cast<Zizuz::PResult>(result);
        }
    }
    // Done after the scene has loaded, so the first update finds a full interval waiting and ticks
    // even if its frame time is 0.
    m_frameTimer.reset();
    return Zizuz::ZE_RESULT_NO_ERROR;
}

Zizuz::PResult FGameApplication::exitScene() {
    if (m_gamePhysicsWorld != nullptr) {
        // A physics step in flight has to end before the scene is destroyed. If the wait reports
        // an error, the scene is left in place.
        const int result = joinSimulation(*m_gamePhysicsWorld);
        if (result != 0) {
            return static_cast<Zizuz::PResult>(result);
        }
    }
    if (m_currentScene != nullptr) {
        (void)m_currentScene->exitScene();
        delete m_currentScene;
        m_currentScene = nullptr;
    }
    // The engine application hands its camera to the renderer as view 0.
    setCamera(m_defaultCamera);
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Stops at the first service that reports an error and leaves the later ones standing. The
// pointers of deleted services are set to null, so another call passes over them and goes on with
// the rest.
Zizuz::PResult FGameApplication::exitApplication() {
    if (Zizuz::PProfiling::isProfilingEnabled()) {
        // The GPU times are gathered first so that the logged table includes them.
        Zizuz::PProfiling::collectGpuProfileTimes();
        Zizuz::PProfiling::logProfileTable();
    }
    int result = 0;
    if (m_platformServices != nullptr) {
        if ((result = m_platformServices->terminate()) != 0) {
            return static_cast<Zizuz::PResult>(result);
        }
        // The global pointer is withdrawn before the delete, so it never points at a destroyed
        // object, and only if it still names these services.
        if (::getPlatformServices() == m_platformServices) {
            setPlatformServices(nullptr);
        }
        delete m_platformServices;
        m_platformServices = nullptr;
    }
    if (m_saveDataManager != nullptr) {
        m_saveDataManager->terminate();
        delete m_saveDataManager;
        m_saveDataManager = nullptr;
    }
    setPadVibration(0, 0, 0.0f);
    if (m_soundManager != nullptr) {
        if ((result = m_soundManager->terminate()) != 0) {
            return static_cast<Zizuz::PResult>(result);
        }
        delete m_soundManager;
        m_soundManager = nullptr;
    }
    if (m_animationManager != nullptr) {
        // Stop, release and delete must keep this order: the first two are calls on the live
        // object.
        m_animationManager->stop();
        m_animationManager->release();
        delete m_animationManager;
        m_animationManager = nullptr;
    }
    // The loader goes before the file system is shut down below. Deleting a null loader does
    // nothing.
    delete m_assetLoader;
    m_assetLoader = nullptr;
    if ((result = termFileSystem()) != 0) {
        return static_cast<Zizuz::PResult>(result);
    }
    for (Zizuz::PFramework::PApplicationViewport* viewport : viewports) {
        viewport->release();
        delete viewport;
    }
    // The loop leaves deleted pointers in the array, so it has to be emptied before anything walks
    // it again.
    viewports.reset();
    if (m_gamePhysicsWorld != nullptr) {
        // The step in flight is joined before the world is deleted, and the world goes before the
        // physics interface is terminated below.
        if ((result = joinSimulation(*m_gamePhysicsWorld)) != 0) {
            return static_cast<Zizuz::PResult>(result);
        }
        deleteFrameworkPhysicsWorld(m_gamePhysicsWorld);
        m_gamePhysicsWorld = nullptr;
    }
    if (m_physicsStarted) {
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        const Zizuz::PResult terminated = Zizuz::PPhysics::PPhysicsInterfaceBullet::terminate(&physics);
        if (terminated != Zizuz::ZE_RESULT_NO_ERROR) {
            return terminated;
        }
        physics.m_initialized = 0;
        m_physicsStarted = false;
    }
    if (m_scratchReserved) {
        Zizuz::PRendering::freeLoadScratchBuffer();
        m_scratchReserved = false;
    }
    // Withdrawn this late so that a wait for the render thread made while the services above are
    // torn down still finds the renderer. After this the wait has nothing to act on.
    if (g_publishedRenderer == &renderer) {
        g_publishedRenderer = nullptr;
        g_publishedRenderMutex = nullptr;
        setRenderThreadWait(nullptr);
    }
    return PApplication::exitApplication();
}

// While inactive it returns before the timer is touched, so that time is not added to the backlog.
// Otherwise loads are processed first, then the ticks run, and the render and sound decisions
// follow from the result.
Zizuz::PResult FGameApplication::update() {
    if (!isActive()) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    const float frameSeconds = static_cast<float>(elapsedTime);
    if (m_assetLoader != nullptr) {
        m_assetLoader->processAsyncLoads();
    }
    m_frameTimer.advance(frameSeconds);
    if (m_frameTimer.m_ticks > 0) {
        Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::beginProfileScope("CPU", 1, kProfileColour, 0, 0);
        for (std::uint32_t tick = 0; tick < m_frameTimer.m_ticks; ++tick) {
            // Speed changes the length of a step, not the number of steps: at speed 2 a tick still
            // uses up 1/60 s of backlog but advances the game by 1/30 s.
            const int result = updateTick(m_frameTimer.m_tickStep);
            if (result != 0) {
                // The scope must be closed on this way out as well. The first failing tick ends
                // the update, so skipRender keeps its value from the frame before.
                if (scope != nullptr) {
                    Zizuz::PProfiling::endProfileScope(scope);
                }
                return static_cast<Zizuz::PResult>(result);
            }
        }
        if (scope != nullptr) {
            Zizuz::PProfiling::endProfileScope(scope);
        }
    }
    // Not the same as having no ticks: under a time scale of 3, two of three ticking frames set
    // m_noTick as well, and the game advances without drawing them.
    skipRender = m_frameTimer.m_noTick ? 1 : 0;
    if (Zizuz::PProfiling::isProfilingEnabled()) {
        Zizuz::PProfiling::collectGpuProfileTimes();
    }
    if (auto* sound = dynamic_cast<FSound*>(m_soundManager); sound != nullptr && sound->isLockStep()) {
        // Sound gets the real frame time, not the scaled one, once per update, even when no tick
        // ran.
        sound->advanceLockStep(frameSeconds, nullptr);
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// The scene's result is dropped, so a failed scene render does not stop the application.
Zizuz::PResult FGameApplication::render() {
    if (m_currentScene != nullptr) {
        Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::beginProfileScope("GPU", 1, kProfileColour, 0, 0);
        (void)m_currentScene->render();
        if (scope != nullptr) {
            Zizuz::PProfiling::endProfileScope(scope);
        }
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Differs from stepPhysicsSynchronously below only in the last argument, true here and false
// there. Without a physics world both do nothing and report 0.
int FGameApplication::stepPhysics(float timeStep) {
    if (m_gamePhysicsWorld == nullptr) {
        return 0;
    }
    return static_cast<int>(Zizuz::PPhysics::stepPhysicsSynchronously(*m_gamePhysicsWorld, timeStep, true));
}

int FGameApplication::stepPhysicsSynchronously(float timeStep) {
    if (m_gamePhysicsWorld == nullptr) {
        return 0;
    }
    return static_cast<int>(Zizuz::PPhysics::stepPhysicsSynchronously(*m_gamePhysicsWorld, timeStep, false));
}

std::uint16_t FGameApplication::getPresentedFrameCount() const {
    // Only the low 16 bits are kept, so 65537 presented frames read as 1. Differences between two
    // counts have to be taken in 16 bits as well.
    return static_cast<std::uint16_t>(Zizuz::PRendering::getRenderThread().getPresentedFrames() & 0xFFFF);
}

// Returns 5 without a texture and 13 when the pixel buffer cannot be allocated. The outputs are
// cleared first, so these early returns leave them null and 0. On success the encoded bytes are
// the caller's to free; nothing here releases them.
int FGameApplication::captureThumbnail(Zizuz::PRendering::PTexture2D* texture, std::uint8_t** bytesOut,
                                       std::uint32_t* sizeOut, const SaveLogoImage* logo) {
    *bytesOut = nullptr;
    *sizeOut = 0;
    if (texture == nullptr) {
        return 5;
    }
    // Kick, then wait, so that the render thread is done with the frames handed to it before the
    // pixels are read. The calling thread blocks meanwhile.
    renderer.kick();
    Zizuz::PRendering::waitForRenderThread();
    const std::uint32_t width = texture->m_width;
    const std::uint32_t height = texture->m_height;
    // Three bytes per pixel, computed in 64 bits so that large sizes do not wrap: 1920 by 1080
    // asks for 6,220,801 bytes. The extra byte keeps the request above zero for an empty texture.
    auto* rgb = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(std::uint64_t{width} * 3 * height + 1, 16));
    if (rgb == nullptr) {
        return 13;
    }
    int result = readTexturePixels(*texture, rgb, 3);
    // Encoding is skipped when the read fails, and that error is what the caller gets.
    if (result == 0) {
        result = encodeThumbnailBmp(bytesOut, sizeOut, rgb, width, height, width * 3, logo);
    }
    // Reached whether or not reading and encoding worked. The buffer came from the engine's
    // aligned allocator, so it goes back through the engine's delete, not the global one.
    Zizuz::PMemoryBase::operator delete(rgb);
    return result;
}
