// The engine's application base class: one per process, the base part of
// the game's application object. It owns the renderer and its memory, the
// world of loaded instances, the viewports, the input mapper, the debug
// utilities, the clock and the display settings; its virtual operations are
// what derived applications fill; initialize and terminate are the fixed
// start-up and shutdown around them.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster.h"
#include "engine/core/profile_timeline.h"
#include "engine/core/result.h"
#include "engine/core/system_mutex.h"
#include "engine/core/typed_object.h"
#include "engine/core/world.h"
#include "engine/framework/debug_utils.h"
#include "engine/framework/display_settings.h"
#include "engine/framework/input/input_mapper.h"
#include "engine/framework/main_window.h"
#include "engine/framework/stereoscopic_support.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/renderer/renderer_gpu_timers.h"

namespace Zizuz {

class PCameraProjection;
class PWorldMatrixController;

namespace PHierarchy {
class POctreeWorld;
}
namespace PPhysics {
class PPhysicsWorld;
}
namespace PScripting {
class PScheduler;
}
namespace PSerialization {
class PStreamWriterFile;
}
namespace PRendering {
class PMaterial;
class PRenderInterface;
class PTexture2D;
}  // namespace PRendering
namespace PSprite {
class PSpriteCollection;
}
namespace PVr {
class PVrTracker;
}

namespace PFramework {
class PSessionState;

class PApplication;
class PApplicationScript;
class PApplicationViewport;

using PFrameCallback = PResult (*)(PApplication& application);

class PApplication : public PBase, public PWorldRendering::PStereoscopicSupport {
    ZIZUZ_REFLECTED_CLASS();

    PApplication();
    virtual ~PApplication();
    PApplication(const PApplication&) = delete;
    PApplication& operator=(const PApplication&) = delete;

    // Virtual operations in slot order.
    virtual PResult requestResize(std::uint32_t width, std::uint32_t height);
    virtual PResult initializeClasses();
    virtual PResult initApplication(char** arguments, std::uint32_t count);
    virtual PResult initScene() { return ZE_RESULT_NO_ERROR; }
    virtual PResult animate() { return ZE_RESULT_NO_ERROR; }
    virtual PResult updateWorld(float elapsedSeconds);
    virtual PResult exitScene() { return ZE_RESULT_NO_ERROR; }
    virtual PResult exitApplication();
    virtual PResult update() { return ZE_RESULT_NO_ERROR; }
    virtual PResult render() { return ZE_RESULT_NO_ERROR; }
    virtual PResult resize();
    virtual PResult showReadme();
    virtual void setCamera(PCameraProjection& camera);
    virtual PResult reservedOperation() { return ZE_RESULT_NO_ERROR; }
    virtual PHierarchy::POctreeWorld* getOctree() { return nullptr; }
    // Play sessions: what the application adds to each frame's checked state
    // beyond the world's instances and the devices (the game's own state).
    virtual void addPlaySessionState(PSessionState& state) { (void)state; }

    static PApplication* getApplication();
    void setApplicationName(const char* name) { applicationName = name; }
    MainWindowDescription* getWindowDesc() const { return windowDesc; }
    PResult initialize(char** arguments, std::uint32_t count);
    PResult terminate();
    void setUpVrTracker();
    void setGeometryBufferSizes(PRendering::PRenderInterface& renderInterface) const;

    bool isPadButtonDown(std::uint32_t id, std::uint32_t pad) const;
    bool isKeyDown(std::uint32_t id, std::uint32_t keyboard) const;
    float getStickAxis(std::uint32_t axis, std::uint32_t pad) const { return inputMapper->getStickAxis(axis, pad); }
    PInputMapper& getInputMapper() { return *inputMapper; }

    // Appends an owned viewport (13 when the array cannot grow).
    PResult addViewport(PApplicationViewport* viewport);
    // Writes the back buffer as a 24-bit bitmap.
    PResult screenshot(const char* fileName);

