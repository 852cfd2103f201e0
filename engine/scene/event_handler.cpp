// Event handlers and handler lists.
#include "engine/scene/event_handler.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/event_action.h"
#include "engine/scene/event_data.h"

namespace Zizuz {
namespace PEvent {

// Matches events to handlers by name and runs the actions of a handler. getOrCreateHandlerIn is
// the shared search-or-create step behind both the connector and PEventHandlerList; the list
// version also counts requests. Actions are held as plain pointers, which the handler runs but
// does not delete.
bool handlerNameMatches(const PString& handlerName, const char* eventName) {
    const char* own = handlerName.c_str();
    return own != nullptr && eventName != nullptr && std::strcmp(own, eventName) == 0;
}

PEventHandler::~PEventHandler() {
    // Releases the name only; the actions stay with whoever deletes them, such as the connector's
    // destructor.
    PString::release(m_eventName.m_buffer);
}

void PEventHandler::handleEvent(const PEventData& event) {
    // Indexing with a fresh count, rather than holding an iterator, allows an action to append to
    // the array while it runs.
    for (std::uint32_t index = 0; index < m_actions.count(); ++index) {
        if (PEventAction* action = m_actions[index]) {
            action->triggerEvent(event);
        }
    }
}

PBase* PEventHandler::getAction(std::uint32_t index) const {
    // The index is unsigned, so a negative script value converted to it becomes large and fails
    // this test.
    return index < m_actions.count() ? m_actions[index] : nullptr;
}

const PClassDescriptor* PEventHandler::getActionClassDescriptor(std::uint32_t index) const {
    const PEventAction* action = index < m_actions.count() ? m_actions[index] : nullptr;
    return action != nullptr ? action->getActionClassDescriptor() : nullptr;
}

PEventHandler* getOrCreateHandlerIn(PArray<PEventHandler*>& handlers, const char* name, PCluster* cluster) {
    // The first match wins, so a second handler of the same name is not returned. A null name
    // matches nothing.
    for (PEventHandler* handler : handlers) {
        if (handler != nullptr && handlerNameMatches(handler->m_eventName, name)) {
            return handler;
        }
    }
    // With a null cluster this is a pure lookup that answers null when the name is absent.
    if (cluster == nullptr) {
        return nullptr;
    }
    PClassDescriptor* descriptor = PEventHandler::getStaticClassDescriptor();
    void* basePointer = cluster->create(1, descriptor, 0);
    if (basePointer == nullptr) {
        return nullptr;
    }
    // create returns a base pointer; the descriptor converts it to the start of the object before
    // the cast.
    auto* handler = static_cast<PEventHandler*>(descriptor->objectStart(basePointer));
    PString::assign(handler->m_eventName.m_buffer, name);
    handlers.pushBack(handler);
    return handler;
}

PEventHandler* PEventHandlerList::getOrCreateHandler(const char* name, PCluster* cluster) {
    PEventHandler* handler = getOrCreateHandlerIn(m_handlers, name, cluster);
    // Counts found and newly created handlers alike, so a new one starts at 1 after its first
    // request.
    if (handler != nullptr) {
        handler->m_requestCount += 1;
    }
    return handler;
}

ZIZUZ_DEFINE_CLASS(PEventHandler, PClassDescriptorConcrete, PBase, "PEventHandler")
void PEventHandler::describeClass(PClassDescriptor* descriptor) {
    // m_requestCount is not registered, so reflection does not see it.
    ZIZUZ_DATA_MEMBER(PEventHandler, m_eventName, 0);
    ZIZUZ_DATA_MEMBER(PEventHandler, m_actions, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAction", &PEventHandler::getAction);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getActionClassDescriptor", &PEventHandler::getActionClassDescriptor);
}

ZIZUZ_DEFINE_CLASS(PEventHandlerList, PClassDescriptorConcrete, PBase, "PEventHandlerList")
void PEventHandlerList::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PEventHandlerList, m_handlers, 0);
}

}  // namespace PEvent
}  // namespace Zizuz
