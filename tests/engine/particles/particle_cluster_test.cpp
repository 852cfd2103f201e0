// The particle fixture written by the object-graph writer and read back:
// emitters with their states, the instances and the laid-out budget block
// load and simulate; damaged files are refused or degrade without reading
// outside a record.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_process_header.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/particles/update_motion.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tools/cluster/cluster_dump.h"
#include "tools/cluster/particle_fixture.h"

namespace {

using namespace Zizuz::PParticle;
using ZizuzTools::ByteOrder;
using ZizuzTools::ParticleFixtureDamage;

// Collects the cluster's objects that the iterator finds for T's class descriptor. The pointers
// are borrowed: they are valid until the cluster is destroyed, which includes the next load in the
// fixture below.
template <class T>
std::vector<T*> all(Zizuz::PCluster& cluster) {
    std::vector<T*> objects;
    Zizuz::PClusterObjectIterator iterator;
    for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        // The downcast is not checked at run time. It relies on the iterator having been started
        // with the descriptor of T itself.
        objects.push_back(static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object())));
    }
    return objects;
}

// Holds one loaded cluster at a time. A test calls load with a kind of damage, then looks at
// objects found by type or runs a frame through simulate.
class ParticleClusters : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        ZizuzTest::ensureWorkerPoolStarted();
    }

    // Writes the fixture in the given byte order, reads it into a fresh cluster and runs the
    // fix-ups. The first failure is returned, so a caller sees either the read error or the result
    // of the fix-ups.
    Zizuz::PResult load(ParticleFixtureDamage damage, ByteOrder order = ByteOrder::kLittle) {
        std::vector<std::string> problems;
        m_bytes = ZizuzTools::writeParticleFixture(order, damage, &problems);
        // Expectations are used here instead of assertions because a fatal gtest assertion can't
        // be placed in a function that returns a value.
        EXPECT_FALSE(m_bytes.empty());
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Replacing the pointer destroys the cluster of an earlier load, and pointers into that
        // cluster must not be used afterwards.
        m_loaded = std::make_unique<Zizuz::PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(m_bytes.data(), m_bytes.size());
        const Zizuz::PResult read = Zizuz::PSerialization::readCluster(stream, *m_loaded);
        // The classes' after-load passes, as the asset loader runs them.
        return read != Zizuz::ZE_RESULT_NO_ERROR ? read : m_loaded->runFixups();
    }
    // The emission rate serves as the key to tell the fixture's emitters apart: 40 for the sparks
    // and 20 for the smoke. The result is null when no emitter has the rate.
    PEmitter* emitterWithRate(std::uint32_t rate) {
        for (PEmitter* emitter : all<PEmitter>(*m_loaded)) {
            if (emitter->m_emissionRate == rate) {
                return emitter;
            }
        }
        return nullptr;
    }
    // One frame of the loaded block; the populations of its two portions.
    std::vector<std::uint32_t> simulate(float dt) {
        std::vector<PParticleBudgetBlock*> blocks = all<PParticleBudgetBlock>(*m_loaded);
        EXPECT_EQ(blocks.size(), 1u);
        if (blocks.empty()) {
            return {};
        }
        // Drives the one block as an array of length 1. The populations read next are the ones
        // published on the instances, not the portions' own counters.
        driveParticleBudgetBlocks(nullptr, blocks[0], 1, dt);
        std::vector<std::uint32_t> populations;
        for (const PEmitterInstancePortion& portion : blocks[0]->m_emitterInstancePortions) {
            populations.push_back(portion.m_emitterInstance->m_published.m_population);
        }
        return populations;
    }

    std::vector<std::uint8_t> m_bytes;
    std::unique_ptr<Zizuz::PCluster> m_loaded;
};

