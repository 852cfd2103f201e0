// The event module.
#include "engine/scene/utility_event.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/scene/event_action.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/event_queue.h"
#include "engine/scene/method_call_event_action.h"
#include "engine/scene/script_call_event_action.h"

namespace Zizuz {
namespace PEvent {

// Brings up the event classes and the deferred queue, and takes the queue down again. initialize()
// completes the class descriptors, then returns the result of creating the queue with this
// module's capacities, so a failure there becomes the module's own.
PResult PUtilityEvent::initialize() {
    PClassDescriptor* classes[] = {
        PEventData::getStaticClassDescriptor(),    PEventAction::getStaticClassDescriptor(),
        PMethodCallEventAction::getStaticClassDescriptor(),
        PScriptCallEventAction::getStaticClassDescriptor(),
        PEventHandler::getStaticClassDescriptor(), PEventHandlerList::getStaticClassDescriptor(),
        PEventConnectorComponent::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    // Without a queue, events queued later are refused one by one; start-up
    // is told at once.
    return initializeEventQueue(m_queueEntries, m_queueDataBytes);
}

// Takes down the queue only; the classes completed at start-up are not touched here.
PResult PUtilityEvent::terminate() {
    terminateEventQueue();
    return ZE_RESULT_NO_ERROR;
}

// Built on the first call, so it does not depend on the order in which static objects of other
// files are set up.
PUtilityEvent& getUtilityEvent() {
    static PUtilityEvent module;
    return module;
}

}  // namespace PEvent
}  // namespace Zizuz
