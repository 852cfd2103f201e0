// The WebM demuxer: the container's header (document type, segment
// information and tracks) read once, the first VP8 or VP9 video track and
// the first Vorbis or Opus audio track chosen, then one frame of either
// track at a time in file order. The parser is driven frame by frame: it
// pauses each time a frame of a chosen track has been read.
#pragma once

#include <cstdint>
#include <vector>

#include <webm/callback.h>
#include <webm/webm_parser.h>

#include "engine/framework/video/mkv_reader.h"
#include "engine/framework/video/video_packet.h"

namespace Zizuz {
namespace PVideo {

enum PVideoCodec : std::uint32_t { kVideoCodecNone, kVideoCodecVp8, kVideoCodecVp9 };
enum PAudioCodec : std::uint32_t { kAudioCodecNone, kAudioCodecVorbis, kAudioCodecOpus };

struct PVideoTrackEntry {
    std::uint64_t m_number = 0;
    std::uint64_t m_type = 0;
    char m_codecId[32] = {};
    std::vector<std::uint8_t> m_codecPrivate;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    double m_frameRate = 0.0;
    std::uint32_t m_channels = 0;
    double m_samplingRate = 0.0;
};

class PVideoWebMDemuxer : private webm::Callback {
public:
    static constexpr std::uint32_t kMaxTracks = 32;

    PVideoWebMDemuxer() = default;
    ~PVideoWebMDemuxer() override;
    PVideoWebMDemuxer(const PVideoWebMDemuxer&) = delete;
    PVideoWebMDemuxer& operator=(const PVideoWebMDemuxer&) = delete;

    // Takes the reader, reads the header and chooses the videoIndex-th
    // supported video track and the audioIndex-th supported audio track. A
    // damaged header leaves the demuxer without tracks.
    void selectTracks(MkvReader* reader, std::uint32_t videoIndex, std::uint32_t audioIndex);
    // The next frame of a chosen track into its packet (the other packet
    // empty); false at the end of the file or at damage.
    bool readNextPacket(PVideoPacket& video, PVideoPacket& audio);

    bool hasTrack() const { return m_hasTrack; }
    bool isEndOfStream() const { return m_endOfStream; }
    PVideoCodec getVideoCodec() const { return m_videoCodec; }
    PAudioCodec getAudioCodec() const { return m_audioCodec; }
    std::uint32_t getVideoWidth() const { return m_video != nullptr ? m_video->m_width : 0; }
    std::uint32_t getVideoHeight() const { return m_video != nullptr ? m_video->m_height : 0; }
    double getVideoFrameRate() const { return m_video != nullptr ? m_video->m_frameRate : 0.0; }
    std::uint32_t getAudioChannels() const { return m_audio != nullptr ? m_audio->m_channels : 0; }
    double getAudioSamplingRate() const { return m_audio != nullptr ? m_audio->m_samplingRate : 0.0; }
    const std::vector<std::uint8_t>* getAudioCodecPrivate() const {
        return m_audio != nullptr ? &m_audio->m_codecPrivate : nullptr;
    }
    // The segment's duration in seconds.
    double getDuration() const { return m_durationSeconds; }

private:
    enum class Phase { kHeader, kFrames, kDone };

    // One step of the parser: true while it paused (a frame or the first
    // cluster came), false at the end of the file or at damage.
    bool feed();

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override;
    webm::Status OnEbml(const webm::ElementMetadata& metadata, const webm::Ebml& ebml) override;
    webm::Status OnInfo(const webm::ElementMetadata& metadata, const webm::Info& info) override;
    webm::Status OnTrackEntry(const webm::ElementMetadata& metadata, const webm::TrackEntry& entry) override;
    webm::Status OnClusterBegin(const webm::ElementMetadata& metadata, const webm::Cluster& cluster,
                                webm::Action* action) override;
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata& metadata, const webm::SimpleBlock& block,
                                    webm::Action* action) override;
    webm::Status OnBlockBegin(const webm::ElementMetadata& metadata, const webm::Block& block,
                              webm::Action* action) override;
    webm::Status OnFrame(const webm::FrameMetadata& metadata, webm::Reader* reader,
                         std::uint64_t* remaining) override;

    webm::Action beginBlock(const webm::Block& block);

    MkvReader* m_reader = nullptr;
    webm::WebmParser m_parser;
    Phase m_phase = Phase::kHeader;
    bool m_documentAccepted = false;
    bool m_headerPaused = false;

    std::vector<PVideoTrackEntry> m_tracks;
    const PVideoTrackEntry* m_video = nullptr;
    const PVideoTrackEntry* m_audio = nullptr;
    PVideoCodec m_videoCodec = kVideoCodecNone;
    PAudioCodec m_audioCodec = kAudioCodecNone;
    bool m_hasTrack = false;
    bool m_endOfStream = false;

    std::uint64_t m_timecodeScale = 1000000;
    double m_durationSeconds = 0.0;
    std::uint64_t m_clusterTimecode = 0;

    // The block being read and where its frames go.
    std::uint64_t m_blockTrack = 0;
    double m_blockTime = 0.0;
    PVideoPacket* m_target = nullptr;
    PVideoPacket* m_videoPacket = nullptr;
    PVideoPacket* m_audioPacket = nullptr;
    bool m_frameDelivered = false;
    bool m_frameFailed = false;
};

}  // namespace PVideo
}  // namespace Zizuz
