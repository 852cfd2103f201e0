/*
 * Exercises types whose values are a set of named objects, held by address in memory and by name
 * in files and scripts. A small colour type made here covers the plain case, and the
 * level-of-detail types add values with virtual operations and real members that point at them.
 * Descriptors stand in a process-wide list and, once inserted, in a separate type tree, while the
 * values of a type form a set of their own. All of these outlast a test, so whatever a test adds
 * has to leave again.
 */
#include "engine/core/named_semantic_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/trigger_type.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace ZizuzTest {

// A semantic without virtual operations: its name is the first word.
class PTestColour : public Zizuz::PNamedSemantic<PTestColour> {
public:
    // Constructing a value just names it. Joining the set is a separate step, taken with
    // registerValue and undone with unregisterValue.
    explicit PTestColour(const char* name) : PNamedSemantic(name) {}
};

// Declared ahead of its definition because the macro below already refers to it.
Zizuz::PNamedSemanticDescriptor* getTestColourDescriptor();

}  // namespace ZizuzTest

// Ties the value type to the function that returns its descriptor. It is used at global scope with
// full names, so the namespace is closed before it and opened again after it.
ZIZUZ_NAMED_SEMANTIC_TYPE(ZizuzTest::PTestColour, ZizuzTest::getTestColourDescriptor)

namespace ZizuzTest {

// The descriptor is built on the first call, joins the list at that moment and stays for the rest
// of the process. Tests therefore look at the front of the list or at changes in its length, and
// never at the full contents.
Zizuz::PNamedSemanticDescriptor* getTestColourDescriptor() {
    static Zizuz::PNamedSemanticDescriptorForType<PTestColour> descriptor("PTestColour");
    return &descriptor;
}

namespace {

using Zizuz::PNamedSemanticDescriptor;
using Zizuz::PNamedSemanticDescriptorForType;
using Zizuz::PType;

// Follows the links from the newest descriptor to the oldest and copies the names, so a snapshot
// can be compared after some of the descriptors are gone.
std::vector<std::string> descriptorNames() {
    std::vector<std::string> names;
    auto& list = PNamedSemanticDescriptor::getDescriptorList();
    for (PNamedSemanticDescriptor* descriptor = list.first(); descriptor != nullptr; descriptor = list.next(descriptor)) {
        names.push_back(descriptor->m_name);
    }
    return names;
}

class NamedSemanticType : public ::testing::Test {
protected:
    void SetUp() override { ensureSceneGeometryTestsStarted(); }
};

TEST_F(NamedSemanticType, ANewDescriptorIsListedFirstAndStaysOutOfTheTypeTree) {
    PNamedSemanticDescriptorForType<PTestColour> descriptor("PTestShade");
    EXPECT_EQ(descriptor.asNamedSemanticDescriptor(), &descriptor);
    EXPECT_EQ(descriptor.asClassDescriptor(), nullptr);
    EXPECT_FALSE(descriptor.endianSwap(nullptr, false));
    EXPECT_EQ(descriptor.m_size, sizeof(PTestColour));
    EXPECT_EQ(descriptor.m_alignment, alignof(PTestColour));
    EXPECT_EQ(descriptorNames().front(), "PTestShade");
    // Being in the list is not enough to be found as a type. That takes the explicit insertion
    // below.
    EXPECT_EQ(PType::findType("PTestShade"), nullptr);
    ASSERT_TRUE(PType::insertIntoTypeTree(&descriptor));
    EXPECT_EQ(PType::findType("PTestShade"), &descriptor);
}

TEST_F(NamedSemanticType, DestroyingADescriptorLinksItsNeighbours) {
    PNamedSemanticDescriptorForType<PTestColour> oldest("PTestOldest");
    std::vector<std::string> before;
    {
        PNamedSemanticDescriptorForType<PTestColour> middle("PTestMiddle");
        PNamedSemanticDescriptorForType<PTestColour> newest("PTestNewest");
        // Taken while all three exist, to have a length to compare with after two of them are
        // gone.
        before = descriptorNames();
        ASSERT_GE(before.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(before.begin(), before.begin() + 3),
                  (std::vector<std::string>{"PTestNewest", "PTestMiddle", "PTestOldest"}));
        // Only this one is put into the tree, which lets the end of the scope show removal from
        // both places.
        ASSERT_TRUE(PType::insertIntoTypeTree(&middle));
    }
    // The scope destroyed the newest first and then the middle one, and each time the rest of the
    // list had to be joined up again. That leaves the oldest in front and the length down by two.
    std::vector<std::string> after = descriptorNames();
    EXPECT_EQ(after.front(), "PTestOldest");
    EXPECT_EQ(after.size(), before.size() - 2);
    EXPECT_EQ(PType::findType("PTestMiddle"), nullptr) << "a destroyed descriptor leaves the tree too";
}

TEST_F(NamedSemanticType, AStaticSetResolvesExactNamesOnly) {
    PTestColour red("Red");
    PTestColour green("Green");
    ASSERT_EQ(PTestColour::registerValue(&red), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PTestColour::registerValue(&green), Zizuz::ZE_RESULT_NO_ERROR);
    PNamedSemanticDescriptor* descriptor = getTestColourDescriptor();

    PType* resolved = nullptr;
    EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, "Green"), Zizuz::ZE_RESULT_NO_ERROR);
    // The output is typed as PType although a colour is behind it, so only the addresses are
    // compared.
    EXPECT_EQ(static_cast<void*>(resolved), &green);
    // Starts at a real value so that the null written by a failed lookup can be seen.
    resolved = reinterpret_cast<PType*>(&red);
    EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, "green"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(resolved, nullptr);
    EXPECT_EQ(descriptor->findValue(nullptr), nullptr);

