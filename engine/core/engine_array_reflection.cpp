// Names and element callbacks of the engine array classes.
#include "engine/core/engine_array_reflection.h"

#include <cstdio>

namespace Zizuz {
namespace PInternal {

const char* buildArrayClassName(char* buffer, std::uint32_t size, const char* prefix, PType* elementType,
                                bool pointerElements, std::uint32_t alignment, std::uint32_t naturalAlignment) {
    // The element class's display name goes in as text; a missing element type still gives a
    // usable name such as "PArray<Unnamed>".
    const char* element = elementType != nullptr ? elementType->displayName() : "Unnamed";
    // An alignment that differs from the natural one becomes part of the name: PUInt8 elements
    // with natural alignment 1 and alignment 16 give "PArray<PUInt8, 16>", with 1 just
    // "PArray<PUInt8>".
    if (alignment != naturalAlignment) {
        std::snprintf(buffer, size, "%s<%s%s, %u>", prefix, element, pointerElements ? " *" : "", alignment);
    } else {
        std::snprintf(buffer, size, "%s<%s%s>", prefix, element, pointerElements ? " *" : "");
    }
    return buffer;
}

std::uint32_t engineArrayCount(void* basePointer) {
    // Works for both array layouts, since each starts with the count word. The mask drops the
    // not-owned bit: 0x80000003 gives 3.
    return PEngineArrayStorage::rawArray(basePointer)->m_count & PEngineArrayStorage::kCountMask;
}

PResult setSharrayElements(void* basePointer, void* elements, std::int32_t count, PType* elementType,
                           bool stringElements, std::uint32_t elementSize) {
    PEngineArrayStorage::PRawSharray* raw = PEngineArrayStorage::rawSharray(basePointer);
    // Elements that already sit in the array's own slot need no adoption, so the count word is
    // left alone here; an element type without a class descriptor changes nothing.
    if (count == 1 && elements == &raw->m_u) {
        PClassDescriptor* elementClass = elementType != nullptr ? elementType->asClassDescriptor() : nullptr;
        if (elementClass != nullptr) {
            PClassDescriptor::applyDefaults(elementClass, elementClass->basePointerOf(elements), 1);
        }
        return ZE_RESULT_NO_ERROR;
    }
    return PEngineArrayStorage::adoptSharray(basePointer, elements, count, stringElements, elementSize);
}

}  // namespace PInternal
}  // namespace Zizuz
