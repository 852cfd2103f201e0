// The sound file readers through the bank, on files of tools/sound and the
// hand-written fixtures: what each fills in, the Opus loop tags, reads of
// pool data and streams, and damaged files refused without harm.
#include "framework/sound/sound_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/core/file_system.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/test_folder.h"
#include "tools/sound/sound_writer.h"

namespace {

std::string fixture(const char* name) { return std::string(KORVANE_SOURCE_DIR) + "/tests/data/sound/" + name; }

// Every test gets its own bank, sink and scratch folder. Members are destroyed in reverse order of
// declaration, so the bank goes first, while the sink and the folder its sounds were loaded from
// still exist; keep m_bank last.
class SoundReaders : public ::testing::Test {
protected:
    // The bank gets 8 MiB. A failed ASSERT in SetUp makes gtest skip the test body, so no test
    // runs on a bank that did not initialise.
    void SetUp() override { ASSERT_EQ(m_bank.init(8 << 20), 0); }
    // A failed write is recorded but does not stop the test; the path still comes back, and the
    // load that follows then reports its own failure.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (m_root.path() / name).string();
        EXPECT_TRUE(SoundTool::writeFile(path, bytes));
        return path;
    }
    // Checks the return code, then looks the sound up under the same path. A caller that expects a
    // failure passes its code and also checks for null, which shows that the bank kept no entry.
    // The check here is not fatal, so callers assert on the pointer before they use it.
    const FSoundData* load(const std::string& path, bool streaming, int expected = 0) {
        EXPECT_EQ(m_bank.loadSoundData(path.c_str(), streaming), expected) << path;
        return m_bank.findSound(path.c_str());
    }
    // The defaults give 800 mono frames at 8000 Hz: 0.1 s, or 1600 bytes of 16-bit samples. At 500
    // Hz one period is 16 frames.
    static SoundTool::WavSpec tone(std::uint16_t channels = 1, std::uint32_t frames = 800) {
        SoundTool::WavSpec spec;
        spec.channels = channels;
        spec.rate = 8000;
        spec.samples = SoundTool::tone(500.0, 8000, frames, channels, 0.5);
        return spec;
    }

    TestSupport::ScratchRoot m_root{"sound_readers"};
    ZizuzTest::RecordingSink m_sink;
    FSoundBank m_bank;
};

TEST_F(SoundReaders, TheHandWrittenWavReadsAsWritten) {
    const FSoundData* data = load(fixture("mono16_two_loops.wav"), false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getKind(), FSoundData::kPcm);
    EXPECT_EQ(data->getChannels(), 1u);
    EXPECT_EQ(data->getSampleRate(), 8000u);
    EXPECT_EQ(data->getBlockAlign(), 2u);
    // Four mono frames of 2 bytes each give the 8 bytes, and 4 / 8000 gives the duration of 0.0005
    // s below.
    EXPECT_EQ(data->getDataSize(), 8u);
    EXPECT_EQ(data->getTotalFrames(), 4u);
    EXPECT_EQ(data->getLoopStart(), 1u) << "the second of two loops";
    EXPECT_EQ(data->getLoopEnd(), 3u);
    EXPECT_EQ(data->getSize(), 155u) << "the file's size";
    EXPECT_FLOAT_EQ(data->getDuration(), 0.0005f);
    // Copied out instead of read through a cast pointer, so the check does not depend on how the
    // data is aligned.
    std::int16_t samples[4];
    std::memcpy(samples, data->getData(), 8);
    EXPECT_EQ(samples[0], 100);
    EXPECT_EQ(samples[3], -200);
}

TEST_F(SoundReaders, LoopsComeFromTheLastSmplLoopOrAreNone) {
    SoundTool::WavSpec spec = tone();
    // The two loops share no value, so a reader that took the first one, or mixed the two, would
    // fail.
    spec.loops = {{10, 200}, {30, 700}};
    const FSoundData* looped = load(write("looped.wav", SoundTool::writeWav(spec)), false);
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->getLoopStart(), 30u);
    EXPECT_EQ(looped->getLoopEnd(), 700u);
    const FSoundData* plain = load(write("plain.wav", SoundTool::writeWav(tone())), false);
    ASSERT_NE(plain, nullptr);
    // Without a loop a WAV reports 0 and 0, unlike an Opus file, whose loop then spans the whole
    // piece.
    EXPECT_EQ(plain->getLoopStart(), 0u);
    EXPECT_EQ(plain->getLoopEnd(), 0u);
}

