// The program's own entry on freshly written demo data, hidden, on SDL's
// offscreen driver and the Vulkan device, playing a command script; the
// frames it presents are read back and kept as PNGs in the build folder.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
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

namespace ProgramTest {

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override { writeRoot(); }

    // Fresh demo data (with m_demoArguments), the start-up's logo movie
    // among it, in a root that holds nothing else.
    void writeRoot() {
        m_root = m_scratch.path().string() + "/game/";
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        ASSERT_TRUE(m_demoData.writeData(m_root, m_demoArguments));
    }

    // The program on the demo data with the command script at a resolution
    // ("720p"; null for the settings' 1920 x 1080); its exit code. The device
    // draws only the frames the script's pictures show (-picturesOnly).
    int run(const std::string& script, const char* resolution = "720p") {
        const std::string path = m_scratch.path().string() + "/commands.txt";
        std::ofstream(path) << script;
        const std::string user = m_scratch.path().string() + "/user";
        std::filesystem::create_directories(user);
        setenv("KORVANE_USER_ROOT", user.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        setenv("KORVANE_VULKAN_VALIDATION", "1", 0);
        if (!m_soundCapture.empty()) {
            setenv("KORVANE_SOUND_CAPTURE", m_soundCapture.c_str(), 1);
        }
        overrideGameRootPath(m_root.c_str());
        const std::uint32_t validationErrorsBefore = Platform::D3D11::vulkanValidationErrors();
        int exitCode = -1;
        {
            std::unique_ptr<KX3App> app = makeApp();
            app->getLogConsole().forwardTo(&m_sink);
            const std::string scriptArgument = "-script=" + path;
            const std::string resolutionArgument = std::string("-resolution=") + (resolution != nullptr ? resolution : "");
            std::vector<const char*> arguments = {"korvane", "-hidden", "-vsync=1", "-timestep=0.0333333",
                                                  "-picturesOnly", scriptArgument.c_str()};
            if (resolution != nullptr) {
                arguments.push_back(resolutionArgument.c_str());
            }
            // As a play session: the random draws start from the sessions'
            // fixed counter, not from the clock, so that a run plays the same
            // battle rolls and stand places however loaded the machine is.
            bool session = false;
            for (const std::string& argument : m_extraArguments) {
                arguments.push_back(argument.c_str());
                session = session || argument == "-session";
            }
            if (!session) {
                arguments.push_back("-session");
            }
            exitCode = Korvane::runKorvane(static_cast<int>(arguments.size()), arguments.data());
            afterRun(*app);
        }
        overrideGameRootPath(nullptr);
        unsetenv("KORVANE_SOUND_CAPTURE");
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), validationErrorsBefore)
            << "the validation layer reported errors";
        return exitCode;
    }

    // The presented frame the script wrote as name.bmp, also kept as name.png.
    ZizuzTest::Bitmap picture(const std::string& name) {
        ZizuzTest::Bitmap bitmap;
        EXPECT_TRUE(bitmap.read(m_root + name + ".bmp")) << name;
        if (bitmap.width != 0) {
            const std::vector<std::uint8_t> rgb = bitmap.rgbRows();
            const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
            EXPECT_TRUE(ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/" + name + ".png",
                                               rgb.data(), bitmap.width, bitmap.height));
        }
        return bitmap;
    }

    // What a test reads of the game once the run has ended, before it goes.
    virtual void afterRun(KX3App&) {}
    // The game the program runs: a test's own to watch its frames.
    virtual std::unique_ptr<KX3App> makeApp() { return std::make_unique<KX3App>(); }

    FrameworkTest::ScratchFolder m_scratch;
    DemoTest::DemoDataCopy m_demoData{KORVANE_DEMO_COMMAND};
    // Set by a test's constructor: the demo command's further arguments and
    // where the lock-step mix is kept (none when empty).
    std::string m_demoArguments;
    std::string m_soundCapture;
    // Further arguments of the program (a log for a test that reads every
    // frame's state; "-session" is always given).
    std::vector<std::string> m_extraArguments;
    std::string m_root;
    ZizuzTest::RecordingSink m_sink;
};

inline std::string describe(const std::array<std::uint8_t, 3>& pixel) {
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

}  // namespace ProgramTest
