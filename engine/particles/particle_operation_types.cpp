// The registered operation types.
#include "engine/particles/particle_operation_types.h"

#include "engine/particles/emit_attributes.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_process_type.h"
#include "engine/particles/update_motion.h"
#include "engine/particles/update_spline.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Gathers the emission, update and geometry type objects into three fixed tables and adds them to,
// or removes them from, their registries. Both public entry points share one routine and differ
// only by a flag, so registering and unregistering walk the same tables in the same order. A
// separate table hands out the state classes of these operations. The tables hold pointers to
// objects owned elsewhere, and each table function writes its length to the count argument, which
// therefore must not be null.
PParticleEmissionType* const* emissionTypes(std::uint32_t* count) {
    // The getters run on the first call, and later calls return the same array. It lasts until
    // program exit, so a caller may keep the pointer.
    static PParticleEmissionType* const types[] = {
        &getEmitBoxPositionVelocityLifetime(),    &getEmitConePositionVelocityLifetime(),
        &getEmitHemispherePositionVelocityLifetime(), &getEmitLinePositionVelocityLifetime(),
        &getEmitSpherePositionVelocityLifetime(),     &getEmitDeath(),
        &getEmitDeathCone(),                          &getEmitDeathSphere(),
        &getEmitDeathHemisphere(),                    &getEmitColor(),
        &getEmitSize(),                               &getEmitOrientation2D(),
        &getEmitOrientation3D(),                      &getEmitTexCoordTile(),
        &getEmitEnvelopeInterpolators(),
    };
    *count = sizeof(types) / sizeof(types[0]);
    return types;
}

PParticleUpdateType* const* updateTypes(std::uint32_t* count) {
    // Only types listed here are registered by this code, so a new update operation needs an entry
    // in this table as well as one for its state class in getParticleStateClasses.
    static PParticleUpdateType* const types[] = {
        &getUpdateBallisticPositionVelocity(), &getUpdateOrientation2D(), &getUpdateOrientation3D(),
        &getUpdatePlaneCollision(),           &getUpdatePointAttractorPositionVelocity(),
        &getUpdateSizeFromSpline(),           &getUpdateSizeFromSplineEnvelope(),
        &getUpdateColorFromSpline(),          &getUpdateColorFromSplineEnvelope(),
        &getUpdateOrientation2DFromSpline(),  &getUpdateOrientation2DFromSplineEnvelope(),
        &getUpdateAngularVelocity2DFromSpline(), &getUpdateAngularVelocity2DFromSplineEnvelope(),
    };
    *count = sizeof(types) / sizeof(types[0]);
    return types;
}

PParticleGeomGenType* const* geometryTypes(std::uint32_t* count) {
    // The length is taken from the array itself, so a new entry needs no second edit; the nine
    // entries here give a count of 9.
    static PParticleGeomGenType* const types[] = {
        &getGenerateCameraAlignedQuads(), &getGenerateColor(),         &getGenerateConstantNormals(),
        &getGenerateConstantTangents(),   &getGenerateFullTexCoords(), &getGenerateInstanceTransforms(),
        &getGenerateTexCoords(),          &getGenerateTiledTexCoordsOverLifetime(),
        &getGenerateVelocityAlignedQuads(),
    };
    *count = sizeof(types) / sizeof(types[0]);
    return types;
}

// Registry cannot be deduced from the arguments and has to be named by the caller, while Type
// follows from the table. Unregistering hands over the same object addresses as registering did.
// With a count of 0 nothing is called.
template <class Registry, class Type>
void listAll(Type* const* types, std::uint32_t count, bool add) {
    for (std::uint32_t index = 0; index < count; ++index) {
        if (add) {
            Registry::registerSemantic(types[index]);
        } else {
            Registry::unregisterSemantic(types[index]);
        }
    }
}

