/*
 * Checks which script and context a callback handler yields: a handler object that is itself a
 * script answers for itself, while an object of another class needs the installed supplier. The
 * supplier is process-wide state, so the second test installs it, reads through it and takes it
 * out again.
 */
#include "engine/core/scripting/script_callback_handler.h"

#include <gtest/gtest.h>

#include "engine/core/scripting/script.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using Zizuz::PScripting::PScript;
using Zizuz::PScripting::PScriptCallbackHandler;
using ZizuzTest::PTestBox;
using ZizuzTest::PTestShape;

PScript g_suppliedScript;
// The script's address doubles as a context value. The tests only compare it, so no Lua state has
// to exist.
lua_State* const g_suppliedContext = reinterpret_cast<lua_State*>(&g_suppliedScript);

// The supplier names PTestShape; the test expects it to serve a PTestBox handler but not a
// PTestVector one.
const Zizuz::PScripting::PScriptSupplier kShapes{
    &PTestShape::getStaticClassDescriptor,
    [](Zizuz::PBase*) { return &g_suppliedScript; },
    [](Zizuz::PBase*) { return g_suppliedContext; },
};

TEST(ScriptCallbackHandler, AScriptHandlesItsOwnCallbacks) {
    ZizuzTest::ensureScriptTestsStarted();
    PScriptCallbackHandler handler;
    EXPECT_EQ(handler.m_handler.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(handler.getScript(), nullptr);
    PScript script;
    handler.m_handler = Zizuz::PTypedObject(&script, PScript::getStaticClassDescriptor());
    EXPECT_EQ(handler.getScript(), &script);
    EXPECT_EQ(handler.getScriptContext(), nullptr) << "a script has no private context";
}

TEST(ScriptCallbackHandler, OtherHandlersNeedTheSupplierOfTheirClass) {
    ZizuzTest::ensureScriptTestsStarted();
    PTestBox box;
    PScriptCallbackHandler handler;
    handler.m_handler = Zizuz::PTypedObject(&box, PTestBox::getStaticClassDescriptor());
    EXPECT_EQ(handler.getScript(), nullptr);
    EXPECT_EQ(handler.getScriptContext(), nullptr);
    Zizuz::PScripting::setScriptSupplier(&kShapes);
    EXPECT_EQ(handler.getScript(), &g_suppliedScript);
    EXPECT_EQ(handler.getScriptContext(), g_suppliedContext);
    ZizuzTest::PTestVector vector;
    handler.m_handler = Zizuz::PTypedObject(&vector, ZizuzTest::PTestVector::getStaticClassDescriptor());
    EXPECT_EQ(handler.getScript(), nullptr) << "not of the supplying class";
    // The supplier is a global pointer: left in place, it would still answer in tests that run
    // later in this process.
    Zizuz::PScripting::setScriptSupplier(nullptr);
}

}  // namespace
