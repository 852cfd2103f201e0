// The game's effect manager: every effect resource in fixed pools (loaded
// effect files shared by reference count, effects registered under ids,
// textures, procedural meshes, model objects, play and node works, draw
// lists) and the loading thread "EffectLoading" that reads effect files for
// asynchronous requests. Held by value in the application object.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/system_mutex.h"
#include "engine/core/vector_math.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_async_load.h"
#include "game/camera_effects/effect_draw_list.h"
#include "game/camera_effects/effect_instance_batch.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/effect_trail_work.h"
#include "game/camera_effects/effect_world.h"

class FAssetLoader;
class KX3EffectObject;
class ObjectBase;
struct EffectMeshEntry;
struct EffectModelEntry;

namespace Zizuz {
class PCamera;
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// An image the game makes at run time ("CAPTURE", "SCREEN", "STEALTH"):
// effect layers bind its texture while it is usable.
struct EffectRuntimeImage {
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::uint8_t notUsable = 0;
};

class KX3EffectMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMeshEntryCount = 360;
    static constexpr std::uint32_t kModelEntryCount = 128;
    static constexpr std::uint32_t kTextureCapacity = 256;
    static constexpr std::uint32_t kLoadedFileCount = 320;
    static constexpr std::uint32_t kPlayWorkCount = 320;
    static constexpr std::uint32_t kNodeWorkCount = 2000;
    static constexpr std::uint32_t kInstanceBatchCount = 100;
    static constexpr std::uint32_t kInstanceBatchElements = 512;
    static constexpr std::uint32_t kEffectNameLength = 31;
    static constexpr std::uint32_t kMessageSize = 1024;
    static constexpr std::uint32_t kTrailWorkCount = 256;
    static constexpr std::uint32_t kLightningWorkCount = 12;
    static constexpr std::uint32_t kLightSlotCount = 160;

    using GroundQuery = bool (*)(KX3EffectMgr& manager, EffectGroundProbe& probe);

    struct TextureEntry {
        char name[16] = {};
        Zizuz::PRendering::PTexture2D* texture = nullptr;
        std::uint32_t useCount = 0;
    };

    // One effect registered under an id; the row holds its own reference.
    struct EffectIdEntry {
        std::uint32_t id = 0;
        char name[32] = {};
        std::uint8_t reserved[4] = {};
        KX3EffectData* data = nullptr;
    };

    enum RuntimeImageKind : std::uint32_t { kCaptureImage, kScreenCopyImage, kStealthImage, kRuntimeImageCount };

    KX3EffectMgr();
    ~KX3EffectMgr();
    KX3EffectMgr(const KX3EffectMgr&) = delete;
    KX3EffectMgr& operator=(const KX3EffectMgr&) = delete;

    // ---- Creation and teardown ----
    // Starts the loading thread and allocates the pools; 13 when a mesh or
    // model entry cannot be had (nothing is kept then). A null texture keeps
    // the previous default texture.
    Zizuz::PResult create(Zizuz::PRendering::PTexture2D* defaultTexture);
    // Stops the thread first, then frees every loaded effect whatever its
    // count (no play work is stopped) and every pool buffer.
    void destroy();
    bool isCreated() const { return m_created; }
    void setAssetLoader(FAssetLoader* loader) { m_assetLoader = loader; }
    FAssetLoader* getAssetLoader() const { return m_assetLoader; }
    // "%seffects/%s" ("effects_tc", "effects_ko" for languages 1 and 2).
    void setLanguage(std::int32_t language) { m_language = language; }
    void setRootFolder(const char* folder);
    Zizuz::PRendering::PTexture2D* getDefaultTexture() const { return m_defaultTexture; }
    const EffectTextureLayer& getDefaultTextureLayer() const { return m_defaultLayer; }
    Zizuz::PRendering::PMeshInstance* getSharedCylinder() const { return m_cylinderInstance; }
    void setRuntimeImage(RuntimeImageKind kind, const EffectRuntimeImage* image);
    const EffectRuntimeImage* getRuntimeImage(RuntimeImageKind kind) const;

