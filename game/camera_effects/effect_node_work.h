// One live instance of an effect node: its key tracks, motion, transform,
// colour, spawn states, texture scroll, ground snap and culling, its model
// object, trail, lightning and light, and its four override textures with
// the image marks that keep it from being drawn before the renderer has
// made those images. The manager owns 2000 of them.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class EffectLightningWork;
class EffectNode;
class EffectPlayWork;
class EffectTrailWork;
class ObjectBase;
struct EffectKey;
struct EffectLightSlot;
class KX3EffectData;
class KX3EffectMgr;
class KX3EffectObject;

namespace Zizuz {
namespace PRendering {
class PMeshInstance;
class PTexture2D;
}
}  // namespace Zizuz

// One key track: the key reached, the values around it and its own time.
struct EffectTrackState {
    std::int32_t index = -1;
    Zizuz::Math::Vector4 current = Zizuz::Math::Vector4::zero();
    Zizuz::Math::Vector4 next = Zizuz::Math::Vector4::zero();
    Zizuz::Math::Vector4 previous = Zizuz::Math::Vector4::zero();
    float time = 0.0f;
    std::uint8_t changed = 0;
};

struct EffectSpawnState {
    std::uint8_t firedOnce = 0;
    std::uint8_t count = 0;
    float timer = 0.0f;
    float interval = 0.0f;
};

// The scroll of one texture layer and the UV rectangle drawing uses.
struct EffectUvState {
    float timer = 0.0f;
    std::int32_t frames = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    float u = 0.0f;
    float v = 0.0f;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    std::uint8_t wrapU = 0;
    std::uint8_t wrapV = 0;
};

class EffectNodeWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kOverrideTextureCount = 4;
    static constexpr std::uint32_t kTrackCount = 14;
    static constexpr std::uint32_t kSpawnSlots = 16;
    static constexpr std::uint32_t kUvSlots = 4;

    // Key tracks, by the node's key arrays.
    enum Track : std::uint32_t {
        kTrackPosition, kTrackRotation, kTrackScale, kTrackRevolution, kTrackColour, kTrackAddColour, kTrackLight,
        kTrackShake, kTrackUnused, kTrackAlphaTest, kTrackScroll0, kTrackScroll1, kTrackScroll2, kTrackSoftRange
    };

    // State bits.
    static constexpr std::uint32_t kAlive = 0x1;
    static constexpr std::uint32_t kCreated = 0x10;
    static constexpr std::uint32_t kStartedByWork = 0x80;
    static constexpr std::uint32_t kDrawnDummy = 0x100;
    static constexpr std::uint32_t kDummy = 0x200;
    static constexpr std::uint32_t kSnapPending = 0x800;
    static constexpr std::uint32_t kAlignPending = 0x1000;

    // Per-frame bits.
    static constexpr std::uint32_t kLanded = 0x1;
    static constexpr std::uint32_t kStuck = 0x2;
    static constexpr std::uint32_t kSnapped = 0x8;
    static constexpr std::uint32_t kSmoothing = 0x10;

    EffectNodeWork() = default;

    // Back to free: every field to its initial value.
    void reset();

    // ---- Life (effect_node_update.cpp) ----
    bool setup(EffectPlayWork& owner, std::int32_t index, const Zizuz::Math::Vector3* at, const Zizuz::Math::Matrix4* rotation,
               EffectNodeWork* parentNode, std::int32_t spawnNo, ObjectBase* subjectObject, std::uint32_t startFlags,
               std::uint32_t extraInstanceFlags, const Zizuz::Math::Matrix4* external);
    void update(float dt, bool first, bool evaluateOnly);
    void kill(bool flush);
    void destroy(bool force);
    // Its model, lightning and light go back to the manager.
    void releaseResources(KX3EffectMgr& manager);
    // Trail and lightning geometry (effect_trail_work.cpp).
    void updateTrail(float dt);
    void updateLightning(float dt);
    void resetSpawnStates();
    bool isVisible() const;
    bool isAlive() const { return (state & kAlive) != 0; }
    bool isDummy() const { return (state & kDummy) != 0; }
    bool isScreenSpace() const;
    void disableWorkNodeHook();

    // ---- Drawing (effect_draw.cpp) ----
    void draw();
    // The draw of its model, strip or mesh once the states are set.
    void drawShape(KX3EffectMgr& manager, Zizuz::PRendering::PTexture2D* texture, std::int32_t technique,
                   const Zizuz::Math::Vector4& colour, const Zizuz::Math::Vector4& addColour, const float* colourValues,
                   const float* addValues, const float* matrix);
    // The generic shader's technique of the node and the parameters it takes.
    std::int32_t techniqueOf(struct SpritePendingParameters& pending) const;
    // The smaller of the manager's and the work's culling distances, 0 for none.
    float distanceLimit() const;
    // The batch this instance started this frame, or null.
    struct EffectInstanceBatch* batch = nullptr;

    // ---- Key tracks (effect_node_keys.cpp) ----
    void evaluateTrack(float& trackTime, float dt, EffectTrackState& track, const EffectKey* keys, std::uint32_t count);
    Zizuz::Math::Vector4 keyValue(const EffectKey& key, const Zizuz::Math::Vector4& previousValue);
    void evaluateTracks(float dt);
    const Zizuz::Math::Vector4& trackValue(Track track) const { return tracks[track].current; }

    // ---- Transform, colour and culling (effect_node_transform.cpp) ----
    void updateTransform(float dt);
    void updateGroundSnap();
    void updateColour();
    void updateTextureScroll(float dt);
    void updateCulling();
    void updateBounds();

    // Slots 0 to 3; others are ignored.
    void setOverrideTexture(std::uint32_t slot, Zizuz::PRendering::PTexture2D* texture);
    // Binds the node's first four layers once, when the instance starts.
    void resolveTextures(const KX3EffectMgr& manager);
    // The shared mesh of the node's type, or its mesh entry's instance.
    Zizuz::PRendering::PMeshInstance* getMesh(const KX3EffectMgr& manager) const;
    // A free model object of the node's model follows this instance; false
    // (logged) when the model has none to give.
    bool attachModel(KX3EffectMgr& manager);
    void detachModel(KX3EffectMgr& manager);
    // The model's textures changed to the override textures, at the first
    // draw only; false when nothing was applied.
    bool applyModelTextures();

    // ---- Links and identity ----
    EffectNodeWork* next = nullptr;
    EffectNodeWork* previous = nullptr;
    std::int32_t spawnNumber = 0;
    EffectNodeWork* parent = nullptr;
    EffectPlayWork* work = nullptr;
    std::int32_t nodeIndex = -1;
    const EffectNode* node = nullptr;
    KX3EffectData* effect = nullptr;
    std::uint32_t state = 0;
    std::uint32_t instanceFlags = 0;
    std::uint32_t nodeFlags = 0;

    // ---- Matrices ----
    Zizuz::Math::Matrix4 worldMatrix = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 localMatrix = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 spawnRotation = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 rotationMatrix = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 pivot = Zizuz::Math::Matrix4::identity();
    // The placement a spawn gave, kept as it was then.
    const Zizuz::Math::Matrix4* externalMatrix = nullptr;
    Zizuz::Math::Matrix4 externalStore = Zizuz::Math::Matrix4::identity();

    // ---- Vectors ----
    Zizuz::Math::Vector3 spawnPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 spawnEuler = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 spawnScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector3 worldPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 worldRotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 worldScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector3 finalPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 previousPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 moveDirection = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);

    // ---- Colours ----
    Zizuz::Math::Vector4 finalColour = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector4 finalAddColour = Zizuz::Math::Vector4::zero();
    Zizuz::Math::Vector3 nodeColour = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    float nodeAlpha = 1.0f;
    Zizuz::Math::Vector4 nodeAddColour = Zizuz::Math::Vector4::zero();

    // ---- Hooks' values ----
    Zizuz::Math::Vector3 hookExtent = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 contactPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 contactRotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint8_t contactFlag = 0;

    // ---- Homing ----
    Zizuz::Math::Vector3 targetPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    ObjectBase* targetObject = nullptr;
    Zizuz::Math::Vector3 direction = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    std::uint8_t homingReady = 0;

    // ---- Motion ----
    Zizuz::Math::Vector3 displacement = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 velocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 acceleration = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 jerk = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);

    // ---- Tracks, spawns and scroll ----
    EffectTrackState tracks[kTrackCount];
    float trackTimes[kTrackCount] = {};
    EffectSpawnState spawns[kSpawnSlots];
    std::uint8_t released = 0;
    std::uint8_t spawnsPending = 1;
    std::uint8_t killMark = 0;
    EffectUvState uv[kUvSlots];

    // ---- Per frame ----
    std::uint8_t batched = 0;
    KX3EffectObject* model = nullptr;
    EffectLightSlot* lightSlot = nullptr;
    Zizuz::PRendering::PTexture2D* overrideTextures[kOverrideTextureCount] = {};

    // ---- Times ----
    float age = 0.0f;
    float sinceBounce = 0.0f;
    float gravity = 0.0f;
    float lifeFraction = 0.0f;
    float inverseLife = 0.0f;
    float verticalSpeed = 0.0f;
    float currentVerticalSpeed = 0.0f;

    // ---- Ground snap ----
    Zizuz::Math::Vector3 groundPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float heightOffset = 0.0f;
    Zizuz::Math::Matrix4 alignRotation = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Vector3 groundNormal = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    Zizuz::Math::Vector3 smoothedNormal = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Matrix4 probeMatrix = Zizuz::Math::Matrix4::identity();
    std::uint8_t probed = 0;

    // ---- The rest ----
    std::int32_t liveDescendants = 0;
    ObjectBase* subject = nullptr;
    std::uint32_t frameBits = 0;
    EffectTrailWork* trail = nullptr;
    EffectLightningWork* lightning = nullptr;
    float cullRadius = 0.0f;
    Zizuz::Math::Vector3 cullCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float cameraDistanceSq = 0.0f;
    std::uint8_t updated = 0;
    std::uint8_t culled = 0;
    std::uint8_t needsScreenCopy = 0;
    std::uint8_t needsStealthImage = 0;
    std::uint8_t modelTexturesTried = 0;

private:
    // Copies only within the class: the reset and the scratch record.
    EffectNodeWork(const EffectNodeWork&) = default;
    EffectNodeWork& operator=(const EffectNodeWork&) = default;
};

// Float i of the node's parameter block A: 1 glow strength, 2 and 3 the jump
// speed range, 4 gravity, 5 bounce.
float effectNodeParam(const EffectNode& node, std::uint32_t n);

// Finds the node by exact name in the work's effect and creates it; a name
// the effect lacks is logged.
EffectNodeWork* emitteParticle(EffectPlayWork& work, const char* nodeName, const Zizuz::Math::Vector3* at,
                               const Zizuz::Math::Matrix4* spawnRotation, EffectNodeWork* parentNode,
                               std::int32_t spawnNumber, ObjectBase* subject, std::uint32_t startFlags,
                               std::uint32_t extraInstanceFlags, const Zizuz::Math::Matrix4* externalMatrix);
