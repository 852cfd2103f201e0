// The movie sound thread ("AudioOutput"): a looping 24,000-byte buffer of
// 16-bit stereo at 48,000 Hz on the default playback device, whose played
// half is refilled from the WebM stream's sound queue each time the play
// cursor crosses a half, with silence where the queue runs short. One movie
// plays at a time, so the state is process-wide.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PVideo {

class PVideoPlayer;

class PVideoAudioOutput {
public:
    static constexpr std::uint32_t kSampleRate = 48000;
    static constexpr std::uint32_t kChannels = 2;
    static constexpr std::uint32_t kBufferBytes = 24000;
    static constexpr std::uint32_t kBlockBytes = 4;
    static constexpr std::uint32_t kStagingBytes = 16384;
    static constexpr std::uint32_t kWaitMilliseconds = 2000;

    // The thread's body; the argument is the player.
    static std::uint64_t threadMain(void* player);
    static bool openDevice();
    // Writes the frames at the write cursor and moves it on.
    static void write(const std::int16_t* samples, std::uint32_t frameCount);
    static bool closeDevice();
    // Ends the thread's wait on the buffer at once, so that it looks at the
    // player's state (a stop) without waiting for the next half.
    static void wake();
    // Frames the buffer can take now: from the write cursor up to the play cursor.
    static std::uint32_t getFreeFrames();
};

}  // namespace PVideo
}  // namespace Zizuz
