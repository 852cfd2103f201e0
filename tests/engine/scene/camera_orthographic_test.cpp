/*
 * Checks the orthographic camera's default values and the projection it rebuilds when its height
 * or far plane changes, from C++ and from scripts. Elements are read as getElem(column, row).
 * Several are compared exactly, because the order of the float operations decides the last bit of
 * the result.
 */
#include "engine/scene/camera_orthographic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/cluster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCameraOrthographic;

class CameraOrthographic : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(CameraOrthographic, ANewCameraProjectsTheUnitVolume) {
    Zizuz::PCluster cluster;
    auto* camera = ZizuzTest::createObjects<PCameraOrthographic>(cluster);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_height, 1.0f);
    EXPECT_EQ(camera->m_aspect, 1.0f);
    EXPECT_FLOAT_EQ(camera->m_nearPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->m_farPlane, 10000.0f);
    EXPECT_EQ(camera->m_localToWorldMatrix, nullptr);
    const Zizuz::Math::Matrix4& projection = camera->m_projectionMatrix;
    EXPECT_FLOAT_EQ(projection.getElem(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(projection.getElem(1, 1), 1.0f);
    // Every bit as the reciprocal-first order gives, the negative zeros included.
    const float c = 1.0f / (0.1f - 10000.0f);
    EXPECT_EQ(projection.getElem(2, 2), c + c);
    EXPECT_EQ(projection.getElem(3, 2), (0.1f + 10000.0f) * c);
    EXPECT_EQ(projection.getElem(3, 3), 1.0f);
    EXPECT_EQ(projection.getElem(0, 0), 1.0f);
    // Negative zero compares equal to zero, so the equality check further down cannot see the
    // sign; signbit can.
    EXPECT_TRUE(std::signbit(projection.getElem(3, 0)));
    EXPECT_TRUE(std::signbit(projection.getElem(3, 1)));
    EXPECT_EQ(projection.getElem(3, 0), 0.0f);
    EXPECT_NEAR(projection.getElem(2, 2), -0.000200002f, 1e-9f);
    EXPECT_NEAR(projection.getElem(3, 2), -1.00002f, 1e-5f);
    // The update right after construction changes no bit.
    const Zizuz::Math::Matrix4 before = projection;
    camera->updateProjection();
    // A byte comparison also catches a zero that changed its sign, which comparing values would
    // miss.
    EXPECT_EQ(std::memcmp(&before, &camera->m_projectionMatrix, sizeof(before)), 0);
    EXPECT_EQ(camera->m_viewMatrix.m_elements[1], 1.0f) << "an identity view";
}

TEST_F(CameraOrthographic, AnimationSetsTheHalfHeight) {
    PCameraOrthographic camera;
    camera.m_aspect = 2.0f;
    setObject("camera", &camera);
    // The first vector component becomes the half-height 5, so the y scale is 1/5 = 0.2 and the x
    // scale 1/(5 * 2) = 0.1. The aspect stays 2 despite the 0.5 in the second place.
    ASSERT_EQ(run("camera:setOrthoAttributesFromAnimation(Vector(5, 0.5, 0, 0))"), "");
    EXPECT_EQ(camera.m_height, 5.0f);
    EXPECT_FLOAT_EQ(camera.m_projectionMatrix.getElem(1, 1), 0.2f);
    EXPECT_FLOAT_EQ(camera.m_projectionMatrix.getElem(0, 0), 0.1f) << "half-width is height times aspect";
    // A null argument leaves the height as it was.
    camera.setOrthoAttributesFromAnimation(nullptr);
    EXPECT_EQ(camera.m_height, 5.0f);
    ASSERT_EQ(run("camera:setFarPlane(100)"), "");
    // The near plane is still the default 0.1, untouched by the animation call.
    const float c = 1.0f / (0.1f - 100.0f);
    EXPECT_EQ(camera.m_projectionMatrix.getElem(2, 2), c + c);
    EXPECT_EQ(number("camera.m_height"), 5.0);
    Zizuz::PWorldMatrix world;
    camera.m_localToWorldMatrix = &world;
    setObject("world", &world);
    EXPECT_TRUE(boolean("camera:getLocalToWorldMatrix() == world"));
}

}  // namespace
