// The particle fixture.
#include "tools/cluster/particle_fixture.h"

#include <initializer_list>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/particles/emit_attributes.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/state_objects.h"
#include "engine/particles/update_motion.h"
#include "engine/particles/update_spline.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/object_graph_writer.h"

namespace ZizuzTools {
namespace {

using namespace Zizuz::PParticle;

// Named by the damaged fixture and listed only while it is written.
class FixtureOnlyUpdate : public PParticleUpdateType {
public:
    FixtureOnlyUpdate() : PParticleUpdateType("FixtureOnlyUpdate") {}
};

// A single object serves the whole process, so the update list, the registration and its removal
// all use the same address.
FixtureOnlyUpdate& fixtureOnlyUpdate() {
    static FixtureOnlyUpdate type;
    return type;
}

// Fills an operation list and creates the matching block of states. The descriptors are gathered
// in list order, so state i of the block belongs to operation i, and callers rely on that when
// they fetch states by number. Returns null when the list cannot be resized, and otherwise
// whatever createStateObjects gives.
template <class Entry, class Type>
PStateObjects* setList(Zizuz::PCluster& cluster, Zizuz::PArray<Entry>& list, std::initializer_list<Type*> types) {
    if (list.resize(static_cast<std::uint32_t>(types.size())) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    std::vector<Zizuz::PClassDescriptor*> classes;
    std::uint32_t index = 0;
    for (Type* type : types) {
        list[index].m_type = type;
        // The index is stored in eight bits, so a list can hold at most 256 operations before
        // numbers repeat.
        list[index].m_index = static_cast<std::uint8_t>(index);
        classes.push_back(type->getStateDescriptor());
        ++index;
    }
    // After the loop index equals the number of types, so it serves as the count.
    return PStateObjects::createStateObjects(classes.data(), index, &cluster);
}

// Creates an emitter with its record layout and capacity but no operations; the caller adds the
// lists, states and rate. Elements are kept in the order given. Returns null when the emitter
// cannot be created or an element cannot be added.
PEmitter* makeEmitter(Zizuz::PCluster& cluster, std::initializer_list<PParticleElementType*> elements,
                      std::uint32_t capacity) {
    auto* emitter = static_cast<PEmitter*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, PEmitter::getStaticClassDescriptor(), 0)));
    if (emitter == nullptr) {
        return nullptr;
    }
    for (PParticleElementType* element : elements) {
        if (emitter->m_elements.pushBack(element) != Zizuz::ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
    }
    emitter->m_particleSystemSize = capacity;
    // Six vertices are written for each particle, and the segment's element count has to agree
    // with that: a capacity of 16 gives 96, and 8 gives 48.
    emitter->m_vertsOutPerIn = 6;
    emitter->m_segment.m_elementCount = capacity * 6;
    return emitter;
}

// Creates an instance of the emitter and attaches it at (x, 0, 0). The instance has state blocks
// of its own, so a parameter meant for both must either be set on the emitter before this call or
// be written to both blocks afterwards. Returns null if either step fails.
PEmitterInstance* place(Zizuz::PCluster& cluster, PEmitter& emitter, float x) {
    auto* instance = static_cast<PEmitterInstance*>(emitter.createInstance(&cluster, nullptr));
    const float position[3] = {x, 0.0f, 0.0f};
    if (instance == nullptr ||
        instance->attachWithMaterialAt(&cluster, nullptr, position, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    return instance;
}

// Fetches a state by its operation's place in the list given to setList. A null block gives null,
// so a failed setList can be noticed here. The cast is unchecked: T has to be the state type of
// the operation at that index.
template <class T>
T* stateOf(PStateObjects* block, std::uint32_t index) {
    return block != nullptr ? static_cast<T*>(block->getStateObject(index)) : nullptr;
}

// Embers and ash over the sparks instance: false when a part cannot be made.
bool buildDeathChain(Zizuz::PCluster& cluster, ParticleFixture& fixture, bool badStates) {
    // The elements are the attributes the operations below work on. An operation added to a list
    // may need its element added here too.
    fixture.m_embers = makeEmitter(cluster,
                                   {getPositionVelocityLifetimeElement(), getColorElement(), getSizeElement(),
                                    getEnvelopeInterpolatorsElement(), getTexCoordsElement()},
                                   16);
    fixture.m_ash = makeEmitter(cluster,
                                {getPositionVelocityLifetimeElement(), getOrientation2DElement(),
                                 getOrientation3DElement(), getEnvelopeInterpolatorsElement(), getSizeElement()},
                                16);
    if (fixture.m_embers == nullptr || fixture.m_ash == nullptr) {
        return false;
    }
    PEmitter& embers = *fixture.m_embers;
    embers.m_emissionRate = 200;
    // The order matters, since states are fetched by index below: cone 0, sphere 1, tiles 5. The
    // template arguments are spelled out because the operations have different types, and
    // deduction from a braced list needs all of them to be one type.
    embers.m_emissionState = setList<PParticleEmission, PParticleEmissionType>(cluster, embers.m_emissions,
                                     {static_cast<PParticleEmissionType*>(&getEmitDeathCone()), &getEmitDeathSphere(),
                                      &getEmitColor(), &getEmitSize(), &getEmitEnvelopeInterpolators(),
                                      &getEmitTexCoordTile()});
    // The colour curve is state 1 and the size curve state 2, which are the numbers used when
    // their parameters are set.
    embers.m_updateState = setList<PParticleUpdate, PParticleUpdateType>(cluster, embers.m_updates,
                                   {static_cast<PParticleUpdateType*>(&getUpdateBallisticPositionVelocity()),
                                    &getUpdateColorFromSplineEnvelope(), &getUpdateSizeFromSpline()});
    embers.m_geomGenState = setList<PParticleGeomGen, PParticleGeomGenType>(cluster, embers.m_geomGens,
                                    {static_cast<PParticleGeomGenType*>(&getGenerateCameraAlignedQuads()),
                                     &getGenerateColor()});
    PEmitter& ash = *fixture.m_ash;
    ash.m_emissionRate = 200;
    // Plain death emission is state 0 and the hemisphere state 1; both get a predecessor below.
    ash.m_emissionState = setList<PParticleEmission, PParticleEmissionType>(cluster, ash.m_emissions,
                                  {static_cast<PParticleEmissionType*>(&getEmitDeath()), &getEmitDeathHemisphere(),
                                   &getEmitOrientation2D(), &getEmitOrientation3D(), &getEmitEnvelopeInterpolators()});
    // The rotation curve is state 1 and the size curve state 3.
    ash.m_updateState = setList<PParticleUpdate, PParticleUpdateType>(cluster, ash.m_updates,
                                {static_cast<PParticleUpdateType*>(&getUpdateBallisticPositionVelocity()),
                                 &getUpdateOrientation2DFromSplineEnvelope(), &getUpdateAngularVelocity2DFromSpline(),
                                 &getUpdateSizeFromSplineEnvelope(), &getUpdateOrientation3D()});
    ash.m_geomGenState = setList<PParticleGeomGen, PParticleGeomGenType>(cluster, ash.m_geomGens,
                                 {static_cast<PParticleGeomGenType*>(&getGenerateCameraAlignedQuads())});
    // These instances are placed before their parameters are set, because the ash states have to
    // name the embers instance. That is why the loops below write each value twice, once to the
    // emitter's block and once to the instance's.
    fixture.m_embersInstance = place(cluster, embers, 0.0f);
    fixture.m_ashInstance = place(cluster, ash, 0.0f);
    // These pointers are only tested for null; the loops fetch the states again from each block.
    // Because stateOf passes a null block on as null, the test also catches a setList that failed
    // for either emitter's emissions or updates.
    auto* cone = stateOf<PEmitDeathConeState>(embers.m_emissionState, 0);
    auto* sphere = stateOf<PEmitDeathSphereState>(embers.m_emissionState, 1);
    auto* tiles = stateOf<PEmitTexCoordTileState>(embers.m_emissionState, 5);
    auto* colour = stateOf<PUpdateColorFromSplineEnvelopeState>(embers.m_updateState, 1);
    auto* inherit = stateOf<PEmitDeathState>(ash.m_emissionState, 0);
    auto* hemisphere = stateOf<PEmitDeathHemisphereState>(ash.m_emissionState, 1);
    auto* turn = stateOf<PUpdateOrientation2DFromSplineEnvelopeState>(ash.m_updateState, 1);
    auto* grow = stateOf<PUpdateSizeFromSplineEnvelopeState>(ash.m_updateState, 3);
    if (fixture.m_embersInstance == nullptr || fixture.m_ashInstance == nullptr || cone == nullptr ||
        sphere == nullptr || tiles == nullptr || colour == nullptr || inherit == nullptr || hemisphere == nullptr ||
        turn == nullptr || grow == nullptr) {
        return false;
    }
    // The emitters' states name the instances the chain runs over, and the
    // instances' copies do too.
    for (PStateObjects* states : {embers.m_emissionState, fixture.m_embersInstance->m_emissionState}) {
        // The sparks instance must already exist, so this function can only run after
        // buildParticleFixture has placed it.
        stateOf<PEmitDeathConeState>(states, 0)->m_predecessor = fixture.m_sparksInstance;
        stateOf<PEmitDeathConeState>(states, 0)->m_emissionMultiplier = 3;
        stateOf<PEmitDeathSphereState>(states, 1)->m_predecessor = fixture.m_sparksInstance;
        // The usable form is a grid of 4 by 2, which makes eight tiles.
        stateOf<PEmitTexCoordTileState>(states, 5)->m_tilesU = badStates ? 0 : 4;
        stateOf<PEmitTexCoordTileState>(states, 5)->m_tilesV = 2;
    }
    // This closes the chain: sparks feed embers, and embers feed ash.
    for (PStateObjects* states : {ash.m_emissionState, fixture.m_ashInstance->m_emissionState}) {
        stateOf<PEmitDeathState>(states, 0)->m_predecessor = fixture.m_embersInstance;
        stateOf<PEmitDeathHemisphereState>(states, 1)->m_predecessor = fixture.m_embersInstance;
    }
    for (PStateObjects* states : {embers.m_updateState, fixture.m_embersInstance->m_updateState}) {
        auto* curve = stateOf<PUpdateColorFromSplineEnvelopeState>(states, 1);
        curve->m_colorB3 = Zizuz::Math::Vector4(0.0f, 0.25f, 1.0f, 0.0f);
        curve->m_curveMethod = kCurveLinear;
        // Interpolators are counted from zero, so 1 selects the second factor.
        curve->m_interpolatorSelect = 1;
        stateOf<PUpdateSizeFromSplineState>(states, 2)->m_size3 = 3.0f;
    }
    for (PStateObjects* states : {ash.m_updateState, fixture.m_ashInstance->m_updateState}) {
        auto* angle = stateOf<PUpdateOrientation2DFromSplineEnvelopeState>(states, 1);
        angle->m_orientationB2 = -1.5f;
        angle->m_curveMethod = kCurveStep;
        angle->m_repeatCount = 2.0f;
        // 3 selects the fourth factor, while 9 asks for a tenth.
        stateOf<PUpdateSizeFromSplineEnvelopeState>(states, 3)->m_interpolatorSelect = badStates ? 9 : 3;
    }
    return true;
}

}  // namespace

// Builds in dependency order: emitters with their lists, parameters, instances, budget block,
// optional death chain, layout, effect and finally the damage. Any failure returns the fixture
// early with some pointers set and m_complete still false, so callers must test that flag before
// using the rest.
ParticleFixture buildParticleFixture(Zizuz::PCluster& cluster, ParticleFixtureDamage damage) {
    ParticleFixture fixture;
    // The order of the elements matters to the damaged forms: size comes second here, and
    // kOffsetPastTheStride alters the layout's entry 1.
    fixture.m_sparks = makeEmitter(cluster, {getPositionVelocityLifetimeElement(), getSizeElement(), getOrientation2DElement()}, 16);
    fixture.m_smoke = makeEmitter(cluster, {getPositionVelocityLifetimeElement(), getColorElement()}, 8);
    if (fixture.m_sparks == nullptr || fixture.m_smoke == nullptr) {
        return fixture;
    }
    PEmitter& sparks = *fixture.m_sparks;
    sparks.m_emissionRate = 40;
    sparks.m_emissionState = setList(cluster, sparks.m_emissions, {static_cast<PParticleEmissionType*>(&getEmitBoxPositionVelocityLifetime())});
    sparks.m_updateState = setList(cluster, sparks.m_updates,
                                   {static_cast<PParticleUpdateType*>(&getUpdateBallisticPositionVelocity()),
                                    static_cast<PParticleUpdateType*>(&getUpdateOrientation2D())});
    sparks.m_geomGenState = setList(cluster, sparks.m_geomGens, {static_cast<PParticleGeomGenType*>(&getGenerateCameraAlignedQuads())});
    PEmitter& smoke = *fixture.m_smoke;
    smoke.m_emissionRate = 20;
    smoke.m_sortParticles = true;
    smoke.m_emissionState = setList(cluster, smoke.m_emissions, {static_cast<PParticleEmissionType*>(&getEmitConePositionVelocityLifetime())});
    // The list is a named variable because its second entry depends on the damage. Its array lives
    // as long as the variable, so it can be handed to setList below. The cast on one branch gives
    // both branches the common base pointer type.
    std::initializer_list<PParticleUpdateType*> smokeUpdates = {
        &getUpdateBallisticPositionVelocity(),
        damage == ParticleFixtureDamage::kUnregisteredOperation ? static_cast<PParticleUpdateType*>(&fixtureOnlyUpdate())
                                                                : &getUpdatePlaneCollision()};
    smoke.m_updateState = setList(cluster, smoke.m_updates, smokeUpdates);
    smoke.m_geomGenState = setList(cluster, smoke.m_geomGens,
                                   {static_cast<PParticleGeomGenType*>(&getGenerateVelocityAlignedQuads()),
                                    static_cast<PParticleGeomGenType*>(&getGenerateColor())});
    if (sparks.m_emissionState == nullptr || smoke.m_updateState == nullptr || smoke.m_geomGenState == nullptr) {
        return fixture;
    }
    // Parameters other than the defaults, to be found again after a read.
    static_cast<PEmitBoxPositionVelocityLifetimeState*>(sparks.m_emissionState->getStateObject(0))->m_velocity = 3.5f;
    // These values go into the emitters' blocks before the instances are placed. Each cast relies
    // on the order of the lists above: state 0 is the first operation named.
    static_cast<PUpdateBallisticPositionVelocityState*>(sparks.m_updateState->getStateObject(0))->m_drag = 0.25f;
    static_cast<PGenerateCameraAlignedQuadsState*>(sparks.m_geomGenState->getStateObject(0))->m_size = 0.125f;

    // The two instances stand four units apart on the x axis.
    fixture.m_sparksInstance = place(cluster, sparks, -2.0f);
    fixture.m_smokeInstance = place(cluster, smoke, 2.0f);
    fixture.m_block = static_cast<PParticleBudgetBlock*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, PParticleBudgetBlock::getStaticClassDescriptor(), 0)));
    // Instances join the block in the order sparks, smoke, then embers and ash if there is a
    // chain. The factory's emitter entries follow the same order.
    if (fixture.m_sparksInstance == nullptr || fixture.m_smokeInstance == nullptr || fixture.m_block == nullptr ||
        fixture.m_block->addEmitterInstance(fixture.m_sparksInstance) != Zizuz::ZE_RESULT_NO_ERROR ||
        fixture.m_block->addEmitterInstance(fixture.m_smokeInstance) != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    // Both chain forms build four emitters; every other form builds two.
    const bool chain = damage == ParticleFixtureDamage::kDeathChain ||
                       damage == ParticleFixtureDamage::kDeathChainWithBadStates;
    // The chain needs the sparks instance from above and has to be finished before the layout
    // below, so that its instances are laid out with the first two.
    if (chain && (!buildDeathChain(cluster, fixture, damage == ParticleFixtureDamage::kDeathChainWithBadStates) ||
                  fixture.m_block->addEmitterInstance(fixture.m_embersInstance) != Zizuz::ZE_RESULT_NO_ERROR ||
                  fixture.m_block->addEmitterInstance(fixture.m_ashInstance) != Zizuz::ZE_RESULT_NO_ERROR)) {
        return fixture;
    }
    // Runs once, after the last instance has been added and while every value is still undamaged.
    if (fixture.m_block->layOut(&cluster) != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    auto* mesh = static_cast<Zizuz::PGeometry::PMesh*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, Zizuz::PGeometry::PMesh::getStaticClassDescriptor(), 0)));
    fixture.m_factory = static_cast<PParticleFxFactory*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, PParticleFxFactory::getStaticClassDescriptor(), 0)));
    fixture.m_effect = static_cast<PParticleFxInstance*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, PParticleFxInstance::getStaticClassDescriptor(), 0)));
    auto* placement = static_cast<Zizuz::PWorldMatrix*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0)));
    // The four new objects are tested together before any is used. The factory gets one entry for
    // each emitter, so entries 2 and 3 exist only with the chain.
    if (mesh == nullptr || fixture.m_factory == nullptr || fixture.m_effect == nullptr || placement == nullptr ||
        mesh->m_meshSegments.resize(1) != Zizuz::ZE_RESULT_NO_ERROR ||
        fixture.m_factory->m_emitters.resize(chain ? 4 : 2) != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    if (chain) {
        fixture.m_factory->m_emitters[2].m_emitter = fixture.m_embers;
        // All entries share the one mesh.
        fixture.m_factory->m_emitters[2].m_mesh = mesh;
        fixture.m_factory->m_emitters[3].m_emitter = fixture.m_ash;
        fixture.m_factory->m_emitters[3].m_mesh = mesh;
    }
    fixture.m_factory->m_emitters[0].m_emitter = &sparks;
    fixture.m_factory->m_emitters[0].m_mesh = mesh;
    fixture.m_factory->m_emitters[1].m_emitter = &smoke;
    fixture.m_factory->m_emitters[1].m_mesh = mesh;
    // The effect instance stands one unit up the y axis, so its matrix differs from the identity.
    placement->m_matrix.setTranslation(Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f));
    fixture.m_effect->m_factory = fixture.m_factory;
    fixture.m_effect->m_localToWorldMatrix = placement;
    // Damage comes last, so that creation and layout work on sound values and only the finished
    // objects are altered. The unregistered operation is already in the smoke's list, and the
    // chain forms with bad states were handled in buildDeathChain, so these fall to the default
    // along with the undamaged forms.
    switch (damage) {
        case ParticleFixtureDamage::kStateEntryPastItsBlock:
            // Only the instance's block is altered; the emitter's own emission states keep their
            // offsets.
            fixture.m_sparksInstance->m_emissionState->m_objectTypes[0].m_offset = 4096;
            break;
        case ParticleFixtureDamage::kOffsetPastTheStride:
            // An offset equal to the stride is the first one outside the record: with a stride of
            // 64, byte 64 already belongs to the next record.
            fixture.m_block->m_particleElements.m_configs[1].m_offset = fixture.m_block->m_particleElements.m_stride;
            break;
        case ParticleFixtureDamage::kOverflowingCapacity:
            // Times six vertices this is 12,884,901,882, more than 32 bits can hold. The segment's
            // element count and the block's layout still reflect the capacity of 8.
            smoke.m_particleSystemSize = 0x7FFFFFFF;
            break;
        // The amount is added to the real size, so the claim is 1,048,576 bytes too large whatever
        // the states take.
        case ParticleFixtureDamage::kPayloadPastItsStorage:
            // The file carries the block's real payload, not what it claims.
            fixture.m_sparksInstance->m_emissionState->m_additionalSize += 1u << 20;
            break;
        default:
            break;
    }
    // This is the only place the flag is set.
    fixture.m_complete = true;
    return fixture;
}

// Builds the fixture in a temporary cluster and returns its bytes. The result is empty when the
// fixture could not be completed.
std::vector<std::uint8_t> writeParticleFixture(ByteOrder order, ParticleFixtureDamage damage,
                                               std::vector<std::string>* problems) {
    // The type is registered only for the form that names it, and listed is true only if that
    // worked, so the removal below undoes nothing that was not done here.
    const bool listed = damage == ParticleFixtureDamage::kUnregisteredOperation &&
                        PParticleUpdateRegistry::registerSemantic(&fixtureOnlyUpdate()) == Zizuz::ZE_RESULT_NO_ERROR;
    std::vector<std::uint8_t> bytes;
    {
        // The inner scope destroys the cluster, whose smoke emitter points at the fixture's own
        // type, before that type is unregistered.
        Zizuz::PCluster cluster;
        if (buildParticleFixture(cluster, damage).m_complete) {
            bytes = writeObjectGraph(cluster, order, problems);
        }
    }
    // Once removed, the name in the written file matches no registered type for a later reader,
    // which is the point of this form.
    if (listed) {
        PParticleUpdateRegistry::unregisterSemantic(&fixtureOnlyUpdate());
    }
    return bytes;
}

}  // namespace ZizuzTools
