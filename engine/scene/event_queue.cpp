// The deferred event queue.
#include "engine/scene/event_queue.h"

#include <atomic>

#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"

namespace Zizuz {
namespace PEvent {
namespace {

struct PEventQueueEntry {
    PEventHandler* m_handler;
    PEventData* m_event;
};

struct PEventQueueBuffer {
    PEventQueueEntry* m_entries = nullptr;
    unsigned char* m_data = nullptr;
    std::atomic<std::uint32_t> m_entryCount{0};
    std::atomic<std::uint32_t> m_dataUsed{0};
};

struct PEventQueue {
    PEventQueueBuffer m_buffers[2];
    // The buffer that takes new events.
    std::atomic<std::uint32_t> m_active{0};
    std::uint32_t m_entryCapacity = 0;
    std::uint32_t m_dataCapacity = 0;
};

PEventQueue g_queue;

void releaseBlocks(void* const* blocks, std::uint32_t count) {
    for (std::uint32_t index = 0; index < count; ++index) {
        PMemoryBase::operator delete(blocks[index]);
    }
}

PEventQueueBuffer& activeBuffer() {
    return g_queue.m_buffers[g_queue.m_active.load(std::memory_order_acquire)];
}

// Reserves size bytes at alignment; the offset, or false when they do not fit.
bool reserveData(PEventQueueBuffer& buffer, std::uint32_t size, std::uint32_t alignment, std::uint32_t& offset) {
    std::uint32_t used = buffer.m_dataUsed.load(std::memory_order_relaxed);
    for (;;) {
        const std::uint32_t aligned = (used + alignment - 1) & ~(alignment - 1);
        if (std::uint64_t{aligned} + size > g_queue.m_dataCapacity) {
            return false;
        }
        if (buffer.m_dataUsed.compare_exchange_weak(used, aligned + size, std::memory_order_relaxed)) {
            offset = aligned;
            return true;
        }
    }
}

bool reserveEntry(PEventQueueBuffer& buffer, std::uint32_t& index) {
    std::uint32_t count = buffer.m_entryCount.load(std::memory_order_relaxed);
    for (;;) {
        if (count >= g_queue.m_entryCapacity) {
            return false;
        }
        if (buffer.m_entryCount.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
            index = count;
            return true;
        }
    }
}

}  // namespace

PResult initializeEventQueue(std::uint32_t entryCapacity, std::uint32_t dataCapacity) {
    void* blocks[4] = {};
    for (int side = 0; side < 2; ++side) {
        blocks[2 * side] = memAlignedAlloc(std::uint64_t{entryCapacity} * sizeof(PEventQueueEntry), alignof(PEventQueueEntry));
        blocks[2 * side + 1] = memAlignedAlloc(dataCapacity, kEventQueueDataAlignment);
    }
    for (void* block : blocks) {
        if (block == nullptr) {
            releaseBlocks(blocks, 4);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    terminateEventQueue();
    for (int side = 0; side < 2; ++side) {
        g_queue.m_buffers[side].m_entries = static_cast<PEventQueueEntry*>(blocks[2 * side]);
        g_queue.m_buffers[side].m_data = static_cast<unsigned char*>(blocks[2 * side + 1]);
    }
    g_queue.m_entryCapacity = entryCapacity;
    g_queue.m_dataCapacity = dataCapacity;
    return ZE_RESULT_NO_ERROR;
}

void terminateEventQueue() {
    for (PEventQueueBuffer& buffer : g_queue.m_buffers) {
        void* const blocks[2] = {buffer.m_entries, buffer.m_data};
        releaseBlocks(blocks, 2);
        buffer.m_entries = nullptr;
        buffer.m_data = nullptr;
        buffer.m_entryCount.store(0, std::memory_order_relaxed);
        buffer.m_dataUsed.store(0, std::memory_order_relaxed);
    }
    g_queue.m_active.store(0, std::memory_order_release);
    g_queue.m_entryCapacity = 0;
    g_queue.m_dataCapacity = 0;
}

PResult queueEventCopy(PEventHandler* handler, const PEventData& event) {
    PEventQueueBuffer& buffer = activeBuffer();
    const PClassDescriptor* type = event.m_eventType;
    std::uint32_t offset = 0;
    // Without a queue (never created, or its creation failed) nothing fits.
    if (buffer.m_data == nullptr || buffer.m_entries == nullptr || type == nullptr || !reserveData(buffer, type->m_size, type->m_alignment, offset)) {
        logPrintf(3, "Event data queue is full: cannot queue event %s\n", event.m_eventName);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PEventData* copy = event.constructInPlace(buffer.m_data + offset);
    if (copy == nullptr) {
        logPrintf(3, "Error constructing PEventData: Cannot queue event %s\n", event.m_eventName);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const PResult copied = event.copyTo(*copy);
    if (copied != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Error copying PEventData: Cannot queue event %s\n", event.m_eventName);
        copy->~PEventData();
        return copied;
    }
    std::uint32_t index = 0;
    if (!reserveEntry(buffer, index)) {
        logPrintf(3, "Event component queue is full: cannot queue event %s\n", event.m_eventName);
        copy->~PEventData();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    buffer.m_entries[index] = PEventQueueEntry{handler, copy};
    return ZE_RESULT_NO_ERROR;
}

void flushEventQueue() {
    // New events, also those queued by the handlers run here, go to the other buffer.
    const std::uint32_t delivering = g_queue.m_active.load(std::memory_order_acquire);
    g_queue.m_active.store(delivering ^ 1u, std::memory_order_release);
    PEventQueueBuffer& buffer = g_queue.m_buffers[delivering];
    const std::uint32_t count = buffer.m_entryCount.load(std::memory_order_acquire);
    for (std::uint32_t index = 0; index < count; ++index) {
        PEventQueueEntry& entry = buffer.m_entries[index];
        if (entry.m_handler != nullptr) {
            entry.m_handler->handleEvent(*entry.m_event);
        }
        entry.m_event->~PEventData();
    }
    buffer.m_entryCount.store(0, std::memory_order_relaxed);
    buffer.m_dataUsed.store(0, std::memory_order_relaxed);
}

std::uint32_t getQueuedEventCount() {
    return activeBuffer().m_entryCount.load(std::memory_order_acquire);
}

std::uint32_t getQueuedEventBytes() {
    return activeBuffer().m_dataUsed.load(std::memory_order_acquire);
}

}  // namespace PEvent
}  // namespace Zizuz
