// Input sources written into a cluster file by our writer and read back: the
// stored semantic names become values, and the cluster's pass after the load
// resolves the channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/scene/input_source.h"
#include "engine/scene/input_source_value.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/scene/injected_input_devices.h"
#include "tests/engine/scene/input_test_support.h"
#include "tools/cluster/cluster_writer.h"

namespace {

using namespace Zizuz::PInputs;
using namespace ZizuzTools;

// One stored source: its image and the names of its semantic members.
struct StoredSource {
    // Borrowed. The tests keep their sources as local variables that live past the call to
    // addList.
    PInputSource* m_source;
    // Pairs of a member's name and the semantic name to store for it, such as
    // m_positiveKeySemantic with Key_A. Members left out get no stored reference.
    std::vector<std::pair<const char*, const char*>> m_names;
};

// A test calls addList once per class, then load, then looks at the objects through loaded. The
// channels are right only after the test has also called runFixups on m_cluster, so checks between
// the two see the state straight after reading.
class InputSourceCluster : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureInputClassesStarted();
        // The serialization set-up belongs to the whole process while SetUp runs before each test,
        // so it is done just the first time.
        if (!Zizuz::PSerialization::isSerializationInitialized()) {
            Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        }
        m_writer.describeHeaderClasses();
    }

    // A list of the sources of one class, each semantic member stored as the
    // name its type semantic holds.
    void addList(Zizuz::PClassDescriptor* kind, const std::vector<StoredSource>& sources) {
        m_writer.addClassFromRuntime(kind);
        InstanceList list;
        list.m_class = kind->m_name;
        list.m_count = static_cast<std::uint32_t>(sources.size());
        // One group per member, gathering the references of all sources in the list. Two key
        // sources with three names each give three groups of two pointers. A vector keeps the
        // groups in the order in which the members first appear.
        std::vector<std::pair<std::string, FixupGroup>> groups;
        for (std::uint32_t index = 0; index < sources.size(); ++index) {
            list.m_objects.push_back(ClusterWriter::imageOf(kind, static_cast<Zizuz::PBase*>(sources[index].m_source)));
            for (const auto& named : sources[index].m_names) {
                const auto& member = named.first;
                const auto& name = named.second;
                Zizuz::PClassDataMember* record = Zizuz::PClassDescriptor::findDataMember(kind, member);
                // The ASSERT macros return from the function they stand in, so addList has to stay
                // void.
                ASSERT_NE(record, nullptr) << member;
                // The reference is stored under the name of the member's semantic type, so the
                // same text means different things per member: Button_A is looked up among the
                // keys when it is given for a key member.
                auto fixup = static_cast<std::int32_t>(m_writer.addTypeNameFixup(record->m_type->m_name, name));
                // clang 14 captures no structured binding: the name goes in under its own.
                auto group = std::find_if(groups.begin(), groups.end(),
                                          [&wanted = member](const auto& entry) { return entry.first == wanted; });
                if (group == groups.end()) {
                    FixupGroup fresh;
                    // The class comes from the member's own record and not from kind, because a
                    // member may belong to the parent: m_typeSemantic is declared by PInputSource.
                    fresh.m_memberClass = record->m_classDescriptor->m_name;
                    fresh.m_memberName = member;
                    fresh.m_kind = GroupKind::kList;
                    fresh.m_noElement = true;
                    groups.emplace_back(member, fresh);
                    // emplace_back may move the vector's storage, which makes the iterator from
                    // the search invalid, so it is taken anew.
                    group = groups.end() - 1;
                }
                // The first number is the source's place in the list and the last is the stored
                // name to put there.
                group->second.m_pointers.push_back({index, 0, 0, 0, 0, fixup});
            }
        }
        // The groups go into the list only now, when every source has added its pointers to them.
        for (auto& [member, group] : groups) {
            list.m_pointerFixups.push_back(group);
        }
        m_writer.addList(list);
    }

    Zizuz::PResult load(ByteOrder order) {
        // bytes is declared before the stream over its data, so it is destroyed after it.
        std::vector<std::uint8_t> bytes = m_writer.write(order);
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        return Zizuz::PSerialization::readCluster(stream, *m_cluster);
    }

    // Finds the list whose class is exactly T and returns the object at the index, or null when
    // the cluster has no such list. The index itself is not checked here. The cast goes through
    // PBase, the same base from which addList takes the image.
    template <class T>
    T* loaded(std::uint32_t index) {
        for (Zizuz::PInstanceList* list = m_cluster->m_instanceLists.first(); list != nullptr;
             list = m_cluster->m_instanceLists.next(list)) {
            if (list->m_class == T::getStaticClassDescriptor()) {
                return static_cast<T*>(static_cast<Zizuz::PBase*>(list->getInstance(index)));
            }
        }
        return nullptr;
    }

    ClusterWriter m_writer;
    std::unique_ptr<Zizuz::PCluster> m_cluster{new Zizuz::PCluster()};
};

class InputSourceClusterOrder : public InputSourceCluster, public ::testing::WithParamInterface<ByteOrder> {};

