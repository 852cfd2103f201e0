// Trail ribbons, lightning bolts and the node side of both.
#include "game/camera_effects/effect_trail_work.h"

#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::lengthSqr;
using Zizuz::Math::kPi;

namespace {

// The normal is the constant (0, 1, 0), whatever way the strip faces.
void putVertex(EffectStripVertex& out, const Vector3& p, const Vector4& colour, float u, float v) {
    for (int c = 0; c < 3; ++c) {
        out.position[c] = p[c];
        out.normal[c] = c == 1 ? 1.0f : 0.0f;
    }
    for (int c = 0; c < 4; ++c) {
        out.colour[c] = colour[c];
    }
    out.uv[0] = u;
    out.uv[1] = v;
}

// Cubic Hermite between p0 and p1 with tangents m0 and m1.
Vector3 hermite(const Vector3& p0, const Vector3& m0, const Vector3& p1, const Vector3& m1, float t) {
    // At t = 0 the weights are 1, 0, 0, 0 and the result is p0; at t = 1 only the weight of p1
    // remains, so neighbouring segments meet exactly at their shared sample.
    const float t2 = t * t, t3 = t2 * t;
    return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) + m1 * (t3 - t2);
}

// A zero vector comes back unchanged, so coincident samples cause no division by zero.
Vector3 unitOrZero(const Vector3& v) { return lengthSqr(v) > 0.0f ? Zizuz::Math::normalize(v) : v; }

}  // namespace

// A count of 0 takes the work out of the free state, which is a negative count. The box starts
// inside out, so the first sample sets both of its corners. Old points stay in the arrays, but
// count keeps them from being read.
void EffectTrailWork::reset() {
    count = 0;
    boxMin = Vector3(1000000.0f, 1000000.0f, 1000000.0f);
    boxMax = Vector3(-1000000.0f, -1000000.0f, -1000000.0f);
    sphereCentre = Vector3::zero();
    sphereRadius = 0.0f;
    level = 0;
    sampleTimer = 0.0f;
    emitting = 1;
    smoothing = 0;
    textured = 0;
    finished = 0;
    vertexCount = 0;
    builtSegments = 0;
    builtRows = 0;
}

// Edge 0 answers for both edges: addSample gives the two the same times and rebuild ages them
// alike.
std::uint32_t EffectTrailWork::livePoints() const {
    std::uint32_t live = 0;
    for (std::int32_t n = 0; n < count; ++n) {
        live += edges[0][n].alpha > 0.0f || edges[0][n].hold > 0.0f || edges[0][n].fade > 0.0f ? 1u : 0u;
    }
    return live;
}

void EffectTrailWork::addSample(float dt, const Vector3& edgeA, const Vector3& edgeB, const Vector4& colour,
                                const float uvRect[4], float holdTime, float fadeTime) {
    if (emitting == 0) {
        return;
    }
    // At most one sample is taken per call, and the timer restarts at the full interval of 1/30 s.
    // After reset the timer is 0, so the first call with dt at or above 0 samples at once.
    sampleTimer -= dt;
    if (sampleTimer > 0.0f) {
        return;
    }
    sampleTimer = kSampleInterval;
    // Index 0 is the newest point. A full trail keeps 128 of its 129 points and drops the oldest.
    // The shift runs from the back, since a forward copy would spread point 0 over the whole
    // array.
    const std::int32_t kept = count < kPointCapacity ? count : kPointCapacity - 1;
    for (int e = 0; e < 2; ++e) {
        for (std::int32_t n = kept; n > 0; --n) {
            edges[e][n] = edges[e][n - 1];
        }
        Point& front = edges[e][0];
        front.position = e == 0 ? edgeA : edgeB;
        front.colour = colour;
        front.u = e == 0 ? uvRect[0] : uvRect[2];
        front.v = e == 0 ? uvRect[1] : uvRect[3];
        front.holdTime = front.hold = holdTime;
        front.fadeTime = front.fade = fadeTime;
        front.alpha = 1.0f;
        // The box only grows until the next reset: points that have faded out still count towards
        // it and towards the sphere derived from it.
        boxMin = Zizuz::Math::minPerElem(boxMin, front.position);
        boxMax = Vector3(std::fmax(boxMax.getX(), front.position.getX()), std::fmax(boxMax.getY(), front.position.getY()),
                         std::fmax(boxMax.getZ(), front.position.getZ()));
    }
    count = kept + 1;
    vMin = uvRect[1];
    vMax = uvRect[3];
    sphereCentre = (boxMin + boxMax) * 0.5f;
    sphereRadius = Zizuz::Math::length(boxMax - boxMin) * 0.5f;
}

