/*
 * Drives a game application through start-up, shutdown, scene changes and frame updates, and
 * checks order, return codes and leftovers. A table of test makers, installed before
 * initApplication() runs, supplies services that append to g_steps and fail where g_failIn says.
 * The scenes write to the same list, so one comparison covers the order across objects. The frame
 * tests skip start-up: they set elapsedTime by hand, call update() and count the ticks that reach
 * the game.
 */
#include "framework/app/game_application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/staging_buffer.h"
#include "framework/animation/animation_manager.h"
#include "framework/app/game_services.h"
#include "framework/app/service_bases.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "framework/sound/sound.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"

namespace {

// The steps the makers and the scene see, in order.
std::vector<std::string> g_steps;
// Names the step that has to fail; empty lets every step succeed. The name "files" is matched by
// no maker, as that failure is brought about through the file pool's size.
std::string g_failIn;

class TestSaveData : public FSaveDataManager {
public:
    int initialize() override {
        // Recorded before the result is chosen, so a failing step is still the last entry in the
        // list.
        g_steps.push_back("saveData.initialize");
        return g_failIn == "saveData" ? 9 : FSaveDataManager::initialize();
    }
};

class TestSound : public FSound {
public:
    int init() override {
        // The flags are read at the moment of the call, which proves that the file system and the
        // asset loader are up before sound starts.
        g_steps.push_back(std::string("sound.init files=") + (isFileSystemRunning() ? "1" : "0") +
                          " loader=" + (getAssetLoader() != nullptr ? "1" : "0"));
        return g_failIn == "sound" ? 9 : FSound::init();
    }
};

class TestNet : public FNet {
public:
    int initialize() override {
        // Records whether the object was already published as the platform services when its own
        // initialize() runs.
        g_steps.push_back(std::string("net.initialize published=") + (getPlatformServices() == this ? "1" : "0"));
        return g_failIn == "net" ? 7 : FNet::initialize();
    }
};

// The entries are matched by position: save data, physics world, animation, sound, net. Physics
// and animation fail by returning null, the other three by a non-zero result from the object made.
const FGameServiceMakers kTestMakers = {
    []() -> FSaveDataManager* {
        g_steps.push_back("saveData");
        return new TestSaveData();
    },
    []() -> Zizuz::PPhysics::PPhysicsWorld* {
        g_steps.push_back(std::string("physicsWorld interface=") +
                          (Zizuz::PPhysics::getPhysicsInterface().m_initialized != 0 ? "1" : "0"));
        // Without a requested failure this is the framework's real world, which the start-up test
        // later steps.
        return g_failIn == "physicsWorld" ? nullptr : makeFrameworkPhysicsWorld();
    },
    []() -> FAnimationManager* {
        g_steps.push_back("animation");
        return g_failIn == "animation" ? nullptr : new FAnimationManager();
    },
    []() -> FSoundBase* {
        g_steps.push_back("sound");
        return new TestSound();
    },
    []() -> FNet* {
        g_steps.push_back("net");
        return new TestNet();
    },
};

class RecordingScene : public FSceneObject {
public:
    explicit RecordingScene(int initResult) : m_initResult(initResult) {}
    // Lets a test see that the scene is deleted, and that this comes after its exit.
    ~RecordingScene() override { g_steps.push_back("scene.delete"); }
    int initScene() override {
        g_steps.push_back("scene.initialize");
        return m_initResult;
    }
    int exitScene() override {
        g_steps.push_back("scene.exit");
        return 0;
    }
    int render() override {
        g_steps.push_back("scene.render");
        return 0;
    }
    int m_initResult;
};

class TestGame : public FGameApplication {
public:
    int updateTick(float step) override {
        m_tickSteps.push_back(step);
        // The tick just recorded has index size() - 1, and the results repeat from there: {6}
        // makes every tick return 6, while an empty list makes every tick succeed.
        return m_tickResults.empty() ? 0 : m_tickResults[(m_tickSteps.size() - 1) % m_tickResults.size()];
    }
    int stepPhysicsWorld(float) override { return 0; }
    FSceneObject* createScene(std::int32_t kind) override {
        g_steps.push_back("createScene " + std::to_string(kind));
        // Kind 1 stands for a kind without a scene, kind 7 for a scene whose initialise returns 9;
        // other kinds give a scene that starts normally.
        return kind == 1 ? nullptr : new RecordingScene(kind == 7 ? 9 : 0);
    }
    std::vector<float> m_tickSteps;
    std::vector<int> m_tickResults;
};

// Sets up process-wide state that the game reads: the user folder, the service makers and the file
// pool size. TearDown() has to undo each one, or later tests in the same process would inherit it.
class GameApplicationStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends the user folder into a scratch folder, so the tests do not touch the real one.
        ASSERT_EQ(setenv("KORVANE_USER_ROOT", m_folder.path().c_str(), 1), 0);
        g_steps.clear();
        g_failIn.clear();
        setGameServiceMakers(&kTestMakers);
    }
    void TearDown() override {
        setGameServiceMakers(nullptr);
        setFilePoolSize(0);
        unsetenv("KORVANE_USER_ROOT");
    }
    FrameworkTest::ScratchFolder m_folder;
    ZizuzTest::RecordingSink m_sink;
};

