// The registered operation types.
#include "engine/particles/particle_operation_types.h"

#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/particle_process_type.h"

namespace Zizuz {
namespace PParticle {
namespace {

PParticleEmissionType* const* emissionTypes(std::uint32_t* count) {
    static PParticleEmissionType* const types[] = {
        &getEmitBoxPositionVelocityLifetime(),    &getEmitConePositionVelocityLifetime(),
        &getEmitHemispherePositionVelocityLifetime(), &getEmitLinePositionVelocityLifetime(),
        &getEmitSpherePositionVelocityLifetime(),
    };
    *count = sizeof(types) / sizeof(types[0]);
    return types;
}

}  // namespace

void registerParticleOperationTypes() {
    std::uint32_t count = 0;
    PParticleEmissionType* const* emissions = emissionTypes(&count);
    for (std::uint32_t index = 0; index < count; ++index) {
        PParticleEmissionRegistry::registerSemantic(emissions[index]);
    }
}

void unregisterParticleOperationTypes() {
    std::uint32_t count = 0;
    PParticleEmissionType* const* emissions = emissionTypes(&count);
    for (std::uint32_t index = 0; index < count; ++index) {
        PParticleEmissionRegistry::unregisterSemantic(emissions[index]);
    }
}

PClassDescriptor* const* getParticleStateClasses(std::uint32_t* count) {
    static PClassDescriptor* const classes[] = {
        PEmitBoxPositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitConePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitHemispherePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitLinePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitSpherePositionVelocityLifetimeState::getStaticClassDescriptor(),
    };
    *count = sizeof(classes) / sizeof(classes[0]);
    return classes;
}

}  // namespace PParticle
}  // namespace Zizuz
