// Spline evaluation: Hermite segments through the control points with
// chord-scaled tangents, orientations blended between the points, and the
// arc-length table built after loading.
#include "engine/scene/spline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/live_objects.h"
#include "engine/serialization/world_matrix.h"

using Zizuz::Math::kDegreesToRadians;

namespace Zizuz {
namespace PGameplay {
namespace {

constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
// A step in the segment parameter t, not a distance: on a long segment it covers more ground than
// on a short one.
constexpr float kDirectionStep = 0.01f;
// Rotations this close are blended component by component.
constexpr float kLinearBlendCosine = 0.999f;

// The rightmost factor acts first, so a point is turned about X, then Y, then Z. Changing the
// order of the product changes every orientation that mixes axes.
Math::Quat eulerToQuat(const Math::Vector3& degrees) {
    const Math::Vector3 radians = degrees * kDegreesToRadians;
    return Math::Quat::rotationZ(radians.getZ()) * Math::Quat::rotationY(radians.getY()) *
           Math::Quat::rotationX(radians.getX());
}

// Along the shorter arc: the first rotation is negated when they point apart.
Math::Quat blendRotations(Math::Quat from, const Math::Quat& to, float t) {
    float cosine = Math::dot(from, to);
    // A quaternion and its negation are the same rotation, so flipping the sign costs nothing. It
    // leaves the cosine at 0 or above, hence the angle below is at most a quarter turn.
    if (cosine < 0.0f) {
        from = -from;
        cosine = -cosine;
    }
    // Near-equal rotations would divide by a sine close to 0. The weights here are plain 1 - t and
    // t and the result is not renormalised: at the threshold the angle between the quaternions is
    // about 0.045 radians, and the midpoint has a length of about 0.99975.
    if (cosine >= kLinearBlendCosine) {
        return from * (1.0f - t) + to * t;
    }
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return from * (std::sin((1.0f - t) * angle) / sine) + to * (std::sin(t * angle) / sine);
}

// A growing table that the spline adopts once complete.
class PSampleTable {
public:
    ~PSampleTable() { PArrayBlock::release(m_records); }

    // Capacity goes 64, 128, 256 and so on. On failure it returns false with the records gathered
    // so far still owned by the table, and the destructor releases them.
    bool append(const PSplineSample& sample) {
        if (m_count == m_capacity) {
            const std::uint32_t capacity = m_capacity == 0 ? 64 : 2 * m_capacity;
            auto* grown = static_cast<PSplineSample*>(
                PArrayBlock::allocate(std::uint64_t{capacity} * sizeof(PSplineSample), alignof(PSplineSample)));
            // The record count must also fit the count field of the array that adopts the block
            // later, so a block that is too large is given back even though the allocation
            // succeeded.
            if (grown == nullptr || capacity > PArray<PSplineSample>::kCountMask) {
                PArrayBlock::release(grown);
                return false;
            }
            if (m_count != 0) {
                std::memcpy(static_cast<void*>(grown), m_records, std::uint64_t{m_count} * sizeof(PSplineSample));
            }
            // The old block may go only now, after its records have been copied out of it.
            PArrayBlock::release(m_records);
            m_records = grown;
            m_capacity = capacity;
        }
        m_records[m_count++] = sample;
        return true;
    }
    // Ownership of the block passes to the array. The members are cleared afterwards so that the
    // destructor does not release memory the array now holds.
    void handTo(PArray<PSplineSample>& samples) {
        samples.reset();
        samples.adopt(m_records, m_count);
        m_records = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

private:
    PSplineSample* m_records = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
};

// Splines build their arc-length tables once their cluster is loaded.
class PSplineClassDescriptor : public PClassDescriptorConcrete<PSpline> {
public:
    using PClassDescriptorConcrete<PSpline>::PClassDescriptorConcrete;

