// The sound writer and its command: files that come out the same on every
// run, and "sound dump" printing what the game's readers make of a file.
#include "tools/sound/sound_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/test_folder.h"

namespace {

// Gives each test a folder that exists before its body runs and is removed afterwards. TearDown
// also runs when an ASSERT ends the body early, so no sound files are left behind.
class SoundWriterCommand : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    // Runs the command; its exit code and what it printed.
    int run(const std::string& arguments, std::string* printed) const {
        const std::string out = path("printed.txt");
        // Only standard output goes to the file. The shell empties it on each run, so `printed`
        // holds the last command's output and nothing from earlier ones.
        const int code = std::system((std::string(KORVANE_SOUND_TOOL) + " " + arguments + " > " + out).c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        *printed = text.str();
        // This is the raw status from std::system. On Linux the exit code sits in its second byte,
        // so an exit code of 2 is returned as 512.
        return code;
    }
    std::filesystem::path m_folder = TestSupport::testFolder("sound_tool");
};

TEST_F(SoundWriterCommand, OpusFilesAreTheSameBytesEveryRun) {
    SoundTool::OpusSpec spec;
    spec.samples = SoundTool::tone(440.0, 48000, 9600, 2, 0.3);
    spec.comments = {"loopstart=10", "loopend=9000"};
    const std::vector<std::uint8_t> first = SoundTool::writeOpus(spec);
    ASSERT_FALSE(first.empty());
    // Writing the same spec twice must not bring in a clock or a random number. Only a changed
    // spec, such as the serial below, may change the bytes.
    EXPECT_EQ(SoundTool::writeOpus(spec), first);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "OggS");
    spec.serial += 1;
    EXPECT_NE(SoundTool::writeOpus(spec), first) << "the serial is in every page";
}

TEST_F(SoundWriterCommand, DumpPrintsWhatTheReadersFill) {
    std::string printed;
    ASSERT_EQ(run("tone " + path("tone.wav") + " 1000 44100 4410 1", &printed), 0);
    ASSERT_EQ(run("dump " + path("tone.wav"), &printed), 0);
    // The newline at the end of each piece is part of the match. Without it "channels 1" would
    // also be found in "channels 16". The duration is 4410 frames at 44100 a second, or 0.1
    // seconds.
    for (const char* line : {"result 0\n", "kind 0\n", "channels 1\n", "sample rate 44100\n", "block align 2\n",
                             "total frames 4410\n", "loop end 0\n", "duration 0.100000\n", "streaming 0\n"}) {
        EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
    }
    ASSERT_EQ(run("ramp " + path("ramp.wav") + " 48000 2000 2 100 1500", &printed), 0);
    ASSERT_EQ(run("dump " + path("ramp.wav") + " stream", &printed), 0);
    // The data offset is matched without a number, so the length of the header may change without
    // breaking the test.
    for (const char* line : {"loop start 100\n", "loop end 1500\n", "data offset ", "streaming 1\n"}) {
        EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
    }
    // The loop points are passed as comment tags, and the dump must show them as numbers read back
    // from the file.
    ASSERT_EQ(run("opus " + path("tagged.opus") + " 500 9600 2 loopstart=100 loopend=900", &printed), 0);
    ASSERT_EQ(run("dump " + path("tagged.opus") + " stream", &printed), 0);
    for (const char* line : {"channels 2\n", "sample rate 48000\n", "total frames 9600\n", "loop start 100\n",
                             "loop end 900\n"}) {
        EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
    }
    ASSERT_EQ(run("adp " + path("voice.adp") + " 32000 0 16000", &printed), 0);
    ASSERT_EQ(run("dump " + path("voice.adp"), &printed), 0);
    EXPECT_NE(printed.find("total frames 28000\n"), std::string::npos) << printed;
    ASSERT_EQ(run("rfc " + path("codec.rfc"), &printed), 0);
    ASSERT_EQ(run("dump " + path("codec.rfc"), &printed), 0);
    EXPECT_NE(printed.find("kind 3\n"), std::string::npos) << printed;
    // The dump prints decimal: 11259375 is 0xABCDEF.
    EXPECT_NE(printed.find("fact value 11259375\n"), std::string::npos) << printed;
}

TEST_F(SoundWriterCommand, DumpReportsARefusedFile) {
    SoundTool::WavSpec spec;
    spec.samples = SoundTool::tone(500.0, 8000, 100, 1, 0.5);
    std::vector<std::uint8_t> bytes = SoundTool::writeWav(spec);
    // The chunk now claims 1073741824 bytes while the file holds 100 samples, so the size runs far
    // past the end.
    ASSERT_TRUE(SoundTool::setChunkSize(bytes, "data", 1u << 30));
    ASSERT_TRUE(SoundTool::writeFile(path("broken.wav"), bytes));
    std::string printed;
    EXPECT_NE(run("dump " + path("broken.wav"), &printed), 0);
    // The dump prints a result line even when it fails, and the number tells a damaged file (9)
    // from one that cannot be found (10).
    EXPECT_NE(printed.find("result 9\n"), std::string::npos) << printed;
    EXPECT_NE(run("dump " + path("missing.wav"), &printed), 0);
    EXPECT_NE(printed.find("result 10\n"), std::string::npos) << printed;
    EXPECT_EQ(run("nothing", &printed), 2 << 8) << "usage";
}

}  // namespace
