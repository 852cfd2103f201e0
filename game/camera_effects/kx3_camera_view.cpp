// The last stage of the camera's frame: shakes and the walking sway, the cut
// blend, the view build with its frustum planes, the sphere test, the busy
// query and the unprojection of a screen point.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/camera_functions.h"
#include "game/camera_effects/kx3_camera_mngr.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kPi;

namespace {

using FMath::kEpsilon;

// Ties an animation clip to one of the three movement speeds; speed is the index into the speeds
// array of computeWalkSway, so its values must stay 0 to 2.
struct MoveKind {
    const char* clip;
    int speed;  // 0 walk, 1 run, 2 dash
};
constexpr MoveKind kMoveKinds[] = {{"WALK", 0}, {"RUN", 1}, {"DASH", 2}, {"BTL_MOVE", 1}, {"BTL_DASH", 2}};

// r3 - r0, r3 + r0, r3 - r1, r3 + r1, r3 - r2, r3 + r2 of the rows, each over
// the length of its normal; a degenerate matrix gives planes that never cull.
void extractPlanes(Vector4 (&out)[6], const Matrix4& vp) {
    const Vector4 r0 = vp.getRow(0);
    const Vector4 r1 = vp.getRow(1);
    const Vector4 r2 = vp.getRow(2);
    const Vector4 r3 = vp.getRow(3);
    const Vector4 planes[6] = {r3 - r0, r3 + r0, r3 - r1, r3 + r1, r3 - r2, r3 + r2};
    for (int k = 0; k < 6; ++k) {
        const float length = Zizuz::Math::length(planes[k].getXYZ());
        // Dividing all four components turns the plane value into a distance that isSphereVisible
        // can compare with a radius. The zero plane gives 0 for every point, which is not below
        // -radius for a radius of 0 or more.
        out[k] = length > 0.0f ? planes[k] / length : Vector4::zero();
    }
}

}  // namespace

// Channels 0 and 1 restart at once, even in the middle of a shake. Channel 2 refuses a new shake
// until the running one is idle.
void KX3CameraMngr::shake(const Vector4& amplitude, float stepInterval, float hold, float fadeIn, float fadeOut,
                          std::uint32_t kind, std::uint32_t channel) {
    if (world().isVrMode() || channel > 2) {
        return;
    }
    if (channel == 2 && !m_shakes[2].isIdle()) {
        return;
    }
    ShakeChannel::start(m_shakes[channel], amplitude, stepInterval, hold, fadeIn, fadeOut, kind);
}

// Returns the eased offset in xyz and the roll in w. Riding returns before anything is updated, so
// m_sway and the phase keep their values until it ends.
Vector4 KX3CameraMngr::computeWalkSway(float dt) {
    const CameraWorld& w = world();
    if (w.getRidingState(0)) {
        return Vector4::zero();
    }
    dt = w.scaleTime(dt);
    CameraPlayer player;
    const bool hasPlayer = w.getPlayer(player) && player.hasHeadLookNode;
    Vector3 goal = Vector3::zero();
    float goalRoll = 0.0f;
    if (hasPlayer) {
        const MoveKind* kind = nullptr;
        if (player.slot0ClipName != nullptr) {
            for (const MoveKind& k : kMoveKinds) {
                if (std::strcmp(k.clip, player.slot0ClipName) == 0) {
                    kind = &k;
                    break;
                }
            }
        }
        // The goal stays zero here, so the offset fades out over the next calls while the phase is
        // ready to start a fresh cycle.
        if ((m_flags & kFollowOff) != 0 || kind == nullptr) {
            m_swayPhase = 0.0f;
        } else {
            const float e = player.slot0ClipDuration;
            // The phase wraps in steps of 1/10000 s: a clip shorter than that
            // has no cycle to sway along.
            const auto cycle = static_cast<std::int64_t>(e * 10000.0f);
            if (e != 0.0f && cycle != 0) {
                const float speeds[3] = {w.getWalkSpeed(), w.getRunSpeed(), w.getDashSpeed()};
                const float dash = w.getDashSpeed();
                // Speed as a share of the dash speed, at most 1. With walk 2 and dash 8, f is 0.25
                // and h 0.0625, so the sway peaks at 0.00375 instead of the dash's 0.06.
                const float f = std::fmin(dash != 0.0f ? speeds[kind->speed] / dash : 1.0f, 1.0f);
                // The phase runs from 0 to the clip length, the angle from 0 to three pi. The sine
                // is 0 at both ends, so the wrap causes no jump.
                const float g = std::sin(m_swayPhase / e * kPi * 3.0f);
                const float h = f * f;
                // Wrapping in whole ticks keeps the remainder: phase 0.75 plus dt 0.125 is 8750
                // ticks, and a clip of 0.8125 s has 8125, so the new phase is 0.0625.
                const auto ticks = static_cast<std::int64_t>((dt + m_swayPhase) * 10000.0f);
                m_swayPhase = static_cast<float>(ticks % cycle) / 10000.0f;
                goal.setY(h * g * 0.06f);
                goalRoll = goal.getY() * FMath::kDegreesToRadians;
            }
        }
    }
    // Moves a tenth of the remaining way per call: towards 0.06 from rest it gives 0.006, then
    // 0.0114. The roll is returned without this easing.
    m_sway = m_sway + (goal - m_sway) * 0.1f;
    return Vector4(m_sway, goalRoll);
}

