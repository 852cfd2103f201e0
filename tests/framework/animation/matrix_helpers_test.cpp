/*
 * Checks the matrix, Euler angle and quaternion helpers against plain formulas, the vector classes
 * or a second helper. Two kinds of comparison are used: a tolerance where only the geometry
 * matters, and exact bits where two ways of computing a pose must agree down to rounding and the
 * sign of zero. Angles are in radians and combine as Rz Ry Rx, and matrices are addressed by
 * column first, then row. The tests share no state, so they can run in any order.
 */
#include "framework/animation/matrix_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/matrix4x3.h"

namespace {

using namespace Zizuz::Math;

// The tolerance is absolute and applies to each of the 16 elements, bottom row included; a failure
// prints the column and row.
void expectMatrixNear(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(a.getElem(column, row), b.getElem(column, row), tolerance) << column << "," << row;
        }
    }
}

// The right factor is taken as affine, with a bottom row of 0, 0, 0, 1 whatever it really holds. A
// caller with a projective right factor must use the full product.
TEST(MatrixHelpers, AffineProductIgnoresTheBottomRowOfItsRightFactor) {
    const Matrix4 a(Matrix3::rotationY(0.4f), Vector3(1.0f, 2.0f, 3.0f));
    Matrix4 b(Matrix3::rotationX(0.7f), Vector3(-1.0f, 0.5f, 2.0f));
    Matrix4 clean;
    multiplyMatrix4(clean, a, b);
    // A full product would add 5 times a's translation, (5, 10, 15), to the first column, and the
    // 9 would scale that translation in the last.
    b.setCol(0, Vector4(b.getCol(0).getXYZ(), 5.0f));
    b.setCol(3, Vector4(b.getCol(3).getXYZ(), 9.0f));
    Matrix4 dirty;
    multiplyMatrix4(dirty, a, b);
    expectMatrixNear(clean, dirty);
    // With a proper bottom row the helper agrees with the ordinary operator.
    expectMatrixNear(clean, a * Matrix4(Matrix3::rotationX(0.7f), Vector3(-1.0f, 0.5f, 2.0f)));
}

TEST(MatrixHelpers, AffineProductGivesTheBitsOfTheVectorSums) {
    // Lane by lane the same products and the same order of sums as the
    // vector classes, so a pose built either way is the same bit for bit;
    // a's fourth words go through like the others, and out may be a factor.
    const Matrix4 a(Vector4(0.3f, -1.7f, 2.9f, 0.25f), Vector4(-0.0f, 1e-7f, 3.3f, -0.5f),
                    Vector4(7.1f, 0.6f, -2.2f, 0.0f), Vector4(1e5f, -3.0f, 0.1f, 1.0f));
    const Matrix4 b(Vector4(0.7f, 1.3f, -0.9f, 4.0f), Vector4(2.5f, -0.0f, 0.4f, 8.0f),
                    Vector4(-1.1f, 0.2f, 6.6f, 2.0f), Vector4(3.0f, -4.4f, 0.05f, 9.0f));
    Matrix4 expected;
    // Float addition is not associative, so the order x, y, z and then the translation is part of
    // the expected result. The translation enters only the last column, where b's fourth word
    // would otherwise scale it.
    for (int j = 0; j < 4; ++j) {
        const Vector4& c = b.getCol(j);
        const Vector4 sum = a.getCol(0) * c.getX() + a.getCol(1) * c.getY() + a.getCol(2) * c.getZ();
        expected.setCol(j, j == 3 ? sum + a.getCol(3) : sum);
    }
    Matrix4 product;
    multiplyMatrix4(product, a, b);
    // The output is also the left factor here, so a column written too early would spoil the ones
    // computed after it.
    Matrix4 inPlace = a;
    multiplyMatrix4(inPlace, inPlace, b);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Comparing bits tells -0 from 0, which float equality treats as the same.
            const std::uint32_t bits = std::bit_cast<std::uint32_t>(expected.getElem(column, row));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(product.getElem(column, row)), bits) << column << ", " << row;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(inPlace.getElem(column, row)), bits) << column << ", " << row;
        }
    }
}

