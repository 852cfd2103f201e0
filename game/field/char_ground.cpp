// The character on the ground: the gravity step (one contact point, or two
// or four for horses and stand types), the visual lag that hides steps,
// pushes that decay by friction, slides down slippery ground and along walls.
#include <cmath>

#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/collision_owner.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kGravity = 9.8f;
// A body or contact point less than this far above the ground counts as standing, so walking down
// low steps does not start a fall.
constexpr float kLandReach = 0.4f;
// 45 degrees in radians, the limit for pitch and roll from contact points.
constexpr float kQuarterTurn = 0.78539816f;

// The vector shortened by amount along its own direction; zero once the
// amount reaches its length.
Vector3 shrink(const Vector3& v, float amount) {
    // The negated test also sends a zero-length vector out here, before the division. Shortening
    // (3, 0, 4) by 1 scales it by 4 / 5 to (2.4, 0, 3.2).
    const float l = Zizuz::Math::length(v);
    if (!(l > amount)) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return v * ((l - amount) / l);
}

// asin of rise over the distance between two points; the previous angle
// when the points coincide.
float slopeAngle(const Vector3& high, const Vector3& low, float previous) {
    const float d = Zizuz::Math::length(high - low);
    if (!(d > 0.0f)) {
        return previous;
    }
    // A rise of 1 over a distance of 2 gives 30 degrees. The clamp keeps a ratio rounded just past
    // 1 from turning into NaN in asin.
    const float s = (high.getY() - low.getY()) / d;
    return std::asin(s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s));
}

// The signs here must agree with the slopeAngle calls in updateGravity: positive pitch lowers a
// point in front, and positive roll raises the one at +X.
Vector3 turnedByFacing(const Vector3& offset, const Vector3& facing) {
    Vector3 v = offset;
    // Roll about Z, pitch about X, then yaw about Y.
    const float cz = std::cos(facing.getZ()), sz = std::sin(facing.getZ());
    v = Vector3(v.getX() * cz - v.getY() * sz, v.getX() * sz + v.getY() * cz, v.getZ());
    const float cx = std::cos(facing.getX()), sx = std::sin(facing.getX());
    v = Vector3(v.getX(), v.getY() * cx - v.getZ() * sx, v.getY() * sx + v.getZ() * cx);
    const float cy = std::cos(facing.getY()), sy = std::sin(facing.getY());
    return Vector3(v.getX() * cy + v.getZ() * sy, v.getY(), v.getZ() * cy - v.getX() * sy);
}

}  // namespace

// Earlier points are dropped in any case. If either distance is 0 none are stored, and
// updateGravity then derives them from the bounds radius.
void CharWork::setGroundContact(std::uint8_t mode, float front, float back) {
    m_standType = mode;
    m_standPoints.reset();
    if (front != 0.0f && back != 0.0f) {
        (void)m_standPoints.pushBack(front);
        (void)m_standPoints.pushBack(back);
    }
}

void CharWork::resetStepSmoothing() {
    m_stepOffset = Vector3(0.0f, 0.0f, 0.0f);
    m_stepOffsetRate = 0.0f;
    // The zero vector marks that there is no previous position, and updateGravity takes no slope
    // sample from it. Callers with a position to keep must write it after this call.
    m_prevPosition = Vector3(0.0f, 0.0f, 0.0f);
    m_slopeSamples[0] = m_slopeSamples[1] = m_slopeSamples[2] = 0.0f;
    m_slopeIndex = m_slopeCount = 0;
}

