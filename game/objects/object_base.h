// ObjectBase: the game's placed 3D object. One model instance (an
// FDaeController on the object's own cluster) with a position, an Euler
// rotation and a scale, up to eight animation slots with eased blend weights,
// alias rows and frame sounds, attached child objects, node-info records,
// eased colours and the draw parameters they write, rigid bodies and clip
// bounds, and the packages the object loaded for itself. Field maps,
// battles, menus and characters hold their scenery, props and actors as
// objects of this class or of its subclasses.
//
// The model controller names some operations differently; these are the
// names it has:
//
// | what the object layer calls it           | the model controller's name            |
// |-------------------------------------------|----------------------------------------|
// | addLocatorNode / removeLocatorNode        | addNode / removeNodeByName             |
// | addNode (node handle) / removeNode        | addNodeHandle / removeNodeHandle       |
// | findNodeHandle                            | findNodeHandleTarget                   |
// | createRigidBody                           | addCollisionBody                       |
// | destroyRigidBodies / removeRigidBody      | removePhysicsBodies / removePhysicsBody|
// | setRigidBodyType                          | setPhysicsBodiesType                   |
// | disable/enableRigidBodies                 | disable/enablePhysicsBodies            |
// | selectLevelOfDetail                       | updateLod                              |
// | setMeshHiddenMark / linkMeshes            | lockNodeVisibility / showNode          |
// | setRigidBodyMeshesVisible                 | showPhysicsBodyNodes                   |
// | isNodeVisible                             | isNodeShown                            |
// | setNoCull / setCulled                     | setRenderFlag1 / setRenderFlag80000    |
// | setCastShadow / setRenderSwitch4          | setShadowCasting / setReflected        |
// | addBillboard / addControlledJoint         | createBillboard / createControlJoint   |
// | addUniqueJoint / setJointFollowRate       | createUniqueJoint / setUniqueJointSpeed|
// | addSpringJoint                            | createSpringJoint                      |
// | applyMaterialAnimations                   | playUvAnimations                       |
// | the animation controller's hold / release | FAnimationController pause / resume    |
// | the animation controller's pause flag     | FAnimationController::m_suspended      |
// | advance, findClip, isSlotBlendingIn       | update, findClipIndex, isBlendingIn    |
// | finishLoopAt                              | finishLoop                             |
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/lerped_value.h"
#include "game/objects/collision_owner.h"

class FAsset;
struct FAssetLoadRequest;
class FDaeControlJoint;
class EffectLoadRequest;
class FDaeIkJoint;
class KX3EffectData;
class BBClipBound;

namespace Zizuz::PPhysics {
class PPhysicsMaterial;
class PPhysicsRigidBody;
}  // namespace Zizuz::PPhysics

namespace Zizuz::PRendering {
class PMaterial;
class PParameterBuffer;
class PShaderParameterDefinition;
class PTexture2D;
}  // namespace Zizuz::PRendering

// Empty bases of the game's objects.
class TransformBase {};
class KX3Interface {};

class ObjectBase : public Zizuz::PMemoryBase, public TransformBase, public KX3Interface, public CollisionCharacter {
public:
    static constexpr std::uint32_t kSlotCount = 8;
    static constexpr std::uint32_t kModelNameLength = 27;
    static constexpr std::uint32_t kClipNameLength = 31;
    // Clip indexes at or above this name alias rows (10000 + the row's position).
    static constexpr std::int32_t kAliasBase = 10000;
    static constexpr std::int32_t kKindCharacter = CollisionCharacter::kKindCharacter;
    static constexpr std::int32_t kKindMapObject = CollisionCharacter::kKindObject;
    static constexpr std::int32_t kRoleMapModel = 1;
    static constexpr std::int32_t kRoleMapObject = 2;
    // Object flag bits the base class keeps.
    static constexpr std::uint32_t kFlagStateMark = 0x8;
    static constexpr std::uint32_t kFlagStateMarkInverse = 0x10000;
    static constexpr std::uint32_t kFlagStateMarkCopy = 0x20000;
    // Shape kinds, rigid types and groups of the settings files' names.
    static constexpr std::int32_t kShapeBox = 0;
    static constexpr std::int32_t kShapeCapsule = 1;
    static constexpr std::int32_t kShapeCylinder = 2;
    static constexpr std::int32_t kShapeSphere = 4;
    static constexpr std::int32_t kShapeMesh = 7;
    static constexpr std::int32_t kShapeNone = 9;
    static constexpr std::int32_t kRigidStatic = 0;
    static constexpr std::int32_t kRigidDynamic = 1;
    static constexpr std::int32_t kRigidKinematic = 2;
    static constexpr std::int32_t kRigidKeep = 3;
    static constexpr std::int32_t kNoGroup = 15;

