// The character's head look (a target direction in the head's frame,
// smoothed, added to a body-relative blend, damped, held to the limits with
// the rest left to the eyes, written into the head joint) and the per-frame
// drive of its foot, hair, skirt and default IK chains.
#include <cmath>
#include <initializer_list>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kPi;

namespace {

// About 40 degrees in radians. lookAtDirection lets a direction pass the head's limits by this
// much, and updateHeadLook then holds the head to the limits themselves and hands the excess to
// the eyes.
constexpr float kLimitWidening = 0.6981317f;

// Rounding can leave a component or a dot product slightly outside -1 to 1, where asin and acos
// give NaN. A NaN input fails both comparisons and passes through unchanged.
float clampSigned(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

Matrix4 fromWorldMatrix(const Zizuz::PWorldMatrix& world) { return world.getMatrix().toMatrix4(); }

// The world matrix of the model's node of the chain's goal joint, false
// when the model has no such node or the node no world matrix.
bool goalNodeMatrix(const ObjectBase& object, const FDaeIkJoint& chain, Matrix4& out) {
    // out is written only when both lookups succeed, so callers must test the result before they
    // use it.
    const char* goal = chain.getLinkName(0);
    const Zizuz::PScene::PNode* node = goal != nullptr ? object.findNode(goal) : nullptr;
    if (node == nullptr || node->getLocalToWorldMatrix() == nullptr) {
        return false;
    }
    out = fromWorldMatrix(*node->getLocalToWorldMatrix());
    return true;
}

// The head-linked nodes follow the head (head type 1): each learns once
// whether it hangs upside down, then takes its share of the pitch and roll
// and a lift by the pitch and yaw.
void driveHeadLinkedNodes(ObjectBase& object, const Vector3& head) {
    const float p = head.getX();
    const float y = head.getY();
    const float w = head.getZ();
    for (std::uint32_t n = 0; n < object.getHeadLinkedNodeCount(); ++n) {
        ObjectBase::HeadLinkedNode& entry = object.getHeadLinkedNode(n);
        if (entry.m_enabled == 0) {
            continue;
        }
        // The orientation is read from the node's own local matrix, so it must be learned before
        // the write below replaces that matrix; 0 means not learned yet. A roll of 170 degrees
        // lies between 90 and 270 and gives -1, a roll of 20 degrees gives 1.
        if (entry.m_orientation == 0) {
            const Vector3 euler = matrix3ToEuler(entry.m_node->getLocalMatrix().toMatrix4().getUpper3x3());
            const float z = std::fabs(euler.getZ());
            entry.m_orientation = z > kPi * 0.5f && z < kPi * 1.5f ? -1 : 1;
        }
        const float* f = entry.m_factors;
        // Factors 0 and 1 scale negative and positive pitch, 2 and 3 turn that share into lift, 4
        // and 5 lift by positive and negative yaw. With p = -0.2, y = 0.4, f[0] = 0.5, f[2] = 0.3
        // and f[4] = 0.1, share is -0.1 and the lift is 0.04 - 0.03 = 0.01.
        const float share = p * (p < 0.0f ? f[0] : f[1]);
        Matrix4 m = entry.m_orientation > 0 ? Matrix4::rotationX(-share) * Matrix4::rotationZ(-w)
                                            : Matrix4::rotationX(share) * Matrix4::rotationY(w);
        const float lift = (y < 0.0f ? -y * f[5] : y * f[4]) + share * (p < 0.0f ? f[2] : f[3]);
        m.setTranslation(Vector3(0.0f, lift, 0.0f));
        entry.m_matrix = m;
        // The whole local matrix is replaced by one built from the head angles alone, so nothing
        // adds up from frame to frame.
        entry.m_node->setLocalMatrix(Zizuz::PMatrix4(m));
    }
}

// The rotation of (0, 0, 1) by pitch about X, then yaw about Y.
Vector3 directionOf(float pitch, float yaw) {
    // Positive pitch points down: 30 degrees of pitch without yaw gives y = -0.5 and z = 0.866.
    // Callers that take a pitch from asin of an upward y therefore negate it.
    return Vector3(std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw));
}

}  // namespace

