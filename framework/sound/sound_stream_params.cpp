// The stream state's buffers, mutexes and reset.
#include "framework/sound/sound_stream_params.h"

// Only the index is set here. The member initialisers leave every buffer pointer null, so the
// object holds no sample memory until create() has run.
FSoundStreamParams::FSoundStreamParams(std::int32_t musicIndex) : m_musicIndex(musicIndex) {}

// Frees whatever create() managed to make, including the partial set left when one allocation
// failed, which is why create() can return an error without cleaning up.
FSoundStreamParams::~FSoundStreamParams() {
    for (std::uint8_t*& buffer : m_submitBuffers) {
        Zizuz::PMemoryBase::operator delete(buffer);
        buffer = nullptr;
    }
    for (Slot& slot : m_ring) {
        Zizuz::PMemoryBase::operator delete(slot.buffer);
        slot.buffer = nullptr;
    }
    Zizuz::PMemoryBase::operator delete(m_readBuffer);
    m_readBuffer = nullptr;
    // create() may stop before the reader lock is made, so destroy() is called on a lock only when
    // its handle is set.
    if (m_streamLock.m_handle != nullptr) {
        m_streamLock.destroy();
    }
    if (m_readerLock.m_handle != nullptr) {
        m_readerLock.destroy();
    }
}

// Call this once per object: a second call would overwrite the buffer pointers and lose the memory
// behind them. A mutex error returns before any buffer is allocated.
int FSoundStreamParams::create() {
    int result = m_streamLock.create("StreamBuffer");
    if (result == 0) {
        // Private: the two streams' readers must not wait on each other.
        result = m_readerLock.create(nullptr);
    }
    if (result != 0) {
        return result;
    }
    // Two submit buffers, three ring slots and the read buffer make 6 x 96000 = 576000 bytes per
    // channel.
    auto allocate = [] { return static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kBufferBytes, 16)); };
    for (std::uint8_t*& buffer : m_submitBuffers) {
        buffer = allocate();
    }
    for (Slot& slot : m_ring) {
        slot.buffer = allocate();
    }
    m_readBuffer = allocate();
    bool complete = m_readBuffer != nullptr && m_submitBuffers[0] != nullptr && m_submitBuffers[1] != nullptr;
    for (const Slot& slot : m_ring) {
        complete = complete && slot.buffer != nullptr;
    }
    return complete ? 0 : 13;
}

// Rewinds positions, counters and flags but keeps the buffers and locks, so a channel can be used
// again without another create(). Stored sizes stay too; with m_ringCount at 0 no slot counts as
// filled.
void FSoundStreamParams::reset() {
    m_submitIndex = 0;
    m_loopStart = 0;
    m_loopEnd = 0;
    m_playedPosition = 0;
    m_loopCounter = 0;
    m_readPending = false;
    m_readSize = 0;
    m_pendingLength = 0;
    m_readPosition = 0;
    m_ringWrite = 0;
    m_ringRead = 0;
    m_ringCount = 0;
    m_endReached = false;
    m_stopRequest.store(false);
    m_stopAcknowledge.store(false);
}

void FSoundStreamParamsWin32::reset() {
    // The qualified name picks the base version; a plain reset() would call this override again
    // without end.
    FSoundStreamParams::reset();
    m_flushing.store(false);
    m_flushed.store(false);
}
