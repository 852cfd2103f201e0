// The camera's per-frame motion: the animated values, the player follow with
// manual rotation, automatic pitch and turn, side offset, wall sweep and lift,
// the smoothing of eye, target and field of view, and the look-around mode.
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_math.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

namespace {

constexpr float kMinEyeHeight = 0.70000005f;

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// rotateAroundY turns its argument in place, hence the copy.
Vector3 rotateY(const Vector3& v, float angle) {
    Vector3 out = v;
    rotateAroundY(out, angle);
    return out;
}

// The camera speed setting as a rate factor: 0.5 ... 1 below 3, 1 ... 2 above.
float speedFactor(std::uint16_t c) {
    // The setting 0 gives 0.5 and 10 gives 2. Both ramps reach 1 at 3, so the factor has no jump
    // there.
    return c < 3 ? FMath::lerp(static_cast<float>(c) / 3.0f, 0.5f, 1.0f)
                 : FMath::lerp(static_cast<float>(c - 3) / 7.0f, 1.0f, 2.0f);
}

}  // namespace

// Has to run before stepFrame, which does not call it. It saves the last output as the point
// smooth starts from, and clears m_wallHitEye, whose zero value tells updateSmoothingRate that no
// wall was hit.
void KX3CameraMngr::beginFrame() {
    m_wallHitEye = Vector3::zero();
    m_previousFollowTarget = m_followTarget;
    m_previousTarget = vec(m_output.target);
    m_previousEye = vec(m_output.eye);
    m_previousFov = m_output.fov;
    m_previousViewProjection = m_viewProjectionMatrix;
}

// The order decides who wins: a running target animation overwrites the target that the attached
// object has just supplied.
void KX3CameraMngr::advanceAnimations(float dt) {
    CameraParam& p = live();
    if (m_attachedObject != nullptr) {
        if (m_targetOffsetAnimation.isRunning()) {
            m_targetOffsetAnimation.update(dt);
        }
        put(p.target, m_attachedObject->getPosition() + m_targetOffsetAnimation.current);
    }
    if (m_eyeAnimation.isRunning()) {
        put(p.eye, m_eyeAnimation.update(dt));
    }
    if (m_targetAnimation.isRunning()) {
        put(p.target, m_targetAnimation.update(dt));
    }
    if (m_followTargetAnimation.isRunning()) {
        m_followTarget = m_followTargetAnimation.update(dt);
    }
    // Set only in frames in which the angle animation moves; applyManualInput reads it afterwards.
    m_anglesChanged = 0;
    if (m_angleAnimation.isRunning()) {
        put(p.angle, m_angleAnimation.update(dt));
        // In this mode syncLiveParams derives the angles from the eye, so the eye has to follow
        // the animated angles now or they would be lost.
        if ((p.paramFlags & CameraParam::kEyeDriven) != 0) {
            put(p.eye, calcEyePosition(getLiveTarget(), p.distance, p.yaw(), p.pitch()));
        }
        m_anglesChanged = 1;
        // A looping animation jumps back to its start and is launched again with the same target,
        // duration and kind. The copy keeps those values fixed while setAngles works on the
        // animation.
        if (!m_angleAnimation.isRunning() && (m_angleLoopFlags & kAngleLoop) != 0) {
            const LerpedValue<Vector3> ended = m_angleAnimation;
            put(p.angle, ended.start);
            setAngles(ended.target, ended.duration, ended.kind, m_angleLoopFlags);
        }
    }
    // A step of 0 leaves the last shake offset standing, so a halted camera does not jump back to
    // its unshaken place.
    if (dt != 0.0f) {
        Vector4 offset = Vector4::zero();
        for (ShakeChannel& channel : m_shakes) {
            offset = offset + channel.evaluate(dt);
        }
        if ((m_flags & kNoSway) == 0 && world().getSystemSetting(CameraWorld::kSettingNoSway) == 0) {
            offset = offset + computeWalkSway(dt);
        }
        m_shakeOffset = offset;
    }
    if (m_distanceAnimation.isRunning()) {
        p.distance = m_distanceAnimation.update(dt);
    }
    if (m_fovAnimation.isRunning()) {
        p.fov = m_fovAnimation.update(dt);
    }
    if (m_keyPlayMask != 0) {
        playKeyAnimation(dt);
    }
}

