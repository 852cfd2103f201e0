/*
 * Checks the vector, quaternion and matrix functions through identities instead of stored results:
 * two routes to the same rotation must agree, and an inverse times its matrix must give the
 * identity. The expectNear overloads compare component by component within a tolerance, since the
 * results are rounded floats. Layout, handedness and depth range are pinned with exact or
 * hand-computed values, because other code depends on these conventions.
 */
#include "engine/core/vector_math.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using namespace Zizuz::Math;

constexpr float kPi = 3.14159265358979f;

void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.getX(), b.getX(), tolerance);
    EXPECT_NEAR(a.getY(), b.getY(), tolerance);
    EXPECT_NEAR(a.getZ(), b.getZ(), tolerance);
}

void expectNear(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(a.getElem(c, r), b.getElem(c, r), tolerance) << "column " << c << " row " << r;
        }
    }
}

TEST(VectorMath, ValuesAreLaidOutAsTheirFloats) {
    EXPECT_EQ(offsetof(Vector3, m_elements), 0u);
    EXPECT_EQ(offsetof(Matrix4, m_columns), 0u);
    const Matrix4 m = Matrix4::translation(Vector3(7.0f, 8.0f, 9.0f));
    // Elements run column by column, so column c, row r is float 4 * c + r. The y translation in
    // column 3, row 1 is therefore element 13.
    const float* elements = m.getCol(0).m_elements;
    // Column 3 holds the translation, as the world matrices expect.
    EXPECT_EQ(elements[12], 7.0f);
    EXPECT_EQ(elements[13], 8.0f);
    EXPECT_EQ(elements[14], 9.0f);
    EXPECT_EQ(elements[15], 1.0f);
    EXPECT_EQ(Zizuz::PMatrix4(m).toMatrix4().getTranslation().getY(), 8.0f);
}

TEST(VectorMath, CrossAndRotationsAreRightHanded) {
    expectNear(cross(Vector3::xAxis(), Vector3::yAxis()), Vector3::zAxis());
    // Positive quarter turns go round the cycle x to y to z to x. Reversing the sign of an angle
    // would give the negative axis instead.
    expectNear(Matrix3::rotationZ(kPi / 2) * Vector3::xAxis(), Vector3::yAxis());
    expectNear(Matrix3::rotationX(kPi / 2) * Vector3::yAxis(), Vector3::zAxis());
    expectNear(Matrix3::rotationY(kPi / 2) * Vector3::zAxis(), Vector3::xAxis());
    expectNear(rotate(Quat::rotationZ(kPi / 2), Vector3::xAxis()), Vector3::yAxis());
}

TEST(VectorMath, QuaternionAndMatrixAgree) {
    const Vector3 axis = normalize(Vector3(1.0f, 2.0f, -0.5f));
    const Quat q = Quat::rotation(0.8f, axis);
    const Matrix3 m(q);
    const Vector3 v(0.3f, -1.2f, 2.5f);
    expectNear(m * v, rotate(q, v));
    const Quat back(m);
    // A quaternion and its negative stand for the same rotation, and the conversion from a matrix
    // may give either. The absolute dot product accepts both.
    EXPECT_NEAR(std::fabs(dot(back, q)), 1.0f, 1e-5f);
    // Composition: (a * b) rotates by b first.
    const Quat a = Quat::rotationX(0.4f);
    const Quat b = Quat::rotationY(1.1f);
    expectNear(rotate(a * b, v), rotate(a, rotate(b, v)));
    expectNear(Matrix3(a * b) * v, Matrix3(a) * (Matrix3(b) * v));
    // Matrices of every trace branch round-trip.
    for (float angle : {0.1f, 3.0f}) {
        // The trace of a rotation is 1 + 2 * cos(angle): about 2.99 for 0.1 and about -0.98 for
        // 3.0. In the negative case the diagonal entry of the turned axis is the largest, so the
        // three axes make each entry the largest once.
        for (const Vector3& ax : {Vector3::xAxis(), Vector3::yAxis(), Vector3::zAxis()}) {
            const Quat r = Quat::rotation(angle, ax);
            EXPECT_NEAR(std::fabs(dot(Quat(Matrix3(r)), r)), 1.0f, 1e-5f);
        }
    }
}

TEST(VectorMath, SlerpEndsAndMiddle) {
    const Quat from = Quat::identity();
    const Quat to = Quat::rotationZ(kPi / 2);
    EXPECT_NEAR(dot(slerp(0.0f, from, to), from), 1.0f, 1e-6f);
    EXPECT_NEAR(dot(slerp(1.0f, from, to), to), 1.0f, 1e-6f);
    // Halfway through a 90 degree turn is 45 degrees, which takes the x axis to the normalized (1,
    // 1, 0).
    expectNear(rotate(slerp(0.5f, from, to), Vector3::xAxis()), normalize(Vector3(1.0f, 1.0f, 0.0f)));
    // The shorter arc is taken when the target has the opposite sign.
    expectNear(rotate(slerp(0.5f, from, -to), Vector3::xAxis()), normalize(Vector3(1.0f, 1.0f, 0.0f)));
}

