// The particle fixture written by the object-graph writer and read back:
// emitters with their states, the instances and the laid-out budget block
// load and simulate; damaged files are refused or degrade without reading
// outside a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/particles/emit_attributes.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_process_header.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/particles/update_motion.h"
#include "engine/particles/update_spline.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tools/cluster/cluster_dump.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/particle_fixture.h"

namespace {

using namespace Zizuz::PParticle;
using ZizuzTools::ByteOrder;
using ZizuzTools::ParticleFixtureDamage;

template <class T>
std::vector<T*> all(Zizuz::PCluster& cluster) {
    std::vector<T*> objects;
    Zizuz::PClusterObjectIterator iterator;
    for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        objects.push_back(static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object())));
    }
    return objects;
}

class ParticleClusters : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        ZizuzTest::ensureWorkerPoolStarted();
    }

    Zizuz::PResult load(ParticleFixtureDamage damage, ByteOrder order = ByteOrder::kLittle) {
        std::vector<std::string> problems;
        m_bytes = ZizuzTools::writeParticleFixture(order, damage, &problems);
        EXPECT_FALSE(m_bytes.empty());
        EXPECT_TRUE(problems.empty()) << problems.front();
        m_loaded = std::make_unique<Zizuz::PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(m_bytes.data(), m_bytes.size());
        const Zizuz::PResult read = Zizuz::PSerialization::readCluster(stream, *m_loaded);
        // The classes' after-load passes, as the asset loader runs them.
        return read != Zizuz::ZE_RESULT_NO_ERROR ? read : m_loaded->runFixups();
    }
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
        setDefaultEffectBudgetBlocks(&materials, &meshes);
        ASSERT_EQ(load(ParticleFixtureDamage::kNone, order), Zizuz::ZE_RESULT_NO_ERROR);
        PEmitter* sparks = emitterWithRate(40);
        PEmitter* smoke = emitterWithRate(20);
        ASSERT_NE(sparks, nullptr);
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(sparks->m_elements.count(), 3u);
        EXPECT_EQ(sparks->m_elements[2], getOrientation2DElement()) << "element types by name";
        ASSERT_EQ(sparks->m_updates.count(), 2u);
        EXPECT_EQ(sparks->m_updates[1].m_type, &getUpdateOrientation2D());
        EXPECT_EQ(smoke->m_geomGens[1].m_type, &getGenerateColor());
        EXPECT_TRUE(smoke->m_sortParticles);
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
        EXPECT_EQ(block.m_particleElements.m_stride, 96u) << "PVL, Size, Orientation2D, Color";
        const PEmitterInstancePortion& first = block.m_emitterInstancePortions[0];
        EXPECT_EQ(first.m_emitterInstance->getEmitter(), sparks);
        EXPECT_EQ(first.m_emitterInstance->m_budgetBlock, &block);
        EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged)) << "laid out again at its first process";

        // 40 and 20 a second for half a second.
        EXPECT_EQ(simulate(0.5f), (std::vector<std::uint32_t>{16, 8})) << "capped by the portions";
        EXPECT_EQ(block.m_totalCapacity, 24u);
        ASSERT_NE(first.m_processHeader, nullptr);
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
        EXPECT_EQ(materials.getPortionCount(), 2u);
        driveParticleBudgetBlocks(nullptr, &materials, 1, 0.5f);
        EXPECT_EQ(materials.m_emitterInstancePortions[1].m_portionPopulation, 8u);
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
        EXPECT_EQ(instance->m_emissionState->getStateObject(0), nullptr);
        // The box runs on its defaults.
        EXPECT_EQ(simulate(0.5f)[0], 16u);
    }
    {
        SCOPED_TRACE("an element past the stride");
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(load(ParticleFixtureDamage::kOffsetPastTheStride), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        EXPECT_FALSE(sink.lines().empty());
    }
    {
        SCOPED_TRACE("a capacity no buffer holds");
        ASSERT_EQ(load(ParticleFixtureDamage::kOverflowingCapacity), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(simulate(0.5f), (std::vector<std::uint32_t>{0, 0})) << "the block sits out";
        EXPECT_TRUE(all<PParticleBudgetBlock>(*m_loaded)[0]->hasState(PParticleBudgetBlock::kStateInstancesChanged));
    }
    {
        SCOPED_TRACE("an operation no one registered");
        ZizuzTest::RecordingSink sink;
        ASSERT_EQ(load(ParticleFixtureDamage::kUnregisteredOperation), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(emitterWithRate(20)->m_updates[1].m_type, nullptr);
        bool logged = false;
        for (const std::string& line : sink.lines()) {
            logged = logged || line.find("names no registered type") != std::string::npos;
        }
        EXPECT_TRUE(logged);
        EXPECT_EQ(simulate(0.5f), (std::vector<std::uint32_t>{16, 8})) << "the rest still runs";
    }
}

TEST_F(ParticleClusters, ABlockClaimingMorePayloadThanTheFileCarriesIsHeldToIt) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        ZizuzTest::RecordingSink quiet;
        const Zizuz::PResult result = load(ParticleFixtureDamage::kPayloadPastItsStorage, order);
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            continue;
        }
        PEmitterInstance* instance = all<PParticleBudgetBlock>(*m_loaded)[0]->m_emitterInstancePortions[0].m_emitterInstance;
        PStateObjects* states = instance->m_emissionState;
        ASSERT_NE(states, nullptr);
        EXPECT_LT(states->m_additionalSize, 4096u) << "held to the storage the file filled";
        EXPECT_NE(states->getStateObject(0), nullptr) << "the entry inside it stays";
        EXPECT_EQ(simulate(0.5f)[0], 16u);
    }
}

