// The event module: at engine start-up it completes the event classes and
// creates the deferred event queue, which its shutdown frees.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PEvent {

class PUtilityEvent : public PUtility {
public:
    PUtilityEvent() : PUtility("Event") {}
    // 0; a queue that cannot be created leaves queueing refused.
    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityEvent& getUtilityEvent();

}  // namespace PEvent
}  // namespace Zizuz