    // Script methods.
    static PTypedObject GetApplicationForScript();
    std::uint32_t getWidth() const { return displaySettings.width; }
    std::uint32_t getHeight() const { return displaySettings.height; }
    double getTotalElapsedTime() const { return totalTime; }
    double getElapsedTime() const { return elapsedTime; }
    std::int32_t getFrameCount() const { return static_cast<std::int32_t>(frameCount); }
    const PWorld* getWorld() const { return &world; }
    float getInput(const char* actionName);
    bool getInputToggled(const char* actionName);
    std::uint32_t getViewportCount() const { return viewports.count(); }
    PApplicationViewport* getViewport(std::uint32_t index) const;
    void setCameraForScript(PCameraProjection& camera) { setCamera(camera); }
    PDebugUtils* getDebugUtils() { return &debugUtils; }
    std::uint32_t getRequestedVrTrackedDevices() const { return requestedVrTrackedDevices; }
    PVr::PVrTracker* getVrTracker() const { return vrTracker; }
    PSprite::PSpriteCollection* addSpriteCollection(PRendering::PTexture2D* texture, PRendering::PMaterial* material,
                                                    std::uint32_t count, bool flag);
    void removeSpriteCollection(PSprite::PSpriteCollection* collection);
    void updateCamera(PWorldMatrixController& controller, float step, float move, float turn);
    const char* getPlatformId() const { return "D3D11"; }

    PSystemMutex renderMutex;
    std::uint8_t renderMutexCreated = 0;
    PProfiling::PProcessorProfileTimelineCpu profileTimeline;
    PCluster cluster;
    std::uint8_t resizePending = 0;
    double totalTime = 0.0;
    double elapsedTime = 0.0;
    double timeOrigin = 0.0;
    PPhysics::PPhysicsWorld* m_physicsWorld = nullptr;
    PScripting::PScheduler* scriptScheduler = nullptr;
    PApplicationScript* commandScript = nullptr;
    float frameRate = 0.0f;
    std::uint32_t frameCount = 0;
    std::uint8_t skipRender = 0;
    std::uint8_t quitRequested = 0;
    float fixedTimestep = 0.0f;
    PRendering::PRendererSettings rendererSettings;
    PRendering::PRenderer renderer;
    // The profiler's GPU timers, installed while the render interface has a
    // pool of them.
    PRendering::PRendererGpuTimers gpuProfileTimers{renderer};
    PWorldRendering::PStereoEyeData stereoEyeData;
    PWorldRendering::StereoRenderSupport stereoRenderSupport;
    PVr::PVrTracker* vrTracker = nullptr;
    std::uint32_t requestedVrTrackedDevices = 0;
    MainWindowDescription* windowDesc = nullptr;
    PFrameCallback frameCallback = nullptr;
    DisplaySettings displaySettings;
    PSerialization::PStreamWriterFile* logStream = nullptr;
    std::uint32_t renderBufferSizes[4] = {};
    std::uint32_t defaultDynamicVertexBytes = 1048576;
    std::uint32_t defaultDynamicIndexBytes = 262144;
    PArray<PApplicationViewport*> viewports;
    PWorld world;
    std::uint8_t worldPrepared = 0;
    // The three particle budget blocks the world update drives; the first
    // takes the emitter instances of spawned hierarchies.
    PParticle::PParticleBudgetBlock m_particleBudgetBlocks[3];
    void* rendererMemory = nullptr;
    void* preprocessMemory = nullptr;
    PInputMapper ownInputMapper;
    PInputMapper* inputMapper = nullptr;
    const char* applicationName = "ZizuzFrameworkApplication";
    char* readmeText = nullptr;
    PDebugUtils debugUtils;
    PArray<PSprite::PSpriteCollection*> spriteCollections;
    // Whether the overlay may take the mouse from the camera input.
    std::uint8_t overlayMouseGate = 1;

    static constexpr std::uint32_t kRendererMemoryBytes = 10485760;
    // The data area comes first, the command area after it.
    static constexpr std::uint32_t kRendererDataBytes = 8388608;
    static constexpr std::uint32_t kRendererCommandBytes = 2097152;
};

// The clock step: fixed or wall-clock; the new total time as a float.
float advanceClock(PApplication& application);
// The framework's frame.
PResult frameUpdate(PApplication& application);
// Trigger volumes against quarry components.
void testTriggers(PApplication& application);

}  // namespace PFramework
}  // namespace Zizuz
