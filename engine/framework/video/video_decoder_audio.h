// The movie's sound decoder: Vorbis (its three header packets from the
// track's private data) or Opus, giving signed 16-bit interleaved samples.
#pragma once

#include <cstdint>

#include <opus/opus.h>
#include <vorbis/codec.h>

#include "engine/framework/video/video_packet.h"
#include "engine/framework/video/webm_demuxer.h"

namespace Zizuz {
namespace PVideo {

class PVideoDecoderAudio {
public:
    // For the demuxer's audio codec; without a usable header or rate there
    // is no decoder and the movie is silent.
    explicit PVideoDecoderAudio(const PVideoWebMDemuxer& demuxer);
    ~PVideoDecoderAudio();
    PVideoDecoderAudio(const PVideoDecoderAudio&) = delete;
    PVideoDecoderAudio& operator=(const PVideoDecoderAudio&) = delete;

    bool hasDecoder() const { return m_vorbisReady || m_opus != nullptr; }
    // Sample frames one decode may give at most.
    std::uint32_t getFrameCapacity() const { return m_frameCapacity; }
    std::uint32_t getChannels() const { return m_channels; }
    // Decodes the packet into samples (frame capacity x channels of room);
    // false when the packet does not decode.
    bool decode(const PVideoPacket& packet, std::int16_t* samples, std::uint32_t* frameCount);

private:
    bool openVorbis(const PVideoWebMDemuxer& demuxer);
    bool openOpus(const PVideoWebMDemuxer& demuxer);
    void clearVorbis();

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_synthesis{};
    vorbis_block m_block{};
    ogg_packet m_packet{};
    bool m_infoStarted = false;
    bool m_synthesisStarted = false;
    bool m_blockStarted = false;
    bool m_vorbisReady = false;
    OpusDecoder* m_opus = nullptr;
    std::uint32_t m_frameCapacity = 0;
    std::uint32_t m_channels = 0;
};

}  // namespace PVideo
}  // namespace Zizuz
