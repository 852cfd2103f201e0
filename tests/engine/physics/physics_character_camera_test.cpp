#include "engine/physics/physics_character_camera.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsCharacterCameraData, PlaceholderUntilRewritten) {
    Zizuz::PPhysics::PPhysicsCharacterCamera camera;
    EXPECT_EQ(camera.getCameraDirection().getZ(), 1.0f);
}

}  // namespace
