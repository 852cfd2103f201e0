// The character's scripted moves: straight to a point (walking, running,
// dashing, falling or jumping), along an arc or a path, blocked and waiting,
// paused and resumed, with the move ease-in, the arrival slowdown and the
// final turn.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

namespace {

// Jump gravity per frame squared at a flight scale of 1.
constexpr float kJumpGravity = 0.0106722005f;
// Turns seconds into frames: the jump's velocity and gravity are per frame, so stepMove scales
// them by dt * 60, which is 1 at a dt of 1/60.
constexpr float kFrames = 60.0f;

// The ani function that walks or runs for a moving state.
const char* moveAnimation(std::int32_t state) { return state == CharWork::kActionRunning ? "AniRun" : "AniWalk"; }

// Dash and fall moves count too, as moveTo gives them the running and walking states. A
// kActionMoving move does not, so waits, pauses and stops leave its animation alone.
bool animates(std::int32_t state) { return state == CharWork::kActionWalking || state == CharWork::kActionRunning; }

// fmod keeps the sign of its input, hence the added turn: -30 becomes 330 and 725 becomes 5.
float wrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

// Advances the ease-in clock by dt and returns this tick's speed factor, so a second call in one
// tick would shorten the ease. A time of 0 means no ease. With 0.5 seconds set and 0.25 elapsed, x
// is 0.5.
float CharWork::moveEaseFactor(float dt) {
    if (m_moveEaseTime == 0.0f) {
        return 1.0f;
    }
    m_moveEaseElapsed += dt;
    const float x = m_moveEaseElapsed / m_moveEaseTime;
    if (x >= 1.0f) {
        m_moveEaseElapsed = 1.0f;
        m_moveEaseTime = 0.0f;
        return 1.0f;
    }
    return smoothStepClamped(x);
}

// Returns the speed factor near the end of a move: 1 until remaining comes down to
// m_slowdownDistance, then a curve toward m_slowdownFloor. With a floor of 0.1, a smooth step of
// 0.5 gives 0.1 + 0.9 * 0.5 = 0.55. The floor matters because a factor of 0 would stop the body
// short of its target.
float CharWork::arrivalSlowdown(float remaining) {
    if (m_slowdownActive == 0) {
        if (m_slowdownDistance == 0.0f || remaining > m_slowdownDistance) {
            return 1.0f;
        }
        // Latched, so the slowdown goes on even if a later remaining is above the distance again.
        m_slowdownActive = 1;
    }
    const float r = remaining / m_slowdownDistance;
    if (!(r > 0.0f)) {
        m_slowdownActive = 0;
        m_slowdownDistance = 0.0f;
        return 1.0f;
    }
    return m_slowdownFloor + (1.0f - m_slowdownFloor) * smoothStepClamped(r);
}

// Puts the easing in its neutral state, where the move and slowdown factors come out as 1. The
// endings in stepMove and stopMove call it so that one move's easing does not carry over into the
// next.
void CharWork::resetMoveEasing() {
    m_moveEaseElapsed = m_turnEaseElapsed = 1.0f;
    m_moveEaseTime = m_turnEaseTime = 0.0f;
    m_slowdownActive = 0;
    m_slowdownDistance = 0.0f;
    m_slowdownFloor = 0.1f;
}

// Negative times and distances become 0, which switches that part off, and the floor is held
// between 0.1 and 0.99. The reset comes first because it also clears m_slowdownActive; left set,
// it would slow the new move from its first tick. moveTo does not touch these values.
void CharWork::setMoveEasing(float moveEase, float turnEase, float slowdownDistance, float slowdownFloor) {
    resetMoveEasing();
    m_moveEaseTime = moveEase > 0.0f ? moveEase : 0.0f;
    m_moveEaseElapsed = m_moveEaseTime != 0.0f ? 0.0f : 1.0f;
    m_turnEaseTime = turnEase > 0.0f ? turnEase : 0.0f;
    m_turnEaseElapsed = m_turnEaseTime != 0.0f ? 0.0f : 1.0f;
    m_slowdownDistance = slowdownDistance > 0.0f ? slowdownDistance : 0.0f;
    m_slowdownFloor = slowdownFloor < 0.1f ? 0.1f : (slowdownFloor > 0.99f ? 0.99f : slowdownFloor);
}

// True means the body touches something at the position: stepMove reads it as blocked and moves on
// false. The other pointer, when given, is cleared first so that it cannot keep an old character.
bool CharWork::canStandAt(const Vector3& position, std::uint16_t mask, CharWork** other) const {
    if (other != nullptr) {
        *other = nullptr;
    }
    return getCharWorld().testContact(*this, position, mask, other);
}

// Sets up a move that stepMove then carries out tick by tick. The kind picks the animation and
// action state, the flags pick the route and the ending, and a speed of 0 places the character at
// the end at once. While the world disallows character moves nothing is changed.
void CharWork::moveTo(const Vector3& target, float speed, std::int32_t kind, std::uint32_t flags, float jumpHeight,
                      float finalYawDegrees, std::uint8_t arrivalTurnMode, float arrivalTurnSpeed) {
    if (!getCharWorld().allowsCharaMoves()) {
        return;
    }
    // Handling 0 here also keeps it out of the division by speed in the jump setup below.
    if (speed == 0.0f) {
        Vector3 end = target;
        if ((m_moveFlags & kMovePath) != 0 && m_movePath.getCount() > 0) {
            end = m_movePath.getPoint(m_movePath.getCount() - 1).getXYZ();
        } else if ((m_moveFlags & kMoveArc) != 0 && m_movePath.getCount() >= 3) {
            end = m_movePath.getPoint(2).getXYZ();
        }
        setPosition(end);
        // -1 is the marker for leaving the rotation alone, so a caller who wants that very
        // direction passes 359.
        if (finalYawDegrees != -1.0f) {
            setRotation(Vector3(0.0f, finalYawDegrees * kDegreesToRadians, 0.0f));
        }
        return;
    }
    m_moveTarget = target;
    m_arrivalTurnMode = arrivalTurnMode;
    m_moveSpeed = speed;
    m_arrivalTurnSpeed = arrivalTurnSpeed;
    m_moveFlags = flags;
    m_moveKind = static_cast<std::int16_t>(kind);
    if ((flags & kMoveFinalTurn) != 0) {
        m_finalRotation = Vector3(0.0f, finalYawDegrees * kDegreesToRadians, 0.0f);
    }
    const float blend = (flags & kMoveNoBlend) != 0 ? 0.0f : -1.0f;
    const char* animation = nullptr;
    switch (kind) {
        case 1:
            animation = "AniWalk";
            m_actionState = kActionWalking;
            break;
        case 2:
            animation = "AniRun";
            m_actionState = kActionRunning;
            break;
        case 3:
            animation = "AniDash";
            m_actionState = kActionRunning;
            break;
        case 4:
            m_actionState = kActionWalking;
            (void)play_ani(0, "AniFall", true, false, true, -1.0f, 1.0f, 0.0f, 0);
            break;
        default:
            m_actionState = kActionMoving;
            break;
    }
    if (animation != nullptr) {
        (void)play_ani(0, animation, true, false, true, blend, 1.0f, 0.0f,
                       static_cast<std::int32_t>(flags & kMoveNoBlend));
    }
    if ((flags & kMovePath) != 0) {
        (void)m_movePath.computeLengths();
    }
    if ((flags & kMoveJump) != 0) {
        const float dx = target.getX() - m_position.getX();
        const float dz = target.getZ() - m_position.getZ();
        // The flight time in seconds sets the gravity scale, so a longer flight falls more slowly:
        // 6 units at speed 3 give d = 2 and k = 0.5. A jump straight up has d = 0 and uses a scale
        // of 1.
        const float d = std::sqrt(dx * dx + dz * dz) / speed;
        const float k = d != 0.0f ? 1.0f / d : 1.0f;
        const float apex = std::fmax(m_position.getY(), target.getY()) + jumpHeight;
        // Replays the rise backwards from the apex, adding gravity each frame until the height is
        // covered; the v it ends with is the launch velocity. With k = 1 and 0.05 to climb, the
        // height goes 0.0107, 0.0320, 0.0640, so m is 3 and v is 0.0320.
        float v = 0.0f;
        float s = 0.0f;
        std::int32_t m = 0;
        // Both counts are bounded: a path that never closes is no jump.
        while (apex - m_position.getY() > s && m < 100000) {
            v += k * kJumpGravity;
            s += v;
            ++m;
        }
        // The same sum for the fall from the apex to the target. Its last speed, negated, becomes
        // the velocity below which stepMove ends the jump.
        float w = 0.0f;
        float t = 0.0f;
        std::int32_t n = 0;
        while (apex - target.getY() > t && n < 100000) {
            w += k * kJumpGravity;
            t += w;
            ++n;
        }
        m_jumpGravityScale = k;
        m_jumpMinVelocity = -w;
        if (m + n == 0) {
            m_jumpVelocity = Vector3(0.0f, v, 0.0f);
            m_moveFlags &= ~kMoveJump;
        } else {
            // The extra frame is the one at the apex without vertical speed. With m and n both 3,
            // the frames move by 3, 2, 1, 0, -1, -2 and -3 gravity units: 7 steps, over which dx
            // and dz are shared out evenly.
            const float frames = static_cast<float>(m + n + 1);
            m_jumpVelocity = Vector3(dx / frames, v, dz / frames);
        }
    }
}

// The step runs first so that a facing target it sets is used for turning in the same tick.
// Turning goes on when no move is running; an inactive character does neither.
void CharWork::updateMove(float dt) {
    if ((m_stateBits & kFlagInactive) != 0) {
        return;
    }
    if (isMoving()) {
        stepMove(dt);
    }
    updateTurnOnly(dt);
}

// Aims at the turn target's current position on each call, so the facing follows a moving
// character; if it is not found, the last facing target stays. Yaw 0 looks along +Z: a target
// straight along +X gives 90 degrees, one at the same spot gives 0.
void CharWork::updateTurnOnly(float dt) {
    if (m_turnTargetId != kNoId) {
        if (const CharWork* other = getCharWorld().findChara(m_turnTargetId, 1)) {
            const float dx = other->m_position.getX() - m_position.getX();
            const float dz = other->m_position.getZ() - m_position.getZ();
            const float l = std::sqrt(dx * dx + dz * dz);
            m_facingTarget.setY(l > 0.0f ? std::atan2(dx / l, dz / l) : std::atan2(0.0f, 0.0f));
        }
    }
    (void)updateTurn(m_facingTarget, 0.0017453292f, m_turnSpeed, dt, false);
}

// One tick of the running move. Path and arc moves take a point on their curve, others a step
// toward m_moveTarget, and unless the character is intangible the new spot is tested for contact
// before it moves there. A blocked move ends if kMoveStopWhenBlocked is set; otherwise it waits
// and tries again on later ticks.
void CharWork::stepMove(float dt) {
    bool ended = false;
    const bool gravityOn = (m_stateBits & kFlagNoGroundSnap) == 0;
    const auto jumping = [this] { return (m_moveFlags & kMoveJump) != 0; };
    const auto unblock = [this] {
        if ((m_moveFlags & kMoveBlocked) != 0) {
            m_moveFlags &= ~kMoveBlocked;
            if (animates(m_actionState)) {
                (void)play_ani(0, moveAnimation(m_actionState), true, false, true, -1.0f, 1.0f, 0.0f, 0);
            }
            resumeScriptThread(2);
            resumeScriptThread(3);
        }
    };
    // The wait of a blocked move: threads 2 and 3 pause and the body waits.
    const auto startWaiting = [this] {
        // Without this check each blocked tick would pause the threads and start AniWait again.
        if ((m_moveFlags & kMoveBlocked) != 0) {
            return;
        }
        m_moveFlags |= kMoveBlocked;
        pauseScriptThread(2);
        pauseScriptThread(3);
        if (animates(m_actionState)) {
            (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
    };
    const auto contactMask = [this] {
        return m_overlapping != 0 ? CharWorld::kContactMaskOverlapping : CharWorld::kContactMask;
    };
    const auto reportTouch = [this](CharWork* other) {
        if (other != nullptr && m_characterRole == kRolePlayerSide && !getCharWorld().isEventRunning()) {
            (void)getCharWorld().touchMonster(*this, *other);
        }
    };
    // The curve moves end where they stand.
    const auto endCurve = [&](bool wait) {
        m_moveSpeed = 0.0f;
        resetMoveEasing();
        if (wait && animates(m_actionState) && (m_moveFlags & (kMoveNoWaitAfterCurve | kMoveNoWait)) == 0) {
            (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
        if (gravityOn && !jumping()) {
            updateGravity(dt, false);
        }
        if ((m_moveFlags & kMoveKeepFacing) == 0) {
            ObjectBase::setRotation(m_facing);
            m_facingTarget = m_facing;
        }
        m_moveFlags &= ~(kMoveKeepFacing | kMoveStopWhenBlocked | kMovePath | kMoveNoWaitAfterCurve | kMoveFinalTurn);
    };
    const auto faceAlong = [this](const Vector3& d, bool both) {
        if ((m_moveFlags & kMoveKeepFacing) != 0) {
            return;
        }
        const bool moves = both ? (d.getX() != 0.0f && d.getZ() != 0.0f) : (d.getX() != 0.0f || d.getZ() != 0.0f);
        if (moves) {
            float yaw = std::atan2(d.getX(), d.getZ());
            if ((m_moveFlags & kMoveFaceBackwards) != 0) {
                yaw += kPi;
            }
            Vector3 rotation = m_rotation;
            rotation.setY(yaw);
            ObjectBase::setRotation(rotation);
            m_facingTarget = rotation;
        }
    };

    if ((m_moveFlags & (kMovePath | kMoveArc)) != 0) {
        const bool path = (m_moveFlags & kMovePath) != 0;
        if ((m_moveFlags & kMoveBlocked) != 0) {
            // A waiting curve move tests the last position again, and leaves the ease clock and
            // the travelled fraction untouched until that spot is free.
            const Vector3 last = m_movePath.m_lastPosition.getXYZ();
            if (canStandAt(last, contactMask(), nullptr)) {
                return;  // still in the way
            }
            unblock();
        }
        // Kept because the travel advances before the contact test. If the new spot is taken the
        // value is put back, so the retry covers the same stretch.
        const float before = m_movePath.m_travelled;
        const float total = m_movePath.getTotalLength();
        // m_travelled is a fraction of the whole: 0.8 of a length of 10 leaves 2 for the slowdown.
        const float factor = moveEaseFactor(dt) * arrivalSlowdown(total - m_movePath.m_travelled * total);
        Vector3 point;
        bool done;
        if (path) {
            done = m_movePath.evaluate(dt * factor, &point);
            if (!done && (m_moveFlags & kMovePathRotation) != 0) {
                ObjectBase::setRotation(m_movePath.m_rotation.getXYZ());
                m_facingTarget = m_rotation;
            }
        } else {
            m_movePath.m_travelled += m_movePath.getRate() * dt * factor;
            // A rate that is not above 0 ends the move at once, since the arc would otherwise
            // never reach 1; so does an arc with fewer than three points.
            done = !(m_movePath.getRate() > 0.0f) || m_movePath.m_travelled >= 1.0f || m_movePath.getCount() < 3;
            if (!done) {
                const Vector3 start = m_movePath.getPoint(0).getXYZ();
                const Vector3 centre = m_movePath.getPoint(1).getXYZ();
                // Length 0 is used as the arc's sweep in degrees, so half way along a sweep of 90
                // the turn is 45. The start's offset from the centre is rotated by that angle: an
                // offset along +Z swings toward +X.
                const float a = m_movePath.m_travelled * m_movePath.getLength(0) * kDegreesToRadians;
                const Vector3 d = start - centre;
                const float c = std::cos(a);
                const float s = std::sin(a);
                point = centre + Vector3(d.getX() * c + d.getZ() * s, 0.0f, d.getZ() * c - d.getX() * s);
                if (gravityOn && !jumping()) {
                    CharGroundHit hit;
                    if (getCharWorld().rayTest(point + Vector3(0.0f, 1.5f, 0.0f), point - Vector3(0.0f, 1000.0f, 0.0f),
                                               CharWorld::kGroundMask, hit)) {
                        point.setY(hit.m_point.getY());
                    }
                }
                // Saved before the contact test, because a blocked arc tries this point again.
                m_movePath.m_lastPosition = Zizuz::Math::Vector4(point, 0.0f);
            }
        }
        if (done) {
            endCurve(true);
            ended = true;
        } else {
            faceAlong(point - m_position, true);
            CharWork* other = nullptr;
            if (hasFlags(kFlagIntangible) || !canStandAt(point, contactMask(), &other)) {
                setPosition(point);
                if (gravityOn && !jumping()) {
                    updateGravity(dt, false);
                }
            } else {
                reportTouch(other);
                if ((m_moveFlags & kMoveStopWhenBlocked) != 0) {
                    if (animates(m_actionState)) {
                        (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
                    }
                    m_moveFlags |= kMoveNoWait;
                    endCurve(false);
                    ended = true;
                } else {
                    startWaiting();
                    m_movePath.m_travelled = before;
                }
            }
        }
    } else {
        // Straight toward the target.
        const Vector3 d = m_moveTarget - m_position;
        faceAlong(d, false);
        const Vector3 old = m_position;
        const std::uint16_t mask = contactMask();
        const float distance = Zizuz::Math::length(d);
        const float e = moveEaseFactor(dt);
        const float s = arrivalSlowdown(distance);
        Vector3 step = distance > 0.0f ? d / distance * (m_moveSpeed * dt * e * s) : Vector3(0.0f, 0.0f, 0.0f);
        // A jump follows its own velocity, so the move speed and the easing have no effect on its
        // step.
        if (jumping()) {
            step = m_jumpVelocity * (dt * kFrames);
        }
        CharWork* other = nullptr;
        const bool free = hasFlags(kFlagIntangible) || !canStandAt(old + step, mask, &other);
        if (free) {
            Vector3 rest = m_moveTarget - old;
            if ((m_moveFlags & kMoveIgnoreHeight) != 0) {
                rest.setY(0.0f);
            }
            // Snapping within two and a half steps keeps the body from overshooting the target and
            // turning back. A step of 0.1 arrives once 0.25 or less remains.
            if (Zizuz::Math::length(step) * 2.5f >= Zizuz::Math::length(rest)) {
                // Arrival: exactly on the target.
                setPosition(m_moveTarget);
                m_moveSpeed = 0.0f;
                resetMoveEasing();
                if (animates(m_actionState) && (m_moveFlags & kMoveNoWait) == 0) {
                    (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
                }
                // Resumes threads 2 and 3 if the move had been waiting. This has to come before
                // the flags are cleared at the end, or the threads would stay paused.
                unblock();
                if (gravityOn && !jumping()) {
                    updateGravity(dt, false);
                }
                if ((m_moveFlags & kMoveFinalTurn) != 0) {
                    if ((m_moveFlags & kMoveKeepFacing) == 0) {
                        ObjectBase::setRotation(m_facing);
                        m_facingTarget = m_facing;
                    }
                    m_moveFlags &= ~(kMoveKeepFacing | kMoveJump);
                    turnTo(m_finalRotation, m_arrivalTurnSpeed, 2.0f);
                    const float gap = std::fabs(wrapDegrees360(m_finalRotation.getY() / kDegreesToRadians) -
                                                wrapDegrees360(m_facing.getY() / kDegreesToRadians));
                    const bool animateTurn = m_arrivalTurnMode == 1 || (m_arrivalTurnMode == 0 && isTurnNeeded() &&
                                                                        gap >= 15.0f);
                    if (animateTurn) {
                        (void)play_ani(0, "AniResetWorkRun", true, true, true, -1.0f, 1.0f, 0.0f, 0);
                        (void)play_ani(0, "AniTurn", true, true, true, -1.0f, 1.0f, 0.0f, 0);
                    }
                    m_moveFlags &= ~kMoveFinalTurn;
                }
                ended = true;
            } else {
                if (jumping()) {
                    // Gravity is taken off after this tick's step was computed, which matches the
                    // frame count in moveTo. Falling faster than the landing speed drops
                    // kMoveJump, and the rest of the way is an ordinary straight move.
                    m_jumpVelocity.setY(m_jumpVelocity.getY() - m_jumpGravityScale * kJumpGravity * dt * kFrames);
                    if (m_jumpVelocity.getY() < m_jumpMinVelocity) {
                        m_moveFlags &= ~kMoveJump;
                        m_jumpVelocity.setY(0.0f);
                    }
                }
                setPosition(old + step);
                unblock();
                if (gravityOn && !jumping()) {
                    updateGravity(dt, false);
                }
            }
        } else {
            reportTouch(other);
            if ((m_moveFlags & kMoveStopWhenBlocked) != 0) {
                m_moveSpeed = 0.0f;
                resetMoveEasing();
                if (animates(m_actionState) && (m_moveFlags & kMoveFinalTurn) == 0) {
                    (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
                }
                if (gravityOn && !jumping()) {
                    m_groundSnapRequest = 1;
                }
                if ((m_moveFlags & kMoveFinalTurn) != 0) {
                    if ((m_moveFlags & kMoveKeepFacing) == 0) {
                        ObjectBase::setRotation(m_facing);
                        m_facingTarget = m_facing;
                    }
                    m_moveFlags &= ~(kMoveKeepFacing | kMoveStopWhenBlocked);
                    turnTo(m_finalRotation, m_arrivalTurnSpeed, 2.0f);
                    m_moveFlags &= ~kMoveFinalTurn;
                }
                ended = true;
            } else {
                startWaiting();
            }
        }
    }
    // Cleared last, because the endings above still read the flags. A final turn started there
    // goes on through updateTurnOnly.
    if (ended) {
        m_moveFlags = 0;
        m_actionState = kActionIdle;
    }
}

void CharWork::stopMove() {
    m_moveSpeed = 0.0f;
    resetMoveEasing();
    if (animates(m_actionState)) {
        (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
    }
    if (!hasFlags(kFlagNoGroundSnap) && (m_moveFlags & kMoveJump) == 0) {
        CharGroundHit hit;
        if (getCharWorld().rayTest(m_position + Vector3(0.0f, 1.5f, 0.0f), m_position - Vector3(0.0f, 1000.0f, 0.0f),
                                   CharWorld::kGroundMask, hit)) {
            Vector3 at = m_position;
            at.setY(hit.m_point.getY());
            setPosition(at);
            m_groundNormal = hit.m_normal;
        }
    }
    if ((m_moveFlags & kMoveKeepFacing) == 0) {
        ObjectBase::setRotation(m_facing);
        m_facingTarget = m_facing;
    }
    m_actionState = kActionIdle;
    m_moveFlags &= ~(0x3Fu | kMoveFinalTurn);
}

// Shifts the state to a paused code, 24 for walking, 25 for running and 23 for the rest, which the
// resume methods undo by subtracting 3. Target, speed and flags are kept, so the move can go on
// from where it stood.
void CharWork::pauseMove() {
    if (m_actionState == kActionWalking) {
        m_actionState = 24;
        (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
    } else if (m_actionState == kActionRunning) {
        m_actionState = 25;
        (void)play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
    } else {
        m_actionState = 23;
    }
    pauseScriptThread(2);
    pauseScriptThread(3);
}

void CharWork::resumeMove() {
    if (isMovePaused()) {
        m_actionState -= 3;
    }
    // A move that was waiting for a free way stays in AniWait; stepMove starts its walk or run
    // again when it unblocks.
    if (animates(m_actionState) && (m_moveFlags & kMoveBlocked) == 0) {
        (void)play_ani(0, moveAnimation(m_actionState), true, false, true, -1.0f, 1.0f, 0.0f, 0);
    }
    resumeScriptThread(2);
    resumeScriptThread(3);
    if (hasFlags(kFlagRememberAni) && m_rememberedAniName[0] != '\0') {
        char name[sizeof m_rememberedAniName];
        std::memcpy(name, m_rememberedAniName, sizeof name);
        (void)play_ani(0, name, true, true, true, -1.0f, 1.0f, 0.0f, 0);
    }
}

// Differs from resumeMove in that the animation restarts only if the move was paused, whether or
// not it is blocked, and the remembered animation is not played.
void CharWork::resumeMoveCommand() {
    if (isMovePaused()) {
        m_actionState -= 3;
        if (animates(m_actionState)) {
            (void)play_ani(0, moveAnimation(m_actionState), true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
    }
    resumeScriptThread(2);
    resumeScriptThread(3);
}