TEST_F(ParticleClusters, TheFixtureLoadsInBothByteOrdersAndSimulates) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        PParticleBudgetBlock materials;
        PParticleBudgetBlock meshes;
        // The defaults now refer to two locals of this loop pass, so they are reset at its end.
        setDefaultEffectBudgetBlocks(&materials, &meshes);
        ASSERT_EQ(load(ParticleFixtureDamage::kNone, order), Zizuz::ZE_RESULT_NO_ERROR);
        PEmitter* sparks = emitterWithRate(40);
        PEmitter* smoke = emitterWithRate(20);
        ASSERT_NE(sparks, nullptr);
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(sparks->m_elements.count(), 3u);
        // Comparing addresses shows that the loaded list refers to the registered element type and
        // not to a second object of that kind.
        EXPECT_EQ(sparks->m_elements[2], getOrientation2DElement()) << "element types by name";
        ASSERT_EQ(sparks->m_updates.count(), 2u);
        EXPECT_EQ(sparks->m_updates[1].m_type, &getUpdateOrientation2D());
        EXPECT_EQ(smoke->m_geomGens[1].m_type, &getGenerateColor());
        EXPECT_TRUE(smoke->m_sortParticles);
        // State object 0 belongs to the first operation in the list. The casts are unchecked, so
        // they depend on the order in which the fixture lists its operations.
        EXPECT_EQ(static_cast<PEmitBoxPositionVelocityLifetimeState*>(sparks->m_emissionState->getStateObject(0))
                      ->m_velocity,
                  3.5f);
        EXPECT_EQ(static_cast<PUpdateBallisticPositionVelocityState*>(sparks->m_updateState->getStateObject(0))->m_drag,
                  0.25f);
        EXPECT_EQ(static_cast<PGenerateCameraAlignedQuadsState*>(sparks->geomGenState(0))->m_size, 0.125f);

        std::vector<PParticleBudgetBlock*> blocks = all<PParticleBudgetBlock>(*m_loaded);
        ASSERT_EQ(blocks.size(), 1u);
        PParticleBudgetBlock& block = *blocks[0];
        ASSERT_EQ(block.getPortionCount(), 2u);
        // 48 bytes for PositionVelocityLifetime and 16 for each of the other three make 96.
        // Orientation2D follows Size at 64, the offset checked in the header further down.
        EXPECT_EQ(block.m_particleElements.m_stride, 96u) << "PVL, Size, Orientation2D, Color";
        const PEmitterInstancePortion& first = block.m_emitterInstancePortions[0];
        EXPECT_EQ(first.m_emitterInstance->getEmitter(), sparks);
        EXPECT_EQ(first.m_emitterInstance->m_budgetBlock, &block);
        EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged)) << "laid out again at its first process";

        // 40 and 20 a second for half a second.
        EXPECT_EQ(simulate(0.5f), (std::vector<std::uint32_t>{16, 8})) << "capped by the portions";
        EXPECT_EQ(block.m_totalCapacity, 24u);
        ASSERT_NE(first.m_processHeader, nullptr);
        // After loading and processing, the header must refer to the state block of the loaded
        // instance.
        EXPECT_EQ(first.m_processHeader->m_emissionStates, first.m_emitterInstance->m_emissionState);
        EXPECT_EQ(first.m_processHeader->m_updateOperationCount, 2u);
        EXPECT_EQ(first.m_processHeader->updates()[1].m_type, &getUpdateOrientation2D());
        EXPECT_EQ(first.m_processHeader->updates()[1].m_offsets[0], 64u);

        // The loaded effect plays into the installed blocks.
        std::vector<PParticleFxInstance*> effects = all<PParticleFxInstance>(*m_loaded);
        ASSERT_EQ(effects.size(), 1u);
        effects[0]->playOnce();
        effects[0]->advance();
        ASSERT_NE(effects[0]->m_currentEffect, nullptr) << "made in the instance's own cluster";
        EXPECT_EQ(effects[0]->m_currentEffect->m_entries.count(), 2u);
        // Both entries of the effect land in the block installed for materials, giving it one
        // portion each.
        EXPECT_EQ(materials.getPortionCount(), 2u);
        // simulate would drive the block stored in the cluster, so the installed one is driven
        // directly. Its second portion stops at 8 for the same reason as before.
        driveParticleBudgetBlocks(nullptr, &materials, 1, 0.5f);
        EXPECT_EQ(materials.m_emitterInstancePortions[1].m_portionPopulation, 8u);
        // The cluster goes first, while the installed blocks that its instances joined are still
        // alive. The defaults are then cleared, as they would otherwise keep the addresses of
        // locals that end with this pass.
        m_loaded.reset();
        setDefaultEffectBudgetBlocks(nullptr, nullptr);
    }
}

TEST_F(ParticleClusters, TheDumpShowsStatePayloadsAndHeaderRecords) {
    const std::vector<std::uint8_t> bytes = ZizuzTools::writeParticleFixture(ByteOrder::kLittle, ParticleFixtureDamage::kNone);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ZizuzTools::dumpCluster(bytes, out), 0);
    // A stream from open_memstream sets the text pointer and size when it is flushed or closed, so
    // it has to be closed before they are read. The buffer then belongs to the caller and is
    // released with free.
    std::fclose(out);
    const std::string dump(text, size);
    std::free(text);
    for (const char* expected : {"PStateObjects", "PEmitBoxPositionVelocityLifetimeState", "m_emitterBox",
                                 "PParticleProcessHeader", "PParticleProcessUpdateOperation",
                                 "PParticleProcessEmissionOperation", "m_offsetToParticleState",
                                 "UpdateOrientation2D", "PParticleBudgetBlock"}) {
        EXPECT_NE(dump.find(expected), std::string::npos) << expected;
    }
}