// Common start of the look setters: it clears the previous target, point and smoothing state and
// puts the mode back to kLookObject. The other setters must call it first and write their own
// point or mode afterwards, or it would erase them. A character asked to look at itself keeps its
// present look.
void CharWork::setLookAtObject(ObjectBase* object, float speed, bool snap) {
    if (object == this) {
        return;
    }
    if (object == nullptr) {
        m_lookOriginFrozen = 0;
    }
    m_lookTarget = object;
    m_lookMode = kLookObject;
    // kNoLookPoint in the coordinates marks the point as unset; computeLookTargetDirection accepts
    // a point only when all three lie below it.
    m_lookPoint = Vector3(kNoLookPoint, kNoLookPoint, kNoLookPoint);
    m_lookTargetRaw = Vector3(0.0f, 0.0f, 0.0f);
    m_lookAccel = 0.0f;
    m_lookSpeed = speed;
    m_lookWrap = 0;
    m_lookSnap = snap ? 1 : 0;
    // A look without smoothing makes the head jump, so what hangs from it is reset too instead of
    // swinging after the jump.
    if (speed == 0.0f || snap) {
        resetSpringJoints();
        resetHeadLinkedNodes();
        resetIkChains(CharFootIk::kHairFix);
    }
}

void CharWork::lookAtPosition(const Vector3& point, float speed, bool snap) {
    setLookAtObject(nullptr, speed, snap);
    m_lookPoint = point;
}

void CharWork::setLookAtCamera(float speed, bool snap) {
    setLookAtObject(nullptr, speed, snap);
    m_lookMode = kLookCamera;
    m_lookAccel = 0.85f;
}

void CharWork::setLookAhead(float speed, bool snap) {
    setLookAtObject(nullptr, speed, snap);
    m_lookMode = kLookAhead;
    m_lookAccel = 0.85f;
}

// Sets the body-relative direction that updateHeadLook blends in over the given time; W carries
// the roll of the head. The direction need not have unit length, but a repeated request that
// already equals the current one returns early and does not restart the blend.
void CharWork::lookAtDirection(const Vector4& direction, float time) {
    Vector3 d = direction.getXYZ();
    const float l = Zizuz::Math::length(d);
    if (l > 0.0f) {
        d = d / l;
    }
    if (d.getX() == m_lookDir.getX() && d.getY() == m_lookDir.getY() && d.getZ() == m_lookDir.getZ() &&
        direction.getW() == m_lookDir.getW()) {
        return;
    }
    float yaw = std::atan2(d.getX(), d.getZ());
    float pitch = -std::asin(clampSigned(d.getY()));
    // Limits 0 and 1 are the lowest pitch and yaw, 2 and 3 the highest. With m_lookLimits[3] at 60
    // degrees, a yaw of 120 is cut to about 100.
    if (yaw < 0.0f) {
        yaw = std::fmax(yaw, m_lookLimits[1] - kLimitWidening);
    } else {
        yaw = std::fmin(yaw, m_lookLimits[3] + kLimitWidening);
    }
    if (pitch < 0.0f) {
        pitch = std::fmax(pitch, m_lookLimits[0] - kLimitWidening);
    } else {
        pitch = std::fmin(pitch, m_lookLimits[2] + kLimitWidening);
    }
    m_lookDirStart = m_lookDir;
    m_lookDir = Vector4(directionOf(pitch, yaw), direction.getW());
    m_lookBlendTime = time;
    m_lookBlendElapsed = 0.0f;
    // An immediate change runs as a blend of length 1 advanced by a step of 1, so t reaches 1
    // inside this call. Leaving the time at 0 would make t 0 and show the start direction instead.
    if (time == 0.0f) {
        m_lookBlendTime = 1.0f;
        updateHeadLook(1.0f);
    }
}

