/*
 * Checks the order in which the engine starts and stops its modules and layer steps, what a
 * failure on the way does, and how the media directory is stored. Modules and steps append a line
 * to one shared event list, and expectEvents compares that list with the expected order and
 * empties it. The start-up tests run in fresh child processes because the engine's running state
 * and module list are process-wide. Inside a child, results go through FreshProcessChecks instead
 * of the EXPECT macros.
 */
#include "engine/core/engine_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/namespace.h"
#include "engine/core/timer.h"
#include "engine/core/utility.h"
#include "engine/core/worker_pool.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PResult;
using ZizuzTest::FreshProcessChecks;

// A static inside the function is built on first use, so modules and plain step functions can all
// write to the same list without an initialization order to mind.
std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

// A module that records its start and stop under its own name and starts with a result chosen by
// the test.
class RecordingModule : public Zizuz::PUtility {
public:
    explicit RecordingModule(const char* name, PResult startResult = Zizuz::ZE_RESULT_NO_ERROR)
        : PUtility(name), m_startResult(startResult) {}

    // The event is recorded before the result is returned, so a module that fails still shows up
    // as started.
    PResult initialize() override {
        events().push_back(std::string("start ") + getName());
        return m_startResult;
    }
    PResult terminate() override {
        events().push_back(std::string("stop ") + getName());
        // Results of shutdown are not looked at.
        return Zizuz::ZE_RESULT_UNKNOWN_ERROR;
    }

    PResult m_startResult;
};

// The steps of the layers above the core, recorded in order.
PResult startAssets() {
    events().push_back("start assets");
    return Zizuz::ZE_RESULT_NO_ERROR;
}
PResult stopAssets() {
    events().push_back("stop assets");
    return Zizuz::ZE_RESULT_NO_ERROR;
}
void coreClasses() {
    events().push_back("core classes");
}
PResult renderingClasses() {
    events().push_back("rendering classes");
    return Zizuz::ZE_RESULT_NO_ERROR;
}
// Records the same event as renderingClasses, so only the returned result tells the two apart.
PResult refusedRenderingClasses() {
    events().push_back("rendering classes");
    return Zizuz::ZE_RESULT_UNSUPPORTED;
}

// Compares the whole list, so an extra event fails as surely as a missing one. The list is cleared
// afterwards, which means each call sees only what happened since the one before; the recorded
// events go into the failure text.
void expectEvents(FreshProcessChecks& checks, const std::vector<std::string>& expected, const char* what) {
    std::string got;
    for (const std::string& event : events()) {
        got += event + "; ";
    }
    checks.expect(events() == expected, std::string(what) + ": " + got);
    events().clear();
}

TEST(EngineStartup, ModulesStartInListOrderOnceAndStopInTheSameOrder) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        // Linked in the order of their static objects: the last one runs first.
        RecordingModule animation("Animation");
        RecordingModule rendering("Rendering");
        RecordingModule hierarchy("Hierarchy");
        // Each newly linked module goes to the front: linking Animation, Rendering, Hierarchy
        // gives the running order Hierarchy, Rendering, Animation.
        Zizuz::linkUtility(animation);
        Zizuz::linkUtility(rendering);
        Zizuz::linkUtility(hierarchy);
        const Zizuz::PEngineStartupSteps steps{&startAssets, &stopAssets, &coreClasses, &renderingClasses};
        Zizuz::setEngineStartupSteps(&steps);
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "start-up succeeds");
        // Assets and core classes come before the modules, and the rendering classes come after
        // the last module has started.
        expectEvents(checks,
                     {"start assets", "core classes", "start Hierarchy", "start Rendering", "start Animation",
                      "rendering classes"},
                     "start-up order");
        checks.expect(Zizuz::isEngineInitialized(), "marked running");
        checks.expect(Zizuz::PThreadPool::getScratchSize() == 0x40000, "scratch per worker");
        checks.expect(Zizuz::PThreadPool::getWorkerStackSize() == 0x8000, "worker stack");
        checks.expect(Zizuz::PThreadPool::getJobCapacity() == 2048, "job capacity");
        checks.expect(Zizuz::PTimer::getStartTime() >= 0.0 && Zizuz::PTimer::GetTime() >= 0.0, "start time taken");
        checks.expect(Zizuz::PNamespace::GetGlobalNamespace()->m_state == Zizuz::PNamespace::kStateInitialized,
                      "type system finished");
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "a second start-up is 0");
        expectEvents(checks, {}, "a second start-up does nothing");
        Zizuz::terminateEngineUtilities();
        // Modules stop in list order, not in reverse, and assets go last. Every module returns an
        // error from terminate here, yet the ones after it are still stopped.
        expectEvents(checks, {"stop Hierarchy", "stop Rendering", "stop Animation", "stop assets"}, "shutdown order");
        checks.expect(!Zizuz::isEngineInitialized(), "marked stopped");
        checks.expect(Zizuz::PNamespace::GetGlobalNamespace()->m_classes.isEmpty(), "namespaces torn down");
        Zizuz::terminateEngineUtilities();
        expectEvents(checks, {}, "a second shutdown does nothing");
        // The modules stay linked through a shutdown, so a new start runs the full sequence again
        // without linking them anew.
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "the engine starts again");
        expectEvents(checks,
                     {"start assets", "core classes", "start Hierarchy", "start Rendering", "start Animation",
                      "rendering classes"},
                     "second start-up");
        Zizuz::terminateEngineUtilities();
        events().clear();
        // Takes the steps away before the local object they were set from goes out of scope.
        Zizuz::setEngineStartupSteps(nullptr);
    });
}