TEST_P(InputSourceClusterOrder, LoadedSourcesResolveTheirChannelsAfterTheLoad) {
    PInputSourceKey move;
    move.m_id = 1;
    move.m_scale = 2.0f;
    // Its names are given below, and neither of them is in the key table.
    PInputSourceKey misnamed;
    PInputSourceJoypadAxis look;
    look.m_invert = true;
    PInputSourceMouseDeltaX drag;
    addList(PInputSourceKey::getStaticClassDescriptor(),
            {{&move, {{"m_typeSemantic", "Key"}, {"m_positiveKeySemantic", "Key_A"}, {"m_negativeKeySemantic", "Key_D"}}},
             // A pad button's name and an unknown name are no keys.
             {&misnamed,
              {{"m_typeSemantic", "Key"}, {"m_positiveKeySemantic", "Button_A"}, {"m_negativeKeySemantic", "Key_Nowhere"}}}});
    addList(PInputSourceJoypadAxis::getStaticClassDescriptor(),
            {{&look, {{"m_typeSemantic", "JoypadAxis"}, {"m_joypadAxisSemantic", "YAxis_1"}}}});
    addList(PInputSourceMouseDeltaX::getStaticClassDescriptor(),
            {{&drag, {{"m_typeSemantic", "MouseDeltaX"}, {"m_modifierButtonSemantic", "Button_RightMB"},
                      {"m_modifierKeySemantic", "Key_Left_Control"}}}});
    ASSERT_EQ(load(GetParam()), Zizuz::ZE_RESULT_NO_ERROR);

    auto* keys = loaded<PInputSourceKey>(0);
    auto* unknownKeys = loaded<PInputSourceKey>(1);
    auto* axis = loaded<PInputSourceJoypadAxis>(0);
    auto* mouse = loaded<PInputSourceMouseDeltaX>(0);
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(unknownKeys, nullptr);
    ASSERT_NE(axis, nullptr);
    ASSERT_NE(mouse, nullptr);
    // Reading has already turned the names into values. The channels are derived from those values
    // later, in the cluster's pass.
    EXPECT_EQ(keys->m_positiveKeySemantic, PInputKeySemantic::findByName("Key_A"));
    EXPECT_EQ(keys->m_typeSemantic, PInputTypeSemantic::get(PInputType::Key));
    EXPECT_EQ(keys->m_id, 1u);
    EXPECT_EQ(keys->m_scale, 2.0f);
    EXPECT_EQ(unknownKeys->m_positiveKeySemantic, nullptr) << "not found when read";
    EXPECT_EQ(keys->m_firstChannel, 0u) << "the class default's channel until the pass";

    // The pass fills in the channels and also replaces the null key semantics left by unknown
    // names with Empty.
    ASSERT_EQ(m_cluster->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(keys->m_firstChannel, 30u);
    EXPECT_EQ(keys->m_secondChannel, 33u);
    EXPECT_EQ(unknownKeys->m_positiveKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(unknownKeys->m_negativeKeySemantic, PInputKeySemantic::getEmpty());
    EXPECT_EQ(unknownKeys->m_firstChannel, 0u);
    EXPECT_EQ(axis->m_firstChannel, 5u);
    EXPECT_TRUE(axis->m_invert);
    // For mouse movement the first channel is the modifier button, 13 for the right one, and the
    // second is the modifier key.
    EXPECT_EQ(mouse->m_firstChannel, 13u);
    EXPECT_EQ(mouse->m_secondChannel, 119u);

    // The loaded sources read the devices.
    ZizuzTest::InjectedInputDevices devices;
    // The key goes down on keyboard 1 because the stored m_id is 1. A held positive key gives 1,
    // and the stored scale makes it 2.
    devices.pressKey(30, true, 1);
    // Second stick, Y axis: value 0.5 with a dead zone of 0.1. Y is negated to -0.5 and m_invert
    // turns it back to 0.5.
    devices.pad(0).m_sticks[1][1] = {0.5f, 0.1f};
    // The right button opens the gate on channel 13, and 4 counts at 0.05 each give 0.2. The
    // modifier key on channel 119 is not held, and the movement passes all the same.
    devices.mouse().m_rightDown = true;
    devices.mouse().m_deltaX = 4;
    EXPECT_FLOAT_EQ(getSourceValue(keys, devices), 2.0f);
    EXPECT_FLOAT_EQ(getSourceValue(axis, devices), 0.5f) << "negated Y, inverted";
    EXPECT_FLOAT_EQ(getSourceValue(mouse, devices), 0.2f);
    EXPECT_EQ(getSourceValue(unknownKeys, devices), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, InputSourceClusterOrder, ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig),
                         [](const auto& info) { return info.param == ByteOrder::kLittle ? "Little" : "Big"; });

TEST_F(InputSourceCluster, AStoredTypeNameOfNoKindLeavesTheSourceSilent) {
    PInputSourceKey source;
    addList(PInputSourceKey::getStaticClassDescriptor(),
            {{&source, {{"m_typeSemantic", "Keyboard"}, {"m_positiveKeySemantic", "Key_A"}}}});
    ASSERT_EQ(load(ByteOrder::kLittle), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_cluster->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* loadedSource = loaded<PInputSourceKey>(0);
    ASSERT_NE(loadedSource, nullptr);
    // Unlike a key semantic, an unknown type stays null after the pass. The channel is resolved
    // regardless, yet the held key gives 0 because the type value is what selects the rule.
    EXPECT_EQ(loadedSource->m_typeSemantic, nullptr);
    EXPECT_EQ(loadedSource->m_firstChannel, 30u);
    ZizuzTest::InjectedInputDevices devices;
    devices.pressKey(30);
    EXPECT_EQ(getSourceValue(loadedSource, devices), 0.0f);
}

}  // namespace
