// A written and read effect of four emitters played through the world update
// on the shared worker pool: every published particle of 600 frames and one
// long frame hashes to the same value whatever the number of workers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/time_controller.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_job.h"
#include "engine/particles/update_motion.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/utility_serialization.h"
#include "engine/serialization/world_matrix.h"
#include "engine/terrain/utility_terrain.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/engine/framework/framework_classes.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace Zizuz::PParticle;

// What every run of the effect must hash to.
constexpr std::uint64_t kGoldenChecksum = 0x48377e959d37e85eull;

template <class T>
T* create(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

template <class Entry, class Type>
PStateObjects* setList(Zizuz::PCluster& cluster, Zizuz::PArray<Entry>& list, std::initializer_list<Type*> types) {
    list.resize(static_cast<std::uint32_t>(types.size()));
    std::vector<Zizuz::PClassDescriptor*> classes;
    std::uint32_t index = 0;
    for (Type* type : types) {
        list[index].m_type = type;
        list[index].m_index = static_cast<std::uint8_t>(index);
        classes.push_back(type->getStateDescriptor());
        ++index;
    }
    return PStateObjects::createStateObjects(classes.data(), index, &cluster);
}

PEmitter* emitter(Zizuz::PCluster& cluster, std::initializer_list<PParticleElementType*> elements,
                  PParticleEmissionType* emission, std::initializer_list<PParticleUpdateType*> updates,
                  std::uint32_t rate) {
    auto* made = create<PEmitter>(cluster);
    for (PParticleElementType* element : elements) {
        made->m_elements.pushBack(element);
    }
    made->m_particleSystemSize = 256;
    made->m_emissionRate = rate;
    made->m_vertsOutPerIn = 6;
    made->m_emissionState = setList(cluster, made->m_emissions, {emission});
    made->m_updateState = setList(cluster, made->m_updates, updates);
    made->m_geomGenState =
        setList(cluster, made->m_geomGens, {static_cast<PParticleGeomGenType*>(&getGenerateCameraAlignedQuads())});
    return made;
}

// The effect: box, cone, sphere and line emitters under ballistic motion, the
// attractor, the plane and both orientation updates, drawn over a one-segment
// mesh; and an effect instance at (1, 2, 3).
std::vector<std::uint8_t> writtenEffect() {
    Zizuz::PCluster cluster;
    auto* mesh = create<Zizuz::PGeometry::PMesh>(cluster);
    mesh->m_meshSegments.resize(1);
    PEmitter* emitters[4] = {
        emitter(cluster, {getPositionVelocityLifetimeElement(), getOrientation2DElement()},
                &getEmitBoxPositionVelocityLifetime(), {&getUpdateBallisticPositionVelocity(), &getUpdateOrientation2D()},
                90),
        emitter(cluster, {getPositionVelocityLifetimeElement()}, &getEmitConePositionVelocityLifetime(),
                {&getUpdatePointAttractorPositionVelocity()}, 60),
        emitter(cluster, {getPositionVelocityLifetimeElement(), getOrientation3DElement()},
                &getEmitSpherePositionVelocityLifetime(),
                {&getUpdateBallisticPositionVelocity(), &getUpdatePlaneCollision(), &getUpdateOrientation3D()}, 75),
        emitter(cluster, {getPositionVelocityLifetimeElement()}, &getEmitLinePositionVelocityLifetime(),
                {&getUpdatePlaneCollision()}, 45),
    };
    auto* factory = create<PParticleFxFactory>(cluster);
    factory->m_emitters.resize(4);
    for (std::uint32_t index = 0; index < 4; ++index) {
        factory->m_emitters[index].m_emitter = emitters[index];
        factory->m_emitters[index].m_mesh = mesh;
    }
    auto* instance = create<PParticleFxInstance>(cluster);
    instance->m_factory = factory;
    instance->m_localToWorldMatrix = create<Zizuz::PWorldMatrix>(cluster);
    instance->m_localToWorldMatrix->m_matrix.setTranslation(Zizuz::Math::Vector3(1.0f, 2.0f, 3.0f));
    std::vector<std::string> problems;
    std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, &problems);
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
    return bytes;
}

