// The movie player: one movie at a time into the owner's luma and chroma
// textures. ".webm" files play through the engine's WebM stream with the
// sound thread; ".mp4" and ".avi" go to the system's multimedia streaming.
// The owner advances it by the frame time, uploads the picture and draws.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread.h"

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}

namespace PVideo {

class PVideoStreamDirectShow;
class PVideoStreamWebM;

class PVideoPlayer {
public:
    // The sound thread's state: the main thread writes created and stop
    // requested, the sound thread running and finished.
    static constexpr int kAudioCreated = 0;
    static constexpr int kAudioRunning = 1;
    static constexpr int kAudioStopRequested = 2;
    static constexpr int kAudioFinished = 3;

    PVideoPlayer() = default;
    ~PVideoPlayer() { close(); }
    PVideoPlayer(const PVideoPlayer&) = delete;
    PVideoPlayer& operator=(const PVideoPlayer&) = delete;

    // By the extension (case-sensitive); false for any other or a failed open.
    bool open(const char* path);
    bool isPlaying() const;
    bool isOpen() const;
    // True when no stream exists.
    bool update(float elapsedSeconds);
    bool uploadFrame(PRendering::PTexture2D& luma, PRendering::PTexture2D& chroma);
    // True when something was stopped.
    bool stop();
    // Stops the sound thread, then destroys the streams.
    void close();
    // The WebM stream's sound queue, for the sound thread; 0 without one.
    std::uint32_t popAudioSamples(std::int16_t* buffer, std::uint32_t count);
    std::uint32_t getQueuedAudioSampleCount();

    PVideoStreamDirectShow* m_directShow = nullptr;
    PVideoStreamWebM* m_webm = nullptr;
    PThread m_audioThread;
    bool m_audioThreadStarted = false;
    std::uint8_t m_audioThreadWanted = 0;
    std::atomic<int> m_audioThreadState{kAudioCreated};

private:
    void stopAudioThread();
};

}  // namespace PVideo
}  // namespace Zizuz
