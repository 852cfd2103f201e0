/*
 * Paints flat-coloured YUV pictures, compresses them with libvpx and packs the frames, with or
 * without sound, into a WebM file held in memory. An EBML element states its size ahead of its
 * content, so the put functions work from the inside out: a payload is finished in its own buffer
 * before it is appended to its parent. writeMovie runs encodeFrames and then writeContainer for a
 * silent movie; a movie with sound goes to writeContainer as a MovieTracks of already encoded
 * data. Times are milliseconds from the encoder's output to the blocks.
 */
#include "tools/webm/webm_writer.h"

#include <algorithm>
#include <cstring>

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

namespace WebmWrite {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Element ids as they stand in the file, marker bits included.
constexpr std::uint32_t kEbml = 0x1A45DFA3;
constexpr std::uint32_t kEbmlVersion = 0x4286;
constexpr std::uint32_t kEbmlReadVersion = 0x42F7;
constexpr std::uint32_t kEbmlMaxIdLength = 0x42F2;
constexpr std::uint32_t kEbmlMaxSizeLength = 0x42F3;
constexpr std::uint32_t kDocType = 0x4282;
constexpr std::uint32_t kDocTypeVersion = 0x4287;
constexpr std::uint32_t kDocTypeReadVersion = 0x4285;
constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kInfo = 0x1549A966;
constexpr std::uint32_t kTimecodeScale = 0x2AD7B1;
constexpr std::uint32_t kDuration = 0x4489;
constexpr std::uint32_t kMuxingApp = 0x4D80;
constexpr std::uint32_t kWritingApp = 0x5741;
constexpr std::uint32_t kTracks = 0x1654AE6B;
constexpr std::uint32_t kTrackEntry = 0xAE;
constexpr std::uint32_t kTrackNumber = 0xD7;
constexpr std::uint32_t kTrackUid = 0x73C5;
constexpr std::uint32_t kTrackType = 0x83;
constexpr std::uint32_t kFlagLacing = 0x9C;
constexpr std::uint32_t kCodecId = 0x86;
constexpr std::uint32_t kVideo = 0xE0;
constexpr std::uint32_t kPixelWidth = 0xB0;
constexpr std::uint32_t kPixelHeight = 0xBA;
constexpr std::uint32_t kFrameRate = 0x2383E3;
constexpr std::uint32_t kCodecPrivate = 0x63A2;
constexpr std::uint32_t kCodecDelay = 0x56AA;
constexpr std::uint32_t kSeekPreRoll = 0x56BB;
constexpr std::uint32_t kAudio = 0xE1;
constexpr std::uint32_t kSamplingFrequency = 0xB5;
constexpr std::uint32_t kChannels = 0x9F;
constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint32_t kTimecode = 0xE7;
constexpr std::uint32_t kSimpleBlock = 0xA3;

// A block stores its time as a signed 16-bit offset from its cluster's, so with 1 ms ticks a
// cluster can reach about 32.7 seconds forward.
constexpr std::int64_t kBlockTimeRange = 32767;
// Opus streams are cut 80 ms ahead of a seek point.
constexpr std::uint64_t kOpusSeekPreRollNs = 80000000;

// The marker bits are part of the constant, so its magnitude alone gives the width: 0xA3 takes one
// byte, 0x42F7 two and 0x1A45DFA3 four, highest byte first.
void putId(Bytes& out, std::uint32_t id) {
    int bytes = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
    while (bytes-- > 0) {
        out.push_back(static_cast<std::uint8_t>(id >> (8 * bytes)));
    }
}

// The shortest size field that holds the value (all ones is reserved for an
// unknown size, so a length's top value moves to the next width).
void putSize(Bytes& out, std::uint64_t size) {
    // Each byte of width adds 7 bits of value, and the marker bit above them tells the reader the
    // width. 126 still fits one byte as 0xFE, while 127 would be all ones and becomes 0x40 0x7F.
    int length = 1;
    while (length < 8 && size >= (std::uint64_t{1} << (7 * length)) - 1) {
        ++length;
    }
    const std::uint64_t marked = size | (std::uint64_t{1} << (7 * length));
    for (int n = length - 1; n >= 0; --n) {
        out.push_back(static_cast<std::uint8_t>(marked >> (8 * n)));
    }
}

void putElement(Bytes& out, std::uint32_t id, const Bytes& payload) {
    putId(out, id);
    putSize(out, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
}

// Writes the value highest byte first without leading zero bytes: 1000 becomes 03 E8. Zero still
// takes one byte, as the count starts at 1.
void putUnsigned(Bytes& out, std::uint32_t id, std::uint64_t value) {
    Bytes payload;
    int bytes = 1;
    // The test on 8 comes first because shifting a 64-bit value by 64 bits is undefined.
    while (bytes < 8 && (value >> (8 * bytes)) != 0) {
        ++bytes;
    }
    for (int n = bytes - 1; n >= 0; --n) {
        payload.push_back(static_cast<std::uint8_t>(value >> (8 * n)));
    }
    putElement(out, id, payload);
}

void putFloat(Bytes& out, std::uint32_t id, double value) {
    std::uint64_t bits = 0;
    // Copies the bit pattern of the double; the loop then writes it highest byte first, whatever
    // the machine's own byte order. The element is therefore 8 bytes long for any value.
    std::memcpy(&bits, &value, sizeof bits);
    Bytes payload;
    for (int n = 7; n >= 0; --n) {
        payload.push_back(static_cast<std::uint8_t>(bits >> (8 * n)));
    }
    putElement(out, id, payload);
}

void putString(Bytes& out, std::uint32_t id, const char* text) {
    putElement(out, id, Bytes(text, text + std::strlen(text)));
}

Bytes header() {
    Bytes fields;
    putUnsigned(fields, kEbmlVersion, 1);
    putUnsigned(fields, kEbmlReadVersion, 1);
    // These two limits match the helpers: putId writes at most 4 bytes and putSize at most 8.
    putUnsigned(fields, kEbmlMaxIdLength, 4);
    putUnsigned(fields, kEbmlMaxSizeLength, 8);
    putString(fields, kDocType, "webm");
    putUnsigned(fields, kDocTypeVersion, 2);
    putUnsigned(fields, kDocTypeReadVersion, 2);
    Bytes out;
    putElement(out, kEbml, fields);
    return out;
}

void putVideoEntry(Bytes& tracks, const VideoTrack& track, std::uint64_t number) {
    Bytes video;
    putUnsigned(video, kPixelWidth, track.width);
    putUnsigned(video, kPixelHeight, track.height);
    putFloat(video, kFrameRate, static_cast<double>(track.frameRate));
    Bytes entry;
    putUnsigned(entry, kTrackNumber, number);
    // The track number doubles as the unique id. Both must be nonzero, which holds as
    // writeContainer numbers tracks from 1.
    putUnsigned(entry, kTrackUid, number);
    putUnsigned(entry, kTrackType, 1);
    // No lacing: a block holds one frame, in step with the flags putBlock writes.
    putUnsigned(entry, kFlagLacing, 0);
    putString(entry, kCodecId, track.codec == Codec::kVp8 ? "V_VP8" : "V_VP9");
    putElement(entry, kVideo, video);
    putElement(tracks, kTrackEntry, entry);
}

void putSoundEntry(Bytes& tracks, const SoundTrack& track, const EncodedSound& sound, std::uint64_t number) {
    Bytes audio;
    putFloat(audio, kSamplingFrequency, static_cast<double>(track.sampleRate));
    putUnsigned(audio, kChannels, track.channels);
    Bytes entry;
    putUnsigned(entry, kTrackNumber, number);
    putUnsigned(entry, kTrackUid, number);
    putUnsigned(entry, kTrackType, 2);
    putUnsigned(entry, kFlagLacing, 0);
    const bool opus = track.codec == SoundCodec::kOpus;
    putString(entry, kCodecId, opus ? "A_OPUS" : "A_VORBIS");
    // The decoder needs these headers before the first packet. The video entry has no such
    // element, as the VP8 and VP9 frames carry what their decoders need.
    putElement(entry, kCodecPrivate, sound.codecPrivate);
    if (opus) {
        putUnsigned(entry, kCodecDelay, sound.codecDelayNs);
        putUnsigned(entry, kSeekPreRoll, kOpusSeekPreRollNs);
    }
    putElement(entry, kAudio, audio);
    putElement(tracks, kTrackEntry, entry);
}

// Appends one block: track number, 16-bit time offset, flags, then the frame. The caller must have
// run startCluster for the same time first, as that keeps the offset within range.
void putBlock(Bytes& cluster, std::uint64_t track, const std::vector<std::uint8_t>& data, std::uint64_t timeMs,
              bool key, std::uint64_t clusterTime) {
    // A time before the cluster's wraps in the unsigned subtraction, and the signed cast turns it
    // back into a negative offset: 90 against 100 gives -10, stored as FF F6.
    const auto relative = static_cast<std::int16_t>(static_cast<std::int64_t>(timeMs - clusterTime));
    Bytes block;
    // Track numbers use the same coding as sizes, so track 1 is written as 0x81.
    putSize(block, track);
    block.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(relative) >> 8));
    block.push_back(static_cast<std::uint8_t>(relative));
    block.push_back(key ? 0x80 : 0x00);
    block.insert(block.end(), data.begin(), data.end());
    putElement(cluster, kSimpleBlock, block);
}