    const char* name = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(descriptor->m_getReferenceName(reinterpret_cast<PType*>(&red), &name, &length), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "Red");
    EXPECT_EQ(length, 4u) << "the terminating zero is counted";
    EXPECT_STREQ(descriptor->getValueName(&green), "Green");
    EXPECT_EQ(descriptor->getValueName(nullptr), nullptr);
    // Both colours live on the stack. They have to leave the set before the function returns, or
    // it would keep pointers to dead objects.
    PTestColour::unregisterValue(&red);
    PTestColour::unregisterValue(&green);
}

TEST_F(NamedSemanticType, NamesBehindAVirtualTableAreFoundThere) {
    // The metric values have virtual operations, so their name follows the table word.
    PNamedSemanticDescriptor* metrics = Zizuz::PLOD::getLODMetricTypeDescriptor();
    Zizuz::PLOD::PLODMetricType* screenSize = Zizuz::PLOD::getScreenSizeMetric();
    const char* name = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(metrics->m_getReferenceName(reinterpret_cast<PType*>(screenSize), &name, &length),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "ScreenSize");
    // Ten letters and the terminating zero.
    EXPECT_EQ(length, 11u);
}

TEST_F(NamedSemanticType, MembersPointingAtAValueAreStoredByItsName) {
    Zizuz::PClassDescriptor* groupClass = Zizuz::PLOD::PLODGroup::getStaticClassDescriptor();
    Zizuz::PClassDataMember* member = Zizuz::PClassDescriptor::findDataMember(groupClass, "m_lodMetricType");
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->isPointer());
    ASSERT_EQ(member->m_type, Zizuz::PLOD::getLODMetricTypeDescriptor());
    EXPECT_EQ(PType::findType("PLODMetricType"), member->m_type);

    Zizuz::PLOD::PLODGroup group;
    // addressIn gives the place of the member inside the group. The member is itself a pointer, so
    // one more read is needed to reach the value it points at.
    void* stored = *static_cast<void**>(member->addressIn(&group));
    const char* name = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(member->m_type->m_getReferenceName(static_cast<PType*>(stored), &name, &length),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "DistanceToBoundBox");

    PType* loaded = nullptr;
    // The way back as a load would take it: the name becomes a value's address, and that address
    // is written into the member.
    ASSERT_EQ(member->m_type->m_resolveReferenceName(&loaded, "DistanceToNode"), Zizuz::ZE_RESULT_NO_ERROR);
    *static_cast<void**>(member->addressIn(&group)) = loaded;
    EXPECT_EQ(group.m_lodMetricType, Zizuz::PLOD::getDistanceToNodeMetric());
}

