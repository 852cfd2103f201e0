/*
 * Checks the perspective camera's default field of view and projection, and that setting a plane
 * rebuilds the matrix with the current aspect and jitter.
 */
#include "engine/scene/camera_perspective.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/cluster.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::PCameraPerspective;

TEST(CameraPerspective, ANewCameraHasAQuarterPiFieldOfView) {
    ZizuzTest::ensureSceneTestsStarted();
    Zizuz::PCluster cluster;
    auto* camera = ZizuzTest::createObjects<PCameraPerspective>(cluster);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->m_FOV, 0.7853982f);
    EXPECT_EQ(camera->m_aspect, 1.0f);
    const Zizuz::Math::Matrix4& projection = camera->m_projectionMatrix;
    // The scale is 1 / tan(FOV / 2), here 1 / tan(pi / 8) = 2.41421; with an aspect of 1 both axes
    // share it.
    EXPECT_NEAR(projection.getElem(0, 0), 2.4142135f, 1e-5f);
    EXPECT_NEAR(projection.getElem(1, 1), 2.4142135f, 1e-5f);
    EXPECT_FLOAT_EQ(projection.getElem(2, 2), (0.1f + 10000.0f) / (0.1f - 10000.0f));
    EXPECT_EQ(projection.getElem(2, 3), -1.0f);
    EXPECT_FLOAT_EQ(projection.getElem(3, 2), 2.0f * 0.1f * 10000.0f / (0.1f - 10000.0f));
    EXPECT_EQ(projection.getElem(3, 3), 0.0f);
    EXPECT_EQ(projection.getElem(2, 0), 0.0f) << "no jitter";

    // Aspect and jitter are plain fields, so they are written first and the setNearPlane call then
    // builds them into the matrix. The wider aspect halves only the x scale, to about 1.207.
    camera->m_aspect = 2.0f;
    camera->m_projectionJitter[0] = 0.25f;
    camera->setNearPlane(1.0f);
    EXPECT_NEAR(camera->m_projectionMatrix.getElem(0, 0), 2.4142135f / 2.0f, 1e-5f);
    EXPECT_EQ(camera->m_projectionMatrix.getElem(2, 0), 0.25f);
}

}  // namespace
