// The widgets' view of the application.
#include "game/ui/ui_services.h"

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"

namespace UIServices {

Zizuz::PRendering::PTexture2D* systemTexture(std::uint32_t slot) {
    KX3App* app = getApp();
    return app != nullptr ? app->getSystemTexture(slot) : nullptr;
}

Zizuz::PRendering::PTexture2D* defaultTexture() { return systemTexture(kImageWhite); }

// Both the application and its first capture target may be absent; either case gives null.
Zizuz::PRendering::PTexture2D* sceneCaptureTexture() {
    KX3App* app = getApp();
    Zizuz::PRendering::PRenderTarget* capture = app != nullptr ? app->getPostProcessTargets().capture[0] : nullptr;
    return capture != nullptr ? static_cast<Zizuz::PRendering::PTexture2D*>(capture->m_texture) : nullptr;
}

// Without a camera, screen and depth keep the caller's values, so the result has to be tested
// before they are used. The screen values are also read on the way in, as the starting content of
// the projection's output, so the caller should set them first.
bool projectToScreen(const float point[3], float screen[2], float* depth) {
    CameraView camera;
    if (!getCameraView(&camera)) {
        return false;
    }
    float out[3] = {screen[0], screen[1], 0.0f};
    *depth = worldToScreen(out, point, camera.viewProjection, false);
    screen[0] = out[0];
    screen[1] = out[1];
    return true;
}

float appTimeSin(float x) {
    KX3App* app = getApp();
    return app != nullptr ? app->appTimeSin(x) : 0.0f;
}

}  // namespace UIServices
