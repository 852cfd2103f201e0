// KX3App: the game's one application object on the framework application.
// It starts the game, runs each tick with its fast-forward sub-steps, renders
// and shuts down, and holds the live game data: scenario flags and works,
// the party and its lists, the system save data and the state the table
// rules and script commands read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "framework/app/game_application.h"
#include "framework/app/save_thumbnail.h"
#include "game/app/app_minigame_host.h"
#include "game/app/app_object_world.h"
#include "game/app/event_reset_values.h"
#include "game/app/game_data_tables.h"
#include "game/app/item_list_cache.h"
#include "game/app/message_state.h"
#include "game/app/note_memory.h"
#include "game/app/services/colour_filter.h"
#include "game/app/post_process_targets.h"
#include "game/app/shadow_map_object.h"
#include "game/app/services/recent_ids.h"
#include "game/app/shader_instance_post_fx.h"
#include "game/app/system_save_data.h"
#include "game/app/text_speaker.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/font_mgr.h"
#include "game/draw/instance_draw_mesh_mgr.h"
#include "framework/core/lerped_value.h"
#include "game/app/script_screen_state.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/movie_player.h"
#include "game/draw/windows/name_visual.h"
#include "game/draw/windows/portrait_set.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/minigame_manager.h"
#include "game/missions/item_manager.h"
#include "game/missions/mission_mgr.h"
#include "game/camp/mission_notifier.h"
#include "game/objects/char_icon_cache.h"
#include "game/tables/sound_tables.h"
#include "game/title/now_loading_renderer.h"
#include "game/app/app_now_loading_host.h"
#include "game/title/quest_mgr.h"
#include "game/app/timed_vector.h"

class BattleProcBase;
class CharWork;
class ScriptCharacter;
class ObjectBase;
class TextWindow;
class ActiveVoiceManager;
class UIItem_ActiveTodo;
class UIItem_ActiveNoticeLog;
class CharDataTable;
class FieldScene;
class KX3CameraMngr;
class ItemManager;
class LinkDataMgr;
class LikeLvMgr;
class MonsDataInfoManager;
class Infinity;
class TeamRoster;
class TeamSupportSlots;
class TradeTable;
class NameTable;
class KX3Script;
class SaveProgressOverlay;
struct CollisionOwner;
struct InfinityItemData;

namespace Zizuz {
namespace PRendering {
class PMeshInstance;
}
namespace PGeometry {
class PMesh;
}
}  // namespace Zizuz

// A list of 16-bit character ids in order, as the party keeps them.
struct CharacterList {
    static constexpr std::uint32_t kCapacity = 64;
    std::uint16_t m_ids[kCapacity] = {};
    std::uint32_t m_count = 0;

    bool contains(std::uint16_t id) const;
    // False when full or already held.
    bool add(std::uint16_t id);
    bool remove(std::uint16_t id);
    void clear() { m_count = 0; }
    // 0xFFFF beyond the list.
    std::uint16_t at(std::uint32_t n) const { return n < m_count ? m_ids[n] : 0xFFFF; }
};

class KX3App : public FGameApplication {
    ZIZUZ_REFLECTED_CLASS();

public:
    static constexpr std::uint32_t kFlagCount = 37888;
    static constexpr std::uint32_t kFlagBytes = kFlagCount / 8;
    static constexpr std::uint32_t kWorkCount = 512;
    static constexpr std::uint32_t kBargainSlotCount = 20;
    static constexpr std::uint32_t kRecipeCount = 48;
    static constexpr std::uint32_t kHeldItemCapacity = 1024;
    static constexpr std::uint16_t kNoItem = 9999;

    static constexpr std::uint32_t kCharacterCount = 64;
    static constexpr std::uint16_t kDefaultLevelCap = 250;

    // Becomes the program-wide application (getApp); the one that start-up
    // publishes comes with initApplication.
    KX3App();
    ~KX3App() override;
    KX3App(const KX3App&) = delete;
    KX3App& operator=(const KX3App&) = delete;

    // ---- The framework's slots ----
    Zizuz::PResult requestResize(std::uint32_t width, std::uint32_t height) override;
    Zizuz::PResult initApplication(char** arguments, std::uint32_t count) override;
    Zizuz::PResult exitApplication() override;
    Zizuz::PResult update() override;
    Zizuz::PResult render() override;
    Zizuz::PResult resize() override;
    int stepPhysics(float timeStep) override;
    int handleInputs(float timeStep) override;
    void parseCommandLine(char** arguments, std::uint32_t count) override;
    int updateTick(float timeStep) override;
    // One whole sub-step of the tick at the frame time (speed scales, the
    // field's update, physics, saves, platform services, the field's UI
    // scripts); non-zero stops. The event control's skip repeats it.
    int runSubStep(float frameTime);
    int stepPhysicsWorld(float timeStep) override;
    void setActive(bool active) override;
    Zizuz::PRendering::PTexture2D* getScreenshotTexture() override;
    // Kind 0 makes the field map; any other kind, or no memory, null.
    FSceneObject* createScene(std::int32_t kind) override;

    // Called by the field map's scene entry: always 0.
    int setupGameData();
    // The 72 system effects registered by id with the effect manager.
    int loadSystemEffects();

    // ---- Effect slots: system ids 0 to 31, map ids 64 to 183 ----
    // With a character only its slots (ids 32 to 63) load; without one the
    // system slots (0 to 31, loaded again whatever they hold) and the map
    // slots (64 to 183). A slot of the character or of the map that already
    // holds the name (in any case) answers 1. A character still loading its
    // own assets takes an asynchronous load (option bit 0 clear) as a
    // request it polls, and the answer is 0; otherwise the effect loads at
    // once with its resources and the answer is whether it loaded. The
    // owner names the one who asked in the failure line ("-" for none).
    static constexpr std::uint32_t kSystemEffectSlotCount = 32;
    static constexpr std::uint32_t kMapEffectSlotCount = 120;
    static constexpr std::int32_t kMapEffectSlotBase = 64;
    int loadEffectSlot(ObjectBase* character, std::int32_t id, const char* name, std::int32_t option,
                       const char* owner);
    void releaseEffectSlot(ObjectBase* character, std::int32_t id);
    // One map slot (0 to 119), or every one for 120 and above.
    void releaseMapEffectSlots(std::uint32_t index);
    // The system slots, then every effect registered by id.
    void releaseSystemEffectSlots();
    // The effect of a system or map slot id, or null.
    KX3EffectData* getEffectSlot(std::int32_t id) const;
    // The one-shot effects a finished play gives back: 10 references.
    static constexpr std::uint32_t kOneShotEffectCount = 10;
    EffectPlayWork** getOneShotEffectPlace(std::uint32_t n) {
        return n < kOneShotEffectCount ? &m_oneShotEffects[n] : nullptr;
    }
    // Finished one-shot plays are let go; the effects of map slots 174-183
    // are detached from the field's characters and stopped.
    void cleanUpEffectSlots();
    // Forgets every system, map and one-shot reference without releasing
    // (the field's scene start, after the effect manager let them go).
    void clearEffectSlots();
    // The character's animation clips of the group (0-7, 8 every one)
    // removed, then its animations replayed.
    void clearCharacterAnimClips(ScriptCharacter* character, std::int32_t group);

    // The current scene as the field map, or null.
    FieldScene* getFieldMap() const;
    // The current field map's camera manager, or null without a field.
    KX3CameraMngr* getCameraMngr() const;
    KX3EffectMgr& getEffectMgr() { return m_effectMgr; }
    // What the field objects see of the application; installed at start-up.
    AppObjectWorld& getObjectWorld() { return m_objectWorld; }
    // The frame time of the running sub-step (the objects' fades advance by it).
    float getFrameTime() const { return m_subStepTime; }
    // The world the objects' clusters join while they are on stage.
    Zizuz::PWorld* getClusterWorld() { return &world; }
    // The global outline parameters and colour written to the objects'
    // meshes (a script command sets them too).
    Zizuz::Math::Vector4 m_outlineParameters = Zizuz::Math::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector4 m_outlineColour = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    NowLoadingRenderer& getNowLoadingRenderer() { return m_nowLoading; }
    NowLoadingHost& getNowLoadingHost() { return m_nowLoadingHost; }
    // The short-wait flag (a script sets it; each map load's end clears it)
    // shortens the now-loading icon's delay; the zoom the loading screen
    // last drew its capture with.
    bool isShortWait() const { return m_shortWait != 0; }
    void setShortWait(bool on) { m_shortWait = on ? 1 : 0; }
    float getLoadingZoom() const { return m_loadingZoom; }
    void setLoadingZoom(float zoom) { m_loadingZoom = zoom; }

    // ---- System images, shaders and render targets ----
    static constexpr std::uint32_t kSystemImageCount = 40;
    // The fallback of a slot without a texture ("I_FAILCHECK").
    static constexpr std::uint32_t kFallbackImage = 1;
    // "I_R_SHADOW", the blob under the characters.
    static constexpr std::uint32_t kShadowImage = 20;
    struct SystemImage {
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        float width = 0.0f;
        float height = 0.0f;
    };
    // The first texture of the loaded asset's first cluster, with its size;
    // an empty slot when the asset or the texture is missing.
    void registerSystemImage(std::uint32_t slot, const char* assetName);
    const SystemImage& getSystemImage(std::uint32_t slot) const;
    // The slot's texture, or the fallback's when it has none.
    Zizuz::PRendering::PTexture2D* getSystemTexture(std::uint32_t slot) const;
    // By global index: 50 and up the system image of index - 50, else with a
    // caller's table its entries 0-25; null otherwise. The slot, for
    // registering an image in it.
    SystemImage* getSystemTextureSlot(SystemImage* table, std::int32_t index);
    // The handles of the system packages, in load order.
    const Zizuz::PArray<std::uint32_t>& getSystemAssetHandles() const { return m_systemAssetHandles; }
    // 0: linear, clamped (the shared one); 1: point, wrapped (the default sampler).
    Zizuz::PRendering::PSamplerState& getSamplerState(std::uint32_t n) { return m_samplerStates[n & 1]; }
    Zizuz::PRendering::PMeshInstance* getSharedMeshInstance() const { return m_sharedMeshInstance; }
    Zizuz::PCluster& getSystemCluster() { return m_systemCluster; }
    ShaderInstancePostFX& getPostFx() { return m_postFx; }
    Zizuz::PPostProcessing::PFXAA& getFxaa() { return m_fxaa; }
    bool isFxaaEnabled() const { return m_fxaaEnabled; }
    FontMgr& getFontMgr() { return m_fontMgr; }
    TextureMgr& getTextureMgr() { return m_textureMgr; }
    InstanceDrawMeshMgr& getInstanceDrawMeshMgr() { return m_instanceDrawMeshMgr; }
    GameDataTables& getTables() { return m_tables; }
    const GameDataTables& getTables() const { return m_tables; }
    PostProcessTargets& getPostProcessTargets() { return m_postProcessTargets; }
    // Every target of the post-process chain in member order; 13 at the
    // first that cannot be made (nothing after it is made).
    Zizuz::PResult createPostProcessTargets();
    // Detaches every target from its texture and forgets it; 0.
    Zizuz::PResult releasePostProcessTargets();
    // The sun test's depth snapshot 0 or 1, made on its first use; null
    // when it cannot be made.
    Zizuz::PRendering::PRenderTarget* getSunSnapshotTarget(std::uint32_t index);

