/*
 * Runs reflected script methods through their callers, which take untyped arguments and store an
 * untyped result. A test finds a caller by script name in the counter class's descriptor, hands it
 * either 64-bit varargs slots or a block of pointers, then compares the stored result and the
 * counter's own fields. A false return can mean that nothing ran or that a call ran with nothing
 * stored, so several tests read the call count or total as well. The counter class has to be
 * registered before the reflection starts. The last test uses no fixture and checks what script
 * conversions log while no script hooks are set.
 */
#include "engine/core/caller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/core/script_hooks.h"
#include "engine/core/string_reflection.h"
#include "engine/core/type_default.h"
#include "engine/core/vector_math_reflection.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCaller;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;
using Zizuz::PClassMethod;
using Zizuz::PType;
using Zizuz::PTypeOf;

class Callers : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so both calls must tolerate repeats; the registration
    // does so through a function-local static.
    void SetUp() override {
        registerCallerTestClasses();
        ensureReflectionStarted();
    }

    // Searches the methods first and the static functions second, and returns the first entry
    // whose name matches. Tests that use the result directly rely on the name being registered in
    // describeClass.
    static PCaller* callerOf(const char* name) {
        PClassDescriptor* descriptor = PCallerTestCounter::getStaticClassDescriptor();
        for (auto* list : {&descriptor->m_methods, &descriptor->m_functions}) {
            for (PClassMember* entry = list->first(); entry != nullptr; entry = list->next(entry)) {
                if (std::strcmp(entry->m_name, name) == 0) {
                    // The cast is unchecked: it holds because the entries of both lists are method
                    // entries that carry a caller.
                    return static_cast<PClassMethod*>(entry)->m_caller;
                }
            }
        }
        return nullptr;
    }

    // The object's base pointer, as native callers pass it.
    void* base() { return static_cast<Zizuz::PBase*>(&m_counter); }

    // A slot for varargs results: a first word, then the value.
    struct PResultSlot {
        // Starts as all ones so that a test can tell a refused store from a completed one: a
        // stored result sets this word to 0, a refused one leaves it as it was. The 16 value bytes
        // are enough for the largest result read here, a typed object with its object pointer at 0
        // and its descriptor at 8.
        std::uint64_t m_first = 0xFFFFFFFFFFFFFFFFull;
        unsigned char m_value[16] = {};
    };

    // The test framework builds a new fixture for each test, so totals and call counts start at
    // zero.
    PCallerTestCounter m_counter;
};

// A method's argument list starts with its class, so its first parameter is at index 1, while a
// static function's first parameter is at index 0. Pointers and references are both listed as the
// pointed-to type with the reference mark, and results follow the same rule.
TEST_F(Callers, ListTheClassAndParametersWithReferenceMarks) {
    PCaller* setTarget = callerOf("setTarget");
    ASSERT_NE(setTarget, nullptr);
    PType* const* types = setTarget->getArgumentTypes();
    ASSERT_EQ(PCaller::countTypes(types), 2u);
    EXPECT_EQ(types[0], PCaller::markReference(PCallerTestCounter::getStaticClassDescriptor())) << "the class first";
    EXPECT_EQ(types[1], PCaller::markReference(PTestScalars::getStaticClassDescriptor()));
    EXPECT_EQ(setTarget->getReturnType(), nullptr) << "no result";

    PType* const* passThrough = callerOf("passThrough")->getArgumentTypes();
    EXPECT_EQ(passThrough[1], Zizuz::PTypedObject::getStaticClassDescriptor()) << "a value is not marked";
    EXPECT_EQ(callerOf("passThrough")->getReturnType(), Zizuz::PTypedObject::getStaticClassDescriptor());
    EXPECT_EQ(callerOf("setLabel")->getArgumentTypes()[1], PCaller::markReference(PTypeOf<char>::get()))
        << "a C string is a marked char";
    EXPECT_EQ(callerOf("boxId")->getArgumentTypes()[1], PCaller::markReference(PTestBox::getStaticClassDescriptor()))
        << "a const reference";
    EXPECT_EQ(callerOf("boxId")->getReturnType(), PTypeOf<std::uint32_t>::get());
    EXPECT_EQ(callerOf("check")->getReturnType(), Zizuz::getPResultType());
    EXPECT_EQ(callerOf("self")->getReturnType(), PCaller::markReference(PCallerTestCounter::getStaticClassDescriptor()));
    EXPECT_EQ(callerOf("offset")->getArgumentTypes()[1], PCaller::markReference(Zizuz::getVector3ClassDescriptor()));
    EXPECT_EQ(callerOf("offset")->getReturnType(), Zizuz::getVector3ClassDescriptor());
    PType* const* twice = callerOf("twice")->getArgumentTypes();
    ASSERT_EQ(PCaller::countTypes(twice), 1u) << "a function lists only its parameters";
    EXPECT_EQ(twice[0], PTypeOf<std::int32_t>::get());
    EXPECT_EQ(PCaller::countTypes(callerOf("greeting")->getArgumentTypes()), 0u);
    int adds = 0;
    PClassDescriptor* descriptor = PCallerTestCounter::getStaticClassDescriptor();
    // describeClass registers "add" twice, the second time for reset. Finding one match in the
    // list shows that callerOf("add") still runs the real add.
    for (PClassMember* entry = descriptor->m_methods.first(); entry != nullptr; entry = descriptor->m_methods.next(entry)) {
        adds += std::strcmp(entry->m_name, "add") == 0 ? 1 : 0;
    }
    EXPECT_EQ(adds, 1) << "a second entry of a name stays unlinked";
}

