/*
 * Checks the wrappers that hold one typed value for a method call. A factory picks the wrapper
 * class from a type word, setValue or copyValue puts a value in, and getArgumentPointer yields
 * what a call hands on: the wrapper's own storage for numbers and vectors, the held pointer for
 * text and objects. The wrappers live in the fixture's cluster, which finds and deletes them by
 * their PBase address. Both fixtures start the reflection in SetUp, ahead of any descriptor
 * lookup, and the last test asks the same wrappers from a script.
 */
#include "engine/statemachine/binders/binder_value_wrapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/caller.h"
#include "engine/core/class_data_member.h"
#include "engine/core/cluster.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"

namespace {

using Zizuz::PBinderValueWrapper;
using Zizuz::PBinderValueWrapperPointer;
using Zizuz::PCaller;
using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PType;
using Zizuz::PTypeOf;
namespace Math = Zizuz::Math;

class BinderValueWrapper : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureBinderTestsStarted(); }

    // The result is null for a word without a wrapper, so tests that use it unchecked pass only
    // words from the supported rows of the table below.
    PBinderValueWrapper* create(const PType* word) { return PBinderValueWrapper::createForType(word, m_cluster); }

    // gtest builds a new fixture object for each test, so wrappers left here by one test are not
    // seen by the next.
    PCluster m_cluster;
};

