// The engine's vector and matrix values: plain float types laid out as the
// reflection and the cluster files describe them (columns of four floats;
// Vector3 and Point3 carry an unused fourth word), with the usual operations.
#pragma once

#include <cmath>
#include <cstdint>

namespace Zizuz {
namespace Math {

// Declared ahead because the types refer to each other: Vector3 converts from Point3, and Quat
// from Matrix3, before those are defined.
class Vector3;
class Vector4;
class Point3;
class Quat;
class Matrix3;
class Matrix4;

// Two tightly packed floats; unlike Vector3 it has no padding word.
class Vector2 {
public:
    // The member initialiser makes a default vector zero, not uninitialised.
    Vector2() = default;
    constexpr Vector2(float x, float y) : m_elements{x, y} {}
    static constexpr Vector2 zero() { return Vector2(0.0f, 0.0f); }

    constexpr float getX() const { return m_elements[0]; }
    constexpr float getY() const { return m_elements[1]; }
    // The setters of these types return the object itself, so calls can be chained.
    Vector2& setX(float value) { m_elements[0] = value; return *this; }
    Vector2& setY(float value) { m_elements[1] = value; return *this; }
    // The index is not checked; it must be 0 or 1.
    float operator[](int index) const { return m_elements[index]; }
    float& operator[](int index) { return m_elements[index]; }

    Vector2 operator+(const Vector2& v) const { return {getX() + v.getX(), getY() + v.getY()}; }
    Vector2 operator-(const Vector2& v) const { return {getX() - v.getX(), getY() - v.getY()}; }
    Vector2 operator-() const { return {-getX(), -getY()}; }
    Vector2 operator*(float s) const { return {getX() * s, getY() * s}; }
    // A zero divisor is not caught and gives infinities or NaN, which is why normalize tests the
    // length first.
    Vector2 operator/(float s) const { return {getX() / s, getY() / s}; }

    float m_elements[2] = {0.0f, 0.0f};
};

// A direction or displacement. Positions are Point3, and the conversions between the two are
// explicit, so that a matrix can treat them differently: a translation moves points but not
// vectors.
class Vector3 {
public:
    Vector3() = default;
    // The fourth word is set to zero, so copying the object's bytes gives a defined value there.
    constexpr Vector3(float x, float y, float z) : m_elements{x, y, z, 0.0f} {}
    // Defined after Point3, whose complete type it needs.
    explicit Vector3(const Point3& point);
    static constexpr Vector3 zero() { return Vector3(0.0f, 0.0f, 0.0f); }
    static constexpr Vector3 xAxis() { return Vector3(1.0f, 0.0f, 0.0f); }
    static constexpr Vector3 yAxis() { return Vector3(0.0f, 1.0f, 0.0f); }
    static constexpr Vector3 zAxis() { return Vector3(0.0f, 0.0f, 1.0f); }

    constexpr float getX() const { return m_elements[0]; }
    constexpr float getY() const { return m_elements[1]; }
    constexpr float getZ() const { return m_elements[2]; }
    Vector3& setX(float value) { m_elements[0] = value; return *this; }
    Vector3& setY(float value) { m_elements[1] = value; return *this; }
    Vector3& setZ(float value) { m_elements[2] = value; return *this; }
    // Index 3 reaches the padding word; the coordinates are 0 to 2.
    float operator[](int index) const { return m_elements[index]; }
    float& operator[](int index) { return m_elements[index]; }

    // Results go through the three-float constructor, so whatever was in the operands' fourth
    // words is dropped and the result has 0 there.
    Vector3 operator+(const Vector3& v) const { return {getX() + v.getX(), getY() + v.getY(), getZ() + v.getZ()}; }
    Vector3 operator-(const Vector3& v) const { return {getX() - v.getX(), getY() - v.getY(), getZ() - v.getZ()}; }
    Vector3 operator-() const { return {-getX(), -getY(), -getZ()}; }
    Vector3 operator*(float s) const { return {getX() * s, getY() * s, getZ() * s}; }
    Vector3 operator/(float s) const { return {getX() / s, getY() / s, getZ() / s}; }
    Vector3& operator+=(const Vector3& v) { return *this = *this + v; }
    Vector3& operator-=(const Vector3& v) { return *this = *this - v; }
    Vector3& operator*=(float s) { return *this = *this * s; }

