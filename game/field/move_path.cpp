/*
 * Carries a character along a list of points at its move speed. The order of calls matters: reset
 * sets the owner and the room, addPoint fills the path, computeLengths derives the lengths and the
 * rate, and evaluate then advances until it returns true. Progress is kept as a fraction of the
 * total length, and lengths are measured on the ground plane. Positions follow a smooth curve
 * through the points, while each segment's kind shapes only the rotation. setupArc replaces the
 * filling steps with a start, a centre and an end.
 */
#include "game/field/move_path.h"

#include <cmath>

#include "engine/core/angles.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kPi;

namespace {

// v divided by its length; v itself when the length is 0.
Vector4 unit(const Vector4& v) {
    const float l = Zizuz::Math::length(v);
    return l > 0.0f ? v / l : v;
}

// Brings an angle into the range above -pi up to and including pi, by whole turns: 3.5 becomes
// about -2.783.
float wrapAngle(float a) {
    while (a > kPi) {
        a -= 2.0f * kPi;
    }
    while (a <= -kPi) {
        a += 2.0f * kPi;
    }
    return a;
}

// Height is left out, so the speed holds over the ground and a purely vertical segment has length
// 0, which evaluate passes over.
float horizontalDistance(const Vector4& a, const Vector4& b) {
    const float dx = b.getX() - a.getX();
    const float dz = b.getZ() - a.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

bool MovePath::isLooped() const { return m_owner != nullptr && (m_owner->m_moveFlags & kMoveLooped) != 0; }

void MovePath::reset(CharWork* owner, std::int32_t capacity) {
    // The arrays only grow: a smaller request keeps the larger room, and addPoint's limit is then
    // that larger capacity.
    if (capacity > m_capacity) {
        const auto n = static_cast<std::uint32_t>(capacity);
        // One index addresses all four arrays, so they must have the same size. If one resize
        // fails all are dropped, and with a capacity of 0 addPoint refuses every point.
        if (m_points.resize(n) != Zizuz::ZE_RESULT_NO_ERROR || m_rotations.resize(n) != Zizuz::ZE_RESULT_NO_ERROR ||
            m_lengths.resize(n) != Zizuz::ZE_RESULT_NO_ERROR || m_kinds.resize(n) != Zizuz::ZE_RESULT_NO_ERROR) {
            // Without room the path holds nothing.
            m_points.reset();
            m_rotations.reset();
            m_lengths.reset();
            m_kinds.reset();
            capacity = 0;
        }
        m_capacity = capacity;
    }
    for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(m_capacity); ++n) {
        m_points[n] = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        m_rotations[n] = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        m_lengths[n] = 0.0f;
        m_kinds[n] = 0;
    }
    m_count = 0;
    m_travelled = m_rate = m_totalLength = 0.0f;
    m_lastPosition = m_position = m_rotation = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    m_owner = owner;
    m_value = 0;
}

void MovePath::addPoint(const Vector3& position, const Vector3& rotation, std::int32_t kind) {
    // Points beyond the capacity are dropped without a report.
    if (m_count >= m_capacity) {
        return;
    }
    const auto n = static_cast<std::uint32_t>(m_count);
    Vector4 r(rotation, 0.0f);
    if (n > 0) {
        const Vector4& previous = m_rotations[n - 1];
        // Each angle is stored as the previous one plus the shortest turn, so interpolation does
        // not go the long way round. After 3.0, an angle of -3.0 is stored as about 3.283; stored
        // angles may therefore leave the range of wrapAngle.
        r = Vector4(previous.getX() + wrapAngle(rotation.getX() - previous.getX()),
                    previous.getY() + wrapAngle(rotation.getY() - previous.getY()),
                    previous.getZ() + wrapAngle(rotation.getZ() - previous.getZ()), 0.0f);
    }
    m_points[n] = Vector4(position, 0.0f);
    m_rotations[n] = r;
    m_kinds[n] = kind;
    ++m_count;
}

float MovePath::computeLengths() {
    m_totalLength = 0.0f;
    for (std::int32_t i = 0; i + 1 < m_count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        m_lengths[n] = horizontalDistance(m_points[n], m_points[n + 1]);
        m_totalLength += m_lengths[n];
    }
    if (m_count > 0) {
        m_lengths[static_cast<std::uint32_t>(m_count - 1)] = 0.0f;
    }
    // The rate is the fraction of the path covered per unit of dt: speed 2 on a length of 10 gives
    // 0.2, so the path takes 5. Later changes to the points or the owner's speed need another
    // call.
    const float speed = m_owner != nullptr ? m_owner->m_moveSpeed : 0.0f;
    // A path of no length has no rate: it is done at once.
    m_rate = m_totalLength > 0.0f ? speed / m_totalLength : 0.0f;
    return m_rate;
}

// Returns true when the path is finished or has no length. On that call out and m_position are not
// written, so they keep their earlier values instead of the end point.
bool MovePath::evaluate(float dt, Vector3* out) {
    if (m_count <= 1 || !(m_totalLength > 0.0f)) {
        return true;
    }
    m_travelled += dt * m_rate;
    // With lengths 4 and 6 and 0.7 travelled, x is 7: the first sum, 4, is too small, the second,
    // 10, is not, and t is (7 - 4) / 6 = 0.5.
    const float x = m_travelled * m_totalLength;
    float sum = 0.0f;
    for (std::int32_t i = 0; i + 1 < m_count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        sum += m_lengths[n];
        // The strict test gives a distance exactly on a join to the next segment at t = 0, and the
        // length test keeps the division below from dividing by zero.
        if (sum > x && m_lengths[n] > 0.0f) {
            const float t = (x - (sum - m_lengths[n])) / m_lengths[n];
            m_rotation = m_kinds[n] == kSpline ? hermiteSegment(t, i, &m_rotations[0], m_count)
                                                : easedSegment(t, i, &m_rotations[0], m_kinds[n]);
            m_position = hermiteSegment(t, i, &m_points[0], m_count);
            m_lastPosition = m_position;
            if (out != nullptr) {
                *out = m_position.getXYZ();
            }
            return false;
        }
    }
    return true;
}

bool MovePath::evaluateAt(Vector3* out, float dt) {
    Vector3 at;
    const bool done = evaluate(dt, &at);
    if (!done && out != nullptr) {
        *out = at;
    }
    return done;
}

// Looks up a place by ground distance, not by fraction, and leaves the progress alone. Distances
// at or before the start give the first point, those past the end the last.
Vector3 MovePath::pointAtDistance(float distance) const {
    if (m_count <= 0) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    if (!(distance > 0.0f)) {
        return m_points[0].getXYZ();
    }
    float sum = 0.0f;
    for (std::int32_t i = 0; i + 1 < m_count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        sum += m_lengths[n];
        if (sum > distance && m_lengths[n] > 0.0f) {
            const float t = (distance - (sum - m_lengths[n])) / m_lengths[n];
            return hermiteSegment(t, i, &m_points[0], m_count).getXYZ();
        }
    }
    return m_points[static_cast<std::uint32_t>(m_count - 1)].getXYZ();
}

std::int32_t MovePath::segmentAtProgress() const {
    if (m_count <= 0) {
        return 0;
    }
    const float x = m_travelled * m_totalLength;
    float sum = 0.0f;
    for (std::int32_t i = 0; i + 1 < m_count; ++i) {
        sum += m_lengths[static_cast<std::uint32_t>(i)];
        if (sum > x) {
            return i;
        }
    }
    // Past the end this is the index of the last point, which starts no segment.
    return m_count - 1;
}

// At an inner point the direction to the previous point is subtracted from the one to the next,
// giving the tangent that halves the corner. Arriving along +x and leaving along +z gives (0.707,
// 0, 0.707). The end of one segment and the start of the next get the same direction, so the curve
// has no kink.
Vector4 MovePath::tangentAt(std::int32_t i, bool start, const Vector4* p, std::int32_t n) const {
    const bool looped = isLooped();
    if (start) {
        if (i == 0) {
            // On a looped path the last point stands for the first one again, so the neighbour
            // before p[0] is p[n - 2].
            return looped ? unit(unit(p[1] - p[0]) - unit(p[n - 2] - p[n - 1])) : unit(p[1] - p[0]);
        }
        if (i + 1 < n) {
            return unit(unit(p[i + 1] - p[i]) - unit(p[i - 1] - p[i]));
        }
        return looped ? unit(unit(p[1] - p[i]) - unit(p[i - 1] - p[i])) : unit(p[n - 1] - p[n - 2]);
    }
    const std::int32_t j = i + 1;
    if (i + 2 < n) {
        return unit(unit(p[i + 2] - p[j]) - unit(p[i] - p[j]));
    }
    return looped ? unit(unit(p[1] - p[j]) - unit(p[i] - p[j])) : unit(p[n - 1] - p[n - 2]);
}

Vector4 MovePath::hermiteSegment(float t, std::int32_t i, const Vector4* p, std::int32_t n) const {
    if (p == nullptr || i < 0 || i + 1 >= n) {
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    Vector4 m0 = tangentAt(i, true, p, n);
    Vector4 m1 = tangentAt(i, false, p, n);
    // The tangents are unit vectors until here; the segment's length gives them their weight in
    // the curve.
    if (i < m_capacity) {
        m0 = m0 * m_lengths[static_cast<std::uint32_t>(i)];
        m1 = m1 * m_lengths[static_cast<std::uint32_t>(i)];
    }
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0 only p[i] counts and at t = 1 only p[i + 1]. At 0.5 each point weighs 0.5 and the
    // tangents 0.125 and -0.125.
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h11 = t3 - t2;
    return p[i] * h00 + p[i + 1] * h01 + m0 * h10 + m1 * h11;
}

Vector4 MovePath::easedSegment(float t, std::int32_t i, const Vector4* p, std::int32_t kind) const {
    if (p == nullptr || i < 0 || i >= m_count - 1) {
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // At t = 0.5 the eased values are 0.25 for kEaseIn, 0.707 for kEaseOut and 0.5 for kEaseInOut.
    // kHold stays on p[i] until the next segment begins, and other kinds run evenly.
    float eased = t;
    switch (kind) {
        case kEaseIn:
            eased = t * t;
            break;
        case kEaseOut:
            eased = std::sin(t * kPi * 0.5f);
            break;
        case kEaseInOut:
            eased = (1.0f - std::cos(t * kPi)) * 0.5f;
            break;
        case kHold:
            eased = 0.0f;
            break;
        default:
            break;
    }
    return p[i] + (p[i + 1] - p[i]) * eased;
}

void MovePath::setupArc(CharWork* owner, const Vector3& centre, float angleDegrees, float speed) {
    reset(owner, m_capacity < 3 ? 3 : m_capacity);
    // True only when reset found no room for the three points; the path then stays empty.
    if (m_capacity < 3) {
        return;
    }
    const Vector3 start = owner != nullptr ? owner->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
    m_points[0] = Vector4(start, 0.0f);
    // The centre is taken at the start's height, so the radius is a ground distance.
    m_points[1] = Vector4(centre.getX(), start.getY(), centre.getZ(), 0.0f);
    // For an arc this slot holds the signed angle in degrees, not a length; computeLengths would
    // overwrite it.
    m_lengths[0] = angleDegrees;
    const float r = Zizuz::Math::length(m_points[0] - m_points[1]);
    // 90 degrees at radius 4 gives 0.25 * 2 * pi * 4, about 6.283. A negative angle turns the
    // other way but keeps a positive length.
    m_totalLength = std::fabs(angleDegrees / 360.0f) * 2.0f * kPi * r;
    m_rate = m_totalLength > 0.0f ? speed / m_totalLength : 0.0f;
    const float a = angleDegrees * kPi / 180.0f;
    const Vector4 d = m_points[0] - m_points[1];
    // Turned about Y as a yaw turns forward (sin, 0, cos).
    const float c = std::cos(a);
    const float s = std::sin(a);
    // With 90 degrees, a start on the +z side of the centre ends on the +x side.
    m_points[2] = m_points[1] + Vector4(d.getX() * c + d.getZ() * s, 0.0f, d.getZ() * c - d.getX() * s, 0.0f);
    m_count = 3;
    if (owner != nullptr && !owner->hasFlags(CharWork::kFlagNoGroundSnap) && (owner->m_moveFlags & 0x20) == 0) {
        CharGroundHit hit;
        const Vector3 end = m_points[2].getXYZ();
        // The ray runs from 1.5 above the end to 1000 below it; without a hit the end keeps the
        // start's height.
        if (getCharWorld().rayTest(end + Vector3(0.0f, 1.5f, 0.0f), end - Vector3(0.0f, 1000.0f, 0.0f),
                                   CharWorld::kGroundMask, hit)) {
            m_points[2].setY(hit.m_point.getY());
        }
    }
}