    // ---- Loading and release ----
    // The slot receives the effect and the owner one reference; an effect
    // already in the slot is released first. With loadResources its
    // textures and models are loaded too.
    bool loadEffectFile(KX3EffectData** slot, const char* name, bool loadResources);
    bool loadEffectFileWidtId(std::uint32_t id, const char* name);
    KX3EffectData* findEffectById(std::uint32_t id) const;
    // Drops one reference; the last frees the effect's sub-effects, meshes,
    // models and textures (stopping its play works first when asked).
    void releaseEffectFile(KX3EffectData* effect, bool stopPlaying);
    // Id 0 releases every row.
    void releaseEffectById(std::uint32_t id);
    // The effect's own release: its textures and nodes; the count becomes 0.
    void releaseEffectData(KX3EffectData& effect);
    // Reads one effect file through a shared temporary buffer; with
    // loadTextures its textures are registered in the texture table.
    bool loadEffectData(KX3EffectData& data, const char* path, bool loadTextures);
    // The name the effect is known by: the file-name part of the path.
    static const char* effectNameOf(const char* path);
    // The path of an effect name under the language's folder.
    void makeEffectPath(char* path, std::uint32_t capacity, const char* name) const;
    KX3EffectData* getLoadedEffect(std::uint32_t n) const { return n < kLoadedFileCount ? m_loaded[n] : nullptr; }
    KX3EffectData* findLoadedEffect(const char* effectName) const;
    std::uint32_t getIdCount() const { return m_ids.count(); }
    const EffectIdEntry& getIdEntry(std::uint32_t n) const { return m_ids[n]; }
    bool isLoadStarted() const { return m_loadStarted; }

    // ---- Textures ----
    // The images the game provides at run time, in any case.
    static bool isSpecialTextureName(const char* name);
    // The entry's index, or -1 for a special name or a full table; a texture
    // that cannot be loaded gives the free entry's index, which stays free.
    std::int32_t loadTexture(const char* name, const char* effectPath);
    // Drops one use; the last unloads the texture's asset.
    void releaseTexture(const char* name);
    const TextureEntry& getTextureEntry(std::uint32_t index) const { return m_textures[index]; }
    std::int32_t findTextureIndex(const char* name) const;
    Zizuz::PRendering::PTexture2D* findTexture(const char* name) const;
    void setLoadStarted(bool started) { m_loadStarted = started; }

    // ---- Meshes and models ----
    void registerMeshes(KX3EffectData& effect);
    // Gives back the effect's mesh entries and models (its last release).
    void releaseMeshesAndModels(KX3EffectData& effect);
    void acquireModels(KX3EffectData& effect);
    EffectMeshEntry* getMeshEntry(std::uint32_t n) const { return n < kMeshEntryCount ? m_meshEntries[n] : nullptr; }
    EffectModelEntry* getModelEntry(std::uint32_t n) const {
        return n < kModelEntryCount ? m_modelEntries[n] : nullptr;
    }
    EffectModelEntry* findModelEntry(const char* modelName) const;
    void createInstanceBatches(std::uint32_t elements);
    EffectInstanceBatch& getInstanceBatch(std::uint32_t n) { return m_batches[n]; }
    // The objects in use by node instances, in the order they were taken.
    KX3EffectObject* getObjectList() const { return m_objectList; }
    void listObject(KX3EffectObject* object);
    void unlistObject(KX3EffectObject* object);

    // ---- Asynchronous loading ----
    // Null when a request for the slot or the name is queued, or when the
    // loading thread is not running. The caller owns the request.
    EffectLoadRequest* requestLoad(KX3EffectData** slot, const char* name);
    // Unlinks the request from the thread's list; the owner deletes it.
    void destroyRequest(EffectLoadRequest* request);
    // One request step, in turn, each frame (the manager update calls it).
    void updateLoadRequests();
    EffectASyncLoadThread& getLoadThread() { return m_loadThread; }
    // The body of "EffectLoading".
    static std::uint64_t loadingThreadMain(void* thread);

