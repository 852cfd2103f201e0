// Death emissions: children spawned from the dead records a predecessor's
// block published, how many per parent, where and with which draws; a
// simulated chain that sees the deaths of the frame before; effects that
// point their copies at their own entries.
#include "engine/particles/emit_death.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_random.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/particles/update_motion.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::Math::Vector3;

// Records of the PositionVelocityLifetime element alone.
struct Children {
    // Twelve floats make one 48-byte record. The -7 fill marks records nobody wrote, so a test can
    // tell an untouched record from a zeroed one. The block points into m_floats, so the vector
    // must keep its size while the block is in use.
    explicit Children(std::uint32_t count) : m_floats(count * 12, -7.0f) {
        m_block.m_stride = 48;
        m_block.m_particles = reinterpret_cast<unsigned char*>(m_floats.data());
        m_block.m_particleCapacity = count;
    }
    const float* at(std::uint32_t index) const { return m_floats.data() + index * 12; }
    // Length of the velocity, which sits in words 4 to 6; the position takes words 0 to 2 and the
    // lifetime triple starts at word 8.
    float speed(std::uint32_t index) const {
        const float* p = at(index);
        return std::sqrt(p[4] * p[4] + p[5] * p[5] + p[6] * p[6]);
    }
    std::vector<float> m_floats;
    PParticleProcessBlock m_block;
};

// The parts of a dead record that a child can take over.
struct Parent {
    float m_position[3];
    float m_velocity[3];
};

