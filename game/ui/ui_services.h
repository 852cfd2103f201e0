// What the widgets take from the application: its system images by slot,
// the projection of a world point through the camera the field draws with,
// and the play-time sine. Without a running application the images are
// missing; until the field installs its camera nothing projects.
#pragma once

#include <cstdint>

#include "game/draw/widget_camera_view.h"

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
// The scene a menu over the field captured (the first capture target's
// texture); null without one.
Zizuz::PRendering::PTexture2D* sceneCaptureTexture();
// The point on the virtual screen and its depth (not positive: behind the
// camera); false when there is no camera to project through.
bool projectToScreen(const float point[3], float screen[2], float* depth);
// The field camera as widgets face it: UIServices::CameraView,
// setCameraView and getCameraView (game/draw/widget_camera_view.h).
// sin(play time × x).
float appTimeSin(float x);

}  // namespace UIServices