TEST_F(ParticleClusters, DamagedFilesAreRefusedOrRunWithoutReadingOutsideARecord) {
    {
        SCOPED_TRACE("a state entry past its block");
        ASSERT_EQ(load(ParticleFixtureDamage::kStateEntryPastItsBlock), Zizuz::ZE_RESULT_NO_ERROR);
        PEmitterInstance* instance = all<PParticleBudgetBlock>(*m_loaded)[0]->m_emitterInstancePortions[0].m_emitterInstance;
        // The damaged entry is treated as having no state object, while the load as a whole still
        // succeeds.
        EXPECT_EQ(instance->m_emissionState->getStateObject(0), nullptr);
        // The box runs on its defaults.
        EXPECT_EQ(simulate(0.5f)[0], 16u);
    }
    {
        SCOPED_TRACE("an element past the stride");
        // The sink must exist before the load so that it receives what the reader logs.
        ZizuzTest::RecordingSink sink;
        // This damage refuses the whole file, unlike the other cases here, which load and then run
        // with less.
        EXPECT_EQ(load(ParticleFixtureDamage::kOffsetPastTheStride), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        EXPECT_FALSE(sink.lines().empty());
    }
    {
        SCOPED_TRACE("a capacity no buffer holds");
        ASSERT_EQ(load(ParticleFixtureDamage::kOverflowingCapacity), Zizuz::ZE_RESULT_NO_ERROR);
        // Neither portion gets particles, since no storage of that size can be made. The changed
        // flag stays set, as it does after a rebuild that fails.
        EXPECT_EQ(simulate(0.5f), (std::vector<std::uint32_t>{0, 0})) << "the block sits out";
        EXPECT_TRUE(all<PParticleBudgetBlock>(*m_loaded)[0]->hasState(PParticleBudgetBlock::kStateInstancesChanged));
    }
    {
        SCOPED_TRACE("an operation no one registered");
        ZizuzTest::RecordingSink sink;
        ASSERT_EQ(load(ParticleFixtureDamage::kUnregisteredOperation), Zizuz::ZE_RESULT_NO_ERROR);
        // The unknown operation keeps its place in the list with a null type, so code that walks
        // m_updates has to expect null entries.
        EXPECT_EQ(emitterWithRate(20)->m_updates[1].m_type, nullptr);
        bool logged = false;
        for (const std::string& line : sink.lines()) {
            logged = logged || line.find("names no registered type") != std::string::npos;
        }
        EXPECT_TRUE(logged);
        EXPECT_EQ(simulate(0.5f), (std::vector<std::uint32_t>{16, 8})) << "the rest still runs";
    }
}

// Fuzzed fixtures that once broke the target: an array fix-up that made the
// reader look for a member in a state block at an address no block can lie
// at, and header children of a class of no bytes counted in the millions.
TEST_F(ParticleClusters, InputsThatOnceBrokeTheTargetLoadOrFailCleanly) {
    for (const char* name : {"particle_state_objects_misaligned.bin", "particle_header_children_of_no_size.bin"}) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(file.good());
        m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        m_loaded = std::make_unique<Zizuz::PCluster>();
        ZizuzTest::RecordingSink quiet;
        Zizuz::PSerialization::PStreamReaderMemory stream(m_bytes.data(), m_bytes.size());
        // The fix-ups run only after a successful read, and the blocks are driven only if both
        // succeed. Neither result is checked, as a refusal is as good an outcome as a load.
        if (Zizuz::PSerialization::readCluster(stream, *m_loaded) == Zizuz::ZE_RESULT_NO_ERROR &&
            m_loaded->runFixups() == Zizuz::ZE_RESULT_NO_ERROR) {
            // simulate expects exactly one block, which these files need not contain, so whatever
            // blocks were loaded are driven one by one.
            for (PParticleBudgetBlock* block : all<PParticleBudgetBlock>(*m_loaded)) {
                driveParticleBudgetBlocks(nullptr, block, 1, 0.5f);
            }
        }
        // Destroying the cluster inside the loop keeps its teardown under the trace that names the
        // file.
        m_loaded.reset();
    }
}

}  // namespace
