// Budget blocks: membership, the first layout, process headers, storage and
// the rebuild that keeps particles through a changed layout.
#include "engine/particles/particle_budget_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_process_header.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::PCluster;

// An update operation that touches two elements, so its compiled record has two offsets to fill.
// The layout test reads them back in the order of m_elements: 0 for PositionVelocityLifetime and
// 64 for Color.
class Gravity : public PParticleUpdateType {
public:
    Gravity() : PParticleUpdateType("ParticleTestGravity") {
        m_elements[0] = getPositionVelocityLifetimeElement();
        m_access[0] = kRead | kWritten;
        m_elements[1] = getColorElement();
        m_access[1] = kRead;
    }
};

// An emission operation that touches Color alone. Listing it twice on one emitter gives two
// records of the same type, which the layout test then tells apart by their state offsets.
class Paint : public PParticleEmissionType {
public:
    Paint() : PParticleEmissionType("ParticleTestPaint") { m_element = getColorElement(); }
};

// Emitters and the instances from makeInstance are built with m_cluster, while the blocks are
// locals of the tests. A block is therefore destroyed before the fixture's members and lets go of
// its instances while the cluster is still there.
class ParticleBudgetBlock_ : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }

    // Copies the instance pointers out in portion order, so that one comparison checks both which
    // instances are in the block and the order their portions stand in.
    std::vector<PEmitterInstance*> members(const PParticleBudgetBlock& block) {
        std::vector<PEmitterInstance*> instances;
        for (const PEmitterInstancePortion& portion : block.m_emitterInstancePortions) {
            instances.push_back(portion.m_emitterInstance);
        }
        return instances;
    }

    // Fills the portion's records of buffer set `set` with marker values.
    static void mark(PParticleBudgetBlock& block, std::uint32_t portion, std::uint32_t set, float base) {
        // The portion must already be placed and the buffers allocated. m_portionStart is used as
        // a record index here, so a portion still at kUnplaced would lead outside the data.
        PEmitterInstancePortion& p = block.m_emitterInstancePortions[portion];
        const std::uint32_t stride = block.m_particleElements.m_stride;
        for (std::uint32_t record = 0; record < p.m_portionSize; ++record) {
            // The record index is widened to 64 bits before the multiplication, so that a large
            // start times the stride cannot wrap at 32 bits.
            auto* floats = reinterpret_cast<float*>(block.m_buffers[set].m_particleData.m_els +
                                                    std::uint64_t{p.m_portionStart + record} * stride);
            for (std::uint32_t word = 0; word < stride / 4; ++word) {
                // Words and records get different values, so a copy that shifts either one shows
                // up. With base 100, word 11 of record 2 holds 100 + 2 + 0.11 = 102.11.
                floats[word] = base + static_cast<float>(record) + 0.01f * static_cast<float>(word);
            }
        }
    }

    PCluster m_cluster;
    Gravity m_gravity;
    Paint m_paint;
};