    // A named clip range read from a settings file.
    struct AliasRow : public Zizuz::PMemoryBase {
        static constexpr std::int32_t kFlagLoop = 0x1;
        static constexpr std::int32_t kFlagReverse = 0x2;
        std::int32_t m_id = kAliasBase;
        std::int32_t m_flags = 0;
        std::int16_t m_soundId = 0;
        char m_name[32] = {};
        float m_start = -1.0f;
        float m_end = -1.0f;
        float m_timescale = 1.0f;
        float m_offset = -1.0f;
    };

    // A sound effect fired at a frame of a clip.
    struct FrameSoundEvent {
        std::int16_t m_soundId = -1;
        std::int32_t m_frame = 0;
        // Owned; null when the file named none.
        char* m_clipName = nullptr;
    };

    struct Attachment : public Zizuz::PMemoryBase {
        ObjectBase* m_child = nullptr;
        FDaeController::NodeHandle* m_handle = nullptr;
    };

    struct PendingPackage {
        char m_name[26] = {};
        FAssetLoadRequest* m_request = nullptr;
        std::int16_t m_dlcSelector = -1;
        std::uint8_t m_done = 0;
    };

    struct LoadedPackage {
        std::int32_t m_value = 0;
        std::uint32_t m_hash = 0;
    };

    struct Bounds {
        Zizuz::Math::Vector3 m_min = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        Zizuz::Math::Vector3 m_size = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        float m_radius = 0.0f;
        float m_horizontalRadius = 0.0f;
        Zizuz::Math::Matrix4 m_local = Zizuz::Math::Matrix4::identity();
    };

    // A box from the node-bounds walk: its minimum and its size.
    struct Box {
        Zizuz::Math::Vector3 m_min;
        Zizuz::Math::Vector3 m_size;
    };

    struct AttachedLight : public Zizuz::PMemoryBase {
        FDaeController::NodeHandle* m_handle = nullptr;
        float m_range = 1.0f;
        Zizuz::Math::Vector3 m_colour = Zizuz::Math::Vector3(1.0f, 0.0f, 0.0f);
        std::uint16_t m_flags = 0xEFF1;
    };

    // The matrix is written by code outside the object and copied into the
    // joint each frame while the control is enabled.
    struct HairControl : public Zizuz::PMemoryBase {
        FDaeControlJoint* m_joint = nullptr;
        Zizuz::Math::Matrix4 m_matrix = Zizuz::Math::Matrix4::identity();
        float m_pitchUpRate = 1.0f;
        float m_pitchDownRate = 1.0f;
        float m_heightUpRate = 0.0f;
        float m_heightDownRate = 0.0f;
        float m_heightLeftRate = 0.0f;
        float m_heightRightRate = 0.0f;
        std::uint8_t m_enabled = 1;
    };

    // The outline values written to the meshes.
    struct OutlineRecord {
        Zizuz::Math::Vector4 m_parameters = Zizuz::Math::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
        Zizuz::Math::Vector4 m_colour = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        std::uint8_t m_special = 0;
    };

    // Parameters B and C and the mesh fade as the draw-parameter writer takes them.
    struct MeshParameters {
        float m_b = 0.0f;
        float m_c = 1e-6f;
        float m_fade = 0.0f;
    };

    // Fade states.
    static constexpr std::int16_t kFadeNone = 0;
    static constexpr std::int16_t kFadingOut = 1;
    static constexpr std::int16_t kFadedOut = 2;
    static constexpr std::int16_t kFadingIn = 4;
    static constexpr std::int32_t kOutlineColourKey = 1;

    ObjectBase();
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

