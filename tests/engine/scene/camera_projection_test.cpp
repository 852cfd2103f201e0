// The projections the renderer takes from cameras: the perspective and
// orthographic rebuilds, the depth-range remap and the view from the
// camera's world matrix.
#include <gtest/gtest.h>

#include "engine/rendering/camera.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector4;

// Compares one column with an absolute tolerance. getElem takes the column first and the row
// second, so a translation is found in column 3.
void expectColumn(const Matrix4& matrix, int column, Vector4 expected) {
    for (int row = 0; row < 4; ++row) {
        EXPECT_NEAR(matrix.getElem(column, row), expected[row], 1e-6f) << "column " << column << " row " << row;
    }
}

TEST(CameraProjection, TheDefaultPerspectiveMapsNearToMinusOneAndFarToOne) {
    Zizuz::PCameraPerspective camera;
    const Matrix4& projection = camera.m_projectionMatrix;
    EXPECT_NEAR(projection.getElem(0, 0), 2.4142137f, 1e-6f);
    EXPECT_NEAR(projection.getElem(1, 1), 2.4142137f, 1e-6f);
    // With near n = 0.1 and far f = 10000, the depth scale is (n + f) / (n - f) = -1.00002 and the
    // offset 2nf / (n - f) = -0.200002.
    EXPECT_NEAR(projection.getElem(2, 2), -1.00002f, 1e-6f);
    EXPECT_NEAR(projection.getElem(3, 2), -0.200002f, 1e-6f);
    EXPECT_EQ(projection.getElem(2, 3), -1.0f);

    // The remap takes depth from -1..1 to 0..1 by replacing z with (z + w) / 2. In column 2 that
    // is (-1.00002 - 1) / 2 = -1.00001, and in column 3 (-0.200002 + 0) / 2 = -0.100001.
    const Matrix4 remapped = Zizuz::PRendering::getDeviceProjection(camera);
    EXPECT_NEAR(remapped.getElem(2, 2), -1.00001f, 1e-6f);
    EXPECT_NEAR(remapped.getElem(3, 2), -0.100001f, 1e-6f);
    EXPECT_EQ(remapped.getElem(0, 0), projection.getElem(0, 0)) << "scale survives";
    // The camera looks along -z, so the near plane is at z = -0.1. Depth reaches its final range
    // only after the division by w.
    const Vector4 nearPoint = remapped * Vector4(0.0f, 0.0f, -0.1f, 1.0f);
    EXPECT_NEAR(nearPoint.getZ() / nearPoint.getW(), 0.0f, 1e-6f);
    const Vector4 farPoint = remapped * Vector4(0.0f, 0.0f, -10000.0f, 1.0f);
    EXPECT_NEAR(farPoint.getZ() / farPoint.getW(), 1.0f, 1e-5f);
}

TEST(CameraProjection, OrthographicColumnsAndTheirRemap) {
    Zizuz::PCameraOrthographic camera;
    camera.m_height = 2.0f;
    camera.m_aspect = 1.5f;
    camera.m_nearPlane = 1.0f;
    // The other fields are set first because this call does the rebuild. The half-height is 2 and
    // the half-width 2 * 1.5 = 3, hence the scales 1/2 and 1/3.
    camera.setFarPlane(11.0f);
    const Matrix4& projection = camera.m_projectionMatrix;
    expectColumn(projection, 0, Vector4(1.0f / 3.0f, 0, 0, 0));
    expectColumn(projection, 1, Vector4(0, 0.5f, 0, 0));
    // Depth scale 2 / (1 - 11) = -0.2 and, in the next column, offset (1 + 11) / (1 - 11) = -1.2.
    expectColumn(projection, 2, Vector4(0, 0, -0.2f, 0));
    expectColumn(projection, 3, Vector4(0, 0, -1.2f, 1));

    const Matrix4 remapped = Zizuz::PRendering::getDeviceProjection(camera);
    // Here w is a constant 1, held in column 3. The scale therefore just halves to -0.1, and the
    // offset becomes (-1.2 + 1) / 2 = -0.1.
    EXPECT_NEAR(remapped.getElem(2, 2), -0.1f, 1e-6f);
    EXPECT_NEAR(remapped.getElem(3, 2), -0.1f, 1e-6f);
    // No division is needed as w stays 1: the near plane gives 0.1 - 0.1 = 0 and the far plane 1.1
    // - 0.1 = 1.
    EXPECT_NEAR((remapped * Vector4(0, 0, -1.0f, 1)).getZ(), 0.0f, 1e-6f);
    EXPECT_NEAR((remapped * Vector4(0, 0, -11.0f, 1)).getZ(), 1.0f, 1e-6f);
}

TEST(CameraProjection, MovingAPlaneRebuildsAtOnceAndKeepsTheJitter) {
    Zizuz::PCameraPerspective camera;
    camera.m_projectionJitter[0] = 0.25f;
    camera.m_projectionJitter[1] = -0.5f;
    camera.setFarPlane(100.0f);
    // Jitter sits in column 2, where it is multiplied by view z. The later division by w = -z
    // cancels the depth, so the shift on screen is the same at every distance.
    EXPECT_EQ(camera.m_projectionMatrix.getElem(2, 0), 0.25f);
    EXPECT_EQ(camera.m_projectionMatrix.getElem(2, 1), -0.5f);
    EXPECT_NEAR(camera.m_projectionMatrix.getElem(2, 2), (0.1f + 100.0f) / (0.1f - 100.0f), 1e-6f);
}

TEST(CameraProjection, TheViewIsTheInverseOfTheWorldMatrix) {
    Zizuz::PCameraPerspective camera;
    // Without a world matrix the view is the identity, so the view-projection must equal the
    // projection alone.
    camera.updateFromTransform();
    EXPECT_EQ(camera.m_viewMatrix.toMatrix4().getTranslation().getX(), 0.0f);
    for (int column = 0; column < 4; ++column) {
        expectColumn(camera.m_viewProjectionMatrix, column, camera.m_projectionMatrix.getCol(column));
    }
    // The view is stored in 12 elements, not as a full Matrix4, and its identity has ones at
    // indices 1, 3 and 6. The raw elements are compared to pin that layout.
    const float identity[12] = {0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(camera.m_viewMatrix.m_elements[index], identity[index]);
    }

    Zizuz::PWorldMatrix world;
    // A rotation combined with a translation does not commute, so an inverse that undid the two in
    // the wrong order would fail below.
    world.setMatrix(Matrix4::translation(Zizuz::Math::Vector3(1.0f, 2.0f, 3.0f)) * Matrix4::rotationY(0.5f));
    camera.m_localToWorldMatrix = &world;
    camera.updateFromTransform();
    const Matrix4 product = camera.m_viewMatrix.toMatrix4() * world.getMatrix().toMatrix4();
    for (int column = 0; column < 4; ++column) {
        expectColumn(product, column, Matrix4::identity().getCol(column));
    }
    // The view is applied to a point first, so it stands on the right of the product.
    const Matrix4 expected = camera.m_projectionMatrix * camera.m_viewMatrix.toMatrix4();
    for (int column = 0; column < 4; ++column) {
        expectColumn(camera.m_viewProjectionMatrix, column, expected.getCol(column));
    }
}

}  // namespace
