// Field snapshots: the whole field rendered into a target of the caller's
// from a camera of its own, the field camera's state kept and put back.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/render_thread.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// The view of a camera at eye looking at target, up (0, 1, 0), turned by
// the roll about its viewing axis.
Matrix4 lookAtView(const Vector3& eye, const Vector3& target, float roll) {
    const Vector3 z = Zizuz::Math::normalize(eye - target);
    Vector3 x = Zizuz::Math::normalize(Zizuz::Math::cross(Vector3(0.0f, 1.0f, 0.0f), z));
    Vector3 y = Zizuz::Math::cross(z, x);
    if (roll != 0.0f) {
        const float c = std::cos(roll);
        const float s = std::sin(roll);
        const Vector3 turnedX = x * c + y * s;
        y = y * c - x * s;
        x = turnedX;
    }
    const auto dot = [](const Vector3& a, const Vector3& b) {
        return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ();
    };
    return Matrix4(Vector4(x.getX(), y.getX(), z.getX(), 0.0f), Vector4(x.getY(), y.getY(), z.getY(), 0.0f),
                   Vector4(x.getZ(), y.getZ(), z.getZ(), 0.0f), Vector4(-dot(x, eye), -dot(y, eye), -dot(z, eye), 1.0f));
}

}  // namespace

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
    const Vector3 eye = target + Vector3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)) * distance;
    const float aspect = static_cast<float>(width) / static_cast<float>(height != 0 ? height : 1);
    const Matrix4 view = lookAtView(eye, target, angles[2]);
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
    if (thread.isRunning() && app->renderer.kick() == Zizuz::ZE_RESULT_NO_ERROR) {
        (void)thread.sync();
    }
    static_cast<Zizuz::PCameraPerspective&>(cameraMngr) = kept;
    noteStep("effectCameraRefresh");
    setEffectDrawCamera();
    return result;
}
