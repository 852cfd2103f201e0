// Particle effects: building their entries, the setters, events, playback
// through the effect instance and the two orders in which factories and
// instances go.
#include "engine/particles/particle_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::Math::Vector4;

// The cluster hands back an untyped object, so the pointer goes through PBase before it is
// narrowed to T. The cluster owns the result: a test either deletes it through deleteObject or
// leaves it to releaseContents in TearDown.
template <class T>
T* create(Zizuz::PCluster& cluster) {
    return static_cast<T*>(static_cast<Zizuz::PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

// Members are destroyed in reverse order of declaration, so both budget blocks go before
// m_cluster. TearDown therefore empties the cluster by hand while the blocks still exist.
class ParticleEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        m_emitter = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 8);
        ZizuzTest::setEmissions(m_cluster, *m_emitter, {&getEmitConePositionVelocityLifetime()});
        m_factory = create<PParticleFxFactory>(m_cluster);
        // Entries drawn with a material join m_materials, which is why the tests count portions
        // there to see which emitter instances are still registered.
        m_factory->m_materialBlock = &m_materials;
        m_factory->m_meshBlock = &m_meshes;
    }
    void TearDown() override {
        // The effects go before the blocks they are members of.
        m_cluster.releaseContents();
    }

    // n entries drawing the fixture's emitter with a material.
    void entries(std::uint32_t n) {
        ASSERT_EQ(m_factory->m_emitters.resize(n), Zizuz::ZE_RESULT_NO_ERROR);
        for (PParticleFxEmitter& entry : m_factory->m_emitters) {
            entry.m_emitter = m_emitter;
            entry.m_material = material();
        }
    }
    // Only the material's identity matters here.
    Zizuz::PRendering::PMaterial* material() { return reinterpret_cast<Zizuz::PRendering::PMaterial*>(&m_cluster); }

    // Wires an effect instance by hand to the factory, the cluster and a world matrix of its own.
    // It has no play request yet, so advance() starts nothing until playOnce() or playLooping() is
    // called. The translation has three different components, so a mixed-up axis would show.
    PParticleFxInstance* player() {
        auto* instance = create<PParticleFxInstance>(m_cluster);
        instance->m_factory = m_factory;
        instance->m_cluster = &m_cluster;
        instance->m_localToWorldMatrix = create<Zizuz::PWorldMatrix>(m_cluster);
        instance->m_localToWorldMatrix->m_matrix.setTranslation(Zizuz::Math::Vector3(1.0f, 2.0f, 3.0f));
        return instance;
    }

    Zizuz::PCluster m_cluster;
    PParticleBudgetBlock m_materials;
    PParticleBudgetBlock m_meshes;
    PEmitter* m_emitter = nullptr;
    PParticleFxFactory* m_factory = nullptr;
};

TEST_F(ParticleEffects, EntriesShareOneWorldMatrixAtThePositionAndJoinTheFactorysBlock) {
    entries(3);
    // The entry without an emitter keeps its slot: the effect still has three entries, slot 0
    // holds a null instance, and the other two keep their indices.
    m_factory->m_emitters[0].m_emitter = nullptr;
    // The sink has to exist before createEffect, because the message is written while the effect
    // is being built.
    ZizuzTest::RecordingSink sink;
    const float position[3] = {4.0f, 5.0f, 6.0f};
    PParticleFx* effect = m_factory->createEffect(&m_cluster, position);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0],
              "Particle effect emitter 0 has no PEmitter - not creating emitter instance or anim network\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    ASSERT_EQ(effect->m_entries.count(), 3u);
    EXPECT_EQ(effect->m_entries[0].m_emitterInstance, nullptr);
    PEmitterInstance* first = effect->m_entries[1].m_emitterInstance;
    PEmitterInstance* second = effect->m_entries[2].m_emitterInstance;
    ASSERT_NE(first, nullptr);
    // The pointers are compared, not the matrix contents, so two equal copies would fail here.
    EXPECT_EQ(first->getLocalToWorldMatrix(), second->getLocalToWorldMatrix()) << "one matrix for the effect";
    EXPECT_EQ(first->getLocalToWorldMatrix()->m_matrix.getTranslation()[2], 6.0f);
    EXPECT_EQ(first->m_budgetBlock, &m_materials);
    // Two portions for three entries, since slot 0 never got an instance to register.
    EXPECT_EQ(m_materials.getPortionCount(), 2u);
    EXPECT_TRUE(m_materials.hasState(PParticleBudgetBlock::kStateLaidOut)) << "laid out by the first effect";
    EXPECT_EQ(m_factory->m_liveEffects.count(), 1u);
    EXPECT_EQ(effect->m_alive, 1u);
    EXPECT_EQ(m_factory->releaseEffect(effect), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_materials.getPortionCount(), 0u) << "released instances leave their block";
    // The first release took the effect out of the factory's live list, so the same pointer is now
    // reported as not found.
    EXPECT_EQ(m_factory->releaseEffect(effect), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
}