// Takes the live view as the starting point, so call it before the live parameters change to the
// new shot. A duration of 0 means no blend, and applyBlend then shows the live view directly.
void KX3CameraMngr::startBlend(float duration, std::int32_t kind) {
    m_blendStartEye = getLiveEye();
    m_blendStartTarget = getLiveTarget();
    m_blendStartFov = live().fov;
    m_blendStartRoll = live().roll();
    m_blendElapsed = 0.0f;
    m_blendDuration = duration;
    m_blendKind = kind;
}

void KX3CameraMngr::applyBlend(float dt) {
    if (m_blendDuration != 0.0f) {
        m_blendElapsed += dt;
        float t = m_blendElapsed / m_blendDuration;
        const bool reached = t >= 1.0f;
        if (reached) {
            // A zero duration is the mark for "no blend", which isBusy reads too.
            m_blendElapsed = m_blendDuration = 0.0f;
            t = 1.0f;
        }
        // Eases t without moving its ends. At t 0.5, kind 1 gives 0.25 (slow start), kind 2 about
        // 0.707 (slow end) and kind 3 0.5 (slow at both ends); other kinds stay linear.
        switch (m_blendKind) {
            case 1:
                t = t * t;
                break;
            case 2:
                t = std::sin(t * kPi * 0.5f);
                break;
            case 3:
                t = (1.0f - std::cos(kPi * t)) * 0.5f;
                break;
            default:
                break;
        }
        // The end of a blend is exactly the live view, free of rounding.
        m_output = live();
        // The live view is read anew on each call, so the blend follows it when it moves. Fields
        // not mixed here come from the copy above.
        if (!reached) {
            put(m_output.eye, m_blendStartEye + (getLiveEye() - m_blendStartEye) * t);
            put(m_output.target, m_blendStartTarget + (getLiveTarget() - m_blendStartTarget) * t);
            m_output.fov = FMath::lerp(t, m_blendStartFov, live().fov);
            m_output.angle[2] = FMath::lerp(t, m_blendStartRoll, live().roll());
        }
    } else {
        m_output = live();
    }
    takeOutputAnglesFromView();
}

// Derives pitch and yaw from eye and target, because blended positions no longer match the copied
// angles. An eye straight along +x from the target gives pitch 0 and yaw pi/2. Roll cannot be read
// from two points and is left alone.
void KX3CameraMngr::takeOutputAnglesFromView() {
    const Vector3 d = Zizuz::Math::normalize(vec(m_output.eye) - vec(m_output.target));
    // Rounding can push a unit vector's y just past 1, where asin returns NaN; the clamp prevents
    // that.
    m_output.angle[0] = std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.getY())));
    m_output.angle[1] = std::atan2(d.getX(), d.getZ());
}

// Skips both blend and shake for this build, but leaves a running blend's timer as it is.
void KX3CameraMngr::showLiveView() {
    m_output = live();
    takeOutputAnglesFromView();
    m_viewDirection = Zizuz::Math::normalize(getLiveEye() - getLiveTarget());
    updateViewMatrix(true, false);
}

