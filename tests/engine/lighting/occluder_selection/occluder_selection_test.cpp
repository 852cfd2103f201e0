// Occluder selection: the screen coverage of a box and its clipping, the
// frustum and ray tests, gathering with its exclusions and array handling,
// and the choice of at most four occluders that do not hide each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/shape.h"
#include "engine/lighting/occluder_debug_lines.h"
#include "engine/lighting/occluder_selection/occluder_coverage.h"
#include "engine/lighting/occluder_selection/occluder_selection.h"
#include "engine/rendering/camera.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using POccluderGeometry::POccluderGeometryInstance;
using POccluderGeometry::POccluderGeometryObject;

// Put into placements to imitate damaged data. A comparison with NaN is false, so range checks
// written as "at least 0 and at most 1" reject it as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Holds a camera and a growing list of cube instances. A test adds its occluders, gathers
// candidates from them and passes these to sorting and selection. Candidates point into
// m_instances, so the occluders have to be added before gathering: another one may move the
// vector's storage and leave earlier candidates dangling.
class OccluderSelection : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureSceneTestsStarted();
        ASSERT_EQ(POccluderGeometry::createOccluderCube(m_cluster, m_cube), ZE_RESULT_NO_ERROR);
        placeCamera(Matrix4::identity());
    }
    // At the eye's placement, looking along its -z.
    void placeCamera(const Matrix4& world) {
        // The camera's matrices are set together, because the view-projection is the projection
        // times the inverse of the eye's placement. Changing the placement alone would leave the
        // frustum tests looking from the old position. The camera keeps a pointer to m_eye, which
        // lives as long as the fixture.
        m_eye.setMatrix(world);
        m_camera.m_localToWorldMatrix = &m_eye;
        m_camera.m_projectionMatrix = Matrix4::perspective(1.2f, 1.0f, 0.5f, 500.0f);
        m_camera.m_viewProjectionMatrix = m_camera.m_projectionMatrix * Math::affineInverse(world);
    }
    // A unit cube stretched to size and centred at the point.
    POccluderGeometryInstance& addOccluder(const Vector3& centre, const Vector3& size) {
        // Each matrix is allocated on its own, so the pointer held by an instance stays valid when
        // the vector of matrices grows.
        m_matrices.emplace_back(new PWorldMatrix());
        m_matrices.back()->setMatrix(Matrix4::translation(centre) * Matrix4::scale(size));
        m_instances.emplace_back(m_cube);
        m_instances.back().m_localToWorldMatrix = m_matrices.back().get();
        // The reference is good until the next occluder is added, which may reallocate the vector.
        return m_instances.back();
    }
    // Passes the instance size as the stride and copies the result out of the engine's array,
    // which ends with this call. The candidates themselves still point at the fixture's instances.
    std::vector<POccluderCandidate> gather(const POccluderExclusionSegment* segment = nullptr) {
        PArray<POccluderCandidate> candidates;
        EXPECT_EQ(gatherOccluderCandidates(candidates, m_instances.data(), static_cast<std::uint32_t>(m_instances.size()),
                                           sizeof(POccluderGeometryInstance), m_camera, segment),
                  ZE_RESULT_NO_ERROR);
        return std::vector<POccluderCandidate>(candidates.begin(), candidates.end());
    }
    // The coverage function takes the placement and its inverse side by side, and this helper
    // keeps the two consistent.
    float coverageOf(const Vector3& minimum, const Vector3& maximum, const Matrix4& world = Matrix4::identity()) const {
        return computeBoxScreenCoverage(minimum, maximum, m_camera, world, Math::affineInverse(world));
    }

    PCluster m_cluster;
    POccluderGeometryObject* m_cube = nullptr;
    PWorldMatrix m_eye;
    PCamera m_camera;
    std::vector<std::unique_ptr<PWorldMatrix>> m_matrices;
    std::vector<POccluderGeometryInstance> m_instances;
};

