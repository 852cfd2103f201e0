// Script methods: their class with the pass that binds loaded entries, and
// the caller that runs a script function. The steps inside script contexts
// keep no object with a destructor: script errors unwind by long jump.
#include "engine/core/scripting/script_method.h"

#include <cstring>
#include <new>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/script_accessors.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/protected_call.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_numbers.h"
#include "engine/core/scripting/varargs_arguments.h"

namespace Zizuz {
namespace PScripting {
namespace {

// One call of a script function in an execution context.
struct PScriptCall {
    PScript* m_script;
    const char* m_entryPoint;
    // The calling context and how many of its values are arguments; null
    // when the arguments come from slots.
    lua_State* m_caller;
    int m_argumentCount;
    // Slot calls: the object, the listed types and their slots, and where the
    // converted result goes.
    void* m_object;
    PType* const* m_argumentTypes;
    const std::uint64_t* m_arguments;
    PType* m_expectedResultType;
    std::uint64_t* m_resultSlot;
    bool m_stored;
};

void logFailedCall(lua_State* context, int status) {
    const char* message = lua_tostring(context, -1);
    logPrintf(3, "execute: lua_pcall failed - error code: %d\n%s\n", status,
              message != nullptr ? message : "(no message)");
    lua_pop(context, 1);
}

// Runs the chunk and pushes the entry point; false with nothing pushed.
bool prepareEntryPoint(lua_State* context, const PScriptCall* call) {
    if (!loadScriptChunk(context, call->m_script)) {
        return false;
    }
    int status = lua_pcall(context, 0, 0, 0);
    if (status != LUA_OK) {
        logFailedCall(context, status);
        return false;
    }
    lua_getglobal(context, call->m_entryPoint);
    if (lua_isnil(context, -1)) {
        lua_pop(context, 1);
        return false;
    }
    return true;
}

// A script-stack call in context; its one result is left on top, none after a failure.
void executeScriptCall(lua_State* context, PScriptCall* call) {
    if (!prepareEntryPoint(context, call)) {
        return;
    }
    int pushed = call->m_argumentCount;
    if (call->m_caller == context) {
        luaL_checkstack(context, pushed, "passing script method arguments");
        for (int index = 1; index <= pushed; ++index) {
            lua_pushvalue(context, index);
        }
    } else if (copyBetweenContexts(call->m_caller, context, 1, call->m_argumentCount, &pushed) != ZE_RESULT_NO_ERROR) {
        lua_pop(context, 1);
        return;
    }
    int status = lua_pcall(context, pushed, 1, 0);
    if (status != LUA_OK) {
        logFailedCall(context, status);
    }
}

int executeScriptCallProtected(lua_State* context) {
    auto* call = static_cast<PScriptCall*>(protectedCallData(context));
    lua_settop(context, 0);
    executeScriptCall(context, call);
    return lua_gettop(context);
}

template <class T>
void storeResult(std::uint64_t* slot, T value) {
    slot[0] = 0;
    std::memcpy(slot + 1, &value, sizeof(value));
}

// Converts and pops the result on top; false for a type it does not know.
bool storeConvertedResult(lua_State* context, PScriptCall* call) {
    PType* type = call->m_expectedResultType;
    std::uint64_t* slot = call->m_resultSlot;
    if (type == PCaller::markReference(getPBaseClassDescriptor())) {
        storeResult(slot, PScriptAccessors::PObjectAccessor<PBase*>::Get(context));
        return true;
    }
    bool known = true;
    if (type == PTypeOf<bool>::get()) {
        storeResult(slot, lua_toboolean(context, -1) != 0);
    } else if (type == PTypeOf<char>::get() || type == PTypeOf<unsigned char>::get()) {
        storeResult(slot, static_cast<std::uint8_t>(toScriptInteger(context, -1)));
    } else if (type == PTypeOf<short>::get() || type == PTypeOf<unsigned short>::get()) {
        storeResult(slot, static_cast<std::uint16_t>(toScriptInteger(context, -1)));
    } else if (type == PTypeOf<int>::get() || type == PTypeOf<unsigned int>::get()) {
        storeResult(slot, static_cast<std::uint32_t>(toScriptInteger(context, -1)));
    } else if (type == PTypeOf<long long>::get() || type == PTypeOf<unsigned long long>::get()) {
        storeResult(slot, static_cast<std::uint64_t>(toScriptInteger(context, -1)));
    } else if (type == PTypeOf<float>::get()) {
        storeResult(slot, toScriptNumber(context, -1));
    } else if (type == PTypeOf<double>::get()) {
        storeResult(slot, static_cast<double>(toScriptNumber(context, -1)));
    } else {
        logPrintf(1, "Unable to get return value context\n");
        known = false;
    }
    lua_pop(context, 1);
    return known;
}

int executeSlotCallProtected(lua_State* context) {
    auto* call = static_cast<PScriptCall*>(protectedCallData(context));
    lua_settop(context, 0);
    if (!prepareEntryPoint(context, call)) {
        return 0;
    }
    pushZizuzObject(context, call->m_object, getPBaseClassDescriptor());
    // A type that cannot cross is passed as nil, so that exactly as many
    // values are pushed as the call is told.
    int pushed = pushArgumentsFromSlots(context, call->m_argumentTypes, call->m_arguments);
    int status = lua_pcall(context, 1 + pushed, 1, 0);
    if (status != LUA_OK) {
        logFailedCall(context, status);
        return 0;
    }
    call->m_stored = storeConvertedResult(context, call);
    return 0;
}

PClassCallableMethodScript* methodAt(PInstanceList* list, std::uint32_t index) {
    void* basePointer = list->getInstance(index);
    if (basePointer == nullptr) {
        return nullptr;
    }
    auto* start = static_cast<unsigned char*>(basePointer) - list->m_class->m_offsetToBase;
    return reinterpret_cast<PClassCallableMethodScript*>(start);
}

bool classHasMethod(PClassDescriptor* owner, const char* name) {
    for (PClassMember* member = owner->m_methods.first(); member != nullptr; member = owner->m_methods.next(member)) {
        if (member->m_name != nullptr && std::strcmp(member->m_name, name) == 0) {
            return true;
        }
    }
    return false;
}

bool constructPlaceholder(void* objectStart) {
    ::new (objectStart) PClassCallableMethodScript(PNullLinks{});
    return true;
}

class PScriptMethodClassDescriptor : public PClassDescriptorWithoutDefaultConstructor<PClassCallableMethodScript> {
public:
    PScriptMethodClassDescriptor(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                                 PInternal::PDescribeClass describe)
        : PClassDescriptorWithoutDefaultConstructor<PClassCallableMethodScript>(name, parent, offsetFromParent,
                                                                                describe, &constructPlaceholder) {}

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        for (std::uint32_t index = 0; index < list->m_count; ++index) {
            if (PClassCallableMethodScript* method = methodAt(list, index)) {
                method->bindLoadedMethod();
            }
        }
        return ZE_RESULT_NO_ERROR;
    }
};

}  // namespace

PClassDescriptor* PClassCallableMethodScript::getStaticClassDescriptor() {
    static PStaticClassRegistration<PScriptMethodClassDescriptor, PClassCallableMethodScript, PClassMember>
        registration("PClassCallableMethodScript", &PClassCallableMethodScript::describeClass);
    return &registration.m_descriptor;
}

void PClassCallableMethodScript::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClassCallableMethodScript, m_script, 0);
    ZIZUZ_DATA_MEMBER(PClassCallableMethodScript, m_nameAsString, 0);
    ZIZUZ_DATA_MEMBER(PClassCallableMethodScript, m_entryPoint, 0);
}

