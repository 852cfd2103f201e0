// The field camera as widgets face it, kept where both the field (which
// installs it each frame) and the widgets (which read it) can reach it.
#pragma once

namespace UIServices {

// The eye, its three world axes (right, up, backward, each 3 floats), the
// vertical field of view in radians and the view-projection (16 floats, a
// point multiplied from the left) that tracking projects through.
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

}  // namespace UIServices