TEST_F(ParticleEffects, EntriesWithoutAMaterialOrMeshAreSkippedAndATwoSegmentMeshEndsTheBuild) {
    entries(2);
    m_factory->m_emitters[0].m_material = nullptr;
    Zizuz::PGeometry::PMesh twoSegments;
    ASSERT_EQ(twoSegments.m_meshSegments.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    // entries() gave this entry a material too; clearing it leaves the mesh as the only thing the
    // entry could draw with.
    m_factory->m_emitters[1].m_material = nullptr;
    m_factory->m_emitters[1].m_mesh = &twoSegments;
    ZizuzTest::RecordingSink sink;
    // The effect is built directly because buildEmitterInstances returns a result code, while
    // createEffect gives back only a pointer. The factory never lists this effect, so the test
    // deletes it through the cluster.
    PParticleFx* effect = create<PParticleFx>(m_cluster);
    const float origin[3] = {0, 0, 0};
    EXPECT_EQ(effect->buildEmitterInstances(&m_cluster, m_factory->m_emitters, origin),
              Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines()[0],
              "Particle effect emitter 0 has no PMaterial or PMesh - not creating emitter instance or anim network\n");
    EXPECT_EQ(sink.levels()[0], 3u);
    EXPECT_EQ(effect->m_entries[1].m_emitterInstance, nullptr);
    m_cluster.deleteObject(effect);
}

TEST_F(ParticleEffects, TheRateSetterTruncatesAndRefusesNegativeAndNaNRates) {
    entries(1);
    const float origin[3] = {0, 0, 0};
    PParticleFx* effect = m_factory->createEffect(&m_cluster, origin);
    PParticleFxEmitterInstance& entry = effect->m_entries[0];
    struct Row {
        float m_rate;
        std::uint32_t m_expected;
    };
    // The rows run in order on one entry. 250.7 is stored as 250, and the refused -1 and NaN must
    // leave that 250 in place. Rates too large for 32 bits end at 0xFFFFFF00, which is 4294967040,
    // the largest float below 2^32, as floats lie 256 apart there. The last row shows that zero is
    // a valid rate and not a refused one.
    const Row rows[] = {{250.7f, 250},
                        {-1.0f, 250},
                        {std::numeric_limits<float>::quiet_NaN(), 250},
                        {1.0e20f, 0xFFFFFF00u},
                        {std::numeric_limits<float>::infinity(), 0xFFFFFF00u},
                        {0.0f, 0}};
    for (const Row& row : rows) {
        const Vector4 value(row.m_rate, 0.0f, 0.0f, 0.0f);
        entry.setEmissionRate(&value);
        EXPECT_EQ(entry.m_emitterInstance->m_emissionRate, row.m_expected) << row.m_rate;
    }
    const Vector4 speed(7.0f, 0.0f, 0.0f, 0.0f);
    entry.setEmissionVelocity(&speed);
    // State object 0 belongs to the cone emission, the only emission SetUp gives the emitter.
    EXPECT_EQ(static_cast<PEmitConePositionVelocityLifetimeState*>(entry.m_emitterInstance->m_emissionState->getStateObject(0))
                  ->m_velocity,
              7.0f);
    // No emitter instance was ever assigned to this entry, so the setters have nothing to write
    // to; the check is that they return.
    PParticleFxEmitterInstance empty;
    empty.setEmissionRate(&speed);
    empty.setEmissionColor(&speed);
}

TEST_F(ParticleEffects, EventsAddBurstsEndTheEffectOrDoNothingElse) {
    entries(2);
    const float origin[3] = {0, 0, 0};
    PParticleFx* effect = m_factory->createEffect(&m_cluster, origin);
    auto* network = create<PParticleFxAnimationNetworkInstance>(m_cluster);
    network->m_effect = effect;
    // Only entry 0 is tied to the network. The burst event must reach it and leave entry 1 at 0.
    effect->m_entries[0].m_animationNetworkInstance = network;
    Zizuz::PAnimation::PAnimationEvent event;
    event.m_id = 0x10005;
    network->processEvent(event, 0.0f, 1.0f);
    EXPECT_EQ(effect->m_entries[0].m_emitterInstance->m_emissionAccumulator, 5.0f);
    EXPECT_EQ(effect->m_entries[1].m_emitterInstance->m_emissionAccumulator, 0.0f) << "driven by another network";
    // This id comes before the one that ends the effect: once m_alive is 0, an event that wrongly
    // ended the effect could no longer be noticed.
    event.m_id = 0x30000;
    network->processEvent(event, 0.0f, 1.0f);
    EXPECT_EQ(effect->m_alive, 1u);
    event.m_id = 0x20000;
    network->processEvent(event, 0.0f, 1.0f);
    EXPECT_EQ(effect->m_alive, 0u);
}

TEST_F(ParticleEffects, PlaybackStartsOnRequestLoopsWithinOneAdvanceAndAPlayOnceDuringALoopPlaysOnceMore) {
    entries(1);
    PParticleFxInstance* instance = player();
    instance->advance();
    EXPECT_EQ(instance->m_currentEffect, nullptr) << "idle until asked";
    instance->playLooping();
    instance->advance();
    PParticleFx* first = instance->m_currentEffect;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_entries[0].m_emitterInstance->getLocalToWorldMatrix()->m_matrix.getTranslation()[1], 2.0f)
        << "started at the instance's position";
    instance->advance();
    EXPECT_EQ(instance->m_currentEffect, first) << "alive: nothing changes";
    // Clearing m_alive by hand stands in for the effect ending, the same state the 0x20000 event
    // leaves behind.
    first->m_alive = 0;
    instance->advance();
    ASSERT_NE(instance->m_currentEffect, nullptr) << "restarted in the same advance";
    // One live effect means the finished one was released as well as replaced. Comparing pointers
    // would not prove a restart, since a new object may get the old address.
    EXPECT_EQ(m_factory->m_liveEffects.count(), 1u);

    // The request ends the loop but does not cut the running effect short. One advance releases
    // that effect, the next starts the requested one, and after that nothing restarts.
    instance->playOnce();
    instance->m_currentEffect->m_alive = 0;
    instance->advance();
    EXPECT_EQ(instance->m_currentEffect, nullptr) << "released without a restart";
    instance->advance();
    ASSERT_NE(instance->m_currentEffect, nullptr) << "the request plays one more";
    instance->m_currentEffect->m_alive = 0;
    // The first advance releases the finished effect; the second would start another if a request
    // were still pending.
    instance->advance();
    instance->advance();
    EXPECT_EQ(instance->m_currentEffect, nullptr) << "and then stays idle";
    EXPECT_EQ(m_factory->m_liveEffects.count(), 0u);
}

