// The five emissions that start a particle: where (a box, a point, a ball,
// a half ball or a segment), in which direction, how fast and for how long,
// around the emitter instance's transform pushed each frame.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

// The instance's frame, pushed through identifiers 0 to 4.
#define ZIZUZ_PARTICLE_INSTANCE_FRAME                           \
    Math::Vector3 m_instancePosition{0.0f, 0.0f, 0.0f};         \
    Math::Vector3 m_instanceVelocity{0.0f, 0.0f, 0.0f};         \
    Math::Vector3 m_instanceAxisX{1.0f, 0.0f, 0.0f};            \
    Math::Vector3 m_instanceAxisY{0.0f, 1.0f, 0.0f};            \
    Math::Vector3 m_instanceAxisZ{0.0f, 0.0f, 1.0f}

// Declares the five state classes that hold an emission's settings and the one template that turns
// a state class into an emission type. Each state mixes settings described for reflection with the
// instance's frame, which setParameters overwrites while the settings stay. The type object keeps
// no particle data: the caller passes the state, the seed and the target block with each call, so
// one object can serve many emitters.
class PEmitBoxPositionVelocityLifetimeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterPoint{0.0f, 0.0f, 0.0f};
    Math::Vector3 m_emitterDirection{-1.0f, 0.0f, 0.0f};
    // Half extents: the default of 1 makes a box two units wide on each axis, centred on the
    // emitter point.
    Math::Vector3 m_emitterBox{1.0f, 1.0f, 1.0f};
    ZIZUZ_PARTICLE_INSTANCE_FRAME;
    // Largest turn in radians, drawn separately about the world z and x axes; 0.8 is about 46
    // degrees either way.
    float m_emitterDirectionVariance = 0.8f;
    // Speed along the unit direction, before the instance's velocity is added.
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
};

// All particles start at the emitter point itself; only the direction, speed and lifetime vary.
class PEmitConePositionVelocityLifetimeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterPoint{0.0f, 0.0f, 0.0f};
    // Need not be unit length, but its length matters here: the variance is applied before
    // normalising, so a longer vector gives a narrower spread.
    Math::Vector3 m_emitterDirection{0.0f, 1.0f, 0.0f};
    // A length per component, not an angle.
    Math::Vector3 m_emitterDirectionVariance{0.3f, 0.0f, 0.3f};
    ZIZUZ_PARTICLE_INSTANCE_FRAME;
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
};

// The direction cone and the position in the ball are drawn independently, so particles do not fly
// outwards from the centre; they share the cone wherever they start.
class PEmitSpherePositionVelocityLifetimeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterPoint{0.0f, 0.0f, 0.0f};
    Math::Vector3 m_emitterDirection{-1.0f, 0.0f, 0.0f};
    ZIZUZ_PARTICLE_INSTANCE_FRAME;
    float m_emitterDirectionVariance = 0.8f;
    // Scales the drawn ball point; can be replaced through kEmissionRadius, as can the half
    // ball's.
    float m_emitterRadius = 2.0f;
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
};

// The direction and the pole are separate settings: the first aims the particles, the second
// affects only where they start.
class PEmitHemispherePositionVelocityLifetimeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterPoint{0.0f, 0.0f, 0.0f};
    Math::Vector3 m_emitterDirection{0.0f, 1.0f, 0.0f};
    // Picks the half of the ball; not transformed.
    Math::Vector3 m_emitterPole{0.0f, 1.0f, 0.0f};
    ZIZUZ_PARTICLE_INSTANCE_FRAME;
    float m_emitterRadius = 1.0f;
    float m_emitterDirectionVariance = 0.8f;
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
};

// The two ends are offsets from the emitter point and follow the instance's axes, unlike the
// emitter point. The default segment is four units along the instance's x axis.
class PEmitLinePositionVelocityLifetimeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterPoint{0.0f, 0.0f, 0.0f};
    Math::Vector3 m_emitterDirection{0.0f, 1.0f, 0.0f};
    Math::Vector3 m_emitterLineStart{0.0f, 0.0f, 0.0f};
    Math::Vector3 m_emitterLineEnd{4.0f, 0.0f, 0.0f};
    ZIZUZ_PARTICLE_INSTANCE_FRAME;
    // Same meaning as for the box: an angle for each of two turns, in radians.
    float m_emitterDirectionVariance = 0.8f;
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
};

#undef ZIZUZ_PARTICLE_INSTANCE_FRAME

// The emission type of state class State.
template <class State>
class PEmitPositionVelocityLifetime : public PParticleEmissionType {
public:
    // The element set here names the record layout that emit writes, so the two must stay in
    // agreement.
    explicit PEmitPositionVelocityLifetime(const char* name) : PParticleEmissionType(name) {
        m_element = getPositionVelocityLifetimeElement();
    }
    // Names the class that the void state pointers below must point to; emit and setParameters
    // cast to it without a check.
    PClassDescriptor* getStateDescriptor() const override { return State::getStaticClassDescriptor(); }
    // The seed is read and advanced. A null state uses the defaults of State, and the return value
    // equals count.
    std::uint32_t emit(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed, void* state,
                       std::uint32_t elementOffset) const override;
    // Does nothing for a null state and skips identifiers it does not handle.
    void setParameters(void* state, const PEmissionParameter* ids, const void* const* values,
                       std::uint32_t count) const override;
};

using PEmitBoxPositionVelocityLifetime = PEmitPositionVelocityLifetime<PEmitBoxPositionVelocityLifetimeState>;
using PEmitConePositionVelocityLifetime = PEmitPositionVelocityLifetime<PEmitConePositionVelocityLifetimeState>;
using PEmitSpherePositionVelocityLifetime = PEmitPositionVelocityLifetime<PEmitSpherePositionVelocityLifetimeState>;
using PEmitHemispherePositionVelocityLifetime =
    PEmitPositionVelocityLifetime<PEmitHemispherePositionVelocityLifetimeState>;
using PEmitLinePositionVelocityLifetime = PEmitPositionVelocityLifetime<PEmitLinePositionVelocityLifetimeState>;

// The five type objects, built on first use with their registered names.
PEmitBoxPositionVelocityLifetime& getEmitBoxPositionVelocityLifetime();
PEmitConePositionVelocityLifetime& getEmitConePositionVelocityLifetime();
PEmitSpherePositionVelocityLifetime& getEmitSpherePositionVelocityLifetime();
PEmitHemispherePositionVelocityLifetime& getEmitHemispherePositionVelocityLifetime();
PEmitLinePositionVelocityLifetime& getEmitLinePositionVelocityLifetime();

}  // namespace PParticle
}  // namespace Zizuz
