// The field camera: an engine perspective camera extended with the game's
// camera state. Setters start animated values; the per-frame steps advance
// them, follow the player, keep the eye out of walls, smooth, blend cuts and
// build the view from the output parameters (kx3_camera_follow.cpp,
// kx3_camera_view.cpp, kx3_camera_keys.cpp).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"
#include "framework/core/lerped_value.h"
#include "game/camera_effects/camera_param.h"
#include "game/camera_effects/camera_world.h"
#include "game/camera_effects/shake_channel.h"
#include "game/objects/object_base.h"

// A named camera of the map description; the manager's list holds them.
struct MapCamera : Zizuz::PMemoryBase {
    char name[16] = {};
    CameraParam paramsAlt;
    CameraParam paramsSmall;
};

// One key of a camera key track.
struct CameraKey {
    float value = 0.0f;
    float time = 0.0f;
    float splineB = 0.0f;
    float splineC = 0.0f;
    float splineD = 0.0f;
    float tangentOut = 0.0f;
    float tangentIn = 0.0f;
    std::uint8_t kind = 0;
};

// A key track: a count whose top bit marks a buffer the track does not own.
struct CameraKeyTrack {
    static constexpr std::uint32_t kNotOwned = 0x80000000u;
    std::uint32_t count() const { return m_count & ~kNotOwned; }
    const CameraKey& operator[](std::uint32_t n) const { return m_keys[n]; }
    CameraKey& operator[](std::uint32_t n) { return m_keys[n]; }

    std::uint32_t m_count = 0;
    CameraKey* m_keys = nullptr;
};

// The hit of a sphere sweep: normal, sphere centre and hit point, each in a
// 16-byte slot.
struct CameraSweepHit {
    float normal[4] = {};
    float centre[4] = {};
    float point[4] = {};
};

class KX3CameraMngr : public Zizuz::PCameraPerspective, public KX3Interface {
public:
    // Control flag bits.
    static constexpr std::uint32_t kFollowOff = 0x4;
    static constexpr std::uint32_t kLookAround = 0x8;
    static constexpr std::uint32_t kSmoothingOff = 0x10;
    static constexpr std::uint32_t kSnap = 0x20;
    static constexpr std::uint32_t kNoWallSweep = 0x40;
    static constexpr std::uint32_t kDuctFlag = 0x80;
    static constexpr std::uint32_t kNoSway = 0x800;
    static constexpr std::uint32_t kNoSideSweep = 0x2000;
    static constexpr std::uint32_t kFastSmoothing = 0x4000;
    static constexpr std::uint32_t kUsePlayerRotation = 0x8000;
    static constexpr std::uint32_t kNoAutoPitch = 0x10000;
    static constexpr std::uint32_t kNoAutoTurn = 0x20000;
    // The angle loop flag.
    static constexpr std::uint16_t kAngleLoop = 0x8;
    // Parameter slots.
    static constexpr std::uint32_t kSlotCount = 4;
    static constexpr std::uint32_t kLiveSlot = 2;
    static constexpr std::uint32_t kFollowSlot = 3;
    static constexpr std::uint32_t kTrackCount = 8;
    // The filter masks of the camera's sweeps and ground rays.
    static constexpr std::uint16_t kSweepMask = 0x1D12;
    static constexpr std::uint16_t kGroundRayMask = 0x1802;

    KX3CameraMngr();
    KX3CameraMngr(const KX3CameraMngr& other);
    KX3CameraMngr& operator=(const KX3CameraMngr& other);
    ~KX3CameraMngr() override;

    // The world the camera reads; null for the neutral one.
    void setWorld(CameraWorld* world) { m_world = world; }
    CameraWorld& world() const { return m_world != nullptr ? *m_world : CameraWorld::neutral(); }

    // ---- Set-up ----
    void initialize();
    void reset();

