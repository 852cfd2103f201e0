// The orthographic camera.
#include "engine/scene/camera_orthographic.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {

PCameraOrthographic::PCameraOrthographic() {
    m_aspect = 1.0f;
    m_height = 1.0f;
    updateProjection();
}

// The general orthographic projection (depth to -1 ... 1), computed in the
// order whose rounding every caller's matrices have: reciprocals of the
// extents first, the offsets negated last (so a centred volume gives -0.0).
void PCameraOrthographic::updateProjection() {
    const float left = -m_height * m_aspect;
    const float right = m_height * m_aspect;
    const float bottom = -m_height;
    const float top = m_height;
    const float n = m_nearPlane;
    const float f = m_farPlane;
    const float w = 1.0f / (right - left);
    const float h = 1.0f / (top - bottom);
    const float c = 1.0f / (n - f);
    m_projectionMatrix = Math::Matrix4(Math::Vector4(w + w, 0, 0, 0), Math::Vector4(0, h + h, 0, 0),
                                       Math::Vector4(0, 0, c + c, 0),
                                       Math::Vector4(-((left + right) * w), -((top + bottom) * h), (n + f) * c, 1));
}

void PCameraOrthographic::setOrthoAttributesFromAnimation(const Math::Vector4* attributes) {
    if (attributes == nullptr) {
        return;
    }
    m_height = attributes->getX();
    updateProjection();
}

ZIZUZ_DEFINE_CLASS(PCameraOrthographic, PClassDescriptorConcrete, PCameraProjection, "PCameraOrthographic")
void PCameraOrthographic::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCameraOrthographic, m_height, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setOrthoAttributesFromAnimation",
                        &PCameraOrthographic::setOrthoAttributesFromAnimation);
}

}  // namespace Zizuz
