// FGameApplication: the framework's application on the engine's. It owns the
// framework services (save data, physics, character animation, files,
// assets, sound, platform services), drives the game's fixed 1/60 s ticks,
// switches scenes by kind and turns the engine's devices into the 26 logical
// actions. The game supplies the tick, the physics tick and the scenes.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/framework/application.h"
#include "engine/scene/camera_perspective.h"
#include "framework/app/debug_console.h"
#include "framework/app/frame_timer.h"
#include "framework/app/settings_files.h"
#include "framework/app/video_renderer.h"

namespace Zizuz {
namespace PFramework {
class PInputDevice;
}
namespace PPhysics {
class PPhysicsWorld;
}
namespace PRendering {
class PSamplerState;
class PTexture2D;
class PVisibleBoundsCollector;
struct PVisibleRange;
}
struct PPreprocessRingBufferBlock;
}  // namespace Zizuz

class FAnimationManager;
class FAssetLoader;
class FNet;
class FSaveDataManager;
class FSoundBase;
struct SaveLogoImage;

// The root of the game's scenes: what the application makes of a scene
// kind, set up on entry, exited and deleted on the way out, stepped in every
// sub-step and rendered once a frame. Every operation answers 0 for success;
// the step answers the scene's result, which the constructor sets.
class FSceneObject : public Zizuz::PMemoryBase {
public:
    explicit FSceneObject(std::int32_t sceneResult = 0) : m_sceneResult(sceneResult) {}
    FSceneObject(const FSceneObject&) = delete;
    FSceneObject& operator=(const FSceneObject&) = delete;
    virtual ~FSceneObject() = default;
    // 0, or the code that ends the scene entry.
    virtual int initScene() { return 0; }
    virtual int exitScene() { return 0; }
    virtual int update(float) { return getKind(); }
    virtual int render() { return 0; }
    std::int32_t getKind() const { return m_sceneResult; }

protected:
    std::int32_t m_sceneResult;
};

namespace Platform {
struct NativeWindow;
}

class FGameApplication : public Zizuz::PFramework::PApplication {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kActionCount = 26;
    static constexpr std::uint32_t kHoldLimit = 3600;
    static constexpr std::uint32_t kVertexScratchBytes = 134217728;

    FGameApplication();
    ~FGameApplication() override;

    // Engine slots the framework fills.
    Zizuz::PResult initializeClasses() override;
    Zizuz::PResult initApplication(char** arguments, std::uint32_t count) override;
    Zizuz::PResult initScene() override;
    Zizuz::PResult animate() override { return Zizuz::ZE_RESULT_NO_ERROR; }
    Zizuz::PResult exitScene() override;
    Zizuz::PResult exitApplication() override;
    Zizuz::PResult update() override;
    Zizuz::PResult render() override;
    Zizuz::PResult resize() override { return PApplication::resize(); }

    // The framework's own slots.
    virtual int stepPhysics(float timeStep);
    // One whole physics step (start, wait, write back) without bringing the
    // kinematic bodies up to date first.
    int stepPhysicsSynchronously(float timeStep);
    virtual int handleInputs(float timeStep);
    virtual void parseCommandLine(char** arguments, std::uint32_t count);
    virtual int updateTick(float timeStep) = 0;
    virtual int stepPhysicsWorld(float timeStep) = 0;
    virtual void setupWindow();
    virtual void setActive(bool active) { m_active = active; }
    virtual void setWheelCooldown(std::int32_t value) { m_wheelCooldown = value; }
    virtual std::intptr_t handleHostMessage(void* window, std::uint32_t message, std::uintptr_t wparam,
                                            std::intptr_t lparam);
    virtual bool isActive() const { return m_active; }
    virtual Zizuz::PRendering::PTexture2D* getScreenshotTexture() { return nullptr; }
    virtual FSceneObject* createScene(std::int32_t kind) = 0;

    // Save thumbnails from a texture: 0, 7 for the placeholder, 13.
    int captureThumbnail(Zizuz::PRendering::PTexture2D* texture, std::uint8_t** bytesOut, std::uint32_t* sizeOut,
                         const SaveLogoImage* logo);
    void setTimeScale(float scale) { m_frameTimer.m_timeScale = scale; }
    // Hands the world's occluders and mesh-instance bounds to the collector
    // (unless skip) and collects the visible instances into a block of the
    // preprocess ring buffer (*outArray, its data from 16 bytes in), which
    // the caller releases; their range goes to *outRange. Returns how many.
    std::uint32_t registerSceneObjects(Zizuz::PRendering::PVisibleRange* outRange,
                                       Zizuz::PRendering::PVisibleBoundsCollector* list,
                                       Zizuz::PPreprocessRingBufferBlock** outArray, bool skip);
    // The render thread's presented frames, 16 bits wide.
    std::uint16_t getPresentedFrameCount() const;
    static int takeScreenshotCommand();

    // The window procedure put in front of the engine's by setupWindow.
    static std::int64_t windowProc(Platform::NativeWindow* window, std::uint32_t message, std::uint64_t wParam,
                                   std::int64_t lParam);
    // The debug hook of the system commands 900-908, which no other program
    // sends here: posts the command to the main window as one would. 0, or
    // 9 without a window or for another command.
    static int postSystemCommand(std::uint32_t command);

