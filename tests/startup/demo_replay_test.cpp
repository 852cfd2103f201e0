// The demo replay in process: the program's own entry on freshly generated
// demo data, hidden, on SDL's offscreen driver and the Vulkan device, playing
// tests/data/demo/replay.txt with a fresh per-user folder and a fixed
// millisecond clock. Every frame's state record, folded with the name hash,
// must equal the stored one (a difference names the first frame); the
// rendered picture is the whole back buffer, the field's frame of the logo
// map anti-aliased by FXAA as the settings file asks; start-up and shutdown
// run in order.
// With KORVANE_DEMO_CHECKSUMS set the run writes the checksums there instead
// (scripts/record-demo-checksums.sh).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/session/session_state.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "platform/d3d11/vulkan_device.h"
#include "platform/os/clock.h"
#include "src/tool/Tessaly/setting_file.h"
#include "startup/korvane_program.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/png_writer.h"

namespace {

// The clock whose millisecond reading never moves, so the random seed taken
// at start-up is the same in every run; the counter runs as the system's.
class FixedMilliseconds : public Platform::Clock {
public:
    static constexpr std::uint32_t kReading = 86400000;
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        return Platform::systemClock().queryPerformanceCounter(ticks);
    }
    bool queryPerformanceFrequency(std::int64_t* ticksPerSecond) override {
        return Platform::systemClock().queryPerformanceFrequency(ticksPerSecond);
    }
    std::uint32_t getMilliseconds() override { return kReading; }
    bool beginTimerPeriod(std::uint32_t milliseconds) override {
        return Platform::systemClock().beginTimerPeriod(milliseconds);
    }
    void endTimerPeriod(std::uint32_t milliseconds) override { Platform::systemClock().endTimerPeriod(milliseconds); }
};

struct FrameFold {
    std::uint32_t frame;
    std::uint32_t fold;
};

// The game as the program has it, noting each frame's folded state where the
// play session takes the frame's state; frames are numbered from 0 in the
// order they run.
class ReplayApp : public KX3App {
public:
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override {
        KX3App::addPlaySessionState(state);
        FrameStateRecord record;
        writeFrameState(*this, record);
        m_overflowed = m_overflowed || record.overflowed();
        m_folds.push_back({static_cast<std::uint32_t>(m_folds.size()), record.fold()});
    }
    std::vector<FrameFold> m_folds;
    bool m_overflowed = false;
};

std::vector<FrameFold> readChecksums(const std::string& path) {
    std::vector<FrameFold> folds;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        FrameFold fold{};
        if (std::sscanf(line.c_str(), "%u %x", &fold.frame, &fold.fold) == 2) {
            folds.push_back(fold);
        }
    }
    return folds;
}

bool writeChecksums(const std::string& path, const std::vector<FrameFold>& folds) {
    std::ofstream file(path, std::ios::trunc);
    file << "# The demo replay's state record of each frame (frame, name hash), written by\n"
            "# scripts/record-demo-checksums.sh.\n";
    char line[32];
    for (const FrameFold& fold : folds) {
        std::snprintf(line, sizeof line, "%u %08x\n", fold.frame, fold.fold);
        file << line;
    }
    return static_cast<bool>(file);
}

::testing::AssertionResult inOrder(ZizuzTest::RecordingSink& sink, const std::vector<std::string>& wanted) {
    const std::vector<std::string> lines = sink.lines();
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) {
            ++next;
        }
    }
    if (next == wanted.size()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << wanted[next] << "\" missing or out of order";
}

struct ReplayRun {
    int exitCode = -1;
    std::vector<FrameFold> folds;
    bool overflowed = false;
    bool fxaa = false;
};

// The settings tool's file with the game's defaults but for the
// anti-aliasing: choice 2, the engine's FXAA over the composed frame.
void writeFxaaSettings(const std::string& user) {
    Tessaly::SettingFields fields;
    fields.cameraSpeed = 2.0f;
    fields.shadowResolution = 2;
    fields.antiAliasing = 2;
    const std::string folder = user + "/data/Marlok/Quenvale_no_Torvik";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Tessaly::writeSettingFile(folder + "/setting.bin", fields));
}

// A game root of freshly written demo data (with the damage, when named).
void writeGameRoot(const std::string& root, const char* damage = nullptr) {
    std::filesystem::create_directories(root);
    std::string command = "\"" KORVANE_DEMO_COMMAND "\" \"" + root + "\"";
    if (damage != nullptr) {
        command += std::string(" --damage ") + damage;
    }
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
}