    // One spline running out of memory does not stop the others: the failure is logged, the walk
    // goes on and the fixup still reports success.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        forEachLiveObject<PSpline>(list, [](PSpline& spline) {
            // The file's byte for the loop flag may be any: it is read as true or false.
            unsigned char loop = 0;
            // Reading a bool whose byte is neither 0 nor 1 is undefined in C++, so the byte is
            // fetched as raw memory. This has to come before the table is built, because the build
            // branches on the flag.
            std::memcpy(&loop, &spline.m_isLoop, 1);
            spline.m_isLoop = loop != 0;
            if (spline.buildSampleTable() != ZE_RESULT_NO_ERROR) {
                logPrintf(1, "Out of memory building the sample table of a spline; it answers its start point\n");
            }
        });
        return ZE_RESULT_NO_ERROR;
    }
};

}  // namespace

// Gives evaluateSegment the neighbours it needs at the ends of the path, where it asks for one
// point before the segment and one after it. Counts of 0 and 1 are answered first, since the
// reflection below reads two points.
Math::Vector3 PSpline::controlPoint(std::int32_t index) const {
    const auto n = static_cast<std::int32_t>(m_controlPoints.count());
    if (n == 0) {
        return Math::Vector3::zero();
    }
    if (n == 1) {
        return m_controlPoints[0];
    }
    if (m_isLoop) {
        // The C++ remainder keeps the sign of the index, hence the second addition: with 4 points,
        // index -2 gives -2, then 2, and index 5 gives 1.
        return index == -1 ? m_controlPoints[n - 1] : m_controlPoints[((index % n) + n) % n];
    }
    if (index < 0) {
        // The second point mirrored through the first: with x values 1 and 3 the invented point
        // lies at -1. The end tangent then follows the first chord.
        return m_controlPoints[0] * 2.0f - m_controlPoints[1];
    }
    if (index >= n) {
        return m_controlPoints[n - 1] * 2.0f - m_controlPoints[n - 2];
    }
    return m_controlPoints[index];
}

// A cubic Hermite segment from p1 to p2. The weights of the two points are 1 and 0 at t = 0, and 0
// and 1 at t = 1; both tangent weights vanish there, so neighbouring segments meet at the control
// points. At t = 0.5 each point weighs 0.5 and the tangents weigh 0.125 and -0.125 of the chord.
Math::Vector3 PSpline::evaluateSegment(std::int32_t segment, float t) const {
    const Math::Vector3 p0 = controlPoint(segment - 1);
    const Math::Vector3 p1 = controlPoint(segment);
    const Math::Vector3 p2 = controlPoint(segment + 1);
    const Math::Vector3 p3 = controlPoint(segment + 2);
    const float scale = 1.0f - m_tension;
    // The sum reduces to p2 - p0, so the tangent at a point runs parallel to the line between its
    // neighbours. Only its direction is kept; the chord supplies the size below, and a tension of
    // 1 removes the tangents altogether.
    const Math::Vector3 t1 = Math::normalize(((p1 - p0) + (p2 - p1)) / 2.0f) * scale;
    const Math::Vector3 t2 = Math::normalize(((p3 - p2) + (p2 - p1)) / 2.0f) * scale;
    const float chord = Math::length(p2 - p1);
    const float t2s = t * t;
    const float t3s = t2s * t;
    return p1 * (2.0f * t3s - 3.0f * t2s + 1.0f) + p2 * (3.0f * t2s - 2.0f * t3s) +
           t1 * (chord * (t3s - 2.0f * t2s + t)) + t2 * (chord * (t3s - t2s));
}

// A forward difference within the same segment. At t = 1 it evaluates the cubic at 1.01, slightly
// past the segment's end, rather than moving on to the next segment.
Math::Vector3 PSpline::segmentDirection(std::int32_t segment, float t) const {
    return Math::normalize(evaluateSegment(segment, t + kDirectionStep) - evaluateSegment(segment, t));
}