// Brings eye and angles into agreement. With kEyeDriven the eye leads and the angles follow from
// it, otherwise the angles and distance place the eye. The target is written first because both
// ways are relative to it.
void KX3CameraMngr::syncLiveParams(float dt) {
    m_frameTime = dt;
    CameraParam& p = live();
    if ((world().getFieldStateFlags() & CameraWorld::kStateOwnTarget) == 0) {
        put(p.target, m_followTarget);
    }
    if ((p.paramFlags & CameraParam::kEyeDriven) != 0) {
        (void)p.calcAngles();
    } else {
        p.calcEye();
    }
    m_viewDirection = Zizuz::Math::normalize(getLiveEye() - getLiveTarget());
    m_output = p;
}

// Turns stick, mouse and buttons into new angles and the zoom. The result says whether the stick
// was steering; update then leaves the pitch to the player.
bool KX3CameraMngr::applyManualInput(float dt) {
    CameraWorld& w = world();
    CameraParam& p = live();
    const CameraParam& follow = m_params[kFollowSlot];
    CameraPlayer player;
    const bool hasPlayer = w.getPlayer(player);

    const CameraStick stick = w.getRightStick();
    const float stickLength = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    bool active = stickLength > 0.1f;
    bool resetAction = w.checkAction(CameraWorld::kActionCameraReset);
    // kNoAutoTurn shuts out both the stick and the reset, kNoReset the reset alone.
    if ((follow.paramFlags & CameraParam::kNoAutoTurn) != 0) {
        active = resetAction = false;
    }
    if ((follow.paramFlags & CameraParam::kNoReset) != 0) {
        resetAction = false;
    }
    // The cooldown is as long as the reset's turn, 0.1 s, so the stick cannot break into it.
    if (m_resetCooldown > 0.0f) {
        m_resetCooldown -= dt;
        active = false;
    }
    float yaw = p.yaw();
    float pitch = p.pitch();
    const bool secondRiding = w.getRidingState(1);
    if ((w.getFieldStateFlags() & CameraWorld::kStateRotationLocked) == 0) {
        const bool invertX = w.getSystemSetting(CameraWorld::kSettingInvertHorizontal) == 1;
        const bool invertY = w.getSystemSetting(CameraWorld::kSettingInvertVertical) == 1;
        if (active && !resetAction) {
            const float x = invertX ? -stick.x : stick.x;
            const float y = invertY ? -stick.y : stick.y;
            // Multiplying by the stick's length makes small deflections finer: pushed sideways,
            // half way gives 0.5 x 0.5 x 4 = 1 and full gives 4. Pitch runs at half of that.
            m_yawSpeed = clampf(stickLength * x * 4.0f, -4.0f, 4.0f);
            m_pitchSpeed = clampf(stickLength * y * 4.0f * 0.5f, -4.0f, 4.0f);
            float dx = 0.0f;
            float dy = 0.0f;
            w.getMouseDelta(dx, dy);
            // Mouse movement replaces the speeds taken from the stick and is not limited to 4.
            if (w.isMouseCameraOn() && (dx != 0.0f || dy != 0.0f)) {
                const float k = w.getMouseCameraSpeed() * 0.25f;
                m_yawSpeed = invertX ? -dx * k : dx * k;
                m_pitchSpeed = invertY ? dy * k : -dy * k;
            }
        }
        // Yaw points from the target to the eye, so the player's heading plus half a turn puts the
        // camera behind. The standing timer is set above 0, which keeps the automatic pitch off
        // until the player moves.
        if (resetAction && hasPlayer) {
            w.playSe(35013);
            setAngles(Vector3(follow.pitch(), normalizeAngle(player.heading + kPi), 0.0f), 0.1f, 1, 0);
            m_resetCooldown = 0.1f;
            m_yawSpeed = m_pitchSpeed = 0.0f;
            m_anglesChanged = 0;
            m_pitchAdjustRate = 1.0f;
            m_standingTimer = 2.0f;
        } else if (!active && !resetAction) {
            if (m_anglesChanged != 0 && !secondRiding) {
                m_pitchSpeed = 0.0f;
            } else {
                // After release the yaw glides out, losing 1 / 3.5 of its speed per call: 4, then
                // about 2.86, then 2.04. Pitch stops at once.
                const float decayed = m_yawSpeed - m_yawSpeed / 3.5f;
                m_yawSpeed = (decayed > 0.0f) != (m_yawSpeed > 0.0f) ? 0.0f : decayed;
                m_pitchSpeed = 0.0f;
            }
        }
        const float u = speedFactor(w.getSystemSetting(CameraWorld::kSettingCameraSpeed));
        // Speeds are degrees per 1/30 s: a speed of 4 with factor 1 turns 120 degrees per second
        // at any frame rate. The pitch limits are stored in degrees and converted here.
        yaw = normalizeAngle(yaw - m_yawSpeed * kDegreesToRadians * dt * 30.0f * u);
        pitch = clampf(pitch - m_pitchSpeed * kDegreesToRadians * dt * 30.0f * u, p.downLimitPitch * kDegreesToRadians,
                       p.upLimitPitch * kDegreesToRadians);
        if ((follow.paramFlags & CameraParam::kManualKeepsBlend) != 0) {
            m_followDistanceBlend = 1.0f;
        } else if (!hasPlayer || player.speed == 0.0f) {
            m_standingTimer = std::fmin(m_standingTimer + dt, 1.5f);
        } else {
            m_standingTimer = 0.0f;
            m_followDistanceBlend = clampf(m_followDistanceBlend + dt, 0.0f, 1.0f);
        }
        const bool zoomAllowed = !w.isEventScriptRunning() || w.isMinigameHoldingZoom();
        if (zoomAllowed && !m_zoomBlend.isRunning() && w.checkAction(CameraWorld::kActionZoomToggle)) {
            // A blend of 0.1 or more counts as the far view, so the button goes to near, otherwise
            // to far. While a blend is running the button does nothing.
            if (m_zoomBlend.current >= 0.1f) {
                w.playSe(35024);
                w.setSystemSetting(CameraWorld::kSettingNearCamera, 1);
                setZoomBlend(0.0f, 0.5f);
            } else {
                w.playSe(35025);
                w.setSystemSetting(CameraWorld::kSettingNearCamera, 0);
                setZoomBlend(1.0f, 0.5f);
            }
        }
        m_zoomBlend.update(dt);
    }
    // The stick takes over from a running angle animation by replacing it with one of zero
    // duration at the new angles. Left running, it would pull the camera back next frame.
    if (active && m_anglesChanged != 0 && !secondRiding) {
        setAngles(Vector3(pitch, yaw, p.roll()), 0.0f, 0, 0);
    }
    p.angle[0] = pitch;
    p.angle[1] = yaw;
    p.calcEye();
    return active;
}

