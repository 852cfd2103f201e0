// Scriptable components: wiring, entry points and script reload. The reload
// steps inside the script context keep no object with a destructor: script
// errors unwind through them by long jump.
#include "engine/scene/scriptable_component.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/string_reflection.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/protected_call.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/scripting/script_context.h"

namespace Zizuz {
namespace PGameplay {
namespace {

using PScripting::PScript;

// Wires a component to its scheduler, script and context, and handles the replacement of its
// script. The three are plain pointers; only a context flagged as the component's own is ever
// closed here, by releaseOwnScriptContext. On a reload the old script's "onReload" runs in a
// protected call, and the wiring is dropped unless it returns true. The first request for the
// class descriptor also installs a supplier, through which callback handlers get a component's
// script and context.
PScriptableComponent* componentOf(PBase* object) {
    return static_cast<PScriptableComponent*>(static_cast<PComponent*>(object));
}

// Callback handlers that name a scriptable component use its script and context.
const PScripting::PScriptSupplier kScriptableComponents{
    &PScriptableComponent::getStaticClassDescriptor,
    [](PBase* object) { return componentOf(object)->getScript(); },
    [](PBase* object) { return componentOf(object)->getScriptContext(); },
};

// Carries the arguments of callOnReload through the protected call's single data pointer. It lives
// on reloadScript's stack, which outlasts the call.
struct PReloadCall {
    PScriptableComponent* m_component;
    PScript* m_newScript;
    PString* m_sourceCopy;
};

void pushString(lua_State* context, PString* string) {
    // The object is pushed by its base address. For the string that address is worked out from the
    // offset in its class descriptor, where callOnReload can use a static_cast for the component.
    PClassDescriptor* stringClass = PClassOf<PString>::get();
    PScripting::pushZizuzObject(context, reinterpret_cast<unsigned char*>(string) + stringClass->m_offsetToBase, stringClass);
}

// onReload(component, new source name, copy of it); one result.
int callOnReload(lua_State* context) {
    auto* call = static_cast<PReloadCall*>(PScripting::protectedCallData(context));
    // The call data is fetched before this line empties the stack, so the order of the two
    // matters.
    lua_settop(context, 0);
    lua_getglobal(context, "onReload");
    PScriptableComponent* component = call->m_component;
    PScripting::pushZizuzObject(context, static_cast<PBase*>(component), const_cast<PClassDescriptor*>(component->m_componentType));
    pushString(context, &call->m_newScript->m_sourceName);
    pushString(context, call->m_sourceCopy);
    // A failed call leaves its message on the stack, and lua_error raises it again so that
    // reloadScript receives it. lua_error does not return.
    return lua_pcall(context, 3, 1, 0) == LUA_OK ? 1 : lua_error(context);
}

}  // namespace

PClassDescriptor* PScriptableComponent::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorAbstract<PScriptableComponent>, PScriptableComponent, PComponent>
        registration("PScriptableComponent", &PScriptableComponent::describeClass);
    // The static makes this run once, on the first request. The supplier holds this function's
    // address, so setScriptSupplier must not call it while the static is still being initialized.
    static const bool supplying = [] {
        PScripting::setScriptSupplier(&kScriptableComponents);
        return true;
    }();
    (void)supplying;
    return &registration.m_descriptor;
}

void PScriptableComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PScriptableComponent, m_entryPoint, 0);
    ZIZUZ_DATA_MEMBER(PScriptableComponent, m_script, 0);
}

// m_ownsContext is not looked at here, so a derived class has to close a context of its own before
// this destructor runs.
PScriptableComponent::~PScriptableComponent() {
    m_scheduler = nullptr;
    m_script = nullptr;
    m_scriptContext = nullptr;
    PString::release(m_entryPoint.m_buffer);
}