// Returns the body-relative direction to straight ahead over half a second and drops the target.
// The compute call then finds neither object nor point and so clears m_lookTargetDir. A look
// direction that is NaN in all four parts is left alone.
void CharWork::resetLook(float speed) {
    if (std::isnan(m_lookDir.getX()) && std::isnan(m_lookDir.getY()) && std::isnan(m_lookDir.getZ()) &&
        std::isnan(m_lookDir.getW())) {
        return;
    }
    lookAtDirection(Vector4(0.0f, 0.0f, 1.0f, 0.0f), 0.5f);
    setLookAtObject(nullptr, speed, false);
    (void)computeLookTargetDirection(0.001f);
    m_headAnglesPrev = Vector3(0.0f, 0.0f, 0.0f);
}

// The neck node's position serves as the origin, or the character's position raised by its height
// when the node has no matrix. While the origin is frozen, the first call stores it and later
// calls return the stored one, so movement of the neck no longer shifts it.
Vector3 CharWork::getEyeOrigin() {
    Vector3 origin = m_position + Vector3(0.0f, m_height, 0.0f);
    Matrix4 neck;
    if (nodeWorldMatrix(m_neckLocator, neck)) {
        origin = neck.getTranslation();
    }
    if (m_lookOriginFrozen != 0) {
        if (m_lookOriginTaken == 0) {
            m_lookOrigin = origin;
            m_lookOriginTaken = 1;
        }
        return m_lookOrigin;
    }
    return origin;
}