TEST_F(ParticleEffects, AFactoryWithoutEntriesMakesEffectsThatStayAlive) {
    PParticleFxInstance* instance = player();
    instance->playOnce();
    instance->advance();
    ASSERT_NE(instance->m_currentEffect, nullptr);
    EXPECT_EQ(instance->m_currentEffect->m_entries.count(), 0u);
    // Having no entries must not count as being finished, even for an effect played once.
    for (int frame = 0; frame < 5; ++frame) {
        instance->advance();
    }
    EXPECT_EQ(instance->m_currentEffect->m_alive, 1u);
}

TEST_F(ParticleEffects, FactoriesAndInstancesMayGoInEitherOrder) {
    entries(1);
    {
        // The factory first: its instance lets the deleted effect go.
        PParticleFxInstance* instance = player();
        instance->playLooping();
        instance->advance();
        ASSERT_NE(instance->m_currentEffect, nullptr);
        // Deleting the factory also deletes its live effect, so both of the instance's pointers
        // must be cleared. The advance that follows runs with no factory at all.
        m_cluster.deleteObject(m_factory);
        EXPECT_EQ(instance->m_currentEffect, nullptr);
        EXPECT_EQ(instance->m_factory, nullptr);
        instance->advance();
        m_cluster.deleteObject(instance);
    }
    // The member still holds the deleted factory's address, so a new one is made before entries()
    // uses it. The emitter outlived the first factory and is used again.
    m_factory = create<PParticleFxFactory>(m_cluster);
    m_factory->m_materialBlock = &m_materials;
    entries(1);
    {
        // The instance first: it releases its effect from the factory.
        PParticleFxInstance* instance = player();
        instance->playOnce();
        instance->advance();
        ASSERT_EQ(m_factory->m_liveEffects.count(), 1u);
        m_cluster.deleteObject(instance);
        EXPECT_EQ(m_factory->m_liveEffects.count(), 0u);
        m_cluster.deleteObject(m_factory);
    }
    // Zero portions after both halves shows that the emitter instances left the block whichever
    // side was deleted first.
    EXPECT_EQ(m_materials.getPortionCount(), 0u);
}

}  // namespace
