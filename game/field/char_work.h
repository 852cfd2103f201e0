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
#include "game/field/char_clips.h"
#include "game/field/char_creation_record.h"
#include "game/field/char_face.h"
#include "game/field/field_rewards.h"
#include "game/field/hit_shape.h"
#include "game/field/move_path.h"
#include "game/field/shadow_sprite.h"
#include "game/field/vehicle_slide_hit.h"
#include "game/objects/object_base.h"
#include "game/script/script_world.h"
#include "game/script/script_thread.h"

class EffectLoadRequest;
class EffectPlayWork;
class EquipObject;
class FAsset;
class FDaeControlJoint;
class FDaeIkJoint;
class KX3EffectData;
class KX3Script;
class Popup;

namespace Zizuz {
class PCamera;
class PWorldMatrix;
namespace PAnimation {
class PAnimationSet;
}
}  // namespace Zizuz

// A foot or leg IK entry of the model settings: the chain whose goal joint
// it names and how the foot step drives it.
struct CharFootIk : public Zizuz::PMemoryBase {
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kLeg = 1;
    static constexpr std::int32_t kFoot = 2;
    static constexpr std::int32_t kHairFix = 3;
    static constexpr std::int32_t kSkirtFix = 4;
    static constexpr std::int32_t kDefault = 5;
    FDaeIkJoint* m_chain = nullptr;
    Zizuz::Math::Vector3 m_forceAngle = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_offset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::int32_t m_type = kNone;
    std::uint8_t m_enabled = 1;
    // The attach transform: a node's world matrix from the settings, or,
    // once a script gave the chain a target, the entry's own matrix.
    const Zizuz::PWorldMatrix* m_attach = nullptr;
    const Zizuz::Math::Matrix4* m_attachMatrix = nullptr;
    CharFootIk* m_parent = nullptr;
    Zizuz::Math::Matrix4 m_matrix = Zizuz::Math::Matrix4::identity();
    // The attach transform, false without one.
    bool attachTransform(Zizuz::Math::Matrix4& out) const;
};

// The character's element handler of the model settings file: the head
// joint and look limits, the label offset, the stand type and the foot IK.
void characterInfHandler(ObjectBase& object, const char* element, const char** attributes);

// As ScriptCharacter, the scene script commands reach it.
class WaterSplashState;
struct CharContact;
struct CharSweepHit;

class BattleCharWork;

class CharWork : public ObjectBase, public ScriptCharacter {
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
    // The second flag word's defeated bit: a monster at rest until the player
    // walks far enough away.
    static constexpr std::uint32_t kFlags2Defeated = 0x2;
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
    // The move vector the character is pushed by: vector x factor.
    void setMoveVector(const Zizuz::Math::Vector3& vector, float factor) { m_pushVelocity = vector * factor; }
    void setVectorB(const Zizuz::Math::Vector3& vector) override { m_frameDisplacement = vector; }
    bool isReady() override;
    void replayAnimations() override;
    void collectAnimationNames(Zizuz::PArray<char*>& names) override;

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
    // ---- Equipment (char_equipment.cpp) ----
    // The models worn at nodes, in attachment order; a removal without
    // compacting leaves a null slot, which every walk passes over.
    std::uint32_t getEquipmentCount() const { return m_equipment.count(); }
    EquipObject* getEquipment(std::uint32_t n) const { return n < m_equipment.count() ? m_equipment[n] : nullptr; }
    bool addEquipment(EquipObject* object);
    // The attach point leaves the model and the object is deleted; compacting
    // moves the last entry into the slot and shortens the array.
    void removeEquipmentAt(std::uint32_t n, bool compact);
    void releaseEquipment();
    // The first match in array order: by model name (case ignored), by the
    // attach point's node name (case ignored), or by both with the asset
    // name exact when one is given.
    EquipObject* findEquipmentByModel(const char* modelName) const;
    EquipObject* findEquipmentByNode(const char* nodeName) const;
    EquipObject* findEquipment(const char* nodeName, const char* modelName) const;
    // The object held at a node (any case): what the character holds is
    // its equipment at that attach point.
    ObjectBase* findAttachedAt(const char* nodeName) const;
    // Kind 255: every kind; the face character follows.
    void showEquipmentOfKind(bool show, std::uint16_t kind);
    // The character's look written again into its model from the root and
    // into each equipment model, with flags as the flag byte; with
    // skipHandPoints the equipment at "R_hand_point" and "L_hand_point"
    // keeps its own. Nothing without a model.
    void refreshMaterials(std::uint8_t flags, bool skipHandPoints);
    // The blob shadow (char_shadow.cpp): drawn unless flag 0x800 is set, or
    // flag 0x1000 while real shadows are on (the model casts its own then),
    // or the first byte option.
    void drawShadow();
    ShadowSprite m_shadowSprite;
    // A package the character holds for its equipment (value: an item row's
    // value, -1 without one); released by name.
    std::uint32_t requestAsset(const char* name, std::int32_t value);
    void releaseAssetRef(const char* name);
    bool holdsAsset(const char* name) const { return findLoadedPackage(name) != 0; }
    // Set while the ani script's set-up functions run; attachments wait.
    std::uint8_t m_aniSetUpRunning = 0;
    // Set while the character's own "AniAttachMainWeapon" runs.
    std::uint8_t m_attachGuard = 0;

    // The character's class word (3). It is not the base's object flags,
    // whose low bits would put every mesh in the force-transparent draws.
    std::uint32_t getClassWord() const { return m_classWord; }
    bool hasFlags(std::uint32_t bits) const { return (m_stateBits & bits) != 0; }
    void setFlags(std::uint32_t bits, bool propagate);
    void clearFlags(std::uint32_t bits, bool propagate);
    // The word as a restore stores it, with no side effect.
    void setCharFlagsWord(std::uint32_t word) { m_stateBits = word; }
    std::uint32_t m_charFlags2 = 0;

    // ---- Ids and names ----
    std::uint16_t getId() const override { return m_chrId; }
    std::uint16_t getModelChrId() const { return m_modelChrId; }
    std::uint16_t getEffectiveChrId() const { return m_baseChrId != kNoId ? m_baseChrId : m_chrId; }
    std::uint16_t getIconChrId() const { return m_iconChrId != kNoId ? m_iconChrId : m_chrId; }
    void setDisplayName(const char* name) override;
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
    // The ids of the linked sub-characters, at most capacity; their number.
    std::uint32_t getLinkedIds(std::uint16_t* out, std::uint32_t capacity) const;
    void clearSpawnedChars();

    // ---- Sounds that follow the character ----
    bool addFollowingSound(std::uint16_t soundId) { return m_soundIds.pushBack(soundId) == Zizuz::ZE_RESULT_NO_ERROR; }
    std::uint32_t getFollowingSoundCount() const { return m_soundIds.count(); }
    void releaseFollowingSounds();
    // The sounds the character keeps playing stop.
    void stopSounds() { releaseFollowingSounds(); }

    // ---- Body ----
    float getHeight() const { return m_height; }
    float getRadius() const { return m_radius; }
    float getBaseHeight() const { return m_baseHeight; }
    float getBaseRadius() const { return m_baseRadius; }
    Zizuz::Math::Vector3 getCenterPosition() const;
    Zizuz::Math::Vector3 getHeadPosition() const;
    Zizuz::PScene::PNode* getCenterNode() const { return m_centerLocator; }
    Zizuz::PScene::PNode* getHeadNode() const { return m_headLocator; }
    // The locators and the head bone, looked up after every model bind.
    void findCharNodes();
    // A node's world transform: its published matrix, else the product of
    // the local matrices up to the model's root (which holds the placement).
    static bool nodeWorldMatrix(const Zizuz::PScene::PNode* node, Zizuz::Math::Matrix4& out);