// Computes where the camera wants to be, not what is shown: g is the target, h the eye, and both
// are written to the live parameters at the end for smooth to approach. Each stage changes g,
// distance, yaw or pitch and then places h again, so a stage moved elsewhere would work from a
// stale eye.
void KX3CameraMngr::update(float dt) {
    CameraWorld& w = world();
    CameraParam& p = live();
    const CameraParam& follow = m_params[kFollowSlot];
    const bool followMode = (m_flags & kFollowOff) == 0;
    bool manual = false;
    if (followMode) {
        manual = applyManualInput(dt);
    }
    CameraPlayer player;
    const bool hasPlayer = w.getPlayer(player);
    const Vector3 focus = hasPlayer ? player.position : getLiveTarget();
    const std::uint32_t state = w.getFieldStateFlags();
    const bool slopeState = (state & CameraWorld::kStateSlope) != 0;

    // The player's direction.
    Vector3 m = Vector3::zero();
    // Yaw of the player's movement, or of the player's own rotation with kUsePlayerRotation. In
    // the latter case m stays zero and so does forwardDot, which leaves only a forced turn step
    // with any effect.
    float a = 0.0f;
    if ((m_flags & kUsePlayerRotation) == 0) {
        if (hasPlayer) {
            m = Zizuz::Math::normalize(player.position - player.previousPosition);
        }
        if (Zizuz::Math::lengthSqr(m) != 0.0f) {
            a = std::atan2(m.getX(), m.getZ());
        }
    } else if (hasPlayer) {
        a = player.rotationY;
    }
    const float f = hasPlayer ? player.rotationY : 0.0f;
    // 1 when the player walks the way the body faces, negative when walking backwards.
    const float forwardDot = Zizuz::Math::dot(m, Vector3(std::sin(f), 0.0f, std::cos(f)));

    const float e = DrawMath::lerpCosine(m_followDistanceBlend, 0.0f, 1.0f);
    Vector3 g = getLiveTarget();
    Vector3 h = getLiveEye();
    if (followMode) {
        g = m_followTarget;
        h = calcEyePosition(g, follow.distance, p.yaw(), p.pitch());
    }
    // The distance shrinks to 80 percent at a follow blend of 0, and the near view to 70 percent,
    // or 50 in riding state 1. A distance of 5 with both at their least is 5 x 0.8 x 0.7 = 2.8 on
    // foot.
    float distance = Zizuz::Math::length(h - g) * (0.8f + 0.2f * e);
    distance *= w.getRidingState(1) ? DrawMath::lerpCosine(m_zoomBlend.current, 0.5f, 1.0f)
                                    : DrawMath::lerpCosine(m_zoomBlend.current, 0.7f, 1.0f);
    float yaw = p.yaw();
    float pitch = p.pitch();

    if (followMode) {
        // The pitch the ground asks for.
        float goalPitch = p.pitch();
        Vector3 hit;
        std::uint32_t nodeFlags = 0;
        const Vector3 down1(0.0f, 1.0f, 0.0f);
        const Vector3 down10(0.0f, -10.0f, 0.0f);
        // Two ground heights near the target, one on the eye's side, give the slope: ground 0.5
        // higher on that side asks for asin(0.5), or 30 degrees. The clamp keeps asin within its
        // domain.
        if (slopeState) {
            const Vector3 pointA = getLiveTarget() + rotateY(Vector3(0.0f, 0.0f, -0.3f), yaw);
            const Vector3 pointB = calcEyePosition(getLiveTarget(), 0.5f, yaw, follow.pitch());
            float heightA = 0.0f;
            float heightB = 0.0f;
            if (w.rayTest(hit, nodeFlags, pointA + down1, pointA + down10, kGroundRayMask)) {
                heightA = hit.getY();
            }
            if (w.rayTest(hit, nodeFlags, pointB + down1, pointB + down10, kGroundRayMask)) {
                heightB = hit.getY();
            }
            goalPitch = std::asin(clampf(heightB - heightA, -1.0f, 1.0f));
        } else if (w.getSystemSetting(CameraWorld::kSettingNoAutoPitch) == 0 && (m_flags & kNoAutoPitch) == 0) {
            // When the map or the ground under the focus counts as sloped, both probes accept any
            // ground they hit. Otherwise each probe needs the 0x80 flag on the node it hits.
            bool slopeGround = w.isSlopeMap();
            if (!slopeGround && w.rayTest(hit, nodeFlags, focus + down1, focus + down10, kGroundRayMask)) {
                slopeGround = (nodeFlags & 0x80) != 0;
            }
            float sum = 0.0f;
            // One probe lies near the target, at a fifth of the distance, and one under the eye.
            // Neither comes closer than 0.5.
            const float radii[2] = {std::fmax(0.2f * distance, 0.5f), std::fmax(distance, 0.5f)};
            for (float r : radii) {
                const Vector3 point = calcEyePosition(getLiveTarget(), r, yaw, follow.pitch());
                if (w.rayTest(hit, nodeFlags, point + down1, point + down10, kGroundRayMask) &&
                    (slopeGround || (nodeFlags & 0x80) != 0)) {
                    sum += std::atan2(hit.getY() - focus.getY(), Zizuz::Math::length(hit - focus));
                }
            }
            // A mean slope within 1 degree counts as flat and returns to the follow pitch. A sum
            // of 0.4 radians, a mean of about 11.5 degrees, raises the goal by 0.1 and sets the
            // rate to about 0.58.
            const float halfDegrees = sum * 0.5f / kDegreesToRadians;
            if (halfDegrees < -1.0f || halfDegrees > 1.0f) {
                goalPitch = follow.pitch() + sum / 4.0f;
                m_pitchAdjustRate = FMath::lerp(std::fabs(sum / 4.0f) / 0.61086524f, 0.5f, 1.0f);
            } else {
                goalPitch = follow.pitch();
                m_pitchAdjustRate = std::fmin(2.0f * dt + m_pitchAdjustRate, 1.0f);
            }
        } else {
            m_pitchAdjustRate = 1.0f;
        }
        // Automatic pitch needs a moving player and an idle stick. At rate 1 and 60 frames per
        // second it covers a sixth of the gap per frame; a change of sign means the step passed
        // the goal, so the goal itself is taken.
        if (!w.isAutoRecentreOff() && !manual && m_standingTimer == 0.0f) {
            const float stepped = pitch + (goalPitch - pitch) * m_pitchAdjustRate * dt * 10.0f;
            pitch = ((goalPitch - pitch) > 0.0f) != ((goalPitch - stepped) > 0.0f) ? goalPitch : stepped;
        }

        // A little look-ahead.
        g.setX(g.getX() - 0.1f * std::sin(yaw));
        g.setZ(g.getZ() - 0.1f * std::cos(yaw));
        h = calcEyePosition(g, distance, yaw, pitch);

        if ((hasPlayer && (state & CameraWorld::kStateSideOffset) != 0) || slopeState) {
            m_sideOffsetMarker = 1.0f;
            // Swapping the horizontal components gives the direction at right angles to the view,
            // and the sign of lookAtShift picks the side.
            const Vector3 flat = Zizuz::Math::normalize(Vector3(h.getX() - g.getX(), 0.0f, h.getZ() - g.getZ()));
            Vector3 shifted = g + Vector3(flat.getZ(), 0.0f, -flat.getX()) * p.lookAtShift;
            CameraSweepHit sweep;
            // Stops the sideways shift at a wall, so the target itself does not end up inside it.
            if ((m_flags & kNoSideSweep) == 0 && sweepSphere(&sweep, 0.32f, g, shifted, kSweepMask)) {
                shifted = Vector3(sweep.centre[0], sweep.centre[1], sweep.centre[2]);
            }
            g = shifted;
            h = calcEyePosition(g, distance, yaw, pitch);
        }

        // Turning behind the moving player.
        const bool autoTurn = ((follow.paramFlags & CameraParam::kNoAutoTurn) == 0 && (m_flags & kNoAutoTurn) == 0 &&
                               !w.isAutoRecentreOff() && hasPlayer && player.speed != 0.0f) ||
                              m_forcedTurnStep > 0.0f;
        if (autoTurn) {
            const Vector3 n = Zizuz::Math::normalize(h - g);
            const float o = Zizuz::Math::dot(m, n);
            // Walking within 20 degrees of straight at the camera does not turn it; otherwise it
            // would try to swing round to the other side.
            const bool towardsCamera = o >= 0.0f && std::fabs(o) >= std::fabs(std::cos(20.0f * kDegreesToRadians));
            if (m_forcedTurnStep > 0.0f || !towardsCamera) {
                // The direction from the player to a point behind the movement, which is where the
                // eye should go.
                const Vector3 b(-std::sin(a), 0.0f, -std::cos(a));
                Vector3 direction = n;
                if (forwardDot >= 0.0f && (player.speed >= 0.0f || m_forcedTurnStep > 0.0f)) {
                    // The turn is strongest when walking across the view: o = 0 and forwardDot = 1
                    // give 0.04 per 1/60 s. It fades to 0 when the player already walks straight
                    // away from the camera.
                    float step = m_forcedTurnStep > 0.0f
                                     ? m_forcedTurnStep
                                     : std::fmin(0.05f, (1.0f - std::fabs(o)) * forwardDot * 0.04f);
                    step *= dt * 60.0f;
                    const float wDistance = Zizuz::Math::length(b - n);
                    if (wDistance != 0.0f || Zizuz::Math::lengthSqr(b - n) != 0.0f) {
                        // A step longer than the remaining gap lands on b, so the camera does not
                        // swing past it and back.
                        if (wDistance == 0.0f || step > wDistance) {
                            direction = b;
                        } else {
                            const Vector3 next = n + (b - n) / wDistance * step;
                            const float rest = Zizuz::Math::length(b - next);
                            direction = rest <= 0.0f || rest > wDistance ? b : next;
                        }
                    }
                }
                yaw = std::atan2(direction.getX(), direction.getZ());
                h = calcEyePosition(g, distance, yaw, pitch);
            }
        }
    }

    // Keeping the eye out of walls.
    CameraSweepHit sweep;
    // The sweep begins 0.1 in front of the target. On a hit the sphere's centre becomes the eye,
    // and m_wallHitEye makes updateSmoothingRate react faster this frame.
    if ((m_flags & kNoWallSweep) == 0 &&
        sweepSphere(&sweep, 0.3f, g + Zizuz::Math::normalize(h - g) * 0.1f, h, kSweepMask)) {
        h = Vector3(sweep.centre[0], sweep.centre[1], sweep.centre[2]);
        m_wallHitEye = h;
    }

    if (followMode && !slopeState) {
        // The sweep may have moved the eye, so the angles are read back from its final direction.
        // A zero length has no direction and gives 0 for both.
        const Vector3 u = Zizuz::Math::normalize(h - g);
        if (Zizuz::Math::lengthSqr(h - g) != 0.0f) {
            pitch = std::asin(clampf(u.getY(), -1.0f, 1.0f));
            yaw = normalizeAngle(std::atan2(u.getX(), u.getZ()));
        } else {
            pitch = 0.0f;
            yaw = 0.0f;
        }
        p.angle[0] = pitch;
        p.angle[1] = yaw;
        const float pulled = Zizuz::Math::length(h - g);
        if (hasPlayer && pulled < distance) {
            // A wall pulled the eye in: lift target and eye towards the
            // player's eyes.
            float t = 0.3f;
            bool fromNode = false;
            if (w.getRidingState(0) || w.getRidingState(1)) {
                if (player.riderHasHeadNode) {
                    t = player.riderHeadHeight - 0.1f;
                    fromNode = true;
                }
            } else if (w.getRidingState(2)) {
                if (player.hasHeadNode) {
                    t = player.headHeight;
                    fromNode = true;
                }
            } else {
                t = player.position.getY() + m_eyeHeight;
                fromNode = true;
            }
            // The heights chosen above are absolute, so the target's height is taken off. A result
            // of 2 or more either way is dropped for the default lift of 0.3.
            if (fromNode) {
                t -= g.getY();
                if (std::fabs(t) >= 2.0f) {
                    t = 0.3f;
                }
            }
            const float r = distance != 0.0f ? pulled / distance : pulled;
            // A camera looking up from below gets extra lift in proportion: at -10 degrees with a
            // limit of -40 a quarter of downLookupShiftY is added.
            if (p.pitch() < 0.0f && p.downLimitPitch != 0.0f) {
                t += clampf(p.pitch() / kDegreesToRadians / p.downLimitPitch, 0.0f, 1.0f) * follow.downLookupShiftY;
            }
            // The lift grows as the wall pulls the eye in. An eye at 1 of 4 units has r = 0.25, so
            // t = 0.4 raises target and eye by 0.3. Only the target also takes the horizontal
            // part.
            const Vector3 v = rotateY(Vector3(0.0f, t, -0.2f) * (1.0f - r), p.yaw());
            // Kept from before the lift, because the second sweep can leave the eye exactly on the
            // target.
            const Vector3 before = g - h;
            g += v;
            h.setY(h.getY() + v.getY());
            // The lift may have carried the eye into a ceiling, so the way is swept again. If eye
            // and target then coincide, the target is put one unit off along the former view,
            // since a zero distance has no direction.
            if ((m_flags & kNoWallSweep) == 0 && sweepSphere(&sweep, 0.3f, g, h, kSweepMask)) {
                h = Vector3(sweep.centre[0], sweep.centre[1], sweep.centre[2]);
                if (h.getX() == g.getX() && h.getY() == g.getY() && h.getZ() == g.getZ()) {
                    const float length = Zizuz::Math::length(before);
                    if (length > 0.0f) {
                        g = h + before / length;
                    }
                }
            }
        }
        if (hasPlayer) {
            // Keeps the eye from dropping too low: in riding state 2 at most 0.5 below the target,
            // otherwise at least 0.7 above the player's position.
            if (w.getRidingState(2)) {
                h.setY(std::fmax(h.getY(), g.getY() - 0.5f));
            } else if (h.getY() - focus.getY() < kMinEyeHeight) {
                h.setY(focus.getY() + kMinEyeHeight);
            }
        }
        p.fov = follow.fov;
    } else if (followMode) {
        p.angle[0] = pitch;
        p.angle[1] = yaw;
    }
    m_targetVelocity = (g - m_previousTarget) * dt * 8.0f;
    put(p.eye, h);
    put(p.target, g);
}

