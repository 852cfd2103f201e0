// Movies through the application's real video renderer on the null device:
// a three-second WebM movie of our own writer in the game root's base folder,
// the language folders, a file the decoder refuses, the skip after the
// first second with its darkening, the frame drawn in place of the scene,
// and a scene script waiting for its movie.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/cluster.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/renderer/render_thread.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/movie_player.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/support/test_movie.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tests/test_folder.h"
#include "tools/cluster/rendering_fixture.h"
#include "tools/demo/demo_assets.h"
#include "tools/script/script_assembler.h"

namespace {

// A three-second 64 x 48 VP8 movie of ten frames a second, made once.
std::string movie() {
    // The lambda runs on the first call only, and later calls return the same path. On failure the
    // path is empty, which SetUp() turns into a failed test. The process id in the name keeps test
    // processes running side by side from writing to the same file.
    static const std::string path = [] {
        const std::string made = ::testing::TempDir() + "movie_player_" + std::to_string(::getpid()) + ".webm";
        std::string error;
        // Thirty frames at ten a second make the three seconds that the timings in the tests rely
        // on.
        const bool written = ZizuzTest::writeTestMovie(made, 64, 48, 10, 30, &error);
        EXPECT_TRUE(written) << error;
        return written ? made : std::string();
    }();
    return path;
}

// Sets up a real video renderer, a scratch game root holding one playable and one unreadable
// movie, and a player that the tests step by hand. The tests start movies with playMovie(), let
// time pass through update() and follow the player's state. The script test is the exception: it
// uses the application's own moviePlayer and leaves m_player idle.
class MoviePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(movie().empty()) << "no movie was written";
        // SDL's disk driver writes the sound to a file, so no audio device is needed. The last
        // argument, 0, keeps a value that is already set in the environment.
        setenv("SDL_AUDIODRIVER", "disk", 0);
        setenv("SDL_DISKAUDIOFILE", (::testing::TempDir() + "movie_player_sound.raw").c_str(), 0);
        ZizuzTools::startRenderingForClusters();
        ASSERT_TRUE(ZizuzTools::buildEffectCluster(m_effects, ZizuzTools::EffectFixtureDamage::kNone,
                                                   &DemoTool::videoScreenTechnique()));
        // The effect belongs to m_effects and is only borrowed here, so that cluster must keep its
        // contents for as long as the video renderer uses it.
        Zizuz::PRendering::PEffectVariant* effect = ZizuzTest::objectsOf<Zizuz::PRendering::PEffectVariant>(m_effects)[0];
        ASSERT_EQ(m_app.getVideoRenderer().initialize(&m_cluster, effect, &m_black, &m_app.renderer),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // Only the base folder gets a movie and no language folder is made, so a lookup for any
        // language has to fall back to this one.
        std::filesystem::create_directories(m_root.path() / "data/movie/webm");
        std::filesystem::copy_file(movie(), m_root.path() / "data/movie/webm/opening.webm");
        std::filesystem::create_directories(m_root.path() / "data/movie/avi");
        std::ofstream(m_root.path() / "data/movie/avi/legacy.avi") << "RIFF....AVI not a movie this decoder reads";
    }
    // The video renderer is closed first because it was set up with an effect and a cluster whose
    // contents are released next. GoogleTest also calls this after a failed SetUp().
    void TearDown() override {
        m_app.getVideoRenderer().close();
        m_cluster.releaseContents();
        m_effects.releaseContents();
    }
    // Frames of the player until its state changes, at most `limit` seconds.
    void runUntilState(std::int16_t state, float limit) {
        // The limit ends the loop when the state never comes, so a stuck player fails a check
        // instead of hanging the test. Passing a state the player doesn't take, such as -1, simply
        // lets the time run.
        for (float t = 0.0f; t < limit && m_player.state != state; t += 0.1f) {
            m_player.update(0.1f);
        }
    }

    // Members are destroyed in reverse order, so the player, the texture and the clusters go while
    // the renderer still runs. The renderer goes before the application it was started for, and
    // the log capture lasts until the end.
    FrameworkTest::LogCapture m_log;
    TestSupport::ScratchRoot m_root{"movies"};
    KX3App m_app;
    FrameworkTest::StartedRenderer m_renderer{m_app};
    Zizuz::PCluster m_effects;
    Zizuz::PCluster m_cluster;
    Zizuz::PRendering::PTexture2D m_black;
    MoviePlayer m_player;
};

