// The character's body turn: the visible facing follows a facing target,
// by a fraction of the remaining angle (accelerating or not) or at a
// constant yaw rate, always the short way round.
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;
using Zizuz::Math::kTwoPi;

namespace {

// Brings an angle into -pi to pi, so the difference of two yaws becomes the short way round: 350
// degrees minus 10 is 340, which wraps to -20. A NaN or infinite angle gives 0, so it asks for no
// turn.
float wrapSigned(float a) {
    if (!std::isfinite(a)) {
        return 0.0f;
    }
    // fmod keeps the sign and leaves less than one full turn either way, so a single correction
    // below is enough.
    a = std::fmod(a, kTwoPi);
    if (a > kPi) {
        a -= kTwoPi;
    } else if (a < -kPi) {
        a += kTwoPi;
    }
    return a;
}

float wrapPositive(float a) {
    if (!std::isfinite(a)) {
        return 0.0f;
    }
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

}  // namespace

void CharWork::turnTo(const Vector3& rotation, float speed, float acceleration) {
    if (speed == 0.0f) {
        ObjectBase::setRotation(rotation);
        m_facing = m_facingTarget = rotation;
        return;
    }
    // A negative speed means "keep the turn speed already set"; the rest of the turn still
    // restarts.
    if (speed >= 0.0f) {
        m_turnSpeed = speed;
    }
    m_facingTarget = rotation;
    m_turnAcceleration = acceleration;
    m_turnRate = 0.0f;
    m_constantRateTurn = 0;
    m_turnTargetId = kNoId;
}

void CharWork::turnToPoint(const Vector3& point, float speed, float acceleration) {
    const float dx = point.getX() - m_position.getX();
    const float dz = point.getZ() - m_position.getZ();
    const float l = std::sqrt(dx * dx + dz * dz);
    // Yaw runs from +Z towards +X, matching getForwardVector: dx 1, dz 0 gives 90 degrees. A point
    // straight above or below has no heading and gives yaw 0.
    const float yaw = l > 0.0f ? std::atan2(dx / l, dz / l) : std::atan2(0.0f, 0.0f);
    turnTo(Vector3(0.0f, yaw, 0.0f), speed, acceleration);
}

void CharWork::turnAtConstantRate(const Vector3& rotation, float speed) {
    if (speed >= 0.0f) {
        m_turnSpeed = speed;
    }
    m_facingTarget = rotation;
    m_constantRateTurn = 1;
}

void CharWork::stopTurn() {
    m_facingTarget = m_facing;
    ObjectBase::setRotation(m_facing);
    m_turnSpeed = m_turnRate = m_turnAcceleration = 0.0f;
    m_turnTargetId = kNoId;
    m_constantRateTurn = 0;
}

// Takes one step of the turn and returns true on the step that arrives. m_facing moves either way;
// the object's own rotation follows it only when applyToRotation is set.
bool CharWork::updateTurn(const Vector3& target, float epsilon, float speed, float dt, bool applyToRotation) {
    bool done;
    if (m_constantRateTurn != 0) {
        const float delta = wrapSigned(target.getY() - m_facing.getY());
        // Land exactly on the target when this step would reach or pass it: at 2 rad/s and dt 0.1
        // the step is 0.2, so a remaining 0.15 snaps. Only yaw is compared, but pitch and roll are
        // taken over on arrival.
        if (speed * dt >= std::fabs(delta)) {
            m_facing = target;
            m_constantRateTurn = 0;
            done = true;
        } else {
            m_facing.setY(m_facing.getY() + (delta < 0.0f ? -1.0f : 1.0f) * speed * dt);
            done = false;
        }
    } else {
        const Vector3 d(wrapSigned(target.getX() - m_facing.getX()), wrapSigned(target.getY() - m_facing.getY()),
                        wrapSigned(target.getZ() - m_facing.getZ()));
        const float l = Zizuz::Math::length(d);
        // The cast drops anything under a thousandth of a radian, so the turn ends even with an
        // epsilon of 0.
        if (static_cast<std::int64_t>(l * 1000.0f) == 0 || epsilon > l) {
            Vector3 end = target;
            // A non-zero rate means steps were taken, and these store angles from 0 to a full
            // turn, so the end value is put in the same range.
            if (m_turnRate != 0.0f) {
                end = Vector3(wrapPositive(end.getX()), wrapPositive(end.getY()), wrapPositive(end.getZ()));
            }
            m_facingTarget = m_facing = end;
            m_turnRate = m_turnAcceleration = 0.0f;
            done = true;
        } else {
            // The rate is the fraction of the remaining angle covered per second: rate 5 at dt
            // 0.02 closes a tenth of it. With acceleration it builds up over the steps, to at most
            // 60 times the speed.
            m_turnRate = m_turnAcceleration != 0.0f ? m_turnRate + speed * dt * m_turnAcceleration : speed;
            if (m_turnRate > speed * 60.0f) {
                m_turnRate = speed * 60.0f;
            }
            // Capped at the whole remaining angle, so a long frame cannot overshoot.
            const float k = std::fmin(m_turnRate * dt, 1.0f);
            float c = 1.0f;
            if (m_turnEaseTime != 0.0f) {
                m_turnEaseElapsed += dt;
                const float x = m_turnEaseElapsed / m_turnEaseTime;
                if (x >= 1.0f) {
                    m_turnEaseElapsed = 1.0f;
                    m_turnEaseTime = 0.0f;
                } else {
                    c = smoothStepClamped(x);
                }
            }
            const Vector3 next = m_facing + d * (k * c);
            m_facing = Vector3(wrapPositive(next.getX()), wrapPositive(next.getY()), wrapPositive(next.getZ()));
            done = false;
        }
    }
    if (applyToRotation) {
        ObjectBase::setRotation(m_facing);
    }
    return done;
}

bool CharWork::stepTurnToward(const Vector3& point, float epsilon, float speed, float dt, bool applyToRotation,
                              bool slowWhenFar) {
    const float dx = point.getX() - m_position.getX();
    const float dz = point.getZ() - m_position.getZ();
    const float yaw = std::atan2(dx, dz);
    if (slowWhenFar) {
        // Scales the speed by how nearly the body faces the point: speed 6 becomes 3 at 90
        // degrees. At 180 degrees it would be 0, and the floor of 1 keeps the body turning.
        speed *= 1.0f - std::fabs(wrapSigned(yaw - m_facing.getY())) / kPi;
        speed = std::fmax(speed, 1.0f);
    }
    return updateTurn(Vector3(m_facing.getX(), yaw, m_facing.getZ()), epsilon, speed, dt, applyToRotation);
}

bool CharWork::isTurnNeeded() const {
    return std::fabs(wrapSigned(m_facingTarget.getY() - m_rotation.getY())) > kDegreesToRadians;
}

float CharWork::getTurnRemainingDegrees() const {
    return wrapSigned(m_facingTarget.getY() - m_rotation.getY()) / kDegreesToRadians;
}

bool CharWork::isFacingAway(const Vector3& point) const {
    const float dx = m_position.getX() - point.getX();
    const float dz = m_position.getZ() - point.getZ();
    const float l = std::sqrt(dx * dx + dz * dz);
    // The negated test also catches a NaN length, not just a point at the character's own
    // position.
    if (!(l > 0.0f)) {
        return false;
    }
    const Vector3 forward = getForwardVector();
    // The offset runs from the point to the character, so a positive dot product means its back is
    // to the point.
    return forward.getX() * dx / l + forward.getZ() * dz / l > 0.0f;
}

Vector3 CharWork::getForwardVector() const {
    return Vector3(std::sin(m_facing.getY()), 0.0f, std::cos(m_facing.getY()));
}
