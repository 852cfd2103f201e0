// Matrix and rotation helpers.
#include "framework/animation/matrix_helpers.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

using namespace Zizuz::Math;

// Converts rotations between matrices, quaternions and Euler angles, and inverts, normalises and
// blends them. The functions share no state and build on one another: the affine inverse on
// matrix3Inverse, the Euler and slerp code on the clamped inverse functions. The sign functions
// repeat matrix3ToEuler's choice of cases, so its bounds must change in both places.
float clampedAcos(float c) { return std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c)); }

float clampedAsin(float s) { return std::asin(s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s)); }

Matrix3 multiplyMatrix3(const Matrix3& a, const Matrix3& b) { return a * b; }

Vector3 transformVector3(const Matrix3& m, const Vector3& v) { return m * v; }

// The Hamilton product, whose order matters: a half turn about x times one about y gives z = 1,
// the reverse order z = -1.
Quat multiplyQuat(const Quat& q1, const Quat& q2) {
    const float x1 = q1.getX(), y1 = q1.getY(), z1 = q1.getZ(), w1 = q1.getW();
    const float x2 = q2.getX(), y2 = q2.getY(), z2 = q2.getZ(), w2 = q2.getW();
    return Quat(w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2, w1 * y2 + y1 * w2 + z1 * x2 - x1 * z2,
                w1 * z2 + z1 * w2 + x1 * y2 - y1 * x2, w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2);
}

Quat matrix3ToQuaternion(const Matrix3& m) {
    float xx = m.getElem(0, 0), yy = m.getElem(1, 1), zz = m.getElem(2, 2);
    const float yx = m.getElem(0, 1), zx0 = m.getElem(0, 2);
    float xy = m.getElem(1, 0);
    const float zy = m.getElem(1, 2);
    const float xz = m.getElem(2, 0);
    float yz = m.getElem(2, 1);
    float zx = zx0;
    // With a negative trace w may be near zero, so the root is taken from the largest diagonal
    // element instead. Exactly two of the three flags are then set: the first and third for x, the
    // first two for y, the last two for z.
    const bool negTrace = xx + yy + zz < 0.0f;
    const bool zgtX = zz > xx;
    const bool zgtY = zz > yy;
    const bool ygtX = yy > xx;
    const bool largestXorY = (!zgtX || !zgtY) && negTrace;
    const bool largestYorZ = (ygtX || zgtX) && negTrace;
    const bool largestZorX = (zgtY || !ygtX) && negTrace;
    // The sign flips make r four times the square of the largest component. For a half turn about
    // x, the diagonal (1, -1, -1) becomes (1, 1, 1), r is 4 and t is (0, 0, 0, 1).
    if (largestXorY) {
        zz = -zz;
        xy = -xy;
    }
    if (largestYorZ) {
        xx = -xx;
        yz = -yz;
    }
    if (largestZorX) {
        yy = -yy;
        zx = -zx;
    }
    const float r = xx + yy + zz + 1.0f;
    // A matrix that is no rotation can leave nothing to take the root of.
    const float s = r > 0.0f ? 0.5f / std::sqrt(r) : 0.0f;
    const Quat t((zy - yz) * s, (xz - zx) * s, (yx - xy) * s, r * s);
    Quat q = t;
    // The flips left the components in the wrong lanes, and these swaps put them back: the half
    // turn's (0, 0, 0, 1) becomes (1, 0, 0, 0). For y both swaps run, in this order.
    if (largestXorY) {
        q = Quat(t.getW(), t.getZ(), t.getY(), t.getX());
    }
    if (largestYorZ) {
        q = Quat(q.getY(), q.getX(), q.getW(), q.getZ());
    }
    return q;
}

Vector3 matrix3ToEuler(const Matrix3& m) {
    const Vector3 c0 = m.getCol(0) / length(m.getCol(0));
    const Vector3 c1 = m.getCol(1) / length(m.getCol(1));
    const Vector3 c2 = m.getCol(2) / length(m.getCol(2));
    // The first column's z is minus the sine of the y angle. Near a quarter turn x and z turn
    // about the same axis, so x is set to 0 and z takes both: z - x here, z + x at the other end.
    if (c0.getZ() < -0.999f) {
        return Vector3(0.0f, 1.5707964f, std::atan2(c2.getY(), c1.getY()));
    }
    if (c0.getZ() > 0.999f) {
        return Vector3(0.0f, -1.5707964f, -std::atan2(c2.getY(), c1.getY()));
    }
    return Vector3(std::atan2(c1.getZ(), c2.getZ()), clampedAsin(-c0.getZ()), std::atan2(c0.getY(), c0.getX()));
}

namespace {

// matrix3ToEulerSigns' answer from the columns as it takes them.
Vector3 eulerSignsOfColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2) {
    if (c0.getZ() < -0.999f) {
        return Vector3(0.0f, 1.0f, signOfAtan2(c2.getY(), c1.getY()));
    }
    if (c0.getZ() > 0.999f) {
        return Vector3(0.0f, -1.0f, -signOfAtan2(c2.getY(), c1.getY()));
    }
    const float sinY = -c0.getZ();
    return Vector3(signOfAtan2(c1.getZ(), c2.getZ()), sinY == 0.0f ? 0.0f : (std::signbit(sinY) ? -1.0f : 1.0f),
                   signOfAtan2(c0.getY(), c0.getX()));
}

}  // namespace

