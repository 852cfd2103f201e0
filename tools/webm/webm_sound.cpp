/*
 * Turns interleaved float samples into compressed packets stamped in milliseconds, along with the
 * private data a container stores for the track. encodeSound empties the result, checks channels
 * and rate, then hands over to one of two file-local encoders. Both divide by the channel count or
 * the rate, so they depend on that check having run. They append to the same EncodedSound, and an
 * Opus failure midway leaves it partly filled, so its content counts only after a true return.
 * sineTone produces input in the layout the encoders read.
 */
#include "tools/webm/webm_sound.h"

#include <cmath>
#include <cstring>

#include <opus/opus.h>
#include <vorbis/vorbisenc.h>

namespace WebmWrite {
namespace {

bool fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// A length in Xiph lacing: as many 255s as fit, then the rest.
void putLacedLength(std::vector<std::uint8_t>& out, std::size_t length) {
    // What is left for the last byte is below 255, and that byte is written even when it is 0, as
    // it ends the number: 600 gives 255, 255, 90 and 255 gives 255, 0.
    for (; length >= 255; length -= 255) {
        out.push_back(255);
    }
    out.push_back(static_cast<std::uint8_t>(length));
}

bool encodeVorbis(const SoundTrack& track, const std::vector<float>& samples, EncodedSound& out, std::string* error) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(track.channels), static_cast<long>(track.sampleRate), 0.4f) !=
        0) {
        // The info was initialised before the encoder refused it, so it is cleared here too;
        // nothing else exists yet.
        vorbis_info_clear(&info);
        return fail(error, "the Vorbis encoder refuses the track");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state state;
    vorbis_analysis_init(&state, &info);
    vorbis_block block;
    vorbis_block_init(&state, &block);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&state, &comment, &headers[0], &headers[1], &headers[2]);
    // Xiph lacing starts with the packet count less one, 2 for three headers. Only the first two
    // lengths follow, since the third header is whatever remains.
    out.codecPrivate.push_back(2);
    putLacedLength(out.codecPrivate, static_cast<std::size_t>(headers[0].bytes));
    putLacedLength(out.codecPrivate, static_cast<std::size_t>(headers[1].bytes));
    for (const ogg_packet& header : headers) {
        out.codecPrivate.insert(out.codecPrivate.end(), header.packet, header.packet + header.bytes);
    }
    const std::size_t frames = samples.size() / track.channels;
    // The position reported with one packet becomes the start of the next: after a granulepos of
    // 4800 at 48000 Hz the next packet is stamped 100 ms.
    std::uint64_t packetStart = 0;
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&state, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&state, &packet) == 1) {
                out.packets.push_back({std::vector<std::uint8_t>(packet.packet, packet.packet + packet.bytes),
                                       packetStart * 1000 / track.sampleRate});
                if (packet.granulepos >= 0) {
                    packetStart = static_cast<std::uint64_t>(packet.granulepos);
                }
            }
        }
    };
    constexpr std::size_t kChunk = 1024;
    for (std::size_t first = 0; first < frames; first += kChunk) {
        // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        const std::size_t count = std::min(kChunk, frames - first);
        float** buffer = vorbis_analysis_buffer(&state, static_cast<int>(count));
        for (std::size_t n = 0; n < count; ++n) {
            for (std::uint32_t channel = 0; channel < track.channels; ++channel) {
                buffer[channel][n] = samples[(first + n) * track.channels + channel];
            }
        }
        vorbis_analysis_wrote(&state, static_cast<int>(count));
        drain();
    }
    // A count of 0 tells libvorbis that the input has ended. Without it and the drain that
    // follows, the last samples would stay inside the encoder.
    vorbis_analysis_wrote(&state, 0);
    drain();
    out.samples = frames;
    // Torn down in reverse order of setup, because the block refers to the state and the state to
    // the info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&state);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool encodeOpus(const SoundTrack& track, const std::vector<float>& samples, EncodedSound& out, std::string* error) {
    int status = 0;
    OpusEncoder* encoder = opus_encoder_create(static_cast<opus_int32>(track.sampleRate),
                                               static_cast<int>(track.channels), OPUS_APPLICATION_AUDIO, &status);
    // Opus takes 8000, 12000, 16000, 24000 or 48000 Hz, so a rate such as 44100 passes
    // encodeSound's range check and is refused here.
    if (encoder == nullptr || status != OPUS_OK) {
        return fail(error, "the Opus encoder refuses the track");
    }
    (void)opus_encoder_ctl(encoder, OPUS_SET_BITRATE(96000));
    (void)opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(10));
    opus_int32 lookahead = 0;
    (void)opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));
    // The identification header: version 1, channels, pre-skip, the input
    // rate, no gain, one stream.
    const char magic[] = "OpusHead";
    // Eight bytes, leaving out the literal's closing zero.
    out.codecPrivate.assign(magic, magic + 8);
    out.codecPrivate.push_back(1);
    out.codecPrivate.push_back(static_cast<std::uint8_t>(track.channels));
    out.codecPrivate.push_back(static_cast<std::uint8_t>(lookahead));
    out.codecPrivate.push_back(static_cast<std::uint8_t>(lookahead >> 8));
    // Low byte first: 48000 is 0xBB80 and gives 80 BB 00 00.
    for (int n = 0; n < 4; ++n) {
        out.codecPrivate.push_back(static_cast<std::uint8_t>(track.sampleRate >> (8 * n)));
    }
    out.codecPrivate.insert(out.codecPrivate.end(), {0, 0, 0});
    out.codecDelayNs = static_cast<std::uint64_t>(lookahead) * 1000000000ull / track.sampleRate;
    // 20 ms packets; the last one filled with silence.
    const std::size_t frameSize = track.sampleRate / 50;
    const std::size_t frames = samples.size() / track.channels;
    std::vector<float> pcm(frameSize * track.channels);
    std::uint8_t packet[4000];
    bool ok = true;
    for (std::size_t first = 0; first < frames && ok; first += frameSize) {
        // Cleared on each turn, or a short last packet would end with samples of the packet before
        // it.
        std::fill(pcm.begin(), pcm.end(), 0.0f);
        const std::size_t count = std::min(frameSize, frames - first);
        std::memcpy(pcm.data(), samples.data() + first * track.channels, count * track.channels * sizeof(float));
        const opus_int32 bytes =
            opus_encode_float(encoder, pcm.data(), static_cast<int>(frameSize), packet, sizeof packet);
        if (bytes < 0) {
            ok = fail(error, std::string("Opus encoding failed: ") + opus_strerror(bytes));
            break;
        }
        out.packets.push_back({std::vector<std::uint8_t>(packet, packet + bytes), first * 1000 / track.sampleRate});
        // Counts whole packets, silence included: 1000 frames at 48000 Hz fill two packets of 960
        // and give 1920.
        out.samples = first + frameSize;
    }
    // A failed packet leaves the loop by break, so the encoder is freed on that path as well.
    opus_encoder_destroy(encoder);
    return ok;
}

}  // namespace

std::vector<float> sineTone(const SoundTrack& track, double seconds, double hertz, double peak) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * track.sampleRate));
    std::vector<float> samples(frames * track.channels);
    for (std::size_t n = 0; n < frames; ++n) {
        // The phase is worked out from n each time rather than summed up, so rounding errors do
        // not build up over a long tone.
        const auto value = static_cast<float>(peak * std::sin(2.0 * M_PI * hertz * static_cast<double>(n) /
                                                              static_cast<double>(track.sampleRate)));
        for (std::uint32_t channel = 0; channel < track.channels; ++channel) {
            samples[n * track.channels + channel] = value;
        }
    }
    return samples;
}

bool encodeSound(const SoundTrack& track, const std::vector<float>& samples, EncodedSound& out, std::string* error) {
    // The encoders append, so a reused result must start empty; a refused track leaves it empty
    // too.
    out = EncodedSound();
    if (track.channels == 0 || track.channels > 2 || track.sampleRate < 8000 || track.sampleRate > 192000) {
        return fail(error, "bad sound channels or rate");
    }
    return track.codec == SoundCodec::kVorbis ? encodeVorbis(track, samples, out, error)
                                              : encodeOpus(track, samples, out, error);
}

}  // namespace WebmWrite