TEST_F(OccluderSelection, CoverageOfASilhouette) {
    // A face turned to the eye covers its projected rectangle.
    const float p00 = m_camera.m_projectionMatrix.getElem(0, 0);
    const float p11 = m_camera.m_projectionMatrix.getElem(1, 1);
    // The near face spans x and y from -1 to 1 at distance 9.5, so it is 2 * p00 / 9.5 wide and 2
    // * p11 / 9.5 high in projected units. The whole screen is 2 by 2 in those units, and dividing
    // by 4 turns the area into a fraction of the screen.
    const float facing = (2.0f * p00 / 9.5f) * (2.0f * p11 / 9.5f) / 4.0f;
    EXPECT_NEAR(coverageOf(Vector3(-1, -1, -10.5f), Vector3(1, 1, -9.5f)), facing, 1e-5f);
    // A sheet moved so that its right half leaves the screen (its side
    // faces, seen too, are too thin to count).
    const float right = 9.5f / p00;
    // A point with x = 9.5 / p00 at distance 9.5 projects to exactly 1, the right border. The
    // sheet reaches one unit to either side of it, so half of its area is clipped away.
    EXPECT_NEAR(coverageOf(Vector3(right - 1.0f, -1, -9.5001f), Vector3(right + 1.0f, 1, -9.5f)), facing / 2.0f, 1e-5f);
    // Coverage is clipped to the screen and so ends at 1 for a box larger than the view and at 0
    // for one outside it. A box with corners behind the eye cannot be projected as a plain outline
    // and counts as full coverage, as does a box that contains the eye.
    const struct {
        const char* m_name;
        Vector3 m_minimum;
        Vector3 m_maximum;
        float m_coverage;
    } cases[] = {
        {"past all four borders", Vector3(-100, -100, -5.5f), Vector3(100, 100, -4.5f), 1.0f},
        {"a corner behind the eye", Vector3(2, -1, -10), Vector3(3, 1, 10), 1.0f},
        {"wholly beyond the right border", Vector3(50, -1, -11), Vector3(52, 1, -9), 0.0f},
        {"wholly below the bottom border", Vector3(-1, -60, -11), Vector3(1, -58, -9), 0.0f},
        {"the eye inside", Vector3(-1, -1, -1), Vector3(1, 1, 1), 1.0f},
        {"the eye on a face (bounds inclusive)", Vector3(-1, -1, 0), Vector3(1, 1, 1), 1.0f},
    };
    for (const auto& box : cases) {
        EXPECT_FLOAT_EQ(coverageOf(box.m_minimum, box.m_maximum), box.m_coverage) << box.m_name;
    }
    // A damaged placement gives a number the sort can use.
    const Matrix4 broken = Matrix4::scale(Vector3(kNaN, 1, 1));
    const float damaged = coverageOf(Vector3(-1, -1, -11), Vector3(1, 1, -9), broken);
    // Both comparisons are false for NaN, so this demands a real number and not merely one inside
    // the range. Sorting by a NaN would have no consistent order.
    EXPECT_TRUE(damaged >= 0.0f && damaged <= 1.0f) << damaged;
}

TEST_F(OccluderSelection, ClippingEmitsTheCrossingBeforeTheInsideVertex) {
    // A square from x = 0 to 2 against x <= 1.
    const PClipVertex square[4] = {{0, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 0, 1}, {0, 1, 0, 1}};
    PClipVertex out[8];
    std::uint32_t count = 0;
    // The function gives a signed distance, and vertices where it is negative are kept. The
    // corners at x = 0 have -1 and those at x = 2 have +1, so the crossings lie halfway, at x = 1.
    // The two outside corners are replaced by two crossings and the count stays 4.
    clipPolygonByPlane(square, 4, out, &count, 8, [](const PClipVertex& v) { return v.getX() - 1.0f; });
    ASSERT_EQ(count, 4u);
    const float expected[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::uint32_t index = 0; index < 4; ++index) {
        EXPECT_FLOAT_EQ(out[index].getX(), expected[index][0]) << index;
        EXPECT_FLOAT_EQ(out[index].getY(), expected[index][1]) << index;
    }
    // The count still holds 4 from the call before, so 0 shows that an empty polygon resets it.
    clipPolygonByPlane(square, 0, out, &count, 8, [](const PClipVertex& v) { return v.getX(); });
    EXPECT_EQ(count, 0u);
    // The full result has four vertices. With room for two, the output stops there and writes no
    // further.
    clipPolygonByPlane(square, 4, out, &count, 2, [](const PClipVertex& v) { return v.getX() - 1.0f; });
    EXPECT_EQ(count, 2u) << "no more than the room given";
}

