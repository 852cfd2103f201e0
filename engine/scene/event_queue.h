// The deferred event queue: private copies of events, each for one handler,
// queued lock-free from any thread and delivered when the application flushes.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PEvent {

class PEventData;
class PEventHandler;

// The capacities the event module starts the queue with.
constexpr std::uint32_t kEventQueueEntries = 256;
constexpr std::uint32_t kEventQueueDataBytes = 0x3800;
// The data buffers start on this boundary.
constexpr std::uint32_t kEventQueueDataAlignment = 128;

// Allocates the entry array and the data buffer. On success any previous
// queue is freed; 13 when memory runs short, the old queue kept.
PResult initializeEventQueue(std::uint32_t entryCapacity, std::uint32_t dataCapacity);
// Frees the buffers; copies still queued are not destroyed.
void terminateEventQueue();
// A copy of the event for the handler, built in the data buffer. 13 with a
// log line when the data buffer or the entry array is full or the copy
// cannot be built; the copy's own result when it cannot be filled.
PResult queueEventCopy(PEventHandler* handler, const PEventData& event);
// Delivers the copies queued before it began, in the order of their entries,
// and destroys each after its handler ran; copies queued by the handlers
// meanwhile are destroyed without being delivered. The queue is then empty.
void flushEventQueue();

// The queue's state, for diagnostics and tests.
std::uint32_t getQueuedEventCount();
std::uint32_t getQueuedEventBytes();

}  // namespace PEvent
}  // namespace Zizuz