    // ---- The world around the effects ----
    // Null puts the neutral world back; the manager does not own it.
    void setWorld(EffectWorld* world) { m_world = world; }
    EffectWorld& getWorld() const { return m_world != nullptr ? *m_world : neutralEffectWorld(); }
    void setPaused(bool paused) { m_paused = paused ? 1 : 0; }
    bool isPaused() const { return m_paused != 0; }
    bool isUpdating() const { return m_updating != 0; }
    // The culling distance of every node; 0 or less for none.
    void setDistanceLimit(float limit) { m_distanceLimit = limit; }
    float getDistanceLimit() const { return m_distanceLimit; }
    // The view depth of a point for fog; 0 without an effect camera.
    float viewDepth(const Zizuz::Math::Vector3& point) const;

    // ---- Hooks copied into every play work at play time ----
    void setQueryHook(EffectQueryHook hook) { m_queryHook = hook; }
    void setMoveHook(EffectMoveHook hook) { m_moveHook = hook; }
    void setColorHook(EffectColorHook hook) { m_colorHook = hook; }
    void setGroundQuery(GroundQuery query) { m_groundQuery = query; }
    EffectQueryHook getQueryHook() const { return m_queryHook; }
    // The installed ground query on the probe; false without one or on a miss.
    bool queryGroundAt(EffectGroundProbe& probe) { return m_groundQuery != nullptr && m_groundQuery(*this, probe); }
    static bool queryTarget(std::int32_t kind, EffectPlayWork* work, EffectNodeWork* node, const EffectKey* record,
                            std::int32_t index, void* out);
    static void homingMove(EffectNodeWork* node, float* dt, void* reserved);
    static bool queryGround(KX3EffectMgr& manager, EffectGroundProbe& probe);

    // ---- Playing (effect_play.cpp) ----
    EffectPlayWork* playEffect(EffectPlayWork** handle, ObjectBase* actor, const Zizuz::Math::Vector3* position,
                               const Zizuz::Math::Matrix4* rotation, const Zizuz::Math::Vector3* scale,
                               KX3EffectData* effect, std::int32_t nodeIndex, EffectEndCallback endCallback,
                               ObjectBase* parent, const Zizuz::Math::Matrix4* parentMatrix, std::uint32_t flags,
                               std::int32_t key, float groundHeight);
    EffectPlayWork* playEffectById(std::uint32_t id, ObjectBase* actor, const Zizuz::Math::Vector3* position,
                                   const Zizuz::Math::Matrix4* rotation, const Zizuz::Math::Vector3* scale,
                                   EffectEndCallback endCallback, ObjectBase* parent,
                                   const Zizuz::Math::Matrix4* parentMatrix, std::uint32_t flags, float groundHeight);
    EffectPlayWork* playEffect2DById(std::uint32_t id, float x, float y, float angle, float scale, std::uint32_t flags);
    EffectPlayWork* playEffect2DMatrixById(std::uint32_t id, const float pixel[2], const float angles[3],
                                           const float scale[3], std::uint32_t flags, std::int32_t nodeIndex);
    EffectPlayWork* playEffect2D(EffectPlayWork** handle, float x, float y, float angle, float scale,
                                 KX3EffectData* effect, std::uint32_t flags, std::int32_t key);
    EffectPlayWork* playEffect2DMatrix(EffectPlayWork** handle, const float pixel[2], const float angles[3],
                                       const float scale[3], KX3EffectData* effect, std::uint32_t flags,
                                       std::int32_t key, std::int32_t nodeIndex);
    // A sub-effect of the work's effect started in a free child slot.
    void spawnChild(EffectPlayWork& work, std::int32_t subEffect, const Zizuz::Math::Vector3& at,
                    const Zizuz::Math::Matrix4* placement, ObjectBase* target, std::uint32_t flags);

