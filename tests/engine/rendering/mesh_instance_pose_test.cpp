// Mesh-instance pose operations: culling bounds from the pose, sharing
// another instance's pose and giving the pose arrays back.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

Math::Matrix4 translationMatrix(float x, float y, float z) {
    return Math::Matrix4::translation(Math::Vector3(x, y, z));
}

// Builds one chain: matrix i hangs under matrix i - 1, and matrix 0 gets -1, which marks a root.
// For a count of 3 the parents are -1, 0, 1. A test that wants a second root overwrites that
// parent afterwards. A failed ASSERT returns from this helper alone, so the calling test would run
// on.
void setPose(PGeometry::PMesh& mesh, std::uint32_t count) {
    ASSERT_EQ(mesh.m_defaultPose.resize(count), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mesh.m_matrixParents.resize(count), ZE_RESULT_NO_ERROR);
    for (std::uint32_t index = 0; index < count; ++index) {
        mesh.m_defaultPose[index] = PMatrix4(Math::Matrix4::identity());
        mesh.m_matrixParents[index] = static_cast<std::int32_t>(index) - 1;
    }
}

// A box is written as its minimum, the index of the matrix that places it, its size and a last
// field these tests leave at 0. The new list replaces the mesh's earlier boxes, since the array
// takes the list's length and is filled from index 0.
void setBoxes(PGeometry::PMesh& mesh, std::initializer_list<PGeometry::PSkeletonJointBounds> boxes) {
    ASSERT_EQ(mesh.m_skeletonBounds.resize(static_cast<std::uint32_t>(boxes.size())), ZE_RESULT_NO_ERROR);
    std::uint32_t index = 0;
    for (const PGeometry::PSkeletonJointBounds& box : boxes) {
        mesh.m_skeletonBounds[index++] = box;
    }
}

void expectBox(const PMeshInstanceBounds& bounds, const float (&min)[3], const float (&size)[3], const char* what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.m_min[axis], min[axis], 1e-5f) << what << ", minimum " << axis;
        EXPECT_NEAR(bounds.m_size[axis], size[axis], 1e-5f) << what << ", size " << axis;
    }
}

// Three matrices: a root, a child of it and a second root.
class MeshInstancePose : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_mesh.m_meshSegments.resize(2), ZE_RESULT_NO_ERROR);
        setPose(m_mesh, 3);
        m_mesh.m_defaultPose[0] = PMatrix4(translationMatrix(1, 0, 0));
        m_mesh.m_defaultPose[1] = PMatrix4(translationMatrix(0, 2, 0));
        // The turn and the shift share the z axis, so the order of this product makes no
        // difference: a box is turned in x and y and raised by 3 either way.
        m_mesh.m_defaultPose[2] = PMatrix4(translationMatrix(0, 0, 3) * Math::Matrix4::rotationZ(1.57079633f));
        // setPose chained matrix 2 below matrix 1, so its parent has to be reset after that call
        // to make it a second root.
        m_mesh.m_matrixParents[2] = -1;
    }

    PGeometry::PMesh m_mesh;
};

TEST_F(MeshInstancePose, BoundsAreTheUnionOfTheJointBoxesInTheInstancesOwnSpace) {
    setBoxes(m_mesh, {
                         // In the child's space, which the pose places at (1, 2, 0).
                         {{0, 0, 0}, 1, {1, 1, 1}, 0},
                         // Placed by no matrix.
                         {{-1, -1, -1}, 0xFFFFFFFF, {1, 1, 1}, 0},
                         // Turned a quarter about z: x spans -1 to 0, y 0 to 2.
                         {{0, 0, 0}, 2, {2, 1, 1}, 0},
                     });
    PWorldMatrix world;
    // A far-off world position would show up at once in the expected numbers if the bounds were
    // computed in world space.
    world.setMatrix(translationMatrix(100, 100, 100));
    PMeshInstance instance(&m_mesh);
    instance.m_localToWorldMatrix = &world;
    PMeshInstanceBounds bounds;
    instance.m_bounds = &bounds;
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR);
    // The child's box covers (1, 2, 0) to (2, 3, 1), the turned one (-1, 0, 3) to (0, 2, 4) and
    // the unplaced one (-1, -1, -1) to (0, 0, 0). Their union runs from (-1, -1, -1) to (2, 3, 4),
    // which gives the size (3, 4, 5).
    expectBox(bounds, {-1, -1, -1}, {3, 4, 5}, "default pose");

    // The current pose counts, not the mesh's default one.
    instance.setPoseTransform(0, PMatrix4(translationMatrix(-5, 0, 0)));
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR);
    // The child follows its root, so its box now spans x from -5 to -4. The other two boxes end at
    // x = 0, which makes the width 5, while y and z keep their earlier range.
    expectBox(bounds, {-5, -1, -1}, {5, 4, 5}, "moved root");
}

