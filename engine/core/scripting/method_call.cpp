// The closure that calls a method or static function entry from a script,
// and what it resolves once for all its calls.
#include "engine/core/scripting/method_call.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_member.h"
#include "engine/core/script_hooks.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_value_bridge.h"
#include "engine/core/type_default.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Registry key of the context's table of closures, one per entry: a lookup
// hands out the same closure instead of building a new one each time.
const char kClosureCacheKey = 0;

// The first upvalue of a closure: the entry, and what the closure resolves
// once for every later call. The second keeps the metatable of engine objects
// alive, so that its address stays its own.
struct PResolvedMethod {
    PClassMethod* m_entry;
    PCaller* m_caller;
    PType* const* m_types;
    int m_listed;
    // For a method of an engine class whose parameters and result are
    // numbers, booleans, enumerations or result codes (or no result): the
    // class. Reading such values runs no script code and keeps nothing popped
    // in use, so the closure reads them itself and calls the method through
    // its argument block. Null otherwise.
    PClassDescriptor* m_scalarClass;
    PType* m_resultType;
    const void* m_objectMetatable;
    // Per parameter of a scalar method and for its result: the scalar kind
    // of a plain number or boolean type, which the closure converts through
    // the script hooks itself instead of through the type's virtual
    // conversion (which does the same); kThroughType for result codes.
    std::int8_t m_parameterKinds[LUA_MINSTACK];
    std::int8_t m_resultKind;
};

constexpr std::int8_t kThroughType = -1;

// The scalar kind of a plain scalar type, kThroughType for other types.
template <class T>
bool kindOf(PType* type, std::int8_t& kind) {
    if (type == PTypeDefault<T>::getInstance()) {
        kind = static_cast<std::int8_t>(PScalarTypeName<T>::kKind);
        return true;
    }
    return false;
}

std::int8_t scalarKindOf(PType* type) {
    std::int8_t kind = kThroughType;
    (void)(kindOf<bool>(type, kind) || kindOf<char>(type, kind) || kindOf<unsigned char>(type, kind) ||
           kindOf<short>(type, kind) || kindOf<unsigned short>(type, kind) || kindOf<int>(type, kind) ||
           kindOf<unsigned int>(type, kind) || kindOf<long long>(type, kind) ||
           kindOf<unsigned long long>(type, kind) || kindOf<float>(type, kind) || kindOf<double>(type, kind));
    return kind;
}

// The types a scalar parameter or result is listed with.
bool isScalarType(PType* type) {
    return scalarKindOf(type) != kThroughType || type == getPResultType();
}

PClassDescriptor* scalarMethodClass(PCaller* caller, PType* const* types, int listed) {
    PType* result = caller->getReturnType();
    if (listed < 1 || listed >= LUA_MINSTACK || !PCaller::isReference(types[0]) ||
        (result != nullptr && !isScalarType(result))) {
        return nullptr;
    }
    // Engine classes derive from PBase; their objects cross as engine objects.
    PClassDescriptor* objectClass = PCaller::unmarked(types[0])->asClassDescriptor();
    if (objectClass == nullptr || !PClassDescriptor::derivesFrom(objectClass, getPBaseClassDescriptor())) {
        return nullptr;
    }
    for (int index = 1; index < listed; ++index) {
        if (!isScalarType(types[index])) {
            return nullptr;
        }
    }
    return objectClass;
}

// A method entry, not a static function: its caller reads an object first.
bool isMethodEntry(PClassMethod* entry) {
    PClassDescriptor* owner = entry->m_classDescriptor;
    for (PClassMember* method = owner != nullptr ? owner->m_methods.first() : nullptr; method != nullptr;
         method = owner->m_methods.next(method)) {
        if (method == entry) {
            return true;
        }
    }
    return false;
}

void pushNewClosure(lua_State* context, PClassMethod* entry) {
    luaL_checkstack(context, 3, "pushing a method");
    PCaller* caller = entry->m_caller;
    auto* resolved = static_cast<PResolvedMethod*>(lua_newuserdata(context, sizeof(PResolvedMethod)));
    resolved->m_entry = entry;
    resolved->m_caller = caller;
    resolved->m_types = caller != nullptr ? caller->getArgumentTypes() : nullptr;
    resolved->m_listed = static_cast<int>(PCaller::countTypes(resolved->m_types));
    bool methodOfAnyCount = (entry->m_flags & PClassMember::kFlagAnyArgumentCount) != 0;
    resolved->m_scalarClass = caller != nullptr && !methodOfAnyCount && isMethodEntry(entry)
                                  ? scalarMethodClass(caller, resolved->m_types, resolved->m_listed)
                                  : nullptr;
    resolved->m_resultType = caller != nullptr ? caller->getReturnType() : nullptr;
    resolved->m_resultKind = resolved->m_resultType != nullptr ? scalarKindOf(resolved->m_resultType) : kThroughType;
    for (int index = 0; index < LUA_MINSTACK; ++index) {
        resolved->m_parameterKinds[index] = resolved->m_scalarClass != nullptr && index >= 1 && index < resolved->m_listed
                                                ? scalarKindOf(resolved->m_types[index])
                                                : kThroughType;
    }
    lua_rawgetp(context, LUA_REGISTRYINDEX, kObjectMetatable);
    resolved->m_objectMetatable = lua_istable(context, -1) ? lua_topointer(context, -1) : nullptr;
    lua_pushcclosure(context, &callMethodFromScript, 2);
}

