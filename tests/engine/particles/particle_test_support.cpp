// Start-up shared by the particle tests.
#include "tests/engine/particles/particle_test_support.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object_model.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/utility_particle.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

// Starts the particle module and the reflection it needs once per process, then gives tests a
// short way to build emitters and instances in a cluster of their own. A test starts the module
// first, makes an emitter with its element list and capacity, and fills its operation lists
// through the setters, which share one template. From that emitter it then makes an instance that
// is already attached at a position.
void ensureParticleTestsStarted() {
    // The static runs its start-up on the first call and keeps the outcome. Later calls skip the
    // work but still check the stored result, so a failed particle start shows up in each test
    // that asks.
    static const bool started = [] {
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PGeometry::PMaterialSet::getStaticClassDescriptor(),
            Zizuz::PGeometry::PMesh::getStaticClassDescriptor(),
            Zizuz::PGeometry::PDynamicMesh::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor(),
            Zizuz::PRendering::PDynamicMeshInstance::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        const bool initialized = Zizuz::PParticle::getUtilityParticle().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
        ensureSceneTestsStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return initialized;
    }();
    // A fatal assertion returns from this function alone. Called from a fixture's SetUp it keeps
    // gtest from running the test body; called from a plain test body, that body goes on.
    ASSERT_TRUE(started);
}

void fillElementList(Zizuz::PArray<Zizuz::PParticle::PParticleElementType*>& list,
                     std::initializer_list<Zizuz::PParticle::PParticleElementType*> types) {
    for (Zizuz::PParticle::PParticleElementType* type : types) {
        ASSERT_EQ(list.pushBack(type), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

namespace {

// Rebuilds an operation list and the state block that belongs to it in one walk, so that entry i
// and state object i have the same type behind them. Two types give entries with indexes 0 and 1
// and a block of two objects.
template <class Entry, class Type>
Zizuz::PParticle::PStateObjects* setList(Zizuz::PCluster& cluster, Zizuz::PArray<Entry>& list,
                                         std::initializer_list<Type*> types) {
    // The reset comes before the test for no types, so calling a setter with an empty list clears
    // what an earlier call put there.
    list.reset();
    if (types.size() == 0) {
        return nullptr;
    }
    EXPECT_EQ(list.resize(static_cast<std::uint32_t>(types.size())), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<Zizuz::PClassDescriptor*> classes;
    std::uint32_t index = 0;
    for (Type* type : types) {
        list[index].m_type = type;
        // The index is stored in eight bits, so it equals the position only up to entry 255.
        list[index].m_index = static_cast<std::uint8_t>(index);
        classes.push_back(type->getStateDescriptor());
        ++index;
    }
    return Zizuz::PParticle::PStateObjects::createStateObjects(classes.data(), index, &cluster);
}

}  // namespace

Zizuz::PParticle::PEmitter* makeEmitter(Zizuz::PCluster& cluster,
                                        std::initializer_list<Zizuz::PParticle::PParticleElementType*> elements,
                                        std::uint32_t capacity) {
    auto* emitter = static_cast<Zizuz::PParticle::PEmitter*>(static_cast<Zizuz::PBase*>(
        cluster.create(1, Zizuz::PParticle::PEmitter::getStaticClassDescriptor(), 0)));
    // An ASSERT cannot be used in a function that returns a value, so a failed creation is
    // recorded here and null is guarded by hand below.
    EXPECT_NE(emitter, nullptr);
    if (emitter != nullptr) {
        fillElementList(emitter->m_elements, elements);
        emitter->m_particleSystemSize = capacity;
    }
    return emitter;
}

void setEmissions(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                  std::initializer_list<Zizuz::PParticle::PParticleEmissionType*> types) {
    // With no types this stores null, so an emitter without emissions has an empty list and no
    // state block.
    emitter.m_emissionState = setList(cluster, emitter.m_emissions, types);
}

void setUpdates(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                std::initializer_list<Zizuz::PParticle::PParticleUpdateType*> types) {
    emitter.m_updateState = setList(cluster, emitter.m_updates, types);
}

void setGeomGens(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                 std::initializer_list<Zizuz::PParticle::PParticleGeomGenType*> types) {
    emitter.m_geomGenState = setList(cluster, emitter.m_geomGens, types);
}

Zizuz::PParticle::PEmitterInstance* makeInstance(Zizuz::PCluster& cluster, Zizuz::PParticle::PEmitter& emitter,
                                                 float x, float y, float z) {
    auto* instance = static_cast<Zizuz::PParticle::PEmitterInstance*>(emitter.createInstance(&cluster, nullptr));
    EXPECT_NE(instance, nullptr);
    const float position[3] = {x, y, z};
    if (instance != nullptr) {
        // A failed attach is reported, but the instance is still returned.
        EXPECT_EQ(instance->attachWithMaterialAt(&cluster, nullptr, position, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    return instance;
}

}  // namespace ZizuzTest