TEST_F(MoviePlayerTest, ALanguageWithoutItsOwnFolderPlaysTheBaseMovie) {
    m_app.setLanguage(1);
    ASSERT_TRUE(playMovie(m_player, "opening", 0, 0, 0));
    EXPECT_TRUE(m_log.contains("2:playMovie(opening)"));
    EXPECT_TRUE(m_app.getVideoRenderer().isPlaying());
    EXPECT_EQ(m_player.state, MoviePlayer::kPlaying);
    EXPECT_TRUE(m_player.isActive());
    // It plays to its end by itself, then the player finishes and idles.
    runUntilState(MoviePlayer::kFinished, 10.0f);
    EXPECT_EQ(m_player.state, MoviePlayer::kFinished);
    EXPECT_LE(m_player.playTime, MoviePlayer::kPlayTimeCap);
    // The finished state lasts for one update, which then makes the player idle.
    m_player.update(0.1f);
    EXPECT_FALSE(m_player.isActive());
}

TEST_F(MoviePlayerTest, MissingAndUndecodableFilesFailAndFinishOnTheNextUpdate) {
    // Neither the webm nor the avi folder holds this name. The call returns false, yet the player
    // still passes through the finished state, so a waiting script is let go.
    EXPECT_FALSE(playMovie(m_player, "ending", 0, 0, 0));
    EXPECT_TRUE(m_log.contains("1:playMovie:: data/movie/avi/ending.avi はありません。"));
    m_player.update(0.016f);
    EXPECT_EQ(m_player.state, MoviePlayer::kFinished) << "the script does not wait for it";
    m_player.update(0.016f);
    EXPECT_EQ(m_player.state, MoviePlayer::kIdle);

    // This file exists, so the lookup succeeds and the failure comes from opening it, with a
    // different message.
    EXPECT_FALSE(playMovie(m_player, "legacy", 0, 0, 0));
    EXPECT_TRUE(m_log.contains("1:ムービーの再生に失敗しました: legacy"));
    m_player.update(0.016f);
    m_player.update(0.016f);
    EXPECT_FALSE(m_player.isActive());
}

TEST_F(MoviePlayerTest, ASkipCountsOnlyAfterTheFirstSecondAndDarkensOverHalfASecond) {
    ASSERT_TRUE(playMovie(m_player, "opening", 0, 0, 0));
    // A hold count of 1 makes each of the five frames a fresh press, and together they cover only
    // 0.5 s.
    for (int n = 0; n < 5; ++n) {
        m_app.setActionHoldFrames(0, 1);
        m_player.update(0.1f);
    }
    EXPECT_EQ(m_player.state, MoviePlayer::kPlaying) << "no skip in the first second";
    m_app.setActionHoldFrames(0, 0);
    // The state -1 isn't reached, so this just plays about 0.6 s more without a press and takes
    // the time past one second.
    runUntilState(-1, 0.6f);
    ASSERT_GE(m_player.playTime, 1.0f);
    m_app.setActionHoldFrames(0, 1);
    m_player.update(0.1f);
    m_app.setActionHoldFrames(0, 0);
    EXPECT_EQ(m_player.state, MoviePlayer::kFadingOut);
    // Darkening takes 0.5 s, so the 0.1 s of this frame gives 0.2. The next 0.15 s makes it 0.25 /
    // 0.5 = 0.5, and another 0.25 s reaches 1.
    EXPECT_NEAR(m_player.fade, 0.2f, 1e-5f) << "the frame of the skip starts the darkening";
    m_player.update(0.15f);
    EXPECT_NEAR(m_player.fade, 0.5f, 1e-5f);
    EXPECT_TRUE(m_app.getVideoRenderer().isPlaying()) << "still shown while it darkens";
    m_player.update(0.25f);
    EXPECT_EQ(m_player.fade, 1.0f);
    // The picture is fully dark for one frame before the movie stops; the stop comes with the
    // following update.
    m_player.update(0.016f);
    EXPECT_EQ(m_player.state, MoviePlayer::kStopping);
    EXPECT_FALSE(m_app.getVideoRenderer().isPlaying());
    m_player.update(0.016f);
    m_player.update(0.016f);
    EXPECT_FALSE(m_player.isActive());
    EXPECT_EQ(m_player.playTime, MoviePlayer::kPlayTimeCap);
}

