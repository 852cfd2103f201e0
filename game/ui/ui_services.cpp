// The widgets' view of the application.
#include "game/ui/ui_services.h"

#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"

namespace UIServices {

Zizuz::PRendering::PTexture2D* systemTexture(std::uint32_t slot) {
    KX3App* app = getApp();
    return app != nullptr ? app->getSystemTexture(slot) : nullptr;
}

Zizuz::PRendering::PTexture2D* defaultTexture() { return systemTexture(kImageWhite); }

namespace {

CameraView s_camera;
bool s_hasCamera = false;

}  // namespace

void setCameraView(const CameraView* view) {
    s_hasCamera = view != nullptr;
    if (view != nullptr) {
        s_camera = *view;
    }
}

bool getCameraView(CameraView* view) {
    if (s_hasCamera) {
        *view = s_camera;
    }
    return s_hasCamera;
}

bool projectToScreen(const float point[3], float screen[2], float* depth) {
    if (!s_hasCamera) {
        return false;
    }
    float out[3] = {screen[0], screen[1], 0.0f};
    *depth = worldToScreen(out, point, s_camera.viewProjection, false);
    screen[0] = out[0];
    screen[1] = out[1];
    return true;
}

float appTimeSin(float x) {
    KX3App* app = getApp();
    return app != nullptr ? app->appTimeSin(x) : 0.0f;
}

}  // namespace UIServices
