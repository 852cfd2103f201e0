// The script test context.
#include "tests/engine/core/scripting/script_test_context.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/core/scripting/utility_scripting.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/serialization/asset_reference.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {

// The work sits in the initializer of a local static, so it runs on the first call and later calls
// return at once. What it registers outlives the single test.
void ensureScriptTestsStarted() {
    static const bool started = [] {
        registerCallerTestClasses();
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::getVector2ClassDescriptor(), Zizuz::getVector3ClassDescriptor(),
            Zizuz::getVector4ClassDescriptor(), Zizuz::getPoint3ClassDescriptor(),
            Zizuz::getQuatClassDescriptor(),    Zizuz::getMatrix3ClassDescriptor(),
            Zizuz::getMatrix4ClassDescriptor(), Zizuz::getPMatrix4ClassDescriptor(),
            Zizuz::PTimer::getStaticClassDescriptor(),
            Zizuz::PRandom::PRandomGenerator::getStaticClassDescriptor(),
        };
        for (Zizuz::PClassDescriptor* descriptor : classes) {
            // A class that is registered already is passed over, so that it is not initialized
            // twice.
            if (!descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagRegistered)) {
                descriptor->initializeClass();
            }
        }
        Zizuz::initializeObjectModelClasses();
        Zizuz::PAssetReference::getStaticClassDescriptor()->initializeClass();
        Zizuz::PAssetReference::initializeRegistryLock();
        // The script classes, the library modules of require and the resolver.
        Zizuz::PResult scripting = Zizuz::PScripting::getUtilityScripting().initialize();
        ensureReflectionStarted();
        return scripting == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

// The classes are started before the context is created, so its scripts can rely on them. A failed
// ASSERT here leaves m_context null.
void ScriptTest::SetUp() {
    ensureScriptTestsStarted();
    m_context = Zizuz::PScripting::createScriptContext();
    ASSERT_NE(m_context, nullptr);
}

void ScriptTest::TearDown() {
    Zizuz::PScripting::destroyScriptContext(m_context);
}

std::string ScriptTest::run(const std::string& source) {
    // The call runs only if the load succeeded; a failure of either leaves one error value on the
    // stack. The "=" in the chunk name makes Lua use the rest as it stands, so messages begin with
    // "test:".
    if (luaL_loadbuffer(m_context, source.data(), source.size(), "=test") != LUA_OK ||
        lua_pcall(m_context, 0, LUA_MULTRET, 0) != LUA_OK) {
        // Null when the error value is neither a string nor a number, as after error({}).
        const char* message = lua_tostring(m_context, -1);
        std::string error = message != nullptr ? message : "(no message)";
        lua_pop(m_context, 1);
        return error;
    }
    return "";
}

double ScriptTest::number(const std::string& expression) {
    int top = lua_gettop(m_context);
    std::string error = run("return " + expression);
    EXPECT_EQ(error, "") << expression;
    // With several results the last one counts: "1, 2" gives 2. An error, no result or a value
    // that is not a number gives 0.
    double value = error.empty() && lua_gettop(m_context) > top ? lua_tonumber(m_context, -1) : 0.0;
    lua_settop(m_context, top);
    return value;
}

bool ScriptTest::boolean(const std::string& expression) {
    int top = lua_gettop(m_context);
    std::string error = run("return " + expression);
    EXPECT_EQ(error, "") << expression;
    // Lua's rule of truth applies: nil and false are false, while 0 and an empty string are true.
    bool value = error.empty() && lua_gettop(m_context) > top && lua_toboolean(m_context, -1) != 0;
    lua_settop(m_context, top);
    return value;
}

std::string ScriptTest::text(const std::string& expression) {
    int top = lua_gettop(m_context);
    std::string error = run("return " + expression);
    EXPECT_EQ(error, "") << expression;
    const char* value = error.empty() && lua_gettop(m_context) > top ? lua_tostring(m_context, -1) : nullptr;
    // Copied before the stack is cut back, since the characters belong to Lua and may go once the
    // value is popped.
    std::string result = value != nullptr ? value : "(not a string)";
    lua_settop(m_context, top);
    return result;
}

std::string ScriptTest::typeOf(const std::string& expression) {
    int top = lua_gettop(m_context);
    std::string error = run("return " + expression);
    EXPECT_EQ(error, "") << expression;
    // A call that returns nothing gives "no value", which keeps it apart from one that returns
    // nil.
    std::string result = !error.empty()                 ? "(error)"
                         : lua_gettop(m_context) == top ? "no value"
                                                        : luaL_typename(m_context, -1);
    lua_settop(m_context, top);
    return result;
}

void ScriptTest::setObject(const char* name, void* object, Zizuz::PClassDescriptor* descriptor) {
    // Scripts work with base pointers, so the class offset is added to the native address. Null
    // stays null; with the offset added it would look like an object.
    void* basePointer = object != nullptr ? static_cast<unsigned char*>(object) + descriptor->m_offsetToBase : nullptr;
    Zizuz::PScripting::pushZizuzObject(m_context, basePointer, descriptor);
    lua_setglobal(m_context, name);
}

}  // namespace ZizuzTest