// One predecessor with room for 8 particles, alone in a laid-out block whose storage exists but
// has run no step. Deaths are written in by hand through died(), so a test controls exactly what
// an emission reads without simulating anything.
class DeathEmitters : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        m_emitter = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 8);
        m_predecessor = ZizuzTest::makeInstance(m_cluster, *m_emitter);
        // The order matters: the layout is computed from the instances already added, and storage
        // is prepared from that layout. died() writes into that storage, so a failure at any of
        // these steps has to stop the test.
        ASSERT_EQ(m_block.addEmitterInstance(m_predecessor), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_block.prepareStorage(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The parents as the predecessor's last published step left them, in set 1.
    void died(const std::vector<Parent>& parents) {
        // Portion 0 belongs to the predecessor because it is the one instance SetUp adds. For the
        // same reason the records below go to the very start of the set's dead data. No more than
        // 8 parents fit.
        PEmitterInstancePortion& portion = m_block.m_emitterInstancePortions[0];
        unsigned char* dead = m_block.m_buffers[1].m_deadData.m_els;
        for (std::uint32_t index = 0; index < parents.size(); ++index) {
            // Words that no parent supplies stay zero, the lifetime triple included, so a child's
            // lifetime cannot have come from its parent.
            float record[12] = {};
            std::memcpy(record, parents[index].m_position, sizeof(parents[index].m_position));
            std::memcpy(record + 4, parents[index].m_velocity, sizeof(parents[index].m_velocity));
            std::memcpy(dead + index * 48, record, sizeof(record));
        }
        // An emission finds deaths through these two published values: which buffer set to read
        // and how many records it holds. Until both are set, the records copied above go
        // unnoticed.
        portion.m_publishedDeadSet = 1;
        portion.m_publishedDeadPopulation = static_cast<std::uint32_t>(parents.size());
    }

    Zizuz::PCluster m_cluster;
    PParticleBudgetBlock m_block;
    PEmitter* m_emitter = nullptr;
    PEmitterInstance* m_predecessor = nullptr;
};

// The positions differ on every axis, so a child can be traced to its parent. The first parent's
// speed is about 15.6 and the second's is 1, both outside the 10 to 14 that the throwing forms
// draw, so an inherited velocity would show up.
const std::vector<Parent> kTwoParents = {{{1.0f, 2.0f, 3.0f}, {9.0f, 9.0f, 9.0f}}, {{-4.0f, 5.0f, -6.0f}, {1.0f, 0.0f, 0.0f}}};

// One of the three forms that throw several children, run with a multiplier.
struct Thrown {
    const char* m_name;
    // Takes the predecessor, the number of children wanted, the target records and the random
    // counter, which it advances. Returns how many children were written.
    std::function<std::uint32_t(PEmitterInstance*, std::uint32_t, Children&, std::uint32_t&)> m_emit;
    // True when the speed is drawn from s + 1 and the lifetime from s.
    bool m_swapped;
};

// Wraps one emission type as a function that builds a fresh default state for every call, so no
// call sees what an earlier one left in its state. The type is captured by reference and must
// outlive the returned function.
template <class State>
std::function<std::uint32_t(PEmitterInstance*, std::uint32_t, Children&, std::uint32_t&)> thrower(
    const PParticleEmissionType& type, std::uint32_t multiplier) {
    return [&type, multiplier](PEmitterInstance* predecessor, std::uint32_t count, Children& children,
                               std::uint32_t& seed) {
        State state;
        state.m_emissionMultiplier = multiplier;
        state.m_predecessor = predecessor;
        // The cone state is not given a radius, so this branch is dropped at compile time for it.
        // For the other two, radius 0 puts each child exactly on its parent, which allows exact
        // comparison.
        if constexpr (!std::is_same_v<State, PEmitDeathConeState>) {
            state.m_emitterRadius = 0.0f;
        }
        return type.emit(children.m_block, count, seed, &state, 0);
    };
}

// Only the hemisphere form takes its lifetime from the first counter value and its speed from the
// second, hence the one true flag.
std::vector<Thrown> thrownForms(std::uint32_t multiplier) {
    return {{"cone", thrower<PEmitDeathConeState>(getEmitDeathCone(), multiplier), false},
            {"sphere", thrower<PEmitDeathSphereState>(getEmitDeathSphere(), multiplier), false},
            {"hemisphere", thrower<PEmitDeathHemisphereState>(getEmitDeathHemisphere(), multiplier), true}};
}

// The number written is the smaller of multiplier times dead parents and the count asked for.
// Parents are used up in order: with multiplier 3 and count 4, the first gives three children and
// the second gives one.
TEST_F(DeathEmitters, EachParentThrowsItsMultiplierOfChildrenUntilTheCountRunsOut) {
    died(kTwoParents);
    struct Row {
        std::uint32_t m_multiplier;
        std::uint32_t m_count;
        std::uint32_t m_written;
        // For each child in order, the index of its parent in kTwoParents.
        std::vector<int> m_parents;
    };
    // In the last row two parents would give 8589934590 children. The count of 7 still bounds the
    // result, and the first parent supplies all seven.
    const Row rows[] = {
        {3, 10, 6, {0, 0, 0, 1, 1, 1}},
        {3, 4, 4, {0, 0, 0, 1}},
        {0, 10, 0, {}},
        // The product with the dead count passes 32 bits.
        {0xFFFFFFFFu, 7, 7, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        for (const Thrown& form : thrownForms(row.m_multiplier)) {
            SCOPED_TRACE(std::string(form.m_name) + " x" + std::to_string(row.m_multiplier));
            // Twelve records are more than the largest count of 10, so the record after the last
            // written one exists and can be checked for the fill value.
            Children children(12);
            std::uint32_t seed = 500;
            // A fatal check, because the loop below uses this number to index m_parents.
            ASSERT_EQ(form.m_emit(m_predecessor, row.m_count, children, seed), row.m_written);
            for (std::uint32_t index = 0; index < row.m_written; ++index) {
                const Parent& parent = kTwoParents[static_cast<std::size_t>(row.m_parents[index])];
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_EQ(children.at(index)[axis], parent.m_position[axis]) << "radius 0: at the parent";
                }
            }
            // With multiplier 0 this looks at record 0, so it also shows that an empty emission
            // leaves the buffer alone.
            EXPECT_EQ(children.at(row.m_written)[0], -7.0f) << "nothing written past the count";
        }
    }
}

// Pins which counter value feeds which quantity. The expected values come from the same
// randomAround the library offers, so this test covers the order of the draws, not the hash
// itself.
TEST_F(DeathEmitters, TheFormsDrawSpeedLifetimeAndDirectionFromTheirCounterValues) {
    died(kTwoParents);
    for (const Thrown& form : thrownForms(2)) {
        SCOPED_TRACE(form.m_name);
        Children children(4);
        std::uint32_t seed = 900;
        ASSERT_EQ(form.m_emit(m_predecessor, 4, children, seed), 4u);
        // For the first child the counter starts at 900: cone and sphere take the speed from 900
        // and the lifetime from 901, the hemisphere the other way round.
        const std::uint32_t speedFrom = form.m_swapped ? 901 : 900;
        const std::uint32_t lifeFrom = form.m_swapped ? 900 : 901;
        // The speed is recomputed from three rounded velocity components, so it needs a tolerance.
        // The lifetime is stored as drawn and can be compared exactly; it lies between 2.5 and
        // 3.5, far above the 0.01 floor.
        EXPECT_NEAR(children.speed(0), randomAround(speedFrom, 12.0f, 2.0f), 1e-4f);
        EXPECT_EQ(children.at(0)[8], randomAround(lifeFrom, 3.0f, 0.5f));
        EXPECT_EQ(children.at(0)[10], children.at(0)[8]) << "the lifetime triple";
        if (std::string(form.m_name) == "cone") {
            // Speed, lifetime and one jitter for each direction axis: four children move the
            // counter from 900 to 920.
            EXPECT_EQ(seed, 900u + 4 * 5) << "five values a child";
        } else {
            // A ball point is drawn even though the radius is 0, and a try outside the unit ball
            // costs three more values. Without a retry the counter ends at 928; one retry makes it
            // 931, and 31 - 16 = 15 is still a multiple of 3.
            EXPECT_GE(seed, 900u + 4 * 7);
            EXPECT_EQ((seed - 900u - 4 * 4) % 3, 0u) << "four values and three a ball try";
        }
    }
    // The sphere's directions lie in its cone around (-1, 0, 0).
    PEmitDeathSphereState sphere;
    // Here the radius keeps its default, so the children scatter around their parents. Two parents
    // times 4 fill the 8 records exactly.
    sphere.m_predecessor = m_predecessor;
    sphere.m_emissionMultiplier = 4;
    sphere.m_emitterDirectionVariance = 0.2f;
    Children children(8);
    std::uint32_t seed = 3;
    ASSERT_EQ(getEmitDeathSphere().emit(children.m_block, 8, seed, &sphere, 0), 8u);
    for (std::uint32_t index = 0; index < 8; ++index) {
        const float* p = children.at(index);
        // -p[4] divided by the speed is the cosine of the angle to (-1, 0, 0). A half-angle of 0.2
        // requires at least cos(0.2), about 0.980.
        EXPECT_GE(-p[4] / children.speed(index), std::cos(0.2f) - 1e-4f);
        // Children 0 to 3 come from the first parent and 4 to 7 from the second.
        const Parent& parent = kTwoParents[index / 4];
        const float dx = p[0] - parent.m_position[0];
        const float dy = p[1] - parent.m_position[1];
        const float dz = p[2] - parent.m_position[2];
        EXPECT_LE(dx * dx + dy * dy + dz * dz, 4.0f + 1e-4f) << "inside the radius-2 ball";
    }
}

TEST_F(DeathEmitters, TheInheritingFormKeepsPositionAndVelocityAndAZeroConeThrowsNothing) {
    died(kTwoParents);
    PEmitDeathState inherit;
    inherit.m_predecessor = m_predecessor;
    Children children(4);
    std::uint32_t seed = 40;
    // Room for four is offered, yet two parents give two children, since this form has a fixed
    // multiplier of 1.
    ASSERT_EQ(getEmitDeath().emit(children.m_block, 4, seed, &inherit, 0), 2u) << "one child per parent";
    // The lifetime is the one value drawn for a child; position and velocity are copied from the
    // dead record.
    EXPECT_EQ(seed, 42u);
    for (std::uint32_t index = 0; index < 2; ++index) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(children.at(index)[axis], kTwoParents[index].m_position[axis]);
            EXPECT_EQ(children.at(index)[4 + axis], kTwoParents[index].m_velocity[axis]);
        }
        EXPECT_EQ(children.at(index)[8], std::max(0.01f, randomAround(40 + index, 3.0f, 0.5f)));
    }
    // Starts at 0 so that the 1 expected below must have been written by getDeathSource.
    std::uint32_t multiplier = 0;
    EXPECT_EQ(getEmitDeath().getDeathSource(multiplier, &inherit), m_predecessor);
    EXPECT_EQ(multiplier, 1u);

    // With neither direction nor variance there is no vector to normalise. The children must still
    // be written, with velocity zero; a division by the zero length would give NaN, which fails
    // the comparison with 0.
    PEmitDeathConeState still;
    still.m_predecessor = m_predecessor;
    still.m_emitterDirection = Vector3(0.0f, 0.0f, 0.0f);
    still.m_emitterDirectionVariance = Vector3(0.0f, 0.0f, 0.0f);
    still.m_emissionMultiplier = 2;
    Children thrown(4);
    ASSERT_EQ(getEmitDeathCone().emit(thrown.m_block, 4, seed, &still, 0), 4u);
    for (std::uint32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(thrown.speed(index), 0.0f);
    }
    // This form reports the multiplier held in its state, replacing the 1 left by the call above.
    EXPECT_EQ(getEmitDeathCone().getDeathSource(multiplier, &still), m_predecessor);
    EXPECT_EQ(multiplier, 2u);
}