    // ---- Script threads and the own script ----
    ScriptScnThread& getThread(std::uint32_t n) { return m_threads[n < kThreadCount ? n : 0]; }
    const ScriptScnThread& getThread(std::uint32_t n) const { return m_threads[n < kThreadCount ? n : 0]; }
    // The character's own (ani) script, owned by the character, or null.
    KX3Script* getOwnScript() const { return m_ownScript; }
    void setOwnScript(KX3Script* script);

    // ---- Ani scripts (threads 0-3) ----
    bool loadAniScript(const char* name, bool autoCompile, bool gatherOnly);
    // Runs the function up to its first yield on a thread of its own, which
    // is then dropped; false when neither script has it.
    bool callAniFunction(const char* name, std::int32_t callArgument);
    bool play_ani(std::int32_t threadIndex, const char* name, bool runNow, bool restartIfSame, bool reportMissing,
                  float blendTime, float speed, float startTime, std::int32_t callArgument);
    // Thread 0 with the usual arguments.
    bool playAni(const char* name, bool restartIfSame = false, float blendTime = -1.0f);
    bool hasAniFunction(const char* name) const;
    bool isScriptThreadRunning(std::int32_t threadIndex) const;
    bool isAniFunctionRunning(std::int32_t threadIndex, const char* name) const;
    ScriptScnThread* getScriptThread(std::int32_t threadIndex);
    void stopScriptThread(std::int32_t threadIndex);
    // Index 4: all four.
    void pauseScriptThread(std::int32_t threadIndex);
    void resumeScriptThread(std::int32_t threadIndex);
    void updateScriptThreads(float dt);
    void updateScriptThreadsUnlessResting(float dt);
    KX3Script* getAniScript() const { return m_ownScript; }
    // The thread a victory link talk runs its line or answer on; updated
    // with the animation threads.
    ScriptScnThread& getLinkTalkThread() { return m_linkTalkThread; }
    const ScriptScnThread& getLinkTalkThread() const { return m_linkTalkThread; }
    // The function the thread runs, or "" (no image, no function).
    const char* getCurrentAniFunctionName(std::int32_t threadIndex) const;
    void updateScriptThread(std::int32_t threadIndex, float dt);
    bool callAniCvInit(bool gatherOnly);
    bool callAniFieldAttackLoad(std::int32_t callArgument, bool gatherOnly);
    bool callAniFieldAttackRelease();
    // "%s_setting" of the character's name-table row on thread 2.
    void runSettingFunction(KX3Script* script, bool runNow);

    // ---- Skin change ----
    // The model replaced and the script set-up run again; false (nothing
    // done) for the current model or one neither loaded nor present, and
    // false after a bind that failed (the rest skipped).
    bool changeSkin(const char* modelName, bool stopThreads);
    // The attachments of the costume worn (or of the costume the model name
    // belongs to) made again at their attach points (char_costume_attachment.cpp).
    void refreshCostumeAttachment(const char* modelName);
    bool swapModel(const char* modelName, bool stopThreads);
    void rebindModelParts();
    bool prepareNewModel();
    void finishSkinChange(bool gatherOnly);
    std::uint8_t m_hadOwnCollision = 0;

    // ---- Talk script ----
    void loadTalkScript(const char* name);
    void releaseTalkScript();
    void setTalkFunctionName(const char* name);
    void selectCardGameTalkFunction(bool enable) override;
    bool hasCardGameTalkFunction() const;
    KX3Script* getTalkScript() const { return m_talkScript; }
    const char* getTalkFunctionName() const { return m_talkFunctionName; }
    const char* getCardGameTalkFunctionName() const { return m_cardGameTalkFunctionName; }
    const std::uint8_t* getFieldMonsterData() const { return m_fieldMonsterData; }
    const std::uint8_t* getFieldFollowData() const { return m_fieldFollowData; }
    char m_rememberedAniName[48] = {};
    std::uint8_t m_gatherAssetsOnly = 0;

    // ---- Scripted moves and turning ----
    static constexpr std::uint32_t kMoveKeepFacing = 0x1;
    static constexpr std::uint32_t kMoveBlocked = 0x2;
    static constexpr std::uint32_t kMoveStopWhenBlocked = 0x4;
    static constexpr std::uint32_t kMovePath = 0x8;
    static constexpr std::uint32_t kMoveNoWaitAfterCurve = 0x10;
    static constexpr std::uint32_t kMoveJump = 0x20;
    static constexpr std::uint32_t kMoveNoWait = 0x80;
    static constexpr std::uint32_t kMoveArc = 0x100;
    static constexpr std::uint32_t kMoveFaceBackwards = 0x400;
    static constexpr std::uint32_t kMoveFinalTurn = 0x1000;
    static constexpr std::uint32_t kMovePathRotation = 0x2000;
    static constexpr std::uint32_t kMoveNoBlend = 0x4000;
    static constexpr std::uint32_t kMoveIgnoreHeight = 0x8000;

