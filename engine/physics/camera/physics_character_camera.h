// The physics character camera: a third-person camera behind and above a
// target that probes its physics world with rays so that it stays out of the
// scenery, blending the probes by spring weights and smoothing over time.
// Its step is in this header and reaches the world only through the probe
// cast the physics module installs, so that holders of a camera need not link
// the physics library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PPhysics {

class PPhysicsWorld;

// What a probe ray met.
enum class PCameraProbeHit : std::uint8_t {
    None,
    DynamicBody,
    CharacterController,
    Other,
};

// A closest-hit ray in every group, after the world's pending step; the hit
// point and unit normal are written for a hit.
using PCameraProbeCast = PCameraProbeHit (*)(PPhysicsWorld& world, const Math::Vector3& from,
                                             const Math::Vector3& to, Math::Vector3& point, Math::Vector3& normal);

class PPhysicsCharacterCamera : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kProbeCount = 20;

    // The physics module installs the cast; null removes it.
    static void setProbeCast(PCameraProbeCast cast) { s_probeCast = cast; }
    static PCameraProbeCast getProbeCast() { return s_probeCast; }

    PPhysicsCharacterCamera() = default;
    virtual ~PPhysicsCharacterCamera() = default;

    void setWorld(PPhysicsWorld* world) { m_world = world; }
    PPhysicsWorld* getWorld() const { return m_world; }

    // Script methods.
    // 21 without a world (or without the probe cast); the direction is kept either way.
    PResult update(const Math::Vector3& targetPosition, const Math::Vector3& direction, float timeStep) {
        m_cameraDirection = direction;
        if (m_world == nullptr || s_probeCast == nullptr) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
        Math::Vector3 target = targetPosition + m_targetOffset;
        const Math::Vector3 back = target - direction * m_targetDistance;
        const float height =
            std::max(targetPosition.getY() + m_targetHeight, target.getY() - direction.getY() * m_targetDistance);
        const Math::Vector3 desired(back.getX(), height + m_heightBias, back.getZ());
        Math::Vector3 sum = desired * 0.1f;
        float totalWeight = 0.1f;
        const float spring = std::min(timeStep * m_springTension, 1.0f);
        for (std::uint32_t i = 0; i < kProbeCount; ++i) {
            const Math::Vector3 probe = desired + m_probeOffsets[i];
            Math::Vector3 point;
            Math::Vector3 normal;
            const PCameraProbeHit hit = s_probeCast(*m_world, target, probe, point, normal);
            if (hit == PCameraProbeHit::DynamicBody) {
                continue;
            }
            Math::Vector3 candidate = desired;
            float blockage = 0.0f;
            if (hit == PCameraProbeHit::Other) {
                const Math::Vector3 contact = point + normal * m_contactEpsilon;
                candidate = desired + (contact - probe);
                blockage = 0.1f * Math::length(contact - probe);
            }
            m_probeWeights[i] += std::clamp(blockage - m_probeWeights[i], -0.5f, 0.5f) * spring;
            sum += candidate * m_probeWeights[i];
            totalWeight += m_probeWeights[i];
        }
        Math::Vector3 camera = sum / totalWeight;
        const float distance = Math::length(camera - target);
        if (m_minimumCameraDistance > distance) {
            const float lift = (m_minimumCameraDistance - distance) * m_nearCameraYAdjust;
            camera.setY(camera.getY() + lift);
            target.setY(target.getY() + 0.8f * lift);
        }
        if (timeStep > 0.0f) {
            if (m_smoothingRate > 0.0f) {
                const float factor = std::clamp(std::pow(m_smoothingRate, timeStep) - 1.0f, 0.0f, 1.0f);
                camera = m_cameraPosition + (camera - m_cameraPosition) * factor;
            }
            m_cameraPosition = camera;
        }
        m_cameraTarget = target;
        return ZE_RESULT_NO_ERROR;
    }
    void setTargetDistance(float distance) { m_targetDistance = distance; }
    void setTargetHeight(float height) { m_targetHeight = height; }
    Math::Vector3 getCameraPosition() const { return m_cameraPosition; }
    Math::Vector3 getCameraTarget() const { return m_cameraTarget; }
    Math::Vector3 getCameraDirection() const { return m_cameraDirection; }
    void setCameraPosition(const Math::Vector3& position) { m_cameraPosition = position; }

    float getProbeWeight(std::uint32_t index) const { return m_probeWeights[index]; }

    PPhysicsWorld* m_world = nullptr;
    float m_collisionRadius = 0.5f;
    float m_targetDistance = 4.0f;
    float m_targetHeight = 2.8f;
    float m_contactEpsilon = 0.1f;
    float m_minimumCameraDistance = 2.0f;
    float m_smoothingRate = 6.0f;
    // Carried with the camera; the step does not read it.
    float m_spareFactor = 1.0f;
    float m_heightBias = 0.0f;
    float m_springTension = 3.0f;
    float m_nearCameraYAdjust = 0.5f;
    Math::Vector3 m_targetOffset = Math::Vector3(0.0f, 0.3f, 0.0f);
    Math::Vector3 m_cameraPosition = Math::Vector3::zero();
    Math::Vector3 m_cameraTarget = Math::Vector3::zero();
    Math::Vector3 m_cameraDirection = Math::Vector3(0.0f, 0.0f, 1.0f);
    // Every probe starts at the desired position: the probes differ only by
    // what they met before, through their weights.
    Math::Vector3 m_probeOffsets[kProbeCount] = {};
    float m_probeWeights[kProbeCount] = {};

private:
    static inline PCameraProbeCast s_probeCast = nullptr;
};

}  // namespace PPhysics
}  // namespace Zizuz
