// The tracker classes: their places in the class tree, and a trip through a
// cluster file.
#include "engine/scene/camera_tracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/sprite/sprite_test_support.h"
#include "tools/cluster/cluster_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PCameraTracking;

// Each tracker family is a chain of three classes below the common base class, of which only the
// last is concrete. The table lists class, expected parent and kind, and none of the classes may
// have registered data members.
TEST(CameraTrackers, RegisterWithTheirParentsAndKinds) {
    SpriteTest::ensureSpritesStarted();
    initializeCameraTrackerClasses();
    struct Case {
        PClassDescriptor* descriptor;
        PClassDescriptor* parent;
        bool concrete;
    };
    PClassDescriptor* base = getPBaseClassDescriptor();
    const Case cases[] = {
        {PCameraTrackerBase::getStaticClassDescriptor(), base, false},
        {PCameraTrackerWin32::getStaticClassDescriptor(), PCameraTrackerBase::getStaticClassDescriptor(), false},
        {PCameraTracker::getStaticClassDescriptor(), PCameraTrackerWin32::getStaticClassDescriptor(), true},
        {PMotionWandTrackerBase::getStaticClassDescriptor(), base, false},
        {PMotionWandTrackerWin32::getStaticClassDescriptor(), PMotionWandTrackerBase::getStaticClassDescriptor(), false},
        {PMotionWandTracker::getStaticClassDescriptor(), PMotionWandTrackerWin32::getStaticClassDescriptor(), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.descriptor->m_parent, c.parent) << c.descriptor->m_name;
        EXPECT_EQ(c.descriptor->m_dataMembers.first(), nullptr) << c.descriptor->m_name;
        // The flag marks abstract classes, so it must be the opposite of the table's concrete
        // column.
        EXPECT_EQ(c.descriptor->hasFlag(PClassDescriptor::kFlagAbstract), !c.concrete) << c.descriptor->m_name;
    }
    // The derivation check has to pass through the middle class, since the base is two levels up.
    // The second check shows that the two families are separate although both go back to the same
    // root.
    EXPECT_TRUE(PClassDescriptor::derivesFrom(PCameraTracker::getStaticClassDescriptor(),
                                              PCameraTrackerBase::getStaticClassDescriptor()));
    EXPECT_FALSE(PClassDescriptor::derivesFrom(PMotionWandTracker::getStaticClassDescriptor(),
                                               PCameraTrackerBase::getStaticClassDescriptor()));
}

// For both concrete classes the test writes a class description and a list of instances, reads the
// bytes into a cluster and counts what comes back by type.
TEST(CameraTrackers, TheConcreteOnesTravelThroughAClusterFile) {
    SpriteTest::ensureSpritesStarted();
    initializeCameraTrackerClasses();
    using namespace ZizuzTools;
    ClusterWriter writer;
    writer.describeHeaderClasses();
    PClassDescriptor* kinds[] = {PCameraTracker::getStaticClassDescriptor(),
                                 PMotionWandTracker::getStaticClassDescriptor()};
    // The counts differ so that mixing up the two classes would show.
    const std::uint32_t counts[] = {2, 1};
    for (int kind = 0; kind < 2; ++kind) {
        // The class is described to the writer before the list that refers to it by name is added.
        writer.addClassFromRuntime(kinds[kind]);
        InstanceList list;
        list.m_class = kinds[kind]->m_name;
        list.m_count = counts[kind];
        for (std::uint32_t index = 0; index < counts[kind]; ++index) {
            // Every instance is an image of the class's default instance, so the two camera
            // trackers start out identical.
            list.m_objects.push_back(
                ClusterWriter::imageOf(kinds[kind], PClassDescriptor::getDefaultInstance(kinds[kind])));
        }
        writer.addList(list);
    }
    std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kLittle);
    PCluster cluster;
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(PSerialization::readCluster(stream, cluster), ZE_RESULT_NO_ERROR);
    for (int kind = 0; kind < 2; ++kind) {
        std::uint32_t found = 0;
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, &cluster, kinds[kind]); !iterator.atEnd(); iterator.advance()) {
            const auto* tracker = static_cast<const PCameraTrackerBase*>(iterator.object());
            // The handle is read for the camera tracker only, because a motion wand tracker does
            // not derive from PCameraTrackerBase.
            if (kind == 0) {
                EXPECT_EQ(tracker->m_handle, nullptr);
            }
            ++found;
        }
        EXPECT_EQ(found, counts[kind]) << kinds[kind]->m_name;
    }
    // Both derive from their bases, which find them too.
    std::uint32_t wands = 0;
    PClusterObjectIterator iterator;
    // Asking for the abstract base, two levels above the stored class, must find the one wand
    // tracker and leave out the two camera trackers.
    for (PCluster::beginObjectsOfType(iterator, &cluster, PMotionWandTrackerBase::getStaticClassDescriptor());
         !iterator.atEnd(); iterator.advance()) {
        ++wands;
    }
    EXPECT_EQ(wands, 1u);
}

}  // namespace