    void moveTo(const Zizuz::Math::Vector3& target, float speed, std::int32_t kind, std::uint32_t flags,
                float jumpHeight, float finalYawDegrees, std::uint8_t arrivalTurnMode, float arrivalTurnSpeed);
    void updateMove(float dt);
    void updateTurnOnly(float dt);
    void stepMove(float dt);
    void stopMove();
    void pauseMove();
    void resumeMove() override;
    void resumeMoveCommand();
    bool isMoving() const override { return m_actionState >= kActionMoving && m_actionState <= kActionRunning; }
    bool isMovePaused() const { return m_actionState >= 23 && m_actionState <= 25; }
    void turnTo(const Zizuz::Math::Vector3& rotation, float speed, float acceleration);
    void turnToPoint(const Zizuz::Math::Vector3& point, float speed, float acceleration);
    void turnAtConstantRate(const Zizuz::Math::Vector3& rotation, float speed);
    void stopTurn();
    bool updateTurn(const Zizuz::Math::Vector3& target, float epsilon, float speed, float dt, bool applyToRotation);
    bool stepTurnToward(const Zizuz::Math::Vector3& point, float epsilon, float speed, float dt, bool applyToRotation,
                        bool slowWhenFar);
    bool isTurnNeeded() const;
    float getTurnRemainingDegrees() const;
    bool isFacingAway(const Zizuz::Math::Vector3& point) const;
    Zizuz::Math::Vector3 getForwardVector() const;
    float moveEaseFactor(float dt);
    float arrivalSlowdown(float remaining);
    // The script's easing command.
    void setMoveEasing(float moveEase, float turnEase, float slowdownDistance, float slowdownFloor) override;
    void resetMoveEasing();
    MovePath& getMovePath() { return m_movePath; }
    // Whether the character's body placed there touches something that
    // blocks it (the contact test over the mask); the character in the way,
    // when it is one, in other.
    bool canStandAt(const Zizuz::Math::Vector3& position, std::uint16_t mask, CharWork** other) const;
    // ---- Head look and foot IK ----
    static constexpr std::uint16_t kLookObject = 0;
    static constexpr std::uint16_t kLookCamera = 1;
    static constexpr std::uint16_t kLookAhead = 2;
    static constexpr float kNoLookPoint = 999999.0f;
    void setLookAtObject(ObjectBase* object, float speed, bool snap);
    void lookAtPosition(const Zizuz::Math::Vector3& point, float speed, bool snap);
    void setLookAtCamera(float speed, bool snap);
    void setLookAhead(float speed, bool snap);
    void lookAtDirection(const Zizuz::Math::Vector4& direction, float time);
    void resetLook(float speed);
    void freezeLookOrigin() {
        m_lookOriginFrozen = 1;
        m_lookOrigin = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        m_lookOriginTaken = 0;
    }
    bool isLookingAtCamera() const { return m_lookMode == kLookCamera; }
    void updateHeadLook(float dt);
    // The smoothed direction toward the look target in the head's frame
    // (zero without a target or a head locator).
    Zizuz::Math::Vector3 computeLookTargetDirection(float dt);
    Zizuz::Math::Vector3 getEyeOrigin();
    // Leg and foot chains onto the ground, hair chains with the head.
    void updateIkChains();
    void resetIkChains(std::int32_t type);
    void enableIkChains(std::int32_t type, const char* jointName, bool enable, float blendTime);
    // The first chain whose goal joint has the name (any case) takes the
    // matrix as its target and attach transform.
    void setIkTarget(const char* jointName, const Zizuz::Math::Matrix4& matrix);
    // ---- Head queries (char_head_queries.cpp) ----
    // The head locator's position raised by the offset (else the position
    // raised by the height and the offset).
    Zizuz::Math::Vector3 getHeadPositionAbove(float offset) const;
    // The head locator's unit forward axis, and its (pitch, yaw, 0) =
    // (asin y, atan2(x, z)); zero without the locator.
    Zizuz::Math::Vector3 getHeadForward() const;
    Zizuz::Math::Vector3 getHeadAngles() const;
    Zizuz::PScene::PNode* getNeckNode() const { return m_neckLocator; }
    // Where a window beside the speaker goes. Mode 0: 1 when the face turns
    // to the screen's left, -1 to its right, 0 straight (0 when out is
    // given); mode 1: the angle between the face and the way to the camera.
    // With predict the turn the head still has to make counts; out takes
    // the face's unit forward axis. 0 without a head locator.
    float getHeadFacing(std::int32_t mode, Zizuz::Math::Vector3* out, bool predict) const;
    // The id of the character looked at in mode 0, else 0.
    std::uint16_t lookTargetId() const;
    std::uint16_t m_lookMode = kLookObject;
    ObjectBase* m_lookTarget = nullptr;
    Zizuz::Math::Vector3 m_lookPoint = Zizuz::Math::Vector3(kNoLookPoint, kNoLookPoint, kNoLookPoint);
    Zizuz::Math::Vector4 m_lookDirStart = Zizuz::Math::Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    Zizuz::Math::Vector4 m_lookDir = Zizuz::Math::Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    float m_lookBlendTime = 0.0f;
    float m_lookBlendElapsed = 0.0f;
    float m_lookSpeed = 1.0f;
    std::uint8_t m_lookSnap = 0;
    float m_lookAccel = 0.0f;
    std::uint16_t m_lookWrap = 0;
    Zizuz::Math::Vector3 m_lookTargetPrev = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    Zizuz::Math::Vector3 m_lookTargetDir = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    Zizuz::Math::Vector3 m_lookTargetRaw = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    std::uint8_t m_lookOriginFrozen = 0;
    std::uint8_t m_lookOriginTaken = 0;
    Zizuz::Math::Vector3 m_lookOrigin = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_headAngles = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_headAnglesPrev = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_eyeAngles = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Battles switch the ground IK off.
    std::uint8_t m_groundIk = 1;

    // ---- Mounts ----
    bool isHorse() const { return isHorseId(m_chrId); }
    static bool isHorseId(std::uint16_t chrId);
    bool isBike() const;
    bool isTiltingBike() const;
    static bool mountAllows(std::uint16_t chrId, bool flag);
    // The wheel nodes "tire_01" (front), "tire_02" and "tire_03" turn with the speed.
    void spinWheels(float dt);
    float m_frontWheelAngle = 0.0f;
    float m_rearWheelAngle = 0.0f;
    // The rider's seat on its vehicle (-1 none) and a bike's paint item.
    std::int8_t m_riderSlot = -1;
    std::uint16_t m_riderVehicle = kNoId;
    std::int16_t m_bikePaint = -1;
    // A bike pushing off with the stick alone.
    std::uint8_t m_pushOff = 0;
    using SlideHit = VehicleSlideHit;
    // The vehicle's sweep with wall sliding: mode 2 an upright cylinder of
    // half extents (x, y, z) whose new rotation always stays, mode 3 a
    // capsule of radius x and height y. The target and the new rotation are
    // updated in place; true when the first sweep hit.
    bool moveWithSlide(std::int32_t mode, const Zizuz::Math::Vector3& shape, const Zizuz::Math::Vector3& start,
                       Zizuz::Math::Vector3& target, const Zizuz::Math::Vector3& rotation,
                       Zizuz::Math::Vector3& newRotation, SlideHit* hit);