// Builds the camera axes from eye and target, then the transform, projection and culling planes
// from them. The source's pitch and yaw serve the axis choice alone; its roll is applied as an
// angle.
void KX3CameraMngr::updateViewMatrix(bool useOutput, bool withShake) {
    const CameraParam& source = useOutput ? m_output : live();
    Vector3 eye = vec(source.eye);
    Vector3 target = vec(source.target);
    if (m_frameTime != 0.0f && withShake) {
        const Vector3 offset = m_shakeOffset.getXYZ();
        // Eye and target move together, so a shake shifts the picture without turning the view.
        eye += offset;
        target += offset;
        m_shakenEye = eye;
        m_shakenTarget = target;
    }
    m_FOV = source.fov;
    // With x and z both equal, the horizontal right axis would have no length. Near x 0 this tiny
    // offset is enough to give it one.
    if (std::fabs(eye.getX() - target.getX()) < kEpsilon) {
        eye.setX(target.getX() - 1.1920929e-12f);
    }
    const Vector3 d = Zizuz::Math::normalize(eye - target);
    m_viewDirection = d;
    const float pitch = source.pitch();
    // Past the vertical the horizontal part of d changes sides, and the sign undoes it. At yaw 0,
    // right is (1, 0, 0) at a pitch of 80 degrees as well as at 100, so the picture does not spin
    // round at the top.
    const float s = pitch >= kPi * 0.5f && pitch <= kPi * 1.5f ? -1.0f : 1.0f;
    Vector3 right = Zizuz::Math::normalize(Vector3(s * d.getZ(), 0.0f, -s * d.getX()));
    if (Zizuz::Math::lengthSqr(right) == 0.0f) {
        // Straight above or below, where the nudge of x is lost in the
        // float: the right axis the yaw would give as the eye comes over.
        right = Vector3(s * std::cos(source.yaw()), 0.0f, -s * std::sin(source.yaw()));
    }
    Vector3 up = Zizuz::Math::cross(d, right);
    const float roll = source.roll() + m_shakeOffset.getW();
    if (roll != 0.0f) {
        // Both new axes need both old ones, hence the copies. A roll of 90 degrees turns right
        // into the old up, and up into minus the old right.
        const Vector3 r0 = right;
        const Vector3 u0 = up;
        right = r0 * std::cos(roll) + u0 * std::sin(roll);
        up = r0 * -std::sin(roll) + u0 * std::cos(roll);
    }
    m_worldTransform.setMatrix(Matrix4(Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(d, 0.0f), Vector4(eye, 1.0f)));
    m_localToWorldMatrix = &m_worldTransform;

    // The projection, the previous offsets and the view-projection in the
    // device's 0 ... 1 depth against the view held before this build.
    m_projectionMatrix = perspectiveMatrix(m_FOV, m_aspect, m_nearPlane, m_farPlane);
    m_prevProjectionJitter[0] = m_projectionJitter[0];
    m_prevProjectionJitter[1] = m_projectionJitter[1];
    Matrix4 p01 = m_projectionMatrix;
    const float n = m_nearPlane;
    const float f = m_farPlane;
    Vector4 c2 = p01.getCol(2);
    Vector4 c3 = p01.getCol(3);
    // With w equal to -z, near 1 and far 101 make both terms -1.01: z -1 gives depth 0, and z -101
    // gives 101 / 101, which is 1.
    c2.setZ(f / (n - f));
    c3.setZ(n * f / (n - f));
    p01 = Matrix4(p01.getCol(0), p01.getCol(1), c2, c3);
    // Must stay ahead of updateFromTransform, or the product would no longer use the earlier view.
    m_secondViewProjection = p01 * m_viewMatrix.toMatrix4();
    updateFromTransform();

    m_rotationMatrix = Matrix4(Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(d, 0.0f), Vector4(0, 0, 0, 1));
    m_yawMatrix = Matrix4::rotationY(std::atan2(d.getX(), d.getZ()));
    extractPlanes(m_planes, m_viewProjectionMatrix);
    m_hasView = true;
}

// Replaces the transform and the culling planes but leaves m_viewProjectionMatrix alone, so
// isSphereVisible answers for the given view while unproject keeps using the stored matrix.
void KX3CameraMngr::setView(const Matrix4& worldTransform, const Matrix4& viewProjection) {
    m_worldTransform.setMatrix(worldTransform);
    extractPlanes(m_planes, viewProjection);
    m_hasView = true;
}

// The planes face inwards. A centre 3 units outside a plane is culled with radius 2 but kept with
// radius 4. Near a corner of the frustum a sphere wholly outside can still pass, so true means
// "perhaps visible".
bool KX3CameraMngr::isSphereVisible(const Vector3& centre, float radius) const {
    for (const Vector4& plane : m_planes) {
        if (Zizuz::Math::dot(plane.getXYZ(), centre) + plane.getW() < -radius) {
            return false;
        }
    }
    return true;
}

bool KX3CameraMngr::isBusy(std::uint32_t mask) const {
    if (((mask & 0x1) != 0 && m_eyeAnimation.isRunning()) || ((mask & 0x2) != 0 && m_targetAnimation.isRunning()) ||
        ((mask & 0x4) != 0 && m_followTargetAnimation.isRunning()) ||
        ((mask & 0x8) != 0 && m_angleAnimation.isRunning()) ||
        ((mask & 0x10) != 0 && m_distanceAnimation.isRunning()) ||
        ((mask & 0x20) != 0 && m_fovAnimation.isRunning())) {
        return true;
    }
    if ((mask & 0x40) != 0 && (m_flags & kSmoothingOff) == 0 && m_smoothingMoving != 0) {
        return true;
    }
    if ((mask & 0x80) != 0 && m_blendDuration != 0.0f) {
        return true;
    }
    // Key playback counts for bits 0x1, 0x8, 0x10 and 0x20. A mask of just 0x2 or 0x4 does not see
    // it.
    return (mask & 0x39) != 0 && m_keyPlayMask != 0;
}

// x and y are clip coordinates from -1 to 1, not pixels. The two results span the ray under that
// point, from depth -1 at the near plane to 1 at the far plane.
void KX3CameraMngr::unproject(float x, float y, Vector3& nearOut, Vector3& farOut) const {
    Matrix4 inverse;
    invertMatrix4(inverse, m_viewProjectionMatrix);
    // A point the projection sends to infinity (w 0) keeps its direction
    // instead of becoming infinite.
    const auto at = [&](float depth) {
        const Vector4 p = inverse * Vector4(x, y, depth, 1.0f);
        return p.getXYZ() / (p.getW() != 0.0f ? p.getW() : 1.0f);
    };
    nearOut = at(-1.0f);
    farOut = at(1.0f);
}
