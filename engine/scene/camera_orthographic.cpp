// The orthographic camera.
#include "engine/scene/camera_orthographic.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {

PCameraOrthographic::PCameraOrthographic() {
    m_aspect = 1.0f;
    m_height = 1.0f;
    updateProjectionMatrix();
}

void PCameraOrthographic::updateProjectionMatrix() {
    const float h = m_height;
    const float a = m_aspect;
    const float n = m_nearPlane;
    const float f = m_farPlane;
    m_projectionMatrix = Math::Matrix4(Math::Vector4(1.0f / (h * a), 0, 0, 0), Math::Vector4(0, 1.0f / h, 0, 0),
                                       Math::Vector4(0, 0, 2.0f / (n - f), 0),
                                       Math::Vector4(0, 0, (n + f) / (n - f), 1));
}

void PCameraOrthographic::setOrthoAttributesFromAnimation(const Math::Vector4* attributes) {
    if (attributes == nullptr) {
        return;
    }
    m_height = attributes->getX();
    updateProjectionMatrix();
}

ZIZUZ_DEFINE_CLASS(PCameraOrthographic, PClassDescriptorConcrete, PCameraProjection, "PCameraOrthographic")
void PCameraOrthographic::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCameraOrthographic, m_height, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setOrthoAttributesFromAnimation",
                        &PCameraOrthographic::setOrthoAttributesFromAnimation);
}

}  // namespace Zizuz