// The program's entry on the game root with the replay, as korvane runs it.
ReplayRun runReplay(const FrameworkTest::ScratchFolder& scratch, const std::string& root,
                    ZizuzTest::RecordingSink& sink) {
    const std::string user = scratch.path().string() + "/user";
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    writeFxaaSettings(user);
    setenv("KORVANE_USER_ROOT", user.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
    setenv("KORVANE_VULKAN_VALIDATION", "1", 0);
    FixedMilliseconds clock;
    Platform::Clock* previousClock = Platform::installClock(&clock);
    overrideGameRootPath(root.c_str());
    ReplayRun run;
    {
        auto app = std::make_unique<ReplayApp>();
        app->getLogConsole().forwardTo(&sink);
        const std::string session = "-log=" + scratch.path().string() + "/replay.session";
        const char* const arguments[] = {"korvane", "-hidden", "-vsync=1", "-session", session.c_str(),
                                         "-script=" KORVANE_SOURCE_DIR "/tests/data/demo/replay.txt"};
        run.exitCode = Korvane::runKorvane(static_cast<int>(std::size(arguments)), arguments);
        run.folds = app->m_folds;
        run.overflowed = app->m_overflowed;
        run.fxaa = app->isFxaaEnabled() && app->m_antiAliasMethod == 1;
    }
    overrideGameRootPath(nullptr);
    Platform::installClock(previousClock);
    return run;
}

TEST(DemoReplay, EveryFrameMatchesTheStoredStateAndThePictureIsTheFieldFrame) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root);
    ZizuzTest::RecordingSink sink;
    const std::uint32_t validationErrorsBefore = Platform::D3D11::vulkanValidationErrors();
    const ReplayRun run = runReplay(scratch, root, sink);
    EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), validationErrorsBefore) << "the validation layer reported errors";
    const int exitCode = run.exitCode;
    const std::vector<FrameFold>& folds = run.folds;
    const bool overflowed = run.overflowed;

    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(overflowed) << "the state record outgrew its buffer";
    EXPECT_TRUE(run.fxaa) << "the frames end in the engine's FXAA (method 1)";
    EXPECT_TRUE(inOrder(sink, {"CurrentDirectory: [" + root + "]", "load asset: I_SYSTEM", "load asset: S_SHADER",
                               "load asset: I_FILTER", "load asset: I_SIMPLE_PARTICLE", "load asset: O_S00ETC99",
                               "KX3Script::CommonInit()", ">> loadSystemEffects ----- start",
                               "<< loadSystemEffects ----- end", "PApplication::screenshot: replay_frame.bmp",
                               "KX3Script::CommonRelease()", "unload asset: I_SYSTEM", "unload asset: O_S00ETC99",
                               "korvane: engine stopped with exit code 0"}));
    EXPECT_GE(folds.size(), 300u);

    if (const char* out = std::getenv("KORVANE_DEMO_CHECKSUMS"); out != nullptr && out[0] != '\0') {
        ASSERT_TRUE(writeChecksums(out, folds)) << out;
    } else {
        const std::vector<FrameFold> stored = readChecksums(KORVANE_SOURCE_DIR "/tests/data/demo/checksums.txt");
        ASSERT_FALSE(stored.empty()) << "no stored checksums";
        for (std::size_t n = 0; n < folds.size() || n < stored.size(); ++n) {
            if (n >= folds.size() || n >= stored.size() || folds[n].frame != stored[n].frame ||
                folds[n].fold != stored[n].fold) {
                const FrameFold none{0, 0};
                const FrameFold& had = n < stored.size() ? stored[n] : none;
                const FrameFold& got = n < folds.size() ? folds[n] : none;
                ADD_FAILURE() << "the state differs first at frame " << (n < folds.size() ? got.frame : had.frame)
                              << ": stored " << std::hex << had.fold << " (frame " << std::dec << had.frame
                              << "), replayed " << std::hex << got.fold << " (frame " << std::dec << got.frame
                              << "); " << stored.size() << " stored, " << folds.size() << " replayed";
                break;
            }
        }
    }

    ZizuzTest::Bitmap picture;
    ASSERT_TRUE(picture.read(root + "replay_frame.bmp"));
    EXPECT_EQ(picture.width, 1920u);
    EXPECT_EQ(picture.height, 1080u);
    const auto near = [](const std::array<std::uint8_t, 3>& pixel, const std::array<std::uint8_t, 3>& colour) {
        for (int n = 0; n < 3; ++n) {
            if (std::abs(int{pixel[n]} - int{colour[n]}) > 8) {
                return false;
            }
        }
        return true;
    };
    const std::array<std::uint8_t, 3> clear{0, 0, 0};
    for (const auto& [x, y] : {std::pair{2u, 2u}, {picture.width - 3, 2u}, {2u, picture.height - 3},
                               {picture.width - 3, picture.height - 3}}) {
        EXPECT_TRUE(near(picture.at(x, y), clear)) << "corner " << x << "," << y;
    }
    // The picture is the field's frame on the title map: start was pressed
    // on the press-start layer, so the main menu stands over the title
    // picture (green in the demo), entry 0 showing its selected row
    // (orange), composed and gamma-corrected into the back buffer.
    const std::vector<std::uint8_t> rgb = picture.rgbRows();
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    EXPECT_TRUE(ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/title_main_menu_replay.png",
                                       rgb.data(), picture.width, picture.height));
    const auto middle = picture.at(1500, 400);
    EXPECT_TRUE(middle[1] > middle[0] + 16 && middle[1] > middle[2] + 16)
        << "the title picture: " << int{middle[0]} << "," << int{middle[1]} << "," << int{middle[2]};
    const auto selected = picture.at(500, 590);
    EXPECT_TRUE(selected[0] > 200 && selected[0] > selected[1] + 40 && selected[1] > selected[2] + 40)
        << "entry 0's selected row: " << int{selected[0]} << "," << int{selected[1]} << "," << int{selected[2]};
}

