// The camera manager's construction, copying, set-up and reset, the setters
// that start its animated values, its parameter slots, queries, named map
// cameras and the system settings it follows.
#include "game/camera_effects/kx3_camera_mngr.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/ascii_case.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/camera_functions.h"
#include "game/draw/draw_math.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Holds the field camera's state in parameter slots, with slot 2 as the live one, and an animated
// value beside each live quantity. A timed setter pins its animation to the present value and then
// gives it the goal. A zero time in setTarget, setEye, setAngles or setDistance also writes the
// live slot and, unless kSmoothingOff is passed, requests a snap. During key recording the target,
// angle, distance and field-of-view setters add keys instead and move nothing. initialize must
// fill the slots before it calls reset, since reset seeds the animations from the live slot.
KX3CameraMngr::KX3CameraMngr() {
    m_aspect = 1.0f;
    // A quarter of pi, 45 degrees in radians; set with the aspect before the projection is
    // updated.
    m_FOV = 0.7853982f;
    updateProjection();
    m_localToWorldMatrix = &m_worldTransform;
    // All four slots are set here, including the follow slot, which initialize later leaves as it
    // is.
    for (CameraParam& param : m_params) {
        param.init();
    }
    m_output.init();
    m_zoomBlend.set(1.0f, 0.0f, 0);
    m_battleViewFlag = 1;
    m_lookAroundSpring = 1;
    m_previousFov = 0.6981317f;
}

// The members start at their defaults, so there is nothing to release before copyFrom fills them.
KX3CameraMngr::KX3CameraMngr(const KX3CameraMngr& other)
    : Zizuz::PCameraPerspective(other), KX3Interface(other) {
    copyFrom(other);
}

KX3CameraMngr& KX3CameraMngr::operator=(const KX3CameraMngr& other) {
    // On self-assignment releaseOwned would clear the very tracks and list that copyFrom is about
    // to read.
    if (this != &other) {
        // This has to come before copyFrom, which overwrites the track pointers without freeing
        // the buffers behind them.
        releaseOwned();
        Zizuz::PCameraPerspective::operator=(other);
        copyFrom(other);
    }
    return *this;
}

KX3CameraMngr::~KX3CameraMngr() { releaseOwned(); }

