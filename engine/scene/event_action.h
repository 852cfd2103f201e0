// Event actions: the abstract unit of reaction that a handler runs for an event.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {

class PCluster;

namespace PEvent {

class PEventData;

class PEventAction : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    virtual ~PEventAction() = default;
    // The class of the concrete action.
    virtual const PClassDescriptor* getActionClassDescriptor() const = 0;
    virtual void triggerEvent(const PEventData& event) = 0;
    // A new action of the same class and settings in the cluster, or null.
    virtual PEventAction* clone(PCluster* cluster) = 0;
};

}  // namespace PEvent
}  // namespace Zizuz
