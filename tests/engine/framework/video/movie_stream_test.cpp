// The WebM stream over movies of our own writer: pictures against the
// reference decoder's, the sound queue, the end of a movie, and damaged
// or unsupported files.
#include "engine/framework/video/video_stream_webm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/framework/video/movie_test_support.h"

namespace {

using Zizuz::PRendering::PTexture2D;
using Zizuz::PVideo::PVideoStreamWebM;
using MovieTest::moviePath;

class MovieStream : public MovieTest::MovieDeviceTest {
protected:
    // Steps a tenth of a second at a time until the movie ends; false when
    // it does not end within the steps.
    bool playToTheEnd(PVideoStreamWebM& stream, int steps = 200) {
        for (int step = 0; step < steps && stream.isPlaying(); ++step) {
            stream.readFrame(0.1f);
            std::int16_t samples[4096];
            while (stream.popAudioSamples(samples, 4096) != 0) {
            }
        }
        return !stream.isPlaying();
    }

    ZizuzTest::RecordingSink m_log;
};

// Frame 0 and a later frame of both codecs, one of them of odd size: the
// luma rows are the reference decoder's Y plane, the chroma texture holds
// U then V at half the size with the remainder dropped, in 2 copies.
TEST_F(MovieStream, PicturesEqualTheReferenceDecodersPlanes) {
    struct Case {
        const char* movie;
        std::uint32_t width, height;
    };
    const Case cases[] = {{"vp8_vorbis", 160, 120}, {"vp9_opus", 321, 181}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        const std::vector<std::uint8_t> raw = MovieTest::readFile(moviePath(c.movie) + ".yuv");
        PVideoStreamWebM stream;
        ASSERT_TRUE(stream.open(moviePath(c.movie).append(".webm").c_str()));
        EXPECT_TRUE(m_log.contains(2, "Width: " + std::to_string(c.width) + "\nHeight: " + std::to_string(c.height) +
                                          "\nLength: 1.0"));
        PTexture2D luma;
        PTexture2D chroma;
        ASSERT_TRUE(stream.readFrame(0.0f));
        std::vector<std::uint32_t> checked;
        for (int step = 0; step < 8 && stream.isPlaying(); ++step) {
            const auto frame = static_cast<std::uint32_t>(std::lround(stream.getPosition() * 10.0f));
            if (step == 0 || step == 7) {
                ASSERT_TRUE(stream.uploadFrame(luma, chroma));
                ASSERT_EQ(luma.m_width, c.width);
                ASSERT_EQ(luma.m_height, c.height);
                EXPECT_EQ(luma.m_format, Zizuz::PRendering::findBuiltInTextureFormat("L8"));
                ASSERT_EQ(chroma.m_width, c.width >> 1);
                ASSERT_EQ(chroma.m_height, c.height >> 1);
                EXPECT_EQ(chroma.m_format, Zizuz::PRendering::findBuiltInTextureFormat("RG8"));
                EXPECT_EQ(chroma.m_buffers.count(), 2u);
                EXPECT_NE(chroma.m_textureFlags & 0x200, 0);
                const MovieTest::ReferenceFrame reference = MovieTest::referenceFrame(raw, c.width, c.height, frame);
                EXPECT_EQ(readCurrentCopy(luma, c.width), reference.y) << "frame " << frame;
                const std::vector<std::uint8_t> uv = readCurrentCopy(chroma, (c.width >> 1) * 2);
                std::uint32_t wrong = 0;
                for (std::uint32_t row = 0; row < (c.height >> 1); ++row) {
                    for (std::uint32_t column = 0; column < (c.width >> 1); ++column) {
                        const std::size_t at = std::size_t{row} * (c.width >> 1) * 2 + column * 2;
                        const std::size_t from = std::size_t{row} * reference.chromaWidth + column;
                        wrong += uv[at] != reference.u[from] || uv[at + 1] != reference.v[from];
                    }
                }
                EXPECT_EQ(wrong, 0u) << "frame " << frame;
                checked.push_back(frame);
            }
            stream.readFrame(0.1f);
        }
        EXPECT_EQ(checked, (std::vector<std::uint32_t>{0, 7}));
    }
}

// The sound queue takes the decoded samples as they are: stereo at 48 kHz,
// and mono at 44.1 kHz unchanged; the movie ends only once it is drained.
TEST_F(MovieStream, TheSoundQueueAndTheEndOfTheMovie) {
    struct Case {
        const char* movie;
        double samplesPerSecond;
        // The sine's RMS: its peak an eighth of full scale in every channel.
        double rms;
    };
    const double rms = 32767.0 / 8.0 / std::sqrt(2.0);
    const Case cases[] = {{"vp8_vorbis.webm", 96000.0, rms}, {"vp9_opus.webm", 96000.0, rms},
                          {"mono_44100.webm", 44100.0, rms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        PVideoStreamWebM stream;
        ASSERT_TRUE(stream.open(moviePath(c.movie).c_str()));
        ASSERT_TRUE(stream.hasAudioDecoder());
        // The whole file read with the queue kept.
        for (int step = 0; step < 40 && !stream.getDemuxer()->isEndOfStream(); ++step) {
            stream.readFrame(0.1f);
        }
        ASSERT_TRUE(stream.getDemuxer()->isEndOfStream());
        const std::uint32_t queued = stream.getQueuedAudioSampleCount();
        EXPECT_NEAR(queued, c.samplesPerSecond, c.samplesPerSecond * 0.05);
        // Sound still queued keeps the movie open.
        stream.readFrame(0.1f);
        EXPECT_TRUE(stream.isPlaying());
        std::vector<std::int16_t> samples(queued + 10);
        EXPECT_EQ(stream.popAudioSamples(samples.data(), 100), 100u);
        EXPECT_EQ(stream.popAudioSamples(samples.data(), queued + 10), queued - 100);
        EXPECT_EQ(stream.getQueuedAudioSampleCount(), 0u);
        double sum = 0.0;
        for (std::uint32_t i = 0; i < queued - 100; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        EXPECT_NEAR(std::sqrt(sum / (queued - 100)), c.rms, c.rms * 0.08);
        stream.readFrame(0.1f);
        EXPECT_FALSE(stream.isPlaying());
        EXPECT_FALSE(stream.hasDemuxer());
        EXPECT_FALSE(stream.readFrame(0.1f));
        PTexture2D luma;
        PTexture2D chroma;
        EXPECT_FALSE(stream.uploadFrame(luma, chroma));
    }
}

// Files that open without sound, files that do not open, and damage inside
// the frames: a log line and a closed stream, never more.
TEST_F(MovieStream, UnsupportedAndDamagedFiles) {
    struct Case {
        const char* movie;
        bool opens;
        bool sound;
        const char* line;
    };
    const Case cases[] = {
        {"no_sound.webm", true, false, nullptr},
        // The decoder takes 48 kHz and its divisors only.
        {"opus_44100.webm", true, false, nullptr},
        {"vorbis_bad_lacing.webm", true, false, nullptr},
        {"vorbis_long_lacing.webm", true, false, nullptr},
        {"no_picture.webm", false, false, "The movie has no VP8 or VP9 picture"},
        {"unknown_codec.webm", false, false, "The movie has no VP8 or VP9 picture"},
        {"header_only.webm", false, false, nullptr},
        // Sides a texture takes, an area past what is decoded.
        {"huge_picture.webm", false, false, "The movie's picture of 5000 x 5000 cannot be shown"},
        {"missing.webm", false, false, nullptr},
        {"truncated.webm", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        m_log.clear();
        PVideoStreamWebM stream;
        EXPECT_EQ(stream.open(moviePath(c.movie).c_str()), c.opens);
        EXPECT_EQ(stream.hasAudioDecoder(), c.sound);
        if (c.line != nullptr) {
            EXPECT_TRUE(m_log.contains(2, c.line));
        }
        if (!c.opens) {
            EXPECT_FALSE(stream.hasDemuxer());
            EXPECT_FALSE(stream.isPlaying());
            continue;
        }
        PTexture2D luma;
        PTexture2D chroma;
        stream.readFrame(0.0f);
        EXPECT_TRUE(stream.uploadFrame(luma, chroma));
        EXPECT_TRUE(playToTheEnd(stream));
    }
}

// A frame asking for a larger picture than its track declares is not handed
// to the decoder: the movie stops at it.
TEST_F(MovieStream, PicturesLargerThanTheirTrackAreNotDecoded) {
    PVideoStreamWebM stream;
    ASSERT_TRUE(stream.open(moviePath("picture_past_track.webm").c_str()));
    EXPECT_EQ(stream.getWidth(), 32u);
    stream.readFrame(0.0f);
    EXPECT_TRUE(m_log.contains(2, "The movie's picture of 64 x 48 is larger than its track's 32 x 48 and is not decoded."));
    EXPECT_FALSE(stream.isPlaying());
    PTexture2D luma;
    PTexture2D chroma;
    EXPECT_FALSE(stream.uploadFrame(luma, chroma));
}

// A decode may free or reuse the frame buffers the last picture pointed
// into (this damaged movie changes its picture's size and then decodes a
// frame that shows nothing): the stream must not copy the old picture
// after it. The sanitizer build sees a copy from freed memory.
TEST_F(MovieStream, APictureIsNotCopiedAfterTheDecodeThatReplacedIt) {
    const std::vector<std::uint8_t> bytes =
        MovieTest::readFile(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/webm-picture-freed-by-the-next-decode.webm");
    ASSERT_FALSE(bytes.empty());
    PVideoStreamWebM stream;
    ASSERT_TRUE(stream.open(bytes.data(), bytes.size(), "finding.webm"));
    PTexture2D luma;
    PTexture2D chroma;
    int uploads = 0;
    for (int step = 0; step < 60 && stream.isPlaying(); ++step) {
        stream.readFrame(step == 0 ? 0.0f : 0.1f);
        uploads += stream.uploadFrame(luma, chroma) ? 1 : 0;
    }
    EXPECT_GT(uploads, 0);
    EXPECT_FALSE(stream.isPlaying());
}

// Movies open as every other data file does, through the platform's file
// layer: separators written either way and names in another letter case;
// and from bytes in memory. Each plays to its end with its sound.
TEST_F(MovieStream, MoviesOpenByDataPathsAndFromMemory) {
    std::string windowsPath = moviePath("VP8_Vorbis.WEBM");
    for (char& c : windowsPath) {
        c = c == '/' ? '\\' : c;
    }
    const std::vector<std::uint8_t> bytes = MovieTest::readFile(moviePath("vp8_vorbis.webm"));
    ASSERT_FALSE(bytes.empty());
    for (int source = 0; source < 2; ++source) {
        SCOPED_TRACE(source == 0 ? windowsPath : "memory");
        PVideoStreamWebM stream;
        ASSERT_TRUE(source == 0 ? stream.open(windowsPath.c_str())
                                : stream.open(bytes.data(), bytes.size(), "memory.webm"));
        EXPECT_TRUE(stream.hasAudioDecoder());
        PTexture2D luma;
        PTexture2D chroma;
        stream.readFrame(0.0f);
        EXPECT_TRUE(stream.uploadFrame(luma, chroma));
        EXPECT_TRUE(playToTheEnd(stream));
    }
    // A cut copy in memory plays what it holds and ends.
    PVideoStreamWebM cut;
    ASSERT_TRUE(cut.open(bytes.data(), MovieTest::halfOfTheClusters(bytes), "half.webm"));
    EXPECT_TRUE(playToTheEnd(cut));
}

// Pictures of another chroma layout are refused, with one line per movie.
TEST_F(MovieStream, PicturesThatAreNot420AreRefused) {
    PVideoStreamWebM stream;
    ASSERT_TRUE(stream.open(moviePath("vp9_444.webm").c_str()));
    PTexture2D luma;
    PTexture2D chroma;
    int refused = 0;
    for (int step = 0; step < 3; ++step) {
        stream.readFrame(step == 0 ? 0.0f : 0.1f);
        refused += stream.uploadFrame(luma, chroma) ? 0 : 1;
    }
    EXPECT_EQ(refused, 3);
    int lines = 0;
    for (const std::string& line : m_log.lines()) {
        lines += line == "The movie's pictures are not 4:2:0 and are not shown.\n";
    }
    EXPECT_EQ(lines, 1);
    // The textures still take the movie's size.
    EXPECT_EQ(luma.m_width, 64u);
    EXPECT_EQ(chroma.m_width, 32u);
}

}  // namespace