Math::Quat PSpline::segmentRotation(std::int32_t segment, float t) const {
    const auto n = static_cast<std::int32_t>(m_controlPoints.count());
    // A point without an orientation of its own is unrotated.
    auto eulerAt = [this](std::int32_t index) {
        return index >= 0 && static_cast<std::uint32_t>(index) < m_eulers.count() ? m_eulers[index]
                                                                                   : Math::Vector3::zero();
    };
    // On a loop the last segment blends back to the first point: with 4 points, segment 3 goes
    // from orientation 3 to orientation 0. The test on n avoids a remainder by zero.
    const std::int32_t next = n > 0 ? (((segment + 1) % n) + n) % n : 0;
    return blendRotations(eulerToQuat(eulerAt(segment)), eulerToQuat(eulerAt(next)), t);
}

std::uint32_t PSpline::getSegmentCount() const {
    const std::uint32_t n = m_controlPoints.count();
    if (n < 2) {
        return 0;
    }
    return m_isLoop ? n : n - 1;
}

// The curve passes through its control points, so only the two inner points need evaluating.
// Chords cut corners, so a curved segment comes out shorter than it is.
float PSpline::lengthOfSegment(std::uint32_t segment) const {
    if (m_controlPoints.count() < 2) {
        return 0.0f;
    }
    const auto i = static_cast<std::int32_t>(segment);
    const Math::Vector3 a = controlPoint(i);
    const Math::Vector3 b = evaluateSegment(i, kOneThird);
    const Math::Vector3 c = evaluateSegment(i, kTwoThirds);
    const Math::Vector3 d = controlPoint(i + 1);
    return Math::length(b - a) + Math::length(c - b) + Math::length(d - c);
}

float PSpline::approxLength() const {
    float total = 0.0f;
    for (std::uint32_t segment = 0; segment < getSegmentCount(); ++segment) {
        total += lengthOfSegment(segment);
    }
    return total;
}

