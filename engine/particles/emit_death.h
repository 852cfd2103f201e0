// The four death emissions: the particles that died in another emitter
// instance (the predecessor) during its last step start new ones here, at
// their positions, as one inheriting child each or as several thrown out in
// a cone, a ball or a half ball.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {

class PEmitterInstance;
class PParticleBudgetBlock;

// Where the predecessor's dead records were last found; not reflected.
struct PDeathSource {
    std::uint64_t m_deadParticles = 0;
    std::uint32_t m_deadStride = 0;
    std::int32_t m_deadCount = 0;
};
static_assert(sizeof(PDeathSource) == 16, "the record takes 16 bytes of its state");

class PEmitDeathState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
    PEmitterInstance* m_predecessor = nullptr;
    PDeathSource m_deathSource;
};

class PEmitDeathConeState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterDirection{0.0f, 1.0f, 0.0f};
    // A jitter per axis, not an angle.
    Math::Vector3 m_emitterDirectionVariance{0.3f, 0.0f, 0.3f};
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
    std::uint32_t m_emissionMultiplier = 1;
    PEmitterInstance* m_predecessor = nullptr;
    PDeathSource m_deathSource;
};

class PEmitDeathSphereState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterDirection{-1.0f, 0.0f, 0.0f};
    // Half-angle of the direction cone.
    float m_emitterDirectionVariance = 0.8f;
    float m_emitterRadius = 2.0f;
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
    std::uint32_t m_emissionMultiplier = 1;
    PEmitterInstance* m_predecessor = nullptr;
    PDeathSource m_deathSource;
};

class PEmitDeathHemisphereState : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    Math::Vector3 m_emitterDirection{0.0f, 1.0f, 0.0f};
    Math::Vector3 m_emitterPole{0.0f, 1.0f, 0.0f};
    float m_emitterRadius = 1.0f;
    float m_emitterDirectionVariance = 0.8f;
    float m_velocity = 12.0f;
    float m_velocityVariance = 2.0f;
    float m_lifetime = 3.0f;
    float m_lifetimeVariance = 0.5f;
    std::uint32_t m_emissionMultiplier = 1;
    PEmitterInstance* m_predecessor = nullptr;
    PDeathSource m_deathSource;
};

// The emission type of death state class State.
template <class State>
class PEmitDeathType : public PParticleEmissionType {
public:
    explicit PEmitDeathType(const char* name) : PParticleEmissionType(name) {
        m_element = getPositionVelocityLifetimeElement();
        m_death = 1;
    }
    PClassDescriptor* getStateDescriptor() const override { return State::getStaticClassDescriptor(); }
    // Refreshes the state's death-source record; a null state is ignored.
    void prepareState(void* state) const override;
    std::uint32_t emit(PParticleProcessBlock& particles, std::uint32_t count, std::uint32_t& seed, void* state,
                       std::uint32_t elementOffset) const override;
    PEmitterInstance* getDeathSource(std::uint32_t& multiplier, void* state) const override;
};

using PEmitDeath = PEmitDeathType<PEmitDeathState>;
using PEmitDeathCone = PEmitDeathType<PEmitDeathConeState>;
using PEmitDeathSphere = PEmitDeathType<PEmitDeathSphereState>;
using PEmitDeathHemisphere = PEmitDeathType<PEmitDeathHemisphereState>;

PEmitDeath& getEmitDeath();
PEmitDeathCone& getEmitDeathCone();
PEmitDeathSphere& getEmitDeathSphere();
PEmitDeathHemisphere& getEmitDeathHemisphere();

// The predecessor's dead records as its block last published them: all
// zero when it has no block, no portion there, no dead records or no
// PositionVelocityLifetime element.
PDeathSource resolveDeathSource(const PEmitterInstance* predecessor);

// The m_predecessor member of a death operation's state; null for any
// other operation or a null state.
PEmitterInstance** deathPredecessorOf(const PParticleEmissionType* type, void* state);

}  // namespace PParticle
}  // namespace Zizuz