    // ---- Virtual operations, in slot order ----
    virtual ~ObjectBase();
    virtual void release();
    virtual void setPosition(const Zizuz::Math::Vector3& position) { m_position = position; }
    virtual void setRotation(const Zizuz::Math::Vector3& rotation) { m_rotation = rotation; }
    virtual void setScale(const Zizuz::Math::Vector3& scale) { m_scale = scale; }
    virtual void setOption1(std::uint8_t value) { m_option1 = value; }
    virtual std::uint8_t getOption1() const { return m_option1; }
    virtual std::uint8_t checkNode(const char* name, std::int32_t recursive);
    virtual void setMeshVisible(const char* nodeName, std::uint8_t show, std::uint8_t recursive);
    virtual void setMeshVisibleByPattern(Zizuz::PScene::PNode* node, const char* pattern, std::uint8_t show,
                                         std::uint8_t recursive);
    virtual void setCollisionMeshesVisible(std::uint8_t show);
    virtual const char* getName() const { return nullptr; }
    virtual std::uint8_t getOption2() const { return m_option2; }
    virtual void setOption2(std::uint8_t value) { m_option2 = value; }
    virtual void replayAnimations();
    // Appends a copy of each alias name; the caller frees them with
    // PMemoryBase::operator delete.
    virtual void collectAnimationNames(Zizuz::PArray<char*>& names);
    virtual void update(float dt, std::int32_t phase);
    virtual void lateUpdate(float dt) { (void)dt; }
    virtual void updateModel(float dt);
    virtual Zizuz::Math::Matrix4& getWorldMatrix(Zizuz::Math::Matrix4& out) const;
    virtual void updateVisibility();
    virtual void updateController() {}
    virtual void setColor(const Zizuz::Math::Vector4& colour, float time, std::int32_t easing);
    virtual void setAddColor(const Zizuz::Math::Vector3& colour, float time, std::int32_t easing);
    virtual void setColorScale(const Zizuz::Math::Vector4& scale) { m_colourScale = scale; }
    virtual void setColorOffset(const Zizuz::Math::Vector3& offset) { m_colourOffset = offset; }
    virtual void getFinalColors(Zizuz::Math::Vector4& colour, Zizuz::Math::Vector4& additive) const;
    // True when the draw parameters were written.
    virtual bool updateColors(float dt);
    virtual void setColorScale2(const Zizuz::Math::Vector4& scale) { m_colourScale2 = scale; }
    virtual void updateAnimationEvents(std::int32_t frame);
    virtual void setVectorA(const Zizuz::Math::Vector3& vector, float value) {
        (void)vector;
        (void)value;
    }
    virtual void setVectorB(const Zizuz::Math::Vector3& vector) { (void)vector; }
    virtual bool isReady();
    // The object's effect-file references by number (characters: 0-63 for
    // their 32), and a load of one of them still running on the effect
    // thread handed to the object, which polls it while it gets ready:
    // null and false for objects without them.
    virtual KX3EffectData** getEffectFileSlot(std::int32_t) { return nullptr; }
    virtual bool addPendingEffectLoad(EffectLoadRequest*) { return false; }
    virtual Zizuz::PPhysics::PPhysicsRigidBody* createCollision(std::int32_t shapeKind, std::int32_t rigidType,
                                                                std::int32_t group, const float* frictions,
                                                                const float* size, const float* offset,
                                                                const float* scale, std::int32_t upAxis,
                                                                std::uint8_t nodeInfo, std::uint32_t nodeInfoFlags);
    virtual void addNodeCollision(Zizuz::PScene::PNode* node, std::uint8_t recursive, std::int32_t shapeKind,
                                  std::int32_t rigidType, std::int32_t group);

    // ---- Model, placement and bounds ----
    // Creates the model controller on the own cluster from a model's cluster
    // (slot count and blend channels as set on the object) and keeps the
    // name (27 characters) and the asset; false when it cannot be made.
    bool createModel(Zizuz::PCluster* source, const char* modelName, FAsset* asset, std::uint32_t flags);
    // A model with only a root node, for collision-only objects.
    bool createEmptyModel(const char* modelName);
    FDaeController* getModel() const { return m_model; }
    // The model's option byte: 0, and nothing set, without a model.
    std::uint8_t getModelOption() const;
    void setModelOption(std::uint8_t value);
    const char* getModelName() const { return m_modelName; }
    void setModelName(const char* name);
    FAsset* getModelAsset() const { return m_modelAsset; }
    Zizuz::PCluster& getOwnCluster() { return m_ownCluster; }
    void updateModelMatrix(std::uint8_t refreshBodies);
    void addToWorld();
    void removeFromWorld();
    bool isInWorld() const { return m_ownCluster.m_world != nullptr; }
    Zizuz::PScene::PNode* findNode(const char* name) const;
    // A node of the model, or with "child:node" a node of the attached child
    // object of that name (any case); null when there is none.
    Zizuz::PScene::PNode* findNodeByPath(const char* path) const;
    Zizuz::PScene::PNode* findTreeNode(const char* name) const;
    const Zizuz::PMatrix4* getRootMatrix() const;
    Box computeNodeBounds(Zizuz::PScene::PNode* node, bool recursive, Zizuz::Math::Vector3* minimum,
                          Zizuz::Math::Vector3* maximum, bool local, bool includeOrigin) const;
    void computeBounds();
    void refreshBounds();
    const Bounds& getBounds() const { return m_bounds; }
    bool getBoundingSphere(Zizuz::Math::Vector3& centre, float& radius) const;
    static ObjectBase* toCharWork(ObjectBase* object);
    void setIkEnabled(std::uint8_t on);
    bool isIkEnabled() const;
    void setControllerParams(float velocity, float forward, float right);
    // The model controller's control word; nothing without a model.
    void setControllerWord(std::uint32_t word);
    std::uint32_t getControllerWord() const { return m_model != nullptr ? m_model->m_controlWord : 0; }
    void removeSimpleParticles();
    float getLargestScale() const;