    // ---- Post-process composition (kx3_app_composition.cpp) ----
    // Each pass draws the post-process shader's full-screen mesh with a
    // technique chosen by name into its output (null: the back buffer),
    // restores the viewport and returns the first failing renderer result.
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    using TextureBase = Zizuz::PRendering::PTextureCommonBase;
    Zizuz::PResult copyBuffer(RenderTarget* output, TextureBase* source, std::uint32_t flags);
    Zizuz::PResult downsampleDepth(RenderTarget* depth);
    Zizuz::PResult resolveMsaaDepth(RenderTarget* depth);
    // Steps 0: the glow mode.
    Zizuz::PResult gaussianBlur(RenderTarget* output, TextureBase* source, std::int32_t steps, float renderScale,
                                float uFraction, float vFraction, std::uint32_t flags);
    // Fade flags bit 0 the colour fade, bit 1 the cross-fade; group flags bit 0
    // the second pass group, bit 28 a scene drawn at the render scale.
    Zizuz::PResult composeScene(RenderTarget* output, std::uint32_t fadeFlags, std::uint32_t groupFlags);
    Zizuz::PResult gammaCorrect(RenderTarget* output, TextureBase* source);
    // While fade channel 0 is active: its colour and level for the
    // composition, and bit 0 (colour fade) or 1 (cross-fade) in the flags.
    bool fadeToComposite(std::uint32_t& flags);
    Zizuz::PResult clearTarget(RenderTarget* target, float red, float green, float blue, float alpha);
    // What the field hands the composition each frame: its map flag word,
    // its no-depth-of-field byte and its map's depth of field ("DOF" range,
    // the focus distance, and ratio, the focus range).
    void setCompositionInputs(std::uint32_t mapFlags, bool noDepthOfField, float dofRange, float dofRatio) {
        m_compositionMapFlags = mapFlags;
        m_noDepthOfField = noDepthOfField;
        m_mapDofRange = dofRange;
        m_mapDofRatio = dofRatio;
    }
    float getMapDofRange() const { return m_mapDofRange; }
    float getMapDofRatio() const { return m_mapDofRatio; }
    void setGodrayIntensity(float intensity) { m_godrayIntensity = intensity; }
    const float* getCompositionFade() const { return m_compositionFade; }
    // 1 the engine's FXAA, 0 a plain copy (with anti-aliasing value 2).
    std::int32_t m_antiAliasMethod = 1;
    std::uint8_t m_glowSwitch = 1;
    float m_sceneScale = 1.0f;
    float m_gammaLevel = 2.2f;
    float m_gammaTarget = 2.2f;
    float m_blurCopyOffsetScale = 1.0f;
    float m_blurCopyCentreWeight = 0.2f;
    // What the field frame reads and sets of the application: the settings
    // bytes (ambient occlusion, glow, high resolution), the scene as drawn
    // this frame, the requests of decals and stealth, and the no-field-scene
    // byte of field entry.
    std::uint8_t m_sceneSettings[3] = {0, 1, 0};
    std::uint32_t m_renderSize[2] = {1920, 1080};
    std::uint8_t m_decalRequest = 0;
    std::uint8_t m_stealthRequest = 0;
    std::uint8_t m_noFieldScene = 0;
    // Added to slot 1's clear alpha of the background pass; the field's
    // per-frame work sets it.
    float m_sceneClearBias = 0.00001f;
    float getSceneClearBias() const { return m_sceneClearBias; }
    // The plane the materials reflect and clip by (a normal with w 0 and a
    // point of it) and the distance inside which characters fade out near
    // the camera.
    float m_planeNormal[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float m_planePoint[3] = {0.0f, 0.0f, 0.0f};
    float m_charaNearFade = 3.0f;
    // The light direction the characters are lit from (portraits turn it).
    float m_charaLightDirection[3] = {0.0f, -1.0f, 0.0f};
    // The strength of the light the UI's character portraits are drawn
    // under.
    float m_uiLightStrength = 1.0f;
    ShadowMapObject& getShadowMap() { return m_shadowMap; }
    ShadowMapObject m_shadowMap;
    // The option that turns the real shadows off: characters flagged to cast
    // their own shadow then get the blob under them instead.
    std::uint8_t m_realShadowsOff = 0;
    // The field-pause word: bit 0x10 while the camp menu is open (field
    // monsters wait), bit 0x2 holds them in their wait.
    std::uint32_t m_fieldPauseFlags = 0;
    // While the pause byte is set the player's step does nothing. Any of
    // the three overlay screens runs that step in overlay mode (on during
    // events, without menus, minimap or leader switch); the blocking one
    // stops it. The screens that set them hold them here.
    std::uint8_t m_paused = 0;
    // While bit 0x8 of the interaction lock is set, only the field's action
    // popups whose priority passes it stay usable (0x80 always, 0x100
    // unless the lock mode is 1).
    std::uint8_t m_interactionLock = 0;
    std::int32_t m_interactionLockMode = 0;
    const void* m_fieldOverlays[3] = {};
    const void* m_blockingOverlay = nullptr;
    // Field entry puts the player at the field's return position instead of
    // the entry box (a restart of the map where the player stands).
    std::uint8_t m_keepPosition = 0;
    bool isMoviePlaying() const { return m_moviePlaying; }

private:
    // area: the drawn part's width and height from the top left (null: the
    // whole target).
    Zizuz::PResult drawPostFxPass(RenderTarget* colour, RenderTarget* depth, std::uint32_t group, const char* technique,
                                  std::uint32_t beginFlags, const std::uint32_t* area = nullptr);
    Zizuz::PResult renderDepthPass(RenderTarget* depth, const char* technique, bool multisampledSlot);
    void setPostFxValue(std::uint32_t slot, std::uint32_t group, float x, float y, float z, float w);
    void setPostFxTexture(std::uint32_t slot, std::uint32_t group, TextureBase* texture, std::uint32_t sampler);
    float m_compositionFade[4] = {};
    std::uint32_t m_compositionMapFlags = 0;
    bool m_noDepthOfField = false;
    float m_mapDofRange = 50.0f;
    float m_mapDofRatio = 1.0f;
    float m_godrayIntensity = 0.0f;
    bool m_godrayLogged = false;

public:

    // ---- Save icons ----
    static constexpr std::uint32_t kSaveIconCount = 5;
    struct SaveIcon {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
    };
    // Empty, system, clear, auto, backup.
    const SaveIcon& getSaveIcon(std::uint32_t n) const { return m_saveIcons[n < kSaveIconCount ? n : 0]; }

    // ---- Command-line flags and options ----
    struct CommandLineFlags {
        std::uint8_t halfSizeWindow = 0;
        std::uint8_t debugConsole = 0;
        std::uint8_t forcedActivity = 0;
        std::uint8_t errorDisplay = 1;
    };
    const CommandLineFlags& getCommandLineFlags() const { return m_commandLineFlags; }
    std::int16_t getAutoLoadSlot() const { return m_autoLoadSlot; }
    // 1 saving, 2 replaying an input log; 0 neither.
    std::int32_t getInputLogMode() const { return m_inputLogMode; }
    void setAutoLoadSlot(std::int16_t slot) { m_autoLoadSlot = slot; }

    // ---- Frame, fast-forward and auto mode ----
    bool getAutoMode() const { return m_autoMode != 0; }
    void setAutoMode(bool on);
    void setAutoModeAllowed(bool allowed) { m_autoModeAllowed = allowed ? 1 : 0; }
    bool isAutoModeAllowed() const { return m_autoModeAllowed != 0; }
    // The message auto-advance delay in seconds, counted down every frame:
    // a window in auto mode advances once it is at or below 0.
    void setAutoWaitTimer(float seconds) { m_autoWaitTimer = seconds; }
    float getAutoWaitTimer() const { return m_autoWaitTimer; }
    void setFastForwardBlocked(bool blocked) { m_fastForwardBlocked = blocked ? 1 : 0; }
    std::uint8_t getSubStepCount() const { return m_subStepCount; }
    std::int32_t getSubStepsDone() const { return m_subStepsDone; }
    float getFastForwardHoldTime() const { return m_fastForwardHold; }
    float getFastForwardIndicatorAlpha() const { return m_fastForwardIndicatorAlpha; }
    float getPhysicsTimeStep() const { return m_physicsTimeStep; }
    double getPlayTime() const { return m_playTime; }
    void setPlayTime(double seconds) { m_playTime = seconds; }
    std::int32_t getPlayTimeSeconds() const { return m_playTimeSeconds; }
    float getFramesPerSecond() const { return m_framesPerSecond; }
    float getLastThirtyFramesTime() const { return m_thirtyFrameDuration; }
    void setCountdown(float seconds) { m_countdown = seconds; }
    float getCountdown() const { return m_countdown; }
    // The factor at value at once; with an ease time above 0 it eases back to
    // 1.0 over that time along the curve (the tick advances it and clears
    // the running byte when the change ends).
    void setSpeedScale(float value, std::uint8_t running, float easeTime, std::int32_t curve);
    void setSecondSpeedScale(float value, std::uint8_t running, float easeTime, std::int32_t curve);
    const LerpedValue<float>& getSpeedScale() const { return m_speedScale; }
    // The field's time mode: 1 is the field's own time, which a talk's end
    // and a battle's restore give back.
    void setFieldTimeMode(std::int32_t mode) { m_fieldTimeMode = mode; }
    std::int32_t getFieldTimeMode() const { return m_fieldTimeMode; }
    std::int32_t m_fieldTimeMode = 1;
    const LerpedValue<float>& getSecondSpeedScale() const { return m_secondSpeedScale; }
    bool isSpeedScaleRunning() const { return m_speedScaleRunning != 0; }
    // The event skip's state: 0 none, else a skip is running or asked for.
    std::int32_t getEventSkipState() const { return m_eventSkipState; }
    // The event skip's per-tick step: its dim level, menu alpha, blink phase
    // and input cool-down advance, and the closing states of its menu run
    // on (5 to 6 to resumed, 7 or 8 to 9 to ended). Opening the menu, the
    // head-mounted offer and the skip of the event itself come with the
    // field map's event table.
    void updateEventSkip(float dt);
    // The event's pause for the menu and its end: the event-paused flag and
    // the game speed (the script threads, field windows and sounds come with
    // the field map).
    void pauseEventForSkip();
    void resumeEventAfterSkip();
    void finishEventSkip();
    void setEventSkipState(std::int32_t state) { m_eventSkipState = state; }
    // The menu's input: state 0 opens it (or skips at once when the event
    // control's event asks so), state 1 resumes, skips or refuses a denied
    // skip, the closing states run on.
    void handleEventSkipInput();
    // A skip without the menu (a script's): true when the event's end part
    // started.
    bool skipEventNow();
    // With scenario flag 842 set, a skip is refused unless work 108 lies in
    // 22-33 or is 37 and the running event has been seen.
    bool isEventSkipDenied() const;
    // An event runs: a field event script with no camp menu or shop open,
    // or a battle. False without a field.
    bool isInEvent() const;
    // Set by a script: the running event may be skipped. Setting it also
    // sets works 246-255 to -1.
    void setSkippableEvent(bool on);
    bool isSkippableEvent() const { return m_skippableEvent != 0; }
    std::uint8_t getSkipVariant() const { return m_skipVariant; }
    bool isEventPausedForSkip() const { return m_eventPaused != 0; }
    const LerpedValue<float>& getEventSkipDimLevel() const { return m_eventSkipDim; }
    const LerpedValue<float>& getEventSkipMenuAlpha() const { return m_eventSkipMenuAlpha; }
    float getEventSkipBlink() const { return m_eventSkipBlink; }
    // The menu over the field's 2D layers while it is open or closing: the
    // dimmed screen, the prompt or the system message, the choices' panel.
    void drawEventSkipMenu();
    // False on a "title" map, during a movie and with a field menu open.
    bool isSkipAllowed() const;
    void setMoviePlaying(bool playing) { m_moviePlaying = playing; }
    // The battle-speed setting (0-2: two, three or four times in battle) and
    // the battle's automatic-speed factor (1 to 3, ramped by the battle), as
    // the high-speed switch reads them.
    std::uint8_t m_battleSpeedSetting = 0;
    std::uint8_t m_battleAutoSpeed = 1;
    // The automatic battle handed from one wave or battle to the next: it
    // starts on when both values are 1 (the first lets it carry over, the
    // second says it was on).
    std::uint8_t m_battleToggleValues[2] = {};

    // ---- Game actions and vibration ----
    // Test mode 0 held, 1 newly pressed (consumes it), 2 pressed or repeating.
    bool checkAction(std::int32_t action, std::uint32_t mode);
    void vibrate(float left, float right, float seconds);
    void vibratePreset(std::int32_t preset);
    void stopVibrationAndFlushInput();
    // Zero strength for 0.15 s, unless vibration is suspended.
    void stopVibration();
    bool isVibrationSuppressed() const;
    void clearMaskedActions() { m_maskedActionCount = 0; }
    std::uint8_t m_battleFlag = 0;

    // ---- Letterbox bars and the event band ----
    struct BarPair {
        float value = 0.0f;
        float target = 0.0f;
    };
    BarPair& getLetterboxBars() { return m_letterbox; }
    BarPair& getEventBand() { return m_eventBand; }
    const BarPair& getLetterboxBars() const { return m_letterbox; }
    const BarPair& getEventBand() const { return m_eventBand; }

    // The frame clock starts afresh (one tick's backlog, two ticks at most),
    // so that the time a map's entry took is not run as game time.
    void restartTimer() { getFrameTimer().reset(); }

    // ---- Game speed and slow motion ----
    // The two factors the field scales its frame time by, each with the
    // switch that lets the camera's time follow it. With a time above 0 the
    // factor eases from 1.0 to the value along the curve; else it is there at
    // once. The field advances both at the start of its step.
    void setFilterLerp(float value, bool cameraFollows, float time, std::int32_t curve);
    // The screen filter eased on (to 1) or off (to 0) over the seconds.
    void startScreenFilter(float seconds) { setFilterLerp(1.0f, false, seconds, 0); }
    void stopScreenFilter(float seconds) { setFilterLerp(0.0f, false, seconds, 0); }
    void setSlowMotion(float factor, bool cameraFollows, float seconds, std::int32_t curve);
    void advanceSpeedFactors(float dt);
    float getGameSpeed() const { return m_gameSpeed.current; }
    float getSlowMotionFactor() const { return m_slowMotion.current; }
    bool cameraFollowsSpeed() const { return m_cameraFollowsSpeed != 0; }
    bool cameraFollowsSlowMotion() const { return m_cameraFollowsSlowMotion != 0; }

    // ---- Values the field's step advances ----
    // Three eased colours: with a speed, progress += speed x 60 x time up to
    // 1.0 (through 3t^2 - 2t^3 when smoothed); each component is start +
    // (end - start) x progress. A colour without speed stays as it is.
    struct EasedColour {
        float start[4] = {};
        float end[4] = {};
        float current[4] = {};
        float progress = 0.0f;
        float speed = 0.0f;
        std::uint8_t smooth = 0;
    };
    static constexpr std::uint32_t kEasedColourCount = 3;
    EasedColour& getEasedColour(std::uint32_t n) { return m_easedColours[n < kEasedColourCount ? n : 0]; }
    void advanceEasedColours(float scaledTime);
    // The characters' play timers, in seconds.
    void advanceCharacterPlayTimers(float dt);
    float getCharacterPlayTimer(std::uint32_t n) const { return n < kCharacterCount ? m_characterPlayTimers[n] : 0.0f; }
    // The visual list, the name visuals and the field's timers and gauges:
    // theirs to advance once they exist.
    void updateVisualList(float dt);
    void updateNameVisuals(float scaledTime);
    void updateFieldTimers(float dt, float scaledTime);

    // ---- Screen fades ----
    // Five channels, each member one element per channel: kind (0 black,
    // 1 cross-fade, 2 captured picture, 3 white), seconds run and of the
    // phase, state (0 idle, 1 rising, 2 falling, 3 risen, 4 fallen), the
    // phase's end reached, and the level's change and start. Idle until the
    // fade operations come with the field's drawing.
    static constexpr std::uint32_t kFadeChannelCount = 5;
    struct FadeChannels {
        std::int32_t kind[kFadeChannelCount] = {};
        float elapsed[kFadeChannelCount] = {};
        float duration[kFadeChannelCount] = {};
        std::int16_t state[kFadeChannelCount] = {};
        std::int16_t done[kFadeChannelCount] = {};
        float amount[kFadeChannelCount] = {};
        float start[kFadeChannelCount] = {};
    };
    const FadeChannels& getFadeChannels() const { return m_fades; }
    FadeChannels& getFadeChannels() { return m_fades; }
    // The two screen post-effect vectors: A is applied while its first three
    // values differ from (0, 0, 1), B while its first is not 0.
    TimedVector& getScreenEffect(std::uint32_t which) { return which == 0 ? m_screenEffectA : m_screenEffectB; }
    // The timed full-screen effect: its opacity eased over the fade-in and
    // fade-out, what a radial blur centres on (0xFFFF a screen point, 0xFE05
    // a world point, else a character id with an offset and a node), the
    // kind (0 overlay, 1 gradient veil, 2 zoomed overlay, 3 and 4 radial
    // blurs) and its state (0 off, 1 started, 2 running once the field has
    // rendered its source picture). 9999 seconds remaining: endless.
    struct ScreenEffectState {
        LerpedValue<float> level;
        std::uint16_t targetId = 0xFFFF;
        std::uint16_t kind = 0;
        std::int32_t state = 0;
        float strength = 0.0f;
        float remaining = 0.0f;
        float fadeOutTime = 0.0f;
        float radialStrength = 0.0f;
        float point[3] = {};
        char nodeName[64] = {};
    };
    void startScreenEffect(std::uint16_t kind, float fadeInTime, float strength, float duration, float fadeOutTime,
                           float radialStrength, std::uint16_t targetId, const char* nodeName, float x, float y,
                           float z);
    // The field's short form: (fade-in, strength, duration) on no target.
    void startScreenEffect(std::int32_t kind, const float values[3]) {
        startScreenEffect(static_cast<std::uint16_t>(kind), values[0], values[1], values[2], 0.0f, 0.0f, 0xFFFF,
                          nullptr, 0.0f, 0.0f, 0.0f);
    }
    // Fades the effect out over the time (0: off at once).
    void endScreenEffect(float time);
    void resetScreenEffect();
    // The remaining time counted down, the fade-out begun, the level eased.
    void advanceScreenEffect(float effectStep);
    // On and not fading out.
    bool isScreenEffectRunning() const { return m_screenEffect.state != 0 && m_screenEffect.level.target > 0.0f; }
    const ScreenEffectState& getScreenEffectState() const { return m_screenEffect; }
    ScreenEffectState& getScreenEffectState() { return m_screenEffect; }
    ScreenEffectState m_screenEffect;
    // Lays the blur source (last frame's picture) over the scene at the
    // effect's opacity: pass 0 the overlays (kinds 0-2) in the 2D stage,
    // pass 1 the radial blurs (3, 4) in the 3D stage. Nothing until the
    // field has rendered the source picture (state 2).
    void drawScreenEffect(std::uint32_t pass);
    // The veil's nine-vertex mesh, made once with the game data; making it
    // resets the effect.
    void createScreenGradientMesh();
    void releaseScreenGradientMesh();
    Zizuz::PRendering::PMeshInstance* getScreenGradientInstance() const { return m_screenGradientInstance; }
    Zizuz::PGeometry::PMesh* m_screenGradientMesh = nullptr;
    Zizuz::PRendering::PMeshInstance* m_screenGradientInstance = nullptr;
    // The frame target scaled into the 512 x 256 thumbnail target and read
    // back into the save thumbnail (the save logo stamped in), the previous
    // one freed first; 0, or the capture's failure (the thumbnail is then
    // empty). The camp menu and the scripts take one before saving.
    int captureSaveThumbnail();
    void releaseSaveThumbnail();
    const std::uint8_t* getSaveThumbnail() const { return m_saveThumbnail; }
    std::uint32_t getSaveThumbnailSize() const { return m_saveThumbnailSize; }
    std::uint8_t* m_saveThumbnail = nullptr;
    std::uint32_t m_saveThumbnailSize = 0;
    // The scripts' screen tint, dim and field light, advanced with the
    // screen fades.
    ScriptScreenState scriptScreen;
    // Bit 0 while a fade channel rises, bit 1 while one falls.
    std::uint8_t getFadeBusy() const;
    // Towards full (on) or none over the time; 0 switches at once.
    void setScreenDim(bool on, float time) { scriptScreen.dim.set(on ? 1.0f : 0.0f, time, 0); }
    // The strength a focus effect around a character dims the screen to
    // (0-1); setting it changes nothing on screen.
    void setScreenDimLevel(float level) { m_screenDimLevel = level; }
    float getScreenDimLevel() const { return m_screenDimLevel; }
    float m_screenDimLevel = 0.0f;
    // A channel's level: mode 1 the absolute level (0 clear to 1 opaque),
    // any other mode the phase's progress. Either marks a phase that reached
    // its end done; 0 for a channel above 4.
    float getFadeLevel(std::uint32_t channel, std::int32_t mode);

    // The character order icons (menus and the battle order list draw them).
    CharIconCache& getCharIcons() { return m_charIcons; }
    // The current field map's battle controller; null without one.
    BattleProcBase* getBattleProc() const;

    // ---- What the battle asks of the game data (kx3_app_battle_services.cpp) ----
    // The game character a battle character's model stands for: for a
    // giant-robot unit (model ids 2600-2607) the pilot of the character-data
    // row of its model name (0xFFFF when none), else the model id itself.
    std::uint16_t getGameCharId(std::uint16_t modelId, const char* modelName) const;
    // The level limit of the game data: the level cap.
    std::uint16_t getLevelLimit() const { return getMaxLevel(); }
    // The bust-shot targets: 2 large (size 1, the two offscreen targets) and
    // 12 small (size 2, the first twelve large offscreen targets), null
    // before the post-process targets are made; index beyond: null.
    static constexpr std::uint32_t kLargeBustShotTargets = 2;
    static constexpr std::uint32_t kSmallBustShotTargets = 12;
    Zizuz::PRendering::PRenderTarget* getBustShotTarget(std::int32_t size, std::uint32_t index) const;
    // The first target of the size not in use, now in use; null (with a
    // level-1 line) when every one is taken, null without a line for other
    // sizes.
    Zizuz::PRendering::PRenderTarget* acquireBustShotTarget(std::int32_t size);
    // Kind 1: a large bust-shot target.
    Zizuz::PRendering::PRenderTarget* acquireRenderTarget(std::int32_t kind) {
        return kind == 1 ? acquireBustShotTarget(1) : nullptr;
    }
    // Gives a target back (the last entry takes its place); sizes other than
    // 1 and 2, and targets not in use, change nothing.
    void unregisterDrawEntry(std::int32_t size, Zizuz::PRendering::PRenderTarget* target);
    std::uint32_t getBustShotTargetsInUse() const { return m_bustShotInUse.count(); }
    // The depth target every bust shot draws with.
    Zizuz::PRendering::PRenderTarget* getBustShotDepthTarget() const;
    // The second shared depth target: the small bust shots' size.
    Zizuz::PRendering::PRenderTarget* getSecondBustShotDepthTarget() const;
    // The application's message line: a text shown at a place (-2: its
    // default place), which the battle's help callbacks fill.
    static constexpr std::int32_t kDefaultMessagePlace = -2;
    struct MessageLine {
        char text[256] = {};
        std::int32_t x = kDefaultMessagePlace;
        std::int32_t y = kDefaultMessagePlace;
        bool shown = false;
    };
    void showMessageLine(const char* text, std::int32_t x, std::int32_t y);
    void hideMessageLine() { m_messageLine.shown = false; }
    const MessageLine& getMessageLine() const { return m_messageLine; }
    // The logo stamped on save thumbnails; empty on this platform, which
    // decodes no PNG.
    const SaveLogoImage& getSaveLogo() const { return m_saveLogo; }

    // A play session's frame checks the game's frame state too.
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override;

    // ---- Achievements ----
    static constexpr std::uint32_t kTrophyCount = 53;
    // Reports the achievement once per run (flag 810 stops all, flag 799
    // achievement 3); achievement 0 follows once the 52 others are unlocked.
    void unlockTrophy(std::uint32_t n);
    void checkAllTrophies();
    void clearTrophyRecord();
    bool isTrophyReported(std::uint32_t n) const { return n < kTrophyCount && m_trophyRecord[n] != 0; }
    // ORs the bits into the recipe's state word (0xFFFF: every recipe of the
    // cooking table); with check the cooking achievement is tested. The
    // recipe mission conditions are refreshed in every case.
    void setRecipeState(std::uint32_t recipe, std::uint32_t bits, bool check);
    // Work 92 widened by the route values of works 94-96 (routes 1, 2, 4).
    std::uint32_t getRecipeRouteMask() const;
    struct RecipeCounts {
        std::int32_t learnt = 0;
        std::int32_t excellent = 0;
        std::int32_t strange = 0;
    };
    // Over the cooking table's recipes: learnt on a route of the mask, with
    // bit 8, with bit 9. Without amongLearnt only recipes 0-27 count and the
    // dishes are counted on their own; with it every recipe counts and the
    // dishes only among the learnt ones.
    RecipeCounts countRecipes(bool amongLearnt) const;

    // ---- Collision queries on the physics world ----
    // The hit point, 4 unused bytes and the hit normal.
    struct RayHitResult {
        float point[3];
        std::uint32_t gap;
        float normal[3];
    };
    // The closest hit from `from` to `to` among the objects whose group the
    // mask holds and whose mask holds group 1, filtered by the query flags
    // and each object's owner. Outputs (each optional) are written only on a
    // hit; false without a physics world.
    bool rayTest(RayHitResult* hit, CollisionOwner** owner, const Zizuz::Math::Vector3& from,
                 const Zizuz::Math::Vector3& to, std::uint16_t mask, std::uint32_t flags) const;
    // Whether a sphere (or an upright cylinder) at the centre touches any
    // object; the point receives the last contact reported.
    bool sphereContactTest(Zizuz::Math::Vector3* point, const Zizuz::Math::Vector3& centre, float radius,
                           std::uint16_t mask) const;
    bool cylinderContactTest(Zizuz::Math::Vector3* point, const Zizuz::Math::Vector3& centre, float radius,
                             float halfHeight, std::uint16_t mask) const;

    // ---- Names, places and save summaries ----
    // The name-change table's name (with a non-zero switch only rows with
    // their use mark), the character table's (switch bit 0), the status
    // row's, the name table's; null when all are missing.
    const char* getCharacterName(std::int32_t id, std::int32_t useSwitch) const;
    // The place of the place id (or of the current map while it is 0), with
    // place row 0 and then the empty text as fallbacks.
    const char* getPlaceName() const;
    const char* getPlaceBannerTextA() const;
    const char* getPlaceBannerTextB() const;
    std::int32_t getPlaceNumber() const;
    bool getPlaceFlag() const;
    const char* getSaveLocationText() const;
    // Texts 807, 805, 806, 808, 809, 810 for difficulties 0-5; null otherwise.
    const char* getDifficultyName() const;
    // Text 786, a blank and the chapter's text (owned here; the next call
    // overwrites it).
    const char* getChapterTitle();
    // The summary every save carries: chapter, objective, play time,
    // difficulty and party lines (owned here; the next call overwrites it).
    const char* getSaveSummary(bool leaveOutParty, bool withObjective);
    // Whole seconds of the play time; 999:59:59 from 1,000 hours on.
    void getPlayTime(std::int32_t* hours, std::int32_t* minutes, std::int32_t* seconds) const;
    // 0 for "title…" and "tlogo" (any case); else the first letter's base
    // plus 10 x the number of the name with its first character read as '0'.
    static std::int32_t getMapNumber(const char* mapName);

    // ---- Small queries ----
    bool isScriptModeSet() const { return m_scriptModeWord != 0; }
    // Characters 0-63 with no HP left; false for other ids.
    bool isCharacterDown(std::uint32_t id) const;
    static bool isVardanUnitId(std::uint32_t id) { return id >= 800 && id <= 838; }
    static bool isActiveVoiceGroup(std::int32_t value) { return static_cast<std::uint16_t>(value) <= 50; }
    static bool isSjisLeadByte(std::uint8_t byte) { return (byte & 0x80) != 0 && (byte < 0xA0 || byte > 0xDF); }
    // The text of a context kind (1-5) of the S-craft level row of work 23
    // into the buffer, never past its size; empty without the row.
    void getContextText(std::int32_t kind, char* buffer, std::uint32_t size) const;
    // The last random voice id the voice operations chose.
    std::int32_t getLastRandomVoiceId() const { return m_lastRandomVoiceId; }
    void setLastRandomVoiceId(std::int32_t id) { m_lastRandomVoiceId = id; }
    // ---- What the field's object services ask of the application (pick-up
    // flights, footsteps, communication events) ----
    // The party chatter of a kind: a speaker picked among the kind's
    // candidates starts (or, deferred by the delay until the condition
    // holds, queues) a conversation. Each request is counted, with its kind.
    bool triggerActiveVoice(std::int32_t kind, std::int32_t groupIndex = 0, bool defer = false, float delay = 0.0f,
                            bool (*condition)(KX3App&, std::uint16_t speaker) = nullptr);
    // The party chatter: made with the application, its table loaded at
    // set-up; null only after shutdown.
    ActiveVoiceManager* getActiveVoiceManager() const { return m_activeVoice; }
    ActiveVoiceManager* m_activeVoice = nullptr;
    std::int32_t getLastActiveVoiceKind() const { return m_lastActiveVoiceKind; }
    std::uint32_t getActiveVoiceRequestCount() const { return m_activeVoiceRequests; }
    std::int32_t m_lastActiveVoiceKind = -1;
    std::uint32_t m_activeVoiceRequests = 0;
    // The chatter line playing now stops at once; without keepVolume the
    // voices' category fades back to full over 0.6 s.
    void stopActiveVoice(bool keepVolume);
    // A chatter group started by id with its start delay, and one ended
    // (9999 resets, 9998 stops every line, any other aborts that group);
    // the last of each is kept.
    void queueActiveVoiceGroup(std::uint16_t group, float delay);
    void endActiveVoiceGroup(std::uint16_t group);
    std::int32_t m_queuedActiveVoiceGroup = -1;
    float m_queuedActiveVoiceDelay = 0.0f;
    std::int32_t m_endedActiveVoiceGroup = -1;
    // A parameter handed to a playing sound effect (value 0 silences the
    // communication event's waiting loop). Until the sound layer takes
    // parameters, the last one given is kept with a count.
    struct SeParam {
        std::int32_t id = -1;
        std::int32_t option = 0;
        float value = 0.0f;
    };
    void changeSeParam(std::int32_t id, std::int32_t option, float value) {
        m_lastSeParam = SeParam{id, option, value};
        ++m_seParamCount;
    }
    const SeParam& getLastSeParam() const { return m_lastSeParam; }
    std::uint32_t getSeParamCount() const { return m_seParamCount; }
    SeParam m_lastSeParam;
    std::uint32_t m_seParamCount = 0;
    // The hint text overlay: kept on or off with its fade time until the
    // application draws it.
    void setHintOverlay(bool on, float fadeTime) {
        m_hintOverlayOn = on ? 1 : 0;
        m_hintOverlayFade = fadeTime;
    }
    bool isHintOverlayOn() const { return m_hintOverlayOn != 0; }
    std::uint8_t m_hintOverlayOn = 0;
    float m_hintOverlayFade = 0.0f;
    // The VR view-mode switch's state; it switches in states 2 to 4.
    bool isViewModeSwitching() const { return m_viewModeSwitchState >= 2 && m_viewModeSwitchState <= 4; }
    std::int32_t m_viewModeSwitchState = 0;
    // Fade channels 0-4: a rising phase towards opaque, a falling one towards
    // clear, and whether a channel is in a state (255: any channel).
    void fadeOut(std::uint32_t channel, std::int32_t kind, float duration, float amount);
    void fadeIn(std::uint32_t channel, std::int32_t kind, float duration, float amount);
    bool isFadeState(std::uint32_t channel, std::int32_t state) const;
    bool isNotFadeState(std::uint32_t channel, std::int32_t state) const;
    // A capture fade on a field that starts no battle transition yet plays
    // the screen effect of two or three battle groups (1105, 1106) once.
    void stageBattleTransitionEffect();
    // The stored kind; 0 for a channel above 4.
    std::int32_t getFadeKind(std::uint32_t channel) const { return channel < kFadeChannelCount ? m_fades.kind[channel] : 0; }
    // The channel back to idle at level 0; a channel above 4 clears all five.
    void resetFades(std::uint32_t channel);
    // One channel over the whole virtual screen: black (kind 0) or white
    // (kind 3) at its level, the captured picture (kind 2) while it rises or
    // is risen; a cross-fade (kind 1) is the composition's to draw.
    void drawFade(std::uint32_t channel);
    // The letterbox bars and the event band: shown over the time (value
    // rising to the target), hidden over the time (value falling to 0 under
    // a negative target); both 0 is hidden. The event band is refused, and
    // hidden by its advance, while a battle runs in mode 2; its advance keeps
    // scenario flag 804 set while the band is up.
    void showLetterbox(float time);
    void hideLetterbox(float time);
    void updateLetterbox(float step);
    // The two black bars, 32 pixels at the top and the bottom of the virtual
    // screen, at the bars' opacity.
    void drawLetterbox();
    void showEventBand(float time);
    void hideEventBand(float time);
    void updateEventBand(float step);
    // The event-scene band at the screen's bottom at the band's opacity: the
    // strip of "I_WINDOW8" with the black bars (none under scenario flag
    // 841), or black over everything under flag 789; nothing while the event
    // skip's menu or prompt shows (states 2-4). Drawn in screen space.
    void drawEventBand();
    // The channels' advance of a frame (the field map's update calls it).
    // fadeStep advances the channels and the capture backdrop, effectStep
    // the screen effect.
    void updateScreenFades(float fadeStep) { updateScreenFades(fadeStep, fadeStep); }
    void updateScreenFades(float fadeStep, float effectStep);

    // ---- Sound, BGM and voices (ids of the sound tables) ----
    static constexpr std::uint32_t kVoiceChannels = 64;
    struct VoiceChannel {
        std::uint16_t voiceId = 0;
        std::int32_t owner = -1;
        float time = 0.0f;
        const VoiceTimingTable::Record* timing = nullptr;
    };
    // 0 when queued, already playing or for id 0; 9 when refused.
    int playBgm(std::int32_t id, float volumeScale, float fadeIn, std::int32_t start, std::int32_t stream, bool force,
                float fadeOut);
    int stopBgm(float fade, std::int32_t stream, std::uint8_t stopByte);
    int fadeBgmVolume(float volume, float time, std::int32_t stream);
    bool isBgmPlaying(std::int32_t stream) const;
    bool isBgmFadingOut(std::int32_t stream) const;
    // The field map stores stream 0's piece and position when a battle
    // starts; the next playBgm of that piece resumes there.
    std::uint16_t getBgmResumeId() const { return m_bgmResumeId; }
    void setBgmResume(std::uint16_t id, std::int32_t position) {
        m_bgmResumeId = id;
        m_bgmResumePosition = position;
    }
    // p1 fade-in time, p3 pan, p4 pitch in semitones (the row's default when
    // exactly 0); mode - 1 is the reverb mode; position (four floats) places
    // the sound within radius; objectName places it at a field object; a
    // character owns a looping placed sound. 9 for ids 0, 0xFFFF, unknown ids.
    int playSe(std::int32_t id, float volumeScale, float p1, float p3, float p4, std::uint8_t mode,
               const float* position, float radius, const char* objectName, std::int32_t character, bool wait);
    int playSoundEntry(const SeTableData& row, float volumeScale, float p1, float p2, float p3, float p4,
                       std::uint8_t mode, const float* position, float radius, const char* objectName,
                       std::int32_t character, bool wait);
    int stopSe(std::int32_t id, float fade, std::uint16_t filter);
    bool isSePlaying(std::int32_t id) const;
    int preloadSe(std::int32_t id);
    int setSeVolume(std::int32_t id, float volume, float time);
    int setSePitch(std::int32_t id, float semitones, float time, std::uint8_t curve);
    // A voice of the owner (-1: nobody's) stops the owner's voice first and
    // ties the new one to a voice channel for its lip timing.
    int playVoice(std::int32_t id, std::int32_t owner, float volumeScale, float p1, float p3, float p4,
                  std::uint8_t mode, const float* position, float radius, const char* objectName,
                  std::int32_t character, bool wait);
    void playRandomVoice(std::int32_t owner, std::int32_t first, std::int32_t second, std::int32_t third,
                         std::int32_t fourth);
    int stopVoice(std::int32_t id, float fade);
    // Owner -1 nothing; another negative owner every channel.
    void stopCharacterVoice(std::int32_t owner, float fade);
    bool isVoicePlaying(std::int32_t id);
    // 0 silent, 1 speaking (mouth open), 2 mouth closed while the voice sounds.
    std::int32_t getCharacterVoiceState(std::int32_t owner, bool useLipTiming);
    int preloadVoice(std::int32_t id);
    // The voice table's row of the id (replacements not applied); null when none.
    const SeTableData* getVoiceRow(std::int32_t id) const { return findVoiceRow(id); }
    int setVoiceVolume(std::int32_t id, float volume, float time);
    int setVoicePitch(std::int32_t id, float semitones, float time, std::uint8_t curve);
    void advanceVoiceTimes();
    void setReverbPreset(std::int32_t id, float a, float b);
    const VoiceChannel& getVoiceChannel(std::uint32_t index) const { return m_voiceChannels[index]; }
    void clearVoiceChannels();

    // ---- Field, HUD and colour filter ----
    // False with flag 801 or without a field map; during an event script
    // while no mini-game, field menu or active save menu is up; otherwise
    // while a battle runs.
    bool isFieldIdle() const;
    // isFieldIdle while the HUD is off or hidden for now.
    bool isFieldIdleInState() const;
    // Game action 12 on an idle field turns the HUD off or on (SE 35006).
    bool toggleHudByAction();
    // Temporary: the hide-for-now byte; else system setting 19 and the
    // HUD-off byte. The field's message windows are reset either way.
    void setHudHidden(bool hidden, bool temporary);
    bool isHudOff() const { return m_hudOff != 0; }
    bool isHudHiddenForNow() const { return m_hudHiddenForNow != 0; }
    // The HUD, sound category and movie volumes and the camera from the
    // system settings; only with a field map.
    int applySystemSettings();
    float getMovieVolume() const { return m_movieVolume; }
    // Image kind 1 draws "I_CLOUDNOISE", else "I_WHITE"; blend kind 1 adds.
    void setColourFilter(std::int32_t imageKind, std::int32_t blendKind, float r, float g, float b, float strength,
                         float duration, std::int32_t curve);
    // The current strength after the step.
    float updateColourFilter(float step);
    void resetColourFilter();
    const ColourFilter& getColourFilter() const { return m_colourFilter; }
    std::int32_t getCurrentBgmId(std::uint32_t stream) const { return stream < 2 ? m_currentBgmIds[stream] : -1; }
    bool isBgmStopping() const { return m_bgmStopping != 0; }
    MinigameMgr& getMinigameMgr() { return m_minigameMgr; }
    const MinigameMgr& getMinigameMgr() const { return m_minigameMgr; }
    void clearAutoModeRestore();
    // sin(play time x value), for blinking and pulsing.
    float appTimeSin(float x) const;

    // ---- The system message window and its choice menu (game/draw/windows/system_dialogs.cpp) ----
    // What the last opened system dialog was.
    static constexpr std::int16_t kDialogQuestion = 0;
    static constexpr std::int16_t kDialogMessage = 1;
    // A plain message in the middle of the screen that waits for the player; 1.
    std::int32_t showSystemMessage(const char* text, std::int32_t encoding = 3, bool showWaitMarker = false);
    // Texts first to last of the text table, each for `step` calls of
    // nextSystemMessagePage, then from the first again; 1.
    std::int32_t showPagedSystemMessage(std::int32_t firstText, std::int32_t lastText, std::uint32_t step);
    void nextSystemMessagePage();
    // x or y -2 keeps the window's, -1 centres.
    void setSystemMessageText(const char* text, std::int32_t x, std::int32_t y);
    // Null yes and no texts take texts 32 and 33; y below 0 centres the pair.
    void showYesNo(const char* text, bool cancellable, std::int32_t encoding, bool quietYes, const char* yesText,
                   const char* noText, std::int32_t y);
    // The same centred pair placed `distance` in front of the field camera
    // for the headset view, the question above the menu.
    void showYesNoInView(const char* text, bool cancellable, float distance, std::int32_t encoding, bool quietYes,
                         const char* yesText, const char* noText, bool useFieldCamera);
    // Without entries only the message window opens.
    void showChoices(const char* text, bool cancellable, const ListMenuEntry* entries, std::uint32_t entryCount,
                     bool silent, ListMenu::Callback cursorCallback, std::int32_t x, std::int32_t y);
    void closeSystemDialog(bool immediately);
    void closeSystemMessage();
    void hideSystemDialog();
    // -1 while the question is open; -2 cancelled (with allowCancel); else
    // the chosen value (yes 1, no 0), 0 once the menu is released.
    std::int32_t getChoiceResult(bool allowCancel) const;
    bool isChoiceOpen() const;
    bool isSystemMessageOpen(bool visibleOnly) const;
    void releaseWindowLists();
    // The three window lists drawn in order: the field's 2D pass calls it
    // inside the frame's text bracket (FontMgr::beginFrame / endFrame).
    void renderWindowLists();
    static int closeSystemDialogCallback(ListMenu* menu, std::int64_t index, std::int64_t value);
    struct SystemMessagePager {
        std::int32_t firstText = 0;
        std::uint32_t index = 0;
        std::int32_t pageCount = 0;
        std::uint32_t step = 0;
    };
    std::int16_t dialogKind = kDialogMessage;
    // The system dialogs and every opened list menu enter the first list
    // (declared first: the windows leave it as they go).
    DrawList windowLists[3] = {};
    TextWindow messageWindow;
    // The game-wide help window that menus open beside their lists.
    TextWindow helpWindow;
    ListMenu choiceMenu;
    SystemMessagePager systemMessagePager;
    // The full-screen movies the scripts and the title start.
    MoviePlayer moviePlayer;
    // The scripts' screen pictures and the title card of names.
    PortraitSet portraits;
    NameVisual nameVisual;
    // Set: the field shows no place banner or next-place text.
    std::uint8_t m_placeBannerBlocked = 0;
    // The three picture chains: an event's end stops each member at once and
    // unlinks it.
    static constexpr std::uint32_t kPictureChainCount = 3;
    DrawList pictureChains[kPictureChainCount] = {};
    void stopPictureChains();
    EventResetValues eventResetValues;
    // The event byte, through the byte setter's second form.
    void setEventByte(std::uint8_t value) { eventResetValues.eventByte = value; }

    // ---- Character render slots (the monitors' pictures) ----
    // Twelve slots keyed by character id (-1 free), each with the render
    // target the character is drawn into; the targets are handed over by
    // whoever makes them.
    static constexpr std::uint32_t kCharacterRenderSlots = 12;
    struct CharacterRenderSlot {
        std::int32_t id = -1;
        Zizuz::PRendering::PRenderTarget* target = nullptr;
    };
    // The slot holding the id, else the first free one claimed; -1 none.
    std::int32_t acquireCharacterRenderSlot(std::int32_t id) {
        const std::int32_t held = findCharacterRenderSlot(id);
        if (held >= 0 || id < 0) {
            return held;
        }
        for (std::uint32_t n = 0; n < kCharacterRenderSlots; ++n) {
            if (m_characterRenderSlots[n].id == -1) {
                m_characterRenderSlots[n].id = id;
                return static_cast<std::int32_t>(n);
            }
        }
        return -1;
    }
    std::int32_t findCharacterRenderSlot(std::int32_t id) const {
        for (std::uint32_t n = 0; n < kCharacterRenderSlots && id >= 0; ++n) {
            if (m_characterRenderSlots[n].id == id) {
                return static_cast<std::int32_t>(n);
            }
        }
        return -1;
    }
    void releaseCharacterRenderSlot(std::int32_t id) {
        if (const std::int32_t n = findCharacterRenderSlot(id); n >= 0) {
            m_characterRenderSlots[n].id = -1;
        }
    }
    CharacterRenderSlot& getCharacterRenderSlot(std::uint32_t n) { return m_characterRenderSlots[n % kCharacterRenderSlots]; }

    // ---- Capture backdrop, skip hint and field-start resets ----
    // Scene-capture request bits: 1 capture the field view, 2 capture it with
    // the depth-of-field override, 4 clear the capture target.
    static constexpr std::int32_t kCaptureFieldView = 1;
    static constexpr std::int32_t kCaptureWithDepthOfField = 2;
    static constexpr std::int32_t kCaptureClear = 4;
    void requestSceneCapture(std::int32_t bits) { m_captureRequest |= bits; }
    std::int32_t getSceneCaptureRequest() const { return m_captureRequest; }
    // The field's frame clears each bit it serves.
    void clearSceneCaptureRequest(std::int32_t bits) { m_captureRequest &= ~bits; }
    // Requests a capture with the depth-of-field override and fades the
    // backdrop in from its present alpha over the time (0: at once).
    void showCaptureBackdrop(float fadeTime);
    void hideCaptureBackdrop(float fadeTime);
    // With ignoreHiddenTarget a backdrop fading out counts as gone.
    bool isCaptureBackdropShown(bool ignoreHiddenTarget) const;
    bool isCaptureBackdropChanging(bool ignoreHiddenTarget) const;
    const LerpedValue<float>& getCaptureBackdrop() const { return m_captureBackdrop; }
    void setSkipHint(bool show, float fadeTime);
    const LerpedValue<float>& getSkipHintAlpha() const { return m_skipHintAlpha; }
    struct DepthOfFieldParameters {
        std::uint8_t overrideSwitch = 0;
        std::uint8_t suppress = 0;
        std::int32_t mode = 0;
        float focusPoint[3] = {};
        std::uint16_t focusCharacter = 0;
        float focusDistance = 50.0f;
        std::int32_t blurSteps = 1;
        float focusRange = 1.0f;
    };
    struct GlowParameters {
        float strength = 1.5f;
        float scale = 1.0f;
    };
    DepthOfFieldParameters& getDepthOfField() { return m_depthOfField; }
    GlowParameters& getGlow() { return m_glow; }
    void resetDepthOfField();
    void resetGlow();
    // The two values handed to every field character each frame.
    LerpedValue<float>& getCharacterLerp(std::uint32_t n) { return m_characterLerps[n & 1]; }
    // Both at 0 at once; with the flag the field's camera manager takes the
    // field's stored camera value.
    void resetCharacterLerps(bool applyToCamera);
    std::int32_t getPopupFaceSlot(std::uint32_t n) const { return n < 3 ? m_popupFaceSlots[n] : -1; }
    void setPopupFaceSlot(std::uint32_t n, std::int32_t id) {
        if (n < 3) {
            m_popupFaceSlots[n] = id;
        }
    }
    void resetPopupFaceSlots();
    // Slot 0-2 becomes free; other numbers do nothing.
    void releasePopupFaceSlot(std::int32_t slot);

    // ---- Screen colours (the field scripts' commands) ----
    // Two four-component colour transitions over the screen; a map change
    // puts both at their targets at once.
    static constexpr std::uint32_t kScreenColourCount = 2;
    TimedVector& getScreenColour(std::uint32_t n) { return m_screenColours[n < kScreenColourCount ? n : 0]; }
    TimedVector m_screenColours[kScreenColourCount];
    // The mode byte that mutes the scripts' voices at 2 or more, and the
    // framework value the sound command sets (2 by default).
    std::uint8_t m_voiceModeByte = 0;
    std::uint8_t m_frameworkValue = 2;
    // The field tuning values T1-T5 the field control command sets.
    float m_fieldTuning[5] = {};
    // Set by a camera move of no time; counts down once a frame.
    float m_cameraCutTimer = 0.0f;
    // The colour matrix of the final image: each pixel's luminance times
    // row A plus row B; row A's fourth value other than 0 turns it on. Every
    // field start sets both to zero.
    float m_colorMatrixA[4] = {240.0f / 255.0f, 200.0f / 255.0f, 140.0f / 255.0f, 0.0f};
    float m_colorMatrixB[4] = {};
    // Presets 0-5 of the colour filter command; false for any other.
    bool applyColorMatrixPreset(std::int32_t preset);
    // The light direction character shading reads (normalised here).
    void setCharacterLightDirection(const float direction[3]);
    const float* getCharacterLightDirection() const { return m_characterLightDirection; }
    float m_characterLightDirection[3] = {0.0f, -1.0f, 0.0f};
    // The play slots 50-102 of the scripts' effect command; a work clears
    // its slot when it ends. Null outside them.
    static constexpr std::int32_t kScriptEffectSlotBase = 50;
    static constexpr std::int32_t kScriptEffectSlotCount = 53;
    EffectPlayWork** getScriptEffectSlotPlace(std::int32_t n) {
        return n >= kScriptEffectSlotBase && n < kScriptEffectSlotBase + kScriptEffectSlotCount
                   ? &m_scriptEffectSlots[n - kScriptEffectSlotBase]
                   : nullptr;
    }
    EffectPlayWork* m_scriptEffectSlots[kScriptEffectSlotCount] = {};
    // The character voice list: per character its id and seven 16-bit
    // values, the fifth of which is the voice it speaks when asked; 0 when
    // the character is not listed.
    static constexpr std::uint32_t kCharacterVoiceCount = 32;
    struct CharacterVoiceEntry {
        std::uint16_t chrId = 0xFFFF;
        std::uint16_t values[7] = {};
    };
    CharacterVoiceEntry m_characterVoices[kCharacterVoiceCount];
    std::int32_t findCharacterVoice(std::uint16_t chrId) const {
        for (const CharacterVoiceEntry& entry : m_characterVoices) {
            if (entry.chrId == chrId) {
                return entry.values[4];
            }
        }
        return 0;
    }

    // ---- Map change ----
    // The first request wins until it is taken; always true.
    bool requestMapChange(const char* map, const char* entry, std::int32_t fadeKind, bool clearCurrent, bool stopBgm);
    // A request waits to be taken (the pending byte).
    bool isMapChangeRequested() const { return m_mapChangePending != 0; }
    // The current and the next map slots hold different names.
    bool isMapChangePending() const;
    // Slot 0 current, 1 next, 2 previous: the name begins with "title".
    bool isTitleMapName(std::uint32_t slot) const;
    void clearMapChangePending() { m_mapChangePending = 0; }
    // A map change waits while waitForBgm is set and a BGM stream still
    // changes, and for the countdown (frames, lowered once a field step).
    std::uint8_t m_waitForBgm = 0;
    std::uint8_t m_mapChangeCountdown = 0;
    const char* getNextMapName() const { return m_nextMapName; }
    // Lower case, at most 7 characters; a name longer than 3 first moves the
    // current name into the previous slot.
    void setNextMapName(const char* name);
    const char* getPreviousMapName() const { return m_previousMapName; }
    const char* getEntryName() const { return m_entryName; }

    // ---- Game data areas ----
    std::int32_t getDifficulty() const { return getWork(13); }
    std::int32_t getLevelOffsetOption() const { return getWork(27); }
    std::int32_t getLevelOffset() const;
    std::uint16_t getMaxLevel() const { return m_levelCap; }
    void setMaxLevel(std::uint16_t cap) { m_levelCap = cap; }
    // The 80-byte status record of a character (also the battle's live copy).
    // HP is signed: sums and differences of HP stay in signed arithmetic, and
    // percentages of it are taken in 64 bits (maxima reach 9,999,999).
    struct CharacterStatus {
        std::int32_t hp = 0;
        std::int32_t maxHp = 0;
        std::uint16_t ep = 0;
        std::uint16_t maxEp = 0;
        std::uint16_t cp = 0;
        std::uint16_t maxCp = 0;
        std::int32_t str = 0;
        std::int32_t def = 0;
        std::int32_t ats = 0;
        std::int32_t adf = 0;
        std::int16_t dex = 0;
        std::int16_t agl = 0;
        std::int16_t spd = 0;
        std::int16_t mov = 0;
        // Two size values of the row, scaled by the fighter's size.
        std::int16_t sizeA = 0;
        std::int16_t sizeB = 0;
        // The break gauge as a percentage of the maximum HP.
        std::int16_t breakRate = 0;
        std::uint8_t reserved0[2] = {};
        std::int32_t breakGauge = 0;
        std::int32_t maxBreakGauge = 0;
        std::int16_t extra[2] = {};
        std::uint32_t exp = 0;
        std::uint16_t level = 1;
        std::int16_t extra2 = 0;
        // An enemy's level before the game's level offset.
        std::uint16_t baseLevel = 0;
        std::uint8_t reserved2[2] = {};
        std::uint32_t extra0 = 0;
        std::int16_t extra1 = 0;
        std::uint8_t reserved3[2] = {};
    };
    struct StatusBonus {
        std::int32_t maxHp = 0;
        std::int16_t str = 0;
        std::int16_t def = 0;
        std::int16_t ats = 0;
        std::int16_t adf = 0;
        std::uint8_t rest[8] = {};
    };
    // ---- Status, experience and levels ----
    // A t_status row's status at a level (values base + level x growth).
    struct LevelStatus {
        std::uint16_t level = 0;
        std::uint32_t baseHp = 0;
        std::int32_t maxEp = 0;
        std::uint16_t baseStr = 0;
        std::uint16_t baseDef = 0;
        std::uint16_t baseAts = 0;
        std::uint16_t baseAdf = 0;
        std::int16_t baseDex = 0;
        std::int16_t baseAgl = 0;
        std::uint16_t stat17 = 0;
        std::int16_t baseSpd = 0;
        std::int16_t baseMov = 0;
        std::int16_t stat13 = 0;
        std::int16_t stat14 = 0;
        std::int32_t baseExp = 0;
        std::int16_t breakRate = 0;
        std::int16_t zero = 0;
        std::uint16_t further[8] = {};
    };
    // False (logged) when the row is missing; out may be null.
    bool getLevelStatus(const char* name, std::uint32_t level, LevelStatus* out) const;
    // Ids below 64 and 800-838; level 0 counts as 1, others stop at the cap.
    // A character without a row leaves the record untouched (logged).
    void getBaseStatus(std::uint32_t id, std::uint32_t level, CharacterStatus* out) const;
    // Base, equipment and permanent bonus, clamped; the default record for
    // ids 64 and above.
    void getEffectiveStatus(std::uint32_t id, std::uint32_t level, CharacterStatus* out) const;
    // What an item adds, in the status record's shape (every other field
    // 0): an equipment item's row of the variant (else variant 0), or a
    // quartz on the character's board (nothing for ids 64 and above, for
    // item 9999, and never stat9 / stat10). The record's places of the item
    // totals are those of getEffectiveStatus; numbers are not clamped.
    void getItemStatusBonus(CharacterStatus* out, std::uint16_t item, std::uint16_t variant) const;
    void getQuartzStatusBonus(CharacterStatus* out, std::uint32_t id, const CharacterStatus& status,
                              std::uint16_t item) const;
    // The maxima for the level again; HP, EP and CP kept within them.
    void refreshCharacterStatus(std::uint32_t id);
    float getGrowthFactor(std::uint32_t id) const;
    // 0 above the level cap unless forced.
    std::int32_t getExpForLevel(std::uint32_t id, std::uint32_t level, bool force) const;
    std::int32_t getExpToNextLevel(std::uint32_t id) const;
    // EXP held to the cap's, the level it reaches; refill tops the pools up
    // on a level change, notify refreshes the party-level conditions.
    CharacterStatus* setCharacterExp(std::uint32_t id, std::uint32_t exp, bool refill, bool notify);
    // A lower level only with force; refill in every case.
    void setCharacterLevel(std::uint32_t id, std::uint16_t level, bool refill, bool force);
    void setCharacterStatus(std::uint32_t id, const CharacterStatus& status);
    void setStatusBonus(std::uint32_t id, const StatusBonus& bonus);
    CharacterStatus* addCharacterExp(std::uint32_t id, std::uint32_t amount, bool refill);
    // Nothing when the levels would pass the cap.
    void addCharacterLevels(std::uint32_t id, std::uint32_t levels, bool refill);
    // With the difficulty's row of nine percentages (work 13).
    std::uint32_t scaleStatByRank(std::uint8_t stat, std::int8_t rank, std::uint32_t value,
                                  const std::uint16_t* row) const;
    // The difficulty rule's percentage of the table at the step for the
    // character's rate words (the default without them or the setting's row).
    std::uint32_t difficultyRate(std::uint32_t table, std::int32_t step, std::uint32_t defaultRate,
                                 const std::uint16_t* rates) const;
    std::int32_t getDifficultyLevelOffset() const;
    std::int32_t getEnemyExp(std::int32_t receiverLevel, const char* enemy, std::int32_t enemyLevel) const;
    // The character level the quartz table lists for a quartz level (0
    // without an entry).
    std::int32_t getMasterQuartzChrLevel(std::int32_t quartzLevel) const;
    // Quartz experience from a battle's experience, corrected by the level
    // difference to the enemy; with quarter (a sub quartz) a quarter of it.
    // Never below 1; the level-corrected amount goes to corrected when given.
    std::int32_t correctMasterQuartzExp(std::int32_t exp, std::int32_t quartzLevel, std::int32_t enemyLevel, bool quarter,
                                     std::int32_t* corrected) const;
    std::int32_t getExpDifference(std::int32_t quartzLevel) const;
    // What a heal of the kind and values gives the target (applied with
    // apply), with the master-quartz bonuses of the character's two quartz
    // slots; in battle the character's field base id picks the quartz.
    std::int32_t calcHeal(const CharacterStatus* user, CharacterStatus* target, std::int32_t kind,
                          const std::int32_t values[3], std::uint16_t chrId, std::uint8_t sourceKind, bool apply,
                          bool skipHpBonus) const;
    // The giant-robot unit's status for a pilot: the pilot's base status and
    // bonus, scaled; the default record for ids from 64 on.
    void getVardanUnitStatus(CharacterStatus* out, std::uint32_t pilot) const;
    // The character table's characters in its order.
    void addToOrderedCharacterList(std::uint16_t id);
    const CharacterList& getOrderedCharacterList() const { return m_orderedCharacters; }
    void setRidePoint(std::int16_t id, std::int32_t row, std::int32_t seat, std::int32_t vehicle);
    // The 12 recently used ids (-1 free).
    int addRecentId(std::int16_t id) { return m_recentIds.add(id); }
    int findRecentId(std::int16_t id) const { return m_recentIds.find(id); }
    void removeRecentId(std::int16_t id) { m_recentIds.remove(id); }
    void clearRecentIds() { m_recentIds.clear(); }
    // Every quartz and equipment slot of the image counted into its
    // inventory and emptied; the slots kept for a full inventory.
    std::uint32_t unequipAllInSaveImage();
    // While set, a missing t_status row is not logged (the game-data reset).
    void setStatusMessageSuppressed(bool on) { m_suppressStatusMessage = on; }

    // Null for ids 64 and above.
    CharacterStatus* getCharacterStatus(std::uint32_t id);
    // A default record (level 1, the rest 0) for ids 64 and above.
    void copyCharacterStatus(CharacterStatus* out, std::uint32_t id) const;
    StatusBonus* getStatusBonus(std::uint32_t id);
    void copyStatusBonus(StatusBonus* out, std::uint32_t id) const;
    // The reward menu's purchase counters of ids 1-255; 15 for any other id.
    std::uint8_t getRewardPurchaseCount(std::uint32_t id) const;
    void setRewardPurchaseCount(std::uint32_t id, std::uint8_t level);
    // Flags 0-255 cleared unreported, then 256-767 each reported as a change.
    void clearLocalFlags();
    void clearStoryFlagBlock();
    bool isInfinityActive() const { return checkFlag(29256); }
    SystemSaveData& getSystemSaveData() { return m_systemSaveData; }
    const SystemSaveData& getSystemSaveData() const { return m_systemSaveData; }
    std::uint16_t getSystemSetting(std::uint32_t word) const { return m_systemSaveData.getSetting(word); }
    bool checkSystemFlag(std::uint32_t n) const { return m_systemSaveData.checkSystemFlag(n); }
    void clearSystemFlags() { m_systemSaveData.clearSystemFlags(); }
    // The chapter (work 3) and the header with its hash.
    void sealSystemSaveData();
    MissionMgr& getMissionTracker() { return m_missionTracker; }
    const MissionMgr& getMissionTracker() const { return m_missionTracker; }
    MissionNotifier& getMissionNotifier() { return m_missionNotifier; }
    const MissionNotifier& getMissionNotifier() const { return m_missionNotifier; }
    // The notifier's step of the field's frame: the missions' notices into
    // the field's notice log (null: none kept), held while the HUD is up and
    // its trial entry shut; a due completion voice queued as kind 16 chatter.
    void updateMissionNotices(float dt, UIItem_ActiveNoticeLog* notices = nullptr, bool hudPresent = false);
    // The trial list may open: not with team 12 current; on the endless
    // floors, or while the active party group differs from its widened
    // mask; and with flag 943.
    bool canOpenTrialList() const;
    // Side quests: the manager over the save image's quest records, made and
    // released with the save state.
    QuestMgr& getQuestManager() { return m_questMgr; }
    void createQuestServices();
    void releaseQuestServices();
    QuestMgr m_questMgr;
    QuestServices* m_questServices = nullptr;
    // What the field commands ask of a battle: keep the party's brave points
    // at its end, restore the kept ones at its set-up (both cleared when it
    // ends), and the kept value.
    std::uint8_t m_keepBravePointsRequest = 0;
    std::uint8_t m_restoreBravePointsRequest = 0;
    std::int32_t m_keptBravePoints = 0;
    // The battle state word (bit 0x80 while a battle is set up, bit 0x40
    // puts flag 0x100 on every encounter group).
    std::uint32_t m_battleStateWord = 0;
    // The game data's battle-record counters (battles fought, escapes, ...),
    // which a battle copies at its set-up.
    static constexpr std::uint32_t kBattleRecordCount = 24;
    std::uint32_t m_battleRecords[kBattleRecordCount] = {};
    // The two countdown pairs (a value and its negation); the battle's
    // set-up zeroes both.
    void setTimerPairA(float x) { m_timerPairs[0][0] = x, m_timerPairs[0][1] = -x; }
    void setTimerPairB(float x) {
        if (m_timerPairs[1][0] > 0.0f || x == 0.0f) {
            m_timerPairs[1][0] = x, m_timerPairs[1][1] = -x;
        }
    }
    float m_timerPairs[2][2] = {};
    // Told when a back attack broke the party's links: the flag and value
    // of the last telling.
    void notifyLinksBroken(std::uint8_t flag, std::int32_t value) { m_linksBroken = flag, m_linksBrokenValue = value; }
    std::uint8_t m_linksBroken = 0;
    std::int32_t m_linksBrokenValue = 0;
    // The guest battle members, kept in the character table's order: added
    // when the table has the id and neither the guests nor the alternative
    // party hold it.
    bool addGuestMember(std::uint16_t id);
    void clearGuestMembers() { m_guestMembers.clear(); }
    const CharacterList& getGuestMembers() const { return m_guestMembers; }
    CharacterList m_guestMembers;
    // Set while a status command changes all 64 characters at once.
    std::uint8_t m_bulkStatusChange = 0;
    // The cooking notebook's 48 entries (0xFFFF: every recipe, or all 48):
    // bits ORed in (the cooking records then updated), cleared, and the
    // state 0 (none of 0x7000), 2 (also both of 0x300) or 1.
    void setCookNote(std::uint32_t entry, std::uint32_t bits) { setRecipeState(entry, bits, true); }
    void clearCookNote(std::uint32_t entry);
    std::uint32_t getCookNoteState(std::uint32_t entry) const;
    // A bargain slot's item, the flag number that filled it and its source
    // (0 a shop, 1 the Infinity mode's stock).
    void fillBargainSlot(std::uint32_t slot, std::uint16_t item, std::uint16_t flag, std::uint16_t source);
    // While set, the script's look-point flag command changes nothing; the
    // field's entry sets it.
    std::uint8_t m_lookPointFreeze = 0;
    // The two switches that hold the field camera where it is: a byte, and
    // bit 0x4 of a second byte.
    std::uint8_t m_cameraFreeze = 0;
    std::uint8_t m_cameraFreezeBits = 0;
    bool isCameraFrozen() const { return m_cameraFreeze != 0 || (m_cameraFreezeBits & 0x4) != 0; }
    // The overlay of the script saves, made on first use over the game
    // application's save-data manager and stepped with each frame.
    SaveProgressOverlay* getSaveOverlay();
    SaveProgressOverlay* m_saveOverlay = nullptr;
    // The field view captured as the menus' background; while held, opening
    // the camp menu does not capture again.
    void captureMenuBackground() { requestSceneCapture(kCaptureFieldView); }
    std::uint8_t m_menuCaptureHeld = 0;
    // setWork under the start-up's older name.
    void setWorkReported(std::uint32_t n, std::int32_t value) { setWork(n, value); }

    // 1 selects the "_tc" folders, 2 the "_ko" folders, anything else the base ones.
    std::int32_t getLanguage() const { return m_language; }
    void setLanguage(std::int32_t language) { m_language = language; }

    // Numbers at or above 37,888 read as clear and are not written.
    bool checkFlag(std::uint16_t flag) const;
    void setFlag(std::uint16_t flag);
    void resetFlag(std::uint16_t flag);

    // The whole areas, as the save and the replays read them.
    const std::uint8_t* getScenarioFlagBytes() const { return m_flags; }
    // The first bytes of the flags as a team record kept them: a plain copy,
    // nothing reported.
    void copyScenarioFlagBytes(const std::uint8_t* bytes, std::uint32_t count);
    const std::int32_t* getWorkWords() const { return m_works; }

    // Works 0-511; others read 0 and are not written. A change is reported
    // to the mission tracker before it is stored.
    std::int32_t getWork(std::uint32_t n) const { return n < kWorkCount ? m_works[n] : 0; }
    void setWork(std::uint32_t n, std::int32_t value);
    // The same without the report (a mini-game's outcome stored directly).
    void storeWork(std::uint32_t n, std::int32_t value) {
        if (n < kWorkCount) {
            m_works[n] = value;
        }
    }

    // ---- Changing game data (the small-grained areas) ----
    // Work 13, reported.
    void setDifficulty(std::int32_t value);
    // Work 27 and its mirror in flags 1534 (option 1) and 1535 (option 2).
    void setLevelOffsetOption(std::int32_t value);
    // The first-talk flag of the character's t_name row, set or cleared.
    void set_talkchr_flag(std::uint32_t id);
    void reset_talkchr_flag(std::uint32_t id);
    // Every first-talk flag (6656-8703) cleared, each change reported.
    void clearTalkFlags();
    // -1 without a first-talk flag, else whether it is set.
    std::int32_t checkTalkChrFlag(std::uint32_t id) const;
    // Notebook book entries 0-255: bits ORed in.
    void set_noteflag_book(std::uint32_t entry, std::uint32_t bits);
    std::uint32_t getEntryState(std::uint32_t entry) const;
    // Help entries 0-255 (0xFFFF: all): bit 0 unlocked.
    void set_help_flag(std::uint32_t entry, bool on);
    std::uint32_t getHelpFlag(std::uint32_t entry) const;
    // Counters 0-47 (0xFFFF: all): bits ORed in.
    void setCounterBits(std::uint32_t index, std::uint32_t bits);
    std::uint32_t getCounter(std::uint32_t index) const;
    // The characters that can cook now, rebuilt from the cooking table.
    void setCookCharacterList();
    const CharacterList& getCookCharacterList() const { return m_cookCharacters; }
    // Emptied when the notebook closes.
    void releaseCookCharacterList() { m_cookCharacters.clear(); }
    // Item ids 0-4,999: obtained in this game (and for good in the system
    // save), and the shop's mark.
    void setItemObtained(std::uint32_t item);
    void clearItemObtained(std::uint32_t item);
    void setMarkedItem(std::uint32_t item);
    bool checkMarkedItem(std::uint32_t item) const;
    // The notebook's state lists: 128 character entries (0xFFFF free) and
    // 512 monster entries (key 0 free) of {u16 id, u16 bits, 4 bytes}.
    static constexpr std::uint32_t kCharacterNoteCount = 128;
    static constexpr std::uint32_t kMonsterNoteCount = 512;
    void setCharacterNoteBits(std::uint16_t id, std::uint16_t bits);
    void clearCharacterNoteBits(std::uint16_t id, std::uint16_t bits);
    void setMonsterNoteBits(std::uint16_t key, std::uint16_t bits);
    void clearMonsterNoteBits(std::uint16_t key, std::uint16_t bits);
    // The bits of the first entry with the id, 0 when absent.
    std::uint16_t findMappedId(std::uint16_t id) const;
    // Over the character pages not left out (page id = id, or every page
    // for 0xFFFF): pages, pieces, complete pages and revealed pieces (those
    // held, up to the page's count, while its character is known).
    struct CharaNoteTotals {
        std::uint32_t pages = 0;
        std::uint32_t pieces = 0;
        std::uint32_t complete = 0;
        std::uint32_t revealed = 0;
    };
    CharaNoteTotals getCharaNoteTotals(std::uint16_t id) const;
    // The scripts' reveal of profile pieces on the pages of a character
    // (0xFFFF: every page) in the bits' variant, with the totals logged and
    // rewarded; the bits new to a page go to newBits in the order found and
    // their number (at most capacity) is returned.
    std::uint32_t revealCharaNotes(std::uint16_t id, std::uint32_t bits, std::uint16_t* newBits, std::uint32_t capacity);
    // Recipes with bits 0x100 and 0x200 and one of 0x1000-0x4000; the
    // notebook's books whose item the party holds.
    std::uint32_t countLearnedRecipes() const;
    std::uint32_t countOwnedBooks() const;
    std::uint16_t findMonsterNoteValue(std::uint16_t key) const;
    // The notebook's card records of card indexes 0-47 (bit 0 obtained, bit
    // 1 viewed; 0 for other indexes, whose bits are not written) and its two
    // card counters. Kept while the program runs.
    static constexpr std::uint32_t kCardRecordCount = 48;
    std::uint32_t getCardRecord(std::uint32_t index) const {
        return index < kCardRecordCount ? m_cardRecords[index] : 0;
    }
    void setCardRecordBits(std::uint32_t index, std::uint32_t bits) {
        if (index < kCardRecordCount) {
            m_cardRecords[index] |= bits;
        }
    }
    std::uint32_t cardRecordCounters[2] = {};
    std::uint32_t m_cardRecords[kCardRecordCount] = {};
    // What the notebook remembers between openings, and the protagonist
    // (0-2) whose notebook was shown last.
    NoteMemory noteMemory;
    std::int32_t noteCharacter = 0;
    // System flags 0-255 of the system save data; not reported.
    void setSystemFlag(std::uint32_t n) { m_systemSaveData.setSystemFlag(n, true); }
    void clearSystemFlag(std::uint32_t n) { m_systemSaveData.setSystemFlag(n, false); }
    // The save image's own copy of the flags and works; not reported.
    void setSaveImageFlag(std::uint32_t n);
    void clearSaveImageFlag(std::uint32_t n);
    bool checkSaveImageFlag(std::uint32_t n) const;
    std::int32_t getSaveImageWork(std::uint32_t n) const;
    // The reward purchase counter of ids 1-255 up by one, at most 15.
    void addRewardPurchase(std::uint32_t id);
    // Downloadable-content packs 0-8,191 whose contents were handed out.
    void setDlcReceived(std::uint32_t bit, bool on);
    bool isDlcReceived(std::uint32_t bit) const;
    // Mission conditions 5 and 6: the lowest and highest level among the
    // roster (menu bit 29), unless flag 826 is set.
    void refreshPartyLevelConditions();

    // 1, 2 or 3: selects button icons and which guide entries show.
    std::int32_t getInputDeviceKind() const { return m_inputDeviceKind; }
    void setInputDeviceKind(std::int32_t kind) { m_inputDeviceKind = kind; }

    // ---- Text (kx3_app_text.cpp, kx3_app_tagged_text.cpp) ----
    // Lays out, measures or draws a text with control codes and '#' tags:
    // measureOnly reports its size, eventPass runs what belongs to the typing
    // position (voices, faces, waits, the typing sound), otherwise it draws
    // as far as the typing clock has revealed. Encoding 3 is UTF-8, any other
    // Shift-JIS. textSize bounds the bytes read when the caller knows it.
    void drawTaggedText(const float* placement, float x, float y, const char* text, float* colour, float reserved,
                        float alpha, float fontSize, float widthScale, const float* shadowColour, float lineSpacing,
                        std::int32_t compact, bool measureOnly, bool eventPass, float* typingTime,
                        std::int64_t* pageStart, std::int64_t* eventPosition, CharWork* speaker, TextWindow* window,
                        float* typingSpeed, float* outWidth, float* outHeight, void* reservedPointer,
                        float brightness, std::int32_t encoding, std::size_t textSize = static_cast<std::size_t>(-1));
    // The entry points: integer or float positions, ARGB words or colour
    // vectors (copied), screen, sprite-camera or matrix placement.
    void drawTextAt(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float reserved,
                    float alpha, float fontSize, float widthScale, std::uint32_t shadow, float lineSpacing,
                    std::int32_t compact, bool measureOnly, bool eventPass, float* typingTime,
                    std::int64_t* pageStart, std::int64_t* eventPosition, CharWork* speaker, TextWindow* window,
                    float* typingSpeed, float* outWidth, float* outHeight, void* reservedPointer, float brightness,
                    std::int32_t encoding);
    void drawText(float x, float y, const char* text, std::uint32_t colour, float reserved, float alpha,
                  float fontSize, float widthScale, std::uint32_t shadow, float lineSpacing, std::int32_t compact,
                  bool measureOnly, bool eventPass, float* typingTime, std::int64_t* pageStart,
                  std::int64_t* eventPosition, CharWork* speaker, TextWindow* window, float* typingSpeed,
                  float* outWidth, float* outHeight, void* reservedPointer, float brightness, std::int32_t encoding);
    void drawTaggedTextAt(std::int32_t x, std::int32_t y, const char* text, const float colour[4],
                          const float shadow[4], float alpha, float fontSize, float widthScale, float reserved,
                          float brightness, float lineSpacing, std::int32_t compact, bool measureOnly, bool eventPass,
                          float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition, CharWork* speaker,
                          TextWindow* window, float* typingSpeed, float* outWidth, float* outHeight,
                          void* reservedPointer, std::int32_t encoding);
    void drawTextInWindow(float x, float y, const char* text, const float colour[4], const float shadow[4],
                          float alpha, float fontSize, float widthScale, float reserved, float brightness,
                          float lineSpacing, std::int32_t compact, bool measureOnly, bool eventPass,
                          float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition, CharWork* speaker,
                          TextWindow* window, float* typingSpeed, float* outWidth, float* outHeight,
                          void* reservedPointer, std::int32_t encoding,
                          std::size_t textSize = static_cast<std::size_t>(-1));
    void drawTextWithMatrix(const float* matrix, const char* text, const float colour[4], const float shadow[4],
                            float alpha, float fontSize, float widthScale, float reserved, float brightness,
                            float lineSpacing, std::int32_t compact, bool measureOnly, bool eventPass,
                            float* typingTime, std::int64_t* pageStart, std::int64_t* eventPosition,
                            CharWork* speaker, TextWindow* window, float* typingSpeed, float* outWidth,
                            float* outHeight, void* reservedPointer, std::int32_t encoding);
    // The UTF-8 size of a tagged text; a null text is 0 x 0.
    float getTextSize(const char* text, float fontSize, std::int32_t compact, std::int32_t* outWidth,
                      std::int32_t* outHeight);
    void measureText(const char* text, float fontSize, std::int32_t compact, float* outWidth, float* outHeight);
    // A text without tags measured by the font manager at scale 1: encoding 3
    // as UTF-8, any other as Shift-JIS. The width, also in *outWidth.
    std::int32_t getPlainTextWidth(const char* text, float size, std::int32_t* outWidth, std::int32_t* outHeight,
                                   std::int32_t encoding);
    // One run of a tagged text at the origin plus its offset.
    void drawTextRun(const float* placement, float originX, float originY, float runX, float runY,
                             const char* run, const float colour[4], float alpha, float fontSize, float widthScale,
                             const float shadow[4], std::int32_t encoding);
    // Text without markup, with a one-pixel drop shadow and an outline when
    // their words are not 0; the font manager's drawn width.
    std::int32_t drawPlainText(std::int32_t x, std::int32_t y, const char* text, std::uint32_t colour, float depth,
                               float alpha, float fontSize, float widthScale, std::uint32_t shadow,
                               std::uint32_t outline, std::int32_t encoding);
    std::int32_t drawPlainTextAt(float x, float y, const char* text, std::uint32_t colour, float depth, float alpha,
                                 float fontSize, float widthScale, std::uint32_t shadow, std::uint32_t outline,
                                 std::int32_t encoding);
    virtual std::int32_t drawPlainTextColor(float x, float y, const char* text, const float colour[4], float depth,
                                            float alpha, float fontSize, float widthScale, const float shadow[4],
                                            std::uint32_t outline, std::int32_t encoding);
    // Text in the 3D scene: its glyphs laid along the frame's rows x (the
    // reading direction), y (up) and z from the origin, one pixel of the
    // size 1/540 of a unit; UTF-8, colour word alpha first.
    std::int32_t drawText3D(const char* text, float fontSize, const float x[3], const float y[3], const float z[3],
                            const float origin[3], std::uint32_t colour, float alpha);
    std::int32_t drawPlainTextWithMatrix(float x, float y, const float* matrix, const char* text,
                                         std::uint32_t colour, float depth, float alpha, float fontSize,
                                         float widthScale, std::uint32_t shadow, std::uint32_t outline,
                                         std::int32_t encoding);
    // An icon by id at (x, y), width x height times scale; item pictures fade
    // in through the colour's alpha. 0 or the drawing's result.
    virtual std::int32_t drawIcon(std::int32_t icon, float x, float y, float width, float height, float colour[4],
                                  float scale, const float* addColour = nullptr);
    // The new-entry badge (icon 127), 48 x scale square.
    void drawNewMark(float x, float y, const float colour[4], float scale);
    // Rewrites the pad-only button tags of a text as rows of key icons (and
    // 188, 189 on every device); true when a tag was rewritten. A text that
    // does not fit a buffer leaves the output empty.
    bool expandButtonTags(char* out, std::size_t outSize, const char* source, bool twoKeysOnly,
                          std::size_t sourceSize = static_cast<std::size_t>(-1));
    // The icons of a named button guide (ButtonIconPosition) at (x, y) plus
    // each entry's offset, those for another device left out; the guide's
    // entry count, 0 without the guide.
    std::int32_t drawButtonGuide(const char* name, float x, float y, const float colour[4]);
    // The speaker operations the field installs; null puts the inert ones back.
    void setTextSpeaker(TextSpeaker* speaker) { m_textSpeaker = speaker != nullptr ? speaker : &m_noSpeaker; }
    TextSpeaker& getTextSpeaker() { return *m_textSpeaker; }
    // The windows' text mode byte (copied in before each pass of the drawer),
    // the script's message wait (page-wait markers show) and hidden windows.
    std::uint8_t textMode = 0;
    std::uint8_t messageWaiting = 0;
    std::uint8_t windowsHidden = 0;
    // The message values of the bubbles and the message waits.
    MessageState messageState;
    void setModeWord(std::int32_t value) { messageState.modeWord = value; }
    std::int32_t getModeWord() const { return messageState.modeWord; }
    // The message window's speaker stops its talking.
    void resetMessageSpeaker() {
        if (messageWindow.speaker != nullptr) {
            m_textSpeaker->endTalking(*messageWindow.speaker, true);
        }
    }
    // The outline colour of all text drawing (ARGB, 0 none).
    std::uint32_t textOutlineColor = 0;
    // While set, item-set insertions list their members; cleared by every
    // tagged text.
    std::uint8_t hideItemSetNames = 0;
    // A sound effect by its table id, placed at the point when one is given,
    // and a voice for its owner: the full operations above with their other
    // parameters 0; 0 when queued, else 9.
    std::int32_t playSe(std::uint16_t id, float volume, const Zizuz::Math::Vector3* position = nullptr);
    std::int32_t playVoice(std::uint16_t voice, std::int32_t owner, float volume);

    // ---- Icons (kx3_app_icons.cpp) ----
    static constexpr std::int32_t kNoButton = 26;
    static constexpr float kIconCell = 48.0f;
    // The engine button a game action is read from; 26 for any other action.
    static std::int32_t getActionButton(std::int32_t action);
    // The icon of the pad button or key bound to an input action on the
    // current input device (689 when unbound); actions 26-28 are the
    // composite stick and direction icons of the pads. A key with two icon
    // forms gives the first, or with lastMatch the second.
    std::int32_t getButtonIconForAction(std::int32_t action, bool lastMatch) const;
    std::int32_t getButtonIcon(std::int32_t action, std::int32_t option) const {
        return getButtonIconForAction(action, option != 0);
    }
    // Ids 900-919 stand for the button of a game action (910, 911, 900, 901,
    // 903: actions 1000, 1001, 7, 8, 9; the others 0); other ids stay.
    std::int32_t resolveIconId(std::int32_t icon) const;
    // The drawn size of an icon: 48 high, 48, 72, 96 or 144 wide.
    void getIconSize(std::int32_t icon, float* width, float* height) const;
    // The icon's sheet and its cell's corners (in texture coordinates, or in
    // pixels with pixelUnits); a width or height of 0 means one 48-pixel
    // cell. Null for item pictures, for 65530 and without a sheet.
    Zizuz::PRendering::PTexture2D* getIconTexture(std::int32_t icon, float* left, float* top, float* right,
                                                  float* bottom, float width, float height, bool pixelUnits) const;

    // At most 7 characters, lower case.
    const char* getCurrentMapName() const { return m_currentMapName; }
    void setCurrentMapName(const char* name);

    // First 16-bit value of each slot is an item id, 9999 when empty.
    std::uint16_t getBargainSlot(std::uint32_t slot) const { return slot < kBargainSlotCount ? m_bargainSlots[slot] : kNoItem; }
    void setBargainSlot(std::uint32_t slot, std::uint16_t item);
    // The flag number that filled the slot and its kind (0 the shop row,
    // 1 Infinity mode's stock list).
    std::uint16_t getBargainSlotFlag(std::uint32_t slot) const {
        return slot < kBargainSlotCount ? m_bargainSlotFlags[slot] : 0;
    }
    std::uint16_t getBargainSlotKind(std::uint32_t slot) const {
        return slot < kBargainSlotCount ? m_bargainSlotKinds[slot] : 0;
    }

    // Bits 12, 13, 14: learned by party group 2, 1, 4; bits 8 and 9: special dishes made.
    std::uint32_t getRecipeWord(std::uint32_t n) const { return n < kRecipeCount ? m_recipeWords[n] : 0; }
    void setRecipeWord(std::uint32_t n, std::uint32_t word);

    // The 3-bit group mask widened to every group whose group work (works 94,
    // 95, 96) equals that of a group already in the mask.
    std::uint32_t expandWorkMask(std::uint32_t mask) const;
    // A single route (1, 2 or 4) that is unlocked gains every unlocked route.
    std::uint32_t expandFlagMask(std::uint32_t mask) const;

    // The party inventory: held counts by item id (0-4999 only).
    std::int32_t getPartyItemCount(std::uint16_t item) const;
    void setPartyItemCount(std::uint16_t item, std::int32_t count);
    // Whether the item was ever obtained (held now or earlier).
    bool isItemObtained(std::uint16_t item) const;
    // Learned crafts per character below 64.
    bool hasLearnedCraft(std::uint32_t character, std::uint16_t craft) const;
    void learnCraft(std::uint32_t character, std::uint16_t craft);
    static bool isItemSetId(std::uint32_t id) { return id >= 10000 && id <= 10999; }

    // The inventory as a list of {item id, count} entries (kind, sort and
    // filter choose among the item manager's views; this form lists the
    // owned items, inventory and equipment, in id order). The number of
    // entries written.
    struct ItemListEntry {
        std::uint16_t item;
        std::int32_t count;
    };
    // The owned list is cached (itemListCache) for the character the filter
    // names, and built again when the items it was built from change.
    std::uint32_t getItemList(ItemListEntry* out, std::uint32_t capacity, std::int32_t kind, std::int32_t sort,
                              std::uint32_t filter) const;
    // Frees the cached list, so that the next getItemList builds it.
    void clearPendingList() { m_itemListCache.clear(); }
    const ItemListCache& itemListCache() const { return m_itemListCache; }
    // How many of the item the list holds; 0 when it lacks it.
    static std::int32_t getItemCount(std::uint16_t item, const ItemListEntry* list, std::uint32_t n);

    // The trade table the shops consult in trade mode (owned by the data initialiser).
    const TradeTable* getTradeTable() const { return m_tradeTable; }
    void setTradeTable(const TradeTable* table) { m_tradeTable = table; }

    // The Infinity mode's item records (its maze table's), or none.
    const InfinityItemData* getItemRecords(std::uint32_t* countOut) const;
    // The Infinity mode's current item rank (by its progress flags).
    std::int32_t getItemRank() const;
    // The Infinity lotteries' fixed lists (0-2, kind bits 0x10, 0x20, 0x40):
    // entry n of a list has been obtained.
    static constexpr std::uint32_t kLotteryListCount = 3;
    static constexpr std::uint32_t kLotteryListEntries = 512;
    bool isLotteryEntryObtained(std::uint32_t list, std::uint32_t entry) const;
    void setLotteryEntryObtained(std::uint32_t list, std::uint32_t entry);

    // ---- What the script machine reads and changes ----

    // Game options "-compile" (recompile newer script sources) and "-print"
    // (a report line for every script load).
    bool isCompileOn() const { return m_compileOn; }
    void setCompileOn(bool on) { m_compileOn = on; }
    bool isPrintOn() const { return m_printOn; }
    void setPrintOn(bool on) { m_printOn = on; }
    // The folder two levels above the program's own, with a trailing '/'.
    const char* getInstallRoot();
    void setInstallRoot(const char* root);

    // The state flag word: the bits the commands, the expressions and the
    // field test and set, the game-state kind 12, the saved field state.
    // The minimap's orientation setting: 1 keeps the map turned to the map's
    // heading, anything else turns it with the camera.
    std::uint16_t getMinimapOrientation() const { return m_minimapOrientation; }
    void setMinimapOrientation(std::uint16_t value) { m_minimapOrientation = value; }
    std::uint16_t m_minimapOrientation = 0;
    std::uint32_t getStateFlags() const { return m_stateFlags; }
    void setStateFlags(std::uint32_t flags) { m_stateFlags = flags; }
    void toggleFlag(std::uint16_t flag);
    // 1 while a mini-game owns the screen: the casino tables' set-up sets
    // it and their end clears it.
    std::uint8_t minigameActive = 0;
    // What holds the field back, one bit a holder: mini-game 13 sets 0x2
    // when it loads.
    std::uint32_t fieldSuspendFlags = 0;
    // 1 while the character viewer runs; mini-game 13's release clears it.
    std::uint16_t viewerFlag = 0;

    // Game-state values by kind (2-21) from the field map, the battle, the
    // system save data and the application; 0 and nothing written without a
    // field map and for kinds not in the table.
    std::int32_t getSystemValue(std::uint32_t kind) const;
    void setSystemValue(std::uint32_t kind, std::int32_t value);

    static constexpr std::uint32_t kSavedCounterCount = 24;
    std::int32_t getSavedCounter(std::uint32_t n) const { return n < kSavedCounterCount ? m_savedCounters[n] : 0; }
    void setSavedCounter(std::uint32_t n, std::int32_t value);

    // Menu-character flag words of characters 0-63 in three sets: 0 normal,
    // 1 in Infinity mode, 2 while flag 826 is set. A negative selector picks
    // the current set, 1 and 2 their sets, any other value set 0.
    static constexpr std::uint32_t kMenuCharacters = 64;
    static constexpr std::uint32_t kMenuChrFlagSets = 3;
    // The bits a change touches in the selected set only; every other bit
    // changes in all three sets.
    static constexpr std::uint32_t kPerSetMenuChrBits = 0xC7180031u;
    static constexpr std::uint32_t kRosterBit = 0x20000000u;
    static constexpr std::uint32_t kAwayBit = 0x01000000u;
    std::uint32_t resolveMenuChrFlagSet(std::int32_t set) const;
    // Character 0xFFFF: all 64.
    void set_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set);
    void reset_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set);
    void toggleMenuChrFlag(std::uint32_t id, std::uint32_t bits, std::int32_t set);
    bool check_menu_chr_flag(std::uint32_t id, std::uint32_t bits, std::int32_t set) const;
    std::uint32_t getMenuChrFlags(std::uint32_t id) const { return getMenuChrFlagWord(id, -1); }
    std::uint32_t getMenuChrFlagWord(std::uint32_t id, std::int32_t set) const;
    // The field HUD's party status windows laid out again from the party
    // (an away member changed); nothing without a field or its HUD.
    void refreshFieldPartyStatus();

    // ---- Navigation flags: a flag word per navigation id, kept in the save ----
    static constexpr std::uint32_t kNaviFlagCount = 512;
    // ORs the bits into the id's word, adding the id when absent; a full
    // table keeps what it holds (with a line). Id 0 names no navigation row
    // and is refused.
    void setNaviFlag(std::uint16_t naviId, std::uint32_t bits);
    // 0 for an id not in the table.
    std::uint32_t getNaviFlag(std::uint16_t naviId) const;
    void clearNaviFlags();
    // The to-do entries refilled from the navigation table, each listed id
    // marked as shown.
    void refreshTodo(UIItem_ActiveTodo& todo);
    // The selected set's 64 words into the one snapshot, and back.
    void saveTempMenuChrFlag(std::int32_t set = -1);
    void loadTempMenuChrFlag(std::int32_t set = -1);
    bool hasTempMenuChrFlag() const { return m_tempMenuChrFlagsSaved; }
    // Menu flag 48 marks party members not to count among the first-four roles;
    // recomputed from the party after it changes.
    void refreshMenuCharacterFlags();
    // What the application derives from the party, brought up to date after
    // a leader change and when a map runs its re-init: the members' menu bit,
    // then the party-level mission conditions.
    void refreshPartyState();

    // The party and its lists.
    const CharacterList& getPartyList() const { return m_party; }
    const CharacterList& getAltPartyList() const { return m_altParty; }
    bool hasAltPartyList() const { return m_altParty.m_count != 0; }
    void setAltPartyList(const CharacterList& list) { m_altParty = list; }
    void setPartyList(const CharacterList& list) { m_party = list; }
    // The two lists the Infinity mode keeps: its party (used while the mode
    // is on) and its members. A set copies the list (none from itself).
    const CharacterList& getInfinityPartyList() const { return m_infinityParty; }
    const CharacterList& getInfinityMemberList() const { return m_infinityMembers; }
    void setInfinityPartyList(const CharacterList& list) {
        if (&list != &m_infinityParty) {
            m_infinityParty = list;
        }
    }
    void setInfinityMemberList(const CharacterList& list) {
        if (&list != &m_infinityMembers) {
            m_infinityMembers = list;
        }
    }
    // Membership reads the alternative list while flag 814 is set and it
    // is not empty.
    const CharacterList& getMembershipList() const;
    bool isPartyMember(std::uint16_t id) const { return getMembershipList().contains(id); }
    // The id's place in the membership list, -1 when absent.
    std::int32_t getPartyIndex(std::uint16_t id) const;
    // Places 0-3 and not away.
    bool isFrontMember(std::uint16_t id) const;
    static bool isFrontPosition(std::int32_t position) { return position >= 0 && position < 4; }
    static bool isSecondRowPosition(std::int32_t position) { return position >= 4 && position < 8; }
    // An id below 64 at place 4 or later and not among the fixed members.
    bool isReserveMember(std::uint16_t id) const;
    bool isFixedMember(std::uint16_t id) const { return m_fixedMembers.contains(id); }
    // The party members behind the front line that take part in battle: 0-4.
    std::int32_t getRankLevel() const;
    // The party members beyond the first four: the party count limited to
    // 8, minus 4, at least 0.
    std::int32_t getReserveCount() const;
    // Appends the id (unless a member) with the fixed-member and away
    // rules; false when it was a member or the party is full (64, logged).
    bool addPartyMember(std::uint16_t id);
    // As addPartyMember, then the field's party objects are refreshed.
    bool joinPartyMember(std::uint16_t id);
    // The id joins the fixed members while the party has more than four
    // present members and the allowance has room.
    void fillFixedMembers(std::uint16_t id);
    // One pass from the front: an away member moves to the end (leaving the
    // fixed members); after a change the fixed members are filled again.
    void moveAwayMembersBack();
    // Id -8 empties the list.
    void removeFixedMember(std::int32_t id);
    void removePartyMember(std::uint16_t id);
    // Empties the party and the fixed members; the field characters go
    // unless keepObjects or bit 0x1000 of the state flags is set.
    void clearParty(bool keepObjects);
    // Group 0 (4 rows) or 1 (3 rows): the id's first seat in each row freed.
    void clearRiderSeatsOf(std::uint16_t id, std::int32_t group);
    // Non-empty teams among 0-6 and 8-14.
    std::uint32_t countActiveTeams() const;
    bool isTeamModeActive() const { return countActiveTeams() != 0; }
    // Forces the saved links back when restored (no front-line check).
    std::uint32_t getTeamCount() const { return countActiveTeams(); }
    // Teams 10 and 11 both empty while scenario flag 26693 is set.
    bool areSpecialTeamsEmpty() const {
        return getTeamList(10).m_count == 0 && getTeamList(11).m_count == 0 && checkFlag(26693);
    }
    // The team (0-14) of a character as the link set decides; -1 none.
    std::int32_t findTeamOfCharacter(std::uint16_t id) const;
    // Party members before the first support member or bench position that
    // have a link partner, in party order.
    CharacterList collectLinkedFrontMembers() const;
    // Outside battle: undoes links of the front line to members outside it
    // and pairs partnerless front members in order (with keepAll every one,
    // else only those that were linked).
    void autoLinkMembers(bool keepAll, bool teamMode);
    // Moves the member to the front.
    void setPartyLeader(std::uint16_t id);
    // 0 keeps the order, otherwise the members are sorted by id.
    void partyOrder(std::int32_t b);
    // Empties the party and the alternative list.
    void partyReset(std::int32_t b);
    const CharacterList& getExclusionList() const { return m_exclusion; }
    void setExclusionList(const CharacterList& list) { m_exclusion = list; }
    const CharacterList& getReserveList() const { return m_reserve; }
    void setReserveList(const CharacterList& list) { m_reserve = list; }
    const CharacterList& getFixedMemberList() const { return m_fixedMembers; }
    void setFixedMemberList(const CharacterList& list) { m_fixedMembers = list; }
    static constexpr std::uint32_t kTeamCount = 15;
    // Team n (0-14; other numbers give team 0).
    const CharacterList& getTeamList(std::uint32_t n) const { return m_teams[n < kTeamCount ? n : 0]; }
    void setTeamList(std::uint32_t n, const CharacterList& list);
    // The copy of team n that the team command saves and restores.
    const CharacterList& getSavedTeamList(std::uint32_t n) const { return m_savedTeams[n < kTeamCount ? n : 0]; }
    void setSavedTeamList(std::uint32_t n, const CharacterList& list) {
        if (n < kTeamCount) {
            m_savedTeams[n] = list;
        }
    }
    std::uint32_t getCurrentTeam() const { return m_currentTeam; }
    void setCurrentTeam(std::uint32_t n) { m_currentTeam = n < kTeamCount ? n : 0; }
    bool isTeamMember(std::uint16_t id) const { return getTeamList(m_currentTeam).contains(id); }
    // Formation places of characters 0-63 in the current team.
    void setFormation(std::uint32_t id, float x, float y);
    bool getFormation(std::uint32_t id, float* x, float* y) const;
    const CharacterList& getJoinRecord() const { return m_joinRecord; }
    void recordJoin(std::uint16_t id) { m_joinRecord.add(id); }
    // ---- Teams ----
    // Teams 0-14, ids below 64: false for a member already there.
    bool addTeamMember(std::uint32_t team, std::uint16_t id);
    bool removeTeamMember(std::uint32_t team, std::uint16_t id);
    // The id leaves the party (its team list keeps it); a leader hands the
    // lead and the player to the team's first member.
    void removeTeamPartyMember(std::uint32_t team, std::uint16_t id);
    // Works 39 and 40 := team; the member (or every member for -1) joins.
    void selectTeam(std::uint32_t team, std::uint16_t leader, std::uint16_t member);
    // The first member's team refilled from the party, no larger than it was.
    void storePartyInTeam();
    // Member i of the source goes to target i / perTarget.
    void spreadTeamMembers(std::uint32_t source, std::uint32_t perTarget, const std::uint32_t targets[8]);
    // A different map clears the record but its leader; direction in degrees.
    void setTeamReturnPoint(std::uint32_t team, const char* map, float x, float y, float z, float degrees);
    bool jumpToTeam(std::uint32_t team, bool saveCurrent, bool switchParty);
    // The current team's field state into its record, merged into other.
    void storeTeamFieldState(std::uint8_t* other, bool setFlag840);
    std::uint8_t* getTeamRecord(std::uint32_t team);
    std::uint16_t getTeamLeader(std::uint32_t team);
    // The team operations of the scene scripts (teams above 14 change nothing).
    // Team -1 empties all 15; an emptied team's leader becomes -1.
    void clearTeams(std::int32_t team);
    // Every one of the 15 lists that holds a member (team 7 counts here).
    std::uint32_t countTeams() const;
    void copyTeamMembers(std::uint32_t target, std::uint32_t source);
    // Team 0-14 emptied with its support slots and leader; any other number
    // empties all 15.
    void clearTeam(std::int32_t team);
    // Whether the character (below 64) belongs to a group by its menu flag
    // word of the set: group 1 bit 0x80000, 2 bit 0x1, 4 bit 0x100000; any
    // other group stands for the current one of work 92.
    bool isChrInParty(std::uint16_t id, std::uint32_t group, std::int32_t set) const;
    // The destination (0-14) becomes an exact copy of the source's list,
    // with its leader, roster order and support slots; a source above 14
    // changes nothing.
    void copyTeam(std::uint32_t destination, std::uint32_t source);
    // A leader that leaves hands the lead to the first member left (or -1).
    void removeTeamLeader(std::uint32_t team, std::uint16_t id);
    // The team's list becomes the ids of the eight bytes below 64, in order.
    void setTeamMembers(std::uint32_t team, const std::uint8_t ids[8]);
    // Eight values and a count the team screens read.
    void setTeamValues(std::uint32_t team, std::uint8_t count, const std::uint8_t values[8]);
    std::uint8_t getTeamValueCount(std::uint32_t team) const { return team < kTeamCount ? m_teamValueCounts[team] : 0; }
    const std::uint8_t* getTeamValues(std::uint32_t team) const {
        return team < kTeamCount ? m_teamValues[team] : nullptr;
    }
    // The player's team state into its record (no second record).
    void saveTeamState(bool setFlag840) { storeTeamFieldState(nullptr, setFlag840); }

    // The character a new game's data starts the endless dungeon's party
    // with as the one the player controls.
    std::uint16_t getDefaultLeader() const { return m_defaultLeader; }
    void setDefaultLeader(std::uint16_t id) { m_defaultLeader = id; }
    // ---- One-person mode ----
    void startOnePersonMode(bool save);
    void endOnePersonMode(bool restore);
    void saveOnePersonState(std::int32_t resume);
    void restoreOnePersonState(bool keepPlayer);
    void restorePlayerCharacter();
    void discardPartySnapshot();
    // While flag 814 is set and the alternative list is in use, it follows
    // the party.
    void refreshOnePerson();
    const CharacterList& getPartySnapshot() const { return m_partySnapshot; }
    // The field camera's yaw when a battle began; the return turns it back.
    void setSavedCameraAngle(float yaw) { m_savedCameraAngle = yaw; }
    float getSavedCameraAngle() const { return m_savedCameraAngle; }

    // ---- Reads and bulk changes of the game data areas (kx3_app_data_queries.cpp) ----
    // Party members in positions 0-3 (of the one-person list while it is in
    // use) whose away bit is clear.
    std::uint32_t countFrontMembers() const;
    // The row and seat of the character in rider group 0 (4 rows) or 1 (3
    // rows); false when it is not seated there.
    bool findRiderSeat(std::uint16_t id, std::int32_t group, std::int32_t* row, std::int32_t* seat) const;
    // Every seat of the group empty; another group changes nothing.
    void clearRiderSeats(std::int32_t group);
    // 0 for recipes above 47.
    std::uint32_t getRecipeState(std::uint32_t recipe) const { return getRecipeWord(recipe); }
    // 0 not learnt, 1 learnt, 2 learnt and mastered.
    std::uint32_t getRecipeRank(std::uint32_t recipe) const;
    std::uint32_t countMasteredRecipes() const;
    // The value of the first entry of the key in the first pair table, else
    // in the second; 0 when neither holds it.
    std::uint16_t findPairValue(std::uint16_t key) const;
    // Among the first three giant-robot party records, those with a partner.
    std::uint32_t countVardanPartners() const;
    // The giant-robot party records (the main list, then the extra one):
    // the unit of the first whose pilot (or partner) is the id, the partner
    // of the first whose pilot (or unit) is, the pilot of the first whose
    // unit (or partner) is; 0xFFFF when none.
    std::uint16_t getVardanUnitOf(std::uint16_t id, bool byPartner) const;
    std::uint16_t getVardanPartnerOf(std::uint16_t id, bool byUnit) const;
    std::uint16_t getVardanPilotOf(std::uint16_t id, bool byPartner) const;
    // The same three for a battle actor, given by its character id (0xFFFF:
    // the actor has none, and neither has the answer) and, for the pilot,
    // its model name: a giant-robot unit's model (2600-2607) names its pilot
    // through the character table's row of that model.
    std::uint16_t getActorVardanUnit(std::uint16_t actorCharacter, bool byPartner) const;
    std::uint16_t getActorVardanPartner(std::uint16_t actorCharacter, bool byUnit) const;
    std::uint16_t getActorVardanPilot(std::uint16_t actorCharacter, const char* modelName, bool byPartner) const;
    // Team n (0-14) emptied and filled, in order, with the members of the
    // source teams (others than 0-14 skipped); a member joins once.
    void buildTeamFromTeams(std::uint32_t team, const std::uint32_t* sources, std::uint32_t count);
    // Scenario flag 799 when the difficulty (work 13) is below 4.
    void markLowDifficultyPlayed();
    // The first free pop-up face slot takes the character: its index 0-2,
    // or -1 when all three are taken.
    std::int32_t reservePopupFaceSlot(std::uint16_t id);
    // The camp menu's layout: 0 with the Infinity mode on or with teams 10
    // and 11 empty while flag 26693 is set; 1 on route 2, 2 on route 1;
    // otherwise 4 when allowed and flag 889 is clear, else 3.
    std::int32_t getMenuVariant(bool allowFour) const;
    // The character's route bit (route 1: 0x80000, 2: bit 0, 4: 0x100000;
    // another route value takes work 92) in the menu flag set; false for
    // ids 64 and above.
    bool checkRouteMenuChrFlag(std::uint16_t id, std::int32_t route, std::int32_t set) const;
    // In team mode the first party member's team takes the party list as its
    // members; nothing with teams off or an empty party.
    void syncTeamFromParty();
    // The menus' text layout: the menu font's digit and line measures, made
    // once before a menu shows texts (again after a language change).
    struct MenuTextLayout {
        bool built = false;
        std::int32_t language = 0;
        float digitWidth = 0.0f;
        float lineHeight = 0.0f;
    };
    void buildMenuTextLayout();
    const MenuTextLayout& getMenuTextLayout() const { return m_menuTextLayout; }
    MenuTextLayout m_menuTextLayout;
    // Gives back every face loaded on demand (the camp menu's close).
    void releaseSpriteList();
    // The pictures of ids from 10000: 64 entries (id -1 free) and the byte
    // that marks a load still pending. releaseHighIdImages gives every
    // texture back through the texture manager and frees every entry.
    struct HighIdImage {
        std::int16_t id = -1;
        TextureEntry* texture = nullptr;
    };
    static constexpr std::uint32_t kHighIdImageCount = 64;
    static constexpr std::int32_t kHighImageIdBase = 10000;
    HighIdImage m_highIdImages[kHighIdImageCount];
    std::uint8_t m_highIdImagesPending = 0;
    void releaseHighIdImages();
    // The faces of the party members ("I_FC_" and each one's image code)
    // and the stand-in face "I_FC_C999" (id -8) joined to the preloaded
    // faces; the list is not emptied first.
    void loadPartyFaces();
    // Gives back every preloaded face and empties that list.
    void releasePartyFaces();
    // A character's face among those cached (null: none), and the same,
    // else the second cache's, else "I_FC_" + its image code loaded and
    // kept (null when there is no such face).
    Zizuz::PRendering::PTexture2D* findFaceImage(std::int16_t id) const;
    Zizuz::PRendering::PTexture2D* getFaceImage(std::int16_t id);
    // The system data's tutorial bits (bit n: tutorial n was seen).
    bool isTutorialSeen(std::uint32_t n) const { return m_systemSaveData.checkSystemFlag(n); }
    void setTutorialSeen(std::uint32_t n) { m_systemSaveData.setSystemFlag(n, true); }
    // The camp pages' words of the game data: the menu-sort word (bit 0 the
    // equipment and costume lists' other order, bit 1 the quartz list's,
    // bit 2 the item page's), the tutorial-done byte (bit 0 the item list's
    // tutorial) and the 48 request-state words an item's request index reads.
    static constexpr std::uint32_t kRequestStates = 48;
    std::uint16_t m_menuSortWord = 0;
    std::uint8_t m_tutorialDone = 0;
    std::uint32_t m_requestStates[kRequestStates] = {};

    // ---- The giant-robot party ----
    struct VardanRecord {
        std::uint16_t pilot;
        std::uint16_t unit;
        std::uint16_t partner;
    };
    static constexpr std::uint32_t kVardanRecordCapacity = 6;
    struct VardanList {
        VardanRecord records[kVardanRecordCapacity] = {};
        std::uint32_t count = 0;
        bool holdsPilot(std::uint16_t id) const;
    };
    // Partner 800 adds only the record; another partner joins the excluded.
    void join_vardan_party(std::uint16_t pilot, std::uint16_t partner);
    void joinVardanPartyExtra(std::uint16_t pilot);
    void join_vardan_single(std::uint16_t pilot) { joinVardanPartyExtra(pilot); }
    void addVardanExcluded(std::uint16_t id);
    void addVardanPilot(std::uint16_t id);
    void addTeamToVardanPilots(std::uint32_t team);
    bool isVardanExcluded(std::uint16_t id) const { return m_vardanExcludedList.contains(id); }
    void clearVardanParty();
    const VardanList& getVardanParty() const { return m_vardanParty; }
    const VardanList& getVardanPartyExtra() const { return m_vardanPartyExtra; }
    const CharacterList& getVardanPilotList() const { return m_vardanPilotList; }
    const CharacterList& getVardanExcludedList() const { return m_vardanExcludedList; }
    // The giant-robot screens write the main list, the reserve list and the
    // partner pool back whole when the player rearranges them.
    VardanList& editVardanParty() { return m_vardanParty; }
    VardanList& editVardanPartyExtra() { return m_vardanPartyExtra; }
    CharacterList& editVardanExcludedList() { return m_vardanExcludedList; }
    // The records a battle carries through the fight (their bytes): the
    // battle's set-up takes a copy and its result flow writes it back.
    Zizuz::PArray<std::uint8_t>& getBattleCarriedRecords() { return m_battleCarriedRecords; }
    // The crew rows (vardanParty, then vardanPartyExtra) by one of their
    // ids: the first row that names it; 0xFFFF (-1) when none does.
    std::uint16_t getVardanPartnerOf(std::uint16_t unit) const;
    std::uint16_t getVardanPilotOf(std::uint16_t unit) const;
    std::uint16_t getVardanUnitOf(std::uint16_t pilot) const;
    std::uint16_t getVardanPartnerOfPilot(std::uint16_t pilot) const;
    void savePartySnapshot();
    void restorePartySnapshot();
    void setPartySwitch(std::uint32_t n, bool on) { m_partySwitches[n & 1] = on; }
    bool getPartySwitch(std::uint32_t n) const { return m_partySwitches[n & 1]; }
    void setTeamRow(std::int32_t row) { m_teamRow = row; }
    std::int32_t getTeamRow() const { return m_teamRow; }

    // Scene and event state the event commands set.
    std::uint8_t m_scriptModeWord = 0;
    bool m_eventByte = false;
    bool m_eventMode = false;
    std::uint8_t m_noSkip = 0;
    std::uint8_t m_eventSkipRequest = 0;
    // The event table's bytes: an event from the table has started (its
    // assets are recorded), the new game's first event waits, and the
    // running event's body is done (m_eventSkipRequest starts only its end).
    std::uint8_t m_eventStarted = 0;
    std::uint8_t m_eventPending = 0;
    std::uint8_t m_eventFinished = 0;
    // The application's suspend state, a flag and a byte; a skip that
    // starts clears both.
    void setSuspendFlag(std::uint8_t value) { m_suspendFlag = value; }
    void setSuspendByte(std::uint8_t value) { m_suspendByte = value; }
    std::uint8_t m_suspendFlag = 0;
    std::uint8_t m_suspendByte = 0;
    // The field-state word the field reads: the action mini-games set bit
    // 0x4 at a stage end and 0x84 at a stage start.
    std::uint32_t m_fieldStateFlags = 0;
    // The main light's direction (unit length) and the two light values the
    // stage shooter sets for its stages.
    float m_lightDirection[3] = {0.0f, -1.0f, 0.0f};
    float m_lightConstants[2] = {0.0f, 0.0f};
    // The talk commands: a talk opened the message window; an event is
    // being executed (talk_begin's missing-player line stays quiet).
    std::uint8_t m_messageWindowFlag = 0;
    std::uint8_t m_eventExecution = 0;
    // The map-object commands keep quiet about objects the map lacks.
    std::uint8_t m_quietMissingMapObjects = 0;

    // The game data operations of the save and patch work: the save image is
    // built from the live state, game data is initialised by kind (0-2),
    // patches are applied up to a level.
    // Fills the save image from the live data; nothing without a field map.
    void buildSaveImage(std::int32_t flags);
    // Spreads the save image over the live data in phases 0-2 as the field
    // sets itself up; false without a field map (nothing restored).
    bool restoreSaveData(std::int32_t phase);
    // Sets character-viewer unlock bits in the system save data.
    void refreshViewerUnlocks();
    // The flag-dependent visibility of the application's tables: entries
    // whose scenario flags are set become visible or marked.
    void refreshFlagState();
    // The application's string tests by number, asked by the field control
    // command. The game defines none of them, so none holds.
    bool checkStringTest(std::uint32_t) const { return false; }
    // What -auto_load takes of the bytes it read; false, with nothing
    // changed, for anything else. The system save: its whole block with the
    // header of its kind and the hash of its data. The save image: a whole
    // image of this version whose hash matches and whose map name is plain,
    // which then becomes the next map.
    bool takeAutoLoadedSystemSave(const std::uint8_t* bytes, std::uint32_t size);
    bool takeAutoLoadedSaveImage(const std::uint8_t* bytes, std::uint32_t size);
    // Copies a payload the save menu's check accepted into the game image
    // and makes its map the next one; false, with nothing changed, when the
    // saved map name is not a plain one.
    bool takeCheckedSaveImage(const std::uint8_t* payload);
    // The image itself (null when it could not be allocated).
    std::uint8_t* getSaveImage() { return m_saveImage; }
    const std::uint8_t* getSaveImage() const { return m_saveImage; }
    // The areas and managers a save holds besides the tables above (null
    // when they could not be allocated).
    struct SaveAreas;
    SaveAreas* getSaveAreas() const { return m_saveAreas; }
    ItemManager* getItemManager() const;
    LinkDataMgr* getLinkDataMgr() const;
    LikeLvMgr* getLikeLvMgr() const;
    MonsDataInfoManager* getMonsDataInfoManager() const;
    // The endless dungeon's handle; null without the save areas.
    Infinity* getInfinity() const;
    TeamRoster* getTeamRoster() const;
    TeamSupportSlots* getTeamSupportSlots() const;
    // The current roster team rebuilt from the characters now available; in
    // the Infinity mode with the one-person flag raised for that time only.
    void refreshCurrentTeam(bool force);
    std::int32_t getPlaceId() const;
    void setPlaceId(std::int32_t id);
    const CharacterList& getAltFixedMemberList() const;
    void setAltFixedMemberList(const CharacterList& list);
    // The party item list read back from the save image's inventory.
    void refreshItemListFromSaveImage();
    void initGameData(std::int32_t kind);
    // Kinds 0-2 carry the options of the carry-over copies, kind 3 items,
    // works and money, kind 4 a new game from the cleared game's image;
    // other kinds nothing.
    void applyCarryOver(std::uint32_t kind);
    // The carry-over copies from the cleared game's image and the live
    // quartz, equipment, arts and formation positions.
    void storeClearData();
    // The image's copy of the obtained bits (without the always-obtained ids).
    bool isItemObtainedInSaveImage(std::uint32_t item) const;
    // A new game's starting state: empty party and teams, flags 770 and 791
    // alone, every character at level 1 with full pools, empty item lists,
    // default formation positions, cleared notebook, seats and stores.
    void resetGameData();
    // The live flags (but the image's own 0-255) and the three menu
    // flag sets into the image.
    void refreshSaveImageFlags(std::uint8_t* image) const;
    // At field start and from Infinity mode: slots 0-2 and 6-15 emptied, then
    // each set flag 1232-1234 fills slot (flag - 1232) from shop row 46 and
    // each set flag 1237-1246 slot (flag - 1231) from Infinity mode's stock
    // list, the flag cleared; slots 3-5 and 16-19 kept.
    void rollMarketStock();
    // Patches 101, 110, 111, 113 and 114 repair what saves of earlier
    // releases hold; any other number is logged.
    void applyPatch(std::int32_t patch);
    std::uint32_t getSaveImageBuilds() const { return m_saveImageBuilds; }

    // The system script (selector 10) and the name table, held elsewhere.
    KX3Script* getSystemScript() const { return m_systemScript; }
    // A script set here stays the caller's; the one setupGameData loads is
    // the application's own.
    void setSystemScript(KX3Script* script) {
        releaseSystemScript();
        m_systemScript = script;
    }
    void releaseSystemScript();
    const NameTable* getNameTable() const { return m_nameTable; }
    void setNameTable(const NameTable* table) { m_nameTable = table; }

    // ---- Temporary flags ----
    // 256 flags that live only in this run (not the scenario flags);
    // numbers of 256 and above are ignored and test clear.
    static constexpr std::uint32_t kTempFlagCount = 256;
    void setTempFlag(std::uint32_t n);
    void resetTempFlag(std::uint32_t n);
    bool checkTempFlag(std::uint32_t n) const;
    void clearTempFlags();