// The one count variable is overwritten by each table function, so each listAll call has to come
// before the next table is fetched. Fetching all three tables first would walk the 15 emission and
// 13 update types with the geometry count of 9.
void listOperationTypes(bool add) {
    std::uint32_t count = 0;
    PParticleEmissionType* const* emissions = emissionTypes(&count);
    listAll<PParticleEmissionRegistry>(emissions, count, add);
    PParticleUpdateType* const* updates = updateTypes(&count);
    listAll<PParticleUpdateRegistry>(updates, count, add);
    PParticleGeomGenType* const* geometry = geometryTypes(&count);
    listAll<PParticleGeomGenRegistry>(geometry, count, add);
}

}  // namespace

void registerParticleOperationTypes() {
    listOperationTypes(true);
}

// Removal runs in the order of registration, not in reverse.
void unregisterParticleOperationTypes() {
    listOperationTypes(false);
}

// One table covers all three families: 15 emission, 13 update and 9 geometry states, 37 in all, in
// the order of the type tables above. That order is kept by hand, so an entry added to a type
// table belongs at the matching place here. The descriptors are fetched once, on the first call.
PClassDescriptor* const* getParticleStateClasses(std::uint32_t* count) {
    static PClassDescriptor* const classes[] = {
        PEmitBoxPositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitConePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitHemispherePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitLinePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitSpherePositionVelocityLifetimeState::getStaticClassDescriptor(),
        PEmitDeathState::getStaticClassDescriptor(),
        PEmitDeathConeState::getStaticClassDescriptor(),
        PEmitDeathSphereState::getStaticClassDescriptor(),
        PEmitDeathHemisphereState::getStaticClassDescriptor(),
        PEmitColorState::getStaticClassDescriptor(),
        PEmitSizeState::getStaticClassDescriptor(),
        PEmitOrientation2DState::getStaticClassDescriptor(),
        PEmitOrientation3DState::getStaticClassDescriptor(),
        PEmitTexCoordTileState::getStaticClassDescriptor(),
        PEmitEnvelopeInterpolatorsState::getStaticClassDescriptor(),
        PUpdateBallisticPositionVelocityState::getStaticClassDescriptor(),
        PUpdateOrientation2DState::getStaticClassDescriptor(),
        PUpdateOrientation3DState::getStaticClassDescriptor(),
        PUpdatePlaneCollisionState::getStaticClassDescriptor(),
        PUpdatePointAttractorPositionVelocityState::getStaticClassDescriptor(),
        PUpdateSizeFromSplineState::getStaticClassDescriptor(),
        PUpdateSizeFromSplineEnvelopeState::getStaticClassDescriptor(),
        PUpdateColorFromSplineState::getStaticClassDescriptor(),
        PUpdateColorFromSplineEnvelopeState::getStaticClassDescriptor(),
        PUpdateOrientation2DFromSplineState::getStaticClassDescriptor(),
        PUpdateOrientation2DFromSplineEnvelopeState::getStaticClassDescriptor(),
        PUpdateAngularVelocity2DFromSplineState::getStaticClassDescriptor(),
        PUpdateAngularVelocity2DFromSplineEnvelopeState::getStaticClassDescriptor(),
        PGenerateCameraAlignedQuadsState::getStaticClassDescriptor(),
        PGenerateColorState::getStaticClassDescriptor(),
        PGenerateConstantNormalsState::getStaticClassDescriptor(),
        PGenerateConstantTangentsState::getStaticClassDescriptor(),
        PGenerateFullTexCoordsState::getStaticClassDescriptor(),
        PGenerateInstanceTransformsState::getStaticClassDescriptor(),
        PGenerateTexCoordsState::getStaticClassDescriptor(),
        PGenerateTiledTexCoordsOverLifetimeState::getStaticClassDescriptor(),
        PGenerateVelocityAlignedQuadsState::getStaticClassDescriptor(),
    };
    *count = sizeof(classes) / sizeof(classes[0]);
    return classes;
}

}  // namespace PParticle
}  // namespace Zizuz
