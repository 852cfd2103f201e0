// The method-call event action: calls a reflected method of an object through
// a call binder when its event fires.
#pragma once

#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/scene/event_action.h"
#include "engine/statemachine/binders/call_binder.h"

namespace Zizuz {
namespace PEvent {

class PMethodCallEventAction : public PEventAction, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PMethodCallEventAction() = default;
    // A clone for the cluster: the binder is copied into it.
    PMethodCallEventAction(const PMethodCallEventAction& source, PCluster& cluster);
    PMethodCallEventAction(const PMethodCallEventAction&) = delete;
    PMethodCallEventAction& operator=(const PMethodCallEventAction&) = delete;
    ~PMethodCallEventAction() override = default;

    const PClassDescriptor* getActionClassDescriptor() const override { return getStaticClassDescriptor(); }
    // Calls the bound method; the event is not passed on. An object argument
    // that is not set stops the call with a warning, as does a failed call.
    void triggerEvent(const PEventData& event) override;
    // A copy in the cluster whose method is bound there again (a warning
    // names a method that cannot be found); null when the cluster is full.
    PEventAction* clone(PCluster* cluster) override;
    // The copy of a script value: the other action's binder settings and its
    // wrappers themselves.
    PResult assign(const PMethodCallEventAction& other) { return m_callBinder.assignShared(other.m_callBinder); }

    PCallBinder m_callBinder;
};

}  // namespace PEvent
}  // namespace Zizuz
