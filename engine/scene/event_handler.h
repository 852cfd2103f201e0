// Event handlers (an event name and the actions run for it) and the plain
// handler lists through which event sources announce the names they send.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"

namespace Zizuz {

class PCluster;

namespace PEvent {

class PEventAction;
class PEventData;

// A handler without a name text reacts to no event; one named with the
// empty text reacts to events whose name is empty. Case matters.
bool handlerNameMatches(const PString& handlerName, const char* eventName);

class PEventHandler : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PEventHandler() = default;
    // Frees an owned name and an owned action array (not the actions).
    virtual ~PEventHandler();
    // Runs every action in array order; an action appended meanwhile runs too.
    virtual void handleEvent(const PEventData& event);

    // The action at the index, as a PBase; null for an empty slot and for an
    // index at or past the end.
    PBase* getAction(std::uint32_t index) const;
    // The class of that action; null where getAction answers null.
    const PClassDescriptor* getActionClassDescriptor(std::uint32_t index) const;

    PString m_eventName;
    PArray<PEventAction*> m_actions;
    // How often a handler list has handed the handler out.
    std::int32_t m_requestCount = 0;
};

// The first handler of the array with the name, or one created in the
// cluster, named and appended. Null when the cluster cannot create it; a
// created handler that cannot be appended is answered all the same.
PEventHandler* getOrCreateHandlerIn(PArray<PEventHandler*>& handlers, const char* name, PCluster* cluster);

class PEventHandlerList : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PEventHandlerList() = default;
    // Frees an owned handler array, not the handlers.
    virtual ~PEventHandlerList() = default;

    // As the connector's, and counts the request on the handler.
    PEventHandler* getOrCreateHandler(const char* name, PCluster* cluster);

    PArray<PEventHandler*> m_handlers;
};

}  // namespace PEvent
}  // namespace Zizuz
