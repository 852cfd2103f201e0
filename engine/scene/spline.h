// Splines: smooth paths through control points with an orientation at each,
// placed by a world matrix, and the table of samples spaced evenly along the
// arc length through which positions, directions and rotations are found at
// a distance along the path.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PWorldMatrix;

namespace PGameplay {

// One sample of the arc-length table.
struct PSplineSample {
    std::int32_t m_segment;
    float m_t;
    // Chord length from the previous sample.
    float m_chord;
    Math::Quat m_rotation;
};
static_assert(sizeof(PSplineSample) == 28, "28-byte records");

class PSpline : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PSpline() = default;
    virtual ~PSpline() = default;
    PSpline(const PSpline&) = delete;
    PSpline& operator=(const PSpline&) = delete;

    // Sum of the segment estimates over the current control points.
    float approxLength() const;
    // The arc length measured when the sample table was built.
    float getLength() const { return m_length; }
    // Three chords through the segment at thirds; 0 with fewer than 2 points.
    float lengthOfSegment(std::uint32_t segment) const;
    bool getIsLooped() const { return m_isLoop; }
    std::uint32_t getControlPointCount() const { return m_controlPoints.count(); }
    // 0 with fewer than 2 points; as many as points when looped, one less otherwise.
    std::uint32_t getSegmentCount() const;
    // The world frame at the distance along the path: columns X, Y, Z and
    // the point. Upright keeps Y vertical and Z along the horizontal part of
    // the direction; otherwise Z follows the direction and the frame turns
    // about it with the control points' orientation.
    void getSplinePointAndRotation(float distance, Math::Matrix4& out, bool upright) const;
    // Only the translation of out changes.
    void getSplinePoint(float distance, Math::Matrix4& out) const;
    // The script forms: scripts hand their Matrix over by address, so it
    // receives the result; a value that is no Matrix receives nothing.
    void getSplinePointAndRotation(float distance, Math::Matrix4* out, bool upright) const;
    void getSplinePoint(float distance, Math::Matrix4* out) const;
    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }

    // The path in local space. Indices before the first and past the last
    // point reflect the end points (or wrap round a loop).
    Math::Vector3 controlPoint(std::int32_t index) const;
    Math::Vector3 evaluateSegment(std::int32_t segment, float t) const;
    Math::Vector3 segmentDirection(std::int32_t segment, float t) const;
    Math::Quat segmentRotation(std::int32_t segment, float t) const;
    // World point, direction and rotation at the distance, from the table.
    Math::Vector3 getWorldPoint(float distance) const;
    Math::Vector3 getWorldDirection(float distance) const;
    Math::Matrix3 getWorldRotation(float distance) const;

    // Rebuilds the arc-length table and the length from the current control
    // points. A path of length 0 empties the table and keeps the length. 13
    // when the table cannot grow; the table is then empty.
    PResult buildSampleTable();
    const PArray<PSplineSample>& getSamples() const { return m_samples; }

    PArray<Math::Vector3> m_controlPoints;
    // Orientation per control point, Euler angles in degrees.
    PArray<Math::Vector3> m_eulers;
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    bool m_isLoop = false;
    // Tangents are scaled by 1 - tension.
    float m_tension = 0.0f;
    float m_length = 0.0f;
    float m_sampleSpacing = 0.1f;
    PArray<PSplineSample> m_samples;

private:
    // Where a distance falls in the table: record k, the record after it
    // (wrapping round a loop) and the fraction between them.
    struct PTablePosition {
        std::uint32_t m_k;
        std::uint32_t m_next;
        float m_fraction;
    };

    Math::Matrix4 worldMatrix() const;
    // The distance wrapped into the length spreads over the table's N - 1
    // intervals, or over N (the closing one included) for overEveryRecord.
    // False for an empty table.
    bool locate(float distance, bool overEveryRecord, PTablePosition& at) const;
};

}  // namespace PGameplay
}  // namespace Zizuz
