// The walkable demo map's field frame as the program draws it: the program's
// own entry on freshly written demo data, hidden, on SDL's offscreen driver
// and the Vulkan device, started straight into the map ("-map:demo01") and
// playing a short script that writes the presented back buffer. The picture
// must hold the map's geometry as the field frame composes it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "platform/d3d11/vulkan_device.h"
#include "startup/korvane_program.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/png_writer.h"
#include "tests/tools/demo/demo_data_copy.h"

namespace {

std::string outputFolder() {
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    return folder != nullptr ? folder : ".";
}

TEST(FieldProgramPixels, TheWalkableMapShowsItsTexturedGroundUnderTheSky) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    ASSERT_TRUE(DemoTest::DemoDataCopy(KORVANE_DEMO_COMMAND).writeData(root));
    const std::string script = scratch.path().string() + "/field.txt";
    std::ofstream(script) << "Timestep(0.0333333)\nFrames(40)\nRenderFrame(field_program.bmp)\nFrames(2)\nQuit()\n";

    const std::string user = scratch.path().string() + "/user";
    std::filesystem::create_directories(user);
    setenv("KORVANE_USER_ROOT", user.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
    setenv("KORVANE_VULKAN_VALIDATION", "1", 0);
    overrideGameRootPath(root.c_str());
    ZizuzTest::RecordingSink sink;
    const std::uint64_t validationMessagesBefore = Platform::D3D11::vulkanValidationMessages();
    int exitCode = -1;
    {
        auto app = std::make_unique<KX3App>();
        app->getLogConsole().forwardTo(&sink);
        const std::string scriptArgument = "-script=" + script;
        // The device draws the frames the picture shows.
        const char* const arguments[] = {"korvane", "-hidden", "-vsync=1", "-map:demo01", "-picturesOnly",
                                         scriptArgument.c_str()};
        exitCode = Korvane::runKorvane(static_cast<int>(std::size(arguments)), arguments);
    }
    overrideGameRootPath(nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Platform::D3D11::vulkanValidationActive()) << "the Vulkan validation layer is not loaded";
    EXPECT_EQ(Platform::D3D11::vulkanValidationMessages(), validationMessagesBefore)
        << "the validation layer reported messages";
    EXPECT_TRUE(sink.contains(7, "FieldMap::initField end(demo01,DefaultEntry)"));

    ZizuzTest::Bitmap picture;
    ASSERT_TRUE(picture.read(root + "field_program.bmp"));
    const std::vector<std::uint8_t> rgb = picture.rgbRows();
    EXPECT_TRUE(ZizuzTest::writeRgbPng(outputFolder() + "/field_program_demo01.png", rgb.data(), picture.width,
                                       picture.height));
    // The ground wears its tiles, the grass and the path's sand, under the
    // clear colour's black sky; the shadow of the box darkens part of it. A
    // frame without the map's geometry is all black, one washed out by the
    // glow has no black left.
    std::uint32_t black = 0;
    std::uint32_t grass = 0;
    std::uint32_t sand = 0;
    std::uint32_t samples = 0;
    for (std::uint32_t y = 8; y < picture.height; y += 16) {
        for (std::uint32_t x = 8; x < picture.width; x += 16) {
            const auto p = picture.at(x, y);
            const int r = p[0];
            const int g = p[1];
            const int b = p[2];
            ++samples;
            black += r + g + b < 30 ? 1 : 0;
            grass += g > 80 && g > r + 30 && g > b + 40 ? 1 : 0;
            sand += r > 180 && 10 * g > 6 * r && 10 * g < 9 * r && b + 40 < g ? 1 : 0;
        }
    }
    EXPECT_GT(black, samples / 10) << "the sky";
    EXPECT_LT(black, samples * 6 / 10) << "the ground covers the lower part";
    EXPECT_GT(grass, samples / 20) << "the ground's grass";
    EXPECT_GT(sand, samples / 20) << "the path's sand";
}

}  // namespace