TEST_F(SoundReaders, OnlySixteenBitWavIsRead) {
    // One width on each side of 16. The 300 raw bytes divide evenly into mono samples of 1 byte
    // and of 3 bytes, so the data does not end inside a sample at either width.
    for (std::uint16_t bits : {8, 24}) {
        SoundTool::WavSpec spec = tone();
        spec.bitsPerSample = bits;
        spec.useRawData = true;
        spec.rawData.assign(300, 0x40);
        const std::string path = write("bits" + std::to_string(bits) + ".wav", SoundTool::writeWav(spec));
        EXPECT_EQ(load(path, false, 9), nullptr);
        EXPECT_TRUE(m_sink.contains(3, "invalid WAV file: " + path + "(bitsPerSample=" + std::to_string(bits) + ")\n"));
    }
}

TEST_F(SoundReaders, DamagedFilesAreRefusedWithTheirLine) {
    using Bytes = std::vector<std::uint8_t>;
    // Builds a fresh file for each case, so one case's damage never carries over to the next.
    auto wav = [](auto change) {
        Bytes bytes = SoundTool::writeWav(tone());
        change(bytes);
        return bytes;
    };
    // Overwrites a value inside a chunk, with the offset counted from the chunk's body. In "fmt "
    // the channel count is at 2, the rate at 4 and the block align at 12. The copy takes the
    // value's first bytes in memory, so a width of 2 writes the low half on a little-endian
    // machine, the byte order RIFF uses.
    auto field = [](Bytes& bytes, const char* chunk, std::uint32_t at, std::uint32_t value, std::uint32_t width) {
        const std::uint32_t body = SoundTool::chunkBody(bytes, chunk);
        std::memcpy(&bytes[body + at], &value, width);
    };
    SoundTool::WavSpec looped = tone();
    looped.loops = {{1, 2}};
    SoundTool::WavSpec withJunk = tone();
    withJunk.extraChunks = {{"junk", {1, 2, 3}}};
    SoundTool::CodecSpec rfb;
    // The name is also the file's name on disk, extension included, so each row needs its own.
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty.wav", {}},
        {"cut_in_fmt.wav", wav([](Bytes& b) { SoundTool::truncate(b, 20); })},
        {"no_riff.wav", wav([](Bytes& b) { b[0] = 'X'; })},
        {"no_wave.wav", wav([](Bytes& b) { b[8] = 'X'; })},
        {"short_fmt.wav", wav([](Bytes& b) { SoundTool::setChunkSize(b, "fmt ", 8); })},
        {"data_past_file.wav", wav([](Bytes& b) { SoundTool::setChunkSize(b, "data", 100000); })},
        {"block_align_0.wav", wav([&](Bytes& b) { field(b, "fmt ", 12, 0, 2); })},
        {"block_align_3.wav", wav([&](Bytes& b) { field(b, "fmt ", 12, 3, 2); })},
        {"rate_0.wav", wav([&](Bytes& b) { field(b, "fmt ", 4, 0, 4); })},
        {"three_channels.wav", wav([&](Bytes& b) { field(b, "fmt ", 2, 3, 2); })},
        {"no_data.wav", wav([](Bytes& b) { SoundTool::truncate(b, SoundTool::chunkBody(b, "data") - 8); })},
        {"loops_past_chunk.wav",
         [&] {
             Bytes b = SoundTool::writeWav(looped);
             // Offset 28 of the "smpl" body is the loop count. 0x10000000 loops of 24 bytes each
             // are far more than the chunk holds, and their total size does not fit in 32 bits, so
             // a bound computed in 32 bits would be wrong.
             field(b, "smpl", 28, 0x10000000, 4);
             return b;
         }()},
        {"huge_chunk.wav",
         [&] {
             Bytes b = SoundTool::writeWav(withJunk);
             // Added to the 8 bytes of the chunk header in 32 bits, this size wraps to 7, so a
             // careless walk would step a few bytes on instead of past the end of the file.
             SoundTool::setChunkSize(b, "junk", 0xFFFFFFFF);
             return b;
         }()},
        {"no_signature.adp", [] {
             Bytes b = SoundTool::writeAdp(22050, 1, 64);
             b[1] = 'X';
             return b;
         }()},
        {"rate_0.adp", SoundTool::writeAdp(0, 1, 64)},
        {"three_channels.adp", SoundTool::writeAdp(22050, 3, 64)},
        {"short.adp", [] {
             Bytes b = SoundTool::writeAdp(22050, 1, 64);
             // 40 bytes end before offset 48, where the sound data of such a file starts.
             b.resize(40);
             return b;
         }()},
        {"short_fact.rfb", [&] {
             Bytes b = SoundTool::writeCodecRiff(rfb);
             SoundTool::setChunkSize(b, "fact", 8);
             return b;
         }()},
        {"short_fmt.rfb", [&] {
             Bytes b = SoundTool::writeCodecRiff(rfb);
             SoundTool::setChunkSize(b, "fmt ", 16);
             return b;
         }()},
        {"block_align_0.rfb", [&] {
             Bytes b = SoundTool::writeCodecRiff(rfb);
             field(b, "fmt ", 12, 0, 2);
             return b;
         }()},
    };
    // Taken before the first load and compared after the last, so a block left behind by any of
    // the failed loads can show up as a smaller largest free block.
    const std::uint32_t freeBefore = m_bank.getPool().getLargestFree(16);
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.bytes);
        // Both modes load the same path; this works because a refused file leaves no entry under
        // its name.
        for (bool streaming : {false, true}) {
            // Without this the line logged by the first mode would satisfy the check for the
            // second.
            m_sink.clear();
            EXPECT_EQ(m_bank.loadSoundData(path.c_str(), streaming), 9) << c.name << " streaming " << streaming;
            EXPECT_TRUE(m_sink.contains(1, "failed to load file: " + path)) << c.name;
        }
    }
    EXPECT_EQ(m_bank.firstSound(), nullptr);
    EXPECT_EQ(m_bank.getPool().getLargestFree(16), freeBefore) << "nothing of a failed load stays in the pool";
    EXPECT_EQ(load(fixture("data_past_end.wav"), false, 9), nullptr);
}

