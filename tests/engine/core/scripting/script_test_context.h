// A script context for tests, with the reflection started (the reflection
// test classes, the caller test class and the vector-math classes), and
// helpers that run chunks and read results.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"

namespace ZizuzTest {

// Registers the test classes and starts the object model once per process.
void ensureScriptTestsStarted();

class ScriptTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Runs source; "" on success with the chunk's results left on the stack,
    // else the error message (popped).
    std::string run(const std::string& source);
    // Runs "return <expression>" and answers the result as a number; the
    // stack is left as it was.
    double number(const std::string& expression);
    bool boolean(const std::string& expression);
    std::string text(const std::string& expression);
    // The Lua type name of the expression's value.
    std::string typeOf(const std::string& expression);
    // Sets a global to an engine object by its native address and class.
    void setObject(const char* name, void* object, Zizuz::PClassDescriptor* descriptor);
    template <class T>
    void setObject(const char* name, T* object) {
        setObject(name, object, T::getStaticClassDescriptor());
    }

    lua_State* m_context = nullptr;
};

}  // namespace ZizuzTest