TEST_F(MeshInstancePose, WithoutBoundsOrBoxesNothingChanges) {
    PMeshInstance instance(&m_mesh);
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR) << "no bounds, no boxes";
    PMeshInstanceBounds bounds;
    // Two odd values, one in the minimum and one in the size, reveal a reset of the bounds as well
    // as a recomputation.
    bounds.m_min[0] = 7.0f;
    bounds.m_size[1] = 8.0f;
    instance.m_bounds = &bounds;
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR);
    expectBox(bounds, {7, 0, 0}, {0, 8, 0}, "a mesh without joint boxes");

    instance.m_bounds = nullptr;
    setBoxes(m_mesh, {{{0, 0, 0}, 0, {1, 1, 1}, 0}});
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR) << "boxes but no bounds";
}

TEST_F(MeshInstancePose, ABoxNamingAMatrixBeyondThePoseIsPlacedAtTheRoot) {
    // Index 3 is the first one past the three matrices and 0x7FFFFFFF is the largest positive
    // signed value, so both the edge and the extreme are covered. Left at the origin, the second
    // box lies inside the first and the union is the first box itself.
    setBoxes(m_mesh, {{{0, 0, 0}, 3, {1, 2, 3}, 0}, {{0, 0, 0}, 0x7FFFFFFF, {1, 1, 1}, 0}});
    PMeshInstance instance(&m_mesh);
    PMeshInstanceBounds bounds;
    instance.m_bounds = &bounds;
    // The sink has to exist before the update, because it counts what is reported during that
    // call. Two bad boxes still produce a single report.
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR);
    expectBox(bounds, {0, 0, 0}, {1, 2, 3}, "unplaced boxes");
    // Reported once a process: a repeat of the test (--gtest_repeat) hears nothing.
    static bool firstRun = true;
    EXPECT_EQ(sink.levels().size(), firstRun ? 1u : 0u) << "a damaged mesh is reported once";
    firstRun = false;
}

TEST_F(MeshInstancePose, ALargePoseIsWalkedOnTheHeap) {
    // 128 matrices, a palette of 129 entries: one more than the stack holds.
    PGeometry::PMesh chain;
    setPose(chain, 128);
    for (std::uint32_t index = 0; index < 128; ++index) {
        chain.m_defaultPose[index] = PMatrix4(translationMatrix(1, 0, 0));
    }
    // The box hangs on the last matrix, so its place is right only if the whole chain has been
    // walked.
    setBoxes(chain, {{{0, 0, 0}, 127, {1, 1, 1}, 0}});
    PMeshInstance instance(&chain);
    PMeshInstanceBounds bounds;
    instance.m_bounds = &bounds;
    {
        // The instance and its pose were allocated before this scope, so the allocation that fails
        // here is one the update itself makes. Leaving the scope lets the heap work again for the
        // second try.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_OUT_OF_MEMORY);
    }
    expectBox(bounds, {0, 0, 0}, {0, 0, 0}, "unchanged after a failure");
    EXPECT_EQ(instance.updateBoundsFromPose(), ZE_RESULT_NO_ERROR);
    // Matrix 0 stands at x = 1 and each later one adds 1, so matrix 127 stands at 128.
    expectBox(bounds, {128, 0, 0}, {1, 1, 1}, "end of the chain");
}

