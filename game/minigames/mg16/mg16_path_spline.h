// A smooth 3-D path through a few control points: three natural cubic
// splines, one per axis, over a parameter whose whole numbers are the
// points. The course and the player's curving shots move along one.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"

namespace Mg16 {

// One knot of an axis: the point's coordinate and the coefficients of the
// segment that starts there (a + b s + c s^2 + d s^3, s in [0, 1]).
struct SplineAxis {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

class PathSpline {
public:
    // The searches give up after this many steps and keep their start.
    static constexpr std::uint32_t kMaxSearchSteps = 4096;

    // Through the points (w ignored); an allocation failure keeps the old path.
    void build(const Zizuz::Math::Vector4* points, std::uint32_t count);
    void build(const Zizuz::PArray<Zizuz::Math::Vector4>& points) { build(points.begin(), points.count()); }
    // One axis at t into out (an axis above 2 leaves out untouched); with
    // clamp the ends hold, without it they go on in a straight line.
    void evaluateAxis(std::uint32_t axis, float t, bool clamp, float& out) const;
    Zizuz::Math::Vector3 evaluate(float t, bool clamp) const;
    // The parameter the signed arc length from t; out keeps its value when
    // an axis has no knots or the search finds nothing.
    void advanceByDistance(float distance, float t, float& out) const;
    float advanceByDistance(float distance, float t) const {
        float out = t;
        advanceByDistance(distance, t, out);
        return out;
    }
    // The parameter at or after t where z reaches depth (t when it is not
    // ahead or is never reached).
    float findParamAtDepth(float depth, float t) const;
    std::uint32_t count() const { return axes[0].count(); }

    Zizuz::PArray<SplineAxis> axes[3];
    float maxStep = 0.0f;

private:
    float axisAt(std::uint32_t axis, float t, bool clamp) const;
};

// The coefficients of one axis whose a values are set (unit spacing,
// natural ends); false when the scratch row cannot be had.
bool solveAxis(Zizuz::PArray<SplineAxis>& knots);

}  // namespace Mg16
