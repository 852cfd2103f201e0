// Ogg Opus files through libopus and libogg pages: an OpusHead, OpusTags
// with the comments given, and 20 ms packets with exact end trimming.
#include <ogg/ogg.h>
#include <opus/opus.h>

#include <cstring>

#include "tools/sound/byte_append.h"
#include "tools/sound/sound_writer.h"

namespace SoundTool {

namespace {

constexpr int kFrameSamples = 960;

// Moves finished pages from the stream to the output. Without flush, libogg hands out a page only
// once it has gathered enough data; with flush, it also gives up a partly filled one. The page
// points into the stream's own memory, so its header and body are copied before the next call.
void takePages(ogg_stream_state& stream, std::vector<std::uint8_t>& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }
}

// libogg copies the packet's bytes into the stream, so the caller's vector may go out of scope
// afterwards.
void packet(ogg_stream_state& stream, std::vector<unsigned char>& bytes, ogg_int64_t granule, ogg_int64_t number,
            bool first, bool last) {
    ogg_packet p{};
    p.packet = bytes.data();
    p.bytes = static_cast<long>(bytes.size());
    p.b_o_s = first ? 1 : 0;
    p.e_o_s = last ? 1 : 0;
    p.granulepos = granule;
    p.packetno = number;
    ogg_stream_packetin(&stream, &p);
}

}  // namespace

std::vector<std::uint8_t> writeOpus(const OpusSpec& spec) {
    std::vector<std::uint8_t> out;
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(48000, spec.channels, OPUS_APPLICATION_AUDIO, &error);
    // libopus refuses channel counts other than 1 and 2, so the division by spec.channels further
    // down never meets zero.
    if (encoder == nullptr || error != OPUS_OK) {
        return out;
    }
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(spec.bitrate));
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(10));
    opus_int32 lookahead = 0;
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));
    // The encoder delays its output by the lookahead. The header tells the decoder to drop that
    // many samples at the start.
    const auto preSkip = static_cast<std::uint16_t>(lookahead);

    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(spec.serial));
    std::vector<unsigned char> head;
    head.insert(head.end(), {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1});
    head.push_back(static_cast<unsigned char>(spec.channels));
    put16(head, preSkip);
    put32(head, 48000);
    // Output gain 0, then channel mapping family 0, which covers mono and stereo without a mapping
    // table.
    put16(head, 0);
    head.push_back(0);
    packet(stream, head, 0, 0, true, false);
    // The flush keeps OpusHead alone on the first page, as Ogg Opus requires. The one after the
    // tags makes the audio start on a fresh page.
    takePages(stream, out, true);

    std::vector<unsigned char> tags;
    tags.insert(tags.end(), {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'});
    const char vendor[] = "korvane sound tool";
    // Lengths in the tags count bytes without a closing NUL, hence the minus one.
    put32(tags, sizeof vendor - 1);
    tags.insert(tags.end(), vendor, vendor + sizeof vendor - 1);
    put32(tags, static_cast<std::uint32_t>(spec.comments.size()));
    for (const std::string& comment : spec.comments) {
        put32(tags, static_cast<std::uint32_t>(comment.size()));
        tags.insert(tags.end(), comment.begin(), comment.end());
    }
    packet(stream, tags, 0, 1, false, false);
    takePages(stream, out, true);

    const std::size_t frames = spec.samples.size() / spec.channels;
    // Enough packets to carry the pre-skip and every sample out of the encoder.
    const std::size_t total = frames + preSkip;
    // Rounded up: with 48000 frames and a pre-skip of 312, total is 48312 and 51 packets hold
    // 48960 samples.
    const std::size_t packets = (total + kFrameSamples - 1) / kFrameSamples;
    std::vector<opus_int16> input(std::size_t{kFrameSamples} * spec.channels);
    std::vector<unsigned char> encoded(4000);
    // The two header packets took numbers 0 and 1.
    ogg_int64_t number = 2;
    for (std::size_t p = 0; p < packets; ++p) {
        // Clears the previous packet's samples, so whatever lies past the end of the input is
        // encoded as silence.
        std::fill(input.begin(), input.end(), 0);
        const std::size_t first = p * kFrameSamples;
        for (std::size_t n = 0; n < kFrameSamples && first + n < frames; ++n) {
            for (std::uint16_t c = 0; c < spec.channels; ++c) {
                input[n * spec.channels + c] = spec.samples[(first + n) * spec.channels + c];
            }
        }
        const opus_int32 bytes =
            opus_encode(encoder, input.data(), kFrameSamples, encoded.data(), static_cast<opus_int32>(encoded.size()));
        if (bytes < 0) {
            // An empty result signals failure to the caller; the break still reaches the cleanup
            // below.
            out.clear();
            break;
        }
        std::vector<unsigned char> body(encoded.begin(), encoded.begin() + bytes);
        const bool last = p + 1 == packets;
        // The granule position counts samples through the end of this packet, pre-skip included.
        // The last one states the true total instead of a full packet, so in the example above the
        // decoder drops the final 648 padding samples.
        const ogg_int64_t granule =
            last ? static_cast<ogg_int64_t>(total) : static_cast<ogg_int64_t>((p + 1) * kFrameSamples);
        packet(stream, body, granule, number++, false, last);
        takePages(stream, out, last);
    }
    ogg_stream_clear(&stream);
    opus_encoder_destroy(encoder);
    return out;
}

}  // namespace SoundTool
