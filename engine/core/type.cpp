// The type record, its default operations and the two special types.
#include "engine/core/type.h"

#include <cstring>
#include <type_traits>

#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/core/type_default.h"

namespace Zizuz {

// Supplies the behaviour that concrete types inherit unless they override it: the descriptor casts
// yield null, byte swapping reports false and the script conversions only log. It also turns
// pointers to types into names and back, through two callbacks that the "PType" type object
// installs on itself. Types unlink themselves from the global tree in their destructor. This
// assertion supports that: a tree without a destructor to run stays usable while static types are
// destroyed at exit, in whatever order that happens.
static_assert(std::is_trivially_destructible_v<PRedBlackTree>,
              "the type tree outlives every type, so types can leave it at exit");

PType::PType(const char* name, std::uint32_t size, std::uint32_t alignment)
    : m_name(name), m_size(size), m_alignment(alignment) {}

PType::~PType() {
    if (isInTypeTree()) {
        removeFromTypeTree(this);
    }
}

bool PType::endianSwap(void*, bool) {
    return false;
}

PClassDescriptor* PType::asClassDescriptor() {
    return nullptr;
}

PNamedSemanticDescriptor* PType::asNamedSemanticDescriptor() {
    return nullptr;
}

void PType::getValueFromScriptContext(lua_State*, void*) {
    logPrintf(3, "Type::getValueFromScriptContext: Not implemented for '%s' type", displayName());
}

void PType::putValueToScriptContext(lua_State*, const void*) {
    logPrintf(3, "Type::putValueToScriptContext: Not implemented for '%s' type", displayName());
}

void PType::getPointerFromScriptContext(lua_State*, void**) {
    logPrintf(3, "Type::getPointerFromScriptContext: Not implemented for '%s' type", displayName());
}

void PType::putPointerToScriptContext(lua_State*, void* const*) {
    logPrintf(3, "Type::putPointerToScriptContext: Not implemented for '%s' type", displayName());
}

void PType::setReferenceCallbacks(PType* type, GetReferenceName getter, ResolveReferenceName resolver) {
    type->m_getReferenceName = getter;
    type->m_resolveReferenceName = resolver;
}

PResult PType::getTypeReferenceName(PType* referenced, const char** name, std::uint32_t* length) {
    if (referenced == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PClassDescriptor* descriptor = referenced->asClassDescriptor();
    // A class created at load is stored as an object of its cluster, not by name.
    if (descriptor != nullptr && (descriptor->m_classFlags & PClassDescriptor::kFlagDynamic) != 0) {
        return ZE_RESULT_NAME_EXISTS;
    }
    *name = referenced->m_name;
    *length = referenced->m_name != nullptr ? static_cast<std::uint32_t>(std::strlen(referenced->m_name)) + 1 : 0;
    // The length includes the terminating zero, so "bool" gives 5. A nameless type also succeeds,
    // with a null name and length 0.
    return ZE_RESULT_NO_ERROR;
}

PResult PType::resolveTypeReferenceName(PType** referenced, const char* name) {
    *referenced = findType(name);
    // The output is overwritten even on a miss, so a failed lookup leaves null there and not the
    // earlier pointer.
    return *referenced != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

void reverseBytes(void* value, std::uint32_t size) {
    auto* bytes = static_cast<unsigned char*>(value);
    // Swaps the outer pair and moves inwards: 01 02 03 04 becomes 04 02 03 01, then 04 03 02 01.
    // The middle byte of an odd size stays put. The size must be at least 1, because size - 1 is
    // unsigned.
    for (std::uint32_t low = 0, high = size - 1; low < high; ++low, --high) {
        unsigned char swapped = bytes[low];
        bytes[low] = bytes[high];
        bytes[high] = swapped;
    }
}

PType* getPTypeType() {
    // A pointer to a type is stored as the type's name.
    struct PPointerToType : PType {
        PPointerToType() : PType("PType", sizeof(PType), 8) {
            setReferenceCallbacks(this, &PType::getTypeReferenceName, &PType::resolveTypeReferenceName);
        }
    };
    static PPointerToType type;
    return &type;
}

PType* getPResultType() {
    // Borrows the size, alignment and conversions of unsigned int under its own name; it is a
    // different object from the "PUInt32" singleton.
    static PTypeDefault<unsigned int> type("Zizuz::PResult");
    return &type;
}

}  // namespace Zizuz
