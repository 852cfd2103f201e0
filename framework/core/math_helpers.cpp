// The math helpers and the random source.
#include "framework/core/math_helpers.h"

#include <bit>
#include <cmath>

#include "engine/scene/affine_product.h"
#include "platform/os/clock.h"

using namespace FMath;

namespace {

// Offers free functions over the engine's vector and matrix types, plus a random source that is
// one 32-bit counter run through a hash. Each random value hashes a counter position and the
// counter moves on by the number of values taken, so saving the counter and putting it back
// replays the same sequence. The transform builders that take angles go through eulerToMatrix4 and
// inherit its rotation order. Functions with an out parameter return that same reference, so calls
// can be nested. The box test moves the line into the box's space and hands twelve triangles to
// the triangle test.
std::uint32_t g_randomCounter = 0;
// A hash close to 2^32 rounds up to 2^32 when it becomes a float, so the scaled value can reach
// exactly 1, not just approach it.
constexpr float kUnitScale = 2.3283064e-10f;  // 2^-32

// Hashes first and steps second: after setRandomCounter(7) the next value is randomHash(7) and the
// counter stands at 8. Past 0xFFFFFFFF the counter wraps to 0.
std::uint32_t draw() {
    const std::uint32_t h = randomHash(g_randomCounter);
    g_randomCounter += 1;
    return h;
}

}  // namespace

// Depends on n alone and touches no state, which lets randomPointInBox and seedRandomAt hash
// counter values of their own choosing. Changing any constant changes every sequence replayed from
// a saved counter.
std::uint32_t randomHash(std::uint32_t n) {
    std::uint32_t b = (n ^ 0xBC602Fu) * 0x9E3779B9u;
    b ^= std::rotl(b, 6);
    b *= 0x9E3779B9u;
    return b + ((b << 5) ^ (b >> 12));
}

std::uint32_t getRandomCounter() { return g_randomCounter; }
void setRandomCounter(std::uint32_t counter) { g_randomCounter = counter; }
std::uint32_t randomUint() { return draw(); }
float randomFloat(float x) { return static_cast<float>(draw()) * kUnitScale * x; }
// The ends may come in either order: with b below a the factor is negative and the result runs
// down from a.
float randomFloatRange(float a, float b) { return static_cast<float>(draw()) * (b - a) * kUnitScale + a; }

std::uint32_t randomIntRange(std::uint32_t a, std::uint32_t b) {
    // Drawn before the range is checked, so an empty range uses up a counter step too and later
    // values do not depend on whether the range was empty.
    const std::uint32_t h = draw();
    // A range whose end is not above its start (a drop maximum below its
    // minimum) answers its start instead of wrapping to a huge count.
    if (b <= a) {
        return a;
    }
    // The end b is exclusive: a = 3, b = 7 and h = 10 give 3 + 10 % 4 = 5, and 7 itself cannot
    // come out.
    return a + h % (b - a);
}

Vector3& randomPointInBox(Vector3& out, const Vector3& corner0, const Vector3& corner1) {
    const std::uint32_t c = g_randomCounter;
    auto scaled = [](std::uint32_t h, float lo, float hi) { return static_cast<float>(h) * (hi - lo) * kUnitScale + lo; };
    // The counter offsets are spelled out because C++ leaves the order of evaluating constructor
    // arguments open; three draw() calls here could swap the axes between compilers. As written, z
    // takes the first value, y the second and x the third.
    out = Vector3(scaled(randomHash(c + 2), corner0.getX(), corner1.getX()),
                  scaled(randomHash(c + 1), corner0.getY(), corner1.getY()),
                  scaled(randomHash(c), corner0.getZ(), corner1.getZ()));
    // Advances by the three values used, as three single draws would.
    g_randomCounter = c + 3;
    return out;
}

float seedRandomAt(std::uint32_t milliseconds) {
    g_randomCounter = milliseconds * 1000u + 100u;
    // Hashes the position just before the new counter, so the returned value is not the one the
    // next draw gives. For 2 milliseconds the counter becomes 2100, this hashes 2099 and the next
    // draw hashes 2100. The scale is 2^-31, which spreads the hash over 0 to 2 before 1 is taken
    // off.
    return static_cast<float>(randomHash(g_randomCounter - 1)) * 4.656613e-10f - 1.0f;
}