// The matrix of the angles' sines and cosines, taken four lanes at a time,
// has the bits of the plain products (Rz Ry Rx), signed zeros included:
// the chains' poses must not move by a rounding.
TEST(MatrixHelpers, SinesAndCosinesGiveTheBitsOfThePlainProducts) {
    const float angles[] = {0.0f, -0.0f, 0.3f, -0.2f, 1.1f, -2.7f, 1.5707964f, -1.5707964f, 3.1415927f, -3.1415927f};
    for (const float x : angles) {
        for (const float y : angles) {
            for (const float z : angles) {
                float s[3];
                float c[3];
                // Both sides use these same sines and cosines, so a difference can only come from
                // how the matrix is put together.
                sineAndCosine(x, s[0], c[0]);
                sineAndCosine(y, s[1], c[1]);
                sineAndCosine(z, s[2], c[2]);
                Matrix3 m;
                eulerSinesToMatrix3(m, s, c);
                const float sx = s[0], cx = c[0], sy = s[1], cy = c[1], sz = s[2], cz = c[2];
                // Each inner row is one column of the matrix; its fourth value is the unused lane
                // of the vector, which must be a positive zero too.
                const float expected[3][4] = {{cz * cy, sz * cy, -sy, 0.0f},
                                              {cz * sy * sx - sz * cx, cz * cx + sz * sy * sx, cy * sx, 0.0f},
                                              {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx, 0.0f}};
                for (int column = 0; column < 3; ++column) {
                    for (int row = 0; row < 4; ++row) {
                        // ASSERT stops at the first mismatch, since the 1000 angle triples could
                        // otherwise report thousands.
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(m.getCol(column).m_elements[row]),
                                  std::bit_cast<std::uint32_t>(expected[column][row]))
                            << "angles " << x << ", " << y << ", " << z << ": column " << column << " row " << row;
                    }
                }
            }
        }
    }
}

// Turns angles into a matrix and back. Away from y = ±pi/2 the same angles must return; at those
// two the rebuilt matrix is compared as well, because there x and z turn about one axis and many
// pairs give the same rotation.
TEST(MatrixHelpers, EulerAnglesRoundTripIncludingTheGimbalCasesAndScale) {
    Matrix3 m;
    eulerToMatrix3(m, Vector3(0.3f, -0.2f, 1.1f));
    const Vector3 back = matrix3ToEuler(m);
    EXPECT_NEAR(back.getX(), 0.3f, 1e-5f);
    EXPECT_NEAR(back.getY(), -0.2f, 1e-5f);
    EXPECT_NEAR(back.getZ(), 1.1f, 1e-5f);
    // Rz Ry Rx: x is applied first.
    const Matrix3 expected = Matrix3::rotationZ(1.1f) * Matrix3::rotationY(-0.2f) * Matrix3::rotationX(0.3f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(length(m.getCol(c) - expected.getCol(c)), 0.0f, 1e-5f);
    }
    // A scaled rotation gives the same angles; its columns are 2 long.
    const Matrix4 scaled(m * 2.0f, Vector3::zero());
    // Doubling the matrix scales all its entries alike, so the angles must be found from the
    // columns' directions and not from their raw lengths.
    const Vector3 fromScaled = matrix3ToEuler(scaled.getUpper3x3());
    EXPECT_NEAR(fromScaled.getZ(), 1.1f, 1e-5f);
    Vector3 lengths;
    columnLengths3(lengths, scaled);
    EXPECT_NEAR(lengths.getX(), 2.0f, 1e-5f);
    EXPECT_NEAR(lengths.getZ(), 2.0f, 1e-5f);

    for (float y : {1.5707964f, -1.5707964f}) {
        eulerToMatrix3(m, Vector3(0.0f, y, 0.4f));
        const Vector3 gimbal = matrix3ToEuler(m);
        // In the gimbal case x is reported as 0 and z carries the whole remaining turn, here 0.4.
        EXPECT_FLOAT_EQ(gimbal.getX(), 0.0f);
        EXPECT_FLOAT_EQ(gimbal.getY(), y);
        Matrix3 again;
        eulerToMatrix3(again, gimbal);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(length(again.getCol(c) - m.getCol(c)), 0.0f, 1e-4f);
        }
    }
}

