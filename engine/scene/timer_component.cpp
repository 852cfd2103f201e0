// Timer components counting down in world time.
#include "engine/scene/timer_component.h"

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/component_script_owner.h"

namespace Zizuz {
namespace PGameplay {

namespace {
// Counts a time-out down and, on expiry, sends an event to the entity and queues one script call.
// m_remaining holds the state of the countdown: above 0 it is counting, otherwise idle, and
// binding a script or reset() reloads it from m_timeOut. The script context is either borrowed or
// the timer's own, and the methods that replace it deal with an own one first.
constexpr const char* kTimerElapsed = "TimerElapsed";
}

ZIZUZ_DEFINE_CLASS(PTimerComponent, PClassDescriptorConcrete, PScriptableComponent, "PTimerComponent")
void PTimerComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTimerComponent, m_timeOut, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PTimerComponent::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "cancel", &PTimerComponent::cancel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setContextFromScriptableComponent",
                        &PTimerComponent::setContextFromScriptableComponent);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addEventTypes", &PTimerComponent::addEventTypes);
}

PTimerComponent::~PTimerComponent() {
    // An expiry call still queued would run with a freed owner.
    if (m_scheduler != nullptr) {
        m_scheduler->forgetOwner(static_cast<PBase*>(this));
    }
    releaseOwnScriptContext();
}

// Binding restarts the countdown, even one already under way; a time-out of 0 or less leaves the
// timer idle. The own context gives way before the base class takes over the new one.
PResult PTimerComponent::bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script,
                                    lua_State* context) {
    m_remaining = m_timeOut;
    giveOwnScriptContextWayTo(context);
    return PScriptableComponent::bindScript(scheduler, script, context);
}

PResult PTimerComponent::setScriptContext(lua_State* context) {
    giveOwnScriptContextWayTo(context);
    return PScriptableComponent::setScriptContext(context);
}

// The countdown is not stopped. With scheduler and script still set, a later expiry still sends
// the event, and a persistent script then gets a new context of the timer's own.
void PTimerComponent::unbindScript() {
    releaseOwnScriptContext();
    m_scriptContext = nullptr;
}

PResult PTimerComponent::setContextFromScriptableComponent(PScriptableComponent* component) {
    if (component == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    releaseOwnScriptContext();
    // Read once: a context the other component gets later is not picked up here.
    m_scriptContext = component->getScriptContext();
    return ZE_RESULT_NO_ERROR;
}

void PTimerComponent::addEventTypes(PEvent::PEventHandlerList* handlers, PCluster* cluster) {
    if (handlers != nullptr) {
        handlers->getOrCreateHandler(kTimerElapsed, cluster);
    }
}

PResult PTimerComponent::update(float elapsedSeconds) {
    // Written so that NaN counts as idle.
    if (!(m_remaining > 0.0f)) {
        return ZE_RESULT_NO_ERROR;
    }
    // With 0.2 left, a step of 0.1 leaves 0.1, while a step of 0.2 or 0.5 expires; the excess is
    // dropped.
    if (elapsedSeconds < m_remaining) {
        m_remaining -= elapsedSeconds;
        return ZE_RESULT_NO_ERROR;
    }
    // One shot: stopped before anything below can fail.
    m_remaining = 0.0f;
    // Stopping first also lets a handler call reset() during the dispatch: the new countdown is
    // not overwritten.
    if (PEntity* entity = getEntity()) {
        PEvent::PEventData event;
        event.setEventName(kTimerElapsed);
        event.dispatchToEntity(entity);
    }
    if (m_scheduler == nullptr || m_script == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // Made at the first expiry that needs it and then kept, so later expiries of a persistent
    // script run in the same context. Other scripts are queued with a null context when none was
    // given.
    if (m_scriptContext == nullptr && m_script->m_isPersistent) {
        lua_State* own = PScripting::createScriptContext(m_script);
        if (own == nullptr) {
            return ZE_RESULT_INSUFFICIENT_INFORMATION;
        }
        m_scriptContext = own;
        m_ownsContext = true;
    }
    const char* entry = m_entryPoint.c_str();
    if (entry == nullptr || PScripting::findName(m_script->m_functionNames, entry) < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    return m_scheduler->queueCall(m_script, scriptCallOwnerOf(*this), entry, m_scriptContext);
}

}  // namespace PGameplay
}  // namespace Zizuz
