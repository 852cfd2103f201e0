// Movies of our writer read back by the game's own demuxer and decoder: the
// header's fields, the frames' times across clusters, the decoded colours
// and rectangles; the container's bytes against a hand-written file; the
// sound track beside the pictures; cut and damaged files refused by the
// reader.
#include "tools/webm/webm_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/framework/video/mkv_reader.h"
#include "engine/framework/video/video_decoder_vpx.h"
#include "engine/framework/video/video_stream_webm.h"
#include "engine/framework/video/webm_demuxer.h"
#include "tools/webm/webm_edit.h"

namespace {

using Zizuz::PVideo::MkvReader;
using Zizuz::PVideo::PVideoDecoderVpx;
using Zizuz::PVideo::PVideoPacket;
using Zizuz::PVideo::PVideoPicture;
using Zizuz::PVideo::PVideoWebMDemuxer;
using WebmWrite::Colour;
using Bytes = std::vector<std::uint8_t>;

// These colours lie so far apart that a wrong picture falls outside the tolerance of 4 in
// expectColourAt.
constexpr Colour kRed{200, 30, 40};
constexpr Colour kGreen{40, 180, 60};
constexpr Colour kBlue{30, 50, 210};
constexpr Colour kWhite{235, 235, 235};

// Holds its own copy of a packet's bytes, with the time in seconds.
struct Packet {
    double time = 0.0;
    Bytes data;
};

// Every video packet of the file in order.
std::vector<Packet> readPackets(const Bytes& file, PVideoWebMDemuxer& demuxer) {
    // The caller owns the demuxer and goes on using it: the tracks selected here give the codec,
    // size and frame rate that the tests check and from which they build a decoder.
    demuxer.selectTracks(new MkvReader(file.data(), file.size()), 0, 0);
    std::vector<Packet> packets;
    PVideoPacket video;
    PVideoPacket audio;
    while (demuxer.readNextPacket(video, audio)) {
        // A read can bring sound without a picture, so an empty video packet is passed over and
        // does not end the loop.
        if (!video.isEmpty()) {
            // The bytes are copied because the next read fills the same packet again.
            packets.push_back({video.m_time, Bytes(video.m_data, video.m_data + video.m_size)});
        }
    }
    return packets;
}

// The picture's value of a plane at a pixel of the full-size picture.
int sample(const PVideoPicture& picture, int plane, std::uint32_t x, std::uint32_t y) {
    // The chroma planes have half the size both ways, so pixel (17, 9) is read at column 8 of row
    // 4. Rows are found by the pitch, which may be larger than the width.
    const std::uint32_t shift = plane == 0 ? 0 : 1;
    return picture.m_planes[plane][(y >> shift) * picture.m_pitches[plane] + (x >> shift)];
}

void expectColourAt(const PVideoPicture& picture, std::uint32_t x, std::uint32_t y, Colour colour) {
    std::uint8_t ey = 0, eu = 0, ev = 0;
    // The expected values come from the writer's own conversion; the tolerance of 4 leaves room
    // for the loss in coding.
    WebmWrite::colourToYuv(colour, ey, eu, ev);
    EXPECT_NEAR(sample(picture, 0, x, y), ey, 4) << "luma at " << x << ", " << y;
    EXPECT_NEAR(sample(picture, 1, x, y), eu, 4) << "U at " << x << ", " << y;
    EXPECT_NEAR(sample(picture, 2, x, y), ev, 4) << "V at " << x << ", " << y;
}

TEST(WebmWriter, MoviesOfBothCodecsDecodeToTheirPictures) {
    struct Case {
        WebmWrite::Codec codec;
        std::uint32_t width, height;
        const char* codecId;
    };
    // Odd sizes: the chroma planes round up.
    const Case cases[] = {{WebmWrite::Codec::kVp8, 64, 48, "V_VP8"}, {WebmWrite::Codec::kVp9, 81, 35, "V_VP9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codecId);
        const WebmWrite::VideoTrack track{c.codec, c.width, c.height, 10};
        std::vector<WebmWrite::Picture> pictures;
        // Each frame's background differs from the one before, so a decoder that repeated a
        // picture would be noticed.
        const Colour backgrounds[] = {kRed, kGreen, kBlue, kRed};
        for (std::uint32_t n = 0; n < 4; ++n) {
            pictures.push_back(WebmWrite::flatPicture(c.width, c.height, backgrounds[n]));
            // A white square moving right by 8 pixels a frame.
            WebmWrite::fillRect(pictures.back(), 8 + 8 * static_cast<std::int32_t>(n), 8, 16, 16, kWhite);
        }
        std::string error;
        const Bytes file = WebmWrite::writeMovie(track, pictures, &error);
        ASSERT_FALSE(file.empty()) << error;

        PVideoWebMDemuxer demuxer;
        const std::vector<Packet> packets = readPackets(file, demuxer);
        EXPECT_EQ(demuxer.getVideoCodec(),
                  c.codec == WebmWrite::Codec::kVp8 ? Zizuz::PVideo::kVideoCodecVp8 : Zizuz::PVideo::kVideoCodecVp9);
        EXPECT_EQ(demuxer.getVideoWidth(), c.width);
        EXPECT_EQ(demuxer.getVideoHeight(), c.height);
        EXPECT_DOUBLE_EQ(demuxer.getVideoFrameRate(), 10.0);
        // Four frames at 10 a second last 0.4 seconds, so the last frame's own length counts.
        EXPECT_NEAR(demuxer.getDuration(), 0.4, 1e-9);
        EXPECT_EQ(demuxer.getAudioCodec(), Zizuz::PVideo::kAudioCodecNone);
        ASSERT_EQ(packets.size(), 4u);

        // The decoder is built from the demuxer, so the tracks must have been selected first,
        // which readPackets has done.
        PVideoDecoderVpx decoder(demuxer, 1);
        ASSERT_TRUE(decoder.hasContext());
        // Packets go in strictly in file order, since a frame may be coded as a change to the one
        // before it.
        for (std::uint32_t n = 0; n < packets.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_NEAR(packets[n].time, 0.1 * n, 1e-9);
            PVideoPacket packet;
            // Space is reserved before the copy, and the size is set by hand afterwards, because
            // copying into m_data does not change it.
            ASSERT_TRUE(packet.reserve(packets[n].data.size()));
            std::copy(packets[n].data.begin(), packets[n].data.end(), packet.m_data);
            packet.m_size = static_cast<std::int32_t>(packets[n].data.size());
            ASSERT_TRUE(decoder.decode(packet));
            PVideoPicture picture;
            ASSERT_EQ(decoder.getPicture(picture), 0);
            EXPECT_EQ(picture.m_width, c.width);
            EXPECT_EQ(picture.m_height, c.height);
            // The corner lies below the square, which covers rows 8 to 23: row 44 in the first
            // case and row 31 in the second.
            expectColourAt(picture, c.width - 4, c.height - 4, backgrounds[n]);
            // The square covers columns 8 + 8n to 23 + 8n, so this pixel is at its middle.
            expectColourAt(picture, 16 + 8 * n, 16, kWhite);
            // Left of the square, which has moved on.
            if (n > 0) {
                // Column 2 + 8n was white in the frame before. For n = 1 it is column 10, covered
                // by the first square from 8 to 23 and free again once the square starts at 16.
                expectColourAt(picture, 4 + 8 * n - 2, 16, backgrounds[n]);
            }
        }
    }
}

TEST(WebmWriter, TheContainerIsTheHandWrittenFile) {
    const WebmWrite::VideoTrack track{WebmWrite::Codec::kVp8, 320, 180, 25};
    // The payloads are not real VP8 data, because the container writer stores frames as they are.
    // The duration of 80 ms below is the last frame's time, 40, plus one frame of 1000 / 25 = 40
    // ms.
    const std::vector<WebmWrite::EncodedFrame> frames = {{{0xAA, 0xBB}, 0, true}, {{0xCC}, 40, false}};
    // clang-format off
    const Bytes expected = {
        0x1A, 0x45, 0xDF, 0xA3, 0x9F,                       // EBML, 31 bytes
        0x42, 0x86, 0x81, 0x01, 0x42, 0xF7, 0x81, 0x01,     // versions 1, 1
        0x42, 0xF2, 0x81, 0x04, 0x42, 0xF3, 0x81, 0x08,     // id length 4, size length 8
        0x42, 0x82, 0x84, 'w', 'e', 'b', 'm',               // document type
        0x42, 0x87, 0x81, 0x02, 0x42, 0x85, 0x81, 0x02,     // its versions 2, 2
        0x18, 0x53, 0x80, 0x67, 0xFC,                       // Segment, 124 bytes
        0x15, 0x49, 0xA9, 0x66, 0xB0,                       // Info, 48 bytes
        0x2A, 0xD7, 0xB1, 0x83, 0x0F, 0x42, 0x40,           // time scale 1 ms
        0x44, 0x89, 0x88, 0x40, 0x54, 0x00, 0, 0, 0, 0, 0,  // duration 80.0 ms
        0x4D, 0x80, 0x8C, 'k', 'o', 'r', 'v', 'a', 'n', 'e', ' ', 'w', 'e', 'b', 'm',
        0x57, 0x41, 0x8C, 'k', 'o', 'r', 'v', 'a', 'n', 'e', ' ', 'w', 'e', 'b', 'm',
        0x16, 0x54, 0xAE, 0x6B, 0xAB,                       // Tracks, 43 bytes
        0xAE, 0xA9,                                         // TrackEntry, 41 bytes
        0xD7, 0x81, 0x01, 0x73, 0xC5, 0x81, 0x01,           // number 1, uid 1
        0x83, 0x81, 0x01, 0x9C, 0x81, 0x00,                 // video, no lacing
        0x86, 0x85, 'V', '_', 'V', 'P', '8',
        0xE0, 0x93,                                         // Video, 19 bytes
        0xB0, 0x82, 0x01, 0x40, 0xBA, 0x81, 0xB4,           // 320 x 180
        0x23, 0x83, 0xE3, 0x88, 0x40, 0x39, 0, 0, 0, 0, 0, 0,  // 25 frames a second
        0x1F, 0x43, 0xB6, 0x75, 0x92,                       // Cluster, 18 bytes
        0xE7, 0x81, 0x00,                                   // at 0 ms
        0xA3, 0x86, 0x81, 0x00, 0x00, 0x80, 0xAA, 0xBB,     // key frame at +0
        0xA3, 0x85, 0x81, 0x00, 0x28, 0x00, 0xCC,           // frame at +40
    };
    // clang-format on
    EXPECT_EQ(WebmWrite::writeContainer(track, frames), expected);
}

TEST(WebmWriter, SizeFieldsWidenAtTheirReservedValueAndLongMoviesSplitClusters) {
    // Block payloads of 126 and 127 bytes: one size byte, then two (0x7F
    // alone would be the unknown size).
    std::vector<WebmWrite::EncodedFrame> frames = {
        {Bytes(122, 0x11), 0, true}, {Bytes(123, 0x22), 20000, false}, {Bytes(1, 0x33), 40000, false},
        {Bytes(1, 0x44), 70000, true}};
    const WebmWrite::VideoTrack track{WebmWrite::Codec::kVp9, 16, 16, 1};
    const Bytes file = WebmWrite::writeContainer(track, frames);
    std::vector<WebmEdit::Element> elements;
    // The elements are listed from the bytes themselves, so sizes and clusters are checked without
    // the game's demuxer.
    ASSERT_TRUE(WebmEdit::listElements(file, elements));
    std::vector<std::uint64_t> blockSizes;
    std::vector<std::uint64_t> blockHeaders;
    int clusters = 0;
    for (const WebmEdit::Element& element : elements) {
        clusters += element.id == 0x1F43B675 ? 1 : 0;
        if (element.id == 0xA3) {
            blockSizes.push_back(element.size);
            // What lies between an element's start and its payload is the one-byte id and the size
            // field: 2 bytes in all for a short size, 3 for a widened one.
            blockHeaders.push_back(element.payload - element.offset);
        }
    }
    EXPECT_EQ(blockSizes, (std::vector<std::uint64_t>{126, 127, 5, 5}));
    EXPECT_EQ(blockHeaders, (std::vector<std::uint64_t>{2, 3, 2, 2}));
    // 40 s is past a block's 32.767 s from the first cluster; 70 s is a key.
    EXPECT_EQ(clusters, 3);

    PVideoWebMDemuxer demuxer;
    const std::vector<Packet> packets = readPackets(file, demuxer);
    ASSERT_EQ(packets.size(), 4u);
    // The frames were given in milliseconds and the reader reports seconds. Equal times show that
    // cluster time and block time are added up correctly.
    const double times[] = {0.0, 20.0, 40.0, 70.0};
    for (std::size_t n = 0; n < packets.size(); ++n) {
        EXPECT_DOUBLE_EQ(packets[n].time, times[n]);
        EXPECT_EQ(packets[n].data, frames[n].data);
    }
}

TEST(WebmWriter, BadSizesAndPicturesAreRefused) {
    std::string error;
    const std::vector<WebmWrite::Picture> one = {WebmWrite::flatPicture(16, 16, kRed)};
    // An empty result is the sign of refusal, with the reason in error. Here the width is zero;
    // the second call has a frame rate of zero.
    EXPECT_TRUE(WebmWrite::writeMovie({WebmWrite::Codec::kVp8, 0, 16, 10}, one, &error).empty());
    EXPECT_EQ(error, "bad movie size or frame rate");
    EXPECT_TRUE(WebmWrite::writeMovie({WebmWrite::Codec::kVp8, 16, 16, 0}, one, &error).empty());
    // Pictures are counted from 0 in the message, so the wider second one is picture 1.
    const std::vector<WebmWrite::Picture> mixed = {WebmWrite::flatPicture(16, 16, kRed),
                                                   WebmWrite::flatPicture(18, 16, kRed)};
    EXPECT_TRUE(WebmWrite::writeMovie({WebmWrite::Codec::kVp8, 16, 16, 10}, mixed, &error).empty());
    EXPECT_EQ(error, "picture 1 is not of the movie's size");
    // A rectangle off the picture changes nothing.
    WebmWrite::Picture picture = WebmWrite::flatPicture(16, 16, kRed);
    const WebmWrite::Picture before = picture;
    // The last column is 15, so a rectangle at 16 starts just outside. The next one covers -8 to
    // -1 and ends just before the picture.
    WebmWrite::fillRect(picture, 16, 0, 4, 4, kWhite);
    WebmWrite::fillRect(picture, -8, -8, 8, 8, kWhite);
    EXPECT_EQ(picture.y, before.y);
    EXPECT_EQ(picture.u, before.u);
}

TEST(WebmWriter, CutAndDamagedMoviesAreRefusedByTheReader) {
    const WebmWrite::VideoTrack track{WebmWrite::Codec::kVp8, 32, 32, 10};
    std::vector<WebmWrite::Picture> pictures(5, WebmWrite::flatPicture(32, 32, kGreen));
    std::string error;
    const Bytes file = WebmWrite::writeMovie(track, pictures, &error);
    ASSERT_FALSE(file.empty()) << error;

    Bytes badMarker = file;
    // The file begins with the EBML marker 1A 45 DF A3, and a changed first byte is enough to make
    // it unknown.
    badMarker[0] = 0x1B;
    Bytes badType = file;
    // The new text is as long as the old one, so the element sizes around it still hold and only
    // the value is wrong. The same goes for V_VP7 below.
    ASSERT_TRUE(WebmEdit::patchElement(badType, WebmEdit::elementIdOf("DocType"), 0, "xebm", &error)) << error;
    Bytes badCodec = file;
    ASSERT_TRUE(WebmEdit::patchElement(badCodec, WebmEdit::elementIdOf("CodecID"), 0, "V_VP7", &error)) << error;
    // The EBML header takes 5 + 31 = 36 bytes, so 30 bytes end inside it.
    const Bytes headerOnly(file.begin(), file.begin() + 30);
    // Two thirds of the file still contain the track's description, so this copy opens and runs
    // out later, among the frames.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 2 / 3));
    struct Case {
        const char* name;
        const Bytes* bytes;
        bool opens;
    };
    const Case cases[] = {{"first byte", &badMarker, false},   {"document type", &badType, false},
                          {"codec", &badCodec, false},         {"header cut", &headerOnly, false},
                          {"frames cut", &cut, true},          {"whole", &file, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zizuz::PVideo::PVideoStreamWebM stream;
        ASSERT_EQ(stream.open(c.bytes->data(), c.bytes->size(), c.name), c.opens);
        // A refused stream must not keep a demuxer, and there is nothing further to play.
        if (!c.opens) {
            EXPECT_FALSE(stream.hasDemuxer());
            continue;
        }
        // A cut movie ends early at its damage, never reading past the bytes.
        PVideoWebMDemuxer demuxer;
        // The frames are counted with a second demuxer, so the stream's own position is not
        // disturbed.
        const std::size_t read = readPackets(*c.bytes, demuxer).size();
        // Compares two truths: fewer than five frames must come out of the cut file, and all five
        // out of the whole one.
        EXPECT_EQ(read < pictures.size(), c.bytes != &file) << read << " frames";
        // Twenty steps of 0.1 s are far more than the half second of film. The limit turns a
        // stream that never ends into a failure of the check below instead of an endless loop.
        for (int frame = 0; frame < 20 && stream.hasDemuxer(); ++frame) {
            EXPECT_TRUE(stream.readFrame(0.1f));
        }
        EXPECT_FALSE(stream.hasDemuxer()) << "the movie ended";
    }
}

// A tone beside the pictures or alone: the reader takes the sound track of
// either codec with its private data, the blocks of both tracks come in time
// order, and the decoded sound is the tone.
TEST(WebmWriter, SoundTracksGoBesideThePicturesInTimeOrderAndDecodeToTheTone) {
    const WebmWrite::VideoTrack video{WebmWrite::Codec::kVp8, 32, 32, 10};
    std::vector<WebmWrite::EncodedFrame> frames;
    std::string error;
    // The pictures are encoded once and shared by the cases, which differ in their sound and in
    // whether the pictures are used.
    ASSERT_TRUE(WebmWrite::encodeFrames(video, std::vector<WebmWrite::Picture>(5, WebmWrite::flatPicture(32, 32, kBlue)),
                                        frames, &error))
        << error;
    struct Case {
        const char* what;
        WebmWrite::SoundCodec codec;
        bool withPictures;
        const char* codecId;
    };
    const Case cases[] = {{"Vorbis beside the pictures", WebmWrite::SoundCodec::kVorbis, true, "A_VORBIS"},
                          {"Opus beside the pictures", WebmWrite::SoundCodec::kOpus, true, "A_OPUS"},
                          {"Vorbis alone", WebmWrite::SoundCodec::kVorbis, false, "A_VORBIS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WebmWrite::SoundTrack track{c.codec, 48000, 2};
        WebmWrite::EncodedSound sound;
        // Half a second of 440 Hz at an eighth of full scale; the checks on the decoded sound
        // below rest on these three numbers.
        ASSERT_TRUE(WebmWrite::encodeSound(track, WebmWrite::sineTone(track, 0.5, 440.0, 0.125), sound, &error))
            << error;
        // Null pointers leave the pictures out, and the file then has the sound as its single
        // track.
        const Bytes file = WebmWrite::writeContainer(
            {c.withPictures ? &video : nullptr, c.withPictures ? &frames : nullptr, &track, &sound});
        const std::string tree = WebmEdit::describeTree(file);
        EXPECT_NE(tree.find(std::string("CodecID @")), std::string::npos);
        EXPECT_NE(tree.find(std::string("\"") + c.codecId + "\""), std::string::npos) << tree;
        EXPECT_NE(tree.find("SamplingFrequency"), std::string::npos);
        // Blocks in time order, both tracks among them.
        std::vector<WebmEdit::Element> elements;
        ASSERT_TRUE(WebmEdit::listElements(file, elements));
        // Block times are relative to their cluster, so the latest cluster time is kept while the
        // elements are walked in file order.
        std::uint64_t clusterTime = 0;
        // Starting at -1 lets a first block at time 0 pass.
        std::int64_t last = -1;
        bool tracksSeen[3] = {};
        for (const WebmEdit::Element& e : elements) {
            if (e.id == 0xE7) {
                // The time is a big-endian number of as many bytes as the element is long: 01 F4
                // gives 1 * 256 + 244 = 500.
                clusterTime = 0;
                for (std::uint64_t n = 0; n < e.size; ++n) {
                    clusterTime = clusterTime << 8 | file[e.payload + n];
                }
            } else if (e.id == 0xA3) {
                // The two bytes after the track number are a signed offset, high byte first;
                // without the cast, a negative one would read as a large positive time.
                const auto relative = static_cast<std::int16_t>(file[e.payload + 1] << 8 | file[e.payload + 2]);
                const std::int64_t time = static_cast<std::int64_t>(clusterTime) + relative;
                // Equal times are allowed, since a picture and a sound block may start together.
                EXPECT_GE(time, last);
                last = time;
                // The top bit marks a one-byte track number, so 0x81 is track 1. Numbers above 2
                // count as 2, which keeps the index inside the array.
                tracksSeen[std::min<int>(file[e.payload] & 0x7F, 2)] = true;
            }
        }
        EXPECT_TRUE(tracksSeen[1]);
        EXPECT_EQ(tracksSeen[2], c.withPictures) << "the sound is track 2 beside pictures, else 1";
        EXPECT_GE(last, 400) << "half a second of sound";

        Zizuz::PVideo::PVideoStreamWebM stream;
        const bool opens = stream.open(file.data(), file.size(), c.what);
        // The reader plays movies with pictures only.
        ASSERT_EQ(opens, c.withPictures);
        if (!opens) {
            continue;
        }
        ASSERT_TRUE(stream.hasAudioDecoder());
        // The limit of 20 steps, two seconds of play, ends the loop even if the end of the stream
        // is never reported.
        for (int step = 0; step < 20 && !stream.getDemuxer()->isEndOfStream(); ++step) {
            stream.readFrame(0.1f);
        }
        // The buffer is sized from the queue, so one call must empty it and return the full count.
        std::vector<std::int16_t> samples(stream.getQueuedAudioSampleCount());
        ASSERT_EQ(stream.popAudioSamples(samples.data(), static_cast<std::uint32_t>(samples.size())), samples.size());
        // Samples are counted over both channels: 0.5 s * 48000 * 2 = 48000. The 5 percent leave
        // room for what a codec adds or trims at the ends.
        EXPECT_NEAR(static_cast<double>(samples.size()), 48000.0, 48000.0 * 0.05) << "half a second of stereo";
        // Both channels the same tone: 440 periods a second cross zero 880
        // times; its peak an eighth of full scale.
        std::uint32_t crossings = 0;
        std::int16_t peak = 0;
        std::size_t differing = 0;
        // The channels alternate, so n steps over the first one, n - 2 is its previous sample and
        // n + 1 is the second channel at the same moment. Starting at 2 makes n - 2 valid.
        for (std::size_t n = 2; n + 1 < samples.size(); n += 2) {
            crossings += (samples[n - 2] < 0) != (samples[n] < 0);
            peak = std::max(peak, samples[n]);
            differing += std::abs(samples[n] - samples[n + 1]) > 64;
        }
        // The divisor is the length in seconds. About 440 changes of sign in half a second give
        // 880 a second.
        EXPECT_NEAR(crossings / (samples.size() / 2 / 48000.0), 880.0, 30.0);
        // An eighth of full scale is about 4096; a tenth either way is allowed for the lossy
        // codecs.
        EXPECT_NEAR(peak, 32767.0 / 8.0, 32767.0 / 8.0 * 0.1);
        EXPECT_EQ(differing, 0u);
    }
    // 4:4:4 pictures are VP9's; a bad sound track is refused.
    std::vector<WebmWrite::EncodedFrame> none;
    // The last field of the track and the last argument of the picture both ask for 4:4:4, so the
    // refusal is about the codec and not about a mismatch of the two.
    EXPECT_FALSE(WebmWrite::encodeFrames({WebmWrite::Codec::kVp8, 16, 16, 10, true},
                                         {WebmWrite::flatPicture(16, 16, kRed, true)}, none, &error));
    EXPECT_EQ(error, "4:4:4 pictures need VP9");
    WebmWrite::EncodedSound sound;
    EXPECT_FALSE(WebmWrite::encodeSound({WebmWrite::SoundCodec::kOpus, 48000, 3}, {}, sound, &error));
}

// The command: a movie of a background and a moving rectangle.
TEST(WebmWriter, TheCommandWritesAMovieAndRefusesBadArguments) {
    const std::string out = ::testing::TempDir() + "webm_writer_command.webm";
    const std::string tool = KORVANE_WEBM_TOOL;
    // After the codec come the size, the frame rate, the number of frames and the background. The
    // rectangle is a colour at x, y, width and height, and +10 moves it right by 10 pixels a
    // frame.
    const std::string good = tool + " write '" + out + "' vp8 48x32 10 3 1E90FF EEEEEE@4,4,8,8+10";
    ASSERT_EQ(std::system(good.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PVideoWebMDemuxer demuxer;
    const std::vector<Packet> packets = readPackets(file, demuxer);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(demuxer.getVideoWidth(), 48u);
    PVideoDecoderVpx decoder(demuxer, 1);
    PVideoPacket packet;
    // The picture is fetched only after the last packet, so the colours below belong to frame 2.
    // The packets before it are decoded because it may depend on them.
    for (const Packet& p : packets) {
        ASSERT_TRUE(packet.reserve(p.data.size()));
        std::copy(p.data.begin(), p.data.end(), packet.m_data);
        packet.m_size = static_cast<std::int32_t>(p.data.size());
        ASSERT_TRUE(decoder.decode(packet));
    }
    PVideoPicture picture;
    ASSERT_EQ(decoder.getPicture(picture), 0);
    // In frame 2 the rectangle starts at 4 + 2 * 10 = 24 and covers columns 24 to 31. Column 8 was
    // inside it in frame 0 and must show the background again.
    expectColourAt(picture, 28, 8, {0xEE, 0xEE, 0xEE});
    expectColourAt(picture, 8, 8, {0x1E, 0x90, 0xFF});
    // One argument is wrong in each: an unknown codec, a size without a height, a frame rate of
    // zero, a colour of five digits and a rectangle without its height.
    const char* bad[] = {" vp7 48x32 10 3 1E90FF", " vp8 48 10 3 1E90FF", " vp8 48x32 0 3 1E90FF",
                         " vp8 48x32 10 3 1E90F", " vp8 48x32 10 3 1E90FF EEEEEE@4,4,8"};
    for (const char* arguments : bad) {
        SCOPED_TRACE(arguments);
        const std::string command = tool + " write '" + out + "'" + arguments + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0);
    }
}

}  // namespace