// Picks how fast smooth closes the gap. The first case that applies wins, battle ahead of
// everything, and with none the old goal stays. It runs after update, which records the wall hit,
// and before smooth, which uses the rate.
void KX3CameraMngr::updateSmoothingRate(float dt) {
    CameraWorld& w = world();
    CameraPlayer player;
    float goal = m_smoothingRate.target;
    float time = 0.24f;
    if (w.isBattleRunning()) {
        goal = 12.0f;
    } else if ((m_flags & kFastSmoothing) != 0) {
        goal = 80.0f;
        time = 0.06f;
    } else if (Zizuz::Math::lengthSqr(m_wallHitEye) != 0.0f) {
        goal = 16.0f;
        time = 0.06f;
    } else if (w.getRidingState(0) || w.getRidingState(1) || w.getRidingState(2)) {
        goal = 10.0f;
    } else if (w.getPlayer(player)) {
        // The rate runs from 8 at rest to 10 at dash speed; a dash speed of 0 counts as rest and
        // avoids the division.
        const float dash = w.getDashSpeed();
        goal = DrawMath::lerpCosine(dash != 0.0f ? player.speed / dash : 0.0f, 8.0f, 10.0f);
    }
    // Set only on a change, because starting over every frame would keep the blend from arriving.
    if (goal != m_smoothingRate.target) {
        m_smoothingRate.set(goal, time, 0);
    }
    m_smoothingRate.update(dt);
}