TEST_F(OccluderSelection, FrustumAndRayTests) {
    const Matrix4& clip = m_camera.m_viewProjectionMatrix;
    EXPECT_TRUE(isBoxInFrustum(Vector3(-1, -1, -11), Vector3(1, 1, -9), clip));
    EXPECT_FALSE(isBoxInFrustum(Vector3(-1, -1, 9), Vector3(1, 1, 11), clip)) << "behind the eye";
    EXPECT_TRUE(isBoxInFrustum(Vector3(-1, -1, -11), Vector3(100, 1, -9), clip)) << "straddling the right plane";
    // The box spans 0 to 1 on each axis. From x = -5 along +x it is entered at 5 and left at 6.
    // The diagonal ray is within the x range from about 8.3 to 10 but within the y range just up
    // to 0.625, and as the two intervals do not meet it misses.
    const struct {
        const char* m_name;
        Vector3 m_origin;
        Vector3 m_direction;
        bool m_hit;
        float m_near;
        float m_far;
    } rays[] = {
        {"straight through", Vector3(-5, 0.5f, 0.5f), Vector3(1, 0, 0), true, 5.0f, 6.0f},
        {"parallel to y and z, beside the box: those axes are not tested", Vector3(-5, 2, 0.5f), Vector3(1, 0, 0), true, 5.0f, 6.0f},
        {"away from the box", Vector3(5, 0.5f, 0.5f), Vector3(1, 0, 0), false, 0, 0},
        {"diagonally past", Vector3(-5, 0.5f, 0.5f), Vector3(0.6f, 0.8f, 0), false, 0, 0},
    };
    for (const auto& ray : rays) {
        // -1 is a value that none of the hits produces, so it shows whether a miss left the
        // outputs untouched.
        float tNear = -1.0f;
        float tFar = -1.0f;
        EXPECT_EQ(intersectRayWithBox(Matrix4::identity(), Vector3(0, 0, 0), Vector3(1, 1, 1), ray.m_origin, ray.m_direction, &tNear,
                                      &tFar),
                  ray.m_hit)
            << ray.m_name;
        if (ray.m_hit) {
            EXPECT_FLOAT_EQ(tNear, ray.m_near) << ray.m_name;
            EXPECT_FLOAT_EQ(tFar, ray.m_far) << ray.m_name;
        } else {
            EXPECT_EQ(tNear, -1.0f) << "nothing stored on a miss: " << ray.m_name;
        }
    }
    // Both outputs are optional: with null for each, the call still reports the hit.
    EXPECT_TRUE(intersectRayWithBox(Matrix4::identity(), Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(-5, 0.5f, 0.5f),
                                    Vector3(1, 0, 0), nullptr, nullptr));
}

// The third box spans z = 0 to 1 and the eye sits at z = 0, which counts as inside. Its coverage
// would be 1, the highest there is, so leaving it out has to happen in gathering; ranking by
// coverage would put it first.
TEST_F(OccluderSelection, GatheringSkipsTheBoxesTheEyeIsInOrCannotSee) {
    addOccluder(Vector3(0, 0, -10), Vector3(4, 4, 1));  // in view
    addOccluder(Vector3(0, 0, 10), Vector3(4, 4, 1));   // behind the eye
    addOccluder(Vector3(0, 0, 0.5f), Vector3(2, 2, 1)); // the eye on its face
    const std::vector<POccluderCandidate> found = gather();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_instance, &m_instances[0]);
    EXPECT_GT(found[0].m_coverage, 0.0f);
    EXPECT_LE(found[0].m_coverage, 1.0f);
}