// Walks the curve in small parameter steps and records a sample whenever the distance from the
// last one reaches the spacing. The new table is built aside and replaces the old one only when
// complete.
PResult PSpline::buildSampleTable() {
    if (approxLength() == 0.0f) {
        m_samples.reset();
        return ZE_RESULT_NO_ERROR;
    }
    const float spacing = m_sampleSpacing;
    // With the default spacing of 0.1 the parameter moves by 0.001, about a thousand evaluations
    // per segment whatever its length. A smaller spacing makes loading slower in proportion.
    const float step = spacing * 0.01f;
    PSampleTable table;
    bool grown = table.append({0, 0.0f, 0.0f, segmentRotation(0, 0.0f)});
    // The position of the latest sample. It is kept across segment borders, so a chord may start
    // in one segment and end in the next.
    Math::Vector3 recorded = evaluateSegment(0, 0.0f);
    float carry = 0.0f;
    float sum = 0.0f;
    float start = 0.0f;
    const auto segments = static_cast<std::int32_t>(getSegmentCount());
    for (std::int32_t segment = 0; segment < segments && grown; ++segment) {
        float w = start;
        float d = 0.0f;
        while (d < spacing && w < 1.0f) {
            w += step;
            if (w > 1.0f) {
                // The part of the step that ran past the end becomes the starting parameter of the
                // next segment: 1.0005 here makes it start from 0.0005.
                start = w - 1.0f;
                break;
            }
            const Math::Vector3 point = evaluateSegment(segment, w);
            const float chord = Math::length(point - recorded);
            d = chord + carry;
            if (d >= spacing) {
                if (!table.append({segment, w, chord, segmentRotation(segment, w)})) {
                    grown = false;
                    break;
                }
                // The overshoot counts towards the next sample, so errors do not pile up. With a
                // spacing of 0.1, a sample taken at 0.103 leaves 0.003, and the next is due once
                // the chord reaches 0.097.
                carry = d - spacing;
                // The carry was measured with the previous sample already;
                // the length grows by the distance this sample covers.
                sum += chord;
                recorded = point;
                d = 0.0f;
            }
        }
    }
    // An open path needs a record exactly at its end, however short the remaining stretch. A
    // length above 0 means at least two points, so the last segment index, 2 for 4 points, is
    // valid. A loop gets no such record; locate leads from its last record to the first.
    if (grown && !m_isLoop) {
        // Measured from the last sample, so the stretch after it is counted.
        const std::int32_t last = static_cast<std::int32_t>(m_controlPoints.count()) - 2;
        const float chord = Math::length(evaluateSegment(last, 1.0f) - recorded);
        grown = table.append({last, 1.0f, chord, segmentRotation(last, 1.0f)});
        sum += chord;
    }
    if (!grown) {
        m_samples.reset();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    table.handTo(m_samples);
    m_length = sum;
    return ZE_RESULT_NO_ERROR;
}

// Without a matrix object, local space serves as world space.
Math::Matrix4 PSpline::worldMatrix() const {
    return m_localToWorldMatrix != nullptr ? m_localToWorldMatrix->getMatrix().toMatrix4() : Math::Matrix4::identity();
}

bool PSpline::locate(float distance, bool overEveryRecord, PTablePosition& at) const {
    const std::uint32_t n = m_samples.count();
    if (n == 0) {
        return false;
    }
    float along = 0.0f;
    if (m_length > 0.0f) {
        // The floor makes negative distances wrap as well: -2.5 on a length of 10 becomes 7.5. A
        // distance equal to the length returns to the start.
        along = (distance - std::floor(distance / m_length) * m_length) / m_length;
        // Written as a negated range test so that NaN fails it too and falls back to the start, as
        // does a quotient rounded up to 1.
        if (!(along >= 0.0f && along < 1.0f)) {
            along = 0.0f;
        }
    }
    const float u = along * static_cast<float>(overEveryRecord ? n : n - 1);
    at.m_k = std::min(static_cast<std::uint32_t>(u), n - 1);
    at.m_next = at.m_k + 1;
    // On an open path the last record is its own successor, so blending there holds its value.
    if (at.m_next >= n) {
        at.m_next = m_isLoop ? 0 : at.m_k;
    }
    at.m_fraction = u - static_cast<float>(at.m_k);
    return true;
}

// Records hold a segment and a parameter, not a position, so the curve is evaluated afresh from
// the current control points. The blend between the two points is a straight line.
Math::Vector3 PSpline::getWorldPoint(float distance) const {
    PTablePosition at;
    const Math::Vector3 local =
        locate(distance, false, at)
            ? Math::lerp(at.m_fraction, evaluateSegment(m_samples[at.m_k].m_segment, m_samples[at.m_k].m_t),
                         evaluateSegment(m_samples[at.m_next].m_segment, m_samples[at.m_next].m_t))
            : evaluateSegment(0, 0.0f);
    return (worldMatrix() * Math::Point3(local)).getXYZ();
}

Math::Vector3 PSpline::getWorldDirection(float distance) const {
    PTablePosition at;
    const Math::Vector3 local =
        locate(distance, true, at)
            ? Math::lerp(at.m_fraction, segmentDirection(m_samples[at.m_k].m_segment, m_samples[at.m_k].m_t),
                         segmentDirection(m_samples[at.m_next].m_segment, m_samples[at.m_next].m_t))
            : segmentDirection(0, 0.0f);
    // Only the upper 3x3 part applies, so translation leaves the direction alone. The result need
    // not have unit length, since blending shortens it and the matrix may scale it.
    return worldMatrix().getUpper3x3() * local;
}

// Unlike points and directions, rotations are stored in the records. Edited orientations therefore
// show up only after buildSampleTable has run again.
Math::Matrix3 PSpline::getWorldRotation(float distance) const {
    PTablePosition at;
    const Math::Matrix3 local =
        locate(distance, true, at)
            ? Math::Matrix3(blendRotations(m_samples[at.m_k].m_rotation, m_samples[at.m_next].m_rotation, at.m_fraction))
            : Math::Matrix3::identity();
    return worldMatrix().getUpper3x3() * local;
}

void PSpline::getSplinePointAndRotation(float distance, Math::Matrix4& out, bool upright) const {
    const Math::Vector3 up = Math::Vector3::yAxis();
    const Math::Vector3 direction = getWorldDirection(distance);
    Math::Vector3 x, y, z;
    if (upright) {
        Math::Vector3 heading = direction;
        // Straight up or down has no horizontal part: the orientation's Z axis
        // gives the heading instead, and failing that the world's.
        if (Math::lengthSqr(Math::cross(up, heading)) == 0.0f) {
            heading = getWorldRotation(distance).getCol(2);
            if (Math::lengthSqr(Math::cross(up, heading)) == 0.0f) {
                heading = Math::Vector3::zAxis();
            }
        }
        // Two cross products drop the vertical part of the heading. For a heading of (1, 1, 0), X
        // becomes (0, 0, -1) and Z becomes (1, 0, 0), which with the vertical Y forms a
        // right-handed frame.
        x = Math::normalize(Math::cross(up, heading));
        y = up;
        z = Math::normalize(Math::cross(x, up));
    } else {
        const Math::Vector3 side = getWorldRotation(distance).getCol(0);
        if (side.getX() != direction.getX() || side.getY() != direction.getY() || side.getZ() != direction.getZ()) {
            // Z keeps the direction, and X ends up as the orientation's X axis with its part along
            // the direction removed. A direction of (0, 0, 1) with a side of (1, 0, 1) gives Y (0,
            // 1, 0) and X (1, 0, 0).
            y = Math::normalize(Math::cross(direction, side));
            z = direction / Math::length(direction);
            x = Math::normalize(Math::cross(y, z));
        } else {
            logPrintf(1, "Spline tangent and control point X axis are parallel. This will cause Spline Follower "
                         "Auto update to work incorrectly.\n");
            x = side;
            y = up;
            z = direction;
        }
    }
    out = Math::Matrix4(Math::Vector4(x, 0.0f), Math::Vector4(y, 0.0f), Math::Vector4(z, 0.0f),
                        Math::Vector4(getWorldPoint(distance), 1.0f));
}

void PSpline::getSplinePoint(float distance, Math::Matrix4& out) const {
    out.setTranslation(getWorldPoint(distance));
}

void PSpline::getSplinePointAndRotation(float distance, Math::Matrix4* out, bool upright) const {
    if (out != nullptr) {
        getSplinePointAndRotation(distance, *out, upright);
    }
}

void PSpline::getSplinePoint(float distance, Math::Matrix4* out) const {
    if (out != nullptr) {
        getSplinePoint(distance, *out);
    }
}

PClassDescriptor* PSpline::getStaticClassDescriptor() {
    // The function-local static is built on the first call, and later calls return the same
    // descriptor.
    static PStaticClassRegistration<PSplineClassDescriptor, PSpline, PBase> registration("PSpline", &describeClass);
    return &registration.m_descriptor;
}

// The length, the samples and their spacing are not registered here: the first two are derived
// from the registered members when fixupInstances builds the table.
void PSpline::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSpline, m_controlPoints, 0);
    ZIZUZ_DATA_MEMBER(PSpline, m_eulers, 0);
    ZIZUZ_DATA_MEMBER(PSpline, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PSpline, m_isLoop, 0);
    ZIZUZ_DATA_MEMBER(PSpline, m_tension, 0);
    using PointAndRotation = void (PSpline::*)(float, Math::Matrix4*, bool) const;
    using Point = void (PSpline::*)(float, Math::Matrix4*) const;
    ZIZUZ_SCRIPT_METHOD(descriptor, "approxLength", &PSpline::approxLength);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLength", &PSpline::getLength);
    ZIZUZ_SCRIPT_METHOD(descriptor, "lengthOfSegment", &PSpline::lengthOfSegment);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getIsLooped", &PSpline::getIsLooped);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getControlPointCount", &PSpline::getControlPointCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSegmentCount", &PSpline::getSegmentCount);
    // The method has a reference and a pointer overload, so the cast is needed to choose the
    // pointer form that scripts call.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSplinePointAndRotation",
                        static_cast<PointAndRotation>(&PSpline::getSplinePointAndRotation));
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSplinePoint", static_cast<Point>(&PSpline::getSplinePoint));
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PSpline::getLocalToWorldMatrix);
}

}  // namespace PGameplay
}  // namespace Zizuz
