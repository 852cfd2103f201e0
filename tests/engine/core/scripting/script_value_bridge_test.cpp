/*
 * Checks how values pass between reflected engine objects and Lua, both through member access in
 * scripts and through direct calls on class descriptors. In the usual path a test makes a native
 * object a Lua global with setObject, runs a chunk that reads or assigns members, and then
 * compares the native memory, the Lua result or the error text. The globals refer to the native
 * objects without owning them, so an object has to live as long as scripts use it. The last
 * fixture builds a class at run time and checks the same conversions for its inherited and its
 * added members.
 */
#include "engine/core/scripting/script_value_bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/string_reflection.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;
using Zizuz::PString;

using ReflectedValues = ScriptTest;

// A Lua number is first rounded to a 32-bit float, then cut to an integer whose low bits fill the
// member. So 300 in a char keeps 300 - 256 = 44, and -1 in an unsigned short gives 65535.
TEST_F(ReflectedValues, ScalarsAreReadThroughFloatAndTruncated) {
    PTestScalars scalars;
    setObject("s", &scalars);
    // All in one chunk, so an error in one assignment would also stop those after it; the empty
    // result shows that each was accepted.
    ASSERT_EQ(run("s.m_flag = 0 s.m_int = 2.9 s.m_uint = 4294967295 s.m_char = 300 s.m_ushort = -1 "
                  "s.m_short = '7' s.m_long = 1099511627777 s.m_ulong = -1 s.m_byte = {} "
                  "s.m_float = '2.5' s.m_double = 0.1 s.m_word = 5"),
              "");
    EXPECT_TRUE(scalars.m_flag) << "only nil and false are false";
    EXPECT_EQ(scalars.m_int, 2);
    EXPECT_EQ(scalars.m_uint, 0u) << "4294967295 rounds to the float 2^32, whose low 32 bits are 0";
    EXPECT_EQ(scalars.m_char, static_cast<char>(44)) << "the low 8 bits of 300";
    EXPECT_EQ(scalars.m_ushort, 65535u);
    EXPECT_EQ(scalars.m_short, 7) << "a numeric string is converted";
    EXPECT_EQ(scalars.m_long, 1099511627776) << "2^40 + 1 has no float of its own";
    EXPECT_EQ(scalars.m_ulong, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(scalars.m_byte, 0u) << "a table reads as 0";
    EXPECT_EQ(scalars.m_float, 2.5f);
    EXPECT_EQ(scalars.m_double, static_cast<double>(0.1f)) << "the float nearest to 0.1, not 0.1";
    EXPECT_EQ(scalars.m_word.m_low, 5u);
    EXPECT_EQ(scalars.m_word.m_high, 0u);
    // The fraction is cut towards zero: -2.9 gives -2, where rounding down would give -3.
    ASSERT_EQ(run("s.m_int = -2.9 s.m_flag = nil"), "");
    EXPECT_EQ(scalars.m_int, -2);
    EXPECT_FALSE(scalars.m_flag);
}

TEST_F(ReflectedValues, ScalarsArePushedAsFloats) {
    PTestScalars scalars;
    scalars.m_flag = true;
    scalars.m_char = -5;
    scalars.m_byte = 250;
    // 2^24 + 1 lies between two floats and is pushed as 16777216.
    scalars.m_int = 16777217;
    // A multiple of 256 with few enough significant bits for a float, so it arrives exactly.
    scalars.m_uint = 4000000000u;
    scalars.m_long = -3;
    // 2^64 - 1 has no float of its own and is pushed as 2^64.
    scalars.m_ulong = 0xFFFFFFFFFFFFFFFFull;
    scalars.m_double = 0.1;
    // The upper half, 77, does not reach the script.
    scalars.m_word = {9, 77};
    setObject("s", &scalars);
    EXPECT_TRUE(boolean("s.m_flag == true"));
    EXPECT_EQ(number("s.m_char"), -5.0) << "char is sign-extended";
    EXPECT_EQ(number("s.m_byte"), 250.0);
    EXPECT_EQ(number("s.m_int"), 16777216.0);
    EXPECT_EQ(number("s.m_uint"), 4000000000.0);
    EXPECT_EQ(number("s.m_long"), -3.0);
    EXPECT_EQ(number("s.m_ulong"), static_cast<double>(18446744073709551615.0f));
    EXPECT_EQ(number("s.m_double"), static_cast<double>(0.1f));
    EXPECT_EQ(number("s.m_word"), 9.0) << "the low 64 bits";
}

// A pointer member takes an object of its class or nil. Anything else raises a Lua error before
// the member is written.
TEST_F(ReflectedValues, PointersTakeObjectsOfTheClassOrNil) {
    PTestComposite composite;
    PTestScalars target;
    PTestBox box;
    setObject("c", &composite);
    setObject("t", &target);
    setObject("box", &box);
    EXPECT_EQ(typeOf("c.m_target"), "nil") << "a null pointer";
    ASSERT_EQ(run("c.m_target = t"), "");
    EXPECT_EQ(composite.m_target, &target);
    // Reading the member pushes the pointer anew, and the result still compares equal to the
    // global for the same object.
    EXPECT_TRUE(boolean("c.m_target == t"));
    ASSERT_EQ(run("c.m_target = nil"), "");
    EXPECT_EQ(composite.m_target, nullptr);
    EXPECT_NE(run("c.m_target = 3")
                  .find("Unable to obtain object pointer from script - found another type of data instead (Lua type 3)"),
              std::string::npos);
    EXPECT_NE(run("c.m_target = box")
                  .find("Object pointer obtained from script was of type \"PTestBox\" when an object of type "
                        "\"PTestScalars\" was required."),
              std::string::npos);
    // Still null after both refused assignments.
    EXPECT_EQ(composite.m_target, nullptr);
}

// Reading a class member gives the script a reference to the native value, so a change through it
// is seen at once. Assigning to the member copies the value, and the two objects stay separate.
TEST_F(ReflectedValues, AClassValueIsAReferenceInPlaceAndIsCopiedOnAssignment) {
    PTestComposite composite;
    PTestComposite other;
    other.m_position.m_x = 4.0f;
    PTestPlacedVector placed;
    placed.m_y = 6.0f;
    PTestScalars scalars;
    setObject("c", &composite);
    setObject("o", &other);
    setObject("p", &placed);
    setObject("s", &scalars);
    ASSERT_EQ(run("c.m_position.m_x = 5"), "");
    EXPECT_EQ(composite.m_position.m_x, 5.0f) << "the script changed the native value";
    ASSERT_EQ(run("c.m_position = o.m_position"), "");
    EXPECT_EQ(composite.m_position.m_x, 4.0f);
    // The base part of the derived object is what gets copied.
    ASSERT_EQ(run("c.m_position = p"), "") << "a derived object passes for its base class";
    EXPECT_EQ(composite.m_position.m_y, 6.0f);
    // Nil is refused here although a pointer member takes it, since a value held in place cannot
    // be absent.
    EXPECT_NE(run("c.m_position = nil")
                  .find("Object obtained from script was not a Zizuz Object when an object of type \"PTestVector\" "
                        "was required."),
              std::string::npos);
    EXPECT_NE(run("c.m_position = s")
                  .find("Object obtained from script was of type \"PTestScalars\" when an object of type "
                        "\"PTestVector\" was required."),
              std::string::npos);
}

TEST_F(ReflectedValues, EngineStringsAreCopiedTextByText) {
    PTestComposite composite;
    PTestComposite other;
    // Assigned natively, because a Lua string is not accepted for an engine string, as the refusal
    // of 'text' below shows.
    ASSERT_EQ(PString::assign(other.m_label.m_buffer, "named"), Zizuz::ZE_RESULT_NO_ERROR);
    setObject("c", &composite);
    setObject("o", &other);
    EXPECT_EQ(text("o.m_label:c_str()"), "named");
    ASSERT_EQ(run("c.m_label = o.m_label"), "");
    ASSERT_NE(composite.m_label.c_str(), nullptr);
    EXPECT_STREQ(composite.m_label.c_str(), "named");
    EXPECT_NE(composite.m_label.c_str(), other.m_label.c_str()) << "an owned copy";
    EXPECT_TRUE(PString::isOwned(composite.m_label.m_buffer));
    EXPECT_NE(run("c.m_label = 'text'").find("was not a Zizuz Object"), std::string::npos);
    // Each label has a buffer of its own after the copy, so each is released once.
    PString::release(composite.m_label.m_buffer);
    PString::release(other.m_label.m_buffer);
}

TEST_F(ReflectedValues, EnumerationMembersAreIntegers) {
    PTestComposite composite;
    setObject("c", &composite);
    // The value a new object starts with; nothing has been assigned yet.
    EXPECT_EQ(number("c.m_mode"), 1.0);
    ASSERT_EQ(run("c.m_mode = 2"), "");
    EXPECT_EQ(composite.m_mode, PTestMode::Fast);
}

// Reading an array member builds a Lua table, with index 1 for native element 0. Assigning a table
// runs over the native count, not the table's length: missing entries become 0 and surplus ones
// are ignored.
TEST_F(ReflectedValues, ArraysAreTablesOfTheirElementsAndKeepTheirCount) {
    PTestArrays arrays;
    std::uint32_t values[] = {10, 20, 30};
    // The flag shares a word with the count and marks the buffer as not owned, so the array does
    // not free memory that lies on the test's stack.
    arrays.m_values.adopt(values, 3 | Zizuz::PArray<std::uint32_t>::kNotOwned);
    std::uint16_t samples[] = {7, 8};
    // This array is a bare pointer, with its length in a separate member.
    arrays.m_samples = samples;
    arrays.m_sampleCount = 2;
    setObject("a", &arrays);
    EXPECT_EQ(number("#a.m_fixed"), 4.0);
    // Three elements plus the third value, 30, give 33.
    EXPECT_EQ(number("#a.m_values + a.m_values[3]"), 33.0);
    EXPECT_EQ(number("a.m_samples[1] + a.m_samples[2]"), 15.0);
    ASSERT_EQ(run("a.m_fixed = {1, 2}"), "");
    EXPECT_EQ(arrays.m_fixed[0], 1.0f);
    EXPECT_EQ(arrays.m_fixed[1], 2.0f);
    EXPECT_EQ(arrays.m_fixed[2], 0.0f) << "a missing entry reads as nil";
    EXPECT_EQ(arrays.m_fixed[3], 0.0f);
    ASSERT_EQ(run("a.m_fixed = {1, 2, 3, 4, 5, 6}"), "");
    EXPECT_EQ(arrays.m_fixed[3], 4.0f);
    // One entry for three elements: the buffer becomes 7, 0, 0.
    ASSERT_EQ(run("a.m_values = {7}"), "");
    EXPECT_EQ(arrays.m_values.count(), 3u) << "the array keeps its count";
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 0u);
    ASSERT_EQ(run("a.m_fixed = 5"), "") << "a value that is no table changes nothing";
    EXPECT_EQ(arrays.m_fixed[0], 1.0f);
    // corners[2] is native element 1. The table itself is new, but its class elements point into
    // the array, so the change arrives without assigning the table back.
    ASSERT_EQ(run("local corners = a.m_corners corners[2].m_y = 9"), "");
    EXPECT_EQ(arrays.m_corners[1].m_y, 9.0f) << "class elements are references into the array";
}

