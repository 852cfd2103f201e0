// A field map entered by a real application in a working folder of its
// own: map descriptions written by tools/ops, scripts by tools/script; the
// log recorded and the field's named steps recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/field/field_map.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tools/ops/ops_writer.h"
#include "tools/script/script_assembler.h"

namespace FieldTest {

class FieldOnMaps : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.getLogConsole().forwardTo(&m_sink);
        writeFiles();
        m_app.requestScene(0);
        ASSERT_EQ(m_app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = static_cast<FieldMap*>(m_app.getFieldMap());
        ASSERT_NE(m_field, nullptr);
        m_field->setStepRecorder(&FieldOnMaps::record, this);
    }
    void TearDown() override {
        if (m_field != nullptr) {
            m_field->setStepRecorder(nullptr, nullptr);
        }
        (void)m_app.exitScene();
    }
    // What the test's maps and scripts are; the folder holds "tlogo".
    virtual void writeFiles() {}

    std::string path(const std::string& relative) const { return (m_folder.folder().path() / relative).string(); }
    void writeText(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << text;
    }
    // A description from the writer's text source.
    void writeMap(const std::string& name, const std::string& source) const {
        OpsTool::Element root;
        std::string error;
        ASSERT_TRUE(OpsTool::parseSource(source, root, &error)) << error;
        writeText("data/ops/" + name + ".ops", OpsTool::writeDocument(root));
    }
    // A compiled script below data/.
    void writeScript(const std::string& relative, const std::string& source) const {
        ScriptTool::Bytes image;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(source, image, &error)) << error;
        writeText("data/" + relative, std::string(image.begin(), image.end()));
    }
    // The lines, then the sentinel "set_int_var 63 [ 1 ]", as Main of the
    // scene script data/scripts/scena/dat/<name>.dat, started once on the
    // thread: true when the sentinel ran (the lines went on to their end).
    bool runScene(ScriptScn& script, ScriptScnThread& thread, const std::string& name, const std::string& lines) {
        const std::string relative = "scripts/scena/dat/" + name + ".dat";
        writeScript(relative, ".script " + name + "\n.function Main\nMain:\n" + lines + "\n  set_int_var 63 [ 1 ]\n  end\n");
        if (Script::Load(&script, ("data/" + relative).c_str(), 2, true) == nullptr) {
            ADD_FAILURE() << "the script of " << lines << " does not load";
            return false;
        }
        script.setVar(63, 0);
        thread.init();
        EXPECT_TRUE(startScriptFunction(&script, &thread, "Main", true, true, false, true)) << lines;
        return script.getVar(63) == 1;
    }
    // Requests the change and steps the field until it has been carried out.
    void enter(const char* map, const char* entry) {
        ASSERT_TRUE(m_app.requestMapChange(map, entry, 0, false, false));
        for (int step = 0; step < 10 && m_app.isMapChangeRequested(); ++step) {
            ASSERT_EQ(m_field->update(1.0f / 60.0f), 0);
        }
        ASSERT_FALSE(m_app.isMapChangeRequested()) << map;
    }
    // The recorded steps from the first one named (all when empty).
    std::vector<std::string> stepsFrom(const std::string& first = "") const {
        std::vector<std::string> out;
        bool on = first.empty();
        for (const std::string& step : m_steps) {
            on = on || step == first;
            if (on) {
                out.push_back(step);
            }
        }
        return out;
    }
    bool recorded(const std::string& step) const {
        for (const std::string& s : m_steps) {
            if (s == step) {
                return true;
            }
        }
        return false;
    }
    static void record(void* user, const char* step) { static_cast<FieldOnMaps*>(user)->m_steps.push_back(step); }

    GameAppTest::UserFolder m_user;
    GameAppTest::FirstMapFolder m_folder;
    ZizuzTest::RecordingSink m_sink;
    GameAppTest::TestApp m_app;
    FieldMap* m_field = nullptr;
    std::vector<std::string> m_steps;
};

}  // namespace FieldTest
