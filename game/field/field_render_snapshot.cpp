// Field snapshots: the whole field rendered into a target of the caller's
// from a camera of its own, the field camera's state kept and put back.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/render_thread.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_view_basis.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Renders one view of the field into the caller's target by loading a temporary view into
// cameraMngr, recording the flat scene with it and then restoring the camera. The camera state is
// copied before the first change, and the effect draw camera is set again after both the change
// and the restore. The result is that of recordFlatScene; 0 also comes back when there is no
// target or no application.
int FieldMap::renderSnapshot(RenderTarget* colour, const float lookAt[3], const float angles[3], float distance,
                             float fov, float nearClip, float farClip) {
    if (colour == nullptr || app == nullptr) {
        return 0;
    }
    // The camera's own state, not the manager's lists, is what comes back.
    const Zizuz::PCameraPerspective kept = cameraMngr;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    (void)Zizuz::PRendering::getRenderTargetDrawableSize(*colour, &width, &height);
    const float pitch = angles[0];
    const float yaw = angles[1];
    const Vector3 target(lookAt[0], lookAt[1], lookAt[2]);
    // Pitch and yaw place the eye on a sphere round the target: with both 0 and a distance of 5
    // the offset is (0, 0, 5).
    const Vector3 eye = target + Vector3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)) * distance;
    const float aspect = static_cast<float>(width) / static_cast<float>(height != 0 ? height : 1);
    const Matrix4 view = Zizuz::Math::affineInverse(fieldViewBasis(eye, target, 1.0f, angles[2]));
    const Matrix4 projection = Matrix4::perspective(fov, aspect, nearClip, farClip);
    cameraMngr.m_FOV = fov;
    cameraMngr.m_aspect = aspect;
    cameraMngr.m_nearPlane = nearClip;
    cameraMngr.m_farPlane = farClip;
    cameraMngr.m_viewMatrix = Zizuz::PMatrix4x3(view);
    cameraMngr.m_projectionMatrix = projection;
    cameraMngr.m_viewProjectionMatrix = projection * view;
    noteStep("effectCameraRefresh");
    setEffectDrawCamera();
    const int result = recordFlatScene(colour, true, true, false);
    Zizuz::PRendering::PRenderThread& thread = Zizuz::PRendering::getRenderThread();
    // The recorded work is kicked and waited for while the snapshot's view is still loaded.
    if (thread.isRunning() && app->renderer.kick() == Zizuz::ZE_RESULT_NO_ERROR) {
        (void)thread.sync();
    }
    static_cast<Zizuz::PCameraPerspective&>(cameraMngr) = kept;
    noteStep("effectCameraRefresh");
    setEffectDrawCamera();
    return result;
}