float seedRandom() { return seedRandomAt(Platform::getMilliseconds()); }

float square(float x) { return x * x; }
// Does not clamp: 0.25 gives 0.0625 * 2.5 = 0.15625, but 2 gives -4. Use smoothStepClamped where x
// may leave 0 to 1.
float smoothStep(float x) { return x * x * (3.0f - 2.0f * x); }

float smoothStepClamped(float x) {
    if (x < kEpsilon) {
        return 0.0f;
    }
    if (x > 0.9999999f) {
        return 1.0f;
    }
    return smoothStep(x);
}

// Starts steep and flattens out at 1: 0.5 gives 0.75. Past 1 the curve falls again, back to 0 at x
// = 2.
float easeOutQuad(float x) { return (2.0f - x) * x; }

float normalizeAngle(float angle) {
    // An infinity stays infinite however often a turn is taken off, so the loops below would never
    // end on it.
    if (!std::isfinite(angle)) {
        return angle;
    }
    // Far out, a step of a turn no longer changes the float: the remainder
    // first, so that the steps below end.
    if (std::fabs(angle) > 64.0f * kTwoPi) {
        // The remainder keeps the sign of the angle, so a negative one still needs the second
        // loop.
        angle = std::fmod(angle, kTwoPi);
    }
    while (angle >= kTwoPi) {
        angle -= kTwoPi;
    }
    while (angle < 0.0f) {
        // Lifts a negative angle by whole turns: -1 becomes about 5.283.
        angle += kTwoPi;
    }
    return angle;
}

Vector3& degreesToRadians(Vector3& out, const Vector3& angles) {
    out = angles * kDegreesToRadians;
    return out;
}

Vector3& radiansToDegrees(Vector3& out, const Vector3& angles) {
    out = angles * kRadiansToDegrees;
    return out;
}

// Turns y towards z: (0, 1, 0) by a quarter turn becomes (0, 0, 1). The new vector is complete
// before v is overwritten, so both rows use the old y and z. The sine is returned, as in the other
// rotate helpers that take a single angle.
float rotateAroundX(Vector3& v, float angle) {
    const float s = std::sin(angle), c = std::cos(angle);
    v = Vector3(v.getX(), v.getY() * c - v.getZ() * s, v.getY() * s + v.getZ() * c);
    return s;
}

// Turns z towards x: (0, 0, 1) by a quarter turn becomes (1, 0, 0).
float rotateAroundY(Vector3& v, float angle) {
    const float s = std::sin(angle), c = std::cos(angle);
    v = Vector3(v.getX() * c + v.getZ() * s, v.getY(), v.getZ() * c - v.getX() * s);
    return s;
}

float rotate2D(Vector2& v, float angle) {
    const float s = std::sin(angle), c = std::cos(angle);
    v = Vector2(v.getX() * c - v.getY() * s, v.getX() * s + v.getY() * c);
    return s;
}

// Turns the opposite way to rotate2D: the pair (1, 0) by a quarter turn becomes (0, -1), where
// rotate2D gives (0, 1). The temporaries keep the old p alive for the second formula.
float rotatePair(float& p, float& q, float angle) {
    const float s = std::sin(angle), c = std::cos(angle);
    const float np = p * c + q * s;
    const float nq = q * c - p * s;
    p = np;
    q = nq;
    return s;
}

