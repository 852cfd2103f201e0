// Animation data written by the object-graph writer and read back: bindings
// refreshed, a one-slot component looping its clip, damaged data refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animatable_component.h"
#include "engine/animation/world_update.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/world.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/animation/animation_cluster_fixture.h"
#include "tests/engine/animation/animation_test_support.h"
#include "tests/engine/core/recording_sink.h"
#include "tools/cluster/cluster_dump.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;
using Zizuz::PCluster;
using ZizuzTools::ByteOrder;

// Takes a live animation cluster through a full round trip: it is written to bytes, read into a
// new cluster, fixed up, and then played, dumped or expected to be refused. Loading has two
// stages, reading and then running the fixups, and the tests check which of them reports an error.
// Damage is put in at three levels: in the live objects before writing, in the writer's lists
// before they become bytes, and in stored files read from disk. A recording sink catches the log
// lines, so that a refusal can be checked for its message as well as its result. Loaded objects
// are found by class, as the first of that class in the cluster.
template <class T>
T* first(PCluster& cluster) {
    Zizuz::PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
    return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object()));
}

// Every test starts with its own source cluster, filled by the fixture builder, and its own world.
class AnimationClusters : public ::testing::Test {
protected:
    // The classes are started before objects are built from them. A fatal assertion in set-up
    // keeps the test body from running, so the tests may use the fixture's pointers without
    // checking them again.
    void SetUp() override {
        ensureAnimationTestsStarted();
        m_fixture = buildAnimationCluster(m_source);
        ASSERT_TRUE(m_fixture.m_complete);
        ASSERT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    }

    // The message is evaluated only when the expectation fails, and then the list holds at least
    // one problem, so taking its front is valid.
    std::vector<std::uint8_t> write(ByteOrder order) {
        std::vector<std::string> problems;
        std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_source, order, &problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return bytes;
    }
    // Does the first stage only; callers run the fixups themselves. The stream reads from the
    // caller's bytes, which therefore have to live until this returns. Several tests pass a
    // temporary that is gone before the fixups run.
    Zizuz::PResult read(const std::vector<std::uint8_t>& bytes, PCluster& into) {
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        return Zizuz::PSerialization::readCluster(stream, into);
    }

    // The clips play on the process-wide clock, which goes back as it was.
    GlobalClockScope m_clock;
    // Members are destroyed in reverse order: the world goes before the source cluster, and the
    // clock scope, declared first, ends last.
    PCluster m_source;
    AnimationClusterFixture m_fixture;
    Zizuz::PWorld m_world;
};

