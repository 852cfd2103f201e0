// The event action that runs a script entry point for an event: a copy of the
// event goes into the scheduler's ring and the call is queued with it.
#pragma once

#include "engine/core/scripting/script_callback_handler.h"
#include "engine/scene/event_action.h"

namespace Zizuz {
namespace PEvent {

class PScriptCallEventAction : public PEventAction {
    ZIZUZ_REFLECTED_CLASS();

    const PClassDescriptor* getActionClassDescriptor() const override { return getStaticClassDescriptor(); }
    // Needs the connector's scheduler, a script with an entry point and room
    // in the scheduler's ring; each lack is logged and nothing runs.
    void triggerEvent(const PEventData& event) override;
    // The same entry point (a copy of its name), script and context.
    PEventAction* clone(PCluster* cluster) override;
    // The copy of a script value: an owned copy of the entry point (the old
    // one stays when memory runs short) and the same target.
    void assign(const PScriptCallEventAction& other);

    PScripting::PScriptCallbackHandler m_handler;
};

}  // namespace PEvent
}  // namespace Zizuz