// The columns are those of Rz * Ry * Rx, so a column vector is turned about X first, then Y, then
// Z. With y and z at 0 this matches rotateAroundX. At y of a quarter turn the cosine cy vanishes,
// and x and z then turn about the same axis.
Matrix4& eulerToMatrix4(Matrix4& out, float x, float y, float z) {
    const float sx = std::sin(x), cx = std::cos(x);
    const float sy = std::sin(y), cy = std::cos(y);
    const float sz = std::sin(z), cz = std::cos(z);
    out = Matrix4(Vector4(cy * cz, cy * sz, -sy, 0.0f),
                  Vector4(sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, 0.0f),
                  Vector4(cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0.0f),
                  Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    return out;
}

void rotateByEuler(Vector3& vector, const Vector3& angles) {
    Matrix4 r;
    eulerToMatrix4(r, angles.getX(), angles.getY(), angles.getZ());
    vector = (r * vector).getXYZ();
}

Matrix4& makeRotationTransform(Matrix4& out, float yaw, float pitch, float roll) {
    // The parameters change places here: pitch is the angle about X and yaw the one about Y.
    return eulerToMatrix4(out, pitch, yaw, roll);
}

Matrix4& composeTransform(Matrix4& out, const Vector3& translation, const Vector3& angles, const Vector3& scale) {
    Matrix4 r;
    eulerToMatrix4(r, angles.getX(), angles.getY(), angles.getZ());
    // Scaling the columns equals multiplying by the scale on the right, so a point is scaled along
    // its own axes, then rotated, then moved.
    out = Matrix4(r.getCol(0) * scale.getX(), r.getCol(1) * scale.getY(), r.getCol(2) * scale.getZ(),
                  Vector4(translation, 1.0f));
    return out;
}

Matrix4& composeTransformFromBase(Matrix4& out, const Vector3& position, const Vector3& angles, const Vector3& scale,
                                  const Matrix4& base) {
    out = base;
    // The position replaces the base's translation and is not added to it; what stays of the base
    // is its axes. Rotation and scale are then multiplied on the right, so they act in the base's
    // space.
    out.setCol(3, Vector4(position, 1.0f));
    if (angles.getX() != 0.0f || angles.getY() != 0.0f || angles.getZ() != 0.0f) {
        Matrix4 r;
        eulerToMatrix4(r, angles.getX(), angles.getY(), angles.getZ());
        // A copy, because out is both the left factor and the destination of the product.
        const Matrix4 left = out;
        multiplyAffine(left, out, r);
    }
    if (scale.getX() != 1.0f || scale.getY() != 1.0f || scale.getZ() != 1.0f) {
        const Matrix4 s(Vector4(scale.getX(), 0.0f, 0.0f, 0.0f), Vector4(0.0f, scale.getY(), 0.0f, 0.0f),
                        Vector4(0.0f, 0.0f, scale.getZ(), 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f));
        const Matrix4 left = out;
        multiplyAffine(left, out, s);
    }
    return out;
}

Matrix4& copyMatrix4(Matrix4& out, const Matrix4& m) {
    out = m;
    return out;
}

Matrix4& multiplyAffine(const Matrix4& a, Matrix4& out, const Matrix4& b) {
    // The engine function takes the destination last, while this wrapper takes it in the middle.
    Zizuz::PScene::multiplyAffine(a, b, out);
    return out;
}

Vector4& transformVector4(const Matrix4& m, Vector4& out, const Vector4& v) {
    out = m * v;
    return out;
}

Vector4& transformPointAffine(const Matrix4& m, Vector4& out, const Vector4& v) {
    const Vector4 r = m * v;
    // The result keeps the w of v whatever the matrix would make of it. Both parts are read before
    // out is written, so v and out may be the same object.
    out = Vector4(r.getXYZ(), v.getW());
    return out;
}

float projectPoint(Vector3& out, const Vector3& p, const Matrix4& m, bool absolute) {
    const Vector4 r = m * Vector4(p, 1.0f);
    float w = r.getW();
    if (absolute) {
        w = std::fabs(w);
    }
    // With w at 0 out is left untouched, so the caller has to test the returned w before using it.
    // With absolute set, a point of x = 4 and w = -2 gives 2 instead of -2, and the returned w is
    // 2, so its sign is lost.
    if (w != 0.0f) {
        out = r.getXYZ() / w;
    }
    return w;
}

Vector3& scaleByW(Vector3& out, const Vector4& v) {
    out = v.getXYZ() * v.getW();
    return out;
}

Matrix3& normalizeBasis(Matrix3& out, Matrix4& m) {
    for (int index = 0; index < 3; ++index) {
        Vector4 column = m.getCol(index);
        // Also changes m, not just out. Columns 0 and 1 are measured by xyz and keep their w,
        // while column 2 is measured and divided with its w included; the two ways agree when that
        // w is 0, as in an affine matrix.
        const float len = index == 2 ? Zizuz::Math::length(column) : Zizuz::Math::length(column.getXYZ());
        if (index == 2) {
            column = column / len;
        } else {
            column = Vector4(column.getXYZ() / len, column.getW());
        }
        m.setCol(index, column);
    }
    out = m.getUpper3x3();
    return out;
}

bool matrixEquals(const Matrix4& a, const Matrix4& b) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Exact comparison without tolerance. A NaN element makes a matrix unequal even to
            // itself, while 0 and -0 count as equal.
            if (!(a.getCol(column)[row] == b.getCol(column)[row])) {
                return false;
            }
        }
    }
    return true;
}

