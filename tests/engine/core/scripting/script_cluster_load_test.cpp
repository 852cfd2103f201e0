// Scripts and script methods read from writer-made cluster files in both
// byte orders: methods published on the class, modules reached by require,
// and damaged files refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_member.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_method.h"
#include "engine/core/scripting/script_modules.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PScripting::PClassCallableMethodScript;
using Zizuz::PScripting::PScript;
using ZizuzTools::ByteOrder;
using ZizuzTools::ClusterWriter;
using ZizuzTools::FixupGroup;
using ZizuzTools::InstanceList;

// A chunk the script compiler wrote at build time.
std::vector<std::uint8_t> compiledChunk(const char* name) {
    // The tests have to be started with this variable set. Without it the expectation fails, and
    // the path falls back to the current directory, so that no string is built from a null
    // pointer.
    const char* directory = std::getenv("KORVANE_TEST_BINARY_DIR");
    EXPECT_NE(directory, nullptr);
    std::ifstream file(std::string(directory != nullptr ? directory : ".") + "/chunks/" + name + ".luac",
                       std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    // An EXPECT does not leave the function, so a file that cannot be opened ends here as an empty
    // chunk and a failed test.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One script method: the name it gets on PTestBox and the global Lua function it calls. The two
// are independent, so "double" can run "twice".
struct MethodEntry {
    const char* m_name;
    const char* m_entryPoint;
};

// What a script cluster holds: one script, then its methods on PTestBox,
// then, with an id, the reference that publishes the script.
struct ScriptClusterContents {
    std::vector<std::uint8_t> m_chunk;
    const char* m_sourceName = "";
    const char* m_defaultEntryPoint = "";
    std::vector<MethodEntry> m_methods;
    // Null leaves the asset reference list out of the cluster altogether.
    const char* m_publishedID = nullptr;
    // Elements the chunk's array claims beyond its bytes (damage).
    std::uint32_t m_chunkOverrun = 0;
};

// Written into the script's image and compared after the load, which shows that plain fields
// survive in both byte orders.
constexpr std::uint32_t kExecutionInterval = 4;

// The script list comes first because the method and reference lists point back at it through the
// index addList returns. The writer is handed back before any bytes exist, so each caller picks
// the byte order in write().
ClusterWriter writeScriptCluster(const ScriptClusterContents& contents) {
    ensureClusterReading();
    ClusterWriter writer;
    writer.describeHeaderClasses();

    PClassDescriptor* scriptClass = PScript::getStaticClassDescriptor();
    InstanceList scripts;
    scripts.m_class = writer.addClassFromRuntime(scriptClass);
    scripts.m_count = 1;
    {
        // The image comes from a temporary script with two fields changed. Chunk and texts are
        // added as fixups below, since an address from this process would mean nothing in a file.
        PScript blank;
        blank.m_isPersistent = true;
        blank.m_executionInterval = kExecutionInterval;
        scripts.m_objects.push_back(ClusterWriter::imageOf(scriptClass, scriptClass->basePointerOf(&blank)));
    }
    auto chunkSize = static_cast<std::uint32_t>(contents.m_chunk.size());
    scripts.m_arrays.setBytes(0, contents.m_chunk.data(), chunkSize);
    // An engine array is stored as its array class: the record names its element pointer.
    FixupGroup chunk;
    // The fixup has to hit the element pointer 8 bytes into the array member, a place without a
    // member name on the script class, so it is given as an offset and flagged as one.
    chunk.m_member = ClusterWriter::memberOffsetFromBase(scriptClass, "m_scriptChunk64") + 8;
    chunk.m_memberByOffset = true;
    // Only the claimed count carries the damage: with an overrun of 4096 the record asks for
    // chunkSize + 4096 elements, while setBytes above stored chunkSize bytes.
    chunk.m_arrays = {{0, chunkSize + contents.m_chunkOverrun, 0}};
    scripts.m_arrayFixups.push_back(chunk);
    storeTexts(scripts, scriptClass, "m_sourceName", {contents.m_sourceName});
    storeTexts(scripts, scriptClass, "m_defaultEntryPoint", {contents.m_defaultEntryPoint});
    std::uint32_t scriptList = writer.addList(scripts);

    if (!contents.m_methods.empty()) {
        PClassDescriptor* methodClass = PClassCallableMethodScript::getStaticClassDescriptor();
        InstanceList methods;
        methods.m_class = writer.addClassFromRuntime(methodClass);
        methods.m_count = static_cast<std::uint32_t>(contents.m_methods.size());
        PClassCallableMethodScript blank;
        // The entries keep every script argument.
        blank.m_flags = Zizuz::PClassMember::kFlagAnyArgumentCount;
        // One image is repeated for the whole list. What differs between the entries, their names
        // and entry points, is laid over it by the text fixups.
        methods.m_objects.assign(methods.m_count, ClusterWriter::imageOf(methodClass, methodClass->basePointerOf(&blank)));
        std::vector<const char*> names;
        std::vector<const char*> entryPoints;
        // Each pair holds the index of a method and its target: object 0 of the script list in
        // toScript, the type name fixup of PTestBox in toOwner.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> toScript;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> toOwner;
        // The owning class is stored by name and looked up at load, because its descriptor lives
        // in the program and not in the cluster.
        std::uint32_t owner = writer.addTypeNameFixup("PClassDescriptor", "PTestBox");
        for (std::uint32_t index = 0; index < methods.m_count; ++index) {
            names.push_back(contents.m_methods[index].m_name);
            entryPoints.push_back(contents.m_methods[index].m_entryPoint);
            toScript.emplace_back(index, 0);
            toOwner.emplace_back(index, owner);
        }
        storeTexts(methods, methodClass, "m_nameAsString", names);
        storeTexts(methods, methodClass, "m_entryPoint", entryPoints);
        methods.m_pointerFixups.push_back(
            pointerGroup("PClassCallableMethodScript", "m_script", static_cast<std::int32_t>(scriptList), toScript));
        // The list index -1 says that the targets are type name fixups and not objects of a list
        // in this cluster.
        methods.m_pointerFixups.push_back(pointerGroup("PClassMember", "m_classDescriptor", -1, toOwner));
        writer.addList(methods);
    }

    if (contents.m_publishedID != nullptr) {
        InstanceList references = listWithIDs<Zizuz::PAssetReference>(writer, {contents.m_publishedID});
        references.m_pointerFixups.push_back(
            pointerGroup("PAssetReference", "m_asset", static_cast<std::int32_t>(scriptList), {{0, 0}}));
        std::uint32_t scriptName = writer.addTypeNameFixup("PClassDescriptor", "PScript");
        references.m_pointerFixups.push_back(pointerGroup("PAssetReference", "m_assetType", -1, {{0, scriptName}}));
        writer.addList(references);
    }
    return writer;
}

const ScriptClusterContents& methodContents() {
    // Built at the first call and then shared, so the chunk file is read once for the tests of
    // both byte orders. A test that wants changes has to copy it.
    static const ScriptClusterContents contents = [] {
        ScriptClusterContents made;
        made.m_chunk = compiledChunk("cluster_methods");
        made.m_sourceName = "data/scripts/box_methods.lua";
        made.m_defaultEntryPoint = "twice";
        // Published in list order; the second "double" finds its name taken.
        made.m_methods = {{"double", "twice"}, {"greet", "Greet"}, {"area", "area"}, {"double", "area"}};
        return made;
    }();
    return contents;
}

// Follows the links of the class's method list, so a comparison with a vector checks the
// publishing order as well as the names.
std::vector<std::string> methodNamesOf(PClassDescriptor* descriptor) {
    std::vector<std::string> names;
    for (auto* entry = descriptor->m_methods.first(); entry != nullptr; entry = descriptor->m_methods.next(entry)) {
        names.push_back(static_cast<Zizuz::PClassMember*>(entry)->m_name);
    }
    return names;
}

std::vector<std::string> textsOf(const Zizuz::PArray<Zizuz::PString>& strings) {
    std::vector<std::string> texts;
    for (const Zizuz::PString& string : strings) {
        texts.emplace_back(string.c_str());
    }
    return texts;
}

// Loads bytes into a fresh cluster as the asset loader does: the reader,
// then the references across clusters and the classes' passes.
class ScriptClusterLoad : public ScriptTest, public ::testing::WithParamInterface<ByteOrder> {
public:
    void SetUp() override {
        ScriptTest::SetUp();
        ensureClusterReading();
    }

    void TearDown() override {
        // The cluster has to go before the base fixture's tear-down. Left to the member's
        // destructor, it would outlive that step.
        m_cluster.reset();
        ScriptTest::TearDown();
    }

    // Returns the reader's code and leaves the cluster in m_cluster only on success. The bytes may
    // be a temporary, as the stream over them ends with this call.
    Zizuz::PResult load(const std::vector<std::uint8_t>& bytes) {
        m_cluster = std::make_unique<PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        Zizuz::PResult result = Zizuz::PSerialization::readCluster(stream, *m_cluster);
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            // A failed load is destroyed by its caller.
            m_cluster.reset();
            return result;
        }
        EXPECT_EQ(m_cluster->resolveAssetReferences(), Zizuz::ZE_RESULT_NO_ERROR);
        // This pass publishes the loaded methods on their classes, so no method can be called on a
        // box before it has run.
        EXPECT_EQ(m_cluster->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
        return result;
    }

    // Finds the script list by its class and takes object 0, as writeScriptCluster stores a single
    // script. It needs a successful load before it, because m_cluster is null after a failed one.
    PScript* loadedScript() {
        for (auto* list = m_cluster->m_instanceLists.first(); list != nullptr; list = m_cluster->m_instanceLists.next(list)) {
            if (list->m_class == PScript::getStaticClassDescriptor()) {
                // The instance address is that of the PBase part, so the cast down to PScript has
                // to start from PBase.
                return static_cast<PScript*>(static_cast<Zizuz::PBase*>(list->getInstance(0)));
            }
        }
        return nullptr;
    }

    // Null before the first load, after a failed one, and once a test resets it to see what leaves
    // together with the cluster.
    std::unique_ptr<PCluster> m_cluster;
    PTestBox m_box;
};

TEST_P(ScriptClusterLoad, LoadedMethodsArePublishedOnTheirClassAndLeaveWithTheCluster) {
    const ScriptClusterContents& contents = methodContents();
    ASSERT_EQ(load(writeScriptCluster(contents).write(GetParam())), Zizuz::ZE_RESULT_NO_ERROR);
    PScript* script = loadedScript();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->m_scriptChunk64.count(), contents.m_chunk.size());
    EXPECT_TRUE(std::equal(contents.m_chunk.begin(), contents.m_chunk.end(), script->m_scriptChunk64.begin()));
    EXPECT_STREQ(script->sourceName(), "data/scripts/box_methods.lua");
    EXPECT_STREQ(script->m_defaultEntryPoint.c_str(), "twice");
    EXPECT_TRUE(script->m_isPersistent);
    EXPECT_EQ(script->m_executionInterval, kExecutionInterval);

    PClassDescriptor* box = PTestBox::getStaticClassDescriptor();
    // Four entries were written and three names are expected, in list order.
    EXPECT_EQ(methodNamesOf(box), (std::vector<std::string>{"double", "greet", "area"}));
    auto* entry = static_cast<PClassCallableMethodScript*>(static_cast<Zizuz::PClassMember*>(box->m_methods.first()));
    EXPECT_EQ(entry->m_script, script);
    // The caller is a part of the entry itself, so this pointer can only be set once the entry has
    // its final address in memory.
    EXPECT_EQ(entry->m_caller, &entry->m_callerScript);

    setObject("box", &m_box);
    // 42 is the answer of "twice"; the later entry of the same name would have run "area" and
    // given 7, so the first one kept the name.
    EXPECT_EQ(number("box:double(21)"), 42.0);
    EXPECT_EQ(text("box:greet()"), "hello");
    EXPECT_EQ(number("box:area()"), 7.0);

    // The script's own context collects its global functions in byte order.
    collectFunctionNames(*script);
    // Upper case sorts first in byte order: 'G' is 71 and 'a' is 97.
    EXPECT_EQ(textsOf(script->m_functionNames), (std::vector<std::string>{"Greet", "area", "twice"}));

    m_cluster.reset();
    EXPECT_TRUE(methodNamesOf(box).empty());
    // run() returns the error text and an empty string on success, so a non-empty result means the
    // call failed.
    EXPECT_NE(run("return box:double(21)"), "") << "the method is gone";
}

TEST_P(ScriptClusterLoad, APublishedScriptIsRequiredAndUnrequiredAsAModule) {
    // Without methods the method list is not written; the published ID brings in the reference
    // list that makes the script findable as a module.
    ScriptClusterContents contents;
    contents.m_chunk = compiledChunk("walker");
    contents.m_sourceName = "data/scripts/ai/walker.lua";
    contents.m_publishedID = "scripts/ai#walker";
    ASSERT_EQ(load(writeScriptCluster(contents).write(GetParam())), Zizuz::ZE_RESULT_NO_ERROR);
    PScript* script = loadedScript();
    ASSERT_NE(script, nullptr);
    // The capital W does not match the source name's "walker.lua", so the lookup must not depend
    // on case.
    EXPECT_EQ(Zizuz::PScripting::findScriptByModuleName("Walker.lua", nullptr), script);

    // The file lies under scripts/ai, yet "scripts/walker.lua" finds it: the directory part has no
    // say.
    EXPECT_EQ(number("require('scripts/walker.lua').step(1)"), 4.0) << "the key is the file name";
    // walkerRuns counts how often the chunk has run, which tells a cached module from a fresh one:
    // 1 after repeated calls of require, 2 after unrequire.
    EXPECT_EQ(number("walkerRuns"), 1.0);
    EXPECT_TRUE(boolean("require('walker') == walker"));
    EXPECT_EQ(number("walkerRuns"), 1.0) << "a loaded module is not run again";
    ASSERT_EQ(run("unrequire('walker')"), "");
    EXPECT_EQ(typeOf("walker"), "nil");
    EXPECT_EQ(number("require('walker').speed"), 3.0);
    EXPECT_EQ(number("walkerRuns"), 2.0) << "unrequire lets the chunk run again";

    // The module has to be unloaded first. Otherwise require would hand out the loaded one and
    // never look for the script that has gone with its cluster.
    ASSERT_EQ(run("unrequire('walker')"), "");
    m_cluster.reset();
    RecordingSink sink;
    EXPECT_EQ(typeOf("require('walker')"), "nil") << "the script left the registry with its cluster";
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "WARNING: Unable to find module: walker. \n");
}

