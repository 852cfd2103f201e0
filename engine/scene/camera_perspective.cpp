// The perspective camera.
#include "engine/scene/camera_perspective.h"

#include <cmath>

#include "engine/core/data_member_registration.h"

namespace Zizuz {

// Sets up a quarter-pi field of view and builds the projection matrix from it, the aspect ratio,
// the clip planes and the jitter; a changed field reaches the matrix only at the next
// updateProjection.
PCameraPerspective::PCameraPerspective() {
    m_aspect = 1.0f;
    m_FOV = 0.7853982f;
    updateProjection();
}

void PCameraPerspective::updateProjection() {
    // Tangent of the complement, which is the cotangent of the half angle: the default 0.7853982
    // gives tan(1.1780972), about 2.414.
    const float focal = std::tan(1.5707963f - m_FOV * 0.5f);
    const float n = m_nearPlane;
    const float f = m_farPlane;
    m_projectionMatrix = Math::Matrix4(Math::Vector4(focal / m_aspect, 0, 0, 0), Math::Vector4(0, focal, 0, 0),
                                       Math::Vector4(m_projectionJitter[0], m_projectionJitter[1], (n + f) / (n - f), -1),
                                       Math::Vector4(0, 0, 2.0f * n * f / (n - f), 0));
}

ZIZUZ_DEFINE_CLASS(PCameraPerspective, PClassDescriptorConcrete, PCameraProjection, "PCameraPerspective")
void PCameraPerspective::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCameraPerspective, m_FOV, 0);
}

}  // namespace Zizuz