TEST_F(MoviePlayerTest, OptionBitsChooseWhatSkips) {
    ASSERT_TRUE(playMovie(m_player, "opening", MoviePlayer::kNoSkip, 0, 0));
    // One long step goes beyond the first second, so if a press does nothing afterwards, the
    // option bit is the reason and not the time.
    m_player.update(1.2f);
    for (std::uint32_t action : {0u, 1u, 2u, 9u}) {
        m_app.setActionHoldFrames(action, 1);
        m_player.update(0.05f);
        m_app.setActionHoldFrames(action, 0);
    }
    EXPECT_EQ(m_player.state, MoviePlayer::kPlaying) << "an unskippable movie";
    stopMovie();
    // After stopMovie() the player needs two updates to become idle, and the next movie is started
    // only then.
    m_player.update(0.016f);
    m_player.update(0.016f);
    ASSERT_FALSE(m_player.isActive());

    ASSERT_TRUE(playMovie(m_player, "opening", MoviePlayer::kSkipOnAction9Only, 0, 0));
    m_player.update(1.2f);
    // Action 1 comes first, at a time when skipping is already allowed, so its failure shows that
    // the bit limits the choice to action 9.
    m_app.setActionHoldFrames(1, 1);
    m_player.update(0.05f);
    m_app.setActionHoldFrames(1, 0);
    EXPECT_EQ(m_player.state, MoviePlayer::kPlaying) << "only action 9";
    m_app.setActionHoldFrames(9, 1);
    m_player.update(0.05f);
    m_app.setActionHoldFrames(9, 0);
    EXPECT_EQ(m_player.state, MoviePlayer::kFadingOut);
}

TEST_F(MoviePlayerTest, TheFrameReplacesTheSceneUnlessOnlyTheTextureIsFed) {
    EXPECT_FALSE(m_player.render()) << "idle: the scene draws";
    ASSERT_TRUE(playMovie(m_player, "opening", 0, 0, 0));
    bool drawn = false;
    // The first decoded frame may take a few updates to arrive. Twenty steps are two seconds,
    // which stays within the movie.
    for (int n = 0; n < 20 && !drawn; ++n) {
        m_player.update(0.1f);
        drawn = m_player.render();
    }
    EXPECT_TRUE(drawn);
    EXPECT_GT(m_app.getVideoRenderer().getFramesUploaded(), 0);
    // render() only queues its drawing. Kicking the renderer and then waiting for the render
    // thread makes the queued work run, so an error in it shows up here.
    EXPECT_EQ(m_app.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    stopMovie();
    m_player.update(0.016f);
    m_player.update(0.016f);
    // The final argument, 1, asks for the texture only: render() has to return false on each of
    // the ten frames while uploads go on.
    ASSERT_TRUE(playMovie(m_player, "opening", 0, 0, 1));
    bool any = false;
    for (int n = 0; n < 10; ++n) {
        m_player.update(0.1f);
        any = any || m_player.render();
    }
    EXPECT_FALSE(any) << "texture only: the scene keeps the screen";
    EXPECT_GT(m_app.getVideoRenderer().getFramesUploaded(), 0) << "but the texture is fed";
}

// A scene script's movie command plays the movie, and its wait (123/9)
// advances the application's player by the script's frame time while it
// runs: the script goes on only once the three seconds have played.
TEST_F(MoviePlayerTest, AScriptWaitsForItsMovieByItsFrameTime) {
    ScriptTool::Bytes image;
    std::string error;
    // Variable 63 is set just after the wait, so it tells whether the script has got past it.
    ASSERT_TRUE(ScriptTool::assemble(".script movie\n.function Main\nMain:\n  movie 1 \"opening\" 0 0 0\n  movie 9\n"
                                     "  set_int_var 63 [ 1 ]\n  end\n",
                                     image, &error))
        << error;
    const std::filesystem::path path = m_root.path() / "data/scripts/scena/dat/movie.dat";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    ScriptScn script;
    ScriptScnThread thread;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/movie.dat", 2, true), nullptr);
    thread.init();
    ASSERT_TRUE(startScriptFunction(&script, &thread, "Main", true, true, false, true));
    // Starting the function already runs it up to the wait, so the movie is playing before the
    // first thread update.
    MoviePlayer& player = m_app.moviePlayer;
    ASSERT_TRUE(player.isActive()) << "the movie plays";
    EXPECT_EQ(script.getVar(63), 0);
    // Frames of a tenth of a second: nothing but the script steps the player.
    float played = 0.0f;
    while (played < 2.5f) {
        thread.update(0.1f);
        played += 0.1f;
    }
    EXPECT_TRUE(player.isActive());
    EXPECT_EQ(script.getVar(63), 0) << "still waiting at 2.5 s";
    // The loop allows one second more than the movie lasts and stops early once the script ends.
    // The time counted in played then shows that the wait wasn't cut short.
    while (played < 4.0f && thread.isRunning()) {
        thread.update(0.1f);
        played += 0.1f;
    }
    EXPECT_EQ(script.getVar(63), 1) << "the script goes on after the movie";
    EXPECT_GE(played, 3.0f) << "not before its end";
    EXPECT_FALSE(player.isActive());
}

}  // namespace
