// A written and read effect of four emitters played through the world update
// on the shared worker pool: every published particle of 600 frames and one
// long frame hashes to the same value whatever the number of workers. Its
// death variant adds a chain of two death emitters, with attribute emitters
// and curve updates, that spawn where the emitters before them lost
// particles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/time_controller.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emit_attributes.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_job.h"
#include "engine/particles/update_motion.h"
#include "engine/particles/update_spline.h"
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
// The death variant has a value of its own because embers and ash add their populations and
// records to the hash. Both constants depend on what writtenEffect builds, on the seed, on the
// frame steps and on the order in which playAndHash feeds the bytes, so a change to any of these
// can move them.
constexpr std::uint64_t kDeathGoldenChecksum = 0x29e39a724aec97dcull;

// Makes one object of T in the cluster by its class descriptor. The result is taken as a PBase
// first and then cast down to T, so that the second cast can apply any offset between T and its
// base.
template <class T>
T* create(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

// Fills a type list and makes the matching state objects. Entry i, its m_index and descriptor i
// share one order, so getStateObject(i) on the result belongs to the i-th type the caller listed.
// The index is stored in eight bits, which limits a list to 256 types.
template <class Entry, class Type>
PStateObjects* setList(Zizuz::PCluster& cluster, Zizuz::PArray<Entry>& list, std::initializer_list<Type*> types) {
    list.resize(static_cast<std::uint32_t>(types.size()));
    std::vector<Zizuz::PClassDescriptor*> classes;
    std::uint32_t index = 0;
    for (Type* type : types) {
        list[index].m_type = type;
        list[index].m_index = static_cast<std::uint8_t>(index);
        // Pushed in the same pass as the list entry; a different order here would pair types with
        // the states of other types.
        classes.push_back(type->getStateDescriptor());
        ++index;
    }
    return PStateObjects::createStateObjects(classes.data(), index, &cluster);
}

// Builds one emitter in the cluster. The order of emissions and updates matters to callers:
// writtenEffect later fetches states by their position in these lists, and playAndHash looks at
// the first emission to tell a death emitter.
PEmitter* emitter(Zizuz::PCluster& cluster, std::initializer_list<PParticleElementType*> elements,
                  std::initializer_list<PParticleEmissionType*> emissions,
                  std::initializer_list<PParticleUpdateType*> updates, std::uint32_t rate) {
    auto* made = create<PEmitter>(cluster);
    for (PParticleElementType* element : elements) {
        made->m_elements.pushBack(element);
    }
    made->m_particleSystemSize = 256;
    made->m_emissionRate = rate;
    made->m_vertsOutPerIn = 6;
    made->m_emissionState = setList(cluster, made->m_emissions, emissions);
    made->m_updateState = setList(cluster, made->m_updates, updates);
    // The cast makes the braced list one of base class pointers, from which setList deduces its
    // Type.
    made->m_geomGenState =
        setList(cluster, made->m_geomGens, {static_cast<PParticleGeomGenType*>(&getGenerateCameraAlignedQuads())});
    return made;
}

// The effect: box, cone, sphere and line emitters under ballistic motion, the
// attractor, the plane and both orientation updates, drawn over a one-segment
// mesh; and an effect instance at (1, 2, 3). With deaths, embers thrown in a
// cone where sparks of the box die, coloured along an envelope, and ash
// inheriting where the embers die, sized along a curve.
std::vector<std::uint8_t> writtenEffect(bool deaths) {
    // The whole graph lives in this local cluster and ends with the function. Only the written
    // bytes leave it, so what is played later has been through the writer and the reader.
    Zizuz::PCluster cluster;
    auto* mesh = create<Zizuz::PGeometry::PMesh>(cluster);
    mesh->m_meshSegments.resize(1);
    PEmitter* emitters[4] = {
        emitter(cluster, {getPositionVelocityLifetimeElement(), getOrientation2DElement()},
                {&getEmitBoxPositionVelocityLifetime()}, {&getUpdateBallisticPositionVelocity(), &getUpdateOrientation2D()},
                90),
        emitter(cluster, {getPositionVelocityLifetimeElement()}, {&getEmitConePositionVelocityLifetime()},
                {&getUpdatePointAttractorPositionVelocity()}, 60),
        emitter(cluster, {getPositionVelocityLifetimeElement(), getOrientation3DElement()},
                {&getEmitSpherePositionVelocityLifetime()},
                {&getUpdateBallisticPositionVelocity(), &getUpdatePlaneCollision(), &getUpdateOrientation3D()}, 75),
        emitter(cluster, {getPositionVelocityLifetimeElement()}, {&getEmitLinePositionVelocityLifetime()},
                {&getUpdatePlaneCollision()}, 45),
    };
    std::vector<PEmitter*> all(emitters, emitters + 4);
    if (deaths) {
        // Embers list the death cone as emission 0 and the colour envelope as update 1. The casts
        // below rely on these positions, since a static_cast does not check that a state has the
        // expected class.
        PEmitter* embers = emitter(
            cluster, {getPositionVelocityLifetimeElement(), getColorElement(), getEnvelopeInterpolatorsElement()},
            {&getEmitDeathCone(), &getEmitColor(), &getEmitEnvelopeInterpolators()},
            {&getUpdateBallisticPositionVelocity(), &getUpdateColorFromSplineEnvelope()}, 600);
        PEmitter* ash = emitter(cluster, {getPositionVelocityLifetimeElement(), getSizeElement()},
                                {&getEmitDeath(), &getEmitSize()},
                                {&getUpdateSizeFromSpline(), &getUpdateBallisticPositionVelocity()}, 600);
        // The templates' predecessors: instances over the emitters before
        // them, which each played effect replaces with its own.
        auto* cone = static_cast<PEmitDeathConeState*>(embers->m_emissionState->getStateObject(0));
        // The box emitter is emitters[0], so embers follow the deaths of sparks; ash below names
        // embers in the same way, which makes the chain box, embers, ash.
        cone->m_predecessor = static_cast<PEmitterInstance*>(emitters[0]->createInstance(&cluster, nullptr));
        cone->m_emissionMultiplier = 2;
        cone->m_lifetime = 0.4f;
        auto* envelope = static_cast<PUpdateColorFromSplineEnvelopeState*>(embers->m_updateState->getStateObject(1));
        envelope->m_colorB3 = Zizuz::Math::Vector4(0.0f, 0.5f, 1.0f, 0.0f);
        envelope->m_interpolatorSelect = 2;
        auto* inherit = static_cast<PEmitDeathState*>(ash->m_emissionState->getStateObject(0));
        inherit->m_predecessor = static_cast<PEmitterInstance*>(embers->createInstance(&cluster, nullptr));
        inherit->m_lifetime = 0.6f;
        // Index 0 because the size curve is listed before the ballistic update in the ash emitter.
        auto* curve = static_cast<PUpdateSizeFromSplineState*>(ash->m_updateState->getStateObject(0));
        curve->m_size3 = 4.0f;
        curve->m_curveMethod = kCurveLinear;
        // Embers become entry 4 and ash entry 5, each after the emitter whose deaths it spawns
        // from.
        all.push_back(embers);
        all.push_back(ash);
    }
    // Four emitters, or six with deaths; all of them share the single mesh.
    const auto count = static_cast<std::uint32_t>(all.size());
    auto* factory = create<PParticleFxFactory>(cluster);
    factory->m_emitters.resize(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        factory->m_emitters[index].m_emitter = all[index];
        factory->m_emitters[index].m_mesh = mesh;
    }
    // The reader of the bytes finds the effect again by this class, so the graph holds one such
    // instance.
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

// Continues a 64-bit FNV-1a hash: each byte is xored in and then multiplied by the FNV prime,
// wrapping modulo 2^64. Passing the last result back in gives the same value as hashing all the
// bytes in one run. With a count of 0 the hash comes back unchanged and the pointer is not read.
std::uint64_t hashBytes(std::uint64_t hash, const void* bytes, std::uint64_t count) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::uint64_t index = 0; index < count; ++index) {
        hash = (hash ^ at[index]) * 0x100000001B3ull;
    }
    return hash;
}