    // ---- Moving the camera ----
    void setTarget(const Zizuz::Math::Vector3& point, float time, std::int32_t kind, std::uint32_t flags);
    void setEye(const Zizuz::Math::Vector3& point, float time, std::int32_t kind, std::uint32_t flags);
    void setFollowTarget(const Zizuz::Math::Vector3& point, float time, std::int32_t kind, std::uint32_t flags);
    void setTargetOffset(const Zizuz::Math::Vector3& offset, float time, std::int32_t kind);
    // (pitch, yaw, roll).
    void setAngles(const Zizuz::Math::Vector3& angles, float time, std::int32_t kind, std::uint32_t flags);
    void setDistance(float distance, float time, std::int32_t kind, std::uint32_t flags);
    void changeFov(float fov, float time, std::int32_t kind);
    void setFov(float fov) { live().fov = fov; }
    void setDistanceDirect(float distance) { live().distance = distance; }
    void setAnglesDirect(float pitch, float yaw, float roll);
    void setTargetPosition(const float point[3], bool recomputeEye = false);
    void setFollowTargetPosition(const Zizuz::Math::Vector3& point) { m_followTarget = point; }
    void setFollowOffset(const Zizuz::Math::Vector3& offset);
    void requestSnap() { m_flags |= kSnap; }
    bool isSnapRequested() const { return (m_flags & kSnap) != 0; }
    void setFlags(std::uint32_t bits) { m_flags |= bits; }
    void clearFlags(std::uint32_t bits) { m_flags &= ~bits; }
    std::uint32_t getFlags() const { return m_flags; }
    // The second control word, set and cleared directly (the character
    // viewer's 0x20 while it runs).
    void setSecondFlags(std::uint32_t bits) { m_secondFlags |= bits; }
    void clearSecondFlags(std::uint32_t bits) { m_secondFlags &= ~bits; }
    std::uint32_t getSecondFlags() const { return m_secondFlags; }
    void setNearClip(float distance);
    void setFarClip(float distance);
    void blockAutoPitch();
    void setForcedTurnStep(float step) { m_forcedTurnStep = step; }
    void setFieldMode(std::int32_t value) { m_fieldMode = value; }
    std::int32_t getFieldMode() const { return m_fieldMode; }
    void setBattleViewFlag(std::uint8_t value) { m_battleViewFlag = value; }
    std::uint8_t getBattleViewFlag() const { return m_battleViewFlag; }
    // The eye height from the player record: head node height over the
    // position, else the height value - 0.2; 1.5 without a player.
    float setEyeHeight(const CameraPlayer* player);
    float getEyeHeight() const { return m_eyeHeight; }
    void setEyeHeightValue(float height) { m_eyeHeight = height; }
    void attachObject(ObjectBase* object) { m_attachedObject = object; }
    // Three values an event's end zeroes after the reset; what they control
    // is settled where they are read.
    float m_eventValues[3] = {};
    void clearEventValues() { m_eventValues[0] = m_eventValues[1] = m_eventValues[2] = 0.0f; }
    // Not read by the camera; kept for the field.
    void setDistanceFactor(float factor) { m_spareFactor = factor; }
    float getDistanceFactor() const { return m_spareFactor; }
    // A value a mini-game leaves for the field's camera (0 after the boat
    // course); the camera does not read it.
    void setAuxValue(float value) { m_auxValue = value; }
    float getAuxValue() const { return m_auxValue; }

    // ---- Parameter slots ----
    void loadPreset(std::uint32_t index);
    void savePreset(std::uint32_t index);
    CameraParam& getParam() { return m_params[kLiveSlot]; }
    // A whole parameter record made the current parameters.
    void setParams(const CameraParam& record) { m_params[kLiveSlot] = record; }
    const CameraParam& getParam() const { return m_params[kLiveSlot]; }
    CameraParam& getSlot(std::uint32_t n) { return m_params[n < kSlotCount ? n : kLiveSlot]; }
    CameraParam& getFollowParam() { return m_params[kFollowSlot]; }
    const CameraParam& getFollowParam() const { return m_params[kFollowSlot]; }
    const CameraParam& getOutput() const { return m_output; }

    // ---- Queries ----
    static Zizuz::Math::Vector3 calcEyePosition(const Zizuz::Math::Vector3& target, float distance, float yaw,
                                                float pitch);
    float getTargetDistance() const;
    Zizuz::Math::Vector3 getTargetTarget() const;
    Zizuz::Math::Vector3 getTargetAngles() const;
    float distanceForHeight(float height, float fov) const;
    bool isNearView() const { return m_zoomBlend.current < 0.1f; }
    std::uint16_t getAngleLoopFlags() const { return m_angleLoopFlags; }
    void clearAngleLoopFlags(std::uint16_t bits) { m_angleLoopFlags = static_cast<std::uint16_t>(m_angleLoopFlags & ~bits); }
    Zizuz::Math::Vector3 getLiveEye() const { return vec(live().eye); }
    Zizuz::Math::Vector3 getLiveTarget() const { return vec(live().target); }
    Zizuz::Math::Vector3 getFollowTarget() const { return m_followTarget; }
    Zizuz::Math::Vector3 getViewDirection() const { return m_viewDirection; }
    Zizuz::Math::Vector3 getWallHitEye() const { return m_wallHitEye; }
    const Zizuz::Math::Vector4& getShakeOffset() const { return m_shakeOffset; }
    // The offset the shakes and the walk sway left on the view until the
    // next timed step computes it again.
    void setShakeOffset(const Zizuz::Math::Vector4& offset) { m_shakeOffset = offset; }
    float getFollowDistanceBlend() const { return m_followDistanceBlend; }
    float getStandingTimer() const { return m_standingTimer; }
    float getSmoothingRate() const { return m_smoothingRate.current; }
    bool isSmoothingMoving() const { return m_smoothingMoving != 0; }

