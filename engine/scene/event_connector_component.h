// The event connector: the component through which an entity reacts to
// events, holding its handlers in the order they are searched.
#pragma once

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/scene/component.h"

namespace Zizuz {

class PCluster;

namespace PScripting {
class PScheduler;
}

namespace PEvent {

class PEventData;
class PEventHandler;

class PEventConnectorComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PEventConnectorComponent() : PComponent(getStaticClassDescriptor()) {}
    // For subclasses, which pass their own class.
    explicit PEventConnectorComponent(const PClassDescriptor* componentType) : PComponent(componentType) {}
    // With an owning cluster, destroys the handlers and their actions through
    // it; then leaves the entity.
    virtual ~PEventConnectorComponent();

    // The first handler of the name, or one created in the cluster and appended.
    virtual PEventHandler* getOrCreateHandler(const char* name, PCluster* cluster);
    // Takes the first handler of the name out of the list, destroying it
    // through the cluster when one is given (its actions are left).
    virtual void removeHandler(const char* name, PCluster* cluster);
    // Every handler of the event's name, in order, handles the event now.
    virtual void dispatchEvent(const PEventData& event);
    // One queued copy per handler of the event's name, in order; the first
    // failure stops and is answered.
    virtual PResult queueEvent(const PEventData& event);

    // The cluster through which the connector destroys its handlers; none
    // after construction.
    void setOwningCluster(PCluster* cluster) { m_owningCluster = cluster; }
    PCluster* getOwningCluster() const { return m_owningCluster; }

    // The script scheduler that script-call actions run on; none at start.
    static PScripting::PScheduler* GetScheduler();
    static void SetScheduler(PScripting::PScheduler* scheduler);

    // The entity's connector: its first component of exactly this class.
    static PEventConnectorComponent* findConnector(PEntity* entity);

    PArray<PEventHandler*> m_handlers;
    PCluster* m_owningCluster = nullptr;
};

}  // namespace PEvent
}  // namespace Zizuz