    // ---- Settings file ----
    // Called after the built-in reader with every element; the framework's
    // XML reader takes no answer from its handlers.
    using SettingsReader = void (*)(ObjectBase& object, const char* element, const char** attributes);
    static constexpr std::uint32_t kInfPathCapacity = 64;
    // The ".inf" beside the model asset; false when the object has no asset,
    // the asset gives no path or the file cannot be opened.
    bool loadInfSettings(SettingsReader extra);
    // The settings at a path (its folder serves the material animations);
    // false when the path is too long or cannot be opened.
    bool readInfSettings(const char* path, SettingsReader extra);
    void readInfSettingsText(const char* text, std::uint32_t length, const char* path, SettingsReader extra);
    // "folder/base.inf" from the asset's first entry ("D3D11" and the next
    // character taken out, cut at the first of two dots); false when the
    // entry has no such path or the result does not fit.
    static bool findInfPath(const FAsset* asset, char* path, std::uint32_t capacity);
    std::uint32_t getAttachedLightCount() const { return m_attachedLights.count(); }
    const AttachedLight* getAttachedLight(std::uint32_t n) const {
        return n < m_attachedLights.count() ? m_attachedLights[n] : nullptr;
    }

    // ---- Packages ----
    // The DLC package path format of a selector, or null (-1) for the base folders.
    static const char* dlcPackagePathFormat(std::int16_t selector);
    std::uint32_t loadPackage(const char* name, std::int32_t value, std::int16_t dlcSelector);
    void addPendingPackage(const char* name, std::int16_t dlcSelector);
    void addLoadedPackage(std::int32_t value, std::uint32_t hash);
    std::uint32_t findLoadedPackage(const char* name) const;
    void unloadPackage(const char* name, std::uint32_t hash, std::uint8_t forget);
    std::uint32_t getPendingPackageCount() const { return m_pendingPackages.count(); }
    std::uint32_t getLoadedPackageCount() const { return m_loadedPackages.count(); }
    const LoadedPackage& getLoadedPackage(std::uint32_t n) const { return m_loadedPackages[n]; }

    // ---- Animation slots ----
    bool playAnimation(const char* name, float blendTime, std::uint8_t loop, std::uint8_t force, float start,
                       float end, float offset, std::uint8_t reverse, std::uint8_t pingPong, std::uint8_t resume,
                       float speed, std::uint32_t slot, std::int32_t ignored, std::int32_t blendCurve);
    void playAnimationByIndex(std::int32_t clipIndex, float blendTime, std::uint8_t loop, std::uint8_t force,
                              float start, float end, float offset, std::uint8_t reverse, std::uint8_t pingPong,
                              std::uint8_t resume, float speed, std::uint32_t slot, std::int32_t blendCurve);
    void stopAnimation(float fadeTime, std::uint32_t slot);
    void setAnimationHold(std::uint8_t hold);
    void pauseAnimation();
    void resumeAnimation();
    // Whether the model's animation controller is paused (false without one).
    bool isAnimationPaused() const;
    void setKeepPaused(std::uint8_t on) { m_keepPaused = on; }
    void setSlotBlendWeight(std::uint32_t slot, float target, float time, std::int32_t easing);
    float getSlotBlendWeight(std::uint32_t slot) const {
        return slot < kSlotCount ? m_slotBlendWeights[slot].current : 0.0f;
    }
    // Both speed arrays take the count; the base speeds start at 1 and the
    // factors at 1. False when memory is short.
    bool setSlotSpeedCount(std::uint32_t count);
    void setSlotBaseSpeed(std::uint32_t slot, float speed);
    void setSlotSpeed(float factor, std::int32_t slot);
    void finishLoopAt(float time);
    void skipAnimationToEnd();
    float getAnimationSpeed() const;
    std::int32_t getClipIndex(std::uint32_t slot) const;
    const char* getClipName(std::uint32_t slot) const;
    bool isClipNameOnSlot(const char* name, std::uint32_t slot) const;
    bool hasAnimation(const char* name) const;
    bool isSlotBlendingIn(std::uint32_t slot) const;
    float getCurrentTime(std::uint32_t slot, float* frame) const;
    float getStartTimeOfCurrentClip(std::uint32_t slot) const;
    float getEndTimeOfCurrentClip(std::uint32_t slot) const;
    float getDurationOfCurrentClip(std::uint32_t slot) const;
    const char* getPlayingClipName(std::uint32_t slot) const;
    bool isAnimationFinished(float margin, std::uint32_t slot) const;
    // The slot's one-shot clip has reached its end (no margin).
    bool isSlotFinished(std::uint32_t slot) const { return isAnimationFinished(0.0f, slot); }
    const AliasRow* findAnimationAlias(const char* name) const;
    void setClipName(std::uint32_t slot, const char* name);
    void clearMainClip();
    static void onOneShotFinished(FAnimationController* controller, void* object);
    // Appends a row with id 10000 + the row count; null when memory is short.
    AliasRow* addAnimationAlias(const char* name);
    std::uint32_t getAliasCount() const { return m_aliases.count(); }
    const AliasRow* getAlias(std::uint32_t n) const { return n < m_aliases.count() ? m_aliases[n] : nullptr; }
    // The clip name is copied (null: none); false when memory is short.
    bool addFrameSoundEvent(std::int16_t soundId, std::int32_t frame, const char* clipName);
    std::uint32_t getFrameSoundEventCount() const { return m_frameSoundEvents.count(); }
    const FrameSoundEvent* getFrameSoundEvent(std::uint32_t n) const {
        return n < m_frameSoundEvents.count() ? &m_frameSoundEvents[n] : nullptr;
    }
    std::int32_t getLastEventFrame() const { return m_lastEventFrame; }
    void setInitialAlias(std::int32_t alias) { m_initialAlias = alias; }
    std::int32_t getInitialAlias() const { return m_initialAlias; }

