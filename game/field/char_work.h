// CharWork: one animated character of the 3D world (party members,
// townspeople, field monsters, followers, mounts, menu figures and the face
// character a character may own). An ObjectBase with the actor on top: the
// body's sizes and motion state, names, ids, the flag word every character
// routine reads, four ani-script threads, the phased per-frame update, the
// world matrix with its offsets and lean, activation and placement.
//
// The flag word is the collision owner's state word, so the ray filter sees
// the intangible bit (0x20) the character code sets. A save keeps it as it
// stands, together with the placement vectors and the values below.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/objects/object_base.h"
#include "game/script/script_thread.h"

class KX3Script;

class CharWork : public ObjectBase {
public:
    static constexpr std::uint32_t kThreadCount = 4;
    static constexpr std::uint16_t kNoId = 0xFFFF;
    static constexpr std::uint32_t kDisplayNameLength = 47;

    // Bits of the flag word.
    static constexpr std::uint32_t kFlagInactive = 0x1;
    static constexpr std::uint32_t kFlagNoFootprints = 0x2;
    static constexpr std::uint32_t kFlagIntangible = 0x20;
    static constexpr std::uint32_t kFlagHidden = 0x40;
    static constexpr std::uint32_t kFlagInstanceSwitch = 0x100;
    static constexpr std::uint32_t kFlagNoGroundSnap = 0x200;
    static constexpr std::uint32_t kFlagShadowOff = 0x800;
    static constexpr std::uint32_t kFlagShadowOn = 0x1000;
    static constexpr std::uint32_t kFlagLookHeld = 0x8000;
    static constexpr std::uint32_t kFlagForceFootprints = 0x20000;
    static constexpr std::uint32_t kFlagRememberAni = 0x100000;
    static constexpr std::uint32_t kFlagWantsFaceCharacter = 0x40000000;
    // Only these bits reach attached children that inherit flags.
    static constexpr std::uint32_t kInheritedFlags = kFlagInactive | kFlagHidden;

    // Roles set by the creator.
    static constexpr std::uint8_t kRoleOrdinary = 0;
    static constexpr std::uint8_t kRolePlayerSide = 1;
    static constexpr std::uint8_t kRoleMonster = 2;
    static constexpr std::uint8_t kRoleHorse = 4;
    static constexpr std::uint8_t kRoleMenu = 6;

    // Action states.
    static constexpr std::int32_t kActionIdle = 0;
    static constexpr std::int32_t kActionMoving = 20;
    static constexpr std::int32_t kActionWalking = 21;
    static constexpr std::int32_t kActionRunning = 22;

    // The model controller's instance switches the flags drive.
    static constexpr std::uint32_t kSwitchFirst = 0x1;
    static constexpr std::uint32_t kSwitchShadow = 0x10000;

    struct SpawnedChar {
        std::uint16_t m_chrId = kNoId;
        std::uint16_t m_key = 0;
    };

    explicit CharWork(std::uint16_t id = kNoId);
    ~CharWork() override;

    // ---- Virtual operations the character changes ----
    void release() override;
    void setRotation(const Zizuz::Math::Vector3& rotation) override;
    void setScale(const Zizuz::Math::Vector3& scale) override;
    void setMeshVisible(const char* nodeName, std::uint8_t show, std::uint8_t recursive) override;
    const char* getName() const override;
    void update(float dt, std::int32_t phase) override;
    void lateUpdate(float dt) override { modelStep(dt); }
    Zizuz::Math::Matrix4& getWorldMatrix(Zizuz::Math::Matrix4& out) const override;
    void updateController() override;
    void setColor(const Zizuz::Math::Vector4& colour, float time, std::int32_t easing) override;
    void setAddColor(const Zizuz::Math::Vector3& colour, float time, std::int32_t easing) override;
    void setVectorA(const Zizuz::Math::Vector3& vector, float factor) override;
    void setVectorB(const Zizuz::Math::Vector3& vector) override { m_frameDisplacement = vector; }
    bool isReady() override;

    // ---- Creation and life ----
    // Makes the object a character of a model: negative sizes come from the
    // model's bounds; false when the model cannot be bound.
    bool create(const char* modelName, const char* displayName, const Zizuz::Math::Vector3& position,
                const Zizuz::Math::Vector3& rotation, const Zizuz::Math::Vector3& scale, float height, float radius,
                std::int32_t collisionGroup, bool wantAnimationController, std::uint32_t layersPerSlot,
                std::uint32_t animationSlotCount, bool bareObject, std::uint16_t modelChrId);
    void activate(bool show);
    void deactivate(bool hide);
    void deactivateAndHide(bool hide);
    void activateAndShow();
    // Puts the character somewhere: dropped onto the ground with snap
    // (unless flag 0x200), then the fall, look and joints reset.
    void place(const Zizuz::Math::Vector3& position, bool snap);
    void setRotationAndTurn(const Zizuz::Math::Vector3& rotation, bool alsoTurn);
    void setLean(float angle, bool immediate);

