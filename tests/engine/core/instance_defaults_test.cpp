#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/type_default.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {

// Stores its own address: its default image depends on where it was built.
class PTestSelfPointing : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTestSelfPointing() : m_self(this) {}

    PTestSelfPointing* m_self;
    std::uint32_t m_value = 5;
};

ZIZUZ_DEFINE_CLASS(PTestSelfPointing, PClassDescriptorConcrete, Zizuz::PBase, "PTestSelfPointing")
void PTestSelfPointing::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestSelfPointing, m_value, 0);
}

}  // namespace ZizuzTest

namespace {

using Zizuz::PClassDataMember;
using Zizuz::PClassDescriptor;
using namespace ZizuzTest;

std::uint32_t offsetOf(PClassDescriptor* descriptor, const char* member) {
    return PClassDescriptor::findDataMember(descriptor, member)->m_offset;
}

bool allBytes(const unsigned char* bytes, std::uint32_t first, std::uint32_t count, unsigned char value) {
    return std::all_of(bytes + first, bytes + first + count, [value](unsigned char byte) { return byte == value; });
}

class InstanceDefaults : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(InstanceDefaults, TheDefaultImageIsALiveInstanceWithItsVirtualTable) {
    PClassDescriptor* circle = PTestCircle::getStaticClassDescriptor();
    auto* image = static_cast<PTestCircle*>(PClassDescriptor::getDefaultInstance(circle));
    ASSERT_EQ(static_cast<void*>(image), circle->basePointerOf(circle->m_defaultBuffer));
    EXPECT_TRUE(circle->hasFlag(PClassDescriptor::kFlagDefaultInstanceHandedOut));
    EXPECT_FLOAT_EQ(image->m_radius, 1.0f);
    EXPECT_EQ(image->m_id, 0u);
    EXPECT_FLOAT_EQ(image->area(), 3.14159265f) << "the image's virtual table is the class's";
    int explicitDefault = 0;
    PClassDescriptor scratch(nullptr, "PTestExplicitDefault", 4, 4);
    scratch.m_defaultInstance = &explicitDefault;
    EXPECT_EQ(PClassDescriptor::getDefaultInstance(&scratch), &explicitDefault);
}

TEST_F(InstanceDefaults, AbstractClassesKeepTheFillPattern) {
    PClassDescriptor* shape = PTestShape::getStaticClassDescriptor();
    EXPECT_TRUE(allBytes(PClassDescriptor::getDefaultBuffer(shape), 0, shape->m_size, 0xA5));
}

TEST_F(InstanceDefaults, TheValidationMaskMarksMemberBytes) {
    PClassDescriptor* circle = PTestCircle::getStaticClassDescriptor();
    const unsigned char* validation = PClassDescriptor::getValidationBuffer(circle);
    std::uint32_t id = offsetOf(circle, "m_id");
    std::uint32_t radius = offsetOf(circle, "m_radius");
    EXPECT_TRUE(allBytes(validation, 0, sizeof(void*), 0xFF)) << "the virtual table word is no member";
    EXPECT_TRUE(allBytes(validation, id, 4, 0x00));
    EXPECT_TRUE(allBytes(validation, radius, 4, 0x00));
    EXPECT_FALSE(circle->hasFlag(PClassDescriptor::kFlagFullyCovered));
    PClassDescriptor* vector = PTestVector::getStaticClassDescriptor();
    EXPECT_TRUE(vector->hasFlag(PClassDescriptor::kFlagFullyCovered));
    // Embedded classes bring their own masks.
    PClassDescriptor* box = PTestBox::getStaticClassDescriptor();
    EXPECT_TRUE(allBytes(PClassDescriptor::getValidationBuffer(box), offsetOf(box, "m_extent"), vector->m_size, 0x00));
}

TEST_F(InstanceDefaults, WriteMasksLeaveOutPointersAndTheNotOwnedBit) {
    PClassDescriptor* arrays = PTestArrays::getStaticClassDescriptor();
    const unsigned char* writeMask = PClassDescriptor::getWriteMaskBuffer(arrays);
    const unsigned char* validation = PClassDescriptor::getValidationBuffer(arrays);
    std::uint32_t values = offsetOf(arrays, "m_values");
    const unsigned char countMask[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_EQ(std::memcmp(writeMask + values, countMask, 4), 0) << "WriteMask 0x7FFFFFFF on the count";
    EXPECT_TRUE(allBytes(writeMask, values + 8, 8, 0x00)) << "the element pointer is no data";
    EXPECT_TRUE(allBytes(validation, values, 4, 0x00));
    EXPECT_TRUE(allBytes(validation, values + 8, 8, 0x00));
    EXPECT_TRUE(allBytes(writeMask, offsetOf(arrays, "m_fixed"), 16, 0xFF));
    EXPECT_TRUE(allBytes(writeMask, offsetOf(arrays, "m_samples"), 8, 0x00));
    EXPECT_TRUE(allBytes(validation, offsetOf(arrays, "m_samples"), 8, 0x00));
    EXPECT_TRUE(arrays->hasFlag(PClassDescriptor::kFlagHasSharrayMember));
    EXPECT_FALSE(PTestComposite::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagHasSharrayMember));
}

TEST_F(InstanceDefaults, ApplyingDefaultsFillsOnlyUncoveredBytes) {
    PClassDescriptor* circle = PTestCircle::getStaticClassDescriptor();
    alignas(PTestCircle) unsigned char loaded[2 * sizeof(PTestCircle)];
    std::memset(loaded, 0x3C, sizeof(loaded));
    ASSERT_TRUE(PClassDescriptor::applyDefaults(circle, circle->basePointerOf(loaded), 2));
    for (int i = 0; i < 2; ++i) {
        auto* instance = reinterpret_cast<PTestCircle*>(loaded + i * sizeof(PTestCircle));
        std::uint32_t radiusBits;
        std::memcpy(&radiusBits, &instance->m_radius, 4);
        EXPECT_EQ(radiusBits, 0x3C3C3C3Cu) << "loaded member data stays";
        EXPECT_EQ(instance->m_id, 0x3C3C3C3Cu);
        EXPECT_GT(instance->area(), 0.0f) << "the virtual table word came from the default";
    }
    EXPECT_FALSE(PClassDescriptor::applyDefaults(circle, nullptr, 1));
}

TEST_F(InstanceDefaults, FullyCoveredClassesAreLeftAsLoaded) {
    PClassDescriptor* vector = PTestVector::getStaticClassDescriptor();
    unsigned char loaded[sizeof(PTestVector)];
    std::memset(loaded, 0x77, sizeof(loaded));
    EXPECT_TRUE(PClassDescriptor::applyDefaults(vector, loaded, 1));
    EXPECT_TRUE(allBytes(loaded, 0, sizeof(loaded), 0x77));
    EXPECT_TRUE(PClassDescriptor::applyDefaults(vector, nullptr, 1)) << "nothing to fill needs no instance";
}

TEST_F(InstanceDefaults, StoredDefaultValuesReplaceOnlyMemberBytes) {
    PClassDescriptor* circle = PTestCircle::getStaticClassDescriptor();
    std::vector<unsigned char> saved(circle->m_defaultBuffer, circle->m_defaultBuffer + circle->m_size);
    std::vector<unsigned char> image(circle->m_size, 0x11);
    float radius = 4.0f;
    std::memcpy(image.data() + offsetOf(circle, "m_radius"), &radius, 4);
    PClassDescriptor::setDefaultValues(circle, image.data());
    auto* defaults = static_cast<PTestCircle*>(PClassDescriptor::getDefaultInstance(circle));
    EXPECT_FLOAT_EQ(defaults->m_radius, 4.0f);
    EXPECT_EQ(defaults->m_id, 0x11111111u);
    EXPECT_EQ(std::memcmp(circle->m_defaultBuffer, saved.data(), sizeof(void*)), 0) << "the virtual table word stays";
    std::memcpy(circle->m_defaultBuffer, saved.data(), saved.size());
    PClassDescriptor::setDefaultValues(circle, nullptr);
    EXPECT_FLOAT_EQ(defaults->m_radius, 1.0f);
}

TEST_F(InstanceDefaults, APositionDependentConstructorIsReported) {
    RecordingSink sink;
    PClassDescriptor* selfPointing = PTestSelfPointing::getStaticClassDescriptor();
    PClassDescriptor::ensureInitialized(selfPointing);
    std::vector<std::string> lines = sink.lines();
    // The class is initialised once a process: a repeat of the test
    // (--gtest_repeat) hears nothing.
    static bool firstRun = true;
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "Class 'PTestSelfPointing' has a position dependant constructor and should be marked as having "
                        "no default constructor to avoid usage of the default buffer\n") != lines.end(),
              firstRun);
    firstRun = false;
    auto* image = static_cast<PTestSelfPointing*>(PClassDescriptor::getDefaultInstance(selfPointing));
    EXPECT_EQ(image->m_value, 5u) << "the default still holds the first instance's bytes";
}

