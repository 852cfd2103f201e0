// State-object blocks: packing, copies, look-ups and their way through a
// cluster file.
#include "engine/particles/state_objects.h"

#include <gtest/gtest.h>

#include "engine/core/child_class_visitor.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tools/cluster/object_graph_writer.h"

// Checks blocks that keep state objects of several classes in one allocation: their layout,
// look-ups by index and class, clones, the limit set by the payload read, and the trip through a
// cluster file. Three small reflected classes with known sizes and defaults supply the objects.
// The fixture starts the particle module and registers the classes once. Most tests build heap
// blocks that release themselves, while the file test puts its block in a cluster.
class ParticleTestSixteenState : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    // Four floats fill exactly one 16-byte step; the base adds no bytes, as the size check in the
    // layout test confirms. The values differ from one another, so reading the wrong word shows.
    float m_values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
};
ZIZUZ_DEFINE_CLASS(ParticleTestSixteenState, PClassDescriptorConcrete, Zizuz::PBase, "ParticleTestSixteenState")
void ParticleTestSixteenState::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(ParticleTestSixteenState, m_values, 0);
}

// At 4 bytes it is smaller than a step, which shows the padding: the object after it starts 16
// bytes on, not 4.
class ParticleTestFourState : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    std::uint32_t m_count = 9;
};
ZIZUZ_DEFINE_CLASS(ParticleTestFourState, PClassDescriptorConcrete, Zizuz::PBase, "ParticleTestFourState")
void ParticleTestFourState::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(ParticleTestFourState, m_count, 0);
}

// Deriving from the 16-byte class lets the look-up by class find it through its base. Its 20 bytes
// spill over one step, so it takes up 32.
class ParticleTestTwentyState : public ParticleTestSixteenState {
    ZIZUZ_REFLECTED_CLASS();
    float m_extra = 5.0f;
};
ZIZUZ_DEFINE_CLASS(ParticleTestTwentyState, PClassDescriptorConcrete, ParticleTestSixteenState,
                   "ParticleTestTwentyState")
void ParticleTestTwentyState::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(ParticleTestTwentyState, m_extra, 0);
}

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PParticle::PStateObjects;

PClassDescriptor* sixteen() {
    return ParticleTestSixteenState::getStaticClassDescriptor();
}
PClassDescriptor* four() {
    return ParticleTestFourState::getStaticClassDescriptor();
}
PClassDescriptor* twenty() {
    return ParticleTestTwentyState::getStaticClassDescriptor();
}

// For blocks made without a cluster. A unique_ptr skips its deleter when it holds null, so the
// null that make returns for an empty class list needs no special care.
struct HeapBlock {
    void operator()(PStateObjects* block) const { PStateObjects::releaseStateObjects(block); }
};
using OwnedBlock = std::unique_ptr<PStateObjects, HeapBlock>;

class StateObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        // SetUp runs before each test, but the classes are to be registered once, so the static
        // keeps the later runs from repeating it.
        static const bool registered = [] {
            PClassDescriptor* classes[] = {sixteen(), four(), twenty()};
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)registered;
    }

    // Builds a heap block by passing null for the cluster. The vector is taken by value because
    // the call wants a pointer to descriptors that it may write through.
    static OwnedBlock make(std::vector<PClassDescriptor*> classes) {
        return OwnedBlock(
            PStateObjects::createStateObjects(classes.data(), static_cast<std::uint32_t>(classes.size()), nullptr));
    }
};

TEST_F(StateObjects, ObjectsArePackedBehindTheHeaderOnSixteenByteStepsWithTheirTableBehindThem) {
    // The offsets expected below follow from these sizes, so the test stops here if one of them
    // changes.
    ASSERT_EQ(sixteen()->m_size, 16u);
    ASSERT_EQ(four()->m_size, 4u);
    ASSERT_EQ(twenty()->m_size, 20u);
    OwnedBlock block = make({sixteen(), four(), twenty()});
    ASSERT_NE(block, nullptr);
    // A start on a multiple of 32 together with offsets that are multiples of 16 puts each object
    // on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % 32, 0u);
    ASSERT_EQ(block->getObjectCount(), 3u);
    EXPECT_EQ(block->m_objectTypes[0].m_offset, 32u);
    EXPECT_EQ(block->m_objectTypes[1].m_offset, 48u);
    EXPECT_EQ(block->m_objectTypes[2].m_offset, 64u);
    // The sizes 16, 4 and 20 round up to 16, 16 and 32, which makes 64 bytes. The 32-byte header
    // is not counted.
    EXPECT_EQ(block->m_additionalSize, 64u);
    // The last object starts at 64 and ends at 84; rounded up to the next step that is 96, the
    // header's 32 plus 64, where the table begins.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(block->m_objectTypes.m_els),
              reinterpret_cast<unsigned char*>(block.get()) + 32 + 64);
    EXPECT_FALSE(block->m_objectTypes.isOwned()) << "the table lives in the block's own allocation";

    const auto* first = reinterpret_cast<ParticleTestSixteenState*>(block->getObjectAsBase(0));
    const auto* second = reinterpret_cast<ParticleTestFourState*>(block->getObjectAsBase(1));
    const auto* third = reinterpret_cast<ParticleTestTwentyState*>(block->getObjectAsBase(2));
    EXPECT_EQ(first->m_values[3], 4.0f) << "objects start with their class defaults";
    EXPECT_EQ(second->m_count, 9u);
    EXPECT_EQ(third->m_extra, 5.0f);
    EXPECT_EQ(block->getObjectType(1), four());

    // No other block may be created between the first one and this, or the serial numbers would no
    // longer be neighbours.
    OwnedBlock later = make({four()});
    EXPECT_EQ(later->m_serialNumber, block->m_serialNumber + 1) << "each block takes the next serial number";
    EXPECT_EQ(make({}), nullptr);
}

