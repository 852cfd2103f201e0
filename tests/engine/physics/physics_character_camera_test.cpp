#include "engine/physics/physics_character_camera.h"

#include <gtest/gtest.h>

namespace {

using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PCameraCollisionWorld;
using Zizuz::PPhysics::PPhysicsCharacterCamera;

// A world with one wall: the plane x = m_wallX stops the camera just in front of it.
class WallWorld : public PCameraCollisionWorld {
public:
    Point3 clearPoint(const Point3& from, const Point3& to) const override {
        if ((from.getX() - m_wallX) * (to.getX() - m_wallX) >= 0.0f) {
            return to;
        }
        const float t = (m_wallX - from.getX()) / (to.getX() - from.getX()) * 0.9f;
        return from + (to - from) * t;
    }
    float m_wallX = 100.0f;
};

class PhysicsCharacterCamera : public ::testing::Test {
protected:
    void TearDown() override { PPhysicsCharacterCamera::setCollisionWorld(nullptr); }
    PPhysicsCharacterCamera m_camera;
    WallWorld m_world;
};

TEST_F(PhysicsCharacterCamera, WithoutAPhysicsWorldItKeepsItsResults) {
    EXPECT_EQ(m_camera.update(Vector3(1, 2, 3), Vector3(0, 0, 1), 0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_FALSE(m_camera.hasResult());
    PPhysicsCharacterCamera::setCollisionWorld(&m_world);
    ASSERT_EQ(m_camera.update(Vector3(0, 0, 0), Vector3(0, 0, 1), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    const Point3 before = m_camera.getCameraPosition();
    PPhysicsCharacterCamera::setCollisionWorld(nullptr);
    EXPECT_EQ(m_camera.update(Vector3(50, 0, 0), Vector3(1, 0, 0), 0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_camera.getCameraPosition().getX(), before.getX());
    EXPECT_EQ(m_camera.getCameraPosition().getZ(), before.getZ());
}

TEST_F(PhysicsCharacterCamera, TrailsBehindAndAboveWithSmoothing) {
    PPhysicsCharacterCamera::setCollisionWorld(&m_world);
    // A direction of any length; the first result is in place at once.
    ASSERT_EQ(m_camera.update(Vector3(0, 0, 0), Vector3(0, 0, 3), 0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(m_camera.getCameraPosition().getZ(), -4.0f, 1e-5f);
    EXPECT_NEAR(m_camera.getCameraPosition().getY(), 1.5f, 1e-5f);
    EXPECT_NEAR(m_camera.getLookAtPoint().getY(), 1.0f, 1e-5f);
    // The target moves on: the camera closes part of the way each frame.
    float previous = -4.0f;
    for (int frame = 0; frame < 5; ++frame) {
        m_camera.update(Vector3(0, 0, 10), Vector3(0, 0, 1), 0.05f);
        const float z = m_camera.getCameraPosition().getZ();
        EXPECT_GT(z, previous);
        EXPECT_LT(z, 6.0f);
        previous = z;
    }
    for (int frame = 0; frame < 100; ++frame) {
        m_camera.update(Vector3(0, 0, 10), Vector3(0, 0, 1), 0.05f);
    }
    EXPECT_NEAR(m_camera.getCameraPosition().getZ(), 6.0f, 1e-3f);
    // No time passed: the camera holds still.
    m_camera.update(Vector3(0, 0, 20), Vector3(0, 0, 1), 0.0f);
    EXPECT_NEAR(m_camera.getCameraPosition().getZ(), 6.0f, 1e-3f);
    EXPECT_NEAR(m_camera.getLookAtPoint().getZ(), 20.0f, 1e-5f);
}

TEST_F(PhysicsCharacterCamera, StaysOnTheTargetsSideOfAWall) {
    m_world.m_wallX = -2.0f;
    PPhysicsCharacterCamera::setCollisionWorld(&m_world);
    // Facing +x, the camera's place is at x = -4, behind the wall.
    ASSERT_EQ(m_camera.update(Vector3(0, 0, 0), Vector3(1, 0, 0), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_GT(m_camera.getCameraPosition().getX(), -2.0f);
    EXPECT_LT(m_camera.getCameraPosition().getX(), 0.0f);
    // A zero direction counts as +z.
    m_camera = PPhysicsCharacterCamera();
    m_camera.update(Vector3(0, 0, 0), Vector3(0, 0, 0), 0.1f);
    EXPECT_NEAR(m_camera.getCameraPosition().getZ(), -4.0f, 1e-5f);
}

}  // namespace