TEST_F(InstanceDefaults, OverlappingMembersNameTheSecond) {
    alignas(8) unsigned char defaults[16];
    alignas(8) unsigned char validation[16];
    alignas(8) unsigned char writeMask[16];
    PClassDescriptor owner(nullptr, "PTestOverlapping", 16, 8);
    PClassDescriptor::setDefaultInstanceData(&owner, defaults);
    PClassDescriptor::setDefaultMaskData(&owner, validation);
    PClassDescriptor::setInstanceBuffer3(&owner, writeMask);
    PClassDataMember first(&owner, Zizuz::PTypeDefault<long long>::getInstance(), "m_first", 0, 0);
    PClassDataMember second(&owner, Zizuz::PTypeDefault<int>::getInstance(), "m_second", 4, 0);
    RecordingSink sink;
    EXPECT_FALSE(PClassDescriptor::buildMasks(&owner, nullptr));
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Data Member m_second on class PTestOverlapping overlaps existing data members\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    EXPECT_FALSE(owner.hasFlag(PClassDescriptor::kFlagFullyCovered));
}

TEST_F(InstanceDefaults, AnUnregisteredAncestorIsAnError) {
    PClassDescriptor parent(nullptr, "PTestUnregisteredParent", 0, 1);
    Zizuz::PClassDescriptorConcrete<PTestVector> orphan("PTestOrphan", &parent, 0, nullptr);
    alignas(PTestVector) unsigned char buffers[3][sizeof(PTestVector)];
    PClassDescriptor::setDefaultInstanceData(&orphan, buffers[0]);
    PClassDescriptor::setDefaultMaskData(&orphan, buffers[1]);
    PClassDescriptor::setInstanceBuffer3(&orphan, buffers[2]);
    RecordingSink sink;
    sink.disableLevel(3);
    PClassDescriptor::buildDefaultBuffer(&orphan, nullptr);
    EXPECT_TRUE(sink.lines().empty()) << "the line goes out at the error level";
    RecordingSink errors;
    orphan.m_classFlags &= ~PClassDescriptor::kFlagDefaultBufferBuilt;
    // Level 3 breaks into an attached debugger; the sink keeps it from the terminal.
    PClassDescriptor::buildDefaultBuffer(&orphan, nullptr);
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_EQ(errors.lines()[0],
              "Class 'PTestUnregisteredParent' has not been added to a namespace which may result in a crash when "
              "destroying the default buffer for a derived class.\n");
    EXPECT_EQ(errors.levels()[0], 3u);
    EXPECT_TRUE(orphan.hasFlag(PClassDescriptor::kFlagDefaultBufferBuilt)) << "building goes on";
}

