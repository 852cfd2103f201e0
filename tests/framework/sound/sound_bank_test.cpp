// The sound bank: loads by name, case-blind finds, eviction in load order
// around sounds in use, streaming loads outside the pool, the reader chosen
// by the name, and the failure codes with their lines.
#include "framework/sound/sound_bank.h"

#include <gtest/gtest.h>

#include "framework/sound/sound_data.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/test_folder.h"
#include "tools/sound/sound_writer.h"

namespace {

// Gives each test a scratch folder and a log sink. Every test makes its own bank as a local, so
// the bank is gone before the folder and sink are, and the sink is already there when init() logs.
class SoundBankTest : public ::testing::Test {
protected:
    // Writes a half-amplitude tone at 8000 Hz and returns its full path, which is also the name
    // the bank registers. The frame count is how tests choose a sound's size. A failed write is
    // reported but doesn't stop the test.
    std::string wav(const std::string& name, std::uint32_t frames, std::uint16_t channels = 1) {
        SoundTool::WavSpec spec;
        spec.channels = channels;
        spec.rate = 8000;
        spec.samples = SoundTool::tone(500.0, 8000, frames, channels, 0.5);
        const std::string path = (m_root.path() / name).string();
        EXPECT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
        return path;
    }
    // Walks the bank's own linked list, which shows duplicates or leftovers that a find by name
    // would miss.
    std::uint32_t listed(FSoundBank& bank) {
        std::uint32_t n = 0;
        for (FSoundData* data = bank.firstSound(); data != nullptr; data = data->m_next) {
            ++n;
        }
        return n;
    }
    TestSupport::ScratchRoot m_root{"sound_bank"};
    ZizuzTest::RecordingSink m_sink;
};

TEST_F(SoundBankTest, ALoadedNameLoadsOnceWhateverTheFlagAndCase) {
    FSoundBank bank;
    ASSERT_EQ(bank.init(1 << 20), 0);
    EXPECT_TRUE(m_sink.contains(2, "FSoundBank::init(): allocate memory: 1048576\n"));
    const std::string path = wav("one.wav", 800);
    ASSERT_EQ(bank.loadSoundData(path.c_str(), false), 0);
    FSoundData* data = bank.findSound(path.c_str());
    ASSERT_NE(data, nullptr);
    const std::uint32_t resident = bank.getResidentBytes();
    EXPECT_EQ(resident, data->getSize());
    EXPECT_EQ(bank.loadSoundData(path.c_str(), true), 0) << "already there";
    std::string upper = path;
    // toupper needs a value in unsigned char range; a negative char from a non-ASCII path would be
    // undefined behaviour.
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Where file names are case-sensitive the upper-case path names no file, so success there
    // means the name is looked up before the disk is touched.
    EXPECT_EQ(bank.loadSoundData(upper.c_str(), false), 0);
    EXPECT_EQ(bank.findSound(upper.c_str()), data);
    EXPECT_EQ(listed(bank), 1u);
    EXPECT_EQ(bank.getResidentBytes(), resident);
    EXPECT_FALSE(data->isStreaming());
}

TEST_F(SoundBankTest, RoomIsMadeFromTheOldestSoundsNoChannelUses) {
    FSoundBank bank;
    ASSERT_EQ(bank.init(64 * 1024), 0);
    // Two of these fit the 64 KiB pool, three do not.
    const std::string a = wav("a.wav", 12000);
    const std::string b = wav("b.wav", 12000);
    const std::string c = wav("c.wav", 12000);
    ASSERT_EQ(bank.loadSoundData(a.c_str(), false), 0);
    // Marks a as in use. It is the oldest sound, so without this it would be the first to go when
    // c needs room.
    bank.findSound(a.c_str())->addUse(1);
    ASSERT_EQ(bank.loadSoundData(b.c_str(), false), 0);
    ASSERT_EQ(bank.loadSoundData(c.c_str(), false), 0) << "b goes, a is in use";
    EXPECT_NE(bank.findSound(a.c_str()), nullptr);
    EXPECT_EQ(bank.findSound(b.c_str()), nullptr);
    EXPECT_NE(bank.findSound(c.c_str()), nullptr);

    const std::string big = wav("big.wav", 24000);
    m_sink.clear();
    // The load evicts c, still finds too little room beside a, and fails with 14. A failed load
    // can therefore cost sounds that were resident before it.
    EXPECT_EQ(bank.loadSoundData(big.c_str(), false), 14);
    EXPECT_TRUE(m_sink.contains(1, "failed to allocate memory: fname=" + big + " size="));
    EXPECT_NE(bank.findSound(a.c_str()), nullptr) << "a sound in use is never evicted";
    EXPECT_EQ(bank.findSound(c.c_str()), nullptr) << "what was evicted for the load stays evicted";
    EXPECT_EQ(listed(bank), 1u);
    EXPECT_EQ(bank.getResidentBytes(), bank.findSound(a.c_str())->getSize());
}

TEST_F(SoundBankTest, AStreamingLoadNeedsNoRoomInThePool) {
    FSoundBank bank;
    ASSERT_EQ(bank.init(16 * 1024), 0);
    const std::string path = wav("long.wav", 100000, 2);
    const std::uint32_t freeBefore = bank.getPool().getLargestFree(16);
    // 100000 stereo frames are at least 200000 bytes even at one byte a sample, far beyond the 16
    // KiB pool, so success means the samples were not loaded there.
    ASSERT_EQ(bank.loadSoundData(path.c_str(), true), 0);
    const FSoundData* data = bank.findSound(path.c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isStreaming());
    // A streaming sound has no sample pointer, so code that reads getData() has to check for null.
    EXPECT_EQ(data->getData(), nullptr);
    EXPECT_EQ(bank.getResidentBytes(), 0u);
    EXPECT_EQ(bank.getPool().getLargestFree(16), freeBefore);
    EXPECT_EQ(bank.loadSoundData(path.c_str(), false), 0) << "found: a second load reads nothing";
}

TEST_F(SoundBankTest, TheReaderFollowsTheFirstExtensionInTheName) {
    FSoundBank bank;
    ASSERT_EQ(bank.init(1 << 20), 0);
    // The bytes are WAV and the name carries both extensions. The rate and frame count below can
    // only match if .wav, which comes first, picked the reader.
    const std::string both = wav("music.wav.opus", 800);
    ASSERT_EQ(bank.loadSoundData(both.c_str(), false), 0);
    const FSoundData* data = bank.findSound(both.c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSampleRate(), 8000u) << "read as WAV";
    EXPECT_EQ(data->getTotalFrames(), 800u);

    // The content is a valid WAV, but the name has no extension that selects a reader. The load
    // still returns 0, so success alone doesn't promise samples.
    const std::string plain = wav("noise.bin", 800);
    ASSERT_EQ(bank.loadSoundData(plain.c_str(), false), 0);
    const FSoundData* unread = bank.findSound(plain.c_str());
    ASSERT_NE(unread, nullptr) << "registered without data";
    EXPECT_EQ(unread->getData(), nullptr);
    EXPECT_EQ(unread->getDataSize(), 0u);
}

TEST_F(SoundBankTest, FailedLoadsLeaveNothingBehind) {
    FSoundBank bank;
    ASSERT_EQ(bank.init(1 << 20), 0);
    const std::uint32_t freeBefore = bank.getPool().getLargestFree(16);
    EXPECT_EQ(bank.loadSoundData("nothing.wav", false), 10);
    EXPECT_TRUE(m_sink.contains(1, "FSoundBank::loadSoundData(): file does not exist: nothing.wav\n"));
    SoundTool::WavSpec spec;
    spec.samples = SoundTool::tone(500.0, 8000, 800, 1, 0.5);
    std::vector<std::uint8_t> bytes = SoundTool::writeWav(spec);
    // The data chunk now claims almost 2 GiB while the file holds 800 frames. The file exists, so
    // the code is 9 for a failed read and not 10 for a missing file.
    SoundTool::setChunkSize(bytes, "data", 0x7FFFFFF0u);
    const std::string broken = (m_root.path() / "broken.wav").string();
    ASSERT_TRUE(SoundTool::writeFile(broken, bytes));
    EXPECT_EQ(bank.loadSoundData(broken.c_str(), false), 9);
    EXPECT_TRUE(m_sink.contains(1, "FSoundBank::loadSoundData(): failed to load file: " + broken + "\n"));
    EXPECT_EQ(listed(bank), 0u);
    EXPECT_EQ(bank.getResidentBytes(), 0u);
    // An equal largest free block shows that whatever the failed loads took from the pool was
    // given back.
    EXPECT_EQ(bank.getPool().getLargestFree(16), freeBefore);
}

TEST_F(SoundBankTest, UnloadingKeepsTheTotalsRight) {
    FSoundBank bank;
    ASSERT_EQ(bank.init(1 << 20), 0);
    const std::string a = wav("a.wav", 800);
    const std::string b = wav("b.wav", 1600);
    ASSERT_EQ(bank.loadSoundData(a.c_str(), false), 0);
    ASSERT_EQ(bank.loadSoundData(b.c_str(), true), 0);
    const std::uint32_t aSize = bank.findSound(a.c_str())->getSize();
    EXPECT_EQ(bank.getResidentBytes(), aSize);
    // The streaming sound goes first, while a is still counted: taking b's size off the total here
    // would leave it below aSize.
    bank.unloadSoundData(bank.findSound(b.c_str()));
    EXPECT_EQ(bank.getResidentBytes(), aSize) << "a streaming sound never counted";
    bank.unloadSoundData(bank.findSound(a.c_str()));
    EXPECT_EQ(bank.getResidentBytes(), 0u);
    EXPECT_EQ(bank.firstSound(), nullptr);
}

}  // namespace
