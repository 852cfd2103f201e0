/*
 * Keeps one shared copy of the camera and a flag saying whether it is installed, so readers do not
 * depend on the installer's object.
 */
#include "game/draw/widget_camera_view.h"

namespace UIServices {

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

// Without a camera `view` is left untouched, so check the result before reading it.
bool getCameraView(CameraView* view) {
    if (s_hasCamera) {
        *view = s_camera;
    }
    return s_hasCamera;
}

}  // namespace UIServices