void PScriptableComponent::releaseOwnScriptContext() {
    if (!m_ownsContext) {
        return;
    }
    if (m_scheduler != nullptr) {
        m_scheduler->closeContext(m_scriptContext);
    } else {
        PScripting::destroyScriptContext(m_scriptContext);
    }
    // Pointer and flag are cleared together, so a second call returns at the first test.
    m_scriptContext = nullptr;
    m_ownsContext = false;
}

// With an own context A, passing null or A changes nothing, while passing B closes A. It has to
// run before B is stored, or the two would compare equal and A would stay open.
void PScriptableComponent::giveOwnScriptContextWayTo(lua_State* context) {
    if (context != nullptr && context != m_scriptContext) {
        releaseOwnScriptContext();
    }
}

// Null means "leave as it is", so this cannot clear a pointer; unbindScript does that.
PResult PScriptableComponent::bindScript(PScripting::PScheduler* scheduler, PScript* script, lua_State* context) {
    if (scheduler != nullptr) {
        m_scheduler = scheduler;
    }
    if (script != nullptr) {
        m_script = script;
    }
    if (context != nullptr) {
        m_scriptContext = context;
    }
    return ZE_RESULT_NO_ERROR;
}

void PScriptableComponent::unbindScript() {
    m_scheduler = nullptr;
    m_script = nullptr;
    m_scriptContext = nullptr;
}

PResult PScriptableComponent::setScheduler(PScripting::PScheduler* scheduler) {
    if (scheduler == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    m_scheduler = scheduler;
    return ZE_RESULT_NO_ERROR;
}

PResult PScriptableComponent::setScript(PScript* script) {
    m_script = script;
    return ZE_RESULT_NO_ERROR;
}

PResult PScriptableComponent::setScriptContext(lua_State* context) {
    if (context == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    m_scriptContext = context;
    return ZE_RESULT_NO_ERROR;
}

PResult PScriptableComponent::setEntryPoint(const char* name) {
    // Null and empty names skip the lookup, and so does any name while no script is set. setScript
    // does not check the name again later.
    if (m_script != nullptr && name != nullptr && name[0] != '\0' &&
        PScripting::findName(m_script->m_functionNames, name) < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    return PString::assign(m_entryPoint.m_buffer, name);
}

void PScriptableComponent::reloadScript(PScript* newScript) {
    if (newScript == nullptr) {
        return;
    }
    logPrintf(0, "PScriptableComponent::reloadScript %s (for %s)\n", newScript->sourceName(),
              m_script != nullptr ? m_script->sourceName() : "no script");
    // Kept in a local because "onReload" may rewire the component; the stack to restore is still
    // this context's.
    lua_State* context = m_scriptContext;
    if (context == nullptr) {
        return;
    }
    bool handled = false;
    // The old script is asked, since it is the one that has to hand over.
    if (m_script != nullptr && PScripting::findName(m_script->m_functionNames, "onReload") >= 0) {
        PString copy;
        copy.m_buffer = stringDuplicate(newScript->m_sourceName.c_str());
        PReloadCall call{this, newScript, &copy};
        int top = lua_gettop(context);
        // Script errors end inside the protected call and come back as a status, so the stack
        // reset and the string's release below are still reached.
        int status = PScripting::callProtected(context, &callOnReload, &call, 1);
        if (status != LUA_OK) {
            const char* message = lua_tostring(context, -1);
            logPrintf(3, "execute: lua_pcall failed - error code: %d\n%s\n", status,
                      message != nullptr ? message : "(no message)");
        } else {
            // Only a real boolean true counts. A returned 1 or a string is true to Lua but leaves
            // the reload unhandled.
            handled = lua_isboolean(context, -1) && lua_toboolean(context, -1) != 0;
        }
        lua_settop(context, top);
        PString::release(copy.m_buffer);
    }
    if (!handled) {
        // Both calls are virtual, so a derived class's versions run. In this class the second one
        // stores nothing, and the new script is not bound by this method in either case.
        unbindScript();
        bindScript(nullptr, nullptr, nullptr);
    }
}

}  // namespace PGameplay
}  // namespace Zizuz