private:
    static constexpr std::uint32_t kItemIdLimit = 5000;
    static constexpr std::uint32_t kCraftCharacters = 64;

    // Frame, fast-forward and auto mode.
    void updateAutoMode();
    void updateFrameStatistics();

    std::int32_t m_language = 0;
    std::uint8_t m_flags[kFlagBytes] = {};
    std::int32_t m_works[kWorkCount] = {};
    std::int32_t m_inputDeviceKind = 1;
    char m_currentMapName[8] = {};
    std::uint16_t m_bargainSlots[kBargainSlotCount];
    std::uint16_t m_bargainSlotFlags[kBargainSlotCount] = {};
    std::uint16_t m_bargainSlotKinds[kBargainSlotCount] = {};
    std::uint32_t m_recipeWords[kRecipeCount] = {};
    std::uint8_t m_itemObtained[kItemIdLimit] = {};
    // getItemList's owned list, kept between calls.
    mutable ItemListCache m_itemListCache;
    const TradeTable* m_tradeTable = nullptr;

    bool m_compileOn = false;
    bool m_printOn = false;
    char m_installRoot[260] = {};
    std::uint32_t m_stateFlags = 0;
    std::int32_t m_savedCounters[kSavedCounterCount] = {};
    std::uint32_t m_menuChrFlags[kMenuChrFlagSets][kMenuCharacters] = {};
    std::uint32_t m_tempMenuChrFlags[kMenuCharacters] = {};
    bool m_tempMenuChrFlagsSaved = false;
    CharacterList m_cookCharacters;
    CharacterList m_orderedCharacters;
    RecentIdList m_recentIds;
    bool m_suppressStatusMessage = false;
    CharacterList m_party;
    CharacterList m_altParty;
    CharacterList m_infinityParty;
    CharacterList m_infinityMembers;
    CharacterList m_exclusion;
    CharacterList m_reserve;
    CharacterList m_fixedMembers;
    CharacterList m_teams[kTeamCount];
    CharacterList m_savedTeams[kTeamCount];
    std::uint32_t m_currentTeam = 0;
    float m_formation[kTeamCount][kMenuCharacters][2] = {};
    std::uint8_t m_formationSet[kTeamCount][kMenuCharacters] = {};
    CharacterList m_joinRecord;
    VardanList m_vardanParty;
    VardanList m_vardanPartyExtra;
    CharacterList m_vardanPilotList;
    CharacterList m_vardanExcludedList;
    Zizuz::PArray<std::uint8_t> m_battleCarriedRecords;
    CharacterList m_fixedSnapshot;
    std::uint16_t m_rememberedPlayer = 0xFFFF;
    float m_savedCameraAngle = 0.0f;
    std::uint8_t m_onePersonByte = 0;
    CharacterList m_partySnapshot;
    CharacterList m_altPartySnapshot;
    bool m_partySwitches[2] = {};
    std::int32_t m_teamRow = 0;
    std::uint32_t m_saveImageBuilds = 0;
    std::uint8_t* m_saveImage = nullptr;
    SaveAreas* m_saveAreas = nullptr;
    TextSpeaker m_noSpeaker;
    TextSpeaker* m_textSpeaker = &m_noSpeaker;
    KX3Script* m_systemScript = nullptr;
    bool m_ownsSystemScript = false;
    const NameTable* m_nameTable = nullptr;

    void carryOptions(std::uint32_t options);
    void carryItemsAndWorks();
    void carryIntoNewGame();
    void carryTeamEight();
    void applyPatch110();
    void applyPatch111();
    void applyPatch113();
    void applyPatch114();
    // The EP the equipment slots add to the base status.
    std::int32_t getSlotEpBonus(std::uint32_t id) const;
    // The list's last id moved forward past every id of a greater table order.
    static void sortLastByOrder(CharacterList& list, const CharDataTable& table);
    // The shared bits in every set, the per-set bits in the chosen one; bad
    // ids logged under the operation's name.
    void changeMenuChrWords(const char* operation, std::uint32_t id, std::uint32_t bits, std::int32_t set, bool on);
    // The save image and the save areas, made with the application.
    void createSaveState();
    void releaseSaveState();

    // With an auto-load slot: the system save and that slot's save image,
    // each taken only when whole; a damaged game save clears the slot.
    void loadAutoSave();
    // Start-up steps 14 to 26: samplers, system packages and images, shaders.
    Zizuz::PResult loadSystemAssets();
    // Loads a system package and keeps its handle.
    Zizuz::PResult loadSystemPackage(const char* name);
    // The first reverb preset row whose flag word is 0, to the sound manager.
    void applyDefaultReverb();

    CommandLineFlags m_commandLineFlags;
    Zizuz::PArray<std::uint32_t> m_systemAssetHandles;
    Zizuz::PCluster m_systemCluster;
    Zizuz::PRendering::PSamplerState m_samplerStates[2];
    bool m_samplerCreated[2] = {};
    SystemImage m_systemImages[kSystemImageCount];
    Zizuz::PRendering::PMeshInstance* m_sharedMeshInstance = nullptr;
    ShaderInstancePostFX m_postFx;
    Zizuz::PPostProcessing::PFXAA m_fxaa;
    bool m_fxaaEnabled = false;
    PostProcessTargets m_postProcessTargets;
    CharacterRenderSlot m_characterRenderSlots[kCharacterRenderSlots];
    FontMgr m_fontMgr;
    TextureMgr m_textureMgr;
    InstanceDrawMeshMgr m_instanceDrawMeshMgr;
    GameDataTables m_tables;
    SaveIcon m_saveIcons[kSaveIconCount];
    KX3EffectMgr m_effectMgr;
    // The scene copies effect layers read ("CAPTURE", "SCREEN", "STEALTH"):
    // the capture target, the afterimage capture (the screen effect's
    // source) and the stealth capture, handed to the effect manager with
    // the post-process targets.
    EffectRuntimeImage m_runtimeImages[KX3EffectMgr::kRuntimeImageCount];
    KX3EffectData* m_systemEffectSlots[kSystemEffectSlotCount] = {};
    KX3EffectData* m_mapEffectSlots[kMapEffectSlotCount] = {};
    EffectPlayWork* m_oneShotEffects[kOneShotEffectCount] = {};
    AppObjectWorld m_objectWorld{*this};
    // The host outlives the screen, whose destructor may still join its thread.
    AppNowLoadingHost m_nowLoadingHost{*this};
    NowLoadingRenderer m_nowLoading;
    std::uint8_t m_shortWait = 0;
    float m_loadingZoom = 1.0f;
    std::int16_t m_autoLoadSlot = -1;
    std::int32_t m_inputLogMode = 0;
    char m_nextMapName[8] = {};
    char m_previousMapName[8] = {};
    char m_entryName[32] = {};
    std::uint8_t m_mapChangePending = 0;
    std::uint8_t m_fastForwardDisplay = 0;
    std::uint16_t m_levelCap = kDefaultLevelCap;
    std::uint16_t m_defaultLeader = 0;
    CharacterStatus m_characterStatus[kCharacterCount];
    StatusBonus m_statusBonus[kCharacterCount];
    std::uint8_t m_infRfLevels[255] = {};
    SystemSaveData m_systemSaveData;
    MissionMgr m_missionTracker;
    MissionNotifier m_missionNotifier;
    BarPair m_letterbox;
    // Both at 1.0 from the constructor.
    LerpedValue<float> m_gameSpeed;
    LerpedValue<float> m_slowMotion;
    std::uint8_t m_cameraFollowsSpeed = 0;
    std::uint8_t m_cameraFollowsSlowMotion = 0;
    EasedColour m_easedColours[kEasedColourCount];
    float m_characterPlayTimers[kCharacterCount] = {};
    BarPair m_eventBand;
    FadeChannels m_fades;

    // Achievements this run has reported.
    bool reportTrophy(std::uint32_t n);
    std::uint32_t getUnlockedTrophyCount() const;
    std::uint8_t m_trophyRecord[kTrophyCount] = {};
    // The last chapter (work 3 = 5) on the route of flag 26899 clear, or of
    // flag 774 at place 42.
    bool isFinalChapterRoute() const;
    char m_chapterTitle[128] = {};
    char m_saveSummary[512] = {};
    std::int32_t m_lastRandomVoiceId = 0;
    // A system sound effect by its table id; false without the row or the sound.
    bool playSystemSe(std::uint16_t id);
    std::uint8_t m_hudOff = 0;
    // The BGM of streams 0 and 1 (-1 none) and the byte a map change sets
    // while it stops them.
    std::int32_t m_currentBgmIds[2] = {-1, -1};
    std::uint8_t m_bgmStopping = 0;
    std::uint16_t m_bgmResumeId = 0;
    std::int32_t m_bgmResumePosition = 0;
    VoiceChannel m_voiceChannels[kVoiceChannels];
    // A voice row found by id, or null after the undefined-voice line.
    const SeTableData* findVoiceRow(std::int32_t id) const;
    const SeTableData* findSeRow(std::int32_t id) const;
    std::uint8_t m_hudHiddenForNow = 0;
    float m_movieVolume = 0.0f;
    ColourFilter m_colourFilter;
    // The host first: the manager gives the mode word back through it.
    AppMinigameHost m_minigameHost{*this};
    MinigameMgr m_minigameMgr;
    std::int32_t m_captureRequest = 0;
    LerpedValue<float> m_captureBackdrop;
    DepthOfFieldParameters m_depthOfField;
    GlowParameters m_glow;
    LerpedValue<float> m_characterLerps[2];
    std::int32_t m_popupFaceSlots[3] = {-1, -1, -1};

    // Frame statistics.
    double m_rateSampleTime = 0.0;
    std::int32_t m_frameCounter = 0;
    float m_framesPerSecond = 0.0f;
    float m_thirtyFrameCounter = 0.0f;
    float m_thirtyFrameDuration = 0.0f;
    double m_thirtyFrameSampleTime = 0.0;
    double m_playTime = 0.0;
    std::int32_t m_playTimeSeconds = 0;

    // Fast-forward, auto mode and speed.
    std::uint8_t m_subStepCount = 1;
    float m_fastForwardHold = 0.0f;
    float m_carriedHold = 0.0f;
    float m_fastForwardIndicatorAlpha = 0.0f;
    std::uint8_t m_fastForwardBlocked = 0;
    std::int32_t m_subStepsDone = 0;
    std::uint8_t m_autoMode = 0;
    std::uint8_t m_autoModeAllowed = 0;
    std::uint8_t m_autoModeRestore = 0;
    float m_autoModeRestoreTime = 0.0f;
    float m_autoWaitTimer = 0.0f;
    LerpedValue<float> m_speedScale;
    std::uint8_t m_speedScaleRunning = 0;
    LerpedValue<float> m_secondSpeedScale;
    std::uint8_t m_secondSpeedScaleRunning = 0;
    float m_physicsTimeStep = 0.0f;
    float m_subStepTime = 0.0f;
    float m_countdown = 0.0f;
    LerpedValue<float> m_skipHintAlpha;
    std::int32_t m_eventSkipState = 0;
    LerpedValue<float> m_eventSkipDim;
    LerpedValue<float> m_eventSkipMenuAlpha;
    float m_eventSkipBlink = 0.0f;
    float m_eventSkipCooldown = 0.0f;
    std::uint8_t m_eventPaused = 0;
    std::uint8_t m_skipVariant = 0;
    std::uint8_t m_skippableEvent = 0;
    CharIconCache m_charIcons;
    Zizuz::PArray<Zizuz::PRendering::PRenderTarget*> m_bustShotInUse;
    MessageLine m_messageLine;
    SaveLogoImage m_saveLogo;
    bool m_moviePlaying = false;
    // The framework actions checkAction treats as masked during one call
    // (at most seven at a time).
    std::uint32_t m_maskedActions[8] = {};
    std::uint32_t m_maskedActionCount = 0;
    std::uint8_t m_tempFlags[kTempFlagCount / 8] = {};
    std::uint8_t m_teamValueCounts[kTeamCount] = {};
    TimedVector m_screenEffectA{0.0f, 0.0f, 1.0f, 0.0f};
    TimedVector m_screenEffectB{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint8_t m_teamValues[kTeamCount][8] = {};
};

// The effects the game plays by number: 72 files under the effects folder.
struct SystemEffect {
    const char* name;
    std::int32_t id;
};
constexpr std::uint32_t kSystemEffectCount = 72;
const SystemEffect& getSystemEffect(std::uint32_t n);

// The effect manager of the running application (never null once the
// application exists).
KX3EffectMgr* getEffectMgr();
Zizuz::PRendering::PRenderer* getRenderer();

// Data paths: "data/<relative>" in a ring of 16 buffers of 128 characters,
// each valid until 16 further calls.
const char* makeDataPath(const char* relative);
// The executable's path cut after the third '/' from its end: the game root
// with its trailing '/' for a program in <root>/bin/Win64. 0, or 9 when the
// executable's path cannot be read.
int getGameRootPath(char* buffer, std::uint32_t capacity);
// Tests and tools that run outside the game's layout name the root instead
// (null or empty: the executable's place again).
void overrideGameRootPath(const char* root);

// The running application, or null before start-up and in tests without one.
KX3App* getApp();
// The text table's text of the id; the empty text without the table or row.
const char* getSystemText(std::int32_t id);
// The application that initApplication published; null before it ran.
KX3App* getStartedApp();
void publishStartedApp(KX3App* app);