TEST_F(MeshInstancePose, ASharedPoseIsTheSourcesWithoutOwningIt) {
    // The source's mesh has one more matrix; this one's parents match its first three.
    PGeometry::PMesh larger;
    setPose(larger, 4);
    // In the chain from setPose matrix 2 is a child of 1, whereas in m_mesh it is a root. Without
    // this line the parents would differ and sharing would be refused.
    larger.m_matrixParents[2] = -1;
    PMeshInstance source(&larger);
    {
        PMeshInstance instance(&m_mesh);
        ASSERT_EQ(instance.sharePoseWith(&source), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(instance.m_currentPose.m_els, source.m_currentPose.m_els);
        EXPECT_EQ(instance.m_poseMatrixValues.m_els, source.m_poseMatrixValues.m_els);
        EXPECT_FALSE(instance.m_currentPose.isOwned());
        EXPECT_FALSE(instance.m_poseMatrixValues.isOwned());
        EXPECT_EQ(instance.m_currentPose.count(), 3u) << "this mesh's count, so its palette keeps its size";
        EXPECT_EQ(instance.m_poseMatrixValues.count(), 3u);

        // The write goes to the source after the sharing, so the instance can see it only by
        // reading the same array.
        source.setPoseTransform(1, PMatrix4(translationMatrix(0, 9, 0)));
        Math::Matrix4 palette[4];
        instance.computeGlobalMatrices(palette);
        // Entry 0 of the palette is the instance's own placement and matrix i is entry i + 1, so
        // entry 2 is matrix 1. The source's root is the identity, which leaves the child at y = 9.
        EXPECT_NEAR(palette[2].getTranslation().getY(), 9.0f, 1e-5f) << "the source's pose drives this instance";

        // Binding a mesh again gives the instance a pose of its own.
        ASSERT_EQ(instance.setMesh(&m_mesh), ZE_RESULT_NO_ERROR);
        EXPECT_TRUE(instance.m_currentPose.isOwned());
        EXPECT_NE(instance.m_currentPose.m_els, source.m_currentPose.m_els);
        // The pose is shared once more so that the instance is destroyed at the end of this scope
        // while still borrowing. The checks below then show that its destructor leaves the
        // borrowed arrays alone.
        ASSERT_EQ(instance.sharePoseWith(&source), ZE_RESULT_NO_ERROR);
    }
    // The sharer is gone; the source's arrays are intact.
    EXPECT_EQ(source.m_currentPose.count(), 4u);
    EXPECT_TRUE(source.m_currentPose.isOwned());
    EXPECT_NEAR(source.getPoseTransform(1).toMatrix4().getTranslation().getY(), 9.0f, 1e-5f);
}

TEST_F(MeshInstancePose, SharingIsRefusedWhenThePosesDoNotMatch) {
    PGeometry::PMesh smaller;
    setPose(smaller, 2);
    PGeometry::PMesh otherParents;
    setPose(otherParents, 3);  // matrix 2 is a child of 1 here, a root in m_mesh
    PGeometry::PMesh extraParentOnly;
    setPose(extraParentOnly, 4);
    extraParentOnly.m_matrixParents[2] = -1;
    extraParentOnly.m_matrixParents[3] = 0;  // beyond this mesh's count: no matter

    PMeshInstance smallSource(&smaller);
    PMeshInstance otherSource(&otherParents);
    PMeshInstance matching(&extraParentOnly);
    PMeshInstance released(&extraParentOnly);
    // This source keeps its mesh, whose parents would match, so the refusal comes from the missing
    // pose matrices alone.
    released.releasePoseArrays();
    PMeshInstance unbound;

    const struct {
        PMeshInstance* source;
        PResult expected;
        const char* what;
    } cases[] = {
        {nullptr, ZE_RESULT_NULL_POINTER_ARGUMENT, "no source"},
        {&smallSource, ZE_RESULT_INSUFFICIENT_DATA, "fewer pose matrices"},
        {&otherSource, ZE_RESULT_NOT_INITIALIZED, "parents differ"},
        {&released, ZE_RESULT_INSUFFICIENT_DATA, "a source whose arrays were given back"},
        {&unbound, ZE_RESULT_NOT_INITIALIZED, "a source without a mesh"},
        {&matching, ZE_RESULT_NO_ERROR, "parents differ only beyond this mesh"},
    };
    for (const auto& c : cases) {
        // A fresh instance for each row keeps one outcome from affecting the next, and the pointer
        // taken before the call shows whether a refusal replaced the pose.
        PMeshInstance instance(&m_mesh);
        PMatrix4* own = instance.m_currentPose.m_els;
        EXPECT_EQ(instance.sharePoseWith(c.source), c.expected) << c.what;
        if (c.expected != ZE_RESULT_NO_ERROR) {
            EXPECT_EQ(instance.m_currentPose.m_els, own) << c.what << ": the own pose stays";
            EXPECT_TRUE(instance.m_currentPose.isOwned()) << c.what;
        }
    }

    // Here source and receiver are one object. Giving up the own arrays first and then borrowing
    // them would leave nothing valid to borrow, so the pose must stay owned.
    PMeshInstance self(&m_mesh);
    EXPECT_EQ(self.sharePoseWith(&self), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(self.m_currentPose.isOwned()) << "sharing with itself keeps the pose owned";
    EXPECT_EQ(self.m_currentPose.count(), 3u);
    EXPECT_EQ(unbound.sharePoseWith(&matching), ZE_RESULT_NOT_INITIALIZED) << "no mesh of its own";
}

TEST_F(MeshInstancePose, ReleasingThePoseArraysFreesEverythingTheyHeld) {
    ASSERT_EQ(m_mesh.m_meshSegments[1].m_skinBones.resize(2), ZE_RESULT_NO_ERROR);
    // The anchor comes after the mesh's allocations and before the instance's, so the count of
    // live blocks concerns the instance and its buffers.
    ZizuzTest::HeapAnchor anchor;
    PMeshInstance instance(&m_mesh);
    ASSERT_EQ(instance.m_skinPaletteBuffers.resize(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(instance.m_prevSkinPaletteBuffers.resize(2), ZE_RESULT_NO_ERROR);
    instance.m_skinPaletteBuffers[1] = createPaletteBuffer(2);
    instance.m_prevSkinPaletteBuffers[1] = createPaletteBuffer(2);
    ASSERT_NE(instance.m_skinPaletteBuffers[1], nullptr);
    // Proves that there was something to free, without which the zero below would mean little.
    EXPECT_GT(anchor.liveBlocks(), 0);

    instance.releasePoseArrays();
    EXPECT_EQ(instance.m_prevGlobalMatrixStack.count(), 0u);
    EXPECT_EQ(instance.m_currentPose.count(), 0u);
    EXPECT_EQ(instance.m_poseMatrixValues.count(), 0u);
    EXPECT_EQ(instance.m_segmentContext.count(), 0u);
    EXPECT_EQ(instance.m_skinPaletteBuffers.count(), 0u);
    EXPECT_EQ(instance.m_prevSkinPaletteBuffers.count(), 0u);
    EXPECT_EQ(anchor.liveBlocks(), 0) << "the palette buffers go with their arrays";

    // A released instance walks an empty pose and binds again.
    Math::Matrix4 palette[1];
    instance.computeGlobalMatrices(palette);
    EXPECT_NEAR(palette[0].getElem(0, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(palette[0].getTranslation().getX(), 0.0f, 1e-6f);
    ASSERT_EQ(instance.setMesh(&m_mesh), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance.m_currentPose.count(), 3u);
}

TEST_F(MeshInstancePose, ReleasingASharedPoseLeavesTheSourcesArrays) {
    PMeshInstance source(&m_mesh);
    PMeshInstance instance(&m_mesh);
    ASSERT_EQ(instance.sharePoseWith(&source), ZE_RESULT_NO_ERROR);
    instance.releasePoseArrays();
    // The borrower drops its pointer, while the source still reads its child's default offset of y
    // = 2 below.
    EXPECT_EQ(instance.m_currentPose.m_els, nullptr);
    ASSERT_EQ(source.m_currentPose.count(), 3u);
    EXPECT_NEAR(source.getPoseTransform(1).toMatrix4().getTranslation().getY(), 2.0f, 1e-5f);
}

}  // namespace
