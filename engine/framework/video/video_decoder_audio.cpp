// Vorbis and Opus decoding of movie sound.
#include "engine/framework/video/video_decoder_audio.h"

#include <cmath>
#include <vector>

namespace Zizuz {
namespace PVideo {

namespace {

// Counted over all channels, not per channel: openVorbis divides it, so a stereo track gets 4096 /
// 2 = 2048 frames per decode.
constexpr std::uint32_t kVorbisSampleCapacity = 4096;

// A lacing size: bytes summed until one below 255; false past the end.
bool readLacedSize(const std::vector<std::uint8_t>& data, std::size_t& at, std::uint64_t& size) {
    // Bytes 255, 255, 10 give 520. A size of exactly 255 is stored as 255, 0, so the closing byte
    // may be zero but must be there.
    size = 0;
    while (at < data.size()) {
        const std::uint8_t byte = data[at++];
        size += byte;
        if (byte < 255) {
            return true;
        }
    }
    return false;
}

// 0.5 scales to 16383.5 and gives 16383; 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t toSample(float value) {
    // Truncated toward zero, then clamped.
    const float scaled = std::trunc(value * 32767.0f);
    // Written as a negated test so that a NaN, which fails every comparison, also lands here and
    // never reaches the integer cast.
    if (!(scaled > -32768.0f)) {
        return -32768;
    }
    return scaled > 32767.0f ? 32767 : static_cast<std::int16_t>(scaled);
}

}  // namespace

PVideoDecoderAudio::PVideoDecoderAudio(const PVideoWebMDemuxer& demuxer) {
    switch (demuxer.getAudioCodec()) {
    case kAudioCodecVorbis:
        if (!openVorbis(demuxer)) {
            // openVorbis can fail at any stage, so whatever it had already set up is taken down
            // here.
            clearVorbis();
        }
        break;
    case kAudioCodecOpus:
        openOpus(demuxer);
        break;
    default:
        break;
    }
}

PVideoDecoderAudio::~PVideoDecoderAudio() {
    clearVorbis();
    if (m_opus != nullptr) {
        opus_decoder_destroy(m_opus);
    }
}

// Takes down in the reverse order of openVorbis, because the block refers to the synthesis state
// and that state to the info. The flags tell which stages were reached, and clearing them makes
// the destructor's later call do nothing.
void PVideoDecoderAudio::clearVorbis() {
    if (m_blockStarted) {
        vorbis_block_clear(&m_block);
    }
    if (m_synthesisStarted) {
        vorbis_dsp_clear(&m_synthesis);
    }
    if (m_infoStarted) {
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    m_blockStarted = false;
    m_synthesisStarted = false;
    m_infoStarted = false;
    m_vorbisReady = false;
}

bool PVideoDecoderAudio::openVorbis(const PVideoWebMDemuxer& demuxer) {
    m_channels = demuxer.getAudioChannels();
    const std::vector<std::uint8_t>* data = demuxer.getAudioCodecPrivate();
    // The first byte holds the number of packets less one, hence 2 for the three headers. Zero
    // channels are refused here because the frame capacity is divided by the channel count.
    if (data == nullptr || data->size() <= 2 || (*data)[0] != 2 || m_channels == 0) {
        return false;
    }
    // Three header packets in Xiph lacing: two sizes, the third takes the rest.
    std::size_t at = 1;
    std::uint64_t sizes[3] = {};
    // Both reads move the position on before the last test uses it, so the sizes are compared with
    // the bytes left after the lacing. For 1000 bytes with sizes 30 and 60 the position is 3 and
    // the third packet gets 907.
    if (!readLacedSize(*data, at, sizes[0]) || !readLacedSize(*data, at, sizes[1]) ||
        sizes[0] + sizes[1] > data->size() - at) {
        return false;
    }
    sizes[2] = data->size() - at - sizes[0] - sizes[1];
    vorbis_info_init(&m_info);
    vorbis_comment_init(&m_comment);
    // Set before the headers are parsed, so that a refused header still gets the comment and info
    // cleared.
    m_infoStarted = true;
    const unsigned char* cursor = data->data() + at;
    for (int index = 0; index < 3; ++index) {
        ogg_packet header{};
        header.packet = const_cast<unsigned char*>(cursor);
        header.bytes = static_cast<long>(sizes[index]);
        // libvorbis accepts the identification header only from a packet marked as the beginning
        // of the stream.
        header.b_o_s = index == 0 ? 1 : 0;
        header.packetno = index;
        if (vorbis_synthesis_headerin(&m_info, &m_comment, &header) != 0) {
            return false;
        }
        cursor += sizes[index];
    }
    if (vorbis_synthesis_init(&m_synthesis, &m_info) != 0) {
        return false;
    }
    m_synthesisStarted = true;
    // The stream's own header must agree with the container: decode interleaves by m_channels and
    // the caller sizes its buffer from it, so a differing count would read or write past the
    // channels there are.
    if (m_info.channels != static_cast<int>(m_channels) ||
        static_cast<double>(m_info.rate) != demuxer.getAudioSamplingRate()) {
        return false;
    }
    if (vorbis_block_init(&m_synthesis, &m_block) != 0) {
        return false;
    }
    m_blockStarted = true;
    m_frameCapacity = kVorbisSampleCapacity / m_channels;
    m_vorbisReady = m_frameCapacity != 0;
    return m_vorbisReady;
}

bool PVideoDecoderAudio::openOpus(const PVideoWebMDemuxer& demuxer) {
    m_channels = demuxer.getAudioChannels();
    const double rate = demuxer.getAudioSamplingRate();
    // The rate test is negated so that a NaN is refused too, before the casts below. Two channels
    // are the most that opus_decoder_create takes.
    if (m_channels == 0 || m_channels > 2 || !(rate > 0.0 && rate < 1e6)) {
        return false;
    }
    int error = OPUS_OK;
    m_opus = opus_decoder_create(static_cast<opus_int32>(rate), static_cast<int>(m_channels), &error);
    if (error != OPUS_OK) {
        if (m_opus != nullptr) {
            opus_decoder_destroy(m_opus);
        }
        m_opus = nullptr;
        return false;
    }
    // 60 ms of sound, the longest single Opus frame, rounded to the nearest: 48000 gives 2880
    // frames.
    m_frameCapacity = static_cast<std::uint32_t>(rate * 0.06 + 0.5);
    return true;
}

bool PVideoDecoderAudio::decode(const PVideoPacket& packet, std::int16_t* samples, std::uint32_t* frameCount) {
    *frameCount = 0;
    if (packet.m_size <= 0 || samples == nullptr) {
        return false;
    }
    if (m_opus != nullptr) {
        // The capacity is in frames per channel, as opus_decode expects, and the result is too.
        // The closing 0 asks for a normal decode without error correction data.
        const int frames = opus_decode(m_opus, packet.m_data, packet.m_size, samples,
                                       static_cast<int>(m_frameCapacity), 0);
        if (frames < 0) {
            return false;
        }
        *frameCount = static_cast<std::uint32_t>(frames);
        return true;
    }
    if (!m_vorbisReady) {
        return false;
    }
    // The packet only borrows the bytes; they have to stay in place until vorbis_synthesis has
    // read them.
    m_packet = ogg_packet{};
    m_packet.packet = packet.m_data;
    m_packet.bytes = packet.m_size;
    if (vorbis_synthesis(&m_block, &m_packet) != 0 || vorbis_synthesis_blockin(&m_synthesis, &m_block) != 0) {
        return false;
    }
    // What does not fit stays in the decoder for the next packet.
    float** pcm = nullptr;
    std::uint32_t total = 0;
    int available = 0;
    // libvorbis needs two blocks to overlap before it gives sound, so the first packet after
    // opening ends with zero frames and still returns true.
    while (total < m_frameCapacity && (available = vorbis_synthesis_pcmout(&m_synthesis, &pcm)) > 0) {
        const std::uint32_t take = static_cast<std::uint32_t>(available) < m_frameCapacity - total
                                       ? static_cast<std::uint32_t>(available)
                                       : m_frameCapacity - total;
        for (std::uint32_t frame = 0; frame < take; ++frame) {
            for (std::uint32_t channel = 0; channel < m_channels; ++channel) {
                // With nothing written before, frame 3 of the right channel in stereo goes to
                // index 3 * 2 + 1 = 7.
                samples[(total + frame) * m_channels + channel] = toSample(pcm[channel][frame]);
            }
        }
        // Tells the decoder how much was used up; without it the next vorbis_synthesis_pcmout
        // would offer the same frames again.
        vorbis_synthesis_read(&m_synthesis, static_cast<int>(take));
        total += take;
    }
    *frameCount = total;
    return true;
}

}  // namespace PVideo
}  // namespace Zizuz
