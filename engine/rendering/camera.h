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

class PCamera : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }

    PMatrix4x3 m_viewMatrix;
    Math::Matrix4 m_projectionMatrix;
    Math::Matrix4 m_viewProjectionMatrix;
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    float m_nearPlane = 0.1f;
    float m_farPlane = 10000.0f;
    // The camera's sky box, when it has one.
    PBase* m_skyBox = nullptr;
    // Shifts of the projection centre in x and y, and two words of the renderer.
    float m_projectionOffsetX = 0.0f;
    float m_projectionOffsetY = 0.0f;
    std::uint32_t m_rendererWords[2] = {0, 0};
    Math::Matrix4 m_previousViewProjectionMatrix;
};

class PCameraProjection : public PCamera {
    ZIZUZ_REFLECTED_CLASS();

    PCameraProjection() = default;
    virtual ~PCameraProjection() = default;
    // Rebuilds the projection matrix from the camera's members; the base has
    // no projection of its own.
    virtual void updateProjectionMatrix() {}

    // Both rebuild the projection with the new plane.
    void setNearPlane(float nearPlane);
    void setFarPlane(float farPlane);

    // Width over height.
    float m_aspect = 1.0f;
};

}  // namespace Zizuz
