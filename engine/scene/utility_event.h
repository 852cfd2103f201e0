// The event module: at engine start-up it completes the event classes and
// creates the deferred event queue, which its shutdown frees.
#pragma once

#include <cstdint>

#include "engine/core/utility.h"
#include "engine/scene/event_queue.h"

namespace Zizuz {
namespace PEvent {

class PUtilityEvent : public PUtility {
public:
    PUtilityEvent() : PUtility("Event") {}
    // A module whose queue has other capacities than the engine's.
    PUtilityEvent(std::uint32_t queueEntries, std::uint32_t queueDataBytes)
        : PUtility("Event"), m_queueEntries(queueEntries), m_queueDataBytes(queueDataBytes) {}
    // 0, or 13 when the queue cannot be created; queueing is refused then.
    PResult initialize() override;
    PResult terminate() override;

    std::uint32_t m_queueEntries = kEventQueueEntries;
    std::uint32_t m_queueDataBytes = kEventQueueDataBytes;
};

// The module object that the start-up table links.
PUtilityEvent& getUtilityEvent();

}  // namespace PEvent
}  // namespace Zizuz