    // Logical input actions.
    bool isPadAction(std::uint32_t action, std::uint32_t mode, bool withStick);
    bool isActionReleased(std::uint32_t action) const;
    std::uint32_t getActionHoldFrames(std::uint32_t action) const;
    void setActionHoldFrames(std::uint32_t action, std::uint32_t value);
    std::uint32_t getStickDirectionFrames(std::uint32_t action) const;
    // Every action held for more than a frame counts as a press already
    // seen: no repeat fires until the repeat delay has passed again; fresh
    // presses stay.
    void restartHoldCounts();
    // Every action pressed or repeating now counts as held only: the press
    // that opened a screen does not act again inside it.
    void latchInput();
    bool isActionBindingDown(std::uint32_t action, std::uint32_t pad) const;
    bool isKeyCodeDown(std::int32_t code) const;
    Zizuz::Math::Vector3& getStickVector(Zizuz::Math::Vector3& out, std::uint32_t stick, bool useDpad, std::uint32_t pad,
                                         bool* fromStick) const;
    void getMouseDelta(std::int32_t* x, std::int32_t* y) const;
    void setPadVibration(std::uint8_t left, std::uint8_t right, float seconds);
    void resetInputState();
    void updateActions();
    // Mode 0 held, 1 pressed (consumes the press), 2 repeat.
    bool testHoldCounter(std::uint32_t& counter, std::uint32_t mode) const;

    FFrameTimer& getFrameTimer() { return m_frameTimer; }
    FFrameworkSettings& getSettings() { return m_settings; }
    const FFrameworkSettings& getSettings() const { return m_settings; }
    FAssetLoader* getAssetLoader() const { return m_assetLoader; }
    FSoundBase* getSoundManager() const { return m_soundManager; }
    FSaveDataManager* getSaveDataManager() const { return m_saveDataManager; }
    FNet* getPlatformServices() const { return m_platformServices; }
    FAnimationManager* getAnimationManager() const { return m_animationManager; }
    FVideoRenderer& getVideoRenderer() { return m_videoRenderer; }
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const { return m_gamePhysicsWorld; }
    FSceneObject* getCurrentScene() const { return m_currentScene; }
    void requestScene(std::int32_t kind) { m_requestedSceneKind = kind; }
    std::int32_t getRequestedSceneKind() const { return m_requestedSceneKind; }
    Zizuz::PCameraPerspective& getDefaultCamera() { return m_defaultCamera; }
    // The button-layout setting; 1 is the alternate confirm/cancel layout,
    // which pictures with a "_X" variant follow.
    bool isAlternateButtonLayout() const { return m_buttonLayout == 1; }
    void setButtonLayout(std::int32_t layout) { m_buttonLayout = layout; }
    FTTYCallback& getLogConsole() { return m_ttyCallback; }

    FTTYCallback m_ttyCallback;
    Zizuz::PCameraPerspective m_defaultCamera;
    FAnimationManager* m_animationManager = nullptr;
    FVideoRenderer m_videoRenderer;
    Zizuz::PPhysics::PPhysicsWorld* m_gamePhysicsWorld = nullptr;
    FFrameTimer m_frameTimer;
    FAssetLoader* m_assetLoader = nullptr;
    bool m_active = true;
    FSceneObject* m_currentScene = nullptr;
    std::int32_t m_requestedSceneKind = -1;
    std::int32_t m_buttonLayout = 0;

    // Input state.
    std::uint32_t m_holdCounters[kActionCount] = {};
    std::uint8_t m_released[kActionCount] = {};
    std::uint32_t m_repeatDelay = 30;
    std::uint32_t m_repeatInterval = 4;
    // Up, right, down, left.
    std::uint32_t m_stickCounters[4] = {};
    float m_vibrationTime = 0.0f;
    std::uint8_t m_mouseButtons[3] = {};
    std::int32_t m_wheelDelta = 0;
    std::int32_t m_wheelCooldown = 0;
    Zizuz::PFramework::PInputDevice* m_firstPad = nullptr;

    FSoundBase* m_soundManager = nullptr;
    // Handed over by the game's start-up: the dither pattern the scene
    // passes sample and the sampler bound where a material names none.
    Zizuz::PRendering::PTexture2D* m_ditherTexture = nullptr;
    Zizuz::PRendering::PSamplerState* m_defaultSampler = nullptr;
    FSaveDataManager* m_saveDataManager = nullptr;
    FNet* m_platformServices = nullptr;
    FFrameworkSettings m_settings;
    // Set once the physics interface started, so shutdown stops only that.
    bool m_physicsStarted = false;
    bool m_scratchReserved = false;
};

// The program-wide framework application, or null.
FGameApplication* getGameApplication();
// The engine renderer and render mutex published by start-up.
Zizuz::PRendering::PRenderer* getPublishedRenderer();
Zizuz::PSystemMutex* getPublishedRenderMutex();