    // ---- Attachments ----
    // On the parent: binds the child's node (its root for an empty name)
    // under the parent's node, with an optional 16-value offset matrix.
    void addAttach(const char* parentNodeName, ObjectBase* child, const char* childNodeName, const float* offset,
                   std::uint8_t attachMode);
    // On the child; nothing while it is attached.
    void attachToParent(ObjectBase* parent, const char* childNodeName, const char* parentNodeName,
                        std::uint8_t attachMode);
    static void detachObject(ObjectBase* child, ObjectBase* parent);
    bool removeAttachment(ObjectBase* child);
    void detachAll(bool keepParent = false);
    Attachment* findAttachment(const ObjectBase* child) const;
    ObjectBase* getParent() const { return m_parent; }
    std::uint8_t getAttachMode() const { return m_attachMode; }
    FDaeController::NodeHandle* getAttachBinding() const { return m_attachBinding; }
    std::uint32_t getAttachmentCount() const { return m_attachments.count(); }
    ObjectBase* getAttachedChild(std::uint32_t n) const {
        return n < m_attachments.count() && m_attachments[n] != nullptr ? m_attachments[n]->m_child : nullptr;
    }

    // ---- Mesh visibility ----
    void keepNodeHidden(const char* nodeName, std::uint8_t releaseNode);
    std::uint32_t getHiddenNodeCount() const { return m_hiddenNodes.count(); }
    // The marks cleared when asked, every mesh shown, then the field map's
    // time-of-day rows for the column, its overrides, the kept-hidden nodes
    // and, while attached with the hide flag, everything hidden.
    void resetMeshVisibility(std::int32_t stateColumn, std::uint8_t clearMarks);

