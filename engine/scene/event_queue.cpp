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

// Keeps event copies until the next flush. queueEventCopy reserves bytes in the data buffer,
// builds the copy there and then claims an entry that pairs it with its handler. flushEventQueue
// runs the handlers in entry order, destroys the copies and sets both counters back to zero, which
// gives back all data bytes at once. initializeEventQueue must have succeeded before anything can
// be queued. Entries hold plain handler pointers, so a handler has to stay alive until its entries
// are flushed.
struct PEventQueueEntry {
    PEventHandler* m_handler;
    PEventData* m_event;
};

// Both counters only grow between flushes; individual copies are not freed from the buffer. The
// capacities are fixed when the queue is created.
struct PEventQueue {
    PEventQueueEntry* m_entries = nullptr;
    unsigned char* m_data = nullptr;
    std::atomic<std::uint32_t> m_entryCount{0};
    std::atomic<std::uint32_t> m_dataUsed{0};
    std::uint32_t m_entryCapacity = 0;
    std::uint32_t m_dataCapacity = 0;
};

PEventQueue g_queue;

// Reserves size bytes at alignment; the offset, or false when they do not fit.
bool reserveData(std::uint32_t size, std::uint32_t alignment, std::uint32_t& offset) {
    std::uint32_t used = g_queue.m_dataUsed.load(std::memory_order_relaxed);
    for (;;) {
        // Rounds up to the alignment, which must be a power of two: with 10 bytes used and
        // alignment 8, (10 + 7) & ~7 gives 16. A 24-byte event then raises the used count to 40.
        const std::uint32_t aligned = (used + alignment - 1) & ~(alignment - 1);
        // Added in 64 bits, so a large size cannot wrap around and appear to fit.
        if (std::uint64_t{aligned} + size > g_queue.m_dataCapacity) {
            return false;
        }
        // When another thread got in first, the exchange loads the new value into used and the
        // loop computes the offset again.
        if (g_queue.m_dataUsed.compare_exchange_weak(used, aligned + size, std::memory_order_relaxed)) {
            offset = aligned;
            return true;
        }
    }
}

bool reserveEntry(std::uint32_t& index) {
    std::uint32_t count = g_queue.m_entryCount.load(std::memory_order_relaxed);
    for (;;) {
        // Tested before the exchange, so the count does not rise above the capacity and stays
        // usable as a loop bound.
        if (count >= g_queue.m_entryCapacity) {
            return false;
        }
        if (g_queue.m_entryCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
            index = count;
            return true;
        }
    }
}

}  // namespace

PResult initializeEventQueue(std::uint32_t entryCapacity, std::uint32_t dataCapacity) {
    void* entries = memAlignedAlloc(std::uint64_t{entryCapacity} * sizeof(PEventQueueEntry), alignof(PEventQueueEntry));
    void* data = memAlignedAlloc(dataCapacity, kEventQueueDataAlignment);
    // Both buffers are obtained before the old queue is touched; if either is missing, the other
    // is given back and the old queue goes on working.
    if (entries == nullptr || data == nullptr) {
        PMemoryBase::operator delete(entries);
        PMemoryBase::operator delete(data);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Has to come before the assignments below, since it frees whatever buffers g_queue holds and
    // clears the counters and capacities.
    terminateEventQueue();
    g_queue.m_entries = static_cast<PEventQueueEntry*>(entries);
    g_queue.m_data = static_cast<unsigned char*>(data);
    g_queue.m_entryCapacity = entryCapacity;
    g_queue.m_dataCapacity = dataCapacity;
    return ZE_RESULT_NO_ERROR;
}

void terminateEventQueue() {
    PMemoryBase::operator delete(g_queue.m_entries);
    PMemoryBase::operator delete(g_queue.m_data);
    g_queue.m_entries = nullptr;
    g_queue.m_data = nullptr;
    // With the count at zero, a flush after termination finds nothing and does not touch the null
    // array.
    g_queue.m_entryCount.store(0, std::memory_order_relaxed);
    g_queue.m_dataUsed.store(0, std::memory_order_relaxed);
    g_queue.m_entryCapacity = 0;
    g_queue.m_dataCapacity = 0;
}

PResult queueEventCopy(PEventHandler* handler, const PEventData& event) {
    // The event's own class gives the size and alignment, so a subclass gets room for its extra
    // fields.
    const PClassDescriptor* type = event.m_eventType;
    std::uint32_t offset = 0;
    // Without a queue (never created, or its creation failed) nothing fits.
    if (g_queue.m_data == nullptr || g_queue.m_entries == nullptr || type == nullptr ||
        !reserveData(type->m_size, type->m_alignment, offset)) {
        logPrintf(3, "Event data queue is full: cannot queue event %s\n", event.m_eventName);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Virtual, so the copy has the event's concrete class and copyTo below receives a matching
    // target.
    PEventData* copy = event.constructInPlace(g_queue.m_data + offset);
    if (copy == nullptr) {
        logPrintf(3, "Error constructing PEventData: Cannot queue event %s\n", event.m_eventName);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const PResult copied = event.copyTo(*copy);
    if (copied != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Error copying PEventData: Cannot queue event %s\n", event.m_eventName);
        // Only the destructor runs, as the memory belongs to the data buffer. The reserved bytes
        // stay used until the next flush.
        copy->~PEventData();
        return copied;
    }
    std::uint32_t index = 0;
    // Claimed last, so that a copy that could not be built leaves no entry behind.
    if (!reserveEntry(index)) {
        logPrintf(3, "Event component queue is full: cannot queue event %s\n", event.m_eventName);
        copy->~PEventData();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    g_queue.m_entries[index] = PEventQueueEntry{handler, copy};
    return ZE_RESULT_NO_ERROR;
}

void flushEventQueue() {
    // Only the entries present now are delivered: a handler that queues
    // events here sees them dropped by the reset below, not delivered.
    const std::uint32_t count = g_queue.m_entryCount.load(std::memory_order_acquire);
    for (std::uint32_t index = 0; index < count; ++index) {
        PEventQueueEntry& entry = g_queue.m_entries[index];
        // An entry without a handler is not delivered, but its copy is still destroyed below.
        if (entry.m_handler != nullptr) {
            entry.m_handler->handleEvent(*entry.m_event);
        }
        // The copy was built by placement new, so the destructor is called directly; being
        // virtual, it runs the one of the concrete event class.
        entry.m_event->~PEventData();
    }
    // The dropped copies are destroyed all the same, so that what they hold
    // is given back.
    const std::uint32_t queuedMeanwhile = g_queue.m_entryCount.load(std::memory_order_acquire);
    for (std::uint32_t index = count; index < queuedMeanwhile; ++index) {
        g_queue.m_entries[index].m_event->~PEventData();
    }
    // The buffers are kept, and the next event starts again at offset 0.
    g_queue.m_entryCount.store(0, std::memory_order_relaxed);
    g_queue.m_dataUsed.store(0, std::memory_order_relaxed);
}

std::uint32_t getQueuedEventCount() {
    return g_queue.m_entryCount.load(std::memory_order_acquire);
}

std::uint32_t getQueuedEventBytes() {
    // Includes the gaps left by alignment and the bytes of copies that failed after their space
    // was reserved.
    return g_queue.m_dataUsed.load(std::memory_order_acquire);
}

}  // namespace PEvent
}  // namespace Zizuz
