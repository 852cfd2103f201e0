// Looping buffers as sources of the process's audio engine: the mix reads
// the ring from the play cursor, wrapping, at the ring's own rate, and
// signals the notifications it passes.
// Implements: 16-bit signed PCM of any rate (read at the nearest frame) and
// of one or two channels.
// Does not: report the device's latency.
#include <chrono>
#include <cstring>
#include <new>

#include "platform/audio/linux/engine.h"

namespace Platform::Audio {

namespace {

// Whether the play cursor passed position going from before to after
// (after is the new cursor, the range may wrap).
bool passes(std::uint32_t before, std::uint32_t after, std::uint32_t position, std::uint32_t size) {
    // Adding size first keeps the unsigned subtraction from wrapping below zero. With size 100,
    // before 90 and after 10, moved is 20: position 95 lies 5 ahead and is passed, while position
    // 10 lies 20 ahead and is left for the next mix, so no position counts twice.
    const std::uint32_t moved = (after + size - before) % size;
    const std::uint32_t distance = (position + size - before) % size;
    return moved != 0 && distance < moved;
}

}  // namespace

// Adds the ring's sound to mix, scaled to the range -1 to 1, and does nothing for a stopped
// buffer. The playing flag is read once, so a stop during a mix takes effect at the next one.
void mixLoopingBuffer(LoopingBuffer& buffer, float* mix, std::uint32_t frames) {
    const auto size = static_cast<std::uint32_t>(buffer.ring.size());
    if (!buffer.playing.load(std::memory_order_acquire) || size == 0) {
        return;
    }
    const std::uint32_t channels = buffer.format.channels;
    const std::uint32_t frameBytes = channels * 2;
    const std::uint32_t ringFrames = size / frameBytes;
    const std::uint32_t before = buffer.playCursor.load(std::memory_order_acquire);
    // The public cursor holds whole frames in bytes, so the part of a frame left by the last mix
    // is added back from fraction. Cursor 400 in a stereo ring is frame 100.
    std::uint64_t position = (std::uint64_t{before / frameBytes} << 32) + buffer.fraction;
    std::uint64_t travelled = 0;
    for (std::uint32_t f = 0; f < frames; ++f) {
        const auto frame = static_cast<std::uint32_t>(position >> 32) % ringFrames;
        const std::uint8_t* bytes = buffer.ring.data() + std::size_t{frame} * frameBytes;
        std::int16_t left = 0;
        std::int16_t right = 0;
        std::memcpy(&left, bytes, 2);
        // A mono ring gives the same sample to both sides.
        std::memcpy(&right, bytes + (channels > 1 ? 2 : 0), 2);
        mix[2 * f] += static_cast<float>(left) * (1.0f / 32768.0f);
        mix[2 * f + 1] += static_cast<float>(right) * (1.0f / 32768.0f);
        position += buffer.step;
        // Unlike position this does not wrap, so a trip round the whole ring can still be told
        // from no movement.
        travelled += buffer.step;
        if ((position >> 32) >= ringFrames) {
            position -= std::uint64_t{ringFrames} << 32;
        }
    }
    buffer.fraction = position & 0xFFFFFFFFu;
    const std::uint32_t cursor = static_cast<std::uint32_t>(position >> 32) * frameBytes;
    buffer.playCursor.store(cursor, std::memory_order_release);
    const std::uint64_t movedBytes = (travelled >> 32) * frameBytes;
    std::uint32_t signals = 0;
    for (std::uint32_t i = 0; i < buffer.positionCount; ++i) {
        // A pass over the whole ring passes every position.
        if (movedBytes >= size || passes(before, cursor, buffer.positions[i], size)) {
            // Bit i stands for positions[i], and waitForNotification returns that same index.
            signals |= 1u << i;
        }
    }
    if (signals != 0) {
        // Taken inside the mixer lock, so code that holds buffer.lock must not go on to take the
        // mixer lock. The bits stay set until a waiter takes them; passing one position twice
        // before that gives a single notification.
        std::lock_guard<std::mutex> guard(buffer.lock);
        buffer.signalled |= signals;
        buffer.notified.notify_all();
    }
}

// Returns a stopped, silent ring that holds its own reference to the engine, or null for a format
// the mix cannot read or when no engine can be had.
LoopingBuffer* createLoopingBuffer(const BufferFormat& format, std::uint32_t bytes) {
    const std::uint32_t frameBytes = std::uint32_t{format.channels} * 2u;
    // The ring must hold whole frames, or the wrap would fall inside one: 4098 bytes of stereo, at
    // 4 bytes a frame, are refused.
    if (format.bitsPerSample != 16 || format.channels == 0 || format.channels > 2 || format.sampleRate == 0 ||
        bytes == 0 || bytes % frameBytes != 0) {
        return nullptr;
    }
    Engine* engine = acquireEngine(EngineMode::Device);
    if (engine == nullptr) {
        return nullptr;
    }
    auto* buffer = new (std::nothrow) LoopingBuffer;
    if (buffer == nullptr) {
        releaseEngine(engine);
        return nullptr;
    }
    buffer->engine = engine;
    buffer->format = format;
    buffer->ring.assign(bytes, 0);
    // A ring at 44100 Hz moves 0.91875 of a frame for each output frame at 48 kHz.
    buffer->step = static_cast<std::uint64_t>(static_cast<double>(format.sampleRate) / kEngineRate * kOne);
    std::lock_guard<std::mutex> guard(engine->mixer);
    // From here the mix can see the buffer, so every field it reads is filled in before.
    engine->rings.push_back(buffer);
    return buffer;
}

void releaseLoopingBuffer(LoopingBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    Engine* engine = buffer->engine;
    {
        std::lock_guard<std::mutex> guard(engine->mixer);
        // Taken off the list under the mixer lock before the delete, so no mix can be reading the
        // ring when it goes. The engine is released last, because its lock is needed here.
        std::erase(engine->rings, buffer);
    }
    delete buffer;
    releaseEngine(engine);
    // Buffers live on threads of their own, which SDL did not start: what SDL
    // keeps per thread goes with the buffer.
    SDL_TLSCleanup();
}

std::uint32_t getBufferSize(const LoopingBuffer* buffer) {
    return buffer != nullptr ? static_cast<std::uint32_t>(buffer->ring.size()) : 0;
}

// Replaces the whole set of positions; a count of zero clears it. All offsets are checked before
// any is stored, so a refused call leaves the old set in place.
bool setNotificationPositions(LoopingBuffer* buffer, const std::uint32_t* positions, std::uint32_t count) {
    if (buffer == nullptr || count > kMaxNotifications || (count != 0 && positions == nullptr)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (positions[i] >= buffer->ring.size()) {
            return false;
        }
    }
    std::lock_guard<std::mutex> guard(buffer->engine->mixer);
    for (std::uint32_t i = 0; i < count; ++i) {
        buffer->positions[i] = positions[i];
    }
    buffer->positionCount = count;
    return true;
}

// Only sets the flag: the next mix goes on from the cursor and fraction where the last one left
// off.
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

// The cursor is stored once at the end of each mixed chunk, so it moves in jumps and not frame by
// frame.
bool getPlayCursor(const LoopingBuffer* buffer, std::uint32_t* offset) {
    if (buffer == nullptr || offset == nullptr) {
        return false;
    }
    *offset = buffer->playCursor.load(std::memory_order_acquire);
    return true;
}

// Gives out the region as one or two pieces, the second from the ring's start. In a ring of 1000
// bytes, offset 900 with 300 bytes gives 100 bytes and then 200. A second lock is refused until
// unlock.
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

// Returns the index of one passed position, kWaitWoken or kWaitTimedOut. What was signalled before
// the call counts, so it may return at once.
int waitForNotification(LoopingBuffer* buffer, std::uint32_t milliseconds) {
    if (buffer == nullptr) {
        return kWaitTimedOut;
    }
    std::unique_lock<std::mutex> guard(buffer->lock);
    if (!buffer->notified.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                   [buffer] { return buffer->signalled != 0 || buffer->woken; })) {
        return kWaitTimedOut;
    }
    // A wake goes before positions, whose bits stay set for the next call.
    if (buffer->woken) {
        buffer->woken = false;
        return kWaitWoken;
    }
    // Takes the lowest bit only. With positions 1 and 2 both passed, this call returns 1 and the
    // next returns 2 without waiting.
    for (std::uint32_t i = 0; i < kMaxNotifications; ++i) {
        if ((buffer->signalled & (1u << i)) != 0) {
            buffer->signalled &= ~(1u << i);
            return static_cast<int>(i);
        }
    }
    return kWaitTimedOut;
}

// The flag stays set when nobody is waiting, so the next wait returns kWaitWoken at once; several
// wakes before that count as one.
void wakeWaiter(LoopingBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(buffer->lock);
    buffer->woken = true;
    buffer->notified.notify_all();
}

}  // namespace Platform::Audio
