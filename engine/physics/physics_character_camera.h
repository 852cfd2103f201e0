// The physics follow camera: trails a target from behind and above with its
// own smoothing, kept clear of the physics world's geometry by the world the
// physics bridge installs. Header-only, so that scene components can hold it
// by value without linking the physics library.
#pragma once

#include <cmath>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PPhysics {

// What the follow camera asks of the physics world.
class PCameraCollisionWorld {
public:
    virtual ~PCameraCollisionWorld() = default;
    // The farthest point from `from` towards `to` that a camera can reach
    // without entering geometry; `to` itself when the way is clear.
    virtual Math::Point3 clearPoint(const Math::Point3& from, const Math::Point3& to) const = 0;
};

class PPhysicsCharacterCamera {
public:
    // The physics world the follow cameras use; none until the bridge sets one.
    static void setCollisionWorld(PCameraCollisionWorld* world) { s_world = world; }
    static PCameraCollisionWorld* getCollisionWorld() { return s_world; }

    // 21 without a physics world (the results stay as they were). Otherwise
    // the camera moves towards its place behind the target (against the
    // target's direction) and above it, the first update at once and later
    // ones smoothed over the elapsed time, and is pulled in front of any
    // geometry between the look-at point and that place.
    PResult update(const Math::Vector3& targetPosition, const Math::Vector3& targetDirection, float elapsedSeconds) {
        if (s_world == nullptr) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
        const Math::Vector3 up(0.0f, 1.0f, 0.0f);
        Math::Vector3 behind = targetDirection;
        const float length = Math::length(behind);
        behind = length > 1e-6f && std::isfinite(length) ? behind / length : Math::Vector3(0.0f, 0.0f, 1.0f);
        const Math::Vector3 lookAt = targetPosition + up * m_lookAtHeight;
        const Math::Vector3 wanted = targetPosition - behind * m_distance + up * m_height;
        if (!m_hasResult) {
            m_smoothedPosition = wanted;
            m_hasResult = true;
        } else if (elapsedSeconds > 0.0f) {
            const float blend = 1.0f - std::exp(-m_smoothing * elapsedSeconds);
            m_smoothedPosition = m_smoothedPosition + (wanted - m_smoothedPosition) * blend;
        }
        m_lookAt = Math::Point3(lookAt);
        m_cameraPosition = s_world->clearPoint(m_lookAt, Math::Point3(m_smoothedPosition));
        return ZE_RESULT_NO_ERROR;
    }

    const Math::Point3& getCameraPosition() const { return m_cameraPosition; }
    const Math::Point3& getLookAtPoint() const { return m_lookAt; }
    bool hasResult() const { return m_hasResult; }

    // Distance behind and height above the target, the height of the point
    // looked at, and how fast (per second) the camera closes on its place.
    float m_distance = 4.0f;
    float m_height = 1.5f;
    float m_lookAtHeight = 1.0f;
    float m_smoothing = 8.0f;

private:
    static inline PCameraCollisionWorld* s_world = nullptr;
    bool m_hasResult = false;
    Math::Vector3 m_smoothedPosition = Math::Vector3(0.0f, 0.0f, 0.0f);
    Math::Point3 m_cameraPosition = Math::Point3(0.0f, 0.0f, 0.0f);
    Math::Point3 m_lookAt = Math::Point3(0.0f, 0.0f, 0.0f);
};

}  // namespace PPhysics
}  // namespace Zizuz
