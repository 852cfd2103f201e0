// A staged scene as the animated scene player reads one: "Root" holding
// "Cart", which the clip "ride" moves from the origin to (10, 0, 0) over two
// seconds and turns a quarter about y on the way, with a locator "Seat" one
// unit above it; the camera "cam" at (0, 5, -10), its aim "cam_aim" at
// (0, 1, 0) and "cam_fov", whose scale keys the near clip, far clip and field
// of view in degrees (0.5, 400, 40). The clip "hold" keeps the cart at
// (0, 0, 5) for a second.
#pragma once

namespace Zizuz {
class PCluster;
}

namespace ZizuzTools {

constexpr float kAnimatedSceneRideSeconds = 2.0f;
constexpr float kAnimatedSceneRideEnd[3] = {10.0f, 0.0f, 0.0f};
constexpr float kAnimatedSceneHoldAt[3] = {0.0f, 0.0f, 5.0f};
constexpr float kAnimatedSceneCameraAt[3] = {0.0f, 5.0f, -10.0f};
constexpr float kAnimatedSceneAimAt[3] = {0.0f, 1.0f, 0.0f};
constexpr float kAnimatedSceneLens[3] = {0.5f, 400.0f, 40.0f};

// False when an object cannot be made. Needs the scene and animation
// classes registered.
bool buildAnimatedScene(Zizuz::PCluster& cluster);

}  // namespace ZizuzTools
