// The motion updates run on live particles every sub-step: ballistic
// motion, a point attractor, collision with a plane, and the 2D and 3D
// orientation updates.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

class PUpdateBallisticPositionVelocityState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_drag = 0.0f;
};

class PUpdatePointAttractorPositionVelocityState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_attractPoint{0.0f, 0.0f, 0.0f};
    float m_strength = 1.0f;
};

class PUpdatePlaneCollisionState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Normal in x, y, z (used as stored) and offset in w.
    Math::Vector4 m_plane{0.0f, 1.0f, 0.0f, 0.0f};
    float m_coefficientOfRestitution = 0.9f;
    std::uint32_t m_deathOnCollision = 0;
};

class PUpdateOrientation2DState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PUpdateOrientation3DState : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

// The update type of state class State; the kernel is its update.
template <class State>
class PUpdateMotion : public PParticleUpdateType {
public:
    PUpdateMotion(const char* name, PParticleElementType* element) : PParticleUpdateType(name) {
        m_elements[0] = element;
        m_access[0] = kRead | kWritten;
    }
    PClassDescriptor* getStateDescriptor() const override { return State::getStaticClassDescriptor(); }
    void update(PParticleProcessBlock& block, void* state, const std::uint8_t* offsets) const override;
};

using PUpdateBallisticPositionVelocity = PUpdateMotion<PUpdateBallisticPositionVelocityState>;
using PUpdatePointAttractorPositionVelocity = PUpdateMotion<PUpdatePointAttractorPositionVelocityState>;
using PUpdatePlaneCollision = PUpdateMotion<PUpdatePlaneCollisionState>;
using PUpdateOrientation2D = PUpdateMotion<PUpdateOrientation2DState>;
using PUpdateOrientation3D = PUpdateMotion<PUpdateOrientation3DState>;

PUpdateBallisticPositionVelocity& getUpdateBallisticPositionVelocity();
PUpdatePointAttractorPositionVelocity& getUpdatePointAttractorPositionVelocity();
PUpdatePlaneCollision& getUpdatePlaneCollision();
PUpdateOrientation2D& getUpdateOrientation2D();
PUpdateOrientation3D& getUpdateOrientation3D();

// angle + dt x angular velocity brought into [0, 2 pi]: ordinary angles step
// by 2 pi, huge ones take the remainder, a non-finite one becomes 0.
float wrapParticleAngle(float angle);

}  // namespace PParticle
}  // namespace Zizuz