TEST_F(NamedSemanticType, ListingRefillsAnArrayOfTheRightCountInPlace) {
    PNamedSemanticDescriptor* blends = Zizuz::PLOD::getLODBlendTypeDescriptor();
    Zizuz::PArray<void*> values;
    ASSERT_EQ(blends->getAllValues(values), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), 2u);
    EXPECT_EQ(values[0], Zizuz::PLOD::getTimeBlend()) << "newest first";
    EXPECT_EQ(values[1], Zizuz::PLOD::getDistanceBlend());

    // The array already has the right count, so a second listing should need no new memory and
    // keep this buffer.
    void** buffer = values.m_els;
    // Wiping the entries proves that they are written again and not merely left over.
    values[0] = nullptr;
    values[1] = nullptr;
    ASSERT_EQ(blends->getAllValues(values), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(values.m_els, buffer);
    EXPECT_EQ(values[0], Zizuz::PLOD::getTimeBlend());

    Zizuz::PArray<void*> wrongSize;
    // Five entries where two are needed, so the listing has to allocate, and that fails inside the
    // next scope. Once memory is back, the same call brings the count down to 2.
    ASSERT_EQ(wrongSize.resize(5), Zizuz::ZE_RESULT_NO_ERROR);
    {
        HeapExhaustion exhausted;
        EXPECT_EQ(blends->getAllValues(wrongSize), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(wrongSize.count(), 5u) << "a failed listing leaves the array as it was";
    ASSERT_EQ(blends->getAllValues(wrongSize), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(wrongSize.count(), 2u);
}

TEST_F(NamedSemanticType, LetterCaseIsFoldedForAsciiOnly) {
    EXPECT_TRUE(Zizuz::namesEqualIgnoringCase("UnsetTrigger", "unsettrigger"));
    EXPECT_TRUE(Zizuz::namesEqualIgnoringCase("", ""));
    // Tried both ways round, because a comparison that stops at the end of one name would take the
    // other for equal.
    EXPECT_FALSE(Zizuz::namesEqualIgnoringCase("Door", "Doors"));
    EXPECT_FALSE(Zizuz::namesEqualIgnoringCase("Doors", "Door"));
    // These two characters are 0x5B and 0x7B, the same 0x20 apart as a capital and its small
    // letter. A fold that just flips that bit would call them equal.
    EXPECT_FALSE(Zizuz::namesEqualIgnoringCase("[", "{")) << "only letters fold";
}

class NamedSemanticTypeScript : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneGeometryTestsStarted();
        ScriptTest::SetUp();
        // Follows the base set-up, because an object can only be bound once the script context
        // exists.
        setObject("group", &m_group);
    }

    Zizuz::PLOD::PLODGroup m_group;
};

TEST_F(NamedSemanticTypeScript, ValuesCrossAsTheirNames) {
    // A script reads the member as a string and never sees the value object.
    EXPECT_EQ(text("group.m_lodMetricType"), "DistanceToBoundBox");
    ASSERT_EQ(run("group.m_lodMetricType = 'DistanceToNode'"), "");
    EXPECT_EQ(m_group.m_lodMetricType, Zizuz::PLOD::getDistanceToNodeMetric());
    // The script raises no error here. An unknown name is stored as null, so a misspelt one
    // silently clears the member.
    ASSERT_EQ(run("group.m_lodMetricType = 'distancetonode'"), "");
    EXPECT_EQ(m_group.m_lodMetricType, nullptr) << "a static set matches names case and all";
    EXPECT_EQ(typeOf("group.m_lodMetricType"), "nil");
    ASSERT_EQ(run("group.m_lodMetricType = nil"), "");
    EXPECT_EQ(m_group.m_lodMetricType, nullptr);
}

}  // namespace
}  // namespace ZizuzTest