Vector3 CharWork::computeLookTargetDirection(float dt) {
    // A time step of exactly 9999 is a request to snap; the flag stays set until a look setter
    // writes it again.
    if (dt == 9999.0f) {
        m_lookSnap = 1;
    }
    const Vector3 origin = getEyeOrigin();
    bool haveTarget = false;
    Vector3 point;
    if (m_lookTarget != nullptr) {
        point = m_lookTarget->getPosition();
        // Characters are looked at in the neck, other objects at their position. Asking another
        // character for its origin can also store that character's frozen origin.
        if (m_lookTarget->getObjectKind() == kKindCharacter) {
            point = static_cast<CharWork*>(m_lookTarget)->getEyeOrigin();
        }
        haveTarget = !(point.getX() == origin.getX() && point.getY() == origin.getY() && point.getZ() == origin.getZ());
    } else if (m_lookPoint.getX() < kNoLookPoint && m_lookPoint.getY() < kNoLookPoint &&
               m_lookPoint.getZ() < kNoLookPoint) {
        point = m_lookPoint;
        haveTarget = true;
    }
    Vector3 result(0.0f, 0.0f, 0.0f);
    Matrix4 head;
    if (!haveTarget || m_model == nullptr || !nodeWorldMatrix(m_headLocator, head)) {
        m_lookTargetDir = result;
        return result;
    }
    if (m_headType == 1) {
        head = head * Matrix4::rotationX(kPi * 0.5f);
    }
    const float axes = Zizuz::Math::length(head.getCol(0).getXYZ()) + Zizuz::Math::length(head.getCol(1).getXYZ()) +
                       Zizuz::Math::length(head.getCol(2).getXYZ());
    const Vector3 translation = head.getTranslation();
    // Column lengths summing to almost nothing mean a collapsed matrix that has no usable inverse.
    // Such a frame, or one more than 3000 units out on an axis, counts as having no target and
    // clears the stored direction.
    if (axes < 0.000001f * 3.0f || std::fabs(translation.getX()) > 3000.0f || std::fabs(translation.getY()) > 3000.0f ||
        std::fabs(translation.getZ()) > 3000.0f) {
        m_lookTargetDir = result;
        return result;
    }
    // W is 1 so that the head's translation takes part: the result is the target as seen from the
    // head, with Z ahead.
    const Vector4 local = Zizuz::Math::inverse(head) * Vector4(point, 1.0f);
    Vector3 d = local.getXYZ();
    const float l = Zizuz::Math::length(d);
    if (!(l > 0.0f)) {
        m_lookTargetDir = result;
        return result;
    }
    d = d / l;
    float yaw = std::atan2(d.getX(), d.getZ());
    const float pitch = std::asin(clampSigned(d.getY()));
    // Near the back a small step of the target flips the yaw from one sign to the other. Past 3.09
    // the side is remembered and kept until the yaw is back within 2.618. With m_lookWrap at 1, a
    // yaw of -3.0 is used as 3.0, while -2.6 ends the wrap and is taken as it is.
    if (m_lookWrap == 0) {
        if (yaw < -3.09f) {
            m_lookWrap = 2;
        } else if (yaw > 3.09f) {
            m_lookWrap = 1;
        }
    } else if (std::fabs(yaw) <= 2.618f) {
        m_lookWrap = 0;
        m_lookAccel = 0.0f;
    }
    if ((m_lookWrap == 1 && yaw < 0.0f) || (m_lookWrap == 2 && yaw > 0.0f)) {
        yaw = -yaw;  // the head does not swing through the back
    }
    const Vector3 target = directionOf(-pitch, yaw);
    m_lookTargetRaw = target;
    m_lookTargetPrev = m_lookTargetDir;
    if (m_lookSnap != 0 || m_lookSpeed == 0.0f) {
        result = target;
    } else {
        // The gain grows by 0.85 a second up to 0.55, which from 0 takes about 0.65 seconds, so a
        // new look starts gently. Coming within 0.063 radians of the target sets it back to 0.
        m_lookAccel = std::fmin(m_lookAccel + dt * 0.85f, 0.55f);
        const float a = std::acos(clampSigned(Zizuz::Math::dot(m_lookTargetPrev, target)));
        if (a < 0.00017453292f) {
            m_lookTargetPrev = target;
        }
        if (a < 0.06283185f && m_lookWrap == 0) {
            m_lookAccel = 0.0f;
        }
        // The step is a fraction of the remaining way, at least 0.035 so that the look does
        // arrive. An angle of 1 with gain 0.2 and speed 1 gives 0.2, or 0.8 while the body is
        // turning; the clamp below stops it from overshooting.
        float f = dt == 0.0f ? 0.0f : std::fmax(a * m_lookAccel * m_lookSpeed, 0.035f);
        if (m_facing.getY() != m_facingTarget.getY() || m_turnTargetId != kNoId) {
            f *= 4.0f;
        }
        f = std::fmax(0.0f, std::fmin(f, 1.0f));
        result = m_lookTargetPrev + (target - m_lookTargetPrev) * f;
    }
    m_lookTargetDir = result;
    return result;
}

