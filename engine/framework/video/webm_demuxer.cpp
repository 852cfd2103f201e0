// The WebM demuxer over the container parser's callbacks.
#include "engine/framework/video/webm_demuxer.h"

#include <cstring>
#include <exception>
#include <string>

namespace Zizuz {
namespace PVideo {

namespace {

// Turns a parser that pushes callbacks into a reader that hands out one frame per call.
// selectTracks and readNextPacket both run the parser through feed, and a callback stops it by
// returning this status: OnClusterBegin once, where the header ends, and OnFrame after each frame
// copied out. Between pauses the callbacks leave their results in members: the track list, the
// time scale, the cluster's timecode and the packet that beginBlock picked. selectTracks has to
// run first, because frames are read only in the phase it sets. Once a read fails or the document
// ends, the stream stays ended until selectTracks runs again.
constexpr std::int32_t kPaused = webm::Status::kWouldBlock;

bool mayPassTheFileEnd(webm::Id id) {
    // Masters whose children are checked on their own, and blocks, whose
    // frames are checked as they are read.
    return id == webm::Id::kSegment || id == webm::Id::kCluster || id == webm::Id::kBlockGroup ||
           id == webm::Id::kSimpleBlock || id == webm::Id::kBlock;
}

// Clamps instead of cutting off the high bits: 0x100000000 becomes 0xFFFFFFFF, where a plain cast
// would give 0.
std::uint32_t toDimension(std::uint64_t value) { return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value); }

}  // namespace

PVideoWebMDemuxer::~PVideoWebMDemuxer() { delete m_reader; }

// Takes ownership of reader and deletes the one held before, so the caller must pass a different
// object and must not delete it.
void PVideoWebMDemuxer::selectTracks(MkvReader* reader, std::uint32_t videoIndex, std::uint32_t audioIndex) {
    delete m_reader;
    m_reader = reader;
    // m_video and m_audio point into this vector, so they are reset together with it.
    m_tracks.clear();
    m_video = nullptr;
    m_audio = nullptr;
    m_videoCodec = kVideoCodecNone;
    m_audioCodec = kAudioCodecNone;
    m_hasTrack = false;
    m_endOfStream = false;
    m_phase = Phase::kHeader;
    m_documentAccepted = false;
    m_headerPaused = false;
    if (m_reader == nullptr || !m_reader->hasFile()) {
        m_endOfStream = true;
        return;
    }
    // Runs the header callbacks until OnClusterBegin pauses at the first cluster; false means that
    // the document ended or broke before one came.
    const bool paused = feed();
    // A header that did not parse, or a file that is no WebM document, has no tracks.
    if (!m_documentAccepted || (!paused && m_phase != Phase::kDone)) {
        m_tracks.clear();
        m_endOfStream = true;
        return;
    }
    std::uint32_t videoSeen = 0;
    std::uint32_t audioSeen = 0;
    for (const PVideoTrackEntry& track : m_tracks) {
        if (track.m_codecId[0] == '\0') {
            continue;
        }
        if (track.m_type == static_cast<std::uint64_t>(webm::TrackType::kVideo) && m_video == nullptr) {
            const PVideoCodec codec = std::strcmp(track.m_codecId, "V_VP8") == 0   ? kVideoCodecVp8
                                      : std::strcmp(track.m_codecId, "V_VP9") == 0 ? kVideoCodecVp9
                                                                                   : kVideoCodecNone;
            // The index counts supported tracks only, as the counter moves just when the codec is
            // known. With videoIndex 1 and the tracks V_VP8, V_AV1, V_VP9, the first makes the
            // count 1, the second is not counted and the third is chosen.
            if (codec != kVideoCodecNone && videoSeen++ == videoIndex) {
                m_video = &track;
                m_videoCodec = codec;
            }
        } else if (track.m_type == static_cast<std::uint64_t>(webm::TrackType::kAudio) && m_audio == nullptr) {
            const PAudioCodec codec = std::strcmp(track.m_codecId, "A_VORBIS") == 0 ? kAudioCodecVorbis
                                      : std::strcmp(track.m_codecId, "A_OPUS") == 0 ? kAudioCodecOpus
                                                                                    : kAudioCodecNone;
            if (codec != kAudioCodecNone && audioSeen++ == audioIndex) {
                m_audio = &track;
                m_audioCodec = codec;
            }
        }
    }
    m_hasTrack = m_video != nullptr || m_audio != nullptr;
    if (paused) {
        m_phase = Phase::kFrames;
    } else {
        // A sound header without a cluster keeps its tracks and their properties, but there is
        // nothing to read.
        m_endOfStream = true;
    }
}

// Both sizes are cleared first, so after a true result the packet with a size above zero is the
// one that was filled.
bool PVideoWebMDemuxer::readNextPacket(PVideoPacket& video, PVideoPacket& audio) {
    video.m_size = 0;
    audio.m_size = 0;
    if ((m_video == nullptr && m_audio == nullptr) || m_endOfStream || m_phase != Phase::kFrames) {
        return false;
    }
    // The packets belong to the caller: they are lent to the callbacks for this one feed, and the
    // pointers are dropped right after it.
    m_videoPacket = &video;
    m_audioPacket = &audio;
    m_frameDelivered = false;
    m_frameFailed = false;
    const bool paused = feed();
    m_videoPacket = nullptr;
    m_audioPacket = nullptr;
    m_target = nullptr;
    // Only a pause with a whole frame counts as success. Anything else empties both packets, so a
    // half-read frame is not seen, and ends the stream for good.
    if (!paused || !m_frameDelivered || m_frameFailed) {
        video.m_size = 0;
        audio.m_size = 0;
        m_endOfStream = true;
        m_phase = Phase::kDone;
        return false;
    }
    return true;
}

bool PVideoWebMDemuxer::feed() {
    webm::Status status(webm::Status::kOkCompleted);
    try {
        status = m_parser.Feed(this, m_reader);
    } catch (const std::exception&) {
        // The parser's own storage for a damaged element ran out.
        status = webm::Status(webm::Status::kNotEnoughMemory);
    }
    if (status.code == kPaused) {
        return true;
    }
    // The end of the document, or damage: either way nothing more comes.
    if (status.completed_ok()) {
        // Set only when the document ended properly. After damage the phase stays as it was, which
        // is how selectTracks tells a broken header from a file that has no clusters.
        m_phase = Phase::kDone;
    }
    return false;
}

// Checks the declared size before the body is read. With 1200 bytes left, a text element of 5000
// bytes stops the parse, while a cluster of 5000 passes, so a file that was cut short plays up to
// the cut.
webm::Status PVideoWebMDemuxer::OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) {
    *action = webm::Action::kRead;
    // An element longer than the rest of the file is damage, not data.
    if (metadata.size != webm::kUnknownElementSize && !mayPassTheFileEnd(metadata.id) &&
        metadata.size > m_reader->remaining()) {
        return webm::Status(webm::Status::kElementOverflow);
    }
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Status PVideoWebMDemuxer::OnEbml(const webm::ElementMetadata&, const webm::Ebml& ebml) {
    const std::string& type = ebml.doc_type.value();
    if (type != "webm" && type != "matroska") {
        return webm::Status(webm::Status::kInvalidElementValue);
    }
    // A file that never reaches this callback leaves the flag false, and selectTracks then drops
    // whatever tracks were found.
    m_documentAccepted = true;
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Status PVideoWebMDemuxer::OnInfo(const webm::ElementMetadata&, const webm::Info& info) {
    // The scale is in nanoseconds per tick, and zero falls back to one millisecond. At 1000000, a
    // duration of 90000 ticks gives 90 seconds.
    m_timecodeScale = info.timecode_scale.value() != 0 ? info.timecode_scale.value() : 1000000;
    m_durationSeconds = info.duration.value() * static_cast<double>(m_timecodeScale) / 1e9;
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Status PVideoWebMDemuxer::OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) {
    // No track may be added after the header: growing the vector could move its entries and leave
    // m_video and m_audio dangling.
    if (m_phase != Phase::kHeader || m_tracks.size() >= kMaxTracks) {
        return webm::Status(webm::Status::kOkCompleted);
    }
    PVideoTrackEntry track;
    track.m_number = entry.track_number.value();
    track.m_type = static_cast<std::uint64_t>(entry.track_type.value());
    if (entry.codec_id.is_present()) {
        // Copies at most 31 characters; the array starts zeroed, so the last byte still ends the
        // string.
        std::strncpy(track.m_codecId, entry.codec_id.value().c_str(), sizeof(track.m_codecId) - 1);
    }
    track.m_codecPrivate = entry.codec_private.value();
    const webm::Video& video = entry.video.value();
    track.m_width = toDimension(video.pixel_width.value());
    track.m_height = toDimension(video.pixel_height.value());
    track.m_frameRate = video.frame_rate.value();
    const webm::Audio& audio = entry.audio.value();
    track.m_channels = toDimension(audio.channels.value());
    track.m_samplingRate = audio.sampling_frequency.value();
    m_tracks.push_back(std::move(track));
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Status PVideoWebMDemuxer::OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                               webm::Action* action) {
    *action = webm::Action::kRead;
    // The header ends at the first cluster: the parser stops there once and
    // takes the cluster up again with the first frame read.
    if (m_phase == Phase::kHeader && !m_headerPaused) {
        m_headerPaused = true;
        return webm::Status(kPaused);
    }
    // For the first cluster this is reached on the call after the pause. Block times are offsets
    // from this value.
    m_clusterTimecode = cluster.timecode.value();
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Action PVideoWebMDemuxer::beginBlock(const webm::Block& block) {
    m_blockTrack = block.track_number;
    // The block's timecode is signed. Cluster 5000 and block -20 give 4980 ticks, or 4.98 seconds
    // at the default scale. Adding as doubles keeps a sum below zero negative instead of wrapping.
    const double ticks = static_cast<double>(m_clusterTimecode) + static_cast<double>(block.timecode);
    m_blockTime = ticks * static_cast<double>(m_timecodeScale) / 1e9;
    m_target = nullptr;
    // The test for zero keeps a block without a track number from matching a track entry that has
    // none either.
    if (m_blockTrack != 0 && m_video != nullptr && m_blockTrack == m_video->m_number) {
        m_target = m_videoPacket;
    } else if (m_blockTrack != 0 && m_audio != nullptr && m_blockTrack == m_audio->m_number) {
        m_target = m_audioPacket;
    }
    // Blocks of other tracks are passed over unread.
    return m_target != nullptr ? webm::Action::kRead : webm::Action::kSkip;
}

webm::Status PVideoWebMDemuxer::OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                                   webm::Action* action) {
    *action = beginBlock(block);
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Status PVideoWebMDemuxer::OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block,
                                             webm::Action* action) {
    *action = beginBlock(block);
    return webm::Status(webm::Status::kOkCompleted);
}

webm::Status PVideoWebMDemuxer::OnFrame(const webm::FrameMetadata&, webm::Reader* reader, std::uint64_t* remaining) {
    // Called again with nothing left after the pause that handed a frame out.
    if (*remaining == 0) {
        return webm::Status(webm::Status::kOkCompleted);
    }
    if (m_target == nullptr) {
        return webm::Callback::OnFrame(webm::FrameMetadata{}, reader, remaining);
    }
    // The size is held against the rest of the file before memory is reserved, so a damaged length
    // does not lead to a huge allocation.
    if (*remaining > m_reader->remaining() || !m_target->reserve(*remaining)) {
        m_frameFailed = true;
        return webm::Status(webm::Status::kNotEnoughMemory);
    }
    const std::uint64_t size = *remaining;
    std::uint64_t offset = 0;
    while (offset < size) {
        std::uint64_t got = 0;
        // A read may return fewer bytes than asked for, so the loop goes on from offset; only a
        // read of nothing counts as the end of the file.
        reader->Read(static_cast<std::size_t>(size - offset), m_target->m_data + offset, &got);
        if (got == 0) {
            m_frameFailed = true;
            *remaining = size - offset;
            return webm::Status(webm::Status::kEndOfFile);
        }
        offset += got;
    }
    *remaining = 0;
    m_target->m_size = static_cast<std::int32_t>(size);
    m_target->m_time = m_blockTime;
    m_frameDelivered = true;
    // The frame is marked as used up before the pause, so the next feed goes on behind it instead
    // of reading it again.
    return webm::Status(kPaused);
}

}  // namespace PVideo
}  // namespace Zizuz
