/*
 * Tests pushArgumentsFromSlots, which turns a row of 64-bit argument words into values on the Lua
 * stack. A parallel list of types, ended by a null entry, tells how each word is to be read. The
 * tests pack their words with slot(), push them, and then either read the stack back or call a
 * script function with them.
 */
#include "engine/core/scripting/varargs_arguments.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/type_default.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCaller;
using Zizuz::PType;
using Zizuz::PTypeOf;

using VarargsArguments = ScriptTest;

// Copies the bytes of a value to the start of a zeroed word. T may have at most eight bytes, or
// the memcpy would run past the word. An int of -3 is not sign-extended to 64 bits, so the reader
// has to take the width from the type list.
template <class T>
std::uint64_t slot(T value) {
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof(value));
    return word;
}

TEST_F(VarargsArguments, EverySlotBecomesOneValueAtItsOwnWidth) {
    PTestScalars scalars;
    PType* const types[] = {
        PTypeOf<bool>::get(),  PTypeOf<char>::get(),   PTypeOf<unsigned short>::get(),
        PTypeOf<int>::get(),   PTypeOf<float>::get(),  PCaller::markReference(Zizuz::getPBaseClassDescriptor()),
        PCaller::markReference(Zizuz::getPBaseClassDescriptor()), nullptr,
    };
    // The bool, char and short travel as 32-bit ints and the float as a double, which are the
    // promotions C applies to variadic arguments.
    const std::uint64_t arguments[] = {
        slot<std::int32_t>(1), slot<std::int32_t>(-3), slot<std::int32_t>(0x12345), slot<std::int32_t>(16777217),
        slot(0.1),             slot<void*>(static_cast<Zizuz::PBase*>(&scalars)), slot<void*>(nullptr),
    };
    EXPECT_EQ(Zizuz::PScripting::pushArgumentsFromSlots(m_context, types, arguments), 7);
    ASSERT_EQ(lua_gettop(m_context), 7);
    EXPECT_TRUE(lua_toboolean(m_context, 1));
    EXPECT_EQ(lua_tonumber(m_context, 2), -3.0) << "a char is signed";
    EXPECT_EQ(lua_tonumber(m_context, 3), 0x2345) << "an unsigned short keeps 16 bits";
    // 16777217 is 2^24 + 1, which a float cannot hold, so the expected 16777216 shows that an int
    // passes through single precision.
    EXPECT_EQ(lua_tonumber(m_context, 4), 16777216.0);
    EXPECT_EQ(lua_tonumber(m_context, 5), static_cast<double>(0.1f)) << "a float arrives as a double";
    const Zizuz::PScripting::PZizuzObject* object = Zizuz::PScripting::toZizuzObject(m_context, 6);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_object, &scalars);
    EXPECT_EQ(object->m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    EXPECT_TRUE(lua_isnil(m_context, 7));
    lua_settop(m_context, 0);
}

TEST_F(VarargsArguments, ATypeThatCannotCrossKeepsItsPositionAsNil) {
    RecordingSink sink;
    // The class descriptor in the middle is not wrapped by markReference, so it does not stand for
    // an object pointer and its word cannot be pushed as one.
    PType* const types[] = {PTypeOf<int>::get(), PTestScalars::getStaticClassDescriptor(), PTypeOf<int>::get(), nullptr};
    const std::uint64_t arguments[] = {slot<std::int32_t>(1), slot<std::int32_t>(0), slot<std::int32_t>(3)};
    ASSERT_EQ(run("function sum(a, b, c) return a + (b or 10) + c end"), "");
    lua_getglobal(m_context, "sum");
    int pushed = Zizuz::PScripting::pushArgumentsFromSlots(m_context, types, arguments);
    EXPECT_EQ(pushed, 3) << "the call is told exactly what was pushed";
    ASSERT_EQ(lua_pcall(m_context, pushed, 1, 0), LUA_OK) << lua_tostring(m_context, -1);
    // 1 + 10 + 3 = 14, because a nil b falls back to 10. If the second argument were dropped
    // instead, 3 would become b and adding the nil c would raise an error.
    EXPECT_EQ(lua_tonumber(m_context, -1), 14.0) << "the third argument stays third";
    lua_settop(m_context, 0);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Unable to copy argument 2 from varargs list to context\n");
    EXPECT_EQ(sink.levels()[0], 1u);
}

}  // namespace