bool vector3Equals(const Vector3& a, const Vector3& b) {
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ();
}

Quat& quatRelative(Quat& out, const Quat& q1, const Quat& q2) {
    // For a unit q1 the conjugate is its inverse, so q1 * out gives q2 back.
    out = Zizuz::Math::conj(q1) * q2;
    return out;
}

float distanceSquaredToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float lengthSquared = Zizuz::Math::lengthSqr(ab);
    // A segment of no length would divide by zero below; it is treated as the point a.
    if (lengthSquared == 0.0f) {
        return Zizuz::Math::lengthSqr(p - a);
    }
    const float t = Zizuz::Math::dot(p - a, ab) / lengthSquared;
    if (t < 0.0f) {
        return Zizuz::Math::lengthSqr(p - a);
    }
    // Beyond the end b is the nearest point. For a = (0, 0, 0), b = (10, 0, 0) and p = (13, 4, 0),
    // t is 1.3 and the result is 9 + 16 = 25.
    if (t > 1.0f) {
        return Zizuz::Math::lengthSqr(p - b);
    }
    return Zizuz::Math::lengthSqr(a + ab * t - p);
}

bool isPointInTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    using Zizuz::Math::dot;
    const Vector3 e = c - a, f = b - a, g = p - a;
    const float ee = dot(e, e), ef = dot(e, f), eg = dot(e, g), ff = dot(f, f), fg = dot(f, g);
    // u and v are the barycentric weights of b and c, both still multiplied by ee * ff - ef * ef,
    // which saves the division. Points on an edge count as inside. A distance from the plane drops
    // out, so p is judged by its projection onto the triangle's plane.
    const float u = ee * fg - ef * eg;
    const float v = ff * eg - ef * fg;
    return u >= 0.0f && v >= 0.0f && u + v <= ee * ff - ef * ef;
}

bool lineHitsTriangle(const Vector3& origin, Vector3& direction, const Vector3& t0, const Vector3& t1,
                      const Vector3& t2, int winding, Vector3* hitOut) {
    using Zizuz::Math::cross;
    using Zizuz::Math::dot;
    Vector3 e1 = t1 - t0, e2 = t2 - t0;
    if (winding == 1) {
        // Swapping the edges flips the sign of det, so the other face becomes the one that is hit.
        const Vector3 swap = e1;
        e1 = e2;
        e2 = swap;
    }
    Vector3 pv = cross(direction, e2);
    float det = dot(e1, pv);
    if (winding == 2 && det < 0.0f) {
        // Negating direction, pv and det together leaves the line itself unchanged and lets the
        // tests below assume a positive det. The caller's vector stays negated after the return.
        direction = -direction;
        pv = -pv;
        det = -det;
    }
    // The negated form turns away a NaN det as well. The value grows with the length of direction
    // and the size of the triangle, so the threshold is not a pure angle limit.
    if (!(det > kHitThreshold)) {
        return false;
    }
    const Vector3 tv = origin - t0;
    const float u = dot(tv, pv);
    if (u < 0.0f || u > det) {
        return false;
    }
    const Vector3 qv = cross(tv, e1);
    const float v = dot(direction, qv);
    if (v < 0.0f || u + v > det) {
        return false;
    }
    if (hitOut != nullptr) {
        // Divides only once a hit is certain, as u and v were compared in units of det. The sign
        // and size of t are not limited: the line runs both ways, and points behind the origin
        // count.
        const float t = dot(e2, qv) / det;
        *hitOut = origin + direction * t;
    }
    return true;
}

