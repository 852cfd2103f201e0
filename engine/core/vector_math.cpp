// Operations of the vector and matrix values that are too long to inline.
#include "engine/core/vector_math.h"

#include <cstring>

namespace Zizuz {
namespace Math {

Vector2 normalize(const Vector2& v) {
    const float len = length(v);
    // The comparison also fails for a NaN length, which returns the input unchanged. So does a
    // vector so short that its squares underflow: components of 1e-30 give length 0.
    return len > 0.0f ? v / len : v;
}

Vector3 normalize(const Vector3& v) {
    const float len = length(v);
    return len > 0.0f ? v / len : v;
}

Vector4 normalize(const Vector4& v) {
    const float len = length(v);
    return len > 0.0f ? v / len : v;
}

Quat normalize(const Quat& q) {
    const float len = length(q);
    // A zero quaternion comes back as zero, not as the identity.
    return len > 0.0f ? q * (1.0f / len) : q;
}

Quat Quat::rotation(float radians, const Vector3& unitAxis) {
    // The half angle is needed because rotating a vector applies the quaternion twice. A quarter
    // turn about z gives (0, 0, 0.7071, 0.7071). An axis that is not unit length gives a
    // quaternion that is not unit length either.
    const float half = radians * 0.5f;
    return Quat(unitAxis * std::sin(half), std::cos(half));
}

Quat Quat::rotationBetween(const Vector3& from, const Vector3& to) {
    const float cosAngle = dot(from, to);
    // Near a half turn both the cross product and s below approach zero, so the division would
    // magnify rounding errors or divide by zero.
    if (cosAngle < -0.999999f) {
        // Opposite vectors: turn half way round any axis perpendicular to from.
        Vector3 axis = cross(Vector3::xAxis(), from);
        // The cross product vanishes when from lies along x; the y axis cannot be parallel to it
        // as well.
        if (lengthSqr(axis) < 1e-12f) {
            axis = cross(Vector3::yAxis(), from);
        }
        // A w of 0 is the cosine of 90 degrees, half of the 180 degree turn.
        return Quat(normalize(axis), 0.0f);
    }
    // For unit inputs s is twice the cosine of the half angle, and dividing the cross product by
    // it leaves the axis times the sine of the half angle. Perpendicular vectors give s = 1.4142
    // and w = 0.7071; equal vectors give s = 2 and the identity.
    const float s = std::sqrt((1.0f + cosAngle) * 2.0f);
    return Quat(cross(from, to) * (1.0f / s), s * 0.5f);
}

Quat Quat::operator*(const Quat& q) const {
    // The order of the operands matters: the cross product terms change sign when they are
    // swapped. The result is not renormalised, so long chains of products drift from unit length.
    return {getW() * q.getX() + getX() * q.getW() + getY() * q.getZ() - getZ() * q.getY(),
            getW() * q.getY() + getY() * q.getW() + getZ() * q.getX() - getX() * q.getZ(),
            getW() * q.getZ() + getZ() * q.getW() + getX() * q.getY() - getY() * q.getX(),
            getW() * q.getW() - getX() * q.getX() - getY() * q.getY() - getZ() * q.getZ()};
}

// Expects a pure rotation; scale in the columns breaks the identities used here. The branches pick
// a component that is safely away from zero, because the other three are found by dividing by four
// times that component.
Quat::Quat(const Matrix3& m) {
    const float xx = m.getElem(0, 0);
    const float yy = m.getElem(1, 1);
    const float zz = m.getElem(2, 2);
    const float trace = xx + yy + zz;
    // The trace of a rotation is 4w² - 1, so a positive one means |w| is above 0.5 and s, equal to
    // 4w, is above 2. The identity has trace 3, s = 4 and w = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        m_elements[3] = 0.25f * s;
        m_elements[0] = (m.getElem(1, 2) - m.getElem(2, 1)) / s;
        m_elements[1] = (m.getElem(2, 0) - m.getElem(0, 2)) / s;
        m_elements[2] = (m.getElem(0, 1) - m.getElem(1, 0)) / s;
    } else if (xx > yy && xx > zz) {
        // Here s is 4x. A half turn about x has the diagonal (1, -1, -1), so s = 4, x = 1 and the
        // rest are 0.
        const float s = std::sqrt(1.0f + xx - yy - zz) * 2.0f;
        m_elements[3] = (m.getElem(1, 2) - m.getElem(2, 1)) / s;
        m_elements[0] = 0.25f * s;
        m_elements[1] = (m.getElem(1, 0) + m.getElem(0, 1)) / s;
        m_elements[2] = (m.getElem(2, 0) + m.getElem(0, 2)) / s;
    } else if (yy > zz) {
        // The same scheme with s = 4y; sums of mirrored elements give the imaginary parts, their
        // difference gives w.
        const float s = std::sqrt(1.0f + yy - xx - zz) * 2.0f;
        m_elements[3] = (m.getElem(2, 0) - m.getElem(0, 2)) / s;
        m_elements[0] = (m.getElem(1, 0) + m.getElem(0, 1)) / s;
        m_elements[1] = 0.25f * s;
        m_elements[2] = (m.getElem(2, 1) + m.getElem(1, 2)) / s;
    } else {
        // Here s is 4z; ties between the diagonal elements that fail the strict comparisons above
        // can end here too.
        const float s = std::sqrt(1.0f + zz - xx - yy) * 2.0f;
        m_elements[3] = (m.getElem(0, 1) - m.getElem(1, 0)) / s;
        m_elements[0] = (m.getElem(2, 0) + m.getElem(0, 2)) / s;
        m_elements[1] = (m.getElem(2, 1) + m.getElem(1, 2)) / s;
        m_elements[2] = 0.25f * s;
    }
}

Vector3 rotate(const Quat& q, const Vector3& v) {
    const Vector3 u = q.getXYZ();
    // Expanded form of q * v * conj(q), which holds for unit quaternions. A quarter turn about z
    // applied to (1, 0, 0) gives t = (0, 1.4142, 0), and the sum below gives (0, 1, 0).
    const Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.getW() + cross(u, t);
}

Quat slerp(float t, const Quat& from, const Quat& to) {
    float cosAngle = dot(from, to);
    Quat target = to;
    // A quaternion and its negative are the same rotation; flipping the target keeps the path on
    // the shorter arc.
    if (cosAngle < 0.0f) {
        cosAngle = -cosAngle;
        target = -to;
    }
    float a = 1.0f - t;
    float b = t;
    // Beyond this limit, an angle of about 1.8 degrees, the sine becomes too small to divide by.
    // The test also keeps a cosine rounded slightly above 1 away from acos, which would return
    // NaN.
    if (cosAngle < 0.9995f) {
        const float angle = std::acos(cosAngle);
        const float sinAngle = std::sin(angle);
        a = std::sin((1.0f - t) * angle) / sinAngle;
        b = std::sin(t * angle) / sinAngle;
        // With unit inputs these weights already give unit length, so this path skips normalising.
        return from * a + target * b;
    }
    // Nearly equal rotations: interpolate linearly and renormalise.
    return normalize(from * a + target * b);
}

Matrix3::Matrix3(const Quat& q) {
    const float x = q.getX(), y = q.getY(), z = q.getZ(), w = q.getW();
    // The doubled components supply the factor 2 of the terms below, which assume unit length. For
    // a quarter turn about z, zz and wz are both 1 and the first column becomes (0, 1, 0).
    const float x2 = x + x, y2 = y + y, z2 = z + z;
    const float xx = x * x2, yy = y * y2, zz = z * z2;
    const float xy = x * y2, xz = x * z2, yz = y * z2;
    const float wx = w * x2, wy = w * y2, wz = w * z2;
    m_columns[0] = Vector3(1.0f - yy - zz, xy + wz, xz - wy);
    m_columns[1] = Vector3(xy - wz, 1.0f - xx - zz, yz + wx);
    m_columns[2] = Vector3(xz + wy, yz - wx, 1.0f - xx - yy);
}

Matrix3 Matrix3::rotationX(float radians) {
    const float s = std::sin(radians), c = std::cos(radians);
    // The arguments are columns, so a positive angle turns y towards z.
    return {Vector3::xAxis(), Vector3(0.0f, c, s), Vector3(0.0f, -s, c)};
}

Matrix3 Matrix3::rotationY(float radians) {
    const float s = std::sin(radians), c = std::cos(radians);
    // The minus sign sits in the first column, unlike the other two axes, because a positive angle
    // turns z towards x.
    return {Vector3(c, 0.0f, -s), Vector3::yAxis(), Vector3(s, 0.0f, c)};
}

Matrix3 Matrix3::rotationZ(float radians) {
    const float s = std::sin(radians), c = std::cos(radians);
    // A positive angle turns x towards y.
    return {Vector3(c, s, 0.0f), Vector3(-s, c, 0.0f), Vector3::zAxis()};
}

Matrix3 Matrix3::scale(const Vector3& s) {
    return {Vector3(s.getX(), 0.0f, 0.0f), Vector3(0.0f, s.getY(), 0.0f), Vector3(0.0f, 0.0f, s.getZ())};
}

Matrix3 transpose(const Matrix3& m) {
    // The constructor takes columns, so passing rows swaps the two.
    return {m.getRow(0), m.getRow(1), m.getRow(2)};
}

float determinant(const Matrix3& m) {
    // The triple product is zero when the columns lie in one plane and negative when the matrix
    // mirrors.
    return dot(m.getCol(2), cross(m.getCol(0), m.getCol(1)));
}

Matrix3 inverse(const Matrix3& m) {
    // Each cross product is perpendicular to two columns, so after division by the determinant
    // they are the rows of the inverse. For scale (2, 4, 5), t0 is (20, 0, 0), the determinant is
    // 40 and the first element becomes 0.5.
    const Vector3 t0 = cross(m.getCol(1), m.getCol(2));
    const Vector3 t1 = cross(m.getCol(2), m.getCol(0));
    const Vector3 t2 = cross(m.getCol(0), m.getCol(1));
    const float det = dot(m.getCol(2), t2);
    // Exact comparison: a nearly singular matrix is still inverted and can give very large
    // elements.
    if (det == 0.0f) {
        return {Vector3::zero(), Vector3::zero(), Vector3::zero()};
    }
    const float inv = 1.0f / det;
    // The rows were passed as columns, hence the transpose.
    return transpose(Matrix3(t0 * inv, t1 * inv, t2 * inv));
}

Matrix4& Matrix4::setUpper3x3(const Matrix3& m) {
    for (int c = 0; c < 3; ++c) {
        // The w of the three columns is kept, and column 3 is not touched.
        m_columns[c] = Vector4(m.getCol(c), m_columns[c].getW());
    }
    return *this;
}

Matrix4 Matrix4::lookAt(const Point3& eye, const Point3& target, const Vector3& up) {
    // The camera looks down its negative z axis, so the positive one points from target to eye.
    // The two points must differ.
    const Vector3 back = normalize(eye - target);
    // An up vector parallel to the view direction makes this zero and collapses the axes.
    const Vector3 side = normalize(cross(up, back));
    // Already unit length, as the cross product of two perpendicular unit vectors.
    const Vector3 trueUp = cross(back, side);
    const Matrix3 cameraToWorld(side, trueUp, back);
    // The camera's placement is a rotation and a translation, so the cheap inverse is enough. An
    // eye at (0, 0, 5) looking at the origin with y up gives the translation (0, 0, -5).
    return orthoInverse(Matrix4(cameraToWorld, Vector3(eye)));
}

Matrix4 Matrix4::perspective(float fovYRadians, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYRadians * 0.5f);
    const float range = zNear - zFar;
    // The -1 copies the negated view z into w for the later divide. At z = -zNear the depth is 0;
    // at z = -zFar both depth and w equal zFar, which divides to 1. The near and far distances
    // must differ.
    return {Vector4(f / aspect, 0.0f, 0.0f, 0.0f), Vector4(0.0f, f, 0.0f, 0.0f),
            Vector4(0.0f, 0.0f, zFar / range, -1.0f), Vector4(0.0f, 0.0f, zNear * zFar / range, 0.0f)};
}