void EffectTrailWork::rebuild(float dt, const Vector3& edgeA, const Vector3& edgeB, const Vector3& cameraPosition) {
    // Without samples, a trail that still emits is merely waiting for its first one; only a
    // stopped one is finished.
    if (count <= 0) {
        finished = emitting == 0 ? 1 : 0;
        vertexCount = 0;
        return;
    }
    // Samples come at intervals, so between them the newest point is moved to the current edges.
    // Otherwise the ribbon would lag behind the node.
    if (emitting != 0) {
        edges[0][0].position = edgeA;
        edges[1][0].position = edgeB;
    }
    float nearest = 1.0e30f;
    std::uint32_t live = 0;
    for (std::int32_t n = 0; n < count; ++n) {
        for (int e = 0; e < 2; ++e) {
            Point& point = edges[e][n];
            // The hold time runs out before the fade begins, and alpha stays 1 until then. After
            // that alpha is the remaining share of the fade: with fadeTime 0.5 and 0.125 left it
            // is 0.25. A fadeTime of 0 gives 0 instead of a division by zero.
            if (point.hold > 0.0f) {
                point.hold -= dt;
                point.alpha = 1.0f;
            } else if (point.fade > 0.0f) {
                point.fade -= dt;
                point.alpha = point.fade > 0.0f && point.fadeTime > 0.0f ? point.fade / point.fadeTime : 0.0f;
            } else {
                point.alpha = 0.0f;
            }
        }
        if (edges[0][n].alpha > 0.0f || edges[0][n].hold > 0.0f) {
            ++live;
            const float d = lengthSqr(edges[0][n].position - cameraPosition);
            nearest = d < nearest ? d : nearest;
        }
    }
    if (live == 0) {
        finished = 1;
        vertexCount = 0;
        return;
    }
    // The thresholds apply to squared distances: nearer than 4 units gives level 0 with 128
    // segments and 4 rows, then 6 and 8 units separate the next levels, down to 16 segments and 1
    // row.
    level = nearest < 16.0f ? 0u : (nearest < 36.0f ? 1u : (nearest < 64.0f ? 2u : 3u));
    const std::uint32_t segments = segmentsOf(level);
    const std::uint32_t rows = rowsOf(level);
    // Level 0 needs 128 + 1 columns, which is the size of these arrays. A finer level would
    // overrun them.
    Vector3 along[2][129];
    float alpha[129];
    Vector4 colours[129];
    float vs[129];
    const std::uint32_t points = segments + 1;
    if (smoothing != 0 && count >= 2) {
        // Resample each edge by arc length through Hermite segments.
        for (int e = 0; e < 2; ++e) {
            const Point* pts = edges[e];
            // lengths[n] is the distance along the edge from the newest point to point n.
            float lengths[kPointCapacity] = {};
            float total = 0.0f;
            for (std::int32_t n = 1; n < count; ++n) {
                total += Zizuz::Math::length(pts[n].position - pts[n - 1].position);
                lengths[n] = total;
            }
            std::int32_t seg = 0;
            for (std::uint32_t k = 0; k < points; ++k) {
                const float b = static_cast<float>(k) / static_cast<float>(segments);
                const float at = b * total;
                // The wanted length rises with k, so seg carries on from the previous column and
                // does not start over. Stopping at count - 2 keeps seg + 1 a valid point.
                while (seg < count - 2 && lengths[seg + 1] < at) {
                    ++seg;
                }
                const float span = lengths[seg + 1] - lengths[seg];
                const float t = span > 0.0f ? (at - lengths[seg]) / span : 0.0f;
                const Vector3& p0 = pts[seg].position;
                const Vector3& p1 = pts[seg + 1].position;
                const Vector3 d01 = unitOrZero(p1 - p0);
                // An inner point's tangent is the normalised sum of the directions into and out of
                // it; subtracting the negated vector adds it. An end point uses its only segment's
                // direction. Scaling by span fits the tangent to the segment's length.
                const Vector3 m0 = (seg > 0 ? unitOrZero(d01 - unitOrZero(p0 - pts[seg - 1].position) * -1.0f) : d01) * span;
                const Vector3 m1 =
                    (seg + 2 < count ? unitOrZero(unitOrZero(pts[seg + 2].position - p1) + d01) : d01) * span;
                along[e][k] = hermite(p0, m0, p1, m1, t);
                // Edge 0 supplies what both edges share. Alpha is interpolated between samples,
                // while the colour is that of the sample at the segment's newer end.
                if (e == 0) {
                    alpha[k] = pts[seg].alpha + (pts[seg + 1].alpha - pts[seg].alpha) * t;
                    colours[k] = pts[seg].colour;
                    vs[k] = vMin + (vMax - vMin) * b;
                }
            }
        }
    } else {
        // Without smoothing each column takes one sample, newest first. Once the samples run out
        // the last one is repeated, which yields quads without area. Level 3 has 17 columns, so it
        // shows the 17 newest samples at most.
        const std::uint32_t used = static_cast<std::uint32_t>(count) < points ? static_cast<std::uint32_t>(count) : points;
        for (std::uint32_t k = 0; k < points; ++k) {
            const std::uint32_t n = k < used ? k : used - 1;
            for (int e = 0; e < 2; ++e) {
                along[e][k] = edges[e][n].position;
            }
            alpha[k] = edges[0][n].alpha;
            colours[k] = edges[0][n].colour;
            // The texture spans the living points: with 5 alive, sample 2 lies at 2 / 4 = 0.5.
            // Later points are held at the far end.
            const float fraction = live >= 2 ? static_cast<float>(n) / static_cast<float>(live - 1) : 0.0f;
            vs[k] = vMin + (vMax - vMin) * (fraction < 1.0f ? fraction : 1.0f);
        }
    }
    // Vertices go column by column, rows + 1 in each. Level 0 fills 129 x 5 = 645 of them, exactly
    // kVertexCapacity. Every column takes its u range from the newest sample.
    vertexCount = 0;
    for (std::uint32_t k = 0; k < points; ++k) {
        for (std::uint32_t row = 0; row <= rows; ++row) {
            const float w = static_cast<float>(row) / static_cast<float>(rows);
            const Vector3 p = along[0][k] + (along[1][k] - along[0][k]) * w;
            Vector4 colour = colours[k];
            colour.setW(colour.getW() * alpha[k]);
            putVertex(vertices[vertexCount++], p, colour, edges[0][0].u + (edges[1][0].u - edges[0][0].u) * w, vs[k]);
        }
    }
    builtSegments = segments;
    builtRows = rows;
}

