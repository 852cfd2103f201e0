// The VP8 and VP9 picture decoder, and the picture it hands out: plane
// pointers into the decoder's frame buffer, valid until the next decode.
#pragma once

#include <cstdint>

#include <vpx/vpx_decoder.h>

#include "engine/framework/video/video_packet.h"
#include "engine/framework/video/webm_demuxer.h"

namespace Zizuz {
namespace PVideo {

struct PVideoPicture {
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_chromaShiftX = 0;
    std::uint32_t m_chromaShiftY = 0;
    const std::uint8_t* m_planes[3] = {};
    std::int32_t m_pitches[3] = {};
};

class PVideoDecoderVpx {
public:
    static constexpr std::uint32_t kMaxThreads = 8;

    // For the demuxer's video codec with threads (1 to 8; 0 is 1). Without
    // a usable codec or when the decoder refuses, there is no context.
    PVideoDecoderVpx(const PVideoWebMDemuxer& demuxer, std::uint32_t threads);
    ~PVideoDecoderVpx();
    PVideoDecoderVpx(const PVideoDecoderVpx&) = delete;
    PVideoDecoderVpx& operator=(const PVideoDecoderVpx&) = delete;

    bool hasContext() const { return m_context != nullptr; }
    // False, with a line, for a picture larger than the track's size (the
    // textures are made at that size; a frame header asking for more would
    // only make the decoder allocate and clear buffers for it).
    bool decode(const PVideoPacket& packet);
    // 0 with a picture, 1 without one, -1 for a picture that is not planar
    // 8-bit without alpha.
    int getPicture(PVideoPicture& picture);

private:
    vpx_codec_iface_t* m_interface = nullptr;
    std::uint32_t m_trackWidth = 0;
    std::uint32_t m_trackHeight = 0;
    vpx_codec_ctx_t m_codec{};
    vpx_codec_ctx_t* m_context = nullptr;
    vpx_codec_iter_t m_iterator = nullptr;
};

}  // namespace PVideo
}  // namespace Zizuz