// Plays the effect 600 frames of 1/60 s and one of 0.12 s; the hash of
// every frame's populations and published records.
std::uint64_t playAndHash(ZizuzTest::FreshProcessChecks& checks, bool deaths) {
    // Comes first because writtenEffect and the reader need the class descriptors.
    FrameworkTest::ensureFrameworkClassesStarted();
    Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
    checks.expect(Zizuz::PThreadPool::getDefault()->initialize() == Zizuz::ZE_RESULT_NO_ERROR, "the pool starts");
    // A fixed seed, set before the effect is built or played, gives every run the same starting
    // point.
    setParticleRandomSeed(1);
    // The global time is process state; it is put back at the end of the function.
    const double clock = Zizuz::PAnimation::PTimeController::saveGlobalTime();
    // The world update's last step answers for the terrain.
    checks.expect(Zizuz::PTerrain::getUtilityTerrain().initialize() == Zizuz::ZE_RESULT_NO_ERROR, "the terrain starts");
    FrameworkTest::RecordingApplication app;
    Zizuz::PCluster loaded;
    // Kept in a named variable because the stream is given a pointer to these bytes and reads them
    // below.
    const std::vector<std::uint8_t> bytes = writtenEffect(deaths);
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    // Fixups run only when the read succeeded, as && stops at the first failure.
    checks.expect(Zizuz::PSerialization::readCluster(stream, loaded) == Zizuz::ZE_RESULT_NO_ERROR &&
                      loaded.runFixups() == Zizuz::ZE_RESULT_NO_ERROR,
                  "the effect loads");
    checks.expect(app.world.prepareClassEntries() == Zizuz::ZE_RESULT_NO_ERROR, "the world is ready");
    app.world.addCluster(&loaded);
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, &loaded, PParticleFxInstance::getStaticClassDescriptor());
    checks.expect(!iterator.atEnd(), "an effect instance");
    // The expectation above does not leave the function, so the missing instance needs its own
    // exit before object() is called. The 0 returned equals neither golden value.
    if (iterator.atEnd()) {
        return 0;
    }
    auto* instance = static_cast<PParticleFxInstance*>(static_cast<Zizuz::PBase*>(iterator.object()));
    instance->playLooping();
    // The FNV-1a 64-bit offset basis.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    std::uint32_t peak = 0;
    // The largest population of each death emitter, by emitter.
    std::vector<std::pair<const PEmitter*, std::uint32_t>> deathPeaks;
    // The bound is inclusive: frames 0 to 599 take 1/60 s each, ten seconds together, and frame
    // 600 takes 0.12 s, a little over seven ordinary steps at once.
    for (int frame = 0; frame <= 600; ++frame) {
        checks.expect(app.updateWorld(frame < 600 ? 1.0f / 60.0f : 0.12f) == Zizuz::ZE_RESULT_NO_ERROR, "an update");
        for (Zizuz::PParticle::PParticleBudgetBlock& block : app.m_particleBudgetBlocks) {
            // Blocks and portions are hashed in the order they are published, so particles that
            // are equal but published in another order also change the result.
            for (const PEmitterInstancePortion& portion : block.m_emitterInstancePortions) {
                const PPublishedParticles& view = portion.m_emitterInstance->m_published;
                // The population goes in before the records, so an emitter without particles still
                // counts, and moving a particle from one portion to the next cannot go unnoticed.
                hash = hashBytes(hash, &view.m_population, sizeof(view.m_population));
                // Widened to 64 bits before the multiplication, so the byte count is not cut to 32
                // bits.
                hash = hashBytes(hash, view.m_particles, std::uint64_t{view.m_population} * view.m_stride);
                peak = view.m_population > peak ? view.m_population : peak;
                const PEmitter* source = portion.m_emitterInstance->getEmitter();
                // Judged by the first emission alone; embers and ash both list their death
                // emission first.
                if (source->m_emissions[0].m_type->m_death == 0) {
                    continue;
                }
                auto found = std::find_if(deathPeaks.begin(), deathPeaks.end(),
                                          [source](const auto& entry) { return entry.first == source; });
                if (found == deathPeaks.end()) {
                    // An entry is made even at population 0, so the number of entries tells that
                    // an emitter was published and the peak tells whether it spawned. The iterator
                    // is taken from insert because growing the vector invalidates the old one.
                    found = deathPeaks.insert(deathPeaks.end(), {source, 0u});
                }
                found->second = std::max(found->second, view.m_population);
            }
        }
    }
    // An effect that emitted nothing would hash the same for every worker count too; the
    // population checks rule that out.
    checks.expect(peak > 100, "particles were made");
    checks.expect(deathPeaks.size() == (deaths ? 2u : 0u), "the death emitters played");
    for (const auto& [source, most] : deathPeaks) {
        checks.expect(most > 20, "a death emitter spawned from its predecessor's deaths");
    }
    // The cluster is declared after the application and so destroyed before it; it has to leave
    // the world first.
    app.world.removeCluster(&loaded);
    app.world.releaseClassEntries();
    Zizuz::PAnimation::PTimeController::restoreGlobalTime(clock);
    Zizuz::PTerrain::getUtilityTerrain().terminate();
    return hash;
}

