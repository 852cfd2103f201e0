// Scripts for the script-machine tests: a scratch game root of the running
// test alone holding compiled scripts assembled by tools/script, the
// application, the recording world and a sink that keeps every log line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/missions/item_manager.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "game/script/random_pick.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/script/fake_world.h"
#include "tests/test_folder.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace ScriptTest {

inline std::string dataPath(const std::string& name) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/data/" + name;
}

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("script");
        m_root = m_scratch->path();
        KX3Script::CommonInit();
        ScriptPickList::clear();
        setFieldMap(&m_field);
        setEventControl(&m_events);
        m_log.clear();
    }
    void TearDown() override {
        setFieldMap(nullptr);
        setEventControl(nullptr);
        Script::resetFunctionWorks();
        m_scratch.reset();
    }

    ScriptTool::Bytes assembled(const std::string& source) {
        ScriptTool::Bytes bytes;
        std::string error;
        EXPECT_TRUE(ScriptTool::assemble(source, bytes, &error)) << error;
        return bytes;
    }
    // Writes bytes at the path below the test's root.
    void writeFile(const std::string& path, const ScriptTool::Bytes& bytes) {
        const std::filesystem::path full = m_root / path;
        std::filesystem::create_directories(full.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(full.string(), bytes));
    }
    // Assembles the source as data/scripts/scena/dat/<name>.dat and loads it.
    bool loadSource(KX3Script& script, const std::string& source, const std::string& name = "test",
                    std::int32_t kindId = 2) {
        const std::string path = "data/scripts/scena/dat/" + name + ".dat";
        writeFile(path, assembled(source));
        return Script::Load(&script, path.c_str(), kindId, true) != nullptr;
    }
    // Starts the function on the thread and runs it for one resume.
    bool start(KX3Script& script, ScriptThread& thread, const char* function) {
        return startScriptFunction(&script, &thread, function, true, true, false, true);
    }

    // After a command and the sentinel "set_int_var 63 [ 1 ]" ran: the
    // sentinel ran, so the command read its operands exactly.
    void expectSentinelRan(KX3Script& script, const ScriptThread& thread, const std::string& command) {
        EXPECT_EQ(script.getVar(63), 1) << command;
        EXPECT_FALSE(thread.isRunning()) << command;
        EXPECT_FALSE(logged(1, "reads past the end")) << command;
        EXPECT_FALSE(logged(1, "is not available")) << command;
    }
    // The command as the whole of Main with its last byte cut off: the
    // thread ends with the cut line.
    void expectCutCommandEnds(KX3Script& script, ScriptThread& thread, const std::string& command) {
        ScriptTool::Bytes bytes = assembled(".script cut\n.function Main\nMain:\n  " + command + "\n");
        bytes.pop_back();
        writeFile("data/scripts/scena/dat/cut.dat", bytes);
        ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/cut.dat", 2, true), nullptr) << command;
        m_log.clear();
        thread.init();
        ASSERT_TRUE(start(script, thread, "Main"));
        EXPECT_FALSE(thread.isRunning()) << command;
        EXPECT_TRUE(logged(1, "reads past the end of the script")) << command;
    }

    bool logged(std::uint32_t level, const std::string& text) { return m_log.contains(level, text); }
    std::size_t countLogged(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& line : m_log.lines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::uint32_t worksInUse() {
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < Script::kFunctionWorkCount; ++i) {
            n += Script::functionWorkSlot(i)->inUse() ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::filesystem::path m_root;
    ZizuzTest::RecordingSink m_log;
    KX3App m_app;
    FakeFieldMap m_field;
    FakeEventControl m_events;
};

// A scene script and its thread for the command tests: lines run as Main
// followed by the sentinel, the inventory they change, and the lines'
// disassembly round trip.
class ScriptCommandFixture : public ScriptFixture {
protected:
    explicit ScriptCommandFixture(const char* scriptName) : m_scriptName(scriptName) {}

    // Main of the lines, then the sentinel: the integer result afterwards.
    std::int32_t run(const std::string& lines) {
        m_thread.init();
        m_script.setVar(63, 0);
        EXPECT_TRUE(loadSource(m_script, header() + lines + "\n  set_int_var 63 [ 1 ]\n  end\n"));
        EXPECT_TRUE(start(m_script, m_thread, "Main"));
        expectSentinelRan(m_script, m_thread, lines);
        m_script.setVar(63, 0);
        return m_script.m_intResult;
    }
    // The lines assemble to the bytes their disassembly assembles to.
    void expectRoundTrip(const std::string& lines) {
        const ScriptTool::Bytes first = assembled(header() + lines + "  end\n");
        EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    }
    ItemManager& items() { return *m_app.getItemManager(); }
    ItemArea& area() { return m_app.getSaveAreas()->itemArea; }

    ScriptScn m_script;
    ScriptScnThread m_thread;

private:
    std::string header() const { return ".script " + m_scriptName + "\n.function Main\nMain:\n"; }
    std::string m_scriptName;
};

}  // namespace ScriptTest
