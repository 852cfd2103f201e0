/*
 * Checks how a script's require and unrequire turn a module name into a loaded module: the key
 * taken from the name, the list of library modules, the resolver callback and the guard against
 * endless nesting. One fixture installs a resolver that records each file name it is asked for and
 * answers from a map, so a test can see both the result and whether a lookup took place. The other
 * keeps the default resolver and publishes scripts as asset references in its own cluster. Scripts
 * are added or published before the chunk that requires them runs.
 */
#include "engine/core/scripting/script_modules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script.h"
#include "engine/serialization/asset_reference.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PScripting::PScript;

// The name is cut at the first ".lua" and what precedes the last '/' of the rest is dropped, so
// "a/b.lua/c.lua" becomes "a/b" and then "b". A backslash does not separate here, and ".LUA" is
// not taken for the suffix.
TEST(ScriptModuleKey, IsTheFileNameBeforeTheFirstLuaSuffix) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"walker", "walker"},
        {"scripts/ai/walker.lua", "walker"},
        {"walker.lua", "walker"},
        {"a/b.lua/c.lua", "b"},
        {"ai\\walker.lua", "ai\\walker"},
        {"Walker.LUA", "Walker.LUA"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const char* key = nullptr;
        std::size_t length = 0;
        // The key is read by its start and length, not as a terminated text.
        Zizuz::PScripting::getScriptModuleKey(c.name, std::strlen(c.name), &key, &length);
        EXPECT_EQ(std::string(key, length), c.key) << c.name;
    }
}

// Scripts by module file name, handed out by a resolver of the test.
class ScriptModules : public ScriptTest {
protected:
    // userValue is the fixture that SetUp passed in. The name is recorded before the search, so
    // misses show up in m_asked as well.
    static PScript* resolve(const char* fileName, void* userValue) {
        auto* self = static_cast<ScriptModules*>(userValue);
        self->m_asked.push_back(fileName);
        auto found = self->m_scripts.find(fileName);
        return found != self->m_scripts.end() ? found->second.get() : nullptr;
    }

    void SetUp() override {
        ScriptTest::SetUp();
        // Set after the base SetUp, because the first start in the process also initializes the
        // resolver and would replace one set earlier.
        Zizuz::PScripting::setScriptModuleResolver(&resolve, this);
    }
    void TearDown() override {
        // The resolver is not tied to a context and holds a pointer to this fixture, so the
        // default goes back before the fixture is destroyed.
        Zizuz::PScripting::setScriptModuleResolver(&Zizuz::PScripting::findScriptByModuleName, nullptr);
        ScriptTest::TearDown();
    }

    void add(const char* fileName, const std::string& source) { m_scripts[fileName] = makeScript(source, fileName); }

    // Keys carry the ".lua" suffix, since that is the form the resolver is asked for.
    std::map<std::string, std::unique_ptr<PScript>> m_scripts;
    std::vector<std::string> m_asked;
};