    // ---- Named cameras of the map ----
    // The list owns them; false (camera deleted) when it cannot grow.
    bool addMapCamera(MapCamera* camera);
    std::uint32_t getMapCameraCount() const { return m_namedEntries.count(); }
    const MapCamera* getMapCamera(std::uint32_t n) const { return n < m_namedEntries.count() ? m_namedEntries[n] : nullptr; }
    const MapCamera* findNamedEntry(const char* name) const;
    void clearNamedEntries();

    // ---- System settings and zoom ----
    void applySystemSettings(bool immediate);
    void setZoomBlend(float value, float time);
    float getZoomBlend() const { return m_zoomBlend.current; }

    // ---- The frame (kx3_camera_follow.cpp) ----
    void beginFrame();
    void advanceAnimations(float dt);
    void syncLiveParams(float dt);
    void update(float dt);
    bool applyManualInput(float dt);
    // False without a physics world or without a hit.
    bool sweepSphere(CameraSweepHit* out, float radius, const Zizuz::Math::Vector3& from,
                     const Zizuz::Math::Vector3& to, std::uint16_t mask) const;
    void updateSmoothingRate(float dt);
    void smooth(float dt);
    void updateLookAround(float dt);
    // The field map's camera step with no menu open: animations, follow,
    // smoothing, blend and the view (or the look-around chain).
    void stepFrame(float dt, float aspect);

    // ---- Shakes, blends and the view (kx3_camera_view.cpp) ----
    void shake(const Zizuz::Math::Vector4& amplitude, float stepInterval, float hold, float fadeIn, float fadeOut,
               std::uint32_t kind, std::uint32_t channel);
    const ShakeChannel& getShakeChannel(std::uint32_t n) const { return m_shakes[n < 3 ? n : 0]; }
    void stopShake(std::uint32_t channel) {
        if (channel < 3) {
            m_shakes[channel].stop();
        }
    }
    Zizuz::Math::Vector4 computeWalkSway(float dt);
    void startBlend(float duration, std::int32_t kind);
    void applyBlend(float dt);
    bool isBlending() const { return m_blendDuration != 0.0f; }
    void updateViewMatrix(bool useOutput, bool withShake);
    // The live eye and target as the view at once, for an owner that places
    // the camera itself after the field's step (the character viewer): no
    // follow, smoothing, blend or shake.
    void showLiveView();
    bool isSphereVisible(const Zizuz::Math::Vector3& centre, float radius) const;
    bool isBusy(std::uint32_t mask) const;
    void unproject(float x, float y, Zizuz::Math::Vector3& nearOut, Zizuz::Math::Vector3& farOut) const;
    // A view given by another camera (the field's own until the manager's
    // view is built): world transform and view-projection.
    void setView(const Zizuz::Math::Matrix4& worldTransform, const Zizuz::Math::Matrix4& viewProjection);
    bool hasView() const { return m_hasView; }
    Zizuz::Math::Vector3 getEye() const { return m_worldTransform.m_matrix.getTranslation(); }
    const Zizuz::Math::Vector4& getFrustumPlane(std::uint32_t n) const { return m_planes[n < 6 ? n : 0]; }
    const Zizuz::PWorldMatrix& getWorldTransform() const { return m_worldTransform; }
    const Zizuz::Math::Matrix4& getRotationMatrix() const { return m_rotationMatrix; }
    const Zizuz::Math::Matrix4& getYawMatrix() const { return m_yawMatrix; }
    const Zizuz::Math::Matrix4& getSecondViewProjection() const { return m_secondViewProjection; }
    Zizuz::Math::Vector3 getShakenEye() const { return m_shakenEye; }

    // ---- Key-frame animation (kx3_camera_keys.cpp) ----
    void beginKeyRecording();
    // 13 when the track cannot grow (it keeps its keys), else 0.
    std::int32_t addKey(float value, float time, std::uint32_t track, std::int32_t kind);
    void prepareKeyAnimation();
    void startKeyAnimation(const ObjectBase* anchor, const Zizuz::PScene::PNode* anchorNode);
    void playKeyAnimation(float dt);
    void clearKeyAnimation();
    bool isKeyRecording() const { return m_keyRecording != 0; }
    std::uint32_t getKeyPlayMask() const { return m_keyPlayMask; }
    const CameraKeyTrack& getKeyTrack(std::uint32_t n) const { return m_keyTracks[n < kTrackCount ? n : 0]; }

private:
    static Zizuz::Math::Vector3 vec(const float v[3]) { return Zizuz::Math::Vector3(v[0], v[1], v[2]); }
    static void put(float out[3], const Zizuz::Math::Vector3& v) {
        out[0] = v.getX();
        out[1] = v.getY();
        out[2] = v.getZ();
    }
    CameraParam& live() { return m_params[kLiveSlot]; }
    const CameraParam& live() const { return m_params[kLiveSlot]; }
    void copyFrom(const KX3CameraMngr& other);
    void releaseOwned();
    float liveTrackValue(std::uint32_t track) const;
    void setupSecondaryCamera();
    // The output's pitch and yaw as its eye and target give them.
    void takeOutputAnglesFromView();