// The base pointer of the engine object at index 1 when it is of the class
// or of one derived from it; otherwise null, and the caller's own reading
// decides (and reports).
void* resolvedObject(lua_State* context, const PResolvedMethod& resolved) {
    // Only full userdata carry the engine objects' own metatable.
    auto* block = static_cast<PZizuzObject*>(lua_touserdata(context, 1));
    if (block == nullptr || lua_getmetatable(context, 1) == 0) {
        return nullptr;
    }
    bool engineObject = lua_topointer(context, -1) == resolved.m_objectMetatable;
    lua_pop(context, 1);
    if (!engineObject) {
        return nullptr;
    }
    if (block->m_classDescriptor == nullptr || block->m_object == nullptr ||
        !PClassDescriptor::derivesFrom(block->m_classDescriptor, resolved.m_scalarClass)) {
        return nullptr;
    }
    return block->m_object;
}

// The parameters from the top of the stack, the last one first, each popped,
// as the caller reads them; then the call and its result.
int callScalarMethod(lua_State* context, const PResolvedMethod& resolved, void* basePointer) {
    std::uint64_t values[LUA_MINSTACK];
    void* arguments[LUA_MINSTACK];
    for (int index = resolved.m_listed - 1; index >= 1; --index) {
        values[index] = 0;
        const std::int8_t kind = resolved.m_parameterKinds[index];
        if (kind != kThroughType) {
            // In place: what the value on top would give, without popping,
            // since nothing below the result is returned.
            readScriptScalar(context, index + 1, static_cast<PScriptScalarKind>(kind), &values[index]);
        } else {
            lua_settop(context, index + 1);
            resolved.m_types[index]->getValueFromScriptContext(context, &values[index]);
        }
        arguments[index - 1] = &values[index];
    }
    std::uint64_t result[2] = {};
    resolved.m_caller->callWithArguments(basePointer, arguments, result);
    if (resolved.m_resultType == nullptr) {
        return 0;
    }
    if (resolved.m_resultKind != kThroughType) {
        pushScriptScalar(context, static_cast<PScriptScalarKind>(resolved.m_resultKind), result);
    } else {
        resolved.m_resultType->putValueToScriptContext(context, result);
    }
    return 1;
}

}  // namespace

void pushMethodClosure(lua_State* context, PClassMethod* entry) {
    luaL_checkstack(context, 4, "pushing a method");
    lua_rawgetp(context, LUA_REGISTRYINDEX, &kClosureCacheKey);
    if (!lua_istable(context, -1)) {
        lua_pop(context, 1);
        lua_newtable(context);
        lua_pushvalue(context, -1);
        lua_rawsetp(context, LUA_REGISTRYINDEX, &kClosureCacheKey);
    }
    lua_rawgetp(context, -1, entry);
    if (lua_isnil(context, -1)) {
        lua_pop(context, 1);
        pushNewClosure(context, entry);
        lua_pushvalue(context, -1);
        lua_rawsetp(context, -3, entry);
    }
    lua_remove(context, -2);
}

int callMethodFromScript(lua_State* context) {
    const auto* resolved = static_cast<const PResolvedMethod*>(lua_touserdata(context, lua_upvalueindex(1)));
    PClassMethod* entry = resolved != nullptr ? resolved->m_entry : nullptr;
    if (entry == nullptr || entry->m_caller == nullptr) {
        return 0;
    }
    PCaller* caller = entry->m_caller;
    if ((entry->m_flags & PClassMember::kFlagAnyArgumentCount) == 0) {
        // Surplus arguments go; missing ones read as nil.
        bool current = resolved->m_caller == caller;
        int listed = current ? resolved->m_listed : static_cast<int>(PCaller::countTypes(caller->getArgumentTypes()));
        lua_settop(context, listed);
        if (current && resolved->m_scalarClass != nullptr && resolved->m_objectMetatable != nullptr &&
            isScriptBridgeInstalled()) {
            if (void* basePointer = resolvedObject(context, *resolved)) {
                return callScalarMethod(context, *resolved, basePointer);
            }
        }
        // The caller pops each argument as it reads it. Copies below them keep
        // popped strings, Vectors and Matrices alive until the call returns,
        // since the callee may still use their data.
        luaL_checkstack(context, listed, "calling a method");
        for (int index = 1; index <= listed; ++index) {
            lua_pushvalue(context, index);
        }
    }
    return caller->callFromScript(context);
}

}  // namespace PScripting
}  // namespace Zizuz
