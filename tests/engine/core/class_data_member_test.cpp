/*
 * Checks how a single data member joins its class, is sized, typed and addressed, and leaves
 * again. Some tests build small descriptors on the stack: a member constructed with an owner tries
 * to link itself at once, while one constructed without an owner is offered through addDataMember
 * to get a result code. Such an owner is declared before its members, so that they are destroyed
 * first and can still unlink themselves. Other tests read the registered test classes, which needs
 * the reflection to be started first.
 */
#include "engine/core/class_data_member.h"

#include <gtest/gtest.h>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_layout.h"
#include "engine/core/type_default.h"
#include "engine/core/type_of.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDataMember;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;
using Zizuz::PTypeDefault;
using namespace ZizuzTest;

// Reports a missing name but still returns the null, since the fatal form of the check cannot be
// used in a function that returns a value.
PClassDataMember* member(PClassDescriptor* descriptor, const char* name) {
    PClassDataMember* found = PClassDescriptor::findDataMember(descriptor, name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(ClassDataMember, AddingChecksBoundsNameAndDuplicates) {
    PClassDescriptor parent(nullptr, "PTestMemberParent", 8, 8);
    PClassDescriptor owner(nullptr, "PTestMemberOwner", 16, 8, &parent, 0);
    PClassDataMember inherited(&parent, PTypeDefault<int>::getInstance(), "m_shared", 0, 0);
    ASSERT_TRUE(inherited.isLinked());

    // An int at offset 12 ends at 12 + 4 = 16, exactly the size of the owner; one byte further, at
    // 13, it would end at 17 and is refused.
    PClassDataMember atEnd(&owner, PTypeDefault<int>::getInstance(), "m_last", 12, 0);
    EXPECT_TRUE(atEnd.isLinked()) << "a member ending exactly at the class size fits";
    PClassDataMember outside(&owner, PTypeDefault<int>::getInstance(), "m_outside", 13, 0);
    EXPECT_FALSE(outside.isLinked());
    // A constructor cannot return a result code, so this member starts without an owner and is
    // then offered explicitly.
    PClassDataMember probe(nullptr, PTypeDefault<int>::getInstance(), "m_probe", 13, 0);
    EXPECT_EQ(owner.addDataMember(&probe, nullptr), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    PClassDataMember nameless(nullptr, PTypeDefault<int>::getInstance(), nullptr, 0, 0);
    EXPECT_EQ(owner.addDataMember(&nameless, nullptr), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    // Offset 4 lies well within the class, so the name alone is the reason for the refusal.
    PClassDataMember shadow(nullptr, PTypeDefault<int>::getInstance(), "m_shared", 4, 0);
    EXPECT_EQ(owner.addDataMember(&shadow, nullptr), Zizuz::ZE_RESULT_NAME_EXISTS)
        << "a derived class cannot reuse an ancestor's member name";
    PClassDataMember same(nullptr, PTypeDefault<int>::getInstance(), "m_last", 0, 0);
    EXPECT_EQ(owner.addDataMember(&same, nullptr), Zizuz::ZE_RESULT_NAME_EXISTS);
    // Its offset 8 is lower than the 12 of the member already linked, so the order checked below
    // cannot come from sorting by offset.
    PClassDataMember fresh(nullptr, PTypeDefault<int>::getInstance(), "m_fresh", 8, 0);
    EXPECT_EQ(owner.addDataMember(&fresh, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(owner.m_dataMembers.first(), &atEnd);
    EXPECT_EQ(owner.m_dataMembers.next(&atEnd), &fresh) << "members keep declaration order";
}

TEST(ClassDataMember, DynamicArraysAndPointersAreSizedAsPointers) {
    PClassDescriptor owner(nullptr, "PTestSizedOwner", 16, 8);
    // Without the pointer rule this 64-byte element type would not fit at all.
    PClassDataMember pointer(&owner, PTypeDefault<Zizuz::PQWord>::getInstance(), "m_pointer", 0,
                             PClassMember::kFlagPointer);
    // Takes bytes 8 to 15, directly after the first pointer, and so fills the 16-byte owner
    // exactly.
    Zizuz::PClassDataMemberArrayDynamic dynamic(&owner, PTypeDefault<Zizuz::PQWord>::getInstance(), "m_dynamic", 8, 0,
                                                16, nullptr, nullptr, nullptr);
    EXPECT_TRUE(pointer.isLinked());
    EXPECT_TRUE(dynamic.isLinked());
    EXPECT_EQ(dynamic.m_flags, 0u) << "the pointer flag only lasts while the class sizes the member";
    EXPECT_EQ(PClassDataMember::getSize(&dynamic, nullptr), 8u);
    EXPECT_EQ(PClassDataMember::getSize(&pointer, nullptr), 8u);
    // A layout can describe a target with another pointer size. With no layout given a pointer
    // counts as 8 bytes; with this one it counts as 4.
    struct NarrowPointers : Zizuz::PClassLayoutInterface {
        std::uint32_t getPointerSize() override { return 4; }
    } narrow;
    EXPECT_EQ(PClassDataMember::getSize(&dynamic, &narrow), 4u);
}

TEST(ClassDataMember, TheTestSetDescribesEveryMemberKind) {
    ensureReflectionStarted();
    PClassDescriptor* scalars = PTestScalars::getStaticClassDescriptor();
    struct Case {
        const char* name;
        const char* type;
        std::uint32_t offset;
    };
    // The expected offsets come from the compiler through offsetof, so the table stays right when
    // the test class changes its layout.
    const Case cases[] = {
        {"m_flag", "bool", offsetof(PTestScalars, m_flag)},       {"m_char", "PChar", offsetof(PTestScalars, m_char)},
        {"m_byte", "PUInt8", offsetof(PTestScalars, m_byte)},     {"m_short", "PInt16", offsetof(PTestScalars, m_short)},
        {"m_ushort", "PUInt16", offsetof(PTestScalars, m_ushort)}, {"m_int", "PInt32", offsetof(PTestScalars, m_int)},
        {"m_uint", "PUInt32", offsetof(PTestScalars, m_uint)},    {"m_long", "PInt64", offsetof(PTestScalars, m_long)},
        {"m_ulong", "PUInt64", offsetof(PTestScalars, m_ulong)},  {"m_float", "float", offsetof(PTestScalars, m_float)},
        {"m_double", "double", offsetof(PTestScalars, m_double)}, {"m_word", "PUInt128", offsetof(PTestScalars, m_word)},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        PClassDataMember* found = member(scalars, entry.name);
        EXPECT_STREQ(found->m_type->m_name, entry.type);
        EXPECT_EQ(found->m_offset, entry.offset);
        EXPECT_EQ(found->asArray(), nullptr);
        EXPECT_EQ(found->m_classDescriptor, scalars);
    }

    PClassDescriptor* composite = PTestComposite::getStaticClassDescriptor();
    EXPECT_EQ(member(composite, "m_position")->m_type, PTestVector::getStaticClassDescriptor());
    PClassDataMember* target = member(composite, "m_target");
    EXPECT_TRUE(target->isPointer());
    EXPECT_EQ(target->m_type, scalars);
    EXPECT_EQ(member(composite, "m_kind")->m_flags, PClassMember::kFlagPointer | PClassMember::kFlagReadOnly);
    // The cast is unchecked and relies on the mode being registered as an enumeration member,
    // which the flag on the next line confirms.
    auto* mode = static_cast<Zizuz::PClassDataMemberEnum*>(member(composite, "m_mode"));
    EXPECT_EQ(mode->m_flags, PClassMember::kFlagEnumeration);
    EXPECT_EQ(mode->m_valueCount, 3u);
    // An enumeration is typed by its underlying integer; its named values are kept on the member.
    EXPECT_STREQ(mode->m_type->m_name, "PInt32");
    EXPECT_STREQ(member(composite, "m_label")->m_type->m_name, "PString");

    PClassDescriptor* arrays = PTestArrays::getStaticClassDescriptor();
    struct ArrayCase {
        const char* name;
        std::uint32_t kind;
        const char* memberType;
        const char* elementType;
    };
    // For kinds 1 and 2 the member has the type of its elements. For kinds 3 and 4 it has the type
    // of the array class, and the element type must be asked for separately: the values member is
    // a PArray<PUInt32> whose elements are PUInt32.
    const ArrayCase arrayCases[] = {
        {"m_fixed", 1, "float", "float"},
        {"m_samples", 2, "PUInt16", "PUInt16"},
        {"m_values", 3, "PArray<PUInt32>", "PUInt32"},
        {"m_names", 4, "PSharray<PString>", "PString"},
        {"m_corners", 1, "PTestVector", "PTestVector"},
    };
    for (const ArrayCase& entry : arrayCases) {
        SCOPED_TRACE(entry.name);
        Zizuz::PClassDataMemberArray* array = member(arrays, entry.name)->asArray();
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->m_arrayKind, entry.kind);
        EXPECT_EQ(array->getArrayKind(), entry.kind);
        EXPECT_STREQ(array->m_type->m_name, entry.memberType);
        EXPECT_STREQ(array->getElementType()->m_name, entry.elementType);
        EXPECT_FALSE(array->isPointerArray());
    }
    EXPECT_EQ(static_cast<Zizuz::PClassDataMemberArrayFixedSize*>(member(arrays, "m_corners"))->m_fixedCount, 2u);
}

TEST(ClassDataMember, AMembersAddressFollowsTheDeclaringClassesBase) {
    ensureReflectionStarted();
    PTestPlacedVector placed;
    placed.m_y = 7.0f;
    placed.m_w = 9.0f;
    PClassDescriptor* descriptor = PTestPlacedVector::getStaticClassDescriptor();
    // Member offsets are relative to this pointer, which need not be the start of the object.
    // Passing the object's own address to addressIn would give a wrong result wherever the two
    // differ.
    void* basePointer = descriptor->basePointerOf(&placed);
    EXPECT_EQ(basePointer, static_cast<Zizuz::PBase*>(&placed));
    EXPECT_EQ(member(descriptor, "m_y")->addressIn(basePointer), &placed.m_y);
    EXPECT_EQ(member(descriptor, "m_w")->addressIn(basePointer), &placed.m_w);
}

TEST(ClassDataMember, ADynamicTypeHookAnswersForTheHoldingObject) {
    PClassDescriptor owner(nullptr, "PTestHookOwner", 16, 8);
    PClassDataMember field(&owner, PTypeDefault<int>::getInstance(), "m_field", 0, 0);
    struct Holder {
        int m_field;
        int m_useFloat;
    };
    {
        // The hook attaches itself to the field when constructed and detaches when destroyed, so
        // the field has to outlive it. The braces end its life early to make the detaching
        // visible.
        Zizuz::PClassDataMemberDynamicType<Holder> hook(
            &field, [](Holder* holder, void*) -> Zizuz::PType* {
                return holder->m_useFloat != 0 ? PTypeDefault<float>::getInstance() : nullptr;
            },
            0);
        EXPECT_EQ(field.m_dynamicType, &hook);
        EXPECT_NE(field.m_flags & PClassMember::kFlagDynamicType, 0u);
        // The second value drives the hook: 1 makes it answer float, while 0 makes it answer null
        // and leaves the declared int in force.
        Holder asFloat{0, 1};
        Holder asDeclared{0, 0};
        EXPECT_EQ(field.getType(&asFloat), PTypeDefault<float>::getInstance());
        EXPECT_EQ(field.getType(&asDeclared), PTypeDefault<int>::getInstance()) << "a null answer falls back";
    }
    EXPECT_EQ(field.m_dynamicType, nullptr);
    // With the hook gone no holder is consulted, so a null object is enough to get the declared
    // type.
    EXPECT_EQ(field.getType(nullptr), PTypeDefault<int>::getInstance());
}

TEST(ClassDataMember, ADestroyedMemberLeavesItsClassAndFreesItsOwnedName) {
    PClassDescriptor owner(nullptr, "PTestShortLivedOwner", 8, 8);
    // A writable array rather than a literal, so that the test can change the name after the
    // member has been made.
    char name[] = "m_temporary";
    {
        PClassDataMember temporary(&owner, PTypeDefault<int>::getInstance(), name, 0, PClassMember::kFlagOwnsName);
        EXPECT_NE(temporary.m_name, name) << "the member holds its own copy";
        // Spoils the caller's text. The lookup by the old name still succeeds, because the member
        // compares through its own copy.
        name[0] = 'x';
        EXPECT_EQ(PClassDescriptor::findDataMember(&owner, "m_temporary"), &temporary);
    }
    // The member's destructor has run at the closing brace, and an empty list shows that the class
    // keeps no pointer to it.
    EXPECT_TRUE(owner.m_dataMembers.isEmpty());
}

}  // namespace
