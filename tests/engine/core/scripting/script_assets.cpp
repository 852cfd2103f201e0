// Test scripts compiled in memory.
#include "tests/engine/core/scripting/script_assets.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"

namespace ZizuzTest {
namespace {

// lua_dump may call this several times for one chunk, so the pieces are appended. The size is
// passed on because bytecode can contain zero bytes, and returning 0 lets the dump continue.
int appendChunk(lua_State*, const void* bytes, std::size_t size, void* userData) {
    static_cast<std::string*>(userData)->append(static_cast<const char*>(bytes), size);
    return 0;
}

}  // namespace

// Loading compiles the source without running it and leaves the function on the stack, where
// lua_dump picks it up.
std::string compileChunk(const std::string& source) {
    lua_State* compiler = luaL_newstate();
    std::string chunk;
    EXPECT_EQ(luaL_loadbuffer(compiler, source.data(), source.size(), "=chunk"), LUA_OK)
        << lua_tostring(compiler, -1);
    lua_dump(compiler, &appendChunk, &chunk);
    lua_close(compiler);
    return chunk;
}

std::unique_ptr<Zizuz::PScripting::PScript> makeScript(const std::string& source, const char* sourceName) {
    auto script = std::make_unique<Zizuz::PScripting::PScript>();
    std::string chunk = compileChunk(source);
    EXPECT_EQ(script->m_scriptChunk64.resize(static_cast<std::uint32_t>(chunk.size())), Zizuz::ZE_RESULT_NO_ERROR);
    std::memcpy(script->m_scriptChunk64.begin(), chunk.data(), chunk.size());
    setText(script->m_sourceName, sourceName);
    return script;
}

// Creating the context runs the script, which records its functions in the PScript. The names stay
// there after the context is gone.
void collectFunctionNames(Zizuz::PScripting::PScript& script) {
    lua_State* context = Zizuz::PScripting::createScriptContext(&script);
    ASSERT_NE(context, nullptr);
    Zizuz::PScripting::destroyScriptContext(context);
}

// Returns void because ASSERT_EQ needs it.
void setText(Zizuz::PString& string, const char* text) {
    ASSERT_EQ(Zizuz::PString::assign(string.m_buffer, text), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace ZizuzTest