// The RIFF standard pads a chunk of odd length to an even one, but these readers step on by
// exactly the stated size. After the 3-byte body the next header is expected at once; skipping a
// pad byte would read its tag one byte late and the walk would lose its place.
TEST_F(SoundReaders, OddChunksAreReadWithoutAPadByte) {
    SoundTool::WavSpec spec = tone();
    spec.extraChunks = {{"odd ", {9, 9, 9}}, {"LIST", {1}}};
    const FSoundData* data = load(write("odd.wav", SoundTool::writeWav(spec)), false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getTotalFrames(), 800u);
}

TEST_F(SoundReaders, AStreamingWavReadsItsDataFromTheFile) {
    const std::string path = write("stream.wav", SoundTool::writeWav(tone(2, 1000)));
    // read() is not const, while load() hands out a pointer to const.
    FSoundData* data = const_cast<FSoundData*>(load(path, true));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->isStreaming());
    EXPECT_EQ(data->getData(), nullptr);
    // 12 bytes of RIFF header, 8 + 16 of "fmt " and the 8-byte header of "data" make 44.
    EXPECT_EQ(data->m_dataOffset, 44u);
    const std::vector<std::int16_t> expected = SoundTool::tone(500.0, 8000, 1000, 2, 0.5);
    std::vector<std::int16_t> got(600);
    // Offsets and sizes are in bytes. 2000 bytes are 500 stereo frames or 1000 samples, hence the
    // expected data from sample 1000 on. The buffer of 600 samples holds exactly the 1200 bytes
    // asked for.
    EXPECT_EQ(data->read(got.data(), 2000, 1200, 1200), 1200u);
    EXPECT_EQ(std::memcmp(got.data(), expected.data() + 1000, 1200), 0);
    EXPECT_EQ(data->read(got.data(), 0, 400, 400), 400u) << "a seek back";
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), 400), 0);
    // 1000 stereo frames are 4000 bytes, so from 3800 only 200 are left, and a read at 4000 itself
    // gives 0 instead of failing.
    EXPECT_EQ(data->read(got.data(), 3800, 1200, 1200), 200u) << "never past the data";
    EXPECT_EQ(data->read(got.data(), 4000, 100, 100), 0u);
}

