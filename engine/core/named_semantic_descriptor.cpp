// The named-semantic type: its list and its script conversions by name.
#include "engine/core/named_semantic_descriptor.h"

#include "engine/core/log.h"
#include "engine/core/script_hooks.h"

namespace Zizuz {
namespace {

// Null from constant initialisation, before any constructor runs, so a descriptor that is itself a
// static object in another source file can link itself in during start-up.
PNamedSemanticDescriptor* g_firstDescriptor = nullptr;

}  // namespace

PNamedSemanticDescriptor::PNamedSemanticDescriptor(const char* name, std::uint32_t valueSize,
                                                   std::uint32_t valueAlignment, Format format, Parse parse)
    : PType(name, valueSize, valueAlignment), m_format(format), m_parse(parse) {
    // Pushing at the front needs no walk: constructing A, then B, leaves B, A.
    m_nextDescriptor = g_firstDescriptor;
    g_firstDescriptor = this;
}

PNamedSemanticDescriptor::~PNamedSemanticDescriptor() {
    // The walk holds the address of the link, not the element, so the head and a middle element
    // come out the same way. With C, B, A listed, removing B stops at C's link and stores A there.
    for (PNamedSemanticDescriptor** at = &g_firstDescriptor; *at != nullptr; at = &(*at)->m_nextDescriptor) {
        if (*at == this) {
            *at = m_nextDescriptor;
            // Needed after removing the last element: the link is then null, and the loop's step
            // would read through it.
            break;
        }
    }
}

PNamedSemanticDescriptor* PNamedSemanticDescriptor::getFirst() {
    return g_firstDescriptor;
}

void PNamedSemanticDescriptor::getPointerFromScriptContext(lua_State* context, void** pointer) {
    const PScriptHooks* hooks = getScriptHooks();
    if (hooks == nullptr) {
        PType::getPointerFromScriptContext(context, pointer);
        return;
    }
    const char* name = hooks->popString(context);
    void* value = nullptr;
    // A null name skips the parse and leaves the value null without a warning; only a name that
    // was given and not found is logged.
    if (name != nullptr && m_parse(name, &value) != ZE_RESULT_NO_ERROR) {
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
    const char* name = nullptr;
    std::uint32_t length = 0;
    if (*pointer != nullptr && m_format(*pointer, &name, &length) != ZE_RESULT_NO_ERROR) {
        // Forget whatever a failed format wrote, so a failure crosses the same way as a null
        // pointer.
        name = nullptr;
    }
    hooks->pushString(context, name);
}

}  // namespace Zizuz
