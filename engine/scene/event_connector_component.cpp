// The event connector component.
#include "engine/scene/event_connector_component.h"

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_action.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/event_queue.h"

namespace Zizuz {
namespace PEvent {
namespace {

// Routes events arriving at an entity to the handlers registered under the event's name.
// findConnector locates the component in the entity's component list. From there dispatchEvent
// runs matching handlers at once, while queueEvent gives queueEventCopy one copy per matching
// handler. Both go through m_handlers in array order, and that array may hold null slots. The
// script scheduler is one process-wide pointer shared by all connectors and is null until
// SetScheduler is called.
PScripting::PScheduler* g_scheduler = nullptr;

template <class T>
void deleteThroughCluster(PCluster* cluster, T* object) {
    if (object != nullptr) {
        // The cast hands deleteObject the address of the PBase part, whatever the type of the
        // object.
        cluster->deleteObject(static_cast<PBase*>(object));
    }
}

}  // namespace

PEventConnectorComponent::~PEventConnectorComponent() {
    // Without an owning cluster the handlers and their actions are left alone, and only the array
    // is reset.
    if (m_owningCluster != nullptr) {
        for (PEventHandler* handler : m_handlers) {
            if (handler == nullptr) {
                continue;
            }
            // Actions go first, because deleting a handler does not delete the actions it lists.
            for (PEventAction* action : handler->m_actions) {
                deleteThroughCluster(m_owningCluster, action);
            }
            // Emptied before the handler is destroyed, so that its destructor sees no pointers to
            // deleted actions.
            handler->m_actions.reset();
            deleteThroughCluster(m_owningCluster, handler);
        }
    }
    m_handlers.reset();
    detachFromEntity();
}

PEventHandler* PEventConnectorComponent::getOrCreateHandler(const char* name, PCluster* cluster) {
    // Shares its search and creation with PEventHandlerList, but does not raise m_requestCount.
    return getOrCreateHandlerIn(m_handlers, name, cluster);
}

void PEventConnectorComponent::removeHandler(const char* name, PCluster* cluster) {
    const std::uint32_t count = m_handlers.count();
    std::uint32_t found = 0;
    // The null test comes first, so an empty slot is passed over without reading a name from it.
    while (found < count && (m_handlers[found] == nullptr || !handlerNameMatches(m_handlers[found]->m_eventName, name))) {
        ++found;
    }
    if (found == count) {
        return;
    }
    if (cluster != nullptr) {
        deleteThroughCluster(cluster, m_handlers[found]);
    }
    // Closes the gap and keeps the search order: with handlers A, B, C and B removed, C moves to
    // slot 1 and the count becomes 2.
    for (std::uint32_t index = found + 1; index < count; ++index) {
        m_handlers[index - 1] = m_handlers[index];
    }
    // Taking the last handler out of an owned array resets the array instead of keeping an empty
    // buffer.
    if (count == 1 && m_handlers.isOwned()) {
        m_handlers.reset();
        return;
    }
    // The buffer keeps its size; the count word keeps its ownership bit.
    m_handlers.m_count = (m_handlers.m_count & ~PArray<PEventHandler*>::kCountMask) | (count - 1);
}

void PEventConnectorComponent::dispatchEvent(const PEventData& event) {
    // The count is read again on each pass, so a handler appended by a running action is reached
    // too.
    for (std::uint32_t index = 0; index < m_handlers.count(); ++index) {
        PEventHandler* handler = m_handlers[index];
        if (handler != nullptr && handlerNameMatches(handler->m_eventName, event.m_eventName)) {
            handler->handleEvent(event);
        }
    }
}

PResult PEventConnectorComponent::queueEvent(const PEventData& event) {
    for (PEventHandler* handler : m_handlers) {
        if (handler != nullptr && handlerNameMatches(handler->m_eventName, event.m_eventName)) {
            const PResult result = queueEventCopy(handler, event);
            // Copies queued for earlier handlers stay in the queue when a later one fails.
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    // Also the answer when no handler has the event's name.
    return ZE_RESULT_NO_ERROR;
}

PScripting::PScheduler* PEventConnectorComponent::GetScheduler() {
    return g_scheduler;
}

void PEventConnectorComponent::SetScheduler(PScripting::PScheduler* scheduler) {
    g_scheduler = scheduler;
}

PEventConnectorComponent* PEventConnectorComponent::findConnector(PEntity* entity) {
    if (entity == nullptr) {
        return nullptr;
    }
    const PClassDescriptor* connectorClass = getStaticClassDescriptor();
    for (PComponent* component = entity->m_firstComponent; component != nullptr; component = component->m_next) {
        // Compares for the exact class, so a connector subclass that passes its own descriptor is
        // not found here.
        if (component->m_componentType == connectorClass) {
            return static_cast<PEventConnectorComponent*>(component);
        }
    }
    return nullptr;
}

ZIZUZ_DEFINE_CLASS(PEventConnectorComponent, PClassDescriptorConcrete, PComponent, "PEventConnectorComponent")
void PEventConnectorComponent::describeClass(PClassDescriptor* descriptor) {
    // m_owningCluster is not described to reflection; it is set through setOwningCluster.
    ZIZUZ_DATA_MEMBER(PEventConnectorComponent, m_handlers, 0);
}

}  // namespace PEvent
}  // namespace Zizuz