Matrix4 Matrix4::orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    const float w = right - left, h = top - bottom, d = zNear - zFar;
    // w stays 1, so no divide is needed. With left 0 and right 800, x = 0 maps to -1 and x = 800
    // to 1; z = -zNear maps to 0 and z = -zFar to 1.
    return {Vector4(2.0f / w, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 2.0f / h, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 1.0f / d, 0.0f),
            Vector4(-(right + left) / w, -(top + bottom) / h, zNear / d, 1.0f)};
}

Matrix4 transpose(const Matrix4& m) {
    return {m.getRow(0), m.getRow(1), m.getRow(2), m.getRow(3)};
}

namespace {

// Cofactor expansion over the 2x2 minors of the lower and upper halves.
struct Inverse4 {
    // The elements next to it are not yet divided by this value.
    float det;
    float elements[16];
};

Inverse4 invert(const Matrix4& matrix) {
    float m[16];
    // The flat index is column * 4 + row, so m[12] to m[14] hold the translation.
    std::memcpy(m, matrix.m_columns, sizeof(m));
    float inv[16];
    // Each entry is the signed 3x3 determinant left after removing one row and one column, written
    // out as six products. Signs alternate like a chessboard, so an edit to one term must keep
    // both its sign and its indices.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    Inverse4 result;
    // Expansion along the first column, reusing the four cofactors that belong to it.
    result.det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    std::memcpy(result.elements, inv, sizeof(inv));
    return result;
}

}  // namespace

