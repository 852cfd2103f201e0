// The post-effect manager's script methods called from Lua: an effect by
// index, nil for an empty slot or an index past the list.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "engine/lighting/post_processing/post_effect_manager.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;

// Runs short Lua chunks against a manager with two slots, one holding an effect and one null, and
// expects each chunk to return true. Both utilities are initialised before the script context, the
// manager and the effect are made. Index 0 is the filled slot, 1 the empty one, and 2, equal to
// the list's size, is the first index past the end.
TEST(PostEffectManagerScript, MethodsAnswerByIndexAndNilBeyond) {
    ZizuzTest::ensureScriptTestsStarted();
    ASSERT_EQ(PRendering::getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(getUtilityPostProcessing().initialize(), ZE_RESULT_NO_ERROR);
    lua_State* context = PScripting::createScriptContext();
    ASSERT_NE(context, nullptr);
    PPostEffectManager manager;
    PFXAA fxaa;
    ASSERT_EQ(manager.m_postEffects.resize(2), ZE_RESULT_NO_ERROR);
    manager.m_postEffects[0] = &fxaa;
    manager.m_postEffects[1] = nullptr;
    // The push leaves the object on top of the Lua stack, and lua_setglobal pops it into the name
    // the chunks use.
    PScripting::pushZizuzObject(context, &manager, PPostEffectManager::getStaticClassDescriptor());
    lua_setglobal(context, "manager");
    const char* const checks[] = {
        "return manager:getPostEffect(0) ~= nil",
        "return manager:getPostEffectForScript(0) ~= nil",
        "return manager:getPostEffectClassDescriptor(0) ~= nil",
        "return manager:getObjectAsBase(0) ~= nil",
        "return manager:getObjectType(0) ~= nil",
        "return manager:getPostEffect(1) == nil",
        "return manager:getPostEffect(2) == nil",
        "return manager:getPostEffectForScript(1) == nil",
        "return manager:getPostEffectForScript(2) == nil",
        "return manager:getPostEffectClassDescriptor(2) == nil",
        "return manager:getObjectAsBase(2) == nil",
        "return manager:getObjectType(1) == nil",
    };
    for (const char* check : checks) {
        SCOPED_TRACE(check);
        // On failure luaL_dostring leaves its message on top of the stack, which is what the
        // assertion prints; on success the chunk's boolean lies there instead.
        ASSERT_EQ(luaL_dostring(context, check), LUA_OK) << lua_tostring(context, -1);
        EXPECT_TRUE(lua_toboolean(context, -1));
        // Takes the result off, so that -1 means the next chunk's answer.
        lua_pop(context, 1);
    }
    PScripting::destroyScriptContext(context);
    PRendering::getUtilityRendering().terminate();
}

}  // namespace