// Each missing link between state and dead records must give zero children and draw nothing. The
// counter and the buffer are checked once after all four calls, since any one of them would leave
// a trace.
TEST_F(DeathEmitters, WithoutASourceNothingIsWrittenAndTheRecordReadsZero) {
    PEmitDeathConeState state;
    Children children(4);
    std::uint32_t seed = 1;
    EXPECT_EQ(getEmitDeathCone().emit(children.m_block, 4, seed, &state, 0), 0u) << "no predecessor";
    EXPECT_EQ(getEmitDeathCone().emit(children.m_block, 4, seed, nullptr, 0), 0u) << "no state";
    state.m_predecessor = m_predecessor;
    // The predecessor is in the block now, but died() has not run yet, so its published dead
    // population is still zero.
    EXPECT_EQ(getEmitDeathCone().emit(children.m_block, 4, seed, &state, 0), 0u) << "no deaths published";
    // Made from the same emitter but not added to m_block, so it has no portion in which deaths
    // could be found.
    PEmitterInstance* outside = ZizuzTest::makeInstance(m_cluster, *m_emitter);
    state.m_predecessor = outside;
    EXPECT_EQ(getEmitDeathCone().emit(children.m_block, 4, seed, &state, 0), 0u) << "in no block";
    EXPECT_EQ(seed, 1u);
    EXPECT_EQ(children.at(0)[0], -7.0f);

    died(kTwoParents);
    state.m_predecessor = m_predecessor;
    // prepareState resolves the predecessor and stores the result in the state as an address, a
    // count and a stride. The emit calls in these tests work without it.
    getEmitDeathCone().prepareState(&state);
    const PEmitterInstancePortion& portion = m_block.m_emitterInstancePortions[0];
    EXPECT_EQ(state.m_deathSource.m_deadCount, 2);
    EXPECT_EQ(state.m_deathSource.m_deadStride, 48u);
    // The address is that of the published set, advanced to the predecessor's own portion of it.
    EXPECT_EQ(state.m_deathSource.m_deadParticles,
              reinterpret_cast<std::uintptr_t>(m_block.m_buffers[1].m_deadData.m_els + portion.m_deadPortionStart * 48));
    // A published count past the portion's storage is held to it.
    m_block.m_emitterInstancePortions[0].m_publishedDeadPopulation = 0xFFFFFFFFu;
    // The limit is the 8 particles the emitter was made for; reading further would leave the
    // portion.
    EXPECT_EQ(resolveDeathSource(m_predecessor).m_deadCount, 8);
    // The state still holds the source resolved above. Preparing it again without a predecessor
    // must clear that, or an old address and count would survive.
    state.m_predecessor = nullptr;
    getEmitDeathCone().prepareState(&state);
    EXPECT_EQ(state.m_deathSource.m_deadParticles, 0u);
    EXPECT_EQ(state.m_deathSource.m_deadCount, 0);
    // A null state must simply be accepted; the test passes if the call returns.
    getEmitDeathCone().prepareState(nullptr);
}