// Per-frame order matters: the moving modes first renew their point, then the target direction is
// smoothed, added to the blended body-relative direction, damped, limited and smoothed once more
// before the joint and the linked nodes are written from the same angles.
void CharWork::updateHeadLook(float dt) {
    if (m_lookMode == kLookCamera) {
        Vector3 eye;
        if (getObjectWorld().getCameraEye(eye)) {
            const float speed = m_lookSpeed;
            lookAtPosition(eye, speed, m_lookSnap != 0);
            // lookAtPosition has just set the mode to kLookObject, so it must be restored or the
            // camera would be followed for one frame only. When no eye is available the last point
            // remains in use.
            m_lookMode = kLookCamera;
        }
    } else if (m_lookMode == kLookAhead) {
        const Vector3 ahead = getHeadPosition() + Vector3(std::sin(m_rotation.getY()), 0.0f, std::cos(m_rotation.getY()));
        lookAtPosition(ahead, m_lookSpeed, m_lookSnap != 0);
        m_lookMode = kLookAhead;
    }
    const Vector3 r = computeLookTargetDirection(dt);
    m_lookBlendElapsed += dt;
    // With no blend running the time is 0 and t stays 0, which selects m_lookDirStart. That is why
    // the end of a blend copies m_lookDir into the start direction.
    float t = m_lookBlendTime != 0.0f ? m_lookBlendElapsed / m_lookBlendTime : 0.0f;
    if (t >= 1.0f) {
        m_lookBlendTime = 0.0f;
        t = 1.0f;
        m_lookDirStart = m_lookDir;
    }
    // A cosine ease, slow at both ends: t = 0.25 gives 0.146 and t = 0.5 gives 0.5.
    const float d = (1.0f - std::cos(kPi * t)) * 0.5f;
    Vector4 b = m_lookDirStart + (m_lookDir - m_lookDirStart) * d;
    const float bl = Zizuz::Math::length(b.getXYZ());
    // Blending between opposite directions can pass through a zero vector, which is left
    // undivided.
    if (bl > 0.0f) {
        b = Vector4(b.getXYZ() / bl, b.getW());
    }
    float targetPitch = std::asin(clampSigned(r.getY()));
    // The unclamped asin is NaN when y lies outside -1 to 1. That is reported, and the target's
    // pitch is dropped for this frame instead of using the clamped value.
    if (std::isnan(std::asin(r.getY())) && !std::isnan(r.getX()) && !std::isnan(r.getY()) && !std::isnan(r.getZ())) {
        frameworkLog(1, "首振りでnanが発生しました\n");
        targetPitch = 0.0f;
    }
    const bool haveR = r.getX() != 0.0f || r.getY() != 0.0f || r.getZ() != 0.0f;
    // Both pitches are negated because positive pitch points down. The look target and the
    // body-relative direction are joined by adding angles, not by multiplying rotations.
    const float pitch = -std::asin(clampSigned(b.getY())) - targetPitch;
    const float yaw = (haveR ? std::atan2(r.getX(), r.getZ()) : 0.0f) + std::atan2(b.getX(), b.getZ());
    const float k = m_lookDamping.update(dt);
    float headPitch = (1.0f - k) * pitch;
    float headYaw = (1.0f - k) * yaw;
    headYaw = headYaw < 0.0f ? std::fmax(headYaw, m_lookLimits[1]) : std::fmin(headYaw, m_lookLimits[3]);
    headPitch = headPitch < 0.0f ? std::fmax(headPitch, m_lookLimits[0]) : std::fmin(headPitch, m_lookLimits[2]);
    m_headAnglesPrev = m_headAngles;
    // The eyes take whatever damping and limits withheld: a yaw of 80 degrees with a limit of 60
    // and k = 0 leaves them 20. This comes before the smoothing below, so the eyes do not make up
    // for the head's lag.
    m_eyeAngles = Vector3(pitch - headPitch, yaw - headYaw, 0.0f);
    m_headAngles = Vector3(headPitch, headYaw, b.getW());
    if (m_lookSnap == 0 && dt != 0.0f && m_lookSpeed != 0.0f) {
        float s = dt * m_lookSpeed;
        if (m_facing.getY() != m_facingTarget.getY() || m_turnTargetId != kNoId) {
            s *= 2.0f;
        }
        // The floor of 10 * dt outweighs the speed up to 10, or up to 5 while the body turns: at
        // 60 frames a second and speed 1, f is 0.167. From a tenth of a second per step on, f is 1
        // and the head arrives at once.
        const float f = std::fmin(1.0f, std::fmax(10.0f * dt, s));
        if (Zizuz::Math::length(m_headAngles - m_headAnglesPrev) > 0.0001f) {
            const Vector3 smoothed = m_headAnglesPrev + (m_headAngles - m_headAnglesPrev) * f;
            // The roll is taken straight from the blend, which has its own easing.
            m_headAngles = Vector3(smoothed.getX(), smoothed.getY(), b.getW());
        }
    }
    if (m_model != nullptr && m_headJoint != nullptr) {
        const float p = m_headAngles.getX();
        const float y = m_headAngles.getY();
        const float w = b.getW();
        Matrix4 rotation = Matrix4::identity();
        // The head type tells which joint axes carry yaw, pitch and roll. An unlisted type writes
        // the identity, so its joint gets no look turn.
        switch (m_headType) {
            case 1:
                rotation = Matrix4::rotationZ(y) * Matrix4::rotationX(p) * Matrix4::rotationY(w);
                break;
            case 2:
                rotation = Matrix4::rotationY(y) * Matrix4::rotationX(p) * Matrix4::rotationZ(w);
                break;
            case 3:
                rotation = Matrix4::rotationY(y) * Matrix4::rotationZ(p) * Matrix4::rotationX(w);
                break;
            default:
                break;
        }
        m_headJoint->m_control = rotation;
    }
    if (m_model != nullptr && m_headBone != nullptr && m_headType == 1 &&
        (m_headAngles.getX() != 0.0f || m_headAngles.getY() != 0.0f)) {
        driveHeadLinkedNodes(*this, Vector3(m_headAngles.getX(), m_headAngles.getY(), b.getW()));
    }
}