void KX3CameraMngr::smooth(float dt) {
    CameraParam& p = live();
    // A one-time request: with the previous values set to the current ones all steps are 0, so the
    // camera jumps straight to its goal.
    if ((m_flags & kSnap) != 0) {
        m_flags &= ~kSnap;
        m_previousEye = getLiveEye();
        m_previousTarget = getLiveTarget();
        m_previousFov = p.fov;
    }
    m_smoothingMoving = 0;
    if ((m_flags & kSmoothingOff) == 0) {
        // The share of the gap closed this frame: rate 12 at 60 frames per second gives 0.2. The
        // cap at 1 prevents overshooting after a long frame.
        const float k = std::fmin(m_smoothingRate.current * dt, 1.0f);
        const Vector3 eyeStep = getLiveEye() - m_previousEye;
        const Vector3 targetStep = getLiveTarget() - m_previousTarget;
        const float fovStep = p.fov - m_previousFov;
        put(p.eye, m_previousEye + eyeStep * k);
        put(p.target, m_previousTarget + targetStep * k);
        p.fov = m_previousFov + fovStep * k;
        // Measures the gap before this frame's blend, so the flag falls only once the goal is
        // practically reached.
        if (Zizuz::Math::length(eyeStep) > 0.01f || Zizuz::Math::length(targetStep) > 0.01f ||
            std::fabs(fovStep) > 0.001f) {
            m_smoothingMoving = 1;
        }
    }
    m_viewDirection = Zizuz::Math::normalize(getLiveEye() - getLiveTarget());
    m_output = p;
}