TEST_F(StateObjects, IndexesPastTheTableGiveNothing) {
    OwnedBlock block = make({sixteen(), four()});
    ASSERT_NE(block, nullptr);
    // With two objects, 2 is the first index outside. The largest 32-bit value follows because
    // adding one to it wraps to 0, which would slip past a check written as index + 1.
    EXPECT_EQ(block->getObjectAsBase(2), nullptr);
    EXPECT_EQ(block->getObjectAsBase(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(block->getObjectType(2), nullptr);
    EXPECT_EQ(block->getStateObject(2), nullptr);

    // A damaged entry that points past the objects is never handed out.
    block->m_objectTypes[1].m_offset = 48 + 16;
    // Two objects take 32 bytes behind the 32-byte header, so they end at 64. The offset 48 + 16
    // is exactly that end, the first value that has to be refused.
    EXPECT_EQ(block->getObjectAsBase(1), nullptr);
    EXPECT_EQ(block->getStateObject(1), nullptr);
    // The check is made per entry: one bad offset does not cost the block its other objects.
    EXPECT_NE(block->getObjectAsBase(0), nullptr);
}

// The reader tells a loaded block how much payload lies behind it; what
// the block says of its size is held to that before anything visits it.
TEST_F(StateObjects, ABlockIsHeldToThePayloadItWasReadWith) {
    OwnedBlock block = make({sixteen(), four(), twenty()});
    ASSERT_NE(block, nullptr);
    PClassDescriptor* descriptor = PStateObjects::getStaticClassDescriptor();
    // The limit works as a minimum: 1024 is more than the 64 the block claims, so the 64 stays.
    descriptor->limitPayload(block.get(), 1024);
    EXPECT_EQ(block->m_additionalSize, 64u) << "never grown";
    // The claimed size is now far larger than the block. Limited to 16 bytes it covers offsets 32
    // to 48, which is the first object and nothing after it.
    block->m_additionalSize = 0x7FFFFFF0u;
    descriptor->limitPayload(block.get(), 16);
    EXPECT_EQ(block->m_additionalSize, 16u);
    EXPECT_NE(block->getObjectAsBase(0), nullptr);
    EXPECT_EQ(block->getObjectAsBase(1), nullptr) << "at 48, past the 16 bytes read";
    EXPECT_EQ(block->getObjectAsBase(2), nullptr);
    // Adds up the count passed with each visit rather than the number of visits, since one visit
    // may stand for several objects.
    struct Counter : Zizuz::PIChildClassVisitor {
        Counter() : PIChildClassVisitor(nullptr) {}
        void visit(void*, std::uint32_t count, Zizuz::PType*, std::uint32_t) override { m_seen += count; }
        std::uint32_t m_seen = 0;
    } counter;
    descriptor->visitChildClasses(block.get(), &counter);
    EXPECT_EQ(counter.m_seen, 1u) << "only the object inside is visited";
    descriptor->limitPayload(block.get(), 0);
    EXPECT_EQ(block->getObjectAsBase(0), nullptr);
    // Puts back the size the block was built with before its owner releases it.
    block->m_additionalSize = 64;
}

TEST_F(StateObjects, LookUpByClassFindsTheFirstObjectOfTheClassOrADerivedOne) {
    OwnedBlock block = make({four(), twenty()});
    ASSERT_NE(block, nullptr);
    // The 4-byte object at index 0 is unrelated to the class asked for and is passed over; the
    // 20-byte one at index 1 matches through its base.
    const Zizuz::PTypedObject byBase = block->getObjectOfType(sixteen());
    EXPECT_EQ(static_cast<void*>(byBase.m_object), static_cast<void*>(block->getObjectAsBase(1)));
    EXPECT_EQ(byBase.m_classDescriptor, sixteen()) << "paired with the class asked for";
    const Zizuz::PTypedObject exact = block->getObjectOfType(four());
    EXPECT_EQ(static_cast<void*>(exact.m_object), static_cast<void*>(block->getObjectAsBase(0)));

    OwnedBlock other = make({four()});
    // Both a class that is not in the block and a null class count as a miss. A miss gives a null
    // object paired with the PBase descriptor, so the descriptor can be read without a null check.
    for (const Zizuz::PTypedObject& missing : {other->getObjectOfType(sixteen()), block->getObjectOfType(nullptr)}) {
        EXPECT_EQ(missing.m_object, nullptr);
        EXPECT_EQ(missing.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    }
}

TEST_F(StateObjects, ACloneHasTheSameClassesAndACopyOfEveryObjectsBytes) {
    OwnedBlock source = make({twenty(), four()});
    ASSERT_NE(source, nullptr);
    // Both values are moved away from their defaults of 5 and 9. A clone that merely constructed
    // fresh objects would then fail the checks below.
    reinterpret_cast<ParticleTestTwentyState*>(source->getObjectAsBase(0))->m_extra = -2.5f;
    reinterpret_cast<ParticleTestFourState*>(source->getObjectAsBase(1))->m_count = 77;
    OwnedBlock copy(PStateObjects::cloneStateObjects(source.get(), nullptr));
    ASSERT_NE(copy, nullptr);
    // The two owners each release what they hold, so the clone must be an allocation of its own.
    ASSERT_NE(copy.get(), source.get());
    ASSERT_EQ(copy->getObjectCount(), 2u);
    EXPECT_EQ(copy->getObjectType(0), twenty());
    EXPECT_EQ(copy->getObjectType(1), four());
    EXPECT_EQ(reinterpret_cast<ParticleTestTwentyState*>(copy->getObjectAsBase(0))->m_extra, -2.5f);
    EXPECT_EQ(reinterpret_cast<ParticleTestFourState*>(copy->getObjectAsBase(1))->m_count, 77u);
    EXPECT_EQ(PStateObjects::cloneStateObjects(nullptr, nullptr), nullptr);
}

TEST_F(StateObjects, ABlockInAClusterTravelsThroughAClusterFileWithItsObjects) {
    // This block belongs to the cluster, so it is held by a plain pointer and not by OwnedBlock.
    Zizuz::PCluster source;
    PClassDescriptor* classes[] = {sixteen(), four(), twenty()};
    PStateObjects* block = PStateObjects::createStateObjects(classes, 3, &source);
    ASSERT_NE(block, nullptr);
    reinterpret_cast<ParticleTestSixteenState*>(block->getObjectAsBase(0))->m_values[1] = 42.0f;
    reinterpret_cast<ParticleTestFourState*>(block->getObjectAsBase(1))->m_count = 31;
    reinterpret_cast<ParticleTestTwentyState*>(block->getObjectAsBase(2))->m_extra = 0.5f;

    // One of the two orders differs from the machine's own, so the values come back right only if
    // the reader swaps bytes where needed. It is not told the order by the caller.
    for (ZizuzTools::ByteOrder order : {ZizuzTools::ByteOrder::kLittle, ZizuzTools::ByteOrder::kBig}) {
        std::vector<std::string> problems;
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(source, order, &problems);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        Zizuz::PCluster loaded;
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, loaded), Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PClusterObjectIterator iterator;
        Zizuz::PCluster::beginObjectsOfType(iterator, &loaded, PStateObjects::getStaticClassDescriptor());
        ASSERT_FALSE(iterator.atEnd());
        // The source cluster holds a single block, so the first hit is the one to compare.
        auto* read = static_cast<PStateObjects*>(static_cast<Zizuz::PBase*>(iterator.object()));
        ASSERT_EQ(read->getObjectCount(), 3u);
        EXPECT_EQ(read->m_additionalSize, 64u);
        for (std::uint32_t index = 0; index < 3; ++index) {
            // Types are compared by pointer: loading must arrive at the very descriptors
            // registered in this process.
            EXPECT_EQ(read->getObjectType(index), classes[index]);
            EXPECT_EQ(read->m_objectTypes[index].m_offset, block->m_objectTypes[index].m_offset);
        }
        EXPECT_EQ(reinterpret_cast<ParticleTestSixteenState*>(read->getObjectAsBase(0))->m_values[1], 42.0f);
        EXPECT_EQ(reinterpret_cast<ParticleTestFourState*>(read->getObjectAsBase(1))->m_count, 31u);
        EXPECT_EQ(reinterpret_cast<ParticleTestTwentyState*>(read->getObjectAsBase(2))->m_extra, 0.5f);
    }
}

}  // namespace