TEST_F(AnimationClusters, ALoadedComponentLoopsItsClipInBothByteOrders) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        // A new cluster for each byte order, so the second round sees nothing of the first.
        auto loaded = std::make_unique<PCluster>();
        ASSERT_EQ(read(write(order), *loaded), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
        auto* clip = first<PAnimationClip>(*loaded);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->m_binding, nullptr);
        // The binding caches raw addresses of key arrays. After a load they must be the addresses
        // of the loaded arrays, because those saved with the source cluster mean nothing here.
        const PAnimationClipBindingDataBlockCache* blocks = clip->m_binding->dataBlocks();
        for (std::uint32_t i = 0; i < clip->m_binding->m_channelCount; ++i) {
            // Blocks need not stand in the order of the clip's channels, so each one names its
            // channel by index and is compared with that one.
            const PAnimationChannel* channel = clip->m_channels[blocks[i].m_sourceChannelIndex];
            EXPECT_EQ(blocks[i].m_keyTimes, channel->m_times->m_timeKeys.m_els) << "refreshed from the channel";
            EXPECT_EQ(blocks[i].m_keyValues, channel->m_valueKeys.m_els);
        }
        EXPECT_EQ(clip->m_events.m_events.count(), 2u);
        ASSERT_NE(clip->m_events.m_events[0].m_info, nullptr);
        EXPECT_STREQ(clip->m_events.m_events[0].m_info->m_name.c_str(), "Footstep_L");
        auto* component = first<PAnimatableComponent>(*loaded);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->getAnimationClipForSlot(0), clip) << "the saved clip plays from load";
        m_world.addCluster(loaded.get());
        // The lookup starts from the first node of the cluster and so relies on that being the
        // root, the first node the builder makes. The assertion below would show if it were not.
        Zizuz::PScene::PNode* hips = first<Zizuz::PScene::PNode>(*loaded)->findChildNodeWithName("Hips");
        ASSERT_NE(hips, nullptr);
        Zizuz::PScene::PNode* head = first<Zizuz::PScene::PNode>(*loaded)->findChildNodeWithName("Head");
        // Five steps of 0.05 s bring the clip to 0.25 s.
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(updateAnimationWorld(m_world, 0.05f), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // 0.25 s into the clip: halfway to the second key.
        const float* m = hips->m_localMatrix.m_elements;
        // The translation goes from (0, 0, 0) at 0 s to (1, 2, 0) at 0.5 s. Halfway there it is
        // (0.5, 1, 0), found in elements 12 and 13 of the matrix.
        EXPECT_NEAR(m[12], 0.5f, 1e-5f);
        EXPECT_NEAR(m[13], 1.0f, 1e-5f);
        // Only the direction of the turn is checked: by now the node has left the identity, where
        // element 0 is 1 and element 2 is 0.
        EXPECT_LT(m[2], 0.0f) << "the rotation about y turned the x axis";
        EXPECT_LT(m[0], 1.0f);
        EXPECT_NEAR(head->m_localMatrix.m_elements[0], 2.0f, 1e-5f) << "the constant scale";
        // Sixteen more steps make 21 in all, or 1.05 s. The clip is 1 s long, so it is back at
        // 0.05 s, a tenth of the way to the second key, and x is 0.1. The tolerance is wider here,
        // as more float steps have been added up.
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(updateAnimationWorld(m_world, 0.05f), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // 1.05 s loops to 0.05 s.
        EXPECT_NEAR(m[12], 0.1f, 1e-4f);
        // The world must let go of the cluster before the owning pointer destroys it at the end of
        // this round.
        m_world.removeCluster(loaded.get());
    }
}