// 100 mono frames are 200 bytes: from 150 only 50 remain. A negative offset and one exactly at the
// end both give 0.
TEST_F(SoundReaders, PoolDataReadsStopAtItsEnd) {
    FSoundData* data = const_cast<FSoundData*>(load(write("pool.wav", SoundTool::writeWav(tone(1, 100))), false));
    ASSERT_NE(data, nullptr);
    std::uint8_t out[400];
    EXPECT_EQ(data->read(out, 150, 400, 400), 50u);
    EXPECT_EQ(data->read(out, -1, 4, 4), 0u);
    EXPECT_EQ(data->read(out, 200, 4, 4), 0u);
}

class SoundOpusReader : public SoundReaders {
protected:
    // The defaults give 0.1 s of stereo at 48000 Hz. An empty result from the writer is reported
    // here, ahead of the load that would fail because of it.
    std::string opus(const std::string& name, std::vector<std::string> comments, std::uint32_t frames = 4800,
                     std::uint16_t channels = 2) {
        SoundTool::OpusSpec spec;
        spec.channels = channels;
        spec.samples = SoundTool::tone(1000.0, 48000, frames, channels, 0.5);
        spec.comments = std::move(comments);
        const std::vector<std::uint8_t> bytes = SoundTool::writeOpus(spec);
        EXPECT_FALSE(bytes.empty());
        return write(name, bytes);
    }
};

TEST_F(SoundOpusReader, StreamingLoopsComeFromWholeTags) {
    struct Case {
        std::vector<std::string> comments;
        std::uint32_t start;
        std::uint32_t end;
    };
    // Tag names must match in lower case, and the value must be digits to its very end: "900 "
    // with its trailing space is ignored. Of two valid tags the later wins, so 700 replaces 900. A
    // missing, empty, negative or too large value (99999999999 exceeds 32 bits) leaves the
    // default, 0 for the start and the total of 4800 frames for the end.
    const Case cases[] = {
        {{"loopstart=100", "loopend=900"}, 100, 900},
        {{"LOOPSTART=100", "loopend=900 "}, 0, 4800},
        {{"loopend=900", "loopend=700", "title=x"}, 0, 700},
        {{"loopstart=12"}, 12, 4800},
        {{}, 0, 4800},
        {{"loopstart=", "loopend=-5", "loopend=99999999999"}, 0, 4800},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Earlier sounds stay in the bank and are found by path, so each case needs a new name.
        // The counter moves on here, so the messages below show 1 for the first row.
        const FSoundData* data = load(opus("tags" + std::to_string(n++) + ".opus", c.comments), true);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->isOpusStream());
        EXPECT_EQ(data->getTotalFrames(), 4800u);
        EXPECT_EQ(data->getLoopStart(), c.start) << n;
        EXPECT_EQ(data->getLoopEnd(), c.end) << n;
    }
}