// Member-wise, with deep copies of the key tracks and a new buffer of the
// same named records; the engine cameras point at this object's own
// transforms, never at the source's.
void KX3CameraMngr::copyFrom(const KX3CameraMngr& o) {
    // The world is borrowed, as are the key anchor, its node and the attached object below: only
    // the addresses are copied, so both cameras refer to the same objects.
    m_world = o.m_world;
    m_flags = o.m_flags;
    m_angleLoopFlags = o.m_angleLoopFlags;
    m_viewDirection = o.m_viewDirection;
    m_followTarget = o.m_followTarget;
    m_previousEye = o.m_previousEye;
    m_previousTarget = o.m_previousTarget;
    m_previousFollowTarget = o.m_previousFollowTarget;
    m_targetVelocity = o.m_targetVelocity;
    m_shakenEye = o.m_shakenEye;
    m_shakenTarget = o.m_shakenTarget;
    m_shakeOffset = o.m_shakeOffset;
    m_wallHitEye = o.m_wallHitEye;
    m_sway = o.m_sway;
    m_previousFov = o.m_previousFov;
    m_sideOffsetMarker = o.m_sideOffsetMarker;
    m_eyeHeight = o.m_eyeHeight;
    m_frameTime = o.m_frameTime;
    m_spareDistance = o.m_spareDistance;
    m_swayPhase = o.m_swayPhase;
    m_blendStartEye = o.m_blendStartEye;
    m_blendStartTarget = o.m_blendStartTarget;
    m_blendStartFov = o.m_blendStartFov;
    m_blendStartRoll = o.m_blendStartRoll;
    m_blendElapsed = o.m_blendElapsed;
    m_blendDuration = o.m_blendDuration;
    m_blendKind = o.m_blendKind;
    m_spareFactor = o.m_spareFactor;
    m_followDistanceBlend = o.m_followDistanceBlend;
    m_standingTimer = o.m_standingTimer;
    m_pitchAdjustRate = o.m_pitchAdjustRate;
    m_yawSpeed = o.m_yawSpeed;
    m_pitchSpeed = o.m_pitchSpeed;
    m_resetCooldown = o.m_resetCooldown;
    m_worldTransform = o.m_worldTransform;
    m_rotationMatrix = o.m_rotationMatrix;
    m_yawMatrix = o.m_yawMatrix;
    m_secondaryBasisMatrix = o.m_secondaryBasisMatrix;
    m_previousViewProjection = o.m_previousViewProjection;
    m_secondViewProjection = o.m_secondViewProjection;
    m_eyeAnimation = o.m_eyeAnimation;
    m_targetAnimation = o.m_targetAnimation;
    m_followTargetAnimation = o.m_followTargetAnimation;
    m_targetOffsetAnimation = o.m_targetOffsetAnimation;
    m_angleAnimation = o.m_angleAnimation;
    m_distanceAnimation = o.m_distanceAnimation;
    m_fovAnimation = o.m_fovAnimation;
    m_smoothingRate = o.m_smoothingRate;
    m_zoomBlend = o.m_zoomBlend;
    m_battleViewFlag = o.m_battleViewFlag;
    for (std::uint32_t n = 0; n < 3; ++n) {
        m_shakes[n] = o.m_shakes[n];
    }
    for (std::uint32_t n = 0; n < kTrackCount; ++n) {
        // count() strips the ownership bit, so the copy owns its buffer even where the source does
        // not: a source m_count of 0x80000005 gives five copied keys and an m_count of 5 here.
        const std::uint32_t count = o.m_keyTracks[n].count();
        m_keyTracks[n] = CameraKeyTrack();
        if (count == 0) {
            continue;
        }
        m_keyTracks[n].m_keys = new (std::nothrow) CameraKey[count];
        // When the allocation fails the track stays empty, with count 0 and a null buffer, and the
        // remaining tracks are still copied.
        if (m_keyTracks[n].m_keys == nullptr) {
            continue;
        }
        std::memcpy(static_cast<void*>(m_keyTracks[n].m_keys), o.m_keyTracks[n].m_keys, count * sizeof(CameraKey));
        // Set only once the buffer is filled, so a nonzero count goes with valid keys.
        m_keyTracks[n].m_count = count;
    }
    m_keyTime = o.m_keyTime;
    m_keyPlayMask = o.m_keyPlayMask;
    std::memcpy(m_keyUnwrapAngles, o.m_keyUnwrapAngles, sizeof m_keyUnwrapAngles);
    m_keyAnchor = o.m_keyAnchor;
    m_keyAnchorNode = o.m_keyAnchorNode;
    m_forcedTurnStep = o.m_forcedTurnStep;
    m_lookAroundSpring = o.m_lookAroundSpring;
    m_secondaryCamera = o.m_secondaryCamera;
    m_secondaryBasis = o.m_secondaryBasis;
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        m_params[n] = o.m_params[n];
    }
    m_namedEntries.reset();
    for (MapCamera* entry : o.m_namedEntries) {
        (void)m_namedEntries.pushBack(entry);
    }
    m_output = o.m_output;
    m_attachedObject = o.m_attachedObject;
    for (int n = 0; n < 6; ++n) {
        m_planes[n] = o.m_planes[n];
    }
    m_fieldMode = o.m_fieldMode;
    m_anglesChanged = o.m_anglesChanged;
    m_reservedByte = o.m_reservedByte;
    m_smoothingMoving = o.m_smoothingMoving;
    m_keyRecording = o.m_keyRecording;
    m_hasView = o.m_hasView;
    m_localToWorldMatrix = &m_worldTransform;
    m_secondaryCamera.m_localToWorldMatrix = &m_secondaryBasis;
}

// The named records are shared between copies: only clearNamedEntries frees
// them.
void KX3CameraMngr::releaseOwned() {
    m_namedEntries.reset();
    clearKeyAnimation();
}

// The secondary camera is handed the addresses of this object's own basis members, which is why
// copyFrom has to aim its matrix pointer again after copying it.
void KX3CameraMngr::setupSecondaryCamera() {
    // Eye and target both at the origin: the direction is left undefined and
    // nothing reads the secondary camera's view afterwards.
    createPerspectiveCamera(m_secondaryCamera, &m_secondaryBasis, &m_secondaryBasisMatrix, Vector3::zero(),
                            Vector3::zero(), 20.0f * FMath::kDegreesToRadians, 1.7777778f, 0.2f, 1000.0f);
    m_secondaryCamera.m_localToWorldMatrix = &m_secondaryBasis;
}

