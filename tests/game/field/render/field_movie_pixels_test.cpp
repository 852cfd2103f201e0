// A movie as the player sees it on the Vulkan device (Mesa's software
// driver): a WebM movie of our own writer played through the application's
// real video renderer covers the whole field frame, its picture the right
// way round and moving as the movie runs, darker while a skip fades it out,
// and the scene back once it has stopped.
// The frames are written into the build folder as field_frame_movie_*.png.
#include <cstdlib>
#include <string>

#include "engine/core/cluster.h"
#include "framework/app/video_renderer.h"
#include "game/draw/windows/movie_player.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tests/support/test_movie.h"
#include "tools/demo/demo_video.h"

namespace {

using namespace FieldPixelTest;

// The movie's picture: 64 x 48, a flat background with a 16 x 24 mark
// whose left edge moves 2 texels right each frame, ten frames a second.
constexpr std::uint32_t kMovieWidth = 64;
constexpr std::uint32_t kMovieHeight = 48;
const Vector4 kMovieBackground(40.0f / 255.0f, 90.0f / 255.0f, 160.0f / 255.0f, 1.0f);
const Vector4 kMovieMark(230.0f / 255.0f, 200.0f / 255.0f, 40.0f / 255.0f, 1.0f);
// The decoder's colour conversion and the scaling blur the flat colours a little.
constexpr float kMovieTolerance = 12.0f;

class FieldMoviePixels : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The movie's sound goes to a file, not to a sound device.
        setenv("SDL_AUDIODRIVER", "disk", 0);
        setenv("SDL_DISKAUDIOFILE", (::testing::TempDir() + "field_movie_sound.raw").c_str(), 0);
        std::string error;
        std::filesystem::create_directories("data/movie/webm");
        ASSERT_TRUE(ZizuzTest::writeTestMovie("data/movie/webm/opening.webm", kMovieWidth, kMovieHeight, 10, 30, &error))
            << error;
        // The demo's movie effect with its programs, as "VIDEO_SHADER" holds it.
        Zizuz::PRendering::PEffectVariant* effect =
            ZizuzTools::buildPostEffect(m_effects, DemoTool::videoEffectDescription());
        ASSERT_NE(effect, nullptr);
        std::uint8_t black[4 * 4 * 4] = {};
        {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(m_black.setDimensions(4, 4, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                      Zizuz::ZE_RESULT_NO_ERROR);
            ASSERT_EQ(m_black.create(black, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_textures.push_back(&m_black);
        ASSERT_EQ(m_app.getVideoRenderer().initialize(&m_videoCluster, effect, &m_black, &m_app.renderer),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // A red box fills the field's view: whatever shows of it is the scene.
        ASSERT_NE(addBox("scene", Vector3(0.0f, 0.0f, -20.0f), 15.0f, kRed), nullptr);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_app.getVideoRenderer().terminate();
        FieldRenderPixels::TearDown();
        m_videoCluster.releaseContents();
        m_effects.releaseContents();
    }
    // The game's frames for the seconds: the player stepped, the field
    // drawn (which hands the decoded frames to the video texture).
    void run(float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            m_app.moviePlayer.update(dt);
            EXPECT_EQ(m_field->render(), 0);
            EXPECT_EQ(m_app.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
            EXPECT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    // The first column of the frame's middle row showing the mark, or kWidth.
    static std::uint32_t markLeft(const ZizuzTest::DrawnImage& image) {
        for (std::uint32_t column = 0; column < kWidth; ++column) {
            if (near(pixel(image, column, kHeight / 2), kMovieMark, kMovieTolerance)) {
                return column;
            }
        }
        return kWidth;
    }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    Zizuz::PCluster m_effects;
    Zizuz::PCluster m_videoCluster;
    Zizuz::PRendering::PTexture2D m_black;
};

TEST_F(FieldMoviePixels, AMovieCoversTheFrameTheRightWayRoundAndMoves) {
    const ZizuzTest::DrawnImage scene = renderField("movie_none");
    ASSERT_EQ(scene.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(scene, 960, 100), kRed, 2.0f)) << describe(pixel(scene, 960, 100));

    ASSERT_TRUE(playMovie(m_app.moviePlayer, "opening", 0, 0, 0));
    // The decoder delivers its first frame a moment after the start: until
    // then the frame stays the scene's.
    ZizuzTest::DrawnImage early;
    for (int n = 0; n < 20 && m_app.getVideoRenderer().getFramesUploaded() == 0; ++n) {
        run(0.05f);
        early = renderField("movie_early");
    }
    ASSERT_GT(m_app.getVideoRenderer().getFramesUploaded(), 0);
    ASSERT_EQ(early.size(), kWidth * kHeight * 3);
    // The movie's background at the frame's four corners and above and
    // below the mark: the whole frame is the movie's, none of the scene.
    const std::uint32_t points[][2] = {{8, 8}, {1911, 8}, {8, 1071}, {1911, 1071}, {960, 100}, {960, 1000}};
    for (const auto& p : points) {
        EXPECT_TRUE(near(pixel(early, p[0], p[1]), kMovieBackground, kMovieTolerance))
            << p[0] << "," << p[1] << ": " << describe(pixel(early, p[0], p[1]));
    }
    const std::uint32_t firstLeft = markLeft(early);
    ASSERT_LT(firstLeft, kWidth) << "the mark shows in the middle row";
    // The mark is a quarter of the movie's width, stretched over the frame.
    EXPECT_TRUE(near(pixel(early, firstLeft + kWidth / 8, kHeight / 2), kMovieMark, kMovieTolerance))
        << describe(pixel(early, firstLeft + kWidth / 8, kHeight / 2));
    EXPECT_TRUE(near(pixel(early, firstLeft + kWidth / 8, kHeight / 8), kMovieBackground, kMovieTolerance))
        << "the mark spans the movie's middle half only";

    // A second later the mark has moved right: the picture is not mirrored
    // and follows the movie's clock.
    run(1.0f);
    const ZizuzTest::DrawnImage later = renderField("movie_later");
    const std::uint32_t laterLeft = markLeft(later);
    ASSERT_LT(laterLeft, kWidth);
    const float texel = static_cast<float>(kWidth) / kMovieWidth;
    EXPECT_GT(laterLeft, firstLeft + static_cast<std::uint32_t>(texel))
        << firstLeft << " then " << laterLeft;

    // A skip (the confirm action, past the first second) fades the movie
    // towards black over half a second: half way the background is about
    // half as bright.
    m_app.setActionHoldFrames(0, 1);
    m_app.moviePlayer.update(0.125f);
    m_app.setActionHoldFrames(0, 0);
    ASSERT_EQ(m_app.moviePlayer.state, MoviePlayer::kFadingOut);
    m_app.moviePlayer.update(0.125f);
    EXPECT_NEAR(m_app.moviePlayer.fade, 0.5f, 1e-5f);
    const ZizuzTest::DrawnImage fading = renderField("movie_fading");
    const Vector4 halfBackground(kMovieBackground.getXYZ() * 0.5f, 1.0f);
    EXPECT_TRUE(near(pixel(fading, 960, 100), halfBackground, kMovieTolerance)) << describe(pixel(fading, 960, 100));

    // Once stopped, the scene is drawn again.
    run(1.0f);
    EXPECT_FALSE(m_app.moviePlayer.isActive());
    const ZizuzTest::DrawnImage after = renderField("movie_after");
    EXPECT_TRUE(near(pixel(after, 960, 100), kRed, 2.0f)) << describe(pixel(after, 960, 100));
}

}  // namespace
