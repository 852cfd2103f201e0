// The camera manager's view: frustum planes from the view-projection matrix
// and the sphere test objects and effects use.
#include "game/camera_effects/kx3_camera_mngr.h"

#include <cmath>

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

void KX3CameraMngr::setView(const Matrix4& worldTransform, const Matrix4& viewProjection) {
    m_worldTransform = worldTransform;
    const Vector4 r0 = viewProjection.getRow(0);
    const Vector4 r1 = viewProjection.getRow(1);
    const Vector4 r2 = viewProjection.getRow(2);
    const Vector4 r3 = viewProjection.getRow(3);
    const Vector4 planes[6] = {r3 - r0, r3 + r0, r3 - r1, r3 + r1, r3 - r2, r3 + r2};
    for (int n = 0; n < 6; ++n) {
        const float length = Zizuz::Math::length(planes[n].getXYZ());
        // A degenerate matrix gives a plane that never culls.
        m_planes[n] = length > 0.0f ? planes[n] / length : Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    m_hasView = true;
}

bool KX3CameraMngr::isSphereVisible(const Vector3& centre, float radius) const {
    for (const Vector4& plane : m_planes) {
        if (Zizuz::Math::dot(plane.getXYZ(), centre) + plane.getW() < -radius) {
            return false;
        }
    }
    return true;
}