TEST_P(ScriptClusterLoad, DamagedFilesFailWithTheReadersCodeAndPublishNothing) {
    struct Case {
        const char* m_what;
        std::uint32_t m_chunkOverrun;
        bool m_truncate;
        Zizuz::PResult m_expected;
    };
    const Case cases[] = {
        {"the file ends inside the list data", 0, true, Zizuz::ZE_RESULT_UNKNOWN_ERROR},
        {"the chunk's array reaches past the list's data", 4096, false, Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE},
    };
    for (const Case& damaged : cases) {
        // A copy, because methodContents() returns one shared object that the other byte order and
        // the other test read too.
        ScriptClusterContents contents = methodContents();
        contents.m_publishedID = "scripts#damaged";
        contents.m_chunkOverrun = damaged.m_chunkOverrun;
        ZizuzTools::ClusterLayout layout;
        // The layout is filled in by write() and describes the whole file, so the cut below can be
        // placed by its offsets.
        std::vector<std::uint8_t> bytes = writeScriptCluster(contents).write(GetParam(), &layout);
        if (damaged.m_truncate) {
            // Cuts halfway between the start of the list data and the user data: offsets of 1000
            // and 1600 would put the cut at 1300, well past the headers and inside the objects'
            // data.
            bytes = ZizuzTools::truncated(bytes, layout.m_listData + (layout.m_userData - layout.m_listData) / 2);
        }
        RecordingSink sink;
        EXPECT_EQ(load(bytes), damaged.m_expected) << damaged.m_what;
        // A refused file must leave no trace in the three process-wide places that a good one
        // fills: the class's methods, the modules and the asset references.
        EXPECT_TRUE(methodNamesOf(PTestBox::getStaticClassDescriptor()).empty()) << damaged.m_what;
        EXPECT_EQ(Zizuz::PScripting::findScriptByModuleName("box_methods.lua", nullptr), nullptr) << damaged.m_what;
        EXPECT_EQ(Zizuz::PAssetReference::GetAssetReferenceByID("scripts#damaged"), nullptr) << damaged.m_what;
    }
}

// Each TEST_P above runs once per byte order, and the generator makes the test names end in Little
// or Big instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ScriptClusterLoad, ::testing::Values(ByteOrder::kLittle, ByteOrder::kBig),
                         [](const ::testing::TestParamInfo<ByteOrder>& info) {
                             return info.param == ByteOrder::kLittle ? std::string("Little") : std::string("Big");
                         });

}  // namespace