// The order matters: the slots take their defaults first, the blend start and reset then read the
// live slot, and the snap request comes after the flags have been cleared.
void KX3CameraMngr::initialize() {
    m_localToWorldMatrix = &m_worldTransform;
    m_spareDistance = 10.0f;
    m_followDistanceBlend = 1.0f;
    m_spareFactor = 1.0f;
    m_flags = 0;
    m_angleLoopFlags = 0;
    m_eyeHeight = 0.0f;
    m_yawSpeed = m_pitchSpeed = 0.0f;
    m_standingTimer = 1.0f;
    m_pitchAdjustRate = 1.0f;
    for (ShakeChannel& channel : m_shakes) {
        channel.stop();
    }
    // Stops before slot 3, so the follow parameters survive a new initialize; slots 0 to 2, the
    // live one among them, return to their defaults.
    for (std::uint32_t n = 0; n < kFollowSlot; ++n) {
        m_params[n].init();
    }
    m_output.init();
    m_followTarget = m_previousEye = m_previousTarget = m_previousFollowTarget = Vector3::zero();
    m_targetVelocity = Vector3::zero();
    m_shakeOffset = Zizuz::Math::Vector4::zero();
    m_wallHitEye = m_sway = Vector3::zero();
    m_swayPhase = 0.0f;
    m_resetCooldown = 0.0f;
    m_fieldMode = 0;
    m_attachedObject = nullptr;
    m_viewDirection = Vector3::zAxis();
    // The blend start is the live view itself, and the zero duration below makes isBlending false.
    m_blendStartEye = getLiveEye();
    m_blendStartTarget = getLiveTarget();
    m_blendStartFov = live().fov;
    m_blendStartRoll = live().roll();
    m_blendElapsed = m_blendDuration = 0.0f;
    m_blendKind = 3;
    reset();
    // Must come after m_flags is cleared above, or the request would be lost.
    m_flags |= kSnap;
    setupSecondaryCamera();
    m_rotationMatrix = m_yawMatrix = m_previousViewProjection = Matrix4::identity();
    m_smoothingRate.set(8.0f, 0.0f, 0);
    m_forcedTurnStep = 0.0f;
    m_lookAroundSpring = 1;
}

// Ends movement without moving the camera: the animations are set with zero time to the values the
// live slot and follow target hold now, and only the target offset goes back to zero. The
// parameter slots are not changed.
void KX3CameraMngr::reset() {
    m_pitchAdjustRate = 1.0f;
    m_yawSpeed = m_pitchSpeed = 0.0f;
    m_eyeAnimation.set(getLiveEye(), 0.0f, 0);
    m_targetAnimation.set(getLiveTarget(), 0.0f, 0);
    m_followTargetAnimation.set(m_followTarget, 0.0f, 0);
    m_angleAnimation.set(vec(live().angle), 0.0f, 0);
    m_targetOffsetAnimation.set(Vector3::zero(), 0.0f, 0);
    m_distanceAnimation.set(live().distance, 0.0f, 0);
    m_fovAnimation.set(live().fov, 0.0f, 0);
    m_angleLoopFlags = 0;
    // Only channel 0 is stopped, and in VR mode not even that; shakes on channels 1 and 2 run on
    // through a reset. initialize stops all three itself before it gets here.
    if (!world().isVrMode()) {
        m_shakes[0].stop();
    }
    clearKeyAnimation();
}

// ---- Moving the camera ----

void KX3CameraMngr::setTarget(const Vector3& point, float time, std::int32_t kind, std::uint32_t flags) {
    if (m_keyRecording != 0) {
        // Target keys go to tracks 0 to 2, angles to 3 to 5, distance to 6 and field of view to 7,
        // which fills the kTrackCount of 8. A key that cannot be added is dropped silently.
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            (void)addKey(point[static_cast<int>(axis)], time, axis, kind);
        }
        return;
    }
    // The first call, with zero time, makes the live target the start; the second gives the goal.
    // Without the first, the move would set out from whatever the animation last held.
    m_targetAnimation.set(getLiveTarget(), 0.0f, kind);
    m_targetAnimation.set(point, time, kind);
    if (time == 0.0f) {
        put(live().target, point);
        // The follow target jumps along with the live target, so the two agree after an immediate
        // move.
        m_followTarget = point;
        // The caller's flags use the same bit value as the control word, but here it only holds
        // back the snap request; m_flags does not gain kSmoothingOff.
        if ((flags & kSmoothingOff) == 0) {
            m_flags |= kSnap;
        }
    }
}

// There is no key track for the eye, so this acts at once even while keys are being recorded.
void KX3CameraMngr::setEye(const Vector3& point, float time, std::int32_t kind, std::uint32_t flags) {
    m_eyeAnimation.set(getLiveEye(), 0.0f, kind);
    m_eyeAnimation.set(point, time, kind);
    if (time == 0.0f) {
        put(live().eye, point);
        if ((flags & kSmoothingOff) == 0) {
            m_flags |= kSnap;
        }
    }
}

