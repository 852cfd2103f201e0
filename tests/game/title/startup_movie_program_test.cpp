// The start-up's logo movie as the program shows it at 720p, from the boot
// map "tlogo": the movie's picture full screen in place of the scene, then,
// skipped after its first second, darkened; the start-up goes on into the
// title after it, also when the movie is cut or its header damaged.
#include <algorithm>
#include <array>
#include <string>

#include "tests/game/title/program_run_fixture.h"
#include "tools/demo/demo_movies.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using ProgramTest::describe;
using ZizuzTest::Bitmap;

std::uint32_t packed(WebmWrite::Colour colour) {
    return std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}

std::uint32_t scaled(WebmWrite::Colour colour, float brightness) {
    return packed({static_cast<std::uint8_t>(colour.r * brightness), static_cast<std::uint8_t>(colour.g * brightness),
                   static_cast<std::uint8_t>(colour.b * brightness)});
}

class StartupMovieProgram : public ProgramTest::ProgramRun {
protected:
    // The logo's background in the corners and its mark (the movie's
    // (120, 50)-(200, 130) of 320 x 180) at the screen's centre, upright:
    // the mark's top edge lies a ninth of the screen above the centre.
    void expectLogo(const Bitmap& frame, float brightness) {
        using ZizuzTest::nearColour;
        using ZizuzTest::pixelAt;
        const DemoTool::DemoMovie& logo = DemoTool::kDemoLogoMovie;
        const std::uint32_t background = scaled(logo.background, brightness);
        const std::uint32_t mark = scaled(logo.mark, brightness);
        for (const auto& [x, y] : {std::pair{60.0f, 60.0f}, std::pair{1860.0f, 60.0f}, std::pair{60.0f, 1020.0f},
                                   std::pair{1860.0f, 1020.0f}}) {
            EXPECT_TRUE(nearColour(pixelAt(frame, x, y), background, 14))
                << "background at " << x << ", " << y << ": " << describe(pixelAt(frame, x, y));
        }
        const float top = 50.0f * 1080.0f / 180.0f;
        const float bottom = 130.0f * 1080.0f / 180.0f;
        EXPECT_TRUE(nearColour(pixelAt(frame, 960.0f, 540.0f), mark, 14))
            << "the mark: " << describe(pixelAt(frame, 960.0f, 540.0f));
        EXPECT_TRUE(nearColour(pixelAt(frame, 960.0f, top + 24.0f), mark, 14)) << "inside the mark's top";
        EXPECT_TRUE(nearColour(pixelAt(frame, 960.0f, top - 24.0f), background, 14)) << "above the mark";
        EXPECT_TRUE(nearColour(pixelAt(frame, 960.0f, bottom + 24.0f), background, 14)) << "below the mark";
    }
};

TEST_F(StartupMovieProgram, TheLogoPlaysFullScreenThenTheTitleFollows) {
    // 0.5 s into the movie, then well after its 1.5 s.
    ASSERT_EQ(run("Timestep(0.0333333)\nFrames(18)\nRenderFrame(startup_logo_movie.bmp)\nFrames(60)\n"
                  "RenderFrame(startup_after_logo.bmp)\nQuit()\n"),
              0);
    EXPECT_TRUE(m_sink.contains(2, "playMovie(kx3_logo)"));
    EXPECT_TRUE(m_sink.contains(7, "FieldMap::initField end(title00,DefaultEntry)")) << "the start-up went on";
    const Bitmap movie = picture("startup_logo_movie");
    ASSERT_EQ(movie.width, 1280u);
    ASSERT_EQ(movie.height, 720u);
    expectLogo(movie, 1.0f);
    const Bitmap after = picture("startup_after_logo");
    ASSERT_EQ(after.width, 1280u);
    EXPECT_FALSE(ZizuzTest::nearColour(ZizuzTest::pixelAt(after, 960.0f, 540.0f), packed(DemoTool::kDemoLogoMovie.mark), 40))
        << "the movie no longer covers the screen";
}

TEST_F(StartupMovieProgram, EnterAfterTheFirstSecondDarkensTheLogoOverHalfASecond) {
    // Enter at 1.1 s; 0.25 s of the 0.5 s darkening later the picture is at
    // about half its brightness. The system-data read's fades follow before
    // the title.
    ASSERT_EQ(run("Timestep(0.0333333)\nFrames(34)\nKeyDown(Enter)\nFrames(2)\nKeyUp(Enter)\nFrames(6)\n"
                  "RenderFrame(startup_logo_skipped.bmp)\nFrames(60)\nQuit()\n"),
              0);
    const Bitmap skipped = picture("startup_logo_skipped");
    ASSERT_EQ(skipped.width, 1280u);
    const auto centre = ZizuzTest::pixelAt(skipped, 960.0f, 540.0f);
    const DemoTool::DemoMovie& logo = DemoTool::kDemoLogoMovie;
    // Between a third and two thirds of the mark's brightness.
    EXPECT_GT(centre[0], logo.mark.r / 3) << describe(centre);
    EXPECT_LT(centre[0], logo.mark.r * 2 / 3) << describe(centre);
    EXPECT_GT(centre[0], centre[2] + 20) << "still the mark's hue: " << describe(centre);
    EXPECT_TRUE(m_sink.contains(7, "FieldMap::initField end(title00,DefaultEntry)"));
}

// Closing the window while the logo plays: the scene's exit stops the movie
// before the renderer goes, and the program ends normally.
TEST_F(StartupMovieProgram, QuittingDuringTheLogoEndsNormally) {
    ASSERT_EQ(run("Timestep(0.0333333)\nFrames(12)\nQuit()\n"), 0);
    EXPECT_TRUE(m_sink.contains(2, "playMovie(kx3_logo)"));
    EXPECT_FALSE(m_sink.contains(7, "FieldMap::initField end(title00,DefaultEntry)")) << "quit during the logo";
    EXPECT_TRUE(m_sink.contains(2, "FieldMap::exitScene()"));
}

// A damaged logo: the part before the damage plays, or the reader refuses
// the file with the player's line; either way the start-up goes on.
TEST_F(StartupMovieProgram, ADamagedLogoEndsAndTheStartUpGoesOn) {
    struct Case {
        const char* damage;
        bool cut;
        const char* line;
    };
    const Case cases[] = {{"cut in half", true, nullptr},
                          {"no container header", false, "ムービーの再生に失敗しました: kx3_logo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        writeRoot();
        const std::string path = m_root + DemoTool::demoMoviePath(DemoTool::kDemoLogoMovie);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(PkgTool::readFileBytes(path, bytes));
        if (c.cut) {
            bytes.resize(bytes.size() / 2);
        } else {
            std::fill(bytes.begin(), bytes.begin() + 4, std::uint8_t{0});
        }
        ASSERT_TRUE(PkgTool::writeFileBytes(path, bytes));
        m_sink.clear();
        ASSERT_EQ(run("Timestep(0.0333333)\nFrames(60)\nQuit()\n"), 0);
        EXPECT_TRUE(m_sink.contains(2, "playMovie(kx3_logo)"));
        if (c.line != nullptr) {
            EXPECT_TRUE(m_sink.contains(1, c.line));
        }
        EXPECT_TRUE(m_sink.contains(7, "FieldMap::initField end(title00,DefaultEntry)")) << "the start-up went on";
    }
}

}  // namespace
