// The movie sound thread over the platform's looping buffer.
#include "engine/framework/video/video_audio_output.h"

#include <cstring>
#include <mutex>

#include "engine/framework/video/video_player.h"
#include "platform/audio/audio.h"

namespace Zizuz {
namespace PVideo {

namespace {

constexpr std::uint32_t kStagingFrames = PVideoAudioOutput::kStagingBytes / PVideoAudioOutput::kBlockBytes;

struct OutputState {
    // The buffer is made and released by the sound thread; the lock lets the
    // player's thread wake it meanwhile.
    std::mutex bufferLock;
    Platform::Audio::LoopingBuffer* buffer = nullptr;
    std::uint32_t bufferBytes = 0;
    std::uint32_t writeCursor = 0;
    std::int16_t staging[PVideoAudioOutput::kStagingBytes / sizeof(std::int16_t)];
};
OutputState s_output;

}  // namespace

bool PVideoAudioOutput::openDevice() {
    const Platform::Audio::BufferFormat format{kSampleRate, kChannels, 16};
    Platform::Audio::LoopingBuffer* buffer = Platform::Audio::createLoopingBuffer(format, kBufferBytes);
    {
        std::lock_guard<std::mutex> guard(s_output.bufferLock);
        s_output.buffer = buffer;
    }
    if (s_output.buffer == nullptr) {
        return false;
    }
    s_output.bufferBytes = Platform::Audio::getBufferSize(s_output.buffer);
    const std::uint32_t positions[2] = {s_output.bufferBytes / 2 - 1, s_output.bufferBytes - 1};
    s_output.writeCursor = 0;
    if (!Platform::Audio::setNotificationPositions(s_output.buffer, positions, 2) ||
        !Platform::Audio::play(s_output.buffer)) {
        closeDevice();
        return false;
    }
    return true;
}

bool PVideoAudioOutput::closeDevice() {
    Platform::Audio::LoopingBuffer* buffer = nullptr;
    {
        std::lock_guard<std::mutex> guard(s_output.bufferLock);
        buffer = s_output.buffer;
        s_output.buffer = nullptr;
    }
    Platform::Audio::releaseLoopingBuffer(buffer);
    s_output.bufferBytes = 0;
    return true;
}

void PVideoAudioOutput::wake() {
    std::lock_guard<std::mutex> guard(s_output.bufferLock);
    Platform::Audio::wakeWaiter(s_output.buffer);
}

std::uint32_t PVideoAudioOutput::getFreeFrames() {
    std::uint32_t play = 0;
    if (!Platform::Audio::getPlayCursor(s_output.buffer, &play)) {
        return 0;
    }
    const std::uint32_t write = s_output.writeCursor;
    const std::uint32_t size = s_output.bufferBytes;
    const std::uint32_t bytes = play > write ? play - write : (play < write ? size - write + play : size - write);
    return bytes / kBlockBytes;
}

void PVideoAudioOutput::write(const std::int16_t* samples, std::uint32_t frameCount) {
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (!Platform::Audio::lock(s_output.buffer, s_output.writeCursor, frameCount * kBlockBytes, &first, &firstBytes,
                               &second, &secondBytes)) {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
    std::memcpy(first, bytes, firstBytes);
    if (second != nullptr) {
        std::memcpy(second, bytes + firstBytes, secondBytes);
    }
    s_output.writeCursor = (s_output.writeCursor + firstBytes + secondBytes) % s_output.bufferBytes;
    Platform::Audio::unlock(s_output.buffer);
}

std::uint64_t PVideoAudioOutput::threadMain(void* argument) {
    auto& player = *static_cast<PVideoPlayer*>(argument);
    // A stop asked for before the thread got here must not be overwritten,
    // or the thread would run on while the player waits for it to finish.
    auto created = PVideoPlayer::kAudioCreated;
    const bool running = player.m_audioThreadState.compare_exchange_strong(created, PVideoPlayer::kAudioRunning);
    // No multimedia class scheduler here: the thread runs at its own priority.
    if (running && openDevice()) {
        while (player.m_audioThreadState.load() != PVideoPlayer::kAudioStopRequested && player.isPlaying()) {
            const int signal = Platform::Audio::waitForNotification(s_output.buffer, kWaitMilliseconds);
            if (signal == Platform::Audio::kWaitWoken) {
                // The player asks something of the thread: the state says what.
                continue;
            }
            if (signal == Platform::Audio::kWaitTimedOut) {
                // A stopped buffer signals nothing more: from now on the
                // thread only wakes to look at the state and the player.
                Platform::Audio::stop(s_output.buffer);
                continue;
            }
            // The free space can reach the whole buffer: it is written in
            // passes that the staging buffer holds.
            std::uint32_t frames = getFreeFrames();
            while (frames > 0) {
                const std::uint32_t pass = frames < kStagingFrames ? frames : kStagingFrames;
                const std::uint32_t samples = pass * kChannels;
                if (player.getQueuedAudioSampleCount() < samples) {
                    std::memset(s_output.staging, 0, std::size_t{samples} * sizeof(std::int16_t));
                }
                player.popAudioSamples(s_output.staging, samples);
                write(s_output.staging, pass);
                frames -= pass;
            }
        }
    }
    closeDevice();
    player.m_audioThreadState.store(PVideoPlayer::kAudioFinished);
    return 0;
}

}  // namespace PVideo
}  // namespace Zizuz
