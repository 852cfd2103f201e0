/*
 * Checks the planes that bound the volume hidden behind an occluder as seen from a camera. A test
 * places the eye, calls buildOcclusionPlanes and reads the result from blocks of four planes,
 * where the returned pointer marks the end of the blocks written. A separate cap block closes the
 * volume on the far side of the shape. The fixture fills the output with a marker value first, so
 * that untouched blocks can be recognised. The debug line buffer is shared beyond the fixture and
 * must be detached after use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cluster.h"
#include "engine/lighting/occluder_debug_lines.h"
#include "engine/rendering/camera.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::POccluderGeometry::buildOcclusionPlanes;
using Zizuz::POccluderGeometry::POccluderGeometryInstance;
using Zizuz::POccluderGeometry::POccluderGeometryObject;
using Zizuz::POccluderGeometry::POccluderPlaneBlock;

struct Plane {
    // Points p on the plane satisfy dot(m_normal, p) = m_distance.
    Vector3 m_normal;
    float m_distance;
};

// A block stores four planes by component, so a slot number splits into block and lane: slot 5 is
// lane 1 of block 1. The caller must stay within the blocks it passes.
Plane planeAt(const POccluderPlaneBlock* blocks, std::uint32_t slot) {
    const POccluderPlaneBlock& block = blocks[slot / 4];
    return {Vector3(block.m_x[slot % 4], block.m_y[slot % 4], block.m_z[slot % 4]), block.m_d[slot % 4]};
}

// Silhouette planes face into the volume they bound.
bool inside(const Plane& plane, const Vector3& point, float slack = 1e-4f) {
    // Corners on the silhouette lie exactly on a plane, so the slack keeps rounding from pushing
    // them out.
    return Zizuz::Math::dot(plane.m_normal, point) >= plane.m_distance - slack;
}

class OcclusionPlanes : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneGeometryTestsStarted();
        ASSERT_EQ(Zizuz::POccluderGeometry::createOccluderCube(m_cluster, m_cube), Zizuz::ZE_RESULT_NO_ERROR);
        // The camera keeps a pointer to m_eye, so placeEye() can move the eye later without
        // touching the camera again.
        m_camera.m_localToWorldMatrix = &m_eye;
        for (POccluderPlaneBlock& block : m_blocks) {
            // Seven is a marker: a block that still holds it was not written by the call under
            // test.
            block = POccluderPlaneBlock{{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}, {7, 7, 7, 7}};
        }
    }
    // One test attaches a vector local to its body. Detaching here, which also happens when an
    // assertion ends that test early, keeps later calls from writing into freed memory.
    void TearDown() override { Zizuz::PRendering::getOccluderDebugLineBuffer().attach(nullptr, 0); }

    void placeEye(const Vector3& position) { m_eye.setMatrix(Matrix4::translation(position)); }

    Zizuz::PCluster m_cluster;
    POccluderGeometryObject* m_cube = nullptr;
    Zizuz::PWorldMatrix m_eye;
    Zizuz::PCamera m_camera;
    // Three blocks hold twelve planes, the largest number a call is expected to write.
    POccluderPlaneBlock m_blocks[3];
    POccluderPlaneBlock m_cap;
};

TEST_F(OcclusionPlanes, AnEyeInsideSeesNoSilhouette) {
    POccluderGeometryInstance instance(m_cube);
    // From inside, all six faces point away from the eye. A silhouette edge needs one face turned
    // towards the eye and one turned away, so there is none, and the returned end equals the
    // start.
    placeEye(Vector3(0.1f, -0.2f, 0.3f));
    EXPECT_EQ(buildOcclusionPlanes(instance, m_camera, m_blocks, &m_cap), m_blocks);
    EXPECT_EQ(m_blocks[0].m_x[0], 7.0f) << "nothing is written";
}

TEST_F(OcclusionPlanes, AViewOfTheFrontFaceGivesFourPlanesAndACapThroughTheFarCorner) {
    POccluderGeometryInstance instance(m_cube);
    const Vector3 eye(0.0f, 0.0f, 5.0f);
    placeEye(eye);
    // At z = 5 the eye is in front of the +z face alone. Its four edges border faces turned away,
    // which gives four planes and fills exactly one block.
    ASSERT_EQ(buildOcclusionPlanes(instance, m_camera, m_blocks, &m_cap), m_blocks + 1);
    const TestMesh mesh = unitCubeMesh();
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        const Plane plane = planeAt(m_blocks, slot);
        EXPECT_NEAR(Zizuz::Math::length(plane.m_normal), 1.0f, 1e-5f);
        EXPECT_NEAR(Zizuz::Math::dot(plane.m_normal, eye), plane.m_distance, 1e-4f) << "through the eye";
        for (const Vector3& corner : mesh.m_positions) {
            EXPECT_TRUE(inside(plane, corner)) << "slot " << slot;
        }
        EXPECT_TRUE(inside(plane, Vector3(0.0f, 0.0f, -20.0f))) << "what lies behind the cube is in the volume";
    }
    bool besideIsOut = false;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        // The front face is 4.5 from the eye and 0.5 wide to each side. At z = -20, a distance of
        // 25, the volume reaches 25 / 4.5 * 0.5, about 2.78, so x = 3 lies just outside.
        besideIsOut = besideIsOut || !inside(planeAt(m_blocks, slot), Vector3(3.0f, 0.0f, -20.0f));
    }
    EXPECT_TRUE(besideIsOut);
    EXPECT_EQ(m_blocks[1].m_x[0], 7.0f) << "one block only";

    // All four corners at z = -0.5 are equally far from this eye, so the test also fixes which of
    // them the cap takes.
    const Vector3 farCorner(-0.5f, -0.5f, -0.5f);
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        const Plane cap = planeAt(&m_cap, slot);
        EXPECT_NEAR(Zizuz::Math::dot(cap.m_normal, farCorner), cap.m_distance, 1e-6f);
    }
    // The slot order of the cap matters here: lane 2 is the z plane. Its distance is -0.5, so z =
    // -20 falls behind it and the cube's centre at z = 0 in front.
    const Plane back = planeAt(&m_cap, 2);
    EXPECT_EQ(back.m_normal.getZ(), 1.0f) << "the cap on the far face faces the eye";
    EXPECT_LE(Zizuz::Math::dot(back.m_normal, Vector3(0, 0, -20)), back.m_distance) << "what lies behind is past it";
    EXPECT_GT(Zizuz::Math::dot(back.m_normal, Vector3(0, 0, 0)), back.m_distance);
    // Three planes meet at the corner and the fourth lane is filler. With a zero normal and
    // distance, the test in inside() reads 0 >= 0 and so excludes no point.
    const Plane unused = planeAt(&m_cap, 3);
    EXPECT_EQ(Zizuz::Math::lengthSqr(unused.m_normal), 0.0f);
    EXPECT_EQ(unused.m_distance, 0.0f);
}

TEST_F(OcclusionPlanes, ThePlacedShapeIsSeenWhereItsWorldMatrixPutsIt) {
    Zizuz::PWorldMatrix placement;
    // Scale applies first, then the turn, then the move. The top face ends up at y = 1 + 3 * 0.5 =
    // 2.5, and the eye at y = 9 is straight above its centre, so the side faces stay hidden.
    placement.setMatrix(Matrix4(Matrix3::rotationY(0.4f) * Matrix3::scale(Vector3(2, 3, 2)), Vector3(10, 1, -4)));
    POccluderGeometryInstance instance(m_cube);
    instance.m_localToWorldMatrix = &placement;
    const Vector3 eye(10.0f, 9.0f, -4.0f);
    placeEye(eye);
    POccluderPlaneBlock* end = buildOcclusionPlanes(instance, m_camera, m_blocks, &m_cap);
    ASSERT_EQ(end, m_blocks + 1) << "from above, the four edges of the top face";
    const Matrix4 world = placement.getMatrix().toMatrix4();
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        const Plane plane = planeAt(m_blocks, slot);
        EXPECT_NEAR(Zizuz::Math::dot(plane.m_normal, eye), plane.m_distance, 1e-3f);
        for (const Vector3& corner : unitCubeMesh().m_positions) {
            // The planes are in world space, so the corners must go through the same matrix first.
            // The slack is wider than the default because larger coordinates carry larger rounding
            // errors.
            EXPECT_TRUE(inside(plane, (world * Zizuz::Math::Point3(corner)).getXYZ(), 1e-3f)) << "slot " << slot;
        }
    }
}

TEST_F(OcclusionPlanes, AtMostTwelveSilhouettePlanesAreBuilt) {
    Zizuz::PGeometry::PShape mesh;
    ASSERT_TRUE(prismMesh(16).fill(mesh));
    POccluderGeometryObject* prism = Zizuz::POccluderGeometry::createOccluderGeometry(m_cluster, mesh, 1e-5f);
    ASSERT_NE(prism, nullptr);
    std::vector<Zizuz::PRendering::POccluderDebugLineBuffer::Point> lines(100);
    // The buffer writes into this vector, which has room for 100 points; the 44 expected below
    // fit.
    Zizuz::PRendering::getOccluderDebugLineBuffer().attach(lines.data(), 100);

    POccluderGeometryInstance instance(prism);
    const Vector3 eye(0.0f, 6.0f, 0.0f);
    placeEye(eye);
    // Four silhouette edges get no plane. The returned end is then exactly the end of m_blocks, so
    // a thirteenth plane would write past the array.
    ASSERT_EQ(buildOcclusionPlanes(instance, m_camera, m_blocks, &m_cap), m_blocks + 3)
        << "sixteen rim edges, twelve planes";
    for (std::uint32_t slot = 0; slot < 12; ++slot) {
        const Plane plane = planeAt(m_blocks, slot);
        EXPECT_NEAR(Zizuz::Math::length(plane.m_normal), 1.0f, 1e-5f) << slot;
        EXPECT_NEAR(Zizuz::Math::dot(plane.m_normal, eye), plane.m_distance, 1e-4f) << slot;
    }
    // A drawn plane adds four points, so eleven planes give 44.
    EXPECT_EQ(Zizuz::PRendering::getOccluderDebugLineBuffer().getPointCount(), 11u * 4) << "every plane but the twelfth";
    const Plane first = planeAt(m_blocks, 0);
    EXPECT_EQ(lines[0].getW(), 1.0f);
    // Points 2 and 3 of a plane's four form the segment that shows its normal. The normal has
    // length one, so the tip is one unit from the middle.
    const Vector3 middle = lines[2].getXYZ();
    const Vector3 tip = lines[3].getXYZ();
    EXPECT_NEAR(Zizuz::Math::dist(Zizuz::Math::Point3(tip), Zizuz::Math::Point3(middle + first.m_normal)), 0.0f, 1e-5f)
        << "the short segment runs along the plane's normal";
}

}  // namespace
