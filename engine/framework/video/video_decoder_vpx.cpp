// VP8 and VP9 decoding.
#include "engine/framework/video/video_decoder_vpx.h"

#include <vpx/vp8dx.h>

#include "engine/core/log.h"

namespace Zizuz {
namespace PVideo {

// A libvpx header with another interface number stops the build here. The same constant goes to
// vpx_codec_dec_init_ver, which checks it against the library at run time.
static_assert(VPX_DECODER_ABI_VERSION == 12, "the decoder's interface version");

PVideoDecoderVpx::PVideoDecoderVpx(const PVideoWebMDemuxer& demuxer, std::uint32_t threads) {
    threads = threads == 0 ? 1 : (threads > kMaxThreads ? kMaxThreads : threads);
    vpx_codec_iface_t* interface = nullptr;
    vpx_codec_flags_t flags = 0;
    switch (demuxer.getVideoCodec()) {
    case kVideoCodecVp8:
        interface = vpx_codec_vp8_dx();
        break;
    case kVideoCodecVp9:
        interface = vpx_codec_vp9_dx();
        // Frame threading is asked for only with VP9 and more than one thread; VP8 gets the thread
        // count alone.
        if (threads > 1) {
            flags |= VPX_CODEC_USE_FRAME_THREADING;
        }
        break;
    default:
        // Leaves m_context null, which makes decode return false and getPicture return 1.
        return;
    }
    vpx_codec_dec_cfg_t configuration{};
    configuration.threads = threads;
    // Zero means the size is not known yet; the decoder takes it from the stream.
    configuration.w = 0;
    configuration.h = 0;
    m_interface = interface;
    m_trackWidth = demuxer.getVideoWidth();
    m_trackHeight = demuxer.getVideoHeight();
    // m_context is set only after a successful start, so it also tells the destructor whether
    // there is a codec to destroy.
    if (vpx_codec_dec_init_ver(&m_codec, interface, &configuration, flags, VPX_DECODER_ABI_VERSION) == VPX_CODEC_OK) {
        m_context = &m_codec;
    }
}

PVideoDecoderVpx::~PVideoDecoderVpx() {
    if (m_context != nullptr) {
        vpx_codec_destroy(m_context);
    }
}

bool PVideoDecoderVpx::decode(const PVideoPacket& packet) {
    if (m_context == nullptr || packet.m_size <= 0) {
        return false;
    }
    // Makes getPicture begin with the first frame of this packet; the old iterator belongs to the
    // previous decode.
    m_iterator = nullptr;
    vpx_codec_stream_info_t info{};
    // The caller has to fill in the structure's size before libvpx will use it.
    info.sz = sizeof(info);
    // A packet whose header the peek cannot read is not refused here; the decode below judges it.
    // Either side is enough to refuse: in a 1280 x 720 track 1280 x 720 passes and 1296 x 720 does
    // not.
    if (vpx_codec_peek_stream_info(m_interface, packet.m_data, static_cast<unsigned int>(packet.m_size), &info) ==
            VPX_CODEC_OK &&
        (info.w > m_trackWidth || info.h > m_trackHeight)) {
        logPrintf(2, "The movie's picture of %u x %u is larger than its track's %u x %u and is not decoded.\n", info.w,
                  info.h, m_trackWidth, m_trackHeight);
        return false;
    }
    return vpx_codec_decode(m_context, packet.m_data, static_cast<unsigned int>(packet.m_size), nullptr, 0) ==
           VPX_CODEC_OK;
}

// Each call gives the next frame of the last decoded packet, and 1 once none is left. Nothing is
// copied, so the picture must be used up before the decoder runs again or is destroyed.
int PVideoDecoderVpx::getPicture(PVideoPicture& picture) {
    if (m_context == nullptr) {
        return 1;
    }
    const vpx_image_t* image = vpx_codec_get_frame(m_context, &m_iterator);
    if (image == nullptr) {
        return 1;
    }
    if ((image->fmt & VPX_IMG_FMT_PLANAR) == 0 || (image->fmt & (VPX_IMG_FMT_HAS_ALPHA | VPX_IMG_FMT_HIGHBITDEPTH)) != 0) {
        return -1;
    }
    if (image->stride[VPX_PLANE_Y] == 0 || image->stride[VPX_PLANE_U] == 0 || image->stride[VPX_PLANE_V] == 0) {
        return 1;
    }
    const bool flipped = (image->fmt & VPX_IMG_FMT_UV_FLIP) != 0;
    const int u = flipped ? VPX_PLANE_V : VPX_PLANE_U;
    const int v = flipped ? VPX_PLANE_U : VPX_PLANE_V;
    // The displayed size, which can be smaller than the stored one; rows must therefore be stepped
    // by pitch, not by width.
    picture.m_width = image->d_w;
    picture.m_height = image->d_h;
    picture.m_chromaShiftX = image->x_chroma_shift;
    picture.m_chromaShiftY = image->y_chroma_shift;
    picture.m_planes[0] = image->planes[VPX_PLANE_Y];
    picture.m_planes[1] = image->planes[u];
    picture.m_planes[2] = image->planes[v];
    picture.m_pitches[0] = image->stride[VPX_PLANE_Y];
    picture.m_pitches[1] = image->stride[u];
    picture.m_pitches[2] = image->stride[v];
    return 0;
}

}  // namespace PVideo
}  // namespace Zizuz
