/*
 * Checks a box built from a transform and local bounds, then checks the overlap test between pairs
 * of such boxes. The first test reads the stored centre, axes and half extents. The second keeps
 * one unit cube fixed, places a second one by a table of matrices and expects the same answer from
 * both calling directions.
 */
#include "engine/geometry/oriented_box.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Zizuz::POrientedBox;
using namespace Zizuz::Math;

const Vector3 kUnitMin(-0.5f, -0.5f, -0.5f);
const Vector3 kUnitMax(0.5f, 0.5f, 0.5f);

// The bounds have half sizes 0.5, 0.5 and 1, and the scale 4, 2, 1 turns them into half extents 2,
// 1, 1. Scale therefore goes into the extents and the axes stay unit length; the first axis is x
// turned by 0.5 radians.
TEST(OrientedBox, TakesCentreAxesAndExtentsFromTheTransform) {
    Matrix4 transform = Matrix4::translation(Vector3(1, 2, 3)) * Matrix4::rotationZ(0.5f) *
                        Matrix4::scale(Vector3(4, 2, 1));
    POrientedBox box(transform, Vector3(0, 0, 0), Vector3(1, 1, 2));
    Vector4 expectedCentre = transform * Point3(0.5f, 0.5f, 1.0f);
    EXPECT_NEAR(box.m_centre.getX(), expectedCentre.getX(), 1e-5f);
    EXPECT_NEAR(box.m_centre.getY(), expectedCentre.getY(), 1e-5f);
    EXPECT_NEAR(box.m_centre.getZ(), expectedCentre.getZ(), 1e-5f);
    EXPECT_NEAR(box.m_halfExtents[0], 2.0f, 1e-5f);
    EXPECT_NEAR(box.m_halfExtents[1], 1.0f, 1e-5f);
    EXPECT_NEAR(box.m_halfExtents[2], 1.0f, 1e-5f);
    for (const Vector3& axis : box.m_axes) {
        EXPECT_NEAR(length(axis), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(box.m_axes[0].getX(), std::cos(0.5f), 1e-5f);
    EXPECT_NEAR(box.m_axes[0].getY(), std::sin(0.5f), 1e-5f);
}

struct OverlapCase {
    const char* what;
    Matrix4 other;
    bool overlaps;
};

TEST(OrientedBox, OverlapsUnlessAnAxisSeparatesByMoreThanTheTolerance) {
    // No face axis separates these two; one cross product does, until the box moves 0.2 closer.
    const float edgeOffset = 0.5f + std::sqrt(0.5f) - 0.09f;
    // Turned 45 degrees about two axes, so that its edges face the unit
    // cube's edge first and only a cross product separates the pair.
    Matrix4 edgeOn = Matrix4::rotationY(0.785398163f) * Matrix4::rotationX(0.785398163f);
    // The limits come from summed half sizes along x: 0.5 + 0.7071 = 1.2071 lies between 1.2 and
    // 1.25 for the turned box, and 2 + 0.5 = 2.5 lies between 2.4 and 2.6 for the scaled one. The
    // edge pair has a reach of 1.2071 on y, so an offset 0.09 short of that still overlaps there.
    const OverlapCase cases[] = {
        {"the same box", Matrix4::identity(), true},
        {"touching faces", Matrix4::translation(Vector3(1, 0, 0)), true},
        {"within the tolerance", Matrix4::translation(Vector3(1.000005f, 0, 0)), true},
        {"just apart", Matrix4::translation(Vector3(1.001f, 0, 0)), false},
        {"far apart", Matrix4::translation(Vector3(0, 0, -10)), false},
        {"inside, small", Matrix4::scale(Vector3(0.1f, 0.1f, 0.1f)), true},
        {"turned 45 degrees, corner in", Matrix4::translation(Vector3(1.2f, 0, 0)) * Matrix4::rotationZ(0.785398163f), true},
        {"turned 45 degrees, corner out", Matrix4::translation(Vector3(1.25f, 0, 0)) * Matrix4::rotationZ(0.785398163f), false},
        {"scaled by 4 reaches 2.4", Matrix4::translation(Vector3(2.4f, 0, 0)) * Matrix4::scale(Vector3(4, 1, 1)), true},
        {"scaled by 4 misses 2.6", Matrix4::translation(Vector3(2.6f, 0, 0)) * Matrix4::scale(Vector3(4, 1, 1)), false},
        {"edge against edge, apart", Matrix4::translation(Vector3(edgeOffset, edgeOffset, 0)) * edgeOn, false},
        {"edge against edge, closer", Matrix4::translation(Vector3(edgeOffset - 0.2f, edgeOffset - 0.2f, 0)) * edgeOn,
         true},
    };
    POrientedBox unit(Matrix4::identity(), kUnitMin, kUnitMax);
    for (const OverlapCase& test : cases) {
        POrientedBox other(test.other, kUnitMin, kUnitMax);
        EXPECT_EQ(unit.intersects(other), test.overlaps) << test.what;
        EXPECT_EQ(other.intersects(unit), test.overlaps) << test.what << ", the other way round";
    }
}

}  // namespace