// Each required file removed or damaged in turn: start-up ends with the
// step's code and its log line, the engine ends with 1 and shutdown releases
// what was loaded (AddressSanitizer finds no leak when the process ends).
struct BadInput {
    const char* damage;
    int code;
    std::uint32_t level;
    const char* line;
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.damage; }

class DemoReplayBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(DemoReplayBadInput, StartUpEndsWithTheStepsCodeAndShutdownReleasesWhatExists) {
    const BadInput& input = GetParam();
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root, input.damage);
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.folds.empty()) << "no frame ran";
    EXPECT_TRUE(sink.contains(input.level, input.line));
    EXPECT_TRUE(sink.contains(3, "(" + std::to_string(input.code) + ")"));
    EXPECT_TRUE(inOrder(sink, {input.line, "App failed during initApplication", "KX3Script::CommonRelease()",
                               "korvane: engine stopped with exit code 1"}));
    EXPECT_FALSE(sink.contains(2, "load asset: S_SHADER")) << "start-up stopped at the damaged file";
}

// Without the first map's description the field cannot enter it: the scene
// set-up ends with entry's 9, naming the map, and no frame runs.
TEST(DemoReplay, AMissingFirstMapEndsStartUpAtTheSceneWithNine) {
    FrameworkTest::ScratchFolder scratch;
    const std::string root = scratch.path().string() + "/game/";
    writeGameRoot(root, "no-first-map");
    ZizuzTest::RecordingSink sink;
    const ReplayRun run = runReplay(scratch, root, sink);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.folds.empty()) << "no frame ran";
    EXPECT_TRUE(sink.contains(1, "FieldMap::initField: the map tlogo could not be loaded"));
    EXPECT_TRUE(inOrder(sink, {"FieldMap::LoadMap(data/ops/tlogo.ops)", "the first map tlogo could not be entered (9)",
                               "App failed during initScene", "KX3Script::CommonRelease()",
                               "korvane: engine stopped with exit code 1"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachRequiredFile, DemoReplayBadInput,
    ::testing::Values(BadInput{"no-auto-icon", 9, 2, "Load SaveIcon(Auto) Failed."},
                      BadInput{"cut-system-package", 9, 3, "entry past the end of the archive: asset_D3D11.xml"},
                      BadInput{"malformed-index", 6, 1, "malformed asset index of I_SYSTEM"},
                      BadInput{"flipped-texture-field", 9, 3, "failed to load file: data/asset/D3D11/I_WHITE.tex.clu"}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
        std::string name = info.param.damage;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