// Looks at a game that was constructed but never started, so the loader and the physics world are
// still null.
TEST_F(GameApplicationStartUp, ConstructorDefaults) {
    TestGame game;
    EXPECT_STREQ(game.applicationName, "Nusk ApplicationBase");
    EXPECT_EQ(game.displaySettings.width, 1920u);
    EXPECT_EQ(game.displaySettings.height, 1080u);
    EXPECT_EQ(game.displaySettings.vsync, 1);
    EXPECT_EQ(game.displaySettings.sampleCount, 0u);
    EXPECT_EQ(game.displaySettings.gpuTimerCount, 128u);
    EXPECT_EQ(game.displaySettings.outputMode, 3u);
    EXPECT_STREQ(Zizuz::PString::textOf(game.getSettings().m_makerName), "Marlok");
    EXPECT_STREQ(Zizuz::PString::textOf(game.getSettings().m_applicationName), "FGameApplication");
    EXPECT_TRUE(game.isActive());
    // -1 means that no scene is requested; 0 is a valid kind.
    EXPECT_EQ(game.getRequestedSceneKind(), -1);
    EXPECT_EQ(game.getAssetLoader(), nullptr);
    EXPECT_EQ(game.getPhysicsWorld(), nullptr);
    // A quarter of pi, which is 45 degrees in radians.
    EXPECT_FLOAT_EQ(game.getDefaultCamera().m_FOV, 0.7853982f);
    EXPECT_FLOAT_EQ(game.getDefaultCamera().m_aspect, 1.0f);
    // Without a settings file the game runs at 30 frames per second.
    EXPECT_EQ(game.getFrameTimer().m_interval, 2u);
    EXPECT_EQ(getGameApplication(), &game);
}

