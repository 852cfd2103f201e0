// Scripted components on the scheduler.
#include "engine/scene/scripted_component.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "engine/scene/component_script_owner.h"

namespace Zizuz {
namespace PGameplay {

// Ties a script to the scheduler for one component: starting it schedules the entry point and
// queues the load call, and stopping it makes the unload call, unschedules the entry point and
// lets go of a context the component owns. The scheduler, script, entry point name and context are
// shared by these methods, and m_running tells whether the entry point is currently meant to run.
// Binding has to come before suspend and resume, which refuse an unwired component.
ZIZUZ_DEFINE_CLASS(PScriptedComponent, PClassDescriptorConcrete, PScriptableComponent, "PScriptedComponent")
void PScriptedComponent::describeClass(PClassDescriptor* descriptor) {
    // These four settings are reflected; m_running is not among them, because starting, stopping,
    // suspending and resuming set it.
    ZIZUZ_DATA_MEMBER(PScriptedComponent, m_onLoadEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PScriptedComponent, m_onUnloadEntryPoint, 0);
    ZIZUZ_DATA_MEMBER(PScriptedComponent, m_executionInterval, 0);
    ZIZUZ_DATA_MEMBER(PScriptedComponent, m_suspendOnInitialization, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "suspendScript", &PScriptedComponent::suspendScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "resumeScript", &PScriptedComponent::resumeScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getIsRunning", &PScriptedComponent::getIsRunning);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getIsPersistent", &PScriptedComponent::getIsPersistent);
}

PScriptedComponent::~PScriptedComponent() {
    // Kept in a local because unbinding forgets the member, and forgetOwner below still needs it.
    PScripting::PScheduler* scheduler = m_scheduler;
    // During destruction this virtual call resolves to this class's version, so an override in a
    // subclass does not run here.
    unbindScript();
    // A load call still queued in a pooled context would run with a freed owner.
    if (scheduler != nullptr) {
        scheduler->forgetOwner(static_cast<PBase*>(this));
    }
    PString::release(m_onLoadEntryPoint.m_buffer);
    PString::release(m_onUnloadEntryPoint.m_buffer);
}

// False for a null or empty name and without a script, so callers can use it as the only guard
// before handing an optional entry point to the scheduler.
bool PScriptedComponent::scriptHas(const PString& name) const {
    const char* text = name.c_str();
    return text != nullptr && text[0] != '\0' && m_script != nullptr &&
           PScripting::findName(m_script->m_functionNames, text) >= 0;
}

PResult PScriptedComponent::bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script,
                                       lua_State* context) {
    // Comes before the base call, which stores a non-null context over the pointer to the
    // component's own one.
    giveOwnScriptContextWayTo(context);
    PScriptableComponent::bindScript(scheduler, script, context);
    return startScript(context);
}

PResult PScriptedComponent::startScript(lua_State* context) {
    if (m_scheduler == nullptr || m_script == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // Repeated here because startScript is public and can be called without bindScript.
    giveOwnScriptContextWayTo(context);
    if (context != nullptr) {
        m_scriptContext = context;
    }
    // Only a persistent script started without a context gets one of its own; a context passed in
    // takes precedence.
    if (context == nullptr && m_script->m_isPersistent) {
        if (m_ownsContext && m_scriptContext != nullptr) {
            // Leaving here keeps a second start from scheduling the entry point twice or queueing
            // the load call again.
            return ZE_RESULT_NO_ERROR;
        }
        lua_State* own = PScripting::createScriptContext(m_script);
        if (own == nullptr) {
            return ZE_RESULT_INSUFFICIENT_INFORMATION;
        }
        m_scriptContext = own;
        m_ownsContext = true;
    }
    // Stays at this failure when the script lacks the entry point, yet the load entry point is
    // still queued below.
    PResult result = ZE_RESULT_INSUFFICIENT_INFORMATION;
    auto* ownClass = const_cast<PClassDescriptor*>(m_componentType);
    if (scriptHas(m_entryPoint)) {
        result = m_scheduler->addScript(m_script, static_cast<PBase*>(this), ownClass, m_entryPoint.c_str(),
                                        m_executionInterval, m_scriptContext);
    }
    if (scriptHas(m_onLoadEntryPoint)) {
        PResult queued = m_scheduler->queueCall(m_script, scriptCallOwnerOf(*this), m_onLoadEntryPoint.c_str(),
                                                  m_scriptContext);
        if (queued != ZE_RESULT_NO_ERROR) {
            return queued;
        }
    }
    if (result == ZE_RESULT_NO_ERROR) {
        m_running = true;
    }
    // The entry is scheduled first and then set to interval 0, so it stays known to the scheduler
    // and resumeScript only has to restore the interval.
    if (m_suspendOnInitialization && m_running) {
        m_scheduler->setExecutionInterval(m_script, static_cast<PBase*>(this), m_entryPoint.c_str(), 0);
        m_running = false;
    }
    return result;
}

void PScriptedComponent::unbindScript() {
    stopScript();
    // Must follow stopScript, which needs the scheduler and script to make the unload call and
    // unschedule the entry point.
    PScriptableComponent::unbindScript();
}

PResult PScriptedComponent::setScriptContext(lua_State* context) {
    if (context == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Worked out before m_scriptContext is overwritten; afterwards the two pointers would always
    // be equal.
    const bool replacesOwn = m_ownsContext && context != m_scriptContext;
    giveOwnScriptContextWayTo(context);
    m_scriptContext = context;
    // Closing its own context took the scheduled entry with it.
    if (replacesOwn && m_running && m_scheduler != nullptr && scriptHas(m_entryPoint)) {
        return m_scheduler->addScript(m_script, static_cast<PBase*>(this), const_cast<PClassDescriptor*>(m_componentType),
                                      m_entryPoint.c_str(), m_executionInterval, m_scriptContext);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PScriptedComponent::stopScript() {
    if (m_scheduler == nullptr || m_script == nullptr) {
        // Its script was taken away while it ran: nothing else closes the context.
        releaseOwnScriptContext();
        return ZE_RESULT_NO_ERROR;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    auto* ownClass = const_cast<PClassDescriptor*>(m_componentType);
    // The unload call runs in m_scriptContext, so it has to precede the release of an owned
    // context.
    if (scriptHas(m_onUnloadEntryPoint)) {
        result = m_scheduler->callEntryPoint(m_script, static_cast<PBase*>(this), ownClass,
                                             m_onUnloadEntryPoint.c_str(), m_scriptContext);
    }
    if (m_scheduler->isScriptScheduled(m_script, static_cast<PBase*>(this), m_entryPoint.c_str())) {
        // When the entry point was scheduled, this result replaces that of the unload call.
        result = m_scheduler->removeScript(m_script, static_cast<PBase*>(this), m_entryPoint.c_str());
    }
    releaseOwnScriptContext();
    m_running = false;
    return result;
}

namespace {

// Both empty, or the same text.
bool sameName(const PString& a, const PString& b) {
    // A null text counts as empty, since strcmp must not be given null.
    const char* x = a.c_str() != nullptr ? a.c_str() : "";
    const char* y = b.c_str() != nullptr ? b.c_str() : "";
    return std::strcmp(x, y) == 0;
}

// Compares text only: with an old default of "update", a name "update" is released however it was
// set, while "tick" stays.
void dropIfDefault(PString& name, const PString& oldDefault) {
    if (sameName(name, oldDefault)) {
        PString::release(name.m_buffer);
    }
}

}  // namespace

// Only swaps the pointer and clears names; it neither stops the old script nor starts the new one.
// Setting the same script again, or a first one, leaves the names alone.
PResult PScriptedComponent::setScript(PScripting::PScript* script) {
    PScripting::PScript* old = m_script;
    m_script = script;
    if (old != nullptr && old != script) {
        dropIfDefault(m_entryPoint, old->m_defaultEntryPoint);
        dropIfDefault(m_onLoadEntryPoint, old->m_onLoadEntryPoint);
        dropIfDefault(m_onUnloadEntryPoint, old->m_onUnloadEntryPoint);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PScriptedComponent::suspendScript() {
    if (m_scheduler == nullptr || m_script == nullptr || !m_running) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    m_running = false;
    // Interval 0 suspends the entry without removing it.
    return m_scheduler->setExecutionInterval(m_script, static_cast<PBase*>(this), m_entryPoint.c_str(), 0);
}

PResult PScriptedComponent::resumeScript() {
    if (m_scheduler == nullptr || m_script == nullptr || m_running) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    m_running = true;
    // As when it was scheduled: below 2 runs every frame.
    std::uint32_t interval = m_executionInterval < 2 ? 1 : m_executionInterval;
    return m_scheduler->setExecutionInterval(m_script, static_cast<PBase*>(this), m_entryPoint.c_str(), interval);
}

// Any context, given or owned, makes this true, even when the script's own setting is false.
bool PScriptedComponent::getIsPersistent() const {
    if (m_scriptContext != nullptr) {
        return true;
    }
    return m_script != nullptr && m_script->m_isPersistent;
}

}  // namespace PGameplay
}  // namespace Zizuz