void EffectLightningWork::rebuild(float dt, const Matrix4& start, const Matrix4& end, const float uvRect[4], float width,
                                  float jitterAmplitude, float jitterInterval, float endAlpha, float startAlpha,
                                  bool twist, const Vector3& cameraPosition) {
    const Vector3 from = start.getTranslation();
    const Vector3 to = end.getTranslation();
    const Vector3 bolt = to - from;
    const float length = Zizuz::Math::length(bolt);
    // The negated test also catches NaN. On this return the vertices and ready keep the state of
    // the previous call.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    if (jitterAmplitude != 0.0f && jitterInterval != 0.0f) {
        // The offsets are drawn anew only when the timer falls below 0, so the bolt keeps its
        // shape for jitterInterval seconds between jumps.
        timer -= dt;
        if (timer < 0.0f) {
            timer = jitterInterval;
            for (float& offset : offsets) {
                offset = randomFloatRange(-jitterAmplitude, jitterAmplitude);
            }
        }
    }
    // Clamp before converting: a huge bolt still has 20 points.
    const float doubled = 2.0f * length;
    // Two points per unit of length, from 2 to 20: a length of 3.7 gives 7, while 0.4 would give 0
    // and is raised to 2. The upper limit matches offsets and the 40 vertices, the lower one keeps
    // points - 1 above 0.
    std::uint32_t points = doubled >= 20.0f ? 20u : static_cast<std::uint32_t>(doubled);
    points = points < 2 ? 2 : points;
    const Vector3 axis = bolt / length;
    Vector3 across;
    // With twist the width stands at right angles to both the bolt and the line to the camera, so
    // the strip faces the viewer. Otherwise it is horizontal, and a nearly vertical bolt swaps the
    // up axis because the cross product would shrink to almost nothing.
    if (twist) {
        across = unitOrZero(Zizuz::Math::cross(axis, cameraPosition - from));
    } else {
        const Vector3 up = std::fabs(axis.getY()) > 0.999f ? Vector3::xAxis() : Vector3::yAxis();
        across = unitOrZero(Zizuz::Math::cross(up, axis));
    }
    // Reached, for example, when the camera lies exactly on the bolt's line.
    if (lengthSqr(across) == 0.0f) {
        across = Vector3::xAxis();
    }
    const float spacing = length / static_cast<float>(points - 1);
    const float vStep = (uvRect[1] - uvRect[3]) / static_cast<float>(points);
    for (std::uint32_t k = 0; k < points; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(points - 1);
        const bool firstHalf = 2 * k < points - 1;
        const float value = firstHalf ? startAlpha : endAlpha;
        float a = 1.0f;
        // A value of 0 or more is the alpha of the outermost point alone. A negative one shapes
        // its whole half: with -2, a quarter of the way along gives (1 - 0.707) x 2 = 0.59, and
        // the middle is capped at 1.
        if (value >= 0.0f) {
            if ((firstHalf && k == 0) || (!firstHalf && k == points - 1)) {
                a = value;
            }
        } else {
            const float rise = (1.0f - std::fabs(std::cos(kPi * s))) * -value;
            a = rise < 1.0f ? rise : 1.0f;
        }
        // The two end points get no jitter, so the bolt stays attached to both nodes.
        const float jitter = k > 0 && k + 1 < points ? offsets[k] : 0.0f;
        const Vector3 centre = from + axis * (spacing * static_cast<float>(k)) + across * jitter;
        const Vector4 colour(1.0f, 1.0f, 1.0f, a);
        const float v = uvRect[3] + vStep * static_cast<float>(k);
        putVertex(vertices[2 * k], centre - across * (width * 0.5f), colour, uvRect[0], v);
        putVertex(vertices[2 * k + 1], centre + across * (width * 0.5f), colour, uvRect[2], v);
    }
    // The unused tail repeats the last pair, so all 40 vertices can be drawn and the surplus has
    // no area. 2 * points is even, so k & 1 keeps the two sides apart.
    for (std::uint32_t k = 2 * points; k < kVertexCount; ++k) {
        vertices[k] = vertices[2 * points - 2 + (k & 1)];
    }
    pointCount = points;
    ready = 1;
}

