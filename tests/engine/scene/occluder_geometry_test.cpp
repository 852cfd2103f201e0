/*
 * Checks the conversion of triangle meshes into convex occluder shapes made of planes, corners and
 * edges. A test edits a known mesh, passes it through the fixture's conversion helper, and then
 * reads back either the resulting shape or a null result. The cluster and the recording sink are
 * the shared state: the first shows what was allocated, the second what was logged. Some refusals
 * must log one exact line and others none, so the sink has to be empty before the step being
 * checked.
 */
#include "engine/scene/occluder_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/shape.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using Zizuz::POccluderGeometry::createOccluderGeometry;
using Zizuz::POccluderGeometry::POccluderGeometryObject;

// Sits between the two bumps used below: a centre raised by 2e-6 is merged into its face, while
// one pushed in by 0.2 makes the mesh non-convex.
constexpr float kShapeTolerance = 1e-5f;

class OccluderGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneGeometryTestsStarted();
        // Clearing comes after start-up, so that lines logged while starting do not count against
        // a test that expects an empty sink or exactly one line.
        m_sink.clear();
    }

    // Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. The
    // filled shape is a local and is gone on return, so the occluder has to hold its own copy of
    // what it needs.
    POccluderGeometryObject* convert(const TestMesh& mesh) {
        Zizuz::PGeometry::PShape shape;
        EXPECT_TRUE(mesh.fill(shape));
        return createOccluderGeometry(m_cluster, shape, kShapeTolerance);
    }

    // Created shapes are allocated here. GoogleTest builds a new fixture for each test, so a test
    // starts with no instance lists of its own making.
    Zizuz::PCluster m_cluster;
    RecordingSink m_sink;
};

TEST_F(OccluderGeometry, TheUnitCubeBecomesSixFacesEightCornersAndTwelveEdges) {
    POccluderGeometryObject* cube = nullptr;
    ASSERT_EQ(Zizuz::POccluderGeometry::createOccluderCube(m_cluster, cube), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->m_planeCount, 6u);
    EXPECT_EQ(cube->m_vertexCount, 8u);
    EXPECT_EQ(cube->m_edgeCount, 12u);
    EXPECT_EQ(cube->getSize(), 352u);
    Zizuz::PInstanceList* list = m_cluster.findInstanceList(cube);
    ASSERT_NE(list, nullptr);
    // The planes, corners and edges follow the object in the same allocation. The list's objects
    // plus its spare bytes must therefore equal getSize(): less would let the payload overrun,
    // more would waste room.
    EXPECT_EQ(list->m_count * sizeof(POccluderGeometryObject) + list->m_spare, 352u) << "room for exactly the payload";
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(cube->getMinBounds()[axis], -0.5f);
        EXPECT_EQ(cube->getMaxBounds()[axis], 0.5f);
    }

    // Rounding to integers lets the set compare directions despite float error: a normal of (0,
    // 0.9999999, 0) is stored as (0, 1, 0). Six distinct entries mean that no face direction was
    // produced twice.
    std::set<std::tuple<int, int, int>> normals;
    for (std::uint32_t plane = 0; plane < cube->m_planeCount; ++plane) {
        const Vector3 n = cube->getPlaneNormal(plane);
        EXPECT_NEAR(Zizuz::Math::length(n), 1.0f, 1e-6f);
        // A plane holds the points with dot(normal, p) = distance. For the top face, (0, 1, 0)
        // with y = 0.5 gives +0.5; an inward normal (0, -1, 0) would give -0.5 and fail here.
        EXPECT_NEAR(cube->getPlaneDistance(plane), 0.5f, 1e-6f) << "outward normals of a centred unit cube";
        normals.insert({static_cast<int>(std::lround(n.getX())), static_cast<int>(std::lround(n.getY())),
                        static_cast<int>(std::lround(n.getZ()))});
    }
    EXPECT_EQ(normals.size(), 6u);
    // Planes are stored in blocks of four, so six planes take two blocks and leave slots 6 and 7
    // as padding.
    for (std::uint32_t slot = 6; slot < 8; ++slot) {
        EXPECT_EQ(cube->getPlaneNormal(slot).getX(), 0.0f);
        EXPECT_EQ(cube->getPlaneDistance(slot), 0.0f) << "unused slots of the last block are zero";
    }

    const TestMesh mesh = unitCubeMesh();
    for (std::uint32_t vertex = 0; vertex < 8; ++vertex) {
        EXPECT_EQ(cube->getVertices()[vertex].getX(), mesh.m_positions[vertex].getX()) << "mesh order kept";
        EXPECT_EQ(cube->getVertices()[vertex].getZ(), mesh.m_positions[vertex].getZ());
        EXPECT_EQ(cube->getVertices()[vertex][3], 0.0f);
    }
    // Twelve edges have 24 ends, which spread over eight corners as three each. A missing or
    // doubled edge would upset this tally even if the edge count were right.
    std::uint32_t edgesAtVertex[8] = {};
    for (std::uint32_t edge = 0; edge < cube->m_edgeCount; ++edge) {
        // Both edge arrays hold two bytes per edge: edge 5 uses entries 10 and 11 of the plane
        // array for its faces and the same entries of the vertex array for its ends.
        const std::uint8_t planes[2] = {cube->getEdgePlanes()[2 * edge], cube->getEdgePlanes()[2 * edge + 1]};
        EXPECT_NE(planes[0], planes[1]);
        for (std::uint32_t end = 0; end < 2; ++end) {
            const std::uint8_t vertex = cube->getEdgeVertices()[2 * edge + end];
            // This has to stop the test on failure, because the value indexes an array of eight on
            // the next line.
            ASSERT_LT(vertex, 8u);
            ++edgesAtVertex[vertex];
            const Vector3 p(cube->getVertices()[vertex]);
            for (std::uint8_t plane : planes) {
                EXPECT_NEAR(Zizuz::Math::dot(cube->getPlaneNormal(plane), p), cube->getPlaneDistance(plane), 1e-6f)
                    << "an edge lies in both of its faces";
            }
        }
    }
    for (std::uint32_t count : edgesAtVertex) {
        EXPECT_EQ(count, 3u);
    }
    EXPECT_TRUE(m_sink.lines().empty());
}

