// A playing instance of a loaded effect: its placement in the world (base
// and current position, rotation and scale, optionally following a parent
// object or matrix), its colour and fade, its live node instances, up to 16
// child works started by its nodes, and the caller's hooks (end callback
// with its user value, the handle slot cleared when the work ends). The
// manager owns 320 of them.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/effect_hit_data.h"

class EffectNodeWork;
class KX3EffectData;
class KX3EffectMgr;
class KX3EffectObject;
class ObjectBase;
namespace Zizuz {
class PWorldMatrix;
}
struct EffectKey;

class EffectPlayWork;

using EffectNodeHook = void (*)(EffectNodeWork* node, KX3EffectObject* model, void* reserved);
using EffectColorHook = void (*)(EffectNodeWork* node, void* reserved0, void* reserved1);
using EffectMoveHook = void (*)(EffectNodeWork* node, float* dt, void* reserved);
using EffectNodeFilter = int (*)(EffectNodeWork* node, void* reserved0, void* reserved1, void* reserved2);
using EffectEndCallback = void (*)(EffectPlayWork* work, std::uint64_t userValue);
using EffectQueryHook = bool (*)(std::int32_t kind, EffectPlayWork* work, EffectNodeWork* node, const EffectKey* record,
                                 std::int32_t index, void* out);

// What a caller keeps when it may outlive the work: the work and the serial
// it stored after play.
struct EffectHandle {
    EffectPlayWork* work = nullptr;
    std::uint64_t serial = 0;
};

class EffectPlayWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kStateFrozen = 0x01;
    static constexpr std::uint32_t kStateEnding = 0x02;
    static constexpr std::uint32_t kStateHidden = 0x04;
    static constexpr std::uint32_t kStatePlaying = 0x18;
    static constexpr std::uint32_t kStateFinished = 0x20;
    static constexpr std::uint32_t kChildCount = 16;

    // Play flags.
    static constexpr std::uint32_t kFollowPosition = 0x1;
    static constexpr std::uint32_t kFollowRotation = 0x2;
    static constexpr std::uint32_t kStartPosition = 0x4;
    static constexpr std::uint32_t kStartRotation = 0x8;
    static constexpr std::uint32_t kScreenSpace = 0x10;
    static constexpr std::uint32_t kParentColour = 0x20;
    static constexpr std::uint32_t kBillboard = 0x40;
    static constexpr std::uint32_t kParentScale = 0x100;
    static constexpr std::uint32_t kFaceCamera = 0x200;
    static constexpr std::uint32_t kParentAlpha = 0x400;
    static constexpr std::uint32_t kNoFog = 0x800;
    static constexpr std::uint32_t kCameraRotation = 0x1000;
    static constexpr std::uint32_t kFront2 = 0x2000;
    static constexpr std::uint32_t kGroundAtStart = 0x4000;
    static constexpr std::uint32_t kScreenSort = 0x8000;
    static constexpr std::uint32_t kMirror = 0x10000;
    static constexpr std::uint32_t kSilent = 0x20000;
    static constexpr std::uint32_t kSurvivesStopAll = 0x40000;
    static constexpr std::uint32_t kImmediateOnly = 0x80000;
    static constexpr std::uint32_t kEnvironmentTint = 0x100000;
    static constexpr std::uint32_t kNotFrozen = 0x200000;
    static constexpr std::uint32_t kNoVibration = 0x400000;
    static constexpr std::uint32_t kNeverCulled = 0x800000;
    static constexpr std::uint32_t kOwnerUpdates = 0x1000000;
    static constexpr std::uint32_t kAttachFully = 0x4000000;
    static constexpr std::uint32_t kNodeHookOff = 0x10000000;

    EffectPlayWork() { colour.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0); }

    // Back to free: every field to its initial value, the node list empty
    // and the target list freed.
    void reset();
    // It has an effect and plays, or one of its children does.
    bool isBusy() const;
    // The first node instance whose node sits at that index of the effect's
    // node table.
    EffectNodeWork* findNodeByIndex(std::int32_t index) const;

    // ---- Playing ----
    void start(KX3EffectMgr& manager, EffectPlayWork** handle, const Zizuz::Math::Vector3* position,
               const Zizuz::Math::Matrix4* rotation, const Zizuz::Math::Vector3* scale, KX3EffectData* played,
               std::int32_t nodeIndex, std::uint32_t flags);
    void update(float dt);
    // Steps of 1/30 s while their sum is below the seconds.
    void advance(float seconds);
    void stop(bool immediate);
    void finish();
    // 0 or less stops at once.
    void fadeOut(float seconds);
    bool isPlaying(bool ignoreEnding) const;
    void setPosition(const Zizuz::Math::Vector3& position);
    void setScale(const Zizuz::Math::Vector3& newScale);
    // Radians; the base rotation stays.
    void setRotation(float x, float y, float z);
    void setVisible(bool visible);
    void setActive(bool active) { inactive = active ? 0 : 1; }
    void setNodeHook(EffectNodeHook hook) { nodeHook = hook; }
    void setColorHook(EffectColorHook hook) { colorHook = hook; }
    EffectNodeWork* findNode(const char* nodeName) const;
    void updateTransform(bool atStart);
    // The work follows the node of that world matrix from now on: each
    // transform update takes its matrix as the parent matrix.
    void bindWorldMatrix(const Zizuz::PWorldMatrix* world);
    void updateColor(float dt);
    void releaseDeadNodes();
    bool isParentShown() const;

    // ---- Drawing (effect_draw.cpp) ----
    // Its visible nodes into the manager's lists (list null), or into the
    // given list: nodes whose draw list equals the key, every node for 15.
    void collectNodes(struct EffectDrawList* list, std::uint32_t key);
    // Draws the work at once through "rendernow"; only for works that play
    // with kImmediateOnly.
    void drawImmediate(std::uint32_t key);

    // ---- Node instances ----
    EffectNodeWork* createNode(std::int32_t nodeIndex, const Zizuz::Math::Vector3* at,
                               const Zizuz::Math::Matrix4* spawnRotation, EffectNodeWork* parentNode,
                               std::int32_t spawnNumber, ObjectBase* subject, std::uint32_t startFlags,
                               std::uint32_t extraInstanceFlags, const Zizuz::Math::Matrix4* externalMatrix);
    EffectNodeWork* createNodeIfPlaying(std::int32_t nodeIndex, const Zizuz::Math::Vector3* at,
                                        const Zizuz::Math::Matrix4* spawnRotation, EffectNodeWork* parentNode,
                                        std::int32_t spawnNumber, ObjectBase* subject, std::uint32_t startFlags,
                                        std::uint32_t extraInstanceFlags,
                                        const Zizuz::Math::Matrix4* externalMatrix);
    void linkNode(EffectNodeWork* node);
    void unlinkNode(EffectNodeWork* node);

    KX3EffectMgr* manager = nullptr;
    Zizuz::Math::Vector3 basePosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 baseScale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector3 scale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    Zizuz::Math::Matrix4 baseRotation = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 rotation = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 scaleMatrix = Zizuz::Math::Matrix4::identity();
    char name[32] = {};
    EffectNodeHook nodeHook = nullptr;
    EffectColorHook colorHook = nullptr;
    EffectMoveHook moveHook = nullptr;
    EffectNodeFilter nodeFilter = nullptr;
    EffectEndCallback endCallback = nullptr;
    EffectQueryHook queryHook = nullptr;
    std::uint64_t userValue = 0;
    std::uint8_t inactive = 0;
    std::uint8_t excluded = 0;
    std::uint8_t holdBack = 0;
    std::uint8_t shown = 0;
    EffectPlayWork** handleSlot = nullptr;
    EffectPlayWork* children[kChildCount] = {};
    KX3EffectData* effect = nullptr;
    std::int32_t key = 0;
    std::uint32_t playFlags = 0;
    std::uint32_t state = 0;
    LerpedValue<Zizuz::Math::Vector4> colour;
    LerpedValue<Zizuz::Math::Vector4> addColour;
    Zizuz::Math::Vector4 finalColour = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector4 finalAddColour = Zizuz::Math::Vector4::zero();
    float timeStep = 0.0f;
    float elapsed = 0.0f;
    std::uint64_t serial = 0;
    Zizuz::Math::Vector4 environmentTint = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    float shaderValues[2] = {};
    // The scalar the effect renderer reads for the work (scripts set it).
    float drawValue = 0.0f;
    float tintAmount = 1.0f;
    float pushDistance = 0.0f;
    float fadeFrom = 1.0f;
    float fadeTo = 1.0f;
    float fadeValue = 1.0f;
    float fadeDuration = 0.0f;
    float fadeTime = 0.0f;
    std::int32_t fadeCurve = 0;
    float nodeCameraOffset = 0.0f;
    float groundHeight = 0.0f;
    float drawDistance = 0.0f;
    // A map effect object's sky-box factor and extra value, and the
    // intensity the sun's visibility gives its parts.
    float skyboxFactor = 0.0f;
    float extraValue = 0.0f;
    float intensity = 1.0f;
    // Called with every part's colour as the part is drawn; none by default.
    using PartDrawHook = void (*)(const EffectNodeWork& node, Zizuz::Math::Vector4& colour);
    PartDrawHook drawCallback = nullptr;
    // The live node instances in creation order (null-terminated both ways).
    EffectNodeWork* nodes = nullptr;
    EffectNodeWork* lastNode = nullptr;
    ObjectBase* actor = nullptr;
    ObjectBase* parent = nullptr;
    const Zizuz::Math::Matrix4* parentMatrix = nullptr;
    // A spawned child's parent matrix, kept as it was at the spawn; for a
    // work bound to a model node, the node's world matrix of this frame.
    Zizuz::Math::Matrix4 parentMatrixStore = Zizuz::Math::Matrix4::identity();
    // The node's world matrix a bound work follows (see bindWorldMatrix).
    const Zizuz::PWorldMatrix* boundWorld = nullptr;
    const Zizuz::Math::Matrix4* layoutMatrix = nullptr;
    const void* owner = nullptr;
    std::uint8_t finishRequested = 0;
    // The action's targets, handed out in turn by the target query; owned
    // unless the top bit of the count is set.
    std::uint32_t targetCount = 0;
    ObjectBase** targets = nullptr;
    // Appends an object to the target list (taking a borrowed list over as
    // the work's own); false when memory is short.
    bool addTarget(ObjectBase* object);
    // The hit sphere and the owner's per-frame hit callback.
    EffectHitData hit;
    // The sphere follows its node's first live instance (the work without
    // one); the callback runs while the hit is enabled.
    void updateHit();
    Zizuz::Math::Vector3 hitCentre() const;

private:
    // Copies only within the class: the reset and the scratch record.
    EffectPlayWork(const EffectPlayWork&) = default;
    EffectPlayWork& operator=(const EffectPlayWork&) = default;
};
