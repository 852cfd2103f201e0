// Script-call event actions.
#include "engine/scene/script_call_event_action.h"

#include <cstdint>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_data.h"

namespace Zizuz {
namespace PEvent {

// Turns an event into a queued script call. triggerEvent checks scheduler, script and entry point
// in turn, builds a copy of the event in the scheduler's ring and queues the call with that copy.
// The checks come before the allocation, so an action that is not fully set up takes no ring
// space. assign and clone copy the entry point's text but share the target.
ZIZUZ_DEFINE_CLASS(PScriptCallEventAction, PClassDescriptorConcrete, PEventAction, "PScriptCallEventAction")
void PScriptCallEventAction::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PScriptCallEventAction, m_handler, 0);
}

void PScriptCallEventAction::triggerEvent(const PEventData& event) {
    PScripting::PScheduler* scheduler = PEventConnectorComponent::GetScheduler();
    const char* name = event.getEventName();
    if (scheduler == nullptr) {
        logPrintf(3,
                  "No scheduler is set; cannot handle event %s.\nPlease ensure that "
                  "PEventConnectorComponent::SetScheduler() is called at before events are triggered.\n",
                  name);
        return;
    }
    PScripting::PScript* script = m_handler.getScript();
    if (script == nullptr) {
        logPrintf(3, "No script set to handle event %s\n", name);
        return;
    }
    const char* entryPoint = m_handler.m_entryPoint.c_str();
    if (entryPoint == nullptr || entryPoint[0] == '\0') {
        logPrintf(3, "No entry point for script %s to handle event %s\n", script->sourceName(), name);
        return;
    }
    // Space is requested by the event's own type, not by PEventData, so that an event of a derived
    // class fits.
    void* aligned = PScripting::allocateEventDataFor(scheduler->getAsyncProcessBuffer(), *event.m_eventType);
    if (aligned == nullptr) {
        logPrintf(3, "Cannot allocate memory for event data in scheduler's async ring buffer; script will not run.\n");
        return;
    }
    PEventData* copy = event.constructInPlace(aligned);
    if (copy == nullptr) {
        logPrintf(3, "Error constructing object when handling event %s with script %s; script will not run.\n", name,
                  script->sourceName());
        return;
    }
    PResult result = event.copyTo(*copy);
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Error %d copying object when handling event %s with script %s; script will not run.\n",
                  static_cast<int>(result), name, script->sourceName());
        // The copy was constructed in ring memory, so its destructor is called by hand; delete
        // would pass that memory to the heap.
        copy->~PEventData();
        return;
    }
    // From here on the copy belongs to the queued call. It is not destroyed here, because the call
    // still needs it after this method returns.
    scheduler->queueEventCall(script, static_cast<PBase*>(copy), const_cast<PClassDescriptor*>(copy->m_eventType),
                              entryPoint, m_handler.getScriptContext());
}

void PScriptCallEventAction::assign(const PScriptCallEventAction& other) {
    // Without this test the string would be assigned from the very buffer it is replacing.
    if (&other == this) {
        return;
    }
    PString::assign(m_handler.m_entryPoint.m_buffer, other.m_handler.m_entryPoint.c_str());
    m_handler.m_handler = other.m_handler.m_handler;
}

PEventAction* PScriptCallEventAction::clone(PCluster* cluster) {
    if (cluster == nullptr) {
        return nullptr;
    }
    PClassDescriptor* descriptor = getStaticClassDescriptor();
    void* basePointer = cluster->create(1, descriptor, 0);
    if (basePointer == nullptr) {
        return nullptr;
    }
    // create gives a base pointer, and objectStart turns it into the start of the object, which
    // this cast expects.
    auto* action = static_cast<PScriptCallEventAction*>(descriptor->objectStart(basePointer));
    // The name is duplicated so that the clone does not point into this action's buffer.
    action->m_handler.m_entryPoint.m_buffer = stringDuplicate(m_handler.m_entryPoint.c_str());
    action->m_handler.m_handler = m_handler.m_handler;
    return action;
}

}  // namespace PEvent
}  // namespace Zizuz