PClassCallableMethodScript::~PClassCallableMethodScript() {
    m_caller = nullptr;
    PString::release(m_nameAsString.m_buffer);
    PString::release(m_entryPoint.m_buffer);
}

void PClassCallableMethodScript::bindLoadedMethod() {
    reset();
    m_name = m_nameAsString.c_str();
    // The entry lives in its cluster: its class must never free it or its name.
    m_flags &= ~kFlagOwnsName;
    if (m_classDescriptor != nullptr && m_name != nullptr && !classHasMethod(m_classDescriptor, m_name)) {
        m_classDescriptor->m_methods.pushBack(this);
    }
    ::new (&m_callerScript) PCallerScript(this);
    m_caller = &m_callerScript;
}

std::int32_t PClassCallableMethodScript::PCallerScript::callFromScript(lua_State* context) {
    const char* entryPoint = m_method != nullptr ? m_method->m_entryPoint.c_str() : nullptr;
    if (entryPoint == nullptr || entryPoint[0] == '\0') {
        return 0;
    }
    int argumentCount = lua_gettop(context);
    PScriptCall call{m_method->m_script, entryPoint, context, argumentCount, nullptr, nullptr, nullptr, nullptr,
                     nullptr, false};
    PScheduler* scheduler = PScheduler::GetCurrentScheduler();
    PPooledScriptContext* pooled = scheduler != nullptr ? scheduler->takePooledContext() : nullptr;
    if (pooled == nullptr) {
        // Errors here unwind to the calling script, which is what it expects.
        executeScriptCall(context, &call);
        return lua_gettop(context) - argumentCount;
    }
    lua_State* execution = pooled->m_context;
    int top = lua_gettop(execution);
    int results = 0;
    int status = callProtected(execution, &executeScriptCallProtected, &call, LUA_MULTRET);
    if (status == LUA_OK) {
        results = lua_gettop(execution) - top;
    } else if (lua_gettop(execution) > top) {
        logFailedCall(execution, status);
    }
    // The pooled context keeps its state until it is taken again, so the
    // result can still be read after it is given back; copying it may raise
    // in the calling context, which must find nothing left to give back.
    scheduler->giveBackPooledContext(pooled);
    int copied = 0;
    if (results == 1) {
        copyBetweenContexts(execution, context, -1, 1, &copied);
    }
    lua_settop(execution, top);
    return copied;
}

bool PClassCallableMethodScript::PCallerScript::callWithVarargs(void* basePointer, PType* expectedResultType,
                                                                void* resultSlot, const std::uint64_t* arguments) {
    if (resultSlot == nullptr || m_method == nullptr) {
        return false;
    }
    auto* slot = static_cast<std::uint64_t*>(resultSlot);
    PType* const* types = nullptr;
    std::memcpy(&types, slot, sizeof(types));
    const char* entryPoint = m_method->m_entryPoint.c_str();
    if (types == nullptr || entryPoint == nullptr || entryPoint[0] == '\0') {
        return false;
    }
    PScheduler* scheduler = PScheduler::GetCurrentScheduler();
    PPooledScriptContext* pooled = scheduler != nullptr ? scheduler->takePooledContext() : nullptr;
    if (pooled == nullptr) {
        return false;
    }
    PScriptCall call{m_method->m_script, entryPoint, nullptr, 0, basePointer, types, arguments, expectedResultType,
                     slot, false};
    lua_State* execution = pooled->m_context;
    int top = lua_gettop(execution);
    int status = callProtected(execution, &executeSlotCallProtected, &call, 0);
    if (status != LUA_OK) {
        if (lua_gettop(execution) > top) {
            logFailedCall(execution, status);
        }
        call.m_stored = false;
    }
    lua_settop(execution, top);
    scheduler->giveBackPooledContext(pooled);
    return call.m_stored;
}

}  // namespace PScripting
}  // namespace Zizuz
