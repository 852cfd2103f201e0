/*
 * Checks script contexts that live in a memory block of fixed size and can be set back to their
 * initial image. The order of use is create, run scripts, restore between runs, and release at the
 * end. One test shows that a restore removes globals and stack values, the other that running out
 * of the block is an ordinary Lua error after which the context can be restored and used again.
 */
#include "engine/core/scripting/pooled_context.h"

#include <gtest/gtest.h>

#include "engine/core/scripting/lua_api.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using Zizuz::PScripting::PPooledScriptContext;

// Results or the error message stay on the stack for the caller to read at -1. A source that does
// not compile is reported with its load status and does not run.
int run(lua_State* context, const char* source) {
    int status = luaL_loadstring(context, source);
    return status != LUA_OK ? status : lua_pcall(context, 0, LUA_MULTRET, 0);
}

TEST(PooledScriptContext, RestoringTheImageForgetsEverythingARunDid) {
    ZizuzTest::ensureScriptTestsStarted();
    PPooledScriptContext pooled;
    ASSERT_EQ(Zizuz::PScripting::createPooledScriptContext(pooled, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(pooled.m_context, nullptr);
    EXPECT_LT(pooled.m_image.count(), pooled.m_block.count()) << "only the used front is kept";
    lua_State* context = pooled.m_context;
    // The context pointer is fetched once and stays valid across restores. The first round fills
    // the block, and the assert in the next two fails if leftover survived.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(run(context,
                                "assert(leftover == nil)\n"
                                "leftover = {}\n"
                                "for i = 1, 500 do leftover[i] = string.rep('x', i % 50) .. i end\n"
                                "return Vector(1, 2, 3):dot3(Vector(1, 1, 1))"),
                  LUA_OK)
            << lua_tostring(context, -1);
        EXPECT_EQ(lua_tonumber(context, -1), 6.0);
        Zizuz::PScripting::restorePooledScriptContext(pooled);
    }
    // Each round left its result on the stack, and the restore removed that as well.
    EXPECT_EQ(lua_gettop(context), 0);
    Zizuz::PScripting::releasePooledScriptContext(pooled);
    EXPECT_EQ(pooled.m_context, nullptr);
}

TEST(PooledScriptContext, AScriptThatOutgrowsItsBlockFailsInsideTheContext) {
    ZizuzTest::ensureScriptTestsStarted();
    PPooledScriptContext pooled;
    // 0x1000 is 4096 bytes, which is refused as too small. The same pooled object can then be used
    // for a proper creation.
    ASSERT_EQ(Zizuz::PScripting::createPooledScriptContext(pooled, 0x1000), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    ASSERT_EQ(Zizuz::PScripting::createPooledScriptContext(pooled, Zizuz::PScripting::kMinimumPooledContextSize),
              Zizuz::ZE_RESULT_NO_ERROR);
    // The table outgrows the smallest permitted block. lua_pcall reports this as a status, so the
    // host carries on.
    EXPECT_EQ(run(pooled.m_context, "local t = {} for i = 1, 1e6 do t[i] = i end"), LUA_ERRMEM);
    Zizuz::PScripting::restorePooledScriptContext(pooled);
    EXPECT_EQ(run(pooled.m_context, "return 1 + 1"), LUA_OK);
    EXPECT_EQ(lua_tonumber(pooled.m_context, -1), 2.0);
    Zizuz::PScripting::releasePooledScriptContext(pooled);
}

}  // namespace
