// The WebM movie stream: the container, the VP8/VP9 picture decoder and the
// Vorbis/Opus sound decoder behind a movie clock that the owner advances.
// Each step decodes the next picture once the clock has passed its time,
// with the sound packets before it queued for the audio thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/framework/video/video_decoder_vpx.h"
#include "engine/framework/video/video_packet.h"
#include "engine/framework/video/webm_demuxer.h"

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}

namespace PVideo {

class PVideoDecoderAudio;

class PVideoStreamWebM {
public:
    static constexpr std::uint32_t kDecoderThreads = 8;
    // The largest picture side a texture takes.
    static constexpr std::uint32_t kMaxPictureSide = 16384;
    // The largest picture area decoded: a 4096 x 4096 picture. The decoder
    // keeps several frames of the track's size, so a header of a few bytes
    // asking for a larger picture would cost hundreds of megabytes.
    static constexpr std::uint64_t kMaxPictureArea = 4096ull * 4096ull;

    PVideoStreamWebM() = default;
    ~PVideoStreamWebM();
    PVideoStreamWebM(const PVideoStreamWebM&) = delete;
    PVideoStreamWebM& operator=(const PVideoStreamWebM&) = delete;

    // False (logged when the file has no picture to show) unless a VP8 or
    // VP9 track was found.
    bool open(const char* path);
    // The same over size bytes in memory, which the caller keeps while the
    // stream is open.
    bool open(const std::uint8_t* bytes, std::uint64_t size, const char* name);
    void close();
    // Advances the clock; decodes the next picture when it is due. False
    // without a demuxer or picture decoder.
    bool readFrame(float elapsedSeconds);
    // Copies the current picture into the two textures; false without a
    // demuxer, or for a picture that is not 4:2:0.
    bool uploadFrame(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma);
    std::uint32_t popAudioSamples(std::int16_t* buffer, std::uint32_t count);
    std::uint32_t getQueuedAudioSampleCount();

    bool hasDemuxer() const { return m_demuxer != nullptr; }
    // A demuxer with a track: readable from the sound thread while the main
    // thread steps or closes the stream.
    bool isPlaying() const { return m_playing.load(std::memory_order_acquire); }
    const PVideoWebMDemuxer* getDemuxer() const { return m_demuxer; }
    bool hasAudioDecoder() const;
    std::uint32_t getWidth() const { return m_width; }
    std::uint32_t getHeight() const { return m_height; }
    float getClock() const { return m_clock; }
    float getPosition() const { return m_position; }

private:
    bool openReader(MkvReader* reader, const char* name);
    void queueAudio(const std::int16_t* samples, std::uint32_t count);

    PVideoWebMDemuxer* m_demuxer = nullptr;
    std::atomic<bool> m_playing{false};
    bool m_refusalLogged = false;
    PVideoDecoderVpx* m_videoDecoder = nullptr;
    PVideoDecoderAudio* m_audioDecoder = nullptr;
    PVideoPicture m_picture;
    bool m_hasPicture = false;
    bool m_lastReadHadVideo = false;
    PVideoPacket m_videoPacket;
    PVideoPacket m_audioPacket;
    std::mutex m_queueLock;
    std::deque<std::int16_t> m_audioQueue;
    std::int16_t* m_decodeBuffer = nullptr;
    float m_clock = 0.0f;
    float m_position = 0.0f;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

}  // namespace PVideo
}  // namespace Zizuz
