// ObjectWork: a field map's object (scenery, props, collision-only and
// breakable objects), an ObjectBase with its name, its map-object flag word
// and the values the map description and the break-object command give it.
// Its own update runs the view test and the model controller's render
// switches; breakable objects shake and fade out when their break clip ends.
#pragma once

#include <cstdint>

#include "game/objects/object_base.h"

// The field map's break-object record of one object.
struct ObjectBreakRecord {
    static constexpr std::int32_t kStateBroken = 4;
    std::int32_t m_state = 0;
};

class ObjectWork : public ObjectBase {
public:
    static constexpr std::uint32_t kAssetNameLength = 25;
    static constexpr std::uint32_t kNameLength = 31;
    static constexpr std::uint32_t kObjectNameCapacity = 63;
    static constexpr std::int16_t kNoBreakRecord = 9998;
    static constexpr std::int16_t kBreakTypeNoUpdate = 6;
    // The field map's countdown after a hit, in seconds.
    static constexpr float kHitTime = 0.3f;

    // Map-object flag bits.
    static constexpr std::uint32_t kFlagActive = 0x1;
    static constexpr std::uint32_t kFlagCollision = 0x2;
    static constexpr std::uint32_t kFlagHidden = 0x4;
    static constexpr std::uint32_t kFlagKinematic = 0x10;
    static constexpr std::uint32_t kFlagClipGroups = 0x100;
    static constexpr std::uint32_t kFlagNoShadow = 0x400;
    static constexpr std::uint32_t kFlagBreakable = 0x800;
    static constexpr std::uint32_t kFlagBreakFade = 0x1000;
    static constexpr std::uint32_t kFlagAlwaysVisible = 0x4000;
    static constexpr std::uint32_t kFlagNoCull = 0x8000;
    static constexpr std::uint32_t kFlagNoRenderSwitch4 = 0x10000;

    // Keeps at most 25 characters of the asset name and 31 of the name; the
    // flags are stored as they are (placing applies them with setObjFlag).
    ObjectWork(const char* asset, const char* name, std::uint32_t flags);
    ObjectWork() : ObjectWork(nullptr, nullptr, 0) {}
    ~ObjectWork() override;

    // The map object of that base, or null for another kind.
    static ObjectWork* fromBase(ObjectBase* object);

    // ---- Virtual operations ----
    void release() override;
    const char* getName() const override { return m_name; }
    // Phase 0 the main update, 1 the break update, any other both.
    void update(float dt, std::int32_t phase) override;
    void lateUpdate(float dt) override { mainUpdate(dt); }
    // Position plus the sway and the shake offsets.
    Zizuz::Math::Matrix4& getWorldMatrix(Zizuz::Math::Matrix4& out) const override;
    void updateVisibility() override;
    void updateController() override;
    bool updateColors(float dt) override;
    // While collision (or, for the whole-object body, the clip-group flag) is on.
    Zizuz::PPhysics::PPhysicsRigidBody* createCollision(std::int32_t shapeKind, std::int32_t rigidType,
                                                        std::int32_t group, const float* frictions, const float* size,
                                                        const float* offset, const float* scale, std::int32_t upAxis,
                                                        std::uint8_t nodeInfo, std::uint32_t nodeInfoFlags) override;
    void addNodeCollision(Zizuz::PScene::PNode* node, std::uint8_t recursive, std::int32_t shapeKind,
                          std::int32_t rigidType, std::int32_t group) override;

    // ---- Names and placing ----
    const char* getAssetName() const { return m_modelName; }
    // The map's main model: an asset name beginning with "M_" or the name "map".
    bool isMainModel() const { return m_role == kRoleMapModel; }
    void setPlacement(const float position[3], const float rotation[3], const float scale[3]);
    // The model's root from position, rotation (radians) and scale.
    void rebuildModelMatrix() { updateModelMatrix(0); }
    // A model just made for the object, set up as a placed map object is:
    // bounds (other objects than the main model), the bodies' rigid type
    // from the kinematic flag, the pose of the first clip, the groups by
    // node name, the settings file, the root with its bodies, the
    // time-of-day visibility for the column, hidden meshes while the hidden
    // flag is set, a root node-info record when there are bodies, and the
    // world.
    void setUpLoadedModel(std::int32_t stateColumn);
    bool isCrystalHitObject() const;

