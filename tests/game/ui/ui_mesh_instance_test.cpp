// The mesh widget draws its owner's mesh at its own 3D place, whatever its
// parent does.
#include "game/ui/ui_mesh_instance.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/draw/custom_mesh.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using UIDraw::Call;
using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

class UIMeshInstanceTest : public UITest::WidgetTest {};

// The mesh takes its place from its own 3D position, but its scale from the widget tree.
TEST_F(UIMeshInstanceTest, TheMeshDrawsAtItsOwnPlaceScaledAndTinted) {
    UIItem parent;
    std::unique_ptr<UIItem_MeshInstance> item(UIItem_MeshInstance::create(&parent, 10, 20, 0.5f));
    ASSERT_NE(item, nullptr);
    item->render();
    // Without a mesh the render must return before it draws anything.
    EXPECT_TRUE(m_recorder.calls.empty()) << "no mesh yet";
    CustomMeshBounds bounds;
    ASSERT_TRUE(CustomMesh::CreateMesh_Cylinder(&item->meshData, &item->mesh, &bounds, false, 8, 1.0f, 1.0f, 1.0f, 0.0f,
                                                0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, nullptr));
    item->position3D.set(Vector3(1.0f, 2.0f, 3.0f), 0.0f, 0);
    // The offset is added to the 3D position when drawing: y becomes 2 + 0.5 = 2.5.
    item->positionOffset[1] = 0.5f;
    item->uvOffset.set(Vector2(0.25f, 0.0f), 0.0f, 0);
    // The parent is both moved and scaled, to show that only the scale reaches the mesh.
    parent.moveTo3D(Vector3(50.0f, 60.0f, 70.0f), 0.0f, 0);
    parent.scaleTo(2.0f, 2.0f, 0.0f, 0);
    // The world values come from the update, so it has to run before they are read or drawn.
    ASSERT_TRUE(item->update(0.016f));
    EXPECT_EQ(item->getWorldPosition3D(false, true).getX(), 1.0f) << "the parent does not move it in 3D";
    item->render();
    const auto draws = m_recorder.ofKind(Call::kMesh3D);
    ASSERT_EQ(draws.size(), 1u);
    // Elements 12 to 14 of the matrix hold the translation, and element 0 the x scale.
    EXPECT_EQ(draws[0].matrix[12], 1.0f);
    EXPECT_EQ(draws[0].matrix[13], 2.5f);
    EXPECT_EQ(draws[0].matrix[14], 3.0f);
    EXPECT_EQ(draws[0].matrix[0], 2.0f) << "scaled by the world scale";
    EXPECT_EQ(draws[0].v0, -1.0f);
    EXPECT_EQ(draws[0].u1, 0.25f);
    // The alpha given to create reaches the draw call.
    EXPECT_EQ(draws[0].colour[3], 0.5f);
    EXPECT_EQ(draws[0].technique, 5);
}

}  // namespace