void KX3CameraMngr::setFollowTarget(const Vector3& point, float time, std::int32_t kind, std::uint32_t flags) {
    m_followTargetAnimation.set(m_followTarget, 0.0f, kind);
    m_followTargetAnimation.set(point, time, kind);
    if (time == 0.0f) {
        m_followTarget = point;
        if ((flags & kSmoothingOff) == 0) {
            m_flags |= kSnap;
        }
    }
}

// The offset has no counterpart in the live slot, so no start value is pinned first; the animation
// itself is its only store.
void KX3CameraMngr::setTargetOffset(const Vector3& offset, float time, std::int32_t kind) {
    m_targetOffsetAnimation.set(offset, time, kind);
}

void KX3CameraMngr::setAngles(const Vector3& angles, float time, std::int32_t kind, std::uint32_t flags) {
    if (m_keyRecording != 0) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            (void)addKey(angles[static_cast<int>(axis)], time, 3 + axis, kind);
        }
        return;
    }
    Vector3 goal = angles;
    const Vector3 current = vec(live().angle);
    // Only timed turns are unwrapped against the current angles. With a zero time or flag 0x20 the
    // goal is kept exactly as passed.
    if ((flags & 0x20) == 0 && time != 0.0f) {
        for (int axis = 0; axis < 3; ++axis) {
            goal[axis] = DrawMath::unwrapAngleNear(current[axis], goal[axis]);
        }
    }
    // A negative time asks for a looping turn: -2.0 sets kAngleLoop and runs with a time of 2.0. A
    // later call with a positive time does not clear the bit; reset and clearAngleLoopFlags do.
    if (time < 0.0f) {
        m_angleLoopFlags |= kAngleLoop;
        time = -time;
    }
    // Flag 0x1 lets only the yaw change and 0x2 only the pitch; both hold the roll. With both set,
    // the goal is the current angles and nothing turns.
    if ((flags & 0x1) != 0) {
        goal[0] = current[0];
        goal[2] = current[2];
    }
    if ((flags & 0x2) != 0) {
        goal[1] = current[1];
        goal[2] = current[2];
    }
    m_angleAnimation.set(current, 0.0f, kind);
    m_angleAnimation.set(goal, time, kind);
    if (time == 0.0f) {
        put(live().angle, goal);
        // The eye is moved as well, so that it agrees with the new angles at the live distance.
        // Angles are stored as pitch, yaw, roll while calcEyePosition takes yaw first, hence index
        // 1 before 0.
        put(live().eye, calcEyePosition(getLiveTarget(), live().distance, goal[1], goal[0]));
        if ((flags & kSmoothingOff) == 0) {
            m_flags |= kSnap;
        }
    }
}

void KX3CameraMngr::setDistance(float distance, float time, std::int32_t kind, std::uint32_t flags) {
    if (m_keyRecording != 0) {
        (void)addKey(distance, time, 6, kind);
        return;
    }
    if (time == 0.0f) {
        m_distanceAnimation.set(distance, 0.0f, kind);
        live().distance = distance;
        live().calcEye();
        if ((flags & kSmoothingOff) == 0) {
            m_flags |= kSnap;
        }
        return;
    }
    // From where the eye really is, which the stored distance need not say.
    m_distanceAnimation.set(Zizuz::Math::length(getLiveEye() - getLiveTarget()), 0.0f, kind);
    m_distanceAnimation.set(distance, time, kind);
}

// Takes no flags and never requests a snap, even when the change is immediate.
void KX3CameraMngr::changeFov(float fov, float time, std::int32_t kind) {
    if (m_keyRecording != 0) {
        (void)addKey(fov, time, 7, kind);
        return;
    }
    m_fovAnimation.set(live().fov, 0.0f, kind);
    m_fovAnimation.set(fov, time, kind);
    if (time == 0.0f) {
        live().fov = fov;
    }
}

// Writes the live angles alone: the eye stays where it is and the angle animation keeps its own
// values.
void KX3CameraMngr::setAnglesDirect(float pitch, float yaw, float roll) {
    live().angle[0] = pitch;
    live().angle[1] = yaw;
    live().angle[2] = roll;
}

void KX3CameraMngr::setTargetPosition(const float point[3], bool recomputeEye) {
    // The size is taken from the destination because point, as an array parameter, is really a
    // pointer and its sizeof would be that of an address.
    std::memcpy(live().target, point, sizeof live().target);
    // With recomputeEye the eye moves along with the target, keeping the live distance and angles;
    // otherwise it stays put and the stored distance and angles may no longer describe the view.
    if (recomputeEye) {
        put(live().eye, calcEyePosition(getLiveTarget(), live().distance, live().yaw(), live().pitch()));
    }
}

