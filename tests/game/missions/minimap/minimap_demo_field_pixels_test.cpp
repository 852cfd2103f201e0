// The minimap window over the walkable demo map as the program draws it:
// the program's own entry on freshly written demo data, hidden, on SDL's
// offscreen driver and the Vulkan device, from the title's New Game and a
// difficulty into the map as a player comes (a map entered straight from
// the command line has no player, so neither arrow nor view centre), its
// presented back buffer written after the window has faded in. The window is the demo's own: its dial and ring from the first
// window image, the meadow's minimap model (the map's "_MI" asset, its back
// half shown) under the player's arrow from the demo's icon sheet, the
// map's characters, the field's monster beside the player in the
// monsters' red, and the treasure box, found on the first step from where
// the player comes in (within 8 units, nothing in between).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "startup/korvane_program.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_minimap_pictures.h"

namespace {

struct Colour {
    int r, g, b;
};

Colour rgbOf(std::uint32_t packed) {
    return {static_cast<int>((packed >> 16) & 0xFFu), static_cast<int>((packed >> 8) & 0xFFu),
            static_cast<int>(packed & 0xFFu)};
}

TEST(MinimapDemoField, TheWindowShowsTheMeadowsModelTheArrowTheMonsterAndTheBox) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    std::filesystem::create_directories(root);
    const std::string command = "\"" KORVANE_DEMO_COMMAND "\" \"" + root + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The title's keys as the play sessions press them; the window fades in
    // over 0.8 seconds from the field's start.
    const std::string script = scratch.path().string() + "/field.txt";
    std::ofstream(script) << "Timestep(0.0333333)\nFrames(135)\n"
                             "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(50)\n"
                             "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(25)\n"
                             "KeyDown(Enter)\nFrames(3)\nKeyUp(Enter)\nFrames(90)\n"
                             "RenderFrame(minimap_field.bmp)\nFrames(2)\nQuit()\n";

    const std::string user = scratch.path().string() + "/user";
    std::filesystem::create_directories(user);
    setenv("KORVANE_USER_ROOT", user.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
    overrideGameRootPath(root.c_str());
    ZizuzTest::RecordingSink sink;
    int exitCode = -1;
    {
        auto app = std::make_unique<KX3App>();
        app->getLogConsole().forwardTo(&sink);
        const std::string scriptArgument = "-script=" + script;
        const char* const arguments[] = {"korvane", "-hidden", "-vsync=1", "-resolution=1080p", "-timestep=0.0333333",
                                         "-picturesOnly", scriptArgument.c_str()};
        exitCode = Korvane::runKorvane(static_cast<int>(std::size(arguments)), arguments);
    }
    overrideGameRootPath(nullptr);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(sink.contains(7, "FieldMap::initField end(demo01,"));

    ZizuzTest::Bitmap picture;
    ASSERT_TRUE(picture.read(root + "minimap_field.bmp"));
    ASSERT_EQ(picture.width, 1920u);
    ASSERT_EQ(picture.height, 1080u);
    // The window about (1700, 184), a 256-pixel square.
    constexpr std::uint32_t kSize = 256;
    constexpr std::uint32_t kLeft = 1700 - kSize / 2;
    constexpr std::uint32_t kTop = 184 - kSize / 2;
    std::vector<std::uint8_t> window;
    std::uint32_t ring = 0;
    std::uint32_t arrow = 0;
    std::uint32_t monster = 0;
    std::uint32_t box = 0;
    const Colour ringColour = rgbOf(DemoTool::MinimapPieceColour::kOuterRing);
    const Colour arrowColour = rgbOf(DemoTool::MinimapIconColour::kArrow);
    const auto near = [](const std::array<std::uint8_t, 3>& p, const Colour& c, int tolerance) {
        return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
               std::abs(p[2] - c.b) <= tolerance;
    };
    for (std::uint32_t y = kTop; y < kTop + kSize; ++y) {
        for (std::uint32_t x = kLeft; x < kLeft + kSize; ++x) {
            const auto p = picture.at(x, y);
            window.insert(window.end(), p.begin(), p.end());
            ring += near(p, ringColour, 40) ? 1 : 0;
            // The arrow and the monster are shaded by height and the map's
            // light: told apart by hue, inside the dial (the north mark on
            // the ring is red too).
            const int dx = static_cast<int>(x) - 1700;
            const int dy = static_cast<int>(y) - 184;
            if (dx * dx + dy * dy > 90 * 90) {
                continue;
            }
            arrow += p[0] > 150 && p[1] > 110 && p[2] < p[1] - 60 && near(p, arrowColour, 90) ? 1 : 0;
            monster += p[0] > 120 && p[0] > p[1] + 70 && p[0] > p[2] + 70 ? 1 : 0;
            // The box's brown against the arrow's yellow: green well below
            // red.
            box += p[0] > 150 && p[0] < 235 && p[1] * 100 > p[0] * 62 && p[1] * 100 < p[0] * 74 && p[2] < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(ring, 200u) << "the window's outer ring";
    EXPECT_GT(arrow, 20u) << "the player's arrow";
    EXPECT_GT(monster, 10u) << "the field's monster beside the player";
    EXPECT_GT(box, 30u) << "the treasure box, found from where the player stands";
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "minimap_demo_field",
                                   window, kSize, 8);
}

}  // namespace
