// Shared by the framework tests: a log sink that records lines, an
// application that records its hooks, and its renderer set up as start-up
// does it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/application.h"
#include "engine/framework/engine_main.h"
#include "engine/rendering/renderer/render_thread.h"

namespace FrameworkTest {

// Records "level:text" of every line while installed.
class LogCapture : public Zizuz::PTTYCallback {
public:
    LogCapture() { m_previous = Zizuz::setTTYCallback(this); }
    ~LogCapture() override { Zizuz::setTTYCallback(m_previous); }
    void output(std::uint32_t level, const char* text) override {
        // The engine heap's arena line comes whenever the arena is set up
        // again, the system allocator never writes it: tests read the same
        // lines with either heap.
        static const std::string arena = "AllocMem: " + std::to_string(Zizuz::kHeapArenaSize) + " bytes\n";
        if (level == 7 && arena == text) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(std::to_string(level) + ":" + text);
    }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }
    bool contains(const std::string& text) {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.clear();
    }

private:
    Zizuz::PTTYCallback* m_previous = nullptr;
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// An application whose hooks append their names, and can be told to fail.
class RecordingApplication : public Zizuz::PFramework::PApplication {
public:
    Zizuz::PResult initializeClasses() override {
        record("initializeClasses");
        return failIn == "initializeClasses" ? Zizuz::ZE_RESULT_UNKNOWN_ERROR : PApplication::initializeClasses();
    }
    Zizuz::PResult initApplication(char** arguments, std::uint32_t count) override {
        record("initApplication");
        if (onInitApplication) {
            onInitApplication(*this);
        }
        return failIn == "initApplication" ? Zizuz::ZE_RESULT_INVALID_ARGUMENT
                                           : PApplication::initApplication(arguments, count);
    }
    Zizuz::PResult initScene() override {
        record("initScene");
        return failIn == "initScene" ? Zizuz::ZE_RESULT_OBJECT_NOT_FOUND : Zizuz::ZE_RESULT_NO_ERROR;
    }
    Zizuz::PResult update() override {
        record("update");
        if (onUpdate) {
            onUpdate(*this);
        }
        return updateResult;
    }
    Zizuz::PResult animate() override {
        record("animate");
        return failIn == "animate" ? Zizuz::ZE_RESULT_UNKNOWN_ERROR : Zizuz::ZE_RESULT_NO_ERROR;
    }
    Zizuz::PResult render() override {
        record("render");
        if (onRender) {
            onRender(*this);
        }
        return failIn == "render" ? Zizuz::ZE_RESULT_UNKNOWN_ERROR : Zizuz::ZE_RESULT_NO_ERROR;
    }
    Zizuz::PResult resize() override {
        record("resize");
        return PApplication::resize();
    }
    Zizuz::PResult exitScene() override {
        record("exitScene");
        if (onExitScene) {
            onExitScene(*this);
        }
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    Zizuz::PResult exitApplication() override {
        record("exitApplication");
        return PApplication::exitApplication();
    }
    void record(const std::string& step) { steps.push_back(step); }

    std::vector<std::string> steps;
    std::string failIn;
    Zizuz::PResult updateResult = Zizuz::ZE_RESULT_NO_ERROR;
    void (*onInitApplication)(RecordingApplication&) = nullptr;
    void (*onUpdate)(RecordingApplication&) = nullptr;
    void (*onRender)(RecordingApplication&) = nullptr;
    void (*onExitScene)(RecordingApplication&) = nullptr;
};

// Runs engineMain with one application in this (child) process and ends it
// with engineMain's exit code after printing the recorded steps.
[[noreturn]] inline void runEngineMainChild(RecordingApplication& app, std::initializer_list<const char*> arguments) {
    std::vector<const char*> argv(arguments);
    const int code = Zizuz::PFramework::engineMain(static_cast<int>(argv.size()), argv.data());
    std::string steps;
    for (const std::string& step : app.steps) {
        steps += step + " ";
    }
    std::fprintf(stderr, "steps: %s\n", steps.c_str());
    std::fflush(stderr);
    std::_Exit(code);
}

// A file in the test folder for a parent and the children it starts (which
// run the test again from its start): the first call names it after the
// process and keeps the name in the environment variable, where the children
// find it.
inline std::string inheritedTempPath(const char* variable, const std::string& stem, const char* extension) {
    if (const char* path = std::getenv(variable)) {
        return path;
    }
    const std::string path = ::testing::TempDir() + stem + "_" + std::to_string(::getpid()) + extension;
    setenv(variable, path.c_str(), 1);
    return path;
}

// The null device for every device the test makes, unless the run chose one.
inline void useNullDevice() { setenv("KORVANE_D3D11_DEVICE", "null", 0); }

// The application's renderer in its 10 MiB block over a null device with a
// 1280 x 720 swap chain (for a handle that is no window, so nothing is
// shown), with the render thread running, as the application's start-up
// leaves it; frames recorded by the framework reach the render thread.
// Declared after the application, so it goes first.
class StartedRenderer {
public:
    explicit StartedRenderer(Zizuz::PFramework::PApplication& application) : m_application(application) {
        using namespace Zizuz::PRendering;
        useNullDevice();
        EXPECT_EQ(initRenderThreadGlobals(), Zizuz::ZE_RESULT_NO_ERROR);
        {
            Zizuz::PDeviceContextLockGuard lock;
            PRenderInterface& renderInterface = getRenderInterfaceLocked();
            renderInterface.releaseDevice();
            EXPECT_EQ(renderInterface.createDeviceAndSwapChain(1280, 720, 1, true, false, reinterpret_cast<HWND>(&m_window)),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }
        EXPECT_EQ(getRenderThread().start(), Zizuz::ZE_RESULT_NO_ERROR);
        m_memory = std::aligned_alloc(16, Zizuz::PFramework::PApplication::kRendererMemoryBytes);
        EXPECT_EQ(application.renderer.initialize(m_memory, Zizuz::PFramework::PApplication::kRendererDataBytes,
                                                  Zizuz::PFramework::PApplication::kRendererCommandBytes),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    ~StartedRenderer() {
        Zizuz::PRendering::getRenderThread().stop();
        (void)m_application.renderer.terminate();
        std::free(m_memory);
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
    }
    StartedRenderer(const StartedRenderer&) = delete;
    StartedRenderer& operator=(const StartedRenderer&) = delete;

private:
    Zizuz::PFramework::PApplication& m_application;
    void* m_memory = nullptr;
    int m_window = 0;
};

}  // namespace FrameworkTest