    // ---- Face animation and talking ----
    static constexpr std::uint32_t kFacePartCount = 5;
    void resetFace();
    // A pattern on part 0-4 (others do nothing).
    void face_chr_anime(std::uint32_t part, const char* pattern, float interval, std::uint16_t loopCount);
    // "enable", "disable", "def" (the part's default) or a pattern; null or
    // an index of 5 or more does nothing.
    void setFacePart(const char* text, std::uint32_t index);
    // Parts 0, 1, 3, 2 and 4 in that order; a mouth text ends the talk.
    void setFaceAnime(const char* leftEye, const char* rightEye, const char* mouth, const char* eyeballs,
                      const char* faceTexture);
    // Each non-empty text becomes its part's default.
    void setDefaultFacePatterns(const char* const texts[kFacePartCount]);
    // Index 0 the eyes (parts 0 and 1, slots 4 and 5), 2 the mouth (slot 3),
    // 3 the eyeballs (slots 6 and 7); the switched parts show again.
    void setFacePartEnabled(std::uint32_t index, bool enable);
    void setTalking(bool on) override;
    // The talk's mouth by the voice now: with syncToVoice it follows the
    // voice, else (or when the voice has ended) the talk pattern closes.
    void updateTalking(bool syncToVoice);
    void updateFace(float dt);
    // ---- Face textures (char_face_textures.cpp) ----
    // A package's "FC_" textures by the priority their name's end gives, and
    // the model's face materials (GameMaterialID 11-16) they are bound to.
    struct FaceTexture {
        std::int32_t m_priority = 0;
        Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    };
    struct GameMaterial {
        Zizuz::PRendering::PMaterial* m_material = nullptr;
        Zizuz::PRendering::PTexture2D* m_diffuse = nullptr;
        Zizuz::PRendering::PTexture2D* m_second = nullptr;
        float m_id = 0.0f;
    };
    static constexpr std::uint32_t kGameMaterialCount = 7;
    static std::int32_t faceTexturePriority(const char* assetName);
    // Null or 2 characters or fewer: the worn face item, else the set named.
    void changeFaceTexture(const char* name);
    void setFaceTextureSet(const char* name, std::int32_t dlcIndex);
    void releaseFaceTextures();
    void rebuildGameMaterialTable();
    // The face value as a signed byte picks the second texture (priority
    // frame + 100); below -100 none.
    void applyFaceMaterials(std::int32_t frame);
    Zizuz::PRendering::PTexture2D* findFaceTexture(std::int32_t priority) const;
    char m_faceTextureSetName[26] = {};
    char m_faceTextureSecondName[26] = {};
    Zizuz::PArray<FaceTexture> m_faceTextures;
    GameMaterial m_gameMaterials[kGameMaterialCount];
    FacePart m_faceParts[kFacePartCount];
    float m_faceShown[kFacePartCount] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // The eyeballs' neutral share last shown.
    float m_faceNeutralShown = 0.0f;
    char m_facePatternNames[kFacePartCount][16] = {};
    // 1: the eyes follow their pattern, 0: the look target.
    LerpedValue<float> m_eyeLookBlend;
    std::uint8_t m_eyeScriptActive = 0;
    // The eyeball pattern's pose as (pitch, yaw, roll).
    Zizuz::Math::Vector3 m_patternEyeAngles = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);

    // ---- Animation clips ----
    // Group 8 with no names unbinds everything.
    static constexpr std::int32_t kAllClipGroups = 8;
    struct ClipNameText {
        char m_text[32] = {};
    };
    struct ClipSymbolText {
        char m_text[64] = {};
    };
    // By category (mask non-zero), by the clips of ani functions, one clip
    // by name, or a whole package; nothing without a model controller.
    void add_chr_animeclip(const char* assetName, const char* clipName, const char* const* functionNames,
                           std::uint32_t functionCount, std::int32_t group, std::uint32_t categoryMask);
    void add_chr_animeclip_by_category(std::uint32_t categoryMask, std::int32_t group);
    void add_chr_animeclip_by_anifunc(const char* const* functionNames, std::uint32_t functionCount,
                                      std::int32_t group);
    void add_animeclip_table(std::uint32_t category, const char* assetName, const char* clipName);
    void clear_added_animeclip_table() { m_clipTable.reset(); }
    // By category, group (0-7), clip name, package, or everything (group 8).
    void remove_chr_animeclip(const char* assetName, const char* clipName, std::int32_t group,
                              std::uint32_t categoryMask);
    void unbindAllClips();
    void bindDefaultClips(const char* extraAsset);
    void bindSubCharacterClips();
    // The script's table first, then the added one; names ignore case.
    bool findClipTableEntry(const char* clipName, AnimeClipTableEntry& out) const;
    BoundClip* findBoundClip(const char* clipName) const;
    std::uint32_t getBoundClipCount() const;
    const Zizuz::PArray<AnimeClipTableEntry>& getAddedClipTable() const { return m_clipTable; }
    void collectClipTableEntries(std::uint32_t categoryMask, Zizuz::PArray<AnimeClipTableEntry>& out) const;
    // The clips the function's clip-use block (and the blocks it calls) plays.
    void gatherAnimeClipInAniFunc(const char* functionName, Zizuz::PArray<ClipNameText>& out);
    void setBodySlotsFrameRate(std::uint32_t rate);
    void setAnimationSlotSpeed(float speed, std::int32_t slot);
    Zizuz::PAnimation::PAnimationSet* getAnimationSet() const { return m_animationSet; }
    char m_motionAssetName[26] = {};
    char m_motionAssetOverride[26] = {};
    std::uint8_t m_bindCategory1 = 1;
    std::uint8_t m_bindMotionAsset = 1;
    std::uint8_t m_motionBound = 0;
    std::uint8_t m_faceRefresh = 1;

    // ---- As the scene script sees it ----
    std::uint32_t getFlags() const override { return m_stateBits; }
    // 0 the height, 1 the radius.
    float getSize(std::uint32_t which) const override;
    void setSize(std::uint32_t which, float value) override;
    // 0 the model id, 1 the base id (or the value a mini-game put in its
    // place for the character's scripts).
    std::uint16_t getValue16(std::uint32_t which) const override;
    // What the scripts read as the character's attribute 9 in place of the
    // base id, which the character keeps for its clips; -1 gives it back.
    void setScriptValue9(std::int32_t value) { m_scriptValue9 = value; }
    void getPosition(float out[3]) const override;
    using ObjectBase::getPosition;
    // The role byte (2 a field monster).
    std::uint8_t getKind() const override { return m_characterRole; }
    void setKind(std::uint8_t kind) override { m_characterRole = kind; }
    // 0 the look direction, 1 the move target.
    void getStateVector(std::uint32_t which, float out[4]) const override;
    float getRotationY() const override { return m_rotation.getY(); }
    std::uint16_t getAppearanceId() const override { return getIconChrId(); }
    const char* getModelName() const override { return ObjectBase::getModelName(); }
    // 3020-3023 name the characters this one spawned under those keys.
    std::uint16_t mapRelativeId(std::uint16_t id) const override;
    std::uint16_t getPartnerId() const override;
    ScriptCharacter* getCarriedObject() const override { return m_carriedObject; }
    KX3Script* getAnimationScript() override { return m_ownScript; }
    ScriptThread* getAnimationThread(std::uint32_t n) override;
    void setPositionAxis(std::uint32_t axis, float value) override;
    void setContactMargin(float margin) override { m_contactMargin = margin; }
    // Added to both collision radii for the reach of a talk.
    float getContactMargin() const { return m_contactMargin; }
    void setRotation(float x, float y, float z) override;
    void clearPairs() override { m_pairs.reset(); }
    // The low half pairs with the high half.
    void addPair(std::uint32_t pair) override { (void)m_pairs.pushBack(pair); }
    void startFreeHeadLook() override { setLookAhead(0.0f, false); }
    void lookAtNothing() override { setLookAtObject(nullptr, 0.0f, false); }
    void activate() override { activate(false); }
    void showAllMeshes() override { setMeshVisible("", 1, 1); }
    void enableCollision() override { ObjectBase::enableCollision(); }
    void resetLook() override { resetLook(m_lookSpeed); }
    void clearFlags(std::uint32_t bits) override { clearFlags(bits, true); }
    void clearFlags2(std::uint32_t bits) override { m_charFlags2 &= ~bits; }
    // The character commands (char_script_commands.cpp).
    void hideAllMeshes() override { setMeshVisible("", 0, 1); }
    void disableCollision() override { ObjectBase::disableCollision(); }
    void deactivate() override { deactivate(false); }
    void setFlags(std::uint32_t bits) override { setFlags(bits, true); }
    std::uint32_t getFlags2() const override { return m_charFlags2; }
    void setFlags2(std::uint32_t bits) override { m_charFlags2 |= bits; }
    void placeForScript(const float position[3], float headingRadians, bool snap) override;
    void refreshModelMatrix() override { updateModelMatrix(hasFlags(kFlagIntangible) ? 0 : 1); }
    std::uint32_t getAttachedCharaCount() const override { return getAttachmentCount(); }
    ScriptCharacter* getAttachedChara(std::uint32_t n, std::uint8_t* kind) const override;
    ScriptCharacter* getPartnerObject() const override { return m_subCharacter; }
    CharWork* getSubCharacter() const { return m_subCharacter; }
    const char* getDisplayName() const override { return getName(); }
    void setColorOver(const float rgba[4], float seconds, std::int32_t curve) override;
    void setAddColorOver(const float rgb[3], float seconds, std::int32_t curve) override;
    void easeDisplayOffset(const float to[3], float seconds, std::int32_t curve, std::int32_t mode) override;
    bool startNodeTransform(const char* node, const float position[3], const float rotationRadians[3],
                            const float scale[3], float seconds, std::int32_t curve) override;
    void setAnimeChannelSpeed(float factor, std::int32_t channel) override;
    void setStandSettings(std::uint8_t type, float point1, float point2) override;
    bool addLookAtChara(std::uint16_t flag, std::uint16_t target) override;
    bool addLookSetting(std::uint16_t flag, float p, float q, std::int32_t k) override;
    // The last setting of the leading run whose flag is 0 or set takes the
    // look: a character, nothing, the held look, or yaw, pitch and roll.
    void evaluateLookSettings();
    std::uint16_t getNameColorCode() const override { return m_nameColorCode; }
    void setNameColorCode(std::uint16_t code) override { m_nameColorCode = code; }
    // Looks the scripts add, each while its scenario flag is set (0: always):
    // kind 0 at a character, kind 1 the look of (p, q, k).
    static constexpr std::uint32_t kLookSettingCount = 16;
    struct LookSetting {
        std::uint8_t m_kind = 0;
        std::uint16_t m_flag = 0;
        std::uint16_t m_target = kNoId;
        float m_p = 0.0f;
        float m_q = 0.0f;
        std::int32_t m_k = 0;
    };
    LookSetting m_lookSettings[kLookSettingCount];
    std::uint32_t m_lookSettingCount = 0;
    std::uint16_t m_nameColorCode = 999;
    // The name the character's status row is looked up by (15 characters),
    // and the eased scalar parameter the scripts set (0.5 at first).
    char m_statusName[16] = {};
    LerpedValue<float> m_easedScalar = initialEasedScalar();
    static LerpedValue<float> initialEasedScalar() {
        LerpedValue<float> value;
        value.set(0.5f, 0.0f, 0);
        return value;
    }
    void setSecondFlags(std::uint32_t bits) override { m_charFlags2 |= bits; }
    // What the event commands wait on and turn (char_script_events.cpp).
    void stopThread(std::int32_t index) override { stopScriptThread(index); }
    bool isThreadRunning(std::int32_t index) override { return isScriptThreadRunning(index); }
    bool isFunctionRunning(std::int32_t index, const char* name) override { return isAniFunctionRunning(index, name); }
    bool isOneShotDone(float time, std::uint32_t slot) override { return isAnimationFinished(time, slot); }
    bool isMoveRunning() override { return isMoving(); }
    void endMove() override { stopMove(); }
    void holdMove() override { pauseMove(); }
    void continueMove() override { resumeMove(); }
    bool isTurning(float degrees) override;
    void setTurnTargetId(std::uint16_t id) override { m_turnTargetId = id; }
    void getFacing(float out[2]) const override;
    void getRotationAngles(float out[3]) const override;
    void turn(const float rotation[3], float time, std::uint32_t flags) override;
    void keepTalkFlags() override { m_talkRestoreFlags = m_stateBits; }
    void setTalkScript(const char* text) override;
    // The flag word a conversation puts back when it ends.
    std::uint32_t m_talkRestoreFlags = 0;
    using ObjectBase::addSubCollision;
    void addSubCollision(const char* name, const char* shape, const char* motion, const char* group,
                         const float size[3]) override {
        ObjectBase::addSubCollision(name, parseShapeType(shape), parseRigidType(motion), parseCollisionGroup(group),
                                    size);
    }
    void removeSubCollision(const char* name) override { removeCollision(name); }
    void setSeeThrough(float value, float seconds, std::int32_t curve) override { setStealth(value, seconds, curve); }
    bool isSeeThrough() override { return isStealthed(); }
    void setMapParamByte(bool on) override { m_mapParamByte = on ? 1 : 0; }
    // What the creation and placement commands set (char_script_creation.cpp).
    void setCreationRecord(std::uint8_t kind, float sizeFactor, const StatusData* row, float rowValue,
                           const char* monsterId) override;
    void setupFieldMonster(const float values[2], float reach, std::uint16_t resetFlag, std::int32_t battleSet,
                           std::int32_t monsterSet) override;
    void setReach(float reach) override { m_creation.reach = reach; }
    float getVerticalScale() const override { return m_scale.getY(); }
    std::uint32_t getMoveFlags() const override { return m_moveFlags; }
    void dropToGround() override { snapToGround(); }
    bool loadAnimationScript(const char* name) override { return loadAniScript(name, false, false); }
    bool callAnimationFunction(const char* name) override { return callAniFunction(name, 0); }
    void returnHome() override { resetToHome(); }
    void setAppearance(std::uint16_t appearanceId, bool refresh) override;
    CharCreationRecord m_creation;
    // The talk start (char_talk_start.cpp).
    void storeTalkSlotFlags(std::uint32_t slot) override;
    void getEyePoint(float out[3]) const override;
    void getLookPoint(float lift, float out[3]) const override;
    void prepareForTalk() override;
    void turnAtRate(float yaw, float rate) override;
    bool playAniFunction(std::int32_t thread, const char* name) override;
    std::int32_t getActionCode() const override { return m_actionState; }
    void changeActionCode(std::int32_t action) override { changeAction(action, 1); }
    void resetLookState() override { resetLook(m_lookSpeed); }
    void lookAtPointOver(const float point[3], float time) override;
    void lookAtCharaOver(ScriptCharacter* target, float time) override;
    void faceTalkPartner(ScriptCharacter* speaker, const float direction[3], std::int32_t mode, float n,
                         std::uint32_t slot) override;
    // The talk undone (char_talk_end.cpp): the look settings again, the body
    // back to the slot's yaw, the head back to what it looked at.
    void restoreAfterTalk(std::uint8_t mode, std::uint32_t slot) override;
    static constexpr std::uint32_t kTalkSlotCount = 3;
    struct TalkTurn {
        float savedYaw[kTalkSlotCount] = {};
        std::uint16_t savedLookId[kTalkSlotCount] = {kNoId, kNoId, kNoId};
        Zizuz::Math::Vector3 lookPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        Zizuz::Math::Vector4 lookDir = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        std::uint32_t slotFlags[kTalkSlotCount] = {};
    };
    TalkTurn m_talk;
    // The movement commands (char_script_moves.cpp).
    void startMove(const float target[3], float speed, std::uint8_t kind, std::uint32_t flags, float jump,
                   float endYaw, std::uint8_t option, float rate) override;
    void getCenterPoint(float out[3]) const override;
    void getHomePosition(float out[3]) const override;
    void setHomePosition(const float at[3]) override;
    void resetPath() override;
    void addPathPoint(const float position[3], const float rotation[3], std::int32_t value) override;
    void buildCurve(const float target[3], float angleDegrees, float speed) override;
    void setArea(std::int32_t count, const float values[6]) override;
    void areaPoint(float x, float out[3]) const override;
    void setConstrainMove(const char* node, std::int32_t flags, std::int32_t slot) override;
    struct ScriptArea {
        std::int32_t count = 0;
        float values[6] = {};
        std::uint8_t logged = 0;
    };
    ScriptArea m_scriptArea;
    // A node of the own model that drives the character (a root-motion
    // node): bound with the character's transform at that moment, the
    // character follows the node as seen from there until the slot's clip
    // changes (char_constrain_move.cpp).
    struct ConstrainMove {
        static constexpr std::int32_t kFollowGround = 0x1;
        static constexpr std::uint32_t kMovesVertically = 0x2;
        FDaeController::NodeHandle* handle = nullptr;
        CharWork* owner = nullptr;
        std::int32_t flags = 0;
        std::int32_t slot = -1;
        char clip[32] = {};
        Zizuz::Math::Matrix4 binding = Zizuz::Math::Matrix4::identity();
        Zizuz::Math::Vector3 base = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        Zizuz::Math::Vector3 last = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        std::uint32_t state = 0;
    };
    ConstrainMove m_constrainMove;
    bool isConstrainMoveBound() const { return m_constrainMove.handle != nullptr; }
    // One step of the bound node: the frame's displacement, the rotation
    // and scale; false (released, the clip stopped) once the slot plays
    // another clip, and without a binding.
    bool updateConstrainMove();
    void releaseConstrainMove(bool stopClip);
    // The look commands (char_script_looks.cpp).
    void lookAtObjectFor(ScriptCharacter* target, float time, bool immediate) override;
    void lookAtCameraFor(float time) override;
    void lookForwardFor(float time) override;
    void stepLook(float step) override;
    void setLookRatio(float ratio, float time, std::int32_t ease) override;
    std::uint16_t getLookTargetId() const override;
    bool isLookingAtCameraMode() const override { return isLookingAtCamera(); }
    void lookAtDirectionFor(const float direction[4], float time) override;
    void resetLookJoints() override;
    void setFaceParts(const char* const parts[5]) override;
    void setFaceDefaults(const char* const names[5]) override;
    void setAutoFacePart(char c, char letter) override;
    void applyFace() override;
    void endAutoMouth() override;
    void openBalloon(std::uint8_t kind, float height, float scale, std::uint16_t flags) override {
        openPopup(kind, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), height, scale, flags);
    }
    void closeBalloon(std::uint8_t kind) override { closePopup(kind, false); }
    // The animation commands (char_script_animation.cpp).
    void addClips(const char* asset, const char* clip, const char* const* functions, std::uint32_t count,
                  std::int32_t group, std::uint32_t category) override;
    void removeClips(const char* asset, const char* clip, std::int32_t group, std::uint32_t category) override;
    void bindClipTable(const char* name) override;
    void replayClips() override { replayAnimations(); }
    void changeModelTo(const char* name, bool own) override;
    void changeSubModelTo(const char* name) override;
    void setClipTableName(const char* name) override;
    void clearAddedClipTable() override { clear_added_animeclip_table(); }
    void addClipTableValue(std::int32_t value) override { m_clipTableValue = value; }
    void setClipTableMark(bool on) override { m_clipTableMark = on ? 1 : 0; }
    bool hasClip(const char* name) const override;
    bool playClip(const char* clip, float blend, bool loop, bool restart, const float times[3], bool f, bool g, bool h,
                  std::uint32_t slot, std::int32_t value) override;
    void stopClip(std::uint32_t slot, float blend) override;
    void endClipLoop(float end) override;
    void finishClips() override;
    bool takeClipPhaseSync() override;
    bool getSlotTimes(std::uint32_t slot, float* time, float* start, float* end) const override;
    bool getClipRange(const char* clip, float* start, float* end) const override;
    bool isSlotPlaying(std::uint32_t slot) const override {
        return getModel() != nullptr && getClipName(slot) != nullptr && getClipName(slot)[0] != '\0' &&
               !isAnimationFinished(0.0f, slot);
    }
    void setSlotWeight(std::uint32_t slot, float weight, float time, std::int32_t ease) override {
        setSlotBlendWeight(slot, weight, time, ease);
    }
    void setClipHold(bool hold) override { setAnimationHold(hold ? 1 : 0); }
    bool playAniOn(std::uint32_t thread, const char* name, bool restart, bool instant, float blend, float speed,
                   std::int32_t value) override;
    const char* getAniFunctionName(std::uint32_t thread) const override;
    bool callAnimationFunctionWith(const char* name, std::int32_t value) override { return callAniFunction(name, value); }
    // The clip-phase-sync mark (the riding code sets it), the script-model
    // and clip-table marks, and the clip-table value the scripts hand over.
    std::uint8_t m_clipPhaseSync = 0;
    // The field control command's values (char_script_values.cpp): value
    // D, the hold byte and the talk value; a talk script the command bound
    // is the calling script's, never released here.
    void setScriptValue(float value) override { m_scriptValue = value; }
    void markClipPhaseSync() override { m_clipPhaseSync = 1; }
    void setHoldByte(bool on) override { m_holdByte = on ? 1 : 0; }
    float getLeanValue(std::uint8_t mode) const override;
    void setTalkValue(std::uint16_t value, KX3Script* script) override;
    void probeGround(bool behind) override;
    bool getFlagH() const override { return m_flagH != 0; }
    // Kept beside the object's colour offset; the additive colour's alpha
    // stays 0.
    void setColorOffsetW(float w) override { m_colourOffsetW = w; }
    // The texture-change records forgotten; the textures applied stay.
    void resetTextureChanges() { m_textureChanges.reset(); }
    float m_scriptValue = 0.0f;
    std::uint8_t m_flagH = 0;
    float m_colourOffsetW = 0.0f;
    std::uint8_t m_holdByte = 0;
    std::uint8_t m_talkScriptBorrowed = 0;
    std::uint16_t m_talkValue = 0;
    std::uint8_t m_scriptModel = 0;
    std::uint8_t m_clipTableMark = 0;
    std::int32_t m_clipTableValue = 0;
    std::uint8_t m_mapParamByte = 0;
    CharWork* m_carriedObject = nullptr;
    float m_contactMargin = 0.4f;
    Zizuz::PArray<std::uint32_t> m_pairs;

    // ---- Effects and the balloon ----
    static constexpr std::int32_t kEffectSlotCount = 26;
    static constexpr std::int32_t kEffectFileCount = 32;
    // Slot 25 takes the field's light colour.
    static constexpr std::int32_t kLitEffectSlot = 25;
    static constexpr std::uint8_t kAnyPopup = 255;
    static constexpr std::uint8_t kSwoonPopup = 18;
    // Null outside 0-25.
    EffectPlayWork* getEffectSlot(std::int32_t index) const;
    // The place of an effect slot's handle, for storing; null outside 0-25.
    EffectPlayWork** getEffectSlotPlace(std::int32_t index);
    // 0-31 and 32-63 name the same 32 references; null outside 0-63.
    KX3EffectData** getEffectFileSlot(std::int32_t index) override;
    // Effect files still loading for the character (char_effects.cpp): kept
    // until they finish, each polled as the character gets ready; at most
    // one per file reference, more refused.
    static constexpr std::uint32_t kPendingEffectLoadCapacity = kEffectFileCount;
    bool addPendingEffectLoad(EffectLoadRequest* request) override;
    std::uint32_t getPendingEffectLoadCount() const { return m_pendingEffectLoads.count(); }
    // The finished loads let go; true when none is left running.
    bool pollPendingEffectLoads();
    // Every load given up, finished or not.
    void cancelPendingEffectLoads();
    void stopAllEffects();
    void stopEffectsOfFile(const KX3EffectData* file, bool immediate);
    void stopActionFx2();
    // All 32, or only 16-31.
    void releaseEffectFiles(bool upperOnly);
    void openPopup(std::uint8_t kind, const Zizuz::Math::Vector3& offset, float height, float scale,
                   std::uint16_t flags);
    // Kind 255: whatever it shows.
    void closePopup(std::uint8_t kind, bool immediate);
    Popup* getPopup() const { return m_popup; }
    // A balloon that frees itself lets go of its character.
    void forgetPopup(const Popup* popup) {
        if (m_popup == popup) {
            m_popup = nullptr;
        }
    }
    // The balloon drawn at once into a pass of the character's own with the
    // pass's camera (only balloons opened for such passes draw there).
    void drawPopup(Zizuz::PCamera* view);
    Zizuz::Math::Vector3 getEmotionPosition() const;
    Zizuz::Math::Vector3 getPopupAnchor(std::uint8_t kind) const;
    float getSwoonBalloonScale() const;
    void emitFootprintNow(std::uint16_t kind);
    // One frame of the footsteps read off the body animation's frame.
    void updateFootsteps(float dt);
    void resetFootsteps();
    // A scripted step: the variation on the ground kind (0xFFFF the ground
    // underfoot, as the animation's steps take it).
    void playFootstep(std::uint16_t ground, std::uint32_t variation) override;
    EffectPlayWork* m_actionFx = nullptr;
    EffectPlayWork* m_actionFx2 = nullptr;
    // The chain drawn from a linked monster to the next one of its battle.
    EffectPlayWork* m_chainEffect = nullptr;
    // The footstep block: timer, variant 0-3, last frame (99999 none).
    float m_footstepTimer = 0.0f;
    std::uint8_t m_footstepVariant = 0;
    std::int32_t m_lastFootstepFrame = 99999;

    // ---- Gravity, ground contact and pushes ----
    // One ground step: falling by 0.5 x 9.8 x t^2, landing within 0.4,
    // put onto the ground in a scripted move or with snap.
    void updateGravity(float dt, bool snap);
    void snapToGround() { updateGravity(0.0f, true); }
    void setGroundContact(std::uint8_t mode, float front, float back);
    void resetStepSmoothing();
    // True when the way is free: no blocking volume of the field at `to`,
    // and the cylinder of the radius and half the height swept through the
    // world; out takes the hit.
    bool probeMove(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, CharSweepHit* out);
    // A convex sweep of a shape (kinds 0-5, char_physics.h) with the
    // character's pass rules; true on a hit.
    bool sweepShape(CharSweepHit* out, std::int32_t kind, const Zizuz::Math::Vector3& size,
                    const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to,
                    const Zizuz::Math::Vector3& fromRotation, const Zizuz::Math::Vector3& toRotation,
                    std::uint16_t mask) const;
    bool sweepShape(CharSweepHit* out, std::int32_t kind, const Zizuz::Math::Vector3& size,
                    const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask) const;
    // An unturned box at the position tested against the world, contacts
    // of any slope counting; out's point takes the contact's.
    bool boxContactTest(CharContact* out, float halfWidth, float halfHeight, const Zizuz::Math::Vector3& position,
                        std::uint16_t mask) const;
    // Eight horizontal rays of 0.95 x radius from position + offset against
    // the walls (roles 1-3, not intangible): the summed push-out, each
    // distinct wall normal counting radius x 0.4; false without a wall.
    bool probeWallRing(const Zizuz::Math::Vector3& position, const Zizuz::Math::Vector3& offset,
                       Zizuz::Math::Vector3* out);
    // To `to`, or along the wall in the way; characters run into are touched
    // and, when pushable, pushed.
    void slideMove(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to);
    void decayCarry(float dt);
    void pushStep(float dt);
    void slideDownSlope(float dt);
    bool isFalling() const { return m_fallTime > 0.0f; }
    float m_fallTime2 = 0.0f;
    float m_groundHeight = 0.0f;
    float m_slopeSamples[3] = {};
    std::uint32_t m_slopeIndex = 0;
    std::uint32_t m_slopeCount = 0;

    std::uint32_t m_moveFlags = 0;
    Zizuz::Math::Vector3 m_moveTarget = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::int16_t m_moveKind = 0;
    std::uint16_t m_arrivalTurnMode = 0;
    float m_arrivalTurnSpeed = 0.0f;
    Zizuz::Math::Vector3 m_jumpVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_jumpMinVelocity = 0.0f;
    float m_jumpGravityScale = 0.0f;
    float m_moveEaseElapsed = 1.0f;
    float m_moveEaseTime = 0.0f;
    float m_turnEaseElapsed = 1.0f;
    float m_turnEaseTime = 0.0f;
    float m_slowdownDistance = 0.0f;
    float m_slowdownFloor = 0.1f;
    std::uint8_t m_slowdownActive = 0;
    float m_turnRate = 0.0f;
    float m_turnAcceleration = 0.0f;
    std::uint16_t m_turnTargetId = kNoId;

    // ---- Field monster and follower behaviour ----
    struct MonsterData {
        std::int32_t m_kind = 0;
        std::uint16_t m_noticeDistance = 2;
        std::uint16_t m_noticeAngle = 0;
        float m_walkSpeed = 0.0f;
        float m_runSpeed = 0.0f;
        float m_turnSpeed = 0.0f;
        float m_movingTurnSpeed = 0.0f;
    };
    // The ani script's "FieldMonsterData" record; false without one whole
    // inside the image.
    bool readMonsterData(MonsterData& out) const;
    void changeAction(std::int32_t action, std::int32_t force);
    // The notice test: the player when noticed (the action changed), else null.
    CharWork* noticeCheck(CharWork* player, bool lineOfSight);
    // 0 moving, 1 arrived, 2 blocked twice.
    std::int32_t chaseStep(const Zizuz::Math::Vector3& goal, float turnSpeed, float radius, float dt, bool slowWhenFar,
                           bool backwards);
    void followerUpdate(CharWork* player, float dt);
    // A leader's four formation slots and the places around them (on the
    // ground unless the leader has none or floats).
    struct Formation {
        Zizuz::Math::Vector3 m_slots[4];
        float m_distance = 0.0f;
        float m_angleDegrees = 0.0f;
        ObjectBase* m_leader = nullptr;
    };
    void setFormation(ObjectBase* leader, float x, float y, float z, float width, float depth, float distance,
                      float angleDegrees);
    Zizuz::Math::Vector3 formationPoint(std::int32_t code, float turnDegrees) const;
    Zizuz::Math::Vector3 formationCentre(std::int32_t code) const;
    Zizuz::Math::Vector3 formationPlace(std::int32_t code, float turnDegrees, bool centre) const;
    Formation m_formation;
    // The ani script's "FieldFollowData" record; the defaults without one.
    struct FollowData {
        float m_keepDistance = 1.0f;
        float m_angleDegrees = 0.0f;
        float m_startDistance = 2.0f;
        float m_slowDistance = 2.0f;
        float m_snapDistance = 8.0f;
    };
    bool readFollowData(FollowData& out) const;
    // The record of that size lies whole inside the ani script's image.
    bool isRecordInImage(const std::uint8_t* record, std::uint32_t size) const;
    // The field attacker's frame (role 5) and its step toward its slot.
    void attackerUpdate(CharWork* player, float dt);
    void formationFollowStep(CharWork& target, float dt);
    void escortFollowStep(CharWork& target, float dt);
    bool isOutsideCone(const Zizuz::Math::Vector3& point, float coneDegrees) const;
    // The player's level at least 10 over the monster's (5 with the party's
    // ability when asked); false without a player or for ids from 64.
    bool isOutclassed(const CharWork* player, bool withAbility) const;
    // The follower's idle animation waits anew.
    void resetIdleTimer() { m_idleTimer = -1.0f; }
    // The field monster's frame by its action.
    void monsterUpdate(CharWork* player, float dt);
    // Up to four random points around home until one has no wall before
    // it; else the current position.
    Zizuz::Math::Vector3 pickWanderGoal();
    void chooseAfterNotice();
    Zizuz::Math::Vector3 m_wanderGoal = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    void resetToHome();
    Zizuz::Math::Vector3 pointAround(float distance, float angle) const;
    std::uint16_t m_actionId = 0;
    std::uint16_t m_pendingActionId = 0;
    std::uint16_t m_actionStep = 0;
    std::uint16_t m_blockCount = 0;
    float m_actionTimer = 0.0f;
    float m_swoonTime = 0.0f;
    std::uint16_t m_followTargetId = kNoId;
    std::uint8_t m_actionDone = 0;
    float m_idleTimer = -1.0f;
    // ---- Field attacks: what a hit reads and leaves on the character ----
    struct FieldCombat {
        // The monster's level, knock-back factor and four attribute values.
        std::uint16_t level = 1;
        float knockBackFactor = 1.0f;
        std::uint8_t attributes[4] = {};
        // Seconds before the next hit counts, and of the stun the last hit gave.
        float hitDelay = 0.0f;
        float stunTime = 0.0f;
        std::uint16_t reaction = 0;
        // Beaten by a field attack (instant defeat).
        std::uint8_t defeated = 0;
        // Rewards when beaten on the field: two item drops and 8 Shardel amounts.
        FieldMonsterReward reward;
        std::uint32_t shardel[8] = {};
        // Flag 0x100 of the data: the body is not tested, only its sub-spheres.
        std::uint8_t noBodyTest = 0;
        // Sub-shapes around the position (only spheres are tested).
        static constexpr std::uint32_t kSubShapeCount = 4;
        HitShape subShapes[kSubShapeCount];
        std::uint8_t subShapeCount = 0;
        // A test that says the character cannot be hit now (null: it can).
        bool (*notHittable)(const CharWork& character) = nullptr;
    };
    FieldCombat m_combat;
    // A velocity away along the direction with the strength.
    void knockBack(const Zizuz::Math::Vector3& direction, float strength);
    // The character data record's flag word.
    std::uint32_t m_charDataFlags = 0;
    bool isRareMonster() const { return (m_charDataFlags & 0x20000000u) != 0; }
    bool isGoldenMonster() const { return (m_charDataFlags & 0x40000000u) != 0; }
    bool isStrongMonster() const { return (m_charDataFlags & (0x80000u | 0x1000u)) != 0; }
    // ---- Encounters: a monster's battles (battle set, monster set), its
    // battle value, the bank monster's name and use, the player's grace ----
    struct BattleEntry {
        std::uint16_t battleSet = 0xFFFF;
        std::uint16_t monsterSet = 0;
    };
    static constexpr std::uint32_t kBattleEntryCapacity = 8;
    BattleEntry m_battleEntries[kBattleEntryCapacity];
    std::uint8_t m_battleEntryCount = 0;
    std::int32_t m_battleValue = 0;
    char m_bankName[16] = {};
    std::uint8_t m_bankInUse = 0;
    // The battle's fighter this character shows while a battle runs (the
    // battle links the two both ways), else null.
    BattleCharWork* m_battleWork = nullptr;
    // The scale the character's effects play at, and its blob shadow's size
    // as the battle sets them for a fighter made from its rows.
    float m_effectScale = 1.0f;
    float m_shadowSize = 0.0f;
    // Seconds before a touch starts a battle again (counted down by the character).
    float m_graceTimer = 0.0f;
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
    // Position minus previous position, as the frame's bookkeeping left it.
    Zizuz::Math::Vector3 m_stepVector = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_pushVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_carryVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_frameDisplacement = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_groundNormal = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    CollisionOwner* m_groundObject = nullptr;
    char m_displayName[48] = {};
    char m_altDisplayName[48] = {};
    // The key a mini-game gives the character (15 characters).
    char m_keyName[16] = {};
    char m_talkFunctionName[32] = {};
    char m_cardGameTalkFunctionName[32] = {};
    KX3Script* m_talkScript = nullptr;
    std::uint16_t m_chrId;
    std::uint16_t m_modelChrId = kNoId;
    std::uint8_t m_characterRole = kRoleOrdinary;
    std::int32_t m_unread999 = 999;
    std::uint8_t m_offsetIsLocal = 0;
    std::uint16_t m_baseChrId = kNoId;
    std::int32_t m_scriptValue9 = -1;
    std::uint16_t m_iconChrId = kNoId;
    std::uint16_t m_readyPartnerId = kNoId;
    // The partner set_pairgear pairs the character with.
    std::uint16_t getGearPartner() const override { return m_gearPartnerId; }
    void setGearPartner(std::uint16_t id) override { m_gearPartnerId = id; }
    // The equipment and attachment commands.
    ObjectBase* asObject() override { return this; }
    void setJointEnabled(const char* name, bool on) override { enableIkChains(0, name, on, 0.0f); }
    std::uint16_t m_gearPartnerId = kNoId;
    std::int32_t m_actionState = kActionIdle;
    float m_turnSpeed = 10.0f;
    float m_wanderRadius = 6.0f;
    float m_leashRadius = 20.0f;
    float m_aiCountdown = 0.0f;
    Zizuz::Math::Vector3 m_moveGoal = Zizuz::Math::Vector3(-99999.0f, -99999.0f, -99999.0f);
    // The face double: owned, updated and released by this character, and
    // given every equipment change made on it.
    CharWork* m_subCharacter = nullptr;
    Zizuz::Math::Vector3 m_homePosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_spawnPosition = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_spawnRotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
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
    Zizuz::Math::Vector3 m_nameOffset = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint8_t m_standType = 0;
    Zizuz::PArray<float> m_standPoints;
    // Owned, in creation order.
    Zizuz::PArray<CharFootIk*> m_footIk;
    CharFootIk* findFootIk(const char* goalName) const;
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
    // The map's water splash test (maps with water only); owned.
    WaterSplashState* m_waterState = nullptr;
    std::uint8_t m_isFaceCharacter = 0;
    std::uint32_t m_classWord = 3;
    Zizuz::PArray<EquipObject*> m_equipment;
    void updateEquipment(float dt);
    void updateEquipmentColours(float dt);

    // ---- Set by the field map's character factory and seats ----
    std::uint8_t m_rowMarker = 0;
    // The step-up height and its two neighbouring values.
    float m_stepUpHeight[3] = {};
    std::int8_t m_ridingSeat = -1;
    float m_followAngle = 0.0f;
    float m_followDistance = 0.0f;
    std::uint8_t m_stageValue = 0;
    std::uint8_t m_stageValueSet = 0;
    char m_talkScriptName[64] = {};
    // Set by construction and put back after battles with the face.
    float m_faceRestValue = 0.4f;
    // What the field's talk target reads.
    std::uint8_t m_talkable = 1;
    // Seconds the head stays turned to the leader who came close.
    float m_talkLookTime = 0.0f;
    std::uint8_t m_fieldPopupType = 0;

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
    void lookStep(float dt) { updateHeadLook(dt); }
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
    FDaeControlJoint* m_headJoint = nullptr;
    Zizuz::PArray<std::uint16_t> m_soundIds;
    Zizuz::PArray<SpawnedChar>* m_spawnedChars = nullptr;
    ScriptScnThread m_threads[kThreadCount];
    ScriptScnThread m_linkTalkThread;
    KX3Script* m_ownScript = nullptr;
    const std::uint8_t* m_fieldMonsterData = nullptr;
    const std::uint8_t* m_fieldFollowData = nullptr;
    MovePath m_movePath;
    // ---- Clip binding steps ----
    bool readScriptClipEntry(std::uint32_t index, AnimeClipTableEntry& out) const;
    void gatherClipUses(const char* functionName, Zizuz::PArray<ClipNameText>& out, ClipNameText* visited,
                        std::uint32_t depth);
    // "PREFIX_CLIP_CLIP" from the package name up to its last "_"; false,
    // with a line, when the package has no "_", a prefix over 32 characters
    // or the symbol does not fit its 64 bytes.
    bool formClipSymbol(const char* assetName, const char* clipName, char* symbol) const;
    bool canBindClips(const char* assetName) const;
    void bindEntries(const Zizuz::PArray<AnimeClipTableEntry>& entries, std::int32_t group, bool byFunction);
    void bindLoadedClip(FAsset* asset, const char* packageName, const char* clipName, std::int32_t group,
                        bool byFunction);
    void bindClipByName(const char* assetName, const char* clipName, std::int32_t group);
    void bindWholePackage(const char* assetName, std::int32_t group);
    void finishBinding(std::uint32_t clipCountBefore, bool recompile);
    void releaseBoundClip(BoundClip* node, std::uint32_t references);
    static void dropAssetReference(std::uint32_t groupHash, std::uint32_t assetHash);
    bool findMotionPackage(char* out, std::uint32_t capacity) const;
    bool createAnimationSet();
    void releaseAnimationSet();
    Zizuz::PAnimation::PAnimationSet* m_animationSet = nullptr;
    BoundClip* m_boundClips = nullptr;
    EffectPlayWork* m_effectSlots[kEffectSlotCount] = {};
    KX3EffectData* m_attachedEffects[kEffectFileCount] = {};
    Popup* m_popup = nullptr;
    Zizuz::PArray<EffectLoadRequest*> m_pendingEffectLoads;
    Zizuz::PArray<AnimeClipTableEntry> m_clipTable;
    const std::uint8_t* m_scriptClipTable = nullptr;

    // The partner walk of isReady guards against a chain that comes back.
    std::uint8_t m_readyVisiting = 0;
};

// The character's status-table name (at most 15 characters; null: empty).
void setChrStatusName(CharWork* character, const char* name);
// The eased scalar toward the target over the seconds along the curve; at
// once with 0. A null character is ignored.
void setChrEasedScalar(CharWork* character, float target, float seconds, std::int32_t curve);
