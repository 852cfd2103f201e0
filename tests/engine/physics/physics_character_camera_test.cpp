#include "engine/physics/camera/physics_character_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/utility_physics.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsCharacterCamera;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC;

// The target at the origin looking along +z: the look-at point is (0, 0.3, 0)
// and the desired place (0, 2.8, -4).
class CharacterCamera : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene.m_world.m_bulletWorld->setGravity(btVector3(0, 0, 0));
        m_camera.setWorld(&m_scene.m_world);
    }
    Zizuz::PResult update(float timeStep) { return m_camera.update(Vector3(0, 0, 0), Vector3(0, 0, 1), timeStep); }

    TestWorld m_scene;
    PPhysicsCharacterCamera m_camera;
};

TEST_F(CharacterCamera, ANewCameraStartsAtTheOriginLookingAlongZWithTheProbeCastInstalled) {
    PPhysicsCharacterCamera fresh;
    expectNear(fresh.getCameraPosition(), Vector3(0, 0, 0));
    expectNear(fresh.getCameraDirection(), Vector3(0, 0, 1));
    EXPECT_EQ(PPhysicsCharacterCamera::getProbeCast(), &Zizuz::PPhysics::castCameraProbe);
    EXPECT_EQ(fresh.update(Vector3(1, 1, 1), Vector3(1, 0, 0), 0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    // The direction is kept even so.
    expectNear(fresh.getCameraDirection(), Vector3(1, 0, 0));
    expectNear(fresh.getCameraPosition(), Vector3(0, 0, 0));
}

TEST_F(CharacterCamera, InTheOpenItClosesOnItsPlaceBySixToTheTimeStepLessOne) {
    const Vector3 goal(0, 2.8f, -4);
    ASSERT_EQ(update(1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    const float factor = std::pow(6.0f, 1.0f / 60.0f) - 1.0f;
    EXPECT_NEAR(factor, 0.030, 1e-3);
    expectNear(m_camera.getCameraPosition(), goal * factor);
    expectNear(m_camera.getCameraTarget(), Vector3(0, 0.3f, 0));
    for (int i = 0; i < 600; ++i) {
        update(1.0f / 60.0f);
    }
    expectNear(m_camera.getCameraPosition(), goal, 1e-3f);
    // No time: the weights stay and so does the camera.
    m_camera.setCameraPosition(Vector3(5, 5, 5));
    update(0.0f);
    expectNear(m_camera.getCameraPosition(), Vector3(5, 5, 5));
}

TEST_F(CharacterCamera, AStaticWallPullsItInFrontByTheEpsilonAndADynamicCrateDoesNot) {
    // The wall's near face at z = -2.5 crosses the ray from the look-at point
    // (0, 0.3, 0) to the desired place (0, 2.8, -4) at height 1.8625; every
    // probe's candidate is that hit moved 0.1 towards the target, blended with
    // the desired place at weight 0.1 against the probes' settled weights.
    const Vector3 desired(0, 2.8f, -4);
    const Vector3 contact(0, 0.3f + 2.5f * 2.5f / 4.0f, -2.5f + 0.1f);
    const float weights = 20.0f * 0.1f * Zizuz::Math::length(contact - desired);
    const Vector3 pulledIn = (desired * 0.1f + contact * weights) / (0.1f + weights);
    struct Case {
        std::uint8_t type;
        Vector3 expected;
    };
    const Case cases[] = {{ZE_RIGIDBODYTYPE_STATIC, pulledIn}, {ZE_RIGIDBODYTYPE_DYNAMIC, desired}};
    for (const Case& c : cases) {
        TestBox& wall = m_scene.addBox(Vector3(10, 10, 0.5f), Vector3(0, 0, -3), c.type, 10.0f);
        PPhysicsCharacterCamera camera;
        camera.setWorld(&m_scene.m_world);
        // Long enough for the spring weights to settle and the smoothing to close in.
        for (int i = 0; i < 900; ++i) {
            camera.update(Vector3(0, 0, 0), Vector3(0, 0, 1), 1.0f / 60.0f);
        }
        expectNear(camera.getCameraPosition(), c.expected, 2e-3f);
        wall.m_body.disable();
    }
    EXPECT_GT(pulledIn.getZ(), -2.5f) << "on the target's side of the wall";
}

TEST_F(CharacterCamera, TooNearTheTargetItRisesAndSoDoesTheLookAtPoint) {
    // The desired place 1.5 from the look-at point: straight behind at 1.5 and level.
    m_camera.m_targetDistance = 1.5f;
    m_camera.m_targetHeight = 0.3f;
    m_camera.m_smoothingRate = 0.0f;
    ASSERT_EQ(update(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    expectNear(m_camera.getCameraPosition(), Vector3(0, 0.3f + 0.25f, -1.5f));
    expectNear(m_camera.getCameraTarget(), Vector3(0, 0.3f + 0.2f, 0));
}

TEST_F(CharacterCamera, TheTargetHeightWinsOverASteepDirection) {
    m_camera.m_smoothingRate = 0.0f;
    // Looking steeply up from below would put the camera low behind.
    ASSERT_EQ(m_camera.update(Vector3(0, 0, 0), Zizuz::Math::normalize(Vector3(0, 1, 1)), 0.1f),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(m_camera.getCameraPosition().getY(), 2.8f, 1e-4f);
}

}  // namespace