TEST_F(SoundOpusReader, AWholeFileDecodesIntoThePoolAndIgnoresTheTags) {
    const std::string path = opus("whole.opus", {"loopstart=100", "loopend=900"}, 9600, 2);
    const FSoundData* data = load(path, false);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->isStreaming());
    EXPECT_EQ(data->getChannels(), 2u);
    EXPECT_EQ(data->getSampleRate(), 48000u);
    EXPECT_EQ(data->getBlockAlign(), 4u);
    EXPECT_EQ(data->getTotalFrames(), 9600u);
    EXPECT_EQ(data->getDataSize(), 9600u * 4);
    // For a decoded file the size is the room taken, not the file's length: 38400 bytes of sound
    // plus 23040 for 5760 frames, the longest packet Opus allows (120 ms at 48000 Hz).
    EXPECT_EQ(data->getSize(), 9600u * 4 + 5760u * 4) << "room for one more packet";
    EXPECT_EQ(data->getLoopStart(), 0u);
    EXPECT_EQ(data->getLoopEnd(), 9600u);
    EXPECT_FLOAT_EQ(data->getDuration(), 0.2f);
    // The decoded tone keeps its level: 0.5 of full scale is an RMS of 0.354.
    const auto* samples = reinterpret_cast<const std::int16_t*>(data->getData());
    double sum = 0.0;
    // Index n * 2 picks the first channel of the interleaved pairs. The first 2000 and the last
    // 600 frames are left out, so the edges of the decoded sound do not weigh on the level.
    for (std::uint32_t n = 2000; n < 9000; ++n) {
        sum += std::pow(samples[n * 2] / 32768.0, 2);
    }
    EXPECT_NEAR(std::sqrt(sum / 7000.0), 0.354, 0.02);
}

TEST_F(SoundOpusReader, AStreamDecodesWholePacketsWithinTheLimit) {
    FSoundData* data = const_cast<FSoundData*>(load(opus("stream.opus", {}, 48000, 2), true));
    ASSERT_NE(data, nullptr);
    std::vector<std::uint8_t> out(96000);
    // The third argument is how much is wanted, the fourth how much room there is. Decoding goes
    // on packet by packet until at least 50000 bytes are there, so the result may exceed the
    // request by up to one packet but must stay within the room.
    const std::uint32_t got = data->read(out.data(), 0, 50000, 96000);
    EXPECT_GE(got, 50000u);
    EXPECT_LE(got, 50000u + data->getPacketBytes());
    EXPECT_EQ(got % 4, 0u);
    // 10000 bytes are 2500 frames, fewer than the 5760 the longest packet can hold, so nothing is
    // returned, not a part. The next line reads the same place with more room, which shows that
    // the refusal did not spoil the stream.
    EXPECT_EQ(data->read(out.data(), 40000, 10000, 10000), 0u) << "no room for a whole packet";
    EXPECT_GT(data->read(out.data(), 40000, 10000, 96000), 0u) << "a seek";
    EXPECT_EQ(data->read(out.data(), 48000 * 4, 100, 96000), 0u) << "at the end";
    // A negative limit counts as no room; taken as unsigned it would become a huge one.
    EXPECT_EQ(data->read(out.data(), 0, 100, -1), 0u);
}

// A file cut short holds no end of its stream: it is refused whole and
// streaming alike (else the part that is left would loop as the piece), at
// a page boundary as in the middle of a page; the whole file still loads.
TEST_F(SoundOpusReader, AFileCutShortIsRefused) {
    SoundTool::OpusSpec spec;
    spec.channels = 2;
    spec.samples = SoundTool::tone(1000.0, 48000, 48000, 2, 0.5);
    const std::vector<std::uint8_t> whole = SoundTool::writeOpus(spec);
    ASSERT_GT(whole.size(), 1000u);
    // Searches backwards for the last page's "OggS" mark. Starting 4 bytes before the end keeps
    // the comparison inside the buffer, and the size check above keeps the subtraction from
    // wrapping.
    std::size_t lastPage = whole.size() - 4;
    while (lastPage > 0 && std::memcmp(whole.data() + lastPage, "OggS", 4) != 0) {
        --lastPage;
    }
    // Fails if the search ran down to the start of the file, and ensures that the cut at half the
    // size falls before the last page.
    ASSERT_GT(lastPage, whole.size() / 2) << "the stream's last page";
    const struct {
        const char* name;
        std::size_t size;
        int code;
    } cases[] = {
        {"whole", whole.size(), 0},
        {"half", whole.size() / 2, 9},
        {"without its last page", lastPage, 9},
        {"one byte short", whole.size() - 1, 9},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
        // Each load gets its own file name, so the second mode cannot find the sound that the
        // first one left in the bank.
        for (const bool streaming : {true, false}) {
            const std::string path = write("cut" + std::to_string(n++) + ".opus", bytes);
            const FSoundData* data = load(path, streaming, c.code);
            EXPECT_EQ(data != nullptr, c.code == 0) << (streaming ? "streaming" : "whole");
        }
    }
}