TEST_F(OccluderSelection, AnExclusionSegmentDropsOnlyTheBoxesItPassesThrough) {
    // The box spans x = 2 .. 5 at z = -20.
    addOccluder(Vector3(3.5f, 0, -20), Vector3(3, 1, 1));
    // A box is dropped when the segment both enters and leaves it within its own length. From x =
    // 3 the entry lies 1 behind the start, and from x = -6 the exit lies at 11 of a length of 10,
    // so both boxes stay. With an end inside the box, one side of it is never crossed.
    const struct {
        const char* m_name;
        Vector3 m_start;
        Vector3 m_end;
        bool m_kept;
    } segments[] = {
        {"enters at 2 and leaves at 5 of 10", Vector3(0, 0, -20), Vector3(10, 0, -20), false},
        {"starts inside the box", Vector3(3, 0, -20), Vector3(13, 0, -20), true},
        {"ends inside the box", Vector3(-6, 0, -20), Vector3(4, 0, -20), true},
        {"passes beside it", Vector3(0, 3, -20), Vector3(10, 3.5f, -20), true},
        // Axes the segment does not move along are not tested.
        {"parallel beside it", Vector3(0, 3, -20), Vector3(10, 3, -20), false},
        {"of no length, inside the box", Vector3(3, 0, -20), Vector3(3, 0, -20), true},
    };
    for (const auto& segment : segments) {
        const POccluderExclusionSegment exclusion{segment.m_start, segment.m_end};
        const std::vector<POccluderCandidate> found = gather(&exclusion);
        EXPECT_EQ(found.size(), segment.m_kept ? 1u : 0u) << segment.m_name;
        // The candidate must also have a usable coverage. The segment of no length is the delicate
        // case, since it has no direction to normalise.
        if (!found.empty()) {
            EXPECT_FALSE(std::isnan(found[0].m_coverage)) << segment.m_name;
        }
    }
}