// The signs alone agree with those of the angles themselves: zero angles,
// pi from a zero over a negative entry (of either sign), scaled columns and
// both gimbal cases.
TEST(MatrixHelpers, EulerSignsAreThoseOfTheAngles) {
    std::vector<Matrix3> matrices;
    for (const Vector3& angles : {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.3f, -0.2f, 1.1f), Vector3(-2.9f, 0.4f, -3.0f),
                                  Vector3(3.1415927f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -3.1415927f),
                                  Vector3(0.3f, 1.5707964f, 0.2f), Vector3(-0.7f, -1.5707964f, 0.5f),
                                  Vector3(0.0f, -0.8f, 0.0f)}) {
        Matrix3 m;
        eulerToMatrix3(m, angles);
        matrices.push_back(m);
        // A positive scale changes no angle, so the doubled copy must give the same signs.
        matrices.push_back(m * 2.0f);
    }
    // Exact zeros over -1 on x (both signs of zero) and z.
    matrices.push_back(Matrix3(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f)));
    // The x angle comes from the second column's z over the third column's z. By the rules of
    // atan2, +0 over -1 is pi but -0 over -1 is -pi, so the sign of a zero decides the answer.
    matrices.push_back(Matrix3(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, -1.0f, -0.0f), Vector3(0.0f, 0.0f, -1.0f)));
    // The same for z, from the first column: y is -0 over an x of -1, which gives -pi.
    matrices.push_back(Matrix3(Vector3(-1.0f, -0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)));
    for (std::size_t n = 0; n < matrices.size(); ++n) {
        const Vector3 angles = matrix3ToEuler(matrices[n]);
        const Vector3 signs = matrix3ToEulerSigns(matrices[n]);
        for (int axis = 0; axis < 3; ++axis) {
            // An angle of 0 expects sign 0, whichever sign the zero itself has, because EXPECT_EQ
            // on floats takes -0 and 0 as equal.
            const float expected = angles[axis] == 0.0f ? 0.0f : (angles[axis] > 0.0f ? 1.0f : -1.0f);
            EXPECT_EQ(signs[axis], expected) << "matrix " << n << " axis " << axis << ": angle " << angles[axis];
        }
    }
}

// Of a rigid rotation, the signs without the normalised columns are the
// same to the bit: rotations over a grid of angles (both gimbal cases
// among them), columns a hair longer or shorter than 1, zeros of either
// sign and a denormal entry, and a first column whose z is past -0.999
// only until it is normalised.
TEST(MatrixHelpers, RigidEulerSignsAreTheNormalisedOnes) {
    std::vector<Matrix3> matrices;
    for (const float x : {0.0f, -0.0f, 0.4f, -2.9f, 3.1415927f}) {
        // 1.5262 is just inside the gimbal range: its sine is about 0.99901, barely past the bound
        // of 0.999.
        for (const float y : {0.0f, 0.9f, -1.3f, 1.5262f, -1.5262f, 1.5707964f, -1.5707964f}) {
            for (const float z : {0.0f, 1.1f, -3.0f}) {
                Matrix3 m;
                eulerToMatrix3(m, Vector3(x, y, z));
                matrices.push_back(m);
                // Lengths off by about 4e-7 must still count as rigid, as the check in the loop
                // below requires.
                matrices.push_back(Matrix3(m.getCol(0) * 1.0000004f, m.getCol(1) * 0.9999996f, m.getCol(2)));
            }
        }
    }
    matrices.push_back(Matrix3(Vector3(1.0f, -0.0f, 0.0f), Vector3(0.0f, -1.0f, -0.0f), Vector3(0.0f, 0.0f, -1.0f)));
    // 1e-45 rounds to the smallest positive denormal float, so this entry has a sign but next to
    // no size.
    matrices.push_back(Matrix3(Vector3(-1.0f, 1e-45f, -0.0f), Vector3(-1e-45f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)));
    Matrix3 near;
    eulerToMatrix3(near, Vector3(0.5f, std::asin(0.9989998f), 0.7f));
    // The first column's z is minus the sine of y, here -0.9989998. Lengthened by 1.0000004 it
    // becomes about -0.9990002, past the bound, and normalising brings it back inside. The two
    // asserts below confirm that rounding has kept both facts true.
    const Matrix3 edge(near.getCol(0) * 1.0000004f, near.getCol(1), near.getCol(2));
    ASSERT_LT(edge.getCol(0).getZ(), -0.999f);
    ASSERT_GT(edge.getCol(0).getZ() / Zizuz::Math::length(edge.getCol(0)), -0.999f) << "the edge must move past the bound";
    // Taken for the gimbal case, its x angle would have no sign.
    ASSERT_EQ(matrix3ToEulerSigns(edge).getX(), 1.0f);
    matrices.push_back(edge);
    for (std::size_t n = 0; n < matrices.size(); ++n) {
        // Being rigid is the precondition of rigidEulerSigns, so a matrix that fails it would make
        // the comparison meaningless.
        ASSERT_TRUE(isRigidRotation(matrices[n])) << "matrix " << n;
        const Vector3 expected = matrix3ToEulerSigns(matrices[n]);
        const Vector3 signs = rigidEulerSigns(matrices[n]);
        for (int axis = 0; axis < 3; ++axis) {
            // Stricter than the test of the signs above: a zero must have the same sign from both
            // functions.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(signs[axis]), std::bit_cast<std::uint32_t>(expected[axis]))
                << "matrix " << n << " axis " << axis << ": " << signs[axis] << " against " << expected[axis];
        }
    }
}