// The game's files hold one stream: a chained file (a second link after
// the first, whatever its serial, or pages of another stream within) is
// refused whole and streaming before the library walks its links.
TEST_F(SoundOpusReader, AFileOfMoreThanOneStreamIsRefused) {
    SoundTool::OpusSpec spec;
    spec.channels = 1;
    spec.samples = SoundTool::tone(700.0, 48000, 9600, 1, 0.4);
    const std::vector<std::uint8_t> first = SoundTool::writeOpus(spec);
    // The comments make this link differ in content from the first while it keeps the same serial;
    // only the link after it gets a new serial.
    spec.comments = {"a=1", "b=2", "c=3"};
    const std::vector<std::uint8_t> sameSerial = SoundTool::writeOpus(spec);
    spec.serial += 7;
    const std::vector<std::uint8_t> otherSerial = SoundTool::writeOpus(spec);
    ASSERT_FALSE(first.empty());
    const auto joined = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The other stream's pages between the first one's head and its sound.
    std::vector<std::uint8_t> interleaved = first;
    // Starts behind the first page's own mark, so the search stops at the second page. The foreign
    // bytes then go in between the two.
    std::size_t second = 4;
    while (second + 4 < interleaved.size() && std::memcmp(interleaved.data() + second, "OggS", 4) != 0) {
        ++second;
    }
    // An Opus head page for mono takes 47 bytes, so 200 bytes carry the other stream's whole head
    // page and the start of what follows it.
    interleaved.insert(interleaved.begin() + static_cast<std::ptrdiff_t>(second), otherSerial.begin(),
                       otherSerial.begin() + 200);
    // The input the sound reader's fuzz target found (its first byte chose the reader).
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/fuzz/findings/sound_file-chained-links-comment-leak.bin",
                     std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> found((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture file that cannot be opened gives an empty vector, and erasing its first element
    // would be undefined, so the test stops here.
    ASSERT_GT(found.size(), 1u);
    found.erase(found.begin());
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"two links of other serials", joined(first, otherSerial)},
        {"two links of one serial", joined(first, sameSerial)},
        {"another stream's pages inside", interleaved},
        {"the fuzz finding", found},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.clear();
        const std::string whole = write("chained" + std::to_string(n++) + ".opus", c.bytes);
        // A whole load measures the file first and fails there with 10; a streaming load of the
        // same bytes fails with 9. The message is checked before the streaming load, so it must
        // come from this one.
        EXPECT_EQ(load(whole, false, 10), nullptr) << "refused when measured";
        EXPECT_TRUE(m_sink.contains(1, "holds more than one stream"));
        const std::string streamed = write("chained" + std::to_string(n++) + ".opus", c.bytes);
        EXPECT_EQ(load(streamed, true, 9), nullptr);
    }
    // A control: the second link, used above in a joined file, loads by itself, so it was the
    // joining that was refused.
    EXPECT_NE(load(write("single.opus", sameSerial), true), nullptr) << "each link alone loads";
}