TEST_F(InstanceDefaults, InstancesAreConstructedFromTheDefaultImage) {
    PClassDescriptor* box = PTestRoundedBox::getStaticClassDescriptor();
    alignas(PTestRoundedBox) unsigned char storage[sizeof(PTestRoundedBox)];
    std::memset(storage, 0, sizeof(storage));
    void* basePointer = PClassDescriptor::constructInstanceFromDefault(box, box->basePointerOf(storage));
    ASSERT_NE(basePointer, nullptr);
    auto* rounded = static_cast<PTestRoundedBox*>(basePointer);
    EXPECT_FLOAT_EQ(rounded->m_cornerRadius, 0.25f);
    rounded->m_extent.m_x = 2.0f;
    rounded->m_extent.m_y = 3.0f;
    EXPECT_FLOAT_EQ(rounded->area(), 24.0f);
    box->destructInstance(basePointer);
}

TEST_F(InstanceDefaults, WithoutADefaultImageTheConstructorAndMemberDefaultsServe) {
    Zizuz::PClassDescriptorConcrete<PTestBox> bare("PTestBareBox", PTestShape::getStaticClassDescriptor(), 0, nullptr);
    bare.m_classFlags |= PClassDescriptor::kFlagRegistered;
    PClassDataMember extent(&bare, PTestVector::getStaticClassDescriptor(), "m_extent",
                            offsetOf(PTestBox::getStaticClassDescriptor(), "m_extent"), 0);
    PClassDescriptor* vector = PTestVector::getStaticClassDescriptor();
    std::vector<unsigned char> saved(vector->m_defaultBuffer, vector->m_defaultBuffer + vector->m_size);
    PTestVector changed;
    changed.m_x = 5.0f;
    PClassDescriptor::setDefaultValues(vector, &changed);
    PTestBox box;
    box.~PTestBox();
    void* built = PClassDescriptor::constructInstanceFromDefault(&bare, &box);
    std::memcpy(vector->m_defaultBuffer, saved.data(), saved.size());
    ASSERT_EQ(built, &box);
    EXPECT_FLOAT_EQ(box.m_extent.m_x, 5.0f) << "the embedded vector took its class's default";
    EXPECT_FLOAT_EQ(box.area(), 0.0f) << "the constructor built the rest";
}

}  // namespace