// Quaternions q and -q stand for the same rotation, so the half turn and the product are compared
// by absolute value.
TEST(MatrixHelpers, QuaternionsOfRotations) {
    const Quat identity = matrix3ToQuaternion(Matrix3::identity());
    EXPECT_FLOAT_EQ(identity.getW(), 1.0f);
    EXPECT_FLOAT_EQ(identity.getX(), 0.0f);
    const Quat half = matrix3ToQuaternion(Matrix3::rotationX(3.1415927f));
    EXPECT_NEAR(std::fabs(half.getX()), 1.0f, 1e-5f);
    // The real part is the cosine of half the angle, which for a half turn is cos(pi/2) = 0.
    EXPECT_NEAR(half.getW(), 0.0f, 1e-5f);
    const Quat q = matrix3ToQuaternion(Matrix3::rotationY(0.8f));
    const Quat r = matrix3ToQuaternion(Matrix3::rotationZ(-0.3f));
    const Quat product = multiplyQuat(q, r);
    const Quat expected = matrix3ToQuaternion(Matrix3::rotationY(0.8f) * Matrix3::rotationZ(-0.3f));
    // The quaternion product must combine in the same order as the matrix product. For unit
    // quaternions a dot product of ±1 means the same rotation.
    EXPECT_NEAR(std::fabs(dot(product, expected)), 1.0f, 1e-5f);
    Quat mid;
    quaternionSlerp(mid, 0.5f, Quat::identity(), matrix3ToQuaternion(Matrix3::rotationZ(1.0f)), 0.999f);
    // Halfway from no turn to a turn of 1 radian about z is 0.5.
    EXPECT_NEAR(matrix3ToEuler(quaternionToMatrix3(mid)).getZ(), 0.5f, 1e-5f);
    // Nearly parallel quaternions blend without NaN.
    quaternionSlerp(mid, 0.3f, Quat::identity(), Quat(0.0f, 0.0f, 1e-7f, 1.0f), 1.5f);
    // The dot product of these two is exactly 1, so the angle between them comes out as 0, and the
    // usual slerp weights would divide by its sine.
    EXPECT_FALSE(std::isnan(mid.getW()));
}

TEST(MatrixHelpers, LookAtAndInverses) {
    Matrix4 look;
    makeLookAtMatrix(look, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 1.0f, 0.0f));
    // Looking from the origin down -z with y up is the neutral view, so the result is the
    // identity.
    expectMatrixNear(look, Matrix4::identity());
    // The uneven scale makes the columns differ in length, so the transpose of the upper 3x3 would
    // not pass for its inverse.
    const Matrix4 m(Matrix3::rotationZ(0.6f) * Matrix3::scale(Vector3(2.0f, 1.0f, 0.5f)), Vector3(3.0f, -1.0f, 4.0f));
    Matrix4 inverse;
    inverseWithUnitW(inverse, m);
    Matrix4 product;
    multiplyMatrix4(product, inverse, m);
    // The inverse stands on the left, so the product takes a point through m and then back.
    expectMatrixNear(product, Matrix4::identity());
}