TEST_F(SoundOpusReader, AFileOnlyInMemoryCannotBeOpenedByPath) {
    ASSERT_EQ(initFileSystem(), 0);
    const std::string path = opus("memory.opus", {});
    // The copy in memory has to be made while the file is still on disk; only then is the file
    // removed. Both loads must fail although the memory copy exists, each with the code of its own
    // step.
    ASSERT_NE(loadMemoryFile(path.c_str(), 0, 16), nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(m_bank.loadSoundData(path.c_str(), false), 10) << "measuring fails";
    EXPECT_EQ(m_bank.loadSoundData(path.c_str(), true), 9);
    releaseMemoryFile(path.c_str());
    EXPECT_EQ(termFileSystem(), 0);
}

TEST_F(SoundReaders, AdpHeadersGiveRateChannelsAndFrames) {
    const FSoundData* handWritten = load(fixture("stereo.adp"), false);
    ASSERT_NE(handWritten, nullptr);
    EXPECT_EQ(handWritten->getKind(), FSoundData::kAdp);
    EXPECT_EQ(handWritten->getSampleRate(), 22050u);
    EXPECT_EQ(handWritten->getChannels(), 2u);
    EXPECT_EQ(handWritten->getDataSize(), 32u);
    // Every 8 bytes of a channel hold 14 frames: 32 bytes over two channels are 16 each, so 28
    // frames. In the mono file below, 16000 bytes give 28000 frames, and 28000 / 32000 is 0.875 s.
    EXPECT_EQ(handWritten->getTotalFrames(), 28u);
    EXPECT_EQ(handWritten->getBlockAlign(), 0u);
    // In this fixture the last data byte equals its index, so data taken from a wrong offset would
    // show here.
    EXPECT_EQ(handWritten->getData()[31], 31);

    std::vector<std::uint8_t> bytes = SoundTool::writeAdp(32000, 0, 16000);
    const FSoundData* mono = load(write("mono.adp", bytes), true);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->getChannels(), 1u) << "channel byte 0 is one channel";
    EXPECT_EQ(mono->getTotalFrames(), 28000u);
    EXPECT_FLOAT_EQ(mono->getDuration(), 0.875f);
    EXPECT_TRUE(mono->isStreaming());
    EXPECT_EQ(mono->m_dataOffset, 48u);
}

TEST_F(SoundReaders, CodecRiffFilesKeepTheirFields) {
    SoundTool::CodecSpec spec;
    spec.loops = {{100, 40000}};
    const FSoundData* rfb = load(write("music.rfb", SoundTool::writeCodecRiff(spec)), false);
    ASSERT_NE(rfb, nullptr);
    EXPECT_EQ(rfb->getKind(), FSoundData::kRfb);
    EXPECT_EQ(rfb->getChannels(), 2u);
    EXPECT_EQ(rfb->getBlockAlign(), 8192u);
    EXPECT_EQ(rfb->m_samplesPerBlock, 4096u);
    EXPECT_EQ(rfb->m_codecConfiguration, 0x12345678u);
    // The data is 4096 bytes, less than one block of 8192, so this count cannot come from the
    // number of whole blocks; it has to come from the file's header fields.
    EXPECT_EQ(rfb->getTotalFrames(), 48000u);
    EXPECT_EQ(rfb->m_factValue, 0x00ABCDEFu);
    EXPECT_FLOAT_EQ(rfb->getDuration(), 1.0f);
    EXPECT_EQ(rfb->getLoopStart(), 100u);
    EXPECT_EQ(rfb->getDataSize(), 4096u);

    // Only the kind changes; the loops and the other fields stay as they were for the first file.
    spec.rfc = true;
    const std::vector<std::uint8_t> bytes = SoundTool::writeCodecRiff(spec);
    const FSoundData* rfc = load(write("voice.rfc", bytes), true);
    ASSERT_NE(rfc, nullptr);
    EXPECT_EQ(rfc->getKind(), FSoundData::kRfc);
    // Worked out from the written bytes, so the test still holds if the chunks before the data
    // change in size.
    const std::uint32_t offset = SoundTool::chunkBody(bytes, "data");
    EXPECT_EQ(rfc->m_dataOffset, offset);
    // A streamed file keeps its header bytes in memory while the data stays on disk. The pointer
    // is asserted first because the comparison below reads through it.
    ASSERT_NE(rfc->m_header, nullptr);
    EXPECT_EQ(std::memcmp(rfc->m_header, bytes.data(), offset), 0) << "everything up to the data";
    EXPECT_TRUE(rfc->isStreaming());
}

}  // namespace
