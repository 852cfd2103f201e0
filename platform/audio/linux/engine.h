// The audio engine's inner records, shared by the engine, its voices, the
// mixer and the looping buffers. Everything a voice or submix holds is
// guarded by the engine's mixer lock.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/linux/reverb.h"

namespace Platform::Audio {

// Destinations of a voice's matrices: its two sends, then the master.
constexpr std::uint32_t kMasterSlot = 2;
// One frame in the 32.32 fixed point of positions and steps.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

struct SourceVoice {
    Engine* engine = nullptr;
    std::uint16_t channels = 1;
    float maxRatio = 1.0f;
    BufferEndCallback callback = nullptr;
    void* user = nullptr;
    bool started = false;
    float ratio = 1.0f;
    float volume = 1.0f;
    float channelVolumes[2] = {1.0f, 1.0f};
    SubmixVoice* sends[2] = {};
    std::uint32_t sendCount = 0;
    // Per destination slot: [out0 from in0, out0 from in1, out1 from in0, out1 from in1].
    float matrix[3][4] = {};
    VoiceBuffer queue[kMaxBuffersQueued];
    std::uint32_t head = 0;
    std::uint32_t queued = 0;
    // Position in the current buffer's frames, 32.32 fixed point.
    std::uint64_t position = 0;
    bool bufferEntered = false;
    std::uint32_t loopsLeft = 0;
    std::uint64_t samplesPlayed = 0;
};

struct SubmixVoice {
    Engine* engine = nullptr;
    float volume = 1.0f;
    bool hasReverb = false;
    bool reverbOn = false;
    Reverb* reverb = nullptr;
    std::vector<float> mix;
};

struct LoopingBuffer {
    Engine* engine = nullptr;
    BufferFormat format{};
    std::vector<std::uint8_t> ring;
    std::atomic<std::uint32_t> playCursor{0};
    std::atomic<bool> playing{false};
    bool locked = false;
    // Ring frames per output frame, 32.32 fixed point, and the fraction.
    std::uint64_t step = 0;
    std::uint64_t fraction = 0;

    std::uint32_t positions[kMaxNotifications] = {};
    std::uint32_t positionCount = 0;

    std::mutex lock;
    std::condition_variable notified;
    std::uint32_t signalled = 0;
    bool woken = false;
};

struct BufferEnd {
    SourceVoice* voice;
    void* context;
};

struct Engine {
    EngineMode mode = EngineMode::Device;
    std::uint32_t references = 0;
    SDL_AudioDeviceID device = 0;
    bool subsystemStarted = false;
    bool dummyStarted = false;
    bool fallback = false;
    std::string driver;

    std::mutex mixer;
    std::vector<SourceVoice*> voices;
    std::vector<SubmixVoice*> submixes;
    std::vector<LoopingBuffer*> rings;
    float masterVolume = 1.0f;
    std::uint64_t mixedFrames = 0;
    std::vector<float> master;
    std::vector<float> direct;

    // Ended buffers waiting for their callbacks, under the mixer lock.
    std::vector<BufferEnd> ended;
    std::condition_variable endedSignal;
    // The voice whose callback runs now; destroying it waits for the call.
    SourceVoice* callingVoice = nullptr;
    std::condition_variable callDone;
    std::thread callbackThread;
    std::thread::id callbackThreadId;
    bool quit = false;
};

// Mixes frames into out (interleaved stereo) with the mixer lock held.
void mixFrames(Engine& engine, std::int16_t* out, std::uint32_t frames);
// Queues the end of the voice's buffer for its callback; mixer lock held.
void reportBufferEnd(Engine& engine, SourceVoice& voice, void* context);
// Runs the callbacks of every ended buffer; called without the mixer lock.
void runBufferEnds(Engine& engine, std::unique_lock<std::mutex>& mixerLock);
// Moves a looping buffer's cursor on by frames of output and signals what
// it passed; mixer lock held.
void mixLoopingBuffer(LoopingBuffer& buffer, float* mix, std::uint32_t frames);

}  // namespace Platform::Audio