TEST_F(ParticleBudgetBlock_, AddsOnceRefusesAnotherBlocksInstanceAndRemovesInOrder) {
    // The capacity of 4 given here comes back below as both the live and the dead size of a fresh
    // portion, before any layout has run.
    PEmitter* emitter = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 4);
    PEmitterInstance* a = ZizuzTest::makeInstance(m_cluster, *emitter);
    PEmitterInstance* b = ZizuzTest::makeInstance(m_cluster, *emitter);
    PEmitterInstance* c = ZizuzTest::makeInstance(m_cluster, *emitter);
    PParticleBudgetBlock block;
    PParticleBudgetBlock other;
    EXPECT_EQ(block.addEmitterInstance(a), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.addEmitterInstance(b), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.addEmitterInstance(c), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.addEmitterInstance(b), Zizuz::ZE_RESULT_NO_ERROR) << "already one of its portions";
    EXPECT_EQ(members(block), (std::vector<PEmitterInstance*>{a, b, c}));
    // An instance belongs to one block at a time, and m_budgetBlock records which. The refusal
    // touches neither side: the other block gains no portion and the instance still points at its
    // first block.
    EXPECT_EQ(other.addEmitterInstance(a), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(other.getPortionCount(), 0u);
    EXPECT_EQ(a->m_budgetBlock, &block);
    // This reference points into the portion array, so it is last used before the removals below,
    // which move later portions down and in the end free the array.
    const PEmitterInstancePortion& fresh = block.m_emitterInstancePortions[2];
    // Adding an instance sets the portion's sizes but not its place. Both starts hold kUnplaced
    // until a layout or a rebuild assigns record ranges.
    EXPECT_EQ(fresh.m_portionStart, PEmitterInstancePortion::kUnplaced);
    EXPECT_EQ(fresh.m_deadPortionStart, PEmitterInstancePortion::kUnplaced);
    EXPECT_EQ(fresh.m_portionSize, 4u);
    EXPECT_EQ(fresh.m_deadPortionSize, 4u);
    EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged));

    // The adds have already set the changed flag. Clearing the state by hand makes the check after
    // the removal prove that removing sets it too.
    block.m_state = 0;
    EXPECT_EQ(block.removeEmitterInstance(b), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(members(block), (std::vector<PEmitterInstance*>{a, c})) << "later portions move down";
    EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged));
    EXPECT_EQ(b->m_budgetBlock, nullptr);
    // The first removal reset the instance's m_budgetBlock, so a second one finds no portion for
    // it and reports that instead of succeeding quietly.
    EXPECT_EQ(block.removeEmitterInstance(b), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(other.addEmitterInstance(b), Zizuz::ZE_RESULT_NO_ERROR) << "free to join another";
    EXPECT_EQ(block.removeEmitterInstance(a), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.removeEmitterInstance(c), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_emitterInstancePortions.m_els, nullptr) << "the storage goes with the last portion";
}