// Type 0 resets the chains of every type, unlike in enableIkChains, where 0 means selection by
// joint name.
void CharWork::resetIkChains(std::int32_t type) {
    for (CharFootIk* entry : m_footIk) {
        if (entry->m_chain != nullptr && (type == 0 || entry->m_type == type)) {
            entry->m_chain->reset();
        }
    }
}

// All matching chains are switched, not just the first. The entry's own flag is set as well
// because updateIkChains skips entries without it and would stop refreshing their targets. With
// type 0 and no name nothing matches.
void CharWork::enableIkChains(std::int32_t type, const char* jointName, bool enable, float blendTime) {
    for (CharFootIk* entry : m_footIk) {
        if (entry->m_chain == nullptr) {
            continue;
        }
        const char* goal = entry->m_chain->getLinkName(0);
        const bool matches = type != 0 ? entry->m_type == type
                                       : jointName != nullptr && goal != nullptr && _stricmp(goal, jointName) == 0;
        if (matches) {
            entry->m_enabled = enable ? 1 : 0;
            entry->m_chain->setEnabled(enable, blendTime);
        }
    }
}

bool CharFootIk::attachTransform(Matrix4& out) const {
    // A matrix given directly takes precedence over an attached node's world matrix.
    if (m_attachMatrix != nullptr) {
        out = *m_attachMatrix;
        return true;
    }
    if (m_attach != nullptr) {
        out = fromWorldMatrix(*m_attach);
        return true;
    }
    return false;
}

void CharWork::setIkTarget(const char* jointName, const Matrix4& matrix) {
    if (m_model == nullptr || jointName == nullptr) {
        return;
    }
    for (CharFootIk* entry : m_footIk) {
        const char* goal = entry->m_chain != nullptr ? entry->m_chain->getLinkName(0) : nullptr;
        if (goal != nullptr && _stricmp(goal, jointName) == 0) {
            entry->m_matrix = matrix;
            // The pointer refers to the entry's own copy, so the caller's matrix need not outlive
            // the call. Only the first chain whose goal has this name is set; the default type
            // reads m_matrix itself, the skirt type goes through attachTransform.
            entry->m_attachMatrix = &entry->m_matrix;
            return;
        }
    }
}