    float m_elements[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A position. The operators follow affine rules: point minus point is a vector, point plus or
// minus vector is a point, and adding or scaling points directly is not offered.
class Point3 {
public:
    Point3() = default;
    constexpr Point3(float x, float y, float z) : m_elements{x, y, z, 0.0f} {}
    // The padding word is 0 here; the w of 1 that a position needs is added on conversion to
    // Vector4.
    explicit constexpr Point3(const Vector3& v) : m_elements{v.getX(), v.getY(), v.getZ(), 0.0f} {}
    static constexpr Point3 origin() { return Point3(0.0f, 0.0f, 0.0f); }

    constexpr float getX() const { return m_elements[0]; }
    constexpr float getY() const { return m_elements[1]; }
    constexpr float getZ() const { return m_elements[2]; }
    Point3& setX(float value) { m_elements[0] = value; return *this; }
    Point3& setY(float value) { m_elements[1] = value; return *this; }
    Point3& setZ(float value) { m_elements[2] = value; return *this; }
    float operator[](int index) const { return m_elements[index]; }
    float& operator[](int index) { return m_elements[index]; }

    // The displacement from p to this point, as used for distances and for the view direction in
    // lookAt.
    Vector3 operator-(const Point3& p) const { return {getX() - p.getX(), getY() - p.getY(), getZ() - p.getZ()}; }
    Point3 operator+(const Vector3& v) const { return {getX() + v.getX(), getY() + v.getY(), getZ() + v.getZ()}; }
    Point3 operator-(const Vector3& v) const { return {getX() - v.getX(), getY() - v.getY(), getZ() - v.getZ()}; }

    float m_elements[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Inline because it is defined outside the class in a header that several sources may include.
inline Vector3::Vector3(const Point3& point) : m_elements{point.getX(), point.getY(), point.getZ(), 0.0f} {}

class Vector4 {
public:
    Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : m_elements{x, y, z, w} {}
    // Pass w = 0 for a direction and 1 for a position; the Matrix4 constructor does this for its
    // axes and its translation.
    constexpr Vector4(const Vector3& xyz, float w) : m_elements{xyz.getX(), xyz.getY(), xyz.getZ(), w} {}
    // w = 1 makes a matrix product add the translation column in full.
    explicit constexpr Vector4(const Point3& p) : m_elements{p.getX(), p.getY(), p.getZ(), 1.0f} {}
    static constexpr Vector4 zero() { return Vector4(0.0f, 0.0f, 0.0f, 0.0f); }

    constexpr float getX() const { return m_elements[0]; }
    constexpr float getY() const { return m_elements[1]; }
    constexpr float getZ() const { return m_elements[2]; }
    constexpr float getW() const { return m_elements[3]; }
    Vector4& setX(float value) { m_elements[0] = value; return *this; }
    Vector4& setY(float value) { m_elements[1] = value; return *this; }
    Vector4& setZ(float value) { m_elements[2] = value; return *this; }
    Vector4& setW(float value) { m_elements[3] = value; return *this; }
    // Drops w without dividing by it, so a projected position must be divided by w separately.
    constexpr Vector3 getXYZ() const { return {getX(), getY(), getZ()}; }
    float operator[](int index) const { return m_elements[index]; }
    float& operator[](int index) { return m_elements[index]; }

    Vector4 operator+(const Vector4& v) const {
        return {getX() + v.getX(), getY() + v.getY(), getZ() + v.getZ(), getW() + v.getW()};
    }
    Vector4 operator-(const Vector4& v) const {
        return {getX() - v.getX(), getY() - v.getY(), getZ() - v.getZ(), getW() - v.getW()};
    }
    Vector4 operator-() const { return {-getX(), -getY(), -getZ(), -getW()}; }
    // Scales w too, so a position with w = 1 does not keep it.
    Vector4 operator*(float s) const { return {getX() * s, getY() * s, getZ() * s, getW() * s}; }
    Vector4 operator/(float s) const { return {getX() / s, getY() / s, getZ() / s, getW() / s}; }

    float m_elements[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A rotation quaternion (x, y, z imaginary, w real).
class Quat {
public:
    // The default is the identity rotation, not four zeros as in Vector4.
    Quat() = default;
    // The components are stored as given; nothing brings them to unit length, which the rotation
    // functions expect.
    constexpr Quat(float x, float y, float z, float w) : m_elements{x, y, z, w} {}
    constexpr Quat(const Vector3& xyz, float w) : m_elements{xyz.getX(), xyz.getY(), xyz.getZ(), w} {}
    // Needs a pure rotation matrix; scale has to be removed first.
    explicit Quat(const Matrix3& rotation);
    static constexpr Quat identity() { return Quat(0.0f, 0.0f, 0.0f, 1.0f); }
    // Rotation by radians about a unit axis.
    static Quat rotation(float radians, const Vector3& unitAxis);
    // The three axis helpers pass axes that are unit length by construction, as rotation requires.
    static Quat rotationX(float radians) { return rotation(radians, Vector3::xAxis()); }
    static Quat rotationY(float radians) { return rotation(radians, Vector3::yAxis()); }
    static Quat rotationZ(float radians) { return rotation(radians, Vector3::zAxis()); }
    // The shortest rotation that turns unit vector from into unit vector to.
    static Quat rotationBetween(const Vector3& from, const Vector3& to);

    constexpr float getX() const { return m_elements[0]; }
    constexpr float getY() const { return m_elements[1]; }
    constexpr float getZ() const { return m_elements[2]; }
    constexpr float getW() const { return m_elements[3]; }
    // Changing one component usually leaves the quaternion no longer unit length; normalize it
    // before using it as a rotation.
    Quat& setX(float value) { m_elements[0] = value; return *this; }
    Quat& setY(float value) { m_elements[1] = value; return *this; }
    Quat& setZ(float value) { m_elements[2] = value; return *this; }
    Quat& setW(float value) { m_elements[3] = value; return *this; }
    constexpr Vector3 getXYZ() const { return {getX(), getY(), getZ()}; }
    float operator[](int index) const { return m_elements[index]; }
    float& operator[](int index) { return m_elements[index]; }

    // A componentwise sum is not a composition of rotations. It serves weighted blends such as the
    // one in slerp, where the result may need normalising.
    Quat operator+(const Quat& q) const {
        return {getX() + q.getX(), getY() + q.getY(), getZ() + q.getZ(), getW() + q.getW()};
    }
    Quat operator-(const Quat& q) const {
        return {getX() - q.getX(), getY() - q.getY(), getZ() - q.getZ(), getW() - q.getW()};
    }
    // Negating all four parts gives the same rotation, unlike conj, which gives the opposite one.
    Quat operator-() const { return {-getX(), -getY(), -getZ(), -getW()}; }
    Quat operator*(float s) const { return {getX() * s, getY() * s, getZ() * s, getW() * s}; }
    // The rotation q followed by this one.
    Quat operator*(const Quat& q) const;

    // The final 1 is w, which makes the default an identity rotation.
    float m_elements[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// Three columns; each column is a Vector3 with its unused fourth word.
class Matrix3 {
public:
    // Starts as the identity through the initialiser of m_columns.
    Matrix3() = default;
    // The arguments are columns; code that has rows must transpose the result.
    constexpr Matrix3(const Vector3& c0, const Vector3& c1, const Vector3& c2) : m_columns{c0, c1, c2} {}
    // Assumes unit length and does not normalise; a longer or shorter quaternion gives a matrix
    // that is not a rotation.
    explicit Matrix3(const Quat& unitRotation);
    static constexpr Matrix3 identity() { return Matrix3(Vector3::xAxis(), Vector3::yAxis(), Vector3::zAxis()); }
    static Matrix3 rotationX(float radians);
    static Matrix3 rotationY(float radians);
    static Matrix3 rotationZ(float radians);
    // Goes through a quaternion, so the axis must be unit length here as well.
    static Matrix3 rotation(float radians, const Vector3& unitAxis) { return Matrix3(Quat::rotation(radians, unitAxis)); }
    static Matrix3 scale(const Vector3& s);

    // Returns a reference into the matrix, valid as long as the matrix lives; the non-const form
    // allows edits in place.
    const Vector3& getCol(int index) const { return m_columns[index]; }
    Vector3& getCol(int index) { return m_columns[index]; }
    Matrix3& setCol(int index, const Vector3& column) { m_columns[index] = column; return *this; }
    // Gathers one float from each column into a copy, so changing the result does not change the
    // matrix.
    Vector3 getRow(int index) const { return {m_columns[0][index], m_columns[1][index], m_columns[2][index]}; }
    // The column comes first, the reverse of usual row-column notation: getElem(1, 2) is row 2 of
    // column 1.
    float getElem(int column, int row) const { return m_columns[column][row]; }

    Matrix3 operator+(const Matrix3& m) const { return {getCol(0) + m.getCol(0), getCol(1) + m.getCol(1), getCol(2) + m.getCol(2)}; }
    Matrix3 operator-(const Matrix3& m) const { return {getCol(0) - m.getCol(0), getCol(1) - m.getCol(1), getCol(2) - m.getCol(2)}; }
    Matrix3 operator*(float s) const { return {getCol(0) * s, getCol(1) * s, getCol(2) * s}; }
    // The vector's coordinates weight the columns, so the columns are the images of the x, y and z
    // axes.
    Vector3 operator*(const Vector3& v) const {
        return getCol(0) * v.getX() + getCol(1) * v.getY() + getCol(2) * v.getZ();
    }
    // The right-hand matrix acts first: (A * B) * v equals A * (B * v).
    Matrix3 operator*(const Matrix3& m) const { return {*this * m.getCol(0), *this * m.getCol(1), *this * m.getCol(2)}; }

    Vector3 m_columns[3] = {Vector3::xAxis(), Vector3::yAxis(), Vector3::zAxis()};
};

// Four columns of (x, y, z, w); columns 0 to 2 the axes, column 3 the translation.
class Matrix4 {
public:
    Matrix4() = default;
    constexpr Matrix4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m_columns{c0, c1, c2, c3} {}
    // The w values given here make the bottom row (0, 0, 0, 1), which affineInverse and
    // orthoInverse rely on.
    Matrix4(const Matrix3& upper, const Vector3& translation)
        : m_columns{Vector4(upper.getCol(0), 0.0f), Vector4(upper.getCol(1), 0.0f), Vector4(upper.getCol(2), 0.0f),
                    Vector4(translation, 1.0f)} {}
    // The quaternion must be unit length, as for the Matrix3 conversion it goes through.
    Matrix4(const Quat& unitRotation, const Vector3& translation) : Matrix4(Matrix3(unitRotation), translation) {}
    static constexpr Matrix4 identity() {
        return Matrix4(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1));
    }
    // Identity axes with t in column 3, so points move by t and directions stay as they are.
    static Matrix4 translation(const Vector3& t) { return Matrix4(Matrix3::identity(), t); }
    static Matrix4 rotationX(float radians) { return Matrix4(Matrix3::rotationX(radians), Vector3::zero()); }
    static Matrix4 rotationY(float radians) { return Matrix4(Matrix3::rotationY(radians), Vector3::zero()); }
    static Matrix4 rotationZ(float radians) { return Matrix4(Matrix3::rotationZ(radians), Vector3::zero()); }
    static Matrix4 rotation(const Quat& unitRotation) { return Matrix4(unitRotation, Vector3::zero()); }
    // Scales about the origin. For s = (2, 3, 4) the diagonal is 2, 3, 4, 1; w is left alone,
    // unlike in the product with a float.
    static Matrix4 scale(const Vector3& s) { return Matrix4(Matrix3::scale(s), Vector3::zero()); }
    // A right-handed view matrix looking from eye at target.
    static Matrix4 lookAt(const Point3& eye, const Point3& target, const Vector3& up);
    // A right-handed perspective projection onto depth 0..1 (near maps to 0).
    static Matrix4 perspective(float fovYRadians, float aspect, float zNear, float zFar);
    // Right-handed, with depth 0..1 like perspective: z = -zNear maps to 0 and z = -zFar to 1.
    // Opposite bounds must differ, since their differences are divisors.
    static Matrix4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    const Vector4& getCol(int index) const { return m_columns[index]; }
    Vector4& getCol(int index) { return m_columns[index]; }
    Matrix4& setCol(int index, const Vector4& column) { m_columns[index] = column; return *this; }
    // A copy taken across the columns. Row 3 is (0, 0, 0, 1) for an affine matrix but not for a
    // perspective one.
    Vector4 getRow(int index) const {
        return {m_columns[0][index], m_columns[1][index], m_columns[2][index], m_columns[3][index]};
    }
    // Column first: getElem(3, 0) is the x of the translation.
    float getElem(int column, int row) const { return m_columns[column][row]; }
    // Leaves out the translation and the bottom row; scale in the axes remains, so the result is
    // not necessarily a rotation.
    Matrix3 getUpper3x3() const { return {getCol(0).getXYZ(), getCol(1).getXYZ(), getCol(2).getXYZ()}; }
    Vector3 getTranslation() const { return getCol(3).getXYZ(); }
    // Replaces the axes but keeps the bottom row and the translation.
    Matrix4& setUpper3x3(const Matrix3& m);
    Matrix4& setTranslation(const Vector3& t) {
        // The old w is kept, so the bottom row does not change.
        m_columns[3] = Vector4(t, m_columns[3].getW());
        return *this;
    }

    Vector4 operator*(const Vector4& v) const {
        // The fourth coordinate weights the translation column: w = 1 applies it once, w = 0
        // leaves it out.
        return getCol(0) * v.getX() + getCol(1) * v.getY() + getCol(2) * v.getZ() + getCol(3) * v.getW();
    }
    // Directions ignore the translation.
    Vector4 operator*(const Vector3& v) const { return getCol(0) * v.getX() + getCol(1) * v.getY() + getCol(2) * v.getZ(); }
    // Goes through w = 1, so the translation applies. The result keeps its w because a projection
    // can make it differ from 1.
    Vector4 operator*(const Point3& p) const { return *this * Vector4(p); }
    // The right-hand matrix acts first. Moving by 5 times scaling by 2 takes x = 1 to 2 and then
    // to 7; in the other order it becomes 12.
    Matrix4 operator*(const Matrix4& m) const {
        return {*this * m.getCol(0), *this * m.getCol(1), *this * m.getCol(2), *this * m.getCol(3)};
    }
    // Multiplies all sixteen elements, including the translation and the bottom w, which suits
    // weighted sums of matrices. It is not a scaling transform; use scale for that.
    Matrix4 operator*(float s) const { return {getCol(0) * s, getCol(1) * s, getCol(2) * s, getCol(3) * s}; }
    // With the float product this allows blending matrices; weights that add up to 1 keep a bottom
    // row of (0, 0, 0, 1).
    Matrix4 operator+(const Matrix4& m) const {
        return {getCol(0) + m.getCol(0), getCol(1) + m.getCol(1), getCol(2) + m.getCol(2), getCol(3) + m.getCol(3)};
    }

    // A default matrix is the identity, so code that needs zero must fill the columns itself.
    Vector4 m_columns[4] = {Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)};
};

// The byte copies of Matrix4 to and from flat float arrays depend on these sizes. An added member
// or virtual function would break them, and stops the build here.
static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 16 && sizeof(Point3) == 16 && sizeof(Vector4) == 16 &&
                  sizeof(Quat) == 16 && sizeof(Matrix3) == 48 && sizeof(Matrix4) == 64,
              "the values are laid out as their float elements");
// Guards against raising the alignment, for example to suit vector registers: that could shift
// these values inside structures that hold them.
static_assert(alignof(Vector3) == 4 && alignof(Matrix4) == 4, "the values need float alignment only");

// Free functions over the values.
inline float dot(const Vector2& a, const Vector2& b) { return a.getX() * b.getX() + a.getY() * b.getY(); }
// The padding word takes no part, so its content cannot affect lengths or angles.
inline float dot(const Vector3& a, const Vector3& b) {
    return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ();
}
// w counts as a full fourth coordinate here, and therefore in length and normalize too.
inline float dot(const Vector4& a, const Vector4& b) {
    return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ() + a.getW() * b.getW();
}
// For unit quaternions this is the cosine of half the angle between the two rotations; a negative
// value means one of them should be negated to take the shorter way, as slerp does.
inline float dot(const Quat& a, const Quat& b) {
    return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ() + a.getW() * b.getW();
}
// Right-handed: x cross y gives z. Swapping the arguments flips the sign, and parallel vectors
// give zero.
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.getY() * b.getZ() - a.getZ() * b.getY(), a.getZ() * b.getX() - a.getX() * b.getZ(),
            a.getX() * b.getY() - a.getY() * b.getX()};
}
inline float lengthSqr(const Vector2& v) { return dot(v, v); }
// Avoids the square root, which is enough for comparisons as long as the limit is squared as well.
inline float lengthSqr(const Vector3& v) { return dot(v, v); }
inline float lengthSqr(const Vector4& v) { return dot(v, v); }
inline float length(const Vector2& v) { return std::sqrt(lengthSqr(v)); }
inline float length(const Vector3& v) { return std::sqrt(lengthSqr(v)); }
inline float length(const Vector4& v) { return std::sqrt(lengthSqr(v)); }
// The squared length, not the length: (0, 0, 0, 2) has norm 4 and length 2.
inline float norm(const Quat& q) { return dot(q, q); }
inline float length(const Quat& q) { return std::sqrt(norm(q)); }
// Unit-length copies; a zero vector stays zero instead of becoming NaN.
Vector2 normalize(const Vector2& v);
Vector3 normalize(const Vector3& v);
Vector4 normalize(const Vector4& v);
// Use it after blending or long chains of products, since those do not keep unit length by
// themselves.
Quat normalize(const Quat& q);
inline float dist(const Point3& a, const Point3& b) { return length(a - b); }
// Compare it with a squared radius: points 3 apart in x and 4 in y give 25, so a radius of 5 is
// tested as 25.
inline float distSqr(const Point3& a, const Point3& b) { return lengthSqr(a - b); }

inline Vector3 mulPerElem(const Vector3& a, const Vector3& b) {
    return {a.getX() * b.getX(), a.getY() * b.getY(), a.getZ() * b.getZ()};
}
// fmin returns the other operand when one is NaN, so a NaN coordinate is passed over instead of
// spreading. The result can mix coordinates of both inputs, as the lower corner of a bounding box
// does.
inline Vector3 minPerElem(const Vector3& a, const Vector3& b) {
    return {std::fmin(a.getX(), b.getX()), std::fmin(a.getY(), b.getY()), std::fmin(a.getZ(), b.getZ())};
}
// The counterpart for the upper corner, with the same treatment of NaN.
inline Vector3 maxPerElem(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.getX(), b.getX()), std::fmax(a.getY(), b.getY()), std::fmax(a.getZ(), b.getZ())};
}
// t comes first and is not clamped: 0 gives a, and values outside 0..1 extrapolate. From 2 to 6
// with t = 0.25 the result is 3.
inline Vector3 lerp(float t, const Vector3& a, const Vector3& b) { return a + (b - a) * t; }
// Interpolates w along with the other three.
inline Vector4 lerp(float t, const Vector4& a, const Vector4& b) { return a + (b - a) * t; }
// The difference of two points is a vector, so scaling it and adding it to a point fits the
// operators that Point3 offers.
inline Point3 lerp(float t, const Point3& a, const Point3& b) { return a + (b - a) * t; }

// The opposite rotation for a unit quaternion. For other lengths the true inverse would also need
// dividing by norm.
inline Quat conj(const Quat& q) { return {-q.getX(), -q.getY(), -q.getZ(), q.getW()}; }
// Rotates a vector by a unit quaternion.
Vector3 rotate(const Quat& unitRotation, const Vector3& v);
// Spherical interpolation of unit quaternions along the shorter arc.
Quat slerp(float t, const Quat& from, const Quat& to);

Matrix3 transpose(const Matrix3& m);
// The factor by which volumes change; negative when the matrix mirrors, zero when it flattens
// space.
float determinant(const Matrix3& m);
// The inverse; a singular matrix gives the zero matrix.
Matrix3 inverse(const Matrix3& m);
Matrix4 transpose(const Matrix4& m);
// Costs nearly as much as the general inverse, because it works out the same cofactors.
float determinant(const Matrix4& m);
// The general inverse; a singular matrix gives the zero matrix.
Matrix4 inverse(const Matrix4& m);
// Inverse of a matrix whose bottom row is (0, 0, 0, 1).
Matrix4 affineInverse(const Matrix4& m);
// Inverse of a rotation-and-translation matrix.
Matrix4 orthoInverse(const Matrix4& m);

}  // namespace Math

// The engine's own 4x4 matrix: sixteen floats in four columns, laid out as Matrix4.
struct PMatrix4 {
    // Default construction gives the identity from the initialiser below.
    PMatrix4() = default;
    // Explicit, so conversion between the two matrix types shows at the call; elements are copied
    // unchanged, without a transpose.
    explicit PMatrix4(const Math::Matrix4& m);
    Math::Matrix4 toMatrix4() const;
    static PMatrix4 identity() { return PMatrix4(Math::Matrix4::identity()); }

    // Element index is column * 4 + row, so the translation is in 12, 13 and 14.
    float m_elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// The copies to and from Matrix4 take the byte count from this array, so both types must stay at
// 64 bytes.
static_assert(sizeof(PMatrix4) == 64 && alignof(PMatrix4) == 4, "sixteen floats");

}  // namespace Zizuz
