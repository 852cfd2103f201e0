// The title's 2D layers in a window below 1080p: at 720p the press-start
// layer fills the window as it fills 1080p, its black bands 54 virtual rows
// high and the press-start text in its virtual rectangle.
#include <array>
#include <string>

#include "tests/game/title/program_run_fixture.h"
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
    // The bands: 54 virtual rows are 36 of the window's; the art's marked
    // top rows right below the top one.
    for (float x : {40.0f, 960.0f, 1880.0f}) {
        EXPECT_TRUE(nearColour(pixelAt(title, x, 48.0f), 0x000000u)) << "top band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(title, x, 1034.0f), 0x000000u)) << "bottom band at " << x;
        EXPECT_TRUE(nearColour(pixelAt(title, x, 58.0f), DemoTool::kTitleMarkerColour, 40))
            << "the art's top rows at " << x << ": " << describe(pixelAt(title, x, 58.0f));
        EXPECT_TRUE(nearColour(pixelAt(title, x, 1018.0f), DemoTool::kTitleArtColour)) << "the art above the bottom band";
    }
    EXPECT_TRUE(nearColour(pixelAt(title, 960.0f, 400.0f), DemoTool::kTitleArtColour)) << "the art";
    EXPECT_TRUE(nearColour(pixelAt(title, 1860.0f, 700.0f), DemoTool::kTitleArtColour)) << "the art's right side";
    // The press-start text lit inside its rectangle (544, 782)-(1376, 846),
    // the art on either side.
    EXPECT_GT(pixelAt(title, 960.0f, 826.0f)[0], 160) << describe(pixelAt(title, 960.0f, 826.0f));
    EXPECT_GT(pixelAt(title, 1340.0f, 826.0f)[0], 160) << "the text's right end";
    EXPECT_TRUE(nearColour(pixelAt(title, 500.0f, 826.0f), DemoTool::kTitleArtColour)) << "left of the text";
    EXPECT_TRUE(nearColour(pixelAt(title, 1420.0f, 826.0f), DemoTool::kTitleArtColour)) << "right of the text";
}

}  // namespace