// Clamped before narrowing, since the cast alone would turn 256 into 0.
std::uint8_t clampByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Derived from the index, so rounding does not add up over the movie: at 30 frames a second the
// times run 0, 33, 66, 100.
std::uint64_t frameTimeMs(std::uint64_t index, std::uint32_t rate) { return index * 1000 / rate; }

}  // namespace

// Integer BT.601 conversion to limited range. The weights are scaled by 256 and the 128 inside the
// brackets rounds to nearest. Red at 255 with no green or blue gives y 82, u 90, v 240; white
// gives y 235.
void colourToYuv(Colour c, std::uint8_t& y, std::uint8_t& u, std::uint8_t& v) {
    y = clampByte(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16);
    u = clampByte(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128);
    v = clampByte(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128);
}

Picture flatPicture(std::uint32_t width, std::uint32_t height, Colour colour, bool fullChroma) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.fullChroma = fullChroma;
    std::uint8_t y = 0, u = 0, v = 0;
    colourToYuv(colour, y, u, v);
    // Halved chroma planes round up so that an odd last column or row has a sample: a 5 by 3
    // picture gets 3 by 2. encodeFrames checks for these same sizes.
    const std::size_t chroma =
        fullChroma ? std::size_t{width} * height : std::size_t{(width + 1) / 2} * ((height + 1) / 2);
    picture.y.assign(std::size_t{width} * height, y);
    picture.u.assign(chroma, u);
    picture.v.assign(chroma, v);
    return picture;
}