    // ---- Play works (effect_play.cpp) ----
    // The frame: load requests, the effect camera's billboard, every work,
    // and the camera shake the nodes asked for.
    void update(float dt);
    EffectPlayWork* allocPlayWork();
    EffectNodeWork* allocNodeWork();
    // A node work was given back: the next allocation looks again.
    void nodeWorkFreed() { m_nodeWorksFull = false; }
    EffectPlayWork& getPlayWork(std::uint32_t n) { return m_playWorks[n]; }
    // Whoever holds a work by reference may free it.
    EffectNodeWork& getNodeWork(std::uint32_t n) {
        m_nodeWorksFull = false;
        return m_nodeWorks[n];
    }
    // The pools in pool order; empty when they could not be had.
    template <class T>
    struct Pool {
        T* first;
        std::uint32_t count;
        T* begin() const { return first; }
        T* end() const { return first + count; }
    };
    Pool<EffectPlayWork> playWorks() const { return {m_playWorks, m_playWorks != nullptr ? kPlayWorkCount : 0u}; }
    Pool<EffectNodeWork> nodeWorks() const { return {m_nodeWorks, m_nodeWorks != nullptr ? kNodeWorkCount : 0u}; }
    EffectPlayWork* findEffectByNodeTag(std::uint16_t tag);
    EffectPlayWork* findEffectByKey(std::int32_t key);
    // Stops every play work of the effect at once (its last release).
    void stopEffectsOf(const KX3EffectData* effect);
    void stopEffectsOfOwner(const void* owner);
    // At once; what the field objects call.
    void stopEffect(void* playWork);
    void stopEffect(EffectPlayWork* work, bool immediate);
    void stopEffectHandle(const EffectHandle* handle, bool immediate);
    void finishEffect(EffectPlayWork* work);
    void finishEffectHandle(const EffectHandle* handle);
    void stopEffectsOfData(const KX3EffectData* effect, bool immediate);
    void finishEffectsOfData(const KX3EffectData* effect);
    void stopEffectById(std::uint32_t id, bool immediate);
    void stopEffectsOfCharacter(const ObjectBase* character, const KX3EffectData* effect, bool immediate);
    void stopAllEffects(bool force);
    void setEffectsVisible(bool visible, const KX3EffectData* effect, const ObjectBase* character);
    void hideEffectsExceptCharacter(bool excluded, const ObjectBase* character);
    void freezeEffects(bool freeze);
    void resetPlayWorks();
    bool isEffectPlaying(const KX3EffectData* effect, const ObjectBase* character, bool ignoreEnding) const;
    bool isEffectIdPlaying(std::uint32_t id, const ObjectBase* character, bool ignoreEnding) const;

    // ---- Per-frame requests of the nodes ----
    void requestScreenCopy() { m_screenCopyRequested = 1; }
    void requestStealthImage() { m_stealthRequested = 1; }
    bool isScreenCopyRequested() const { return m_screenCopyRequested != 0; }
    bool isStealthImageRequested() const { return m_stealthRequested != 0; }
    // The largest amplitude and the longest duration of the frame.
    void requestCameraShake(const Zizuz::Math::Vector4& amplitude, float duration);
    const Zizuz::Math::Vector4& getShakeAmplitude() const { return m_shakeAmplitude; }
    float getShakeDuration() const { return m_shakeDuration; }

    // ---- Trails, lightning and lights ----
    EffectTrailWork* allocTrailWork();
    EffectTrailWork* getTrailWork(std::uint32_t n) const { return m_trails != nullptr && n < kTrailWorkCount ? &m_trails[n] : nullptr; }
    EffectLightningWork* allocLightningWork();
    void releaseLightningWork(EffectLightningWork* work);
    EffectLightningWork& getLightningWork(std::uint32_t n) { return m_lightning[n < kLightningWorkCount ? n : 0]; }
    EffectLightSlot* allocLightSlot(EffectNodeWork* node);
    void releaseLightSlot(EffectLightSlot* slot);
    const EffectLightSlot& getLightSlot(std::uint32_t n) const { return m_lights[n < kLightSlotCount ? n : 0]; }
    // A used slot's light: colour times the work's final alpha (black while
    // the work is inactive or excluded), radius in w; false for a free slot.
    bool getLight(std::uint32_t n, Zizuz::Math::Vector4& colour, Zizuz::Math::Vector3& position) const;