bool lineHitsBox(const Vector3& origin, const Vector3& direction, const Vector3& corner0, const Vector3& corner1,
                 const Matrix4* placement, int winding, Vector3* hitOut) {
    Vector3 localOrigin = origin;
    // A copy, since lineHitsTriangle may negate the direction it is given and the caller's is
    // const.
    Vector3 localDirection = direction;
    if (placement != nullptr) {
        const Matrix4 inverse = Zizuz::Math::affineInverse(*placement);
        localOrigin = (inverse * Vector4(origin, 1.0f)).getXYZ();
        // The 3x3 part leaves the translation out, which must not shift a direction.
        localDirection = inverse.getUpper3x3() * Zizuz::Math::normalize(direction);
    }
    const float x0 = corner0.getX(), y0 = corner0.getY(), z0 = corner0.getZ();
    const float x1 = corner1.getX(), y1 = corner1.getY(), z1 = corner1.getZ();
    // Two triangles for each face. The order of the corners decides which side counts as the
    // front, so it matters for windings 0 and 1.
    const Vector3 triangles[12][3] = {
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}}, {{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z1}},
        {{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z1}}, {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z0}},
        {{x1, y1, z1}, {x1, y1, z0}, {x0, y1, z1}}, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z0}},
        {{x1, y0, z1}, {x0, y0, z1}, {x0, y0, z0}}, {{x1, y0, z1}, {x0, y0, z0}, {x1, y0, z0}},
        {{x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}}, {{x1, y1, z1}, {x0, y1, z1}, {x1, y0, z1}},
        {{x1, y0, z0}, {x0, y0, z0}, {x1, y1, z0}}, {{x0, y1, z0}, {x1, y1, z0}, {x0, y0, z0}},
    };
    Vector3 hit;
    for (const auto& triangle : triangles) {
        // The first hit in table order ends the search, and it need not be the one nearest the
        // origin. With winding 2, a line crossing both x faces answers the point on x0.
        if (lineHitsTriangle(localOrigin, localDirection, triangle[0], triangle[1], triangle[2], winding, &hit)) {
            if (hitOut != nullptr) {
                if (placement != nullptr) {
                    Vector4 world;
                    transformPointAffine(*placement, world, Vector4(hit, 1.0f));
                    hit = world.getXYZ();
                }
                *hitOut = hit;
            }
            return true;
        }
    }
    return false;
}

Matrix4& makeLookAtLimited(Matrix4& out, const Vector3& eye, const Vector3& target, float pitchLimit) {
    const Vector3 d = eye - target;
    const float len = Zizuz::Math::length(d);
    float y = 0.0f;
    // A negative limit leaves the pitch free, 0 forces a level view and a positive one clamps. The
    // clamp works on sines, as y over the length is the sine of the pitch: a limit of 0.5 cuts 0.8
    // down to about 0.479.
    if (pitchLimit < 0.0f) {
        y = d.getY() / len;
    } else if (pitchLimit > 0.0f) {
        const float low = std::sin(-pitchLimit), high = std::sin(pitchLimit);
        y = d.getY() / len;
        y = y < low ? low : (y > high ? high : y);
    }
    const Vector3 back(d.getX() / len, y, d.getZ() / len);
    // Built without a y part, so the view never rolls. It needs eye and target to differ in x or
    // z. The third column points from target to eye, so the view looks along its negative.
    const Vector3 right = Zizuz::Math::normalize(Vector3(back.getZ(), 0.0f, -back.getX()));
    const Vector3 up = Zizuz::Math::normalize(Zizuz::Math::cross(back, right));
    out = Matrix4(Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(back, 0.0f), Vector4(eye, 1.0f));
    return out;
}
