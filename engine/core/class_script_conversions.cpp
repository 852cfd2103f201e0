// Object references between native memory and scripts, through the bridge.
#include "engine/core/class_script_conversions.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/script_hooks.h"

namespace Zizuz {
namespace PInternal {
namespace {

// Passes object references between native code and Lua through the hooks that getScriptHooks
// returns, falling back to the base PType operations when there are none. A native address gains
// the class's m_offsetToBase before it is pushed, so with an offset of 8 an object at 0x1000 goes
// out as 0x1008, while null stays null instead of becoming the address 8. The pointer and
// reference forms test for the hooks first and then share the object accessors and
// pushObjectToScript.
void* basePointerOf(PClassDescriptor* descriptor, const void* object) {
    if (object == nullptr) {
        return nullptr;
    }
    return const_cast<unsigned char*>(static_cast<const unsigned char*>(object)) + descriptor->m_offsetToBase;
}

}  // namespace

void* getObjectPointerFromScript(PClassDescriptor* descriptor, lua_State* context) {
    const PScriptHooks* hooks = getScriptHooks();
    if (hooks == nullptr) {
        // The PType:: prefix calls the base version without virtual dispatch, so an override that
        // forwards here is not entered again.
        descriptor->PType::getPointerFromScriptContext(context, nullptr);
        return nullptr;
    }
    return hooks->getObjectPointer(context, descriptor);
}

void* getObjectReferenceFromScript(PClassDescriptor* descriptor, lua_State* context) {
    const PScriptHooks* hooks = getScriptHooks();
    if (hooks == nullptr) {
        descriptor->PType::getValueFromScriptContext(context, nullptr);
        return nullptr;
    }
    return hooks->getObjectReference(context, descriptor);
}

void pushObjectToScript(PClassDescriptor* descriptor, lua_State* context, const void* object) {
    const PScriptHooks* hooks = getScriptHooks();
    if (hooks == nullptr) {
        descriptor->PType::putPointerToScriptContext(context, nullptr);
        return;
    }
    hooks->pushObject(context, basePointerOf(descriptor, object), descriptor);
}

void getClassPointerFromScript(PClassDescriptor* descriptor, lua_State* context, void** pointer) {
    // Tested here as well, so that the base operation gets the caller's pointer and not the null
    // that getObjectPointerFromScript would pass.
    if (getScriptHooks() == nullptr) {
        descriptor->PType::getPointerFromScriptContext(context, pointer);
        return;
    }
    *pointer = getObjectPointerFromScript(descriptor, context);
}

void putClassPointerToScript(PClassDescriptor* descriptor, lua_State* context, void* const* pointer) {
    if (getScriptHooks() == nullptr) {
        descriptor->PType::putPointerToScriptContext(context, pointer);
        return;
    }
    // The slot itself must exist once hooks are installed, since it is read here; the pointer
    // inside it may be null.
    pushObjectToScript(descriptor, context, *pointer);
}

void putClassReferenceToScript(PClassDescriptor* descriptor, lua_State* context, const void* source) {
    if (getScriptHooks() == nullptr) {
        descriptor->PType::putValueToScriptContext(context, source);
        return;
    }
    pushObjectToScript(descriptor, context, source);
}

}  // namespace PInternal
}  // namespace Zizuz