    // ---- Colours and material parameters ----
    // 1 when a fade-out started, 2 for a fade-in, 0 when refused.
    std::int32_t setFade(std::uint8_t fadeOut, float time, std::int32_t stateColumn, std::uint8_t flag);
    // The field's clipping decision of the step: 0 not decided, 1 visible,
    // 2 clipped, with the fade time handed over with it.
    std::uint8_t m_clipState = 0;
    float m_clipFade = 0.0f;
    // A character's own far clip distance (negative: the map's).
    float m_clipDistance = -1.0f;
    // Map objects of one non-zero group are clipped together; beside the
    // state, as the step reads both of every object.
    std::int32_t m_clipGroup = 0;
    // Starts the fade out (hide) or in; without fading at once. 1 when it
    // started hiding, 2 showing, 0 when nothing changed.
    std::int32_t applyClipDecision(bool hide, float fade, std::int32_t clipFadeSetting, bool mayFade) {
        return setFade(hide ? 1 : 0, mayFade ? fade : 0.0f, clipFadeSetting, 0);
    }
    std::int16_t getFadeState() const { return m_fadeState; }
    std::uint8_t getFadeFlag() const { return m_fadeFlag; }
    const LerpedValue<float>& getFadeAlpha() const { return m_fadeAlpha; }
    const LerpedValue<Zizuz::Math::Vector4>& getColor() const { return m_colour; }
    const LerpedValue<Zizuz::Math::Vector3>& getAddColor() const { return m_addColour; }
    const Zizuz::Math::Vector4& getTintOverride() const { return m_tintOverride; }
    void setTintOverride(const Zizuz::Math::Vector4& tint) { m_tintOverride = tint; }
    const Zizuz::Math::Vector4& getAppliedColor() const { return m_appliedColour; }
    void setMeshFade(float target, float time, std::int32_t easing);
    bool hasMeshFade() const { return m_meshFade.current != 0.0f; }
    void setMeshParameters(float a, float b, float c) {
        m_meshParameterA = a;
        m_meshParameterB = b;
        m_meshParameterC = c;
    }
    void setEnvironment(const Zizuz::Math::Vector4& scale, const Zizuz::Math::Vector3& offset) {
        m_environmentScale = scale;
        m_environmentOffset = offset;
    }
    void setOutline(std::uint8_t enable, std::uint8_t special, float alphaScale) {
        m_outlineEnable = enable;
        m_outlineSpecial = special;
        m_outlineAlphaScale = alphaScale;
    }
    void setOutlineColorOverride(const Zizuz::Math::Vector4& colour) { m_outlineColourOverride = colour; }
    const Zizuz::Math::Vector4& getOutlineColorOverride() const { return m_outlineColourOverride; }
    const OutlineRecord& getOutlineRecord() const { return m_outline; }
    OutlineRecord getHighlightOutline(float alpha) const;
    static void writeDrawParameters(FDaeController* model, Zizuz::PScene::PNode* node, const OutlineRecord* outline,
                                    const Zizuz::Math::Vector4* colour, const Zizuz::Math::Vector4* additive,
                                    const MeshParameters* meshParameters, float parameterA, std::uint8_t flags);
    // The look the object last applied (colours, outline, mesh parameters)
    // written again into the mesh instances of a node of a model (its
    // subtree with recursive), the flag byte replaced by flags for this
    // write alone: the object's own flags stay, so its next write restores
    // them. Nothing without a model or node.
    void refreshNodeMaterials(std::uint8_t flags, FDaeController* model, Zizuz::PScene::PNode* node,
                              bool recursive) const;
    // Draws the model and its attached children's at once, bucket by bucket.
    void renderImmediate(const OutlineRecord* outline, const Zizuz::Math::Vector4* colour, std::uint8_t linkedOnly,
                         std::uint8_t flags);
    // One bucket of that: every mesh of the model and of its attached
    // children in the named bucket, with their draw parameters as written.
    void renderImmediateBucket(const char* bucket, bool linkedOnly);
    void setShaderParameterCache(std::int32_t key, const void* value);
    std::uint32_t getShaderParameterCacheCount() const { return m_shaderCache.count(); }
    void clearShaderParameterCache();
    // A package named after a texture loaded; its first texture, or null.
    Zizuz::PRendering::PTexture2D* loadTexturePackage(const char* name);
    int setMaterialTextures(std::int32_t materialId, const char* texture1, const char* texture2, const char* texture3);
    int changeTexture(std::int32_t materialId, const char* texture1, const char* texture2, const char* texture3,
                      Zizuz::PArray<Zizuz::PRendering::PMaterial*>* materials);
    // The texture itself (a render target's) as the diffuse map of the
    // materials with the id: 0 done, 19 when none has the id.
    int changeTexture(std::int32_t materialId, Zizuz::PRendering::PTexture2D* texture);
    static void collectMaterialsById(FDaeController* model, Zizuz::PScene::PNode* node, std::int32_t materialId,
                                     std::uint8_t recursive, Zizuz::PArray<Zizuz::PRendering::PMaterial*>& out);
    std::uint32_t getTextureChangeCount() const { return m_textureChanges.count(); }

    // ---- Node-info records, locators, IK and spring joints ----
    CollisionOwner* findNodeInfo(const char* nodeName) const;
    void setNodeFlag(const char* nodeName, std::uint8_t flags);
    void resetNodeFlag(const char* nodeName, std::uint8_t flags);
    // An empty record owned by the object, given to the model's first body
    // when that has none.
    CollisionOwner* addRootNodeInfo();
    Zizuz::PScene::PNode* addLocatorNode(const char* parentNodeName, const char* name);
    void removeLocatorNode(const char* name);
    FDaeIkJoint* createIk(const char* goalName, const char* rootName);
    FDaeIkJoint* findIk(const char* goalName) const;
    void resetSpringJoints();
    void setSpringJointMode(std::int32_t mode);
    // Nodes of the model that follow the head's turn (a hood, a hat brim):
    // the character's head step writes their local matrices from its angles
    // and six factors; orientation 0 until the step first learns it.
    struct HeadLinkedNode {
        Zizuz::PScene::PNode* m_node = nullptr;
        std::uint8_t m_enabled = 1;
        std::int8_t m_orientation = 0;
        float m_factors[6] = {};
        Zizuz::Math::Matrix4 m_matrix = Zizuz::Math::Matrix4::identity();
    };
    static constexpr std::uint32_t kHeadLinkedNodeCapacity = 8;
    // False, with a line, without a node or when the list is full.
    bool addHeadLinkedNode(Zizuz::PScene::PNode* node, const float factors[6]);
    std::uint32_t getHeadLinkedNodeCount() const { return m_headLinkedNodeCount; }
    HeadLinkedNode& getHeadLinkedNode(std::uint32_t n) { return m_headLinkedNodes[n]; }
    // Every node's local matrix back to the identity.
    void resetHeadLinkedNodes();

