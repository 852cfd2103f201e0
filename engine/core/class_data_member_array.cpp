// The four array kinds behind the array member interface.
#include "engine/core/class_data_member_array.h"

#include <algorithm>
#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/script_hooks.h"
#include "engine/core/type.h"

namespace Zizuz {
using PEngineArrayStorage::duplicateTexts;
using PEngineArrayStorage::freeBlock;
using PEngineArrayStorage::freeTexts;
using PEngineArrayStorage::kCountMask;
using PEngineArrayStorage::kNotOwned;
using PEngineArrayStorage::PRawArray;
using PEngineArrayStorage::PRawSharray;
using PEngineArrayStorage::rawArray;
using PEngineArrayStorage::rawSharray;

// The base constructor already adds the member to its owner, before m_arrayKind is set and while
// asArray() still answers null. That is why the kind is also handed down as an argument:
// getArrayKind() would report 0 at that point.
PClassDataMemberArray::PClassDataMemberArray(PClassDescriptor* owner, PType* type, const char* name,
                                             std::uint32_t offset, std::uint32_t flags, std::uint32_t kind,
                                             std::uint32_t elementAlignment)
    : PClassDataMember(owner, type, name, offset, flags, kind), m_elementAlignment(elementAlignment), m_arrayKind(kind) {}

void PClassDataMemberArray::getFromScriptContext(lua_State* context, void* basePointer) {
    // Without installed hooks the value is left as it was and only a log line tells of it.
    if (const PScriptHooks* hooks = getScriptHooks()) {
        hooks->getArray(context, this, basePointer);
        return;
    }
    logPrintf(3, "PClassDataMemberArray::getFromScriptContext: no script bridge for array member '%s'\n",
              m_name != nullptr ? m_name : "Unnamed");
}

void PClassDataMemberArray::putToScriptContext(lua_State* context, void* basePointer) {
    if (const PScriptHooks* hooks = getScriptHooks()) {
        hooks->putArray(context, this, basePointer);
        return;
    }
    logPrintf(3, "PClassDataMemberArray::putToScriptContext: no script bridge for array member '%s'\n",
              m_name != nullptr ? m_name : "Unnamed");
}

// A pointer array steps by the pointer size whatever it points to: an array of pointers to 48-byte
// records has stride 8, an array of the records themselves 48. Without an element type the stride
// is 0, which callers have to expect.
std::uint32_t PClassDataMemberArray::getElementStride() {
    if (isPointerArray()) {
        return sizeof(void*);
    }
    PType* type = getElementType();
    return type != nullptr ? type->m_size : 0;
}

PClassDataMemberArrayFixedSize::PClassDataMemberArrayFixedSize(PClassDescriptor* owner, PType* elementType,
                                                               const char* name, std::uint32_t offset,
                                                               std::uint32_t flags, std::uint32_t count)
    : PClassDataMemberArray(owner, elementType, name, offset, flags, kKindFixedSize,
                            elementType != nullptr ? elementType->m_alignment : 1),
      m_fixedCount(count) {}

// Each callback may be null. The count then reads as 0, the elements are found through the pointer
// stored in the member, and setElements reports ZE_RESULT_NOT_INITIALIZED.
PClassDataMemberArrayDynamic::PClassDataMemberArrayDynamic(PClassDescriptor* owner, PType* elementType,
                                                           const char* name, std::uint32_t offset,
                                                           std::uint32_t flags, std::uint32_t elementAlignment,
                                                           CountCallback count, ElementsCallback elements,
                                                           SetElementsCallback setElements)
    : PClassDataMemberArray(owner, elementType, name, offset, flags, kKindDynamic, elementAlignment),
      m_countCallback(count),
      m_elementsCallback(elements),
      m_setElementsCallback(setElements) {}

std::uint32_t PClassDataMemberArrayDynamic::getElementCount(void* basePointer) {
    return m_countCallback != nullptr ? m_countCallback(basePointer) : 0;
}

void* PClassDataMemberArrayDynamic::getElementsForRead(void* basePointer) {
    // This case must come first: with a single element in place the member's bytes are the element
    // itself, and reading them as a pointer at the end of this method would yield a garbage
    // address. Any other count falls through to the callback or the stored pointer.
    if ((m_flags & kFlagInPlace) != 0 && getElementCount(basePointer) == 1) {
        return addressIn(basePointer);
    }
    if (m_elementsCallback != nullptr) {
        return m_elementsCallback(basePointer);
    }
    return *static_cast<void**>(addressIn(basePointer));
}

PResult PClassDataMemberArrayDynamic::setElements(void* basePointer, void* elements, std::int32_t count) {
    if (m_setElementsCallback == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    return m_setElementsCallback(basePointer, elements, count);
}

// The array class goes to the base as m_type, so the owner sizes the member as the array object
// and not as one element. The element type is kept apart in m_elementType.
PClassDataMemberEngineArray::PClassDataMemberEngineArray(PClassDescriptor* owner, PType* arrayClass,
                                                         PType* elementType, const char* name, std::uint32_t offset,
                                                         std::uint32_t flags, std::uint32_t kind,
                                                         std::uint32_t elementAlignment, bool pointerElements,
                                                         bool stringElements)
    : PClassDataMemberArray(owner, arrayClass, name, offset, flags, kind, elementAlignment),
      m_elementType(elementType),
      m_pointerElements(pointerElements),
      m_stringElements(stringElements) {}

std::uint32_t PClassDataMemberEngineArray::getElementCount(void* basePointer) {
    // The mask strips the ownership bit: a count word of 0x80000003 is three elements in a buffer
    // the array does not own.
    return rawArray(addressIn(basePointer))->m_count & kCountMask;
}

PClassDataMemberZizuzArray::PClassDataMemberZizuzArray(PClassDescriptor* owner, PType* arrayClass,
                                                       PType* elementType, const char* name, std::uint32_t offset,
                                                       std::uint32_t flags, std::uint32_t elementAlignment,
                                                       bool pointerElements, bool stringElements)
    : PClassDataMemberEngineArray(owner, arrayClass, elementType, name, offset, flags, kKindZizuzArray,
                                  elementAlignment, pointerElements, stringElements) {}

// Builds the new buffer completely before touching the old one, so a failed allocation or text
// copy returns with the array unchanged. Kept elements are carried over, added ones start zeroed
// or with class defaults, and dropped ones are released if the buffer was owned. The result is
// always an owned buffer, or null for a count of 0.
PResult PClassDataMemberZizuzArray::resize(void* basePointer, std::uint32_t count) {
    PRawArray* raw = rawArray(addressIn(basePointer));
    // The whole count word is compared, ownership bit included. A borrowed buffer of 3 elements
    // therefore does not match a request for 3 and goes on to be replaced by an owned copy.
    if (count == raw->m_count) {
        return ZE_RESULT_NO_ERROR;
    }
    // A larger count would run into the ownership bit when it is stored in m_count.
    if (count > kCountMask) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    std::uint32_t oldCount = raw->m_count & kCountMask;
    bool owned = (raw->m_count & kNotOwned) == 0;
    // Held in 64 bits so that stride * count cannot wrap: 16 bytes times 0x10000000 elements would
    // be 0 in 32 bits.
    std::uint64_t stride = getElementStride();
    // Indexes below kept survive; those from kept to count are new, those from kept to oldCount
    // are dropped. Going from 5 to 3 keeps 0 to 2 and drops 3 and 4; going from 3 to 5 keeps 0 to
    // 2 and adds 3 and 4.
    std::uint32_t kept = std::min(count, oldCount);
    void* fresh = nullptr;
    if (count != 0) {
        fresh = memAlignedAlloc(stride * count, std::max<std::uint32_t>(m_elementAlignment, 1));
        if (fresh == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Zeroing gives added pointers a null value and added plain values a zero; class records
        // are constructed over it further down.
        std::memset(fresh, 0, stride * count);
        // Texts move out of a buffer the array owns; others get copies.
        if (m_stringElements && !owned) {
            if (!duplicateTexts(fresh, raw->m_els, kept)) {
                freeBlock(fresh);
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        } else if (kept != 0) {
            std::memcpy(fresh, raw->m_els, stride * kept);
        }
    }
    // Records of a class come into being with the class's defaults and the
    // dropped ones of an owned buffer are destroyed, so what they own goes.
    PClassDescriptor* elementClass = m_pointerElements || m_elementType == nullptr ? nullptr : m_elementType->asClassDescriptor();
    // Pointer arrays are left out above because they hold addresses, and the objects behind them
    // are neither constructed nor destroyed here.
    if (elementClass != nullptr) {
        auto* bytes = static_cast<unsigned char*>(fresh);
        for (std::uint32_t index = kept; index < count; ++index) {
            PClassDescriptor::constructInstanceFromDefault(elementClass, elementClass->basePointerOf(bytes + stride * index));
        }
        // Records below kept are not destroyed: their bytes have moved to the new buffer, and what
        // they own moved along. Records in a borrowed buffer are left to whoever owns it.
        if (owned && raw->m_els != nullptr) {
            auto* old = static_cast<unsigned char*>(raw->m_els);
            for (std::uint32_t index = kept; index < oldCount; ++index) {
                elementClass->destructInstance(elementClass->basePointerOf(old + stride * index));
            }
        }
    }
    if (owned && raw->m_els != nullptr && raw->m_els != fresh) {
        // Only the dropped texts are freed. The first kept ones are now referred to from the new
        // buffer, and freeing them would leave it with dangling pointers.
        if (m_stringElements) {
            freeTexts(raw->m_els, kept, oldCount);
        }
        freeBlock(raw->m_els);
    }
    raw->m_els = fresh;
    // Storing the plain count also clears the ownership bit, which marks the new buffer as the
    // array's own.
    raw->m_count = count;
    return ZE_RESULT_NO_ERROR;
}

void* PClassDataMemberZizuzArray::getElementsForRead(void* basePointer) {
    return rawArray(addressIn(basePointer))->m_els;
}

PResult PClassDataMemberZizuzArray::setElements(void* basePointer, void* elements, std::int32_t count) {
    return PEngineArrayStorage::adoptArray(addressIn(basePointer), elements, count, m_stringElements);
}

PClassDataMemberZizuzSharray::PClassDataMemberZizuzSharray(PClassDescriptor* owner, PType* arrayClass,
                                                           PType* elementType, const char* name,
                                                           std::uint32_t offset, std::uint32_t flags,
                                                           std::uint32_t elementAlignment, bool pointerElements,
                                                           bool stringElements)
    : PClassDataMemberEngineArray(owner, arrayClass, elementType, name, offset, flags, kKindZizuzSharray,
                                  elementAlignment, pointerElements, stringElements) {}

// A count of 0 or 1 keeps its element inside the array object, a larger count keeps a pointer to a
// separate block, so a resize may switch between the two forms. As with the plain array, failures
// return before the old storage is touched.
PResult PClassDataMemberZizuzSharray::resize(void* basePointer, std::uint32_t count) {
    void* array = addressIn(basePointer);
    PRawSharray* raw = rawSharray(array);
    if (count == raw->m_count) {
        return ZE_RESULT_NO_ERROR;
    }
    if (count > kCountMask) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    std::uint32_t oldCount = raw->m_count & kCountMask;
    std::uint32_t kept = std::min(count, oldCount);
    // For the in-place form this can point into the array object itself, so it is good only until
    // releaseSharray runs and m_u is overwritten.
    void* oldElements = PEngineArrayStorage::sharrayElements(array);
    // Values narrower than a pointer (the words of a context key) lie at
    // their own stride, records of buffered copies at theirs with the first
    // in place; pointers and strings take a word each.
    const std::uint64_t stride = sharrayElementSize();
    // The new storage, or the record that goes in place, is built aside and
    // the kept elements copied before the old storage goes.
    void* single = nullptr;
    // A local word is enough when the result is at most one element no wider than a pointer.
    // Larger records need a heap block even for a single element: with stride 24 and count 1, 24
    // bytes are allocated, later copied into the object and freed again.
    void* aside = count > 1 || stride > sizeof(void*) ? nullptr : &single;
    if (aside == nullptr) {
        // At least one element is built even for a count of 0, because the in-place branch below
        // always copies a full stride. Shrinking a wide record to 0 thus zeroes its place in the
        // object.
        std::uint64_t bytes = stride * std::max<std::uint32_t>(count, 1);
        aside = memAlignedAlloc(bytes, std::max<std::uint32_t>(m_elementAlignment, alignof(void*)));
        if (aside == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::memset(aside, 0, bytes);
    }
    // Tells the two uses of aside apart; the local word must never reach freeBlock.
    bool heapAside = aside != &single;
    if (kept != 0) {
        // Strings get their own copies of the kept texts, because releaseSharray below is told to
        // deal with the old texts as well.
        if (m_stringElements) {
            if (!duplicateTexts(aside, oldElements, kept)) {
                if (heapAside) {
                    freeBlock(aside);
                }
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        } else {
            std::memcpy(aside, oldElements, stride * kept);
        }
    }
    // Has to come after the copy and before m_u is written: earlier it would take away the source
    // of the kept elements, later the old pointer would already be lost.
    PEngineArrayStorage::releaseSharray(array, m_stringElements);
    // With several elements the block itself becomes the storage, so it is not freed here.
    if (count > 1) {
        raw->m_u = aside;
    } else if (heapAside) {
        // The record starts at m_u and runs on for stride bytes, which is more than m_u alone when
        // the stride exceeds a pointer. The object must therefore have room for a whole record
        // there.
        std::memcpy(&raw->m_u, aside, stride);
        freeBlock(aside);
    } else {
        raw->m_u = single;
    }
    raw->m_count = count;
    return ZE_RESULT_NO_ERROR;
}

void* PClassDataMemberZizuzSharray::getElementsForRead(void* basePointer) {
    return PEngineArrayStorage::sharrayElements(addressIn(basePointer));
}

PResult PClassDataMemberZizuzSharray::setElements(void* basePointer, void* elements, std::int32_t count) {
    // Hands over the same element size that resize uses, so both work with one spacing of the
    // elements.
    return PEngineArrayStorage::adoptSharray(addressIn(basePointer), elements, count, m_stringElements,
                                             sharrayElementSize());
}

// Strings count as one pointer whatever size their type states. A stride of 0, from a missing
// element type, also falls back to a pointer, so that resize never works with empty elements.
std::uint32_t PClassDataMemberZizuzSharray::sharrayElementSize() {
    std::uint32_t stride = m_stringElements ? sizeof(void*) : getElementStride();
    return stride == 0 ? sizeof(void*) : stride;
}

}  // namespace Zizuz