    // ---- Draw lists and the effect camera ----
    void createDrawLists();
    const EffectDrawList& getDrawList(std::uint32_t index) const { return m_drawLists[index]; }
    EffectDrawList& getDrawList(std::uint32_t index) { return m_drawLists[index]; }
    // ---- Collection and drawing (effect_draw.cpp) ----
    void collectDrawLists();
    // Into a batch of the same node and distance limit, else the list.
    void collectNode(EffectNodeWork& node, std::uint32_t listIndex, bool batchable);
    void buildInstanceBatches();
    std::uint32_t getBatchOverflow() const { return m_batchOverflow; }
    void drawListItems(EffectDrawList& list);
    void drawList(std::uint32_t index);
    void setDistanceFade(Zizuz::PRendering::PMeshInstance* instance, float limit);
    void resetDrawSwitches();
    // The game's particle shader switches as the node draw left them: the
    // shader variants of the following draws follow their values.
    bool isDitherOn() const;
    struct DrawSwitches {
        std::uint8_t screenUv = 0;
        std::uint8_t rimFade = 0;
    };
    DrawSwitches getDrawSwitches() const;
    void setDrawSwitches(const DrawSwitches& switches);
    // A trail's ribbon or a bolt, whose vertices are in world space.
    void drawStrip(EffectNodeWork& node, const float colour[4]);
    // Where the draw lists measure distances from: the camera manager's eye,
    // else the effect camera's position.
    Zizuz::Math::Vector3 getEyePosition() const;
    void drawCharacterNode(EffectNodeWork& node, KX3EffectObject& model, const Zizuz::Math::Vector4& colour,
                           const Zizuz::Math::Vector4& addColour, std::uint8_t renderKind);
    // The passes of a model node: consecutive buckets of the named model
    // buckets from the first, one each.
    struct ModelNodePasses {
        std::uint32_t firstBucket;
        std::uint32_t count;
    };
    static ModelNodePasses modelNodePasses(std::uint8_t renderKind, bool translucent);
    static constexpr std::uint32_t kModelNodeBucketCount = 8;
    static const char* modelNodeBucket(std::uint32_t n);
    // The images the field renderer produced this frame.
    void setScreenCopyReady(bool ready) { m_screenCopyReady = ready ? 1 : 0; }
    void setStealthImageReady(bool ready) { m_stealthReady = ready ? 1 : 0; }
    bool isScreenCopyReady() const { return m_screenCopyReady != 0; }
    bool isStealthImageReady() const { return m_stealthReady != 0; }
    // Batching on (the default) or off: off draws every instance alone.
    void setBatchingEnabled(bool enabled) { m_batching = enabled ? 1 : 0; }
    // The sprite view the node draw chose (1 when layer 0's view selector
    // is 1); the end of a list sets it back to 0.
    std::int32_t getSpriteViewIndex() const { return m_spriteViewIndex; }
    void beginDrawList(std::uint32_t index);
    void endDrawList();
    void setDrawEnabled(bool enabled) { m_drawEnabled = enabled ? 1 : 0; }
    bool isDrawEnabled() const { return m_drawEnabled != 0; }
    bool isGlowPass() const { return m_glowPass != 0; }
    void setEffectCamera(Zizuz::PCamera* camera, bool culling);
    Zizuz::PCamera* getEffectCamera() const { return m_effectCamera; }
    bool isCulling() const { return m_culling != 0; }
    void updateBillboardMatrix();
    const Zizuz::Math::Matrix4& getBillboardMatrix() const { return m_billboard; }
    const Zizuz::Math::Vector3& getCameraPosition() const { return m_cameraPosition; }
    bool isGroundCollisionEnabled() const { return m_groundCollision != 0; }
    void setGroundCollisionEnabled(bool enabled) { m_groundCollision = enabled ? 1 : 0; }

    // A point of the 1920 x 1080 frame in the 2D effect space.
    static Zizuz::Math::Vector3 pixelToScreen(float x, float y);
    // The name of a system effect id for messages, or null.
    static const char* getEffectIdName(std::uint32_t id);

private:
    friend class EffectASyncLoadThread;
    friend class EffectNodeWork;
    friend class EffectLoadRequest;