// A file's flag byte that is neither 0 nor 1 is read as true.
TEST_F(ParticleClusters, FlagsReadFromAFileAreTrueOrFalse) {
    std::vector<std::uint8_t> bytes;
    {
        Zizuz::PCluster cluster;
        ZizuzTools::ParticleFixture fixture = ZizuzTools::buildParticleFixture(cluster);
        ASSERT_TRUE(fixture.m_complete);
        const unsigned char odd = 101;
        std::memcpy(&fixture.m_sparksInstance->m_inheritParentVelocity, &odd, 1);
        std::memcpy(&fixture.m_smoke->m_sortParticles, &odd, 1);
        bytes = ZizuzTools::writeObjectGraph(cluster, ByteOrder::kLittle);
    }
    m_loaded = std::make_unique<Zizuz::PCluster>();
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, *m_loaded), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    PEmitterInstance* sparks = all<PParticleBudgetBlock>(*m_loaded)[0]->m_emitterInstancePortions[0].m_emitterInstance;
    unsigned char stored = 0;
    std::memcpy(&stored, &sparks->m_inheritParentVelocity, 1);
    EXPECT_EQ(stored, 1u);
    std::memcpy(&stored, &emitterWithRate(20)->m_sortParticles, 1);
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(simulate(0.5f).size(), 2u);
}

// Sparks die into embers and embers into ash, over every attribute emitter
// and curve update, written and read in both byte orders.
TEST_F(ParticleClusters, TheDeathChainLoadsAndEachLinkSpawnsFromTheOneBefore) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        PParticleBudgetBlock materials;
        PParticleBudgetBlock meshes;
        setDefaultEffectBudgetBlocks(&materials, &meshes);
        ASSERT_EQ(load(ParticleFixtureDamage::kDeathChain, order), Zizuz::ZE_RESULT_NO_ERROR);
        PParticleBudgetBlock& block = *all<PParticleBudgetBlock>(*m_loaded)[0];
        ASSERT_EQ(block.getPortionCount(), 4u);
        PEmitterInstance* sparks = block.m_emitterInstancePortions[0].m_emitterInstance;
        PEmitterInstance* embers = block.m_emitterInstancePortions[2].m_emitterInstance;
        auto* cone = static_cast<PEmitDeathConeState*>(embers->m_emissionState->getStateObject(0));
        ASSERT_NE(cone, nullptr);
        EXPECT_EQ(cone->m_predecessor, sparks) << "the reference comes back";
        EXPECT_EQ(cone->m_emissionMultiplier, 3u);
        auto* curve = static_cast<PUpdateColorFromSplineEnvelopeState*>(embers->m_updateState->getStateObject(1));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->m_curveMethod, kCurveLinear);
        EXPECT_EQ(curve->m_colorB3.getZ(), 1.0f);
        // Frames of one sub-step: a step keeps the deaths of its last one.
        std::uint32_t most[4] = {};
        for (int frame = 0; frame < 200; ++frame) {
            const std::vector<std::uint32_t> populations = simulate(0.05f);
            ASSERT_EQ(populations.size(), 4u);
            for (std::size_t index = 0; index < 4; ++index) {
                most[index] = std::max(most[index], populations[index]);
            }
        }
        EXPECT_GT(most[2], 0u) << "embers where sparks died";
        EXPECT_GT(most[3], 0u) << "ash where embers died";

        // The played effect's embers spawn from its own sparks.
        std::vector<PParticleFxInstance*> effects = all<PParticleFxInstance>(*m_loaded);
        ASSERT_EQ(effects.size(), 1u);
        effects[0]->playOnce();
        effects[0]->advance();
        ASSERT_NE(effects[0]->m_currentEffect, nullptr);
        Zizuz::PArray<PParticleFxEmitterInstance, 8>& entries = effects[0]->m_currentEffect->m_entries;
        ASSERT_EQ(entries.count(), 4u);
        auto* played = static_cast<PEmitDeathConeState*>(entries[2].m_emitterInstance->m_emissionState->getStateObject(0));
        EXPECT_EQ(played->m_predecessor, entries[0].m_emitterInstance);
        m_loaded.reset();
        setDefaultEffectBudgetBlocks(nullptr, nullptr);
    }
}

