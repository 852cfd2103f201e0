/*
 * Moves a character by adding up, per update(), a walk at the owner's m_moveSpeed, a fading push
 * and the slide that follows a finished walk. move(), hop() and push() only record what is wanted;
 * update() turns it into a step, bends that step along obstacles and writes the position. A hop
 * replaces the height alone. Without an owner nothing moves.
 */
#include "game/minigames/mg14/mg14_mover.h"

#include <cmath>

#include "game/field/char_physics.h"
#include "game/field/char_work.h"

namespace MG14 {

using Zizuz::Math::Vector3;

namespace {

bool isZero(const Vector3& v) { return v.getX() == 0.0f && v.getY() == 0.0f && v.getZ() == 0.0f; }

// A quarter turn takes (0, 0, 1) to (1, 0, 0).
Vector3 turnedAboutY(const Vector3& v, float radians) {
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    return Vector3(v.getX() * c + v.getZ() * s, v.getY(), -v.getX() * s + v.getZ() * c);
}

}  // namespace

void Mover::reset() {
    CharWork* keep = owner;
    *this = Mover();
    owner = keep;
}

// Ends the walk only: a push, slide or hop under way goes on. Distance -1 means no limit, and a
// zero direction means the owner's current facing.
void Mover::stop() {
    distance = -1.0f;
    direction = Vector3(0.0f, 0.0f, 0.0f);
    if (owner != nullptr) {
        owner->m_moveSpeed = 0.0f;
    }
}

void Mover::move(float yawDegrees, float moveDistance, float speed, float hopHeightWanted, bool absolute) {
    if (yawDegrees != 0.0f) {
        const Vector3 base = absolute ? Vector3(0.0f, 0.0f, 1.0f) : forward;
        direction = turnedAboutY(base, yawDegrees * 0.017453292f);
    } else {
        direction = Vector3(0.0f, 0.0f, 0.0f);
    }
    if (speed != 0.0f && hopHeightWanted != 0.0f) {
        // The hop lasts as long as the walk: distance 6 at speed 3 gives 2 seconds.
        hop(hopHeightWanted, moveDistance / speed);
    }
    distance = moveDistance;
    if (owner != nullptr) {
        owner->m_moveSpeed = speed;
    }
}

void Mover::hop(float height, float duration) {
    if (owner == nullptr || height <= 0.0f || duration <= 0.0f) {
        return;
    }
    // Half the duration is the time to the peak, where the unscaled curve reaches 4.9 * h * h. For
    // height 2 and duration 1, h is 0.5, the peak 1.225 and the scale about 1.63, which makes 2;
    // at time 1 the curve is back at hopBase.
    const float h = duration * 0.5f;
    hopBase = owner->getPosition().getY();
    hopSpeed = 9.8f * h;
    const float divisor = 4.9f * h * h;
    hopScale = divisor != 0.0f ? height / divisor : 0.0f;
    hopTime = 0.0f;
    hopHeight = hopBase;
    owner->m_moveFlags |= kAirborne;
}

void Mover::push(const Vector3& vector, float duration) {
    if (duration == 0.0f) {
        pushValue = LerpedValue<Vector3>();
        pushPrevious = Vector3(0.0f, 0.0f, 0.0f);
        pushDelta = Vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    // The value jumps to the vector, then eases to zero. updatePush() moves by what it lost since
    // the last frame, so the steps add up to the vector.
    pushValue.set(vector, 0.0f, 0);
    pushValue.set(Vector3(0.0f, 0.0f, 0.0f), duration, 2);
    pushPrevious = vector;
}

void Mover::updatePush(float dt) {
    if (pushValue.isRunning()) {
        (void)pushValue.update(dt);
        pushDelta = pushPrevious - pushValue.current;
        pushPrevious = pushValue.current;
    } else {
        pushDelta = Vector3(0.0f, 0.0f, 0.0f);
    }
}

void Mover::update(float dt) {
    if (owner == nullptr) {
        return;
    }
    forward = turnedAboutY(Vector3(0.0f, 0.0f, 1.0f), owner->getRotation().getY());
    updatePush(dt);
    if (hopTime >= 0.0f) {
        hopTime += dt;
        hopHeight = (hopTime * hopSpeed - 4.9f * hopTime * hopTime) * hopScale + hopBase;
    }
    Vector3 slideStep(0.0f, 0.0f, 0.0f);
    if (hopTime <= 0.0f && slideSpeed > 0.0f) {
        slideTime += dt;
        // Distance covered under constant braking. Once it falls below the last value the curve
        // has turned, and the slide ends before it could run backwards.
        const float s = slideTime * slideSpeed - slideTime * slideTime * slideDeceleration * 0.5f;
        if (s < slideCovered) {
            slideTime = slideDeceleration = slideSpeed = slideCovered = 0.0f;
            slideDirection = Vector3(0.0f, 0.0f, 0.0f);
        } else {
            slideStep = slideDirection * (s - slideCovered);
            slideCovered = s;
        }
    }
    const float speed = owner->m_moveSpeed;
    if (speed == 0.0f && isZero(pushDelta) && !isHopping() && isZero(slideStep)) {
        return;
    }
    const Vector3 heading = isZero(direction) ? forward : direction;
    const Vector3 wanted = heading * (speed * dt) + pushDelta + slideStep;
    const Vector3 position = owner->getPosition();
    Vector3 target = position + wanted;
    if (!isZero(wanted)) {
        const Vector3 lift(0.0f, 0.5f, 0.0f);
        const Vector3 capsule(owner->getRadius(), owner->getHeight() * 0.5f, 0.0f);
        const Vector3 rotation = owner->getRotation();
        // Each sweep starts again from the old position. On a hit the part of the step along the
        // flattened normal is dropped: a step (3, 0, 4) against normal (-1, 0, 0) becomes (0, 0,
        // 4), less a tiny retreat from the contact.
        for (std::uint32_t sweep = 0; sweep < kMaxSweeps; ++sweep) {
            CharSweepHit hit;
            if (!CharPhysics::sweepShape(*owner, 4, capsule, position + lift, target + lift, rotation, rotation,
                                         kSweepMask, &hit)) {
                break;
            }
            Vector3 n(hit.m_normal.getX(), 0.0f, hit.m_normal.getZ());
            const float nLength = std::sqrt(n.getX() * n.getX() + n.getZ() * n.getZ());
            if (nLength <= 0.0f) {
                break;
            }
            n = n * (1.0f / nLength);
            Vector3 remaining = target - position;
            const float along = remaining.getX() * n.getX() + remaining.getZ() * n.getZ();
            remaining = remaining - n * along;
            Vector3 d(hit.m_contact.getX() - position.getX(), 0.0f, hit.m_contact.getZ() - position.getZ());
            const float dLength = std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ());
            d = dLength > 0.0f ? d * (1.0f / dLength) : Vector3(0.0f, 0.0f, 0.0f);
            target = position + remaining - d * (0.1f * dt);
        }
    }
    if (isHopping()) {
        target = Vector3(target.getX(), hopHeight, target.getZ());
    }
    if (distance >= 0.0f) {
        // The wanted length counts, not the one achieved, so a blocked walk still ends. In a hop
        // the floor stays positive, which puts the end off until the hop is over.
        distance -= std::sqrt(wanted.getX() * wanted.getX() + wanted.getZ() * wanted.getZ());
        const float floor = isHopping() ? 0.00001f : -0.00001f;
        if (distance < floor) {
            distance = floor;
        }
        if (distance < 0.0f) {
            const Vector3 old = heading;
            distance = -1.0f;
            direction = Vector3(0.0f, 0.0f, 0.0f);
            owner->m_moveSpeed = 0.0f;
            slideTime = 0.0f;
            slideCovered = 0.0f;
            slideSpeed = speed;
            // Braking at v * v / 8 makes the slide 4 units long at any speed: speed 8 brakes at 8
            // and stops after 1 second.
            slideDeceleration = speed * speed / 8.0f;
            slideDirection = old;
        }
    }
    owner->ObjectBase::setPosition(target);
}

}  // namespace MG14