TEST_F(ReflectedValues, StringArraysHandOutEngineStrings) {
    PTestArrays arrays;
    PString names[2];
    ASSERT_EQ(PString::assign(names[0].m_buffer, "first"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(PString::assign(names[1].m_buffer, "second"), Zizuz::ZE_RESULT_NO_ERROR);
    // The strings belong to the local array, so the count again carries the flag for a buffer that
    // is not owned.
    arrays.m_names.m_count = 2 | Zizuz::PSharray<PString>::kNotOwned;
    arrays.m_names.m_u.m_els = names;
    setObject("a", &arrays);
    EXPECT_EQ(text("a.m_names[1]:c_str() .. ' ' .. a.m_names[2]:c_str()"), "first second");
    // The array lets go of the strings before they are released, so it is not left pointing at
    // released texts.
    arrays.m_names.m_count = 0;
    arrays.m_names.m_u.m_els = nullptr;
    PString::release(names[0].m_buffer);
    PString::release(names[1].m_buffer);
}

TEST_F(ReflectedValues, PointerArraysAreReadAsPointers) {
    PCallerTestCounter counter;
    PTestScalars first;
    PTestScalars third;
    setObject("counter", &counter);
    setObject("first", &first);
    setObject("third", &third);
    // The nil in the middle does not end the list, because the elements are read by index up to
    // the native count.
    ASSERT_EQ(run("counter.m_slots = {first, nil, third}"), "");
    EXPECT_EQ(counter.m_slots[0], &first);
    EXPECT_EQ(counter.m_slots[1], nullptr);
    EXPECT_EQ(counter.m_slots[2], &third);
    EXPECT_TRUE(boolean("counter.m_slots[3] == third and counter.m_slots[2] == nil"));
    // Type 3 is Lua's number type; the message is the one a single pointer member gives.
    EXPECT_NE(run("counter.m_slots = {5}").find("(Lua type 3)"), std::string::npos)
        << "an element is taken by the pointer accessor";
}

TEST_F(ReflectedValues, ConversionsThatCannotReadAValueLogAndLeaveTheStack) {
    RecordingSink sink;
    // A marker at the bottom of the stack, to show how many values each conversion takes.
    lua_pushnumber(m_context, 1);
    PTestArrays arrays;
    PTestShape::getStaticClassDescriptor()->getValueFromScriptContext(m_context, &arrays);
    // The abstract class refuses without taking anything, so the marker is still on top.
    EXPECT_EQ(lua_gettop(m_context), 1);
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines().back(),
              "PClassDescriptorAbstract::getValueFromScriptContext: Getting a value for an abstract class from the "
              "script context is not supported\n");
    sink.clear();
    PTestArrays other;
    setObject("other", &other);
    lua_getglobal(m_context, "other");
    PTestArrays::getStaticClassDescriptor()->getValueFromScriptContext(m_context, &arrays);
    // Two values were on the stack. This conversion takes the object even though the copy is
    // refused, and leaves the marker.
    EXPECT_EQ(lua_gettop(m_context), 1) << "the object was taken";
    ASSERT_FALSE(sink.lines().empty());
    EXPECT_EQ(sink.lines().back(),
              "PClassDescriptorConcrete::getValueFromScriptContext: values of 'PTestArrays' cannot be copied\n");
    lua_settop(m_context, 0);
}

// A class created at load: a PTestVector part and two members of its own.
class LoadedClassValues : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        m_class = new Zizuz::PClassDescriptorDynamic(&m_cluster, "PTestLoadedVector", PTestVector::getStaticClassDescriptor());
        // Both members are added before the first object is created, so that the objects are laid
        // out with them.
        m_count = Zizuz::PClassDescriptorDynamic::createDataMember(m_class, "m_count",
                                                                  Zizuz::PTypeOf<std::uint32_t>::get(), 0, nullptr);
        m_name = Zizuz::PClassDescriptorDynamic::createDataMember(m_class, "m_name", Zizuz::PClassOf<PString>::get(),
                                                                 0, nullptr);
        ASSERT_NE(m_count, nullptr);
        ASSERT_NE(m_name, nullptr);
        // The objects live in the cluster, which frees them in TearDown. The pointers kept here
        // are base pointers, not first bytes.
        m_source = m_cluster.create(1, m_class, 0);
        m_destination = m_cluster.create(1, m_class, 0);
        ASSERT_NE(m_source, nullptr);
        ASSERT_NE(m_destination, nullptr);
    }
    void TearDown() override {
        // The order matters: the texts are reached through the objects and the members, the
        // objects need their class, so texts go first, then the cluster's contents, then the
        // class. The null check covers a SetUp that stopped early.
        for (void* object : {m_source, m_destination}) {
            if (object != nullptr) {
                PString::release(name(object).m_buffer);
            }
        }
        m_cluster.releaseContents();
        delete m_class;
        ScriptTest::TearDown();
    }

    // Takes a base pointer, like the two helpers below; the member finds its own place from there.
    std::uint32_t& count(void* basePointer) { return *static_cast<std::uint32_t*>(m_count->addressIn(basePointer)); }
    PString& name(void* basePointer) { return *static_cast<PString*>(m_name->addressIn(basePointer)); }
    // The PTestVector part begins at the object's first byte, so the start of the object can be
    // used as a PTestVector.
    PTestVector& vectorPart(void* basePointer) { return *static_cast<PTestVector*>(m_class->objectStart(basePointer)); }

    Zizuz::PCluster m_cluster;
    Zizuz::PClassDescriptorDynamic* m_class = nullptr;
    Zizuz::PClassDataMemberDynamic* m_count = nullptr;
    Zizuz::PClassDataMemberDynamic* m_name = nullptr;
    void* m_source = nullptr;
    void* m_destination = nullptr;
};

