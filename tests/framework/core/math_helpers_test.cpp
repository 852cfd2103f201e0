/*
 * Pins down the numeric conventions of the math helpers: which way rotations turn, the order in
 * which matrices apply, which range ends are included and what degenerate input returns. Random
 * draws share one global counter that each draw advances, so those checks depend on the order of
 * the calls. The transform tests build the same result in two ways and compare them, while the
 * geometry tests use points and triangles small enough to work out by hand.
 */
#include "framework/core/math_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace FMath;

void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.getX(), b.getX(), tolerance);
    EXPECT_NEAR(a.getY(), b.getY(), tolerance);
    EXPECT_NEAR(a.getZ(), b.getZ(), tolerance);
}

TEST(Random, CounterHashAndRanges) {
    // The draws hash this counter, so setting it makes the sequence repeatable and lets the test
    // count draws.
    setRandomCounter(0);
    const std::uint32_t first = randomUint();
    EXPECT_EQ(first, randomHash(0));
    EXPECT_EQ(getRandomCounter(), 1u);
    EXPECT_NE(randomUint(), first);
    // Two draws came before this one, so the counter moves from 2 to 3.
    EXPECT_EQ(randomIntRange(5, 5), 5u);
    EXPECT_EQ(getRandomCounter(), 3u) << "an empty range still draws";
    EXPECT_EQ(randomIntRange(7, 3), 7u) << "an end below the start answers the start, not a wrapped count";
    EXPECT_EQ(getRandomCounter(), 4u);
    for (int index = 0; index < 200; ++index) {
        const std::uint32_t value = randomIntRange(10, 20);
        EXPECT_GE(value, 10u);
        EXPECT_LT(value, 20u);
        const float f = randomFloatRange(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        // The float range includes its upper end, unlike the integer range: a hash close to 2^32
        // rounds up to 2^32 as a float, and the scale then gives 1.
        EXPECT_LE(f, 3.0f);
        EXPECT_LE(randomFloat(4.0f), 4.0f);
    }
    setRandomCounter(40);
    Vector3 point;
    randomPointInBox(point, Vector3(0, 0, 0), Vector3(1, 2, 3));
    EXPECT_EQ(getRandomCounter(), 43u);
    // Components are drawn from z to x: z takes counter 40 and x takes 42. Another order would
    // change the points that a given counter produces.
    EXPECT_FLOAT_EQ(point.getZ(), static_cast<float>(randomHash(40)) * 2.3283064e-10f * 3.0f);
    EXPECT_FLOAT_EQ(point.getX(), static_cast<float>(randomHash(42)) * 2.3283064e-10f * 1.0f);
    const float seeded = seedRandomAt(5);
    EXPECT_EQ(getRandomCounter(), 5100u);
    EXPECT_GE(seeded, -1.0f);
    EXPECT_LE(seeded, 1.0f);
}

TEST(Random, HashMatchesItsSteps) {
    // h(0) by hand: b = 0xBC602F * 0x9E3779B9, then the rotate, multiply and mix.
    std::uint32_t b = 0xBC602Fu * 0x9E3779B9u;
    // The two shifts rotate b left by six bits, so no bit is lost. Unsigned products wrap modulo
    // 2^32, which the hash relies on.
    b ^= (b << 6) | (b >> 26);
    b *= 0x9E3779B9u;
    EXPECT_EQ(randomHash(0), b + ((b << 5) ^ (b >> 12)));
}

TEST(MathHelpers, ScalarEdgeCases) {
    EXPECT_FLOAT_EQ(normalizeAngle(-0.5f), kTwoPi - 0.5f);
    // A full turn maps to 0, so the result range includes 0 and excludes kTwoPi.
    EXPECT_FLOAT_EQ(normalizeAngle(kTwoPi), 0.0f);
    EXPECT_NEAR(normalizeAngle(3.0f * kTwoPi + 1.0f), 1.0f, 1e-5f);
    // Angles far beyond a turn, where one turn is below the float's step.
    for (const float far : {1e30f, -1e30f, 3.0e8f, -7.5e12f}) {
        const float angle = normalizeAngle(far);
        EXPECT_GE(angle, 0.0f) << far;
        EXPECT_LT(angle, kTwoPi) << far;
    }
    // The plain polynomial gives about 3e-16 here, which this comparison would tell apart from
    // zero, so tiny inputs have to snap to exactly 0.
    EXPECT_FLOAT_EQ(smoothStepClamped(1e-8f), 0.0f);
    EXPECT_FLOAT_EQ(smoothStepClamped(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(smoothStepClamped(1.5f), 1.0f);
    // 3 * 2^2 - 2 * 2^3 = 12 - 16 = -4.
    EXPECT_FLOAT_EQ(smoothStep(2.0f), -4.0f) << "no clamping";
    EXPECT_FLOAT_EQ(easeOutQuad(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(square(-3.0f), 9.0f);
    Vector3 degrees;
    radiansToDegrees(degrees, Vector3(kTwoPi / 4, 0, -kTwoPi / 2));
    expectNear(degrees, Vector3(90, 0, -180), 1e-3f);
}

TEST(MathHelpers, Int32SaturatedCastsInsideTheRangeAndStopsAtItsEnds) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    // Converting a double outside the int32 range, or NaN, is undefined in C++, so the helper has
    // to sort these out before it casts. Inside the range the fraction is dropped toward zero:
    // -2.9 gives -2.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {2147483646.0, 2147483646},
        {2147483647.0, INT32_MAX},
        {3e9, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-3e9, INT32_MIN},
        {INFINITY, INT32_MAX},
        {-INFINITY, INT32_MIN},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FMath::toInt32Saturated(c.value), c.expected) << c.value;
    }
}

TEST(MathHelpers, RotationsAndTransforms) {
    Vector3 v(0, 1, 0);
    EXPECT_NEAR(rotateAroundX(v, kTwoPi / 4), 1.0f, 1e-6f);
    expectNear(v, Vector3(0, 0, 1));
    Vector3 w(1, 0, 0);
    rotateAroundY(w, kTwoPi / 4);
    // A quarter turn about y takes +x to -z, as a right-handed rotation does.
    expectNear(w, Vector3(0, 0, -1));
    Vector2 p(1, 0);
    rotate2D(p, kTwoPi / 4);
    EXPECT_NEAR(p.getY(), 1.0f, 1e-6f);
    float a = 1.0f, b = 0.0f;
    // The pair turns the opposite way from rotate2D: the same quarter turn takes (1, 0) to (0, -1)
    // here and to (0, 1) there.
    rotatePair(a, b, kTwoPi / 4);
    EXPECT_NEAR(a, 0.0f, 1e-6f);
    EXPECT_NEAR(b, -1.0f, 1e-6f);

    // The Euler matrix turns vectors as Rz * Ry * Rx.
    Matrix4 r;
    eulerToMatrix4(r, 0.3f, -0.7f, 1.1f);
    Vector3 x(1, 2, 3);
    Vector3 byHand = x;
    // The rightmost matrix acts first, so the steps run x, y, z. The z turn uses rotate2D on x and
    // y and leaves z as it is.
    rotateAroundX(byHand, 0.3f);
    rotateAroundY(byHand, -0.7f);
    Vector2 xy(byHand.getX(), byHand.getY());
    rotate2D(xy, 1.1f);
    byHand = Vector3(xy.getX(), xy.getY(), byHand.getZ());
    Vector3 turned = x;
    rotateByEuler(turned, Vector3(0.3f, -0.7f, 1.1f));
    expectNear(turned, byHand);
    Matrix4 yawPitchRoll;
    // The same three angles in another argument order: y, x, z instead of x, y, z.
    makeRotationTransform(yawPitchRoll, -0.7f, 0.3f, 1.1f);
    EXPECT_TRUE(matrixEquals(yawPitchRoll, r));

    Matrix4 base;
    composeTransform(base, Vector3(1, 2, 3), Vector3(0.1f, 0.2f, 0.3f), Vector3(2, 2, 2));
    Matrix4 same;
    // Zero angles and unit scale add nothing, so the base's axes show through. The new position
    // replaces the base's (1, 2, 3) and is not added to it.
    composeTransformFromBase(same, Vector3(7, 8, 9), Vector3(0, 0, 0), Vector3(1, 1, 1), base);
    for (int column = 0; column < 3; ++column) {
        EXPECT_FLOAT_EQ(same.getCol(column).getX(), base.getCol(column).getX());
    }
    expectNear(same.getTranslation(), Vector3(7, 8, 9));
    Matrix4 copy;
    copyMatrix4(copy, base);
    EXPECT_TRUE(matrixEquals(copy, base));
    Matrix4 withNan = base;
    withNan.setCol(0, Vector4(NAN, 0, 0, 0));
    // NaN differs from itself, so even one matrix compared with itself is unequal. A shortcut by
    // address or by raw bytes would break this.
    EXPECT_FALSE(matrixEquals(withNan, withNan));
    Matrix4 product;
    // The output sits between the two factors. The product applies r first and base second, as the
    // two single steps below do.
    multiplyAffine(base, product, r);
    Vector4 viaProduct, viaSteps, step;
    transformPointAffine(product, viaProduct, Vector4(1, 1, 1, 1));
    transformPointAffine(r, step, Vector4(1, 1, 1, 1));
    transformPointAffine(base, viaSteps, step);
    expectNear(viaProduct.getXYZ(), viaSteps.getXYZ());
}

TEST(MathHelpers, ProjectionAndSmallQueries) {
    Matrix4 m = Matrix4::identity();
    // With this column cleared no column contributes to w, so w is 0. There is nothing to divide
    // by: the helper returns 0 and leaves the output untouched.
    m.setCol(3, Vector4(0, 0, 0, 0));
    m.setCol(2, Vector4(0, 0, 1, 0));
    Vector3 out(5, 5, 5);
    EXPECT_EQ(projectPoint(out, Vector3(1, 2, 3), m, false), 0.0f);
    expectNear(out, Vector3(5, 5, 5));
    Matrix4 perspective = Matrix4::identity();
    // For z = 1 this gives w = 1 * -2 + 1 = -1, so (2, 4, 1) projects to (-2, -4, -1). The flag
    // only changes the sign of the returned w here: true gives its magnitude.
    perspective.setCol(2, Vector4(0, 0, 1, -2));
    EXPECT_FLOAT_EQ(projectPoint(out, Vector3(2, 4, 1), perspective, true), 1.0f);
    EXPECT_FLOAT_EQ(projectPoint(out, Vector3(2, 4, 1), perspective, false), -1.0f);
    expectNear(out, Vector3(-2, -4, -1));
    EXPECT_FLOAT_EQ(distanceSquaredToSegment(Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(1, 0, 0)), 1.0f);
    EXPECT_FLOAT_EQ(distanceSquaredToSegment(Vector3(3, 0, 0), Vector3(-1, 0, 0), Vector3(1, 0, 0)), 4.0f);
    // Both ends coincide, so the segment has zero length and the distance is measured to that
    // point: 2 * 2 = 4.
    EXPECT_FLOAT_EQ(distanceSquaredToSegment(Vector3(3, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0)), 4.0f);
    // The point floats 5 above the triangle's plane and still counts as inside; the test looks
    // along the normal and ignores that offset.
    EXPECT_TRUE(isPointInTriangle(Vector3(0.2f, 0.2f, 5), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)));
    EXPECT_FALSE(isPointInTriangle(Vector3(0.8f, 0.8f, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)));
    Quat relative;
    const Quat q(0, 0, std::sin(0.25f), std::cos(0.25f));
    quatRelative(relative, q, q);
    EXPECT_NEAR(relative.getW(), 1.0f, 1e-6f);
}

TEST(MathHelpers, LineHitsTriangleWithoutADistanceSignTest) {
    const Vector3 t0(0, 0, 0), t1(1, 0, 0), t2(0, 1, 0);
    // The corners t0, t1, t2 wind to a +z normal, so a line along +z runs with the normal and
    // meets the back face. Winding 0 rejects that face, while 1 and 2 accept it.
    Vector3 direction(0, 0, 1);
    Vector3 hit;
    // The origin lies past the triangle: a line still hits it.
    EXPECT_FALSE(lineHitsTriangle(Vector3(0.2f, 0.2f, 5), direction, t0, t1, t2, 0, &hit)) << "back face";
    EXPECT_TRUE(lineHitsTriangle(Vector3(0.2f, 0.2f, 5), direction, t0, t1, t2, 1, &hit));
    expectNear(hit, Vector3(0.2f, 0.2f, 0));
    Vector3 backwards(0, 0, 1);
    EXPECT_TRUE(lineHitsTriangle(Vector3(0.2f, 0.2f, -5), backwards, t0, t1, t2, 2, &hit));
    // Winding 2 turns the caller's direction for a back face.
    expectNear(backwards, Vector3(0, 0, -1));
    Vector3 parallel(1, 0, 0);
    // The line runs parallel to the plane, one unit above it, and so never meets it.
    EXPECT_FALSE(lineHitsTriangle(Vector3(0, 0, 1), parallel, t0, t1, t2, 2, nullptr));
}

TEST(MathHelpers, LineHitsBoxAnswersInWorldSpace) {
    Vector3 hit;
    // Without a placement the box is already in world space. The line crosses the faces at x = 0
    // and x = 1, and the hit has to be the nearer one.
    EXPECT_TRUE(lineHitsBox(Vector3(-5, 0.5f, 0.5f), Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), nullptr, 2,
                            &hit));
    EXPECT_NEAR(hit.getX(), 0.0f, 1e-5f);
    Matrix4 placement;
    composeTransform(placement, Vector3(10, 0, 0), Vector3(0, kTwoPi / 4, 0), Vector3(1, 1, 1));
    // The box spans x in [9, 10]... after the quarter turn about y: local x maps to world -z.
    EXPECT_TRUE(lineHitsBox(Vector3(10.5f, 0.5f, 20), Vector3(0, 0, -1), Vector3(0, 0, 0), Vector3(1, 1, 1),
                            &placement, 2, &hit));
    EXPECT_NEAR(hit.getX(), 10.5f, 1e-4f);
    EXPECT_NEAR(hit.getY(), 0.5f, 1e-4f);
    // The placed box has its z faces at 0 and -1, and a hit on either is accepted.
    EXPECT_TRUE(std::fabs(hit.getZ()) < 1e-4f || std::fabs(hit.getZ() + 1.0f) < 1e-4f);
    EXPECT_FALSE(lineHitsBox(Vector3(50, 50, 50), Vector3(0, 0, -1), Vector3(0, 0, 0), Vector3(1, 1, 1), &placement, 2,
                             &hit));
}

TEST(MathHelpers, LookAtLimited) {
    Matrix4 level;
    // The last argument limits the pitch in radians: 0 keeps the view level, a negative value
    // lifts the limit. The direct line rises 45 degrees, so the free axis has y = sqrt(0.5), while
    // a limit of 0.3 gives sin(0.3).
    makeLookAtLimited(level, Vector3(0, 10, 10), Vector3(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(level.getCol(2).getY(), 0.0f);
    expectNear(level.getTranslation(), Vector3(0, 10, 10));
    Matrix4 free;
    makeLookAtLimited(free, Vector3(0, 10, 10), Vector3(0, 0, 0), -1.0f);
    EXPECT_NEAR(free.getCol(2).getY(), std::sqrt(0.5f), 1e-5f);
    Matrix4 limited;
    makeLookAtLimited(limited, Vector3(0, 10, 10), Vector3(0, 0, 0), 0.3f);
    EXPECT_NEAR(limited.getCol(2).getY(), std::sin(0.3f), 1e-6f);
    EXPECT_NEAR(Zizuz::Math::length(limited.getCol(0).getXYZ()), 1.0f, 1e-5f);
}

}  // namespace