    // ---- Collision ----
    static std::int32_t parseShapeType(const char* name);
    static std::int32_t parseRigidType(const char* name);
    static std::int32_t parseCollisionGroup(const char* name);
    // The group's filter bit and mask given to the body at once (15: none).
    static void applyCollisionGroup(Zizuz::PPhysics::PPhysicsRigidBody* body, std::int32_t group);
    // On the named node (null: the root); null when no body results.
    Zizuz::PPhysics::PPhysicsRigidBody* createRigidBody(const char* nodeName, std::int32_t shapeKind,
                                                        std::int32_t rigidType, std::int32_t group,
                                                        const float* frictions, const float* size,
                                                        const float* offset, const float* scale, std::int32_t upAxis);
    void addSubCollision(const char* nodeName, std::int32_t shapeKind, std::int32_t rigidType, std::int32_t group,
                         const float* size);
    void removeCollision(const char* nodeName);
    BBClipBound* createClipBound(std::int32_t shapeKind, const char* attachNodeName, const float* size,
                                 const float* offset, const float* scale);
    BBClipBound* addClipBound(std::int32_t shapeKind, const char* attachNodeName, const float* size,
                              const float* offset, const float* scale);
    void clearClipBounds();

    // The see-through value the scripts ease (the drawing fades the object
    // by it): its target, the seconds and curve of the change.
    void setStealth(float value, float seconds, std::int32_t curve) {
        m_stealthTarget = value;
        m_stealthSeconds = seconds;
        m_stealthCurve = curve;
    }
    bool isStealthed() const { return m_stealthTarget != 0.0f; }
    float getStealthTarget() const { return m_stealthTarget; }
    float m_stealthTarget = 0.0f;
    float m_stealthSeconds = 0.0f;
    std::int32_t m_stealthCurve = 0;
    const Zizuz::PArray<BBClipBound*>& getClipBounds() const { return m_clipBounds; }
    const Zizuz::PArray<BBClipBound*>& getSubClipBounds() const { return m_subClipBounds; }
    void getRootCollisionShape(BBClipBound& out) const;
    // Against the model's bodies whose node names begin with the prefix.
    bool rayTestCollision(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, const char* prefix,
                          std::uint16_t mask) const;
    bool sphereTestCollision(float radius, const Zizuz::Math::Vector3& centre, Zizuz::Math::Vector3* contact) const;
    bool isTouching(const ObjectBase* other) const;
    const Zizuz::PPhysics::PPhysicsMaterial* getFrictions() const { return m_frictions; }
    // Every body of the model out of the physics world or back in; the
    // disabled byte the ray filter reads follows.
    void disableCollision();
    void enableCollision();
    bool isCollisionEnabled() const { return m_disabled == 0; }
    void destroyCollision();

    // ---- Hair controls ----
    HairControl* controlHair(const char* jointName, const char* fileName);
    void disableHairControl(const char* jointName);
    void enableHairControl(const char* jointName);
    void resetHairControls();
    void clearHairControls();
    std::uint32_t getHairControlCount() const { return m_hairControls.count(); }
    HairControl* getHairControl(std::uint32_t n) const { return n < m_hairControls.count() ? m_hairControls[n] : nullptr; }

    // ---- State read by the field and the subclasses ----
    const Zizuz::Math::Vector3& getPosition() const { return m_position; }
    const Zizuz::Math::Vector3& getRotation() const { return m_rotation; }
    const Zizuz::Math::Vector3& getScale() const { return m_scale; }
    std::int32_t getObjectKind() const { return m_kind; }
    std::uint32_t getObjectFlags() const { return m_objectFlags; }
    void setObjectFlags(std::uint32_t flags) { m_objectFlags = flags; }
    bool isVisible() const { return m_visible != 0; }
    // The shown byte, until the next view test.
    void setShown(bool shown) { m_visible = shown ? 1 : 0; }
    bool isFar() const { return m_far != 0; }
    bool isModelUpdated() const { return m_modelUpdated != 0; }
    void setOwnerScene(void* scene) { m_ownerScene = scene; }
    void setDeferPackageLoads(std::uint8_t on) { m_deferPackageLoads = on; }
    bool isDeferringPackageLoads() const { return m_deferPackageLoads != 0; }
    bool hasDynamicBody() const { return m_dynamicBody != 0; }
    std::uint32_t getNodeInfoCount() const { return m_nodeInfos.count(); }
    CollisionOwner* getNodeInfo(std::uint32_t n) const { return n < m_nodeInfos.count() ? m_nodeInfos[n] : nullptr; }
    // Appends a record owned by the object; false (record deleted) when the list cannot grow.
    bool addNodeInfo(CollisionOwner* record);
    // Frees the object's node-info records (their effects stopped, their
    // bodies given no owner).
    void clearNodeRecords();
    // The object kind's bit 0x8 from the game-state flags (sign bit set: the
    // inverse of 0x10000, clear: 0x20000); true when it changed.
    bool updateStateMark();

    // Public for the subclasses and the field map, as the object keeps them.
    std::int32_t m_role = 0;
    std::uint32_t m_slotCount = 1;
    std::uint32_t m_blendChannels = 1;
    std::uint8_t m_drawParametersDirty = 0;
    std::uint8_t m_controllerUpdated = 0;
    std::uint8_t m_receiveShadow = 1;
    std::uint8_t m_attachHide = 0;
    Zizuz::Math::Vector3 m_treasureMarkerOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);

