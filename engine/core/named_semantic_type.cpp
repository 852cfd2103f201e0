// The named-semantic descriptor base, its list, its script conversions by name
// and the shared resolver.
#include "engine/core/named_semantic_type.h"

#include "engine/core/log.h"
#include "engine/core/script_hooks.h"

namespace Zizuz {

// The two callbacks are how stored data names a value and finds it again; the script conversions
// below go through the virtual getValueName and findValue instead.
PNamedSemanticDescriptor::PNamedSemanticDescriptor(const char* name, std::uint32_t valueSize,
                                                   std::uint32_t valueAlignment, GetReferenceName getter,
                                                   ResolveReferenceName resolver)
    : PType(name, valueSize, valueAlignment) {
    setReferenceCallbacks(this, getter, resolver);
    // The first call builds the list inside this constructor, so for static descriptors the list
    // is complete first and, as statics die in reverse order, is destroyed last.
    getDescriptorList().pushFront(this);
}

PNamedSemanticDescriptor::~PNamedSemanticDescriptor() {
    PSimpleDoubleListElement<PNamedSemanticDescriptor>::unlink();
}

PSimpleDoubleList<PNamedSemanticDescriptor>& PNamedSemanticDescriptor::getDescriptorList() {
    // Built before the first descriptor, so it outlives them all at exit.
    static PSimpleDoubleList<PNamedSemanticDescriptor> list;
    return list;
}

void PNamedSemanticDescriptor::getPointerFromScriptContext(lua_State* context, void** pointer) {
    const PScriptHooks* hooks = getScriptHooks();
    if (hooks == nullptr) {
        PType::getPointerFromScriptContext(context, pointer);
        return;
    }
    const char* name = hooks->popString(context);
    // In the form whose set grows by name, findValue may add the name as a new value, so a script
    // can extend the set here and the warning then means that no value could be made.
    void* value = name != nullptr ? findValue(name) : nullptr;
    if (name != nullptr && value == nullptr) {
        logPrintf(1, "'%s' is not a value of '%s'\n", name, displayName());
    }
    *pointer = value;
}

void PNamedSemanticDescriptor::putPointerToScriptContext(lua_State* context, void* const* pointer) {
    const PScriptHooks* hooks = getScriptHooks();
    if (hooks == nullptr) {
        PType::putPointerToScriptContext(context, pointer);
        return;
    }
    hooks->pushString(context, getValueName(*pointer));
}

// The output carries the value's address under a type pointer. It is not a type object and must
// only be stored or converted back, as the getter callback does. A null descriptor ends like an
// unknown name.
PResult resolveNamedValue(PNamedSemanticDescriptor* descriptor, PType** value, const char* name) {
    void* found = descriptor != nullptr ? descriptor->findValue(name) : nullptr;
    *value = static_cast<PType*>(found);
    return found != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

// Both texts must be non-null. Only A to Z are folded, whatever the locale; other bytes must match
// exactly. For "Ab" and "abc" the third round compares the terminator with 'c' and returns false,
// so neither text is read past its end.
bool namesEqualIgnoringCase(const char* a, const char* b) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; };
    for (;; ++a, ++b) {
        unsigned char left = fold(static_cast<unsigned char>(*a));
        if (left != fold(static_cast<unsigned char>(*b))) {
            return false;
        }
        if (left == '\0') {
            return true;
        }
    }
}

}  // namespace Zizuz