    // ---- The map-object flag word ----
    std::uint32_t getFlags() const { return m_stateBits; }
    // Hidden (0x4) hides every mesh and collision (0x2) puts the bodies into
    // the world, then the bits are set; reset does the reverse.
    void setObjFlag(std::uint32_t bits);
    void resetObjFlag(std::uint32_t bits);
    // The bits alone, for the map description's reapplying.
    void setFlags(std::uint32_t bits) { m_stateBits |= bits; }
    void clearFlags(std::uint32_t bits) { m_stateBits &= ~bits; }
    void assignFlags(std::uint32_t flags) { m_stateBits = flags; }
    // Every body by the first two letters of its node's name.
    void assignCollisionGroups();
    // Every mesh hidden (objects without a model remember it for their load).
    void hideAllNodes();
    bool areNodesHidden() const { return m_nodesHidden; }
    void requestAsset() { m_assetRequested = true; }
    bool isAssetRequested() const { return m_assetRequested; }
    void markMaterialDirty() { m_drawParametersDirty = 1; }

    // ---- Breaking ----
    // The break-object command's values: c is the record index, d the
    // scenario flag; e is kept only when not 0.
    void setBreakParams(const char* name, std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d,
                        std::int16_t e, std::int16_t f);
    // any: the breakable flag alone; otherwise breakable without the break fade.
    bool isBreakable(std::uint8_t any) const;
    // The record says broken; with checkFlag also the scenario flag is not set.
    bool isBroken(std::uint8_t checkFlag) const;
    void setBreakRecord(ObjectBreakRecord* record) { m_breakRecord = record; }
    void startShake(float seconds) { m_shakeTimer = seconds; }
    void startHitTimer() { m_hitTimer = kHitTime; }
    float getShakeTimer() const { return m_shakeTimer; }
    const Zizuz::Math::Vector3& getShakeOffset() const { return m_shakeOffset; }
    float getHitTimer() const { return m_hitTimer; }
    void setSwayFactor(float factor) { m_swayFactor = factor; }
    // The effect play work started for the object, stopped at release.
    void setEffect(void* playWork) { m_effect = playWork; }
    void* getEffect() const { return m_effect; }

    // The highlight the ride command's look-point steps give the object
    // the current look point names (0: none), with the flag bit it sets.
    static constexpr std::uint32_t kFlagHighlighted = 0x200;
    static constexpr std::uint8_t kLookPointHighlight = 22;
    std::uint8_t m_highlightColour = 0;

    // Read by the settings file (breakObjType).
    std::int16_t m_breakType = 0;
    std::int16_t m_breakSound1 = 0;
    std::int16_t m_breakSound2 = 0;
    float m_checkDistance = 0.0f;
    float m_checkAngle = 0.0f;
    std::int16_t m_breakScenarioFlag = 0;
    // The command's a (twice), b, e and f.
    std::int16_t m_breakValues[5] = {};
    std::int16_t m_breakRecordIndex = 9999;

    // Set by the map description (the clip group is the base's).
    float m_clipFarDistance = -1.0f;
    float m_skyboxFactor = 0.0f;
    float m_materialDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_materialEmission[3] = {};
    // Three consecutive break ids of a breakable object (-1 none).
    std::int32_t m_breakIds[3] = {-1, -1, -1};

    // ---- What the field map keeps of a breakable object or treasure box ----
    struct FieldBreak {
        // 0 when broken; 1000 or more never goes down.
        std::uint16_t hits = 0;
        std::uint16_t startHits = 0;
        // 5 no default hit sound nor break effect, 6 no break effect and not
        // marked broken, 7 no debris.
        std::int16_t breakValue = 0;
        std::uint16_t invalidSe = 0;
        std::uint16_t hitSe = 0;
        std::uint16_t dropRate = 0;
        float hitCooldown = 0.0f;
        // 128 runs the look point's function on a break, 9998 hides a
        // treasure box, 9999 drops nothing.
        std::int32_t breakKind = 0;
        std::uint16_t brokenFlag = 0;
        std::uint16_t dropFlag = 0;
        std::uint16_t pickedFlag = 0;
        std::uint8_t flagsByte = 0;
        float hitFlash = 0.0f;
        std::uint32_t dropCount = 0;
        std::uint8_t dropsShown = 0;
        // The field's treasure record of the box inside (break kind 9998).
        void* hiddenTreasure = nullptr;
    };
    FieldBreak m_fieldBreak;
    // The object's own look point (the field map's record), or null.
    void* m_lookPoint = nullptr;
    // A treasure box's opened flag (even) and found flag (the next one).
    std::uint16_t m_openedFlag = 0;
    std::uint16_t m_foundFlag = 0;

private:
    void mainUpdate(float dt);
    void breakUpdate(float dt);
    // The three steps of release before the base's.
    void releaseOwn();

    char m_name[kObjectNameCapacity + 1] = {};
    void* m_effect = nullptr;
    ObjectBreakRecord* m_breakRecord = nullptr;
    float m_shakeTimer = 0.0f;
    Zizuz::Math::Vector3 m_shakeOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_hitTimer = 0.0f;
    float m_swayFactor = 0.0f;
    bool m_nodesHidden = false;
    bool m_assetRequested = false;
};