TEST_F(AnimationClusters, TheDumpShowsTheAnimationObjects) {
    const std::vector<std::uint8_t> bytes = write(ByteOrder::kLittle);
    // A temporary file takes the dump because the dumper prints to a C stream; the file is removed
    // when it is closed.
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(ZizuzTools::dumpCluster(bytes, out), 0);
    std::string text;
    // The position stands at the end of the dump after writing, so it goes back to the start
    // before the text is read.
    std::rewind(out);
    // The character stays an int until it has been compared with EOF; as a char, a byte of 0xFF
    // could be taken for the end.
    for (int character = std::fgetc(out); character != EOF; character = std::fgetc(out)) {
        text.push_back(static_cast<char>(character));
    }
    std::fclose(out);
    // The list mixes class names, member names and stored text, so a dump that printed only the
    // object headers would fail.
    for (const char* expected :
         {"PAnimationClip", "PAnimationSet", "PAnimationChannel", "PAnimationChannelTimes", "PAnimationClipBinding",
          "PAnimatableComponent", "PAnimationNetworkInstance", "PAnimationEventInfo", "m_slotArrayIndices",
          "m_nodeCentricReIndex", "m_sourceChannelIndex", "Footstep_L", "Translation"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

// Each case changes one value in live objects that are otherwise valid, so a refusal can only come
// from that value.
TEST_F(AnimationClusters, DamagedBindingsAndSlotsAreRefused) {
    // A binding naming a channel the clip does not have, and a slot naming an absent target.
    struct Case {
        // Names the case in failure messages.
        const char* what;
        void (*damage)(AnimationClusterFixture&);
    };
    // The lambdas capture nothing, which is what lets them convert to plain function pointers. The
    // first names channel 9 in a clip that has two.
    const Case cases[] = {
        {"source channel", [](AnimationClusterFixture& f) { f.m_walk->m_binding->dataBlocks()[0].m_sourceChannelIndex = 9; }},
        {"key count", [](AnimationClusterFixture& f) {
             // The value width sits in the top byte and the key count below it: this claims 3
             // floats for each of 50 keys, where the source channel has 3 keys.
             f.m_walk->m_binding->dataBlocks()[0].m_valueWidthAndKeyCount = (3u << 24) | 50;
         }},
        {"channel count", [](AnimationClusterFixture& f) { f.m_walk->m_binding->m_constantChannelCount = 4; }},
        {"target index", [](AnimationClusterFixture& f) { f.m_set->m_slotArrayIndices[0].m_targetIndex = 40; }},
        {"re-index", [](AnimationClusterFixture& f) { f.m_set->m_slotArrayIndices[1].m_nodeCentricReIndex = 99; }},
        // Without its top data source the component's build plans the stored
        // list as it stands.
        {"component state offset", [](AnimationClusterFixture& f) {
             // The reference is to the network inside the component, not to the fixture's
             // free-standing one.
             PAnimationNetworkInstance& network = f.m_component->m_animationNetworkInstance;
             f.m_component->m_animationTargetBlenderController.m_animDataSource = nullptr;
             // The offset counts bytes while the buffer counts elements of 16 bytes. With 4
             // elements the buffer ends at 64 and this gives 80; with none it gives 16, which is
             // still past the end.
             network.m_animationDataSources[0].m_persistentBufferOffset = network.m_persistentBuffer.count() * 16 + 16;
         }},
        {"component destination", [](AnimationClusterFixture& f) {
             PAnimationNetworkInstance& network = f.m_component->m_animationNetworkInstance;
             f.m_component->m_animationTargetBlenderController.m_animDataSource = nullptr;
             // Valid indexes end at the count minus one, so the count itself is the smallest index
             // that is out of range.
             network.m_animationDataSources[0].m_destSlotArray = network.m_slotArrays.count();
         }},
        {"component data source", [](AnimationClusterFixture& f) {
             f.m_component->m_animationTargetBlenderController.m_animDataSource = nullptr;
             // The list entry stays while its source goes, so the entry count alone does not
             // reveal the damage.
             f.m_component->m_animationNetworkInstance.m_animationDataSources[0].m_dataSource = nullptr;
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a new source, since damage left from one case would hide what the next
        // one tests.
        PCluster source;
        AnimationClusterFixture fixture = buildAnimationCluster(source);
        ASSERT_TRUE(fixture.m_complete);
        // Three of the cases write to element 0 of this list, so it must not be empty.
        ASSERT_NE(fixture.m_component->m_animationNetworkInstance.m_animationDataSources.count(), 0u)
            << "the component's network is built";
        c.damage(fixture);
        std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(source, ByteOrder::kLittle);
        // Made before the read, so that it is in place for both stages of the load.
        RecordingSink sink;
        PCluster loaded;
        // The bytes themselves are well formed, so reading succeeds; it is the fixups that must
        // find the bad value.
        ASSERT_EQ(read(bytes, loaded), Zizuz::ZE_RESULT_NO_ERROR) << c.what;
        EXPECT_EQ(loaded.runFixups(), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE) << c.what;
        EXPECT_FALSE(sink.lines().empty()) << c.what;
    }
}

// A component's stored type is never taken from the file: one that claimed
// to be the entity's instances component was once read as one, past its own
// bytes, when the load bound the animatable component to its entity.
TEST_F(AnimationClusters, AComponentStoredWithAnotherComponentsTypeLoadsAsItsOwnClass) {
    Zizuz::PEntity* entity = m_fixture.m_component->getEntity();
    ASSERT_NE(entity, nullptr);
    Zizuz::PComponent* instances = nullptr;
    // Follows the entity's linked list of components and picks out the one whose stored type is
    // the instances class.
    for (Zizuz::PComponent* c = entity->m_firstComponent; c != nullptr; c = c->m_next) {
        if (c->m_componentType == Zizuz::PInstancesComponent::getStaticClassDescriptor()) {
            instances = c;
        }
    }
    ASSERT_NE(instances, nullptr);
    // With the real instances component off the entity, the only component left that claims this
    // type is the animatable one changed below. A search by type on the loaded entity could then
    // find no other.
    ASSERT_EQ(entity->removeComponent(*instances), Zizuz::ZE_RESULT_NO_ERROR);
    m_fixture.m_component->m_componentType = Zizuz::PInstancesComponent::getStaticClassDescriptor();
    auto loaded = std::make_unique<PCluster>();
    ASSERT_EQ(read(write(ByteOrder::kLittle), *loaded), Zizuz::ZE_RESULT_NO_ERROR);
    // The false type is needed only while the bytes are written; the source object gets its own
    // class back at once.
    m_fixture.m_component->m_componentType = PAnimatableComponent::getStaticClassDescriptor();
    ASSERT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* component = first<PAnimatableComponent>(*loaded);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->m_componentType, PAnimatableComponent::getStaticClassDescriptor());
    ASSERT_NE(component->getEntity(), nullptr);
    // Walks the loaded entity's own list, as a lookup by type would, so a wrong type kept on any
    // of its components is seen.
    for (Zizuz::PComponent* c = component->getEntity()->m_firstComponent; c != nullptr; c = c->m_next) {
        EXPECT_NE(c->m_componentType, Zizuz::PInstancesComponent::getStaticClassDescriptor())
            << "no component of the loaded entity passes for its instances";
    }
}

// A fuzzed file whose stored offset of the component's weighted blender is
// off by a byte: the target blender's pointer to it once took the component
// itself for a data source and the network build called through it.
TEST_F(AnimationClusters, AFindingWhoseBlenderPointerMissesItsObjectIsRefused) {
    // A file that cannot be opened yields no bytes, so the check for emptiness below also reports
    // a missing file.
    std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/animation-network-wrong-type.bin", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    RecordingSink sink;
    auto loaded = std::make_unique<PCluster>();
    // Either stage may refuse this file: the fixups run only if the read succeeded, and the one
    // result left must be the corrupt-data code.
    Zizuz::PResult result = read(bytes, *loaded);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = loaded->runFixups();
    }
    EXPECT_EQ(result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    // The message may be on any of the logged lines, so one match among them is enough.
    bool named = false;
    for (const std::string& line : sink.lines()) {
        named |= line.find("PAnimationTargetBlenderController::m_animDataSource") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the log names the pointer";
}

// A fuzzed file whose component lost its top data source but kept a stored
// list naming state past its empty persistent buffer: the load planned it.
TEST_F(AnimationClusters, AFindingWhoseComponentListNamesMissingStateIsRefused) {
    std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/animation-component-stored-network.bin",
                       std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    RecordingSink sink;
    auto loaded = std::make_unique<PCluster>();
    // Here the stage is fixed: the file must read without error, and the refusal must come from
    // the fixups.
    ASSERT_EQ(read(bytes, *loaded), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    bool named = false;
    for (const std::string& line : sink.lines()) {
        named |= line.find("names slot arrays or state it does not have") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

// The shape of a fuzzed file seen once at the time-controller visit: a
// slot's controllers point at each other inside the slot, and a pointer
// aimed where no object of its class starts (or a slot whose stored layout
// moved that object) handed the network a controller of another class.
// Written with the graph writer, then damaged in the writer's lists.
TEST_F(AnimationClusters, PointersIntoASlotWhereNoControllerOfTheirClassStartsAreRefused) {
    // The offsets are measured in the live slot of the source, since the writer's pointer records
    // give both the member and its target as byte offsets.
    PBlendableAnimationSource& slot = m_fixture.m_component->m_animationClips[0];
    auto offsetIn = [&slot](const void* field) {
        return static_cast<std::uint32_t>(static_cast<const unsigned char*>(field) -
                                          reinterpret_cast<const unsigned char*>(&slot));
    };
    // The first two offsets are of pointer members, the fields to be changed; the other three are
    // of whole objects inside the slot, the places to aim at.
    const std::uint32_t clock = offsetIn(&slot.m_animationController.m_timeController);
    const std::uint32_t eventClock = offsetIn(&slot.m_eventController.m_timeController);
    const std::uint32_t interval = offsetIn(&slot.m_timeIntervalController);
    const std::uint32_t scaleOffset = offsetIn(&slot.m_timeScaleOffsetController);
    const std::uint32_t sampler = offsetIn(&slot.m_animationController);
    // The last case depends on this: its target is where the pointer already goes, so the only
    // damage there is the moved layout.
    ASSERT_EQ(slot.m_animationController.m_timeController, &slot.m_timeScaleOffsetController);

    struct Case {
        const char* m_name;
        // The pointer member by its offset in the slot, and the target offset it is given.
        std::uint32_t m_member;
        // Counted in bytes from the start of the slot, like the member above.
        std::uint32_t m_target;
        // Else: the slot's stored record of m_timeScaleOffsetController moves by a byte.
        bool m_moveStoredMember;
        // Text that one log line has to contain, beside the words common to all the refusals.
        const char* m_named;
    };
    // The added 4 and 8 land inside a controller rather than at its start. The second case aims at
    // the exact start of an object, but one of the wrong class.
    const Case cases[] = {
        {"the clock aimed inside the slot's scale-offset controller", clock, scaleOffset + 4, false,
         "PAnimationController::m_timeController"},
        {"the clock aimed at the slot's sampler, a data source", clock, sampler, false,
         "PAnimationController::m_timeController"},
        {"the event clock aimed inside the slot's interval controller", eventClock, interval + 8, false,
         "PAnimationEventController::m_timeController"},
        // The first pointer into the moved layout fails the load, whichever it is.
        {"the scale-offset controller stored a byte further on", clock, scaleOffset, true, "Pointer fixup of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // The damage is done to the writer's own lists, so each case starts with a new writer and
        // writes the graph again.
        ZizuzTools::ClusterWriter writer;
        ZizuzTools::ObjectGraphWriter graph(writer);
        graph.addCluster(m_source);
        ASSERT_TRUE(graph.finish().empty());
        // Gives the name under which the writer stores the slot's class, which is then used to
        // find both its instance lists and its stored layout.
        const std::string slotClass = writer.addClassFromRuntime(PBlendableAnimationSource::getStaticClassDescriptor());
        std::uint32_t retargeted = 0;
        for (ZizuzTools::InstanceList& list : writer.m_lists) {
            if (list.m_class != slotClass) {
                continue;
            }
            for (ZizuzTools::FixupGroup& group : list.m_pointerFixups) {
                // The member field is an offset only in groups flagged that way; without the flag,
                // an equal number could mean something else.
                if (group.m_memberByOffset && group.m_member == c.m_member) {
                    for (ZizuzTools::PointerFixup& record : group.m_pointers) {
                        record.m_targetOffset = c.m_target;
                        ++retargeted;
                    }
                }
            }
        }
        // If no record matched, the file would be undamaged and the test would check nothing.
        ASSERT_GT(retargeted, 0u) << "the slot's pointer group was not found";
        if (c.m_moveStoredMember) {
            ZizuzTools::StoredClass* stored = writer.findClass(slotClass);
            ASSERT_NE(stored, nullptr);
            bool moved = false;
            for (ZizuzTools::StoredMember& member : stored->m_members) {
                if (member.m_name == "m_timeScaleOffsetController") {
                    // The file now says that the controller starts one byte later, so a pointer to
                    // its old offset no longer meets the start of an object.
                    member.m_offset += 1;
                    moved = true;
                }
            }
            ASSERT_TRUE(moved);
        }
        // The same damaged lists are written in both byte orders, as the check must not depend on
        // which one the file uses.
        for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
            RecordingSink sink;
            auto loaded = std::make_unique<PCluster>();
            Zizuz::PResult result = read(writer.write(order), *loaded);
            if (result == Zizuz::ZE_RESULT_NO_ERROR) {
                result = loaded->runFixups();
            }
            EXPECT_EQ(result, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
            bool named = false;
            for (const std::string& line : sink.lines()) {
                // Both texts must be on the same line; found on two separate lines they would not
                // prove that this pointer was the one refused.
                named |= line.find(c.m_named) != std::string::npos && line.find("where no") != std::string::npos;
            }
            // The first line is shown only if there is one, because taking the front of an empty
            // list is undefined.
            EXPECT_TRUE(named) << (sink.lines().empty() ? "no line" : sink.lines().front());
        }
    }
}

}  // namespace
