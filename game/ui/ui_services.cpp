// The widgets' view of the application.
#include "game/ui/ui_services.h"

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"

namespace UIServices {

Zizuz::PRendering::PTexture2D* systemTexture(std::uint32_t slot) {
    KX3App* app = getApp();
    return app != nullptr ? app->getSystemTexture(slot) : nullptr;
}

Zizuz::PRendering::PTexture2D* defaultTexture() { return systemTexture(kImageWhite); }

bool projectToScreen(const float point[3], float screen[2], float* depth) {
    KX3App* app = getApp();
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    const float* camera = field != nullptr ? field->getCameraMngr().getDrawCamera() : nullptr;
    if (camera == nullptr) {
        return false;
    }
    float out[3] = {screen[0], screen[1], 0.0f};
    *depth = worldToScreen(out, point, camera, false);
    screen[0] = out[0];
    screen[1] = out[1];
    return true;
}

bool getCameraView(CameraView* view) {
    KX3App* app = getApp();
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    if (field == nullptr || !field->getCameraMngr().hasView()) {
        return false;
    }
    const KX3CameraMngr& camera = field->getCameraMngr();
    const Zizuz::Math::Matrix4& world = camera.getWorldTransform();
    for (int axis = 0; axis < 3; ++axis) {
        for (int n = 0; n < 3; ++n) {
            view->axes[axis * 3 + n] = world.getCol(axis)[n];
        }
    }
    const Zizuz::Math::Vector3 eye = camera.getEye();
    view->eye[0] = eye.getX();
    view->eye[1] = eye.getY();
    view->eye[2] = eye.getZ();
    view->fov = camera.getParam().fov;
    return true;
}

float appTimeSin(float x) {
    KX3App* app = getApp();
    return app != nullptr ? app->appTimeSin(x) : 0.0f;
}

}  // namespace UIServices