void fillRect(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              Colour colour) {
    // The rectangle is clipped to the picture, in 64 bits so that x + width cannot overflow. An x
    // of -3 with width 10 paints columns 0 to 6.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, picture.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, picture.height);
    // Catches rectangles wholly outside and those with a zero or negative side, so the fills below
    // get positive counts.
    if (left >= right || top >= bottom) {
        return;
    }
    std::uint8_t cy = 0, cu = 0, cv = 0;
    colourToYuv(colour, cy, cu, cv);
    for (std::int64_t row = top; row < bottom; ++row) {
        std::fill_n(picture.y.begin() + row * picture.width + left, right - left, cy);
    }
    // One shift serves both layouts: 0 keeps the coordinates for full chroma, 1 halves them. The
    // row length must round up as in flatPicture, or rows would slip sideways.
    const std::int64_t shift = picture.fullChroma ? 0 : 1;
    const std::int64_t chromaWidth = (picture.width + shift) >> shift;
    // The start rounds down and the end up, so a chroma sample that is only partly covered takes
    // the new colour whole. Luma columns 3 and 4 touch chroma columns 1 and 2, which also tints
    // luma columns 2 and 5.
    for (std::int64_t row = top >> shift; row < (bottom + shift) >> shift; ++row) {
        for (std::int64_t column = left >> shift; column < (right + shift) >> shift; ++column) {
            picture.u[row * chromaWidth + column] = cu;
            picture.v[row * chromaWidth + column] = cv;
        }
    }
}