// Each call lowers the character by its fall time, looks for ground below and either lands it or
// lets it fall on. A fall time of exactly 0 means standing. With snap the character goes straight
// onto the ground and its smoothing history is cleared.
void CharWork::updateGravity(float dt, bool snap) {
    // The node of a binding carries the character up and down itself.
    if (hasFlags(kFlagNoGroundSnap) ||
        (isConstrainMoveBound() && (m_constrainMove.state & ConstrainMove::kMovesVertically) != 0)) {
        m_fallTime = m_fallTime2 = 0.0f;
        return;
    }
    // Read before m_grounded is rewritten at the end, because smoothing applies only to a
    // character that already stood in the last step.
    const bool wasGrounded = m_grounded != 0;
    m_fallTime += dt;
    m_fallTime2 += dt;
    float g = kGravity;
    const bool scripted = isMoving();
    // Scripted movement and snapping follow the ground height directly, so no fall time may build
    // up and gravity is off for this call.
    if (scripted || snap) {
        m_fallTime = m_fallTime2 = 0.0f;
        g = 0.0f;
    }
    CharWorld& world = getCharWorld();
    CharGroundHit hit;
    const auto ground = [&](const Vector3& at, float above, float below, CharGroundHit& out) {
        return world.rayTest(at + Vector3(0.0f, above, 0.0f), at - Vector3(0.0f, below, 0.0f), CharWorld::kGroundMask,
                             out);
    };
    if (m_characterRole != kRoleHorse && m_standType != 2 && m_standType != 3) {
        Vector3 lowered = m_position;
        if (dt != 0.0f) {
            // After 0.5 seconds of falling this call takes off 0.5 * 9.8 * 0.25 = 1.225.
            lowered.setY(lowered.getY() - 0.5f * g * m_fallTime * m_fallTime);
        }
        if (!ground(lowered, 1.5f, 1000.0f, hit)) {
            // Without ground below, the position stays as it is and the fall time is cleared, so
            // the character hangs in place and counts as grounded.
            m_fallTime = m_fallTime2 = 0.0f;
        } else {
            const float h = hit.m_point.getY();
            m_groundHeight = h;
            const Vector3 onGround(m_position.getX(), h, m_position.getZ());
            if (snap) {
                setPosition(onGround);
                resetSpringJoints();
                resetStepSmoothing();
                // Must follow resetStepSmoothing, which clears m_prevPosition.
                m_prevPosition = onGround;
                resetLook(0);
                if (m_model != nullptr) {
                    m_model->resetIkJoints();
                }
                m_groundNormal = hit.m_normal;
                m_fallTime = m_fallTime2 = 0.0f;
            } else if (scripted || lowered.getY() - h < kLandReach) {
                setPosition(onGround);
                m_groundNormal = hit.m_normal;
                m_fallTime = m_fallTime2 = 0.0f;
            } else {
                setPosition(lowered);
            }
            m_groundObject = hit.m_record;
            // Stand type 1 keeps a single contact for height but pitches along the slope between
            // two rays, one radius ahead and one behind. If either misses, the old pitch stays.
            // Facing and target are set together so that they agree.
            if (m_fallTime == 0.0f && m_standType == 1) {
                const Vector3 forward = getForwardVector() * m_radius;
                CharGroundHit front;
                CharGroundHit back;
                if (ground(m_position + forward, 1.5f, 1000.0f, front) &&
                    ground(m_position - forward, 1.5f, 1000.0f, back)) {
                    const float pitch = slopeAngle(back.m_point, front.m_point, m_facing.getX());
                    m_facing.setX(pitch);
                    m_facingTarget.setX(pitch);
                }
            }
        }
    } else {
        float front = 0.0f;
        float back = 0.0f;
        if (m_standPoints.count() == 2) {
            front = m_standPoints[0];
            back = m_standPoints[1];
        } else {
            // Without stored distances the points lie half the scaled bounds radius ahead and
            // behind: radius 2 at scale 1 gives 1 and -1.
            const float s = getLargestScale() * m_bounds.m_radius;
            front = 0.5f * s;
            back = -0.5f * s;
        }
        const std::uint32_t count = m_standType == 3 ? 4 : 2;
        const Vector3 offsets[4] = {Vector3(0.0f, 0.0f, front), Vector3(0.0f, 0.0f, back), Vector3(0.5f, 0.0f, 0.0f),
                                    Vector3(-0.5f, 0.0f, 0.0f)};
        // Only the front and back points carry a fall time between calls. The two side points,
        // used by stand type 3, start at 0 each time and so get no gravity drop.
        float times[4] = {m_fallTime, m_fallTime2, 0.0f, 0.0f};
        Vector3 points[4];
        for (std::uint32_t n = 0; n < count; ++n) {
            Vector3 p = m_position + turnedByFacing(offsets[n], m_facing);
            if (dt != 0.0f) {
                p.setY(p.getY() - 0.5f * g * times[n] * times[n]);
            }
            CharGroundHit pointHit;
            if (!ground(p, 2.5f, 999.0f, pointHit)) {
                times[n] = 0.0f;
            } else {
                const float h = pointHit.m_point.getY();
                if (snap || p.getY() <= h) {
                    p.setY(h);
                    times[n] = 0.0f;
                } else if (p.getY() - h < kLandReach) {
                    const Vector3 toHit = pointHit.m_point - p;
                    // Near the ground the point eases down instead of jumping. At dt 1/30 it
                    // covers a sixth of the gap, so 0.3 shrinks by 0.05; the limit of 1 keeps a
                    // long step from overshooting. It already counts as landed.
                    p = p + toHit * std::fmin(dt * 5.0f, 1.0f);
                    if (p.getY() < h) {
                        p.setY(h);
                    }
                    times[n] = 0.0f;
                }
            }
            points[n] = p;
        }
        // Back height minus front height, so a nose pointing downhill gives positive pitch,
        // matching turnedByFacing.
        const float pitch = std::fmax(-kQuarterTurn, std::fmin(kQuarterTurn, slopeAngle(points[1], points[0],
                                                                                        m_facing.getX())));
        float roll = 0.0f;
        if (count == 4) {
            roll = std::fmax(-kQuarterTurn, std::fmin(kQuarterTurn, slopeAngle(points[2], points[3], m_facing.getZ())));
        }
        m_facing.setX(pitch);
        m_facing.setZ(roll);
        m_facingTarget.setX(pitch);
        m_facingTarget.setZ(roll);
        float average = 0.0f;
        for (std::uint32_t n = 0; n < count; ++n) {
            average += points[n].getY();
        }
        // The body rides at the mean height of its contacts, unless the ground under its middle is
        // higher or less than kLandReach below, in which case it takes that ground. If the middle
        // has no ground, the position is left alone.
        average /= static_cast<float>(count);
        const Vector3 middle(m_position.getX(), average, m_position.getZ());
        if (ground(middle, 2.5f, 999.0f, hit)) {
            const float h = hit.m_point.getY();
            setPosition(Vector3(middle.getX(), average - h < kLandReach ? h : average, middle.getZ()));
            m_groundNormal = hit.m_normal;
            m_groundObject = hit.m_record;
            m_groundHeight = h;
        }
        // The front point's time becomes m_fallTime, so that point alone decides below whether the
        // character is grounded.
        m_fallTime = times[0];
        m_fallTime2 = times[1];
    }
    if (snap) {
        m_grounded = 1;
        resetStepSmoothing();
        m_prevPosition = m_position;
    } else if (wasGrounded) {
        if (!(m_prevPosition.getX() == 0.0f && m_prevPosition.getY() == 0.0f && m_prevPosition.getZ() == 0.0f)) {
            const float dy = m_position.getY() - m_prevPosition.getY();
            const float dx = m_position.getX() - m_prevPosition.getX();
            const float dz = m_position.getZ() - m_prevPosition.getZ();
            const float slope = std::fabs(std::atan2(dy, std::sqrt(dx * dx + dz * dz))) / 0.017453292f;
            // The last three slopes, in degrees, lie in a ring. m_slopeCount stops at 3 so that
            // the mean below uses only filled entries; it is at least 1 by then.
            m_slopeSamples[m_slopeIndex] = slope;
            m_slopeIndex = (m_slopeIndex + 1) % 3;
            m_slopeCount = m_slopeCount < 3 ? m_slopeCount + 1 : 3;
            if (dy != 0.0f) {
                // The height change goes into an offset that then decays to zero over the next
                // steps, while the position itself has already changed in full.
                m_stepOffset.setY(m_stepOffset.getY() + dy);
            }
            if (std::fabs(m_stepOffset.getY()) > 0.00001f) {
                // The rate grows by 180 per second. At dt 1/30 the first step reaches 6 and
                // removes 6 / 30 = 0.2 of the offset, so 0.3 becomes 0.24.
                m_stepOffsetRate += dt * 45.0f * 4.0f;
                float mean = 0.0f;
                for (std::uint32_t n = 0; n < m_slopeCount; ++n) {
                    mean += m_slopeSamples[n];
                }
                mean /= static_cast<float>(m_slopeCount);
                // An uneven slope, as on stairs, decays more slowly. Samples 0, 0 and 30 have mean
                // 10, which is 20 away from the newest, so the cap is 20; on a steady 30 it is 60,
                // which at dt 1/30 clears the offset in one step.
                const float cap = std::fabs(mean - slope) > 1.0f ? 20.0f : 60.0f;
                m_stepOffsetRate = std::fmin(m_stepOffsetRate, cap);
                m_stepOffset.setY(m_stepOffset.getY() - std::fmin(m_stepOffsetRate * dt, 1.0f) * m_stepOffset.getY());
                if (std::fabs(m_stepOffset.getY()) <= 0.00001f) {
                    m_stepOffset.setY(0.0f);
                }
            } else {
                m_stepOffsetRate = 0.0f;
            }
        }
        m_prevPosition = m_position;
    } else {
        // Falling and the landing step itself are not smoothed; history starts afresh from this
        // position.
        resetStepSmoothing();
        m_prevPosition = m_position;
    }
    // The exact comparison works because every landing path writes 0 and does not subtract down to
    // it.
    m_grounded = m_fallTime == 0.0f ? 1 : 0;
}