// A predecessor whose particles live one step, and a dependant that spawns
// where they died, in one block over the drive.
TEST(DeathChains, ADependantSpawnsWhereThePredecessorsParticlesDiedTheFrameBefore) {
    ZizuzTest::ensureParticleTestsStarted();
    ZizuzTest::ensureWorkerPoolStarted();
    Zizuz::PCluster cluster;
    PEmitter* sparks = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 8);
    ZizuzTest::setEmissions(cluster, *sparks, {&getEmitBoxPositionVelocityLifetime()});
    ZizuzTest::setUpdates(cluster, *sparks, {&getUpdateBallisticPositionVelocity()});
    auto* box = static_cast<PEmitBoxPositionVelocityLifetimeState*>(sparks->m_emissionState->getStateObject(0));
    // A life shorter than the 0.05 s step means that a spark born in one frame dies in the next.
    box->m_lifetime = 0.01f;
    box->m_lifetimeVariance = 0.0f;
    PEmitter* embers = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 8);
    ZizuzTest::setEmissions(cluster, *embers, {&getEmitDeath()});
    PEmitterInstance* predecessor = ZizuzTest::makeInstance(cluster, *sparks, 3.0f, 0.0f, 0.0f);
    PEmitterInstance* dependant = ZizuzTest::makeInstance(cluster, *embers);
    // The link is set on the instance's own state, not on the emitter's.
    static_cast<PEmitDeathState*>(dependant->m_emissionState->getStateObject(0))->m_predecessor = predecessor;
    // At 0.05 s a frame, 20 a second gives one spark a frame. The dependant's rate of 100 would
    // allow five embers, so the deaths set the number of embers, not the rate.
    predecessor->m_emissionRate = 20;
    dependant->m_emissionRate = 100;
    {
        PParticleBudgetBlock block;
        // The dependant's job comes first in the batch.
        ASSERT_EQ(block.addEmitterInstance(dependant), Zizuz::ZE_RESULT_NO_ERROR);
        // Added second, so the predecessor owns portion 1, which is the one checked below.
        ASSERT_EQ(block.addEmitterInstance(predecessor), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(block.layOut(&cluster), Zizuz::ZE_RESULT_NO_ERROR);
        driveParticleBudgetBlocks(nullptr, &block, 1, 0.05f);
        EXPECT_EQ(predecessor->m_published.m_population, 1u);
        EXPECT_EQ(dependant->m_published.m_population, 0u) << "no deaths, no children, whatever the rate";
        // Copied now because later frames publish other records, and the position is needed again
        // two frames on.
        float spark[12];
        std::memcpy(spark, predecessor->m_published.m_particles, sizeof(spark));

        // Second frame: the first spark moves, outlives its 0.01 s and is recorded as dead while
        // the next one is born.
        driveParticleBudgetBlocks(nullptr, &block, 1, 0.05f);
        EXPECT_EQ(block.m_emitterInstancePortions[1].m_publishedDeadPopulation, 1u) << "the first spark died";
        EXPECT_EQ(dependant->m_published.m_population, 0u) << "its death shows only from the next frame";

        // Third frame: the death published by the second is now visible to the dependant and gives
        // one ember.
        driveParticleBudgetBlocks(nullptr, &block, 1, 0.05f);
        ASSERT_EQ(dependant->m_published.m_population, 1u);
        float ember[12];
        std::memcpy(ember, dependant->m_published.m_particles, sizeof(ember));
        // The spark moved one step of 0.05 s before it died.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(ember[axis], spark[axis] + 0.05f * spark[4 + axis]);
        }
        // Frame after frame a spark dies while the dependant's job reads the
        // deaths before (run under the thread sanitizer too).
        for (int frame = 0; frame < 40; ++frame) {
            // 40 frames are 2 s, less than the shortest ember life of 2.5 s, so no ember can
            // expire while the portion fills up.
            driveParticleBudgetBlocks(nullptr, &block, 1, 0.05f);
        }
        EXPECT_EQ(dependant->m_published.m_population, 8u) << "one ember a frame until the portion is full";
        // Both instances leave the block before it is destroyed at the end of this scope, while
        // the cluster that made them still exists.
        block.removeEmitterInstance(dependant);
        block.removeEmitterInstance(predecessor);
    }
}