TEST_F(LoadedClassValues, MembersOfBothPartsAreReachedFromScripts) {
    void* start = m_class->objectStart(m_source);
    // Takes the address of a variable that holds the pointer, not the pointer itself, and expects
    // a native address in it.
    m_class->putPointerToScriptContext(m_context, &start);
    lua_setglobal(m_context, "loaded");
    // m_x comes from the PTestVector part, m_count from the members added at run time.
    ASSERT_EQ(run("loaded.m_x = 3 loaded.m_count = 12"), "");
    EXPECT_EQ(vectorPart(m_source).m_x, 3.0f);
    EXPECT_EQ(count(m_source), 12u);
    lua_getglobal(m_context, "loaded");
    void* read = nullptr;
    // Takes the value off the stack and turns the script's base pointer back into the native
    // address.
    m_class->getPointerFromScriptContext(m_context, &read);
    EXPECT_EQ(read, start) << "native addresses are first bytes";
    EXPECT_EQ(lua_gettop(m_context), 0);
}

TEST_F(LoadedClassValues, AValueIsCopiedFromOneObjectWithItsOwnTexts) {
    vectorPart(m_source).m_z = 8.0f;
    count(m_source) = 5;
    ASSERT_EQ(PString::assign(name(m_source).m_buffer, "loaded"), Zizuz::ZE_RESULT_NO_ERROR);
    // Both calls take native addresses, hence objectStart. The first pushes the value and the
    // second pops it and copies every member into the destination.
    m_class->putValueToScriptContext(m_context, m_class->objectStart(m_source));
    m_class->getValueFromScriptContext(m_context, m_class->objectStart(m_destination));
    EXPECT_EQ(lua_gettop(m_context), 0) << "one value was taken";
    EXPECT_EQ(vectorPart(m_destination).m_z, 8.0f);
    EXPECT_EQ(count(m_destination), 5u);
    ASSERT_NE(name(m_destination).c_str(), nullptr);
    EXPECT_STREQ(name(m_destination).c_str(), "loaded");
    EXPECT_NE(name(m_destination).c_str(), name(m_source).c_str()) << "the text is not shared";
    PTestScalars scalars;
    setObject("scalars", &scalars);
    // A type mismatch raises a Lua error, which needs a protected call around it. The conversion
    // is therefore wrapped in a C function for lua_pcall; the lambda captures nothing, as a Lua C
    // function requires, and gets the class as an argument.
    lua_pushcfunction(m_context, [](lua_State* context) {
        auto* loadedClass = static_cast<Zizuz::PClassDescriptorDynamic*>(lua_touserdata(context, 1));
        // Keeps the two arguments and leaves the object on top, where the conversion looks for its
        // value.
        lua_settop(context, 2);
        // Only gives the call a destination; the test expects the type check to raise an error.
        unsigned char scratch[64];
        loadedClass->getValueFromScriptContext(context, scratch);
        return 0;
    });
    // Argument 1 is the class and argument 2 the object of the wrong class, in the order the
    // function reads them.
    lua_pushlightuserdata(m_context, m_class);
    lua_getglobal(m_context, "scalars");
    ASSERT_NE(lua_pcall(m_context, 2, 0, 0), LUA_OK);
    EXPECT_NE(std::string(lua_tostring(m_context, -1)).find("\"PTestScalars\" when an object of type \"PTestLoadedVector\""),
              std::string::npos);
    lua_settop(m_context, 0);
}

}  // namespace
