// Looping buffers on SDL2's audio: the device's callback copies the ring
// from the play cursor, wrapping, and signals the notifications it passes.
// Implements: 16-bit signed PCM of any rate and channel count (SDL converts
// to the device's own), one device per buffer.
// Does not: mix several buffers, or report the device's latency.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio/audio.h"

namespace Platform::Audio {

struct LoopingBuffer {
    SDL_AudioDeviceID device = 0;
    std::vector<std::uint8_t> ring;
    std::atomic<std::uint32_t> playCursor{0};
    std::atomic<bool> playing{false};
    bool locked = false;

    std::uint32_t positions[kMaxNotifications] = {};
    std::uint32_t positionCount = 0;

    std::mutex lock;
    std::condition_variable notified;
    std::uint32_t signalled = 0;
};

namespace {

// Whether the play cursor passed position going from before to after
// (after is the new cursor, the range may wrap).
bool passes(std::uint32_t before, std::uint32_t after, std::uint32_t position, std::uint32_t size) {
    const std::uint32_t moved = (after + size - before) % size;
    const std::uint32_t distance = (position + size - before) % size;
    return moved != 0 && distance < moved;
}

void feed(void* user, Uint8* stream, int length) {
    auto* buffer = static_cast<LoopingBuffer*>(user);
    const auto size = static_cast<std::uint32_t>(buffer->ring.size());
    if (!buffer->playing.load(std::memory_order_acquire) || size == 0) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    const std::uint32_t before = buffer->playCursor.load(std::memory_order_acquire);
    std::uint32_t cursor = before;
    std::uint32_t remaining = static_cast<std::uint32_t>(length);
    Uint8* out = stream;
    while (remaining > 0) {
        const std::uint32_t run = remaining < size - cursor ? remaining : size - cursor;
        std::memcpy(out, buffer->ring.data() + cursor, run);
        out += run;
        remaining -= run;
        cursor = (cursor + run) % size;
    }
    buffer->playCursor.store(cursor, std::memory_order_release);
    std::uint32_t signals = 0;
    for (std::uint32_t i = 0; i < buffer->positionCount; ++i) {
        // A pass over the whole ring passes every position.
        if (static_cast<std::uint32_t>(length) >= size || passes(before, cursor, buffer->positions[i], size)) {
            signals |= 1u << i;
        }
    }
    if (signals != 0) {
        std::lock_guard<std::mutex> guard(buffer->lock);
        buffer->signalled |= signals;
        buffer->notified.notify_all();
    }
}

}  // namespace

LoopingBuffer* createLoopingBuffer(const BufferFormat& format, std::uint32_t bytes) {
    const std::uint32_t frameBytes = std::uint32_t{format.channels} * 2u;
    if (format.bitsPerSample != 16 || format.channels == 0 || format.sampleRate == 0 || bytes == 0 ||
        bytes % frameBytes != 0) {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    auto* buffer = new (std::nothrow) LoopingBuffer;
    if (buffer == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    buffer->ring.assign(bytes, 0);
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.sampleRate);
    wanted.format = AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.channels);
    // About 21 ms at 48 kHz: a small share of the ring per call.
    wanted.samples = 1024;
    wanted.callback = &feed;
    wanted.userdata = buffer;
    SDL_AudioSpec obtained{};
    buffer->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (buffer->device == 0) {
        delete buffer;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(buffer->device, 0);
    return buffer;
}

void releaseLoopingBuffer(LoopingBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    SDL_CloseAudioDevice(buffer->device);
    delete buffer;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Buffers live on threads of their own, which SDL did not start: what SDL
    // keeps per thread goes with the buffer.
    SDL_TLSCleanup();
}

std::uint32_t getBufferSize(const LoopingBuffer* buffer) {
    return buffer != nullptr ? static_cast<std::uint32_t>(buffer->ring.size()) : 0;
}

bool setNotificationPositions(LoopingBuffer* buffer, const std::uint32_t* positions, std::uint32_t count) {
    if (buffer == nullptr || count > kMaxNotifications || (count != 0 && positions == nullptr)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (positions[i] >= buffer->ring.size()) {
            return false;
        }
    }
    SDL_LockAudioDevice(buffer->device);
    for (std::uint32_t i = 0; i < count; ++i) {
        buffer->positions[i] = positions[i];
    }
    buffer->positionCount = count;
    SDL_UnlockAudioDevice(buffer->device);
    return true;
}

bool play(LoopingBuffer* buffer) {
    if (buffer == nullptr) {
        return false;
    }
    buffer->playing.store(true, std::memory_order_release);
    return true;
}

bool stop(LoopingBuffer* buffer) {
    if (buffer == nullptr) {
        return false;
    }
    buffer->playing.store(false, std::memory_order_release);
    return true;
}

bool getPlayCursor(const LoopingBuffer* buffer, std::uint32_t* offset) {
    if (buffer == nullptr || offset == nullptr) {
        return false;
    }
    *offset = buffer->playCursor.load(std::memory_order_acquire);
    return true;
}

bool lock(LoopingBuffer* buffer, std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
          void** second, std::uint32_t* secondBytes) {
    if (buffer == nullptr || first == nullptr || firstBytes == nullptr || second == nullptr ||
        secondBytes == nullptr || buffer->locked) {
        return false;
    }
    const auto size = static_cast<std::uint32_t>(buffer->ring.size());
    if (offset >= size || bytes > size) {
        return false;
    }
    const std::uint32_t head = bytes < size - offset ? bytes : size - offset;
    *first = buffer->ring.data() + offset;
    *firstBytes = head;
    *second = head < bytes ? buffer->ring.data() : nullptr;
    *secondBytes = bytes - head;
    buffer->locked = true;
    return true;
}

bool unlock(LoopingBuffer* buffer) {
    if (buffer == nullptr || !buffer->locked) {
        return false;
    }
    buffer->locked = false;
    return true;
}

int waitForNotification(LoopingBuffer* buffer, std::uint32_t milliseconds) {
    if (buffer == nullptr) {
        return kWaitTimedOut;
    }
    std::unique_lock<std::mutex> guard(buffer->lock);
    if (!buffer->notified.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                   [buffer] { return buffer->signalled != 0; })) {
        return kWaitTimedOut;
    }
    for (std::uint32_t i = 0; i < kMaxNotifications; ++i) {
        if ((buffer->signalled & (1u << i)) != 0) {
            buffer->signalled &= ~(1u << i);
            return static_cast<int>(i);
        }
    }
    return kWaitTimedOut;
}

}  // namespace Platform::Audio