    bool loadEffectFileChained(KX3EffectData** slot, const char* name, bool loadResources);
    // Puts a read effect into a free table slot and the owner's slot.
    std::int32_t freeLoadedSlot() const;
    void installEffect(KX3EffectData** slot, KX3EffectData* effect, std::int32_t tableSlot, const char* effectName);
    void loadSubEffects(KX3EffectData& effect);
    bool isBeingLoaded(const char* effectName) const;
    void destroyPools();

    EffectMeshEntry* m_meshEntries[kMeshEntryCount] = {};
    EffectModelEntry* m_modelEntries[kModelEntryCount] = {};
    TextureEntry m_textures[kTextureCapacity];
    KX3EffectData* m_loaded[kLoadedFileCount] = {};
    // On the heap (megabytes; the application holding the manager may live
    // on a stack), made with the manager and freed with it.
    EffectPlayWork* m_playWorks = nullptr;
    EffectNodeWork* m_nodeWorks = nullptr;
    // Set when a scan found every node work busy, so a burst of spawns into a
    // full pool costs one scan instead of one per spawn.
    bool m_nodeWorksFull = false;
    EffectTrailWork* m_trails = nullptr;
    EffectLightningWork m_lightning[kLightningWorkCount];
    EffectLightSlot m_lights[kLightSlotCount];
    EffectWorld* m_world = nullptr;
    EffectQueryHook m_queryHook = nullptr;
    EffectMoveHook m_moveHook = nullptr;
    EffectColorHook m_colorHook = nullptr;
    GroundQuery m_groundQuery = nullptr;
    std::uint32_t m_batchOverflow = 0;
    std::uint8_t m_screenCopyReady = 0;
    std::uint8_t m_stealthReady = 0;
    std::uint8_t m_batching = 1;
    std::int32_t m_spriteViewIndex = 0;
    std::uint8_t m_paused = 0;
    std::uint8_t m_updating = 0;
    std::uint8_t m_screenCopyRequested = 0;
    std::uint8_t m_stealthRequested = 0;
    float m_distanceLimit = 0.0f;
    Zizuz::Math::Vector4 m_shakeAmplitude = Zizuz::Math::Vector4::zero();
    float m_shakeDuration = 0.0f;
    FAssetLoader* m_assetLoader = nullptr;
    // Batches used and the instances in them this frame.
    std::uint32_t m_batchesUsed = 0;
    std::uint32_t m_batchedInstances = 0;
    EffectInstanceBatch m_batches[kInstanceBatchCount];
    std::uint8_t m_drawEnabled = 1;
    bool m_loadStarted = false;
    EffectDrawList m_drawLists[kEffectDrawListCount];
    KX3EffectObject* m_objectList = nullptr;
    Zizuz::PArray<EffectIdEntry> m_ids;
    Zizuz::PSystemMutex m_mutex;
    EffectASyncLoadThread m_loadThread;

    // The render globals the effect code shares.
    Zizuz::PGeometry::PMesh* m_cylinderMesh = nullptr;
    Zizuz::PRendering::PMeshInstance* m_cylinderInstance = nullptr;
    Zizuz::PRendering::PTexture2D* m_defaultTexture = nullptr;
    EffectTextureLayer m_defaultLayer = {};
    Zizuz::PCamera* m_effectCamera = nullptr;
    std::uint8_t m_culling = 0;
    std::uint8_t m_glowPass = 0;
    std::uint8_t m_groundCollision = 0;
    Zizuz::Math::Vector3 m_cameraPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Matrix4 m_billboard = Zizuz::Math::Matrix4::identity();
    const EffectRuntimeImage* m_images[kRuntimeImageCount] = {};

    // The chain of effects whose files are being loaded, outermost first:
    // a sub-effect naming one of them would hold itself.
    static constexpr std::uint32_t kLoadChainDepth = 16;
    const char* m_loadChain[kLoadChainDepth] = {};
    std::uint32_t m_loadChainDepth = 0;

    bool m_created = false;
    std::int32_t m_language = 0;
    char m_rootFolder[260] = "data/";
};