// One row per type word: the rows with a class name describe the expected wrapper, the rows with
// null expect the factory to refuse the word.
TEST_F(BinderValueWrapper, EachTypeWordGetsItsWrapperAndOthersNone) {
    struct PCase {
        const PType* m_word;
        const char* m_class;  // null: no wrapper
        // What getWrappedType must report. For text this is plain char, not the marked word that
        // selected the wrapper.
        const PType* m_wrapped;
        // Bytes of the value's storage: a text wrapper has the 8 bytes of a pointer, whatever the
        // length of its text, and a Vector3 has 16, for four floats.
        std::uint32_t m_size;
    };
    PType* character = PTypeOf<char>::get();
    // The reference mark takes part in the choice. Marked char gets the text wrapper, while marked
    // unsigned char and marked float get none, although their unmarked words are supported. Class
    // words get none apart from the three vectors; objects need createPointerWrapper instead.
    const PCase cases[] = {
        {PTypeOf<bool>::get(), "PBinderValueWrapperBool", PTypeOf<bool>::get(), 1},
        {character, "PBinderValueWrapperChar", character, 1},
        {PCaller::markReference(character), "PBinderValueWrapperCharArray", character, 8},
        {PTypeOf<unsigned char>::get(), "PBinderValueWrapperUInt8", PTypeOf<unsigned char>::get(), 1},
        {PTypeOf<short>::get(), "PBinderValueWrapperInt16", PTypeOf<short>::get(), 2},
        {PTypeOf<unsigned short>::get(), "PBinderValueWrapperUInt16", PTypeOf<unsigned short>::get(), 2},
        {PTypeOf<int>::get(), "PBinderValueWrapperInt32", PTypeOf<int>::get(), 4},
        {PTypeOf<unsigned int>::get(), "PBinderValueWrapperUInt32", PTypeOf<unsigned int>::get(), 4},
        {PTypeOf<long long>::get(), "PBinderValueWrapperInt64", PTypeOf<long long>::get(), 8},
        {PTypeOf<unsigned long long>::get(), "PBinderValueWrapperUInt64", PTypeOf<unsigned long long>::get(), 8},
        {PTypeOf<float>::get(), "PBinderValueWrapperFloat", PTypeOf<float>::get(), 4},
        {PTypeOf<double>::get(), "PBinderValueWrapperDouble", PTypeOf<double>::get(), 8},
        {Zizuz::getVector2ClassDescriptor(), "PBinderValueWrapperVector2", Zizuz::getVector2ClassDescriptor(), 8},
        {Zizuz::getVector3ClassDescriptor(), "PBinderValueWrapperVector3", Zizuz::getVector3ClassDescriptor(), 16},
        {Zizuz::getVector4ClassDescriptor(), "PBinderValueWrapperVector4", Zizuz::getVector4ClassDescriptor(), 16},
        {nullptr, nullptr, nullptr, 0},
        {Zizuz::getPResultType(), nullptr, nullptr, 0},
        {PCaller::markReference(PTypeOf<unsigned char>::get()), nullptr, nullptr, 0},
        {PCaller::markReference(PTypeOf<float>::get()), nullptr, nullptr, 0},
        {ZizuzTest::PTestCircle::getStaticClassDescriptor(), nullptr, nullptr, 0},
        {PCaller::markReference(ZizuzTest::PTestCircle::getStaticClassDescriptor()), nullptr, nullptr, 0},
        {Zizuz::getMatrix4ClassDescriptor(), nullptr, nullptr, 0},
    };
    for (const PCase& value : cases) {
        PBinderValueWrapper* wrapper = create(value.m_word);
        if (value.m_class == nullptr) {
            EXPECT_EQ(wrapper, nullptr) << (value.m_word != nullptr ? value.m_word->displayName() : "no value");
            continue;
        }
        // An assertion that ends the test, because the lines below dereference the wrapper.
        ASSERT_NE(wrapper, nullptr) << value.m_class;
        EXPECT_STREQ(wrapper->getClassDescriptorDynamic().m_name, value.m_class);
        EXPECT_EQ(wrapper->getWrappedType(), value.m_wrapped) << value.m_class;
        EXPECT_EQ(wrapper->getValueSize(), value.m_size) << value.m_class;
        EXPECT_FALSE(wrapper->isPointer()) << value.m_class;
        // The list is looked up by the object's PBase address, and its class must be the wrapper's
        // dynamic class, not the abstract base that the factory returns.
        EXPECT_EQ(m_cluster.findInstanceList(static_cast<Zizuz::PBase*>(wrapper))->m_class,
                  &wrapper->getClassDescriptorDynamic())
            << "the wrapper lives in the cluster";
        // A fresh wrapper holds zero in every byte of its value.
        const auto* bytes = static_cast<const unsigned char*>(wrapper->getValueStorage());
        // Checking bytes rather than the typed value also covers the fourth float of a Vector3,
        // which no x, y or z comparison would reach.
        for (std::uint32_t index = 0; index < value.m_size; ++index) {
            EXPECT_EQ(bytes[index], 0u) << value.m_class << " byte " << index;
        }
        // The cluster must know the wrapper to delete it, so the result code confirms once more
        // that it was created there.
        EXPECT_EQ(m_cluster.deleteObject(static_cast<Zizuz::PBase*>(wrapper)), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

// Covers number, bool and vector wrappers, whose argument pointer is the address of the value
// inside the wrapper, so a write through setValue is seen by a pointer fetched earlier.
TEST_F(BinderValueWrapper, ValuesAreSetCopiedAndReadWhereArgumentsPointTo) {
    PBinderValueWrapper* number = create(PTypeOf<std::int32_t>::get());
    PBinderValueWrapper* other = create(PTypeOf<std::int32_t>::get());
    const std::int32_t seven = 7;
    // setValue takes the address of a value and reads as many bytes as its own type needs; the
    // caller must pass the matching type.
    number->setValue(&seven);
    EXPECT_EQ(*static_cast<std::int32_t*>(number->getArgumentPointer()), 7);
    EXPECT_EQ(number->getArgumentPointer(), number->getValueStorage());
    EXPECT_EQ(number->getPointedValue(), number->getValueStorage());
    other->copyValue(*number);
    EXPECT_EQ(*static_cast<std::int32_t*>(other->getArgumentPointer()), 7);

    PBinderValueWrapper* flag = create(PTypeOf<bool>::get());
    // The number holds 7, which would turn into true if it were converted. The flag stays false,
    // so copyValue left it untouched.
    flag->copyValue(*number);
    EXPECT_FALSE(*static_cast<bool*>(flag->getArgumentPointer())) << "a wrapper of another class is not copied";

    // A Vector3 takes x, y and z and keeps its fourth float.
    PBinderValueWrapper* vector = create(Zizuz::getVector3ClassDescriptor());
    const float source[4] = {1.0f, 2.0f, 3.0f, 9.0f};
    // The 9 in the source tells the two vector classes apart: copying all 16 bytes would bring it
    // into held[3], but the Vector3 wrapper leaves its initial 0 there. The size of 16 is
    // therefore the size of the storage, not the number of bytes setValue takes over.
    vector->setValue(source);
    const auto* held = static_cast<const float*>(vector->getArgumentPointer());
    EXPECT_EQ(held[0], 1.0f);
    EXPECT_EQ(held[2], 3.0f);
    EXPECT_EQ(held[3], 0.0f);
    EXPECT_EQ(vector->getValueSize(), 16u);

    PBinderValueWrapper* vector4 = create(Zizuz::getVector4ClassDescriptor());
    vector4->setValue(source);
    EXPECT_EQ(static_cast<const float*>(vector4->getArgumentPointer())[3], 9.0f);
}

TEST_F(BinderValueWrapper, TextWrapperPassesItsPointerAndKeepsTheTextBorrowed) {
    PBinderValueWrapper* text = create(PCaller::markReference(PTypeOf<char>::get()));
    // Here the two getters differ: the argument pointer is the text itself, null at first, while
    // the pointed value is the field that holds that pointer. For a number both are the same
    // address.
    EXPECT_EQ(text->getArgumentPointer(), nullptr) << "no text yet";
    EXPECT_NE(text->getPointedValue(), nullptr) << "the address of the field";
    static const char kName[] = "walk";
    const char* pointer = kName;
    // The value of a text wrapper is a pointer, so setValue needs the address of a pointer
    // variable. The characters are not copied and must outlive the wrapper's use.
    text->setValue(&pointer);
    EXPECT_EQ(text->getArgumentPointer(), kName) << "the pointer, not a copy";
    EXPECT_FALSE(text->isPointer()) << "although its word carries the mark";
    // fits decides whether a binding may keep a wrapper, canPassAs whether a call may use it. Text
    // passes but never fits, so each new binding replaces it.
    EXPECT_FALSE(text->fits(PCaller::markReference(PTypeOf<char>::get())));
    EXPECT_TRUE(text->canPassAs(PCaller::markReference(PTypeOf<char>::get())));
    // A char wrapper would hand out the address of a single character, which is not a text.
    EXPECT_FALSE(create(PTypeOf<char>::get())->canPassAs(PCaller::markReference(PTypeOf<char>::get())));
}

TEST_F(BinderValueWrapper, PointerWrapperHoldsObjectAndClass) {
    PClassDescriptor* shape = ZizuzTest::PTestShape::getStaticClassDescriptor();
    PBinderValueWrapper* first = PBinderValueWrapper::createPointerWrapper(shape, m_cluster);
    ASSERT_NE(first, nullptr);
    // The object and its class are set through the derived type, since setValue has no effect on
    // this wrapper.
    auto* pointer = static_cast<PBinderValueWrapperPointer*>(first);
    EXPECT_TRUE(first->isPointer());
    EXPECT_EQ(first->getWrappedType(), shape);
    EXPECT_EQ(first->getPointedValue(), nullptr) << "not set";
    EXPECT_EQ(first->getValueStorage(), &pointer->m_pointer);
    EXPECT_EQ(first->getValueSize(), 8u);
    ZizuzTest::PTestCircle circle;
    const char* ignored = "x";
    first->setValue(&ignored);
    EXPECT_EQ(first->getPointedValue(), nullptr) << "setValue does nothing";
    pointer->m_pointer = &circle;
    // Pointer and class are separate fields and both have to be set; until this line the wrapper
    // still names PTestShape.
    pointer->m_class = ZizuzTest::PTestCircle::getStaticClassDescriptor();
    EXPECT_EQ(first->getArgumentPointer(), &circle);

    PBinderValueWrapper* second = PBinderValueWrapper::createPointerWrapper(shape, m_cluster);
    second->copyValue(*first);
    EXPECT_EQ(second->getPointedValue(), static_cast<Zizuz::PBase*>(&circle));
    EXPECT_EQ(second->getWrappedType(), ZizuzTest::PTestCircle::getStaticClassDescriptor()) << "the class is copied";
    EXPECT_TRUE(second->canPassAs(PCaller::markReference(shape))) << "a circle passes for a shape";
    // fits wants the parameter's very class, canPassAs accepts a subclass too. A circle can be
    // passed for a shape, but rebinding would not keep its wrapper.
    EXPECT_FALSE(second->fits(PCaller::markReference(shape)));
    EXPECT_FALSE(second->canPassAs(PCaller::markReference(ZizuzTest::PTestBox::getStaticClassDescriptor())));
}

TEST_F(BinderValueWrapper, ObjectMemberTakesTheClassTheWrapperNames) {
    PClassDescriptor* descriptor = PBinderValueWrapperPointer::getStaticClassDescriptor();
    EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    EXPECT_EQ(m_cluster.create(1, descriptor, 0), nullptr) << "create refuses the class";
    // The member is declared as PBase, but getType asks the given instance: with m_class set to
    // PTestCircle it answers PTestCircle, and with a null m_class it falls back to PBase.
    Zizuz::PClassDataMember* member = PClassDescriptor::findDataMember(descriptor, "m_pointer");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->m_type, Zizuz::getPBaseClassDescriptor());

    PBinderValueWrapper* wrapper =
        PBinderValueWrapper::createPointerWrapper(ZizuzTest::PTestCircle::getStaticClassDescriptor(), m_cluster);
    EXPECT_EQ(member->getType(static_cast<Zizuz::PBase*>(wrapper)), ZizuzTest::PTestCircle::getStaticClassDescriptor());
    PBinderValueWrapper* classless = PBinderValueWrapper::createPointerWrapper(nullptr, m_cluster);
    EXPECT_EQ(classless->getWrappedType(), nullptr);
    EXPECT_EQ(member->getType(static_cast<Zizuz::PBase*>(classless)), Zizuz::getPBaseClassDescriptor());

    // The object model builds loaded instances referring to PBase.
    alignas(PBinderValueWrapperPointer) unsigned char storage[sizeof(PBinderValueWrapperPointer)];
    // Constructs in raw stack memory as the object model does, without the factory. The result
    // must hold before the storage may be read as a wrapper.
    ASSERT_TRUE(descriptor->constructInstance(storage));
    auto* loaded = reinterpret_cast<PBinderValueWrapperPointer*>(storage);
    EXPECT_EQ(loaded->getWrappedType(), Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(loaded->m_pointer, nullptr);
    // The storage is a plain array, so the destructor has to be called by hand and nothing is
    // freed.
    loaded->~PBinderValueWrapperPointer();
}

// first and next walk the entries in list order, so these checks fix the order as well as the
// names.
TEST_F(BinderValueWrapper, ClassesRegisterTheirMembersAndMethods) {
    PClassDescriptor* base = PBinderValueWrapper::getStaticClassDescriptor();
    EXPECT_TRUE(base->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_EQ(base->m_parent, Zizuz::getPBaseClassDescriptor());
    ASSERT_NE(base->m_methods.first(), nullptr);
    EXPECT_STREQ(base->m_methods.first()->m_name, "getClassDescriptorDynamic");
    PClassDescriptor* typed = Zizuz::PBinderValueWrapperDouble::getStaticClassDescriptor();
    EXPECT_EQ(typed->m_parent, base);
    ASSERT_NE(typed->m_dataMembers.first(), nullptr);
    EXPECT_STREQ(typed->m_dataMembers.first()->m_name, "m_value");
    EXPECT_EQ(typed->m_dataMembers.next(typed->m_dataMembers.first()), nullptr) << "exactly one member";
    EXPECT_EQ(static_cast<Zizuz::PClassDataMember*>(typed->m_dataMembers.first())->m_type, PTypeOf<double>::get());
    PClassDescriptor* pointer = PBinderValueWrapperPointer::getStaticClassDescriptor();
    EXPECT_STREQ(pointer->m_methods.first()->m_name, "getWrappedType");
    EXPECT_STREQ(pointer->m_dataMembers.first()->m_name, "m_pointer");
    EXPECT_STREQ(pointer->m_dataMembers.next(pointer->m_dataMembers.first())->m_name, "m_class");
}

class BinderValueWrapperScript : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        // Runs before the base SetUp, so that the binder classes are registered by the time the
        // script context is prepared.
        ZizuzTest::ensureBinderTestsStarted();
        ScriptTest::SetUp();
    }
    PCluster m_cluster;
};

TEST_F(BinderValueWrapperScript, ScriptsAskAWrapperForItsClassAndType) {
    PBinderValueWrapper* number = PBinderValueWrapper::createForType(PTypeOf<float>::get(), m_cluster);
    PBinderValueWrapper* object =
        PBinderValueWrapper::createPointerWrapper(ZizuzTest::PTestCircle::getStaticClassDescriptor(), m_cluster);
    // The script gets the wrapper as the abstract base, so the answer PBinderValueWrapperFloat
    // below can only come from the object itself.
    setObject("number", number, PBinderValueWrapper::getStaticClassDescriptor());
    setObject("object", object, PBinderValueWrapperPointer::getStaticClassDescriptor());
    EXPECT_TRUE(boolean("number:getClassDescriptorDynamic() == Zizuz.PBinderValueWrapperFloat"));
    EXPECT_TRUE(boolean("object:getClassDescriptorDynamic() == Zizuz.PBinderValueWrapperPointer"));
    EXPECT_TRUE(boolean("object:getWrappedType() == Zizuz.PTestCircle"));
    // A null descriptor must reach the script as nil, not as an object around a null pointer.
    static_cast<PBinderValueWrapperPointer*>(object)->m_class = nullptr;
    EXPECT_EQ(typeOf("object:getWrappedType()"), "nil");
}

}  // namespace
