// The game application under test: a scratch per-user folder, the log
// recorded, and an application whose input step only counts its calls (the
// hold counters stay as the test sets them) and whose physics step can fail.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/app/kx3_app.h"
#include "platform/os/process.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"

namespace GameAppTest {

class TestApp : public KX3App {
public:
    int handleInputs(float timeStep) override {
        m_inputSteps.push_back(timeStep);
        return 0;
    }
    int stepPhysicsWorld(float step) override {
        m_physicsSteps.push_back(step);
        if (m_failPhysicsAt != 0 && m_physicsSteps.size() == m_failPhysicsAt) {
            return 9;
        }
        return KX3App::stepPhysicsWorld(step);
    }
    // A loader of the test's own for an application that was not started
    // (null gives it back); the test deletes it.
    void useAssetLoader(FAssetLoader* loader) { m_assetLoader = loader; }
    std::vector<float> m_inputSteps;
    std::vector<float> m_physicsSteps;
    std::size_t m_failPhysicsAt = 0;
};

class UserFolder {
public:
    UserFolder() { setenv("KORVANE_USER_ROOT", m_folder.path().c_str(), 1); }
    ~UserFolder() { unsetenv("KORVANE_USER_ROOT"); }
    const FrameworkTest::ScratchFolder& folder() const { return m_folder; }

private:
    FrameworkTest::ScratchFolder m_folder;
};

// A working folder holding the description of the first map the game asks
// for ("tlogo"): the field's set-up enters it, and without it the scene
// does not start. The previous working folder comes back at the end.
class FirstMapFolder {
public:
    FirstMapFolder() {
        EXPECT_TRUE(Platform::getCurrentDirectory(m_previous, sizeof m_previous));
        std::filesystem::create_directories(m_folder.path() / "data/ops");
        std::ofstream(m_folder.path() / "data/ops/tlogo.ops")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ops version=\"1\"/>\n";
        EXPECT_TRUE(Platform::setCurrentDirectory(m_folder.path().c_str()));
    }
    ~FirstMapFolder() { Platform::setCurrentDirectory(m_previous); }
    const FrameworkTest::ScratchFolder& folder() const { return m_folder; }

private:
    FrameworkTest::ScratchFolder m_folder;
    char m_previous[4096] = {};
};

}  // namespace GameAppTest