    // ---- Flags ----
    std::uint32_t getCharFlags() const { return m_stateBits; }
    bool hasFlags(std::uint32_t bits) const { return (m_stateBits & bits) != 0; }
    void setFlags(std::uint32_t bits, bool propagate);
    void clearFlags(std::uint32_t bits, bool propagate);
    // The word as a restore stores it, with no side effect.
    void setCharFlagsWord(std::uint32_t word) { m_stateBits = word; }
    std::uint32_t m_charFlags2 = 0;

    // ---- Ids and names ----
    std::uint16_t getId() const { return m_chrId; }
    std::uint16_t getModelChrId() const { return m_modelChrId; }
    std::uint16_t getEffectiveChrId() const { return m_baseChrId != kNoId ? m_baseChrId : m_chrId; }
    std::uint16_t getIconChrId() const { return m_iconChrId != kNoId ? m_iconChrId : m_chrId; }
    void setDisplayName(const char* name);
    void setAltDisplayName(const char* name);
    static bool isChrId3400Range(std::uint16_t id) { return id >= 3400 && id <= 3409; }
    static bool isChrId3020Range(std::uint16_t id) { return id >= 3020 && id <= 3023; }
    bool isChrId1990Range() const { return m_chrId >= 1990 && m_chrId <= 1998; }
    bool isChrId2500Range() const { return m_chrId >= 2500 && m_chrId <= 2519; }
    // The character a collision record belongs to, or null.
    static CharWork* charFromHit(const CollisionOwner* record);

    // ---- Spawned characters ----
    std::uint16_t getSpawnedChar(std::uint16_t key) const;
    void removeSpawnedChar(std::uint16_t key);
    bool addSpawnedChar(std::uint16_t chrId, std::uint16_t key);
    std::uint32_t getSpawnedCharCount() const { return m_spawnedChars != nullptr ? m_spawnedChars->count() : 0; }

    // ---- Sounds that follow the character ----
    bool addFollowingSound(std::uint16_t soundId) { return m_soundIds.pushBack(soundId) == Zizuz::ZE_RESULT_NO_ERROR; }
    std::uint32_t getFollowingSoundCount() const { return m_soundIds.count(); }
    void releaseFollowingSounds();

    // ---- Body ----
    float getHeight() const { return m_height; }
    float getRadius() const { return m_radius; }
    float getBaseHeight() const { return m_baseHeight; }
    float getBaseRadius() const { return m_baseRadius; }
    Zizuz::Math::Vector3 getCenterPosition() const;
    Zizuz::Math::Vector3 getHeadPosition() const;
    Zizuz::PScene::PNode* getCenterNode() const { return m_centerLocator; }
    Zizuz::PScene::PNode* getHeadNode() const { return m_headLocator; }

    // ---- Script threads and the own script ----
    ScriptScnThread& getThread(std::uint32_t n) { return m_threads[n < kThreadCount ? n : 0]; }
    const ScriptScnThread& getThread(std::uint32_t n) const { return m_threads[n < kThreadCount ? n : 0]; }
    // The character's own (ani) script, owned by the character, or null.
    KX3Script* getOwnScript() const { return m_ownScript; }
    void setOwnScript(KX3Script* script);

    void changeAction(std::int32_t action, std::int32_t flag);
    std::int32_t getActionState() const { return m_actionState; }
    void setActionState(std::int32_t state) { m_actionState = state; }

    // The id the character stands in for (-1 none): in battle a guest's
    // master quartz are its base character's.
    std::int32_t getBaseId() const { return m_baseChrId == kNoId ? -1 : m_baseChrId; }
    void setBaseId(std::int32_t id) { m_baseChrId = id < 0 ? kNoId : static_cast<std::uint16_t>(id); }

    float getCollisionRadius() const { return m_radius; }
    void setCollisionRadius(float radius);
    bool ignoresPlayerCollision() const { return m_overlapping != 0; }
    void setIgnorePlayerCollision(bool on) { m_overlapping = on ? 1 : 0; }

