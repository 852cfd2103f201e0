// Shared by the framework tests: a log sink that records lines, and an
// application that records its hooks.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/framework/application.h"

namespace FrameworkTest {

// Records "level:text" of every line while installed.
class LogCapture : public Zizuz::PTTYCallback {
public:
    LogCapture() { m_previous = Zizuz::setTTYCallback(this); }
    ~LogCapture() override { Zizuz::setTTYCallback(m_previous); }
    void output(std::uint32_t level, const char* text) override {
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

}  // namespace FrameworkTest