TEST_F(ParticleBudgetBlock_, AnInstanceLeavesItsBlockWhenDestroyedAndAFullHeapChangesNothing) {
    PEmitter* emitter = ZizuzTest::makeEmitter(m_cluster, {getSizeElement()}, 2);
    PParticleBudgetBlock block;
    PEmitterInstance* kept = ZizuzTest::makeInstance(m_cluster, *emitter);
    {
        // Created without a cluster, so that the test can destroy it with a plain delete while the
        // block still holds its portion.
        auto* passing = static_cast<PEmitterInstance*>(emitter->createInstance(nullptr, nullptr));
        ASSERT_EQ(block.addEmitterInstance(passing), Zizuz::ZE_RESULT_NO_ERROR);
        // Added second, so that destroying the first instance has to remove the front portion and
        // keep the one behind it.
        ASSERT_EQ(block.addEmitterInstance(kept), Zizuz::ZE_RESULT_NO_ERROR);
        delete passing;
    }
    EXPECT_EQ(members(block), (std::vector<PEmitterInstance*>{kept}));
    // Created before the heap is exhausted, so that the add is the allocation that fails and not
    // the making of the instance.
    PEmitterInstance* refused = ZizuzTest::makeInstance(m_cluster, *emitter);
    {
        // Allocations fail for as long as this object lives. The inner scope ends that before the
        // checks and the later objects need memory again.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(block.addEmitterInstance(refused), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(members(block), (std::vector<PEmitterInstance*>{kept}));
    EXPECT_EQ(refused->m_budgetBlock, nullptr);
    // Held by pointer so that the block can be destroyed in the middle of the test while its
    // instance lives on to be inspected.
    auto owner = std::make_unique<PParticleBudgetBlock>();
    PEmitterInstance* orphan = ZizuzTest::makeInstance(m_cluster, *emitter);
    ASSERT_EQ(owner->addEmitterInstance(orphan), Zizuz::ZE_RESULT_NO_ERROR);
    owner.reset();
    EXPECT_EQ(orphan->m_budgetBlock, nullptr) << "a block that goes lets its instances go";
}

TEST_F(ParticleBudgetBlock_, AddingAnInstanceClearsWhatTheMembersShow) {
    PEmitter* emitter = ZizuzTest::makeEmitter(m_cluster, {getSizeElement()}, 2);
    PParticleBudgetBlock block;
    PEmitterInstance* first = ZizuzTest::makeInstance(m_cluster, *emitter);
    ASSERT_EQ(block.addEmitterInstance(first), Zizuz::ZE_RESULT_NO_ERROR);
    // Stands in for published particle records. The contents do not matter, as the test compares
    // just the pointer and the population.
    unsigned char records[64] = {};
    first->m_published.m_particles = records;
    first->m_published.m_population = 3;
    // The add resets the published view of an instance that was already a member, not just that of
    // the newcomer: the pointer goes to null and the population from 3 to 0.
    ASSERT_EQ(block.addEmitterInstance(ZizuzTest::makeInstance(m_cluster, *emitter)), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(first->m_published.m_particles, nullptr);
    EXPECT_EQ(first->m_published.m_population, 0u);
}

TEST_F(ParticleBudgetBlock_, TheFirstLayoutPlacesThePortionsAndCompilesTheirHeaders) {
    // This emitter's instance joins first, so its elements open the shared layout:
    // PositionVelocityLifetime at 0 and Size at 48. The second emitter lists Color first, but only
    // Color is new, so it is appended at 64 and the stride becomes 80.
    PEmitter* smoke = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement(), getSizeElement()}, 5);
    PEmitter* sparks = ZizuzTest::makeEmitter(m_cluster, {getColorElement(), getPositionVelocityLifetimeElement()}, 3);
    ZizuzTest::setUpdates(m_cluster, *sparks, {&m_gravity});
    ZizuzTest::setEmissions(m_cluster, *sparks, {&m_paint, &m_paint});
    PParticleBudgetBlock block;
    PEmitterInstance* a = ZizuzTest::makeInstance(m_cluster, *smoke);
    PEmitterInstance* b = ZizuzTest::makeInstance(m_cluster, *sparks);
    ASSERT_EQ(block.addEmitterInstance(a), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.addEmitterInstance(b), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);

    // The whole state is compared, not single flags, so this also proves that the layout cleared
    // kStateInstancesChanged. Storage is still to be allocated at this point.
    EXPECT_EQ(block.m_state, PParticleBudgetBlock::kStateLaidOut | PParticleBudgetBlock::kStateStorageNeeded);
    EXPECT_EQ(block.m_particleElements.m_stride, 80u) << "PVL, Size, Color";
    const PEmitterInstancePortion& second = block.m_emitterInstancePortions[1];
    EXPECT_EQ(block.m_emitterInstancePortions[0].m_portionStart, 0u);
    // Portions are packed one after the other in records: the first takes 0 to 4, so the second
    // starts at 5. The dead ranges are packed in the same way.
    EXPECT_EQ(second.m_portionStart, 5u);
    EXPECT_EQ(second.m_deadPortionStart, 5u);

    const PParticleProcessHeader* header = second.m_processHeader;
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(second.m_ownsProcessHeader) << "made in the effect's cluster";
    EXPECT_EQ(header->m_updateOperationCount, 1u);
    EXPECT_EQ(header->m_emissionOperationCount, 2u);
    EXPECT_EQ(header->m_stride, 80u);
    EXPECT_EQ(header->m_capacity, 3u);
    // PositionVelocityLifetime lies at the start of the record, so its offset is 0. The storage
    // test sees 0 for a layout without that element as well, so the offset alone does not tell
    // whether the element is there.
    EXPECT_EQ(header->m_offsetToParticleState, 0u);
    // The header refers to the instance's own state block and does not hold a copy of it.
    EXPECT_EQ(header->m_emissionStates, b->m_emissionState);
    EXPECT_EQ(header->m_updateStateSize, b->m_updateState->m_additionalSize + 32);
    EXPECT_EQ(header->m_emissionStateSize, b->m_emissionState->m_additionalSize + 32);
    auto* records = const_cast<PParticleProcessHeader*>(header);
    EXPECT_EQ(records->updates()[0].m_type, &m_gravity);
    EXPECT_EQ(records->updates()[0].m_offsets[0], 0u);
    EXPECT_EQ(records->updates()[0].m_offsets[1], 64u);
    EXPECT_EQ(records->emissions()[1].m_type, &m_paint);
    EXPECT_EQ(records->emissions()[1].m_offsets[0], 64u);
    // Both emission records have the same type and element offset. The state offset is what leads
    // each to its own state object, here the second entry of the instance's m_objectTypes.
    EXPECT_EQ(records->emissions()[1].m_stateOffset, b->m_emissionState->m_objectTypes[1].m_offset);
    // An emitter without operations still gets a header, with counts of zero.
    EXPECT_EQ(block.m_emitterInstancePortions[0].m_processHeader->m_updateOperationCount, 0u);

    // A second layout changes nothing.
    block.addEmitterInstance(ZizuzTest::makeInstance(m_cluster, *smoke));
    // The block is already laid out, so this call succeeds without placing the third portion. The
    // changed flag stays set, and it is rebuild that takes in such late members.
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_emitterInstancePortions[2].m_portionStart, PEmitterInstancePortion::kUnplaced);
    EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged));
}

