// The occlusion boxes of a map description become occluders: instances of
// one shared unit box shape placed by each box's transform, gone with the
// map.
#include <gtest/gtest.h>

#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "game/field/map_records.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::POccluderGeometry::POccluderGeometryInstance;

class FieldOccluders : public FieldTest::FieldOnMaps {
protected:
    // Each box leaves out one attribute: the first has a scale but no rotation, the second a
    // rotation but no scale. Their order matters, because the test pairs box n with places[n].
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  Occluders\n"
                          "    OcclusionBox pos=1.0,2.0,3.0 scl=4.0,2.0,1.0\n"
                          "    OcclusionBox pos=-5.0,0.0,0.5 rot=0.0,90.0,0.0\n");
    }
};

TEST_F(FieldOccluders, EachBoxIsAnInstanceOfTheSharedBoxShapeAtItsPlace) {
    enter("m0100", "EN_a");
    const Zizuz::PArray<OcclusionBox*>& boxes = m_field->getOcclusionBoxes();
    ASSERT_EQ(boxes.count(), 2u);
    const POccluderGeometryInstance* first = nullptr;
    const float places[2][3] = {{1.0f, 2.0f, 3.0f}, {-5.0f, 0.0f, 0.5f}};
    for (std::uint32_t n = 0; n < boxes.count(); ++n) {
        SCOPED_TRACE(n);
        // The cast is unchecked, so it relies on the field having stored this instance type in the
        // box.
        const auto* instance = static_cast<const POccluderGeometryInstance*>(boxes[n]->occluder);
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(instance->m_occluder, nullptr);
        EXPECT_EQ(instance->m_occluder->m_planeCount, 6u) << "a box";
        EXPECT_EQ(instance->m_occluder->m_vertexCount, 8u);
        if (first == nullptr) {
            first = instance;
        } else {
            EXPECT_EQ(instance->m_occluder, first->m_occluder) << "one shape for all boxes";
            EXPECT_NE(instance, first);
        }
        ASSERT_NE(instance->getLocalToWorldMatrix(), nullptr);
        const Zizuz::Math::Matrix4 world = instance->getLocalToWorldMatrix()->getMatrix().toMatrix4();
        // Column 3 of the matrix holds the translation, so neither the scale nor the rotation of a
        // box disturbs this comparison.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(world.getCol(3)[axis], places[n][axis]);
        }
    }
    // The first box is 4 wide along x; the second turned a quarter about y.
    const Zizuz::Math::Matrix4 scaled = first->getLocalToWorldMatrix()->getMatrix().toMatrix4();
    // The length of a basis column is the scale along that axis whatever the rotation:
    // scl=4.0,2.0,1.0 gives 4 for column 0 and 2 for column 1.
    EXPECT_FLOAT_EQ(Zizuz::Math::length(scaled.getCol(0).getXYZ()), 4.0f);
    EXPECT_FLOAT_EQ(Zizuz::Math::length(scaled.getCol(1).getXYZ()), 2.0f);

    // The instance behind first came with the map, so it is measured before this call and not
    // touched after it.
    m_field->ReleaseMap();
    EXPECT_EQ(m_field->getOcclusionBoxes().count(), 0u);
    // A later map's boxes take the shape made before.
    OcclusionBox box;
    // The cluster must outlast the release, since the new box is placed in it without entering
    // another map.
    Zizuz::PCluster* cluster = m_field->getMapOccluderCluster();
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(m_field->createOccluder(box, *cluster), 0);
    ASSERT_NE(box.occluder, nullptr);
    EXPECT_EQ(static_cast<const POccluderGeometryInstance*>(box.occluder)->m_occluder, m_field->m_occluderCube);
    // This box was given its occluder by hand after ReleaseMap, so the occluder is released by
    // hand too, while the local box is still in scope.
    m_field->releaseOccluders(false);
}

}  // namespace