float determinant(const Matrix4& m) {
    // This computes the sixteen cofactors as well, so a caller that also needs the inverse pays
    // for them twice.
    return invert(m).det;
}

Matrix4 inverse(const Matrix4& m) {
    Inverse4 inv = invert(m);
    if (inv.det == 0.0f) {
        // Spelled out because a default Matrix4 is the identity, not zero.
        return Matrix4(Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero());
    }
    Matrix4 result;
    const float scale = 1.0f / inv.det;
    for (float& e : inv.elements) {
        e *= scale;
    }
    std::memcpy(result.m_columns, inv.elements, sizeof(inv.elements));
    return result;
}

Matrix4 affineInverse(const Matrix4& m) {
    const Matrix3 upper = inverse(m.getUpper3x3());
    // Solving p' = A * p + t for p gives inverse(A) * p' - inverse(A) * t. The bottom row of m is
    // not read. A singular upper part gives zero axes and a zero translation, but w stays 1.
    return Matrix4(upper, -(upper * m.getTranslation()));
}

Matrix4 orthoInverse(const Matrix4& m) {
    // The transpose equals the inverse for perpendicular unit columns alone: a uniform scale of 2
    // would stay 2 instead of becoming 0.5.
    const Matrix3 upper = transpose(m.getUpper3x3());
    return Matrix4(upper, -(upper * m.getTranslation()));
}

}  // namespace Math

PMatrix4::PMatrix4(const Math::Matrix4& m) {
    // A byte copy works because both types are sixteen floats in the same column order, which the
    // size assertions in the header guard.
    std::memcpy(m_elements, m.m_columns, sizeof(m_elements));
}

Math::Matrix4 PMatrix4::toMatrix4() const {
    Math::Matrix4 m;
    std::memcpy(m.m_columns, m_elements, sizeof(m_elements));
    return m;
}

}  // namespace Zizuz
