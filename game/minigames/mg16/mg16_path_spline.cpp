/*
 * Turns control points into cubic segments for each axis, then answers positions and searches on
 * the resulting curve. build() solves the three axes through solveAxis() and keeps the largest
 * coordinate jump, maxStep, from which advanceByDistance() takes its first step. Positions come
 * from axisAt(), and both searches walk the unclamped curve, so they can run on past the last
 * point.
 */
#include "game/minigames/mg16/mg16_path_spline.h"

#include <cmath>

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kEndSample = 0.001f;
constexpr float kCloseEnough = 0.01f;

}  // namespace

// c is half the second derivative, 0 at both ends. Equal slopes at the inner knots give c[i-1] + 4
// c[i] + c[i+1] = 3 (a[i-1] - 2 a[i] + a[i+1]), solved by a forward and a backward pass.
bool solveAxis(Zizuz::PArray<SplineAxis>& k) {
    const std::uint32_t n = k.count();
    if (n < 2) {
        return true;
    }
    if (n == 2) {
        k[0].b = k[1].a - k[0].a;
        k[0].c = k[0].d = 0.0f;
        k[1].b = k[1].c = k[1].d = 0.0f;
        return true;
    }
    Zizuz::PArray<float> f;
    if (f.resize(n) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    k[0].c = 0.0f;
    k[n - 1].c = 0.0f;
    f[0] = 0.0f;
    // f keeps the inverse pivots for the backward pass. For a = 0, 1, 0: f[1] is 0.25, rhs is -6
    // and c[1] is -1.5.
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        f[i] = 1.0f / (4.0f - f[i - 1]);
        const float rhs = 3.0f * (k[i - 1].a - 2.0f * k[i].a + k[i + 1].a);
        k[i].c = (rhs - k[i - 1].c) * f[i];
    }
    for (std::uint32_t i = n - 2; i >= 1; --i) {
        k[i].c -= k[i + 1].c * f[i];
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        // d must be set before b uses it. In the same example segment 0 gets d -0.5 and b 1.5, so
        // s = 1 gives 1, the next knot.
        k[i].d = (k[i + 1].c - k[i].c) / 3.0f;
        k[i].b = k[i + 1].a - k[i].a - k[i].c - k[i].d;
    }
    k[n - 1].b = k[n - 1].d = 0.0f;
    return true;
}

void PathSpline::build(const Vector4* points, std::uint32_t n) {
    // Solving in separate arrays lets a failed resize or solve return before axes and maxStep
    // change.
    Zizuz::PArray<SplineAxis> fresh[3];
    for (auto& axis : fresh) {
        if (axis.resize(n) != Zizuz::ZE_RESULT_NO_ERROR) {
            return;
        }
    }
    float step = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        for (int a = 0; a < 3; ++a) {
            fresh[a][i] = SplineAxis{points[i][a], 0.0f, 0.0f, 0.0f};
            if (i > 0) {
                // The largest jump on a single axis, not a distance: (0, 0, 0) to (3, 4, 0) gives
                // 4.
                step = std::fmax(step, std::fabs(points[i][a] - points[i - 1][a]));
            }
        }
    }
    for (auto& axis : fresh) {
        if (!solveAxis(axis)) {
            return;
        }
    }
    for (int a = 0; a < 3; ++a) {
        (void)axes[a].assign(fresh[a]);
    }
    maxStep = step;
}

float PathSpline::axisAt(std::uint32_t axis, float t, bool clamp) const {
    const Zizuz::PArray<SplineAxis>& k = axes[axis];
    const std::uint32_t n = k.count();
    if (n == 0) {
        return 0.0f;
    }
    if (n == 1) {
        return k[0].a;
    }
    // The slope comes from a sample just inside the end: with 5 at t = 0 and 5.003 at 0.001, t =
    // -2 gives -1. The inner calls clamp, which ends the recursion.
    if (t < 0.0f && !clamp) {
        const float v0 = axisAt(axis, 0.0f, true);
        return v0 + (axisAt(axis, kEndSample, true) - v0) * t / kEndSample;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        if (t <= static_cast<float>(i)) {
            // Knot 0 also catches a clamped negative t. Otherwise t = 2.25 stops at i = 3 and uses
            // segment 2 with u = 0.25.
            if (t == static_cast<float>(i) || i == 0) {
                return k[i].a;
            }
            const SplineAxis& s = k[i - 1];
            const float u = t - static_cast<float>(i - 1);
            return s.a + u * (s.b + u * (s.c + u * s.d));
        }
    }
    // NaN fails the comparisons above and ends here, at the last point.
    if (clamp || std::isnan(t)) {
        return k[n - 1].a;
    }
    const float last = static_cast<float>(n - 1);
    const float vn = axisAt(axis, last, true);
    return vn + (vn - axisAt(axis, last - kEndSample, true)) * (t - last) / kEndSample;
}

void PathSpline::evaluateAxis(std::uint32_t axis, float t, bool clamp, float& out) const {
    if (axis <= 2) {
        out = axisAt(axis, t, clamp);
    }
}

Vector3 PathSpline::evaluate(float t, bool clamp) const {
    return Vector3(axisAt(0, t, clamp), axisAt(1, t, clamp), axisAt(2, t, clamp));
}

void PathSpline::advanceByDistance(float distance, float t0, float& out) const {
    if (distance == 0.0f) {
        out = t0;
        return;
    }
    // Coincident points leave maxStep at 0, which must not reach the division below.
    if (axes[0].count() == 0 || axes[1].count() == 0 || axes[2].count() == 0 || !(maxStep > 0.0f) ||
        !std::isfinite(distance) || !std::isfinite(t0)) {
        return;
    }
    const float target = std::fabs(distance);
    Vector3 prev = evaluate(t0, false);
    // step carries the sign of the distance, while length is compared with its absolute value.
    // With points 4 apart along one axis and a distance of 6, t goes to 1.5 (length 6, not past),
    // then 3 (length 12, past), then back in steps of 0.15.
    float step = distance / maxStep;
    float t = t0 + step;
    float length = 0.0f;
    float direction = 1.0f;
    for (std::uint32_t n = 0; n < kMaxSearchSteps; ++n) {
        const Vector3 p = evaluate(t, false);
        const float chord = Zizuz::Math::length(p - prev);
        prev = p;
        bool passed;
        if (direction > 0.0f) {
            length += chord;
            passed = length > target;
        } else {
            length -= chord;
            passed = length < target;
        }
        if (!passed) {
            t += direction * step;
            continue;
        }
        if (std::fabs(length - target) < kCloseEnough) {
            out = t;
            return;
        }
        direction = -direction;
        step *= 0.1f;
        t += direction * step;
    }
}

float PathSpline::findParamAtDepth(float depth, float t0) const {
    if (axes[2].count() == 0 || !std::isfinite(t0) || !(axisAt(2, t0, false) < depth)) {
        return t0;
    }
    float t = t0;
    float step = 1.0f;
    bool forward = true;
    for (std::uint32_t n = 0; n < kMaxSearchSteps; ++n) {
        t += step;
        const float z = axisAt(2, t, false);
        const bool passed = forward ? depth < z : z < depth;
        if (!passed) {
            continue;
        }
        if (std::fabs(depth - z) < kCloseEnough) {
            return t;
        }
        forward = !forward;
        // Each crossing turns the walk round at half the step. With z = 10 t and depth 25, t = 3
        // is past, steps of 0.5 lead back to 2, then steps of 0.25 lead forward.
        step *= -0.5f;
    }
    return t0;
}

}  // namespace Mg16