TEST_F(GameApplicationStartUp, RunsInOrderAndShutsDownEverything) {
    {
        TestGame game;
        game.getLogConsole().forwardTo(&m_sink);
        ASSERT_EQ(game.initApplication(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(g_steps, (std::vector<std::string>{"saveData", "saveData.initialize", "physicsWorld interface=1",
                                                      "animation", "sound", "sound.init files=1 loader=1", "net",
                                                      "net.initialize published=1"}));
        // Setting a callback returns the one it replaces, so this both proves that start-up
        // installed the game's console and puts the sink in its place.
        EXPECT_EQ(Zizuz::setTTYCallback(&m_sink), &game.getLogConsole());
        EXPECT_STREQ(game.getSaveDataManager()->folder(), getUserFolderPath());
        EXPECT_TRUE(game.getAnimationManager()->isStarted());
        EXPECT_EQ(getPublishedRenderer(), &game.renderer);
        EXPECT_EQ(getPublishedRenderMutex(), &game.renderMutex);
        // A request for one byte and one for the full size give the same buffer, so the buffer in
        // place already holds the full size.
        EXPECT_EQ(Zizuz::PRendering::getLoadScratchBuffer(1, Zizuz::PRendering::PStagingBufferPurpose::Vertex),
                  Zizuz::PRendering::getLoadScratchBuffer(FGameApplication::kVertexScratchBytes,
                                                      Zizuz::PRendering::PStagingBufferPurpose::Vertex));

        // One synchronous step of the real world.
        EXPECT_EQ(game.stepPhysics(1.0f / 60.0f), 0);
        // The step must have finished when stepPhysics() returns, with no simulation left to
        // collect.
        EXPECT_EQ(game.getPhysicsWorld()->m_simulationPending, 0);

        ASSERT_EQ(game.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(isFileSystemRunning());
        EXPECT_EQ(Zizuz::PPhysics::getPhysicsInterface().m_initialized, 0);
        EXPECT_EQ(getPlatformServices(), nullptr);
        EXPECT_EQ(game.getSoundManager(), nullptr);
        EXPECT_EQ(game.getAssetLoader(), nullptr);
        EXPECT_EQ(getPublishedRenderer(), nullptr);
    }
}

// Each step fails in turn: its code comes back, the later steps never run,
// and the shutdown releases only what was made.
TEST_F(GameApplicationStartUp, StopsAtTheFirstFailureWithItsCode) {
    // A null from a maker and a failed file layer come back as 13; a service's own code, 9 or 7,
    // comes back unchanged. In the "files" case the file system still counts as running after the
    // failure, so the shutdown has to stop it there too.
    struct Case {
        const char* failIn;
        int code;
        const char* lastStep;
        bool filesRunning;
    } cases[] = {
        {"saveData", 9, "saveData.initialize", false},
        {"physicsWorld", 13, "physicsWorld interface=1", false},
        {"animation", 13, "animation", false},
        {"files", 13, "animation", true},
        {"sound", 9, "sound.init files=1 loader=1", true},
        {"net", 7, "net.initialize published=1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failIn);
        g_steps.clear();
        g_failIn = c.failIn;
        // A pool larger than the heap can give makes the file layer's start fail.
        setFilePoolSize(g_failIn == "files" ? (std::uint64_t{1} << 40) : 0);
        TestGame game;
        game.getLogConsole().forwardTo(&m_sink);
        EXPECT_EQ(static_cast<int>(game.initApplication(nullptr, 0)), c.code);
        ASSERT_FALSE(g_steps.empty());
        EXPECT_EQ(g_steps.back(), c.lastStep);
        EXPECT_EQ(isFileSystemRunning(), c.filesRunning);
        // Shutdown has to succeed from any of these half-started states, including those where the
        // file system never ran.
        EXPECT_EQ(game.exitApplication(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(isFileSystemRunning());
        EXPECT_EQ(Zizuz::PPhysics::getPhysicsInterface().m_initialized, 0);
        EXPECT_EQ(getPlatformServices(), nullptr);
        // Leaves the process-wide callback on the fixture's sink, which outlives the game
        // destroyed at the end of this round.
        Zizuz::setTTYCallback(&m_sink);
    }
}

// ---- scenes ----------------------------------------------------------------

TEST_F(GameApplicationStartUp, SceneEntryConsumesTheRequestAndResetsTheTimer) {
    TestGame game;
    game.getFrameTimer().m_interval = 1;
    // This backlog and the limit of 5 below differ from what an entry sets, so the checks further
    // down can tell that the reset took place.
    game.getFrameTimer().m_accumulator = 0.05f;
    game.getFrameTimer().m_maxTicks = 5;
    game.requestScene(0);
    ASSERT_EQ(game.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"createScene 0", "scene.initialize"}));
    EXPECT_EQ(game.getRequestedSceneKind(), -1);
    // Interval 1 gives a backlog of one tick.
    EXPECT_FLOAT_EQ(game.getFrameTimer().m_accumulator, FFrameTimer::kTickSeconds);
    EXPECT_EQ(game.getFrameTimer().m_maxTicks, 2u);

    // No request keeps the scene, initialises it again and still resets the timer.
    game.getFrameTimer().m_accumulator = 0.0f;
    ASSERT_EQ(game.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(g_steps.back(), "scene.initialize");
    EXPECT_NE(game.getCurrentScene(), nullptr);
    EXPECT_FLOAT_EQ(game.getFrameTimer().m_accumulator, FFrameTimer::kTickSeconds);

    g_steps.clear();
    ASSERT_EQ(game.render(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(game.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
    // The scene is told to exit while it still exists, and is deleted after that.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"scene.render", "scene.exit", "scene.delete"}));
    EXPECT_EQ(game.getCurrentScene(), nullptr);

    // A kind the game makes nothing of leaves no scene; a failing initialise is returned.
    game.requestScene(1);
    EXPECT_EQ(game.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(game.getCurrentScene(), nullptr);
    game.requestScene(7);
    // The scene's 9 is passed on unchanged, and the exit that follows still succeeds.
    EXPECT_EQ(static_cast<int>(game.initScene()), 9);
    EXPECT_EQ(game.exitScene(), Zizuz::ZE_RESULT_NO_ERROR);
}

// ---- the frame driver --------------------------------------------------------

class FrameDriver : public ::testing::Test {
protected:
    // 60 frames per second unless a test asks for 30.
    void SetUp() override { m_game.getFrameTimer().m_interval = 1; }
    // Runs frames of the given length; the ticks each frame ran.
    std::vector<std::size_t> run(const std::vector<double>& frames) {
        std::vector<std::size_t> ticks;
        for (double seconds : frames) {
            // updateTick() adds one entry per tick, so the growth of the list over one update() is
            // that frame's tick count.
            const std::size_t before = m_game.m_tickSteps.size();
            m_game.elapsedTime = seconds;
            EXPECT_EQ(m_game.update(), Zizuz::ZE_RESULT_NO_ERROR);
            ticks.push_back(m_game.m_tickSteps.size() - before);
        }
        return ticks;
    }
    ZizuzTest::RecordingSink m_sink;
    TestGame m_game;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(FrameDriver, IntervalTwoRunsPairsOnEverySecondFrame) {
    // Set before the scene entry, since the entry sizes its backlog by the interval.
    m_game.getFrameTimer().m_interval = 2;
    ASSERT_EQ(m_game.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
    // The entry's backlog of two ticks and the first frame give three ticks'
    // worth: two run, the third joins the second frame's, and from then on
    // pairs run on every second frame.
    const auto ticks = run({kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame});
    EXPECT_EQ(ticks, (std::vector<std::size_t>{2, 2, 0, 2, 0, 2, 0}));
}

// No scene is entered here, so the backlog starts empty and the first 1/60 s frame runs one tick,
// not two. The 1 s stall is capped at four ticks' worth: two run at once, two in the next frame,
// none in the third.
TEST_F(FrameDriver, FramesAsATable) {
    struct Case {
        const char* name;
        float timeScale;
        std::vector<double> frames;
        std::vector<std::size_t> ticks;
        std::vector<int> skip;
    } cases[] = {
        {"one tick per 1/60 s frame", 1.0f, {kFrame, kFrame, kFrame}, {1, 1, 1}, {0, 0, 0}},
        {"a short frame runs nothing and skips", 1.0f, {0.001}, {0}, {1}},
        {"a stall runs two ticks", 1.0f, {1.0, 0.0, 0.0}, {2, 2, 0}, {0, 0, 1}},
        {"time scale 3 shows every third frame", 3.0f, {kFrame, kFrame, kFrame, kFrame, kFrame, kFrame},
         {2, 2, 2, 2, 2, 2}, {0, 1, 1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one game and one process-wide counter; both the counter and the backlog
        // must start at zero for the expected rows to hold.
        timeScaleFrameCounter() = 0;
        m_game.getFrameTimer().m_accumulator = 0.0f;
        m_game.setTimeScale(c.timeScale);
        std::vector<int> skip;
        std::vector<std::size_t> ticks;
        for (double seconds : c.frames) {
            // Runs a single frame at a time, because the skip flag and the backlog have to be read
            // after each one.
            ticks.push_back(run({seconds})[0]);
            skip.push_back(m_game.skipRender);
            EXPECT_LE(m_game.getFrameTimer().m_accumulator, FFrameTimer::kMaxBacklog);
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(skip, c.skip);
    }
    timeScaleFrameCounter() = 0;
}

TEST_F(FrameDriver, AnInactiveFrameRunsNothingAndLeavesTheSkipFlag) {
    m_game.setActive(false);
    // Trying both values tells a flag that is left alone from one that is set to a fixed value.
    for (std::uint8_t flag : {0, 1}) {
        m_game.skipRender = flag;
        EXPECT_EQ(run({1.0}), (std::vector<std::size_t>{0}));
        EXPECT_EQ(m_game.skipRender, flag);
    }
    // The inactive second is dropped, not saved up, so the game does not race to catch up when it
    // becomes active again.
    EXPECT_FLOAT_EQ(m_game.getFrameTimer().m_accumulator, 0.0f);
}

TEST_F(FrameDriver, ANonZeroTickEndsTheFrame) {
    m_game.m_tickResults = {6};
    // A frame that ran ticks to its end would set this to 0, so a 1 that survives shows the early
    // return.
    m_game.skipRender = 1;
    m_game.elapsedTime = 1.0;
    EXPECT_EQ(static_cast<int>(m_game.update()), 6);
    // One second is enough for two ticks, but the first one's 6 stops the second.
    EXPECT_EQ(m_game.m_tickSteps.size(), 1u);
    // The skip flag is not copied on the way out.
    EXPECT_EQ(m_game.skipRender, 1);
}

TEST_F(FrameDriver, TicksGetTheTimersStep) {
    FFrameTimer& timer = m_game.getFrameTimer();
    timer.m_speed = FFrameTimer::kSkipSpeed;
    run({kFrame});
    ASSERT_FALSE(m_game.m_tickSteps.empty());
    EXPECT_FLOAT_EQ(m_game.m_tickSteps.back(), 3599.9998f * FFrameTimer::kTickSeconds);
    EXPECT_FLOAT_EQ(timer.getTickSeconds(), 3599.9998f * FFrameTimer::kTickSeconds);
    timer.m_speed = 0.5f;
    timer.setBoost(3.0f);
    run({kFrame});
    // The larger of speed and boost is 3, times the speed of 0.5 gives 1.5 ticks' worth.
    EXPECT_FLOAT_EQ(m_game.m_tickSteps.back(), 1.5f * FFrameTimer::kTickSeconds);
    EXPECT_FLOAT_EQ(timer.getTickSeconds(), 0.5f * FFrameTimer::kTickSeconds);
}

TEST_F(FrameDriver, ThePhysicsStepWithoutAWorldDoesNothing) {
    // The game was never started and so has no world; the step still reports success.
    EXPECT_EQ(m_game.stepPhysics(kFrame), 0);
}

}  // namespace
