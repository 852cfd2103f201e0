/*
 * Hands the field camera to the widget library as a plain CameraView, or takes it away with a null
 * view. install() falls back to remove() when the camera has no view, so the widgets do not keep
 * an old one.
 */
#include "game/field/field_widget_camera.h"

#include <cmath>
#include <cstring>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/widget_camera_view.h"

namespace FieldWidgetCamera {

void install(const KX3CameraMngr& camera) {
    if (!camera.hasView()) {
        remove();
        return;
    }
    UIServices::CameraView view;
    const Zizuz::Math::Matrix4 world = camera.getWorldTransform().getMatrix().toMatrix4();
    for (int axis = 0; axis < 3; ++axis) {
        const Zizuz::Math::Vector4 column = world.getCol(axis);
        for (int n = 0; n < 3; ++n) {
            // Axis after axis: the x axis fills 0 to 2, the y axis 3 to 5.
            view.axes[axis * 3 + n] = column[n];
        }
    }
    const Zizuz::Math::Vector3 eye = camera.getEye();
    view.eye[0] = eye.getX();
    view.eye[1] = eye.getY();
    view.eye[2] = eye.getZ();
    // The projection's vertical scale is 1 / tan(fovY / 2); 0 leaves the
    // field of view to the widgets' own default.
    const float scale = camera.m_projectionMatrix.getCol(1).getY();
    // A scale of 1 gives 2 * atan(1), about 1.571 radians or 90 degrees.
    view.fov = scale != 0.0f ? 2.0f * std::atan(1.0f / scale) : 0.0f;
    std::memcpy(view.viewProjection, &camera.m_viewProjectionMatrix, sizeof view.viewProjection);
    UIServices::setCameraView(&view);
}

void remove() { UIServices::setCameraView(nullptr); }

}  // namespace FieldWidgetCamera