TEST(MatrixHelpers, WorldMatrixPackingIsTheOneConversion) {
    const Matrix4 m(Matrix3::rotationX(0.5f), Vector3(1.0f, 2.0f, 3.0f));
    // Twelve floats are kept and the bottom row is dropped; toMatrix4 must supply 0, 0, 0, 1 again
    // for the comparison below to hold.
    const Zizuz::PMatrix4x3 packed(m);
    // Rows (c1, c0.x), (c2, c0.y), (c3, c0.z).
    EXPECT_FLOAT_EQ(packed.m_elements[0], m.getCol(1).getX());
    EXPECT_FLOAT_EQ(packed.m_elements[3], m.getCol(0).getX());
    // Element 8 starts the third group of four, which holds the translation, so it is the x of 1.
    EXPECT_FLOAT_EQ(packed.m_elements[8], 1.0f);
    EXPECT_FLOAT_EQ(packed.m_elements[11], m.getCol(0).getZ());
    expectMatrixNear(packed.toMatrix4(), m);
    const Zizuz::PMatrix4x3 identity = Zizuz::PMatrix4x3::identity();
    // Grouped by four: second column (0, 1, 0) with the first column's x of 1, third column (0, 0,
    // 1) with its y of 0, then a zero translation with its z of 0.
    const float expected[12] = {0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(identity.m_elements[i], expected[i]) << i;
    }
}

TEST(MatrixHelpers, ZeroAnglesGiveTheMatrixOfTheirSinesAndCosinesBitForBit) {
    // The same elements as the full formula with sin and cos taken, zeros'
    // signs included, so a solve gives the same pose either way.
    for (const Vector3 angles : {Vector3(0.0f, -0.0f, 0.7f), Vector3(-0.0f, 0.0f, 0.0f), Vector3(0.4f, 0.0f, -0.0f),
                                 Vector3(-0.3f, 1.2f, 2.5f)}) {
        Matrix3 m;
        eulerToMatrix3(m, angles);
        // The sine of -0 is -0 and the cosine is 1, so the reference carries the signs of zero
        // through the formula. With y = -0, for example, the first column's z is -sy = +0, while y
        // = +0 gives -0 there.
        const float sx = std::sin(angles.getX()), cx = std::cos(angles.getX());
        const float sy = std::sin(angles.getY()), cy = std::cos(angles.getY());
        const float sz = std::sin(angles.getZ()), cz = std::cos(angles.getZ());
        const Matrix3 expected(Vector3(cz * cy, sz * cy, -sy),
                               Vector3(cz * sy * sx - sz * cx, cz * cx + sz * sy * sx, cy * sx),
                               Vector3(cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx));
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(m.getElem(column, row)),
                          std::bit_cast<std::uint32_t>(expected.getElem(column, row)))
                    << angles.getX() << ", " << angles.getY() << ", " << angles.getZ() << " at " << column << ", " << row;
            }
        }
    }
}

// Size alone does not matter: the largest float and the smallest denormal are finite, and only
// infinities and NaNs of either sign are refused.
TEST(MatrixHelpers, AMatrixIsFiniteUntilAnyElementIsInfiniteOrNaN) {
    EXPECT_TRUE(isFiniteMatrix(Matrix4::identity()));
    struct Case {
        float value;
        bool finite;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::max(), true},
        {-std::numeric_limits<float>::denorm_min(), true},
        {-0.0f, true},
        {std::numeric_limits<float>::infinity(), false},
        {-std::numeric_limits<float>::infinity(), false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {-std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& entry : cases) {
        // The positions are column 0 row 0, column 1 row 2 and column 3 row 3, so the bottom row,
        // which the affine product ignores in its right factor, is covered as well.
        for (const int at : {0, 6, 15}) {
            Matrix4 m = Matrix4::identity();
            Vector4 column = m.getCol(at / 4);
            // Only this one element is replaced in a fresh identity, so a single bad value must be
            // enough to fail the matrix.
            column.m_elements[at % 4] = entry.value;
            m.setCol(at / 4, column);
            EXPECT_EQ(isFiniteMatrix(m), entry.finite) << entry.value << " at " << at;
        }
    }
}

}  // namespace