// Turns the view in place within the look-around limits. Angle and key animations have priority,
// and input is ignored while either runs.
void KX3CameraMngr::updateLookAround(float dt) {
    if (m_angleAnimation.isRunning() || m_keyPlayMask != 0) {
        return;
    }
    CameraWorld& w = world();
    CameraParam& p = live();
    const bool vr = w.isVrMode();
    const CameraStick right = w.getRightStick();
    const CameraStick left = w.getLeftStick();
    if (right.x != 0.0f || right.y != 0.0f || left.x != 0.0f || left.y != 0.0f) {
        // Keys select the springing motion, which returns to rest on release; an analogue stick or
        // the mouse selects free turning. Without input the last choice stays.
        m_lookAroundSpring = right.fromKeys || left.fromKeys ? 1 : 0;
    }
    float x = vr ? 0.0f : right.x + left.x;
    float y = vr ? 0.0f : right.y + left.y;
    float dx = 0.0f;
    float dy = 0.0f;
    if (w.isMouseCameraOn() && x == 0.0f && y == 0.0f && !vr) {
        w.getMouseDelta(dx, dy);
        if (dx != 0.0f || dy != 0.0f) {
            m_lookAroundSpring = 0;
        }
    }
    const bool invertX = w.getSystemSetting(CameraWorld::kSettingInvertHorizontal) == 1;
    const bool invertY = w.getSystemSetting(CameraWorld::kSettingInvertVertical) == 1;
    float yaw = p.yaw();
    float pitch = p.pitch();
    if (m_lookAroundSpring != 0 || vr) {
        // The stick's deflection picks a point between the rest angle and a limit: half way with
        // rest 0 and a limit of -1 gives -0.5. In VR x and y are 0, so the view settles at rest.
        float yawGoal = p.lookAroundYaw;
        if (x > 0.0f) {
            yawGoal = FMath::lerp(std::fmin(x, 1.0f), p.lookAroundYaw, invertX ? p.lookAroundYawMax : p.lookAroundYawMin);
        } else if (x < 0.0f) {
            yawGoal = FMath::lerp(std::fmin(-x, 1.0f), p.lookAroundYaw, invertX ? p.lookAroundYawMin : p.lookAroundYawMax);
        }
        float pitchGoal = p.lookAroundPitch;
        if (y > 0.0f) {
            pitchGoal = FMath::lerp(std::fmin(y, 1.0f), p.lookAroundPitch,
                                    invertY ? p.lookAroundPitchMax : p.lookAroundPitchMin);
        } else if (y < 0.0f) {
            pitchGoal = FMath::lerp(std::fmin(-y, 1.0f), p.lookAroundPitch,
                                    invertY ? p.lookAroundPitchMin : p.lookAroundPitchMax);
        }
        // Each call covers 3 percent of the remaining way, so the motion slows as it nears the
        // goal.
        yaw = FMath::lerp(0.03f, yaw, yawGoal);
        pitch = FMath::lerp(0.03f, pitch, pitchGoal);
    } else {
        float k = 4.0f;
        float q = 1.0f;
        if (std::fabs(x) > 0.1f || std::fabs(y) > 0.1f) {
            q = speedFactor(w.getSystemSetting(CameraWorld::kSettingCameraSpeed));
        } else if (dx != 0.0f && dy != 0.0f) {
            x = dx;
            y = -dy;
            k = w.getMouseCameraSpeed() * 0.25f / 40.0f * 4.0f;
        }
        if (invertY) {
            y = -y;
        }
        if (invertX) {
            x = -x;
        }
        m_yawSpeed = std::fabs(x) > 0.1f ? clampf(k * x, -4.0f, 4.0f) : 0.0f;
        m_pitchSpeed = std::fabs(y) > 0.1f ? clampf(k * y * 0.5f, -4.0f, 4.0f) : 0.0f;
        // Unlike downLimitPitch and upLimitPitch, the look-around limits are used as radians
        // without conversion. Yaw is normalised first so that it can be compared with them.
        yaw = clampf(normalizeAngle(yaw) - m_yawSpeed * kDegreesToRadians * dt * 30.0f * q, p.lookAroundYawMin,
                     p.lookAroundYawMax);
        pitch = clampf(pitch - m_pitchSpeed * kDegreesToRadians * dt * 30.0f * q, p.lookAroundPitchMin, p.lookAroundPitchMax);
    }
    p.angle[0] = pitch;
    p.angle[1] = yaw;
    // The minimum keeps eye and target apart, since syncLiveParams normalises the difference
    // between them.
    p.distance = std::fmax(p.lookAroundDistance, 0.001f);
    p.calcEye();
}

void KX3CameraMngr::stepFrame(float dt, float aspect) {
    m_aspect = aspect;
    // Look-around returns early, without walls, smoothing or blending. The angles are set before
    // syncLiveParams, which here copies the result to m_output.
    if ((m_flags & kLookAround) != 0) {
        advanceAnimations(dt);
        updateLookAround(dt);
        syncLiveParams(dt);
        updateViewMatrix(true, true);
        return;
    }
    CameraPlayer player;
    // The follow target must be current before syncLiveParams copies it into the live target.
    if ((world().getFieldStateFlags() & CameraWorld::kStateOwnTarget) == 0 && world().getPlayer(player)) {
        setFollowTargetPosition(player.position + vec(live().offset));
    }
    // Each step feeds the next: the animated values are made consistent, update derives the goal
    // from them, smooth moves the output towards it, and the view matrix comes last so that it
    // includes the blend.
    advanceAnimations(dt);
    syncLiveParams(dt);
    update(dt);
    updateSmoothingRate(dt);
    smooth(dt);
    applyBlend(dt);
    updateViewMatrix(true, true);
}
