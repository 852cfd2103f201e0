// The camera classes of the rendering object model.
#include "engine/rendering/camera.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/material.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {

// Turns a camera's placement and projection into the matrices and planes used for drawing and
// culling. The view is the inverse of the world matrix and is kept packed; the view-projection is
// stored beside it, while frustum planes and device matrices are computed on request from the
// stored view and projection. Call updateFromTransform after moving the world matrix or changing
// the projection, because the plane setters themselves only call the virtual updateProjection.
Math::Matrix4 PCamera::getWorldMatrix() const {
    return m_localToWorldMatrix != nullptr ? m_localToWorldMatrix->getMatrix().toMatrix4() : Math::Matrix4::identity();
}

void PCamera::updateFromTransform() {
    // A camera at (0, 0, 5) without rotation gets a view that translates by (0, 0, -5).
    const Math::Matrix4 view = Math::affineInverse(getWorldMatrix());
    m_viewProjectionMatrix = m_projectionMatrix * view;
    m_viewMatrix.pack(view);
}

// The caller provides room for six planes. The product is formed afresh, so a projection changed
// since the last updateFromTransform already counts, but a moved world matrix does not.
void PCamera::computeFrustumPlanes(Math::Vector4* planes) const {
    const Math::Matrix4 clip = m_projectionMatrix * m_viewMatrix.toMatrix4();
    // A clip coordinate is a row dotted with (point, 1), so the test x >= -w turns into (w + x)
    // dotted with the point >= 0. With x = 6 and w = 5, w - x is -1: outside the right plane.
    const Math::Vector4 x = clip.getRow(0);
    const Math::Vector4 y = clip.getRow(1);
    const Math::Vector4 z = clip.getRow(2);
    const Math::Vector4 w = clip.getRow(3);
    // The near plane as z >= -w holds for projections onto either depth
    // range (for 0..1 it lies a little behind the true one: never too much
    // is culled).
    const Math::Vector4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (std::uint32_t index = 0; index < 6; ++index) {
        const float size = Math::length(raw[index].getXYZ());
        // Dividing all four elements makes the plane's result a distance: (0, 0, 2, 4) becomes (0,
        // 0, 1, 2). A plane without a normal is copied as it is, which avoids dividing by zero.
        planes[index] = size > 0.0f ? raw[index] / size : raw[index];
    }
}

void PCameraProjection::setNearPlane(float nearPlane) {
    m_nearPlane = nearPlane;
    updateProjection();
}

void PCameraProjection::setFarPlane(float farPlane) {
    m_farPlane = farPlane;
    updateProjection();
}

// The jitter pairs and the previous view-projection are not registered, so reflection does not
// list them.
ZIZUZ_DEFINE_CLASS(PCamera, PClassDescriptorConcrete, PBase, "PCamera")
void PCamera::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCamera, m_skyBox, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_viewMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_projectionMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_viewProjectionMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_nearPlane, 0);
    ZIZUZ_DATA_MEMBER(PCamera, m_farPlane, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PCamera::getLocalToWorldMatrix);
}

// Writing m_aspect directly rebuilds nothing; updateProjection has to follow.
ZIZUZ_DEFINE_CLASS(PCameraProjection, PClassDescriptorConcrete, PCamera, "PCameraProjection")
void PCameraProjection::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCameraProjection, m_aspect, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setNearPlane", &PCameraProjection::setNearPlane);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setFarPlane", &PCameraProjection::setFarPlane);
}

namespace PRendering {
namespace {

// Near onto 0 and far onto 1: perspective projections after the divide by w.
void remapDepthRange(Math::Matrix4& projection, float nearPlane, float farPlane) {
    Math::Vector4& depthColumn = projection.getCol(2);
    Math::Vector4& offsetColumn = projection.getCol(3);
    const float range = nearPlane - farPlane;
    // Element (3, 3) is 0 for a perspective projection, where w is -z, and non-zero for a parallel
    // one. With near 1 and far 11 the range is -10. Perspective gets -1.1 twice: z = -1 gives 0, z
    // = -11 gives 11, which over w = 11 is 1. Parallel gets -0.1 twice and reaches 0 and 1 without
    // the divide.
    if (projection.getElem(3, 3) != 0.0f) {
        depthColumn[2] = 1.0f / range;
        offsetColumn[2] = nearPlane / range;
    } else {
        depthColumn[2] = farPlane / range;
        offsetColumn[2] = nearPlane * farPlane / range;
    }
}

}  // namespace

Math::Matrix4 getDeviceProjection(const PCamera& camera) {
    Math::Matrix4 projection = camera.m_projectionMatrix;
    remapDepthRange(projection, camera.m_nearPlane, camera.m_farPlane);
    return projection;
}

Math::Matrix4 getDeviceViewProjection(const PCamera& camera) {
    // The stored m_viewProjectionMatrix can't be reused: the depth elements have to be rewritten
    // in the projection alone, before the view is multiplied in.
    return getDeviceProjection(camera) * camera.m_viewMatrix.toMatrix4();
}

ZIZUZ_DEFINE_CLASS(PSkyBox, PClassDescriptorConcrete, PBase, "PSkyBox")
void PSkyBox::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSkyBox, m_material, 0);
    ZIZUZ_DATA_MEMBER(PSkyBox, m_texture, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