bool encodeFrames(const VideoTrack& track, const std::vector<Picture>& pictures, std::vector<EncodedFrame>& frames,
                  std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    // Cleared before the checks, so a refused track yields no frames. A failure during encoding
    // can leave the earlier frames in the list; they count only after a true return.
    frames.clear();
    if (track.width == 0 || track.height == 0 || track.width > 16384 || track.height > 16384 || track.frameRate == 0) {
        return fail("bad movie size or frame rate");
    }
    if (track.fullChroma && track.codec != Codec::kVp9) {
        return fail("4:4:4 pictures need VP9");
    }
    vpx_codec_iface_t* interface = track.codec == Codec::kVp8 ? vpx_codec_vp8_cx() : vpx_codec_vp9_cx();
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(interface, &config, 0) != VPX_CODEC_OK) {
        return fail("no encoder configuration");
    }
    // 4:4:4 is VP9's profile 1.
    config.g_profile = track.fullChroma ? 1 : 0;
    config.g_w = track.width;
    config.g_h = track.height;
    // One tick is one frame, so a picture's index is its timestamp and its duration is 1.
    config.g_timebase.num = 1;
    config.g_timebase.den = static_cast<int>(track.frameRate);
    config.g_threads = 1;
    // With no lag the encoder does not hold pictures back to look ahead.
    config.g_lag_in_frames = 0;
    config.g_error_resilient = 0;
    // Constant quality mode, steered by the level set after the encoder has started.
    config.rc_end_usage = VPX_Q;
    config.rc_target_bitrate = 1000;
    config.kf_mode = VPX_KF_AUTO;
    // At most two seconds between key frames. This also shapes the file, as writeContainer opens a
    // new cluster at each key frame.
    config.kf_max_dist = track.frameRate * 2;
    vpx_codec_ctx_t codec{};
    if (vpx_codec_enc_init(&codec, interface, &config, 0) != VPX_CODEC_OK) {
        return fail("the encoder did not start");
    }
    // Flat pictures at a fixed quality: small frames, near-exact colours.
    (void)vpx_codec_control(&codec, VP8E_SET_CQ_LEVEL, 10);
    (void)vpx_codec_control(&codec, VP8E_SET_CPUUSED, 8);
    bool ok = true;
    std::string message;
    // Takes what the encoder has ready. The iterator must start at null for each round, and the
    // bytes are copied because the packet memory belongs to the encoder and lasts only until its
    // next call.
    auto collect = [&]() {
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iterator)) {
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT) {
                continue;
            }
            EncodedFrame frame;
            const auto* bytes = static_cast<const std::uint8_t*>(packet->data.frame.buf);
            frame.data.assign(bytes, bytes + packet->data.frame.sz);
            frame.timeMs = frameTimeMs(static_cast<std::uint64_t>(packet->data.frame.pts), track.frameRate);
            frame.key = (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
            frames.push_back(std::move(frame));
        }
    };
    for (std::size_t index = 0; index < pictures.size() && ok; ++index) {
        const Picture& picture = pictures[index];
        const std::uint32_t chromaWidth = track.fullChroma ? track.width : (track.width + 1) / 2;
        const std::uint32_t chromaHeight = track.fullChroma ? track.height : (track.height + 1) / 2;
        // The encoder reads the planes through bare pointers using the track's dimensions, so a
        // plane of another size would be read out of bounds or askew. This has to come before the
        // image is wrapped.
        if (picture.width != track.width || picture.height != track.height ||
            picture.fullChroma != track.fullChroma || picture.y.size() != std::size_t{track.width} * track.height ||
            picture.u.size() != std::size_t{chromaWidth} * chromaHeight || picture.v.size() != picture.u.size()) {
            ok = false;
            message = "picture " + std::to_string(index) + " is not of the movie's size";
            break;
        }
        vpx_image_t image{};
        // Wrapping assumes the planes lie one after another in a single buffer. Here they are
        // three separate vectors, so the pointers and strides are set by hand afterwards. The
        // image does not own the memory and needs no freeing.
        vpx_img_wrap(&image, track.fullChroma ? VPX_IMG_FMT_I444 : VPX_IMG_FMT_I420, track.width, track.height, 1,
                     const_cast<unsigned char*>(picture.y.data()));
        image.planes[VPX_PLANE_Y] = const_cast<unsigned char*>(picture.y.data());
        image.planes[VPX_PLANE_U] = const_cast<unsigned char*>(picture.u.data());
        image.planes[VPX_PLANE_V] = const_cast<unsigned char*>(picture.v.data());
        image.stride[VPX_PLANE_Y] = static_cast<int>(track.width);
        image.stride[VPX_PLANE_U] = static_cast<int>(chromaWidth);
        image.stride[VPX_PLANE_V] = static_cast<int>(chromaWidth);
        // The first frame must be a key frame for decoding to start there; later ones are left to
        // the encoder.
        const vpx_enc_frame_flags_t flags = index == 0 ? VPX_EFLAG_FORCE_KF : 0;
        if (vpx_codec_encode(&codec, &image, static_cast<vpx_codec_pts_t>(index), 1, flags, VPX_DL_GOOD_QUALITY) !=
            VPX_CODEC_OK) {
            ok = false;
            message = std::string("encoding failed: ") + vpx_codec_error(&codec);
            break;
        }
        collect();
    }
    // A null picture flushes the encoder. A failed flush sets no message of its own, but missing
    // frames show up in the count below.
    if (ok && vpx_codec_encode(&codec, nullptr, 0, 1, 0, VPX_DL_GOOD_QUALITY) == VPX_CODEC_OK) {
        collect();
    }
    // Failures in the loop break instead of returning, so the encoder is destroyed on those paths
    // too. The error text was copied into message before this, while the encoder still existed.
    vpx_codec_destroy(&codec);
    // Each picture must have produced one frame. An empty picture list passes with no frames.
    if (ok && frames.size() != pictures.size()) {
        ok = false;
        message = "the encoder dropped frames";
    }
    return ok ? true : fail(message);
}

