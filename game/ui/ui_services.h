// What the widgets take from the application: its system images by slot,
// the projection of a world point through the camera the field draws with,
// and the play-time sine. Without a running application the images are
// missing; until the field installs its camera nothing projects.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

namespace UIServices {

// Slots of the application's system image table.
enum SystemImage : std::uint32_t {
    kImageWhite = 0,
    kImageFailCheck = 1,
    kImageWindow1 = 3,
    kImageWindow4 = 6,
    kImageWindow5 = 7,
    kImageWindow7 = 9,
    kImageIcons = 18,
    kImageLinkMenu = 28,
};

// The slot's texture, "I_FAILCHECK" in its place when it is missing; null
// without an application.
Zizuz::PRendering::PTexture2D* systemTexture(std::uint32_t slot);
// The sprite widgets' default: "I_WHITE", else "I_FAILCHECK".
Zizuz::PRendering::PTexture2D* defaultTexture();
// The point on the virtual screen and its depth (not positive: behind the
// camera); false when there is no camera to project through.
bool projectToScreen(const float point[3], float screen[2], float* depth);
// The field camera as widgets face it: the eye, its three world axes
// (right, up, backward, each 3 floats), the vertical field of view in
// radians and the view-projection (16 floats, a point multiplied from the
// left) that tracking projects through.
struct CameraView {
    float eye[3] = {};
    float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float fov = 0.0f;
    float viewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// The field installs the camera it draws with each frame (copied); null
// takes it away. False without one.
void setCameraView(const CameraView* view);
bool getCameraView(CameraView* view);
// sin(play time × x).
float appTimeSin(float x);

}  // namespace UIServices
