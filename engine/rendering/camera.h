// Cameras: the view and projection of a viewer placed by a world matrix, and
// the base of the projection cameras, which rebuild their projection from
// their own members.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/matrix4x3.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PWorldMatrix;

namespace PRendering {

class PMaterial;
class PTextureCubeMap;

// The material and cube map drawn behind a view.
class PSkyBox : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMaterial* m_material = nullptr;
    PTextureCubeMap* m_texture = nullptr;
};

}  // namespace PRendering

class PCamera;

namespace PRendering {

// The camera's projection with its depth rows rewritten from clip depth -1
// to 1 onto the device's 0 to 1 (every other element, jitter and scale
// among them, stays), and its product with the camera's view.
Math::Matrix4 getDeviceProjection(const PCamera& camera);
Math::Matrix4 getDeviceViewProjection(const PCamera& camera);

}  // namespace PRendering

class PCamera : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    // The placement as a 4 x 4 matrix; the identity without a world matrix.
    Math::Matrix4 getWorldMatrix() const;
    // The view from the world matrix (identity when there is none) and the
    // view-projection from it and the current projection.
    void updateFromTransform();
    // The six planes of the view volume (left, right, bottom, top, near,
    // far) from the view and the device projection, each normalised, with
    // a point inside when a.x + b.y + c.z + d >= 0.
    void computeFrustumPlanes(Math::Vector4* planes) const;

    PRendering::PSkyBox* m_skyBox = nullptr;
    PMatrix4x3 m_viewMatrix;
    Math::Matrix4 m_projectionMatrix;
    Math::Matrix4 m_viewProjectionMatrix;
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    float m_nearPlane = 0.1f;
    float m_farPlane = 10000.0f;
    // Sub-pixel shift of the perspective projection in x and y, and the
    // previous frame's shift and view-projection that shaders get to
    // reproject; whoever applies jitter moves current into previous.
    float m_projectionJitter[2] = {0.0f, 0.0f};
    float m_prevProjectionJitter[2] = {0.0f, 0.0f};
    Math::Matrix4 m_prevViewProjectionMatrix;
};

class PCameraProjection : public PCamera {
    ZIZUZ_REFLECTED_CLASS();

    PCameraProjection() = default;
    virtual ~PCameraProjection() = default;
    // Rebuilds the projection matrix from the camera's members; the base has
    // no projection of its own.
    virtual void updateProjection() {}
    // The name the application's code rebuilds its cameras by.
    void updateProjectionMatrix() { updateProjection(); }

    // Both rebuild the projection with the new plane.
    void setNearPlane(float nearPlane);
    void setFarPlane(float farPlane);

    // Width over height.
    float m_aspect = 1.0f;
};

}  // namespace Zizuz
