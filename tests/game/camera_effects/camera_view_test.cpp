// The camera manager's view: the eye from the world transform and the
// sphere test over the six planes of the view-projection matrix.
#include <gtest/gtest.h>

#include "game/camera_effects/kx3_camera_mngr.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

struct SphereCase {
    Vector3 centre;
    float radius;
    bool visible;
    const char* what;
};

TEST(CameraView, SpheresAgainstTheFrustumPlanes) {
    KX3CameraMngr camera;
    EXPECT_FALSE(camera.hasView());
    EXPECT_TRUE(camera.isSphereVisible(Vector3(0, 0, 1e6f), 0.0f)) << "no view: nothing is culled";

    // At (0, 0, 5) looking down -z, 90 degrees wide, near 1, far 50.
    const Matrix4 world = Matrix4::translation(Vector3(0, 0, 5));
    const Matrix4 view = Zizuz::Math::inverse(world);
    camera.setView(world, Matrix4::perspective(1.5707964f, 1.0f, 1.0f, 50.0f) * view);
    ASSERT_TRUE(camera.hasView());
    EXPECT_EQ(camera.getEye().getZ(), 5.0f);
    const SphereCase cases[] = {
        {Vector3(0, 0, 0), 0.1f, true, "straight ahead"},
        {Vector3(0, 0, 8), 0.5f, false, "behind the eye"},
        {Vector3(0, 0, 8), 4.0f, true, "behind, but reaching past the near plane"},
        {Vector3(0, 0, -60), 1.0f, false, "beyond the far plane"},
        {Vector3(0, 0, -60), 20.0f, true, "reaching back inside"},
        {Vector3(10, 0, 0), 1.0f, false, "off to the right"},
        {Vector3(4.5f, 0, 0), 0.1f, true, "inside the 45-degree edge"},
        {Vector3(0, -6, 0), 0.5f, false, "below"},
    };
    for (const SphereCase& c : cases) {
        EXPECT_EQ(camera.isSphereVisible(c.centre, c.radius), c.visible) << c.what;
    }
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_NEAR(Zizuz::Math::length(camera.getFrustumPlane(n).getXYZ()), 1.0f, 1e-5f) << n;
    }

    // A matrix of zeros culls nothing rather than everything.
    camera.setView(world, Matrix4(Zizuz::Math::Vector4(0, 0, 0, 0), Zizuz::Math::Vector4(0, 0, 0, 0),
                                  Zizuz::Math::Vector4(0, 0, 0, 0), Zizuz::Math::Vector4(0, 0, 0, 0)));
    EXPECT_TRUE(camera.isSphereVisible(Vector3(100, 100, 100), 0.0f));
}

}  // namespace
