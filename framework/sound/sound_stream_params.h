// FSoundStreamParams: the read-ahead state of one music channel. A stream
// thread reads the sound into a ring of three buffers, the buffer-end
// callback moves them into the two buffers the voice plays in turn, and the
// stream itself wraps from the loop end to the loop start.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/system_mutex.h"

class FSoundStreamParams : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kBufferBytes = 96000;
    static constexpr std::uint32_t kRingSlots = 3;

    struct Slot {
        std::uint8_t* buffer = nullptr;
        std::uint32_t size = 0;
    };

    explicit FSoundStreamParams(std::int32_t musicIndex);
    FSoundStreamParams(const FSoundStreamParams&) = delete;
    FSoundStreamParams& operator=(const FSoundStreamParams&) = delete;
    virtual ~FSoundStreamParams();
    virtual void reset();

    // The six buffers and the two mutexes; 13 without memory, or the mutex's
    // result.
    int create();

    std::int32_t m_musicIndex;
    std::uint8_t* m_submitBuffers[2] = {};
    std::uint32_t m_submitSizes[2] = {};
    std::uint32_t m_submitIndex = 0;
    std::uint32_t m_loopStart = 0;
    std::uint32_t m_loopEnd = 0;
    std::uint32_t m_playedPosition = 0;
    std::uint32_t m_loopCounter = 0;
    bool m_readPending = false;
    std::uint8_t* m_readBuffer = nullptr;
    std::uint32_t m_readSize = 0;
    std::uint32_t m_pendingLength = 0;
    Slot m_ring[kRingSlots];
    std::uint32_t m_readPosition = 0;
    std::uint32_t m_ringWrite = 0;
    std::uint32_t m_ringRead = 0;
    std::uint32_t m_ringCount = 0;
    bool m_endReached = false;
    std::atomic<bool> m_stopRequest{false};
    std::atomic<bool> m_stopAcknowledge{false};
    Zizuz::PSystemMutex m_streamLock;
    // Held by whoever reads the sound into the read buffer (the stream thread
    // or a start on the sound thread): a release takes it to know that no
    // read of the sound is under way before the sound may be unloaded.
    Zizuz::PSystemMutex m_readerLock;
};

class FSoundStreamParamsWin32 : public FSoundStreamParams {
public:
    using FSoundStreamParams::FSoundStreamParams;
    void reset() override;

    std::atomic<bool> m_flushing{false};
    std::atomic<bool> m_flushed{false};
};