TEST_F(OccluderGeometry, OpenNonConvexAndInsideOutMeshesAreRefusedWithAWarning) {
    TestMesh open = unitCubeMesh();
    // The cube has 12 triangles, or 36 indices. Keeping 33 drops the last triangle and leaves its
    // three edges with one neighbour each.
    open.m_indices.resize(33);
    TestMesh dented = unitCubeMesh();
    // The top face (y = 0.5) becomes a fan around a centre pushed into the cube.
    dented.m_indices.erase(dented.m_indices.begin(), dented.m_indices.begin() + 6);
    // The new position gets index 8. The fan reuses corners 0 to 3, so the surface stays closed
    // and convexity is the one thing broken.
    dented.m_positions.emplace_back(0.0f, 0.3f, 0.0f);
    dented.m_indices.insert(dented.m_indices.end(), {0, 1, 8, 1, 2, 8, 2, 3, 8, 3, 0, 8});
    TestMesh insideOut = unitCubeMesh();
    // Swapping two corners of each triangle reverses its winding. The mesh stays closed, but its
    // face normals now point inwards, so it is reported as non-convex and not as open.
    for (std::size_t corner = 0; corner < insideOut.m_indices.size(); corner += 3) {
        std::swap(insideOut.m_indices[corner + 1], insideOut.m_indices[corner + 2]);
    }
    TestMesh outOfRange = unitCubeMesh();
    // Valid indices run from 0 to 7, so 8 is the smallest one out of range.
    outOfRange.m_indices[4] = 8;

    const struct {
        const char* m_case;
        TestMesh m_mesh;
        const char* m_warning;
    } cases[] = {
        {"open", open, "Mesh is not closed - cannot create occluder geometry\n"},
        {"dented", dented, "Mesh is not convex - cannot create occluder geometry\n"},
        {"inside out", insideOut, "Mesh is not convex - cannot create occluder geometry\n"},
        {"index past the vertices", outOfRange, "Mesh index 8 is outside its 8 vertices - cannot create occluder geometry\n"},
    };
    for (const auto& refused : cases) {
        // Without this, the count of one line below would include the warnings of the earlier
        // cases.
        m_sink.clear();
        EXPECT_EQ(convert(refused.m_mesh), nullptr) << refused.m_case;
        ASSERT_EQ(m_sink.lines().size(), 1u) << refused.m_case;
        EXPECT_EQ(m_sink.lines()[0], refused.m_warning);
        EXPECT_EQ(m_sink.levels()[0], 1u);
    }
    // Checked after all four cases, so a shape that was allocated first and then abandoned on
    // refusal would show up here.
    EXPECT_TRUE(m_cluster.m_instanceLists.isEmpty()) << "nothing is created for a refused mesh";
}