// Returns true when the way is free. An intangible character gets true at once and out stays
// untouched, so callers may read the hit only after false.
bool CharWork::probeMove(const Vector3& from, const Vector3& to, CharSweepHit* out) {
    if (hasFlags(kFlagIntangible)) {
        return true;
    }
    // Only the end point is tested against the volumes. The hit made up here puts the contact at
    // the start, which slideMove reads as no direction to slide in, so the character stays where
    // it is.
    if (getCharWorld().isInBlockingVolume(to)) {
        if (out != nullptr) {
            const Vector3 back = from - to;
            const float l = Zizuz::Math::length(back);
            *out = CharSweepHit();
            out->m_normal = l > 0.0f ? back / l : Vector3(0.0f, 0.0f, 0.0f);
            out->m_position = from;
            out->m_contact = from;
            out->m_fraction = 0.0f;
        }
        return false;
    }
    return !CharPhysics::sweepCylinder(*this, from, to, CharWorld::kContactMask, out);
}

bool CharWork::sweepShape(CharSweepHit* out, std::int32_t kind, const Vector3& size, const Vector3& from,
                          const Vector3& to, const Vector3& fromRotation, const Vector3& toRotation,
                          std::uint16_t mask) const {
    return CharPhysics::sweepShape(*this, kind, size, from, to, fromRotation, toRotation, mask, out);
}