class ParticleDeterminism : public ::testing::TestWithParam<std::tuple<std::uint32_t, bool>> {};

TEST_P(ParticleDeterminism, EveryWorkerCountPublishesTheSameParticles) {
    const auto [workers, deaths] = GetParam();
    // The pool, the seed and the global time belong to the process, so each case gets a fresh one.
    // The captures are written with initialisers because C++17 does not let a lambda capture
    // structured bindings by name alone.
    ZizuzTest::expectInFreshProcess([workers = workers, deaths = deaths](ZizuzTest::FreshProcessChecks& checks) {
        // Set before playAndHash, which starts the pool.
        Zizuz::PThreadPool::setWorkerCount(workers);
        const std::uint64_t hash = playAndHash(checks, deaths);
        char text[64];
        // Printed with 16 zero-padded hex digits, the form of the constants, so a mismatch shows
        // the value computed.
        std::snprintf(text, sizeof(text), "hash %016llx", static_cast<unsigned long long>(hash));
        checks.expect(hash == (deaths ? kDeathGoldenChecksum : kGoldenChecksum), text);
    });
}

// Three worker counts times two variants make six cases. Runs are never compared with each other:
// 1, 2 and 8 workers agree because each must match the same constant.
INSTANTIATE_TEST_SUITE_P(Workers, ParticleDeterminism,
                         ::testing::Combine(::testing::Values(1u, 2u, 8u), ::testing::Bool()));

}  // namespace