TEST_F(ParticleBudgetBlock_, AHeaderIsReusedWhileItsCountsHoldAndReplacedWhenTheyChange) {
    PEmitter* emitter = ZizuzTest::makeEmitter(m_cluster, {getColorElement()}, 2);
    ZizuzTest::setEmissions(m_cluster, *emitter, {&m_paint});
    PParticleBudgetBlock block;
    PEmitterInstance* instance = ZizuzTest::makeInstance(m_cluster, *emitter);
    ASSERT_EQ(block.addEmitterInstance(instance), Zizuz::ZE_RESULT_NO_ERROR);
    PEmitterInstancePortion& portion = block.m_emitterInstancePortions[0];
    // Called directly, with no layOut before it, because this test looks at how the header's
    // memory is chosen and not at offsets.
    ASSERT_EQ(PParticleBudgetBlock::buildProcessHeader(portion, nullptr, block.m_particleElements),
              Zizuz::ZE_RESULT_NO_ERROR);
    PParticleProcessHeader* first = portion.m_processHeader;
    EXPECT_TRUE(portion.m_ownsProcessHeader) << "no cluster: from the heap";
    // Passing a cluster does not move a header that can be reused. Its memory still came from the
    // heap, so the ownership flag has to stay true or it would not be freed.
    ASSERT_EQ(PParticleBudgetBlock::buildProcessHeader(portion, &m_cluster, block.m_particleElements),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(portion.m_processHeader, first) << "same counts: reused in place";
    EXPECT_TRUE(portion.m_ownsProcessHeader);

    // Going from one emission to two changes the number of records the header must hold, so the
    // existing one can't be filled in again.
    ZizuzTest::setEmissions(m_cluster, *emitter, {&m_paint, &m_paint});
    ASSERT_EQ(PParticleBudgetBlock::buildProcessHeader(portion, &m_cluster, block.m_particleElements),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(portion.m_processHeader, first) << "the owned one is freed (the sanitizer build watches)";
    // The replacement came from the cluster, so ownership flips to false together with the
    // pointer. The flag always has to describe the header that is held now.
    EXPECT_FALSE(portion.m_ownsProcessHeader);
    EXPECT_EQ(portion.m_processHeader->m_emissionOperationCount, 2u);
}

TEST_F(ParticleBudgetBlock_, StorageHoldsBothSetsWithTheDefaultRecordAndAFailureKeepsTheTotals) {
    PEmitter* emitter = ZizuzTest::makeEmitter(m_cluster, {getSizeElement(), getColorElement()}, 3);
    PParticleBudgetBlock block;
    ASSERT_EQ(block.addEmitterInstance(ZizuzTest::makeInstance(m_cluster, *emitter)), Zizuz::ZE_RESULT_NO_ERROR);
    // Laying out with no cluster is allowed. It collects Size at 0 and Color at 16, a stride of 32
    // bytes.
    ASSERT_EQ(block.layOut(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.allocateStorage(block.m_particleElements, 3, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_totalCapacity, 3u);
    // The index is what marks the element as absent. The header's state offset reads 0 here, the
    // same as when the element lies at the start of the record.
    EXPECT_EQ(block.m_particleStateIndex, -1) << "no emitter has PositionVelocityLifetime";
    EXPECT_EQ(block.m_emitterInstancePortions[0].m_processHeader->m_offsetToParticleState, 0u);
    for (const PParticleBufferSet& set : block.m_buffers) {
        // Three records of 32 bytes make 96 bytes, for the live and the dead data alike. The
        // template is a single record of 32.
        EXPECT_EQ(set.m_particleData.count(), 96u);
        EXPECT_EQ(set.m_deadData.count(), 96u);
        ASSERT_EQ(set.m_templateParticle.count(), 32u);
        // Eight floats cover the 32-byte template: Size fills words 0 to 3 and Color words 4 to 7,
        // so word 4 is red and word 7 is alpha.
        float record[8];
        std::memcpy(record, set.m_templateParticle.m_els, sizeof(record));
        EXPECT_EQ(record[0], 1.0f) << "size";
        EXPECT_EQ(record[4], 1.0f) << "red";
        EXPECT_EQ(record[7], 1.0f) << "alpha";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(set.m_particleData.m_els) % 16, 0u);
    }
    {
        ZizuzTest::HeapExhaustion exhausted;
        // The request is much larger than the storage in place. When it fails, the capacity and
        // the buffers of the earlier call must stay as a pair, since record ranges are computed
        // from one and used on the other.
        EXPECT_EQ(block.allocateStorage(block.m_particleElements, 1000, 1000), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(block.m_totalCapacity, 3u);
    EXPECT_EQ(block.m_buffers[0].m_particleData.count(), 96u);
}

TEST_F(ParticleBudgetBlock_, ARebuildKeepsWhatFitsThroughAChangedLayoutAndNewPortionsStartEmpty) {
    PEmitter* big = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 4);
    PEmitter* colored = ZizuzTest::makeEmitter(m_cluster, {getColorElement(), getPositionVelocityLifetimeElement()}, 2);
    PParticleBudgetBlock block;
    PEmitterInstance* first = ZizuzTest::makeInstance(m_cluster, *big);
    ASSERT_EQ(block.addEmitterInstance(first), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.layOut(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.allocateStorage(block.m_particleElements, 4, 4), Zizuz::ZE_RESULT_NO_ERROR);
    // The test has just allocated the storage itself, so it also clears the flag that asks for it.
    block.m_state &= ~PParticleBudgetBlock::kStateStorageNeeded;
    // The two buffer sets get different bases, so that a rebuild which copied one set into both
    // would be noticed.
    mark(block, 0, 0, 100.0f);
    mark(block, 0, 1, 200.0f);
    block.m_emitterInstancePortions[0].m_portionPopulation = 4;

    // The capacity shrinks to 3 and a second emitter adds Color at 48.
    big->m_particleSystemSize = 3;
    PEmitterInstance* second = ZizuzTest::makeInstance(m_cluster, *colored);
    ASSERT_EQ(block.addEmitterInstance(second), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.rebuild(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged));
    // The 48-byte record grows by the 16 bytes of Color, so the kept records move from steps of 48
    // to steps of 64.
    EXPECT_EQ(block.m_particleElements.m_stride, 64u);
    // Three records for the shrunken portion and two for the new one.
    EXPECT_EQ(block.m_totalCapacity, 5u);
    const PEmitterInstancePortion& kept = block.m_emitterInstancePortions[0];
    const PEmitterInstancePortion& added = block.m_emitterInstancePortions[1];
    EXPECT_EQ(kept.m_portionSize, 3u);
    EXPECT_EQ(kept.m_portionPopulation, 3u) << "limited to the new capacity";
    EXPECT_EQ(added.m_portionStart, 3u);
    EXPECT_EQ(added.m_portionPopulation, 0u);
    for (std::uint32_t set = 0; set < 2; ++set) {
        const float base = set == 0 ? 100.0f : 200.0f;
        // Records 0 to 2 belong to the kept portion and record 3 is the first of the new one.
        // Before the rebuild, record 3 held the marker 103 in the first set, which must not leak
        // into the new portion.
        for (std::uint32_t record = 0; record < 4; ++record) {
            float words[16];
            std::memcpy(words, block.m_buffers[set].m_particleData.m_els + record * 64, sizeof(words));
            if (record < 3) {
                EXPECT_FLOAT_EQ(words[0], base + record) << "the position moved with its record";
                // Word 11 is the last word of PositionVelocityLifetime, so the element is checked
                // at both ends.
                EXPECT_FLOAT_EQ(words[11], base + record + 0.11f);
                EXPECT_EQ(words[12], 0.0f) << "Color was not held before: cleared";
            } else {
                EXPECT_EQ(words[0], 0.0f) << "the new portion starts empty";
            }
        }
    }
    ASSERT_NE(added.m_processHeader, nullptr);
    EXPECT_TRUE(added.m_ownsProcessHeader) << "a rebuild compiles without a cluster";
    EXPECT_EQ(kept.m_processHeader->m_stride, 64u);
}

TEST_F(ParticleBudgetBlock_, ARebuildThatCannotHaveItsStorageLeavesTheBlockAsItWas) {
    PEmitter* emitter = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 2);
    PParticleBudgetBlock block;
    ASSERT_EQ(block.addEmitterInstance(ZizuzTest::makeInstance(m_cluster, *emitter)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.layOut(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(block.allocateStorage(block.m_particleElements, 2, 2), Zizuz::ZE_RESULT_NO_ERROR);
    // The second instance joins after the block has storage for two records, so the rebuild needs
    // new buffers for four.
    ASSERT_EQ(block.addEmitterInstance(ZizuzTest::makeInstance(m_cluster, *emitter)), Zizuz::ZE_RESULT_NO_ERROR);
    {
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(block.rebuild(nullptr), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateInstancesChanged)) << "tried again next time";
    EXPECT_EQ(block.m_totalCapacity, 2u);
    EXPECT_EQ(block.m_emitterInstancePortions[1].m_portionStart, PEmitterInstancePortion::kUnplaced);
    EXPECT_EQ(block.m_emitterInstancePortions[1].m_processHeader, nullptr) << "so it gets no job";
    // The same call works once memory is back, because the failed attempt left the changed flag
    // and the old layout in place. Two portions of two records give 4.
    ASSERT_EQ(block.rebuild(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_totalCapacity, 4u);
}

TEST_F(ParticleBudgetBlock_, CopiesBetweenLayoutsMoveElementByElement) {
    PParticleElementConfigs from;
    PParticleElementConfigs to;
    Zizuz::PArray<PParticleElementType*> fromTypes;
    Zizuz::PArray<PParticleElementType*> toTypes;
    // Source records are Size then Color, 8 floats each. Destination records are Color, TexCoords,
    // Size, 12 floats each. No shared element keeps its offset, so copying whole records would
    // give wrong values.
    ZizuzTest::fillElementList(fromTypes, {getSizeElement(), getColorElement()});
    ZizuzTest::fillElementList(toTypes, {getColorElement(), getTexCoordsElement(), getSizeElement()});
    const Zizuz::PArray<PParticleElementType*>* fromLists[] = {&fromTypes};
    const Zizuz::PArray<PParticleElementType*>* toLists[] = {&toTypes};
    ASSERT_EQ(from.collectElements(fromLists, 1), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(to.collectElements(toLists, 1), Zizuz::ZE_RESULT_NO_ERROR);
    float source[16];
    for (int index = 0; index < 16; ++index) {
        source[index] = static_cast<float>(index);
    }
    float destination[24];
    // A value the source does not contain shows which words the copy leaves alone.
    std::fill(std::begin(destination), std::end(destination), -1.0f);
    PParticleBudgetBlock::copyParticles(reinterpret_cast<unsigned char*>(source), from,
                                        reinterpret_cast<unsigned char*>(destination), to, 2);
    // In the first record Color 4 to 7 moves to the front and Size 0 to 3 to the end. TexCoords
    // has no source and stays at -1, so copyParticles does not clear missing elements; the zeros
    // seen after a rebuild come from elsewhere in the rebuild.
    const float expected[24] = {4, 5, 6, 7, -1, -1, -1, -1, 0, 1, 2, 3, 12, 13, 14, 15, -1, -1, -1, -1, 8, 9, 10, 11};
    for (int index = 0; index < 24; ++index) {
        EXPECT_EQ(destination[index], expected[index]) << index;
    }
}

}  // namespace