TEST_F(OccluderGeometry, InconsistentWindingAndTooManyFacesAreRefusedSilently) {
    TestMesh twice;
    twice.m_positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Both triangles run along the shared edge from 0 to 1, while neighbours with matching winding
    // run along it in opposite directions. The mesh is open as well, yet no warning is expected,
    // so the winding fault must end the conversion before the closedness warning is logged.
    twice.m_indices = {0, 1, 2, 0, 1, 3};
    EXPECT_EQ(convert(twice), nullptr);
    TestMesh shared = twice;
    // The first two triangles use the edge as 0-1 and 1-0, which is a proper pair. The third
    // claims the same edge again and has no free side left.
    shared.m_indices = {0, 1, 2, 1, 0, 3, 0, 1, 3};
    EXPECT_EQ(convert(shared), nullptr) << "an edge with a third triangle";
    // An edge names its faces and corners with bytes, which can tell at most 256 apart. A prism
    // with n sides has n + 2 faces and 2n corners, so 300 sides exceed the limit and 100 sides
    // stay below it.
    EXPECT_EQ(convert(prismMesh(300)), nullptr) << "302 faces and 600 corners do not fit byte indices";
    EXPECT_TRUE(m_sink.lines().empty());
    ASSERT_NE(convert(prismMesh(100)), nullptr) << "102 faces and 200 corners do";
}

TEST_F(OccluderGeometry, AlmostCoplanarTrianglesMergeAndTheirInnerVertexGoes) {
    TestMesh tessellated = unitCubeMesh();
    tessellated.m_indices.erase(tessellated.m_indices.begin(), tessellated.m_indices.begin() + 6);
    // The centre is 2e-6 above the face, inside the 1e-5 tolerance. The four fan triangles become
    // one face, and with no edge left at the ninth position, eight corners remain.
    tessellated.m_positions.emplace_back(0.0f, 0.5f + 2e-6f, 0.0f);
    tessellated.m_indices.insert(tessellated.m_indices.end(), {0, 1, 8, 1, 2, 8, 2, 3, 8, 3, 0, 8});
    POccluderGeometryObject* shape = convert(tessellated);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_planeCount, 6u);
    EXPECT_EQ(shape->m_vertexCount, 8u);
    EXPECT_EQ(shape->m_edgeCount, 12u);
    // An exact comparison: taking the bounds from the input positions would give slightly more
    // than 0.5.
    EXPECT_EQ(shape->getMaxBounds().getY(), 0.5f) << "the inner vertex does not count for the bounds";
}

TEST_F(OccluderGeometry, PositionsThatCannotBeUnpackedAreRefused) {
    // Built by hand and not with convert(), because the vertex stream has to be replaced after the
    // mesh has filled the shape.
    Zizuz::PGeometry::PShape shape;
    ASSERT_TRUE(unitCubeMesh().fill(shape));
    // Vertices without a data type (52) hold no positions.
    const std::uint16_t halves[8 * 3] = {};
    // Setting the stream succeeds; the failure is expected later, when the conversion tries to
    // read positions from it.
    ASSERT_EQ(shape.setVertices(halves, 8, 52), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(createOccluderGeometry(m_cluster, shape, kShapeTolerance), nullptr);
    ASSERT_EQ(m_sink.lines().size(), 1u);
    EXPECT_EQ(m_sink.lines()[0], "Could not unpack mesh vertex stream\n");
}

TEST_F(OccluderGeometry, InstancesBuiltByTheirClassReferToTheDefaultShape) {
    Zizuz::PClassDescriptor* instanceClass =
        Zizuz::POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor();
    EXPECT_TRUE(instanceClass->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor));
    // The class has no default constructor, but the reflection can still supply a default
    // instance. Its occluder is the default instance of the shape class and not null, while its
    // matrix stays null.
    auto* placeholder = static_cast<Zizuz::POccluderGeometry::POccluderGeometryInstance*>(
        Zizuz::PClassDescriptor::getDefaultInstance(instanceClass));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_occluder,
              Zizuz::PClassDescriptor::getDefaultInstance(POccluderGeometryObject::getStaticClassDescriptor()));
    EXPECT_EQ(placeholder->m_localToWorldMatrix, nullptr);
    Zizuz::PClassDescriptor* shapeClass = POccluderGeometryObject::getStaticClassDescriptor();
    EXPECT_TRUE(shapeClass->hasFlag(Zizuz::PClassDescriptor::kFlagHeader));
    EXPECT_TRUE(shapeClass->hasFlag(Zizuz::PClassDescriptor::kFlagPackedChildren));
    EXPECT_EQ(shapeClass->m_alignment, 16u);
}

}  // namespace