std::vector<std::uint8_t> writeContainer(const VideoTrack& track, const std::vector<EncodedFrame>& frames) {
    return writeContainer(MovieTracks{&track, &frames, nullptr, nullptr});
}

std::vector<std::uint8_t> writeContainer(const MovieTracks& movie) {
    // A track counts only when both its description and its data are given; half a pair is treated
    // as no track.
    const bool hasVideo = movie.video != nullptr && movie.frames != nullptr;
    const bool hasSound = movie.soundTrack != nullptr && movie.sound != nullptr;
    const std::uint64_t videoNumber = 1;
    // Sound moves up to number 1 when there is no video.
    const std::uint64_t soundNumber = hasVideo ? 2 : 1;
    std::uint64_t end = 0;
    if (hasVideo && !movie.frames->empty()) {
        // The last frame's start plus one frame's length: 90 frames at 30 a second end at 2966 +
        // 33 = 2999 ms. The lower bound of 1 avoids a division by zero.
        end = movie.frames->back().timeMs + 1000 / std::max<std::uint32_t>(movie.video->frameRate, 1);
    }
    if (hasSound && movie.soundTrack->sampleRate != 0) {
        // The longer of the two tracks sets the duration.
        end = std::max<std::uint64_t>(end, movie.sound->samples * 1000 / movie.soundTrack->sampleRate);
    }
    Bytes info;
    // Nanoseconds per tick: one million makes a tick 1 ms, the unit of the duration, cluster and
    // block times below.
    putUnsigned(info, kTimecodeScale, 1000000);
    putFloat(info, kDuration, static_cast<double>(end));
    putString(info, kMuxingApp, "korvane webm");
    putString(info, kWritingApp, "korvane webm");
    Bytes segment;
    putElement(segment, kInfo, info);
    Bytes tracks;
    if (hasVideo) {
        putVideoEntry(tracks, *movie.video, videoNumber);
    }
    if (hasSound) {
        putSoundEntry(tracks, *movie.soundTrack, *movie.sound, soundNumber);
    }
    putElement(segment, kTracks, tracks);
    Bytes cluster;
    std::uint64_t clusterTime = 0;
    bool open = false;
    // Appends the gathered cluster to the segment. The open flag keeps the first call, made before
    // any block exists, from writing an empty cluster.
    auto closeCluster = [&]() {
        if (open) {
            putElement(segment, kCluster, cluster);
        }
        cluster.clear();
        open = false;
    };
    // Opens a cluster for the first block, at a key frame, or when the offset would no longer fit:
    // 32767 ms after the cluster's time stays, 32768 starts a new one. A key frame thus comes
    // first in its cluster.
    auto startCluster = [&](std::uint64_t timeMs, bool key) {
        if (!open || key || static_cast<std::int64_t>(timeMs - clusterTime) > kBlockTimeRange) {
            closeCluster();
            clusterTime = timeMs;
            putUnsigned(cluster, kTimecode, clusterTime);
            open = true;
        }
    };
    // Both tracks' blocks by time, a picture before a sound packet of the
    // same time.
    const std::size_t frameCount = hasVideo ? movie.frames->size() : 0;
    const std::size_t packetCount = hasSound ? movie.sound->packets.size() : 0;
    std::size_t frame = 0;
    std::size_t packet = 0;
    while (frame < frameCount || packet < packetCount) {
        // Merges two lists that must each be in time order. The test for used-up packets comes
        // before the packet is read, which keeps the index in range. On a tie the picture goes
        // first, so a key frame opens the cluster that its sound then joins.
        const bool takeFrame =
            frame < frameCount &&
            (packet == packetCount || (*movie.frames)[frame].timeMs <= movie.sound->packets[packet].timeMs);
        if (takeFrame) {
            const EncodedFrame& f = (*movie.frames)[frame++];
            // This may change clusterTime, so it has to run before putBlock reads it.
            startCluster(f.timeMs, f.key);
            putBlock(cluster, videoNumber, f.data, f.timeMs, f.key, clusterTime);
        } else {
            const SoundPacket& p = movie.sound->packets[packet++];
            // Sound does not force a new cluster, though its blocks are flagged as key below
            // because they do not depend on a video key frame.
            startCluster(p.timeMs, false);
            putBlock(cluster, soundNumber, p.data, p.timeMs, true, clusterTime);
        }
    }
    // The last cluster is still in its buffer here and would be lost without this call.
    closeCluster();
    Bytes out = header();
    putElement(out, kSegment, segment);
    return out;
}

std::vector<std::uint8_t> writeMovie(const VideoTrack& track, const std::vector<Picture>& pictures,
                                     std::string* error) {
    std::vector<EncodedFrame> frames;
    // An empty result means failure, since writeContainer returns at least the headers even for a
    // movie without frames.
    if (!encodeFrames(track, pictures, frames, error)) {
        return {};
    }
    return writeContainer(track, frames);
}

}  // namespace WebmWrite