TEST_F(ParticleClusters, StatesNoKernelCanRunWithAreLoggedAndLeftOut) {
    ZizuzTest::RecordingSink sink;
    ASSERT_EQ(load(ParticleFixtureDamage::kDeathChainWithBadStates), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<std::string> refused;
    for (std::size_t index = 0; index < sink.lines().size(); ++index) {
        if (sink.lines()[index].find("has a state it cannot run with") != std::string::npos) {
            EXPECT_EQ(sink.levels()[index], 3u);
            refused.push_back(sink.lines()[index]);
        }
    }
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_NE(refused[0].find("'EmitTexCoordTile'"), std::string::npos);
    EXPECT_NE(refused[1].find("'UpdateSizeFromSplineEnvelope'"), std::string::npos);
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(simulate(0.5f).size(), 4u);
    }
    PParticleBudgetBlock& block = *all<PParticleBudgetBlock>(*m_loaded)[0];
    EXPECT_EQ(block.m_emitterInstancePortions[2].m_processHeader->emissions()[5].m_type, nullptr);
    EXPECT_EQ(block.m_emitterInstancePortions[2].m_processHeader->emissions()[4].m_type, &getEmitEnvelopeInterpolators());
    EXPECT_EQ(block.m_emitterInstancePortions[3].m_processHeader->updates()[3].m_type, nullptr);
}

// Fuzzed fixtures: one whose array fix-up made the reader look for a member
// in a state block at an address no block can lie at, one that once had a
// job copy records of a layout without bytes, one whose flag byte was 101,
// one whose header children of no bytes were counted in the millions, one with a
// pointer fix-up at an address no pointer lies at.
class FuzzFindings : public ParticleClusters, public ::testing::WithParamInterface<const char*> {};

TEST_P(FuzzFindings, AnInputThatOnceBrokeTheTargetLoadsOrFailsCleanly) {
    std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/" + GetParam(), std::ios::binary);
    ASSERT_TRUE(file.good());
    m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    m_loaded = std::make_unique<Zizuz::PCluster>();
    ZizuzTest::RecordingSink quiet;
    Zizuz::PSerialization::PStreamReaderMemory stream(m_bytes.data(), m_bytes.size());
    // As the fuzz target plays it: the effects into blocks of its own too.
    PParticleBudgetBlock effectBlocks[2];
    setDefaultEffectBudgetBlocks(&effectBlocks[0], &effectBlocks[1]);
    if (Zizuz::PSerialization::readCluster(stream, *m_loaded) == Zizuz::ZE_RESULT_NO_ERROR &&
        m_loaded->runFixups() == Zizuz::ZE_RESULT_NO_ERROR) {
        for (PParticleFxInstance* effect : all<PParticleFxInstance>(*m_loaded)) {
            effect->playLooping();
        }
        for (int frame = 0; frame < 3; ++frame) {
            for (PParticleFxInstance* effect : all<PParticleFxInstance>(*m_loaded)) {
                effect->advance();
            }
            for (PParticleBudgetBlock* block : all<PParticleBudgetBlock>(*m_loaded)) {
                driveParticleBudgetBlocks(nullptr, block, 1, 0.5f);
            }
            driveParticleBudgetBlocks(nullptr, effectBlocks, 2, 0.5f);
        }
    }
    m_loaded.reset();
    setDefaultEffectBudgetBlocks(nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzFindings,
                         ::testing::Values("particle_state_objects_misaligned.bin", "particle_layout_without_bytes.bin",
                                           "particle_flag_byte.bin", "particle_header_children_of_no_size.bin",
                                           "particle_pointer_slot_misaligned.bin"));

}  // namespace