// Two corners of the node's quad, moved by localMatrix, are the ribbon's edges. Sampling comes
// before rebuild so that a new point is in this frame's ribbon. After emission stops, rebuild
// alone goes on until the points have faded.
void EffectNodeWork::updateTrail(float dt) {
    KX3EffectMgr& manager = *work->manager;
    const float* corners = node->quadCorners;
    const Vector3 a = (localMatrix * Vector4(corners[0], corners[1], corners[2], 1.0f)).getXYZ();
    const Vector3 b = (localMatrix * Vector4(corners[4], corners[5], corners[6], 1.0f)).getXYZ();
    if (trail->emitting != 0) {
        trail->addSample(dt, a, b, finalColour, uv[0].rect, node->trailBlock->values[0], node->trailBlock->values[1]);
    }
    trail->rebuild(dt, a, b, manager.getCameraPosition());
}

// The bolt runs from the parent node to this one, so parent must be set. The numbers that
// updateTrail reads as quad corners serve here as parameters: 2 is the jitter amplitude, 6 its
// interval, 3 the end alpha and 7 the start alpha.
void EffectNodeWork::updateLightning(float dt) {
    const float* corners = node->quadCorners;
    lightning->rebuild(dt, parent->worldMatrix, worldMatrix, uv[0].rect, worldScale.getX(), corners[2], corners[6],
                       corners[3], corners[7], (nodeFlags & 0x4) != 0, work->manager->getCameraPosition());
}
