/*
 * Checks the class descriptors of the vector math types against a table of expected sizes, element
 * counts and setter names, then uses those descriptors on real values. Setters are called through
 * their reflected callers, and a byte swap is compared with a copy taken beforehand. The last test
 * needs a process in which no descriptor has been built yet, because a getter builds its class
 * once and then returns the same one.
 */
#include "engine/core/vector_math_reflection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/caller.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/namespace.h"
#include "tests/engine/core/fresh_process.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;

// One row of expectations for a reflected math type. m_size is in bytes and m_elements counts
// floats, so the two must agree: 16 bytes are 4 floats.
struct PValueClassCase {
    const char* m_name;
    PClassDescriptor* (*m_getter)();
    std::uint32_t m_size;
    std::uint32_t m_elements;
    std::vector<std::string> m_methods;
};

// Vector3 and Point3 have three setters but four elements, because their 16 bytes include a fourth
// float. Matrix3 likewise takes 48 bytes, or 12 floats, instead of 9.
std::vector<PValueClassCase> valueClasses() {
    return {
        {"Vector2", &Zizuz::getVector2ClassDescriptor, 8, 2, {"setX", "setY"}},
        {"Vector3", &Zizuz::getVector3ClassDescriptor, 16, 4, {"setX", "setY", "setZ"}},
        {"Point3", &Zizuz::getPoint3ClassDescriptor, 16, 4, {"setX", "setY", "setZ"}},
        {"Vector4", &Zizuz::getVector4ClassDescriptor, 16, 4, {"setX", "setY", "setZ", "setW"}},
        {"Quat", &Zizuz::getQuatClassDescriptor, 16, 4, {"setX", "setY", "setZ", "setW"}},
        {"Matrix3", &Zizuz::getMatrix3ClassDescriptor, 48, 12, {}},
        {"Matrix4", &Zizuz::getMatrix4ClassDescriptor, 64, 16, {}},
        {"PMatrix4", &Zizuz::getPMatrix4ClassDescriptor, 64, 16, {}},
    };
}

// Collects the names in list order. The comparison with the table therefore checks the order of
// the setters as well as their presence.
std::vector<std::string> methodNames(PClassDescriptor* descriptor) {
    std::vector<std::string> names;
    for (PClassMember* entry = descriptor->m_methods.first(); entry != nullptr;
         entry = descriptor->m_methods.next(entry)) {
        names.push_back(entry->m_name);
    }
    return names;
}

TEST(VectorMathReflection, EveryValueClassIsAWrapperWithItsElementsAndSetters) {
    for (const PValueClassCase& value : valueClasses()) {
        PClassDescriptor* descriptor = value.m_getter();
        ASSERT_NE(descriptor, nullptr) << value.m_name;
        EXPECT_STREQ(descriptor->m_name, value.m_name);
        EXPECT_EQ(descriptor->m_size, value.m_size) << value.m_name;
        EXPECT_EQ(descriptor->m_alignment, 4u) << value.m_name;
        EXPECT_EQ(descriptor->m_parent, nullptr) << value.m_name;
        EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagNoVirtualTable)) << value.m_name;
        EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagRegistered)) << value.m_name;
        // The class must be found by name in the global namespace and also in the type lookup
        // below, and both must give the very descriptor the getter returned.
        EXPECT_EQ(Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), value.m_name),
                  descriptor);
        EXPECT_EQ(Zizuz::PType::findType(value.m_name), descriptor) << value.m_name;
        EXPECT_EQ(value.m_getter(), descriptor) << "built once";

        Zizuz::PClassDataMember* elements = PClassDescriptor::findDataMember(descriptor, "m_elements");
        ASSERT_NE(elements, nullptr) << value.m_name;
        EXPECT_EQ(descriptor->m_dataMembers.first(), descriptor->m_dataMembers.last()) << "exactly one member";
        EXPECT_EQ(elements->m_offset, 0u);
        EXPECT_EQ(elements->m_type, Zizuz::PTypeOf<float>::get());
        ASSERT_EQ(elements->getArrayKind(), Zizuz::PClassDataMemberArray::kKindFixedSize) << value.m_name;
        // The count of a fixed-size array comes from the description alone, so no instance is
        // needed and null is passed.
        EXPECT_EQ(elements->asArray()->getElementCount(nullptr), value.m_elements) << value.m_name;
        EXPECT_EQ(methodNames(descriptor), value.m_methods) << value.m_name;
        EXPECT_TRUE(descriptor->m_functions.isEmpty());
    }
}

TEST(VectorMathReflection, SettersChangeOneComponentAndAnswerTheValue) {
    Zizuz::Math::Point3 point(1.0f, 2.0f, 3.0f);
    PClassDescriptor* descriptor = Zizuz::getPoint3ClassDescriptor();
    // The setters are listed in the order x, y, z, which makes the last entry setZ. The name is
    // checked before the entry is used.
    PClassMember* setZ = descriptor->m_methods.last();
    ASSERT_STREQ(setZ->m_name, "setZ");
    Zizuz::PCaller* caller = static_cast<Zizuz::PClassMethod*>(setZ)->m_caller;
    ASSERT_NE(caller, nullptr);
    float value = 9.0f;
    // Arguments are passed as an array of pointers to the values. The setter returns a reference,
    // so the result slot receives an address, here that of the point.
    void* arguments[] = {&value};
    Zizuz::Math::Point3* answered = nullptr;
    ASSERT_TRUE(caller->callWithArguments(&point, arguments, &answered));
    EXPECT_EQ(answered, &point) << "a reference to the value itself";
    EXPECT_EQ(point.getZ(), 9.0f);
    EXPECT_EQ(point.getX(), 1.0f);
}

TEST(VectorMathReflection, AByteSwapTurnsEveryElement) {
    PClassDescriptor* descriptor = Zizuz::getVector3ClassDescriptor();
    Zizuz::Math::Vector3 value(1.0f, 2.0f, 3.0f);
    unsigned char before[16];
    std::memcpy(before, &value, sizeof(before));
    ASSERT_TRUE(descriptor->endianSwap(&value, true));
    unsigned char after[16];
    std::memcpy(after, &value, sizeof(after));
    // Each float is reversed within its own 4 bytes and stays in its place: for element 1, byte 0,
    // after[4] must equal before[7]. The loop covers all 16 bytes, including the fourth float that
    // the constructor call does not name.
    for (int element = 0; element < 4; ++element) {
        for (int byte = 0; byte < 4; ++byte) {
            EXPECT_EQ(after[4 * element + byte], before[4 * element + 3 - byte]) << element << " " << byte;
        }
    }
}

TEST(VectorMathReflection, TwoThreadsAskingFirstBuildTheClassOnce) {
    // In the shared test process an earlier test may already have built the Quat class, and then
    // the two threads would not compete to build it.
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        PClassDescriptor* seen[2] = {};
        // Each thread writes its own slot, and both are joined before the slots are read, so the
        // test adds no data race of its own.
        std::thread first([&] { seen[0] = Zizuz::getQuatClassDescriptor(); });
        std::thread second([&] { seen[1] = Zizuz::getQuatClassDescriptor(); });
        first.join();
        second.join();
        // The null check matters because two null results would also compare equal.
        checks.expect(seen[0] != nullptr && seen[0] == seen[1], "one descriptor");
        checks.expect(methodNames(seen[0]).size() == 4, "the setters once");
        checks.expect(seen[0]->m_dataMembers.first() == seen[0]->m_dataMembers.last(), "one member");
    });
}

}  // namespace