TEST_F(Callers, VarargsTakeOneSlotPerArgumentAndStoreTheExpectedResult) {
    PResultSlot slot;
    // An argument fills a whole 64-bit slot even when its parameter is a 32-bit integer.
    const std::uint64_t amount[] = {5};
    PCaller* add = callerOf("add");
    ASSERT_TRUE(add->callWithVarargs(base(), PTypeOf<std::int32_t>::get(), &slot, amount));
    EXPECT_EQ(slot.m_first, 0u);
    std::int32_t total = 0;
    // Copying the bytes out avoids reading the character buffer through a pointer to another type.
    std::memcpy(&total, slot.m_value, sizeof(total));
    EXPECT_EQ(total, 5);
    EXPECT_EQ(m_counter.m_total, 5);

    double factor = 0.5;
    double value = 6.0;
    // The slots carry the bit patterns of the doubles, not their values converted to integers. The
    // caller narrows them to the float parameters, giving 6.0 * 0.5 = 3.0.
    std::uint64_t floats[2];
    std::memcpy(&floats[0], &value, sizeof(value));
    std::memcpy(&floats[1], &factor, sizeof(factor));
    PResultSlot scaled;
    ASSERT_TRUE(callerOf("scaled")->callWithVarargs(base(), PTypeOf<float>::get(), &scaled, floats))
        << "floats arrive as doubles, as variable arguments pass them";
    float product = 0.0f;
    std::memcpy(&product, scaled.m_value, sizeof(product));
    EXPECT_EQ(product, 3.0f);

    const std::uint64_t six[] = {1, 2, 3, 4, 5, 6};
    PResultSlot sum;
    // A static function needs no object, so null is accepted here, unlike for a method. The six
    // slots add up to 1 + 2 + 3 + 4 + 5 + 6 = 21.
    ASSERT_TRUE(callerOf("sumOfSix")->callWithVarargs(nullptr, PTypeOf<std::int32_t>::get(), &sum, six));
    std::memcpy(&total, sum.m_value, sizeof(total));
    EXPECT_EQ(total, 21);
}

TEST_F(Callers, VarargsStoreNothingForAnotherExpectedTypeOrANullObject) {
    // The same slot serves as the bool true for check and as the amount 1 for add.
    const std::uint64_t valid[] = {1};
    PResultSlot slot;
    EXPECT_FALSE(callerOf("check")->callWithVarargs(base(), PTypeOf<bool>::get(), &slot, valid))
        << "a bool is not a result code";
    EXPECT_EQ(slot.m_first, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_TRUE(callerOf("check")->callWithVarargs(base(), Zizuz::getPResultType(), &slot, valid));
    // The method runs before the missing slot matters: the call count goes from 0 to 1 and the
    // total becomes 1, although the caller answers false.
    EXPECT_FALSE(callerOf("add")->callWithVarargs(base(), PTypeOf<std::int32_t>::get(), nullptr, valid))
        << "no slot, but the call ran";
    EXPECT_EQ(m_counter.m_calls, 1);
    EXPECT_FALSE(callerOf("add")->callWithVarargs(nullptr, PTypeOf<std::int32_t>::get(), &slot, valid));
    EXPECT_EQ(m_counter.m_calls, 1) << "a null object is not called";
    // False here means that there was no result, not that the call was skipped: reset takes the
    // total from 1 back to 0.
    EXPECT_FALSE(callerOf("reset")->callWithVarargs(base(), nullptr, &slot, valid)) << "no result to store";
    EXPECT_EQ(m_counter.m_total, 0);
}

TEST_F(Callers, VarargsCannotCarryObjectsByValue) {
    RecordingSink sink;
    PResultSlot slot;
    PTestCircle circle;
    // The slot's content does not matter, because the caller passes a default typed object in
    // place of the argument.
    const std::uint64_t nothing[] = {0};
    ASSERT_TRUE(callerOf("passThrough")->callWithVarargs(base(), Zizuz::PTypedObject::getStaticClassDescriptor(), &slot,
                                                         nothing));
    // Starts at a real object, so the null seen below has to come from the slot. The slot's bytes
    // begin as zero, so it is the descriptor at offset 8 that proves a default object was written.
    Zizuz::PBase* object = &circle;
    std::memcpy(&object, slot.m_value, sizeof(object));
    EXPECT_EQ(object, nullptr) << "the default typed object";
    PClassDescriptor* descriptor = nullptr;
    std::memcpy(&descriptor, slot.m_value + 8, sizeof(descriptor));
    EXPECT_EQ(descriptor, Zizuz::getPBaseClassDescriptor());
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines().back(), "Returning default instance since objects cannot be passed via varargs.\n");
    EXPECT_EQ(sink.levels().back(), 1u);
}