TEST(EngineStartup, AFailingModuleStopsStartUpAndLeavesTheEngineStopped) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        RecordingModule animation("Animation");
        // Physics is linked second of three, so it runs between Hierarchy, which starts, and
        // Animation, which must not.
        RecordingModule physics("Physics", Zizuz::ZE_RESULT_OUT_OF_MEMORY);
        RecordingModule hierarchy("Hierarchy");
        Zizuz::linkUtility(animation);
        Zizuz::linkUtility(physics);
        Zizuz::linkUtility(hierarchy);
        const Zizuz::PEngineStartupSteps steps{&startAssets, &stopAssets, &coreClasses, &renderingClasses};
        Zizuz::setEngineStartupSteps(&steps);
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_OUT_OF_MEMORY, "the module's result");
        expectEvents(checks, {"start assets", "core classes", "start Hierarchy", "start Physics"},
                     "no later module starts");
        checks.expect(!Zizuz::isEngineInitialized(), "not marked running");
        Zizuz::terminateEngineUtilities();
        // No stop event is expected even for the assets and Hierarchy, which did start before the
        // failure.
        expectEvents(checks, {}, "shutdown after a failed start-up does nothing");
        // With the failing module gone, the second attempt gets past the modules and reaches the
        // rendering classes, whose refusal becomes the result of the start-up.
        Zizuz::unlinkUtility(physics);
        const Zizuz::PEngineStartupSteps refusing{&startAssets, &stopAssets, &coreClasses, &refusedRenderingClasses};
        Zizuz::setEngineStartupSteps(&refusing);
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_UNSUPPORTED,
                      "the rendering classes' result");
        checks.expect(!Zizuz::isEngineInitialized(), "still stopped");
        events().clear();
        Zizuz::setEngineStartupSteps(nullptr);
    });
}

TEST(EngineStartup, WithoutStepsTheObjectModelStartsAlone) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        checks.expect(Zizuz::initializeEngineUtilities() == Zizuz::ZE_RESULT_NO_ERROR, "start-up succeeds");
        // PCluster serves as a sample of the built-in classes: finding it shows that they are
        // registered even when no steps were ever set.
        checks.expect(Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), "PCluster") !=
                          nullptr,
                      "the object model's classes are registered");
        Zizuz::terminateEngineUtilities();
    });
}

// Runs in the test process itself, so it begins and ends with a null directory to leave nothing
// behind for other tests.
TEST(EngineStartup, TheMediaDirectoryKeepsWhatFitsWithItsTerminator) {
    EXPECT_EQ(Zizuz::setMediaDirectory(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::getMediaDirectory(), nullptr);
    EXPECT_EQ(Zizuz::setMediaDirectory("/data"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(Zizuz::getMediaDirectory(), "/data");
    // One character less than the capacity leaves room for just the terminator, so this is the
    // longest text accepted.
    std::string longest(Zizuz::kMediaDirectoryCapacity - 1, 'd');
    EXPECT_EQ(Zizuz::setMediaDirectory(longest.c_str()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(std::string(Zizuz::getMediaDirectory()), longest);
    ZizuzTest::RecordingSink sink;
    // As many characters as the whole capacity leaves no room for the terminator. The call is
    // refused with one message of level 3.
    std::string tooLong(Zizuz::kMediaDirectoryCapacity, 'x');
    EXPECT_EQ(Zizuz::setMediaDirectory(tooLong.c_str()), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(std::string(Zizuz::getMediaDirectory()), longest) << "a refused text leaves the directory";
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 3u);
    // Passes the pointer the getter returned, so the source is the directory's own stored text;
    // the text must come through unchanged.
    EXPECT_EQ(Zizuz::setMediaDirectory(Zizuz::getMediaDirectory()), Zizuz::ZE_RESULT_NO_ERROR) << "its own text";
    EXPECT_EQ(std::string(Zizuz::getMediaDirectory()), longest);
    Zizuz::setMediaDirectory(nullptr);
}

}  // namespace