TEST(VectorMath, InversesUndoTheirMatrices) {
    // The three matrices drop one assumption at a time: rigid has only rotation and translation,
    // affine adds unequal scales, and general has a bottom row other than (0, 0, 0, 1) because
    // column 0 gets a w of 0.3.
    const Matrix4 rigid(Quat::rotation(1.3f, normalize(Vector3(0.2f, 1.0f, 0.4f))), Vector3(4.0f, -2.0f, 7.0f));
    const Matrix4 affine = rigid * Matrix4::scale(Vector3(2.0f, 0.5f, 3.0f));
    Matrix4 general = affine;
    general.setCol(0, Vector4(1.0f, 0.2f, 0.1f, 0.3f));
    expectNear(orthoInverse(rigid) * rigid, Matrix4::identity());
    expectNear(affineInverse(affine) * affine, Matrix4::identity(), 1e-4f);
    expectNear(inverse(general) * general, Matrix4::identity(), 1e-4f);
    // A rotation has determinant 1, so only the scales count: 2 * 0.5 * 3 = 3.
    EXPECT_NEAR(determinant(affine), 3.0f, 1e-4f);
    // A singular matrix gives the zero matrix rather than infinities.
    const Matrix4 singular = Matrix4::scale(Vector3(1.0f, 0.0f, 1.0f));
    expectNear(inverse(singular), Matrix4(Vector4::zero(), Vector4::zero(), Vector4::zero(), Vector4::zero()));
    // Element (1, 1) is 1 in the matrix itself, so a 0 in the result shows that the whole inverse
    // was zeroed and not just the collapsed axis.
    EXPECT_EQ(inverse(Matrix3::scale(Vector3(0.0f, 1.0f, 1.0f))).getElem(1, 1), 0.0f);
}

TEST(VectorMath, NormalizeLeavesZeroAlone) {
    const Vector3 zero = normalize(Vector3::zero());
    EXPECT_EQ(zero.getX(), 0.0f);
    // Dividing a zero quaternion by its length would be 0 / 0, which is NaN.
    EXPECT_FALSE(std::isnan(normalize(Quat(0, 0, 0, 0)).getW()));
    EXPECT_NEAR(length(normalize(Vector3(3.0f, 4.0f, 12.0f))), 1.0f, 1e-6f);
}

TEST(VectorMath, LookAtPutsTheTargetOnTheNegativeZAxis) {
    const Point3 eye(1.0f, 2.0f, 10.0f);
    const Point3 target(1.0f, 2.0f, 0.0f);
    const Matrix4 view = Matrix4::lookAt(eye, target, Vector3::yAxis());
    // The target is 10 units in front of the eye, and the view looks along negative z, hence a z
    // of -10.
    const Vector4 seen = view * target;
    EXPECT_NEAR(seen.getX(), 0.0f, 1e-5f);
    EXPECT_NEAR(seen.getY(), 0.0f, 1e-5f);
    EXPECT_NEAR(seen.getZ(), -10.0f, 1e-5f);
    // The perspective projection maps the near plane to depth 0 and the far one to 1.
    const Matrix4 projection = Matrix4::perspective(kPi / 3, 16.0f / 9.0f, 0.5f, 100.0f);
    // Visible points have negative z in view space, so the near distance 0.5 lies at z = -0.5.
    // Depth is known only after the division by w.
    const Vector4 nearPoint = projection * Vector4(0.0f, 0.0f, -0.5f, 1.0f);
    const Vector4 farPoint = projection * Vector4(0.0f, 0.0f, -100.0f, 1.0f);
    EXPECT_NEAR(nearPoint.getZ() / nearPoint.getW(), 0.0f, 1e-5f);
    EXPECT_NEAR(farPoint.getZ() / farPoint.getW(), 1.0f, 1e-5f);
}

TEST(VectorMath, RotationBetweenTurnsOneVectorOntoAnother) {
    const Vector3 from = normalize(Vector3(1.0f, 1.0f, 0.0f));
    const Vector3 to = normalize(Vector3(0.0f, -1.0f, 2.0f));
    expectNear(rotate(Quat::rotationBetween(from, to), from), to);
    // Opposite vectors have a zero cross product and so no unique rotation axis. Only the rotated
    // vector is checked, since more than one half turn is correct.
    expectNear(rotate(Quat::rotationBetween(from, -from), from), -from);
}

}  // namespace
