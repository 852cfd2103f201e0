// The camera classes of the rendering object model.
#include "engine/rendering/camera.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {

void PCameraProjection::setNearPlane(float nearPlane) {
    m_nearPlane = nearPlane;
    updateProjectionMatrix();
}

void PCameraProjection::setFarPlane(float farPlane) {
    m_farPlane = farPlane;
    updateProjectionMatrix();
}

ZIZUZ_DEFINE_CLASS(PCamera, PClassDescriptorConcrete, PBase, "PCamera")
void PCamera::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCamera, m_viewMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_projectionMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_viewProjectionMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_nearPlane, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_farPlane, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_skyBox, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PCamera::getLocalToWorldMatrix);
}

ZIZUZ_DEFINE_CLASS(PCameraProjection, PClassDescriptorConcrete, PCamera, "PCameraProjection")
void PCameraProjection::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCameraProjection, m_aspect, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setNearPlane", &PCameraProjection::setNearPlane);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setFarPlane", &PCameraProjection::setFarPlane);
}

}  // namespace Zizuz