// A block holds one pointer per argument. For a value parameter it is the address of the value;
// for a pointer or reference parameter it is that pointer itself, with no further level of
// indirection.
TEST_F(Callers, ArgumentBlocksHoldAddressesOfValuesAndPointersThemselves) {
    std::int32_t amount = 9;
    void* addArguments[] = {&amount};
    std::int32_t result = 0;
    ASSERT_TRUE(callerOf("add")->callWithArguments(base(), addArguments, &result));
    EXPECT_EQ(result, 9);
    // The call still runs without a result address, so the total goes from 9 to 18.
    EXPECT_FALSE(callerOf("add")->callWithArguments(base(), addArguments, nullptr)) << "no result address";
    EXPECT_EQ(m_counter.m_total, 18);

    PTestScalars target;
    void* targetArguments[] = {&target};
    // A method without a result answers false even though it ran, so the stored target is what
    // proves the call.
    EXPECT_FALSE(callerOf("setTarget")->callWithArguments(base(), targetArguments, &result));
    EXPECT_EQ(m_counter.m_target, &target);
    PTestScalars* answered = nullptr;
    // The method takes no parameters; the single null entry just gives the call a block to point
    // to.
    void* none[] = {nullptr};
    ASSERT_TRUE(callerOf("target")->callWithArguments(base(), none, &answered));
    EXPECT_EQ(answered, &target);

    char text[] = "from a block";
    void* labelArguments[] = {text};
    // The return value is ignored because setLabel has no result; the copied label shows that the
    // text arrived.
    callerOf("setLabel")->callWithArguments(base(), labelArguments, nullptr);
    EXPECT_STREQ(m_counter.m_label, "from a block");

    Zizuz::Math::Vector3 by(1.0f, 1.0f, 1.0f);
    void* offsetArguments[] = {&by};
    Zizuz::Math::Vector3 moved;
    ASSERT_TRUE(callerOf("offset")->callWithArguments(base(), offsetArguments, &moved));
    // The counter's offset has z = 3, so adding 1 gives 4.
    EXPECT_EQ(moved.getZ(), 4.0f);
    EXPECT_FALSE(callerOf("add")->callWithArguments(nullptr, addArguments, &result)) << "a null object";
}

TEST(ScriptConversionsWithoutTheBridge, LogThatTheTypeCannotConvert) {
    registerCallerTestClasses();
    ensureReflectionStarted();
    // The logged fallback is what runs without hooks, so the test stops here if a script library
    // has installed them.
    ASSERT_EQ(Zizuz::getScriptHooks(), nullptr) << "no script library in this program";
    RecordingSink sink;
    std::int32_t value = 0;
    PTypeOf<std::int32_t>::get()->getValueFromScriptContext(nullptr, &value);
    PTestScalars* pointer = nullptr;
    PTestScalars::getStaticClassDescriptor()->putPointerToScriptContext(nullptr, reinterpret_cast<void**>(&pointer));
    PTestVector vector;
    PTestVector::getStaticClassDescriptor()->getValueFromScriptContext(nullptr, &vector);
    Zizuz::getVector3ClassDescriptor()->putValueToScriptContext(nullptr, &vector);
    std::vector<std::string> lines = sink.lines();
    ASSERT_EQ(lines.size(), 4u);
    // Each line names the conversion that was asked for and the registered type name, which can
    // differ from the C++ one: std::int32_t appears as PInt32.
    EXPECT_EQ(lines[0], "Type::getValueFromScriptContext: Not implemented for 'PInt32' type");
    EXPECT_EQ(lines[1], "Type::putPointerToScriptContext: Not implemented for 'PTestScalars' type");
    EXPECT_EQ(lines[2], "Type::getValueFromScriptContext: Not implemented for 'PTestVector' type");
    EXPECT_EQ(lines[3], "Type::putValueToScriptContext: Not implemented for 'Vector3' type");
    // These messages use level 3, while the default-instance notice for varargs uses level 1.
    EXPECT_EQ(sink.levels()[0], 3u);
}

}  // namespace
