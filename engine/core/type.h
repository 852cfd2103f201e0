// The type object of every value the reflection can describe, and the global
// type tree in which named types are found by name.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/memory_base.h"
#include "engine/core/red_black_tree.h"
#include "engine/core/result.h"

// The script bridge's context; the reflection only passes it on.
struct lua_State;

namespace Zizuz {

class PClassDescriptor;
class PNamedSemanticDescriptor;

class PType : public PRedBlackTreeNode, public PMemoryBase, public PBase {
public:
    // Turns a pointer to a type stored in a value into a name for storing.
    using GetReferenceName = PResult (*)(PType* referenced, const char** name, std::uint32_t* length);
    // The reverse: turns a stored name back into the type.
    using ResolveReferenceName = PResult (*)(PType** referenced, const char* name);

    PType(const char* name, std::uint32_t size, std::uint32_t alignment);
    // A type still in the tree leaves it, so the tree never holds a destroyed node.
    virtual ~PType();
    PType(const PType&) = delete;
    PType& operator=(const PType&) = delete;

    // Byte-swaps one value in place; false when the type cannot.
    virtual bool endianSwap(void* value, bool direction);
    virtual PClassDescriptor* asClassDescriptor();
    virtual PNamedSemanticDescriptor* asNamedSemanticDescriptor();
    // Script conversions of a value and of a pointer to a value. They belong to
    // the script bridge; here they log that the type cannot convert.
    virtual void getValueFromScriptContext(lua_State* context, void* destination);
    virtual void putValueToScriptContext(lua_State* context, const void* source);
    virtual void getPointerFromScriptContext(lua_State* context, void** pointer);
    virtual void putPointerToScriptContext(lua_State* context, void* const* pointer);

    // h = 1973, then h = h * 33 + (c & 0x1F) for each byte, modulo 2^32.
    static std::uint32_t hashName(const char* name);
    // The type of exactly that name, or null (also for a null name).
    static PType* findType(const char* name);
    // False for a nameless type or when the (hash, name) pair is taken.
    static bool insertIntoTypeTree(PType* type);
    // Unlinks a type whose key is set and clears its hash and key.
    static void removeFromTypeTree(PType* type);
    // "PType", "PClassDescriptor" and the scalar types, in their fixed order.
    static void registerBuiltInTypes();
    static PRedBlackTree& getTypeTree();
    static void setReferenceCallbacks(PType* type, GetReferenceName getter, ResolveReferenceName resolver);
    // The callbacks of the "PType" type.
    static PResult getTypeReferenceName(PType* referenced, const char** name, std::uint32_t* length);
    static PResult resolveTypeReferenceName(PType** referenced, const char* name);

    bool isInTypeTree() const { return m_key != nullptr; }
    const char* displayName() const { return m_name != nullptr ? m_name : "Unnamed"; }

    std::uint32_t m_hash = 0;
    const char* m_key = nullptr;
    const char* m_name;
    std::uint32_t m_size;
    std::uint32_t m_alignment;
    GetReferenceName m_getReferenceName = nullptr;
    ResolveReferenceName m_resolveReferenceName = nullptr;
};

// The type of a pointer to a type ("PType"), stored by the type's name.
PType* getPTypeType();
// The type of an engine result code ("Zizuz::PResult"); in no tree.
PType* getPResultType();

}  // namespace Zizuz