bool CharWork::sweepShape(CharSweepHit* out, std::int32_t kind, const Vector3& size, const Vector3& from,
                          const Vector3& to, std::uint16_t mask) const {
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    return sweepShape(out, kind, size, from, to, zero, zero, mask);
}

bool CharWork::boxContactTest(CharContact* out, float halfWidth, float halfHeight, const Vector3& position,
                              std::uint16_t mask) const {
    return CharPhysics::boxContactTest(*this, halfWidth, halfHeight, position, mask, out);
}

// Sums a push away from the walls found by eight rays around the character, for roles 1 to 3. out
// is written even without a hit, as zero.
bool CharWork::probeWallRing(const Vector3& position, const Vector3& offset, Vector3* out) {
    Vector3 sum(0.0f, 0.0f, 0.0f);
    bool hitAny = false;
    if (m_characterRole >= 1 && m_characterRole <= 3 && !hasFlags(kFlagIntangible)) {
        static constexpr float kAngles[8] = {0.0f, 90.0f, 180.0f, 270.0f, 45.0f, 135.0f, 225.0f, 315.0f};
        Vector3 counted[8];
        std::uint32_t countedCount = 0;
        const Vector3 from = position + offset;
        for (float degrees : kAngles) {
            const float a = degrees * 0.017453292f;
            const Vector3 to = from + Vector3(std::sin(a), 0.0f, std::cos(a)) * (0.95f * m_radius);
            CharGroundHit hit;
            if (!getCharWorld().rayTest(from, to, CharWorld::kWallMask, hit)) {
                continue;
            }
            // Records the role walks through do not count.
            const std::uint32_t passFlag = m_characterRole == 2 ? CollisionOwner::kFlagPassMonster
                                                                : CollisionOwner::kFlagPassPlayer;
            if (hit.m_record != nullptr && (hit.m_record->m_flags & passFlag) != 0) {
                continue;
            }
            // Rays that meet the same normal count once, so a flat wall pushes by 0.4 radius
            // however many rays reach it: at radius 0.5 three hits give 0.2, not 0.6. In a corner
            // both normals add up.
            bool seen = false;
            for (std::uint32_t n = 0; n < countedCount; ++n) {
                seen = seen || (counted[n].getX() == hit.m_normal.getX() && counted[n].getY() == hit.m_normal.getY() &&
                                counted[n].getZ() == hit.m_normal.getZ());
            }
            if (seen) {
                continue;
            }
            counted[countedCount++] = hit.m_normal;
            sum = sum + hit.m_normal * (m_radius * 0.4f);
            hitAny = true;
        }
    }
    if (out != nullptr) {
        *out = sum;
    }
    return hitAny;
}