TEST_F(ScriptModules, OpensLibraryModulesOnceThroughTheModuleList) {
    EXPECT_EQ(typeOf("math"), "nil");
    EXPECT_EQ(number("require('math').floor(2.5)"), 2.0);
    EXPECT_EQ(typeOf("math"), "table") << "the opened library becomes a global";
    EXPECT_TRUE(boolean("require('math') == math and require('scripts/math.lua') == math"));
    EXPECT_EQ(number("require('bit32').bor(1, 2)"), 3.0);
    // Opened as globals already, so found among the loaded modules.
    EXPECT_TRUE(boolean("require('table') == table"));
    // The library list is searched before the resolver: none of the names above reached it.
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(ScriptModules, AsksTheResolverForTheFileNameWithItsSuffixCaseSensitively) {
    RecordingSink sink;
    EXPECT_EQ(typeOf("require('Walker')"), "nil");
    EXPECT_EQ(typeOf("require('Walker.LUA')"), "nil");
    EXPECT_EQ(typeOf("require('ai/Walker.lua')"), "nil");
    // "Walker" gains the suffix, "Walker.LUA" counts as having none and becomes "Walker.LUA.lua",
    // and "ai/Walker.lua" loses its directory.
    EXPECT_EQ(m_asked, (std::vector<std::string>{"Walker.lua", "Walker.LUA.lua", "Walker.lua"}));
    ASSERT_EQ(sink.lines().size(), 3u);
    EXPECT_EQ(sink.lines()[0], "WARNING: Unable to find module: Walker. \n");
    EXPECT_EQ(sink.levels()[0], 1u);
}

TEST_F(ScriptModules, AModuleScriptPublishesTheGlobalNamedAfterItsFile) {
    // runs counts how often the chunk ran, and the global walker is what require hands back.
    add("walker.lua", "runs = (runs or 0) + 1\nwalker = { speed = 3 }");
    add("quiet.lua", "local nothing = 1");
    RecordingSink sink;
    EXPECT_EQ(number("require('scripts/ai/walker.lua').speed"), 3.0);
    EXPECT_TRUE(boolean("require('walker') == walker and package.loaded.walker == walker"));
    EXPECT_EQ(number("runs"), 1.0) << "a loaded module does not run again";
    EXPECT_EQ(typeOf("require('quiet')"), "nil");
    EXPECT_TRUE(sink.lines().empty()) << "a module without its own global is found all the same";

    // unrequire clears both the global and the package.loaded entry; runs is an ordinary global
    // and survives.
    EXPECT_EQ(run("unrequire('walker.lua')"), "");
    EXPECT_EQ(typeOf("walker"), "nil");
    EXPECT_EQ(typeOf("package.loaded.walker"), "nil");
    // The speed 3 plus the second run, with runs now 2, gives 5.
    EXPECT_EQ(number("require('walker').speed + runs"), 5.0) << "required again, the chunk runs again";
    EXPECT_EQ(run("unrequire('never')"), "");
}

TEST_F(ScriptModules, AFailingModuleGivesNilWithTheScriptsError) {
    add("broken.lua", "error('cannot start')");
    RecordingSink sink;
    EXPECT_EQ(typeOf("require('broken')"), "nil");
    // The script's own error comes first, then the same warning as for a module that was not
    // found.
    ASSERT_EQ(sink.lines().size(), 2u);
    EXPECT_EQ(sink.lines()[0].rfind("Call: lua_pcall failed - error code: 2\n", 0), 0u);
    EXPECT_NE(sink.lines()[0].find("cannot start"), std::string::npos);
    EXPECT_EQ(sink.levels()[0], 3u);
    EXPECT_EQ(sink.lines()[1], "WARNING: Unable to find module: broken. \n");
    // An argument of the wrong type raises a Lua error instead of giving nil.
    EXPECT_NE(run("require({})").find("bad argument #1"), std::string::npos);
}

TEST_F(ScriptModules, TheNestingGuardStopsTheTwentySecondRequireAndRecovers) {
    // Each run requires itself before it sets chain, so no level finds the module loaded. The runs
    // nest 21 deep, the next require is refused, and every level then stores the global depth,
    // which already stands at 21.
    add("chain.lua", "depth = depth + 1\nrequire('chain')\nchain = { depth = depth }");
    RecordingSink sink;
    for (int round = 0; round < 2; ++round) {
        // Without unrequire the second round would get the loaded module back and never reach the
        // guard.
        ASSERT_EQ(run("depth = 0\nunrequire('chain')"), "");
        EXPECT_EQ(number("require('chain').depth"), 21.0) << round;
        std::vector<std::string> lines = sink.lines();
        ASSERT_EQ(lines.size(), 1u) << round;
        EXPECT_EQ(lines[0], "WARNING: Potential recursive require for module: <chain>. Aborting require.\n");
        sink.clear();
    }
    // The count went back to where it started: nothing else is refused.
    EXPECT_TRUE(boolean("require('math') == math"));
    EXPECT_TRUE(sink.lines().empty());
}

TEST_F(ScriptModules, AnEntryWithoutOpenerLeavesTheNameToTheResolver) {
    // With a null opener the entry opens nothing, and the search goes on to the resolver.
    ASSERT_EQ(Zizuz::PScripting::addScriptModule("custom", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    add("custom.lua", "custom = 7");
    EXPECT_EQ(number("require('custom')"), 7.0);
    EXPECT_EQ(m_asked, (std::vector<std::string>{"custom.lua"}));
}

// The default resolver over the asset registry.
class ScriptModuleResolver : public ScriptTest {
protected:
    // The script has an empty source because the lookup tests need only its source name. m_scripts
    // owns it; the returned pointer is for comparison.
    PScript* publish(const char* id, const char* sourceName) {
        m_scripts.push_back(makeScript("", sourceName));
        PScript* script = m_scripts.back().get();
        EXPECT_NE(Zizuz::PAssetReference::createAssetReference(id, script, PScript::getStaticClassDescriptor(),
                                                               &m_cluster),
                  nullptr);
        return script;
    }

    Zizuz::PCluster m_cluster;
    std::vector<std::unique_ptr<PScript>> m_scripts;
};

TEST_F(ScriptModuleResolver, MatchesTheWholeFileNameOrAPathPartIgnoringCase) {
    using Zizuz::PScripting::findScriptByModuleName;
    PScript* sky = publish("test/a#sky", "scripts/skywalker.lua");
    // A match inside a longer file name does not count: the text before it must end at a path
    // separator.
    EXPECT_EQ(findScriptByModuleName("walker.lua", nullptr), nullptr) << "skywalker is no walker";
    EXPECT_EQ(findScriptByModuleName("skywalker.lua", nullptr), sky);
    // Unlike in the module key, a backslash does separate path parts here.
    PScript* walker = publish("test/b#walker", "scripts\\ai\\Walker.lua");
    PScript* plain = publish("test/c#plain", "plain.lua");
    EXPECT_EQ(findScriptByModuleName("walker.lua", nullptr), walker);
    EXPECT_EQ(findScriptByModuleName("WALKER.LUA", nullptr), walker);
    EXPECT_EQ(findScriptByModuleName("ai/walker.lua", nullptr), nullptr) << "'/' against '\\'";
    EXPECT_EQ(findScriptByModuleName("plain.lua", nullptr), plain);
    EXPECT_EQ(findScriptByModuleName("lain.lua", nullptr), nullptr);
    EXPECT_EQ(findScriptByModuleName("", nullptr), nullptr);
    EXPECT_EQ(findScriptByModuleName(nullptr, nullptr), nullptr);
}

TEST_F(ScriptModuleResolver, RequireFindsPublishedScripts) {
    PScript* script = publish("test/d#mover", "data/scripts/mover.lua");
    std::string chunk = compileChunk("Mover = { id = 12 }");
    ASSERT_EQ(script->m_scriptChunk64.resize(static_cast<std::uint32_t>(chunk.size())), Zizuz::ZE_RESULT_NO_ERROR);
    // Replaces the empty chunk from publish with compiled code before require loads it.
    std::memcpy(script->m_scriptChunk64.begin(), chunk.data(), chunk.size());
    // The file mover.lua is found in spite of the capital, while the result is the global Mover,
    // spelled as the chunk sets it.
    EXPECT_EQ(number("require('Mover').id"), 12.0);
}

}  // namespace