    CameraWorld* m_world = nullptr;
    std::uint32_t m_flags = 0;
    std::uint32_t m_secondFlags = 0;
    std::uint16_t m_angleLoopFlags = 0;
    Zizuz::Math::Vector3 m_viewDirection = Zizuz::Math::Vector3::zAxis();
    Zizuz::Math::Vector3 m_followTarget = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_previousEye = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_previousTarget = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_previousFollowTarget = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_targetVelocity = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_shakenEye = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_shakenTarget = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector4 m_shakeOffset = Zizuz::Math::Vector4::zero();
    Zizuz::Math::Vector3 m_wallHitEye = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_sway = Zizuz::Math::Vector3::zero();
    float m_previousFov = 0.6981317f;
    float m_sideOffsetMarker = 0.0f;
    float m_eyeHeight = 0.0f;
    float m_frameTime = 0.0f;
    float m_spareDistance = 10.0f;
    float m_swayPhase = 0.0f;
    Zizuz::Math::Vector3 m_blendStartEye = Zizuz::Math::Vector3::zero();
    Zizuz::Math::Vector3 m_blendStartTarget = Zizuz::Math::Vector3::zero();
    float m_blendStartFov = 0.0f;
    float m_blendStartRoll = 0.0f;
    float m_blendElapsed = 0.0f;
    float m_blendDuration = 0.0f;
    std::int32_t m_blendKind = 3;
    float m_spareFactor = 1.0f;
    float m_auxValue = 0.0f;
    float m_followDistanceBlend = 1.0f;
    float m_standingTimer = 0.0f;
    float m_pitchAdjustRate = 1.0f;
    float m_yawSpeed = 0.0f;
    float m_pitchSpeed = 0.0f;
    float m_resetCooldown = 0.0f;
    Zizuz::PWorldMatrix m_worldTransform;
    Zizuz::Math::Matrix4 m_rotationMatrix = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_yawMatrix = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_secondaryBasisMatrix = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_previousViewProjection = Zizuz::Math::Matrix4::identity();
    Zizuz::Math::Matrix4 m_secondViewProjection = Zizuz::Math::Matrix4::identity();
    LerpedValue<Zizuz::Math::Vector3> m_eyeAnimation;
    LerpedValue<Zizuz::Math::Vector3> m_targetAnimation;
    LerpedValue<Zizuz::Math::Vector3> m_followTargetAnimation;
    LerpedValue<Zizuz::Math::Vector3> m_targetOffsetAnimation;
    LerpedValue<Zizuz::Math::Vector3> m_angleAnimation;
    LerpedValue<float> m_distanceAnimation;
    LerpedValue<float> m_fovAnimation;
    LerpedValue<float> m_smoothingRate;
    LerpedValue<float> m_zoomBlend;
    std::uint8_t m_battleViewFlag = 1;
    ShakeChannel m_shakes[3];
    CameraKeyTrack m_keyTracks[kTrackCount];
    float m_keyTime = 0.0f;
    std::uint32_t m_keyPlayMask = 0;
    float m_keyUnwrapAngles[3] = {};
    const ObjectBase* m_keyAnchor = nullptr;
    const Zizuz::PScene::PNode* m_keyAnchorNode = nullptr;
    float m_forcedTurnStep = 0.0f;
    std::uint8_t m_lookAroundSpring = 1;
    Zizuz::PCameraPerspective m_secondaryCamera;
    Zizuz::PWorldMatrix m_secondaryBasis;
    CameraParam m_params[kSlotCount];
    Zizuz::PArray<MapCamera*> m_namedEntries;
    CameraParam m_output;
    ObjectBase* m_attachedObject = nullptr;
    Zizuz::Math::Vector4 m_planes[6] = {};
    std::int32_t m_fieldMode = 0;
    std::uint8_t m_anglesChanged = 0;
    std::uint8_t m_reservedByte = 0;
    std::uint8_t m_smoothingMoving = 0;
    std::uint8_t m_keyRecording = 0;
    bool m_hasView = false;
};