TEST_F(OccluderSelection, GatheringKeepsToTheArraysStorage) {
    addOccluder(Vector3(0, 0, -10), Vector3(4, 4, 1));
    addOccluder(Vector3(8, 0, -30), Vector3(4, 4, 1));
    POccluderCandidate room[2] = {};
    PArray<POccluderCandidate> borrowed;
    // The count and the ownership mark share one word: 2 elements, with the bit set that says the
    // storage belongs to someone else. The array may use room but must not free it.
    borrowed.adopt(room, 2 | PArray<POccluderCandidate>::kNotOwned);
    // A stride of 0 and a null instance array change nothing.
    EXPECT_EQ(gatherOccluderCandidates(borrowed, m_instances.data(), 2, 0, m_camera, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(gatherOccluderCandidates(borrowed, nullptr, 2, sizeof(POccluderGeometryInstance), m_camera, nullptr), ZE_RESULT_NO_ERROR);
    // Still the same storage and count 2, which shows that the two calls above returned before
    // touching the array.
    EXPECT_EQ(borrowed.m_els, room);
    EXPECT_EQ(borrowed.count(), 2u);
    ASSERT_EQ(gatherOccluderCandidates(borrowed, m_instances.data(), 2, sizeof(POccluderGeometryInstance), m_camera, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(borrowed.m_els, room) << "borrowed storage that holds them is used";
    EXPECT_EQ(borrowed.count(), 2u);
    EXPECT_FALSE(borrowed.isOwned());
    // The candidates were written straight into the caller's array, in the order of the instances.
    EXPECT_EQ(room[1].m_instance, &m_instances[1]);
    // Count 0 keeps the mark; the storage stays the caller's.
    ASSERT_EQ(gatherOccluderCandidates(borrowed, m_instances.data(), 0, sizeof(POccluderGeometryInstance), m_camera, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(borrowed.count(), 0u);
    EXPECT_FALSE(borrowed.isOwned());
    // Lets go of the local array, so that borrowed no longer refers to it.
    borrowed.adopt(nullptr, 0);
    // Too little room: owned storage of the array's own.
    PArray<POccluderCandidate> grown;
    ASSERT_EQ(gatherOccluderCandidates(grown, m_instances.data(), 2, sizeof(POccluderGeometryInstance), m_camera, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(grown.count(), 2u);
    EXPECT_TRUE(grown.isOwned());
    // Nothing found frees owned storage.
    placeCamera(Matrix4::translation(Vector3(0, 0, 500)) * Matrix4::rotationY(3.14159265f));
    // The camera now stands at z = 500 and has been turned half round, so it looks along +z with
    // both boxes behind it. No candidate is found, and the array gives up the storage it owned;
    // borrowed storage above kept its mark instead.
    ASSERT_EQ(gatherOccluderCandidates(grown, m_instances.data(), 2, sizeof(POccluderGeometryInstance), m_camera, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(grown.count(), 0u);
    EXPECT_EQ(grown.m_els, nullptr);
}

TEST_F(OccluderSelection, GatheringStartsTheFramesDebugLinesAfresh) {
    std::vector<POccluderDebugLineBuffer::Point> points(64);
    // This buffer is one global object, shared with other tests. The points attached to it are
    // local, so they have to be detached again before the test ends.
    POccluderDebugLineBuffer& lines = getOccluderDebugLineBuffer();
    lines.attach(points.data(), 64);
    // One edge left over from an earlier frame, four points, which the next gathering must clear.
    appendOccluderDebugEdge(lines, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    ASSERT_EQ(lines.getPointCount(), 4u);
    addOccluder(Vector3(0, 0, -10), Vector3(4, 4, 1));
    (void)gather();
    EXPECT_EQ(lines.getPointCount(), 0u);
    // Choosing it records its silhouette edges.
    const std::vector<POccluderCandidate> found = gather();
    POccluderSet set{};
    // Recording happens during selection, after gathering has emptied the buffer. The order
    // matters: gathering once more after this call would wipe the edges that are counted next.
    selectOccluders(set, found.data(), static_cast<std::uint32_t>(found.size()), m_camera);
    EXPECT_EQ(lines.getPointCount(), 4u * 4u) << "the four edges of the face turned to the eye";
    lines.attach(nullptr, 0);
}

TEST_F(OccluderSelection, AtMostFourOccludersAreChosenAndAHiddenOneIsPassedOver) {
    // Five walls side by side: none hides another.
    for (int wall = 0; wall < 5; ++wall) {
        // The walls are centred at x = -10, -5, 0, 5 and 10 and are 3 wide, which leaves gaps of 2
        // between them. All five are valid choices, so the limit of four slots is what stops the
        // selection.
        addOccluder(Vector3(-10.0f + 5.0f * wall, 0, -20), Vector3(3, 3, 1));
    }
    std::vector<POccluderCandidate> found = gather();
    ASSERT_EQ(found.size(), 5u);
    // Puts the largest coverage first. Selection has fewer slots than there are candidates here,
    // so the order decides which ones get a chance.
    sortOccluderCandidates(found.data(), 5);
    for (std::size_t index = 1; index < found.size(); ++index) {
        EXPECT_GE(found[index - 1].m_coverage, found[index].m_coverage);
    }
    POccluderSet set;
    // Fills the set with a pattern instead of zeros, so that a count the selection forgot to write
    // would show up as a huge number in the sums below.
    std::memset(&set, 0x5a, sizeof set);
    selectOccluders(set, found.data(), 5, m_camera);
    std::uint32_t groups = 0;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        EXPECT_GT(set.m_counts[slot], 0u) << slot;
        groups += set.m_counts[slot];
    }
    EXPECT_LE(groups, POccluderSet::kMaxPlaneGroups);
    // The groups of the four slots are packed one after another in a single array, so slot 1
    // begins right after the groups that slot 0 uses, not at a fixed place.
    EXPECT_EQ(set.groupsOf(1), set.m_planeGroups + set.m_counts[0]);

    // A wall in front, a box hidden behind it and one beside it: the hidden
    // one is passed over and the one beside is still chosen.
    m_instances.clear();
    m_matrices.clear();
    addOccluder(Vector3(0, 0, -10), Vector3(12, 12, 1));
    addOccluder(Vector3(0, 0, -30), Vector3(2, 2, 2));
    addOccluder(Vector3(-20, 0, -40), Vector3(2, 2, 2));
    // Gathered anew because clearing the instances made the earlier candidates point at objects
    // that no longer exist.
    found = gather();
    ASSERT_EQ(found.size(), 3u);
    selectOccluders(set, found.data(), 3, m_camera);
    EXPECT_GT(set.m_counts[0], 0u);
    EXPECT_GT(set.m_counts[1], 0u);
    // The set is reused and had four filled slots from the selection before, so a count of 0 here
    // shows that unused slots are cleared.
    EXPECT_EQ(set.m_counts[2], 0u);
    EXPECT_EQ(set.m_counts[3], 0u);
    // The second slot is the box beside: the hidden box is inside the
    // wall's volume, the one beside is not.
    const Vector3 unitMinimum(-0.5f, -0.5f, -0.5f);
    // The box tests take a minimum and a size, not a maximum: -0.5 plus 1 gives the cube from -0.5
    // to 0.5.
    const Vector3 unitExtent(1, 1, 1);
    const Matrix4 hiddenPlacement = m_matrices[1]->getMatrix().toMatrix4();
    const Matrix4 besidePlacement = m_matrices[2]->getMatrix().toMatrix4();
    // The occluder is given as a range of plane groups, from its first group to one past its last,
    // with the matrix of its slot. A result of 0 means that the box lies wholly inside the hidden
    // volume.
    EXPECT_EQ(testBoxAgainstOccluder(set.groupsOf(0), set.groupsOf(0) + set.m_counts[0], set.m_matrices[0], unitMinimum, unitExtent,
                                     hiddenPlacement),
              0u);
    EXPECT_NE(testBoxAgainstOccluder(set.groupsOf(0), set.groupsOf(0) + set.m_counts[0], set.m_matrices[0], unitMinimum, unitExtent,
                                     besidePlacement),
              0u);
    // Asks the same question of the whole set: one occluder that hides the box completely is
    // enough for a yes.
    EXPECT_TRUE(isBoxOccluded(set, unitMinimum, unitExtent, hiddenPlacement));
    EXPECT_FALSE(isBoxOccluded(set, Vector3(-0.5f, -0.5f, -0.5f), unitExtent, Matrix4::translation(Vector3(0, 0, -5))))
        << "in front of the wall";
}

// A prism of twelve sides seen from above at an angle shows more than twelve
// silhouette edges, so its builder writes all three groups: four of them
// fill the set's twelve groups exactly.
TEST_F(OccluderSelection, FourOccludersOfThreeGroupsFillTheSetExactly) {
    constexpr int kSides = 12;
    std::vector<float> positions;
    // Ring 0 is the upper one, vertices 0 to 11 at y = 1, and ring 1 the lower one, vertices 12 to
    // 23 at y = -1. Adding kSides to an index therefore gives the vertex straight below.
    for (int ring = 0; ring < 2; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            const float angle = 2.0f * 3.14159265f * static_cast<float>(side) / kSides;
            positions.insert(positions.end(), {std::cos(angle), ring == 0 ? 1.0f : -1.0f, std::sin(angle)});
        }
    }
    std::vector<std::uint32_t> indices;
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Wound so that the normal points away from the centre.
        const Vector3 pa(positions[3 * a], positions[3 * a + 1], positions[3 * a + 2]);
        const Vector3 pb(positions[3 * b], positions[3 * b + 1], positions[3 * b + 2]);
        const Vector3 pc(positions[3 * c], positions[3 * c + 1], positions[3 * c + 2]);
        // The prism is convex and centred on the origin, so the sum of a triangle's corners points
        // outwards. A normal with a negative dot product against that sum points inwards, and
        // swapping two corners turns it round.
        if (Math::dot(Math::cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    };
    for (std::uint32_t side = 0; side < kSides; ++side) {
        // Wraps the last side back to vertex 0, which closes the ring.
        const std::uint32_t next = (side + 1) % kSides;
        triangle(side, next, kSides + side);
        triangle(next, kSides + next, kSides + side);
        // The caps are fans from the first vertex of each ring. Sides 1 to 10 give ten triangles
        // to a cap, and the skipped sides would repeat the fan's first vertex.
        if (side >= 1 && side + 1 < kSides) {
            triangle(0, side, side + 1);
            triangle(kSides, kSides + side, kSides + side + 1);
        }
    }
    PGeometry::PShape mesh;
    ASSERT_EQ(mesh.setIndices(indices.data(), static_cast<std::uint32_t>(indices.size())), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mesh.setVertices(positions.data(), 2 * kSides, PGeometry::PShape::kVertexFormatFloat3), ZE_RESULT_NO_ERROR);
    POccluderGeometryObject* prism = POccluderGeometry::createOccluderGeometry(m_cluster, mesh, 1e-5f);
    ASSERT_NE(prism, nullptr);
    for (int index = 0; index < 4; ++index) {
        m_matrices.emplace_back(new PWorldMatrix());
        // The prisms stand at x = -9, -3, 3 and 9 with a radius of 2, so there is room between
        // them. They lie 4 below the eye, which therefore sees the upper cap as well as the sides.
        m_matrices.back()->setMatrix(Matrix4::translation(Vector3(-9.0f + 6.0f * index, -4.0f, -14.0f)) *
                                     Matrix4::scale(Vector3(2, 1, 2)));
        m_instances.emplace_back(prism);
        m_instances.back().m_localToWorldMatrix = m_matrices.back().get();
    }
    const std::vector<POccluderCandidate> found = gather();
    ASSERT_EQ(found.size(), 4u);
    POccluderSet set;
    // The pattern serves the last loop of this test, where a group that still has it was counted
    // but never written.
    std::memset(&set, 0x5a, sizeof set);
    selectOccluders(set, found.data(), 4, m_camera);
    std::uint32_t groups = 0;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(set.m_counts[slot], 3u) << slot;
        groups += set.m_counts[slot];
    }
    // Four occluders with three groups each use 4 * 3 = 12 groups. Nothing is left over, so a
    // write one group further would leave the array.
    EXPECT_EQ(groups, POccluderSet::kMaxPlaneGroups);
    // Every group was written: none keeps the fill pattern.
    for (const POccluderPlaneGroup& group : set.m_planeGroups) {
        std::uint32_t bits = 0;
        // Compares the bits, not the float value, because the fill pattern is itself an ordinary
        // float. The last element of m_d is checked, which a partly written group would leave
        // untouched.
        std::memcpy(&bits, &group.m_d[3], sizeof bits);
        EXPECT_NE(bits, 0x5a5a5a5au);
    }
}

TEST_F(OccluderSelection, DamagedCandidatesDoNoHarm) {
    addOccluder(Vector3(0, 0, -10), Vector3(4, 4, 1));
    addOccluder(Vector3(kNaN, 0, -10), Vector3(4, 4, 1));
    // 3e38 is close to the largest float, about 3.4e38, so products made with this size overflow
    // to infinity.
    addOccluder(Vector3(0, 0, -10), Vector3(3e38f, 3e38f, 1));
    // An instance without any geometry. Gathering meets it among the others and has to go on past
    // it.
    m_instances.emplace_back(nullptr);
    const std::vector<POccluderCandidate> found = gather();
    for (const POccluderCandidate& candidate : found) {
        EXPECT_TRUE(candidate.m_coverage >= 0.0f && candidate.m_coverage <= 1.0f);
    }
    // Sorting and selection work on a copy of whatever gathering let through. The test fixes no
    // number of survivors, just that their coverage stays in range and that the later steps can
    // cope with them.
    std::vector<POccluderCandidate> sorted = found;
    sortOccluderCandidates(sorted.data(), static_cast<std::uint32_t>(sorted.size()));
    // The null candidate has the higher coverage and comes first, so the selection meets it before
    // the good one and must not stop there.
    POccluderCandidate withNull[2] = {{nullptr, 1.0f}, {&m_instances[0], 0.5f}};
    POccluderSet set{};
    selectOccluders(set, withNull, 2, m_camera);
    EXPECT_GT(set.m_counts[0], 0u) << "the null candidate is passed over";
    selectOccluders(set, sorted.data(), static_cast<std::uint32_t>(sorted.size()), m_camera);
    std::uint32_t groups = 0;
    for (std::uint32_t count : set.m_counts) {
        groups += count;
    }
    // Whatever was chosen from the damaged boxes, the group total has to fit the fixed array in
    // the set.
    EXPECT_LE(groups, POccluderSet::kMaxPlaneGroups);
    // Damaged counts in a set reach no further than its groups.
    set.m_counts[0] = 1000;
    // The count of 1000 is far beyond kMaxPlaneGroups. The expected answer is that the box is not
    // hidden, so a damaged set leaves it visible.
    EXPECT_FALSE(isBoxOccluded(set, Vector3(0, 0, 0), Vector3(1, 1, 1), Matrix4::translation(Vector3(0, 0, -30))));
}

}  // namespace
