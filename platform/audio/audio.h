// Sound output. A looping buffer plays a ring of PCM bytes on the default
// playback device at the device's pace, over and over, while its owner
// refills what has been played: the play cursor moves through the ring, and
// passing one of the notification positions signals that notification.
#pragma once

#include <cstdint>

namespace Platform::Audio {

struct LoopingBuffer;

struct BufferFormat {
    std::uint32_t sampleRate;
    std::uint16_t channels;
    std::uint16_t bitsPerSample;  // 16: signed little-endian
};

constexpr std::uint32_t kMaxNotifications = 2;
constexpr int kWaitTimedOut = -1;

// The default playback device with a silent ring of that many bytes (a whole
// number of sample frames), not yet playing; null when no device opens.
LoopingBuffer* createLoopingBuffer(const BufferFormat& format, std::uint32_t bytes);
void releaseLoopingBuffer(LoopingBuffer* buffer);

std::uint32_t getBufferSize(const LoopingBuffer* buffer);
// Passing ring offset positions[i] signals notification i; false for more
// than kMaxNotifications or an offset outside the ring.
bool setNotificationPositions(LoopingBuffer* buffer, const std::uint32_t* positions, std::uint32_t count);
// Starts looping from the play cursor; stop keeps the cursor. A stopped
// buffer plays silence and signals nothing.
bool play(LoopingBuffer* buffer);
bool stop(LoopingBuffer* buffer);
// The offset the device reads next.
bool getPlayCursor(const LoopingBuffer* buffer, std::uint32_t* offset);
// Opens bytes of the ring at offset for writing: the first region runs to
// the ring's end at most, the second (null, 0 bytes unless the range wraps)
// starts at offset 0. unlock closes them.
bool lock(LoopingBuffer* buffer, std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes,
          void** second, std::uint32_t* secondBytes);
bool unlock(LoopingBuffer* buffer);
// Takes the lowest signalled notification (each signal is taken once) and
// answers its index, or kWaitTimedOut when none comes within milliseconds.
int waitForNotification(LoopingBuffer* buffer, std::uint32_t milliseconds);

}  // namespace Platform::Audio