void KX3CameraMngr::setFollowOffset(const Vector3& offset) { put(live().offset, offset); }

void KX3CameraMngr::setNearClip(float distance) { setNearPlane(distance); }

void KX3CameraMngr::setFarClip(float distance) { setFarPlane(distance); }

void KX3CameraMngr::blockAutoPitch() {
    m_standingTimer = 2.0f;
    m_pitchAdjustRate = 1.0f;
    m_yawSpeed = m_pitchSpeed = 0.0f;
}

float KX3CameraMngr::setEyeHeight(const CameraPlayer* player) {
    if (player == nullptr) {
        m_eyeHeight = 1.5f;
    } else if (player->hasHeadNode) {
        // The head height is absolute, so the player's own height in the world is taken off: a
        // head at 11.6 over a position at 10 gives 1.6. The branch below gives the same 1.6 for a
        // height of 1.8.
        m_eyeHeight = player->headHeight - player->position.getY();
    } else {
        m_eyeHeight = player->height - 0.2f;
    }
    return m_eyeHeight;
}

// ---- Parameter slots ----

void KX3CameraMngr::loadPreset(std::uint32_t index) {
    if (index < kSlotCount) {
        live().copy(m_params[index]);
    }
}

void KX3CameraMngr::savePreset(std::uint32_t index) {
    if (index < kSlotCount) {
        m_params[index].copy(live());
    }
}

// ---- Queries ----

Vector3 KX3CameraMngr::calcEyePosition(const Vector3& target, float distance, float yaw, float pitch) {
    const float horizontal = std::cos(pitch) * distance;
    return Vector3(target.getX() + std::sin(yaw) * horizontal, target.getY() + std::sin(pitch) * distance,
                   target.getZ() + std::cos(yaw) * horizontal);
}

// Gives the value the camera is heading for, not the one it shows now: the goal while an animation
// runs, the live value otherwise. The two queries below work the same way.
float KX3CameraMngr::getTargetDistance() const {
    return m_distanceAnimation.isRunning() ? m_distanceAnimation.target : live().distance;
}

Vector3 KX3CameraMngr::getTargetTarget() const {
    return m_targetAnimation.isRunning() ? m_targetAnimation.target : getLiveTarget();
}

Vector3 KX3CameraMngr::getTargetAngles() const {
    return m_angleAnimation.isRunning() ? m_angleAnimation.target : vec(live().angle);
}

float KX3CameraMngr::distanceForHeight(float height, float fov) const {
    // Exactly -1 stands for the live field of view; other values are taken as an angle in radians.
    const float f = fov == -1.0f ? live().fov : fov;
    // The sine gives the distance at which a sphere of radius height just touches the edges of the
    // view angle: height 1 at 60 degrees gives 1 / 0.5 = 2.
    return height / std::sin(f * 0.5f);
}

// ---- Named cameras ----

bool KX3CameraMngr::addMapCamera(MapCamera* camera) {
    if (camera == nullptr) {
        return false;
    }
    if (m_namedEntries.pushBack(camera) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete camera;
        return false;
    }
    return true;
}

const MapCamera* KX3CameraMngr::findNamedEntry(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const MapCamera* entry : m_namedEntries) {
        // Names match regardless of ASCII case, and the first entry added wins when two share a
        // name. The pointer returned is good only until clearNamedEntries deletes the record.
        if (Zizuz::compareFoldingAsciiCase(entry->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

void KX3CameraMngr::clearNamedEntries() {
    for (MapCamera* entry : m_namedEntries) {
        delete entry;
    }
    // Emptying the list does not delete what it points to, so the records are deleted first;
    // skipping this step would leave dangling pointers in it.
    m_namedEntries.reset();
}

// ---- System settings and zoom ----

void KX3CameraMngr::applySystemSettings(bool immediate) {
    const CameraWorld& w = world();
    // Setting value 1 drives the blend to 0, the near view, and other values drive it to 1. Unless
    // immediate, isNearView changes only when the blend crosses 0.1, not at the call.
    const float goal = w.getSystemSetting(CameraWorld::kSettingNearCamera) == 1 ? 0.0f : 1.0f;
    setZoomBlend(goal, immediate ? 0.0f : 0.5f);
    // The battle view flag is reduced to 0 or 1 and takes effect at once, whatever immediate says.
    m_battleViewFlag = w.getSystemSetting(CameraWorld::kSettingBattleView) != 0 ? 1 : 0;
}

void KX3CameraMngr::setZoomBlend(float value, float time) { m_zoomBlend.set(value, time, 0); }