void CharWork::updateIkChains() {
    CharWorld& world = getCharWorld();
    for (CharFootIk* entry : m_footIk) {
        FDaeIkJoint* chain = entry->m_chain;
        if (entry->m_enabled == 0 || chain == nullptr || chain->m_links.count() == 0) {
            continue;
        }
        // The position before IK is used, so that last frame's correction does not feed into this
        // one.
        const Vector3 e = chain->m_links[0].m_worldBeforeIk.getTranslation();
        switch (entry->m_type) {
            case CharFootIk::kLeg:
            case CharFootIk::kFoot: {
                // Ground chains start each frame switched off and come on only after a ground hit
                // that calls for correction; leaving the case early therefore means the plain
                // animation.
                chain->setEnabled(false, 0.0f);
                // h is the animated height of the joint above the character's position, kept above
                // the ground found. With the position at 0, the joint at 0.1 and ground at 0.2,
                // the foot's goal is 0.3.
                const float h = e.getY() - m_position.getY();
                CharGroundHit hit;
                if (m_groundIk == 0 || !world.rayTest(e + Vector3(0.0f, 0.5f, 0.0f), e - Vector3(0.0f, 0.5f, 0.0f),
                                                      CharWorld::kGroundMask, hit)) {
                    break;
                }
                const Vector3& g = hit.m_point;
                if (entry->m_type == CharFootIk::kLeg) {
                    for (const char* name : {"LeftUpLeg", "RightUpLeg"}) {
                        if (FDaeIkJoint::Link* link = chain->findLink(name)) {
                            const Vector3 degrees = m_moveSpeed == 0.0f ? entry->m_forceAngle : Vector3(-45.0f, 0, 0);
                            link->m_forceAngle = degrees * 0.017453292f;
                            link->m_signMatch = false;
                        }
                    }
                    // The leg's goal never lies below the animated joint, so lower ground does not
                    // stretch the leg down.
                    const Vector3 goal(g.getX(), std::fmax(g.getY() + h, e.getY()), g.getZ());
                    if (Zizuz::Math::length(goal - e) > chain->m_tolerance) {
                        chain->setEnabled(true, 0.0f);
                        chain->m_target = goal;
                    }
                } else if (m_moveSpeed == 0.0f || g.getY() > e.getY()) {
                    chain->setEnabled(true, 0.0f);
                    chain->m_target = Vector3(g.getX(), g.getY() + h, g.getZ());
                }
                break;
            }
            case CharFootIk::kHairFix: {
                const bool wanted = std::fabs(m_headAngles.getY()) > 0.001f || std::fabs(m_headAngles.getX()) > 0.001f;
                // Called only on a change, so the blend of 0.2 seconds is not requested anew each
                // frame.
                if (wanted != chain->isEnabled()) {
                    chain->setEnabled(wanted, 0.2f);
                }
                // The hair stays where its goal node is, turned as it is.
                if (Matrix4 node; goalNodeMatrix(*this, *chain, node)) {
                    chain->m_target = node.getTranslation();
                    chain->setGoalOrientation(&node);
                }
                break;
            }
            case CharFootIk::kSkirtFix: {
                Matrix4 node;
                Matrix4 attach;
                // The goal node's matrix itself is not used here; its presence is only a
                // condition. Without it or an attachment the chain keeps its state and target.
                if (goalNodeMatrix(*this, *chain, node) && entry->attachTransform(attach)) {
                    chain->m_target = attach.getTranslation();
                    const Vector3 test = (attach * Vector4(entry->m_offset, 1.0f)).getXYZ();
                    Vector3 axis = chain->m_links[0].m_worldBeforeIk.getCol(1).getXYZ();
                    Vector3 toward = test - e;
                    const float al = Zizuz::Math::length(axis);
                    const float tl = Zizuz::Math::length(toward);
                    bool on = entry->m_parent != nullptr && entry->m_parent->m_chain != nullptr &&
                              entry->m_parent->m_chain->isEnabled();
                    // The chain comes on when its parent chain is on, or when the goal joint's Y
                    // axis and the way to the offset point form an angle under 90 degrees. Zero
                    // lengths are excluded before the divisions.
                    if (al > 0.0f && tl > 0.0f && Zizuz::Math::dot(axis / al, toward / tl) > 0.0f) {
                        on = true;
                    }
                    if (on != chain->isEnabled()) {
                        chain->setEnabled(on, 0.05f);
                    }
                }
                break;
            }
            case CharFootIk::kDefault:
                // The position comes from the stored matrix, the orientation from the model's
                // node.
                chain->m_target = entry->m_matrix.getTranslation();
                if (Matrix4 node; goalNodeMatrix(*this, *chain, node)) {
                    chain->setGoalOrientation(&node);
                }
                break;
            default:
                break;
        }
    }
}