protected:
    friend class ObjectSettingsReader;

    void releaseModel();
    void releasePackages();
    void setNodeBodyEnabled(const char* nodeName, bool enabled);
    void applyHairControls();
    void updateSlotBlendWeights(float dt);

    // One cached shader parameter: where its name sits in each material.
    struct ShaderCacheEntry : public Zizuz::PMemoryBase {
        ~ShaderCacheEntry();
        std::int32_t m_key = 0;
        char* m_name = nullptr;
        Zizuz::PArray<Zizuz::PRendering::PParameterBuffer*> m_buffers;
        Zizuz::PArray<const Zizuz::PRendering::PShaderParameterDefinition*> m_definitions;
    };
    struct TextureChange {
        char m_names[3][26] = {};
        std::int32_t m_materialId = 0;
    };

    Zizuz::PCluster m_ownCluster;
    char m_modelName[kModelNameLength + 1] = {};
    FDaeController* m_model = nullptr;
    FAsset* m_modelAsset = nullptr;
    void* m_ownerScene = nullptr;
    Zizuz::PPhysics::PPhysicsMaterial* m_frictions = nullptr;
    Zizuz::PArray<Zizuz::PScene::PNode*> m_hiddenNodes;
    Zizuz::PArray<CollisionOwner*> m_nodeInfos;
    Zizuz::PArray<AliasRow*> m_aliases;
    Zizuz::PArray<FrameSoundEvent> m_frameSoundEvents;
    LerpedValue<float> m_slotBlendWeights[kSlotCount];
    char m_slotClipNames[kSlotCount][32] = {};
    std::int32_t m_slotClipIndexes[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_reservedIndex = -1;
    std::int32_t m_lastEventFrame = -1;
    HeadLinkedNode m_headLinkedNodes[kHeadLinkedNodeCapacity];
    std::uint32_t m_headLinkedNodeCount = 0;
    std::int32_t m_initialAlias = 0;
    std::uint8_t m_dynamicBody = 0;
    Zizuz::Math::Vector3 m_position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_scale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    FDaeController::NodeHandle* m_attachBinding = nullptr;
    Zizuz::PArray<Attachment*> m_attachments;
    ObjectBase* m_parent = nullptr;
    Bounds m_bounds;
    std::uint8_t m_visible = 1;
    std::uint8_t m_far = 0;
    std::uint32_t m_objectFlags = 0;
    std::uint8_t m_option1 = 0;
    std::uint8_t m_option2 = 0;
    std::uint8_t m_attachMode = 0;
    float m_reservedValue = -1.0f;
    Zizuz::PArray<float> m_slotBaseSpeeds;
    Zizuz::PArray<float> m_slotSpeedFactors;
    std::uint8_t m_keepPaused = 0;
    std::uint8_t m_modelUpdated = 0;
    Zizuz::PArray<AttachedLight*> m_attachedLights;
    Zizuz::PArray<HairControl*> m_hairControls;
    Zizuz::PArray<PendingPackage> m_pendingPackages;
    std::uint8_t m_deferPackageLoads = 0;
    Zizuz::PArray<LoadedPackage> m_loadedPackages;
    LerpedValue<Zizuz::Math::Vector4> m_colour;
    LerpedValue<Zizuz::Math::Vector3> m_addColour;
    Zizuz::Math::Vector4 m_appliedColour = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector4 m_appliedAddColour = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector4 m_colourScale2 = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector4 m_colourScale = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector3 m_colourOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector4 m_environmentScale = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    Zizuz::Math::Vector3 m_environmentOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // A tint of the object's own (r, g, b, strength): with a strength above
    // 0 it stands in for the scene's tint offset.
    Zizuz::Math::Vector4 m_tintOverride = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    float m_meshParameterA = 1.0f;
    float m_meshParameterB = 0.0f;
    float m_meshParameterC = 0.0f;
    LerpedValue<float> m_meshFade;
    float m_appliedA = 1.0f;
    float m_appliedB = 0.0f;
    float m_appliedC = 0.0f;
    LerpedValue<float> m_appliedMeshFade;
    Zizuz::PArray<ShaderCacheEntry*> m_shaderCache;
    Zizuz::PArray<TextureChange> m_textureChanges;
    Zizuz::Math::Vector4 m_outlineColourOverride = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    OutlineRecord m_outline;
    std::uint8_t m_outlineEnable = 0;
    std::uint8_t m_outlineSpecial = 0;
    float m_outlineAlphaScale = 0.0f;
    std::int16_t m_fadeState = kFadeNone;
    std::uint8_t m_fadeFlag = 0;
    LerpedValue<float> m_fadeAlpha;
    Zizuz::PArray<BBClipBound*> m_clipBounds;
    Zizuz::PArray<BBClipBound*> m_subClipBounds;
};
