// The title's 2D layers in a window below 1080p: at 720p the press-start
// layer fills the window as it fills 1080p, its black bands 54 virtual rows
// high and the press-start text in its virtual rectangle.
#include <array>
#include <string>

#include "tests/game/title/program_run_fixture.h"
#include "tests/support/title_pictures.h"
#include "tools/demo/demo_title_images.h"

namespace {

using ProgramTest::describe;
using ZizuzTest::Bitmap;
using ZizuzTest::nearColour;
using ZizuzTest::pixelAt;

class TitleScalingProgram : public ProgramTest::ProgramRun {};

TEST_F(TitleScalingProgram, At720pThePressStartLayerIsScaledToTheWindow) {
    // Past the logo, the system data and the title's fade into press start.
    ASSERT_EQ(run("Timestep(0.0333333)\nFrames(160)\nRenderFrame(title_720p.bmp)\nQuit()\n", "720p"), 0);
    const Bitmap title = picture("title_720p");
    ASSERT_EQ(title.width, 1280u);
    ASSERT_EQ(title.height, 720u);
    // The bands: 54 virtual rows are 36 of the window's; the art's sky,
    // its top band right below the top one.
    for (float x : {40.0f, 960.0f, 1880.0f}) {
        EXPECT_TRUE(nearColour(pixelAt(title, x, 48.0f), 0x000000u)) << "top band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(title, x, 1034.0f), 0x000000u)) << "bottom band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(title, x, 60.0f), DemoTool::kTitleSkyTopColour, 16))
            << "the sky's top rows at " << x << ": " << describe(pixelAt(title, x, 60.0f));
    }
    // The art where it is flat, as the art has it there.
    for (const TitlePictures::ScreenPoint& at : TitlePictures::kArtPoints) {
        EXPECT_TRUE(nearColour(pixelAt(title, at.x, at.y), TitlePictures::artColourAt(at.x, at.y)))
            << "the art at " << at.x << ", " << at.y << ": " << describe(pixelAt(title, at.x, at.y));
    }
    // The press-start letters lit inside their rectangle (544, 782)-(1376,
    // 846) from its left end to its right.
    const float* press = TitlePictures::kPressStartRect;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (float x = press[0]; x < press[2]; x += 3.0f) {
        const auto p = pixelAt(title, x, 0.5f * (press[1] + press[3]));
        const bool lit = std::min({p[0], p[1], p[2]}) > 140;
        (x < 0.5f * (press[0] + press[2]) ? left : right) += lit ? 1 : 0;
    }
    EXPECT_GT(left, 8u) << "the first word's letters";
    EXPECT_GT(right, 8u) << "the second word's letters";
}

}  // namespace