TEST(DeathChains, AnEffectPointsItsDeathStatesAtItsOwnEntries) {
    ZizuzTest::ensureParticleTestsStarted();
    Zizuz::PCluster cluster;
    PEmitter* sparks = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 8);
    ZizuzTest::setEmissions(cluster, *sparks, {&getEmitConePositionVelocityLifetime()});
    PEmitter* embers = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 8);
    ZizuzTest::setEmissions(cluster, *embers, {&getEmitDeathSphere()});
    // The template's predecessor: an instance over the sparks outside the effect.
    PEmitterInstance* original = ZizuzTest::makeInstance(cluster, *sparks);
    // Set on the emitter's state, from which the effect's instance gets its starting values.
    static_cast<PEmitDeathSphereState*>(embers->m_emissionState->getStateObject(0))->m_predecessor = original;
    PParticleBudgetBlock materials;
    auto* factory = static_cast<PParticleFxFactory*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, PParticleFxFactory::getStaticClassDescriptor(), 0)));
    factory->m_materialBlock = &materials;
    ASSERT_EQ(factory->m_emitters.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    // The embers come first, so the entry they must point at stands later in the list than they
    // do.
    factory->m_emitters[0].m_emitter = embers;
    factory->m_emitters[1].m_emitter = sparks;
    for (PParticleFxEmitter& entry : factory->m_emitters) {
        entry.m_material = reinterpret_cast<Zizuz::PRendering::PMaterial*>(&cluster);
    }
    const float position[3] = {0.0f, 0.0f, 0.0f};
    PParticleFx* effect = factory->createEffect(&cluster, position);
    ASSERT_NE(effect, nullptr);
    PEmitterInstance* ember = effect->m_entries[0].m_emitterInstance;
    PEmitterInstance* spark = effect->m_entries[1].m_emitterInstance;
    ASSERT_NE(ember, nullptr);
    auto* state = static_cast<PEmitDeathSphereState*>(ember->m_emissionState->getStateObject(0));
    // The template's predecessor and entry 1 are both instances of sparks, which makes entry 1 its
    // counterpart inside the effect.
    EXPECT_EQ(state->m_predecessor, spark) << "the effect's own spark entry";
    EXPECT_EQ(static_cast<PEmitDeathSphereState*>(embers->m_emissionState->getStateObject(0))->m_predecessor, original)
        << "the template is left alone";
    // The factory refers to materials, which is declared after the cluster and so destroyed before
    // it. Releasing the contents here ends them while that block still exists.
    cluster.releaseContents();
}