std::uint64_t hashBytes(std::uint64_t hash, const void* bytes, std::uint64_t count) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::uint64_t index = 0; index < count; ++index) {
        hash = (hash ^ at[index]) * 0x100000001B3ull;
    }
    return hash;
}

// Plays the effect 600 frames of 1/60 s and one of 0.12 s; the hash of
// every frame's populations and published records.
std::uint64_t playAndHash(ZizuzTest::FreshProcessChecks& checks) {
    FrameworkTest::ensureFrameworkClassesStarted();
    Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
    checks.expect(Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR, "the pool starts");
    setParticleRandomSeed(1);
    const double clock = Zizuz::PAnimation::PTimeController::saveGlobalTime();
    // The world update's last step answers for the terrain.
    checks.expect(Zizuz::PTerrain::getUtilityTerrain().initialize() == Zizuz::ZE_RESULT_NO_ERROR, "the terrain starts");
    FrameworkTest::RecordingApplication app;
    Zizuz::PCluster loaded;
    const std::vector<std::uint8_t> bytes = writtenEffect();
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    checks.expect(Zizuz::PSerialization::readCluster(stream, loaded) == Zizuz::ZE_RESULT_NO_ERROR &&
                      loaded.runFixups() == Zizuz::ZE_RESULT_NO_ERROR,
                  "the effect loads");
    checks.expect(app.world.prepareClassEntries() == Zizuz::ZE_RESULT_NO_ERROR, "the world is ready");
    app.world.addCluster(&loaded);
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, &loaded, PParticleFxInstance::getStaticClassDescriptor());
    checks.expect(!iterator.atEnd(), "an effect instance");
    if (iterator.atEnd()) {
        return 0;
    }
    auto* instance = static_cast<PParticleFxInstance*>(static_cast<Zizuz::PBase*>(iterator.object()));
    instance->playLooping();
    std::uint64_t hash = 0xCBF29CE484222325ull;
    std::uint32_t peak = 0;
    for (int frame = 0; frame <= 600; ++frame) {
        checks.expect(app.updateWorld(frame < 600 ? 1.0f / 60.0f : 0.12f) == Zizuz::ZE_RESULT_NO_ERROR, "an update");
        for (Zizuz::PParticle::PParticleBudgetBlock& block : app.m_particleBudgetBlocks) {
            for (const PEmitterInstancePortion& portion : block.m_emitterInstancePortions) {
                const PPublishedParticles& view = portion.m_emitterInstance->m_published;
                hash = hashBytes(hash, &view.m_population, sizeof(view.m_population));
                hash = hashBytes(hash, view.m_particles, std::uint64_t{view.m_population} * view.m_stride);
                peak = view.m_population > peak ? view.m_population : peak;
            }
        }
    }
    checks.expect(peak > 100, "particles were made");
    app.world.removeCluster(&loaded);
    app.world.releaseClassEntries();
    Zizuz::PAnimation::PTimeController::restoreGlobalTime(clock);
    Zizuz::PTerrain::getUtilityTerrain().terminate();
    return hash;
}

class ParticleDeterminism : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ParticleDeterminism, EveryWorkerCountPublishesTheSameParticles) {
    const std::uint32_t workers = GetParam();
    ZizuzTest::expectInFreshProcess([workers](ZizuzTest::FreshProcessChecks& checks) {
        Zizuz::PThreadPool::setWorkerCount(workers);
        const std::uint64_t hash = playAndHash(checks);
        char text[64];
        std::snprintf(text, sizeof(text), "hash %016llx", static_cast<unsigned long long>(hash));
        checks.expect(hash == kGoldenChecksum, text);
    });
}

INSTANTIATE_TEST_SUITE_P(Workers, ParticleDeterminism, ::testing::Values(1u, 2u, 8u));

}  // namespace