    // ---- The actor's state, as the character routines share it ----
    float m_moveSpeed = 0.0f;
    LerpedValue<Zizuz::Math::Vector3> m_positionOffset;
    Zizuz::Math::Vector3 m_prevPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_prevRotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_pushVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_carryVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_frameDisplacement = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_groundNormal = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    CollisionOwner* m_groundObject = nullptr;
    char m_displayName[48] = {};
    char m_altDisplayName[48] = {};
    char m_talkFunctionName[32] = {};
    std::uint16_t m_chrId;
    std::uint16_t m_modelChrId = kNoId;
    std::uint8_t m_characterRole = kRoleOrdinary;
    std::int32_t m_unread999 = 999;
    std::uint8_t m_offsetIsLocal = 0;
    std::uint32_t m_moveFlags = 0;
    std::uint16_t m_baseChrId = kNoId;
    std::uint16_t m_iconChrId = kNoId;
    std::uint16_t m_readyPartnerId = kNoId;
    std::int32_t m_actionState = kActionIdle;
    float m_turnSpeed = 10.0f;
    float m_wanderRadius = 6.0f;
    float m_leashRadius = 20.0f;
    float m_aiCountdown = 0.0f;
    Zizuz::Math::Vector3 m_moveGoal = Zizuz::Math::Vector3(-99999.0f, -99999.0f, -99999.0f);
    CharWork* m_subCharacter = nullptr;
    Zizuz::Math::Vector3 m_homePosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_spawnPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_facing = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_facingTarget = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_finalRotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_fallVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_fallTime = 0.0f;
    float m_leanAngle = 0.0f;
    float m_leanTarget = 0.0f;
    float m_stepOffsetRate = 0.0f;
    Zizuz::Math::Vector3 m_stepOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Look limits in radians: pitch up, yaw right, pitch down, yaw left.
    float m_lookLimits[4] = {-0.6981317f, -0.8726646f, 0.3490658f, 0.8726646f};
    std::int32_t m_headType = 1;
    LerpedValue<float> m_lookDamping;
    LerpedValue<Zizuz::Math::Vector3> m_turnLerp;
    std::uint8_t m_grounded = 1;
    std::uint8_t m_driveSubCharacter = 0;
    std::uint8_t m_updateWhenInactive = 0;
    std::uint8_t m_constantRateTurn = 0;
    std::uint8_t m_shadowHidden = 0;
    std::uint8_t m_talking = 0;
    std::uint8_t m_overlapping = 0;
    std::uint8_t m_groundSnapRequest = 0;
    std::uint8_t m_footprintPending = 0;
    std::uint8_t m_isFaceCharacter = 0;

    // ---- Values a save keeps whose users have not settled them ----
    std::uint32_t m_position2[3] = {};
    std::uint32_t m_position3[3] = {};
    std::uint32_t m_position4[3] = {};
    std::uint32_t m_rotationB[3] = {};
    std::uint32_t m_value104 = 0;
    std::uint16_t m_u16Values[3] = {};
    std::uint32_t m_values116[6] = {};
    std::uint32_t m_vector140[3] = {};
    std::uint32_t m_value156 = 0;
    // Written as zero by a save and read back by a restore.
    std::uint32_t m_restoredWords[4] = {};
    std::uint8_t m_values864[3][16] = {};
    std::uint64_t m_value912 = 0;
    std::uint32_t m_value920 = 0;

protected:
    void logicStep(float dt);
    void attachmentStep(float dt);
    void modelStep(float dt);
    void drawStep(float dt);
    // Look and foot-IK steps grow with the look code; the reset is what
    // placement needs of it.
    void lookStep(float dt) { (void)dt; }
    void resetLook(std::int32_t mode) { (void)mode; }
    void findNodes();
    // Children bound to this character that inherit its flags get the call.
    void propagateFlags(std::uint32_t bits, bool set);

    float m_baseHeight = 0.0f;
    float m_baseRadius = 0.0f;
    float m_height = 0.0f;
    float m_radius = 0.0f;
    Zizuz::PScene::PNode* m_centerLocator = nullptr;
    Zizuz::PScene::PNode* m_headLocator = nullptr;
    Zizuz::PScene::PNode* m_neckLocator = nullptr;
    Zizuz::PScene::PNode* m_emotionNode = nullptr;
    Zizuz::PScene::PNode* m_headBone = nullptr;
    Zizuz::PArray<std::uint16_t> m_soundIds;
    Zizuz::PArray<SpawnedChar>* m_spawnedChars = nullptr;
    ScriptScnThread m_threads[kThreadCount];
    KX3Script* m_ownScript = nullptr;
    // The partner walk of isReady guards against a chain that comes back.
    std::uint8_t m_readyVisiting = 0;
};

// Character flag bits through the script flag commands (propagating).
void resetChrFlags(CharWork* character, std::uint32_t bits);
void setChrFlags(CharWork* character, std::uint32_t bits);