// Embers made before and after the sparks they die from, on one node: the
// cloned hierarchy's embers spawn from its own sparks.
TEST(DeathChains, AClonedHierarchysDeathStatesNameItsOwnPredecessors) {
    ZizuzTest::ensureParticleTestsStarted();
    Zizuz::PCluster cluster;
    auto* node = static_cast<Zizuz::PScene::PNode*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, Zizuz::PScene::PNode::getStaticClassDescriptor(), 0)));
    auto* worldMatrix = static_cast<Zizuz::PWorldMatrix*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0)));
    ASSERT_NE(node, nullptr);
    // The node and the instances placed below share this matrix, which ties the emitters to the
    // node.
    node->setLocalToWorldMatrix(worldMatrix);
    auto* material = reinterpret_cast<Zizuz::PRendering::PMaterial*>(&cluster);
    PEmitter* sparks = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 8);
    ZizuzTest::setEmissions(cluster, *sparks, {&getEmitConePositionVelocityLifetime()});
    PEmitter* embers = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 8);
    ZizuzTest::setEmissions(cluster, *embers, {&getEmitDeathCone()});
    // Creates an instance in the cluster and attaches it to the shared matrix. Instances are made
    // in the order of the calls, which this test relies on.
    auto place = [&](PEmitter& emitter) {
        auto* instance = static_cast<PEmitterInstance*>(emitter.createInstance(&cluster, nullptr));
        EXPECT_EQ(instance->attachWithMaterial(&cluster, material, worldMatrix, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        return instance;
    };
    // One ember is made before the spark and one after, so the relinking cannot depend on the
    // predecessor having been cloned first.
    PEmitterInstance* before = place(*embers);
    PEmitterInstance* spark = place(*sparks);
    PEmitterInstance* after = place(*embers);
    for (PEmitterInstance* ember : {before, after}) {
        static_cast<PEmitDeathConeState*>(ember->m_emissionState->getStateObject(0))->m_predecessor = spark;
    }

    Zizuz::PCloning::PHierarchyCloneData record;
    // The hierarchy comes first because it fills the record that the second call uses to clone the
    // attached emitters.
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, node, &cluster, &cluster, record, nullptr, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &cluster, &cluster, nullptr, nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    // Finds the clone made for a source instance, or null when the record has no entry for it.
    auto cloneOf = [&](PEmitterInstance* source) {
        Zizuz::PCloning::PObjectCloneEntry* entry =
            Zizuz::PCloning::findEntry(record.m_emitterInstances, record.m_emitterInstanceEntries, source);
        return entry != nullptr ? static_cast<PEmitterInstance*>(entry->m_clone) : nullptr;
    };
    PEmitterInstance* sparkClone = cloneOf(spark);
    // Must hold before the loop: with a null clone here, an ember whose link was cleared would
    // compare equal and pass.
    ASSERT_NE(sparkClone, nullptr);
    for (PEmitterInstance* ember : {before, after}) {
        PEmitterInstance* clone = cloneOf(ember);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(static_cast<PEmitDeathConeState*>(clone->m_emissionState->getStateObject(0))->m_predecessor,
                  sparkClone);
        EXPECT_EQ(static_cast<PEmitDeathConeState*>(ember->m_emissionState->getStateObject(0))->m_predecessor, spark)
            << "the template keeps its own";
    }
}

}  // namespace