Vector3 matrix3ToEulerSigns(const Matrix3& m) {
    return eulerSignsOfColumns(m.getCol(0) / length(m.getCol(0)), m.getCol(1) / length(m.getCol(1)),
                               m.getCol(2) / length(m.getCol(2)));
}

Vector3 rigidEulerSigns(const Matrix3& m) {
    // Each column's length is within 1e-6 of 1: dividing an entry by it
    // keeps its sign, a zero (of either sign) and a non-zero, so only the
    // test of the gimbal case can differ, and only for an entry next to
    // its bound.
    const float z = std::fabs(m.getCol(0).getZ());
    // Negated so that a NaN also takes the normalising path.
    if (!(z < 0.998f || z > 1.001f)) {
        return matrix3ToEulerSigns(m);
    }
    return eulerSignsOfColumns(m.getCol(0), m.getCol(1), m.getCol(2));
}

void eulerToMatrix3(Matrix3& out, const Vector3& angles) {
    float sines[3];
    float cosines[3];
    for (int axis = 0; axis < 3; ++axis) {
        sineAndCosine(angles[axis], sines[axis], cosines[axis]);
    }
    eulerSinesToMatrix3(out, sines, cosines);
}

Matrix3 matrix3Inverse(const Matrix3& m) {
    const Vector3& a = m.getCol(0);
    const Vector3& b = m.getCol(1);
    const Vector3& c = m.getCol(2);
    const Vector3 r0 = cross(b, c);
    const Vector3 r1 = cross(c, a);
    const Vector3 r2 = cross(a, b);
    // The determinant, which must not be zero. For the diagonal (2, 4, 5), r0 is (20, 0, 0) and
    // the determinant 40, so the first entry becomes 0.5.
    const float inverse = 1.0f / dot(a, r0);
    // The rows of the inverse are the cofactor vectors over the determinant.
    return Matrix3(Vector3(r0.getX(), r1.getX(), r2.getX()) * inverse, Vector3(r0.getY(), r1.getY(), r2.getY()) * inverse,
                   Vector3(r0.getZ(), r1.getZ(), r2.getZ()) * inverse);
}

Matrix4 matrixInverseAffine(const Matrix4& m) {
    const Matrix3 inverse = matrix3Inverse(m.getUpper3x3());
    // Undoes the translation after the linear part: a scale of 2 with a translation of 6 gives a
    // scale of 0.5 and a translation of -3.
    return Matrix4(inverse, -(inverse * m.getTranslation()));
}

void inverseWithUnitW(Matrix4& out, const Matrix4& m) { out = matrixInverseAffine(m); }

// The result is the viewer's placement in the world, not its inverse. The target must differ from
// the eye, and up must not be parallel to the line between them, or a length divided by is zero.
void makeLookAtMatrix(Matrix4& out, const Vector3& eye, const Vector3& target, const Vector3& up) {
    const Vector3 u = up / length(up);
    const Vector3 d = target - eye;
    const Vector3 f = d / length(d);
    Vector3 side = cross(f, u);
    side = side / length(side);
    // Taken again from side and f, so the axes are at right angles even when the given up is
    // tilted.
    Vector3 up2 = cross(side, f);
    up2 = up2 / length(up2);
    out = Matrix4(Vector4(side, 0.0f), Vector4(up2, 0.0f), Vector4(-f, 0.0f), Vector4(eye, 1.0f));
}

void columnLengths3(Vector3& out, const Matrix4& m) {
    out = Vector3(length(m.getCol(0).getXYZ()), length(m.getCol(1).getXYZ()), length(m.getCol(2).getXYZ()));
}

void normalizeVector3(Vector3& out, const Vector3& v) { out = v / std::sqrt(lengthSqr(v)); }

void quaternionSlerp(Quat& out, float t, const Quat& a, const Quat& b, float threshold) {
    float d = dot(a, b);
    Quat from = a;
    // A quaternion and its negative are the same rotation, so negating one end picks the shorter
    // way.
    if (d < 0.0f) {
        from = -a;
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    // At either end the sines' quotients are 0 and 1 exactly, as the
    // weights already stand.
    if (threshold > d && t != 0.0f && t != 1.0f) {
        const float angle = clampedAcos(d);
        const float s = std::sin(angle);
        // A threshold above 1 lets equal ends through to here, where the sine is 0; the linear
        // weights then stay.
        if (s > 1e-6f) {
            wa = std::sin((1.0f - t) * angle) / s;
            wb = std::sin(t * angle) / s;
        }
    }
    // The linear weights leave the result slightly shorter than unit length, as nothing normalises
    // it here.
    out = b * wb + from * wa;
}

Matrix3 normalizedRotation(const Matrix4& m) {
    Vector3 lengths;
    columnLengths3(lengths, m);
    return normalizedRotation(m, lengths);
}

Matrix3 normalizedRotation(const Matrix4& m, const Vector3& lengths) {
    Matrix3 out = m.getUpper3x3();
    for (int column = 0; column < 3; ++column) {
        const float l = lengths[column];
        // Lengths carry no sign, so a mirrored matrix stays mirrored.
        if (l > 0.0f) {
            out.setCol(column, out.getCol(column) / l);
        }
    }
    return out;
}

// Column by column, the turned x, y and z axes: a quarter turn about z, (0, 0, 0.7071, 0.7071),
// gives a first column of (0, 1, 0).
Matrix3 quaternionToMatrix3(const Quat& q) {
    const float x = q.getX(), y = q.getY(), z = q.getZ(), w = q.getW();
    return Matrix3(Vector3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)),
                   Vector3(2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)),
                   Vector3(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)));
}