// Moves as far as the way allows: freely, or along the obstacle after a first hit, or up to a
// second hit. Once blocked, the height comes from the start, except when the move leads away from
// the contact.
void CharWork::slideMove(const Vector3& from, const Vector3& to) {
    CharSweepHit hit;
    if (probeMove(from, to, &hit)) {
        setPosition(to);
        return;
    }
    Vector3 w = hit.m_contact - from;
    w.setY(0.0f);
    Vector3 m = to - from;
    m.setY(0.0f);
    const float l = Zizuz::Math::length(m);
    const float wl = Zizuz::Math::length(w);
    // A purely vertical move, or a contact straight at the start, gives no direction to slide in,
    // so the character stops where the sweep did.
    if (!(l > 0.0f) || !(wl > 0.0f)) {
        setPosition(Vector3(hit.m_position.getX(), from.getY(), hit.m_position.getZ()));
        return;
    }
    w = w / wl;
    m = m / l;
    const float c = Zizuz::Math::dot(m, w);
    // The contact lies behind the direction of travel, so the whole move is allowed; otherwise
    // touching bodies could not part.
    if (c < 0.0f) {
        setPosition(to);
        return;
    }
    // Along the wall on the side the move leans to.
    Vector3 t(-w.getZ(), 0.0f, w.getX());
    if (Zizuz::Math::dot(t, m) < 0.0f) {
        t = t * -1.0f;
    }
    // A touch that starts an encounter pushes nobody.
    if (hit.m_other != nullptr && !getCharWorld().touchMonster(*this, *hit.m_other) &&
        (hit.m_other->m_charFlags2 & 0x20) != 0) {
        hit.m_other->setVectorA(w, 0.4f * l);
    }
    // The slide grows as the move turns away from the contact. Head on, c is 1 and nothing is
    // left; at 60 degrees c is 0.5, so a move of 0.2 slides 0.1. The last term backs off 0.01 from
    // the contact.
    Vector3 point = hit.m_position + t * (l * (1.0f - c)) - w * 0.01f;
    point.setY(from.getY());
    CharSweepHit second;
    const Vector3 up(0.0f, 0.1f, 0.0f);
    // The slid path is probed from the original start, 0.1 higher. If that is blocked too, the
    // character stops there without a third try.
    if (!probeMove(from + up, point + up, &second)) {
        point.setX(second.m_position.getX());
        point.setZ(second.m_position.getZ());
    }
    setPosition(point);
}

// Takes 30 units per second off the speed, so a carry of 6 is gone after 0.2 seconds. pushStep
// moves by this velocity but leaves its decay to this method.
void CharWork::decayCarry(float dt) { m_carryVelocity = shrink(m_carryVelocity, 30.0f * dt); }

void CharWork::pushStep(float dt) {
    // The two velocities are scaled by dt, but m_frameDisplacement is already a distance. It is
    // cleared at once so that it acts for one step only.
    const Vector3 move = (m_carryVelocity + m_pushVelocity) * dt + m_frameDisplacement;
    m_frameDisplacement = Vector3(0.0f, 0.0f, 0.0f);
    if (move.getX() == 0.0f && move.getY() == 0.0f && move.getZ() == 0.0f) {
        return;
    }
    slideMove(m_position, m_position + move);
    m_groundSnapRequest = 1;
    // In the air there is no friction, so a push keeps its speed until landing.
    if (isFalling()) {
        return;
    }
    const bool slippery = m_groundObject != nullptr && (m_groundObject->m_flags & CollisionOwner::kFlagSlip) != 0;
    // A push of 10 dies out in 0.5 seconds on normal ground and in 1 second on slippery ground.
    m_pushVelocity = shrink(m_pushVelocity, (slippery ? 10.0f : 20.0f) * dt);
}

void CharWork::slideDownSlope(float dt) {
    if (isFalling() || m_groundObject == nullptr || (m_groundObject->m_flags & CollisionOwner::kFlagSlip) == 0) {
        return;
    }
    const float l = Zizuz::Math::length(m_groundNormal);
    if (!(l > 0.0f)) {
        return;
    }
    const Vector3 n = m_groundNormal / l;
    // The angle between the ground normal and straight up, 0 on level ground. Slopes of up to 5
    // degrees do not slide.
    const float tilt = std::fabs(std::asin(n.getY()) - 1.5707964f);
    if (tilt <= 0.0872665f) {
        return;
    }
    // The horizontal part of an upward normal leans downhill, so its heading is the direction of
    // the slide.
    const float yaw = std::atan2(n.getX(), n.getZ());
    const Vector3 downhill(std::sin(yaw), 0.0f, std::cos(yaw));
    // The gain is 50 per second scaled by tilt over 90 degrees. At 18 degrees it is 10, just what
    // pushStep takes off on slippery ground, so only steeper slopes build up speed.
    setVectorA(m_pushVelocity + downhill * (std::fmin(tilt / 1.5707964f, 1.0f) * 50.0f * dt), 1.0f);
    const float speed = Zizuz::Math::length(m_pushVelocity);
    // The limit applies to the whole push, including any part that did not come from the slope.
    if (speed > 10.0f) {
        m_pushVelocity = m_pushVelocity * (10.0f / speed);
    }
}
